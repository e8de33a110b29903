// One input of the text harness: the typed and imported amount and date
// readers. What the strict readers of outside data accept must be what they
// say: a date is a real day that reads back from its own text, an amount is
// within the book's limit and reads back the same; anything else aborts.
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
    const unsigned all = vdfSeparated | vdfCompact | vdfTime;
    for (const unsigned forms : {unsigned(vdfSeparated), unsigned(vdfCompact), all}) {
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

inline void RunText(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    RunOutsideReaders(text);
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
