// The column formula parser and evaluator: a formula line, then cells.
#include "VtFuzzKit.h"
#include "VtFuzzSheet.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunFormula(vtfuzz::Bytes(data, size));
    return 0;
}
