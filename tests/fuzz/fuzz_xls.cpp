// The .xls reader: the check of the compound document and its records
// (VtCheckXlsBytes), then FreeXL over every workbook that passes it.
#include "VtFuzzKit.h"
#include "VtFuzzSheet.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunXls(vtfuzz::Bytes(data, size));
    return 0;
}
