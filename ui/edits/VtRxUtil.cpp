/*
 * Holds the regional settings and, built on them, the date and number conversions between text and
 * values. The settings are one shared snapshot, filled from the system locale on first use and
 * replaced by VtSetRegional or VtReloadRegional, so a change reaches later calls of the parsers
 * and formatters. Date text is read first by the positions of a format's letters and, failing
 * that, as separated numbers in the format's order. Number formatting rounds on decimal text and
 * then applies a pattern with up to three sections.
 */
#include "VtRxUtil.h"

#include <QByteArray>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// A static inside a function is built on its first call, so the settings are usable even while
// other statics are being initialised.
std::optional<TVtRegionalSettings> &Snapshot()
{
    static std::optional<TVtRegionalSettings> snapshot;
    return snapshot;
}

const int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

// The date order and month names come from the locale; the number and
// currency fields are always the house form, whatever the locale.
TVtRegionalSettings TVtRegionalSettings::FromLocale(const QLocale &given)
{
    // The C locale is replaced by Chinese (China), so that the date order and the month names come
    // from a real country's conventions.
    QLocale locale = given;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Chinese, QLocale::China);
    TVtRegionalSettings rs;
    // Qt writes "yyyy/M/d"; the controls compare letters in upper case.
    rs.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat).toUpper();
    rs.DateSeparator = QLatin1Char('/');
    // The first character that is neither a letter nor a quote is the separator: "YYYY/M/D" gives
    // '/'. With none found, the '/' set above stays.
    for (QChar c : rs.ShortDateFormat) {
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            rs.DateSeparator = c;
            break;
        }
    }
    for (int m = 1; m <= 12; ++m)
        rs.LongMonthNames << locale.monthName(m, QLocale::LongFormat);
    // Numbers and money keep the house form ("1,000.50", the point for the
    // decimals, "¥" before the amount) whatever the machine's locale: the
    // lists, reports and files write them that way, and an edit that read a
    // decimal comma would turn "12.5" into 125 on a German system.
    rs.DecimalSeparator = QLatin1Char('.');
    rs.ThousandSeparator = QLatin1Char(',');
    rs.CurrencyString = QStringLiteral("¥");
    rs.CurrencyDecimals = 2;
    rs.CurrencyFormat = 0;
    return rs;
}

// The reference points into the snapshot, so a holder sees the new values after VtSetRegional or
// VtReloadRegional. Copy the settings if they have to stay fixed.
const TVtRegionalSettings &VtRegional()
{
    if (!Snapshot())
        Snapshot() = TVtRegionalSettings::FromLocale(QLocale::system());
    return *Snapshot();
}

void VtSetRegional(const TVtRegionalSettings &settings)
{
    Snapshot() = settings;
}

void VtReloadRegional()
{
    Snapshot() = TVtRegionalSettings::FromLocale(QLocale::system());
}

// ---------------------------------------------------------------- calendar

bool LeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// A month outside 1 to 12 has 0 days, which also guards the table index.
int MonthDays(int y, int m)
{
    if (m < 1 || m > 12)
        return 0;
    return (m == 2 && LeapYear(y)) ? 29 : DaysInMonth[m - 1];
}

// Years and months are applied first, the day is then cut to the length of the new month, and the
// days are added last. 2023-01-31 plus one month and one day is 2023-02-28 plus a day, 2023-03-01.
// The time of day is kept, and a target date that can't be encoded returns the date unchanged.
TDateTime ShiftDate(TDateTime d, int days, int months, int years)
{
    const QDate date = d.Date();
    int y = date.year() + years + months / 12;
    // Division and remainder truncate towards zero, so the month lands between -10 and 23 and one
    // correction by 12 is enough. January 2023 minus 14 months gives year 2022 and month -1,
    // corrected to November 2021.
    int m = date.month() + months % 12;
    if (m < 1) {
        m += 12;
        --y;
    } else if (m > 12) {
        m -= 12;
        ++y;
    }
    const int day = std::min(date.day(), MonthDays(y, m));
    const std::optional<TDateTime> shifted = TDateTime::TryEncode(y, m, day);
    if (!shifted)
        return d;
    return shifted->AddDays(days).AddMSecs(d.TimeMSecs());
}

// The month is tested before the day, as the day's upper limit depends on it.
bool IsValidYmd(int y, int m, int d)
{
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= MonthDays(y, m);
}

bool IsValidDateValue(TDateTime d)
{
    const QDate date = d.Date();
    return date.isValid() && IsValidYmd(date.year(), date.month(), date.day());
}

int ThisYear()
{
    return TDateTime::Now().Year();
}

int WidenYear(int y)
{
    if (y >= 100)
        return y;
    // A two-digit year goes into the hundred years that start at n. If n were 1975, 80 would
    // become 1980, while 24 would first give 1924, which lies before n, and so become 2024.
    const int n = ThisYear() - VtCenturyWindow;
    int r = y + (n / 100) * 100;
    if (r < n)
        r += 100;
    return r;
}

// ---------------------------------------------------------------- parsing

TDateOrder DateOrderOf(const QString &format)
{
    for (QChar c : format) {
        switch (c.toUpper().unicode()) {
        case 'D':
            return TDateOrder::doDMY;
        case 'M':
            return TDateOrder::doMDY;
        case 'Y':
            return TDateOrder::doYMD;
        default:
            break;
        }
    }
    return TDateOrder::doDMY;
}

// Reads two or three numbers divided by the regional date separator, with spaces allowed around
// them. The whole text has to be used up. On failure y, m and d may already hold the numbers read,
// so they are of use only after true.
bool ScanDateNumbers(const QString &s, const QString &format, int &pos, int &y, int &m, int &d)
{
    const QChar sep = VtRegional().DateSeparator;
    const int len = int(s.size());
    auto skipSpaces = [&] {
        while (pos < len && s.at(pos) == QLatin1Char(' '))
            ++pos;
    };
    auto scanNumber = [&](int &n) {
        skipSpaces();
        const int start = pos;
        n = 0;
        // Stopping once n reaches 1000 limits a number to four significant digits, so it can't
        // overflow. Only ASCII digits count, since the arithmetic on '0' would be wrong for
        // others.
        while (pos < len && n < 1000 && s.at(pos).isDigit() && s.at(pos).unicode() < 128) {
            n = n * 10 + (s.at(pos).unicode() - '0');
            ++pos;
        }
        return pos > start;
    };
    auto scanSeparator = [&] {
        skipSpaces();
        if (pos < len && s.at(pos) == sep) {
            ++pos;
            return true;
        }
        return false;
    };
    int n1 = 0, n2 = 0, n3 = 0;
    if (!(scanNumber(n1) && scanSeparator() && scanNumber(n2)))
        return false;
    const TDateOrder order = DateOrderOf(format);
    // A separator after the second number makes a third one compulsory: "5/6/" is refused, while
    // "5/6" is read as a date of this year.
    if (scanSeparator()) {
        if (!scanNumber(n3))
            return false;
        switch (order) {
        case TDateOrder::doMDY:
            m = n1, d = n2, y = n3;
            break;
        case TDateOrder::doDMY:
            d = n1, m = n2, y = n3;
            break;
        case TDateOrder::doYMD:
            y = n1, m = n2, d = n3;
            break;
        }
        y = WidenYear(y);
    } else {
        y = ThisYear();
        // Without a year, year-month-day order leaves month before day, the same as
        // month-day-year.
        if (order == TDateOrder::doDMY)
            d = n1, m = n2;
        else
            m = n1, d = n2;
    }
    // One closing separator is tolerated after a full date, as in "2024/5/6/".
    scanSeparator();
    skipSpaces();
    return IsValidYmd(y, m, d) && pos >= len;
}

// Compares only the first n characters, ignoring case, and the earliest month wins: with English
// names "Ma" gives 3, not 5. Returns 0 if none fits.
int MonthByName(const QString &s, int n)
{
    const QStringList &names = VtRegional().LongMonthNames;
    for (int i = 0; i < 12 && i < names.size(); ++i) {
        if (!names.at(i).isEmpty() && names.at(i).left(n).compare(s.left(n), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// Reads the characters of s that stand under a run of the given letter in the format. There are
// three ways to miss: deflt when the text is longer than the format or the run is absent, blank
// when the field holds only spaces or lies past the end of the text, and -1 when it can't be read.
int PickMaskField(const QString &format, const QString &s, QChar letter, int count, int blank, int deflt)
{
    if (s.size() > format.size())
        return deflt;
    const QString upper = format.toUpper();
    const QChar up = letter.toUpper();
    const int start = int(upper.indexOf(QString(count, up)));
    if (start < 0)
        return deflt;
    // count is only the least length of the run; the field covers the whole run. For "YYYY-MM-DD"
    // and 'D' that is positions 8 and 9, so "2024-05-06" gives 6.
    int end = start;
    while (end < upper.size() && upper.at(end) == up)
        ++end;
    QString field;
    for (int i = start; i < end && i < s.size(); ++i) {
        if (s.at(i) != QLatin1Char(' '))
            field += s.at(i);
    }
    if (field.isEmpty())
        return blank;
    // A count above 1 asks for a month name, not a number.
    if (count > 1) {
        const int month = MonthByName(field, int(field.size()));
        return month > 0 ? month : -1;
    }
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? value : -1;
}

bool ParseDateByFormat(const QString &format, const QString &s, int &d, int &m, int &y)
{
    // A run of three M's is read as a name. Without one the result is 0 and the month is read as a
    // number; a name that can't be read gives -1 and is not tried again.
    m = PickMaskField(format, s, QLatin1Char('M'), 3, -1, 0);
    if (m == 0)
        m = PickMaskField(format, s, QLatin1Char('M'), 1, -1, 0);
    d = PickMaskField(format, s, QLatin1Char('D'), 1, -1, 1);
    y = WidenYear(PickMaskField(format, s, QLatin1Char('Y'), 1, -1, ThisYear()));
    if (IsValidYmd(y, m, d))
        return true;
    // A text that does not line up with the format, such as "2024/5/6" under "YYYY-MM-DD", gets a
    // second chance as separated numbers.
    int pos = 0;
    return ScanDateNumbers(s, format, pos, y, m, d);
}

// Empty text succeeds with BlankDate(), so true does not mean that a date was typed. On failure
// the date argument is left as it was.
bool TryParseDate(const QString &format, const QString &s, TDateTime &date)
{
    if (s.isEmpty()) {
        date = BlankDate();
        return true;
    }
    int d = 0, m = 0, y = 0;
    if (!ParseDateByFormat(format, s, d, m, y))
        return false;
    const std::optional<TDateTime> value = TDateTime::TryEncode(y, m, d);
    if (!value)
        return false;
    date = *value;
    return true;
}

// deflt covers unreadable text only, and without its time of day; empty text still gives
// BlankDate().
TDateTime ParseDateOr(const QString &format, const QString &s, TDateTime deflt)
{
    TDateTime date;
    if (TryParseDate(format, s, date))
        return date;
    return deflt.DateOnly();
}

// ---------------------------------------------------------------- formats

QString DateFormatFor(TDateOrder order, bool fourDigits)
{
    const QString year = fourDigits ? QStringLiteral("YYYY") : QStringLiteral("YY");
    switch (order) {
    case TDateOrder::doMDY:
        return QStringLiteral("MM-DD-") + year;
    case TDateOrder::doDMY:
        return QStringLiteral("DD-MM-") + year;
    case TDateOrder::doYMD:
        break;
    }
    return year + QStringLiteral("-MM-DD");
}

// Only the order is taken from the regional format. The separator is a hyphen and day and month
// have two digits, which matches the masks below.
QString DateFormatFor(bool fourDigits)
{
    return DateFormatFor(DateOrderOf(VtRegional().ShortDateFormat), fourDigits);
}

QString DateMaskFor(TDateOrder order, QChar blank, bool fourDigits)
{
    const QString year = fourDigits ? QStringLiteral("9999") : QStringLiteral("99");
    // Month-day-year and day-month-year share one mask, as they differ only in what the first two
    // pairs mean.
    const QString body = order == TDateOrder::doYMD ? year + QStringLiteral("-99-99") : QStringLiteral("99-99-") + year;
    return QStringLiteral("!") + body + QStringLiteral(";1;") + blank;
}

QString DateMaskFor(QChar blank, bool fourDigits)
{
    return DateMaskFor(DateOrderOf(VtRegional().ShortDateFormat), blank, fourDigits);
}

// This is the same layout in the syntax of Qt's input masks, where 0 stands for an optional digit
// and the character after the semicolon fills empty places.
QString DateInputMaskFor(TDateOrder order, QChar blank, bool fourDigits)
{
    const QString year = fourDigits ? QStringLiteral("0000") : QStringLiteral("00");
    const QString body = order == TDateOrder::doYMD ? year + QStringLiteral("-00-00") : QStringLiteral("00-00-") + year;
    return body + QLatin1Char(';') + blank;
}

// Each run of one letter becomes a number and its length sets the width: 6 May 2024 gives
// "2024-05-06" for "YYYY-MM-DD" and "24-5-6" for "YY-M-D". Three or more M's still give two
// digits, not a name. Other characters are copied from the format in their own case.
QString FormatDateBy(const QString &format, TDateTime d)
{
    const QDate date = d.Date();
    QString out;
    const QString upper = format.toUpper();
    int i = 0;
    while (i < upper.size()) {
        const QChar c = upper.at(i);
        int run = 1;
        while (i + run < upper.size() && upper.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('Y')) {
            out += run <= 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('M')) {
            out += QStringLiteral("%1").arg(date.month(), run >= 2 ? 2 : 1, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('D')) {
            out += QStringLiteral("%1").arg(date.day(), run >= 2 ? 2 : 1, 10, QLatin1Char('0'));
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

// ---------------------------------------------------------------- text

QString RepeatChar(QChar c, int n)
{
    return n <= 0 ? QString() : QString(std::min(n, 255), c);
}

QString ReplaceText(const QString &s, const QString &find, const QString &by)
{
    // QString::replace with an empty search text would insert the new text around every character.
    if (find.isEmpty())
        return s;
    QString out = s;
    return out.replace(find, by);
}

QString RemoveChar(const QString &s, QChar c)
{
    QString out = s;
    return out.remove(c);
}

// Strips the space character alone, where QString::trimmed would also take tabs and line breaks.
QString TrimSpaces(const QString &s)
{
    int b = 0, e = int(s.size());
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// ---------------------------------------------------------------- numbers

namespace {

// |value| with exactly `places` decimals, rounded half away from zero on the
// shortest decimal text of the value; "." as the separator.
QString RoundedText(double value, int places)
{
    // The shortest text that reads back as the same double is what the user sees as the value.
    // 1.005 is stored slightly below that, yet its text rounds to "1.01" with two places.
    QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const int dot = int(text.indexOf(QLatin1Char('.')));
    QString intPart = dot < 0 ? text : text.left(dot);
    QString frac = dot < 0 ? QString() : text.mid(dot + 1);
    if (frac.size() <= places) {
        frac += QString(places - frac.size(), QLatin1Char('0'));
    } else {
        const bool up = frac.at(places) >= QLatin1Char('5');
        QString digits = intPart + frac.left(places);
        if (up) {
            // The carry runs from right to left over the joined digits. For 9.995 with two places,
            // "999" turns into "000", a 1 is put in front, and cutting two digits off the right
            // gives "10.00".
            int i = int(digits.size()) - 1;
            while (i >= 0) {
                if (digits.at(i) == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                    --i;
                } else {
                    digits[i] = QChar(digits.at(i).unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digits.prepend(QLatin1Char('1'));
        }
        intPart = digits.left(digits.size() - places);
        frac = digits.right(places);
    }
    return places > 0 ? intPart + QLatin1Char('.') + frac : intPart;
}

// A semicolon inside quotes does not split. The quotes stay in the sections, because VtFormatFloat
// needs them to tell literals from digits. The list has at least one entry, even if that is empty.
QStringList SplitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// Expects bare digits without a sign or decimals. A separator goes wherever a multiple of three
// digits remains, so 1234567 gives 1,234,567.
QString GroupDigits(const QString &digits, QChar sep)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits.at(i);
    }
    return out;
}

} // namespace

// Qt's exponent is shortened from "1e+20" to "1E20" and from "1.5e-07" to "1.5E-7". The capital E
// matters: the calculator looks for it before it takes another digit.
QString VtFloatToStrG(double value, int digits)
{
    QString text = QString::number(value, 'g', std::max(1, digits));
    const int e = int(text.indexOf(QLatin1Char('e')));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        bool negative = exponent.startsWith(QLatin1Char('-'));
        if (exponent.startsWith(QLatin1Char('+')) || negative)
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text.replace(QLatin1Char('.'), VtRegional().DecimalSeparator);
}

// The value is written only on success, so a caller's default survives a failure.
bool VtStrToFloat(const QString &s, double &value)
{
    QString t = s.trimmed();
    const QChar dec = VtRegional().DecimalSeparator;
    if (dec != QLatin1Char('.'))
        t.replace(dec, QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    // This filter keeps out thousands separators as well as "inf" and "nan", which from_chars
    // would accept.
    for (QChar c : t) {
        if (!(c.unicode() < 128 && (c.isDigit() || QStringLiteral("+-.eE").contains(c))))
            return false;
    }
    // from_chars reads the point whatever the C library's numeric locale
    // (strtod would take "12.5" as 12 under a decimal-comma locale); it
    // takes no plus sign, so one leading "+" is dropped here.
    QByteArray bytes = t.toLatin1();
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
        // Without this test "+-5" would pass as -5 once its plus is gone.
        if (bytes.startsWith('+') || bytes.startsWith('-'))
            return false;
    }
    double v = 0;
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    const auto [end, error] = std::from_chars(first, last, v);
    // The whole text has to be consumed, so "1-2" is refused and not read as 1.
    if (error != std::errc() || end != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString VtFormatFloat(const QString &pattern, double value)
{
    return VtFormatFloat(pattern, value, VtRegional());
}

QString VtFormatFloat(const QString &pattern, double value, const TVtRegionalSettings &rs)
{
    if (pattern.isEmpty())
        return VtFloatToStrG(value, 15);
    const QStringList sections = SplitSections(pattern);
    QString section = sections.at(0);
    bool writeSign = value < 0;
    // The second section serves negative values and brings its own sign or brackets, so no minus
    // is added. An empty one falls back to the first section with a minus. The zero section is
    // chosen by the value before rounding, so 0.001 does not use it.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        writeSign = false;
    } else if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        section = sections.at(2);
    }

    QString prefix, suffix;
    int intZeros = 0, decZeros = 0, decHashes = 0;
    bool grouping = false, seenNumber = false, afterDot = false, hasDot = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString &literal = seenNumber ? suffix : prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        const bool numberChar = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.')
                                || c == QLatin1Char(',');
        // Once literal text has followed the number, further digits, points and commas belong to
        // the suffix.
        if (numberChar && suffix.isEmpty()) {
            seenNumber = true;
            if (c == QLatin1Char('.')) {
                afterDot = hasDot = true;
            } else if (c == QLatin1Char(',')) {
                grouping = true;
            } else if (afterDot) {
                (c == QLatin1Char('0') ? decZeros : decHashes)++;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
        } else {
            literal += c;
        }
    }
    Q_UNUSED(hasDot);

    const int places = decZeros + decHashes;
    const QString rounded = RoundedText(value, places);
    const int dot = int(rounded.indexOf(QLatin1Char('.')));
    QString intPart = dot < 0 ? rounded : rounded.left(dot);
    QString frac = dot < 0 ? QString() : rounded.mid(dot + 1);
    // Places marked '#' lose their trailing zeros and those marked '0' keep them: 1.5 under "0.0#"
    // gives "1.5", and 2 gives "2.0".
    while (frac.size() > decZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a '0' before the point a zero integer part is left out, so 0.5 under "#.##" gives
    // ".5".
    if (intPart == QLatin1String("0") && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(QLatin1Char('0'));
    // Tested after rounding, so that -0.001 under "0.00" shows "0.00" without a minus.
    const bool allZero = !rounded.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // Grouping comes after the padding, so filled-in zeros are grouped as well: 7 under "0,000"
    // gives "0,007".
    if (grouping)
        intPart = GroupDigits(intPart, rs.ThousandSeparator);
    QString number = intPart;
    if (!frac.isEmpty())
        number += rs.DecimalSeparator + frac;
    // A zero under "#" would otherwise show no digit at all.
    if (number.isEmpty())
        number = QStringLiteral("0");
    return prefix + ((writeSign && !allZero) ? QStringLiteral("-") : QString()) + number + suffix;
}
