/*
 * Builds one fiscal year of income and expense per category as a grid and as two bar charts. A
 * single statement yields the month, quarter and year sums of a category. LoadRows reads it and in
 * the same pass refills InSum and ExSum, from which the total rows, the margin row and the charts
 * of a whole side are drawn, so a load has to come before these are used. The chosen year and the
 * month or quarter mode decide the date range, the columns and the bars, and a double click turns
 * a cell back into its category and dates.
 */
#include "ReportYearInexFrm.h"

#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFit.h"
#include "VtTheme.h"

#include <QActionGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Must have the same form as strftime('%Y%m') in the statement, so both parts are padded with
// zeros: March 2014 gives "201403". Unpadded it would be "20143" and match no line.
QString MonthKey(const TDateTime &ADate)
{
    return QStringLiteral("%1%2").arg(ADate.Year(), 4, 10, QLatin1Char('0')).arg(ADate.Month(), 2, 10, QLatin1Char('0'));
}

QString LongDate(const TDateTime &ADate)
{
    return QStringLiteral("%1年%2月%3日").arg(ADate.Year()).arg(ADate.Month()).arg(ADate.Day());
}

} // namespace

TReportYearInexPage::TReportYearInexPage(QWidget *parent) : TInexReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("年度收支统计表"));
    AddSheetButtons();

    lblyear = new QLabel(QStringLiteral("统计年度："), OptionStrip());
    vclyear = new QSpinBox(OptionStrip());
    vclyear->setObjectName(QStringLiteral("vclyear"));
    vclyear->setRange(1900, 2999);
    lblyear->setBuddy(vclyear);
    vcldatefromend = new QLabel(OptionStrip());
    vcldatefromend->setObjectName(QStringLiteral("vcldatefromend"));
    vclsubcategory = new QCheckBox(QStringLiteral("显示二级收支"), OptionStrip());
    vclsubcategory->setObjectName(QStringLiteral("vclsubcategory"));
    vclsubcategory->setChecked(true);
    // The two radio buttons share the option strip as parent, so Qt lets one of them be checked at
    // a time; MonthMode() therefore asks just the first.
    vclmonthgroup = new QRadioButton(QStringLiteral("按月分组"), OptionStrip());
    vclmonthgroup->setObjectName(QStringLiteral("vclmonthgroup"));
    vclmonthgroup->setChecked(true);
    vclquantergroup = new QRadioButton(QStringLiteral("按季分组"), OptionStrip());
    vclquantergroup->setObjectName(QStringLiteral("vclquantergroup"));
    for (QWidget *w : std::initializer_list<QWidget *>{lblyear, vclyear, vcldatefromend, vclsubcategory,
                                                       vclmonthgroup, vclquantergroup})
        OptionLayout()->addWidget(w);
    OptionLayout()->addStretch(1);
    // Connected after setRange, which lifts the value from 0 to 1900 and would otherwise already
    // call the handler during construction.
    connect(vclyear, qOverload<int>(&QSpinBox::valueChanged), this, [this] { vclyearChange(); });
    // The columns are shares of the grid's width: sized again whenever it
    // changes, also when the grid first has its width after the page's
    // first show.
    VtOnViewportWidth(GridReport, this, [this] {
        // Columns 0 and 1 are the ID and the name; with no more than these there are no amount
        // columns to share the width.
        if (GridReport->ColCount() > 2)
            SizeColumns();
    });
    AddNatureGroup();
    NoteCurrentRates();

    GridReport->setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportYearInexPage::gridreportDblClickCell);

    // the chart sheet: income above expense
    auto *charts = new QVBoxLayout(tstchart);
    // The menu button comes in as a reference to the member pointer, because FillMenu and
    // ShowBarChart later reach the button through that member.
    auto addChart = [&](const QString &name, const QString &title, const QString &all, const QString &menuName,
                        const QString &printName, QToolButton *&menu) {
        TInexChartPanel panel = NewChartPanel(tstchart, name, title, new QChart(), printName);
        menu = AddChartMenu(panel, menuName, all);
        charts->addWidget(panel.Panel, 1);
        return panel.View;
    };
    chartincome = addChart(QStringLiteral("chartincome"), QStringLiteral("收入对比表"), QStringLiteral("所有收入"),
                           QStringLiteral("Simincomelist"), QStringLiteral("simprintincome"), Simincomelist);
    Chartexpense = addChart(QStringLiteral("Chartexpense"), QStringLiteral("支出对比表"), QStringLiteral("所有支出"),
                            QStringLiteral("simexpenselist"), QStringLiteral("simprintexpense"), simexpenselist);
    SetEmptyNote(QStringLiteral("这一年没有收支记录，请换一个年度后按“刷新报表”"));
}

TReportYearInexPage::~TReportYearInexPage() = default;

// The year is preset while FirstVcl() holds; on later calls the year the user chose stays as it
// is.
void TReportYearInexPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    // the calendar year in which the fiscal year holding today began
    vclyear->setValue(VtDateTime()->FYStartOfYear(TDateTime::Today()).Year());
    // A spin box signals nothing when it is set to the value it already has, so the range label is
    // written here in any case.
    vclyearChange();
}

// The chosen year is the one in which the fiscal year begins: 2014 with fiscal month 4 gives 1
// April 2014.
TDateTime TReportYearInexPage::StartDate() const
{
    return TDateTime::Encode(vclyear->value(), VtDateTime()->FiscalMonth(), 1);
}

// Eleven months on from the start is the last month of the year, and its end closes the range:
// from 1 April 2014 to March 2015, so 31 March 2015. Adding twelve would take in a thirteenth
// month.
TDateTime TReportYearInexPage::EndDate() const
{
    return TVtDateTime::EndOfTheMonth(TVtDateTime::IncMonth(StartDate(), 11)).DateOnly();
}

bool TReportYearInexPage::MonthMode() const
{
    return vclmonthgroup->isChecked();
}

void TReportYearInexPage::vclyearChange()
{
    vcldatefromend->setText(LongDate(StartDate()) + QStringLiteral("~") + LongDate(EndDate()));
}

// SetColumns asks this for months 6 to 12 of a January year; a derived page can override it to
// head those columns differently.
QString TReportYearInexPage::DesignedMonthHeader(int AMonth) const
{
    return QStringLiteral("%1月").arg(AMonth);
}

// The currency table goes in as an additional table and its join follows as one more AND. The text
// therefore has to end inside a WHERE clause, and an override must keep that, since SqlTemplate
// appends further AND conditions to it.
QString TReportYearInexPage::LinesFrom(bool ADetails) const
{
    return VtInexLinesFrom(ADetails, QStringLiteral(",ObjeList C")) + QStringLiteral(" AND A.CurrID=C.ObjeID");
}

TReportSql TReportYearInexPage::GetSqlTemplate()
{
    return SqlTemplate(true);
}

// Joins the detail table when VtReadsDetail finds that the conditions need it, while
// GetSqlTemplate joins it regardless.
TReportSql TReportYearInexPage::GetSqlTemplateFor(const TReportSql &AConditions)
{
    return SqlTemplate(VtReadsDetail(AConditions));
}

// Works from the inside out. The union lists a line under its own category and, when that has a
// parent, under the parent too: 50 spent in category 12 below category 3 counts for both. The next
// level groups by category and month and spreads the sums over Y1 to Y12, the level above folds
// these into one row per category, and the outermost adds quarters, year and names. An ItemID
// without a row in InexCategory drops out in that last join.
TReportSql TReportYearInexPage::SqlTemplate(bool ADetails)
{
    // The month keys of the fiscal year, bound in text order.
    TReportSql months;
    const TDateTime start = StartDate();
    for (int i = 1; i <= 12; ++i) {
        // The comparison can stand outside SUM because the level groups by year and month, so a
        // group has one key. With a start in April 2014, Y1 takes "201404" and Y12 "201503"; the
        // other columns of that group get 0.
        months += QStringLiteral(",CASE WHEN strftime('%Y%m',H.TranDate)=");
        // The keys stand in the text before both %s places, so their values have to come before
        // those of the conditions.
        months.Bind(MonthKey(TVtDateTime::IncMonth(start, i - 1)));
        months += QStringLiteral(" THEN SUM(AMount) ELSE 0 END as Y") + QString::number(i);
    }
    // Income (type 0) is read from the credit side, other types from the debit side. Multiplying
    // by the currency's price makes lines in different currencies addable: 100 at a price of 6.5
    // counts as 650.
    const QString amount = SqlCaseWhen(QStringLiteral("B.CategoryType=0"), QStringLiteral("C.Price*A.Credit"),
                                       QStringLiteral("C.Price*A.Debit"));
    const QString from = LinesFrom(ADetails);
    // The quarters are those of the fiscal year: Q1 is its first three months, April to June when
    // it starts in April.
    TReportSql s(QStringLiteral("SELECT P.ItemID,R.CategoryName,R.CategoryType,R.InexAttr,R.ParentID,")
                 + QStringLiteral("P.M1,P.M2,P.M3,P.M4,P.M5,P.M6,P.M7,P.M8,P.M9,P.M10,P.M11,P.M12,")
                 + QStringLiteral("(P.M1+P.M2+P.M3) AS Q1,(P.M4+P.M5+P.M6) AS Q2,(P.M7+P.M8+P.M9) AS Q3,(P.M10+P.M11+P.M12) AS Q4,")
                 + QStringLiteral("(P.M1+P.M2+P.M3+P.M4+P.M5+P.M6+P.M7+P.M8+P.M9+P.M10+P.M11+P.M12) AS TotalYear FROM ")
                 + QStringLiteral(" (SELECT M.ItemID,SUM(M.Y1) AS M1,SUM(M.Y2) AS M2,SUM(M.Y3) AS M3,")
                 + QStringLiteral("SUM(M.Y4) AS M4,SUM(M.Y5) AS M5,SUM(M.Y6) AS M6,SUM(M.Y7) AS M7,")
                 + QStringLiteral("SUM(M.Y8) AS M8,SUM(M.Y9) AS M9,SUM(M.Y10) AS M10,SUM(M.Y11) AS M11,SUM(M.Y12) AS M12 FROM ")
                 + QStringLiteral(" (SELECT H.ItemID,SUM(Amount) AS Amount,strftime('%Y',H.TranDate) AS TYear"));
    s += months;
    // The conditions go in twice, once per branch of the union. If the branches were filtered
    // differently, a parent's sum would no longer agree with its children.
    s += QStringLiteral(" FROM (SELECT B.ParentID AS ItemID,A.TranDate,A.CurrID,") + amount + QStringLiteral("  AS Amount")
         + from + QStringLiteral(" AND B.ParentID>0 %s")
         + QStringLiteral(" UNION ALL ")
         + QStringLiteral(" SELECT B.CategoryID AS ItemID,A.TranDate,A.CurrID,") + amount + QStringLiteral("  AS Amount")
         + from + QStringLiteral(" %s) AS H ")
         + QStringLiteral(" GROUP BY H.ItemID,strftime('%Y',H.TranDate),strftime('%m',H.TranDate)) AS M ")
         + QStringLiteral(" GROUP BY  M.ItemID)")
         + QStringLiteral(" AS P,InexCategory R WHERE P.ItemID=R.CategoryID ORDER BY R.CategoryType,R.InexAttr,R.ListOrder");
    return s;
}

// Uses the same StartDate() and EndDate() as the month keys; a line outside them would match no
// key and be missing from the year's column as well.
void TReportYearInexPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), StartDate(), EndDate());
    AStr += NatureStr();
}

void TReportYearInexPage::GetFilterStr(TReportSql &AStr)
{
    AStr = VtInexReportFilter(this, StartDate(), EndDate());
}

// The base's hidden columns are dropped first, so that the category ID in column 0 is what remains
// hidden.
void TReportYearInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(0);
}

// Clears the whole arrays whatever the mode: quarters fill entries 1 to 4 and 13, and the months
// of an earlier load would otherwise stay in 5 to 12.
void TReportYearInexPage::ClearSums()
{
    for (int i = 0; i < 14; ++i) {
        InSum[i] = Money();
        ExSum[i] = Money();
    }
}

// Twelve months or four quarters plus the year, with ID and name in front, make 15 or 7 columns;
// the header list has to come out at the same length.
void TReportYearInexPage::SetColumns()
{
    const bool months = MonthMode();
    const int amounts = months ? 13 : 5;
    GridReport->SetColCount(amounts + 2);
    QStringList headers{QStringLiteral("收支代码"), QStringLiteral("收支类别")};
    const TDateTime start = StartDate();
    const bool january = VtDateTime()->DefaultFiscal();
    for (int i = 1; i < amounts; ++i) {
        // Outside a January year the quarters are named by their position in the fiscal year: the
        // second reads "第4-6月", whatever calendar months these are.
        if (!months)
            headers << (january ? QStringLiteral("%1季度").arg(i)
                                : QStringLiteral("第%1-%2月").arg(3 * i - 2).arg(3 * i));
        else if (!january)
        {
            const TDateTime month = TVtDateTime::IncMonth(start, i - 1);
            // The fiscal year spans two calendar years, so the header names the year too: April
            // 2014 becomes "14年4月".
            headers << QStringLiteral("%1年%2月").arg(month.Year() % 100, 2, 10, QLatin1Char('0')).arg(month.Month());
        }
        else
            headers << (i <= 5 ? QStringLiteral("%1月").arg(i) : DesignedMonthHeader(i));
    }
    headers << QStringLiteral("全年");
    GridReport->SetHeaders(headers);
}

// Changes widths and alignment but no contents, so it can run again at each change of the grid's
// width.
void TReportYearInexPage::SizeColumns()
{
    const bool months = MonthMode();
    const int amounts = months ? 13 : 5;
    // the amount columns share what the name column leaves
    const int nameWidth = months ? 100 : 130;
    // the year's column a little wider: it holds the largest amounts
    const int extra = 14;
    // In month mode a viewport of 1000 leaves (1000 - 100 - 14 - 5) / 13 = 67 for a column. At 900
    // the share would be 60, and the minimum of 64 applies.
    const int width = std::max((GridReport->viewport()->width() - nameWidth - extra - 5) / amounts, months ? 64 : 100);
    // Zero width keeps the ID out of sight while the double click can still read it from the cell.
    GridReport->SetColWidths(0, 0);
    GridReport->SetColWidths(1, nameWidth);
    for (int c = 2; c < amounts + 2; ++c) {
        GridReport->SetColWidths(c, c == amounts + 1 ? width + extra : width);
        GridReport->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // No total is cut: one wider than its share takes the room the others
    // can spare, and the report scrolls sideways where none can.
    VtFitColumns(GridReport, GridReport->viewport()->width());
}

// The columns must exist before cells are written, and the sizing comes last because it fits the
// widths to the figures then in the grid.
void TReportYearInexPage::ShowGrid()
{
    SetColumns();
    ShowMonthGrid(MonthMode());
    SizeColumns();
}

// Runs the statement anew on each call and leaves InSum and ExSum matching the rows it returns.
// AMonths picks M1 to M12 or Q1 to Q4; in quarter mode Values[4] to Values[11] stay zero.
QList<TReportYearInexPage::TYearRow> TReportYearInexPage::LoadRows(bool AMonths)
{
    ClearSums();
    const int inexLow = VtGlobalObject()->Code().SC_InExLow();
    const int amounts = AMonths ? 12 : 4;
    QList<TYearRow> rows;
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        TYearRow row;
        row.ID = NullToInt(q->Value(QStringLiteral("ItemID")));
        row.Type = NullToInt(q->Value(QStringLiteral("CategoryType")));
        // A parent ID below SC_InExLow is no category of its own, which marks the row as first
        // level.
        row.FirstLevel = q->Value(QStringLiteral("ParentID")).toLongLong() < inexLow;
        row.Name = NullToStr(q->Value(QStringLiteral("CategoryName")));
        for (int i = 0; i < amounts; ++i)
            row.Values[i] = Money::FromDouble(
                NullToFloat(q->Value((AMonths ? QStringLiteral("M") : QStringLiteral("Q")) + QString::number(i + 1))));
        // The year sits at index 12 in both modes, so readers need not know how many amounts come
        // before it.
        row.Values[12] = Money::FromDouble(NullToFloat(q->Value(QStringLiteral("TotalYear"))));
        // totals add first-level rows only: they carry their children
        if (row.FirstLevel) {
            // The sums are shifted by one against the row: Values[0] goes to entry 1, and the year
            // from Values[12] to entry 13.
            Money *sums = row.Type == 0 ? InSum : ExSum;
            for (int i = 0; i < amounts; ++i)
                sums[i + 1] += row.Values[i];
            sums[13] += row.Values[12];
        }
        rows << row;
    }
    VtGlobalObject()->CloseSql(q);
    return rows;
}

// Splits the rows by type, keeping the statement's order within each side, and writes income, its
// total, expense, its total and the margin from top to bottom.
void TReportYearInexPage::ShowMonthGrid(bool AMonths)
{
    const int amounts = AMonths ? 12 : 4;
    QList<TYearRow> income;
    QList<TYearRow> expense;
    for (TYearRow row : LoadRows(AMonths)) {
        // Leaving out the second level changes no total, because LoadRows sums first-level rows.
        if (!row.FirstLevel && !vclsubcategory->isChecked())
            continue;
        row.Name = (row.FirstLevel ? QStringLiteral("  ") : QStringLiteral("      ")) + row.Name;
        (row.Type == 0 ? income : expense) << row;
    }

    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    // The four additional rows are header, two totals and margin. With 5 income and 8 expense rows
    // that makes 17: income in 1 to 5, its total in 6, expense in 7 to 14, its total in 15, the
    // margin in 16.
    GridReport->SetRowCount(income.size() + expense.size() + 4);
    const int yearCol = amounts + 2;
    // Both lambdas write at r and move it on, so the order of the calls below is the order of the
    // rows.
    int r = 1;
    auto writeRows = [&](const QList<TYearRow> &rows) {
        for (const TYearRow &row : rows) {
            AssignCells(0, r, row.ID);
            AssignCells(1, r, row.Name);
            for (int i = 0; i < amounts; ++i)
                AssignCells(i + 2, r, row.Values[i]);
            AssignCells(yearCol, r, row.Values[12]);
            ++r;
        }
    };
    auto writeTotal = [&](const QString &marker, const QString &caption, const Money *sums) {
        AssignCells(0, r, AMonths ? marker : QString());
        AssignCells(1, r, caption);
        for (int i = 0; i < amounts; ++i)
            AssignCells(i + 2, r, sums[i + 1]);
        AssignCells(yearCol, r, sums[13]);
        for (int c = 0; c <= yearCol; ++c)
            GridReport->SetCellBold(c, r, true);
        ++r;
    };
    writeRows(income);
    writeTotal(QStringLiteral("0"), QStringLiteral("  收入合计："), InSum);
    writeRows(expense);
    writeTotal(QStringLiteral("1"), QStringLiteral("  支出合计："), ExSum);
    ShowMarginRow(r, AMonths);
    ShowEmptyNote(income.isEmpty() && expense.isEmpty());
    GridReport->setUpdatesEnabled(true);
}

// Reads InSum and ExSum as LoadRows left them; a negative figure means more was spent than came
// in. It puts no ID in column 0, so a double click on this row ends at the empty check.
void TReportYearInexPage::ShowMarginRow(int ARow, bool AMonths)
{
    const int amounts = AMonths ? 12 : 4;
    AssignCells(1, ARow, QStringLiteral("  收支差额："));
    for (int i = 1; i <= amounts; ++i)
        AssignCells(i + 1, ARow, InSum[i] - ExSum[i]);
    AssignCells(amounts + 2, ARow, InSum[13] - ExSum[13]);
    for (int c = 0; c < GridReport->ColCount(); ++c)
        GridReport->SetCellBold(c, ARow, true);
}

// The range starts as the whole fiscal year and is narrowed for a month or quarter column, so the
// name and the year's column list the full year.
void TReportYearInexPage::gridreportDblClickCell(int ARow, int ACol)
{
    if (ARow <= 0 || ARow >= GridReport->RowCount())
        return;
    const QString idText = GridReport->Cells(0, ARow);
    if (idText.isEmpty())
        return;
    // An ID for which there is no drill statement opens no list.
    std::optional<TReportSql> s = VtCategoryDrillSql(TextToInt(idText));
    if (!s)
        return;
    TDateTime from = StartDate();
    TDateTime end = EndDate();
    if (MonthMode() && ACol >= 2 && ACol <= 13) {
        // Column 2 is the first month: with a start in April, column 4 gives 1 to 30 June.
        from = TVtDateTime::IncMonth(StartDate(), ACol - 2);
        end = TVtDateTime::EndOfTheMonth(from).DateOnly();
    } else if (!MonthMode() && ACol >= 2 && ACol <= 5) {
        // Three months per column: with a start in April, column 3 gives 1 July to 30 September.
        from = TVtDateTime::IncMonth(StartDate(), 3 * (ACol - 2));
        end = TVtDateTime::EndOfTheMonth(TVtDateTime::IncMonth(from, 2)).DateOnly();
    }
    *s += GenDateRangeStr(QStringLiteral("a.TranDate"), from, end);
    // the conditions the cell was summed with, so the list adds up to it
    *s += NatureStr();
    *s += FilterStr;
    *s += QStringLiteral(" ORDER BY a.TranDate");
    // Text and bound values go together; they were appended side by side above, so their order
    // agrees.
    ShowTranDetail(s->Text, s->Values);
}

// The menus are filled before the charts are drawn, since ShowBarChart takes the category from the
// menu button.
void TReportYearInexPage::btntabmasterClick()
{
    ShowChartSheet();
    btntabmaster->setChecked(true);
    FillIncomeMenu();
    FillExpenseMenu();
    ShowChart();
}

void TReportYearInexPage::FillIncomeMenu()
{
    FillMenu(Simincomelist, true);
}

void TReportYearInexPage::FillExpenseMenu()
{
    FillMenu(simexpenselist, false);
}

// Lists the categories of one side in the statement's order, with ID 0 first for the whole side.
// Loading the rows also refills InSum and ExSum, in the current mode.
void TReportYearInexPage::FillMenu(QToolButton *AMenu, bool AIncome)
{
    QList<QPair<QString, int>> items{{AIncome ? QStringLiteral("所有收入") : QStringLiteral("所有支出"), 0}};
    for (const TYearRow &row : LoadRows(MonthMode())) {
        if ((row.Type == 0) != AIncome)
            continue;
        items << qMakePair(row.FirstLevel ? row.Name : QStringLiteral("  -") + row.Name, row.ID);
    }
    // A choice in one menu redraws the chart of its own side and leaves the other alone.
    FillChartMenu(AMenu, AIncome ? QStringLiteral("selectincomeitem") : QStringLiteral("selectexpenseitem"), items,
                  [this, AIncome] { AIncome ? ShowIncomeChart() : ShowExpenseChart(); });
}

void TReportYearInexPage::ShowChart()
{
    ShowIncomeChart();
    ShowExpenseChart();
}

void TReportYearInexPage::ShowIncomeChart()
{
    ShowBarChart(chartincome, Simincomelist, true);
}

void TReportYearInexPage::ShowExpenseChart()
{
    ShowBarChart(Chartexpense, simexpenselist, false);
}

// Draws one side for the ID held by the menu button: 0 takes the sums of the side, another ID the
// row of that category.
void TReportYearInexPage::ShowBarChart(QChartView *AChart, QToolButton *AMenu, bool AIncome)
{
    const bool months = MonthMode();
    const int bars = months ? 12 : 4;
    QStringList labels;
    for (int i = 1; i <= bars; ++i)
        labels << (months ? QStringLiteral("%1月").arg(i) : QStringLiteral("%1季度").arg(i));
    TVtBarSet set{AIncome ? QStringLiteral("收入") : QStringLiteral("支出"), {},
                  AIncome ? VtThemeColor::Income : VtThemeColor::Expense};
    const int id = AMenu->property("vtTag").toInt();
    // Needed for ID 0 as well, though the rows are then not looked at: this call fills the sums
    // read below.
    const QList<TYearRow> rows = LoadRows(months);
    if (id != 0) {
        // a category no longer in the statement draws no bars
        for (const TYearRow &row : rows) {
            if (row.ID != id)
                continue;
            for (int i = 0; i < bars; ++i)
                set.Values << row.Values[i].ToDouble();
            break;
        }
    } else {
        const Money *sums = AIncome ? InSum : ExSum;
        for (int i = 1; i <= bars; ++i)
            set.Values << sums[i].ToDouble();
    }
    // Emptied before the check, so that a category without a row leaves an empty chart and not the
    // bars of the previous one.
    ResetChart(AChart->chart());
    if (!set.Values.isEmpty())
        VtFillBarChart(AChart->chart(), labels, {set});
}
