// The Chinese lunar calendar of 1901-2050: the lunar month and day of a
// Gregorian date and the names of the 24 solar terms, for the calendars'
// day texts and the home page.
//
// The tables (CnCalendarData.cpp, written by tools/mklunar) hold per year:
//   * LeapMonths: 4 bits a year, two years a byte, the earlier year in the
//     high half; 0 = no leap month, else the month the leap month follows;
//   * MonthLengths: 16 bits a year; month m is bit 16-m when the year has no
//     leap month or its leap month L >= m, bit 15-m when L < m; the leap
//     month itself is bit 15-L; a set bit is 30 days, a clear bit 29;
//   * SolarTerms: a byte a month; the first term is on day 15 - (high half),
//     the second on day 15 + (low half).
// Dates outside 1901-2050 have no lunar text (an empty string).
#pragma once

#include "VtDateValue.h"

#include <QString>

namespace CnCalendarData {
extern const unsigned char LeapMonths[75];
extern const unsigned short MonthLengths[150];
extern const unsigned char SolarTerms[150][12];
} // namespace CnCalendarData

constexpr int CnFirstYear = 1901;
constexpr int CnLastYear = 2050;

struct TCnLunarDate
{
    int Year = 0;  // the lunar year (1900 for the first days of 1901)
    int Month = 0; // 1..12; a leap month keeps the number of its month
    int Day = 0;   // 1..30
    bool Leap = false;
};

// The leap month of a lunar year (0 when none) and the length of its months.
int CnLeapMonth(int lunarYear);
int CnMonthLength(int lunarYear, int month, bool leap);
// The lunar date of a Gregorian date; false outside 1901-01-01..2050-12-31.
bool CnLunarDateOf(TDateTime date, TCnLunarDate &lunar);
// The day of the month's first (index 0) or second (1) solar term.
int CnSolarTermDay(int year, int month, int index);
// The solar term number 1..24 of a date ("小 寒" = 1), 0 when none.
int CnSolarTermOf(TDateTime date);
// The term names keep their inner space ("小 寒").
QString CnSolarTermName(int term);
// "  正月" .. "  十月", "十一月", "十二月".
QString CnLunarMonthName(int month);
// "初一" .. "三十".
QString CnLunarDayName(int day);

// The term name of a term day, else the month and day names, trimmed.
QString GetLunarDateText(TDateTime date);
// The term name of a term day, else the day name.
QString GetLunarDayText(TDateTime date);
QString GetLunarDayTextOf(int year, int month, int day);
