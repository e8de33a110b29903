// The sync page's conversion of a plug-in's records into transactions, into a
// scratch book rolled back after each input.
#include "VtFuzzBook.h"
#include "VtFuzzKit.h"
#include "VtFuzzSync.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    vtfuzz::ScratchBook({}, vtfuzz::PrepareImportBook);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunSyncRows(vtfuzz::ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
