// One input of the text harness: the typed and imported amount and date
// readers.
#pragma once

#include "VtQIFDoc.h"
#include "VtUtils.h"

#include <QByteArray>
#include <stdexcept>

namespace vtfuzz {

inline void RunText(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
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
