// The import wizard's conversion steps: rules, match and rows from the input.
#include "VtFuzzKit.h"
#include "VtFuzzSheet.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunConvert(vtfuzz::Bytes(data, size));
    return 0;
}
