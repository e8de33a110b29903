#include "VtTest.h"

#include "ReportBudgetInexFrm.h"
#include "ReportFinanceIndexFrm.h"
#include "RptFinanceIndexSetSalary.h"
#include "VtDateUtils.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtReportTestKit.h"
#include "VtTestKit.h"
#include "VtTheme.h"
#include "VtTransactTransfer.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QApplication>
#include <QSet>
#include <QtTest>
#include <QValueAxis>
#include <cmath>

using namespace reporttest;

namespace {

constexpr int kTraffic = 240001015; // 行车交通: its child 公共交通 has 150 in February 2013

// A budget row as the budget model keeps it: the category's sign (expense
// negative), the month amount in every month and the sums of the periods.
void AddBudgetRow(TGlobalObject *g, int budgetId, int categoryId, const char *monthly)
{
    const Money m = Amount(monthly);
    QVariantList v{budgetId, categoryId, VtSqlAmount(m), QStringLiteral("每月")};
    for (int i = 0; i < 12; ++i)
        v << VtSqlAmount(m);
    for (int i = 0; i < 4; ++i)
        v << VtSqlAmount(m * int64_t(3));
    v << VtSqlAmount(m * int64_t(6)) << VtSqlAmount(m * int64_t(6)) << VtSqlAmount(m * int64_t(12)) << VtSqlAmount(m);
    QString cols = QStringLiteral("BudgetID,CategoryID,Amount,Period");
    for (int i = 1; i <= 12; ++i)
        cols += QStringLiteral(",Month%1").arg(i);
    cols += QStringLiteral(",Quarter1,Quarter2,Quarter3,Quarter4,HalfYear1,HalfYear2,YearSum,MonthAvg");
    QStringList marks;
    for (int i = 0; i < v.size(); ++i)
        marks << QStringLiteral(":P%1").arg(i);
    g->ExecSql(QStringLiteral("INSERT INTO BudgetItem (") + cols + QStringLiteral(") VALUES (") + marks.join(',')
                   + QStringLiteral(")"),
               v);
}

int AddBudget(TGlobalObject *g, int year)
{
    const int id = NullToInt(g->SqlOneValue(QStringLiteral("SELECT IFNULL(MAX(BudgetID),0)+1 FROM BudgetList")));
    g->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,CurrID,BudgetYear) VALUES (:I,:N,:C,:Y)"),
               QVariantList{id, QStringLiteral("%1年预算").arg(year), g->Code().SC_BASECURR(), year});
    return id;
}

// The 2013 budget of the tests: meals 500 a month (its parent carries the
// same), salary 10000 under its parent, rent 1000 without a line in 2013.
int Budget2013(TGlobalObject *g)
{
    const int id = AddBudget(g, 2013);
    AddBudgetRow(g, id, kJob, "10000");
    AddBudgetRow(g, id, kSalary, "10000");
    AddBudgetRow(g, id, kFood, "-500");
    AddBudgetRow(g, id, kMeals, "-500");
    AddBudgetRow(g, id, kRent, "-1000");
    return id;
}

struct Fixture
{
    QTemporaryDir dir;
    vttest::TFixtureBook book{dir.filePath(QStringLiteral("fixture.vtb"))};
    TGlobalObject *G() const { return book.Global(); }

    int Expense(const QString &acct, int category, const char *amount, const TDateTime &date)
    {
        TExpenseTransact t(G());
        SetInex(t, book.AcctID(acct), category, "0", amount, date);
        if (!t.Add())
            qFatal("posting failed: %s", qPrintable(t.RulesErrorMsg()));
        return t.TranID();
    }
};

struct BudgetPage
{
    explicit BudgetPage(int tag = 2013)
    {
        page.SetBusinessTag(tag);
        page.ActivatePage();
    }
    void Build(TReportBudgetInexPage::TBudgetView view = TReportBudgetInexPage::bvMonth, bool subs = true)
    {
        QRadioButton *b[] = {page.vclmonthgroup, page.vclQuartergroup, page.vclhalfyeargroup};
        b[view]->setChecked(true);
        page.vclsubcategory->setChecked(subs);
        page.vclredo->click();
    }
    VtGrid *G() const { return page.GridReport; }
    int Row(const QString &name) const { return GridRowOf(page.GridReport, 1, name); }
    QString Cell(const char *col, const QString &rowName) const
    {
        const int r = Row(rowName);
        return r < 0 ? QStringLiteral("<no row>") : G()->Cells(G()->ColumnByName(QString::fromLatin1(col)), r);
    }
    TReportBudgetInexPage page;
};

QList<double> Points(QChartView *view, const QString &series)
{
    QList<double> values;
    for (QAbstractSeries *s : view->chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(s); line && line->name() == series)
            for (const QPointF &p : line->points())
                values << p.y();
    return values;
}

void ChooseChart(TReportBudgetInexPage &page, int tag)
{
    for (QAction *a : page.simincomeexpenselist->menu()->actions())
        if (a->data().toInt() == tag)
            a->trigger();
}

} // namespace

class TestBudgetInexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup()
    {
        VtDateTime()->SetFiscalMonth(1);
        SetVtShowTranDetail(nullptr);
    }

    // Meals: 300 + 200 in January, USD 50 (350 at the current 7.0) in March
    // against 500 a month. Cells are budget, actual and difference.
    void mealsAgainstTheBudget_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<QStringList>("cells");
        const QStringList months{"b0", "a0", "d0", "b1", "a1", "d1", "b2", "a2", "d2"};
        const QStringList year{"b12", "a12", "d12", "b13", "a13", "d13"};
        QTest::newRow("meals by month")
            << "早午晚餐" << months
            << QStringList{"500.00", "500.00", "", "500.00", "", "-500.00", "500.00", "350.00", "-150.00"};
        QTest::newRow("meals, year and average")
            << "早午晚餐" << year
            << QStringList{"6,000.00", "850.00", "-5,150.00", "500.00", "70.83", "-429.17"};
        // the parent's actual amounts hold its children's lines
        QTest::newRow("food, the parent") << "食品酒水" << months
                                          << QStringList{"500.00", "500.00", "", "500.00", "", "-500.00", "500.00",
                                                         "350.00", "-150.00"};
        // budgeted without a line: blank actual, minus the budget
        QTest::newRow("rent without lines")
            << "房租" << QStringList{"id", "b0", "a0", "d0", "b12", "a12", "d12"}
            << QStringList{"", "1,000.00", "", "-1,000.00", "12,000.00", "", "-12,000.00"};
    }
    void mealsAgainstTheBudget()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, cols);
        QFETCH(QStringList, cells);
        Fixture f;
        Budget2013(f.G());
        BudgetPage p;
        QCOMPARE(p.page.vclyear->value(), 2013);
        p.Build();
        QCOMPARE(p.page.lblreporttitle->text(), QStringLiteral("2013年度预算执行情况"));
        QStringList got;
        for (const QString &c : cols)
            got << p.Cell(c.toLatin1().constData(), row);
        QCOMPARE(got, cells);
    }

    // A credit on an expense category lowers its actual amount, and its
    // parent's and the total's, as the budget page nets it.
    void aRefundIsNetted()
    {
        Fixture f;
        Budget2013(f.G());
        // cash found and booked back to meals: a credit on the expense category
        TAdjustTransact t(f.G());
        t.SetTranDate(Day(2013, 1, 25));
        t.SetAcctIDA(f.book.AcctID(QStringLiteral("现金")));
        t.SetCategoryID(kMeals);
        t.SetDebitA(Amount("100"));
        QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
        QCOMPARE(Rows(*f.G(), QStringLiteral("SELECT Debit,Credit FROM TranBill WHERE TranID=:T AND AcctID=:C"),
                      QVariantList{t.TranID(), kMeals}),
                 QStringList{QStringLiteral("0|100")});
        BudgetPage p;
        p.Build();
        QCOMPARE(p.Cell("a0", "早午晚餐"), QStringLiteral("400.00"));
        QCOMPARE(p.Cell("a0", "食品酒水"), QStringLiteral("400.00"));
        QCOMPARE(p.Cell("a0", "支出合计"), QStringLiteral("400.00"));
        QCOMPARE(p.Cell("a12", "支出合计"), QStringLiteral("750.00"));
    }

    // The rows in their order; the totals add the first-level rows only;
    // a category with lines but no budget row is not there.
    void rowsAndTotals()
    {
        Fixture f;
        Budget2013(f.G());
        BudgetPage p;
        p.Build();
        QStringList names;
        for (int r = 1; r < p.G()->RowCount(); ++r)
            names << p.G()->Cells(1, r);
        QCOMPARE(names, (QStringList{"  职业收入", "      工资收入", "收入合计", "  食品酒水", "      早午晚餐",
                                     "      房租", "支出合计", "收支差额", ""}));
        QCOMPARE(p.Row(QStringLiteral("行车交通")), -1);
        QCOMPARE(p.Cell("a12", "支出合计"), QStringLiteral("850.00"));
        QCOMPARE(p.Cell("b12", "支出合计"), QStringLiteral("6,000.00"));
        // the balance of a difference column: income's minus expense's
        const Money incomeDiff = p.G()->CellMoney(p.G()->ColumnByName("d12"), p.Row("收入合计"));
        const Money expenseDiff = p.G()->CellMoney(p.G()->ColumnByName("d12"), p.Row("支出合计"));
        QCOMPARE(p.G()->CellMoney(p.G()->ColumnByName("d12"), p.Row("收支差额")), incomeDiff - expenseDiff);

        // without the sub-categories the totals stay
        QStringList totals;
        for (const char *row : {"收入合计", "支出合计", "收支差额"})
            for (int c = 2; c < p.G()->ColCount(); ++c)
                totals << p.G()->Cells(c, p.Row(QString::fromUtf8(row)));
        p.Build(TReportBudgetInexPage::bvMonth, false);
        QCOMPARE(p.Row(QStringLiteral("早午晚餐")), -1);
        QStringList again;
        for (const char *row : {"收入合计", "支出合计", "收支差额"})
            for (int c = 2; c < p.G()->ColCount(); ++c)
                again << p.G()->Cells(c, p.Row(QString::fromUtf8(row)));
        QCOMPARE(again, totals);
    }

    // The three layouts: the column count and where the year and the
    // average start.
    void layouts_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("yearCol");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("yearMeals");
        QTest::newRow("months") << int(TReportBudgetInexPage::bvMonth) << 44 << 38 << "1月份" << "850.00";
        QTest::newRow("quarters") << int(TReportBudgetInexPage::bvQuarter) << 20 << 14 << "1季度" << "850.00";
        QTest::newRow("half-years") << int(TReportBudgetInexPage::bvHalfYear) << 14 << 8 << "上半年" << "850.00";
    }
    void layouts()
    {
        QFETCH(int, view);
        QFETCH(int, cols);
        QFETCH(int, yearCol);
        QFETCH(QString, first);
        QFETCH(QString, yearMeals);
        Fixture f;
        Budget2013(f.G());
        BudgetPage p;
        p.Build(TReportBudgetInexPage::TBudgetView(view));
        VtGrid *g = p.G();
        QCOMPARE(g->ColCount(), cols);
        QCOMPARE(VtHeaderBandOf(g, 2), first);
        QCOMPARE(VtHeaderBandOf(g, 4), first);
        QCOMPARE(VtHeaderBandOf(g, yearCol), QStringLiteral("全年"));
        QCOMPARE(VtHeaderBandOf(g, yearCol + 3), QStringLiteral("月均"));
        QCOMPARE(VtHeaderBandOf(g, 1), QString());
        QCOMPARE(g->Cells(yearCol, 0), QStringLiteral("预算"));
        QCOMPARE(g->Cells(yearCol + 2, 0), QStringLiteral("差额"));
        QCOMPARE(g->Cells(yearCol + 1, p.Row("早午晚餐")), yearMeals);
        // the first period's actual: January, the first quarter, the first half
        QCOMPARE(g->Cells(3, p.Row("早午晚餐")),
                 view == TReportBudgetInexPage::bvMonth ? QStringLiteral("500.00") : QStringLiteral("850.00"));
    }

    // A year without budget: the message, and the grid keeps what it shows.
    void yearWithoutBudget()
    {
        Fixture f;
        Budget2013(f.G());
        BudgetPage p;
        p.Build();
        const QStringList before = GridTexts(p.G(), 1);
        vttest::TRecordingMessages messages;
        p.page.vclyear->setValue(2014);
        p.page.vclredo->click();
        QCOMPARE(messages.messages, QStringList{QStringLiteral("您尚未建立预算！")});
        QCOMPARE(GridTexts(p.G(), 1), before);
        QCOMPARE(p.page.lblreporttitle->text(), QStringLiteral("2013年度预算执行情况"));
    }

    void yearPreset_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("year");
        QTest::newRow("the budget's year") << 2013 << 2013;
        QTest::newRow("tag 0: the latest budget") << 0 << 2014;
        QTest::newRow("out of range: the latest budget") << 2050 << 2014;
        QTest::newRow("the first year taken") << 1991 << 1991;
    }
    void yearPreset()
    {
        QFETCH(int, tag);
        QFETCH(int, year);
        Fixture f;
        Budget2013(f.G());
        AddBudget(f.G(), 2014);
        vttest::TRecordingMessages messages;
        BudgetPage p(tag);
        QCOMPARE(p.page.vclyear->value(), year);
    }

    // Lines on the year's edges: 00:00 on 1 January and 23:30 on 31
    // December are in, 1 January of the next year is out, whatever the
    // fiscal year.
    void edgesOfTheYear_data()
    {
        QTest::addColumn<int>("fiscalMonth");
        QTest::newRow("calendar fiscal year") << 1;
        QTest::newRow("fiscal year from April") << 4;
    }
    void edgesOfTheYear()
    {
        QFETCH(int, fiscalMonth);
        Fixture f;
        Budget2013(f.G());
        f.Expense(QStringLiteral("现金"), kMeals, "11", Day(2013, 1, 1));
        f.Expense(QStringLiteral("现金"), kMeals, "13", Day(2013, 12, 31, 23, 30));
        f.Expense(QStringLiteral("现金"), kMeals, "17", Day(2014, 1, 1));
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        BudgetPage p;
        p.Build();
        QCOMPARE(p.Cell("a0", "早午晚餐"), QStringLiteral("511.00"));
        QCOMPARE(p.Cell("a11", "早午晚餐"), QStringLiteral("13.00"));
        QCOMPARE(p.Cell("a12", "早午晚餐"), QStringLiteral("874.00"));
    }

    // An account condition counts the lines whose account side is it.
    void accountFilter()
    {
        Fixture f;
        Budget2013(f.G());
        BudgetPage p;
        p.page.FilterStr = TReportSql(QStringLiteral(" AND A.RelateAcct=:P"),
                                      QVariantList{f.book.AcctID(QStringLiteral("现金"))});
        p.Build();
        // the cash lunch of 300 alone
        QCOMPARE(p.Cell("a0", "早午晚餐"), QStringLiteral("300.00"));
        QCOMPARE(p.Cell("a2", "早午晚餐"), QString());
    }

    // The chart: all expense follows the totals row, one category its row;
    // a four-decimal budget is drawn as it is (the totals add cents).
    void chartPoints()
    {
        Fixture f;
        const int id = Budget2013(f.G());
        AddBudgetRow(f.G(), id, kTraffic, "-123.4567");
        BudgetPage p;
        p.Build();
        p.page.btntabmaster->click();
        QVERIFY(p.page.ChartSheetActive());
        QCOMPARE(p.page.simincomeexpenselist->text(), QStringLiteral("所有支出"));
        QList<double> budget(12, 623.46);
        QList<double> actual(12, 0);
        actual[0] = 500;
        actual[1] = 150;
        actual[2] = 350;
        QCOMPARE(Points(p.page.chartbudget, QStringLiteral("实际")), actual);
        QCOMPARE(Points(p.page.chartbudget, QStringLiteral("预算")), budget);

        ChooseChart(p.page, kTraffic);
        QCOMPARE(Points(p.page.chartbudget, QStringLiteral("预算")), QList<double>(12, 123.4567));
        ChooseChart(p.page, kMeals);
        QCOMPARE(Points(p.page.chartbudget, QStringLiteral("实际")).mid(0, 3), (QList<double>{500, 0, 350}));
        ChooseChart(p.page, 0);
        QCOMPARE(p.page.simincomeexpenselist->text(), QStringLiteral("所有收入"));
        QCOMPARE(Points(p.page.chartbudget, QStringLiteral("预算")), QList<double>(12, 10000));
        // redrawn four times, the chart still has one pair of axes
        QCOMPARE(p.page.chartbudget->chart()->axes().size(), 2);
        // The value axis of the house charts: steps of 1, 2 or 5 times a
        // power of ten, clear above the highest point.
        auto *values = qobject_cast<QValueAxis *>(p.page.chartbudget->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(values);
        QCOMPARE(values->tickType(), QValueAxis::TicksDynamic);
        const double step = values->tickInterval();
        const double leading = step / std::pow(10.0, std::floor(std::log10(step)));
        QVERIFY2(qFuzzyCompare(leading, 1.0) || qFuzzyCompare(leading, 2.0) || qFuzzyCompare(leading, 5.0),
                 qPrintable(QString::number(step)));
        QVERIFY(values->max() > 10000);
    }

    // By keyboard: Tab from the year reaches the views, the sub-category
    // box and "显示报表"; Space on a view and on the button builds it.
    void keyboard()
    {
        Fixture f;
        Budget2013(f.G());
        BudgetPage p;
        p.page.resize(1000, 600);
        p.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        p.page.activateWindow();
        p.page.vclyear->setFocus();
        QSet<QWidget *> reached;
        for (int i = 0; i < 40; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QVERIFY(reached.contains(p.page.vclredo));
        QVERIFY(reached.contains(p.page.vclsubcategory));
        QVERIFY(reached.contains(p.page.vclmonthgroup) || reached.contains(p.page.vclQuartergroup)
                || reached.contains(p.page.vclhalfyeargroup));
        p.page.vclQuartergroup->setFocus();
        QTest::keyClick(p.page.vclQuartergroup, Qt::Key_Space);
        p.page.vclredo->setFocus();
        QTest::keyClick(p.page.vclredo, Qt::Key_Space);
        QCOMPARE(p.G()->ColCount(), 20);
    }

    // The drill-down lists exactly the category's and its children's lines
    // of the year; a budgeted category without lines opens nothing.
    void drillDown()
    {
        Fixture f;
        Budget2013(f.G());
        f.Expense(QStringLiteral("现金"), kMeals, "17", Day(2014, 1, 1));
        BudgetPage p;
        p.Build();
        QList<TReportSql> opened;
        SetVtShowTranDetail([&](const QString &sql, const QVariantList &values) {
            opened << TReportSql(sql, values);
            return false;
        });
        p.page.gridreportDblClickCell(p.Row(QStringLiteral("房租")), 3);
        QVERIFY(opened.isEmpty());
        p.page.gridreportDblClickCell(p.Row(QStringLiteral("食品酒水")), 3);
        QCOMPARE(opened.size(), 1);
        QList<int> listed;
        TVtQueryPtr q = f.G()->OpenSql(opened.first().Text, opened.first().Values);
        for (q->First(); !q->Eof(); q->Next())
            listed << NullToInt(q->Value(QStringLiteral("TranID")));
        f.G()->CloseSql(q);
        QList<int> expected;
        q = f.G()->OpenSql(QStringLiteral("SELECT A.TranID FROM TranBill A,InexCategory B WHERE A.AcctID=B.CategoryID"
                                          " AND (B.CategoryID=:F OR B.ParentID=:F2) AND A.TranDate>='2013-01-01'"
                                          " AND A.TranDate<'2014-01-01' ORDER BY A.TranDate"),
                           QVariantList{kFood, kFood});
        for (q->First(); !q->Eof(); q->Next())
            expected << NullToInt(q->Value(QStringLiteral("TranID")));
        f.G()->CloseSql(q);
        QCOMPARE(listed.size(), 3);
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(listed, expected);
    }
};

namespace {

// A small book (today 2024-03-15): lines of 2024 and the months before.
struct SmallBook : TranBook
{
    int Income(const char *amount, const TDateTime &date = Day(2024, 3, 1))
    {
        TIncomeTransact t(G());
        SetInex(t, cash->ID(), kSalary, amount, "0", date);
        if (!t.Add())
            qFatal("posting failed: %s", qPrintable(t.RulesErrorMsg()));
        return t.TranID();
    }
    int Expense(int acct, int category, const char *amount, const TDateTime &date = Day(2024, 3, 2))
    {
        TExpenseTransact t(G());
        SetInex(t, acct, category, "0", amount, date);
        if (!t.Add())
            qFatal("posting failed: %s", qPrintable(t.RulesErrorMsg()));
        return t.TranID();
    }
};

struct IndexPage
{
    IndexPage() { page.ActivatePage(); }
    QString Value(int id) const { return page.GridReport->Cells(3, 2 * id - 1); }
    TFinanceMark Mark(int id) const { return page.Mark(2 * id - 1); }
    TReportFinanceIndexPage page;
};

} // namespace

class TestFinanceIndexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The marks against the suggestions, each on a small book whose lines
    // give the ratio: income into cash, meals from cash or on the card
    // (February), premiums.
    void marks_data()
    {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("cashMeals");
        QTest::addColumn<QString>("cardMeals");
        QTest::addColumn<QString>("premium");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mark");
        QTest::newRow("consumption 0.61") << "100" << "61" << "" << "" << 1 << "0.61" << int(fmAbove);
        QTest::newRow("consumption 0.6") << "100" << "60" << "" << "" << 1 << "0.60" << int(fmWithin);
        QTest::newRow("consumption 0.4") << "100" << "40" << "" << "" << 1 << "0.40" << int(fmWithin);
        QTest::newRow("consumption 0.39") << "100" << "39" << "" << "" << 1 << "0.39" << int(fmBelow);
        // a figure and its mark agree at a mark's edge: 0.6049 shows 0.60,
        // which is not above 0.6
        QTest::newRow("consumption 0.6049") << "10000" << "6049" << "" << "" << 1 << "0.60" << int(fmWithin);
        QTest::newRow("consumption 0.6051") << "10000" << "6051" << "" << "" << 1 << "0.61" << int(fmAbove);
        QTest::newRow("debt 51%") << "100" << "" << "51" << "" << 4 << "51.00%" << int(fmAbove);
        QTest::newRow("debt 50%") << "100" << "" << "50" << "" << 4 << "50.00%" << int(fmWithin);
        QTest::newRow("debt 50.4%") << "100" << "" << "50.4" << "" << 4 << "50.40%" << int(fmAbove);
        QTest::newRow("liquidity 7") << "700" << "" << "100" << "" << 2 << "7" << int(fmAbove);
        QTest::newRow("liquidity 6") << "600" << "" << "100" << "" << 2 << "6" << int(fmWithin);
        QTest::newRow("liquidity 3") << "300" << "" << "100" << "" << 2 << "3" << int(fmWithin);
        QTest::newRow("liquidity 2") << "200" << "" << "100" << "" << 2 << "2" << int(fmBelow);
        QTest::newRow("savings 0.51") << "100" << "49" << "" << "" << 5 << "0.51" << int(fmAbove);
        QTest::newRow("savings 0.3") << "100" << "70" << "" << "" << 5 << "0.30" << int(fmWithin);
        QTest::newRow("savings 0.29") << "100" << "71" << "" << "" << 5 << "0.29" << int(fmBelow);
        QTest::newRow("premiums 16%") << "100" << "" << "" << "16" << 9 << "16.00%" << int(fmAbove);
        QTest::newRow("premiums 5%") << "100" << "" << "" << "5" << 9 << "5.00%" << int(fmWithin);
        QTest::newRow("premiums 4%") << "100" << "" << "" << "4" << 9 << "4.00%" << int(fmBelow);
        // 4.96 of 100 is below 5%-15%, and reads so (not "5%" beside a
        // red mark); 3.65 of 100 is 3.65%, not 4%
        QTest::newRow("premiums 4.96%") << "100" << "" << "" << "4.96" << 9 << "4.96%" << int(fmBelow);
        QTest::newRow("premiums 3.65%") << "100" << "" << "" << "3.65" << 9 << "3.65%" << int(fmBelow);
        // 4999.60 of 100000 is 4.9996%, shown 5.00%: within, as it reads
        QTest::newRow("premiums 4.9996%") << "100000" << "" << "" << "4999.6" << 9 << "5.00%" << int(fmWithin);
    }
    void marks()
    {
        QFETCH(QString, income);
        QFETCH(QString, cashMeals);
        QFETCH(QString, cardMeals);
        QFETCH(QString, premium);
        QFETCH(int, id);
        QFETCH(QString, value);
        QFETCH(int, mark);
        SmallBook b;
        b.Income(income.toLatin1().constData());
        if (!cashMeals.isEmpty())
            b.Expense(b.cash->ID(), kMeals, cashMeals.toLatin1().constData());
        if (!cardMeals.isEmpty())
            b.Expense(b.card->ID(), kMeals, cardMeals.toLatin1().constData(), Day(2024, 2, 10));
        if (!premium.isEmpty())
            b.Expense(b.cash->ID(), b.G()->Code().InexSysID(144), premium.toLatin1().constData());
        IndexPage p;
        QCOMPARE(p.page.vclyear->value(), 2024);
        QCOMPARE(p.Value(id), value);
        QCOMPARE(int(p.Mark(id)), mark);
    }

    // An empty book.
    void emptyBook()
    {
        SmallBook b;
        IndexPage p;
        QStringList values;
        for (int id = 1; id <= 9; ++id)
            values << p.Value(id);
        // no income, no savings rate; no net worth, no investment ratio
        QCOMPARE(values, (QStringList{"0.00", "", "需要设置", "0.00%", "—", "—", "0.00", "0.00", "0.00%"}));
        QCOMPARE(p.Mark(2), fmNone);
        QCOMPARE(p.Mark(3), fmNone);
        QCOMPARE(p.Mark(5), fmNone);
        QCOMPARE(p.Mark(6), fmNone);
    }

    // The seven months before the current one (2023-08 .. 2024-02) and only
    // the months with lines; the months' ratio to the nearest whole, halves
    // to even.
    void liquidityWindow_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("value");
        QTest::newRow("224.5") << "449" << "224";
        QTest::newRow("225.5") << "451" << "226";
    }
    void liquidityWindow()
    {
        QFETCH(QString, cash);
        QFETCH(QString, value);
        SmallBook b;
        b.Income(cash.toLatin1().constData(), Day(2023, 1, 1));
        b.Expense(b.card->ID(), kMeals, "1", Day(2023, 8, 1));
        b.Expense(b.card->ID(), kMeals, "3", Day(2024, 2, 29, 23, 30));
        b.Expense(b.card->ID(), kMeals, "1000", Day(2023, 7, 31, 23, 30));
        b.Expense(b.card->ID(), kMeals, "1000", Day(2024, 3, 1));
        IndexPage p;
        QCOMPARE(p.Value(2), value);
    }

    // The texts of the rows as written, the explanation merged under them.
    void texts()
    {
        SmallBook b;
        IndexPage p;
        VtGrid *g = p.page.GridReport;
        QCOMPARE(g->RowCount(), 19);
        QCOMPARE(g->ColCount(), 8);
        QCOMPARE(g->Cells(2, 0), QStringLiteral("指标公式"));
        QCOMPARE(g->Cells(1, 9), QStringLiteral("储蓄比率"));
        QCOMPARE(g->Cells(2, 9), QStringLiteral("家庭年储蓄额（包括投资等广义上的储蓄）/年收入"));
        QCOMPARE(g->Cells(5, 17), QStringLiteral("5%至15%之间"));
        QCOMPARE(g->CellSpan(2, 4), QSize(6, 1));
        QVERIFY(g->Cells(2, 4).startsWith(QStringLiteral("流动性资产是指能迅速变现")));
        QVERIFY(g->rowHeight(3) >= 60);
        QVERIFY(g->rowHeight(1) >= 40);
        QCOMPARE(p.page.lblreporttitle->text(), QStringLiteral("家庭财务指标分析"));
    }

    // The salary dialog through its controls: the list, ticking with Space,
    // 确定 storing exactly the ticked, then only the salary row changing.
    void salaryDialog()
    {
        ReportBook b;
        IndexPage p;
        p.page.vclyear->setValue(2024);
        p.page.vclredo->click();
        QCOMPARE(p.Value(3), QStringLiteral("需要设置"));
        const QString consumption = p.Value(1);
        // a posting after the build: row 1 keeps what it showed
        b.Post(false, b.cash->ID(), kMeals, "500", Day(2024, 3, 12));
        DialogScripts scripts;
        QStringList items;
        scripts.On<TRptFinanceIndexSetSalaryForm>([&](TRptFinanceIndexSetSalaryForm &d) {
            for (int i = 0; i < d.clbcategory->count(); ++i)
                items << d.clbcategory->item(i)->text();
            d.clbcategory->setFocus();
            d.clbcategory->setCurrentRow(items.indexOf(QStringLiteral("    工资收入")));
            QTest::keyClick(d.clbcategory, Qt::Key_Space);
            QTest::mouseClick(d.btnok, Qt::LeftButton);
        });
        QTest::mouseClick(p.page.SalaryButton(), Qt::LeftButton);
        QCOMPARE(items.mid(0, 3), (QStringList{"职业收入", "    工资收入", "    奖金收入"}));
        QCOMPARE(b.Rows(TReportSql(QStringLiteral("SELECT IndexID,ObjeID FROM RptFinanceIndex"))),
                 QStringList{QStringLiteral("3|%1").arg(kSalary)});
        // 1000 of 1200
        QCOMPARE(p.Value(3), QStringLiteral("83.33%"));
        QCOMPARE(p.Value(1), consumption);
        p.page.vclredo->click();
        QVERIFY(p.Value(1) != consumption);
    }

    // 取消 stores nothing; a failing write keeps the old choice and the
    // dialog open.
    void salaryDialogWithoutSaving()
    {
        ReportBook b;
        b.book->ExecSql(QStringLiteral("INSERT INTO RptFinanceIndex (IndexID,ObjeID) VALUES (3,:B)"),
                        QVariantList{kBonus});
        const QStringList stored{QStringLiteral("3|%1").arg(kBonus)};
        const TReportSql rows(QStringLiteral("SELECT IndexID,ObjeID FROM RptFinanceIndex"));
        DialogScripts scripts;
        scripts.On<TRptFinanceIndexSetSalaryForm>([](TRptFinanceIndexSetSalaryForm &d) {
            d.clbcategory->item(1)->setCheckState(Qt::Checked);
            QTest::mouseClick(d.btncancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSetSalaryDlg());
        QCOMPARE(b.Rows(rows), stored);

        b.book->ExecSql(QStringLiteral("CREATE TRIGGER RefuseSalary BEFORE INSERT ON RptFinanceIndex BEGIN "
                                       "SELECT RAISE(ABORT,'refused'); END"));
        bool raised = false;
        bool stayedOpen = false;
        scripts.On<TRptFinanceIndexSetSalaryForm>([&](TRptFinanceIndexSetSalaryForm &d) {
            QCOMPARE(d.clbcategory->item(2)->checkState(), Qt::Checked); // 奖金收入, stored
            d.clbcategory->item(1)->setCheckState(Qt::Checked);
            try {
                d.btnokClick();
            } catch (const std::exception &) {
                raised = true;
            }
            stayedOpen = d.isVisible() && d.result() == 0;
            QTest::mouseClick(d.btncancel, Qt::LeftButton);
        });
        QVERIFY(!ShowSetSalaryDlg());
        QVERIFY(raised);
        QVERIFY(stayedOpen);
        QCOMPARE(b.Rows(rows), stored);
    }

    // The fixture's 2013: salary 10000 of an income of 12244.50 (bonus 2000,
    // the stock's gain 244.50); only ticked income categories count.
    void salaryShareOnTheFixture()
    {
        Fixture f;
        IndexPage p;
        QCOMPARE(p.page.vclyear->value(), 2015);
        p.page.vclyear->setValue(2013);
        p.page.vclredo->click();
        QCOMPARE(p.Value(3), QStringLiteral("需要设置"));
        // an expense category is no salary
        f.G()->ExecSql(QStringLiteral("INSERT INTO RptFinanceIndex (IndexID,ObjeID) VALUES (3,:M)"), QVariantList{kMeals});
        p.page.vclredo->click();
        QCOMPARE(p.Value(3), QStringLiteral("需要设置"));
        f.G()->ExecSql(QStringLiteral("INSERT INTO RptFinanceIndex (IndexID,ObjeID) VALUES (3,:S)"), QVariantList{kSalary});
        p.page.vclredo->click();
        QCOMPARE(p.Value(3), QStringLiteral("81.67%"));
        QCOMPARE(p.Mark(3), fmNone);
    }

    // The savings rate of the fixture's years: the year's everyday income
    // less its everyday expense, divided by that income. Money borrowed is
    // no saving: 2013's 20000 drawn on 房贷 into 工资卡 and the dollars'
    // gain of rate are balances moving, not income kept (they made the
    // rate 2.44); nor is 2014's principal repaid or the piano bought a
    // dis-saving. A year without income has no rate.
    //   2013: income 12244.50 (salary 10000, bonus 2000, the stock's gain
    //   244.50) less expense 2300 (meals 300 + 200 + USD 50 at 7 = 350,
    //   property 1200, transport 150, the loan's interest 100):
    //   9944.50 / 12244.50 = 0.81.
    //   2014: income 120464 (salary 12 x 10000, the sold stock's gain 389,
    //   dividend 25, interest 15 + 35) less expense 12600.80:
    //   107863.20 / 120464 = 0.90.
    void savingsRateOnTheFixture_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mark");
        QTest::newRow("2013, a loan drawn") << 2013 << "0.81" << int(fmAbove);
        QTest::newRow("2014, principal repaid") << 2014 << "0.90" << int(fmAbove);
        QTest::newRow("2012, no income") << 2012 << "—" << int(fmNone);
    }
    void savingsRateOnTheFixture()
    {
        QFETCH(int, year);
        Fixture f;
        IndexPage p;
        p.page.vclyear->setValue(year);
        p.page.vclredo->click();
        QTEST(p.Value(5), "value");
        QTEST(int(p.Mark(5)), "mark");
    }

    // 投资与净资产比率 is divided by the net worth, as its formula reads;
    // owing as much as one owns or more leaves it without a figure.
    //   The fixture today: investments 23836.40 and fixed deposits 8000 over
    //   a net worth of 132193.25 - 13088 = 119105.25: 0.27 (over the total
    //   assets it read 0.24).
    //   A book whose card owes 150 against 100 of cash: no net worth.
    void investmentRatioByNetWorth_data()
    {
        QTest::addColumn<bool>("fixture");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mark");
        QTest::newRow("the fixture") << true << "0.27" << int(fmBelow);
        QTest::newRow("owing more than owned") << false << "—" << int(fmNone);
    }
    void investmentRatioByNetWorth()
    {
        QFETCH(bool, fixture);
        std::unique_ptr<Fixture> f;
        std::unique_ptr<SmallBook> b;
        if (fixture) {
            f = std::make_unique<Fixture>();
        } else {
            b = std::make_unique<SmallBook>();
            b->Income("100");
            b->Expense(b->card->ID(), kMeals, "150", Day(2024, 2, 10));
        }
        IndexPage p;
        QTEST(p.Value(6), "value");
        QTEST(int(p.Mark(6)), "mark");
    }

    // A book made before the table gets it when it is opened.
    void olderBookGetsTheTable()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE RptFinanceIndex"));
        book.Close();
        book.Open();
        QVERIFY(VtUpgradeBook(*book.Global()));
        QCOMPARE(NullToInt(book->SqlOneValue(
                     QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name='RptFinanceIndex'"))),
                 1);
    }
};

VT_TEST_CLASS(TestBudgetInexPage)
VT_TEST_CLASS(TestFinanceIndexPage)

#include "tst_budgetpages.moc"
