// Date and text routines shared by the number edit, the date edit, the
// calendar and the calculator, plus the one copy of the user's regional
// settings that all of them read.
//
// Every routine is a pure function of its arguments, the regional snapshot
// and TDateTime::Now() (which tests pin). The empty date of the edit
// controls is BlankDate(), day 0 = 1899-12-30; it is not the book's empty
// date, which callers translate themselves.
#pragma once

#include "VtDateValue.h"

#include <QLocale>
#include <QString>
#include <QStringList>

enum class TDayOfWeekName { Sun, Mon, Tue, Wed, Thu, Fri, Sat };

// A set of weekdays.
class TDaysOfWeek
{
public:
    constexpr TDaysOfWeek() = default;
    constexpr TDaysOfWeek(std::initializer_list<TDayOfWeekName> days)
    {
        for (TDayOfWeekName d : days)
            FBits |= Bit(d);
    }
    constexpr bool Contains(TDayOfWeekName d) const { return (FBits & Bit(d)) != 0; }
    constexpr void Include(TDayOfWeekName d) { FBits |= Bit(d); }
    constexpr void Exclude(TDayOfWeekName d) { FBits &= ~Bit(d); }
    constexpr bool operator==(const TDaysOfWeek &) const = default;

private:
    static constexpr unsigned Bit(TDayOfWeekName d) { return 1u << unsigned(d); }
    unsigned FBits = 0;
};

enum class TDateOrder { doMDY, doDMY, doYMD };

// The user's regional settings as the edit controls use them.
struct TVtRegionalSettings
{
    QChar DateSeparator = QLatin1Char('-');
    // The short date format in upper-case letters ("YYYY/M/D").
    QString ShortDateFormat = QStringLiteral("YYYY/M/D");
    QStringList LongMonthNames; // 12 names
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QString CurrencyString = QStringLiteral("¥");
    int CurrencyDecimals = 2;
    // 0 symbol before the number, 1 after, 2 before with a space, 3 after
    // with a space.
    int CurrencyFormat = 0;

    bool FourDigitYear() const { return ShortDateFormat.toUpper().contains(QStringLiteral("YYYY")); }

    // The settings of a locale; the C/POSIX locale counts as zh_CN.
    static TVtRegionalSettings FromLocale(const QLocale &locale);
};

// The snapshot in force, taken from the system locale on first use.
const TVtRegionalSettings &VtRegional();
// Replaces the snapshot (tests, and a locale change through VtReloadRegional).
void VtSetRegional(const TVtRegionalSettings &settings);
// Takes the snapshot again from the system locale.
void VtReloadRegional();

// Century window of two-digit years.
constexpr int VtCenturyWindow = 60;

// The empty date of the edit controls: 1899-12-30.
constexpr TDateTime BlankDate() { return TDateTime(); }

// Calendar arithmetic.
bool LeapYear(int y);
int MonthDays(int y, int m);
TDateTime ShiftDate(TDateTime d, int days, int months, int years);
inline TDateTime AddDays(TDateTime d, int n) { return d.AddDays(n); }
inline TDateTime AddMonths(TDateTime d, int n) { return ShiftDate(d, 0, n, 0); }
inline TDateTime AddYears(TDateTime d, int n) { return ShiftDate(d, 0, 0, n); }
bool IsValidYmd(int y, int m, int d);
bool IsValidDateValue(TDateTime d);
int ThisYear();
int WidenYear(int y);

// Parsing.
TDateOrder DateOrderOf(const QString &format);
bool ScanDateNumbers(const QString &s, const QString &format, int &pos, int &y, int &m, int &d);
int PickMaskField(const QString &format, const QString &s, QChar letter, int count, int blank, int deflt);
int MonthByName(const QString &s, int n);
bool ParseDateByFormat(const QString &format, const QString &s, int &d, int &m, int &y);
bool TryParseDate(const QString &format, const QString &s, TDateTime &date);
TDateTime ParseDateOr(const QString &format, const QString &s, TDateTime deflt);

// The date edit's format and masks. The separator is always "-".
QString DateFormatFor(TDateOrder order, bool fourDigits);
QString DateFormatFor(bool fourDigits); // by the regional short date order
// The mask in the classic notation ("!9999-99-99;1; ").
QString DateMaskFor(TDateOrder order, QChar blank, bool fourDigits);
QString DateMaskFor(QChar blank, bool fourDigits);
// The same mask as a QLineEdit input mask ("0000-00-00; "): in Qt's notation
// 0 is the optional digit.
QString DateInputMaskFor(TDateOrder order, QChar blank, bool fourDigits);
// A date as text in a date format ("YYYY-MM-DD", "DD-MM-YY", ...).
QString FormatDateBy(const QString &format, TDateTime d);

// Text routines.
QString RepeatChar(QChar c, int n);
QString ReplaceText(const QString &s, const QString &find, const QString &by);
QString RemoveChar(const QString &s, QChar c);
QString TrimSpaces(const QString &s);

// Number texts by a format pattern in the classic notation: sections
// "positive;negative;zero", "0" and "#" digit places, "." the decimal
// separator, "," anywhere in the number for thousands grouping, text in
// single or double quotes copied as is. An empty pattern gives the general
// form (15 significant digits). Rounding is half away from zero on the
// number's shortest decimal text, so 2.675 with two places gives "2.68".
QString VtFormatFloat(const QString &pattern, double value);
QString VtFormatFloat(const QString &pattern, double value, const TVtRegionalSettings &rs);
// The general float form with the given significant digits and the regional
// decimal separator ("1234.5", "1E20").
QString VtFloatToStrG(double value, int digits = 15);
// Reads a number written with "." or the regional decimal separator and an
// optional exponent; false for anything else.
bool VtStrToFloat(const QString &s, double &value);
