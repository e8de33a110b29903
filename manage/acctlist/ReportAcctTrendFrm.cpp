/*
 * Draws an account's month-end balances as a bar chart for a range the user picks by year and
 * month. InitForm finds the account, fills the year lists, preselects a range and triggers the
 * first drawing. ShowChart turns the four lists into two dates and checks their order, then
 * GenChart computes the balances and rebuilds the chart. The refresh button enters the same path
 * at ShowChart, while the label tick only changes the series already drawn.
 */
#include "ReportAcctTrendFrm.h"

#include "VtChart.h"

#include "VtAccount.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

QComboBox *NewList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// findText gives -1 for a text not in the list, and max turns that into 0, the first entry. In a
// month list "7" selects index 6. The list must be filled before the call.
void SelectText(QComboBox *list, const QString &text)
{
    list->setCurrentIndex(std::max(list->findText(text), 0));
}

} // namespace

TReportAcctTrendPage::TReportAcctTrendPage(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ReportAcctTrendPage"));
    auto *column = new QVBoxLayout(TitleBar);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    vclfromyear = NewList(TitleBar, "vclfromyear");
    vclfrommonth = NewList(TitleBar, "vclfrommonth");
    vclendyear = NewList(TitleBar, "vclendyear");
    vclendmonth = NewList(TitleBar, "vclendmonth");
    // The entry text is the month number itself, which ShowChart reads back with toInt.
    for (QComboBox *months : {vclfrommonth, vclendmonth}) {
        for (int m = 1; m <= 12; ++m)
            months->addItem(QString::number(m));
        months->setMaxVisibleItems(12);
    }
    row->addWidget(vclfromyear);
    row->addWidget(new QLabel(QStringLiteral("年"), TitleBar));
    row->addWidget(vclfrommonth);
    row->addWidget(new QLabel(QStringLiteral("月至"), TitleBar));
    row->addWidget(vclendyear);
    row->addWidget(new QLabel(QStringLiteral("年"), TitleBar));
    row->addWidget(vclendmonth);
    row->addWidget(new QLabel(QStringLiteral("月"), TitleBar));
    btnshow = new QPushButton(QStringLiteral("刷新"), TitleBar);
    btnshow->setObjectName(QStringLiteral("btnshow"));
    // Enter anywhere in the dialog draws again.
    btnshow->setDefault(true);
    row->addWidget(btnshow);
    row->addStretch(1);
    SpTBXCheckBox1 = new QCheckBox(QStringLiteral("显示标注"), TitleBar);
    SpTBXCheckBox1->setObjectName(QStringLiteral("SpTBXCheckBox1"));
    SpTBXCheckBox1->setChecked(true);
    row->addWidget(SpTBXCheckBox1);

    auto *chart = new QChart();
    Chart = new QChartView(chart, TitleBar);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setMinimumSize(720, 400);
    column->addWidget(Chart, 1);

    connect(btnshow, &QPushButton::clicked, this, &TReportAcctTrendPage::ShowChart);
    // clicked is sent for the user's action only, so setChecked above does not trigger it. Before
    // the first drawing there is no series and the click changes just the tick.
    connect(SpTBXCheckBox1, &QCheckBox::clicked, this, [this](bool checked) {
        if (QBarSeries *series = Series())
            series->setLabelsVisible(checked);
    });
    vclfromyear->setFocus();
}

QBarSeries *TReportAcctTrendPage::Series() const
{
    const auto series = Chart->chart()->series();
    // GenChart adds a single series, so the first is the one wanted; qobject_cast gives null if it
    // is of another type.
    return series.isEmpty() ? nullptr : qobject_cast<QBarSeries *>(series.first());
}

void TReportAcctTrendPage::InitForm(int AAcctID)
{
    AcctID = AAcctID;
    AcctItem = AcctList(VtRequireGlobal())->FindItemID(AAcctID);
    if (!AcctItem)
        return;
    SetFormTitle(AcctItem->Name());
    const TDateTime today = TDateTime::Today();
    const int thisYear = today.Year();
    // Without a readable first entry date only this year is offered. With a first entry in 2021
    // and today in 2024 the lists run from 2021 to 2024.
    int first = thisYear;
    if (const auto entered = TDateTime::FromSqlText(AcctItem->GetFirstEnterDate()))
        first = std::min(entered->Year(), thisYear); // an entry ahead of today offers this year only
    for (int y = first; y <= thisYear; ++y) {
        vclfromyear->addItem(QString::number(y));
        vclendyear->addItem(QString::number(y));
    }
    SelectText(vclendyear, QString::number(thisYear));
    SelectText(vclendmonth, QString::number(today.Month()));
    // Six months back plus the current month makes up to seven bars: on 15 March 2024 the range
    // starts in September 2023. If the year lists begin only in 2024, it starts in January 2024
    // instead.
    const TDateTime back = TVtDateTime::IncMonth(today, -6);
    if (back.Year() < first) {
        SelectText(vclfromyear, QString::number(first));
        SelectText(vclfrommonth, QStringLiteral("1"));
    } else {
        SelectText(vclfromyear, QString::number(back.Year()));
        SelectText(vclfrommonth, QString::number(back.Month()));
    }
    ShowChart();
}

void TReportAcctTrendPage::ShowChart()
{
    if (!AcctItem)
        return;
    // The range runs from the first day of one month to the end of the other, so picking the same
    // month twice is valid and gives one bar. May to April of the same year fails the test below
    // and gets the hint.
    const TDateTime from = TDateTime::Encode(vclfromyear->currentText().toInt(), vclfrommonth->currentText().toInt(), 1);
    const TDateTime end = TVtDateTime::EndOfTheMonth(
        TDateTime::Encode(vclendyear->currentText().toInt(), vclendmonth->currentText().toInt(), 1));
    if (end > from)
        GenChart(AcctID, from, end);
    else
        HintError(vclendyear, QStringLiteral("请正确选择时间！"));
}

void TReportAcctTrendPage::GenChart(int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    TAcctBasicItem *acct = AcctList(VtRequireGlobal())->FindItemID(AAcctID);
    if (!acct)
        return;
    QChart *chart = Chart->chart();
    // Each drawing starts from an empty chart; leftovers would stand beside the new bars, and
    // Series() would return the old series.
    VtClearChart(chart);
    chart->legend()->hide();
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);

    QStringList labels;
    QList<double> values;
    // AFromDate is the first of a month when it comes from ShowChart, so each step lands on the
    // first of the next. From 1 January to the end of March gives three rounds; 1 April is past
    // the end.
    for (TDateTime d = AFromDate; d <= AEndDate; d = TVtDateTime::IncMonth(d, 1)) {
        const TDateTime monthEnd = TVtDateTime::EndOfTheMonth(d);
        labels << VtChartMonthLabel(monthEnd.Year(), monthEnd.Month());
        // Label and value are appended in the same round, so the bar at an index belongs to the
        // category at that index. The conversion to double serves the drawing only.
        values << acct->CalcBalance(monthEnd).ToDouble();
    }
    auto *set = new QBarSet(acct->Name());
    set->append(values);
    // Read back by TVtChart::SeriesOf.
    set->setProperty("vtLabels", labels);
    set->setProperty("vtMarks", QStringLiteral("value"));
    auto *series = new QBarSeries(chart);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // The chart takes over the series, which already owns the set. attachAxis works only when
    // series and axis both belong to the chart, hence addSeries and addAxis come first.
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis(chart);
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis(chart);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    VtFinishChart(chart);
}

void ShowAcctTrendDlg(int AAcctID, QWidget *AParent)
{
    TReportAcctTrendPage dialog(AParent);
    // Draws the first chart before the dialog is shown.
    dialog.InitForm(AAcctID);
    VtExecModal(dialog);
}
