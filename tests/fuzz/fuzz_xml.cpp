// The exchange XML document reader.
#include "VtFuzzKit.h"
#include "VtFuzzXml.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunXml(vtfuzz::Bytes(data, size));
    return 0;
}
