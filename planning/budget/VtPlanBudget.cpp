/*
 * Keeps the yearly budgets: their list, their category rows with twenty derived amounts each, and
 * the sums of budgeted against actual money. A saved figure is spread over months, quarters, half
 * years and the year, written to its row, and the difference is carried into the parent category's
 * row, so parent rows include their children. Moving or merging categories shifts amounts between
 * rows by the same route. The order of VtBudgetAmountColumns is shared by the code that reads,
 * shifts and writes rows. Totals therefore take top-level rows alone, or a child would count
 * twice.
 */
#include "VtPlanBudget.h"

#include "VtAlert.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtReportSql.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"

namespace {

const QString kUnit = QStringLiteral("VtPlan");

// A periodic name and its year as a multiple of the period: Num / Den, times
// the days of the year when ByDays.
struct TPeriodFactor
{
    // The name is kept as UTF-8 bytes and is compared after conversion to QString, so it must
    // match the text stored in the Period column exactly.
    const char *name;
    int64_t num;
    int64_t den;
    bool byDays;
};

const TPeriodFactor *PeriodFactor(const QString &period)
{
    // The day-based periods scale with the length of the year and the others do not. Every four
    // weeks is 365 / 28, about 13.04 times a year, while monthly is 12 times; half-monthly is a
    // fixed 24, not 365 / 15.
    static const TPeriodFactor factors[] = {
        {"每天", 1, 1, true},   {"每周", 1, 7, true},   {"每十天", 1, 10, true}, {"每两周", 1, 14, true},
        {"每半月", 24, 1, false}, {"每四周", 1, 28, true}, {"每月", 12, 1, false},  {"每两月", 6, 1, false},
        {"每季度", 4, 1, false}, {"每四月", 3, 1, false}, {"每半年", 2, 1, false}, {"每年", 1, 1, false},
    };
    for (const TPeriodFactor &f : factors)
        if (period == QString::fromUtf8(f.name))
            return &f;
    // The split periods (分月, 分季度, 分半年, 分年) are not in the table, so they end here and the
    // conversions below give zero for them.
    return nullptr;
}

// value x num / den, rounded once to four decimals, ties to even.
Money Scaled(Money value, int64_t num, int64_t den)
{
    // The product is taken in 128 bits because the raw amount times the factor may not fit in 64.
    // Dividing once at the end keeps rounding to a single step.
    const int64_t raw = VtDivRoundHalfEven(__int128(value.Raw()) * num, den);
    return Money::FromRaw(raw);
}

std::array<Money, 20> Flatten(const TBudgetAmounts &a)
{
    // Slots 0-11 are the months, 12-15 the quarters, 16-17 the half years, 18 the year sum and 19
    // the month average. This must stay the order of VtBudgetAmountColumns, since rows are read
    // and written by position, and ShiftRow takes the year sum from slot 18.
    std::array<Money, 20> v{};
    std::copy(a.Months.begin(), a.Months.end(), v.begin());
    std::copy(a.Quarters.begin(), a.Quarters.end(), v.begin() + 12);
    v[16] = a.HalfYears[0];
    v[17] = a.HalfYears[1];
    v[18] = a.YearSum;
    v[19] = a.MonthAvg;
    return v;
}

std::array<Money, 20> ReadAmounts(TVtQuery &q)
{
    std::array<Money, 20> v{};
    for (int i = 0; i < 20; ++i)
        v[size_t(i)] = NullToCurr(q.Value(VtBudgetAmountColumns().at(i)));
    return v;
}

// The stored columns of a save, derived from the period.
TBudgetAmounts Derive(const QString &period, const TBudgetAmounts &in)
{
    // Only the fields that belong to the period are read from the input; the others are rebuilt
    // from them, so a caller need not fill them in.
    TBudgetAmounts out;
    if (period == QStringLiteral("分月")) {
        out.Months = in.Months;
        for (int q = 0; q < 4; ++q)
            out.Quarters[q] = in.Months[q * 3] + in.Months[q * 3 + 1] + in.Months[q * 3 + 2];
    } else if (period == QStringLiteral("分季度")) {
        // The entered quarters stay exact and the months are rounded thirds. A quarter of 100
        // gives months of 33.3333, which add up to 99.9999, so the year below is summed from the
        // quarters and not from the months.
        out.Quarters = in.Quarters;
        for (int m = 0; m < 12; ++m)
            out.Months[m] = in.Quarters[m / 3].DivInt(3);
    } else if (period == QStringLiteral("分半年")) {
        // This branch returns by itself because the common tail would rebuild the half years from
        // the quarters. A half year of 100.0001 has no exact half in four decimals, so two rounded
        // quarters would not give the entered figure back.
        out.HalfYears = in.HalfYears;
        for (int m = 0; m < 12; ++m)
            out.Months[m] = in.HalfYears[m / 6].DivInt(6);
        for (int q = 0; q < 4; ++q)
            out.Quarters[q] = in.HalfYears[q / 2].DivInt(2);
        out.YearSum = in.HalfYears[0] + in.HalfYears[1];
        out.MonthAvg = out.YearSum.DivInt(12);
        return out;
    } else if (period == QStringLiteral("分年")) {
        // The year sum is kept as entered while the rest are multiples of the rounded average:
        // 1000 gives months of 83.3333, quarters of 249.9999 and half years of 499.9998.
        return TBudgetAmounts::Even(in.YearSum.DivInt(12), in.YearSum);
    } else {
        // Periodic names such as 每周 come here with the average and the year sum already worked out
        // by SavePeriod. Any other unmatched name is treated the same way.
        return TBudgetAmounts::Even(in.MonthAvg, in.YearSum);
    }
    // Shared by the monthly and quarterly splits, both of which have filled the quarters by now.
    out.HalfYears[0] = out.Quarters[0] + out.Quarters[1];
    out.HalfYears[1] = out.Quarters[2] + out.Quarters[3];
    out.YearSum = out.Quarters[0] + out.Quarters[1] + out.Quarters[2] + out.Quarters[3];
    out.MonthAvg = out.YearSum.DivInt(12);
    return out;
}

} // namespace

const QStringList &VtBudgetAmountColumns()
{
    // Built once and then shared. The names serve both as columns and as parameter names in the
    // statements assembled below, so a change here changes the reads, inserts, updates and the
    // currency conversion together.
    static const QStringList columns = [] {
        QStringList c;
        for (int m = 1; m <= 12; ++m)
            c << QStringLiteral("Month%1").arg(m);
        for (int q = 1; q <= 4; ++q)
            c << QStringLiteral("Quarter%1").arg(q);
        c << QStringLiteral("HalfYear1") << QStringLiteral("HalfYear2") << QStringLiteral("YearSum")
          << QStringLiteral("MonthAvg");
        return c;
    }();
    return columns;
}

bool VtIsTopLevelCategory(int parentId)
{
    return parentId == 0;
}

// The SQL form of VtIsTopLevelCategory; the two must keep the same rule, or saving and totalling
// would disagree about which rows are parents. The alias is put into the text as it is.
QString VtTopLevelCategorySql(const QString &alias)
{
    return alias + QStringLiteral(".ParentID=0");
}

// Each line gives (Credit - Debit) on an income category and (Debit - Credit)
// on an expense one: a refund lowers its category's expense.
QString VtBudgetActualSql(bool AEndInclusive)
{
    // L holds one amount per ledger line, multiplied by the Price of the line's currency. The
    // UNION ALL then counts the line a second time under its parent unless its category is
    // top-level. With 20 on a parent and 30 on its child, the child's row shows 30 and the
    // parent's 50 with a count of 2. Adding up the whole result would count the 30 twice, so
    // totals need a filter on top-level rows. The roll-up goes one level up and no further.
    return QStringLiteral("WITH L AS (SELECT K.CategoryID,K.ParentID,CASE WHEN K.CategoryType=0 THEN "
                          "(B.Credit-B.Debit)*O.Price ELSE (B.Debit-B.Credit)*O.Price END AS Amount FROM TranBill B,"
                          "TranDetail D,InexCategory K,ObjeList O WHERE B.DetailID=D.DetailID AND B.AcctID=K.CategoryID AND B.CurrID=O.ObjeID AND "
                          "B.TranDate>=:FromDate AND B.TranDate")
        + (AEndInclusive ? QStringLiteral("<=") : QStringLiteral("<"))
        + QStringLiteral(":ToDate) SELECT C.CategoryID AS ItemID,C.ParentID,C.CategoryType,C.CategoryName,C.GroupName,"
                         "C.ListOrder,C.InexAttr,SUM(X.Amount) AS TotalAmount,COUNT(*) AS TotalCount FROM (SELECT "
                         "CategoryID AS CatID,Amount FROM L UNION ALL SELECT ParentID,Amount FROM L WHERE NOT (")
        + VtTopLevelCategorySql(QStringLiteral("L"))
        + QStringLiteral(")) X,InexCategory C WHERE X.CatID=C.CategoryID GROUP BY C.CategoryID,C.ParentID,"
                         "C.CategoryType,C.CategoryName,C.GroupName,C.ListOrder,C.InexAttr ORDER BY C.InexAttr,"
                         "C.CategoryType,C.ListOrder");
}

TBudgetAmounts TBudgetAmounts::Even(Money monthAvg, Money yearSum)
{
    // The year sum is passed in separately because twelve times a rounded average may miss it by a
    // few units of the last decimal.
    TBudgetAmounts a;
    a.Months.fill(monthAvg);
    a.Quarters.fill(monthAvg * 3);
    a.HalfYears.fill(monthAvg * 6);
    a.YearSum = yearSum;
    a.MonthAvg = monthAvg;
    return a;
}

// --- TBudgetItem ------------------------------------------------------------------

TBudgetItem::TBudgetItem()
{
    // A new budget starts on today's calendar year, while its from and end dates are those of the
    // financial year that VtDateTime gives for today.
    const TDateTime today = TDateTime::Today();
    FBudgetYear = today.Year();
    FFromDate = VtDateTime()->FYStartOfYear(today).DateOnly();
    FEndDate = VtDateTime()->FYEndOfYear(today).DateOnly();
    if (TGlobalObject *global = VtGlobalObject())
        FCurrID = global->Code().SC_BASECURR();
    else
        FCurrID = 50000001;
}

TGlobalObject &TBudgetItem::Global() const
{
    // The global object is reached through the owning list, so the methods that touch the database
    // expect the item to stand in a TBudget.
    auto *list = dynamic_cast<TBudget *>(VtCollection());
    return VtRequireGlobal(list ? list->GlobalObject() : nullptr);
}

void TBudgetItem::Assign(const TPersistent &source)
{
    // A source of another type gives none of these fields and goes straight to the base class.
    if (const auto *s = dynamic_cast<const TBudgetItem *>(&source)) {
        FCurrID = s->FCurrID;
        FBudgetYear = s->FBudgetYear;
        FFromDate = s->FFromDate;
        FEndDate = s->FEndDate;
        FBudgetWay = s->FBudgetWay;
        FAcctWay = s->FAcctWay;
        FShowGroup = s->FShowGroup;
        FComment = s->FComment;
    }
    TVtCollectionItem::Assign(source);
}

void TBudgetItem::Add()
{
    try {
        TGlobalObject &global = Global();
        const int id = global.Code().BudgetNextID();
        global.ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,CurrID,BudgetYear,FromDate,EndDate,"
                                      "BudgetWay,AcctWay,ShowGroup,Comment) VALUES (:BudgetID,:BudgetName,:CurrID,"
                                      ":BudgetYear,:FromDate,:EndDate,:BudgetWay,:AcctWay,:ShowGroup,:Comment)"),
                       QVariantList{id, FName, FCurrID, FBudgetYear, ToVariant(FFromDate), ToVariant(FEndDate),
                                    FBudgetWay, FAcctWay, FShowGroup, FComment});
        // The new id is taken over only after the insert has succeeded, so a failed one leaves the
        // item with its former id.
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TBudgetItem.Add"));
    }
}

void TBudgetItem::Update()
{
    try {
        Global().ExecSql(QStringLiteral("UPDATE BudgetList SET BudgetName=:BudgetName,CurrID=:CurrID,BudgetYear=:BudgetYear,"
                                        "FromDate=:FromDate,EndDate=:EndDate,BudgetWay=:BudgetWay,AcctWay=:AcctWay,"
                                        "ShowGroup=:ShowGroup,Comment=:Comment WHERE BudgetID=:BudgetID"),
                         QVariantList{FName, FCurrID, FBudgetYear, ToVariant(FFromDate), ToVariant(FEndDate), FBudgetWay,
                                      FAcctWay, FShowGroup, FComment, FID});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TBudgetItem.Update"));
    }
}

void TBudgetItem::Delete()
{
    try {
        // Rows, account links and alerts go in separate statements and no transaction is begun
        // here; a caller that needs all or nothing has to open one. The item itself stays in the
        // loaded list.
        TGlobalObject &global = Global();
        const QVariantList id{FID};
        global.ExecSql(QStringLiteral("DELETE FROM BudgetList WHERE BudgetID=:BudgetID"), id);
        global.ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE BudgetID=:BudgetID"), id);
        global.ExecSql(QStringLiteral("DELETE FROM BudgetAcct WHERE BudgetID=:BudgetID"), id);
        if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList())) {
            // Its thresholds and its raised alerts go with it.
            alerts->DeleteObjectAlertItem(FID, alBudget);
            alerts->DeleteObjectPoolItems(FID, {alBudget});
        }
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TBudgetItem.Delete"));
    }
}

void TBudgetItem::SetBudgetWay(int ABudgetWay)
{
    // Unlike the plain setters this one writes to the database at once. The row goes first, so if
    // the statement throws, the field still agrees with what is stored.
    Global().ExecSql(QStringLiteral("UPDATE BudgetList SET BudgetWay=:AWay  WHERE BudgetID=:AID"),
                     QVariantList{ABudgetWay, FID});
    FBudgetWay = ABudgetWay;
}

void TBudgetItem::SetCategoryColor(int ACategoryID, int AColor)
{
    // Changes an existing row and makes none: for a category without a row in this budget the
    // statement matches nothing.
    Global().ExecSql(QStringLiteral("UPDATE BudgetItem SET ColorFlag=:AColor WHERE BudgetID=:AID AND CategoryID=:ACID"),
                     QVariantList{AColor, FID, ACategoryID});
}

void TBudgetItem::SetCategoryGroup(int ACategoryID, const QString &AGroupName)
{
    Global().ExecSql(QStringLiteral("UPDATE BudgetItem SET BudgetGroup=:AGroup WHERE BudgetID=:AID AND CategoryID=:ACID"),
                     QVariantList{AGroupName, FID, ACategoryID});
}

void TBudgetItem::DeleteCategory(int ACategoryID)
{
    try {
        // Takes the category's own row and those of its direct children. They are found through
        // InexCategory, so the category records must still be there when this runs. The id is
        // bound twice, once for each placeholder.
        Global().ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE BudgetID=:AID AND CategoryID IN (SELECT CategoryID "
                                        "FROM InexCategory WHERE CategoryID=:ACID OR ParentID=:APID)"),
                         QVariantList{FID, ACategoryID, ACategoryID});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TBudgetItem.DeleteCategory"));
    }
}

// --- period conversions -----------------------------------------------------------

int TBudgetItem::DaysInYear() const
{
    // The leap test looks at the year of the from date, also where the budget runs into the next
    // calendar year.
    return QDate::isLeapYear(FFromDate.Year()) ? 366 : 365;
}

Money TBudgetItem::GetYearSum(Money AValue, const QString &APeriod) const
{
    const TPeriodFactor *f = PeriodFactor(APeriod);
    if (!f)
        return Money();
    // 100 a week in a 365-day year is 100 x 365 / 7 = 5214.2857. A period outside the factor table
    // gives zero.
    return Scaled(AValue, f->num * (f->byDays ? DaysInYear() : 1), f->den);
}

Money TBudgetItem::GetMonthAvg(Money AValue, const QString &APeriod) const
{
    const TPeriodFactor *f = PeriodFactor(APeriod);
    if (!f)
        return Money();
    // Worked out from the entered value and not from the rounded year sum, so rounding happens
    // once: 100 a week gives 36500 / 84 = 434.5238.
    return Scaled(AValue, f->num * (f->byDays ? DaysInYear() : 1), f->den * 12);
}

Money TBudgetItem::CalcPeriodAvg(Money AYearValue, const QString &APeriod) const
{
    const TPeriodFactor *f = PeriodFactor(APeriod);
    if (!f)
        return Money();
    // The inverse of GetYearSum, with the factor turned over: 5214.2857 x 7 / 365 rounds back to
    // 100 a week.
    return Scaled(AYearValue, f->den, f->num * (f->byDays ? DaysInYear() : 1));
}

// --- saving a category row --------------------------------------------------------

int TBudgetItem::SavePeriod(int ACategoryID, Money AValue, const QString &APeriod, bool ASyncParent)
{
    // For a period outside the factor table both figures are zero, so the row would be stored with
    // its entered amount but empty columns. Split periods therefore go to SaveCustom directly.
    const TBudgetAmounts even = TBudgetAmounts::Even(GetMonthAvg(AValue, APeriod), GetYearSum(AValue, APeriod));
    return SaveCustom(ACategoryID, AValue, APeriod, even, ASyncParent);
}

int TBudgetItem::SaveCustom(int ACategoryID, Money AAmount, const QString &APeriod, const TBudgetAmounts &AAmounts,
                            bool ASyncParent)
{
    TGlobalObject &global = Global();
    const auto *category = dynamic_cast<TInexCategoryItem *>(global.InexCategoryList()->FindItemID(ACategoryID));
    // A top-level category has no parent row to move, whatever the caller asked for.
    if (category && VtIsTopLevelCategory(category->ParentID()))
        ASyncParent = false;
    const std::array<Money, 20> values = Flatten(Derive(APeriod, AAmounts));
    // Read before the write below, because the parent's shift needs the values as they were.
    const TStoredRow stored = ReadRow(ACategoryID);
    if (!stored.Exists) {
        // A new row takes the category's group and list order, which orders
        // the budget page; later saves leave both alone.
        InsertRow(ACategoryID, AAmount, APeriod, values, category ? category->GroupName() : QString(),
                  category ? category->ListOrder() : Money());
    } else {
        UpdateRow(ACategoryID, AAmount, APeriod, values);
    }
    // The result tells how far the save went: 1 for the row alone, 2 when the parent was to be
    // shifted as well, even if the parent turns out to have no row.
    if (!ASyncParent)
        return 1;

    // The parent row moves by the difference the child made.
    std::array<Money, 20> delta{};
    // Raising a child's month from 100 to 130 adds 30 to the parent's month, and the other columns
    // move by their own differences. Amounts entered on the parent itself are kept this way.
    for (size_t i = 0; i < delta.size(); ++i)
        delta[i] = values[i] - stored.Values[i];
    // With the last argument false a parent without a row in the budget is left without one. The
    // amount is used for new rows only, so an empty one will do.
    ShiftRow(category ? category->ParentID() : 0, delta, APeriod, Money(), false);
    return 2;
}

TBudgetItem::TStoredRow TBudgetItem::ReadRow(int ACategoryID)
{
    TGlobalObject &global = Global();
    TStoredRow row;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM BudgetItem WHERE BudgetID=:BudgetID AND CategoryID=:CategoryID"),
                                   QVariantList{FID, ACategoryID});
    // Amount, Period and Values are read only when the row exists, so callers look at Exists
    // before relying on them.
    row.Exists = !q->IsEmpty();
    if (row.Exists) {
        row.Amount = NullToCurr(q->Value(QStringLiteral("Amount")));
        row.Period = NullToStr(q->Value(QStringLiteral("Period")));
        row.Values = ReadAmounts(*q);
    }
    global.CloseSql(q);
    return row;
}

void TBudgetItem::ShiftRow(int ACategoryID, const std::array<Money, 20> &ADelta, const QString &APeriod, Money AAmount,
                           bool AMake)
{
    TGlobalObject &global = Global();
    const TStoredRow row = ReadRow(ACategoryID);
    if (!row.Exists) {
        // Taking an amount away from a missing row has no meaning, so such callers pass false;
        // those that bring an amount in pass true and get a row made of the shift itself.
        if (!AMake)
            return;
        // A new row, ordered and grouped as its category stands now.
        QString group;
        Money order;
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT GroupName,ListOrder FROM InexCategory WHERE CategoryID=:C"),
                                       QVariantList{ACategoryID});
        if (!q->IsEmpty()) {
            group = NullToStr(q->Value(QStringLiteral("GroupName")));
            order = NullToCurr(q->Value(QStringLiteral("ListOrder")));
        }
        global.CloseSql(q);
        InsertRow(ACategoryID, AAmount, APeriod, ADelta, group, order);
        return;
    }
    std::array<Money, 20> values = row.Values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = values[i] + ADelta[i];
    Money amount = row.Amount;
    QString period = row.Period;
    // A row keeps its periodic form only while the shift has the same 每 period; its amount is then
    // worked back from the new year sum. A monthly row with a year sum of 1200, shifted by 360,
    // has 1560 and an amount of 130. With differing or split periods no single amount describes
    // the row any more, so it becomes a month split and Amount stays as it was.
    if (APeriod == row.Period && APeriod.contains(QStringLiteral("每")))
        amount = CalcPeriodAvg(values[18], row.Period);
    else
        period = QStringLiteral("分月");
    UpdateRow(ACategoryID, amount, period, values);
}

void TBudgetItem::InsertRow(int ACategoryID, Money AAmount, const QString &APeriod, const std::array<Money, 20> &AValues,
                            const QString &AGroup, Money AOrder)
{
    const QStringList &columns = VtBudgetAmountColumns();
    QString names, marks;
    // The values are bound in the order in which the placeholders appear in the statement: amount
    // and period, the twenty columns, then the five fields added after the loop.
    QVariantList params{ToVariant(AAmount), APeriod};
    for (int i = 0; i < columns.size(); ++i) {
        names += QLatin1Char(',') + columns.at(i);
        marks += QStringLiteral(",:") + columns.at(i);
        params << ToVariant(AValues[size_t(i)]);
    }
    // A new row starts with an empty AlertBeginDate.
    params << ToVariant(EmptyDate()) << AGroup << ToVariant(AOrder) << FID << ACategoryID;
    Global().ExecSql(QStringLiteral("INSERT INTO BudgetItem (Amount,Period") + names
                         + QStringLiteral(",AlertBeginDate,BudgetGroup,OrderNo,BudgetID,CategoryID) VALUES (:Amount,:Period")
                         + marks + QStringLiteral(",:AlertBeginDate,:BudgetGroup,:OrderNo,:BudgetID,:CategoryID)"),
                     params);
}

void TBudgetItem::UpdateRow(int ACategoryID, Money AAmount, const QString &APeriod, const std::array<Money, 20> &AValues)
{
    // Group, order, colour and alert date are not in the statement, so a save leaves them as the
    // user set them.
    const QStringList &columns = VtBudgetAmountColumns();
    QVariantList params{ToVariant(AAmount), APeriod};
    QString sets;
    for (int i = 0; i < columns.size(); ++i) {
        sets += QLatin1Char(',') + columns.at(i) + QStringLiteral("=:") + columns.at(i);
        params << ToVariant(AValues[size_t(i)]);
    }
    // The two keys come last because the WHERE clause follows the SET list.
    params << FID << ACategoryID;
    Global().ExecSql(QStringLiteral("UPDATE BudgetItem SET Amount=:Amount,Period=:Period") + sets
                         + QStringLiteral(" WHERE BudgetID=:BudgetID AND CategoryID=:CategoryID"),
                     params);
}

void TBudgetItem::FollowMove(int ACategoryID, int AOldParentID, int ANewParentID)
{
    // A category that has no row in this budget carries no amounts, so neither parent changes.
    const TStoredRow row = ReadRow(ACategoryID);
    if (!row.Exists)
        return;
    std::array<Money, 20> less{};
    for (size_t i = 0; i < less.size(); ++i)
        less[i] = -row.Values[i];
    // A parent id of 0 means that the category stood at the top level, so there is no row to
    // reduce. An old parent without a row is not given one.
    if (AOldParentID != 0)
        ShiftRow(AOldParentID, less, row.Period, Money(), false);
    // The new parent gets a row if it has none, or the moved amounts would be missing from the
    // top-level totals. The order set below is read from InexCategory, so the category record must
    // already hold its new ListOrder.
    if (ANewParentID != 0)
        ShiftRow(ANewParentID, row.Values, row.Period, row.Amount, true);
    // The page orders the rows by OrderNo: the row stands under its new parent.
    Global().ExecSql(QStringLiteral("UPDATE BudgetItem SET OrderNo=(SELECT ListOrder FROM InexCategory WHERE "
                                    "CategoryID=:C) WHERE BudgetID=:BudgetID AND CategoryID=:CategoryID"),
                     QVariantList{ACategoryID, FID, ACategoryID});
}

void TBudgetItem::FollowMerge(int ASourceID, int ATargetID)
{
    TGlobalObject &global = Global();
    // Merging a category into itself must stop here, or its own row would be deleted below before
    // being added again.
    const TStoredRow row = ReadRow(ASourceID);
    if (!row.Exists || ASourceID == ATargetID)
        return;
    // The children's rows stay with the source: only its own share moves.
    std::array<Money, 20> children{};
    // This is about rows in this budget, not about the category tree: a source whose children have
    // no rows here is treated as childless.
    bool hasChildren = false;
    {
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT B.* FROM BudgetItem B,InexCategory C WHERE B.BudgetID=:BudgetID "
                                                      "AND B.CategoryID=C.CategoryID AND C.ParentID=:ParentID"),
                                       QVariantList{FID, ASourceID});
        for (q->First(); !q->Eof(); q->Next()) {
            hasChildren = true;
            const std::array<Money, 20> child = ReadAmounts(*q);
            for (size_t i = 0; i < children.size(); ++i)
                children[i] = children[i] + child[i];
        }
        global.CloseSql(q);
    }
    std::array<Money, 20> own{}, less{};
    for (size_t i = 0; i < own.size(); ++i) {
        // The source row includes its children, so its own share is what remains. With a year sum
        // of 1200 and children of 500 and 300, 400 goes to the target and 800 stays on the source.
        own[i] = row.Values[i] - children[i];
        less[i] = -own[i];
    }
    // A remainder after taking the children off has no single periodic amount, so it travels as a
    // month split. Without children the row moves whole and keeps its period and amount.
    const QString period = hasChildren ? QStringLiteral("分月") : row.Period;
    const Money amount = hasChildren ? Money() : row.Amount;
    // With children the source row stays as their parent, reduced by its own share; without them
    // nothing is left to hold and the row goes.
    if (hasChildren)
        ShiftRow(ASourceID, less, period, Money(), false);
    else
        global.ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE BudgetID=:BudgetID AND CategoryID=:CategoryID"),
                       QVariantList{FID, ASourceID});
    // Parents are read from the table, so the source's category record must still exist when the
    // merge is followed.
    auto parentOf = [&](int categoryId) {
        return NullToInt(global.SqlOneValue(QStringLiteral("SELECT ParentID FROM InexCategory WHERE CategoryID=:C"),
                                            QVariantList{categoryId}));
    };
    const int sourceParent = parentOf(ASourceID);
    // The source's parent included the moved share and loses it here; the target's parent gains it
    // below. Where both have the same parent, the two shifts cancel out in its amounts.
    if (!VtIsTopLevelCategory(sourceParent))
        ShiftRow(sourceParent, less, period, Money(), false);
    // A target without a row takes over the source's period and amount; an existing one is shifted
    // and may turn into a month split.
    ShiftRow(ATargetID, own, period, amount, true);
    const int targetParent = parentOf(ATargetID);
    if (!VtIsTopLevelCategory(targetParent))
        ShiftRow(targetParent, own, period, amount, true);
}

// --- month sums -------------------------------------------------------------------

TBudgetItem::TMonthSums TBudgetItem::MonthSums(int AMonth, bool ABudget, bool AActual)
{
    TMonthSums s;
    // The month number becomes part of a column name below, so a number outside 1-12 must not get
    // that far.
    if (AMonth < 1 || AMonth > 12)
        return s;
    TGlobalObject &global = Global();
    if (ABudget) {
        const QString month = QStringLiteral("B.Month") + QString::number(AMonth);
        // Only top-level rows are added up, since they already include the rows of their children.
        TVtQueryPtr q = global.OpenSql(
            QStringLiteral("SELECT SUM(CASE WHEN C.CategoryType=0 THEN ") + month + QStringLiteral(" ELSE 0 END),"
                           "SUM(CASE WHEN C.CategoryType=1 THEN ") + month + QStringLiteral(" ELSE 0 END),SUM(") + month
                + QStringLiteral(") FROM BudgetItem B,InexCategory C WHERE B.BudgetID=:BudgetID AND "
                                 "B.CategoryID=C.CategoryID AND ")
                + VtTopLevelCategorySql(QStringLiteral("C")),
            QVariantList{FID});
        if (!q->IsEmpty()) {
            s.BIn = NullToCurr(q->Fields(0).Value());
            // The expense side is given as a magnitude while the net is the plain sum of the
            // stored values. An expense row stored as -300 gives 300 here and lowers the net by
            // 300.
            s.BEx = NullToCurr(q->Fields(1).Value()).Abs();
            s.BNet = NullToCurr(q->Fields(2).Value());
        }
        global.CloseSql(q);
    }
    if (AActual) {
        // Calendar month AMonth of the budget year, as a window of whole days.
        // Each line counts once, under the top-level row it belongs to (its
        // own category's or its parent's), as the budget page totals it: a
        // budget of parent rows has the actuals of their children.
        const TDateTime first = TDateTime::Encode(FBudgetYear, AMonth, 1);
        // The actuals are joined to the budget's rows, so spending under a top-level category
        // without a row in this budget is left out. The end is exclusive: December runs up to, but
        // without, 1 January of the next year. The two days are bound before the budget id because
        // the inner query comes first in the text.
        TVtQueryPtr q = global.OpenSql(
            QStringLiteral("SELECT SUM(CASE WHEN C.CategoryType=0 THEN T.TotalAmount ELSE 0 END),"
                           "SUM(CASE WHEN C.CategoryType=0 THEN 0 ELSE T.TotalAmount END) FROM BudgetItem B "
                           "JOIN InexCategory C ON B.CategoryID=C.CategoryID JOIN (")
                + VtBudgetActualSql(false)
                + QStringLiteral(") T ON T.ItemID=B.CategoryID WHERE B.BudgetID=:BudgetID AND ")
                + VtTopLevelCategorySql(QStringLiteral("C")),
            QVariantList{VtSqlDay(first), VtSqlDay(first.AddMonths(1)), FID});
        if (!q->IsEmpty()) {
            s.AIn = NullToCurr(q->Fields(0).Value());
            s.AEx = NullToCurr(q->Fields(1).Value());
        }
        global.CloseSql(q);
        // The actual expense comes out of the query as a positive figure, so here the net needs a
        // subtraction, unlike the budget side.
        s.ANet = s.AIn - s.AEx;
    }
    return s;
}

Money TBudgetItem::GetBudgetMonthSum(int AMonth)
{
    // Only the half that is asked for is queried; the other fields of the result are not filled.
    return MonthSums(AMonth, true, false).BNet;
}

Money TBudgetItem::GetActualMonthSum(int AMonth)
{
    return MonthSums(AMonth, false, true).ANet;
}

void TBudgetItem::CalcMonthSum(int AMonth, Money &ABIn, Money &ABEx, Money &AAIn, Money &AAEx)
{
    const TMonthSums s = MonthSums(AMonth, true, true);
    ABIn = s.BIn;
    ABEx = s.BEx;
    AAIn = s.AIn;
    AAEx = s.AEx;
}

// --- TBudget ----------------------------------------------------------------------

void TBudget::LoadFromDB()
{
    // Reloading drops the items held so far, so pointers to budgets taken earlier must not be used
    // after it.
    Clear();
    TGlobalObject &global = VtRequireGlobal(FGlobal);
    // Within a year the lowest id comes first, and GetYearBudget returns the first match, so after
    // a load that budget stands for its year.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM BudgetList ORDER BY BudgetYear DESC,BudgetID"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TBudgetItem>();
        item->SetID(NullToInt(q->Value(QStringLiteral("BudgetID"))));
        item->SetName(NullToStr(q->Value(QStringLiteral("BudgetName"))));
        item->SetCurrID(NullToInt(q->Value(QStringLiteral("CurrID"))));
        item->SetBudgetYear(NullToInt(q->Value(QStringLiteral("BudgetYear"))));
        item->SetFromDate(NullToDate(q->Value(QStringLiteral("FromDate"))));
        item->SetEndDate(NullToDate(q->Value(QStringLiteral("EndDate"))));
        // Set directly, because SetBudgetWay would write the value straight back to the database.
        item->FBudgetWay = NullToInt(q->Value(QStringLiteral("BudgetWay")));
        item->SetAcctWay(NullToInt(q->Value(QStringLiteral("AcctWay"))));
        item->SetShowGroup(NullToBool(q->Value(QStringLiteral("ShowGroup"))));
        item->SetComment(NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    global.CloseSql(q);
}

TBudgetItem *TBudget::GetYearBudget(int AYear) const
{
    // Where several budgets share a year, the one nearest the start of the list is returned.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->BudgetYear() == AYear)
            return GetItem(i);
    return nullptr;
}

int TBudget::GetThisYearBudget() const
{
    // Goes by today's calendar year, and 0 means that there is no budget for it.
    const TBudgetItem *item = GetYearBudget(TDateTime::Today().Year());
    return item ? item->ID() : 0;
}

namespace {

// Each budget with a row for the category, as the budget list holds it.
// False when the book has no budget model to ask.
template <typename F>
bool ForBudgetsOf(TGlobalObject &global, int categoryId, F &&work)
{
    auto *budgets = dynamic_cast<TBudget *>(global.List(TGlobalList::BudgetList));
    if (!budgets)
        return false;
    // The ids are gathered and the query closed before any work is done, since the work changes
    // the very table being read.
    QList<int> ids;
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT DISTINCT BudgetID FROM BudgetItem WHERE CategoryID=:C"),
                                   QVariantList{categoryId});
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Fields(0).Value());
    global.CloseSql(q);
    // An id without a loaded budget is passed over, and the result is still true: it tells that
    // the model was there, not that something was changed.
    for (int id : ids)
        if (auto *budget = dynamic_cast<TBudgetItem *>(budgets->FindItemID(id)))
            work(*budget);
    return true;
}

} // namespace

void VtBudgetsFollowMove(TGlobalObject &global, int categoryId, int oldParentId, int newParentId)
{
    // The result is not needed here: without a budget model the rows are simply left as they are.
    ForBudgetsOf(global, categoryId, [&](TBudgetItem &budget) { budget.FollowMove(categoryId, oldParentId, newParentId); });
}

void VtBudgetsFollowMerge(TGlobalObject &global, int sourceId, int targetId)
{
    // Without a model the amounts cannot be moved over, so the source's rows are dropped.
    if (!ForBudgetsOf(global, sourceId, [&](TBudgetItem &budget) { budget.FollowMerge(sourceId, targetId); }))
        global.ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE CategoryID=:C"), QVariantList{sourceId});
    // A row of no budget at all counts nowhere: it goes as it always did.
    global.ExecSql(QStringLiteral("DELETE FROM BudgetItem WHERE CategoryID=:C AND BudgetID NOT IN (SELECT BudgetID FROM "
                                  "BudgetList)"),
                   QVariantList{sourceId});
}

void VtBudgetsToNewBase(TGlobalObject &global, int oldBase, int newBase, double oldBaseRate)
{
    QStringList columns = VtBudgetAmountColumns();
    // Amount is converted along with the twenty derived columns. It is put in front, so the read
    // and the update both have it first.
    columns.prepend(QStringLiteral("Amount"));
    struct TRow
    {
        int id;
        QVariantList values;
    };
    // The converted rows are held in memory, so the updates start only after the query is closed.
    std::vector<TRow> rows;
    {
        QString select;
        for (const QString &c : columns)
            select += QStringLiteral(",I.") + c;
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT I.ID") + select
                                           + QStringLiteral(" FROM BudgetItem I,BudgetList L WHERE I.BudgetID=L.BudgetID "
                                                            "AND L.CurrID=:CurrID"),
                                       QVariantList{oldBase});
        for (q->First(); !q->Eof(); q->Next()) {
            TRow row{NullToInt(q->Fields(0).Value()), {}};
            // Field 0 is the row's ID, so the amounts start at field 1.
            for (int i = 0; i < columns.size(); ++i)
                row.values << ToVariant(TCurrency::ConvertAtRate(NullToCurr(q->Fields(i + 1).Value()), oldBaseRate));
            rows.push_back(row);
        }
        global.CloseSql(q);
    }
    QString sets;
    for (const QString &c : columns)
        sets += (sets.isEmpty() ? QString() : QStringLiteral(",")) + c + QStringLiteral("=:") + c;
    for (TRow &row : rows) {
        // The ID goes behind the amounts to match the WHERE at the end of the statement.
        row.values << row.id;
        global.ExecSql(QStringLiteral("UPDATE BudgetItem SET ") + sets + QStringLiteral(" WHERE ID=:ID"), row.values);
    }
    // This has to come after the rows are read, because they are picked by their budget still
    // being in the old base. Budgets kept in another currency are not touched.
    global.ExecSql(QStringLiteral("UPDATE BudgetList SET CurrID=:NewBase WHERE CurrID=:OldBase"),
                   QVariantList{newBase, oldBase});
    auto *budgets = dynamic_cast<TBudget *>(global.List(TGlobalList::BudgetList));
    for (int i = 0; budgets && i < budgets->Count(); ++i) {
        TBudgetItem *budget = budgets->GetItem(i);
        // A list that is first loaded by the call above reads the new base from the table already,
        // and its items are skipped here.
        if (budget->CurrID() != oldBase)
            continue;
        budget->SetCurrID(newBase);
        // The table rolls back by itself but the loaded budget does not, so it is given its old
        // currency when the transaction fails. The life token keeps the callback from touching a
        // budget that has been freed meanwhile.
        if (global.InTrans())
            global.OnTransEnd([budget, oldBase, life = budget->LifeToken()](bool committed) {
                if (!committed && !life.expired())
                    budget->SetCurrID(oldBase);
            });
    }
}

Money VtBudgetCategoryMonth(TGlobalObject &global, int categoryId, int month)
{
    // Keeps the month within the columns that exist before it is made part of the statement.
    if (month < 1 || month > 12)
        return Money();
    auto *budgets = dynamic_cast<TBudget *>(global.List(TGlobalList::BudgetList));
    const int budgetId = budgets ? budgets->GetThisYearBudget() : 0;
    if (budgetId == 0)
        return Money();
    // Read from the stored row of this year's budget and returned as a magnitude, so income and
    // expense categories both show a positive figure. A parent's figure includes its children.
    return NullToCurr(global.SqlOneValue(QStringLiteral("SELECT Month") + QString::number(month)
                                             + QStringLiteral(" FROM BudgetItem WHERE BudgetID=:BudgetID AND "
                                                              "CategoryID=:CategoryID"),
                                         QVariantList{budgetId, categoryId}))
        .Abs();
}
