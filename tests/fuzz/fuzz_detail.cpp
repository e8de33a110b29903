// The check of the detail XML a sync plug-in hands back.
#include "VtFuzzKit.h"
#include "VtFuzzDetail.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunDetail(vtfuzz::Bytes(data, size));
    return 0;
}
