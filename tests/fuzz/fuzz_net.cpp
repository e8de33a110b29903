// The replies of the online services: the feed and the quotes.
#include "VtFuzzKit.h"
#include "VtFuzzNet.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunNet(vtfuzz::Bytes(data, size));
    return 0;
}
