// The .xlsx reader: the zip, its XML parts and the cells.
#include "VtFuzzKit.h"
#include "VtFuzzSheet.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunXlsx(vtfuzz::Bytes(data, size));
    return 0;
}
