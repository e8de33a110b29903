// The goal model: its rows, and the progress of a goal valued from the
// fixture book's accounts at a date (today 2015-01-15).
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtPlanGoal.h"
#include "VtReport.h"

using namespace plantest;

namespace {

// The cast is unchecked: it relies on the GoalList slot holding a TGoal, and a different list
// there would be undefined behaviour rather than an error.
TGoal *Goals(TGlobalObject *global)
{
    return static_cast<TGoal *>(global->List(TGlobalList::GoalList));
}

// The new goal is in the list at once but not yet in the book. Callers set the other fields first
// and then pass it to Store, so one insert carries them all.
TGoalItem *NewGoal(TGlobalObject *global, const QString &name)
{
    TGoalItem *goal = Goals(global)->Add<TGoalItem>();
    goal->SetName(name);
    return goal;
}

// Wraps the insert in a transaction. The goal's ID is usable only after this call, which is why
// the tests read goal->ID() afterwards.
void Store(TGlobalObject *global, TGoalItem *goal)
{
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("Store"), [&] { goal->Add(); });
}

// Links an account to a stored goal by plain SQL, past the goal object, so a valuation made
// afterwards has to see rows it was never told about. As the progress rows show, calcWay 0 counts
// the whole value, 1 at most the fixed amount in value, and 2 that percentage of it.
void AddAccount(TGlobalObject *global, int goalId, int acctId, int calcWay, const char *value)
{
    global->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,:V,:W)"),
                    QVariantList{goalId, acctId, Cur(Amount(value)), calcWay});
}

} // namespace

// Each test opens its own FixtureCopy of the shared fixture, so goals, links and even a dropped
// table in one test never reach another.
class TestGoalModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<FixtureSource> fixture;

private slots:
    void initTestCase()
    {
        RegisterLayers();
        fixture = std::make_unique<FixtureSource>();
    }
    void cleanupTestCase() { fixture.reset(); }

    void createDefaults()
    {
        FixtureCopy book(fixture->File());
        TGoalItem goal;
        QCOMPARE(goal.CurrID(), kCNY);
        QCOMPARE(goal.GoalType3(), QStringLiteral("短期目标"));
        QCOMPARE(goal.GoalRank(), QStringLiteral("一般"));
        QCOMPARE(goal.BeginDate(), Day(2015, 1, 15));
        // The default term is one year from the fixture's today: 2015-01-15 to 2016-01-15.
        QCOMPARE(goal.EndDate(), Day(2016, 1, 15));
        QCOMPARE(goal.AmountType(), 0);
        QCOMPARE(goal.CalcWay(), 0);
        QVERIFY(!goal.AllAcct() && !goal.EndFlag());
        for (int i = 0; i < TGoalItem::KindFlagCount; ++i)
            QVERIFY(!goal.KindFlag(i));
    }

    // Every column goes to the book and comes back; Update keeps the
    // accounts; Delete takes the goal's rows of all three tables.
    void rowsAcrossReopening()
    {
        FixtureCopy book(fixture->File());
        TGoalItem *goal = NewGoal(book.G(), QStringLiteral("买房"));
        goal->SetGoalType2(QStringLiteral("二"));
        goal->SetGoalType3(QStringLiteral("长期目标"));
        goal->SetGoalAmount(Amount("300000.5"));
        goal->SetAmountType(1);
        goal->SetBeginDate(Day(2014, 1, 1));
        goal->SetEndDate(Day(2018, 6, 30));
        goal->SetMotto(QStringLiteral("坚持"));
        goal->SetGoalRank(QStringLiteral("重要"));
        goal->SetFinishComment(QStringLiteral("未完"));
        goal->SetKindFlag(0, true);
        // Flags 0 and 19 are set and 1 is left clear, so a mapping that shifts the flags or sets
        // them all is caught after reopening.
        goal->SetKindFlag(19, true);
        goal->SetComment(QStringLiteral("首付"));
        Store(book.G(), goal);
        const int id = goal->ID();
        QVERIFY(id > 0);
        AddAccount(book.G(), id, book.Acct(QStringLiteral("现金")), 0, "0");
        // Gives the third table a row too; without it the GoalEnd count at the end would be 0
        // whether or not Delete cleared that table.
        book->ExecSql(QStringLiteral("INSERT INTO GoalEnd (GoalID) VALUES (:G)"), QVariantList{id});
        // These two fields change only after the insert, so finding them after reopening proves
        // that Update wrote them.
        goal->SetEndFlag(true);
        goal->SetFinishAmount(Amount("1234.5"));
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { goal->Update(); });

        // From here on the goal is read from the book again. The old pointer is not used any more;
        // the list is asked for its item instead.
        book.Reopen();
        QCOMPARE(Goals(book.G())->Count(), 1);
        // Checking a copy rather than the list's item covers Assign as well: a field it left out
        // would fail below.
        TGoalItem copy;
        copy.Assign(*Goals(book.G())->GetItem(0));
        QCOMPARE(copy.ID(), id);
        QCOMPARE(copy.Name(), QStringLiteral("买房"));
        QCOMPARE(copy.GoalType2(), QStringLiteral("二"));
        QCOMPARE(copy.GoalType3(), QStringLiteral("长期目标"));
        QCOMPARE(copy.GoalAmount().ToString(), QStringLiteral("300000.5"));
        QCOMPARE(copy.AmountType(), 1);
        QCOMPARE(copy.BeginDate(), Day(2014, 1, 1));
        QCOMPARE(copy.EndDate(), Day(2018, 6, 30));
        QCOMPARE(copy.Motto(), QStringLiteral("坚持"));
        QCOMPARE(copy.GoalRank(), QStringLiteral("重要"));
        QVERIFY(copy.EndFlag());
        QCOMPARE(copy.FinishAmount().ToString(), QStringLiteral("1234.5"));
        QCOMPARE(copy.FinishComment(), QStringLiteral("未完"));
        QVERIFY(copy.KindFlag(0) && copy.KindFlag(19) && !copy.KindFlag(1));
        QCOMPARE(copy.Comment(), QStringLiteral("首付"));
        QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT Count(*) FROM GoalItem WHERE GoalID=:G"), QVariantList{id}).value(0),
                 QStringLiteral("1"));

        TGoalItem *stored = Goals(book.G())->GetItem(0);
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("Delete"), [&] { stored->Delete(); });
        // The counts have no GoalID filter, so they also depend on the fixture bringing no rows of
        // its own in these tables.
        for (const char *table : {"GoalList", "GoalItem", "GoalEnd"})
            QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(table))).value(0),
                     QStringLiteral("0"));
    }

    // The progress of goals over accounts, valued at the end of the day asked
    // for (at most EndDate), in the goal's currency.
    void progress_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("value");
        QTest::addColumn<TDateTime>("begin");
        QTest::addColumn<TDateTime>("end");
        QTest::addColumn<int>("amountType");
        QTest::addColumn<int>("currency");
        QTest::addColumn<QString>("progress");
        const TDateTime begin = Day(2013, 1, 1), later = Day(2015, 12, 31);
        // EndDate lies before today, so the valuation stops there: 3080, against 3880 today in the
        // next row.
        QTest::newRow("whole value at EndDate, not today") << "现金" << 0 << "0" << begin << Day(2014, 12, 31) << 0 << kCNY << "3080";
        QTest::newRow("whole value today") << "现金" << 0 << "0" << begin << later << 0 << kCNY << "3880";
        // AmountType 1 subtracts the value at BeginDate: 3080 at the end of 2014 less 550 at the
        // end of 2013 gives 2530.
        QTest::newRow("relative to BeginDate") << "现金" << 0 << "0" << Day(2013, 12, 31) << Day(2014, 12, 31) << 1 << kCNY << "2530";
        QTest::newRow("a fixed amount below the value") << "工资卡" << 1 << "5000" << begin << later << 0 << kCNY << "5000";
        // The fixed amount is a ceiling, not a replacement: the smaller of 3880 and 5000 counts.
        QTest::newRow("a fixed amount above the value") << "现金" << 1 << "5000" << begin << later << 0 << kCNY << "3880";
        // 外汇 is kept in 人民币: its dollars (2 450) are capped in 人民币
        QTest::newRow("a fixed amount on dollars, in the account's currency") << "外汇" << 1 << "100" << begin << later << 0 << kCNY << "100";
        QTest::newRow("a fixed amount above the dollars' value") << "外汇" << 1 << "3000" << begin << later << 0 << kCNY << "2450";
        // Half of today's 3880 is 1940.
        QTest::newRow("a percentage") << "现金" << 2 << "50" << begin << later << 0 << kCNY << "1940";
        // The same holding that counts as 2450 in 人民币 above comes to 350 in dollars, a rate of 7.
        QTest::newRow("a dollar goal") << "外汇" << 0 << "0" << begin << later << 0 << kUSD << "350";
        // An empty account name makes progress() skip the link, so the goal has nothing to add up.
        QTest::newRow("no accounts") << "" << 0 << "0" << begin << later << 0 << kCNY << "0";
    }
    void progress()
    {
        QFETCH(QString, account);
        QFETCH(int, way);
        QFETCH(QString, value);
        QFETCH(TDateTime, begin);
        QFETCH(TDateTime, end);
        QFETCH(int, amountType);
        QFETCH(int, currency);
        FixtureCopy book(fixture->File());
        TGoalItem *goal = NewGoal(book.G(), QStringLiteral("目标"));
        goal->SetBeginDate(begin);
        goal->SetEndDate(end);
        goal->SetAmountType(amountType);
        goal->SetCurrID(currency);
        // The goal has to be stored before the account is linked, because the GoalItem row needs
        // its ID.
        Store(book.G(), goal);
        if (!account.isEmpty())
            AddAccount(book.G(), goal->ID(), book.Acct(account), way, value.toLatin1().constData());
        // GetBalance takes no date and values as of today or EndDate, whichever is earlier. QTEST
        // compares the text with the current row's "progress" column, so that name must match the
        // one added in progress_data.
        QTEST(goal->GetBalance().ToString(), "progress");
    }

    // Several accounts add up; the manual way does not change the valuation.
    void accountsAddUp()
    {
        FixtureCopy book(fixture->File());
        TGoalItem *goal = NewGoal(book.G(), QStringLiteral("储蓄"));
        goal->SetEndDate(Day(2015, 12, 31));
        // Neither this setting nor the finish amount of 100 may show up in the sums below.
        goal->SetCalcWay(1);
        goal->SetFinishAmount(Amount("100"));
        Store(book.G(), goal);
        AddAccount(book.G(), goal->ID(), book.Acct(QStringLiteral("工资卡")), 1, "5000");
        AddAccount(book.G(), goal->ID(), book.Acct(QStringLiteral("现金")), 1, "5000");
        // 工资卡 is capped at 5000 and 现金 counts its full 3880, together 8880.
        QCOMPARE(goal->GetBalance().ToString(), QStringLiteral("8880"));
        // At the end of 2013 现金 held only 550, so the sum is 5000 + 550.
        QCOMPARE(goal->GetToDayBalance(Day(2013, 12, 31)).ToString(), QStringLiteral("5550"));
    }

    // A goal over all accounts is the net worth of the report statement,
    // which is the balance sheet's at every month end of the fixture's two
    // years (insurance and the piano included) and today.
    void allAccountsIsTheNetWorth_data()
    {
        QTest::addColumn<TDateTime>("date");
        for (int year : {2013, 2014})
            for (int month = 1; month <= 12; ++month) {
                // Goes to the first of the next month and one day back, which gives the right
                // month end for any length: 2013-02-01 becomes 2013-03-01, then 2013-02-28.
                const TDateTime end = Day(year, month, 1).AddMonths(1).AddDays(-1);
                QTest::newRow(qPrintable(end.ToDateText())) << end;
            }
        QTest::newRow("today") << Day(2015, 1, 15);
    }
    void allAccountsIsTheNetWorth()
    {
        QFETCH(TDateTime, date);
        FixtureCopy book(fixture->File());
        TGoalItem *goal = NewGoal(book.G(), QStringLiteral("净资产"));
        // No account is linked here; the flag alone has to bring them all in.
        goal->SetAllAcct(true);
        goal->SetBeginDate(Day(2013, 1, 1));
        // EndDate lies after every date tested, so it never cuts a valuation short.
        goal->SetEndDate(Day(2015, 12, 31));
        Store(book.G(), goal);
        const TReportSql sql = TVtReport::SqlAssetDebtNetWorthBalance(date, TReportSql());
        // Rows joins the columns of a row with '|' and section counts from 0, so this takes the
        // third column of the first row.
        const Money netWorth = NullToCurr(Rows(*book.G(), sql.Text, sql.Values).value(0).section(QLatin1Char('|'), 2, 2));
        QCOMPARE(goal->GetToDayBalance(date).ToString(), netWorth.ToString());
        const TReportSql sheet = TVtReport::SqlBalanceSheet(date, TReportSql());
        Money onSheet;
        // The seventh column is summed with no subtraction, so the total matches the net worth
        // only if debts come with a negative sign.
        for (const QString &row : Rows(*book.G(), sheet.Text, sheet.Values))
            onSheet += NullToCurr(row.section(QLatin1Char('|'), 6, 6));
        QCOMPARE(netWorth.ToString(), onSheet.ToString());
    }

    // A goal threshold compares the real progress with its amount.
    void goalAlert()
    {
        FixtureCopy book(fixture->File());
        TGoalItem *goal = NewGoal(book.G(), QStringLiteral("零用钱"));
        goal->SetEndDate(Day(2015, 12, 31));
        Store(book.G(), goal);
        AddAccount(book.G(), goal->ID(), book.Acct(QStringLiteral("现金")), 0, "0");
        TAlertMaster *alerts = Alerts(book.G());
        // 5000 is the threshold, above the 3880 the goal reaches today, so the alert has to fire.
        alerts->AddAlertItem(goal->ID(), alGoal, kCNY, Money(), Amount("5000"), QStringLiteral("2015-12-31"), 0, QString());
        // The message carries an amount of 0, yet the expected text says 3880: the figure must
        // come from valuing the goal, not from the message.
        QVERIFY(alerts->HandleAlertMessage(Msg(alGoal, goal->ID(), kCNY, "0", Day(2015, 1, 15))));
        // Comparing the whole list also checks that exactly one alert was written.
        QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT Detail FROM AlertPool")),
                 QStringList{QStringLiteral("零用钱在2015-12-31日完成3880，未能达到提醒金额5000")});
    }

    // A failed insert names the unit and method and leaves the ID alone.
    void failedAddKeepsItsID()
    {
        FixtureCopy book(fixture->File());
        // Without the table the insert is bound to fail. Only this test's copy of the book loses
        // it.
        book->ExecSql(QStringLiteral("DROP TABLE GoalList"));
        TGoalItem goal;
        QVERIFY(RaisedMessage([&] { goal.Add(); }).contains(QStringLiteral("过程名称：TGoalItem.Add")));
        // A goal that was not stored must not look stored, so its ID stays 0.
        QCOMPARE(goal.ID(), 0);
    }
};

VT_TEST_CLASS(TestGoalModel)
#include "tst_goal.moc"
