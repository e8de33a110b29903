// The typed and imported amount and date text readers.
#include "VtFuzzKit.h"
#include "VtFuzzText.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunText(vtfuzz::Bytes(data, size));
    return 0;
}
