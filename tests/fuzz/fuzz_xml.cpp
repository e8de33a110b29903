// The exchange XML: the document reader and every built kind's import and
// net update into a scratch book, rolled back after each input.
#include "VtFuzzKit.h"
#include "VtFuzzXml.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtTestBook.h"
#include "VtXMLKinds.h"

namespace {
// One scratch book copied from the empty template beside the harness; each
// input is rolled back, so the book stays the same across inputs.
TGlobalObject &ScratchBook()
{
    static VtTestBook *book = [] {
        VtRegisterLedger();
        VtRegisterPlanning();
        VtRegisterExchange();
        return new VtTestBook;
    }();
    return *book->Global();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    ScratchBook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vtfuzz::RunXmlImport(ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
