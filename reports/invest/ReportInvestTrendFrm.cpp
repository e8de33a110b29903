/*
 * Values the holdings at four consecutive quarter ends and shows them as a grouped sheet or as
 * three lines for one object. GetQuarterEndDates turns the chosen year and quarter into four
 * periods, which both the query and the header bands use, so figures and captions agree.
 * GetSqlTemplate builds one select per quarter and joins them into a row per account and object,
 * whose numbered fields (Q1Sum to Q4PriceDate) FillGrid and ShowChart read by the same index.
 * Index 0 is the oldest quarter and 3 the chosen one throughout.
 */
#include "ReportInvestTrendFrm.h"

#include "VtChart.h"
#include "VtQuantity.h"

#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtReport.h"
#include "VtTheme.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

QString DayText(const TDateTime &ADay)
{
    return ADay.ToDateText();
}

} // namespace

// Sets up the options, the grid and the chart sheet. The period captions are not set here, since
// they depend on the chosen quarter; SetQuarterHeaders writes them at each ShowGrid.
TReportInvestTrendPage::TReportInvestTrendPage(QWidget *parent) : TInvestReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("投资市值走势表"));
    lblcurrency->hide();
    AddSheetButtons();
    vclyear = AddYearSpin(QStringLiteral("vclyear"), QStringLiteral("统计到："));
    OptionLayout()->addWidget(new QLabel(QStringLiteral("年"), OptionStrip()));
    vclquanter = new QSpinBox(OptionStrip());
    vclquanter->setObjectName(QStringLiteral("vclquanter"));
    vclquanter->setRange(1, 4);
    OptionLayout()->addWidget(vclquanter);
    OptionLayout()->addWidget(new QLabel(QStringLiteral("季度"), OptionStrip()));
    OptionLayout()->addStretch(1);

    VtGrid *g = GridReport;
    g->SetColCount(colCount);
    QStringList headers{QString(), QStringLiteral("账户"), QStringLiteral("投资")};
    for (int q = 0; q < 4; ++q)
        headers << QStringLiteral("持仓") << QStringLiteral("价格") << QStringLiteral("市值");
    headers << QString();
    g->SetHeaders(headers);
    for (int c = 0; c < colCount; ++c) {
        // After the three leading columns come four groups of three. Column 7 gives k = (7 - 3) /
        // 3 + 1 = 2 and kind (7 - 3) % 3 = 1, so its name is "pq2".
        const int k = (c - colSQ1) / 3 + 1;
        const char *kinds[] = {"sq", "pq", "vq"};
        // The fixed columns must be tested before the computed name: for a column left of colSQ1
        // the remainder can be negative and would index outside kinds.
        g->SetColumnName(c, c == colGroupID   ? QStringLiteral("groupid")
                            : c == colAcctName ? QStringLiteral("acctname")
                            : c == colObjeName ? QStringLiteral("objename")
                            : c == colObjeID   ? QStringLiteral("objeid")
                                               : QString::fromLatin1(kinds[(c - colSQ1) % 3]) + QString::number(k));
        g->SetColWidths(c, c == colGroupID ? 18 : c == colObjeID ? 0 : c <= colObjeName ? 110 : 80);
        // Holdings and prices to four places as the registers show them, a
        // holding sold in the text colour; values two.
        if (c > colObjeName && c < colObjeID) {
            g->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            if ((c - colSQ1) % 3 == 0)
                g->SetQuantityColumn(c);
            else
                g->SetMoneyColumn(c, (c - colSQ1) % 3 == 1 ? VtQuantityDecimals : 2);
        }
    }
    g->SetEmptyText(QStringLiteral("到这个季度末还没有投资，请换一个季度后按“刷新报表”"));
    connect(g, &VtGrid::DblClickCell, this, &TReportInvestTrendPage::gridreportDblClickCell);
    VtOnGridEnter(g, this, [this] { gridreportDblClickCell(GridReport->Row(), GridReport->Col()); });

    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewChartPanel(tstchart, QStringLiteral("charttrantype"), QStringLiteral("投资市值走势图"),
                                          new QChart(), QStringLiteral("simprintTrantype"));
    charttrantype = panel.View;
    Simtrantypelist = AddChartMenu(panel, QStringLiteral("Simtrantypelist"), QStringLiteral("投资"));
    // ObjeCaption and ObjeID4 are fields of the joined select. The key carries the 4 because the
    // last quarter's select leads the join and so is present in each row.
    SetChartChoices(Simtrantypelist, QStringLiteral("ObjeCaption"), QStringLiteral("ObjeID4"));
    charts->addWidget(panel.Panel, 1);
}

TReportInvestTrendPage::~TReportInvestTrendPage() = default;

// The current quarter is set on the first call only, so later calls keep what the user chose.
// August gives (8 - 1) / 3 + 1 = 3.
void TReportInvestTrendPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    const TDateTime today = TDateTime::Today();
    vclyear->setValue(today.Year());
    vclquanter->setValue((today.Month() - 1) / 3 + 1);
}

// All dates are counted from the first day of the chosen quarter's last month, so month lengths
// and leap years are left to the date arithmetic: an end is always the day before the first of the
// next month.
void TReportInvestTrendPage::GetQuarterEndDates(std::array<TDateTime, 4> &AEnds, std::array<TDateTime, 4> &AStarts) const
{
    const int q = vclquanter->value();
    const int month = q >= 2 && q <= 4 ? 3 * q : 3;
    const TDateTime s = TDateTime::Encode(vclyear->value(), month, 1);
    for (int k = 0; k < 4; ++k) {
        // With quarter 2 chosen, s is 1 June. For k = 3, back is 0 and the period runs from 1
        // April to 30 June; for k = 0, back is 9, which gives 1 July to 30 September of the year
        // before.
        const int back = 3 * (3 - k); // months from the last quarter back to this one
        AEnds[size_t(k)] = s.AddMonths(-back + 1).AddDays(-1);
        AStarts[size_t(k)] = s.AddMonths(-back - 2);
    }
}

// Replaces the whole template rather than its text alone, because the quarter ends are bound as
// values while the statement is put together.
TReportSql TReportInvestTrendPage::GetSqlTemplate()
{
    std::array<TDateTime, 4> ends, starts;
    GetQuarterEndDates(ends, starts);
    // Each quarter: the holdings of every line up to the end of its last
    // day, at the price in force that day. The accounts drive the read.
    const auto holdings = [&ends](int k) {
        // The quarter's number is part of each field name, so the four selects can be joined
        // without clashing names: k = 3 yields AcctID4, ObjeID4, Q4Sum, Q4Price and Q4PriceDate.
        const QString n = QString::number(k + 1);
        TReportSql s(QStringLiteral("(SELECT X.AcctID AS AcctID") + n + QStringLiteral(",X.ObjeID AS ObjeID") + n +
                     QStringLiteral(",X.SumAmount AS Q") + n + QStringLiteral("Sum,Y.Price AS Q") + n +
                     QStringLiteral("Price,Y.PriceDate AS Q") + n +
                     QStringLiteral("PriceDate FROM (SELECT D.AcctID AS AcctID,A.ObjeID AS ObjeID,SUM(A.Quantity) AS "
                                    "SumAmount FROM AcctBasic D CROSS JOIN TranBill A,ObjeList B,ObjeCurrency C "
                                    "WHERE A.TranDate<"));
        // The bound is the day after the quarter's end with a strict "less than", so a line
        // carrying a time of day on the last day still counts. There is no lower bound: a holding
        // is the sum of all movements so far, not those of the quarter.
        s.Bind(VtSqlDay(ends[size_t(k)].AddDays(1)));
        s += QStringLiteral(" AND A.ObjeID=B.ObjeID AND A.CurrID=C.ObjeID AND A.AcctID=D.AcctID AND D.AcctType IN "
                            "(20,21,22,23,24,25,26,27,28) %s GROUP BY D.AcctID,A.ObjeID) X,");
        // The price select is joined on the object without an outer join, so an object for which
        // it gives no row drops out of that quarter's select.
        s += TVtReport::NearestSecuPrice(ends[size_t(k)], QStringLiteral("Y"));
        s += QStringLiteral(" WHERE X.ObjeID=Y.ObjeID)");
        return s;
    };
    TReportSql s(QStringLiteral("SELECT O.*,P.AcctName AS AcctCaption,Q.ObjeName AS ObjeCaption FROM (SELECT * FROM ("));
    // The chosen quarter leads and the older ones hang on it by LEFT JOIN, so it alone decides
    // which rows appear. As lines add up from the beginning, an object with lines at an earlier
    // end has them at the last end too; one sold out since then remains as a group with a sum of
    // 0. Where an older quarter has no match, its fields are null.
    s += holdings(3) + QStringLiteral(" LEFT JOIN ") + holdings(2) +
         QStringLiteral(" ON AcctID4=AcctID3 AND ObjeID4=ObjeID3) LEFT JOIN (SELECT * FROM ") + holdings(1) +
         QStringLiteral(" LEFT JOIN ") + holdings(0) +
         QStringLiteral(" ON AcctID2=AcctID1 AND ObjeID2=ObjeID1) ON AcctID4=AcctID2 AND ObjeID4=ObjeID2) O,"
                        "AcctBasic P,ObjeList Q WHERE O.AcctID4=P.AcctID AND O.ObjeID4=Q.ObjeID");
    return s;
}

void TReportInvestTrendPage::GetSimpleStr(TReportSql &AStr)
{
    // The quarter ends bound every holding; no other date limits them.
    AStr = TReportSql();
}

// Inside each quarter's select A is TranBill, so the same conditions fit all four places marked in
// the template. No date range goes along, unlike in the yearly fee sheet.
void TReportInvestTrendPage::GetFilterStr(TReportSql &AStr)
{
    AStr = AcctCurrSecuFilter(QStringLiteral("A.CurrID"), QStringLiteral("A.ObjeID"));
}

// Runs after the grouping, so the key column is found by its name and not by colObjeID.
void TReportInvestTrendPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(GridReport->ColumnByName(QStringLiteral("objeid")));
}

void TReportInvestTrendPage::SetQuarterHeaders()
{
    std::array<TDateTime, 4> ends, starts;
    GetQuarterEndDates(ends, starts);
    QList<TVtHeaderBand> bands;
    // A band is given by its first and last column; the price column lies between them and is
    // covered as well. Its caption is the period, such as the first day of a quarter, "~" and its
    // last day.
    for (int k = 0; k < 4; ++k) {
        const QString n = QString::number(k + 1);
        bands << TVtHeaderBand{QStringLiteral("sq") + n, QStringLiteral("vq") + n,
                               DayText(starts[size_t(k)]) + QStringLiteral("~") + DayText(ends[size_t(k)])};
    }
    VtSetHeaderBands(GridReport, bands);
}

// The grouping of the last fill is undone before the bands and cells are written, because both
// rely on the ungrouped column order.
void TReportInvestTrendPage::ShowGrid()
{
    GridReport->setUpdatesEnabled(false);
    GridReport->UnGroup();
    GridReport->ClearRows();
    SetQuarterHeaders();
    FillGrid();
    InitHideCols();
    GridReport->setUpdatesEnabled(true);
}

// Fills a row per account and object, then adds the footer and groups by account. Nothing is
// carried over between rows, and an empty result leaves just the footer to be added.
void TReportInvestTrendPage::FillGrid()
{
    VtGrid *g = GridReport;
    TVtQueryPtr q = OpenReportSql();
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        g->SetRowCount(row + 1);
        AssignCells(colAcctName, row, NullToStr(q->Value(QStringLiteral("AcctCaption"))));
        AssignCells(colObjeName, row, NullToStr(q->Value(QStringLiteral("ObjeCaption"))));
        for (int k = 0; k < 4; ++k) {
            const QString n = QString::number(k + 1);
            const QVariant held = q->Value(QStringLiteral("Q") + n + QStringLiteral("Sum"));
            const QVariant price = q->Value(QStringLiteral("Q") + n + QStringLiteral("Price"));
            const QVariant date = q->Value(QStringLiteral("Q") + n + QStringLiteral("PriceDate"));
            const Money hold = NullToCurr(held);
            const Money p = NullToCurr(price);
            MoneyCell(colSQ1 + 3 * k, row, hold, VtQuantityDecimals);
            // The price, and the day it was quoted (the one in force at the
            // quarter's end) in the cell's hint; a quarter without lines or
            // price stays empty.
            if (!price.isNull()) {
                MoneyCell(colPQ1 + 3 * k, row, p, VtQuantityDecimals);
                if (!date.isNull())
                    g->SetCellHint(colPQ1 + 3 * k, row,
                                   QStringLiteral("价格日期：") + VarToDateDef(date).ToDateText());
            }
            // Value is price times holding with no exchange rate: 200 units at 12.5 give 2500 in
            // the currency of the price.
            MoneyCell(colVQ1 + 3 * k, row, p * hold);
        }
        AssignCells(colObjeID, row, NullToStr(q->Value(QStringLiteral("ObjeID4"))));
    }
    VtGlobalObject()->CloseSql(q);
    g->AddFooterRow();
    // Only holdings and values are summed. Prices are left out, as the sum of the prices of
    // different objects means nothing.
    GroupWithSummaries(QStringLiteral("acctname"), QStringLiteral("投资"),
                       {{"sq1", false, VtQuantityDecimals}, {"vq1"}, {"sq2", false, VtQuantityDecimals}, {"vq2"},
                        {"sq3", false, VtQuantityDecimals}, {"vq3"}, {"sq4", false, VtQuantityDecimals}, {"vq4"}});
    const int footer = g->FooterRow();
    // Four quarters of three columns make the twelve cells joined into one.
    g->MergeCells(g->ColumnByName(QStringLiteral("sq1")), footer, 12, 1);
}

// Opens the statement anew and keeps the rows of the object chosen in the menu. Units are added
// over the accounts that hold it, so the line shows the whole holding: 100 in one account and 50
// in another plot as 150.
void TReportInvestTrendPage::ShowChart()
{
    QChart *chart = charttrantype->chart();
    ResetChart(chart);
    const int chosen = Simtrantypelist->property("vtTag").toInt();
    std::array<double, 4> held{}, price{};
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        if (NullToInt(q->Value(QStringLiteral("ObjeID4"))) != chosen)
            continue;
        for (int k = 0; k < 4; ++k) {
            const QString n = QString::number(k + 1);
            held[size_t(k)] += NullToCurr(q->Value(QStringLiteral("Q") + n + QStringLiteral("Sum"))).ToDouble();
            price[size_t(k)] = NullToCurr(q->Value(QStringLiteral("Q") + n + QStringLiteral("Price"))).ToDouble();
        }
    }
    VtGlobalObject()->CloseSql(q);
    QStringList quarters;
    for (int k = 1; k <= 4; ++k)
        quarters << QStringLiteral("第%1季").arg(k);
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(quarters);
    // The quarter axis is shared by the three lines and must be in the chart before addLine
    // attaches a series to it.
    chart->addAxis(axisX, Qt::AlignBottom);
    // Units held, a price and an amount of money are three measures: each
    // line on a value axis of its own, every point with its figure; the
    // market value's axis on the left, with the grid, from zero; the units'
    // and the price's on the right, spanning their values, so a level
    // holding does not draw the price's line over the value's.
    const auto addLine = [&](const QString &AName, const std::array<double, 4> &AValues, int APlaces,
                             Qt::Alignment ASide) {
        auto *series = new QLineSeries(chart);
        series->setName(AName);
        series->setPointsVisible(true);
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setProperty("vtLabels", quarters);
        series->setProperty("vtTitle", AName);
        series->setProperty("vtMarks", QStringLiteral("value"));
        VtSetSeriesPlaces(series, APlaces);
        // The points stand at x = 0 to 3, where the category axis places its first to fourth
        // label.
        for (int k = 0; k < 4; ++k)
            series->append(k, AValues[size_t(k)]);
        // Qt attaches a series only to an axis of the same chart, so both are added before the
        // attachAxis calls.
        chart->addSeries(series);
        auto *axisY = new QValueAxis(chart);
        axisY->setGridLineVisible(ASide == Qt::AlignLeft);
        if (ASide != Qt::AlignLeft)
            VtFitAxisToValues(axisY);
        chart->addAxis(axisY, ASide);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    };
    std::array<double, 4> value{};
    // The product is formed in Money, as in FillGrid, and not in double, so the line follows the
    // same arithmetic as the sheet.
    for (size_t k = 0; k < 4; ++k)
        value[k] = (Money::FromDouble(held[k]) * Money::FromDouble(price[k])).ToDouble();
    addLine(QStringLiteral("持仓"), held, VtQuantityDecimals, Qt::AlignRight);
    addLine(QStringLiteral("价格"), price, VtQuantityDecimals, Qt::AlignRight);
    addLine(QStringLiteral("市值"), value, 2, Qt::AlignLeft);
    VtSetLineFigures(chart);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignTop);
    VtFinishChart(chart);
}

// The column does not matter here, and no dates are passed on: a value at a quarter's end rests on
// all earlier lines, not just on those of one quarter. Rows without a positive key are passed
// over.
void TReportInvestTrendPage::gridreportDblClickCell(int ARow, int)
{
    if (const int objeId = RowKey(ARow, QStringLiteral("objeid")); objeId > 0)
        ShowObjeLines(objeId);
}
