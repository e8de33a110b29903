#include "VtTest.h"

#include "ApportAdminFrm.h"
#include "ApportTransactFrm.h"
#include "ReportMarginCostFrm.h"
#include "ReportOptionFrm.h"
#include "ReportYearInexFrm.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReportTestKit.h"
#include "VtShownWhole.h"
#include "VtTheme.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

// name|amounts...|year of every row below the header (column 0 left out).
QStringList GridRows(const VtGrid *grid)
{
    return GridTexts(grid, 1);
}

QStringList Headers(const VtGrid *grid)
{
    QStringList h;
    for (int c = 0; c < grid->ColCount(); ++c)
        h << grid->Cells(c, 0);
    return h;
}

int RowOf(const VtGrid *grid, const QString &name)
{
    return GridRowOf(grid, 1, name);
}

// The values of a chart's bars.
QList<double> Bars(QChartView *view)
{
    QList<double> values;
    for (QAbstractSeries *s : view->chart()->series())
        if (auto *bars = qobject_cast<QBarSeries *>(s))
            for (QBarSet *set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    values << set->at(i);
    return values;
}

template <class Page>
struct YearPage
{
    YearPage() { page.ActivatePage(); }
    void Year(int year, bool months = true)
    {
        page.vclyear->setValue(year);
        (months ? page.vclmonthgroup : page.vclquantergroup)->setChecked(true);
        page.vclredo->click();
    }
    Page page;
};


} // namespace

class TestYearInexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup()
    {
        VtDateTime()->SetFiscalMonth(1);
        SetVtShowTranDetail(nullptr);
    }

    // Every cell of 2024 in both modes: A in January, H on the last
    // evening in December, G (the evening before) out, I (no gain or loss)
    // out, the dollar line at 70; the margin negative with a minus sign.
    void cellsOfTheYear_data()
    {
        QTest::addColumn<bool>("months");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("months")
            << true
            << QStringList{"收支代码", "收支类别", "1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月",
                           "10月", "11月", "12月", "全年"}
            << QStringList{
                   "  职业收入|1,000.00|||||||||||200.00|1,200.00",
                   "      工资收入|1,000.00||||||||||||1,000.00",
                   "      奖金收入||||||||||||200.00|200.00",
                   "  收入合计：|1,000.00|||||||||||200.00|1,200.00",
                   "  食品酒水|||80.25|20.00||70.00||||||7.00|177.25",
                   "      早午晚餐|||50.25|||70.00||||||7.00|127.25",
                   "      烟酒茶|||30.00||||||||||30.00",
                   "  居家物业|||700.00||||||||||700.00",
                   "      房租|||700.00||||||||||700.00",
                   "  支出合计：|||780.25|20.00||70.00||||||7.00|877.25",
                   "  收支差额：|1,000.00||-780.25|-20.00||-70.00||||||193.00|322.75",
               };
        QTest::newRow("quarters") << false << QStringList{"收支代码", "收支类别", "1季度", "2季度", "3季度", "4季度", "全年"}
                                  << QStringList{
                                         "  职业收入|1,000.00|||200.00|1,200.00",
                                         "      工资收入|1,000.00||||1,000.00",
                                         "      奖金收入||||200.00|200.00",
                                         "  收入合计：|1,000.00|||200.00|1,200.00",
                                         "  食品酒水|80.25|90.00||7.00|177.25",
                                         "      早午晚餐|50.25|70.00||7.00|127.25",
                                         "      烟酒茶|30.00||||30.00",
                                         "  居家物业|700.00||||700.00",
                                         "      房租|700.00||||700.00",
                                         "  支出合计：|780.25|90.00||7.00|877.25",
                                         "  收支差额：|219.75|-90.00||193.00|322.75",
                                     };
    }
    void cellsOfTheYear()
    {
        QFETCH(bool, months);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, rows);
        ReportBook b;
        YearPage<TReportYearInexPage> y;
        QCOMPARE(y.page.vclyear->value(), 2024);
        QCOMPARE(y.page.vcldatefromend->text(), QStringLiteral("2024年1月1日~2024年12月31日"));
        y.Year(2024, months);
        QCOMPARE(Headers(y.page.GridReport), headers);
        QCOMPARE(GridRows(y.page.GridReport), rows);
        const VtGrid *g = y.page.GridReport;
        QCOMPARE(g->ColWidths(0), 0);
        QCOMPARE(g->Cells(0, 4), months ? QStringLiteral("0") : QString());
        QCOMPARE(g->FontColor(2, 1), QColor());
        QCOMPARE(g->FontColor(4, 5), QColor());
        QVERIFY(g->CellBold(1, 10));
        QCOMPARE(y.page.HideColList(), QList<int>{0});
    }

    // Without second-level rows the totals stay and stand right below the
    // last shown row of their kind.
    void secondLevelOff()
    {
        ReportBook b;
        YearPage<TReportYearInexPage> y;
        y.page.vclsubcategory->setChecked(false);
        y.Year(2024, false);
        QCOMPARE(GridRows(y.page.GridReport),
                 (QStringList{"  职业收入|1,000.00|||200.00|1,200.00", "  收入合计：|1,000.00|||200.00|1,200.00",
                              "  食品酒水|80.25|90.00||7.00|177.25", "  居家物业|700.00||||700.00",
                              "  支出合计：|780.25|90.00||7.00|877.25", "  收支差额：|219.75|-90.00||193.00|322.75"}));
    }

    // A filter on the transactions' comments reads their details: only the
    // lines of the commented transaction are left, in their month.
    void filterOnComment()
    {
        ReportBook b;
        b.Post(false, b.cash->ID(), kMeals, "9", Day(2024, 3, 20), QString(), QString(), QStringLiteral("overtime meal"));
        YearPage<TReportYearInexPage> y;
        y.Year(2024, false);
        DialogScripts scripts;
        scripts.On<TReportOptionForm>([](TReportOptionForm &form) {
            form.vclincludecomment->setChecked(true);
            QTest::keyClicks(form.vclcomment, QStringLiteral("overtime"));
            form.btnok->click();
        });
        y.page.lblprintfw->click();
        QCOMPARE(scripts.Runs<TReportOptionForm>(), 1);
        QCOMPARE(GridRows(y.page.GridReport),
                 (QStringList{"  收入合计：|||||", "  食品酒水|9.00||||9.00", "      早午晚餐|9.00||||9.00",
                              "  支出合计：|9.00||||9.00", "  收支差额：|-9.00||||-9.00"}));
    }

    // A year from April: 2024 runs 2024-04-01 .. 2025-03-31, E in its first
    // column, H in its ninth, F (03-31) out; in February the page opens on
    // the year that began the April before; column 2 drills to April.
    void fiscalYearFromApril()
    {
        ReportBook b;
        TDateTime::PinNow(Day(2024, 2, 10, 9, 0));
        VtDateTime()->SetFiscalMonth(4);
        YearPage<TReportYearInexPage> y;
        QCOMPARE(y.page.vclyear->value(), 2023);
        y.Year(2024, true);
        QCOMPARE(y.page.vcldatefromend->text(), QStringLiteral("2024年4月1日~2025年3月31日"));
        const QStringList headers = Headers(y.page.GridReport);
        QCOMPARE(headers.at(2), QStringLiteral("24年4月"));
        QCOMPARE(headers.at(10), QStringLiteral("24年12月"));
        QCOMPARE(headers.at(13), QStringLiteral("25年3月"));
        const VtGrid *g = y.page.GridReport;
        const int food = RowOf(g, QStringLiteral("食品酒水"));
        QCOMPARE(g->Cells(2, food), QStringLiteral("20.00"));
        QCOMPARE(g->Cells(10, food), QStringLiteral("7.00"));
        QCOMPARE(RowOf(g, QStringLiteral("房租")), -1);
        DrillRecorder drill;
        QList<TReportSql> &opened = drill.Opened;
        y.page.gridreportDblClickCell(food, 2);
        QCOMPARE(DrillRecorder::Listed(b, opened.takeLast()), QList<int>{b.E});
        y.Year(2024, false);
        QCOMPARE(Headers(y.page.GridReport).mid(2),
                 (QStringList{"第1-3月", "第4-6月", "第7-9月", "第10-12月", "全年"}));
    }

    // The fixture at 2015-01-15 with a year from April opens on 2014.
    void fixtureOpensOnTheFiscalYear()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        VtDateTime()->SetFiscalMonth(4);
        YearPage<TReportYearInexPage> y;
        QCOMPARE(y.page.vclyear->value(), 2014);
    }

    // The drill-down lists exactly the category's lines of the clicked
    // month, quarter or year, children included, without a nature condition.
    void drillDown_data()
    {
        QTest::addColumn<bool>("months");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("lines");
        QTest::newRow("month of a child") << true << "早午晚餐" << 4 << "C";
        QTest::newRow("month of a parent") << true << "食品酒水" << 4 << "C,D";
        QTest::newRow("last evening") << true << "早午晚餐" << 13 << "H";
        QTest::newRow("year") << true << "食品酒水" << 14 << "C,D,E,J,H";
        // the nature the cell was summed with: I has no gain or loss
        QTest::newRow("name column") << true << "居家物业" << 1 << "F";
        QTest::newRow("quarter") << false << "食品酒水" << 3 << "E,J";
        QTest::newRow("income quarter") << false << "职业收入" << 5 << "B";
        QTest::newRow("total row") << true << "收入合计：" << 2 << "";
        QTest::newRow("margin row") << true << "收支差额：" << 2 << "";
    }
    void drillDown()
    {
        QFETCH(bool, months);
        QFETCH(QString, category);
        QFETCH(int, col);
        QFETCH(QString, lines);
        ReportBook b;
        YearPage<TReportYearInexPage> y;
        y.Year(2024, months);
        DrillRecorder drill;
        QList<TReportSql> &opened = drill.Opened;
        y.page.gridreportDblClickCell(RowOf(y.page.GridReport, category), col);
        if (lines.isEmpty()) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened.size(), 1);
        const QHash<QString, int> ids{{"A", b.A}, {"B", b.B}, {"C", b.C}, {"D", b.D}, {"E", b.E},
                                      {"F", b.F}, {"H", b.H}, {"I", b.I}, {"J", b.J}};
        QList<int> expected;
        for (const QString &l : lines.split(QLatin1Char(',')))
            expected << ids.value(l);
        QCOMPARE(DrillRecorder::Listed(b, opened.first()), expected);
    }

    // The chart sheet: "所有收入" bars are the total row's months; a
    // category from the menu shows its own; a category gone from the
    // statement draws an empty chart.
    // The export of a year's report begins by naming its year and unit.
    void exportNamesItsYear()
    {
        ReportBook b;
        YearPage<TReportYearInexPage> y;
        y.Year(2024, true);
        QCOMPARE(y.page.ExportHeadLines(),
                 (QStringList{QStringLiteral("统计年度：2024年"), QStringLiteral("单位：人民币（外币按当前汇率折算）")}));
    }

    void charts()
    {
        ReportBook b;
        YearPage<TReportYearInexPage> y;
        y.Year(2024, true);
        y.page.btntabmaster->click();
        QVERIFY(y.page.ChartSheetActive());
        QList<double> income(12, 0);
        income[0] = 1000;
        income[11] = 200;
        QCOMPARE(Bars(y.page.chartincome), income);
        QCOMPARE(y.page.Simincomelist->text(), QStringLiteral("所有收入"));
        QStringList captions;
        for (QAction *a : y.page.simexpenselist->menu()->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"所有支出", "食品酒水", "  -早午晚餐", "  -烟酒茶", "居家物业", "  -房租"}));
        QAction *meals = y.page.simexpenselist->menu()->actions().at(2);
        QCOMPARE(meals->objectName(), QStringLiteral("selectexpenseitem2"));
        meals->trigger();
        QCOMPARE(y.page.simexpenselist->text(), QStringLiteral("-早午晚餐"));
        QList<double> mealBars(12, 0);
        mealBars[2] = 50.25;
        mealBars[5] = 70;
        mealBars[11] = 7;
        QCOMPARE(Bars(y.page.Chartexpense), mealBars);
        // quarters, then a year without meals: the choice draws nothing
        y.Year(2030, true);
        QVERIFY(Bars(y.page.Chartexpense).isEmpty());
        QCOMPARE(Bars(y.page.chartincome), QList<double>(12, 0));
    }
};

VT_TEST_CLASS(TestYearInexPage)

// The living-cost report: spread costs in the months of their shares.
namespace {

// The twelve month cells and the year cell: AValues by column from 1.
QString MonthCells(const QMap<int, QString> &AValues, const QString &AYear)
{
    QStringList cells;
    for (int m = 1; m <= 12; ++m)
        cells << AValues.value(m);
    cells << AYear;
    return cells.join(QLatin1Char('|'));
}

QString Cells(const VtGrid *grid, const QString &category)
{
    const int r = RowOf(grid, category);
    return r > 0 ? GridRows(grid).at(r - 1).section(QLatin1Char('|'), 1) : MonthCells({}, QString());
}

} // namespace

class TestMarginCostPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // 物业管理's 1200 of 2013-01-25 spread 12 x 100: 100 in every month of
    // 2013 where the yearly report shows 1200 in January; with a year from
    // April the fiscal 2013 holds nine shares; the card instalments of 2014
    // show 200 in April to September, not 1200 in March.
    void spreadCosts_data()
    {
        QTest::addColumn<int>("fiscalMonth");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("row");
        const QString h = QStringLiteral("100.00");
        const QString i = QStringLiteral("200.00");
        QTest::newRow("property 2013") << 1 << 2013 << "物业管理"
                                       << MonthCells({{1, h}, {2, h}, {3, h}, {4, h}, {5, h}, {6, h}, {7, h}, {8, h},
                                                      {9, h}, {10, h}, {11, h}, {12, h}},
                                                     "1,200.00");
        QTest::newRow("property, April") << 4 << 2013 << "物业管理"
                                         << MonthCells({{1, h}, {2, h}, {3, h}, {4, h}, {5, h}, {6, h}, {7, h}, {8, h},
                                                        {9, h}},
                                                       "900.00");
        QTest::newRow("card instalments") << 1 << 2014 << "数码装备"
                                          << MonthCells({{4, i}, {5, i}, {6, i}, {7, i}, {8, i}, {9, i}}, "1,200.00");
    }
    void spreadCosts()
    {
        QFETCH(int, fiscalMonth);
        QFETCH(int, year);
        QFETCH(QString, category);
        QFETCH(QString, row);
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        YearPage<TReportMarginCostPage> m;
        m.Year(year, true);
        QCOMPARE(Cells(m.page.GridReport, category), row);
        if (fiscalMonth == 1 && year == 2013) {
            YearPage<TReportYearInexPage> y;
            y.Year(year, true);
            QCOMPARE(Cells(y.page.GridReport, category), MonthCells({{1, "1,200.00"}}, "1,200.00"));
        }
    }

    // Spreading one line of a split over three months leaves the split's
    // other line in its month.
    void spreadOfOneSplitLine()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        TGlobalObject *g = VtGlobalObject();
        const int daily = g->InexCategoryList()->FindItemName(QStringLiteral("日常用品"))->ID();
        const int tranId = NullToInt(g->SqlOneValue(
            QStringLiteral("SELECT TranID FROM TranBill WHERE AcctID=:C AND TranDate>=:F AND TranDate<:E"),
            QVariantList{daily, VtSqlDay(Day(2014, 6, 6)), VtSqlDay(Day(2014, 6, 7))}));
        QVERIFY(tranId > 0);
        for (int k = 0; k < 3; ++k)
            g->ExecSql(QStringLiteral("INSERT INTO TranCost (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
                                      "DetailID,BillID,AcctType) SELECT TranID,:D,TranType,AcctID,RelateAcct,CurrID,40,0,"
                                      "DetailID,ID,1 FROM TranBill WHERE TranID=:T AND AcctID=:C"),
                       QVariantList{VtSqlDay(Day(2014, 6 + k, 6)), tranId, daily});
        YearPage<TReportMarginCostPage> m;
        m.Year(2014, true);
        const VtGrid *grid = m.page.GridReport;
        // 水果零食: 400 on the card every month, and the split's 80 in June
        QCOMPARE(grid->Cells(7, RowOf(grid, QStringLiteral("水果零食"))), QStringLiteral("480.00"));
        QCOMPARE(grid->Cells(5, RowOf(grid, QStringLiteral("水果零食"))), QStringLiteral("400.00"));
        // 日常用品: 150 on the shopping card in the even months, and a share of 40
        const int r = RowOf(grid, QStringLiteral("日常用品"));
        QCOMPARE(grid->Cells(7, r), QStringLiteral("190.00"));
        QCOMPARE(grid->Cells(8, r), QStringLiteral("40.00"));
        QCOMPARE(grid->Cells(9, r), QStringLiteral("190.00"));
    }

    // Two meals lines in one split, the first spread over August to
    // October: the other keeps its July, the shares fall in their months.
    void spreadOfOneOfTwoLinesOfACategory()
    {
        ReportBook b;
        const int split = b.PostSplit(b.cash->ID(), Day(2024, 7, 7),
                                      {{kMeals, "30", QStringLiteral("老张"), QString()},
                                       {kMeals, "50", QStringLiteral("老李"), QString()}});
        for (int k = 0; k < 3; ++k)
            b.book->ExecSql(QStringLiteral("INSERT INTO TranCost (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,"
                                           "Credit,DetailID,BillID,AcctType) SELECT TranID,:D,TranType,AcctID,RelateAcct,"
                                           "CurrID,10,0,DetailID,ID,1 FROM TranBill WHERE TranID=:T AND AcctID=:C AND Debit=30"),
                            QVariantList{VtSqlDay(Day(2024, 8 + k, 1)), split, kMeals});
        YearPage<TReportMarginCostPage> m;
        m.Year(2024, true);
        QCOMPARE(Cells(m.page.GridReport, QStringLiteral("早午晚餐")),
                 MonthCells({{3, "50.25"}, {6, "70.00"}, {7, "50.00"}, {8, "10.00"}, {9, "10.00"}, {10, "10.00"},
                             {12, "7.00"}},
                            "207.25"));
    }

    // Without spread rows the figures are the yearly report's on its
    // default basis, "实际收支": the rent without gain or loss (I) is no
    // living cost; the bonus without cash flow (B) is income. The label
    // beside the unit says what is counted.
    void noSpreadIsTheYearlyReport()
    {
        ReportBook b;
        YearPage<TReportMarginCostPage> m;
        QVERIFY(m.page.rbtActualInex->isHidden());
        QVERIFY(m.page.lblbasis->text().startsWith(QStringLiteral("按实际收支统计")));
        m.Year(2024, true);
        const VtGrid *grid = m.page.GridReport;
        QCOMPARE(Cells(grid, QStringLiteral("居家物业")), MonthCells({{3, "700.00"}}, "700.00"));
        QCOMPARE(Cells(grid, QStringLiteral("职业收入")), MonthCells({{1, "1,000.00"}, {12, "200.00"}}, "1,200.00"));
        QCOMPARE(Headers(grid).mid(2, 6), (QStringList{"1月", "2月", "3月", "4月", "5月", "6月份"}));
        YearPage<TReportYearInexPage> y;
        y.Year(2024, true);
        QCOMPARE(GridRows(grid), GridRows(y.page.GridReport));
    }

    // The fixture's 2014: the living cost of each category is the summary's
    // for the year (its card instalments and spreads stay in the year), and
    // no purchase of an asset, deposit, premium, fund, gold, bond or
    // security, and no loan made or repaid, stands in it as a cost or an
    // income.
    void livingCostIsTheSummarysYear()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        YearPage<TReportMarginCostPage> m;
        m.Year(2014, true);
        const VtGrid *grid = m.page.GridReport;
        YearPage<TReportYearInexPage> y;
        y.Year(2014, true);
        const VtGrid *yearly = y.page.GridReport;
        // the same rows, each with the same year; the months differ only by
        // the spreads' moves
        QStringList names, yearlyNames;
        for (int r = 1; r < grid->RowCount(); ++r)
            names << grid->Cells(1, r) + QLatin1Char('=') + grid->Cells(14, r);
        for (int r = 1; r < yearly->RowCount(); ++r)
            yearlyNames << yearly->Cells(1, r) + QLatin1Char('=') + yearly->Cells(14, r);
        QCOMPARE(names, yearlyNames);
        TGlobalObject *g = VtGlobalObject();
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int id = grid->Cells(0, r).toInt();
            if (id <= 0 || grid->Cells(1, r).trimmed().endsWith(QStringLiteral("：")))
                continue; // totals and margin
            // every category shown has a line of real income or expense
            QVERIFY2(NullToInt(g->SqlOneValue(
                         QStringLiteral("SELECT COUNT(*) FROM TranBill A,InexCategory B WHERE A.AcctID=B.CategoryID"
                                        " AND (B.CategoryID=:C OR B.ParentID=:C) AND A.GainLoss<>0"),
                         QVariantList{id, id}))
                         > 0,
                     qPrintable(grid->Cells(1, r)));
        }
    }

    // A share carries its line's nature: the spread of the rent without
    // gain or loss (I) is no living cost, whether the dialog wrote it or an
    // older version did (without the flags; the book's upgrade gives them).
    void aSpreadCountsAsItsLine_data()
    {
        QTest::addColumn<bool>("olderVersion");
        QTest::newRow("written by the spread dialog") << false;
        QTest::newRow("written without the flags") << true;
    }
    void aSpreadCountsAsItsLine()
    {
        QFETCH(bool, olderVersion);
        ReportBook b;
        DialogScripts scripts;
        scripts.On<TApportTransactForm>([](TApportTransactForm &form) {
            form.vcltimes->setValue(2);
            form.btnauto->click();
            form.btnok->click();
        });
        QVERIFY(ShowApportTransactDlg(b.I, kRent));
        TGlobalObject *g = b.book.Global();
        QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranCost WHERE TranID=:T AND GainLoss=0"
                                                         " AND CashFlow<>0"),
                                          QVariantList{b.I})),
                 2);
        if (olderVersion) {
            g->ExecSql(QStringLiteral("UPDATE TranCost SET GainLoss=1,CashFlow=1 WHERE TranID=:T"), QVariantList{b.I});
            QVERIFY(VtUpgradeBook(*g));
        }
        YearPage<TReportMarginCostPage> m;
        m.Year(2024, true);
        QCOMPARE(Cells(m.page.GridReport, QStringLiteral("居家物业")), MonthCells({{3, "700.00"}}, "700.00"));
    }

    // "分摊管理" opens the spread management on the chosen year; nothing is
    // refreshed.
    void apportionManagement()
    {
        ReportBook b;
        VtDateTime()->SetFiscalMonth(4);
        YearPage<TReportMarginCostPage> m;
        m.page.vclyear->setValue(2023);
        QList<QPair<TDateTime, TDateTime>> opened;
        DialogScripts scripts;
        scripts.On<TApportAdminForm>([&](TApportAdminForm &form) { opened << qMakePair(form.FromDate, form.EndDate); });
        const QString before = GridRows(m.page.GridReport).join(QLatin1Char('\n'));
        m.page.lblapport->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first, Day(2023, 4, 1));
        QCOMPARE(opened.first().second, Day(2024, 3, 31));
        QCOMPARE(GridRows(m.page.GridReport).join(QLatin1Char('\n')), before);
    }
};

VT_TEST_CLASS(TestMarginCostPage)

// The first showing of the yearly report and of the living-cost report on
// the fixture book's 2014, as the page host shows a page (activated before it
// is laid out, then shown at the window's size) and as the program looks
// (the theme): the month columns end at the grid's edge, as after "刷新",
// and no total is cut ("2,265…").
class TestYearReportFirstShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    void columnsFillTheGridNoTotalCut_data()
    {
        QTest::addColumn<bool>("living");
        QTest::addColumn<QSize>("window");
        QTest::newRow("year, wide window") << false << QSize(1400, 700);
        QTest::newRow("year, narrow window") << false << QSize(1000, 600);
        QTest::newRow("living cost, wide window") << true << QSize(1400, 700);
        QTest::newRow("living cost, narrow window") << true << QSize(1000, 600);
    }
    void columnsFillTheGridNoTotalCut()
    {
        QFETCH(bool, living);
        QFETCH(QSize, window);
        VtApplyTheme();
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        const TDateTime today = TDateTime::Now();
        TDateTime::PinNow(TDateTime::Encode(2014, 12, 20));
        const auto back = qScopeGuard([today] { TDateTime::PinNow(today); });
        std::unique_ptr<TReportYearInexPage> page(living ? new TReportMarginCostPage : new TReportYearInexPage);
        page->ActivatePage();
        page->setGeometry(QRect(QPoint(), window));
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCoreApplication::processEvents();
        const VtGrid *g = page->GridReport;
        QCOMPARE(page->vclyear->value(), 2014);
        const QList<int> first = vttest::ColumnWidths(g);
        QVERIFY(g->horizontalHeader()->length() >= g->viewport()->width());
        const QStringList cut = vttest::CutCells(g);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        page->vclredo->click();
        QCoreApplication::processEvents();
        QCOMPARE(vttest::ColumnWidths(g), first);
    }
};

VT_TEST_CLASS(TestYearReportFirstShow)

#include "tst_yearinexpage.moc"
