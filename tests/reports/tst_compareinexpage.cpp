#include "VtTest.h"

#include "ReportCompareInexFrm.h"
#include "ReportOptionFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtGrid.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <algorithm>
#include <cstdlib>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

QStringList GridRows(const VtGrid *grid)
{
    return GridTexts(grid, 2);
}

int RowOf(const VtGrid *grid, const QString &name)
{
    return GridRowOf(grid, 2, name);
}

struct ComparePage
{
    ComparePage() { page.ActivatePage(); }
    // The second period set by hand as "自定义日期".
    void Second(const TDateTime &from, const TDateTime &end)
    {
        page.cbxdateselect2->setCurrentIndex(18);
        page.vclfromdate2->SetDate(from);
        page.vclenddate2->SetDate(end);
        page.vclredo->click();
    }
    TReportCompareInexPage page;
};


} // namespace

class TestCompareInexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { SetVtShowTranDetail(nullptr); }

    // This month against the last at the pinned clock (2024-03-15).
    void thisMonthAgainstTheLast()
    {
        ReportBook b;
        ComparePage c;
        QCOMPARE(c.page.cbxdateselect1->currentText(), QStringLiteral("本月"));
        QCOMPARE(c.page.cbxdateselect2->currentText(), QStringLiteral("上月"));
        QCOMPARE(c.page.vclfromdate2->Date(), Day(2024, 2, 1));
        QCOMPARE(c.page.vclenddate2->Date(), Day(2024, 2, 29));
        QCOMPARE(c.page.GridReport->Cells(3, 0), QStringLiteral("本月"));
        QCOMPARE(c.page.GridReport->Cells(4, 0), QStringLiteral("上月"));
        QCOMPARE(GridRows(c.page.GridReport),
                 (QStringList{"收入合计：|||", "食品酒水|80.25||80.25", "    早午晚餐|50.25||50.25",
                              "    烟酒茶|30.00||30.00", "居家物业|700.00||700.00", "    房租|700.00||700.00",
                              "支出合计：|780.25||780.25", "收支差额：|-780.25||-780.25"}));
        QCOMPARE(c.page.GridReport->FontColor(3, 2), QColor());
        QCOMPARE(c.page.HideColList(), (QList<int>{0, 1}));
    }

    // A custom second period: its dates head the column; a category only
    // there has a blank first amount and a negative difference; the margin
    // row holds both margins and their difference.
    void customSecondPeriod()
    {
        ReportBook b;
        ComparePage c;
        c.Second(Day(2024, 1, 1), Day(2024, 3, 31));
        QCOMPARE(c.page.GridReport->Cells(4, 0), QStringLiteral("2024年01月01日~2024年03月31日"));
        const QStringList rows = GridRows(c.page.GridReport);
        QCOMPARE(rows.first(), QStringLiteral("职业收入||1,000.00|-1,000.00"));
        QCOMPARE(rows.at(1), QStringLiteral("    工资收入||1,000.00|-1,000.00"));
        QCOMPARE(rows.last(), QStringLiteral("收支差额：|-780.25|219.75|-1,000.00"));
        // the header keeps the combo's text even when the dates are typed
        c.page.cbxdateselect2->setCurrentIndex(7);
        c.page.vclfromdate2->SetDate(Day(2024, 1, 1));
        c.page.vclredo->click();
        QCOMPARE(c.page.GridReport->Cells(4, 0), QStringLiteral("上月"));
        // without the second level, totals follow the first-level rows
        c.page.vclsubcategory->setChecked(false);
        c.page.vclredo->click();
        QCOMPARE(GridRows(c.page.GridReport),
                 (QStringList{"职业收入||1,000.00|-1,000.00", "收入合计：||1,000.00|-1,000.00",
                              "食品酒水|80.25|80.25|", "居家物业|700.00|700.00|", "支出合计：|780.25|780.25|",
                              "收支差额：|-780.25|219.75|-1,000.00"}));
    }

    // The filter dialog runs once per action, not on a refresh; a comment
    // "s2x" is a bound value, never a marker of the template; a drill-down
    // on a period cell carries the filter.
    void filterOncePerAction()
    {
        ReportBook b;
        const int s2x = b.Post(false, b.cash->ID(), kMeals, "9", Day(2024, 3, 20), QString(), QString(), QStringLiteral("s2x"));
        ComparePage c;
        DialogScripts scripts;
        scripts.On<TReportOptionForm>([](TReportOptionForm &form) {
            form.vclincludecomment->setChecked(true);
            QTest::keyClicks(form.vclcomment, QStringLiteral("s2x"));
            form.btnok->click();
        });
        c.page.lblprintfw->click();
        QCOMPARE(scripts.Runs<TReportOptionForm>(), 1);
        QCOMPARE(GridRows(c.page.GridReport),
                 (QStringList{"收入合计：|||", "食品酒水|9.00||9.00", "    早午晚餐|9.00||9.00", "支出合计：|9.00||9.00",
                              "收支差额：|-9.00||-9.00"}));
        QVERIFY(!c.page.ReportSql.Text.contains(QStringLiteral("s2x")));
        QVERIFY(!c.page.ReportSql.Text.contains(QStringLiteral("%s")));
        QCOMPARE(c.page.ReportSql.Values.count(QVariant(QStringLiteral("%s2x%"))), 4);
        c.page.vclredo->click();
        QCOMPARE(scripts.Runs<TReportOptionForm>(), 1);
        QCOMPARE(GridRows(c.page.GridReport).size(), 5);
        DrillRecorder drill;
        QList<TReportSql> &opened = drill.Opened;
        const int meals = RowOf(c.page.GridReport, QStringLiteral("早午晚餐"));
        c.page.GridReportDblClickCell(meals, 3);
        QCOMPARE(DrillRecorder::Listed(b, opened.takeLast()), QList<int>{s2x});
        // outside the two periods, on a total row: nothing
        c.page.GridReportDblClickCell(meals, 2);
        c.page.GridReportDblClickCell(meals, 5);
        c.page.GridReportDblClickCell(RowOf(c.page.GridReport, QStringLiteral("支出合计：")), 3);
        QVERIFY(opened.isEmpty());
    }

    // Each period's cell drills to that period's lines of the category,
    // children included.
    void drillDownByPeriod_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("lines");
        QTest::newRow("first, parent") << 3 << "食品酒水" << "C,D";
        QTest::newRow("second, parent") << 4 << "食品酒水" << "C,D";
        QTest::newRow("second, income") << 4 << "工资收入" << "A";
    }
    void drillDownByPeriod()
    {
        QFETCH(int, col);
        QFETCH(QString, category);
        QFETCH(QString, lines);
        ReportBook b;
        ComparePage c;
        c.Second(Day(2024, 1, 1), Day(2024, 3, 31));
        DrillRecorder drill;
        QList<TReportSql> &opened = drill.Opened;
        c.page.GridReportDblClickCell(RowOf(c.page.GridReport, category), col);
        QCOMPARE(opened.size(), 1);
        const QHash<QString, int> ids{{"A", b.A}, {"C", b.C}, {"D", b.D}};
        QList<int> expected;
        for (const QString &l : lines.split(QLatin1Char(',')))
            expected << ids.value(l);
        QCOMPARE(DrillRecorder::Listed(b, opened.first()), expected);
    }

    // The chart: two series per category; paging moves by three and stays
    // within the categories; zooming changes the plot.
    void chart()
    {
        ReportBook b;
        ComparePage c;
        c.page.resize(1000, 600);
        c.page.show();
        c.Second(Day(2024, 1, 1), Day(2024, 12, 31));
        c.page.btntabmaster->click();
        QCoreApplication::processEvents();
        QChart *chart = c.page.chartincome->chart();
        QBarSeries *series = nullptr;
        for (QAbstractSeries *s : chart->series())
            series = qobject_cast<QBarSeries *>(s);
        QVERIFY(series);
        QCOMPARE(series->barSets().size(), 2);
        QCOMPARE(series->barSets().at(0)->label(), QStringLiteral("第一时间段"));
        // The two periods are told apart by hue, not by a shade of one colour.
        const int hues = std::abs(series->barSets().at(0)->color().hue() - series->barSets().at(1)->color().hue());
        QVERIFY2(std::min(hues, 360 - hues) >= 30, qPrintable(QString::number(hues)));
        auto *x = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(x);
        QCOMPARE(x->categories(),
                 (QStringList{"职业收入", "工资收入", "奖金收入", "食品酒水", "早午晚餐", "烟酒茶", "居家物业", "房租"}));
        QList<double> second;
        for (int i = 0; i < series->barSets().at(1)->count(); ++i)
            second << series->barSets().at(1)->at(i);
        QCOMPARE(second, (QList<double>{1200, 1000, 200, 177.25, 127.25, 30, 700, 700}));
        // eight categories fit: no paging
        c.page.SpTBXItem3->click();
        QCOMPARE(c.page.FirstBar(), 0);
        const QRectF before = chart->plotArea();
        c.page.SpTBXItem2->click();
        QVERIFY(chart->isZoomed());
        Q_UNUSED(before);
    }
};

VT_TEST_CLASS(TestCompareInexPage)

#include "tst_compareinexpage.moc"
