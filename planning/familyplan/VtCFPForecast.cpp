// The yearly forecast of the family plan: incomes positive, expenses
// negative, one CFPForecast row per item or module and calendar year. Every
// amount is a money value; each product or quotient is rounded once to four
// decimals, ties to even, when it is stored.
#include "VtCFP.h"

#include "VtDateUtils.h"
#include "VtGlobal.h"

namespace {

const QString kUnit = QStringLiteral("VtCFP");
const QString kIncome = QStringLiteral("INCOME");
const QString kLive = QStringLiteral("LIVEEXPENSE");
const QString kEducation = QStringLiteral("EDUCATION");

TGlobalObject &Global()
{
    return VtRequireGlobal();
}

// value x (1 + percent / 100), rounded once.
Money Grow(Money value, Money percent)
{
    const __int128 factor = __int128(100) * Money::Scale + percent.Raw();
    return Money::FromRaw(VtDivRoundHalfEven(__int128(value.Raw()) * factor, __int128(100) * Money::Scale));
}

// A percent figure as a fraction, rounded to four decimals.
Money Fraction(Money percent)
{
    return percent.DivInt(100);
}

// The years a forecast covers: from this year (what is past is in today's
// balances already, and adding it again would count it twice) to the end of
// the longest life span among the household's members. A plan without
// members runs as far as its items do (Last 0).
struct TForecastSpan
{
    int First = 0;
    int Last = 0;
    bool Holds(int year) const { return year >= First && (Last == 0 || year <= Last); }
};

TForecastSpan ForecastSpan(TGlobalObject &global)
{
    TForecastSpan span;
    span.First = TDateTime::Today().Year();
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT Birthday,LifeTime FROM CFPFamily WHERE LifeTime>0"));
    for (q->First(); !q->Eof(); q->Next()) {
        const TDateTime born = NullToDate(q->Value(QStringLiteral("Birthday")));
        if (born == EmptyDate())
            continue;
        span.Last = std::max(span.Last, born.Year() + NullToInt(q->Value(QStringLiteral("LifeTime"))));
    }
    global.CloseSql(q);
    // Members whose lives all ended before this year leave no span at all.
    if (span.Last > 0 && span.Last < span.First)
        span.Last = span.First - 1;
    return span;
}

void InsertRow(TGlobalObject &global, const TForecastSpan &span, const QString &module, int moduleType, int memberId,
               int itemId, int year, Money value)
{
    if (!span.Holds(year))
        return;
    global.ExecSql(QStringLiteral("Insert INTO CFPForecast (CFPModule,ModuleType,MemberID,ItemID,CFPYear,CFPValue) "
                                  "VALUES (:CFPModule,:ModuleType,:MemberID,:ItemID,:CFPYear,:CFPValue)"),
                   QVariantList{module, moduleType, memberId, itemId, year, ToVariant(value)});
}

// Rewrites each row the query selects with what change makes of its value.
template <class Change>
void UpdateRows(TGlobalObject &global, const QString &sql, const QVariantList &params, Change change)
{
    std::vector<std::pair<int, Money>> rows;
    TVtQueryPtr q = global.OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next())
        rows.emplace_back(NullToInt(q->Value(QStringLiteral("ID"))), NullToCurr(q->Value(QStringLiteral("CFPValue"))));
    global.CloseSql(q);
    for (const auto &[id, value] : rows)
        global.ExecSql(QStringLiteral("UPDATE CFPForecast SET CFPValue=:Value WHERE ID=:ID"),
                       QVariantList{ToVariant(change(value)), id});
}

TCFPYearValues YearValues(const QString &sql, const QVariantList &params = QVariantList())
{
    TGlobalObject &global = Global();
    TCFPYearValues values;
    TVtQueryPtr q = global.OpenSql(sql, params.isEmpty() ? QVariant() : QVariant(params));
    for (q->First(); !q->Eof(); q->Next())
        values.append({NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value())});
    global.CloseSql(q);
    return values;
}

} // namespace

int CFPMonthsInYear(const TDateTime &ABegin, const TDateTime &AEnd, int AYear)
{
    // Months counted from the first of a month: the begin's month is in,
    // and the end's month too unless it ends on its first day.
    const int from = ABegin.Year() * 12 + ABegin.Month() - 1;
    const int to = AEnd.Year() * 12 + AEnd.Month() - 1 + (AEnd.Day() > 1 ? 1 : 0);
    return std::max(0, std::min(to, AYear * 12 + 12) - std::max(from, AYear * 12));
}

int CFPWholeYears(const TDateTime &ABegin, const TDateTime &AEnd)
{
    int years = AEnd.Year() - ABegin.Year();
    if (years > 0 && TVtDateTime::IncYear(ABegin, years) > AEnd)
        --years;
    return std::max(years, 0);
}

// --- the fills --------------------------------------------------------------------

void TCFPIncomeItem::FillForecast()
{
    TGlobalObject &global = Global();
    global.ExecSql(QStringLiteral("DELETE FROM CFPForecast WHERE CFPModule=:CFPModule"), QVariantList{kIncome});
    struct TIncome
    {
        int uniId, incomeClass, memberId, period;
        Money amount, grow, tax;
        TDateTime begin, end;
    };
    std::vector<TIncome> incomes;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM CFPIncome ORDER BY UniID"));
    for (q->First(); !q->Eof(); q->Next())
        incomes.push_back({NullToInt(q->Value(QStringLiteral("UniID"))), NullToInt(q->Value(QStringLiteral("IncomeClass"))),
                           NullToInt(q->Value(QStringLiteral("MemberID"))), NullToInt(q->Value(QStringLiteral("Period"))),
                           NullToCurr(q->Value(QStringLiteral("AnnualAmount"))),
                           Fraction(NullToCurr(q->Value(QStringLiteral("GrowRate")))),
                           Fraction(NullToCurr(q->Value(QStringLiteral("TaxRate")))),
                           NullToDate(q->Value(QStringLiteral("BeginDate"))), NullToDate(q->Value(QStringLiteral("EndDate")))});
    global.CloseSql(q);
    const TForecastSpan span = ForecastSpan(global);
    const Money one(1);
    for (const TIncome &in : incomes) {
        Money a = in.amount;
        const int y0 = in.begin.Year();
        if (in.incomeClass == 0) {
            // A salary, untaxed, in each calendar year it is paid: the
            // year's months of it (a part-year at its start or end counts
            // the months it covers), growing once a year.
            for (int y = y0, months = 0; (months = CFPMonthsInYear(in.begin, in.end, y)) > 0 || y == y0; ++y) {
                if (months > 0)
                    InsertRow(global, span, kIncome, in.incomeClass, in.memberId, in.uniId, y,
                              months == 12 ? a : (a * int64_t(months)).DivInt(12));
                a = a * (one + in.grow);
            }
            continue;
        }
        // Any other income its Period (once when 0), after tax.
        const int n = std::max(in.period, 1);
        for (int k = 0; k < n; ++k) {
            InsertRow(global, span, kIncome, in.incomeClass, in.memberId, in.uniId, y0 + k, a * (one - in.tax));
            a = a * (one + in.grow);
        }
    }
}

void TCFPIncomeEventItem::FillForecast()
{
    TGlobalObject &global = Global();
    struct TEvent
    {
        int incomeId, eventType, amountType;
        Money amount, grow;
        int y1, y2;
    };
    // Events apply as they come in time (entered order on one day): a later
    // one reads what the earlier ones made of the salary, so a promotion
    // before a new job does not raise the new job's pay.
    std::vector<TEvent> events;
    TVtQueryPtr q = global.OpenSql(QStringLiteral(
        "SELECT A.*,B.GrowRate AS OldGrowRate,B.EndDate AS OldEndDate FROM CFPIncomeEvent A,CFPIncome B WHERE  "
        "A.IncomeID=B.UniID ORDER BY A.IncomeID,A.BeginDate,A.UniID"));
    for (q->First(); !q->Eof(); q->Next())
        events.push_back({NullToInt(q->Value(QStringLiteral("IncomeID"))), NullToInt(q->Value(QStringLiteral("EventType"))),
                          NullToInt(q->Value(QStringLiteral("AmountType"))), NullToCurr(q->Value(QStringLiteral("Amount"))),
                          Fraction(NullToCurr(q->Value(QStringLiteral("OldGrowRate")))),
                          NullToDate(q->Value(QStringLiteral("BeginDate"))).Year(),
                          NullToDate(q->Value(QStringLiteral("EndDate"))).Year()});
    global.CloseSql(q);
    const QString fromYear = QStringLiteral("SELECT * FROM CFPForecast WHERE CFPModule=:CM AND ModuleType=0 AND "
                                            "ItemID=:ItemID AND CFPYear>=:CY ORDER BY CFPYear");
    const QString inYears = QStringLiteral("SELECT * FROM CFPForecast WHERE CFPModule=:CM AND ModuleType=0 AND "
                                           "ItemID=:ItemID AND CFPYear>=:CY AND CFPYear<=:EY ORDER BY CFPYear");
    const Money one(1);
    for (const TEvent &e : events) {
        const Money a = e.amount;
        const bool byAmount = e.amountType == 0;
        const QVariantList from{kIncome, e.incomeId, e.y1};
        const QVariantList span{kIncome, e.incomeId, e.y1, e.y2};
        switch (e.eventType) {
        case 0: { // a new job: one year of growth already on its first year
            Money r = a;
            UpdateRows(global, fromYear, from, [&](Money v) {
                if (!byAmount)
                    return Grow(v, a);
                r = r * (one + e.grow);
                return r;
            });
            break;
        }
        case 1: // promotion
            UpdateRows(global, fromYear, from, [&](Money v) { return byAmount ? v + a : Grow(v, a); });
            break;
        case 2: // profit share
            UpdateRows(global, fromYear, from, [&](Money v) { return byAmount ? a : Grow(v, a); });
            break;
        case 3: // leaving the job
            global.ExecSql(QStringLiteral("DELETE FROM CFPForecast WHERE CFPModule=:CM AND ModuleType=0 AND ItemID=:ItemID "
                                          "AND CFPYear>=:CY AND CFPYear<=:EY"),
                           span);
            break;
        case 4: // less working time
            UpdateRows(global, inYears, span, [&](Money v) { return byAmount ? v - a : Grow(v, -a.Abs()); });
            break;
        case 5: // more working time
            UpdateRows(global, inYears, span, [&](Money v) { return byAmount ? v + a : Grow(v, a); });
            break;
        default:
            break;
        }
    }
}

void TCFPLiveExpenseItem::FillForecast()
{
    TGlobalObject &global = Global();
    global.ExecSql(QStringLiteral("DELETE FROM CFPForecast WHERE CFPModule=:CFPModule"), QVariantList{kLive});
    const Money inflation = NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT ParamValue  FROM CFPParam WHERE ParamName=:Pn"), QVariantList{QStringLiteral("INFLATION")}));
    // The amounts are monthly, one per category the page lists, a
    // sub-category's beside its parent's (each row counts once: the page
    // estimates a row from the lines booked on that category alone); the
    // total mode's row (category 0) is a yearly total.
    const Money monthly = NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(MonthAmount)  FROM CFPLiveExpense A,InexCategory B  WHERE A.CategoryID=B.CategoryID")));
    const Money yearlyTotal = NullToCurr(
        global.SqlOneValue(QStringLiteral("SELECT SUM(MonthAmount) FROM CFPLiveExpense WHERE CategoryID=0")));
    Money m = monthly * 12 + yearlyTotal;
    // The household lives every year of the plan, earning or not: from
    // this year to the end of its members' life spans, or without members
    // to the last year an item reaches. The amount is this year's; each
    // later year's grows by the inflation rate.
    const TForecastSpan span = ForecastSpan(global);
    int last = span.Last;
    if (last == 0) {
        const QVariant itemsEnd = global.SqlOneValue(QStringLiteral("SELECT Max(CFPYear) FROM CFPForecast"));
        if (itemsEnd.isNull())
            return;
        last = NullToInt(itemsEnd);
    }
    for (int y = span.First; y <= last; ++y) {
        InsertRow(global, span, kLive, 0, 0, 0, y, -m.Abs());
        m = Grow(m, inflation);
    }
}

void TCFPAdjustExpenseItem::FillForecast()
{
    TGlobalObject &global = Global();
    struct TChange
    {
        int y1, y2, sign, amountType;
        Money amount;
    };
    std::vector<TChange> changes;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM CFPAdjustExpense ORDER BY UniID"));
    for (q->First(); !q->Eof(); q->Next())
        changes.push_back({NullToDate(q->Value(QStringLiteral("BeginDate"))).Year(),
                           NullToDate(q->Value(QStringLiteral("EndDate"))).Year(),
                           NullToInt(q->Value(QStringLiteral("IncDecType"))),
                           NullToInt(q->Value(QStringLiteral("AmountType"))), NullToCurr(q->Value(QStringLiteral("Amount")))});
    global.CloseSql(q);
    for (const TChange &c : changes) {
        if (c.amountType != 0 && c.amountType != 1)
            continue;
        const Money signedAmount = c.amount * int64_t(c.sign);
        UpdateRows(global,
                   QStringLiteral("SELECT * FROM CFPForecast WHERE CFPModule=:CM AND CFPYear>=:CY AND CFPYear<=:EY "
                                  "ORDER BY CFPYear"),
                   QVariantList{kLive, c.y1, c.y2}, [&](Money v) {
                       // an increase makes the (negative) expense larger
                       return c.amountType == 1 ? v - signedAmount : Grow(v, signedAmount);
                   });
    }
}

void TCFPEducationExpenseItem::FillForecast()
{
    TGlobalObject &global = Global();
    global.ExecSql(QStringLiteral("DELETE FROM CFPForecast WHERE CFPModule=:CFPModule"), QVariantList{kEducation});
    struct TStage
    {
        TDateTime begin, end;
        Money amount, inflation;
    };
    std::vector<TStage> stages;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM CFPEducationExpense ORDER BY UniID"));
    for (q->First(); !q->Eof(); q->Next())
        stages.push_back({NullToDate(q->Value(QStringLiteral("BeginDate"))), NullToDate(q->Value(QStringLiteral("EndDate"))),
                          NullToCurr(q->Value(QStringLiteral("AnnualAmount"))),
                          NullToCurr(q->Value(QStringLiteral("Inflation")))});
    global.CloseSql(q);
    const TForecastSpan span = ForecastSpan(global);
    for (const TStage &s : stages) {
        // One row per whole school year: SchoolLength rows for a stage that
        // ends SchoolLength years after it begins.
        Money c = -s.amount;
        const int n = CFPWholeYears(s.begin, s.end);
        for (int k = 0; k < n; ++k) {
            InsertRow(global, span, kEducation, 0, 0, 0, s.begin.Year() + k, c);
            c = Grow(c, s.inflation);
        }
    }
}

// --- TCFP -------------------------------------------------------------------------

void TCFP::ReForeIncome()
{
    Global().ExecSql(QStringLiteral("DELETE FROM CFPForeCast "));
    TCFPIncomeItem().FillForecast();
    TCFPParamItem::SetHasReFore(kIncome);
}

void TCFP::ReForeIncomeEvent()
{
    TCFPIncomeEventItem().FillForecast();
    TCFPParamItem::SetHasReFore(QStringLiteral("INCOMEEVENT"));
}

void TCFP::ReForeLiveExpense()
{
    TCFPLiveExpenseItem().FillForecast();
    TCFPParamItem::SetHasReFore(kLive);
}

void TCFP::ReForeAdjustExpense()
{
    TCFPAdjustExpenseItem().FillForecast();
    TCFPParamItem::SetHasReFore(QStringLiteral("ADJUSTEXPENSE"));
}

void TCFP::ReForeEducationExpense()
{
    TCFPEducationExpenseItem().FillForecast();
    TCFPParamItem::SetHasReFore(kEducation);
}

void TCFP::ReForecast()
{
    const auto stale = [](const char *flag) { return !TCFPParamItem::GetValue(QString::fromLatin1(flag)).IsZero(); };
    // What each part is built from: the salary events change the income
    // rows, education adds years, and the living expense spans the years of
    // income and education and then takes the other-expense changes. The
    // income step empties the whole table, so it takes every later step.
    // A forecast made in an earlier year starts before this one: the years
    // now past are in today's balances, so the whole plan is made again.
    const bool pastYears = !Global()
                                .SqlOneValue(QStringLiteral("SELECT CFPYear FROM CFPForecast WHERE CFPYear<:Y LIMIT 1"),
                                             QVariantList{TDateTime::Today().Year()})
                                .isNull();
    const bool income = pastYears || stale("FAMILY") || stale("INCOME") || stale("INCOMEEVENT");
    const bool education = income || stale("EDUCATION");
    const bool living = education || stale("LIVEEXPENSE") || stale("ADJUSTEXPENSE");
    if (!living)
        return;
    VtInTrans(Global(), kUnit, QStringLiteral("TCFP.ReForecast"), [&] {
        // The order of the full rebuild, whichever parts are stale.
        if (income) {
            ReForeIncome();
            ReForeIncomeEvent();
            TCFPParamItem::SetHasReFore(QStringLiteral("FAMILY"));
        }
        if (education)
            ReForeEducationExpense();
        ReForeLiveExpense();
        ReForeAdjustExpense();
    });
}

// --- reading the forecast ---------------------------------------------------------

TCFPYearValues CFPAccumulated(Money AStart, const TCFPYearValues &AYears)
{
    TCFPYearValues out;
    Money running = AStart;
    for (const TCFPYearValue &v : AYears) {
        running += v.Value;
        out.append({v.Year, running});
    }
    return out;
}

TCFPYearValues CFPNetSurplusByYear()
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(CFPValue) FROM CFPForecast GROUP BY CFPYear"));
}

TCFPYearValues CFPIncomeByYear()
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE CFPValue>=0 GROUP BY CFPYear"));
}

TCFPYearValues CFPExpenseByYear()
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(ABS(CFPValue)) FROM CFPForecast WHERE CFPValue<0 GROUP BY CFPYear"));
}

TCFPYearValues CFPSalaryByYear()
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE CFPModule=:m AND ModuleType=0 "
                                     "GROUP BY CFPYear"),
                      {kIncome});
}

TCFPYearValues CFPOtherIncomeByYear()
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE  CFPModule=:m AND ModuleType=1 "
                                     "GROUP BY CFPYear"),
                      {kIncome});
}

TCFPYearValues CFPLiveExpenseByYear()
{
    return YearValues(
        QStringLiteral("SELECT CFPYear,SUM(ABS(CFPValue)) FROM CFPForecast WHERE CFPModule=:m GROUP BY CFPYear"), {kLive});
}

TCFPYearValues CFPEducationByYear()
{
    return YearValues(
        QStringLiteral("SELECT CFPYear,SUM(ABS(CFPValue)) FROM CFPForecast WHERE CFPModule=:m GROUP BY CFPYear"),
        {kEducation});
}

TCFPYearValues CFPNetSurplusInYears(int AFromYear, int AToYear)
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE CFPYear>=:year1 AND "
                                     "CFPYear<=:CFPYEAR GROUP BY CFPYear"),
                      {AFromYear, AToYear});
}

TCFPYearValues CFPIncomeInYears(int AFromYear, int AToYear)
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(CFPValue) FROM CFPForecast WHERE  CFPYear>=:year1 AND "
                                     "CFPValue>=0 AND  CFPYear<=:CFPYEAR GROUP BY CFPYear"),
                      {AFromYear, AToYear});
}

TCFPYearValues CFPExpenseInYears(int AFromYear, int AToYear)
{
    return YearValues(QStringLiteral("SELECT CFPYear,SUM(ABS(CFPValue)) FROM CFPForecast WHERE  CFPYear>=:year1 AND "
                                     "CFPValue<0 AND  CFPYear<=:CFPYEAR GROUP BY CFPYear"),
                      {AFromYear, AToYear});
}
