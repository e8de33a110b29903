// The import wizard's last steps: the result table and the rows written as
// transactions, into a scratch book rolled back after each input.
#include "VtFuzzKit.h"
#include "VtFuzzImport.h"
#include "VtLedger.h"
#include "VtTestBook.h"

namespace {
// One scratch book copied from the empty template beside the harness, with
// the accounts the seeds name.
TGlobalObject &ScratchBook()
{
    static VtTestBook *book = [] {
        VtRegisterLedger();
        auto *b = new VtTestBook;
        vtfuzz::PrepareImportBook(*b->Global());
        return b;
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
    vtfuzz::RunCommImport(ScratchBook(), vtfuzz::Bytes(data, size));
    return 0;
}
