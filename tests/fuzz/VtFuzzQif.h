// One input of the QIF harness: decoding, the document, and every reader's
// conversion into a book, rolled back afterwards.
#pragma once

#include "VtQifAPI.h"

#include <QByteArray>
#include <stdexcept>

namespace vtfuzz {

inline void RunQif(TGlobalObject &global, const QByteArray &bytes)
{
    struct TRollBack : std::exception
    {
    };
    std::optional<QString> text = TQIFDoc::DecodeQifBytes(bytes, nullptr);
    if (!text)
        return;
    TQifAPI api(&global);
    api.QifDoc().LoadFromText(*text);
    (void)api.QifDoc().UnreadText();
    const int accountId = NullToInt(global.SqlOneValue(QStringLiteral("SELECT MIN(AcctID) FROM AcctBasic")));
    try {
        // The repeat check reads the records as the reader does, and
        // skipping what it finds takes the reader's other way.
        const int repeats = api.CountRepeats(accountId).Repeats + api.CountRepeats(accountId, true).Repeats;
        api.SetSkipRepeats(repeats % 2 == 0);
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
}

} // namespace vtfuzz
