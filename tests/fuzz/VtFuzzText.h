// One input of the text harness: the typed and imported amount and date
// readers, and the reader of the grids' money cells. What the strict readers
// of outside data accept must be what they say: a date is a real day that
// reads back from its own text, an amount is within the book's limit and
// reads back the same; anything else aborts.
#pragma once

#include "VtOutsideText.h"
#include "VtQIFDoc.h"
#include "VtUtils.h"

#include <QByteArray>
#include <cstdlib>
#include <stdexcept>

namespace vtfuzz {

inline void RunOutsideReaders(const QString &text)
{
    const unsigned all = vdfSeparated | vdfCompact | vdfTime | vdfChinese;
    for (const unsigned forms : {unsigned(vdfSeparated), unsigned(vdfCompact), unsigned(vdfChinese), all}) {
        const std::optional<TDateTime> date = VtReadOutsideDate(text, forms);
        if (!date)
            continue;
        if (!date->Date().isValid() || VtReadOutsideDate(date->ToDateText(), all) != date->DateOnly())
            std::abort();
        if (!(forms & vdfTime) && date->HasTime())
            std::abort();
    }
    QString error;
    if (const std::optional<Money> amount = VtReadOutsideAmount(text, &error)) {
        if (!error.isEmpty() || !Money::WithinEntryLimit(*amount) || VtReadOutsideAmount(amount->ToString()) != amount)
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
}

// The reader of typed amounts and of the money cells of grids: it takes
// whatever the entry reader takes, as the same amount, and a figure a grid
// shows (VtFormatMoney, to the last place) reads back as itself.
inline void RunCellReader(const QString &text)
{
    const std::optional<Money> cell = VtMoneyFromText(text);
    if (const std::optional<Money> typed = VtAmountFromText(text); typed && cell != typed)
        std::abort();
    if (cell && VtMoneyFromText(VtFormatMoney(*cell, 4)) != cell)
        std::abort();
}

inline void RunText(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    RunOutsideReaders(text);
    RunCellReader(text);
    (void)QifReadAmount(text);
    (void)QifReadDate(text, TQifDayOrder::MonthFirst);
    (void)QifReadDate(text, TQifDayOrder::DayFirst);
    (void)Money::Parse(text);
    (void)VtAmountFromText(text);
    try {
        (void)TextToDateTime(text);
    } catch (const std::exception &) {
    }
}

} // namespace vtfuzz
