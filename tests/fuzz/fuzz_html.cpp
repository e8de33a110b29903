// The page reader of the sync plug-ins.
#include "VtFuzzHtml.h"
#include "VtFuzzKit.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunHtml(vtfuzz::Bytes(data, size));
    return 0;
}
