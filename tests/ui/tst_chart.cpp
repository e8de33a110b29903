#include "VtTest.h"

#include "VtChart.h"
#include "VtChartFit.h"
#include "VtChartPie.h"
#include "VtMoney.h"
#include "VtTheme.h"
#include "VtTranUiBook.h"
#include "VtUiServices.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QApplication>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QtMath>
#include <QChart>
#include <QValueAxis>
#include <cmath>
#include <functional>

using namespace tranui;

namespace {

using TSeries = TVtChartSeriesData;

// "kind|title|label=value,label=value|marks" of every series of the chart.
QStringList Describe(const QChart &chart)
{
    QStringList out;
    for (const TSeries &s : TVtChart::SeriesOf(&chart)) {
        QStringList points;
        for (int i = 0; i < s.Values.size(); ++i)
            points << s.Labels.value(i) + QLatin1Char('=') + QString::number(s.Values[i], 'f', 2);
        const char *kinds[] = {"bar", "pie", "line"};
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(QLatin1String(kinds[s.Kind]), s.Title, points.join(QLatin1Char(',')), s.Marks);
    }
    return out;
}

// The texts a chart's scene still paints (axis labels, legend, slice
// labels), whatever its series and axes say.
QStringList PaintedTexts(QGraphicsItem *item)
{
    QStringList texts;
    if (!item->isVisible())
        return texts;
    if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
        texts << text->toPlainText();
    for (QGraphicsItem *child : item->childItems())
        texts << PaintedTexts(child);
    return texts;
}

// A chart on a view on the screen, laid out as the user sees it.
struct ShownChart
{
    explicit ShownChart(QSize size = QSize(640, 400))
    {
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    QChart *Chart() { return view.chart(); }
    // The layouts the drawing asked for, done.
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QChartView view;
};

QStringList LabelTexts(const QChart *chart)
{
    QStringList texts;
    for (const TVtChartValueLabel &label : VtChartValueLabels(chart))
        texts << label.Text;
    return texts;
}

// A line with its values written over its points, as the pages draw one.
TVtChartSeriesData ValueLine(const QString &title, const QList<double> &values)
{
    TVtChartSeriesData s;
    s.Kind = TVtChartSeriesData::skLine;
    s.Title = title;
    s.Marks = QStringLiteral("value");
    s.Values = values;
    for (int i = 0; i < values.size(); ++i)
        s.Labels << QString::number(i + 1);
    return s;
}

// Such lines "线1", "线2" ... of the values, and how many points they have.
QList<TVtChartSeriesData> ValueLines(const QList<QList<double>> &lines, int &points)
{
    QList<TVtChartSeriesData> list;
    points = 0;
    for (const QList<double> &values : lines) {
        list << ValueLine(QStringLiteral("线%1").arg(list.size() + 1), values);
        points += int(values.size());
    }
    return list;
}

// Bars added to the chart on a category axis of the categories along the
// bottom and a value axis on the left.
QBarCategoryAxis *AddOnAxes(QChart *chart, QBarSeries *bars, const QStringList &categories)
{
    chart->addSeries(bars);
    auto *x = new QBarCategoryAxis(chart);
    x->append(categories);
    auto *y = new QValueAxis(chart);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    return x;
}

// Bar sets side by side with their values over their ends, as the pages
// draw them.
QBarSeries *PageBars(QChart *chart, const QList<QList<double>> &sets)
{
    auto *bars = new QBarSeries(chart);
    QStringList categories;
    for (const QList<double> &values : sets) {
        auto *set = new QBarSet(QStringLiteral("第%1组").arg(bars->count() + 1));
        set->append(values);
        bars->append(set);
        while (categories.size() < values.size())
            categories << QString::number(categories.size() + 1);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsFormat(QStringLiteral("@value"));
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    AddOnAxes(chart, bars, categories);
    return bars;
}

// A year's or years' months as bars on a category axis, one "14/01" a
// month from January 2014, its labels at the angle a page may give them.
QBarCategoryAxis *MonthBars(QChart *chart, int months, int angle)
{
    auto *bars = new QBarSeries(chart);
    auto *set = new QBarSet(QStringLiteral("支出"));
    QStringList categories;
    for (int i = 0; i < months; ++i) {
        set->append(1000 + 37 * (i % 7));
        categories << VtChartMonthLabel(2014 + i / 12, i % 12 + 1);
    }
    bars->append(set);
    QBarCategoryAxis *x = AddOnAxes(chart, bars, categories);
    x->setLabelsAngle(angle);
    return x;
}

// The spending of a book's strip over its grid, eight categories.
struct SpendShares
{
    QStringList Names{QStringLiteral("利息支出"), QStringLiteral("数码装备"), QStringLiteral("旅游度假"),
                      QStringLiteral("日常用品"), QStringLiteral("早午晚餐"), QStringLiteral("水果零食"),
                      QStringLiteral("物业管理"), QStringLiteral("其它支出")};
    QList<double> Values{1030.75, 1200, 700, 1020, 4150, 4880, 1200, 508};
};

// A pixel within the box of about the colour (text is smoothed at its edges).
bool AnyPixelNear(const QImage &picture, const QRect &box, const QColor &colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue()) < 90)
                return true;
        }
    return false;
}

// Three months of incomes and expenses with a split-like pair of category
// lines in one month.
struct ChartBook : TranUiBook
{
    ChartBook()
    {
        Inex(ttIncome, bank->ID(), kSalary, "8000", Day(2024, 1, 10));
        Inex(ttIncome, bank->ID(), kBonus, "1500.5", Day(2024, 2, 10));
        Inex(ttIncome, bank->ID(), kSalary, "8000", Day(2024, 2, 10));
        Inex(ttExpense, cash->ID(), kMeals, "320.3", Day(2024, 1, 20));
        Inex(ttExpense, cash->ID(), kRent, "2500", Day(2024, 2, 1));
        Inex(ttExpense, cash->ID(), kMeals, "410", Day(2024, 3, 3));
    }
};

const char *kIncomeByCategory =
    "SELECT C.CategoryName, SUM(R.DebitA) AS Income FROM TranRecord R JOIN TranDetail D ON R.TranID=D.TranID"
    " JOIN InexCategory C ON C.CategoryID=D.CategoryID WHERE R.TranType=:T GROUP BY C.CategoryName ORDER BY Income DESC";

const char *kMonthly =
    "SELECT strftime('%Y',TranDate) AS D1, strftime('%m',TranDate) AS D2,"
    " SUM(CASE WHEN TranType=:I THEN DebitA ELSE 0 END) AS Income,"
    " SUM(CASE WHEN TranType=:E THEN CreditA ELSE 0 END) AS Expense FROM TranRecord GROUP BY D1,D2 ORDER BY D1,D2";

} // namespace

class TestVtChart : public QObject
{
    Q_OBJECT

private slots:
    void ratioChartsFollowTheStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("kind");
        QTest::newRow("bar") << int(csBar) << QStringLiteral("bar");
        QTest::newRow("pie") << int(csPie) << QStringLiteral("pie");
        QTest::newRow("line draws a pie") << int(csLine) << QStringLiteral("pie");
        QTest::newRow("default draws a pie") << int(csDefault) << QStringLiteral("pie");
    }
    void ratioChartsFollowTheStyle()
    {
        QFETCH(int, style);
        QFETCH(QString, kind);
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartIncomeRatio(QString::fromLatin1(kIncomeByCategory), TChartStyle(style), &chart,
                                           {int(ttIncome)}));
        QCOMPARE(Describe(chart), QStringList({kind + QStringLiteral("|收入比例图|工资收入=16000.00,奖金收入=1500.50|")}));
        // it clears: drawing again leaves one series
        QVERIFY(TVtChart::ChartExpenseRatio(
            QStringLiteral("SELECT '餐费' AS N, 730.3 AS Expense UNION ALL SELECT '房租', 2500"), TChartStyle(style),
            &chart));
        QCOMPARE(Describe(chart), QStringList({kind + QStringLiteral("|支出比例图|餐费=730.30,房租=2500.00|")}));
    }

    // A pie drawn where bars stood keeps none of their axes; a chart with
    // nothing to show says so and draws no axis.
    void axesFollowWhatIsDrawn()
    {
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartInexTrend(QString::fromLatin1(kMonthly), csBar, &chart, {int(ttIncome), int(ttExpense)}));
        QCOMPARE(chart.axes().size(), 2);
        QCOMPARE(chart.title(), QString());
        QVERIFY(TVtChart::ChartIncomeRatio(QString::fromLatin1(kIncomeByCategory), csPie, &chart, {int(ttIncome)}));
        QVERIFY(chart.axes().isEmpty());
        QVERIFY(TVtChart::ChartExpenseRatio(QStringLiteral("SELECT '餐费' AS N, 1 AS Expense WHERE 0"), csBar, &chart));
        QVERIFY(TVtChart::SeriesOf(&chart).value(0).Values.isEmpty());
        QVERIFY(chart.axes().isEmpty());
        QCOMPARE(chart.title(), VtChartNoDataText());
        // Data again: the note goes.
        QVERIFY(TVtChart::ChartInexTrend(QString::fromLatin1(kMonthly), csLine, &chart, {int(ttIncome), int(ttExpense)}));
        QCOMPARE(chart.title(), QString());
    }

    // The value axis runs in steps of 1, 2 or 5 times a power of ten, with
    // room above the highest value.
    void valueAxisSteps_data()
    {
        QTest::addColumn<QString>("values");
        QTest::newRow("thousands") << QStringLiteral("SELECT '一' AS N, 16000 AS Expense UNION ALL SELECT '二', 2500");
        QTest::newRow("cents") << QStringLiteral("SELECT '一' AS N, 0.37 AS Expense");
        QTest::newRow("negative") << QStringLiteral("SELECT '一' AS N, -730 AS Expense UNION ALL SELECT '二', 12500");
    }
    void valueAxisSteps()
    {
        QFETCH(QString, values);
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartExpenseRatio(values, csBar, &chart));
        const auto vertical = chart.axes(Qt::Vertical);
        QCOMPARE(vertical.size(), 1);
        auto *y = qobject_cast<QValueAxis *>(vertical.first());
        QVERIFY(y);
        const double step = y->tickInterval();
        const double power = std::pow(10.0, std::floor(std::log10(step)));
        const double mantissa = step / power;
        QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0),
                 qPrintable(QString::number(step)));
        double high = 0, low = 0;
        for (const TSeries &s : TVtChart::SeriesOf(&chart))
            for (double v : s.Values) {
                high = std::max(high, v);
                low = std::min(low, v);
            }
        QVERIFY(y->max() > high);
        QVERIFY(y->min() <= low);
        QVERIFY((y->max() - y->min()) / step <= 8.01);
    }

    // Every chart names a month one way.
    void monthLabels_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("label");
        QTest::newRow("February 2014") << 2014 << 2 << "14/02";
        QTest::newRow("December 1999") << 1999 << 12 << "99/12";
        QTest::newRow("January 2000") << 2000 << 1 << "00/01";
    }
    void monthLabels()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, label);
        QCOMPARE(VtChartMonthLabel(year, month), label);
    }

    // A chart filled by a page's own code and dressed by the common path:
    // clearing it for a pie leaves none of the bars' axes, and with nothing
    // to show it says so in the muted colour, then forgets the note.
    void pageChartsShareThePath()
    {
        // Shown, as a page shows it: the scene is what the user sees.
        QChartView view(new QChart());
        QChart &chart = *view.chart();
        view.resize(480, 360);
        view.show();
        auto *bars = new QBarSeries(&chart);
        auto *set = new QBarSet(QStringLiteral("余额"));
        set->append({1200.0, 16800.0});
        bars->append(set);
        chart.addSeries(bars);
        auto *x = new QBarCategoryAxis(&chart);
        x->append({VtChartMonthLabel(2014, 1), VtChartMonthLabel(2014, 2)});
        auto *y = new QValueAxis(&chart);
        chart.addAxis(x, Qt::AlignBottom);
        chart.addAxis(y, Qt::AlignLeft);
        bars->attachAxis(x);
        bars->attachAxis(y);
        VtFinishChart(&chart);
        QCOMPARE(chart.axes().size(), 2);
        QVERIFY(y->max() > 16800);
        QCOMPARE(y->labelFormat(), QStringLiteral("%.0f"));
        QVERIFY(chart.localizeNumbers());
        QCoreApplication::processEvents();
        QVERIFY(PaintedTexts(&chart).contains(VtChartMonthLabel(2014, 2)));

        // The old axes leave the screen at once, not when the event loop
        // next turns (a picture or printout taken before would show them).
        VtClearChart(&chart);
        auto *pie = new QPieSeries(&chart);
        chart.addSeries(pie);
        VtFinishChart(&chart);
        QVERIFY(chart.axes().isEmpty());
        QVERIFY2(!PaintedTexts(&chart).contains(VtChartMonthLabel(2014, 2)),
                 qPrintable(PaintedTexts(&chart).join(QLatin1Char('|'))));
        QCOMPARE(chart.title(), VtChartNoDataText());
        QCOMPARE(chart.titleBrush().color(), QColor::fromRgb(VtThemeColor::Muted));
        // Nothing to name either: the legend goes with the data ...
        QVERIFY(!chart.legend()->isVisible());

        pie->append(QStringLiteral("餐饮"), 1200);
        VtFinishChart(&chart);
        QCOMPARE(chart.title(), QString());
        QVERIFY(chart.titleBrush().color() != QColor::fromRgb(VtThemeColor::Muted));
        // ... and comes back with it,
        QVERIFY(chart.legend()->isVisible());
        // but a legend the page hid stays hidden through an empty spell.
        chart.legend()->hide();
        pie->clear();
        VtFinishChart(&chart);
        pie->append(QStringLiteral("餐饮"), 1200);
        VtFinishChart(&chart);
        QVERIFY(!chart.legend()->isVisible());
    }

    // One colour per series, in the palette's order, and a role colour where
    // a series is given one; a pie's slices take the same order.
    void seriesColours()
    {
        QChart chart;
        auto *bars = new QBarSeries(&chart);
        QList<QBarSet *> sets;
        for (const char *name : {"一月", "二月", "三月"}) {
            sets << new QBarSet(QString::fromUtf8(name));
            sets.last()->append({1.0, 2.0});
            bars->append(sets.last());
        }
        VtSetSeriesColor(sets[2], VtThemeColor::Link);
        chart.addSeries(bars);
        VtFinishChart(&chart);
        QCOMPARE(sets[0]->color(), VtChartColor(0));
        QCOMPARE(sets[1]->color(), VtChartColor(1));
        QCOMPARE(sets[2]->color(), QColor::fromRgb(VtThemeColor::Link));
        QVERIFY(sets[0]->color() != sets[1]->color());
        // The first two are income's and expense's, as everywhere else.
        QCOMPARE(VtChartColor(0), QColor::fromRgb(VtThemeColor::Income));
        QCOMPARE(VtChartColor(1), QColor::fromRgb(VtThemeColor::Expense));

        // A series given a palette colour as its role keeps it to itself:
        // the others pass over it, so no two lines share a colour.
        QChart lineChart;
        QList<QLineSeries *> lines;
        for (int i = 0; i < 3; ++i) {
            lines << new QLineSeries(&lineChart);
            lines.last()->append({QPointF(0, 1), QPointF(1, 2)});
            lineChart.addSeries(lines.last());
        }
        VtSetSeriesColor(lines[0], VtThemeColor::Expense);
        VtFinishChart(&lineChart);
        QCOMPARE(lines[0]->pen().color(), QColor::fromRgb(VtThemeColor::Expense));
        QCOMPARE(lines[1]->pen().color(), VtChartColor(0));
        QCOMPARE(lines[2]->pen().color(), VtChartColor(2));

        QChart pieChart;
        auto *pie = new QPieSeries(&pieChart);
        for (int i = 0; i < 12; ++i)
            pie->append(QString::number(i), 10 + i);
        pieChart.addSeries(pie);
        VtFinishChart(&pieChart);
        QSet<QRgb> colours;
        for (int i = 0; i < pie->count(); ++i) {
            QCOMPARE(pie->slices().at(i)->color(), VtChartColor(i));
            colours << pie->slices().at(i)->color().rgba();
        }
        QCOMPARE(colours.size(), 12);
    }

    // A pie with many slices: the thin ones (under 3 % each, two or more)
    // are drawn as one "其它", whose tooltip names them; the slices shown
    // never share a colour, also past the palette's ten; the data given
    // stays readable; a slice alone draws no seam.
    void pieSlicesFoldAndKeepTheirColours_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("shown"); // names of the slices drawn, in order
        QTest::addColumn<int>("folded");        // slices inside "其它"
        QTest::newRow("no thin slice") << QList<double>{50, 30, 20} << QStringList{"1", "2", "3"} << 0;
        QTest::newRow("one thin slice stays") << QList<double>{60, 38, 2} << QStringList{"1", "2", "3"} << 0;
        QTest::newRow("two thin slices") << QList<double>{60, 36, 2, 2} << QStringList{"1", "2", "其它"} << 2;
        QTest::newRow("just at three percent stays") << QList<double>{94, 3, 3} << QStringList{"1", "2", "3"} << 0;
        // an asset pie of seventeen accounts
        QList<double> assets{71470, 20000, 13000, 5000, 5000, 4656, 3880, 3086, 3000, 3000,
                             2400, 2000, 2000, 1012, 800, 350, 300};
        QStringList big;
        for (int i = 1; i <= 17; ++i)
            big << QString::number(i);
        double total = 0;
        for (double v : assets)
            total += v;
        int thin = 0;
        QStringList keep;
        for (int i = 0; i < assets.size(); ++i)
            if (assets[i] / total < 0.03)
                ++thin;
            else
                keep << big[i];
        QTest::newRow("seventeen accounts") << assets << (keep << QStringLiteral("其它")) << thin;
        QList<double> even(24, 10.0);
        QStringList all;
        for (int i = 1; i <= 24; ++i)
            all << QString::number(i);
        QTest::newRow("twenty-four even slices") << even << all << 0;
    }
    void pieSlicesFoldAndKeepTheirColours()
    {
        QFETCH(QList<double>, values);
        QFETCH(QStringList, shown);
        QFETCH(int, folded);
        QChart chart;
        TSeries s;
        s.Kind = TSeries::skPie;
        for (int i = 0; i < values.size(); ++i)
            s.Labels << QString::number(i + 1);
        s.Values = values;
        QVERIFY(TVtChart::ChartValueShares(s.Labels, [&] {
            QList<Money> m;
            for (double v : values)
                m << Money::FromDouble(v);
            return m;
        }(), &chart));
        VtFinishChart(&chart); // dressed again, as a page may: nothing changes
        auto *pie = qobject_cast<QPieSeries *>(chart.series().value(0));
        QVERIFY(pie);
        QStringList names;
        QSet<QRgb> colours;
        double drawn = 0;
        for (QPieSlice *slice : pie->slices()) {
            names << slice->property("vtName").toString();
            colours << slice->color().rgba();
            drawn += slice->value();
        }
        QCOMPARE(names, shown);
        QCOMPARE(colours.size(), int(pie->count()));
        double total = 0;
        for (double v : values)
            total += v;
        QCOMPARE(drawn, total);
        QPieSlice *other = pie->slices().last();
        const QStringList tip = VtPieSliceTip(other).split(QLatin1Char('\n'));
        if (folded > 0) {
            QCOMPARE(other->label().section(QLatin1Char(' '), 0, 0), VtPieOtherName());
            QCOMPARE(tip.size(), 2 + folded);
            // The thin slices by name, amount and share, as their labels read.
            const int first = values.size() - folded;
            QCOMPARE(tip.at(2), VtPieSliceLabel(QString::number(first + 1), values[first], values[first] / total));
        } else {
            QCOMPARE(tip.size(), 2);
        }
        // The data the chart was given reads back whole.
        QCOMPARE(TVtChart::SeriesOf(&chart).value(0).Values, values);

        // A slice alone is the whole disc, without a border's seam.
        QChart single;
        auto *one = new QPieSeries(&single);
        one->append(QStringLiteral("现金"), 1200);
        single.addSeries(one);
        VtFinishChart(&single);
        QCOMPARE(one->slices().first()->borderColor(), one->slices().first()->color());
    }

    // "名称 1,200.00 (9.5%)" on each slice (and so in the legend); the
    // labels that would write over one another are left to the legend, the
    // larger slices keeping theirs; dressing again does not stack amounts.
    void pieLabels_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("shownAtMost");
        QTest::addColumn<int>("shownAtLeast");
        QTest::newRow("three shares") << QList<double>{500, 300, 200} << 3 << 3;
        QTest::newRow("twenty equal slices") << QList<double>(20, 50.0) << 19 << 2;
        QTest::newRow("one large, slivers") << QList<double>{900, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10} << 2 << 2;
        QTest::newRow("book spend") << QList<double>{3200, 1500, 820, 640, 380, 260, 180, 120, 90} << 8 << 3;
    }
    void pieLabels()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, shownAtMost);
        QFETCH(int, shownAtLeast);
        QChart chart;
        auto *pie = new QPieSeries(&chart);
        double total = 0;
        for (int i = 0; i < values.size(); ++i) {
            pie->append(QStringLiteral("类别%1").arg(i + 1), values[i]);
            total += values[i];
        }
        chart.addSeries(pie);
        VtFinishChart(&chart);
        VtFinishChart(&chart);
        int shown = 0;
        QList<QPointF> at;
        // Slices under 3 % each, two or more, are drawn as one "其它" last.
        QStringList names;
        QList<double> drawn;
        double thin = 0;
        int thinCount = 0;
        for (int i = 0; i < values.size(); ++i)
            thinCount += values[i] / total < 0.03;
        for (int i = 0; i < values.size(); ++i) {
            if (thinCount > 1 && values[i] / total < 0.03) {
                thin += values[i];
                continue;
            }
            names << QStringLiteral("类别%1").arg(i + 1);
            drawn << values[i];
        }
        if (thinCount > 1) {
            names << VtPieOtherName();
            drawn << thin;
        }
        QCOMPARE(pie->count(), int(names.size()));
        for (int i = 0; i < pie->count(); ++i) {
            QPieSlice *slice = pie->slices().at(i);
            QCOMPARE(slice->label(), VtPieSliceLabel(names[i], drawn[i], drawn[i] / total));
            if (slice->isLabelVisible())
                ++shown;
        }
        QVERIFY2(shown <= shownAtMost && shown >= shownAtLeast, qPrintable(QString::number(shown)));
        // The largest slice always keeps its label.
        int largest = 0;
        for (int i = 1; i < drawn.size(); ++i)
            if (drawn[i] > drawn[largest])
                largest = i;
        QVERIFY(pie->slices().at(largest)->isLabelVisible());
        QCOMPARE(VtPieSliceLabel(QStringLiteral("餐饮"), 1200, 0.095), QStringLiteral("餐饮 1,200.00 (9.5%)"));
    }

    // Drawn on a widget, the labels that are shown do not cover one another:
    // the text of each visible label is painted where no other is.
    void pieLabelsDoNotOverlapWhenPainted()
    {
        QChartView view;
        auto *chart = view.chart();
        auto *pie = new QPieSeries(chart);
        for (double v : {3200.0, 1500.0, 820.0, 640.0, 380.0, 260.0, 180.0, 120.0, 90.0})
            pie->append(QStringLiteral("类别"), v);
        chart->addSeries(pie);
        chart->legend()->hide();
        VtFinishChart(chart);
        view.resize(640, 360);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Each label's box beside its slice's arm, as the chart lays it out.
        const QFontMetricsF metrics(pie->slices().first()->labelFont());
        const QRectF plot = chart->plotArea();
        const double radius = std::min(plot.width(), plot.height()) * pie->pieSize() / 2;
        QList<QRectF> boxes;
        for (QPieSlice *slice : pie->slices()) {
            if (!slice->isLabelVisible())
                continue;
            const double middle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
            const QPointF arm = plot.center() + QPointF(std::sin(middle), -std::cos(middle)) * radius * 1.15;
            const QSizeF size = metrics.size(0, slice->label());
            const QRectF box(std::sin(middle) >= 0 ? arm.x() : arm.x() - size.width(), arm.y() - size.height() / 2,
                             size.width(), size.height());
            for (const QRectF &other : boxes)
                QVERIFY2(!box.intersects(other), qPrintable(slice->label()));
            boxes << box;
        }
        QVERIFY(boxes.size() >= 3);
    }

    // A pie's legend lists every slice with its amount and share, whole:
    // in a low chart (a book's strip above its grid) it runs in columns, in a
    // narrow one (two pies side by side) no entry is cut short, and a label shown beside the pie stays inside it.
    void pieLegendShowsEveryEntry_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QList<double>>("values");
        // drawn into a chart already on the screen, as a page redraws it
        QTest::addColumn<bool>("shownFirst");
        // the chart's title, which the legend beside the pie keeps below
        QTest::addColumn<QString>("title");
        const QStringList expense{QStringLiteral("早午晚餐"), QStringLiteral("水果零食"), QStringLiteral("衣服裤子"),
                                  QStringLiteral("日常用品"), QStringLiteral("旅游度假"), QStringLiteral("数码装备"),
                                  QStringLiteral("利息支出"), QStringLiteral("其它支出")};
        const int right = int(Qt::AlignRight), bottom = int(Qt::AlignBottom), top = int(Qt::AlignTop);
        const QList<double> shares{3600, 4880, 250, 1020, 700, 1200, 930.75, 20};
        QTest::newRow("low strip") << QSize(1000, 170) << expense.mid(0, 7) << right << shares << false << QString();
        QTest::newRow("narrow card") << QSize(375, 420) << expense << right << shares << false << QString();
        QTest::newRow("roomy") << QSize(700, 420) << expense.mid(0, 3) << right << shares << false << QString();
        // a row under the pie too narrow for its entries
        QTest::newRow("below, four") << QSize(560, 380) << expense.mid(0, 4) << bottom << shares << false << QString();
        QTest::newRow("below, two") << QSize(560, 380) << expense.mid(0, 2) << bottom << shares << false << QString();
        QTest::newRow("above, eight") << QSize(480, 520) << expense << top << shares << false << QString();
        // a register's strip across widths where the entries come near Qt's
        // share of the width beside the pie
        for (int width = 560; width <= 760; width += 8)
            QTest::addRow("beside, %d wide", width) << QSize(width, 260) << expense.mid(0, 2) << right << shares << false << QString();
        // a cash register's month: one category nearly the whole pie
        QTest::newRow("one large share") << QSize(535, 590)
                                         << QStringList{QStringLiteral("公共交通"), QStringLiteral("其它支出"),
                                                        QStringLiteral("日常用品"), QStringLiteral("早午晚餐"),
                                                        QStringLiteral("水果零食")}
                                         << right << QList<double>{150, 20, 120, 3900, 80} << true << QString();
        // a goal's accounts in a low card under its grid, its judgement above
        for (int height = 170; height <= 250; height += 16)
            QTest::addRow("low card, titled, %d high", height) << QSize(1252, height) << expense.mid(0, 6) << right
                                                               << shares << false
                                                               << QStringLiteral("您的目标进度有些慢，继续努力！");
        QTest::newRow("narrow card, redrawn") << QSize(375, 420) << expense << right << shares << true << QString();
        QTest::newRow("below, four, redrawn") << QSize(560, 380) << expense.mid(0, 4) << bottom << shares << true << QString();
    }
    void pieLegendShowsEveryEntry()
    {
        QFETCH(QSize, size);
        QFETCH(QStringList, names);
        QFETCH(int, alignment);
        QFETCH(QList<double>, values);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new QChartView;
        layout->addWidget(view);
        QChart *chart = view->chart();
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::Alignment(alignment));
        QFETCH(bool, shownFirst);
        window.resize(size);
        if (shownFirst) {
            // as a page redraws it: the chart on the screen, emptied with its
            // legend hidden, then filled
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            VtClearChart(chart);
            chart->legend()->hide();
            QTest::qWait(20);
        }
        auto *pie = new QPieSeries(chart);
        for (int i = 0; i < names.size(); ++i)
            pie->append(names[i], values[i]);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::Alignment(alignment));
        QFETCH(QString, title);
        chart->setTitle(title);
        VtFinishChart(chart);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(100);

        // Every entry whole: the legend within the chart ...
        const QRectF legend = chart->legend()->geometry();
        QVERIFY2(QRectF(QPointF(), chart->size()).contains(legend),
                 qPrintable(QStringLiteral("legend %1,%2 %3x%4 in %5x%6")
                                .arg(legend.x()).arg(legend.y()).arg(legend.width()).arg(legend.height())
                                .arg(chart->size().width()).arg(chart->size().height())));
        // ... as wide as its widest entry ...
        QVERIFY2(legend.width() + 1 >= chart->legend()->effectiveSizeHint(Qt::PreferredSize).width(),
                 qPrintable(QStringLiteral("legend %1 wide").arg(legend.width())));
        // ... each entry's text painted whole, never cut to "…" ...
        const QStringList painted = PaintedTexts(chart->legend());
        for (QPieSlice *slice : pie->slices())
            QVERIFY2(painted.contains(slice->label()), qPrintable(painted.join(QLatin1Char('|'))));
        // ... and each slice's colour painted within it, its marker.
        QImage picture(view->viewport()->size(), QImage::Format_RGB32);
        view->viewport()->render(&picture);
        const QRect inView = view->mapFromScene(chart->mapToScene(legend)).boundingRect() & picture.rect();
        for (QPieSlice *slice : pie->slices()) {
            bool found = false;
            for (int y = inView.top(); y <= inView.bottom() && !found; ++y)
                for (int x = inView.left(); x <= inView.right() && !found; ++x)
                    found = picture.pixel(x, y) == slice->color().rgb();
            QVERIFY2(found, qPrintable(slice->property("vtName").toString()));
        }
        // A label shown beside the pie is inside the chart, not cut off.
        const QFontMetricsF metrics(pie->slices().first()->labelFont());
        const QRectF plot = chart->plotArea();
        const double radius = std::min(plot.width(), plot.height()) * pie->pieSize() / 2;
        for (QPieSlice *slice : pie->slices()) {
            if (!slice->isLabelVisible())
                continue;
            const double middle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
            const QPointF arm = plot.center() + QPointF(std::sin(middle), -std::cos(middle)) * radius * 1.15;
            const double width = metrics.horizontalAdvance(slice->label());
            const double from = std::sin(middle) >= 0 ? arm.x() : arm.x() - width;
            QVERIFY2(from >= 0 && from + width <= chart->size().width() && !legend.intersects(QRectF(from, arm.y() - 1, width, 2)),
                     qPrintable(slice->label()));
        }
    }

    // A name becomes a chart's text as the characters it is: a category
    // named with markup (a QIF file may bring one) is neither bold nor a
    // link, and a picture it names is not loaded, in the pie's legend and
    // labels, a bar's legend and the axis under the bars. A long name is
    // cut short with "…" and the legend keeps every entry.
    void namesAreWrittenAsPlainText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("bold") << QStringLiteral("<b>粗体</b>") << QStringLiteral("<b>粗体</b>");
        QTest::newRow("a link") << QStringLiteral("<a href=\"http://x.cn\">点我</a>")
                                << QStringLiteral("<a href=\"http:/…");
        QTest::newRow("a local picture") << QStringLiteral("<img src=\"/tmp/x.png\">图")
                                         << QStringLiteral("<img src=\"/tmp/…");
        QTest::newRow("an ampersand") << QStringLiteral("A&amp;B") << QStringLiteral("A&amp;B");
        QTest::newRow("28 characters")
            << QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八")
            << QStringLiteral("一二三四五六七八九十一二三四五…");
    }
    void namesAreWrittenAsPlainText()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        {
            ShownChart shown(QSize(700, 420));
            QChart *chart = shown.Chart();
            chart->legend()->setVisible(true);
            chart->legend()->setAlignment(Qt::AlignRight);
            auto *pie = new QPieSeries(chart);
            pie->append(name, 3000);
            const QStringList others{QStringLiteral("水果零食"), QStringLiteral("衣服裤子"), QStringLiteral("日常用品"),
                                     QStringLiteral("旅游度假"), QStringLiteral("数码装备"), QStringLiteral("利息支出"),
                                     QStringLiteral("公共交通"), QStringLiteral("其它支出")};
            for (int i = 0; i < others.size(); ++i)
                pie->append(others[i], 900 - 50 * i);
            chart->addSeries(pie);
            VtFinishChart(chart);
            shown.Settle();
            QTest::qWait(50);
            const QStringList painted = PaintedTexts(chart->legend());
            QVERIFY2(std::any_of(painted.begin(), painted.end(),
                                 [&](const QString &t) { return t.startsWith(written + QLatin1Char(' ')); }),
                     qPrintable(painted.join(QLatin1Char('|'))));
            int listed = 0;
            for (QLegendMarker *marker : chart->legend()->markers(pie))
                listed += marker->isVisible();
            QCOMPARE(listed, 9);
            // the slice keeps its name as given
            QCOMPARE(pie->slices().first()->property("vtName").toString(), name);
        }
        ShownChart shown(QSize(700, 420));
        QChart *chart = shown.Chart();
        chart->legend()->setVisible(true);
        auto *bars = new QBarSeries(chart);
        auto *set = new QBarSet(name);
        set->append({120, 80});
        bars->append(set);
        chart->addSeries(bars);
        auto *axis = new QBarCategoryAxis(chart);
        axis->setCategories({name, QStringLiteral("其它")});
        chart->addAxis(axis, Qt::AlignBottom);
        bars->attachAxis(axis);
        VtFinishChart(chart);
        shown.Settle();
        const QStringList legend = PaintedTexts(chart->legend());
        QVERIFY2(legend.contains(written), qPrintable(legend.join(QLatin1Char('|'))));
        // the axis writes the name's characters too, cut short where it
        // has not the room: one more such text than the legend holds
        const auto asWritten = [&name](const QStringList &texts) {
            return std::count_if(texts.begin(), texts.end(), [&name](const QString &t) {
                const QString kept = t.endsWith(QChar(0x2026))           ? t.chopped(1)
                                     : t.endsWith(QLatin1String("...")) ? t.chopped(3)
                                                                        : t;
                return kept.size() >= 2 && name.startsWith(kept);
            });
        };
        const QStringList painted = PaintedTexts(chart);
        // (a name too long for its place along the axis is left blank)
        if (name.size() <= kVtChartNameChars)
            QVERIFY2(asWritten(painted) > asWritten(legend), qPrintable(painted.join(QLatin1Char('|'))));
        // and nowhere is the markup obeyed
        QTextDocument markup;
        markup.setHtml(name);
        if (markup.toPlainText() != name)
            QVERIFY2(!painted.contains(markup.toPlainText()), qPrintable(painted.join(QLatin1Char('|'))));
        QCOMPARE(VtAxisCategories(axis), (QStringList{name, QStringLiteral("其它")}));
    }

    // A pie keeps a least size (four lines of its labels' text across) and
    // its legend stays inside the chart however small the chart: the legend
    // goes beside or below the pie where that leaves the pie its size, into
    // the chart's margins where they give the room, else lists the largest
    // slices that fit and names the others in its tooltip, each such slice
    // naming itself under the pointer; grown again, it lists every slice.
    void pieKeepsALeastSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("listed"); // -1 every slice, 1 some, 0 none
        // a book's strip over its grid in a window 1366, 1024 and 800 wide
        QTest::newRow("a book's strip, wide") << QSize(1338, 171) << -1;
        QTest::newRow("a book's strip, 1024") << QSize(996, 120) << -1;
        QTest::newRow("a book's strip, 800") << QSize(772, 122) << -1;
        // one of a report's two cards side by side at 800
        QTest::newRow("a report's card, 800") << QSize(260, 290) << 1;
        QTest::newRow("a corner") << QSize(200, 120) << 0;
    }
    void pieKeepsALeastSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, listed);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        const SpendShares spend;
        auto *pie = new QPieSeries(chart);
        for (int i = 0; i < spend.Names.size(); ++i)
            pie->append(spend.Names[i], spend.Values[i]);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignRight);
        VtFinishChart(chart);
        QTest::qWait(50);
        shown.Settle();
        QCOMPARE(VtPieMisfit(chart), QString());
        QStringList shownEntries;
        QList<QPieSlice *> leftOut;
        for (QLegendMarker *marker : chart->legend()->markers(pie)) {
            if (marker->isVisible())
                shownEntries << marker->label();
            else
                leftOut << qobject_cast<QPieLegendMarker *>(marker)->slice();
        }
        if (listed < 0)
            QCOMPARE(shownEntries.size(), spend.Names.size());
        else if (listed == 0)
            QVERIFY2(shownEntries.isEmpty(), qPrintable(shownEntries.join(QLatin1Char('|'))));
        else
            QVERIFY2(!shownEntries.isEmpty() && !leftOut.isEmpty(), qPrintable(shownEntries.join(QLatin1Char('|'))));
        // A slice the legend leaves out names itself under the pointer.
        for (QPieSlice *slice : std::as_const(leftOut)) {
            emit pie->hovered(slice, true);
            QCOMPARE(QToolTip::text(), VtPieSliceTip(slice));
            QToolTip::hideText();
        }
        // Grown, the legend lists every slice again.
        shown.view.resize(700, 420);
        QTest::qWait(50);
        shown.Settle();
        QCOMPARE(VtPieMisfit(chart), QString());
        for (QLegendMarker *marker : chart->legend()->markers(pie))
            QVERIFY2(marker->isVisible(), qPrintable(marker->label()));
        QCOMPARE(chart->legend()->toolTip(), QString());
    }

    // A category axis writes every label whole: level where each has its
    // room, else turned upright where that gives it the room, else level,
    // every n-th label (upright where the page turned them itself). An axis
    // showing a window of its categories keeps their names, so the window
    // still moves by them. Grown again, the axis writes every label level.
    void categoryLabelsStayWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("givenAngle");
        QTest::addColumn<int>("window"); // months shown at once, 0: all
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("everyLabel");
        QTest::newRow("a year, roomy") << QSize(900, 400) << 12 << 0 << 0 << 0 << true;
        // a report's trend at 800 (the months used to read "14…"), a little
        // narrower than the page gives it there: the users' CJK font writes
        // "14/01" narrower than a Latin one and lays the months level at 580
        QTest::newRow("a year, too narrow to lie level") << QSize(520, 285) << 12 << 0 << 0 << -90 << true;
        QTest::newRow("three years, narrow") << QSize(420, 300) << 36 << 0 << 0 << 0 << false;
        // a register's months, turned by the page, in its narrow card
        QTest::newRow("turned by the page, narrow") << QSize(300, 300) << 13 << -90 << 0 << -90 << false;
        QTest::newRow("a window of the months") << QSize(420, 300) << 36 << 0 << 12 << -90 << true;
    }
    void categoryLabelsStayWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, months);
        QFETCH(int, givenAngle);
        QFETCH(int, window);
        QFETCH(int, angle);
        QFETCH(bool, everyLabel);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        QBarCategoryAxis *x = MonthBars(chart, months, givenAngle);
        const QStringList given = x->categories();
        if (window)
            x->setRange(given.at(0), given.at(window - 1));
        VtFinishChart(chart);
        QTest::qWait(50);
        shown.Settle();
        QCOMPARE(VtAxisLabelMisfit(chart), QString());
        QCOMPARE(int(x->labelsAngle()), angle);
        // Each category keeps its place; a label left out is left blank.
        const QStringList categories = x->categories();
        QCOMPARE(categories.size(), given.size());
        QList<int> written;
        for (int i = 0; i < categories.size(); ++i) {
            const QString text = VtCategoryText(categories[i]);
            QVERIFY2(text.isEmpty() || text == given[i], qPrintable(text));
            if (!text.isEmpty())
                written << i;
        }
        if (everyLabel) {
            QCOMPARE(categories, given);
        } else {
            // every n-th month, from the first that has room on the axis
            QVERIFY2(written.size() >= 2 && written.size() < given.size(), qPrintable(categories.join(QLatin1Char('|'))));
            for (int i = 2; i < written.size(); ++i)
                QCOMPARE(written[i] - written[i - 1], written[1] - written[0]);
        }
        if (window) {
            // the window moves by the months' names
            x->setRange(given.at(12), given.at(23));
            QCOMPARE(x->min(), given.at(12));
            shown.Settle();
            QCOMPARE(VtAxisLabelMisfit(chart), QString());
            return;
        }
        shown.view.resize(std::max(size.width(), 60 * months + 120), 400);
        QTest::qWait(50);
        shown.Settle();
        QCOMPARE(VtAxisLabelMisfit(chart), QString());
        QCOMPARE(x->categories(), given);
        QCOMPARE(int(x->labelsAngle()), givenAngle);
    }

    // A price trend names each point by its day (its tooltip) and writes a
    // month once along the axis, as every chart writes it ("13/01").
    void priceTrendWritesMonths()
    {
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartPriceTrend(
            QStringLiteral("SELECT 1.5 AS Price,'2013-01-02' AS PriceDate UNION ALL SELECT 1.6,'2013-01-20' "
                           "UNION ALL SELECT 1.7,'2013-02-03'"),
            &chart));
        QStringList shown;
        for (QAbstractAxis *axis : chart.axes(Qt::Horizontal))
            if (auto *months = qobject_cast<QBarCategoryAxis *>(axis))
                for (const QString &text : months->categories())
                    shown << VtCategoryText(text);
        QCOMPARE(shown, (QStringList{"13/01", "", "13/02"}));
        QCOMPARE(TVtChart::SeriesOf(&chart).value(0).Labels, (QStringList{"2013-01-02", "2013-01-20", "2013-02-03"}));
    }

    // A slice of nothing is not drawn (no hairline, no "0.0%"); a pie of
    // nothing but zeros keeps its slices and shows its note.
    void emptySlicesAreNotDrawn()
    {
        QChart chart;
        auto *pie = new QPieSeries(&chart);
        pie->append(QStringLiteral("餐饮"), 600);
        pie->append(QStringLiteral("交通"), 0);
        pie->append(QStringLiteral("房租"), 400);
        chart.addSeries(pie);
        VtFinishChart(&chart);
        QStringList names;
        for (const QPieSlice *slice : pie->slices())
            names << slice->label().section(QLatin1Char(' '), 0, 0);
        QCOMPARE(names, (QStringList{"餐饮", "房租"}));
        QChart zeros;
        auto *none = new QPieSeries(&zeros);
        none->append(QStringLiteral("餐饮"), 0);
        zeros.addSeries(none);
        VtFinishChart(&zeros);
        QCOMPARE(none->count(), 1);
        QCOMPARE(zeros.title(), VtChartNoDataText());
    }

    // The figures on bars and line points are written as money, two places
    // (four for prices), whatever Qt would write ("2137.5", "12000"); the
    // series keep saying their labels are shown.
    void valueLabelsAreMoney_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("texts");
        const QList<double> amounts{2137.5, 12000, -3200.25, 0};
        const QStringList money{"2,137.50", "12,000.00", "-3,200.25", "0.00"};
        // An empty bar has no end to write at: no "0.00" in mid-air.
        QTest::newRow("bars over their ends") << "bars" << amounts << money.mid(0, 3);
        QTest::newRow("bars, labels in the middle") << "bars centre" << amounts << money.mid(0, 3);
        QTest::newRow("lines") << "lines" << amounts << money;
        QTest::newRow("years") << "years" << QList<double>{15000, 16500.5} << QStringList{"15,000.00", "16,500.50"};
        QTest::newRow("prices") << "prices" << QList<double>{12.3456, 8, 0.5}
                                << QStringList{"12.3456", "8.0000", "0.5000"};
    }
    void valueLabelsAreMoney()
    {
        QFETCH(QString, kind);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, texts);
        ChartBook b;
        ShownChart shown;
        QChart *chart = shown.Chart();
        if (kind.startsWith(QLatin1String("bars"))) {
            QBarSeries *bars = PageBars(chart, {values});
            if (kind == QLatin1String("bars centre"))
                bars->setLabelsPosition(QAbstractBarSeries::LabelsCenter);
            VtFinishChart(chart);
            QVERIFY(bars->isLabelsVisible());
        } else if (kind == QLatin1String("lines") || kind == QLatin1String("years")) {
            TSeries line = ValueLine(QStringLiteral("结余"), values);
            if (kind == QLatin1String("lines")) {
                QVERIFY(TVtChart::ChartLines({line}, chart));
            } else {
                for (int i = 0; i < values.size(); ++i)
                    line.Labels[i] = QString::number(2020 + i);
                QVERIFY(TVtChart::ChartYearLines({line}, chart));
            }
        } else {
            for (double price : values) {
                QVERIFY(TVtChart::ChartPriceTrend(QStringLiteral("SELECT :P AS Price, '2024-01-02' AS PriceDate"),
                                                  chart, {price}, true));
                shown.Settle();
                QCOMPARE(LabelTexts(chart), QStringList{texts.at(values.indexOf(price))});
            }
            return;
        }
        for (QAbstractSeries *series : chart->series())
            if (auto *line = qobject_cast<QLineSeries *>(series))
                QVERIFY(line->pointLabelsVisible());
        shown.Settle();
        QCOMPARE(LabelTexts(chart), texts);
        // Qt's own text is not drawn beside them.
        for (const QString &text : PaintedTexts(chart))
            QVERIFY2(text.trimmed().isEmpty() || !text.contains(QLatin1Char('.')), qPrintable(text));
        // The texts are painted: each box holds text-coloured pixels.
        const QImage picture = shown.view.grab().toImage();
        for (const TVtChartValueLabel &label : VtChartValueLabels(chart)) {
            const QRect box = shown.view.mapFromScene(chart->mapToScene(label.Box)).boundingRect() & picture.rect();
            QVERIFY2(AnyPixelNear(picture, box, label.Color), qPrintable(label.Text));
        }
    }

    // The labels follow the chart: a series hidden (a legend click) or
    // showing no labels (a page's "显示标注") writes none, and they come back
    // with it; each stays over its point as the chart is resized or its axis
    // runs over another range; a chart emptied keeps none.
    void valueLabelsFollowTheChart()
    {
        ShownChart shown;
        QChart *chart = shown.Chart();
        QVERIFY(TVtChart::ChartLines({ValueLine(QStringLiteral("收入"), {8000, 9500.5, 7000}),
                                      ValueLine(QStringLiteral("支出"), {320.3, 2500, 410})},
                                     chart));
        shown.Settle();
        // Two lines show their values in tooltips, not over their points.
        QVERIFY(LabelTexts(chart).isEmpty());
        const auto series = chart->series();
        auto *income = qobject_cast<QLineSeries *>(series.at(0));
        auto *expense = qobject_cast<QLineSeries *>(series.at(1));
        income->setVisible(false);
        QCOMPARE(LabelTexts(chart), (QStringList{"320.30", "2,500.00", "410.00"}));
        expense->setPointLabelsVisible(false);
        QVERIFY(LabelTexts(chart).isEmpty());
        expense->setPointLabelsVisible(true);
        expense->setVisible(false);
        income->setVisible(true);
        QCOMPARE(LabelTexts(chart), (QStringList{"8,000.00", "9,500.50", "7,000.00"}));
        expense->setVisible(true);
        QVERIFY(LabelTexts(chart).isEmpty());
        expense->setVisible(false);
        // Over its point, whatever the size and the range.
        const auto overPoints = [&] {
            const QList<TVtChartValueLabel> labels = VtChartValueLabels(chart);
            QList<QPointF> points;
            for (const QPointF &p : income->points())
                points << chart->mapToPosition(p, income);
            if (labels.size() != points.size())
                return false;
            for (int i = 0; i < labels.size(); ++i)
                if (std::abs(labels[i].Box.center().x() - points[i].x()) > 1
                    || std::abs(labels[i].Box.center().y() - points[i].y()) > labels[i].Box.height() * 2)
                    return false;
            return true;
        };
        QVERIFY(overPoints());
        shown.view.resize(900, 500);
        shown.Settle();
        QVERIFY(overPoints());
        auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
        QVERIFY(y);
        y->setRange(-20000, 20000);
        QVERIFY(overPoints());

        // Bars, their labels switched off and on as a page's check box does.
        VtClearChart(chart);
        QVERIFY(VtChartValueLabels(chart).isEmpty());
        QBarSeries *bars = PageBars(chart, {{1200.5, 16800}, {300, 400}});
        VtFinishChart(chart);
        shown.Settle();
        QCOMPARE(LabelTexts(chart), (QStringList{"1,200.50", "16,800.00", "300.00", "400.00"}));
        bars->setLabelsVisible(false);
        QVERIFY(VtChartValueLabels(chart).isEmpty());
        bars->setLabelsVisible(true);
        QCOMPARE(LabelTexts(chart).size(), 4);
        // Over the end of its bar, above the bars of the first set.
        const QList<TVtChartValueLabel> labels = VtChartValueLabels(chart);
        QVERIFY(labels[1].Box.bottom() <= chart->mapToPosition(QPointF(1, 16800), bars).y());
        QVERIFY(labels[1].Box.center().x() < chart->mapToPosition(QPointF(1, 0), bars).x());
        QVERIFY(labels[3].Box.center().x() > chart->mapToPosition(QPointF(1, 0), bars).x());

        // Nothing but zeros is nothing to show: no axes, and no labels.
        VtClearChart(chart);
        PageBars(chart, {{0, 0}, {0, 0}});
        VtFinishChart(chart);
        shown.Settle();
        QCOMPARE(chart->title(), VtChartNoDataText());
        QVERIFY(VtChartValueLabels(chart).isEmpty());

        // A pie where they stood writes none.
        VtClearChart(chart);
        auto *pie = new QPieSeries(chart);
        pie->append(QStringLiteral("餐饮"), 1200);
        chart->addSeries(pie);
        VtFinishChart(chart);
        shown.Settle();
        QVERIFY(VtChartValueLabels(chart).isEmpty());
    }

    // Where lines meet or run close, no label is written over another: the
    // later one goes below its point or further off, still over its point.
    void valueLabelsDoNotOverlap_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QList<double>>>("lines");
        QTest::addColumn<bool>("allWritten");
        QTest::newRow("two lines cross at a point") << QSize(640, 400)
                                                    << QList<QList<double>>{{100, 200, 300}, {300, 200, 100}} << true;
        QTest::newRow("one line over another") << QSize(640, 400)
                                               << QList<QList<double>>{{500, 500, 500}, {500, 500, 500}} << true;
        QTest::newRow("three lines meet") << QSize(640, 400)
                                          << QList<QList<double>>{{1000, 2000, 3000}, {1000, 2000, 3000}, {1000, 2500, 2000}}
                                          << true;
        QTest::newRow("close amounts") << QSize(640, 400)
                                       << QList<QList<double>>{{10000, 10050, 10100}, {10020, 10070, 10120}} << true;
        QTest::newRow("two low lines under a high one")
            << QSize(640, 400) << QList<QList<double>>{{50, 50, 50, 50}, {25, 22, 24, 26}, {1250, 1100, 1200, 1300}}
            << true;
        QList<double> assets, nets;
        for (int m = 0; m < 12; ++m) {
            assets << 14700 + 35.5 * m;
            nets << 14700 + 30 * m;
        }
        QTest::newRow("a year of months, narrow") << QSize(480, 300) << QList<QList<double>>{assets, nets} << false;
    }
    void valueLabelsDoNotOverlap()
    {
        QFETCH(QSize, size);
        QFETCH(QList<QList<double>>, lines);
        QFETCH(bool, allWritten);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        int points = 0;
        const QList<TSeries> list = ValueLines(lines, points);
        QVERIFY(TVtChart::ChartLines(list, chart));
        shown.Settle();
        // Together the lines write no figures (their tooltips do); each
        // shown alone writes its own.
        QCOMPARE(VtChartValueLabels(chart).size(), lines.size() > 1 ? 0 : points);
        const auto series = chart->series();
        for (QAbstractSeries *alone : series) {
            for (QAbstractSeries *other : series)
                other->setVisible(other == alone);
            auto *line = qobject_cast<QLineSeries *>(alone);
            QVERIFY(line);
            const QList<TVtChartValueLabel> labels = VtChartValueLabels(chart);
            if (allWritten)
                QCOMPARE(labels.size(), int(line->count()));
            QVERIFY(labels.size() >= int(line->count()) / 2);
            // Within the plot, off the axes' labels; over no other label and
            // no point's mark (drawn with the marker size as its radius).
            QList<QRectF> marks;
            for (const QPointF &p : line->points()) {
                const QPointF at = chart->mapToPosition(p, line);
                const qreal r = line->markerSize();
                marks << QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r);
            }
            for (int i = 0; i < labels.size(); ++i) {
                QVERIFY2(chart->plotArea().contains(labels[i].Box), qPrintable(labels[i].Text));
                for (int j = 0; j < i; ++j)
                    QVERIFY2(!labels[i].Box.intersects(labels[j].Box),
                             qPrintable(labels[i].Text + QStringLiteral(" / ") + labels[j].Text));
                for (const QRectF &mark : marks)
                    QVERIFY2(!labels[i].Box.intersects(mark), qPrintable(labels[i].Text));
            }
        }
    }

    // Yearly lines (the family plan's forecasts) write the figures of all
    // their lines at once: each in its line's colour, within the plot, over
    // no other figure, no point's mark and no line; most points have theirs
    // (the rest are left to the tooltip rather than written over another).
    void yearLinesWriteTheirFiguresApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QList<double>>>("lines");
        QTest::addColumn<double>("written"); // the least share of points with a figure
        QTest::newRow("two lines cross") << QSize(640, 400) << QList<QList<double>>{{100, 200, 300}, {300, 200, 100}}
                                         << 1.0;
        QTest::newRow("three lines meet") << QSize(640, 400)
                                          << QList<QList<double>>{{1000, 2000, 3000}, {1000, 2000, 3000}, {1000, 2500, 2000}}
                                          << 0.75;
        // Twenty years of income, expense and what is left, one year with a
        // windfall: the cash-flow forecast as a household sees it.
        QList<double> income, expense, left;
        for (int y = 0; y < 20; ++y) {
            income << (y == 5 ? 532794 : 168000 + 5600.0 * y);
            expense << 66000 + 4100.0 * y;
            left << income.last() - expense.last();
        }
        QTest::newRow("a forecast") << QSize(960, 600) << QList<QList<double>>{income, expense, left} << 0.75;
    }
    void yearLinesWriteTheirFiguresApart()
    {
        QFETCH(QSize, size);
        QFETCH(QList<QList<double>>, lines);
        QFETCH(double, written);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        int points = 0;
        QList<TSeries> list = ValueLines(lines, points);
        for (TSeries &line : list) {
            for (int i = 0; i < line.Values.size(); ++i)
                line.Labels[i] = QString::number(2014 + i);
            line.Places = 0;
        }
        QVERIFY(TVtChart::ChartYearLines(list, chart));
        shown.Settle();
        const QList<TVtChartValueLabel> labels = VtChartValueLabels(chart);
        QVERIFY2(labels.size() >= written * points, qPrintable(QStringLiteral("%1 of %2").arg(labels.size()).arg(points)));
        QList<QRectF> marks;
        QList<QLineF> drawn;
        QSet<QRgb> colours;
        for (QAbstractSeries *series : chart->series()) {
            auto *line = qobject_cast<QLineSeries *>(series);
            QVERIFY(line);
            colours << line->pointLabelsColor().rgb();
            QVERIFY(line->pointLabelsColor() != QColor(Qt::black));
            for (int i = 0; i < line->count(); ++i) {
                const QPointF at = chart->mapToPosition(line->at(i), line);
                const qreal r = line->markerSize();
                marks << QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r);
                if (i > 0)
                    drawn << QLineF(chart->mapToPosition(line->at(i - 1), line), at);
            }
        }
        // One colour a line, each line's own.
        QCOMPARE(colours.size(), lines.size());
        for (const TVtChartValueLabel &label : labels)
            QVERIFY2(colours.contains(label.Color.rgb()), qPrintable(label.Text));
        for (int i = 0; i < labels.size(); ++i) {
            const QRectF box = labels[i].Box;
            QVERIFY2(chart->plotArea().contains(box), qPrintable(labels[i].Text));
            for (int j = 0; j < i; ++j)
                QVERIFY2(!box.intersects(labels[j].Box), qPrintable(labels[i].Text + QStringLiteral(" / ") + labels[j].Text));
            for (const QRectF &mark : marks)
                QVERIFY2(!box.intersects(mark), qPrintable(labels[i].Text));
            for (const QLineF &segment : drawn) {
                const QLineF sides[] = {{box.topLeft(), box.topRight()}, {box.topRight(), box.bottomRight()},
                                        {box.bottomRight(), box.bottomLeft()}, {box.bottomLeft(), box.topLeft()}};
                for (const QLineF &side : sides)
                    QVERIFY2(segment.intersects(side) != QLineF::BoundedIntersection, qPrintable(labels[i].Text));
            }
        }
    }

    // A pie drawn where bars with a legend stood, and pictured as soon as
    // the event loop has turned once (a page switching its chart): the
    // legend's markers stand in one column at one size, each before its text.
    void pieLegendMarkersInOneColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("entries");
        QTest::newRow("a register's month, below the pie") << QSize(535, 590) << int(Qt::AlignRight) << 5;
        QTest::newRow("eight above the pie") << QSize(480, 520) << int(Qt::AlignTop) << 8;
        QTest::newRow("two beside the pie") << QSize(700, 420) << int(Qt::AlignRight) << 2;
    }
    void pieLegendMarkersInOneColumn()
    {
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        QFETCH(int, entries);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        PageBars(chart, {{800, 800, 800}, {200, 350, 500}});
        chart->legend()->setVisible(true);
        VtFinishChart(chart);
        shown.Settle();
        VtClearChart(chart);
        chart->legend()->hide();
        const QStringList names{"公共交通", "其它支出", "日常用品", "早午晚餐", "水果零食", "衣服裤子", "旅游度假", "数码装备"};
        const QList<double> values{150, 20, 120, 3900, 80, 640, 1200, 930.75};
        auto *pie = new QPieSeries(chart);
        for (int i = 0; i < entries; ++i)
            pie->append(names[i], values[i]);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::Alignment(alignment));
        VtFinishChart(chart);
        QCoreApplication::processEvents();

        const QImage picture = shown.view.grab().toImage();
        const QRect legend =
            shown.view.mapFromScene(chart->mapToScene(chart->legend()->geometry())).boundingRect() & picture.rect();
        QList<QRect> markers;
        for (QPieSlice *slice : pie->slices()) {
            QRect marker;
            for (int y = legend.top(); y <= legend.bottom(); ++y)
                for (int x = legend.left(); x <= legend.right(); ++x)
                    if (picture.pixel(x, y) == slice->color().rgb())
                        marker |= QRect(x, y, 1, 1);
            QVERIFY2(!marker.isEmpty(), qPrintable(slice->label()));
            markers << marker;
        }
        for (const QRect &marker : markers) {
            QVERIFY2(std::abs(marker.left() - markers.first().left()) <= 1,
                     qPrintable(QStringLiteral("%1 / %2").arg(marker.left()).arg(markers.first().left())));
            QVERIFY(std::abs(marker.width() - markers.first().width()) <= 1);
            QVERIFY(std::abs(marker.height() - markers.first().height()) <= 1);
        }
    }

    // A bar's figure stands over its end (under it below zero), inside the
    // plot, even on a low chart whose highest bar comes near the top of the
    // axis (a year of months in a strip); an empty bar has none.
    void barLabelsStandOutsideTheirBars_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<double>>("values");
        const QList<double> months{1295, 1442.5, 2490, 2137.5, 1535, 1652.5, 1272, 1419.75, 1267.5, 1415.25, 1263, 1410.75};
        QTest::newRow("a year in a strip") << QSize(1060, 200) << months;
        QTest::newRow("a year, roomy") << QSize(1060, 420) << months;
        QTest::newRow("empty months") << QSize(1060, 200) << QList<double>{0, 980, 0, 2990, 0, 1500};
        QTest::newRow("below zero") << QSize(800, 220) << QList<double>{1200, -2990, 800, -150};
    }
    void barLabelsStandOutsideTheirBars()
    {
        QFETCH(QSize, size);
        QFETCH(QList<double>, values);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        QBarSeries *bars = PageBars(chart, {values});
        VtFinishChart(chart);
        shown.Settle();
        const QList<TVtChartValueLabel> labels = VtChartValueLabels(chart);
        QCOMPARE(labels.size(), int(std::count_if(values.begin(), values.end(), [](double v) { return v != 0; })));
        int shown_ = 0;
        for (int i = 0; i < values.size(); ++i) {
            if (values[i] == 0)
                continue;
            const TVtChartValueLabel &label = labels.at(shown_++);
            QCOMPARE(label.Text, VtFormatMoney(values[i]));
            QVERIFY2(chart->plotArea().contains(label.Box), qPrintable(label.Text));
            const qreal end = chart->mapToPosition(QPointF(i, values[i]), bars).y();
            if (values[i] > 0)
                QVERIFY2(label.Box.bottom() <= end + 0.5, qPrintable(label.Text));
            else
                QVERIFY2(label.Box.top() >= end - 0.5, qPrintable(label.Text));
        }
    }

    // An empty chart has nothing for its legend to name: the legend goes,
    // the chart says what to do in place of its title, and both come back
    // as they were with values.
    void emptyChartHidesItsLegend()
    {
        ShownChart shown(QSize(700, 400));
        QChart *chart = shown.Chart();
        const QString hint = QStringLiteral("这段时间没有收支，请换一个时间段后按“刷新报表”");
        VtSetChartEmptyText(chart, hint);
        chart->legend()->setVisible(true);
        PageBars(chart, {{0, 0, 0}, {0, 0, 0}});
        VtFinishChart(chart);
        shown.Settle();
        QCOMPARE(chart->title(), hint);
        QVERIFY(!chart->legend()->isVisible());
        QVERIFY(!PaintedTexts(chart).contains(QStringLiteral("第1组")));

        VtClearChart(chart);
        PageBars(chart, {{120, 0, 300}, {0, 0, 80}});
        VtFinishChart(chart);
        shown.Settle();
        QCOMPARE(chart->title(), QString());
        QVERIFY(chart->legend()->isVisible());

        // A page's own hidden legend stays hidden, empty or not; a chart
        // without its own text says "暂无数据".
        chart->legend()->hide();
        VtSetChartEmptyText(chart, QString());
        VtClearChart(chart);
        PageBars(chart, {{0, 0}});
        VtFinishChart(chart);
        QCOMPARE(chart->title(), VtChartNoDataText());
        VtClearChart(chart);
        PageBars(chart, {{10, 20}});
        VtFinishChart(chart);
        QVERIFY(!chart->legend()->isVisible());
        // The text given to a chart that is empty shows at once.
        VtClearChart(chart);
        PageBars(chart, {{0, 0}});
        VtFinishChart(chart);
        VtSetChartEmptyText(chart, hint);
        QCOMPARE(chart->title(), hint);

        // Too narrow for the words on one line: two, none cut short.
        ShownChart narrow(QSize(300, 300));
        VtSetChartEmptyText(narrow.Chart(), hint);
        PageBars(narrow.Chart(), {{0, 0}});
        VtFinishChart(narrow.Chart());
        narrow.Settle();
        QCOMPARE(narrow.Chart()->title(), QStringLiteral("这段时间没有收支，<br>请换一个时间段后按“刷新报表”"));
        const QStringList painted = PaintedTexts(narrow.Chart());
        QVERIFY2(std::none_of(painted.begin(), painted.end(),
                              [](const QString &t) { return t.contains(QStringLiteral("...")) || t.contains(QChar(0x2026)); }),
                 qPrintable(painted.join(QLatin1Char('|'))));
    }

    // The labels a pie writes beside itself are painted whole (Qt cuts a
    // label short at the plot's side and drops the text of one past its top
    // or bottom, arm and all left standing) and clear of one another; a pie
    // too small for them, in a book's strip above its grid, leaves them to
    // its legend and takes their room; a slice alone is named beside its
    // pie as any largest slice is.
    void pieLabelsFitThePlot_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alignment"); // 0: no legend
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("bare");
        const QList<double> spend{930.75, 1200, 700, 1020, 3600, 4880, 270};
        const QList<double> assets{71470.85, 5000, 4656, 5000, 20000, 26066.4};
        QTest::newRow("a book's strip") << QSize(1060, 170) << int(Qt::AlignRight) << spend << true;
        QTest::newRow("a report's low card") << QSize(880, 210) << int(Qt::AlignRight) << spend << true;
        QTest::newRow("a card, legend below") << QSize(515, 520) << int(Qt::AlignBottom) << assets << false;
        QTest::newRow("roomy, legend beside") << QSize(900, 460) << int(Qt::AlignRight) << assets << false;
        QTest::newRow("no legend") << QSize(640, 360) << 0 << spend << false;
        // A debt's pie beside the assets': its one slice named beside it too.
        QTest::newRow("one slice") << QSize(515, 520) << int(Qt::AlignBottom) << QList<double>{13000} << false;
        // A holding's share in a register's card: the labels alone name the
        // slices, in a narrow card on a smaller pie.
        QTest::newRow("one slice, no legend") << QSize(534, 588) << 0 << QList<double>{3086.4} << false;
        QTest::newRow("one large, no legend, narrow") << QSize(400, 400) << 0 << QList<double>{8000, 1200, 800} << false;
    }
    void pieLabelsFitThePlot()
    {
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        QFETCH(QList<double>, values);
        QFETCH(bool, bare);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        auto *pie = new QPieSeries(chart);
        for (int i = 0; i < values.size(); ++i)
            pie->append(QStringLiteral("类别%1").arg(i + 1), values[i]);
        chart->addSeries(pie);
        chart->legend()->setVisible(alignment != 0);
        if (alignment)
            chart->legend()->setAlignment(Qt::Alignment(alignment));
        VtFinishChart(chart);
        QTest::qWait(50);
        shown.Settle();

        QStringList shownLabels;
        for (QPieSlice *slice : pie->slices())
            if (slice->isLabelVisible())
                shownLabels << slice->label();
        const QRectF plot = chart->plotArea();
        const double radius = std::min(plot.width(), plot.height()) / 2 * pie->pieSize();
        if (bare) {
            QVERIFY2(shownLabels.isEmpty(), qPrintable(shownLabels.join(QLatin1Char('|'))));
            QVERIFY(radius >= std::min(plot.width(), plot.height()) * 0.45 - 0.5);
            return;
        }
        QVERIFY(!shownLabels.isEmpty());
        // The largest slices are named first: none stays bare while a
        // smaller one has its label (the pie turns where that takes it).
        for (const QPieSlice *slice : pie->slices())
            if (slice->isLabelVisible())
                for (const QPieSlice *larger : pie->slices())
                    QVERIFY2(larger->value() <= slice->value() || larger->isLabelVisible(),
                             qPrintable(larger->label() + QStringLiteral(" bare beside ") + slice->label()));
        // The labels' own text items, not the legend's.
        QList<QGraphicsTextItem *> items;
        const std::function<void(QGraphicsItem *)> collect = [&](QGraphicsItem *item) {
            if (item == chart->legend())
                return;
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                items << text;
            for (QGraphicsItem *child : item->childItems())
                collect(child);
        };
        collect(chart);
        QStringList painted;
        for (const QGraphicsTextItem *item : items)
            painted << item->toPlainText();
        for (const QString &label : shownLabels)
            QVERIFY2(painted.contains(label), qPrintable(label + QStringLiteral(" / ") + painted.join(QLatin1Char('|'))));
        // Each text where no other is.
        QList<QRectF> boxes;
        for (QGraphicsTextItem *item : items) {
            if (!shownLabels.contains(item->toPlainText()))
                continue;
            const qreal margin = item->document()->documentMargin();
            const QRectF box = item->sceneBoundingRect().adjusted(margin, margin, -margin, -margin);
            for (const QRectF &other : boxes)
                QVERIFY2(!box.intersects(other), qPrintable(item->toPlainText()));
            boxes << box;
        }
    }

    // A pie whose legend lists its slices names its largest slice beside it
    // wherever any slice's label has room: a smaller pie leaves the largest
    // label room where the first size had none; where it finds none at any
    // size (its label wider than the room beside the pie), the lesser
    // slices' labels go to the legend with it.
    void pieWithALegendNamesItsLargestSliceFirst_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("named"); // false: named, or every label left to the legend
        const int right = int(Qt::AlignRight), bottom = int(Qt::AlignBottom);
        QTest::newRow("narrow card, legend beside") << QSize(380, 380) << right << true;
        QTest::newRow("narrow card, legend below") << QSize(380, 420) << bottom << true;
        QTest::newRow("narrower card, legend beside") << QSize(360, 360) << right << false;
        QTest::newRow("narrower card, legend below") << QSize(320, 420) << bottom << false;
        QTest::newRow("low card, legend beside") << QSize(520, 360) << right << false;
    }
    void pieWithALegendNamesItsLargestSliceFirst()
    {
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        QFETCH(bool, named);
        ShownChart shown(size);
        QChart *chart = shown.Chart();
        auto *pie = new QPieSeries(chart);
        const QList<double> values{8000, 1200, 800};
        for (int i = 0; i < values.size(); ++i)
            pie->append(QStringLiteral("类别%1").arg(i + 1), values[i]);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::Alignment(alignment));
        VtFinishChart(chart);
        QTest::qWait(50);
        shown.Settle();
        QStringList labelled;
        for (const QPieSlice *slice : pie->slices())
            if (slice->isLabelVisible())
                labelled << slice->label();
        const QPieSlice *largest = pie->slices().first();
        if (named || !labelled.isEmpty())
            QVERIFY2(largest->isLabelVisible(), qPrintable(labelled.join(QLatin1Char('|'))));
        // The label as drawn: its text item painted whole inside the plot.
        if (largest->isLabelVisible()) {
            bool painted = false;
            const std::function<void(QGraphicsItem *)> find = [&](QGraphicsItem *item) {
                if (item == chart->legend())
                    return;
                if (auto *text = dynamic_cast<QGraphicsTextItem *>(item);
                    text && text->isVisible() && text->toPlainText() == largest->label()) {
                    const qreal margin = text->document()->documentMargin();
                    painted = chart->plotArea().contains(
                        text->sceneBoundingRect().adjusted(margin, margin, -margin, -margin));
                }
                for (QGraphicsItem *child : item->childItems())
                    find(child);
            };
            find(chart);
            QVERIFY2(painted, qPrintable(largest->label()));
        }
    }

    void incomeAgainstExpenseTakesTheFirstRow()
    {
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartInexCompare(QString::fromLatin1(kMonthly), csBar, &chart, {int(ttIncome), int(ttExpense)}));
        QCOMPARE(Describe(chart), QStringList({"bar|收入|=8000.00|", "bar|支出|=320.30|"}));
        // One group on the axis: the expense bar stands beside the income
        // bar, not under a "收入" heading.
        const auto axes = chart.axes(Qt::Horizontal);
        QCOMPARE(axes.size(), 1);
        auto *x = qobject_cast<QBarCategoryAxis *>(axes.first());
        QVERIFY(x);
        QCOMPARE(x->categories().size(), 1);
        // The group is not numbered; the legend names the bars.
        QVERIFY(!x->labelsVisible());
        QVERIFY(chart.legend()->isVisible());
        // no row: both points at 0
        QVERIFY(TVtChart::ChartInexCompare(QStringLiteral("SELECT 1 AS Income, 2 AS Expense WHERE 0"), csBar, &chart));
        QCOMPARE(Describe(chart), QStringList({"bar|收入|=0.00|", "bar|支出|=0.00|"}));
        // Nothing but zeros is nothing to show: the note, no empty axis.
        QCOMPARE(chart.title(), VtChartNoDataText());
        QVERIFY(chart.axes().isEmpty());
        QVERIFY(!chart.legend()->isVisible());
    }

    void trendHasThreeSeriesWithPeriodLabels_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("kind");
        QTest::newRow("bars") << int(csBar) << QStringLiteral("bar");
        QTest::newRow("lines") << int(csPie) << QStringLiteral("line");
    }
    void trendHasThreeSeriesWithPeriodLabels()
    {
        QFETCH(int, style);
        QFETCH(QString, kind);
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartInexTrend(QString::fromLatin1(kMonthly), TChartStyle(style), &chart,
                                         {int(ttIncome), int(ttExpense)}));
        QCOMPARE(Describe(chart),
                 QStringList({kind + "|收入|24/01=8000.00,24/02=9500.50,24/03=0.00|",
                              kind + "|支出|24/01=320.30,24/02=2500.00,24/03=410.00|",
                              kind + "|结余|24/01=7679.70,24/02=7000.50,24/03=-410.00|"}));
    }

    void sectionCompareAndTwoSections()
    {
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartSectionInexCompare(QStringLiteral("SELECT '2012' AS D1,'03' AS D2,5 AS Income,7 AS Expense"),
                                                  csDefault, &chart));
        QCOMPARE(Describe(chart), QStringList({"bar|收入|12/03=5.00|", "bar|支出|12/03=7.00|"}));
        QVERIFY(TVtChart::ChartTwoSectionInexCompare(
            QStringLiteral("SELECT '餐饮' AS SumName, 100 AS Amount1, 80.5 AS Amount2"), csDefault, &chart));
        QCOMPARE(Describe(chart), QStringList({"bar||餐饮=100.00|", "bar||餐饮=80.50|"}));
        QVERIFY(!TVtChart::ChartSectionInexMarginCompare(QStringLiteral("SELECT 1"), csBar, &chart));
        QCOMPARE(Describe(chart).size(), 2); // untouched
    }

    void assetAndDebtShares()
    {
        ChartBook b;
        QChart chart;
        const QString debts = QStringLiteral("SELECT '房贷' AS N, -300000 AS V UNION ALL SELECT '信用卡', -1200.5");
        QVERIFY(TVtChart::ChartDebtRatio(debts, csPie, &chart));
        QCOMPARE(Describe(chart), QStringList({"pie||房贷=300000.00,信用卡=1200.50|"}));
        QVERIFY(TVtChart::ChartAssetRatio(debts, csBar, &chart));
        QCOMPARE(Describe(chart), QStringList({"bar||房贷=-300000.00,信用卡=-1200.50|"}));
    }

    void addingMethodsDoNotClear()
    {
        ChartBook b;
        QChart chart;
        QVERIFY(TVtChart::ChartSectionAssetDebtTrend(QStringLiteral("SELECT 10 AS Asset, 4 AS Debt, 6 AS NetWorth"),
                                                     csBar, &chart));
        QVERIFY(TVtChart::ChartAcctMarginMonthTrend(
            QStringLiteral("SELECT '2024' AS TranYear,'01' AS TranMonth, 12.5 AS Amount UNION ALL "
                           "SELECT '2024','02',0 UNION ALL SELECT '2024','03',-40"),
            csBar, &chart));
        QCOMPARE(Describe(chart), QStringList({"bar||资产=10.00|", "bar||负债=4.00|", "bar||净资产=6.00|",
                                               "line||24/01=12.50,24/03=40.00|value"}));
    }

    void holdingCharts()
    {
        ChartBook b;
        const QString holdings = QStringLiteral("SELECT '招商银行' AS ObjeName, 1200.5 AS Cost, 1500 AS CurrentValue "
                                                "UNION ALL SELECT '华夏成长', -30, 20");
        QChart chart;
        QVERIFY(TVtChart::ChartAcctCostCompare(holdings, csDefault, &chart));
        QVERIFY(TVtChart::ChartAcctValueCompare(holdings, csBar, &chart));
        QVERIFY(TVtChart::ChartAcctValueCostCompare(holdings, csBar, &chart));
        QCOMPARE(Describe(chart),
                 QStringList({"pie||招商银行=1200.50,华夏成长=30.00|labelPercent",
                              "bar||招商银行1500=1500.00,华夏成长20=20.00|labelPercent",
                              "bar||招商银行=1500.00,华夏成长=20.00|value", "bar||招商银行=1200.50,华夏成长=0.00|value"}));
    }

    void failingQueryRaises()
    {
        ChartBook b;
        QChart chart;
        QVERIFY_THROWS_EXCEPTION(EVtError, TVtChart::ChartIncomeRatio(QStringLiteral("SELECT * FROM Nowhere"), csPie, &chart));
    }

    void monthEndTrendCountsWholeMonths_data()
    {
        QTest::addColumn<int>("month");
        for (int m = 1; m <= 12; ++m)
            QTest::newRow(qPrintable(QStringLiteral("month %1").arg(m))) << m;
    }
    void monthEndTrendCountsWholeMonths()
    {
        // from five months before the first of the month to the first of the
        // month: seven month ends, the last one after the current month's
        QFETCH(int, month);
        ChartBook b;
        QStringList ends;
        const auto previous = SetVtAcctValueTrendSql(
            [&](int acct, const TDateTime &, const TDateTime &end, TReportSection, const TVtSqlStatement &) {
                ends << end.ToDateText();
                return TVtSqlStatement{QStringLiteral("SELECT -:V"), {acct + end.Month()}};
            });
        const TDateTime first = Day(2023, month, 1);
        QChart chart;
        QVERIFY(TVtChart::ChartAcctSectionValueTrend(0, first.AddMonths(-5), first, rsMonth, csBar, &chart));
        SetVtAcctValueTrendSql(previous);
        QCOMPARE(ends.size(), 7);
        const QList<TSeries> series = TVtChart::SeriesOf(&chart);
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].Kind, TSeries::skLine);
        QCOMPARE(series[0].Labels.size(), 7);
        const TDateTime last = first.AddMonths(2).AddDays(-1);
        QCOMPARE(ends.last(), last.ToDateText());
        QCOMPARE(series[0].Labels.last(), VtChartMonthLabel(last.Year(), last.Month()));
        QCOMPARE(series[0].Values.last(), double(last.Month())); // the value's absolute amount
    }

    void monthEndTrendWithinOneMonth()
    {
        ChartBook b;
        QStringList ends;
        const auto previous = SetVtAcctValueTrendSql(
            [&](int, const TDateTime &, const TDateTime &end, TReportSection, const TVtSqlStatement &) {
                ends << end.ToDateText();
                return TVtSqlStatement{QStringLiteral("SELECT 1234.5"), {}};
            });
        QChart chart;
        QVERIFY(TVtChart::ChartAcctSectionValueTrend(0, Day(2012, 3, 2), Day(2012, 3, 28), rsMonth, csBar, &chart));
        SetVtAcctValueTrendSql(previous);
        QCOMPARE(ends, QStringList({"2012-03-31", "2012-04-30"}));
        QCOMPARE(Describe(chart), QStringList({"line||12/03=1234.50,12/04=1234.50|value"}));
        // without the reports layer nothing is drawn
        QChart empty;
        QVERIFY(!TVtChart::ChartAcctSectionValueTrend(0, Day(2012, 3, 2), Day(2012, 3, 28), rsMonth, csBar, &empty));
        QVERIFY(empty.series().isEmpty());
    }

    void wholeMonths_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("months");
        QTest::newRow("same month") << "2024-03-02" << "2024-03-28" << 0;
        QTest::newRow("five months, June") << "2024-01-01" << "2024-06-01" << 5;
        QTest::newRow("day not reached") << "2024-01-15" << "2024-03-14" << 1;
        QTest::newRow("across the year") << "2023-10-31" << "2024-02-29" << 3;
    }
    void wholeMonths()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, months);
        QCOMPARE(TVtChart::WholeMonthsBetween(*TDateTime::FromSqlText(from), *TDateTime::FromSqlText(to)), months);
    }
};

VT_TEST_CLASS(TestVtChart)
#include "tst_chart.moc"
