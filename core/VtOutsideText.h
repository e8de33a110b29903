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
// The refusal of an amount at or past Money's entry limit
// ("金额超出可记录的范围：金额的绝对值必须小于100,000,000,000.00").
QString VtEntryLimitText();

// What of an entered text - typed, pasted or imported - is kept: control
// characters (U+0000-U+001F, U+007F-U+009F) draw as boxes and cannot be
// carried by the exchange file; non-characters (U+FDD0-U+FDEF and the last
// two code points of every plane, U+FFFE, U+FFFF, ...) and halves of a
// surrogate pair are no text at all. A name also loses the invisible format
// characters (Unicode Cf: U+200B zero-width space, U+200E marks, U+FEFF...),
// so two names that look alike are alike. A note keeps its
// tabs and line breaks and its format characters. Case and full-width
// letters are kept: they are seen.
enum class TVtTextKind {
    Name, // one line, nothing invisible
    Line, // one line of a note: control and non-characters go, nothing else
    Note, // as Line, with tabs and line breaks kept
};
QString VtCleanEnteredText(const QString &text, TVtTextKind kind);
// A name as it is stored and compared: cleaned and trimmed.
inline QString VtCleanName(const QString &text)
{
    return VtCleanEnteredText(text, TVtTextKind::Name).trimmed();
}
inline QString VtCleanNote(const QString &text)
{
    return VtCleanEnteredText(text, TVtTextKind::Note);
}
