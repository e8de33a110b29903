// The records of 记账啦's pages and 网大账本's workbook.
#include "VtFuzzKit.h"
#include "VtFuzzService.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunServiceRows(vtfuzz::Bytes(data, size));
    return 0;
}
