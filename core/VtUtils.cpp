/*
 * Converts between loosely typed values, text, dates and amounts, and holds small SQL, caption,
 * sorting and error helpers. A query value is mostly turned into text by VariantText first and
 * then parsed, and what cannot be read becomes a fixed default such as 0 or 1949-10-01. Typed
 * figures pass through PlainNumberText before a number parser sees them. The readers of outside
 * amounts and dates are stricter: they return an empty result where the query readers would fall
 * back. Apart from a cached list of blanks and one collator per thread, nothing is kept between
 * calls, so the functions need no order of calls.
 */
#include "VtUtils.h"
#include "VtBlankText.h"

#include "VtOutsideText.h"
#include "VtWriteFailure.h"

#include <QCollator>

#include <charconv>
#include <cmath>

// RaiseError logs here the write failures it passes on, so Qt's logging rules can switch these
// messages by this name.
Q_LOGGING_CATEGORY(lcWriteFailure, "vantrel.write")

namespace {

// The text a value reads as, by its type; empty for null.
std::optional<QString> VariantText(const QVariant &v)
{
    // Null stays distinct from an empty text here, so each reader can choose its own default for
    // it.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return QString::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A REAL reads as its number written out in full, never in exponent
        // form: 100000000.0 is "100000000" (an integer), 2000000.0 "2000000".
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return VtShortestDoubleText(d);
        // Fixed notation can be long: 1e308 alone takes 309 digits, so the 64 characters that do
        // for VtShortestDoubleText would be too few here.
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        if (res.ec != std::errc())
            return VtShortestDoubleText(d);
        return QString::fromLatin1(buf, int(res.ptr - buf));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDate:
        return TDateTime::FromQDate(v.toDate()).ToDateText();
    default:
        break;
    }
    // Money and TDateTime get their type ids at run time, so they cannot be case labels and are
    // compared by meta type after the switch.
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().ToString();
    if (v.metaType() == QMetaType::fromType<TDateTime>()) {
        const TDateTime d = v.value<TDateTime>();
        // A value without a time of day reads as the bare date, the same form a QDate gives above.
        return d.HasTime() ? d.ToSqlText() : d.ToDateText();
    }
    return v.toString();
}

// Delphi-style Copy: 1-based index (below 1 counts as 1), count characters.
QString Copy(const QString &s, int index1, int count)
{
    if (index1 < 1)
        index1 = 1;
    if (count <= 0 || index1 > s.size())
        return QString();
    // mid stops at the end of the text, so fewer than count characters may come back:
    // Copy("2024010", 7, 2) gives "0".
    return s.mid(index1 - 1, count);
}

// Strict integer parse of a whole text (leading blanks and one sign allowed).
std::optional<qint64> StrictInt(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        // Tested after each digit, so value is at most 2^40 before the next multiplication and
        // cannot overflow, however long the text is. The limit lies far above the 32-bit range,
        // which StrictInt32 then enforces.
        if (value > (qint64(1) << 40))
            return std::nullopt;
    }
    return negative ? -value : value;
}

// The range is tested on the 64-bit value before narrowing, so -2147483648 is accepted and
// 2147483648 is refused instead of wrapping.
std::optional<int> StrictInt32(const QString &text)
{
    const auto v = StrictInt(text);
    if (!v || *v > 2147483647LL || *v < -2147483648LL)
        return std::nullopt;
    return int(*v);
}

// The raising counterpart of the defaulting readers, used for the parts of a date. Blanks on both
// sides are allowed, so "5 " reads as 5, while an empty part raises.
int PartToInt(const QString &part)
{
    const auto v = StrictInt32(part.trimmed());
    if (!v)
        throw EVtError(QStringLiteral("'%1' 不是有效的整数").arg(part));
    return *v;
}

// Rounds a decimal number given as text to the given decimals, half away from
// zero, and writes it with exactly that many decimals. Empty on a bad text.
std::optional<QString> FormatDecimalHalfUp(const QString &text, int decimals)
{
    QString s = text;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s.remove(0, 1);
    }
    // VtShortestDoubleText may deliver an exponent, as in "1e+20". It is taken off here and
    // applied by moving the decimal point, so no binary arithmetic touches the digits.
    long exponent = 0;
    const int e = s.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = s.mid(e + 1).toLong(&ok);
        if (!ok)
            return std::nullopt;
        s.truncate(e);
    }
    const int point = s.indexOf(QLatin1Char('.'));
    QString digits = s;
    long intLen = s.size();
    if (point >= 0) {
        digits.remove(point, 1);
        intLen = point;
    }
    // intLen is the place of the decimal point within digits and may be negative: "12.345" gives
    // digits "12345" and 2, "1.5e-7" gives "15" and 1 - 7 = -6.
    intLen += exponent;
    // digits represent 0.d1d2d3... x 10^intLen
    if (intLen > 300)
        return std::nullopt;
    QString intPart, fracPart;
    // Where the point lies beyond the last digit, zeros fill the gap: "1e+20" becomes 1 followed
    // by 20 zeros.
    for (long i = 0; i < intLen; ++i)
        intPart += i < digits.size() ? digits[int(i)] : QLatin1Char('0');
    for (long i = intLen; i < long(digits.size()); ++i) {
        if (i < 0)
            continue;
        fracPart += digits[int(i)];
    }
    // A negative intLen means zeros stand between the point and the first digit: for "1.5e-7" six
    // zeros and then "15", that is 0.00000015.
    if (intLen < 0)
        fracPart = QString(int(-intLen), QLatin1Char('0')) + digits;
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    // round at 'decimals'
    QString kept = intPart + fracPart.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    // Only the first dropped digit decides, and it is a decimal digit of the text. So 1.005 gives
    // 1.01 at two decimals, although the double nearest to 1.005 lies slightly below it.
    const bool up = fracPart.size() > decimals && fracPart[decimals] >= QLatin1Char('5');
    if (up) {
        // Carries the one through trailing nines. For "9.995" at two decimals, kept goes from
        // "999" to "000", i runs below 0 and a leading 1 makes it "1000", which is then cut into
        // "10.00".
        int i = kept.size() - 1;
        while (i >= 0) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                --i;
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
    }
    // The whole part is counted from the right end, because the carry may have made kept one digit
    // longer.
    QString whole = kept.left(kept.size() - decimals);
    while (whole.size() > 1 && whole[0] == QLatin1Char('0'))
        whole.remove(0, 1);
    QString result = whole;
    if (decimals > 0)
        result += QLatin1Char('.') + kept.right(decimals);
    // A negative number that rounds to zero loses its sign: -0.004 at two decimals is "0.00", not
    // "-0.00".
    bool allZero = true;
    for (QChar c : kept)
        if (c != QLatin1Char('0')) { allZero = false; break; }
    if (negative && !allZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

} // namespace

// An EVtError hands over its QString message directly; the what() text of other exceptions is read
// as UTF-8.
QString VtExceptionMessage(const std::exception &e)
{
    if (const auto *vt = dynamic_cast<const EVtError *>(&e))
        return vt->Message();
    return QString::fromUtf8(e.what());
}

QString VtShortestDoubleText(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the length is taken from its end pointer.
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// This date doubles as the mark for "no date", so a record really dated 1949-10-01 cannot be told
// from one without a date.
TDateTime EmptyDate()
{
    return TDateTime::Encode(1949, 10, 1);
}

TDateTime EmptyDateTime()
{
    return TDateTime::Encode(1949, 10, 1);
}

TDateTime MaxDate()
{
    return TDateTime::Encode(2999, 12, 31);
}

// --- readers ---------------------------------------------------------------

QString VarToStrDef(const QVariant &v)
{
    return VariantText(v).value_or(QString());
}

// The Null readers only forward to their Var...Def twins, so a change of rule belongs in the twin
// and reaches both names.
QString NullToStr(const QVariant &v)
{
    return VarToStrDef(v);
}

// Goes through the text form, so a REAL 12.0 reads as "12" and gives 12, whereas 12.5 is no
// integer text and gives 0 instead of being rounded.
int VarToIntDef(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return 0; // "True" is no integer text
    const auto text = VariantText(v);
    if (!text)
        return 0;
    return StrictInt32(*text).value_or(0);
}

int NullToInt(const QVariant &v)
{
    return VarToIntDef(v);
}

Money VarToCurrDef(const QVariant &v)
{
    // A value that is already Money is taken as it is, without a detour through text. Other values
    // go to Money::Parse without the clean-up that PlainNumberText gives typed figures.
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    const auto text = VariantText(v);
    if (!text)
        return Money();
    return Money::Parse(*text).value_or(Money());
}

Money NullToCurr(const QVariant &v)
{
    return VarToCurrDef(v);
}

double VarToFloatDef(const QVariant &v)
{
    // A double is returned unchanged, even when it is infinite or not a number; values read
    // through text give 0 in those cases.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    const auto text = VariantText(v);
    return text ? TextToFloat(*text) : 0.0;
}

double NullToFloat(const QVariant &v)
{
    return VarToFloatDef(v);
}

bool VarToBoolDef(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const auto text = VariantText(v);
    if (!text)
        return false;
    const QString t = text->trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // Any finite number other than zero counts as true, so "0.5" is true. Words other than true
    // and false, and "nan" or "inf", are false.
    return ok && std::isfinite(d) && d != 0.0;
}

bool NullToBool(const QVariant &v)
{
    return VarToBoolDef(v);
}

// Numbers are not taken as day counts here, unlike in VarToDateTimeDef: 45000 becomes the text
// "45000", whose day part is empty, and so gives EmptyDate. A time in the text is kept when it is
// readable.
TDateTime VarToDateDef(const QVariant &v)
{
    const auto text = VariantText(v);
    if (!text || text->isEmpty())
        return EmptyDate();
    try {
        return TextToDateTime(*text);
    } catch (const std::exception &) {
        return EmptyDate();
    }
}

TDateTime NullToDate(const QVariant &v)
{
    return VarToDateDef(v);
}

TDateTime VarToDateTimeDef(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<TDateTime>())
        return v.value<TDateTime>();
    // Plain numbers are day counts. They must be caught before the text route, where their digits
    // would be cut up as year, month and day.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return TDateTime::FromDays(v.toDouble());
    default:
        break;
    }
    const auto text = VariantText(v);
    if (!text || text->isEmpty())
        return EmptyDateTime();
    // The strict form is tried first because the loose parser below sets the milliseconds to 0.
    if (const auto strict = TDateTime::FromSqlText(*text))
        return *strict;
    try {
        return TextToDateTime(*text);
    } catch (const std::exception &) {
        return EmptyDateTime();
    }
}

TDateTime NullToDateTime(const QVariant &v)
{
    return VarToDateTimeDef(v);
}

QString VarToDateStr(const QVariant &v)
{
    return VarToDateDef(v).ToDateText();
}

QString VarToMoneyStr(const QVariant &v, bool blankZero)
{
    return MoneyToStr(VarToCurrDef(v), blankZero);
}

// --- text, number and date helpers ----------------------------------------------

TDateTime TextToDateTime(const QString &text)
{
    // The point is looked for last, since a time may end in a decimal fraction: "2024-01-05
    // 10:20:30.500" must be split at "-".
    QChar sep;
    if (text.contains(QLatin1Char('/')))
        sep = QLatin1Char('/');
    else if (text.contains(QLatin1Char('-')))
        sep = QLatin1Char('-');
    else if (text.contains(QLatin1Char('.')))
        sep = QLatin1Char('.');

    QString yearText, monthText, dayText;
    if (!sep.isNull()) {
        const int p = text.indexOf(sep);
        const int q = text.indexOf(sep, p + 1);
        if (q < 0)
            throw EVtError(QStringLiteral("'%1' 不是有效的日期").arg(text));
        yearText = text.left(p);
        monthText = text.mid(p + 1, q - p - 1);
        // Takes two characters so that a time may follow directly: for "2024-1-5 10:20" this is "5
        // ", which PartToInt trims to 5.
        dayText = text.mid(q + 1, 2);
    } else {
        // Without a separator the positions are fixed: "20240105" gives 2024, 01 and 05. A shorter
        // text leaves a part empty, and PartToInt raises.
        yearText = Copy(text, 1, 4);
        monthText = Copy(text, 5, 2);
        dayText = Copy(text, 7, 2);
    }
    const int year = PartToInt(yearText);
    const int month = PartToInt(monthText);
    const int day = PartToInt(dayText);

    const int c = text.indexOf(QLatin1Char(':'));
    // A text without ":" is a pure date and takes the clamping route: "2023-02-31" becomes
    // 2023-02-28.
    if (c < 0)
        return SafeEncodeDate(quint16(year), quint16(month), quint16(day));

    // Hours are the two characters before the first ":", minutes the two
    // after it, seconds the two after the next ":" (0 when there is none).
    const int hour = PartToInt(Copy(text, c + 1 - 2, 2));
    const int minute = PartToInt(Copy(text, c + 2, 2));
    const int s = text.indexOf(QLatin1Char(':'), c + 2);
    const int second = s < 0 ? 0 : PartToInt(text.mid(s + 1, 2));
    return TDateTime::Encode(year, month, day, hour, minute, second, 0);
}

TDateTime SafeEncodeDate(quint16 year, quint16 month, quint16 day)
{
    if (month == 2) {
        if (QDate::isLeapYear(year)) {
            if (day >= 30)
                day = 29;
        } else if (day > 28) {
            day = 28;
        }
    }
    // QDate knows a month's length only for a valid year and month, so impossible ones skip the
    // cut and are left to TryEncode and the fallback date. April 31 becomes April 30 here.
    if (month >= 1 && month <= 12 && year >= 1) {
        const quint16 days = quint16(QDate(year, month, 1).daysInMonth());
        if (day > days)
            day = days;
    }
    if (const auto d = TDateTime::TryEncode(year, month, day))
        return *d;
    return TDateTime::Encode(2000, 1, 1);
}

QString DateToSqlStr(const TDateTime &date)
{
    return date.ToDateText();
}

// The time is written as midnight even when the given value carries another time of day.
QString DateToSqlLiteral(const TDateTime &date)
{
    return QLatin1Char('"') + date.ToDateText() + QStringLiteral(" 00:00:00\"");
}

// The literal must stay equal to the text of EmptyDate; if that sentinel changed alone, missing
// dates would show up on screen.
QString HideEmptyDate(const QString &dateText)
{
    return dateText == QLatin1String("1949-10-01") ? QString() : dateText;
}

QString TwoDigitStr(int value)
{
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString IntToText(int value)
{
    return QString::number(value);
}

QString IntToStrBlank(int value)
{
    return value == 0 ? QString() : QString::number(value);
}

QString FloatToStrBlank(double value)
{
    return value == 0.0 ? QString() : VtShortestDoubleText(value);
}

QString MoneyToStr(double value, bool blankZero)
{
    const QString zero = blankZero ? QString() : QStringLiteral("0");
    // Zero is tested before rounding, so 0 gives the blank or "0" while 0.001 gives "0.00".
    // Infinite and undefined values are shown like zero.
    if (value == 0.0 || !std::isfinite(value))
        return zero;
    const auto text = FormatDecimalHalfUp(VtShortestDoubleText(value), 2);
    return text ? *text : zero;
}

QString MoneyToStr(Money value, bool blankZero)
{
    if (value.IsZero())
        return blankZero ? QString() : QStringLiteral("0");
    return value.ToFixed(2);
}

QString TextToMoneyStr(const QString &text, bool blankZero)
{
    // An empty text stays empty whatever blankZero says; only unreadable text counts as zero and
    // follows blankZero.
    if (text.isEmpty())
        return QString();
    return MoneyToStr(TextToFloat(text), blankZero);
}

namespace {

// The typed forms of a number as plain ASCII text that Money::Parse and
// QString::toDouble read: full-width digits, point, comma and signs (a Chinese
// input method types them) become ASCII; one currency sign may lead; commas
// are thousands separators and only stand between groups of three digits of
// the whole part. Empty for any other text.
std::optional<QString> PlainNumberText(const QString &input)
{
    QString t = input.trimmed();
    // Full-width forms are changed first, so that the sign, comma and group checks below need to
    // know only the ASCII characters.
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(char16_t(u'0' + (u - 0xFF10)));
        else if (u == 0xFF0E)
            c = QLatin1Char('.');
        else if (u == 0xFF0C)
            c = QLatin1Char(',');
        else if (u == 0xFF0D)
            c = QLatin1Char('-');
        else if (u == 0xFF0B)
            c = QLatin1Char('+');
    }
    QString sign;
    // Takes at most one sign in total. It is called before and after the currency sign, so "-￥5"
    // and "￥-5" both end as "-5".
    auto takeSign = [&] {
        if (sign.isEmpty() && !t.isEmpty() && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))) {
            sign = t.left(1);
            t.remove(0, 1);
        }
    };
    takeSign();
    if (!t.isEmpty()
        && (t[0] == QChar(0xFFE5) || t[0] == QChar(0x00A5) || t[0] == QLatin1Char('$'))) {
        t.remove(0, 1);
        takeSign();
    }
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(QLatin1Char(','))) {
        // Separators belong to the whole part only: 1,234 and 12,345,678.9.
        int end = 0;
        while (end < t.size() && (t[end].isDigit() || t[end] == QLatin1Char(',')))
            ++end;
        // The whole part ends at the first character that is neither digit nor comma. A comma
        // after that point refuses the text, as in "1.234,5".
        const QString whole = t.left(end);
        if (t.indexOf(QLatin1Char(','), end) >= 0)
            return std::nullopt;
        const QStringList groups = whole.split(QLatin1Char(','));
        // The first group has one to three digits and the others exactly three: "1,234.5" becomes
        // "1234.5", while "12,5" and ",123" are refused instead of being read as another number.
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
        t = groups.join(QString()) + t.mid(end);
    }
    // Refuses units such as the one in "12.5元", and digits of other scripts, which isDigit
    // accepted above. ASCII letters pass, so a text like "abc" is left for the number parser to
    // judge.
    for (const QChar c : std::as_const(t))
        if (c.unicode() > 0x7F)
            return std::nullopt;
    return sign + t;
}

} // namespace

double TextToFloat(const QString &input)
{
    const auto text = PlainNumberText(input);
    if (!text)
        return 0.0;
    bool ok = false;
    const double d = text->toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0.0;
    return d;
}

// Unlike TextToFloat, this keeps "no amount" apart from zero: an empty text gives an empty result,
// not 0.
std::optional<Money> VtMoneyFromText(const QString &text)
{
    const auto plain = PlainNumberText(text);
    return plain ? Money::Parse(*plain) : std::nullopt;
}

std::optional<Money> VtAmountFromText(const QString &text, QString *error)
{
    const auto amount = VtMoneyFromText(text);
    if (!amount) {
        if (error)
            *error = VtAmountTextError();
        return std::nullopt;
    }
    if (!Money::WithinEntryLimit(*amount)) {
        if (error) {
            // CheckEntry is called only for the message of the exception it raises, so the wording
            // of the limit stays in one place. Without an error target the call is skipped.
            try {
                Money::CheckEntry(*amount);
            } catch (const std::exception &e) {
                *error = VtExceptionMessage(e);
            }
        }
        return std::nullopt;
    }
    return amount;
}

std::optional<Money> VtReadOutsideAmount(const QString &input, QString *error)
{
    QString text = input.trimmed();
    // The message quotes the input as given, with its parentheses, because text may already have
    // been stripped when the refusal comes.
    auto refuse = [&](const char *reason) -> std::optional<Money> {
        if (error)
            *error = QString::fromUtf8(reason) + input.trimmed();
        return std::nullopt;
    };
    // Accounting programs and bank statements write a negative amount in
    // parentheses; a sign inside them is no form anyone writes.
    bool negate = false;
    // The parentheses are taken off before parsing and the sign is applied at the end:
    // "(1,234.50)" is parsed as 1234.50 and returned as -1234.50.
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        text = text.mid(1, text.size() - 2).trimmed();
        if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
            return refuse("金额无效：");
        negate = true;
    }
    // Exponent forms are refused before parsing, so "1e3" is no amount here, though TextToFloat
    // reads it as 1000.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return refuse("金额无效：");
    const auto amount = VtMoneyFromText(text);
    if (!amount)
        return refuse("金额无效：");
    if (!Money::WithinEntryLimit(*amount))
        return refuse("金额超出范围：");
    return negate ? -*amount : *amount;
}

namespace {

// Digits only, count between least and most; -1 otherwise.
int DigitsValue(QStringView text, int least, int most)
{
    if (text.size() < least || text.size() > most)
        return -1;
    // No overflow check is needed, as the callers ask for at most eight digits. Keep that in mind
    // before allowing more.
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<TDateTime> VtReadOutsideDate(const QString &input, unsigned forms)
{
    // The text is cut at its first blank: everything before it must be the date, everything after
    // it the time. A date with blanks inside is therefore not read.
    const QString text = input.trimmed();
    qsizetype blank = 0;
    while (blank < text.size() && !text[blank].isSpace())
        ++blank;
    const QStringView date = QStringView(text).left(blank);
    const QStringView time = QStringView(text).mid(blank).trimmed();
    if (!time.isEmpty() && !(forms & vdfTime))
        return std::nullopt;

    int year = -1, month = -1, day = -1;
    const qsizetype yearMark = date.indexOf(QChar(0x5E74)); // 年
    // Either mark is enough to choose the Chinese form, so an incomplete one is refused here and
    // never tried as another form.
    if (yearMark >= 0 || date.endsWith(QChar(0x65E5))) {   // 日
        const qsizetype monthMark = date.indexOf(QChar(0x6708)); // 月
        if (!(forms & vdfChinese) || yearMark != 4 || monthMark <= yearMark || !date.endsWith(QChar(0x65E5)))
            return std::nullopt;
        year = DigitsValue(date.left(4), 4, 4);
        month = DigitsValue(date.mid(yearMark + 1, monthMark - yearMark - 1), 1, 2);
        // The 2 takes off the month mark and the closing day mark. In "2024年3月5日" the size is 9
        // and monthMark 6, so one character, "5", is left for the day.
        day = DigitsValue(date.mid(monthMark + 1, date.size() - monthMark - 2), 1, 2);
    } else if (DigitsValue(date, 8, 8) >= 0) {
        if (!(forms & vdfCompact))
            return std::nullopt;
        year = DigitsValue(date.left(4), 4, 4);
        month = DigitsValue(date.mid(4, 2), 2, 2);
        day = DigitsValue(date.mid(6), 2, 2);
    } else {
        // The size test also protects the read of date[4] below, which is where the separator
        // stands after a four-digit year.
        if (!(forms & vdfSeparated) || date.size() < 5)
            return std::nullopt;
        const QChar sep = date[4];
        if (sep != QLatin1Char('-') && sep != QLatin1Char('/') && sep != QLatin1Char('.'))
            return std::nullopt;
        // Splitting by the separator found first demands the same one twice: "2024-3/5" gives only
        // two parts and is refused.
        const QList<QStringView> parts = date.split(sep);
        if (parts.size() != 3)
            return std::nullopt;
        year = DigitsValue(parts[0], 4, 4);
        month = DigitsValue(parts[1], 1, 2);
        day = DigitsValue(parts[2], 1, 2);
    }
    // Catches both the -1 of DigitsValue for a malformed part and a written 0.
    if (year < 1 || month < 1 || day < 1)
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    if (!time.isEmpty()) {
        const QList<QStringView> parts = time.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            return std::nullopt;
        // The hour may have one digit but minutes and seconds need two: "9:05" is read, "9:5" is
        // not. Seconds may be left out.
        hour = DigitsValue(parts[0], 1, 2);
        minute = DigitsValue(parts[1], 2, 2);
        second = parts.size() == 3 ? DigitsValue(parts[2], 2, 2) : 0;
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return std::nullopt;
    }
    // The day is not cut to the month's length as SafeEncodeDate does it; whether the date exists
    // is left to TryEncode.
    return TDateTime::TryEncode(year, month, day, hour, minute, second);
}

QString VtAmountTextError()
{
    return QStringLiteral("金额必须是有效的数字");
}

int TextToInt(const QString &input)
{
    QString text = input;
    // Commas are dropped without a check of their grouping, so "12,5" reads as 125 here, whereas
    // TextToFloat gives 0 for it.
    text.remove(QLatin1Char(','));
    return StrictInt32(text).value_or(0);
}

bool IsNumericText(const QString &text)
{
    if (text.isEmpty())
        return false;
    const int n = text.size();
    auto isE = [](QChar c) { return c == QLatin1Char('E') || c == QLatin1Char('e'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        const bool sign = c == QLatin1Char('+') || c == QLatin1Char('-');
        const bool point = c == QLatin1Char('.');
        if (!sign && !point && !isE(c))
            return false;
        // A sign, point or E may occur again only directly after an E. So "+1E+5" passes, its
        // second "+" following the E, and "1.2.3" fails at its first point.
        const int later = text.indexOf(c, i + 1);
        if (later >= 0) {
            if (!isE(text[later - 1]))
                return false;
        } else if (sign) {
            if (!(i == 0 || isE(text[i - 1])))
                return false;
        } else if (isE(c)) {
            // An exponent mark needs something on both sides, so "E5" and "5E" are refused.
            if (i == 0 || i == n - 1)
                return false;
        }
    }
    return true;
}

QString SqlCaseWhen(const QString &condition, const QString &thenExpr, const QString &elseExpr)
{
    return QStringLiteral("CASE WHEN ") + condition + QStringLiteral(" THEN ") + thenExpr
           + QStringLiteral(" ELSE ") + elseExpr + QStringLiteral(" END");
}

// Both slash kinds and the drive colon end the folder part, on every platform. Only the last
// extension goes: "C:\a\b.tar.gz" gives "b.tar". A name without a point gives an empty text.
QString FileNameNoExt(const QString &path)
{
    int start = 0;
    for (int i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            start = i + 1;
            break;
        }
    }
    const QString name = path.mid(start);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return name.left(dot);
}

QString RightChars(const QString &text, int count)
{
    if (count >= text.size())
        return text;
    if (count <= 0)
        return QString();
    return text.right(count);
}

QString VtSqlBlankChars()
{
    // Built once, on the first call. The codes come from QChar::isSpace, the test behind
    // QString::trimmed, so SQL using this list agrees with Qt on what a blank is.
    static const QString chars = [] {
        QStringList codes;
        // The bound must stay below 0xFFFF: a char16_t cannot exceed that value, so a loop
        // including it would wrap to 0 and never end.
        for (char16_t c = 1; c < 0xFFFF; ++c)
            if (QChar(c).isSpace())
                codes << QString::number(int(c));
        return QStringLiteral("char(") + codes.join(QLatin1Char(',')) + QLatin1Char(')');
    }();
    return chars;
}

bool VtTextContains(QStringView text, QStringView part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

int VtCompareText(QStringView a, QStringView b)
{
    // One collator per thread: a collator is not to be shared between
    // threads, and making one costs more than many comparisons.
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b);
}

QString VtJoinCaption(const QString &head, const QString &tail)
{
    return tail.trimmed().isEmpty() ? head : head + QChar(0xFF1A) + tail;
}

void ClearAcctBalance(TAcctBalanceType &value)
{
    // Assigning a fresh record also clears totals added to the type later, with no change needed
    // here.
    value = TAcctBalanceType();
}

// The list comes with its parentheses, ready to follow an SQL IN. acgRegister and acgNone have no
// list and give an empty text, which a caller must handle before building such a condition.
QString AcctTypeListSql(TAccountCategory category)
{
    switch (category) {
    case acgCashBank:
        return QStringLiteral("(10,11,12,14)");
    case acgInvest:
        return QStringLiteral("(23,13,20,21,22,25,26,27,28)");
    case acgOtherAsset:
        return QStringLiteral("(24,43,41,42,40,44,15)");
    case acgDebt:
        return QStringLiteral("(52,50)");
    default:
        return QString();
    }
}

QString PasswordDigest(const QString &password)
{
    if (password.isEmpty())
        return QString();
    // Fixed for every build: books store the digest, so changing it would lock
    // every protected book.
    constexpr quint32 kDigestConstant = 73952841;
    QString digits;
    // The characters are taken from last to first, and each adds the remainder of the constant by
    // its code. For "aA", A (65) gives 1 and a (97) gives 41, so digits is "141" and the digest is
    // "8D". A zero code is special because a remainder by 0 is undefined.
    for (int i = password.size() - 1; i >= 0; --i) {
        const quint16 code = password[i].unicode();
        digits += QString::number(code == 0 ? 0 : kDigestConstant % code);
    }
    quint64 value = 0; // two's-complement arithmetic on 64 bits
    for (QChar c : digits) {
        // The limit is a tenth of the largest qint64. Once value is above it, the remaining digits
        // are ignored, which is part of the digest and must stay so for stored ones to match.
        if (qint64(value) > 922337203685477580LL)
            break;
        value = value * 10 + quint64(c.unicode() - '0');
    }
    return QString::number(value, 16).toUpper();
}

void RaiseError(const std::exception &e, const QString &unitName, const QString &procName,
                const QString &extra)
{
    const QChar cr(13);
    // A failed write keeps its type on the way up, so outer handlers can still tell it from other
    // errors. Its message stays unchanged as well; the unit and procedure go to the log instead.
    if (const auto *failed = dynamic_cast<const EVtWriteFailed *>(&e)) {
        qCWarning(lcWriteFailure).noquote() << "passed through" << unitName << procName << extra;
        throw EVtWriteFailed(failed->Message());
    }
    throw EVtError(VtExceptionMessage(e) + cr + QStringLiteral("单元名称：") + unitName + cr
                   + QStringLiteral("过程名称：") + procName + cr + extra);
}

QString VtCleanEnteredText(const QString &text, TVtTextKind kind)
{
    auto unwanted = [kind](char32_t c) {
        // Control characters go, but a note keeps its tabs and line breaks.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return !(kind == TVtTextKind::Note && (c == u'\t' || c == u'\n' || c == u'\r'));
        // Drops the code points Unicode reserves as noncharacters: the FDD0 block and the last two
        // of each plane, such as FFFE or 1FFFF, which the mask matches in any plane.
        if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE)
            return true;
        if (c >= 0xD800 && c <= 0xDFFF) // a lone half of a surrogate pair
            return true;
        // Names also lose invisible format characters such as the zero-width space 200B; otherwise
        // two names that look the same could differ.
        return kind == TVtTextKind::Name && QChar::category(c) == QChar::Other_Format;
    };
    QString kept;
    bool changed = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        // A valid surrogate pair is judged as one code point, so unwanted sees a surrogate value
        // only when its partner is missing.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (unwanted(c)) {
            // Copying starts at the first unwanted character, taking along everything before it. A
            // text with nothing to remove is returned as it came.
            if (!changed) {
                kept.reserve(n);
                kept = text.left(i);
                changed = true;
            }
        } else if (changed) {
            kept += text.mid(i, width);
        }
        // Steps over the low half of a pair, which was already handled together with its high
        // half.
        i += width - 1;
    }
    return changed ? kept : text;
}
