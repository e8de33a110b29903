// The QIF reader: decoding, the document, and every reader's conversion into
// a scratch book, rolled back after each input.
#include "VtFuzzKit.h"
#include "VtFuzzQif.h"
#include "VtLedger.h"
#include "VtTestBook.h"

namespace {
// One scratch book copied from the empty template beside the harness; each
// input is rolled back, so the book stays the same across inputs.
TGlobalObject &ScratchBook()
{
    static VtTestBook *book = [] {
        VtRegisterLedger();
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
    vtfuzz::RunQif(ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
