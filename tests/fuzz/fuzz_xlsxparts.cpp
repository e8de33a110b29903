// The .xlsx reader's XML parts, in a sound archive.
#include "VtFuzzKit.h"
#include "VtFuzzXlsxParts.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunXlsxParts(vtfuzz::Bytes(data, size));
    return 0;
}
