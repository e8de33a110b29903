/*
 * Sets a year's budget against the actual income and expense of each category, by month, quarter
 * or half-year, as a grid and a chart. GetSqlTemplate joins budget items to summed ledger lines;
 * ShowGrid finds the year's budget, lays out the columns and writes the rows, while WriteBudgetRow
 * adds the top categories into InSum and ExSum. ShowChart draws those sums for the two totals, or
 * runs the statement again for a single category. FBudgetID, FShownView and the two sums are left
 * behind by ShowGrid, so the totals in the chart are those of the last table built.
 */
#include "ReportBudgetInexFrm.h"

#include "VtChart.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtGridFrozen.h"
#include "VtTheme.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

constexpr int colID = 0;
constexpr int colName = 1;
// Group k fills the columns from 2 + 3k to 4 + 3k with budget, actual and difference; in the month
// view March is k = 2, columns 8 to 10.
constexpr int colFirstGroup = 2;
// The chart's drop-down: its two totals; any other tag is a category.
constexpr int kAllIncome = 0;
// These two share one number space with the category ids used as tags, and ShowChart tests for
// them first, so a category with either id could not be drawn by itself.
constexpr int kAllExpense = 1;

// The budget columns of a statement row, by name (absolute values).
Money Field(TVtQuery &AQuery, const QString &AName)
{
    // The statement's left join leaves the actual columns null for a category without ledger lines
    // in the year, hence the null-aware conversion.
    return NullToCurr(AQuery.Value(AName));
}

// Both ends count: 4 and 6 add M4, M5 and M6.
Money SumOfMonths(TVtQuery &AQuery, int AFirst, int ALast)
{
    Money sum;
    for (int m = AFirst; m <= ALast; ++m)
        sum += Field(AQuery, QStringLiteral("M%1").arg(m));
    return sum;
}

// The number of labels matters as much as their text: SetColumns makes one column group per label,
// and ShowChart takes the number of points of a total from it.
QStringList PeriodLabels(TReportBudgetInexPage::TBudgetView AView)
{
    QStringList labels;
    switch (AView) {
    case TReportBudgetInexPage::bvMonth:
        for (int m = 1; m <= 12; ++m)
            labels << QStringLiteral("%1月份").arg(m);
        break;
    case TReportBudgetInexPage::bvQuarter:
        for (int q = 1; q <= 4; ++q)
            labels << QStringLiteral("%1季度").arg(q);
        break;
    case TReportBudgetInexPage::bvHalfYear:
        labels << QStringLiteral("上半年") << QStringLiteral("下半年");
        break;
    }
    return labels;
}

// The labels of the chart's points.
QStringList PointLabels(TReportBudgetInexPage::TBudgetView AView)
{
    // Must give as many labels as PeriodLabels does for the same view; just the month text is
    // shorter.
    QStringList labels;
    if (AView == TReportBudgetInexPage::bvMonth) {
        for (int m = 1; m <= 12; ++m)
            labels << QStringLiteral("%1月").arg(m);
    } else {
        labels = PeriodLabels(AView);
    }
    return labels;
}

} // namespace

TReportBudgetInexPage::TReportBudgetInexPage(QWidget *parent) : TInexReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("预算与实际收支对比"));
    AddSheetButtons();

    auto *yearLabel = new QLabel(QStringLiteral("统计年度："), OptionStrip());
    vclyear = new QSpinBox(OptionStrip());
    vclyear->setObjectName(QStringLiteral("vclyear"));
    vclyear->setRange(1900, 2999);
    // A starting value that InitializeVcl replaces when it is given a year or finds a budget.
    vclyear->setValue(TDateTime::Today().Year());
    yearLabel->setBuddy(vclyear);
    OptionLayout()->addWidget(yearLabel);
    OptionLayout()->addWidget(vclyear);
    OptionLayout()->addStretch(1);
    vclredo->setText(QStringLiteral("显示报表"));

    // The callback does nothing with the choice. ShowGrid asks View() when it runs, so until then
    // the table keeps the layout recorded in FShownView.
    AddRadioGroup(QStringLiteral("查看方式"),
                  {{&vclmonthgroup, "vclmonthgroup", "按月查看", bvMonth},
                   {&vclQuartergroup, "vclQuartergroup", "按季查看", bvQuarter},
                   {&vclhalfyeargroup, "vclhalfyeargroup", "按半年查看", bvHalfYear}},
                  [](int) {});
    NoteCurrentRates();
    AddTaskGroup(QStringLiteral("报表选项"));
    vclsubcategory = new QCheckBox(QStringLiteral("显示二级收支"));
    vclsubcategory->setObjectName(QStringLiteral("vclsubcategory"));
    vclsubcategory->setChecked(true);
    AddTask(vclsubcategory);

    GridReport->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridReport->SetEmptyText(QStringLiteral("选好统计年度后按“显示报表”；还没有预算的年度请先在“预算”中建立预算"));
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportBudgetInexPage::gridreportDblClickCell);
    VtOnGridEnter(GridReport, this, [this] { gridreportDblClickCell(GridReport->Row(), GridReport->Col()); });

    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewChartPanel(tstchart, QStringLiteral("chartbudget"), QStringLiteral("预算与实际对比图"),
                                          new QChart(), QStringLiteral("simprintincome"));
    chartbudget = panel.View;
    simincomeexpenselist = AddChartMenu(panel, QStringLiteral("simincomeexpenselist"), QStringLiteral("所有支出"));
    // The vtTag property carries the choice that ShowChart reads, so it has to agree with the
    // caption set above.
    simincomeexpenselist->setProperty("vtTag", kAllExpense);
    charts->addWidget(panel.Panel, 1);
}

TReportBudgetInexPage::~TReportBudgetInexPage() = default;

void TReportBudgetInexPage::InitializeVcl()
{
    TInexReportForm::InitializeVcl();
    FirstVcl();
    // A tag from 1991 to 2049 is taken as the year to show and ends the search; with any other
    // value the latest budget year is looked up.
    const int tag = BusinessTag();
    if (tag >= 1991 && tag <= 2049) {
        vclyear->setValue(tag);
        return;
    }
    // MAX over an empty table yields null rather than no row; the spin then keeps the year it has.
    const QVariant latest = VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT MAX(BudgetYear) FROM BudgetList"));
    if (!latest.isNull())
        vclyear->setValue(NullToInt(latest));
}

TReportBudgetInexPage::TBudgetView TReportBudgetInexPage::View() const
{
    if (vclQuartergroup->isChecked())
        return bvQuarter;
    if (vclhalfyeargroup->isChecked())
        return bvHalfYear;
    // Months are also the answer when none of the three buttons is checked.
    return bvMonth;
}

// Budget months are calendar months, whatever the fiscal year.
TDateTime TReportBudgetInexPage::FirstDay() const
{
    return TDateTime::Encode(vclyear->value(), 1, 1);
}

TDateTime TReportBudgetInexPage::LastDay() const
{
    return TDateTime::Encode(vclyear->value(), 12, 31);
}

TReportSql TReportBudgetInexPage::GetSqlTemplate()
{
    // The budget rows first: their placeholder is the statement's first
    // value, which BudgetSql sets to the budget of the build.
    QString budgetCols;
    // Each budget column keeps its own name as alias, so the fill methods can read it as Month3 or
    // Quarter1. ABS drops the stored sign, which lets income and expense both be compared as plain
    // sizes.
    const auto absCol = [&budgetCols](const QString &AName) {
        budgetCols += QStringLiteral(",ABS(B.%1) AS %1").arg(AName);
    };
    for (int m = 1; m <= 12; ++m)
        absCol(QStringLiteral("Month%1").arg(m));
    for (int q = 1; q <= 4; ++q)
        absCol(QStringLiteral("Quarter%1").arg(q));
    absCol(QStringLiteral("HalfYear1"));
    absCol(QStringLiteral("HalfYear2"));
    absCol(QStringLiteral("YearSum"));
    absCol(QStringLiteral("MonthAvg"));
    TReportSql s(QStringLiteral("SELECT  *  FROM (SELECT A.ParentID,A.CateGoryName,A.CategoryType,A.ListOrder,"
                                "   B.CategoryID,ABS(B.Amount) AS Amount,B.Period")
                 + budgetCols
                 + QStringLiteral("   FROM InexCategory A,BudgetItem B   WHERE A.CateGoryID=B.CateGoryID AND "
                                  "A.CategoryID>0  AND B.BudgetID="));
    s.Bind(0);
    // Budget items lead the join: a category with a budget but no ledger lines still gets a row,
    // while one with lines but no budget item does not appear.
    s += QStringLiteral(") AS Y   LEFT JOIN ");

    // The actual amounts: a sub-category's lines count for its parent too,
    // each net as the budget page counts it (a refund lowers its expense).
    const QString amount = SqlCaseWhen(QStringLiteral("B.CategoryType=0"), QStringLiteral("C.Price*(A.Credit-A.Debit)"),
                                       QStringLiteral("C.Price*(A.Debit-A.Credit)"));
    // Shared by both halves of the union below. It ends in AND, so each half has to go on with a
    // condition.
    const QString from = QStringLiteral("   FROM TranBill A,InexCategory B,ObjeList C,TranDetail D"
                                        "   WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND");
    QString months;
    // The inner query returns one row per item and month, where the row for March has its sum in
    // Y3 and 0 in the other eleven. Summing each Y column folds these rows into a single one per
    // item.
    for (int m = 1; m <= 12; ++m)
        months += (m > 1 ? QStringLiteral(",") : QString()) + QStringLiteral("SUM(M.Y%1) AS M%1").arg(m);
    // Quarters, half-years and the year are added up from the twelve months, so one statement
    // serves all three views.
    s += QStringLiteral("(SELECT P.ItemID,P.M1,P.M2,P.M3,P.M4,P.M5,P.M6,P.M7,P.M8,P.M9,P.M10,P.M11,P.M12,"
                        "  (P.M1+P.M2+P.M3) AS Q1,(P.M4+P.M5+P.M6) AS Q2,(P.M7+P.M8+P.M9) AS Q3,(P.M10+P.M11+P.M12) "
                        " AS Q4,  (P.M1+P.M2+P.M3+P.M4+P.M5+P.M6) AS HY1,(P.M7+P.M8+P.M9+P.M10+P.M11+P.M12) AS HY2,"
                        "  (P.M1+P.M2+P.M3+P.M4+P.M5+P.M6+P.M7+P.M8+P.M9+P.M10+P.M11+P.M12) AS TotalYear FROM "
                        "(SELECT M.ItemID,")
         + months
         + QStringLiteral(" FROM (SELECT H.ItemID,strftime('%Y',H.TranDate) AS TYear,"
                          "strftime('%m',H.TranDate) AS TMonth,SUM(Amount) AS Amount");
    // The range is one calendar year, so the month text alone places a line.
    for (int m = 1; m <= 12; ++m) {
        s += QStringLiteral(",CASE WHEN strftime('%m',H.TranDate)=");
        // Two digits, because strftime gives 03 for March; a bare 3 would match no line. The
        // twelve texts are bound in month order, after the budget id.
        s.Bind(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        s += QStringLiteral(" THEN SUM(AMount) ELSE 0 END AS Y%1").arg(m);
    }
    // The first half books a line under the parent of its category, the second under the category
    // itself: 50 spent in a sub-category counts 50 in its own row and 50 in its parent's. UNION
    // ALL is needed because a plain UNION would merge two lines of equal date, currency and amount
    // into one. Each half has its own %s, so a condition has to reach both.
    s += QStringLiteral(" FROM (SELECT B.ParentID AS ItemID,A.TranDate,A.CurrID,") + amount + QStringLiteral(" AS Amount")
         + from + QStringLiteral("   A.DetailID=D.DetailID AND A.AcctID>0 AND B.ParentID>0  %s")
         + QStringLiteral(" UNION ALL   SELECT B.CategoryID AS ItemID,A.TranDate,A.CurrID,") + amount
         + QStringLiteral(" AS Amount") + from + QStringLiteral("   A.DetailID=D.DetailID AND A.AcctID>0  %s) AS H")
         + QStringLiteral(" GROUP BY H.ItemID,strftime('%Y',H.TranDate),strftime('%m',H.TranDate)) AS M"
                          " GROUP BY M.ItemID) AS P,   InexCategory R  WHERE P.ItemID=R.CategoryID)  AS X"
                          "   ON  X.ItemID=Y.CategoryID  Order By  Y.CategoryType,Y.ListOrder");
    return s;
}

void TReportBudgetInexPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), FirstDay(), LastDay());
}

void TReportBudgetInexPage::GetFilterStr(TReportSql &AStr)
{
    // The statement joins A.AcctID to the category id, so the category is filtered on that column
    // and the account on A.RelateAcct.
    AStr = VtInexReportFilter(this, FirstDay(), LastDay(), QStringLiteral("A.RelateAcct"), QStringLiteral("A.AcctID"));
}

void TReportBudgetInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    // Hidden but still filled, as a double click finds the row's category through it.
    AddHideCol(colID);
}

TReportSql TReportBudgetInexPage::BudgetSql() const
{
    // Works on a copy, so ReportSql keeps its placeholder and the same build can serve another
    // budget. Before the first build there are no values, and writing to index 0 would be out of
    // range.
    TReportSql s = ReportSql;
    if (!s.Values.isEmpty())
        s.Values[0] = FBudgetID;
    return s;
}

// Rebuilds the whole layout from the period names. The whole year and the monthly average are
// added as two more groups, so quarters give 4 + 2 = 6 groups and 2 + 18 = 20 columns.
void TReportBudgetInexPage::SetColumns(const QStringList &APeriods)
{
    VtGrid *g = GridReport;
    // Releases the columns frozen by the previous build before their number changes; ShowGrid
    // freezes two again at its end.
    VtFreezeLeadingColumns(g, 0);
    g->ClearRows();
    QStringList headers{QStringLiteral("收支代码"), QStringLiteral("收支项目")};
    QList<TVtHeaderBand> bands;
    QStringList periods = APeriods;
    periods << QStringLiteral("全年") << QStringLiteral("月均");
    for (int k = 0; k < periods.size(); ++k) {
        headers << QStringLiteral("预算") << QStringLiteral("实际") << QStringLiteral("差额");
        // A band is described by column names, from bk to dk. The names are given in the loop
        // further down, which is why the bands are set last.
        bands << TVtHeaderBand{QStringLiteral("b%1").arg(k), QStringLiteral("d%1").arg(k), periods.at(k)};
    }
    g->SetColCount(int(headers.size()));
    g->SetHeaders(headers);
    g->SetColumnName(colID, QStringLiteral("id"));
    g->SetColumnName(colName, QStringLiteral("name"));
    for (int k = 0; k < periods.size(); ++k) {
        const int c = colFirstGroup + 3 * k;
        g->SetColumnName(c, QStringLiteral("b%1").arg(k));
        g->SetColumnName(c + 1, QStringLiteral("a%1").arg(k));
        g->SetColumnName(c + 2, QStringLiteral("d%1").arg(k));
    }
    g->SetColWidths(colID, 0);
    g->SetColWidths(colName, 120);
    for (int c = colFirstGroup; c < g->ColCount(); ++c) {
        g->SetColWidths(c, 65);
        g->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A column without a header item returns null and is passed over.
    for (int c = colName; c < g->ColCount(); ++c)
        if (QTableWidgetItem *h = g->horizontalHeaderItem(c)) {
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
        }
    VtSetHeaderBands(g, bands);
}

void TReportBudgetInexPage::SetMonthColumns()
{
    SetColumns(PeriodLabels(bvMonth));
}

void TReportBudgetInexPage::SetQuarterColumns()
{
    SetColumns(PeriodLabels(bvQuarter));
}

void TReportBudgetInexPage::SetHalfYearColumns()
{
    SetColumns(PeriodLabels(bvHalfYear));
}

// The order of steps matters: the budget id comes before BudgetSql, the cleared sums before the
// rows, and the columns before the cells. Income is written first, then its total, then expense
// with its total, and the difference last.
void TReportBudgetInexPage::ShowGrid()
{
    TGlobalObject *global = VtGlobalObject();
    const QVariant budget = global->SqlOneValue(
        QStringLiteral("SELECT BudgetID FROM BudgetList WHERE BudgetYear=:BudgetYear"), QVariantList{vclyear->value()});
    // Leaves before anything has been changed, so the earlier table, its sums and its budget id
    // stay in place behind the message.
    if (budget.isNull()) {
        ShowPlainMessage(QStringLiteral("您尚未建立预算！"));
        return;
    }
    FBudgetID = NullToInt(budget);
    // WriteBudgetRow adds to these, so without the reset a second build would show doubled totals.
    InSum.fill(Money());
    ExSum.fill(Money());
    lblreporttitle->setText(vclyear->text() + QStringLiteral("年度预算执行情况"));
    CenterTitle();

    VtGrid *g = GridReport;
    g->setUpdatesEnabled(false);
    // Recorded once for the whole build: FillRow and later ShowChart have to read the layout the
    // columns were made for, even if another view is chosen meanwhile.
    FShownView = View();
    switch (FShownView) {
    case bvMonth:
        SetMonthColumns();
        break;
    case bvQuarter:
        SetQuarterColumns();
        break;
    case bvHalfYear:
        SetHalfYearColumns();
        break;
    }
    const int inexLow = global->Code().SC_InExLow();
    const bool subs = vclsubcategory->isChecked();
    const TReportSql sql = BudgetSql();
    TVtQueryPtr q = global->OpenSql(sql.Text, sql.Values);
    int row = 0;
    // Called once per category type on the same open query; First() rewinds it, which spares a
    // second run of the statement.
    const auto pass = [&](int AType) {
        for (q->First(); !q->Eof(); q->Next()) {
            if (NullToInt(q->Value(QStringLiteral("CategoryType"))) != AType)
                continue;
            // A parent id below the lowest category id marks a top category.
            const bool top = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
            // Leaving sub-categories out does not change the totals, since WriteBudgetRow adds the
            // top rows alone.
            if (!top && !subs)
                continue;
            // Row 0 is the header, so the counter moves on before the row is written and the grid
            // is one row longer than the counter.
            ++row;
            g->SetRowCount(row + 1);
            FillRow(*q, row);
        }
    };
    pass(0);
    ++row;
    g->SetRowCount(row + 1);
    // InSum is complete only after the income pass, so the total cannot be written earlier.
    FillTotalRow(row, QStringLiteral("收入合计"), InSum);
    pass(1);
    global->CloseSql(q);
    ++row;
    g->SetRowCount(row + 1);
    FillTotalRow(row, QStringLiteral("支出合计"), ExSum);
    // Taken column by column, differences included. Income of 1000 budgeted and 1200 actual
    // against expense of 800 and 900 gives 200, 300 and 100, so the third figure is still actual
    // less budget.
    std::array<Money, kMaxCols> margin{};
    for (int c = 0; c < kMaxCols; ++c)
        margin[size_t(c)] = InSum[size_t(c)] - ExSum[size_t(c)];
    ++row;
    g->SetRowCount(row + 1);
    FillTotalRow(row, QStringLiteral("收支差额"), margin);
    // one empty row closes the table
    g->SetRowCount(row + 2);
    // The designed width, or what the largest amount of a column needs.
    for (int c = colFirstGroup; c < g->ColCount(); ++c) {
        // Fitting to the contents may leave a column narrower than designed, so 65 is the floor:
        // 48 becomes 65, while 90 stays.
        g->resizeColumnToContents(c);
        g->SetColWidths(c, std::max(65, g->ColWidths(c)));
    }
    // Id and name stay in view while the periods scroll.
    VtFreezeLeadingColumns(g, 2);
    InitHideCols();
    g->setUpdatesEnabled(true);
}

void TReportBudgetInexPage::FillTotalRow(int ARow, const QString &ACaption, const std::array<Money, kMaxCols> &ASums)
{
    VtGrid *g = GridReport;
    AssignCells(colName, ARow, ACaption);
    g->SetCellBold(colName, ARow, true);
    // The second bound keeps the index inside the sums array should the grid have more columns
    // than it holds.
    for (int c = colFirstGroup; c < g->ColCount() && c < kMaxCols; ++c) {
        // a zero total shows blank, like every other cell of the page
        AssignCells(c, ARow, ASums[size_t(c)]);
        g->SetCellBold(c, ARow, true);
    }
}

void TReportBudgetInexPage::FillRow(TVtQuery &AFields, int ARow)
{
    // Goes by FShownView and not by the radio buttons, so the groups match the columns already
    // laid out.
    switch (FShownView) {
    case bvMonth:
        FillMonthRow(AFields, ARow);
        break;
    case bvQuarter:
        FillQuarterRow(AFields, ARow);
        break;
    case bvHalfYear:
        FillHalfYearRow(AFields, ARow);
        break;
    }
}

namespace {

// One period group: the budget field and the actual amount.
struct TBudgetGroup
{
    Money Budget;
    Money Actual;
};

} // namespace

// Writes one category row from its groups and, for a top category, adds the cells to the sums of
// its type. The groups must come in the order of SetColumns: the periods, the whole year, the
// monthly average.
static void WriteBudgetRow(TReportBudgetInexPage *APage, TVtQuery &AFields, int ARow,
                           const QList<TBudgetGroup> &AGroups)
{
    TGlobalObject *global = VtGlobalObject();
    const bool top = AFields.Value(QStringLiteral("ParentID")).toLongLong() < global->Code().SC_InExLow();
    const bool income = NullToInt(AFields.Value(QStringLiteral("CategoryType"))) == 0;
    // ItemID comes from the actual side of the join, so it is null for a category without lines in
    // the year.
    APage->AssignCells(colID, ARow, NullToStr(AFields.Value(QStringLiteral("ItemID"))));
    APage->AssignCells(colName, ARow,
                       (top ? QStringLiteral("  ") : QStringLiteral("      "))
                           + NullToStr(AFields.Value(QStringLiteral("CategoryName"))));
    // Names keep the text colour: on screens colour says below zero or gain
    // and loss, never income or expense.
    std::array<Money, TReportBudgetInexPage::kMaxCols> &sums = income ? APage->InSum : APage->ExSum;
    // Only top categories enter the sums, because their actual amounts already contain those of
    // their sub-categories; adding both would count the same line twice. The sums use the grid's
    // own column numbers, which lets FillTotalRow copy them straight across.
    for (int k = 0; k < AGroups.size(); ++k) {
        const int c = colFirstGroup + 3 * k;
        const TBudgetGroup &group = AGroups.at(k);
        // Actual less budget for both types: 500 budgeted and 620 spent show 120, so a positive
        // figure means over budget for an expense and above plan for income.
        const Money values[3] = {group.Budget, group.Actual, group.Actual - group.Budget};
        for (int i = 0; i < 3; ++i) {
            APage->AssignCells(c + i, ARow, values[i]);
            // The totals add what the cells show: cents.
            if (top && c + i < TReportBudgetInexPage::kMaxCols)
                sums[size_t(c + i)] += RoundToCents(values[i]);
        }
    }
}

void TReportBudgetInexPage::FillMonthRow(TVtQuery &AFields, int ARow)
{
    QList<TBudgetGroup> groups;
    for (int m = 1; m <= 12; ++m)
        groups << TBudgetGroup{Field(AFields, QStringLiteral("Month%1").arg(m)), SumOfMonths(AFields, m, m)};
    const Money year = Field(AFields, QStringLiteral("TotalYear"));
    groups << TBudgetGroup{Field(AFields, QStringLiteral("YearSum")), year};
    // Divided by twelve even when the year is still running: 6000 so far shows as 500 a month.
    groups << TBudgetGroup{Field(AFields, QStringLiteral("MonthAvg")), year / Money::FromUnits(12)};
    WriteBudgetRow(this, AFields, ARow, groups);
}

void TReportBudgetInexPage::FillQuarterRow(TVtQuery &AFields, int ARow)
{
    QList<TBudgetGroup> groups;
    // Quarter q covers the months from 3q - 2 to 3q, so q = 2 adds M4 to M6.
    for (int q = 1; q <= 4; ++q)
        groups << TBudgetGroup{Field(AFields, QStringLiteral("Quarter%1").arg(q)),
                               SumOfMonths(AFields, 3 * q - 2, 3 * q)};
    const Money year = Field(AFields, QStringLiteral("TotalYear"));
    groups << TBudgetGroup{Field(AFields, QStringLiteral("YearSum")), year};
    groups << TBudgetGroup{Field(AFields, QStringLiteral("MonthAvg")), year / Money::FromUnits(12)};
    WriteBudgetRow(this, AFields, ARow, groups);
}

void TReportBudgetInexPage::FillHalfYearRow(TVtQuery &AFields, int ARow)
{
    QList<TBudgetGroup> groups;
    // Half-year h covers the months from 6h - 5 to 6h: 1 to 6, then 7 to 12.
    for (int h = 1; h <= 2; ++h)
        groups << TBudgetGroup{Field(AFields, QStringLiteral("HalfYear%1").arg(h)),
                               SumOfMonths(AFields, 6 * h - 5, 6 * h)};
    const Money year = Field(AFields, QStringLiteral("TotalYear"));
    groups << TBudgetGroup{Field(AFields, QStringLiteral("YearSum")), year};
    groups << TBudgetGroup{Field(AFields, QStringLiteral("MonthAvg")), year / Money::FromUnits(12)};
    WriteBudgetRow(this, AFields, ARow, groups);
}

void TReportBudgetInexPage::btntabmasterClick()
{
    // The sheet shows even when building the chart fails; the error itself
    // reaches the user like every other report error.
    ShowChartSheet();
    btntabmaster->setChecked(true);
    // Comes before ShowChart because it sets the choice back to all expense, which the drawing
    // then reads.
    FillChartItems();
    ShowChart();
}

void TReportBudgetInexPage::FillChartItems()
{
    QList<QPair<QString, int>> items{{QStringLiteral("所有收入"), kAllIncome}, {QStringLiteral("所有支出"), kAllExpense}};
    const TReportSql sql = BudgetSql();
    TGlobalObject *global = VtGlobalObject();
    // Before a statement has been built the menu offers just the two totals.
    if (!sql.Text.isEmpty()) {
        TVtQueryPtr q = global->OpenSql(sql.Text, sql.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = NullToStr(q->Value(QStringLiteral("CategoryName")));
            const bool sub = NullToInt(q->Value(QStringLiteral("ParentID"))) > 0;
            // The category id becomes the item's tag, which ShowChart compares with the rows of
            // the statement.
            items << qMakePair(sub ? QStringLiteral("  -") + name : name, NullToInt(q->Value(QStringLiteral("CategoryID"))));
        }
        global->CloseSql(q);
    }
    FillChartMenu(simincomeexpenselist, QStringLiteral("selectincomeitem"), items, [this] { ShowChart(); });
    // All expense is the chart's first sight.
    simincomeexpenselist->setText(QStringLiteral("所有支出"));
    // Caption, tag and check marks are three separate records of one choice, so all of them are
    // set here.
    simincomeexpenselist->setProperty("vtTag", kAllExpense);
    for (QAction *a : simincomeexpenselist->menu()->actions())
        a->setChecked(a->data().toInt() == kAllExpense);
}

// Gathers one budget and one actual value per period and draws them as two lines. A total comes
// from the sums of the last table, a category from a fresh run of the statement.
void TReportBudgetInexPage::ShowChart()
{
    QChart *chart = chartbudget->chart();
    // Series and axes of the last drawing go.
    ResetChart(chart);
    const int tag = simincomeexpenselist->property("vtTag").toInt();
    QList<Money> budget;
    QList<Money> actual;
    // For a single category the view checked at this moment counts, even if the table was built in
    // another, as the statement carries the figures of all three.
    TBudgetView view = View();
    if (tag == kAllIncome || tag == kAllExpense) {
        // The totals of the last build, in the layout they were built in.
        view = FShownView;
        const std::array<Money, kMaxCols> &sums = tag == kAllIncome ? InSum : ExSum;
        const int periods = int(PeriodLabels(view).size());
        for (int k = 0; k < periods; ++k) {
            // The same column arithmetic as in the grid: budget at 2 + 3k, actual one further.
            // Stopping at the number of periods leaves out the year and average groups, which
            // would dwarf or blur the line.
            budget << sums[size_t(colFirstGroup + 3 * k)];
            actual << sums[size_t(colFirstGroup + 1 + 3 * k)];
        }
    } else {
        const TReportSql sql = BudgetSql();
        if (sql.Text.isEmpty())
            return;
        TGlobalObject *global = VtGlobalObject();
        TVtQueryPtr q = global->OpenSql(sql.Text, sql.Values);
        for (q->First(); !q->Eof(); q->Next()) {
            if (NullToInt(q->Value(QStringLiteral("CategoryID"))) != tag)
                continue;
            // Reads numbered fields in pairs, such as Quarter1 with Q1, up to the count given.
            const auto read = [&](const QString &ABudget, const QString &AActual, int ACount) {
                for (int n = 1; n <= ACount; ++n) {
                    budget << Field(*q, ABudget + QString::number(n));
                    actual << Field(*q, AActual + QString::number(n));
                }
            };
            if (view == bvMonth)
                read(QStringLiteral("Month"), QStringLiteral("M"), 12);
            else if (view == bvQuarter)
                read(QStringLiteral("Quarter"), QStringLiteral("Q"), 4);
            else
                read(QStringLiteral("HalfYear"), QStringLiteral("HY"), 2);
            // The category's row has been read, so the rest is skipped; the query is still closed
            // below. If no row matches, both lists stay empty and the lines have no points.
            break;
        }
        global->CloseSql(q);
    }
    // Taken after the view is settled, so that the labels match the points in number.
    const QStringList labels = PointLabels(view);
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(labels);
    auto *axisY = new QValueAxis(chart);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    const auto addLine = [&](const QString &AName, const QList<Money> &AValues) {
        auto *line = new QLineSeries(chart);
        line->setName(AName);
        line->setPointsVisible(true);
        line->setPointLabelsVisible(true);
        line->setPointLabelsFormat(QStringLiteral("@yPoint"));
        for (int i = 0; i < AValues.size(); ++i) {
            const double v = AValues.at(i).ToDouble();
            // Point i lies over category i of the axis, both counting from 0.
            line->append(i, v);
        }
        // Added to the chart first, since attachAxis needs the series and the axis in the same
        // chart.
        chart->addSeries(line);
        line->attachAxis(axisX);
        line->attachAxis(axisY);
    };
    addLine(QStringLiteral("预算"), budget);
    addLine(QStringLiteral("实际"), actual);
    chart->legend()->setVisible(true);
    // The value axis in 1-2-5 steps with room for the point labels, the
    // house colours, "暂无数据" for a year without figures.
    VtFinishChart(chart);
}

void TReportBudgetInexPage::gridreportDblClickCell(int ARow, int)
{
    // The whole year's lines of the category, under the filter in force.
    ShowCategoryRowLines(ARow, colID);
}
