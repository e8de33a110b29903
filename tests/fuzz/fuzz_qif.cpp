// The QIF reader: decoding, the document, and every reader's conversion into
// a scratch book, rolled back after each input.
#include "VtFuzzKit.h"
#include "VtQifAPI.h"

#include <stdexcept>

namespace {
struct TRollBack : std::exception
{
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    vtfuzz::ScratchBook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TGlobalObject &global = vtfuzz::ScratchBook();
    std::optional<QString> text = TQIFDoc::DecodeQifBytes(vtfuzz::Bytes(data, size), nullptr);
    if (!text)
        return 0;
    TQifAPI api(&global);
    api.QifDoc().LoadFromText(*text);
    (void)api.QifDoc().UnreadText();
    const int accountId = NullToInt(global.SqlOneValue(QStringLiteral("SELECT MIN(AcctID) FROM AcctBasic")));
    try {
        api.RunImport(QStringLiteral("fuzz.qif"), [&] { api.QifToCategory(); api.QifToAccount(); },
                      [&](TSyncDetail &link) {
                          api.QifToNonInveTran(accountId, link);
                          api.QifToInveTran(accountId, link);
                          // Nothing of an input stays for the next one.
                          throw TRollBack();
                          return 0;
                      });
    } catch (const std::exception &) {
        // Refused input: a clear error is the expected end.
    }
    return 0;
}
