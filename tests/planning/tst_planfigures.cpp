// The planning figures against each other on the fixture book: a budget's
// actual income and expense on the budget page, the budget report, the home
// page's ring and the planning centre, for a month, a quarter and the year;
// a goal with a capped account on the goal page, the home page, the
// planning centre and the goal's pie.
#include "VtBudgetScreenKit.h"

#include "AcctGridListFrm.h"
#include "BudgetItemFrm.h"
#include "GoalListFrm.h"
#include "HomeFrm.h"
#include "PlanCenterFrm.h"
#include "ReportBalanceFrm.h"
#include "ReportBudgetInexFrm.h"
#include "VtTBXControls.h"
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

// The net worth as the balance sheet, the account list's panel and the home
// page show it. The panels count every line entered, the card's dated
// 2015-02-01 too: the sheet is read on that day.
QStringList NetWorthShown()
{
    QStringList shown;
    {
        TReportBalancePage sheet;
        sheet.ActivatePage();
        sheet.vcldate->SetDate(Day(2015, 2, 1));
        sheet.vclredo->click();
        shown << VtFormatMoney(sheet.NetWorth);
    }
    {
        TAcctGridListPage list;
        list.ActivatePage();
        shown << list.NavLabel(QStringLiteral("lbltotalbalalance"))->text().section(QLatin1Char(' '), -1);
    }
    {
        THomePage home;
        home.LoadFinanceOverview();
        shown << home.lblbnetworth->text();
    }
    return shown;
}

// A family-plan amount by table, column and key.
Money PlanAmount(TGlobalObject *global, const QString &table, const QString &column, int uniId)
{
    return NullToCurr(global->SqlOneValue(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table
                                              + QStringLiteral(" WHERE UniID=:U"),
                                          QVariantList{uniId}));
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

    // The dollar (7.0) becomes the base and the book is opened again, as the
    // forced restart does. What was kept in the yuan is converted: the 2014
    // budget's rows (March reads the same ratios, 143 % of the income and
    // 200 % of the expense planned), a category's month limit and a rate
    // limit, the family plan's amounts (shares stay shares). A goal keeps its
    // own currency and its figures. The net worth is one figure on the
    // balance sheet, the account list and the home page: the old one at the
    // new rate.
    void aNewBaseCurrency()
    {
        plantest::FixtureCopy book(fixture->File());
        TVtProgram program;
        SetVtProgramObject(&program);
        TBudgetItem *budget = NewBudget(book.G(), 2014);
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            budget->SavePeriod(kFood, Amount("-50"), QStringLiteral("每月"), false);
            budget->SavePeriod(kMeals, Amount("-300"), QStringLiteral("每月"), true);
            budget->SavePeriod(kJob, Amount("7000"), QStringLiteral("每月"), false);
        });
        auto *goals = static_cast<TGoal *>(book->List(TGlobalList::GoalList));
        TGoalItem *goal = goals->Add<TGoalItem>();
        goal->SetName(QStringLiteral("备用金"));
        goal->SetGoalAmount(Amount("100000"));
        goal->SetBeginDate(Day(2014, 1, 1));
        goal->SetEndDate(Day(2015, 12, 31));
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("goal"), [&] {
            goal->Add();
            for (const char *acct : {"工资卡", "现金"})
                book->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,0,0)"),
                              QVariantList{goal->ID(), book.Acct(QString::fromUtf8(acct))});
            // the family plan: amounts, and shares that stay shares
            book->ExecSql(QStringLiteral("INSERT INTO CFPFamily (UniID,MemberName,Alimony) VALUES (1,'父亲',3500)"));
            book->ExecSql(QStringLiteral("INSERT INTO CFPIncome (UniID,IncomeName,AnnualAmount) VALUES (1,'工资',120000)"));
            book->ExecSql(QStringLiteral("INSERT INTO CFPIncomeEvent (UniID,Amount,AmountType) VALUES (1,1400,0),(2,5,1)"));
            book->ExecSql(QStringLiteral("INSERT INTO CFPLiveExpense (UniID,CategoryID,MonthAmount) VALUES (1,:C,3000)"),
                          QVariantList{kFood});
            book->ExecSql(QStringLiteral("INSERT INTO CFPAdjustExpense (UniID,Amount,AmountType) VALUES (1,7000,1),(2,5,0)"));
            book->ExecSql(QStringLiteral("INSERT INTO CFPEducationExpense (UniID,AnnualAmount,StudentLoan,CashGap,MonthSave)"
                                         " VALUES (1,14000,7000,700,70)"));
        });
        TAlertMaster *alerts = plantest::Alerts(book.G());
        alerts->AddAlertItem(kMeals, alInex, kCNY, Money(), Amount("500"), QString(), 0, QString());
        alerts->AddAlertItem(kUSD, alCurrency, kCNY, Amount("6.3"), Amount("7.7"), QString(), 0, QString());
        alerts->AddAlertItem(goal->ID(), alGoal, kCNY, Money(), Amount("80000"), QStringLiteral("2015-12-31"), 0, QString());

        // March 2014: income and expense against their plan, as per cent
        const auto ratios = [&](TBudgetItem *b) {
            Money bin, bex, ain, aex;
            b->CalcMonthSum(3, bin, bex, ain, aex);
            return QStringLiteral("%1 %2").arg(((ain * Money(100)) / bin).ToString(), ((aex * Money(100)) / bex).ToString());
        };
        QCOMPARE(ratios(budget), QStringLiteral("142.8571 200"));
        const QStringList netWorth = NetWorthShown();
        QCOMPARE(netWorth.size(), 3);
        QCOMPARE(netWorth.at(1), netWorth.at(0));
        QCOMPARE(netWorth.at(2), netWorth.at(0));
        const Money progress = goal->GetBalance();
        QCOMPARE(progress, Amount("75350.85"));
        QCOMPARE(netWorth.at(0), QStringLiteral("119,105.25"));

        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("base"), [&] { book->Code().ChangeBaseCurr(kUSD); });
        book.Reopen();
        book->Code().LoadBaseCurr(); // as opening a book does

        budget = static_cast<TBudget *>(book->List(TGlobalList::BudgetList))->GetYearBudget(2014);
        QCOMPARE(budget->CurrID(), kUSD);
        QCOMPARE(ratios(budget), QStringLiteral("142.8571 200"));
        QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT CategoryID,Month3,YearSum FROM BudgetItem WHERE CategoryID IN "
                                                 "(:F,:M) ORDER BY CategoryID"),
                      QVariantList{kFood, kMeals}),
                 (QStringList{QStringLiteral("240001001|-50|-600"), QStringLiteral("240001002|-42.8571|-514.2857")}));
        QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT AlertType,CurrID,MinValue,MaxValue FROM AlertSetItem ORDER BY ID")),
                 (QStringList{QStringLiteral("8|%1|0|71.4286").arg(kUSD), QStringLiteral("4|%1|0.9|1.1").arg(kCNY),
                              QStringLiteral("7|%1|0|80000").arg(kCNY)}));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPFamily"), QStringLiteral("Alimony"), 1), Amount("500"));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPIncome"), QStringLiteral("AnnualAmount"), 1),
                 Amount("17142.8571"));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPIncomeEvent"), QStringLiteral("Amount"), 1), Amount("200"));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPIncomeEvent"), QStringLiteral("Amount"), 2), Amount("5"));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPLiveExpense"), QStringLiteral("MonthAmount"), 1),
                 Amount("428.5714"));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPAdjustExpense"), QStringLiteral("Amount"), 1), Amount("1000"));
        QCOMPARE(PlanAmount(book.G(), QStringLiteral("CFPAdjustExpense"), QStringLiteral("Amount"), 2), Amount("5"));
        QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT AnnualAmount,StudentLoan,CashGap,MonthSave FROM CFPEducationExpense")),
                 QStringList{QStringLiteral("2000|1000|100|10")});
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT ParamValue FROM CFPParam WHERE ParamName='FAMILY'"))), 1);

        // the goal: in yuan as before, to the cent
        goal = static_cast<TGoal *>(book->List(TGlobalList::GoalList))->GetItem(0);
        QCOMPARE(goal->CurrID(), kCNY);
        QCOMPARE(goal->GoalAmount(), Amount("100000"));
        QCOMPARE(RoundToCents(goal->GetBalance()), progress);

        const QStringList after = NetWorthShown();
        QCOMPARE(after.at(1), after.at(0));
        QCOMPARE(after.at(2), after.at(0));
        QCOMPARE(after.at(0), QStringLiteral("17,015.04")); // 119 105.25 / 7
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
