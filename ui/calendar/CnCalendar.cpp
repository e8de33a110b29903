/*
 * Converts Gregorian dates to lunar dates and solar terms by reading the packed tables in
 * CnCalendarData. CnLunarDateOf walks forward from the start of 1901, taking off whole lunar years
 * and then months, whose lengths come from CnMonthLength and CnLeapMonth. The text functions at
 * the end ask for a solar term first and turn to the lunar date only when the day has none. Years
 * outside the tables are turned away before an array is indexed.
 */
#include "CnCalendar.h"

namespace {

bool InTables(int year)
{
    return year >= CnFirstYear && year <= CnLastYear;
}

// Gives 0 for a year outside the tables, since both lookups do. The year loop in CnLunarDateOf
// would not end on such a year, so it relies on its own range check.
int LunarYearLength(int lunarYear)
{
    int days = 0;
    for (int m = 1; m <= 12; ++m)
        days += CnMonthLength(lunarYear, m, false);
    if (const int leap = CnLeapMonth(lunarYear))
        days += CnMonthLength(lunarYear, leap, true);
    return days;
}

} // namespace

int CnLeapMonth(int lunarYear)
{
    if (!InTables(lunarYear))
        return 0;
    // 1903 has index 2 and reads the high half of byte 1; 1904 has index 3 and reads the low half
    // of the same byte.
    const int i = lunarYear - CnFirstYear;
    const unsigned char b = CnCalendarData::LeapMonths[i / 2];
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

int CnMonthLength(int lunarYear, int month, bool leap)
{
    if (!InTables(lunarYear) || month < 1 || month > 12)
        return 0;
    const int leapMonth = CnLeapMonth(lunarYear);
    int bit;
    if (leap) {
        if (leapMonth != month)
            return 0;
        bit = 15 - leapMonth;
    } else {
        // With leap month 4, month 4 is bit 12, the leap month bit 11 and month 5 bit 10: months
        // after the leap month move down one bit.
        bit = (leapMonth == 0 || leapMonth >= month) ? 16 - month : 15 - month;
    }
    return (CnCalendarData::MonthLengths[lunarYear - CnFirstYear] >> bit) & 1 ? 30 : 29;
}

// On false the caller's lunar is left untouched.
bool CnLunarDateOf(TDateTime date, TCnLunarDate &lunar)
{
    static const int64_t first = TDateTime::Encode(1901, 1, 1).DayNumber();
    if (!InTables(date.Year()))
        return false;
    int64_t n = date.DayNumber() - first;
    lunar = TCnLunarDate();
    // The first 49 days of 1901 are the end of lunar 1900: its eleventh
    // month from its 11th day, and its twelfth month of 30 days.
    if (n <= 48) {
        // n = 0 (1 January) is day 11 of month 11, n = 18 its day 29, n = 19 day 1 of month 12 and
        // n = 48 its day 30.
        lunar.Year = 1900;
        if (n > 18) {
            lunar.Month = 12;
            lunar.Day = int(n - 18);
        } else {
            lunar.Month = 11;
            lunar.Day = int(n + 11);
        }
        return true;
    }
    // From here n counts days from 19 February 1901, the first day of lunar 1901.
    n -= 49;
    int year = CnFirstYear;
    while (n >= LunarYearLength(year)) {
        n -= LunarYearLength(year);
        ++year;
    }
    const int leap = CnLeapMonth(year);
    int month = 1;
    for (;;) {
        const int length = CnMonthLength(year, month, false);
        if (n < length)
            break;
        n -= length;
        // The leap month comes right after the month whose number it shares, so it is tried before
        // month advances. The loop ends because n is already less than the length of the year.
        if (month == leap) {
            const int leapLength = CnMonthLength(year, month, true);
            if (n < leapLength) {
                lunar.Leap = true;
                break;
            }
            n -= leapLength;
        }
        ++month;
    }
    lunar.Year = year;
    lunar.Month = month;
    lunar.Day = int(n) + 1;
    return true;
}

int CnSolarTermDay(int year, int month, int index)
{
    if (!InTables(year) || month < 1 || month > 12)
        return 0;
    // A byte of 0x96 puts the first term on day 15 - 9 = 6 and the second on day 15 + 6 = 21.
    const unsigned char b = CnCalendarData::SolarTerms[year - CnFirstYear][month - 1];
    return index == 0 ? 15 - (b >> 4) : 15 + (b & 0x0F);
}

int CnSolarTermOf(TDateTime date)
{
    const QDate d = date.Date();
    if (!InTables(d.year()))
        return 0;
    const int termDay = CnSolarTermDay(d.year(), d.month(), d.day() <= 14 ? 0 : 1);
    if (d.day() != termDay)
        return 0;
    // A term on 21 March is number 6, "春 分"; one on 5 April is number 7, "清 明".
    return d.day() <= 15 ? 2 * d.month() - 1 : 2 * d.month();
}

QString CnSolarTermName(int term)
{
    static const char16_t *names[24] = {u"小 寒", u"大 寒", u"立 春", u"雨 水", u"惊 蛰", u"春 分",
                                        u"清 明", u"谷 雨", u"立 夏", u"小 满", u"芒 种", u"夏 至",
                                        u"小 暑", u"大 暑", u"立 秋", u"处 暑", u"白 露", u"秋 分",
                                        u"寒 露", u"霜 降", u"立 冬", u"小 雪", u"大 雪", u"冬 至"};
    if (term < 1 || term > 24)
        return QString();
    return QString::fromUtf16(names[term - 1]);
}

QString CnLunarMonthName(int month)
{
    static const QString digits = QStringLiteral("正二三四五六七八九十");
    if (month >= 1 && month <= 10)
        return QStringLiteral("  ") + digits.at(month - 1) + QStringLiteral("月");
    if (month == 11)
        return QStringLiteral("十一月");
    if (month == 12)
        return QStringLiteral("十二月");
    return QString();
}

QString CnLunarDayName(int day)
{
    static const QString tens = QStringLiteral("初十廿三");
    static const QString units = QStringLiteral("一二三四五六七八九十");
    if (day < 1 || day > 30)
        return QString();
    // The 20th is "二十" in every almanac, the 30th "三十".
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    // Day 10 gives "初" and "十", day 21 "廿" and "一". Days 20 and 30 would come out as "十十" and
    // "廿十", hence their own branches above.
    return QString(tens.at((day - 1) / 10)) + units.at((day - 1) % 10);
}

QString GetLunarDateText(TDateTime date)
{
    if (const int term = CnSolarTermOf(date))
        return CnSolarTermName(term);
    TCnLunarDate lunar;
    if (!CnLunarDateOf(date, lunar))
        return QString();
    return (CnLunarMonthName(lunar.Month) + CnLunarDayName(lunar.Day)).trimmed();
}

QString GetLunarDayText(TDateTime date)
{
    if (const int term = CnSolarTermOf(date))
        return CnSolarTermName(term);
    TCnLunarDate lunar;
    if (!CnLunarDateOf(date, lunar))
        return QString();
    return CnLunarDayName(lunar.Day);
}

QString GetLunarDayTextOf(int year, int month, int day)
{
    const std::optional<TDateTime> date = TDateTime::TryEncode(year, month, day);
    return date ? GetLunarDayText(*date) : QString();
}
