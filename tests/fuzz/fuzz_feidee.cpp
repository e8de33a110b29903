// The reading of 随手记's pages and export rows.
#include "VtFuzzFeidee.h"
#include "VtFuzzKit.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunFeidee(vtfuzz::Bytes(data, size));
    return 0;
}
