// The exchange XML: the document reader and every built kind's import and
// net update into a scratch book, rolled back after each input.
#include "VtFuzzBook.h"
#include "VtFuzzKit.h"
#include "VtFuzzXml.h"
#include "VtPlanning.h"
#include "VtXMLKinds.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    vtfuzz::ScratchBook([] {
        VtRegisterPlanning();
        VtRegisterExchange();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunXmlImport(vtfuzz::ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
