// A file offered as a backup archive.
#include "VtFuzzKit.h"
#include "VtFuzzBackup.h"

// Sets up the Qt application once, then runs each input as a backup in one temporary directory
// shared by all inputs.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir scratch;
    vtfuzz::RunBackup(scratch.path(), vtfuzz::Bytes(data, size));
    return 0;
}
