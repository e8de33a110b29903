/*
 * Sums income and expense per category over a date range and shows the result as a table or as two
 * pies. SqlText returns a row per category in which a parent's total already contains its
 * children's, so the grand totals add up first-level rows only. ShowGrid and ShowChart each run
 * the statement and refill the shared InSum, ExSum, InCount and ExCount from zero, so neither
 * needs the other to have run. ShowMarginRow reads these sums and has to follow them.
 */
#include "ReportMasterInexFrm.h"

#include "ModalFrm.h"
#include "ReportOptionFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtEntryServices.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The grid's columns.
enum : int {
    colFlag,
    colName,
    colAmount,
    colCount,
    colPercent,
    colMonthAvg,
    colDayAvg,
    // The category's ItemID; the closing rows hold a marker here instead: 0 for the income total,
    // 1 for the expense total, 2 for the margin.
    colID,
    colType,
    colCount_
};

// A quotient of an amount, rounded to four decimals.
Money Divide(Money AValue, double ADivisor)
{
    // The divisor must not be 0; the callers test the day count, month count or total first. 1000
    // divided by 3 gives 333.3333.
    return Money::FromDouble(AValue.ToDouble() / ADivisor);
}

} // namespace

TReportMasterInexPage::TReportMasterInexPage(QWidget *parent) : TInexReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("收支统计表"));

    AddSheetButtons();

    // the option strip: range, dates, second level
    AddRangeEdits(QString(), cbxdateselect, vclfromdate, vclenddate);
    vclsubcategory = new QCheckBox(QStringLiteral("显示二级收支"), OptionStrip());
    vclsubcategory->setObjectName(QStringLiteral("vclsubcategory"));
    vclsubcategory->setChecked(true);
    OptionLayout()->addWidget(vclsubcategory);
    OptionLayout()->addStretch(1);

    // the task panel: nature of the figures
    AddNatureGroup();
    NoteCurrentRates();

    // the grid
    GridReport->SetColCount(colCount_);
    GridReport->SetHeaders({QString(), QStringLiteral("收支项目"), QStringLiteral("金额"), QStringLiteral("笔数"),
                            QStringLiteral("占比%"), QStringLiteral("月均"), QStringLiteral("日均"),
                            QStringLiteral("收支代码"), QStringLiteral("收支类型")});
    // wide enough for six-figure amounts with their decimals
    const int widths[] = {0, 180, 110, 60, 80, 100, 90, 0, 0};
    for (int c = 0; c < colCount_; ++c) {
        GridReport->SetColWidths(c, widths[c]);
        // Relies on the figure columns standing together in the enum, from colAmount to colDayAvg.
        if (c >= colAmount && c <= colDayAvg)
            GridReport->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportMasterInexPage::GridReportDblClickCell);

    // the chart sheet: two pies side by side
    auto *charts = new QHBoxLayout(tstchart);
    chartincome = NewPie(QStringLiteral("chartincome"), QStringLiteral("收入"), incomeseries, simprintincome,
                         QStringLiteral("simprintincome"));
    Chartexpense = NewPie(QStringLiteral("Chartexpense"), QStringLiteral("支出"), expenseseries, simprintexpense,
                          QStringLiteral("simprintexpense"));
    // The view's parent goes into the layout, not the view: adding the view itself would take it
    // out of the panel it was built in.
    charts->addWidget(chartincome->parentWidget());
    charts->addWidget(Chartexpense->parentWidget());
    SetEmptyNote(QStringLiteral("这段时间没有收支记录，请换一个时间段后按“刷新报表”"));
}

TReportMasterInexPage::~TReportMasterInexPage() = default;

// Returns the chart view and hands the series and the panel's button back through the reference
// parameters, so the members passed in are set by this call.
QChartView *TReportMasterInexPage::NewPie(const QString &AName, const QString &ATitle, QPieSeries *&ASeries,
                                          QToolButton *&APrint, const QString &APrintName)
{
    TInexChartPanel panel = NewPiePanel(tstchart, AName, ATitle, ASeries, APrintName);
    APrint = panel.Options;
    return panel.View;
}

// The range items and the dates are filled only when FirstVcl() is true; otherwise both stay as
// they are.
void TReportMasterInexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    FillDateRangeItems(cbxdateselect);
    FiscalYearOfToday(vclfromdate, vclenddate);
}

void TReportMasterInexPage::GetSqlText(QString &ASql)
{
    ASql = SqlText(true);
}

// Chooses the template by what the conditions read: if they need the detail, the statement is
// built with it, otherwise without.
TReportSql TReportMasterInexPage::GetSqlTemplateFor(const TReportSql &AConditions)
{
    return TReportSql(SqlText(VtReadsDetail(AConditions)));
}

// Both arms contain a "%s", and both need the same conditions, or a parent's total would no longer
// match its children's. A line counts for its own category and for the direct parent, no level
// higher.
QString TReportMasterInexPage::SqlText(bool ADetails) const
{
    // Each arm adds up the lines of a category (by its parent, then by
    // itself) per currency in the lines' own amounts; the price of each
    // currency then applies once per sum rather than once per line, and the
    // category's name and kind are looked up once per total.
    const QString amount = SqlCaseWhen(QStringLiteral("B.CategoryType=0"), QStringLiteral("A.Credit"),
                                       QStringLiteral("A.Debit"));
    const QString from = VtInexLinesFrom(ADetails);
    // With 100 booked on category 10 and 40 on its child 11, the first arm gives 40 for 10, the
    // second 100 for 10 and 40 for 11, and the outer sum makes 140 and 40. It has to be UNION ALL:
    // a plain UNION would merge two equal rows, such as one line of 50 on the parent and one of 50
    // on a child, and lose 50.
    return QStringLiteral(" SELECT G.ItemID,W.ParentID,W.CategoryType,W.InexAttr,W.CategoryName,G.TotalAmount,G.TotalCount  FROM")
           + QStringLiteral(" (SELECT E.ItemID,Sum(C.Price*E.Amount) AS TotalAmount,Sum(E.LineCount) AS TotalCount  FROM")
           + QStringLiteral(" (SELECT B.ParentID AS ItemID,A.CurrID,Sum(") + amount + QStringLiteral(") AS Amount,Count(*) AS LineCount")
           + from + QStringLiteral(" AND B.ParentID>0   %s GROUP BY B.ParentID,A.CurrID")
           + QStringLiteral(" UNION  ALL")
           + QStringLiteral(" SELECT B.CategoryID AS ItemID,A.CurrID,Sum(") + amount + QStringLiteral(") AS Amount,Count(*) AS LineCount")
           + from + QStringLiteral("   %s GROUP BY B.CategoryID,A.CurrID)")
           + QStringLiteral(" AS E,ObjeList C WHERE E.CurrID=C.ObjeID")
           + QStringLiteral(" GROUP BY  E.ItemID)   AS G,")
           + QStringLiteral(" InexCategory W WHERE G.ItemID=W.CategoryID ORDER  BY W.CategoryType,W.ListOrder");
}

// The conditions name the alias A, which both arms of the statement use for the ledger lines.
void TReportMasterInexPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
    AStr += NatureStr();
}

void TReportMasterInexPage::GetFilterStr(TReportSql &AStr)
{
    AStr = VtInexReportFilter(this, vclfromdate->Date(), vclenddate->Date());
}

void TReportMasterInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(colID);
    AddHideCol(colType);
}

// Both end days count: 1 to 31 January is 30 days apart and gives 31, and a single day gives 1.
int TReportMasterInexPage::GetDayCount() const
{
    return TVtDateTime::DaysBetween(vclfromdate->Date().DateOnly(), vclenddate->Date().DateOnly()) + 1;
}

// A fraction, not a count of calendar months: 31 days give about 1.02 and 365 days about 11.99, so
// a year's monthly average is slightly more than a twelfth of its total.
float TReportMasterInexPage::GetMonthCount() const
{
    return float(GetDayCount()) / 30.4375f;
}

// Needed before each run, because ShowGrid and ShowChart only add to these members; without it a
// refresh would double the totals.
void TReportMasterInexPage::ClearSums()
{
    InSum = Money();
    ExSum = Money();
    InCount = 0;
    ExCount = 0;
}

// Reads the whole result before writing a cell, because the row count and the percentages need the
// final totals.
void TReportMasterInexPage::ShowGrid()
{
    ClearSums();
    const int D = GetDayCount();
    const float M = GetMonthCount();
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();

    struct TRow
    {
        QString Name;
        Money Amount;
        int Count;
        int ID;
        int Type;
    };
    QList<TRow> income;
    QList<TRow> expense;
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        // A ParentID below SC_InExLow() marks a first-level category; from there on it is the ID
        // of a parent category.
        const bool firstLevel = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
        const int type = NullToInt(q->Value(QStringLiteral("CategoryType")));
        const Money amount = NullToCurr(q->Value(QStringLiteral("TotalAmount")));
        const int count = NullToInt(q->Value(QStringLiteral("TotalCount")));
        // Second-level amounts are already inside their parent's; adding them here would count
        // them twice. The totals are therefore the same whether or not the second level is shown.
        if (firstLevel) {
            if (type == 0) {
                InSum += amount;
                InCount += count;
            } else {
                ExSum += amount;
                ExCount += count;
            }
        }
        if (!firstLevel && !vclsubcategory->isChecked())
            continue;
        TRow row{(firstLevel ? QString() : QStringLiteral("    ")) + NullToStr(q->Value(QStringLiteral("CategoryName"))),
                 amount, count, NullToInt(q->Value(QStringLiteral("ItemID"))), type};
        (type == 0 ? income : expense) << row;
    }
    VtGlobalObject()->CloseSql(q);

    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    // Four rows besides the categories: the header, two totals and the margin. Three income and
    // five expense rows make 12, with the margin in row 11.
    GridReport->SetRowCount(income.size() + expense.size() + 4);
    auto writeFigures = [&](int r, Money amount, int count) {
        AssignCells(colAmount, r, amount);
        AssignCells(colCount, r, count);
        if (M != 0)
            AssignCells(colMonthAvg, r, Divide(amount, double(M)));
        if (D != 0)
            AssignCells(colDayAvg, r, Divide(amount, D));
    };
    int r = 1;
    auto writeRows = [&](const QList<TRow> &rows, Money total) {
        for (const TRow &row : rows) {
            AssignCells(colName, r, row.Name);
            writeFigures(r, row.Amount, row.Count);
            AssignCells(colID, r, row.ID);
            AssignCells(colType, r, row.Type);
            // the share of the amount as shown, of the whole income or expense
            if (!total.IsZero()) {
                // Reads back the amount cell that writeFigures has just filled, so that call has
                // to come first; text that is no amount counts as zero. 250 of a total of 1000
                // gives 250 / 10 = 25.
                const Money shown = VtMoneyFromText(GridReport->Cells(colAmount, r)).value_or(Money());
                AssignCells(colPercent, r, Divide(shown, total.ToDouble() / 100));
            }
            ++r;
        }
    };
    auto writeTotal = [&](const QString &caption, int marker, Money sum, int count) {
        AssignCells(colName, r, caption);
        writeFigures(r, sum, count);
        // The two totals are shares of income and expense together, unlike the category rows,
        // which are shares of their own side: 6000 and 4000 give 60 and 40.
        const Money both = InSum + ExSum;
        if (!both.IsZero())
            AssignCells(colPercent, r, Divide(sum, both.ToDouble() / 100));
        AssignCells(colID, r, marker);
        AssignCells(colType, r, 0);
        for (int c = 0; c < colCount_; ++c)
            GridReport->SetCellBold(c, r, true);
        ++r;
    };
    // The calls share the row counter r, so their order is the order on the sheet, and r ends on
    // the margin's row.
    writeRows(income, InSum);
    writeTotal(QStringLiteral("收入合计："), 0, InSum, InCount);
    writeRows(expense, ExSum);
    writeTotal(QStringLiteral("支出合计："), 1, ExSum, ExCount);
    ShowMarginRow(r);
    ShowEmptyNote(income.isEmpty() && expense.isEmpty());
    GridReport->setUpdatesEnabled(true);
}

// Needs InSum, ExSum and the counts to be complete. Income of 4000 against 4600 gives -600 in red;
// equal sums give 0 in the normal colour. Percentage and averages are not written for this row.
void TReportMasterInexPage::ShowMarginRow(int ARow)
{
    const Money margin = InSum - ExSum;
    AssignCells(colName, ARow, QStringLiteral("收支差额："));
    // Signed, so that a deficit read from an export or a black-and-white
    // printout is not taken for a surplus; red on the screen as well.
    AssignCells(colAmount, ARow, margin);
    AssignCells(colCount, ARow, InCount + ExCount);
    AssignCells(colID, ARow, 2);
    if (ExSum > InSum)
        GridReport->SetFontColor(colAmount, ARow, QColor::fromRgb(VtThemeColor::Negative)); // a deficit
    for (int c = 0; c < colCount_; ++c)
        GridReport->SetCellBold(c, ARow, true);
}

// Starts from empty series and sums and gathers all slices first, since a parent's own share is
// known only after its children have been read.
void TReportMasterInexPage::ShowChart()
{
    ClearSums();
    incomeseries->clear();
    expenseseries->clear();
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();
    const bool second = vclsubcategory->isChecked();
    struct TSlice
    {
        QString Name;
        int Type;
        Money Amount;
    };
    QList<TSlice> slices;
    QHash<int, int> firstLevel; // a first-level category's slice by its ID
    QHash<int, Money> children; // the amounts of each first-level category's children
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        const int parent = q->Value(QStringLiteral("ParentID")).toInt();
        const bool first = parent < inexLow;
        const int type = NullToInt(q->Value(QStringLiteral("CategoryType")));
        const Money amount = NullToCurr(q->Value(QStringLiteral("TotalAmount")));
        if (first) {
            if (type == 0) {
                InSum += amount;
                InCount += NullToInt(q->Value(QStringLiteral("TotalCount")));
            } else {
                ExSum += amount;
                ExCount += NullToInt(q->Value(QStringLiteral("TotalCount")));
            }
            // slices.size() is the index this row's slice is about to get: a first-level row is
            // always appended below, as only second-level rows can be skipped.
            firstLevel.insert(NullToInt(q->Value(QStringLiteral("ItemID"))), slices.size());
        } else {
            children[parent] += amount;
            if (!second)
                continue;
        }
        slices << TSlice{NullToStr(q->Value(QStringLiteral("CategoryName"))), type, amount};
    }
    VtGlobalObject()->CloseSql(q);
    // Each pie adds up what the grid's total adds up: with the second level
    // shown, a first-level category keeps as its slice what is booked on
    // itself (all of it when it has no children), its children theirs.
    if (second)
        for (auto it = firstLevel.cbegin(); it != firstLevel.cend(); ++it)
            slices[it.value()].Amount -= children.value(it.key());
    for (const TSlice &s : slices) {
        // Zero and negative amounts get no slice, as a pie cannot show them. With the second level
        // shown, a parent of 140 whose children hold 40 keeps 100, while one with nothing booked
        // on itself drops to 0 and disappears.
        if (s.Amount <= Money())
            continue;
        QPieSeries *series = s.Type == 0 ? incomeseries : expenseseries;
        QPieSlice *slice = series->append(s.Name, s.Amount.ToDouble());
        slice->setProperty("vtName", s.Name);
        slice->setLabel(s.Name);
    }
    VtPieLegendLabels(incomeseries);
    VtPieLegendLabels(expenseseries);
}

// Passes the column holding the category ID; in the total and margin rows that cell holds the
// marker 0, 1 or 2.
void TReportMasterInexPage::GridReportDblClickCell(int ARow, int)
{
    ShowCategoryRowLines(ARow, colID);
}
