// The plain-text reader of a diary entry stored as RTF.
#include "VtFuzzKit.h"
#include "VtFuzzRtf.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunRtf(vtfuzz::Bytes(data, size));
    return 0;
}
