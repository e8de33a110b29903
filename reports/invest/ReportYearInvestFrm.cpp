/*
 * Nets a year's investment ledger lines into twelve month sums per transaction type with one SQL
 * statement, and shows the result as a grid and as a bar chart. GetSqlText supplies the statement,
 * while GetSimpleStr and GetFilterStr supply the date range and the currency and object
 * conditions. ShowGrid and ShowChart both open it anew and add months into quarters in code, so
 * the two layouts rest on the same query. FillRows records its layout in FShownByQuarter, and a
 * double click combines that field with the hidden type code to find the ledger lines behind a
 * cell.
 */
#include "ReportYearInvestFrm.h"

#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFrozen.h"
#include "VtTheme.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The order matches the headers set in FillRows. Values start at column 3, so month m sits in
// column 2 + m and the year's total in column 15, or in column 7 when quarters are shown.
enum : int { colType, colTypeGroup, colShortName, colFirstValue };

// The twelve month sums of a result row.
std::array<Money, 12> MonthSums(TVtQuery &AQuery)
{
    // Index 0 is January, read from column Y1, and index 11 is December, read from Y12.
    std::array<Money, 12> months{};
    for (int m = 0; m < 12; ++m)
        months[size_t(m)] = NullToCurr(AQuery.Value(QStringLiteral("Y%1").arg(m + 1)));
    return months;
}

} // namespace

TReportYearInvestPage::TReportYearInvestPage(QWidget *parent) : TInvestReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("投资活动统计表"));
    AddSheetButtons();
    vclyear = AddYearSpin(QStringLiteral("vclyear"), QStringLiteral("统计年度："));
    OptionLayout()->addStretch(1);
    // The callback does nothing on a click; the choice is read through ByQuarter() when the grid
    // or the chart is next built.
    AddRadioGroup(QStringLiteral("统计方式"),
                  {{&vclmonthgroup, "vclmonthgroup", "按月分组", 0}, {&vclquantergroup, "vclquantergroup", "按季分组", 1}},
                  [](int) {});
    GridReport->SetEmptyText(QStringLiteral("这一年没有投资活动，请换一个年度后按“刷新报表”"));
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportYearInvestPage::gridreportDblClickCell);
    VtOnGridEnter(GridReport, this, [this] { gridreportDblClickCell(GridReport->Row(), GridReport->Col()); });

    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewChartPanel(tstchart, QStringLiteral("charttrantype"), QStringLiteral("投资活动对比图"),
                                          new QChart(), QStringLiteral("simprintTrantype"));
    charttrantype = panel.View;
    Simtrantypelist = AddChartMenu(panel, QStringLiteral("Simtrantypelist"), QStringLiteral("活动"));
    SetChartChoices(Simtrantypelist, QStringLiteral("ShortName"), QStringLiteral("TranType"));
    charts->addWidget(panel.Panel, 1);
}

TReportYearInvestPage::~TReportYearInvestPage() = default;

// Tells what the buttons say now. That can differ from the grid on screen until the next fill, for
// which FShownByQuarter is kept.
bool TReportYearInvestPage::ByQuarter() const
{
    return vclquantergroup->isChecked();
}

// Works from the inside out: two selects of ledger lines joined by UNION ALL, a layer that spreads
// NetMount over m1 to m12, and an outer one that sums these per type. The shared text ends in a
// comma because each half adds its own third table, and each half has its own %s for conditions.
void TReportYearInvestPage::GetSqlText(QString &ASql)
{
    // Netmount: what came into the accounts (a purchase's debit) positive,
    // what went out negative, at the currency's current rate.
    const QString lines = QStringLiteral(
        "SELECT A.*,(A.Debit-A.Credit)*D.Price AS NetMount,strftime('%Y',A.TranDate) AS TYear,"
        "strftime('%m',A.TranDate) AS TMonth FROM TranBill A,AcctBasic B,");
    // TMonth is two-digit text, so the number is padded: a March line matches '03', puts its
    // NetMount in m3 and 0 in the other eleven columns.
    QString months;
    for (int m = 1; m <= 12; ++m)
        months += QStringLiteral(",") +
                  SqlCaseWhen(QStringLiteral("TMonth='%1'").arg(m, 2, 10, QLatin1Char('0')), QStringLiteral("NetMount"),
                              QStringLiteral("0")) +
                  QStringLiteral(" AS m%1").arg(m);
    QString sums;
    for (int m = 1; m <= 12; ++m)
        sums += QStringLiteral(",SUM(m%1) AS Y%1").arg(m);
    ASql = QStringLiteral("SELECT N.TypeGroup AS TypeGroup,X.TranType AS TranType,N.ShortName AS ShortName") + sums +
           QStringLiteral(" FROM (SELECT TranType") + months + QStringLiteral(" FROM (") + lines +
           QStringLiteral("TypeTran C,ObjeCurrency D WHERE A.CurrID=D.ObjeID AND A.AcctID=B.AcctID AND "
                          "A.TranType=C.TypeID AND B.AcctType IN (20,21,22,23,25,26,27,28,13) %s UNION ALL ") +
           lines +
           QStringLiteral("AcctInsure C,ObjeCurrency D WHERE A.CurrID=D.ObjeID AND A.AcctID=B.AcctID AND "
                          "A.AcctID=C.AcctID AND C.InsureClass='投资型保险' %s)) X,TypeTran N WHERE "
                          "X.TranType=N.TypeID GROUP BY N.TypeGroup,X.TranType,N.ShortName");
}

// The month columns carry no year, so the range must stay within one calendar year or equal months
// of different years would be added together.
void TReportYearInvestPage::GetSimpleStr(TReportSql &AStr)
{
    const int y = vclyear->value();
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), TDateTime::Encode(y, 1, 1), TDateTime::Encode(y, 12, 31));
}

// The alias A stands for TranBill in both halves of the statement, so one condition fits both.
void TReportYearInvestPage::GetFilterStr(TReportSql &AStr)
{
    AStr = AcctCurrSecuFilter(QStringLiteral("A.CurrID"), QStringLiteral("A.ObjeID"));
}

// Hides the type code but leaves it in the grid, where the double click reads it.
void TReportYearInvestPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(colType);
}

// Painting is held back until the rows, the footer and the hidden columns are all in place.
void TReportYearInvestPage::ShowGrid()
{
    GridReport->setUpdatesEnabled(false);
    if (ByQuarter())
        FillQuarterGrid();
    else
        FillMonthGrid();
    InitHideCols();
    GridReport->setUpdatesEnabled(true);
}

void TReportYearInvestPage::FillMonthGrid()
{
    FillRows(false);
}

void TReportYearInvestPage::FillQuarterGrid()
{
    FillRows(true);
}

// Rebuilds the whole grid, since the two layouts differ in column count. The freeze is lifted
// first and set again once the columns and rows stand.
void TReportYearInvestPage::FillRows(bool AByQuarter)
{
    FShownByQuarter = AByQuarter;
    VtGrid *g = GridReport;
    VtFreezeLeadingColumns(g, 0);
    g->ClearRows();
    QStringList headers{QStringLiteral("代码"), QStringLiteral("类型"), QStringLiteral("活动")};
    if (AByQuarter) {
        for (int q = 1; q <= 4; ++q)
            headers << QStringLiteral("%1季度").arg(q);
    } else {
        for (int m = 1; m <= 12; ++m)
            headers << QStringLiteral("%1月份").arg(m);
    }
    headers << QStringLiteral("全年");
    g->SetColCount(int(headers.size()));
    g->SetHeaders(headers);
    // The value columns share what the names leave of the grid's width.
    const int nameWidth = AByQuarter ? 120 : 90;
    const int room = g->viewport()->width() - g->ScrollWidth();
    // The divisor is the number of value columns, the year's total included: 5 for quarters, 13
    // for months. With room 1500 by month, (1500 - 200) / 13 gives 100; a narrow grid stops at 64,
    // or at 90 by quarter.
    const int valueWidth = std::max(AByQuarter ? 90 : 64, AByQuarter ? (room - 260) / 5 : (room - 200) / 13);
    g->SetColWidths(colType, 0);
    g->SetColWidths(colTypeGroup, nameWidth);
    g->SetColWidths(colShortName, nameWidth);
    // The type and the activity read from the left, the figures from the right.
    for (int c = colFirstValue; c < g->ColCount(); ++c) {
        g->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        g->SetColWidths(c, valueWidth);
    }
    TVtQueryPtr q = OpenReportSql();
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // Row 0 holds the headers, so the first record goes to row 1 and the grid needs row + 1
        // rows.
        ++row;
        g->SetRowCount(row + 1);
        AssignCells(colType, row, NullToStr(q->Value(QStringLiteral("TranType"))));
        AssignCells(colTypeGroup, row, NullToStr(q->Value(QStringLiteral("TypeGroup"))));
        AssignCells(colShortName, row, NullToStr(q->Value(QStringLiteral("ShortName"))));
        const std::array<Money, 12> months = MonthSums(*q);
        Money year;
        for (const Money &m : months)
            year += m;
        if (AByQuarter) {
            // Quarter k covers indexes 3k to 3k + 2; k = 1 adds 3, 4 and 5, which are April to
            // June.
            for (int k = 0; k < 4; ++k)
                MoneyCell(colFirstValue + k, row,
                          months[size_t(3 * k)] + months[size_t(3 * k + 1)] + months[size_t(3 * k + 2)]);
            MoneyCell(colFirstValue + 4, row, year);
        } else {
            for (int m = 0; m < 12; ++m)
                MoneyCell(colFirstValue + m, row, months[size_t(m)]);
            MoneyCell(colFirstValue + 12, row, year);
        }
    }
    VtGlobalObject()->CloseSql(q);
    FillTotalRow();
    VtFreezeLeadingColumns(g, 3);
    FinishFill();
}

// Must run after the data rows are filled, because it reads the amounts back from the cells. The
// loop stops before the footer's own row.
void TReportYearInvestPage::FillTotalRow()
{
    VtGrid *g = GridReport;
    const int footer = g->AddFooterRow();
    // The sums of what the cells show, column by column.
    for (int c = colFirstValue; c < g->ColCount(); ++c) {
        Money sum;
        for (int r = 1; r < footer; ++r)
            sum += g->CellMoney(c, r);
        MoneyCell(c, footer, sum);
    }
    AssignCells(colTypeGroup, footer, QStringLiteral("合计："));
}

// Runs the query itself instead of reading the grid, so it follows the current buttons and year
// even if the grid shows an earlier choice.
void TReportYearInvestPage::ShowChart()
{
    QChart *chart = charttrantype->chart();
    ResetChart(chart);
    const int chosen = Simtrantypelist->property("vtTag").toInt();
    std::array<Money, 12> months{};
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        months = MonthSums(*q);
        if (NullToInt(q->Value(QStringLiteral("TranType"))) == chosen)
            break;
    }
    VtGlobalObject()->CloseSql(q);
    QStringList labels;
    QList<Money> values;
    if (ByQuarter()) {
        for (int k = 0; k < 4; ++k) {
            labels << QStringLiteral("%1季度").arg(k + 1);
            values << months[size_t(3 * k)] + months[size_t(3 * k + 1)] + months[size_t(3 * k + 2)];
        }
    } else {
        for (int m = 0; m < 12; ++m) {
            labels << QStringLiteral("%1月份").arg(m + 1);
            values << months[size_t(m)];
        }
    }
    // Each bar its size, coloured by its sign: money in as income, out as expense.
    TVtBarSet set{Simtrantypelist->text(), {}, VtThemeColor::Income};
    for (const Money &v : values)
        set.Values << std::abs(v.ToDouble());
    VtFillBarChart(chart, labels, {set});
    for (QAbstractSeries *s : chart->series()) {
        auto *bars = qobject_cast<QBarSeries *>(s);
        if (!bars || bars->barSets().isEmpty())
            continue;
        QBarSet *b = bars->barSets().constFirst();
        // Qt's bar selection serves as a second colour within one set: the bars of negative sums
        // are selected and take the expense colour. The sign comes from values, as the bars hold
        // absolute amounts.
        b->setSelectedColor(QColor::fromRgb(VtThemeColor::Expense));
        QList<int> negative;
        for (int i = 0; i < values.size(); ++i)
            if (values.at(i) < Money())
                negative << i;
        b->selectBars(negative);
    }
}

// Starts from the whole year, which stays in force for a name column or the year's total, and
// narrows it for a month or quarter cell. FShownByQuarter is used rather than ByQuarter(), as the
// buttons may have changed since the fill.
void TReportYearInvestPage::gridreportDblClickCell(int ARow, int ACol)
{
    if (!IsDataRow(ARow))
        return;
    bool ok = false;
    const int type = GridReport->Cells(colType, ARow).toInt(&ok);
    if (!ok)
        return;
    const int y = vclyear->value();
    TDateTime from = TDateTime::Encode(y, 1, 1);
    TDateTime end = TDateTime::Encode(y, 12, 31);
    const int k = ACol - colFirstValue;
    if (FShownByQuarter && k >= 0 && k < 4) {
        // For k = 1 this starts on April 1; three months on is July 1, and one day back gives June
        // 30.
        from = TDateTime::Encode(y, 3 * k + 1, 1);
        end = from.AddMonths(3).AddDays(-1);
    } else if (!FShownByQuarter && k >= 0 && k < 12) {
        from = TDateTime::Encode(y, k + 1, 1);
        // Going back a day from the next month's first gives the right month end, leap years
        // included.
        end = from.AddMonths(1).AddDays(-1);
    }
    TReportSql s = VtAcctLinesSql();
    s += QStringLiteral(" AND B.AcctType IN (20,21,22,23,25,26,27,28,14,13,24) AND A.TranType=");
    s.Bind(type);
    s += GenDateBoundStr(QStringLiteral("A.TranDate"), from, end);
    s += QStringLiteral(" ORDER BY A.TranDate,A.ID");
    ShowTranDetail(s.Text, s.Values);
}
