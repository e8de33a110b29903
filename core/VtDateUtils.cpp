/*
 * Works out calendar and fiscal periods and turns the period choices of filters and reports into a
 * pair of dates. The fiscal methods depend on one piece of state, the first month of the fiscal
 * year, so SetFiscalMonth has to run before periods are asked for. GetDateOption and
 * GetReportDateRange read today's date once, take quarter, half-year and year limits from the
 * fiscal methods, and write the result into the caller's two dates. The fiscal methods in turn
 * rest on the plain calendar helpers at the end, which use no fiscal state.
 */
#include "VtDateUtils.h"

namespace {

// One twelfth of the approximate year below, so twelve of these months make exactly one of those
// years.
constexpr int64_t kMSecsPerApproxMonth = 2629800000LL; // 30.4375 days
constexpr int64_t kMSecsPerApproxYear = 31557600000LL; // 365.25 days

// The 1st of month f of the date's calendar year.
TDateTime FirstMonthOfYear(const TDateTime &value, int firstMonth)
{
    // The year is the calendar year, not the fiscal one: for a value before the first month the
    // result lies after the value, and the half-year methods then step back from it with negative
    // month counts.
    return TDateTime::Encode(value.Year(), firstMonth, 1);
}

int64_t AbsSpan(const TDateTime &a, const TDateTime &b)
{
    const int64_t span = a.MSecs() - b.MSecs();
    return span < 0 ? -span : span;
}

} // namespace

// One shared instance, built at the first call; a fiscal month set through it changes the periods
// of every caller that uses it.
TVtDateTime *VtDateTime()
{
    static TVtDateTime calendar;
    return &calendar;
}

void TVtDateTime::SetFiscalMonth(int month)
{
    // A month outside 1 to 12 is ignored and the earlier setting stays, since the fiscal methods
    // pass this number to Encode as a month.
    if (month >= 1 && month <= 12)
        FFirstMonth = month;
}

// --- Fiscal periods --------------------------------------------------------

int TVtDateTime::FiscalYearOf(const TDateTime &value) const
{
    // A fiscal year is named by the calendar year it begins in: with first month 4, February 2024
    // belongs to 2023 and April 2024 to 2024.
    return value.Month() < FFirstMonth ? value.Year() - 1 : value.Year();
}

TDateTime TVtDateTime::FYStartOfYear(const TDateTime &value) const
{
    return TDateTime::Encode(FiscalYearOf(value), FFirstMonth, 1);
}

TDateTime TVtDateTime::FYEndOfYear(const TDateTime &value) const
{
    // Eleven months after the first month is the last one: a year starting 1 April 2024 ends on 31
    // March 2025 at 23:59:59.999.
    return EndOfTheMonth(IncMonth(FYStartOfYear(value), 11));
}

int TVtDateTime::FYQuarterOf(const TDateTime &value) const
{
    const int m = value.Month();
    const int f = FFirstMonth;
    // From the first month to December the quarters count forward. With f = 11 only November and
    // December arrive here, both in quarter 1.
    if (m >= f) {
        if (m <= f + 2)
            return 1;
        if (m <= f + 5)
            return 2;
        if (m <= f + 8)
            return 3;
        return 4;
    }
    // Months before f continue the fiscal year begun last calendar year, so they are counted
    // backward from its end. With f = 11, August to October give 4, May to July 3, February to
    // April 2, and January falls through to 1, joining November and December.
    if (m >= f - 3)
        return 4;
    if (m >= f - 6)
        return 3;
    if (m >= f - 9)
        return 2;
    return 1;
}

TDateTime TVtDateTime::FYStartOfTheQuarter(const TDateTime &value) const
{
    const int f = FFirstMonth;
    // FYQuarterOf counts from the same month f, so quarter 3 adds six months to the first month.
    if (value.Month() >= f)
        return IncMonth(FirstMonthOfYear(value, f), (FYQuarterOf(value) - 1) * 3);

    // Months before the first month belong to the fiscal year that began last
    // calendar year: walk back from the quarter that ends just before month f.
    TDateTime quarterEnd = EndOfTheMonth(TDateTime::Encode(value.Year(), f - 1, 1));
    // This branch needs a month below f, so f is at least 2 and f - 1 is a valid month.
    TDateTime quarterStart = StartOfTheMonth(IncMonth(quarterEnd, -2));
    // Four steps cover the twelve months before f. With f = 11 and January 2024, the walk tries
    // August, May and February 2024, then stops at 1 November 2023, crossing the year boundary.
    for (int i = 0; i < 4; ++i) {
        if (value >= quarterStart && value <= quarterEnd)
            break;
        // The end is set to the month's last day again after each move: 30 April back three months
        // is 30 January, which would leave out the 31st.
        quarterEnd = EndOfTheMonth(IncMonth(quarterEnd, -3));
        quarterStart = IncMonth(quarterStart, -3);
    }
    return quarterStart;
}

TDateTime TVtDateTime::FYEndOfTheQuarter(const TDateTime &value) const
{
    return EndOfTheMonth(IncMonth(FYStartOfTheQuarter(value), 2));
}

int TVtDateTime::FYHalfYearOf(const TDateTime &value) const
{
    const int m = value.Month();
    const int f = FFirstMonth;
    if (m >= f)
        return m < f + 6 ? 1 : 2;
    // With f = 11, January to April are below 5 and complete the first half begun in November; May
    // to October are the second half. With f = 6 or less, f - 6 is not positive, so every month
    // before f is in the second half.
    return m < f - 6 ? 1 : 2;
}

TDateTime TVtDateTime::FYStartOfHalfYear(const TDateTime &value) const
{
    const int m = value.Month();
    const int f = FFirstMonth;
    const TDateTime base = FirstMonthOfYear(value, f);
    if (m >= f)
        return m < f + 6 ? base : IncMonth(base, 6);
    // With f = 11, May to October start at 1 May of the same year, while January to April go back
    // a full year to 1 November.
    return m >= f - 6 ? IncMonth(base, -6) : IncMonth(base, -12);
}

TDateTime TVtDateTime::FYEndOfHalfYear(const TDateTime &value) const
{
    const int m = value.Month();
    const int f = FFirstMonth;
    // Offset from month f to the last month of the half-year, one case for each case of
    // FYStartOfHalfYear and five months after its offset: 0, 6, -6, -12 become 5, 11, -1, -7.
    int months;
    if (m >= f)
        months = m < f + 6 ? 5 : 11;
    else
        months = m >= f - 6 ? -1 : -7;
    return EndOfTheMonth(IncMonth(FirstMonthOfYear(value, f), months));
}

// --- Periods of filters and reports ----------------------------------------

void TVtDateTime::GetDateOption(TDateRange dateOption, TDateTime &fromDate, TDateTime &toDate) const
{
    const TDateTime today = TDateTime::Today();
    // Set before the switch, so the "last week" to "last three years" choices have no upper limit
    // and include later dates. The custom choice also gets this end, whatever the caller passed
    // in.
    toDate = MaxDate();
    switch (dateOption) {
    case dfwAll:
        fromDate = EmptyDate();
        break;
    case dfwToDay:
        fromDate = today;
        toDate = today;
        break;
    case dfwThisWeek:
        fromDate = IncDay(today, 1 - DayOfTheWeek(today));
        toDate = IncDay(fromDate, 6);
        break;
    case dfwThisMonth:
        fromDate = StartOfTheMonth(today);
        toDate = EndOfTheMonth(today);
        break;
    case dfwThisQuarter:
        fromDate = FYStartOfTheQuarter(today);
        toDate = FYEndOfTheQuarter(today);
        break;
    case dfwThisHalfYear:
        fromDate = FYStartOfHalfYear(today);
        toDate = FYEndOfHalfYear(today);
        break;
    case dfwThisYear:
        fromDate = FYStartOfYear(today);
        toDate = FYEndOfYear(today);
        break;
    case dfw1week:
        fromDate = IncDay(today, -7);
        break;
    case dfw1month:
        fromDate = IncMonth(today, -1);
        break;
    case dfw3month:
        fromDate = IncMonth(today, -3);
        break;
    case dfw6month:
        fromDate = IncMonth(today, -6);
        break;
    case dfw1year:
        fromDate = IncYear(today, -1);
        break;
    case dfw2year:
        fromDate = IncYear(today, -2);
        break;
    case dfw3year:
        fromDate = IncYear(today, -3);
        break;
    default: // dfw0custom: the caller's from-date stands
        break;
    }
    // The time of day is dropped from both ends, so toDate names the last day of the period, not
    // its last millisecond.
    fromDate = fromDate.DateOnly();
    toDate = toDate.DateOnly();
}

QString TVtDateTime::GetDateOptionName(TDateRange dateOption)
{
    switch (dateOption) {
    case dfwAll: return QStringLiteral("所有");
    case dfwToDay: return QStringLiteral("今天");
    case dfwThisWeek: return QStringLiteral("本星期");
    case dfwThisMonth: return QStringLiteral("本月");
    case dfwThisQuarter: return QStringLiteral("本季度");
    case dfwThisHalfYear: return QStringLiteral("本半年");
    case dfwThisYear: return QStringLiteral("本年");
    case dfw1week: return QStringLiteral("最近一星期");
    case dfw1month: return QStringLiteral("最近一个月");
    case dfw3month: return QStringLiteral("最近一季度");
    case dfw6month: return QStringLiteral("最近半年");
    case dfw1year: return QStringLiteral("最近一年");
    case dfw2year: return QStringLiteral("最近二年");
    case dfw3year: return QStringLiteral("最近三年");
    case dfw0custom: return QStringLiteral("自定义");
    }
    return QStringLiteral("所有");
}

void TVtDateTime::FillDateOptionList(QStringList &list, bool includeCustom)
{
    list.clear();
    // Entries follow the numeric order of the enum from dfwAll, with custom last, so renumbering
    // the enum reorders the list. The text for dfwThisYear differs from the one GetDateOptionName
    // returns, so the two can't be matched by text.
    for (int i = dfwAll; i <= dfw3year; ++i)
        list << (i == dfwThisYear ? QStringLiteral("今年") : GetDateOptionName(TDateRange(i)));
    if (includeCustom)
        list << GetDateOptionName(dfw0custom);
}

void TVtDateTime::GetReportDateRange(TReportDateRange dateType, TDateTime &fromDate, TDateTime &endDate) const
{
    const TDateTime today = TDateTime::Today();
    // A period ends at the end of a month; moved back by whole months it must
    // still end at the end of a month, not on the moved day (30 June back three
    // months is 31 March, not 30 March).
    auto movedEnd = [](const TDateTime &end, int months) { return EndOfTheMonth(IncMonth(end, months)); };

    switch (dateType) {
    case rdbAll:
        fromDate = EmptyDate();
        endDate = MaxDate();
        break;
    case rdbThisDay:
        fromDate = today;
        endDate = today;
        break;
    case rdbThisWeek:
        fromDate = IncDay(today, 1 - DayOfTheWeek(today));
        // Seven days after Monday less one millisecond, which is the last moment of Sunday.
        endDate = IncDay(fromDate, 7).AddMSecs(-1);
        break;
    case rdbThisMonth:
        fromDate = StartOfTheMonth(today);
        endDate = EndOfTheMonth(today);
        break;
    case rdbThisQuater:
        fromDate = FYStartOfTheQuarter(today);
        endDate = FYEndOfTheQuarter(today);
        break;
    case rdbThisHalfYear:
        fromDate = FYStartOfHalfYear(today);
        endDate = FYEndOfHalfYear(today);
        break;
    case rdbThisYear:
        fromDate = FYStartOfYear(today);
        endDate = FYEndOfYear(today);
        break;
    case rdbMonthToDate:
        fromDate = StartOfTheMonth(today);
        endDate = today;
        break;
    case rdbQuaterToDate:
        fromDate = FYStartOfTheQuarter(today);
        endDate = today;
        break;
    case rdbHalfYearToDate:
        fromDate = FYStartOfHalfYear(today);
        endDate = today;
        break;
    case rdbYearToDate:
        fromDate = FYStartOfYear(today);
        endDate = today;
        break;
    case rdbEarliestToDate:
        fromDate = EmptyDate();
        endDate = today;
        break;
    // Only the end is set; fromDate keeps the caller's value.
    case rdbCustomToDate:
        endDate = today;
        break;
    case rdbLastWeek: {
        const int d = DayOfTheWeek(today);
        // On Wednesday 15 May 2024 d is 3: nine days back is Monday 6 May, and three days back is
        // Sunday 12 May.
        fromDate = IncDay(today, -(d + 6));
        endDate = IncDay(today, -d);
        break;
    }
    case rdbLastMonth: {
        const TDateTime lastMonth = IncMonth(today, -1);
        fromDate = StartOfTheMonth(lastMonth);
        endDate = EndOfTheMonth(lastMonth);
        break;
    }
    case rdbLastQuater:
        // A quarter starts on the 1st, so moving the start by whole months needs no correction,
        // unlike the end.
        fromDate = IncMonth(FYStartOfTheQuarter(today), -3);
        endDate = movedEnd(FYEndOfTheQuarter(today), -3);
        break;
    case rdbLastHalfYear:
        fromDate = IncMonth(FYStartOfHalfYear(today), -6);
        endDate = movedEnd(FYEndOfHalfYear(today), -6);
        break;
    case rdbLastYear:
        fromDate = IncYear(FYStartOfYear(today), -1);
        endDate = movedEnd(FYEndOfYear(today), -12);
        break;
    case rdbLast1Weeks:
        // Both ends count, so six days back gives seven days with today.
        fromDate = IncDay(today, -6);
        endDate = today;
        break;
    case rdbLast1Months:
        // The extra day keeps the range to one month with both ends counted: on 15 May it runs
        // from 16 April to 15 May. The longer ranges below work the same way.
        fromDate = IncDay(IncMonth(today, -1), 1);
        endDate = today;
        break;
    case rdbLast3Months:
        fromDate = IncDay(IncMonth(today, -3), 1);
        endDate = today;
        break;
    case rdbLast6Months:
        fromDate = IncDay(IncMonth(today, -6), 1);
        endDate = today;
        break;
    case rdbLast1Years:
        fromDate = IncDay(IncMonth(today, -12), 1);
        endDate = today;
        break;
    case rdbLast2Years:
        fromDate = IncDay(IncMonth(today, -24), 1);
        endDate = today;
        break;
    case rdbLast3Years:
        fromDate = IncDay(IncMonth(today, -36), 1);
        endDate = today;
        break;
    default: // rdbCustomDates: both dates stand
        break;
    }
}

// --- Plain calendar --------------------------------------------------------

bool TVtDateTime::IsSameDay(const TDateTime &value, const TDateTime &basis)
{
    return value.DayNumber() == basis.DayNumber();
}

TDateTime TVtDateTime::Tomorrow()
{
    return TDateTime::Today().AddDays(1);
}

TDateTime TVtDateTime::YesterDay()
{
    return TDateTime::Today().AddDays(-1);
}

TDateTime TVtDateTime::IncDay(const TDateTime &value, int numberOfDays)
{
    return value.AddDays(numberOfDays);
}

TDateTime TVtDateTime::IncWeek(const TDateTime &value, int numberOfWeeks)
{
    // Widened before multiplying, so a large week count does not overflow int.
    return value.AddDays(int64_t(numberOfWeeks) * 7);
}

TDateTime TVtDateTime::IncMonth(const TDateTime &value, int numberOfMonths)
{
    return value.AddMonths(numberOfMonths);
}

TDateTime TVtDateTime::IncYear(const TDateTime &value, int numberOfYears)
{
    return value.AddMonths(numberOfYears * 12);
}

TDateTime TVtDateTime::StartOfTheMonth(const TDateTime &value)
{
    return TDateTime::Encode(value.Year(), value.Month(), 1);
}

TDateTime TVtDateTime::EndOfTheMonth(const TDateTime &value)
{
    const QDate d = value.Date();
    // The last millisecond of the month, so a value with a time on the last day still falls inside
    // a period that ends here; daysInMonth takes care of leap years.
    return TDateTime::Encode(d.year(), d.month(), d.daysInMonth(), 23, 59, 59, 999);
}

int TVtDateTime::DaysInMonth(const TDateTime &value)
{
    return value.Date().daysInMonth();
}

int TVtDateTime::YearOf(const TDateTime &value)
{
    return value.Year();
}

int TVtDateTime::MonthOf(const TDateTime &value)
{
    return value.Month();
}

int TVtDateTime::DayOf(const TDateTime &value)
{
    return value.Day();
}

int TVtDateTime::DayOfTheWeek(const TDateTime &value)
{
    // Qt numbers Monday 1 to Sunday 7; the week ranges above rely on this to begin on Monday.
    return value.Date().dayOfWeek();
}

int TVtDateTime::DaysBetween(const TDateTime &now, const TDateTime &then)
{
    // Counts full 24-hour spans in either argument order, not changes of date: 23:00 to 01:00 the
    // next day gives 0.
    return int(AbsSpan(now, then) / TDateTime::MSecsPerDay);
}

int TVtDateTime::MonthsBetween(const TDateTime &now, const TDateTime &then)
{
    // An average month is the unit, so 1 January to 1 February (31 days) gives 1, but 1 February
    // to 1 March (28 or 29 days) gives 0.
    return int(AbsSpan(now, then) / kMSecsPerApproxMonth);
}

int TVtDateTime::YearsBetween(const TDateTime &now, const TDateTime &then)
{
    // 1 January 2023 to 1 January 2024 is 365 days, short of 365.25, and gives 0; the 366 days of
    // the following year give 1.
    return int(AbsSpan(now, then) / kMSecsPerApproxYear);
}
