// The import templates and the pasted-text splitter of the import wizard.
#include "VtFuzzKit.h"
#include "VtFuzzTemplate.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunTemplate(vtfuzz::Bytes(data, size));
    return 0;
}
