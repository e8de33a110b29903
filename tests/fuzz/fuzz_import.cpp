// The import wizard's last steps: the result table and the rows written as
// transactions, into a scratch book rolled back after each input.
#include "VtFuzzBook.h"
#include "VtFuzzImport.h"
#include "VtFuzzKit.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    vtfuzz::ScratchBook({}, vtfuzz::PrepareImportBook);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunCommImport(vtfuzz::ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
