// The banks' detail files as Quilmor reads them: decoding, lines, fields and
// the bank record rules.
#include "VtFuzzBank.h"
#include "VtFuzzKit.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunBank(vtfuzz::Bytes(data, size));
    return 0;
}
