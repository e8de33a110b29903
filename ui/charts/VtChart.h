// The summary charts: each method fills a chart from one query that the
// caller gives (a statement and the values of its parameters, bound by
// position): income and expense shares, income against expense,
// income-expense-balance trends, asset and debt shares, and for an investment
// account cost and market value per holding, monthly result and month-end
// value. Values are read into the money type (a null or unreadable field is
// 0) and drawn as numbers.
//
// Half the methods empty the chart first; the others add to it and their
// callers reset the chart before (TCommPage::ResetChart).
//
// A series of the chart is a pie series, a line series, or one bar set of the
// chart's bar series (bar series added by one call stand side by side). The
// point labels of a bar set or line series are kept on it as the property
// "vtLabels", its title as "vtTitle" and its marks as "vtMarks" ("value",
// "labelPercent" or empty); SeriesOf reads a chart back that way.
#pragma once

#include "VtDateValue.h"
#include "VtUtils.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

class QAbstractAxis;
class QBarCategoryAxis;
class QChart;

// What an empty chart shows, muted, in place of its title: "暂无数据".
QString VtChartNoDataText();
// What the chart says instead while it is empty: what to do to see
// something ("这段时间没有收支，请换一个时间段后按“刷新报表”"); an empty text
// goes back to "暂无数据".
void VtSetChartEmptyText(QChart *AChart, const QString &AText);
// While its figures are worked out (beside the window), an empty chart says
// "正在计算…" in place of its empty text, as a footer does; false gives the
// empty text back.
void VtSetChartWaiting(QChart *AChart, bool AWaiting);
bool VtChartWaiting(const QChart *AChart);

// The look every chart of the program shares, whatever fills it: a chart is
// emptied by VtClearChart (series and axes, so a pie never stands on the
// axes of an earlier bar chart), filled by its owner, then dressed by
// VtFinishChart.
void VtClearChart(QChart *AChart);
// Numbers grouped ("12,000"); each value axis in steps of 1, 2 or 5 times a
// power of ten with room above and below for the value labels; one colour
// per series from the theme's chart palette in the order drawn, or the role
// given by VtSetSeriesColor; pie slices in the palette's order, labelled
// "名称 1,200.00 (9.5%)", a label left to the legend where it would write
// over a neighbour's or leave the plot (a pie too small for its labels
// leaves them all to its legend and takes their room); room above the
// highest bar for its value label; no axes without a series on them; and
// while nothing has a value, no legend and the muted "暂无数据" (or the
// chart's own empty text) in place of the title. However small the chart,
// a pie's legend stays inside it and the pie keeps a least size (the
// legend lists what fits and names the rest in its tooltip), and a
// category axis writes its labels whole: level, turned upright, or every
// n-th of them.
void VtFinishChart(QChart *AChart);
// A series (a line, a pie slice's series or a bar set) drawn in a colour of
// its own meaning, such as income's or expense's, instead of the next one
// of the palette.
void VtSetSeriesColor(QObject *ASeries, QRgb AColor);
// The n-th colour of the chart palette, round again after its last.
QColor VtChartColor(int AIndex);
// A month along a chart's axis: "14/02" for February 2014.
QString VtChartMonthLabel(int AYear, int AMonth);
// The categories the axis was given, in order, also where it writes only
// some of them: VtFinishChart leaves the others blank on an axis too narrow
// for them all, so the axis's own list is what it writes.
QStringList VtAxisCategories(QBarCategoryAxis *AAxis);
// A name as a chart writes it. Qt Charts takes the texts of its legends,
// slices, bars and axes as rich text: a name is escaped, so "<b>" or
// "<img src=…>" in a category's name is written, not obeyed; one longer
// than kVtChartNameChars characters is cut short with "…", so a legend
// keeps its entries (the tooltips name it whole). VtFinishChart draws
// every name through it; the names given stay readable (VtAxisCategories,
// the slices' names).
constexpr int kVtChartNameChars = 16;
QString VtChartText(const QString &AName);
// A pie slice's label: "名称 1,200.00 (9.5%)" for a share of 0.095.
QString VtPieSliceLabel(const QString &AName, double AValue, double AShare);
// The places the value labels of a series (a line, a bar series or one bar
// set) are written with: 2 unless given, 4 for prices and quantities.
void VtSetSeriesPlaces(QObject *ASeries, int APlaces);
// A value axis that spans its values (with the same headroom and steps)
// instead of reaching down to zero: a price or a number of units held, on an
// axis of its own beside an amount's.
void VtFitAxisToValues(QAbstractAxis *AAxis);
// The lines of the chart write their figures over their points however
// many lines there are (a chart of several lines otherwise leaves them to
// the points' tooltips): each figure in its line's colour where it meets no
// other, above or below its point, beside it or a line or two further
// off, else left to the tooltip. Until the chart is next cleared.
void VtSetLineFigures(QChart *AChart);

// A value VtFinishChart writes over a bar or a line's point, as money
// ("12,000.00") where Qt would write its own number ("12000"): its text,
// the box it takes in the chart's coordinates (turned with the series'
// label angle) and its colour. Labels that would write over one another
// are moved apart, the later one below its point or further off.
struct TVtChartValueLabel
{
    QString Text;
    QRectF Box;
    QColor Color;
};
// The value labels the chart writes as it is laid out now, in the order
// of its series and their points.
QList<TVtChartValueLabel> VtChartValueLabels(const QChart *AChart);

// One series as drawn.
struct TVtChartSeriesData
{
    enum TKind { skBar, skPie, skLine };
    TKind Kind = skBar;
    QString Title;
    QStringList Labels;
    QList<double> Values;
    // "value", "labelPercent" or empty.
    QString Marks;
    // A line drawn as a smooth curve through its points, without marks.
    bool Smooth = false;
    // The places its value labels are written with.
    int Places = 2;
    // What the category axis writes under each point, where that differs
    // from the point's name in Labels (which its tooltip keeps): a price
    // trend names its points by day but writes the month ("13/01") once.
    QStringList AxisLabels;
};

class TVtChart
{
public:
    // Empty the chart first.
    static bool ChartIncomeRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                 const QVariantList &AParams = {});
    static bool ChartExpenseRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                  const QVariantList &AParams = {});
    static bool ChartInexCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                 const QVariantList &AParams = {});
    static bool ChartInexTrend(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                               const QVariantList &AParams = {});
    static bool ChartSectionInexCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                        const QVariantList &AParams = {});
    // Draws nothing and returns false.
    static bool ChartSectionInexMarginCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                              const QVariantList &AParams = {});
    static bool ChartTwoSectionInexCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                           const QVariantList &AParams = {});
    static bool ChartAssetRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                const QVariantList &AParams = {});
    static bool ChartDebtRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                               const QVariantList &AParams = {});
    // Add to the chart.
    static bool ChartSectionAssetDebtTrend(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                           const QVariantList &AParams = {});
    static bool ChartAcctCostCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                     const QVariantList &AParams = {});
    static bool ChartAcctValueCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                      const QVariantList &AParams = {});
    static bool ChartAcctValueCostCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                          const QVariantList &AParams = {});
    static bool ChartAcctMarginMonthTrend(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                          const QVariantList &AParams = {});
    // One line of prices, empties the chart first: a point per row of the
    // statement in its order, labelled by its "PriceDate" (YYYY-MM-DD) and
    // valued by its "Price". With AValueMarks every point is marked and has
    // its price written above it.
    static bool ChartPriceTrend(const QString &ASqlStr, QChart *AChart, const QVariantList &AParams = {},
                                bool AValueMarks = false);
    // A pie of values already figured, empties the chart first: one slice
    // per value above 0, "label amount (share)". ATitle, when given, is the
    // chart's title in the body colour, shown with or without slices.
    static bool ChartValueShares(const QStringList &ALabels, const QList<Money> &AValues, QChart *AChart,
                                 const QString &ATitle = QString());
    // Lines of values already figured over years, empties the chart first:
    // one line per series (its Title; its Labels the years, its Values the
    // values), every point marked and its value written above it, on an
    // axis of years labelled without decimals: every year in the plot, half
    // a year of room either side, labelled every 1, 2, 5, 10 ... years as
    // the plot's width holds them. False when no line has a point.
    static bool ChartYearLines(const QList<TVtChartSeriesData> &ASeries, QChart *AChart);
    // Shows AYears years of such a chart from AFirstYear on (panning), the
    // window as whole in the plot as the full range is.
    static void ShowYears(QChart *AChart, int AFirstYear, int AYears);
    // The account's value at the end of each month from AFromDate's month:
    // whole months between the dates + 2 points, labelled "12-3" for March
    // 2012. The statements come from the reports layer (SetVtAcctValueTrendSql);
    // with none registered it draws nothing and returns false.
    static bool ChartAcctSectionValueTrend(int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                           TReportSection ASection, TChartStyle AChartStyle, QChart *AChart);

    // Lines of values already figured, empties the chart first: one line
    // per series (skLine whatever its Kind), labelled along the bottom by
    // the first series' labels.
    static bool ChartLines(const QList<TVtChartSeriesData> &ASeries, QChart *AChart);

    // Whole calendar months from AFromDate to AEndDate (a month counts once
    // the day of the month is reached again).
    static int WholeMonthsBetween(const TDateTime &AFromDate, const TDateTime &AEndDate);
    // The series of a chart, in the order drawn.
    static QList<TVtChartSeriesData> SeriesOf(const QChart *AChart);
};
