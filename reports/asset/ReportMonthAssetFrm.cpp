#include "ReportMonthAssetFrm.h"

#include "VtChart.h"

#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReport.h"
#include "VtTheme.h"

#include <QBarCategoryAxis>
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

namespace {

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
    return TVtDateTime::EndOfTheMonth(TDateTime::Encode(vclyear->value(), vclmonth->value(), 1)).DateOnly();
}

TReportSql TReportMonthAssetPage::BuildMonthSql(const TDateTime &AMonthDate) const
{
    // lines before the day after the month's last day, prices of that day
    return TVtReport::SqlAssetDebtNetWorthBalance(TVtDateTime::EndOfTheMonth(AMonthDate).DateOnly(), FilterStr);
}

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
    FTableCurrent = false;
}

void TReportMonthAssetPage::ShowGrid()
{
    FillTable();
}

void TReportMonthAssetPage::FillTable()
{
    if (FTableCurrent)
        return;
    const TDateTime end = LastMonthEnd();
    GridReport->setUpdatesEnabled(false);
    GridReport->ClearRows();
    GridReport->SetRowCount(13);
    for (int k = 11; k >= 0; --k) {
        const int row = 12 - k;
        // IncMonth clamps the day; the bound is the end of that month
        const TDateTime d = TVtDateTime::IncMonth(end, -k);
        const TReportSql s = BuildMonthSql(d);
        TVtQueryPtr q = OpenReportQuery(s);
        // At the cent as shown, so that the net worth is the difference of
        // the two figures beside it.
        // (No row while the month is still being worked out beside the window.)
        const Money asset = q->IsEmpty() ? Money() : RoundToCents(NullToCurr(q->Fields(0).Value()));
        const Money debt = q->IsEmpty() ? Money() : RoundToCents(NullToCurr(q->Fields(1).Value()));
        VtGlobalObject()->CloseSql(q);
        AssignCells(colYear, row, d.Year());
        AssignCells(colMonth, row, d.Month());
        VtMoneyCellOrBlank(GridReport, colAsset, row, asset);
        VtMoneyCellOrBlank(GridReport, colDebt, row, debt);
        VtMoneyCellOrBlank(GridReport, colNet, row, asset - debt);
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
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        const QString name = line.Name;
        const int col = line.Col;
        connect(series, &QLineSeries::hovered, charttrantype, [this, name, labels, col](const QPointF &point, bool state) {
            if (!state) {
                QToolTip::hideText();
                return;
            }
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
    bool okYear = false;
    bool okMonth = false;
    const int year = GridReport->Cells(colYear, ARow).toInt(&okYear);
    const int month = GridReport->Cells(colMonth, ARow).toInt(&okMonth);
    if (!okYear || !okMonth || month < 1 || month > 12)
        return;
    ShowAcctLines(0, TVtDateTime::EndOfTheMonth(TDateTime::Encode(year, month, 1)), true);
}
