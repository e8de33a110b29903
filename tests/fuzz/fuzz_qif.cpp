// The QIF reader: decoding, the document, and every reader's conversion into
// a scratch book, rolled back after each input.
#include "VtFuzzBook.h"
#include "VtFuzzKit.h"
#include "VtFuzzQif.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    vtfuzz::ScratchBook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunQif(vtfuzz::ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
