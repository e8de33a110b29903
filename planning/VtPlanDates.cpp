// The date arithmetic of a plan. GetNextDate walks from one occurrence to
// the next; IsExecDay marks the days of that walk on calendars.
#include "VtPlan.h"

#include "VtDateUtils.h"
#include "VtGlobal.h"

#include <algorithm>

namespace {

// The first day of the period of a rule's unit that holds the day: the
// day itself, its week (from Monday), month, half-year or year.
TDateTime PeriodStart(TPlanFreqUnit unit, const TDateTime &dayIn)
{
    const TDateTime day = dayIn.DateOnly();
    switch (unit) {
    case pruWeek:
        return day.AddDays(1 - day.Date().dayOfWeek());
    case pruHalfMonth:
    case pruMonth:
        return TDateTime::Encode(day.Year(), day.Month(), 1);
    case pruHalfYear:
        return TDateTime::Encode(day.Year(), day.Month() <= 6 ? 1 : 7, 1);
    case pruYear:
        return TDateTime::Encode(day.Year(), 1, 1);
    default:
        return day;
    }
}

// The plan's first occurrence on or after the day (never before its
// FirstDate). Days and weeks step from the first occurrence; the other
// rules are tied to days of the calendar.
TDateTime FirstOnOrAfter(const TScheduleItem &plan, const TDateTime &day)
{
    if (plan.FirstDate() >= day)
        return plan.FirstDate();
    int step = 0;
    if (plan.FreqUnit() == pruDay)
        step = std::max(plan.Frequency(), 1);
    else if (plan.FreqUnit() == pruWeek)
        step = 7 * std::max(plan.Frequency(), 1);
    if (step == 0)
        return plan.GetNextDate(day.AddDays(-1));
    const int64_t behind = day.DayNumber() - plan.FirstDate().DayNumber();
    return plan.FirstDate().AddDays((behind + step - 1) / step * step);
}

int DaysIn(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

// The day, clamped to the month's length; months beyond 12 roll into the
// following years.
TDateTime Clamped(int year, int month, int day)
{
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    const int last = DaysIn(year, month);
    return TDateTime::Encode(year, month, qBound(1, day, last));
}

// The ordinal day of a month: ordinal 0..3 (above 3 the last), weekday 0 a
// plain day, 1..7 Monday..Sunday.
int OrdinalDay(int year, int month, int ordinal, int weekday)
{
    const int days = DaysIn(year, month);
    if (weekday == 0)
        return ordinal > 3 ? days : ordinal + 1;
    const int first = FirstWeekdayOfMonth(weekday, TDateTime::Encode(year, month, 1));
    if (ordinal > 3)
        return first + 28 <= days ? first + 28 : first + 21;
    return first + 7 * ordinal;
}

TDateTime OrdinalDate(int year, int month, int ordinal, int weekday)
{
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    return TDateTime::Encode(year, month, OrdinalDay(year, month, ordinal, weekday));
}

bool ReadParam(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

int FirstWeekdayOfMonth(int weekday, const TDateTime &date)
{
    const int firstDow = TVtDateTime::DayOfTheWeek(TDateTime::Encode(date.Year(), date.Month(), 1));
    int day = weekday - firstDow + 8;
    if (day > 7)
        day -= 7;
    return day;
}

bool IsLastDayOfMonth(const TDateTime &date)
{
    return date.Day() == DaysIn(date.Year(), date.Month());
}

int MonthsApart(const TDateTime &a, const TDateTime &b)
{
    return (b.Year() - a.Year()) * 12 + b.Month() - a.Month();
}

int YearsApart(const TDateTime &a, const TDateTime &b)
{
    return b.Year() - a.Year();
}

bool TScheduleItem::ReadRule(TRule &rule) const
{
    rule.freq = qMax(1, FFrequency);
    if (int(FFreqUnit) < int(pruOnce) || int(FFreqUnit) > int(pruYear))
        return false;
    const bool byOption = FFreqUnit == pruMonth || FFreqUnit == pruYear;
    if (byOption && FFreqOption != 0 && FFreqOption != 1)
        return false;
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    switch (FFreqUnit) {
    case pruHalfMonth:
        return ReadParam(FFreqParam1, rule.p1) && ReadParam(FFreqParam2, rule.p2) && inRange(rule.p1, 1, 31)
            && inRange(rule.p2, 1, 31);
    case pruMonth:
        if (FFreqOption == 0)
            return ReadParam(FFreqParam1, rule.p1) && inRange(rule.p1, 1, 31);
        return ReadParam(FFreqParam1, rule.p1) && ReadParam(FFreqParam2, rule.p2) && rule.p1 >= 0
            && inRange(rule.p2, 0, 7);
    case pruHalfYear:
        return ReadParam(FFreqParam1, rule.p1) && ReadParam(FFreqParam2, rule.p2) && ReadParam(FFreqParam3, rule.p3)
            && ReadParam(FFreqParam4, rule.p4) && inRange(rule.p1, 1, 12) && inRange(rule.p3, 1, 12)
            && inRange(rule.p2, 1, 31) && inRange(rule.p4, 1, 31);
    case pruYear:
        if (FFreqOption == 0)
            return ReadParam(FFreqParam1, rule.p1) && ReadParam(FFreqParam2, rule.p2) && inRange(rule.p1, 1, 12)
                && inRange(rule.p2, 1, 31);
        return ReadParam(FFreqParam1, rule.p1) && ReadParam(FFreqParam2, rule.p2) && ReadParam(FFreqParam3, rule.p3)
            && inRange(rule.p1, 1, 12) && rule.p2 >= 0 && inRange(rule.p3, 0, 7);
    default:
        return true;
    }
}

TDateTime TScheduleItem::GetNextDate(const TDateTime &thisDayIn) const
{
    TRule r;
    if (!ReadRule(r))
        return MaxDate();
    const TDateTime thisDay = thisDayIn.DateOnly();
    const int y = thisDay.Year();
    const int m = thisDay.Month();
    TDateTime result;
    switch (FFreqUnit) {
    case pruOnce:
    case pruDay:
        return thisDay.AddDays(r.freq);
    case pruWeek:
        return thisDay.AddDays(7 * r.freq);
    case pruHalfMonth: {
        result = Clamped(y, m + 1, r.p1);
        for (const TDateTime &c : {Clamped(y, m, r.p2), Clamped(y, m, r.p1)})
            if (c > thisDay && c < result)
                result = c;
        return result;
    }
    case pruMonth:
        if (FFreqOption == 0) {
            result = Clamped(y, m, r.p1);
            return result > thisDay ? result : Clamped(y, m + r.freq, r.p1);
        }
        result = OrdinalDate(y, m, r.p1, r.p2);
        if (result > thisDay)
            return result;
        {
            const TDateTime later = thisDay.AddMonths(r.freq);
            return OrdinalDate(later.Year(), later.Month(), r.p1, r.p2);
        }
    case pruHalfYear: {
        const TDateTime d1 = Clamped(y, r.p1, r.p2);
        const TDateTime d2 = Clamped(y, r.p3, r.p4);
        if (thisDay < d1)
            return d1;
        if (thisDay < d2)
            return d2;
        return Clamped(y + 1, r.p1, r.p2);
    }
    case pruYear:
        if (FFreqOption == 0) {
            result = Clamped(y, r.p1, r.p2);
            return result > thisDay ? result : Clamped(y + r.freq, r.p1, r.p2);
        }
        result = OrdinalDate(y, r.p1, r.p2, r.p3);
        return result > thisDay ? result : OrdinalDate(y + r.freq, r.p1, r.p2, r.p3);
    }
    return MaxDate();
}

// Whether GetNextDate, walking from the occurrence anchor, lands on the day.
// Each rule steps by a fixed stride from an occurrence (days, weeks, months
// or years), or by the calendar alone (twice a month, twice a year), so the
// walk is not repeated day by day.
bool TScheduleItem::OnWalk(const TDateTime &anchorIn, const TDateTime &day, const TRule &r) const
{
    const TDateTime anchor = anchorIn.DateOnly();
    if (day < anchor)
        return false;
    if (day == anchor)
        return true;
    // The walk's first step lands on a day of the rule; strides count from it.
    const TDateTime first = GetNextDate(anchor);
    if (day < first)
        return false;
    if (day == first)
        return true;
    switch (FFreqUnit) {
    case pruOnce:
    case pruDay:
        return (day.DayNumber() - first.DayNumber()) % r.freq == 0;
    case pruWeek:
        return (day.DayNumber() - first.DayNumber()) % (7 * r.freq) == 0;
    case pruHalfMonth:
    case pruHalfYear:
        return GetNextDate(day.AddDays(-1)) == day;
    case pruMonth: {
        if (MonthsApart(first, day) % r.freq != 0)
            return false;
        const TDateTime own = FFreqOption == 0 ? Clamped(day.Year(), day.Month(), r.p1)
                                               : OrdinalDate(day.Year(), day.Month(), r.p1, r.p2);
        return own == day;
    }
    case pruYear: {
        if (YearsApart(first, day) % r.freq != 0)
            return false;
        const TDateTime own = FFreqOption == 0 ? Clamped(day.Year(), r.p1, r.p2)
                                               : OrdinalDate(day.Year(), r.p1, r.p2, r.p3);
        return own == day;
    }
    }
    return false;
}

// The days GetNextDate walks through: from the next occurrence on (the
// coming ones and any overdue), and before it the occurrences of the rule
// from the first one up to the last entered. After a change of the rule
// the days between the last entered occurrence and the next one were never
// occurrences, and the begin date is one only for a one-time plan.
bool TScheduleItem::IsExecDay(const TDateTime &dayIn) const
{
    const TDateTime day = dayIn.DateOnly();
    if (day >= FEndDate || FNextDate >= FEndDate || FLastDate >= FEndDate || day < FBeginDate.DateOnly())
        return false;
    TRule r;
    if (!ReadRule(r))
        return false;
    const TDateTime next = FNextDate > EmptyDate() ? FNextDate.DateOnly() : FFirstDate.DateOnly();
    if (day >= next)
        return OnWalk(next, day, r);
    return FLastDate > EmptyDate() && day <= FLastDate.DateOnly() && OnWalk(FFirstDate, day, r);
}

TDateTime TScheduleItem::CalcFirstDate() const
{
    if (FFreqUnit == pruOnce)
        return FBeginDate.DateOnly();
    return GetNextDate(FBeginDate);
}

TDateTime TScheduleItem::CalcEndDate() const
{
    // A one-time plan has one occurrence, its begin date: no end way can
    // give it a second one or leave it resumable once that one was handled.
    if (FFreqUnit == pruOnce && FEndWay >= 0 && FEndWay <= 2)
        return FBeginDate.DateOnly().AddDays(1);
    switch (FEndWay) {
    case 0:
        return MaxDate();
    case 1: {
        TDateTime date = FBeginDate.DateOnly();
        for (int i = 0; i < FRepeatTime && date < MaxDate(); ++i)
            date = GetNextDate(date);
        return date < MaxDate() ? date.AddDays(1) : MaxDate();
    }
    case 2:
        return FEndDate;
    default:
        return TDateTime();
    }
}

// Once an occurrence was handled (entered or skipped), NextDate becomes the
// new rule's occurrence in its period (day, week, month, half-year or year)
// that holds the old NextDate, or the next one (never on or before
// LastDate, never before FirstDate); a handled one-time plan stays
// finished. Unhandled, the plan starts at its FirstDate.
void TScheduleItem::RecalcDates()
{
    // The occurrences before the old next date were handled, entered or
    // skipped, and so was each period of the new rule before the one that
    // holds the old next date: the new rule continues with its occurrence
    // in that period, so no period is entered twice, none is dropped, and a
    // skipped occurrence never comes back.
    const TDateTime oldNext = FNextDate;
    const bool handled = FLastDate > EmptyDate() || FNextDate > FFirstDate;
    FFirstDate = CalcFirstDate();
    FEndDate = CalcEndDate();
    TDateTime next = FFirstDate;
    if (handled) {
        if (FFreqUnit == pruOnce) {
            // A one-time plan that was handled is finished.
            FNextDate = FEndDate;
            return;
        }
        TDateTime after = FirstOnOrAfter(*this, PeriodStart(FFreqUnit, oldNext));
        if (FLastDate > EmptyDate())
            after = std::max(after, GetNextDate(FLastDate));
        if (after > next)
            next = after;
    }
    FNextDate = next;
}

bool TScheduleItem::NeedToDo(const TDateTime &dayIn) const
{
    const TDateTime day = dayIn.DateOnly();
    if (day >= FEndDate || FNextDate >= FEndDate || FLastDate >= FEndDate)
        return false;
    const TDateTime t = FExecWay == 0 ? day.AddDays(FRemindDay) : day;
    return t >= FBeginDate.DateOnly() && t >= FNextDate;
}

QString TScheduleItem::GetFreqUnitName(TPlanFreqUnit value)
{
    switch (value) {
    case pruOnce: return QStringLiteral("一次性");
    case pruDay: return QStringLiteral("天");
    case pruWeek: return QStringLiteral("周");
    case pruHalfMonth: return QStringLiteral("每月二次");
    case pruMonth: return QStringLiteral("月");
    case pruHalfYear: return QStringLiteral("每年二次");
    case pruYear: return QStringLiteral("年");
    }
    return QString();
}
