// Readers of dates and amounts that come from outside the book (imported
// files, pasted text, plug-in records). They are strict: a text that does not
// read is refused, never moved to another day or taken for 0.
// TextToDateTime (VtUtils.h) is for the program's own stored texts only.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"

#include <QString>
#include <optional>

// The forms a source's dates may take. The year has four digits and comes
// first; month and day have one or two.
enum TVtDateForms : unsigned {
    vdfSeparated = 1, // y-m-d, y/m/d or y.m.d: one separator, used twice
    vdfCompact = 2,   // yyyymmdd: exactly eight digits
    vdfTime = 4,      // either, then blanks and h:mm or h:mm:ss
    vdfChinese = 8,   // y年m月d日 (as a bank's printed statement writes it)
};
// The day (and time) a text names in the forms allowed, blanks around it
// ignored; empty for any other text and for a day the calendar does not have
// (2024-02-30, month 13, a sixteen-digit number).
std::optional<TDateTime> VtReadOutsideDate(const QString &text, unsigned forms);
// An amount as a typed amount reads (VtAmountFromText: a leading sign or
// currency sign, thousands separated in threes, full-width digits), and
// "(30.00)" as -30.00; never an exponent. Empty for any other text, for ''
// and beyond the entry limit, with the reason in error ("金额无效：" and the
// text, or the limit's message).
std::optional<Money> VtReadOutsideAmount(const QString &text, QString *error = nullptr);
