// The fiscal calendar of the program and the calendar arithmetic everyone
// shares.
//
// A book may start its fiscal year in any month. TVtDateTime knows that first
// month and answers every question about fiscal quarters, half-years and years,
// and turns the period choices of filters and reports into a from-date and a
// to-date. There is one calendar for the whole program, reached through
// VtDateTime(); it outlives books: opening a book hands it the book's first
// month.
//
// "The end of" a month (quarter, half-year, year) is its last day at
// 23:59:59.999. "Today" is always TDateTime::Today().
#pragma once

#include "VtUtils.h"

#include <QStringList>

// The period choices of filters; the position of a choice in
// FillDateOptionList is its ordinal.
#define VT_ENUM_TDateRange(X) \
    X(dfwAll) X(dfwToDay) X(dfwThisWeek) X(dfwThisMonth) X(dfwThisQuarter) X(dfwThisHalfYear) \
    X(dfwThisYear) X(dfw1week) X(dfw1month) X(dfw3month) X(dfw6month) X(dfw1year) X(dfw2year) \
    X(dfw3year) X(dfw0custom)

// The periods of reports.
#define VT_ENUM_TReportDateRange(X) \
    X(rdbAll) X(rdbThisDay) X(rdbThisWeek) X(rdbThisMonth) X(rdbThisQuater) X(rdbThisHalfYear) \
    X(rdbThisYear) X(rdbMonthToDate) X(rdbQuaterToDate) X(rdbHalfYearToDate) X(rdbYearToDate) \
    X(rdbEarliestToDate) X(rdbCustomToDate) X(rdbLastWeek) X(rdbLastMonth) X(rdbLastQuater) \
    X(rdbLastHalfYear) X(rdbLastYear) X(rdbLast1Weeks) X(rdbLast1Months) X(rdbLast3Months) \
    X(rdbLast6Months) X(rdbLast1Years) X(rdbLast2Years) X(rdbLast3Years) X(rdbCustomDates)

VT_DECLARE_ENUM(TDateRange, VT_ENUM_TDateRange)
VT_DECLARE_ENUM(TReportDateRange, VT_ENUM_TReportDateRange)

class TVtDateTime
{
public:
    TVtDateTime() = default;

    // The first month of the fiscal year, 1..12 (1 until a book sets it).
    int FiscalMonth() const { return FFirstMonth; }
    // Takes a month 1..12; any other value leaves the first month as it is
    // (a book whose parameter is missing or out of range keeps the previous
    // month).
    void SetFiscalMonth(int month);
    // True when the fiscal year is the calendar year.
    bool DefaultFiscal() const { return FFirstMonth == 1; }

    // --- Fiscal periods -----------------------------------------------------

    // The calendar year in which the date's fiscal year starts.
    int FiscalYearOf(const TDateTime &value) const;
    // The first day of the fiscal year holding the date (no time).
    TDateTime FYStartOfYear(const TDateTime &value) const;
    // The end of the fiscal year's last month.
    TDateTime FYEndOfYear(const TDateTime &value) const;
    // 1..4.
    int FYQuarterOf(const TDateTime &value) const;
    TDateTime FYStartOfTheQuarter(const TDateTime &value) const;
    TDateTime FYEndOfTheQuarter(const TDateTime &value) const;
    // 1 or 2.
    int FYHalfYearOf(const TDateTime &value) const;
    TDateTime FYStartOfHalfYear(const TDateTime &value) const;
    TDateTime FYEndOfHalfYear(const TDateTime &value) const;

    // --- Periods of filters and reports ------------------------------------

    // The from-date and to-date of a filter's period choice, whole days. A
    // custom choice keeps the from-date; every choice "since" some day ends
    // 2999-12-31.
    void GetDateOption(TDateRange dateOption, TDateTime &fromDate, TDateTime &toDate) const;
    // "所有" for a value outside the type.
    static QString GetDateOptionName(TDateRange dateOption);
    // Clears the list and fills it with the names of the choices in ordinal
    // order ("今年" for this year), with "自定义" last only when asked, so a
    // list position is the choice's ordinal.
    static void FillDateOptionList(QStringList &list, bool includeCustom);
    // The from-date and end-date of a report period. Ends of months, quarters,
    // half-years and years keep their 23:59:59.999; the periods that end today
    // end at today 00:00. The custom periods keep what they are given.
    void GetReportDateRange(TReportDateRange dateType, TDateTime &fromDate, TDateTime &endDate) const;

    // --- Plain calendar ----------------------------------------------------

    static bool IsSameDay(const TDateTime &value, const TDateTime &basis);
    // Today's date plus or minus one day.
    static TDateTime Tomorrow();
    static TDateTime YesterDay();
    // n x 24 hours; the time of day is kept.
    static TDateTime IncDay(const TDateTime &value, int numberOfDays = 1);
    static TDateTime IncWeek(const TDateTime &value, int numberOfWeeks = 1);
    // Calendar months; a day past the end of the target month becomes its last
    // day, the time of day is kept.
    static TDateTime IncMonth(const TDateTime &value, int numberOfMonths = 1);
    static TDateTime IncYear(const TDateTime &value, int numberOfYears = 1);
    // The 1st of the month, no time.
    static TDateTime StartOfTheMonth(const TDateTime &value);
    // The month's last day at 23:59:59.999.
    static TDateTime EndOfTheMonth(const TDateTime &value);
    static int DaysInMonth(const TDateTime &value);
    static int YearOf(const TDateTime &value);
    static int MonthOf(const TDateTime &value);
    static int DayOf(const TDateTime &value);
    // 1 Monday .. 7 Sunday.
    static int DayOfTheWeek(const TDateTime &value);
    // Whole days between two moments, never negative.
    static int DaysBetween(const TDateTime &now, const TDateTime &then);
    // The span divided by 30.4375 days, truncated, never negative.
    static int MonthsBetween(const TDateTime &now, const TDateTime &then);
    // The span divided by 365.25 days, truncated, never negative.
    static int YearsBetween(const TDateTime &now, const TDateTime &then);

private:
    int FFirstMonth = 1;
};

// The one calendar of the program, created on first use with first month 1.
TVtDateTime *VtDateTime();
