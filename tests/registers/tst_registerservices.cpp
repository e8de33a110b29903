// The upward hooks of the registers: harmless while nothing is registered,
// and handing the call through, each to its own handler, once something is.
#include "VtClassRegistry.h"
#include "VtRegisterServices.h"
#include "VtRegisters.h"
#include "VtTest.h"

// Exercises a set of free-function hooks, each paired with a setter that installs its handler. The
// handler slots outlive a single test function, so every test starts from empty slots and relies
// on the teardown to empty them again. The tests first call the hooks with no handler, then
// install small lambdas that record their arguments or return marked results, and compare what
// comes out at the calling end.
class TestRegisterServices : public QObject
{
    Q_OBJECT

private:
    using TSetter = TVtEditObjectDlg (*)(TVtEditObjectDlg);
    using TCaller = int (*)(int);

private slots:
    // Qt Test runs this before every test function and again before each data row, so the
    // registration is repeated many times in one run.
    void init() { RegisterRegistersClasses(); }

    // Runs after each test function and data row, also when a check failed and the test returned
    // early. The lambdas installed below mostly capture locals by reference, so a handler left in
    // place would write to variables that no longer exist. A new hook tested here needs its own
    // reset line.
    void cleanup()
    {
        SetVtShowAcctDeleteDlg(nullptr);
        SetVtEditSecurityDlg(nullptr);
        SetVtEditOpenFundDlg(nullptr);
        SetVtEditBondDlg(nullptr);
        SetVtEditOtherInveDlg(nullptr);
        SetVtEditBankFinanceDlg(nullptr);
        SetVtEditGoldDlg(nullptr);
        SetVtShowInexTranDetail(nullptr);
        SetVtSectionBalanceTrendSql(nullptr);
        SetVtAcctValueCostCompareSql(nullptr);
        SetVtAcctMarginMonthTrendSql(nullptr);
        SetVtShowExecAlertDlg(nullptr);
        SetVtShowAlertSetupDlg(nullptr);
    }

    void nothingRegisteredAnswersNothing()
    {
        // The neutral answer depends on the return type: false for the yes/no hooks, 0 for the
        // ones returning an int, and a statement with empty Sql for the builders.
        QCOMPARE(ShowAcctDeleteDlg(11), false);
        QCOMPARE(EditSecurityDlg(3), 0);
        QCOMPARE(EditOpenFundDlg(3), 0);
        QCOMPARE(EditBondDlg(3), 0);
        QCOMPARE(EditOtherInveDlg(3), 0);
        QCOMPARE(EditBankFinanceDlg(3), 0);
        QCOMPARE(EditGoldDlg(3), 0);
        QCOMPARE(ShowInexTranDetail(QStringLiteral("餐饮"), 104, dfw1year, sdwInex), false);
        const TVtSqlStatement none;
        const TDateTime day = SafeEncodeDate(2015, 1, 15);
        QVERIFY(SqlSectionBalanceTrend(11, rsMonth, none, day, day).Sql.isEmpty());
        QVERIFY(SqlAcctValueCostCompare(20, none).Sql.isEmpty());
        QVERIFY(SqlAcctMarginMonthTrend(20, none).Sql.isEmpty());
        QCOMPARE(ShowExecAlertDlg(nullptr), false);
        ShowAlertSetupDlg(); // must not crash
    }

    // The six catalogue dialogs share a signature; each has its own slot, so
    // registering one leaves the other five unanswered.
    void editDialogsKeepTheirOwnHandler_data()
    {
        QTest::addColumn<int>("which");
        // The position in this list is the value of which, so the order must match the setters and
        // callers arrays in the test itself; otherwise a failure is reported under the wrong
        // label.
        const char *names[] = {"证券", "开放式基金", "债券", "其他投资", "银行理财", "黄金"};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(names[i]) << i;
    }

    void editDialogsKeepTheirOwnHandler()
    {
        QFETCH(int, which);
        // Both arrays run in the same order: entry i of one installs the handler that entry i of
        // the other calls.
        const TSetter setters[] = {SetVtEditSecurityDlg,   SetVtEditOpenFundDlg,     SetVtEditBondDlg,
                                   SetVtEditOtherInveDlg, SetVtEditBankFinanceDlg, SetVtEditGoldDlg};
        const TCaller callers[] = {EditSecurityDlg,  EditOpenFundDlg,     EditBondDlg,
                                   EditOtherInveDlg, EditBankFinanceDlg, EditGoldDlg};
        int seen = 0;
        // The setter returns the previous handler, so the negation also checks that the slot was
        // empty beforehand.
        QVERIFY(!setters[which]([&](int id) { seen = id; return 1; }));
        // With which = 2, callers[2](42) returns the handler's 1 and the other five return 0. A
        // slot shared by two hooks would give a second 1.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(callers[i](42), i == which ? 1 : 0);
        QCOMPARE(seen, 42);
        // The setter hands back the handler it replaces.
        QVERIFY(setters[which](nullptr));
        QCOMPARE(callers[which](42), 0);
    }

    void registeredHandlersGetTheCall()
    {
        int deleted = 0;
        SetVtShowAcctDeleteDlg([&](int id) { deleted = id; return true; });
        QCOMPARE(ShowAcctDeleteDlg(52), true);
        QCOMPARE(deleted, 52);

        QString name;
        int cate = 0;
        // The starting values differ from the ones passed below, so the comparisons hold only if
        // the handler really ran and received them.
        TDateRange range = dfwAll;
        TShowDetailWay way = sdwPayee;
        SetVtShowInexTranDetail([&](const QString &n, int c, TDateRange r, TShowDetailWay w) {
            name = n;
            cate = c;
            range = r;
            way = w;
            return true;
        });
        QCOMPARE(ShowInexTranDetail(QStringLiteral("餐饮"), 104, dfw1year, sdwInex), true);
        QCOMPARE(name, QStringLiteral("餐饮"));
        QCOMPARE(cate, 104);
        QCOMPARE(range, dfw1year);
        QCOMPARE(way, sdwInex);

        // A made-up address with no object behind it, used only for comparing identity; it must be
        // handed through without being dereferenced.
        TVtCollectionItem *plan = reinterpret_cast<TVtCollectionItem *>(0x10);
        TVtCollectionItem *seenPlan = nullptr;
        SetVtShowExecAlertDlg([&](TVtCollectionItem *p) { seenPlan = p; return true; });
        QCOMPARE(ShowExecAlertDlg(plan), true);
        QCOMPARE(seenPlan, plan);

        int setups = 0;
        // This hook returns nothing, so the counter is the evidence, and it also shows that one
        // call reaches the handler exactly once.
        SetVtShowAlertSetupDlg([&] { ++setups; });
        ShowAlertSetupDlg();
        QCOMPARE(setups, 1);
    }

    // The chart statements come back from the builder with their values, and
    // the caller's condition reaches the builder untouched.
    void statementBuildersGetTheirArguments()
    {
        const TVtSqlStatement condition{QStringLiteral(" AND T.TranDate>=?"), {QStringLiteral("2014-01-01")}};
        const TDateTime endDate = SafeEncodeDate(2015, 1, 31);
        const TDateTime fromDate = SafeEncodeDate(2014, 5, 31);
        // A failed QCOMPARE does a bare return, which doesn't fit a lambda returning a statement.
        // A mismatch therefore yields an empty statement, and the check on trend.Sql fails
        // outside. The two dates differ, so swapping end and from is caught as well.
        SetVtSectionBalanceTrendSql([&](int acct, TReportSection section, const TVtSqlStatement &cond,
                                        const TDateTime &end, const TDateTime &from) {
            if (acct != 11 || section != rsMonth || cond.Params != condition.Params || end != endDate ||
                from != fromDate)
                return TVtSqlStatement{};
            return TVtSqlStatement{QStringLiteral("SELECT 1"), {acct}};
        });
        const TVtSqlStatement trend = SqlSectionBalanceTrend(11, rsMonth, condition, endDate, fromDate);
        QCOMPARE(trend.Sql, QStringLiteral("SELECT 1"));
        QCOMPARE(trend.Params, QVariantList{11});

        // The two remaining builders have the same signature, so each returns its own SQL text;
        // with their slots mixed up, the first comparison would see SELECT 3.
        SetVtAcctValueCostCompareSql([](int acct, const TVtSqlStatement &) {
            return TVtSqlStatement{QStringLiteral("SELECT 2"), {acct}};
        });
        SetVtAcctMarginMonthTrendSql([](int acct, const TVtSqlStatement &) {
            return TVtSqlStatement{QStringLiteral("SELECT 3"), {acct}};
        });
        QCOMPARE(SqlAcctValueCostCompare(20, {}).Sql, QStringLiteral("SELECT 2"));
        QCOMPARE(SqlAcctMarginMonthTrend(21, {}).Params, QVariantList{21});
    }
};

VT_TEST_CLASS(TestRegisterServices)
#include "tst_registerservices.moc"
