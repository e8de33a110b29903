/*
 * Values what the accounts hold at twelve consecutive month-ends and shows the result as a grid
 * and as a line chart. The two spins give the last month, MonthEnds turns it into twelve dates,
 * and MonthEndWorths reads the movements once, carries the balances forward and prices them at
 * each date. FillTable writes the figures into GridReport; ShowGrid and ShowChart both go through
 * it, and the chart then draws from the cells. FTableCurrent ties these together: BuildReportSql
 * clears it and FillTable sets it once no rows are outstanding, so switching sheets does not read
 * the months again.
 */
#include "ReportMonthAssetFrm.h"

#include "VtChart.h"

#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReport.h"
#include "VtTheme.h"

#include <QBarCategoryAxis>
#include <QMultiHash>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <map>
#include <tuple>

namespace {

// The headers and the widths array in the constructor are matched to this order by position, so a
// new column needs an entry in all three places. colCount_ stays last because it serves as the
// number of columns.
enum : int { colYear, colMonth, colAsset, colDebt, colNet, colCount_ };

} // namespace

TReportMonthAssetPage::TReportMonthAssetPage(QWidget *parent) : TAssetReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("家庭资产负债走势表"));
    AddSheetButtons();

    auto *label = new QLabel(QStringLiteral("统计到："), OptionStrip());
    vclyear = new QSpinBox(OptionStrip());
    vclyear->setObjectName(QStringLiteral("vclyear"));
    vclyear->setRange(1950, 2999);
    label->setBuddy(vclyear);
    vclmonth = new QSpinBox(OptionStrip());
    vclmonth->setObjectName(QStringLiteral("vclmonth"));
    vclmonth->setRange(1, 12);
    OptionLayout()->addWidget(label);
    OptionLayout()->addWidget(vclyear);
    OptionLayout()->addWidget(new QLabel(QStringLiteral("年"), OptionStrip()));
    OptionLayout()->addWidget(vclmonth);
    OptionLayout()->addWidget(new QLabel(QStringLiteral("月"), OptionStrip()));
    OptionLayout()->addStretch(1);

    GridReport->SetColCount(colCount_);
    GridReport->SetHeaders({QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("资产"), QStringLiteral("负债"),
                            QStringLiteral("净资产")});
    const int widths[] = {80, 60, 180, 180, 180};
    for (int c = 0; c < colCount_; ++c) {
        GridReport->SetColWidths(c, widths[c]);
        GridReport->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Rows have to stay in month order: ShowChart takes row r as point r - 1 of each line, so a
    // sorted table would draw the months out of sequence.
    GridReport->SetSortOnHeaderClick(false);
    connect(GridReport, &VtGrid::DblClickCell, this, &TReportMonthAssetPage::GridReportDblClickCell);
    VtOnGridEnter(GridReport, this, [this] { GridReportDblClickCell(GridReport->Row(), GridReport->Col()); });

    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewChartPanel(tstchart, QStringLiteral("charttrantype"), QStringLiteral("资产负债走势图"),
                                          new QChart(), QStringLiteral("simprintTrantype"));
    charttrantype = panel.View;
    charts->addWidget(panel.Panel, 1);
}

TReportMonthAssetPage::~TReportMonthAssetPage() = default;

void TReportMonthAssetPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    // every activation starts at the current month
    const TDateTime today = TDateTime::Today();
    vclyear->setValue(today.Year());
    vclmonth->setValue(today.Month());
}

TDateTime TReportMonthAssetPage::LastMonthEnd() const
{
    // Day 1 exists in each month, so the encoding holds for whatever the spins say, and the end is
    // worked out from there: 2024 and 2 give 1 February, then 29 February 2024.
    return TVtDateTime::EndOfTheMonth(TDateTime::Encode(vclyear->value(), vclmonth->value(), 1)).DateOnly();
}

TReportSql TReportMonthAssetPage::BuildMonthSql(const TDateTime &AMonthDate) const
{
    // lines before the day after the month's last day, prices of that day
    return TVtReport::SqlAssetDebtNetWorthBalance(TVtDateTime::EndOfTheMonth(AMonthDate).DateOnly(), FilterStr);
}

// The condition stays the text %s here, where BuildMonthSql passes FilterStr itself.
TReportSql TReportMonthAssetPage::GetSqlTemplate()
{
    // the last month's statement; the grid runs one per month itself
    return TVtReport::SqlAssetDebtNetWorthBalance(LastMonthEnd(), TReportSql(QStringLiteral("%s")));
}

void TReportMonthAssetPage::GetFilterStr(TReportSql &AStr)
{
    AStr = AcctCurrSecuFilter(QStringLiteral("A.CurrID"), QStringLiteral("A.ObjeID"));
}

void TReportMonthAssetPage::BuildReportSql()
{
    TAssetReportForm::BuildReportSql();
    // Without this FillTable would return at its first test and go on showing the figures of the
    // previous month or filter.
    FTableCurrent = false;
}

void TReportMonthAssetPage::ShowGrid()
{
    // Costs nothing when the chart sheet has already filled the table for the same statement.
    FillTable();
}

QList<TDateTime> TReportMonthAssetPage::MonthEnds() const
{
    // Each date is counted back from this one and then moved to its own month's end. From 29
    // February 2024, eleven months back is 29 March 2023, which becomes 31 March 2023; without the
    // second step the last two days of that March would be left out.
    const TDateTime end = LastMonthEnd();
    QList<TDateTime> ends;
    // IncMonth clamps the day; the bound is the end of that month
    for (int k = 11; k >= 0; --k)
        ends << TVtDateTime::EndOfTheMonth(TVtDateTime::IncMonth(end, -k)).DateOnly();
    // Oldest first, as MonthEndWorths needs: it adds each month's movements to the balances of the
    // months before.
    return ends;
}

QList<TReportMonthAssetPage::TMonthWorth> TReportMonthAssetPage::MonthEndWorths(TGlobalObject &AGlobal,
                                                                               const QList<TDateTime> &AMonthEnds,
                                                                               const TReportSql &ACondition)
{
    // Capturing the reference is sound because the function is used only until the call below
    // returns.
    const auto open = [&AGlobal](const TReportSql &ASql) { return AGlobal.OpenSql(ASql.Text, ASql.Values); };
    return MonthEndWorths(AGlobal, open, AMonthEnds, ACondition);
}

// Works in two stages: the movements are sorted into one bucket per month-end, then the month-ends
// are walked in order, adding each bucket to the running balances and valuing all of them at that
// day's prices. The movements are thus read once however many months are asked for, while the
// prices are read for each month.
QList<TReportMonthAssetPage::TMonthWorth>
TReportMonthAssetPage::MonthEndWorths(TGlobalObject &AGlobal, const std::function<TVtQueryPtr(const TReportSql &)> &AOpen,
                                      const QList<TDateTime> &AMonthEnds, const TReportSql &ACondition)
{
    // Per account, currency code and object (0 for money), what it holds.
    using TKey = std::tuple<int, int, QString, int>;
    struct TMove
    {
        TKey Key;
        long double Amount = 0;
    };
    // One list per month-end, at the same index as its date in AMonthEnds.
    QList<QList<TMove>> buckets(AMonthEnds.size());
    {
        const TReportSql s = TVtReport::SqlMonthEndMovements(AMonthEnds, ACondition);
        TVtQueryPtr q = AOpen(s);
        for (q->First(); !q->Eof(); q->Next()) {
            // The statement gives the index of the month-end a movement belongs to; an index
            // outside the list is passed over, since it would address no bucket.
            const int bucket = NullToInt(q->Fields(4).Value());
            if (bucket < 0 || bucket >= buckets.size())
                continue;
            // Fields 0 to 3 form the key in the order kind, account, currency code, object; field
            // 5 is the amount.
            buckets[bucket] << TMove{TKey{NullToInt(q->Fields(0).Value()), NullToInt(q->Fields(1).Value()),
                                          NullToStr(q->Fields(2).Value()), NullToInt(q->Fields(3).Value())},
                                     static_cast<long double>(NullToFloat(q->Fields(5).Value()))};
        }
        AGlobal.CloseSql(q);
    }
    // The prices of a day, every row the statement of that day joins (two
    // of one day each count, as they do there).
    auto prices = [&AGlobal, &AOpen](const TReportSql &ASql) {
        QMultiHash<QString, double> out;
        TVtQueryPtr q = AOpen(ASql);
        for (q->First(); !q->Eof(); q->Next())
            out.insert(NullToStr(q->Fields(0).Value()), NullToFloat(q->Fields(1).Value()));
        AGlobal.CloseSql(q);
        return out;
    };
    // Lives outside the month loop so that balances carry over: +1000 in the first bucket and -300
    // in the second under one key give 1000 at the first month-end and 700 at the next.
    std::map<TKey, long double> held;
    // Once a movement of kind 0 has been met this stays true, as the holding may still be there in
    // later months. Until then the object prices are not queried.
    bool holdings = false;
    QList<TMonthWorth> worths;
    for (int k = 0; k < AMonthEnds.size(); ++k) {
        for (const TMove &move : std::as_const(buckets.at(k))) {
            held[move.Key] += move.Amount;
            holdings = holdings || std::get<0>(move.Key) == 0;
        }
        const TDateTime day = AMonthEnds.at(k).DateOnly();
        const QMultiHash<QString, double> rates =
            prices(TReportSql(QStringLiteral("SELECT W.StandardCode,W.Price FROM ")) + TVtReport::NearestCurrPrice(day, QStringLiteral("W")));
        QMultiHash<QString, double> objects;
        if (holdings)
            objects = prices(TReportSql(QStringLiteral("SELECT Y.ObjeID,Y.Price FROM "))
                             + TVtReport::NearestSecuPrice(day, QStringLiteral("Y")));
        long double asset = 0;
        long double debt = 0;
        // A value in its currency, then at each rate of its code: the sign
        // of the value in its currency says asset or debt.
        auto count = [&](const QString &ACode, long double AValue) {
            // Equal keys lie next to each other in a QMultiHash, so the walk ends at the first
            // different key. A code without a rate adds nothing to either side.
            for (auto r = rates.constFind(ACode); r != rates.cend() && r.key() == ACode; ++r) {
                const long double v = AValue * r.value();
                // The test is on the value before conversion: -50 at a rate of 7 adds 350 to the
                // debts and leaves the assets as they are.
                if (AValue >= 0)
                    asset += v;
                else
                    debt += std::fabs(v);
            }
        };
        // Balances are valued key by key and the account is part of the key, so 500 in one account
        // and -200 in another give assets of 500 and debts of 200, not assets of 300.
        for (const auto &[key, amount] : held) {
            const auto &[kind, acct, code, obje] = key;
            Q_UNUSED(acct);
            if (kind != 0) {
                count(code, amount);
                continue;
            }
            // The price table is keyed by the object's id as text, so the number is converted
            // before the lookup.
            const QString id = QString::number(obje);
            for (auto p = objects.constFind(id); p != objects.cend() && p.key() == id; ++p)
                count(code, amount * p.value());
        }
        // Read as the statement's sums are read, then at the cent as shown,
        // so that the net worth is the difference of the two figures beside it.
        worths << TMonthWorth{day, RoundToCents(NullToCurr(double(asset))), RoundToCents(NullToCurr(double(debt)))};
    }
    return worths;
}

void TReportMonthAssetPage::FillTable()
{
    if (FTableCurrent)
        return;
    // Read beside the window on a large book, as the report's own
    // statements are (a month still being worked out counts nothing yet).
    const auto open = [this](const TReportSql &ASql) { return OpenReportQuery(ASql); };
    const QList<TMonthWorth> worths = MonthEndWorths(*VtGlobalObject(), open, MonthEnds(), FilterStr);
    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    // Row 0 is the header, followed by the twelve months of MonthEnds; month i goes into row i +
    // 1.
    GridReport->SetRowCount(13);
    for (int i = 0; i < worths.size(); ++i) {
        const TMonthWorth &w = worths.at(i);
        const int row = i + 1;
        AssignCells(colYear, row, w.MonthEnd.Year());
        AssignCells(colMonth, row, w.MonthEnd.Month());
        VtMoneyCellOrBlank(GridReport, colAsset, row, w.Asset);
        VtMoneyCellOrBlank(GridReport, colDebt, row, w.Debt);
        VtMoneyCellOrBlank(GridReport, colNet, row, w.Asset - w.Debt);
    }
    GridReport->setUpdatesEnabled(true);
    // Not while months are still being worked out beside the window.
    FTableCurrent = !ReportRowsMissing();
}

void TReportMonthAssetPage::ShowChart()
{
    QChart *chart = charttrantype->chart();
    VtClearChart(chart);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);

    // the chart draws what the table holds
    FillTable();
    // Three lines, three colours of the chart palette in turn.
    struct TLine
    {
        QString Name;
        int Col;
    };
    const TLine lines[] = {{QStringLiteral("资产"), colAsset},
                           {QStringLiteral("负债"), colDebt},
                           {QStringLiteral("净资产"), colNet}};
    // Two sets of labels for the same rows: the long ones go into the tooltips, the short ones
    // onto the axis.
    QStringList labels;
    QStringList axisLabels;
    for (int r = 1; r < GridReport->RowCount(); ++r) {
        labels << GridReport->Cells(colYear, r) + QStringLiteral("年") + GridReport->Cells(colMonth, r)
                      + QStringLiteral("月");
        axisLabels << VtChartMonthLabel(GridReport->Cells(colYear, r).toInt(), GridReport->Cells(colMonth, r).toInt());
    }
    auto *axisX = new QBarCategoryAxis(chart);
    axisX->append(axisLabels);
    auto *axisY = new QValueAxis(chart);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (const TLine &line : lines) {
        // Row r is drawn at x = r - 1, because the first category of the axis lies at 0.
        auto *series = new QLineSeries(chart);
        series->setName(line.Name);
        series->setObjectName(QStringLiteral("line") + QString::number(line.Col));
        series->setPointsVisible(true);
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        series->setPointLabelsClipping(false);
        // The labels write each amount as money, cents and all.
        for (int r = 1; r < GridReport->RowCount(); ++r)
            series->append(r - 1, GridReport->CellMoney(line.Col, r).ToDouble());
        // The series has to be in the chart before attachAxis, which works only on axes and series
        // the chart already holds.
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        // Copied because the hover handler runs after ShowChart has returned, when the lines array
        // is gone.
        const QString name = line.Name;
        const int col = line.Col;
        connect(series, &QLineSeries::hovered, charttrantype, [this, name, labels, col](const QPointF &point, bool state) {
            if (!state) {
                QToolTip::hideText();
                return;
            }
            // The pointer's x is rounded to the nearest month and kept within the labels: 3.4
            // gives index 3, whose amount stands in row 4.
            const int i = qBound(0, qRound(point.x()), int(labels.size()) - 1);
            QToolTip::showText(QCursor::pos(),
                               labels.value(i) + QStringLiteral("  ") + name + QStringLiteral("：")
                                   + VtFormatMoney(GridReport->CellMoney(col, i + 1)),
                               charttrantype);
        });
    }
    VtFinishChart(chart);
    // Each line's figures in its own colour.
    for (QAbstractSeries *series : chart->series())
        if (auto *line = qobject_cast<QLineSeries *>(series))
            line->setPointLabelsColor(line->pen().color());
}

void TReportMonthAssetPage::GridReportDblClickCell(int ARow, int)
{
    if (ARow <= 0 || ARow >= GridReport->RowCount())
        return;
    // A cell that does not hold a number fails its flag, and the month is checked as well, so that
    // Encode gets a real date.
    bool okYear = false;
    bool okMonth = false;
    const int year = GridReport->Cells(colYear, ARow).toInt(&okYear);
    const int month = GridReport->Cells(colMonth, ARow).toInt(&okMonth);
    if (!okYear || !okMonth || month < 1 || month > 12)
        return;
    ShowAcctLines(0, TVtDateTime::EndOfTheMonth(TDateTime::Encode(year, month, 1)), true);
}
