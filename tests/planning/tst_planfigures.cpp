// The planning figures against each other on the fixture book: a budget's
// actual income and expense on the budget page, the budget report, the home
// page's ring and the planning centre, for a month, a quarter and the year;
// a goal with a capped account on the goal page, the home page, the
// planning centre and the goal's pie.
#include "VtBudgetScreenKit.h"

#include "BudgetItemFrm.h"
#include "GoalListFrm.h"
#include "HomeFrm.h"
#include "PlanCenterFrm.h"
#include "ReportBudgetInexFrm.h"
#include "VtDateUtils.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGridProgress.h"
#include "VtPlanGoal.h"
#include "VtPlanningTestKit.h"
#include "VtProgram.h"
#include "VtProgressLook.h"
#include "VtBudgetScreens.h"
#include "VtReportServices.h"

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using namespace budgetscreen;

namespace planfigures {

constexpr int kSalaryIncome = 200001002; // 工资收入, under 职业收入

// Today pinned for the test, the fixture's day again afterwards.
struct Today
{
    explicit Today(const TDateTime &day) { TDateTime::PinNow(day); }
    ~Today() { TDateTime::PinNow(vttest::FixtureToday()); }
};

struct Fiscal
{
    explicit Fiscal(int month) { VtDateTime()->SetFiscalMonth(month); }
    ~Fiscal() { VtDateTime()->SetFiscalMonth(1); }
};

// Income and expense, as two amounts.
struct TPair
{
    Money In;
    Money Ex;
    bool operator==(const TPair &o) const { return In == o.In && Ex == o.Ex; }
};

char *toString(const TPair &p)
{
    return qstrdup(qPrintable(QStringLiteral("%1 / %2").arg(p.In.ToString(), p.Ex.ToString())));
}

// The budget page's actual totals in a view.
TPair PageActuals(int budgetId, int way, QList<int> *months = nullptr)
{
    TVtPageDisplay host;
    VtFillPageTable(host.ALLFormList());
    TBudgetItemPage page;
    page.SetPageAdmin(&host);
    page.SetBusinessTag(budgetId);
    VtInTrans(*VtGlobalObject(), QStringLiteral("test"), QStringLiteral("view"),
              [&] { VtFindBudget(budgetId)->SetBudgetWay(way); });
    page.resize(1400, 600);
    page.ActivatePage();
    if (months) {
        months->clear();
        for (TDateTime d = page.WindowFrom(); d < page.WindowTo(); d = d.AddMonths(1))
            *months << d.Month();
    }
    VtGrid *g = page.GridMaster;
    return {g->CellMoney(TBudgetItemPage::colActual, page.IncomeRow),
            g->CellMoney(TBudgetItemPage::colActual, page.ExpenseRow)};
}

// The budget report's actual totals of the months given (the month view's
// columns "a0" .. "a11"), and of its whole year ("a12").
struct Report
{
    explicit Report(int year)
    {
        page.SetBusinessTag(year);
        page.ActivatePage();
        page.vclmonthgroup->setChecked(true);
        page.vclredo->click();
    }
    Money Cell(int group, const char *row) const
    {
        VtGrid *g = page.GridReport;
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(1, r).trimmed() == QString::fromUtf8(row))
                return g->CellMoney(g->ColumnByName(QStringLiteral("a%1").arg(group)), r);
        return Money::FromUnits(-1);
    }
    TPair Months(const QList<int> &months) const
    {
        TPair p;
        for (int m : months) {
            p.In += Cell(m - 1, "收入合计");
            p.Ex += Cell(m - 1, "支出合计");
        }
        return p;
    }
    TPair Year() const { return {Cell(12, "收入合计"), Cell(12, "支出合计")}; }
    TReportBudgetInexPage page;
};

// What the home page and the planning centre read: the month sums.
TPair MonthSums(TBudgetItem *budget, const QList<int> &months)
{
    TPair p;
    for (int m : months) {
        Money bin, bex, ain, aex;
        budget->CalcMonthSum(m, bin, bex, ain, aex);
        p.In += ain;
        p.Ex += aex;
    }
    return p;
}

} // namespace planfigures

using namespace planfigures;

class TestPlanFigures : public QObject
{
    Q_OBJECT
    std::unique_ptr<plantest::FixtureSource> fixture;

private slots:
    void initTestCase()
    {
        RegisterScreens();
        RegisterReportsClasses();
        fixture = std::make_unique<plantest::FixtureSource>();
    }
    void cleanupTestCase() { fixture.reset(); }

    // A 2014 budget of the top-level rows 食品酒水 2 000 and 职业收入
    // 10 000 a month, booked as always to their children; then with rows
    // of the children too. Each screen counts each line once, under its
    // top-level row, with the fiscal year from January and from April.
    void budgetActualsAgree_data()
    {
        QTest::addColumn<int>("fiscal");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("children");
        for (bool children : {false, true}) {
            const char *rows = children ? "parent and child rows" : "parent rows";
            QTest::addRow("%s, fiscal January, May", rows) << 1 << "2014-05-15" << children;
            QTest::addRow("%s, fiscal April, May", rows) << 4 << "2014-05-15" << children;
            QTest::addRow("%s, fiscal April, February", rows) << 4 << "2014-02-15" << children;
            QTest::addRow("%s, fiscal April, August", rows) << 4 << "2014-08-15" << children;
        }
    }
    void budgetActualsAgree()
    {
        QFETCH(int, fiscal);
        QFETCH(QString, today);
        QFETCH(bool, children);
        plantest::FixtureCopy book(fixture->File());
        TVtProgram program;
        SetVtProgramObject(&program);
        Today pinned(*TDateTime::FromSqlText(today + QStringLiteral(" 09:00")));
        Fiscal fiscalYear(fiscal);
        const int month = TDateTime::Today().Month();
        TBudgetItem *budget = NewBudget(book.G(), 2014);
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            budget->SavePeriod(kFood, Amount("-2000"), QStringLiteral("每月"), false);
            budget->SavePeriod(kJob, Amount("10000"), QStringLiteral("每月"), false);
            if (children) {
                budget->SavePeriod(kMeals, Amount("-300"), QStringLiteral("每月"), false);
                budget->SavePeriod(kSalaryIncome, Amount("10000"), QStringLiteral("每月"), false);
            }
        });
        Report report(2014);

        // The month: the page, the report, the home ring and the centre.
        QList<int> window;
        const TPair page = PageActuals(budget->ID(), 1, &window);
        QCOMPARE(window, QList<int>{month});
        QVERIFY(page.In > Money() && page.Ex > Money());
        QCOMPARE(report.Months(window), page);
        QCOMPARE(MonthSums(budget, window), page);
        const Money bIn = Amount("10000"), bEx = Amount("2000");
        {
            THomePage home;
            home.LoadBudgetPanel();
            // the home hint holds its last clause together with word joiners
            const auto shown = [](const QLabel *hint) { return hint->text().remove(QChar(0x2060)); };
            QCOMPARE(shown(home.lbinbudgethint), HomeBudgetHint(page.In, bIn, true));
            QCOMPARE(shown(home.lblexbudgethint), HomeBudgetHint(page.Ex, bEx, false));
        }
        {
            TPlanCenterPage centre;
            centre.resize(1180, 760);
            centre.ActivatePage();
            QVERIFY(centre.lblinbudget->text().endsWith(QStringLiteral("本月实际：") + VtFormatMoney(page.In)));
            QVERIFY(centre.lblexbudget->text().endsWith(QStringLiteral("本月实际：") + VtFormatMoney(page.Ex)));
            QCOMPARE(centre.lbinbudgethint->text(), TPlanCenterPage::BudgetHint(page.In, bIn, true));
            QCOMPARE(centre.lblexbudgethint->text(), TPlanCenterPage::BudgetHint(page.Ex, bEx, false));
        }

        // The quarter: the page's window, the report's months, the months'
        // sums.
        const TPair quarter = PageActuals(budget->ID(), 3, &window);
        QVERIFY(window.contains(month));
        QCOMPARE(report.Months(window), quarter);
        QCOMPARE(MonthSums(budget, window), quarter);

        // The year: the budget's twelve months whatever the fiscal year.
        const TPair year = PageActuals(budget->ID(), 12, &window);
        QCOMPARE(window, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        QCOMPARE(report.Year(), year);
        QCOMPARE(MonthSums(budget, window), year);
        QCOMPARE(year.In, Amount("120000"));
        SetVtProgramObject(nullptr);
    }

    // A goal reads the same on the goal page, the home page, the planning
    // centre and, over accounts, in its pie. 外汇, kept in 人民币, holds
    // USD 350 (2 450 at 7.0): counted "up to 300" it gives 300. Past the
    // target every screen prints the real per cent.
    void aGoalOnEveryScreen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("finished"); // typed by hand; "" counts accounts
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<QString>("done");
        QTest::addColumn<int>("percent");
        QTest::newRow("a capped foreign account") << "1000" << "" << "外汇" << "300" << "300" << 30;
        QTest::newRow("past the target") << "2000" << "3000" << "" << "" << "3000" << 150;
    }
    void aGoalOnEveryScreen()
    {
        QFETCH(QString, target);
        QFETCH(QString, finished);
        QFETCH(QString, account);
        QFETCH(QString, cap);
        QFETCH(QString, done);
        QFETCH(int, percent);
        plantest::FixtureCopy book(fixture->File());
        TVtProgram program;
        SetVtProgramObject(&program);
        auto *goals = static_cast<TGoal *>(book->List(TGlobalList::GoalList));
        TGoalItem *goal = goals->Add<TGoalItem>();
        goal->SetName(QStringLiteral("备用金"));
        goal->SetGoalAmount(Amount(qPrintable(target)));
        goal->SetBeginDate(Day(2015, 1, 1));
        goal->SetEndDate(Day(2016, 1, 1));
        if (!finished.isEmpty()) {
            goal->SetCalcWay(1);
            goal->SetFinishAmount(Amount(qPrintable(finished)));
        }
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("goal"), [&] {
            goal->Add();
            if (!account.isEmpty())
                book->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,:V,1)"),
                              QVariantList{goal->ID(), book.Acct(account), VtSqlAmount(Amount(qPrintable(cap)))});
        });
        const Money reached = Amount(qPrintable(done));
        if (!account.isEmpty()) {
            QCOMPARE(goal->GetBalance(), reached);
            QStringList labels;
            QList<Money> values;
            TGoalListPage::PieSlices(*goal, labels, values);
            QCOMPARE(labels, QStringList{account});
            QCOMPARE(values, QList<Money>{reached});
        }
        {
            TGoalListPage page;
            page.resize(1200, 700);
            page.ActivatePage();
            QCOMPARE(page.GridMaster->CellMoney(TGoalListPage::colFinish, 1), reached);
            QCOMPARE(page.GridMaster->Cells(TGoalListPage::colProgress, 1), VtPercentText(percent));
        }
        {
            THomePage home;
            home.LoadGoalGrid();
            QCOMPARE(home.GridGoal->Cells(3, 1), VtPercentText(percent));
            QCOMPARE(VtProgressPosition(home.GridGoal, 3, 1), percent);
        }
        {
            TPlanCenterPage centre;
            centre.resize(1180, 760);
            centre.ActivatePage();
            QCOMPARE(centre.GridGoal->Cells(TPlanCenterPage::gcProgress, 1), VtPercentText(percent));
        }
        SetVtProgramObject(nullptr);
    }
};

VT_TEST_CLASS(TestPlanFigures)
#include "tst_planfigures.moc"
