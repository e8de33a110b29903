// The alert settings and the alert service: which requests raise which pool
// rows with which texts, and when the main window hears of them.
#include "VtPlanningTestKit.h"
#include "VtTest.h"
#include "VtDateUtils.h"

using namespace plantest;

namespace {

constexpr int kFood = 240001001; // 食品酒水, the parent of 早午晚餐

// A book on 2024-03-15 09:30 with a cash account and a credit card, the
// planning layer registered, and the alert events recorded.
struct AlertBook
{
    // The clock is pinned before the book is created, so whatever the opening dates or purges goes
    // by 2024-03-15. Hook comes last; events raised while the accounts are set up would not be
    // recorded.
    AlertBook()
    {
        TDateTime::PinNow(Day(2024, 3, 15, 9, 30));
        book = std::make_unique<VtTestBook>();
        cash = NewAccount(*book, 10, QStringLiteral("现金"));
        card = NewAccount(*book, 50, QStringLiteral("信用卡"));
        Hook();
    }
    // The book is closed while the clock is still pinned, and only then does the real time return
    // for the next test.
    ~AlertBook()
    {
        book.reset();
        TDateTime::PinNow(std::nullopt);
    }
    // The handler sits on the alert master of the open book, so it has to be set again after each
    // reopening. An entry reads kind and pool row, such as alBalance:1.
    void Hook()
    {
        Alerts(G())->OnAlertMessage = [this](TPersistent *, TAlertType type, int poolId) {
            events << QStringLiteral("%1:%2").arg(VtEnumName(type)).arg(poolId);
        };
    }
    // Loads the book anew and hooks the new alert master. The cash and card pointers are not
    // renewed here, so a test that still needs an account afterwards must have kept its ID.
    void Reopen()
    {
        book->Reopen();
        Hook();
    }
    TGlobalObject *G() const { return book->Global(); }
    TAlertMaster *A() const { return Alerts(G()); }
    // Stores a threshold the way AddAlertItem does, with its side effects: a limit of 0 means no
    // limit on that side, two zeros delete the threshold, and adding one turns the switch of its
    // kind on. A test that wants the switch off must therefore call Switch after this.
    void Threshold(int objectId, TAlertType type, int currId, const char *minValue, const char *maxValue,
                   const QString &flag = QString(), int valueType = 0)
    {
        A()->AddAlertItem(objectId, type, currId, Amount(minValue), Amount(maxValue), flag, valueType, QString());
    }
    // UpdateAlertMasterItem writes all settings of a kind at once, so the present alert way and
    // keep list are looked up and passed back unchanged. The kind must be one of the master's
    // items, otherwise sw stays null.
    void Switch(TAlertType type, bool on)
    {
        TAlertMasterItem *sw = nullptr;
        for (int i = 0; i < A()->Count(); ++i)
            if (A()->GetItem(i)->AlertType() == type)
                sw = A()->GetItem(i);
        A()->UpdateAlertMasterItem(type, on, sw->AlertWay(), sw->KeepList());
    }
    // The kinds in the order of the pool IDs, which is the order they were raised in; tests
    // compare that order as well.
    QStringList Kinds() const
    {
        QStringList kinds;
        for (const QString &row : Rows(*book, QStringLiteral("SELECT AlertType FROM AlertPool ORDER BY ID")))
            kinds << VtEnumName(TAlertType(row.toInt()));
        return kinds;
    }

    std::unique_ptr<VtTestBook> book;
    // These two point into the open book and are valid until it is reopened or closed.
    TAcctBasicItem *cash = nullptr;
    TAcctBasicItem *card = nullptr;
    QStringList events;
};

} // namespace

// Covers the settings alone: what is kept in AlertSet, AlertSetItem and ProgSystem, and that the
// loaded objects and their rows agree after writes, failed writes and rollbacks. Each test works
// on a fresh AlertBook.
class TestAlertSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterLayers(); }

    // A new book brings one switch for each of the kinds 0 to 13, in the order of their numbers.
    // Other tests rely on this when they use a kind as an index, such as GetItem(2) for alBalance.
    void templateRows()
    {
        AlertBook b;
        QCOMPARE(b.A()->Count(), 14);
        for (int i = 0; i < 14; ++i)
            QCOMPARE(int(b.A()->GetItem(i)->AlertType()), i);
        QCOMPARE(b.A()->PauseDay(), EmptyDate());
        QCOMPARE(b.A()->AlertSet()->Count(), 0);
        QCOMPARE(b.A()->AlertPool()->Count(), 0);
    }

    void addUpdateDelete()
    {
        AlertBook b;
        // Turned off first, so that the checks below can show that adding a threshold turns the
        // switch on, both in memory and in the AlertSet row.
        b.Switch(alBalance, false);
        b.Threshold(b.cash->ID(), alBalance, kCNY, "500", "0");
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        QVERIFY(b.A()->GetItem(2)->NeedAlert());
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT NeedAlert FROM AlertSet WHERE AlertType=2")), QStringList{"1"});
        const QString item = QStringLiteral("SELECT AlertType,ObjectID,CurrID,MinValue,MaxValue,substr(BeginDate,1,10) FROM AlertSetItem ORDER BY ID");
        // The begin date was not given, and the empty date is stored as 1949-10-01.
        QCOMPARE(Rows(*b.book, item), QStringList{QStringLiteral("2|%1|%2|500|0|1949-10-01").arg(b.cash->ID()).arg(kCNY)});
        // The same object, kind and currency replaces.
        b.Threshold(b.cash->ID(), alBalance, kCNY, "100", "9000");
        QCOMPARE(Rows(*b.book, item), QStringList{QStringLiteral("2|%1|%2|100|9000|1949-10-01").arg(b.cash->ID()).arg(kCNY)});
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        // Another currency adds a second threshold.
        b.Threshold(b.cash->ID(), alBalance, kUSD, "10", "0");
        QCOMPARE(b.A()->AlertSet()->Count(), 2);
        // With a threshold in 人民币 and one in dollars for the same account and kind, the lookup
        // gives the one that was added first.
        QCOMPARE(b.A()->AlertSet()->AlertObject(b.cash->ID(), alBalance)->CurrID(), kCNY);
        // Both limits 0 delete, and leave the switch alone.
        b.Switch(alBalance, false);
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "0");
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        QCOMPARE(Rows(*b.book, item).size(), 1);
        QVERIFY(!b.A()->GetItem(2)->NeedAlert());
        // ... and change nothing when there is nothing to delete.
        b.Threshold(b.card->ID(), alBalance, kCNY, "0", "0");
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        // What is stored is what the next opening loads.
        b.Reopen();
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        // The 10 identifies the survivor: it is the dollar threshold, the 人民币 one having been
        // deleted by its two zeros.
        QCOMPARE(b.A()->AlertSet()->GetItem(0)->MinValue(), Amount("10"));
        QCOMPARE(b.A()->AlertSet()->GetItem(0)->BeginDate(), EmptyDate());
    }

    // Adding a threshold writes the new row and turns the switch on. The trigger aborts the
    // insert, and afterwards neither part may remain: no threshold in the list, and the switch off
    // in memory and in its row.
    void failedWriteRestores()
    {
        AlertBook b;
        b.Switch(alBalance, false);
        (*b.book)->ExecSql(QStringLiteral("CREATE TRIGGER NoAlerts BEFORE INSERT ON AlertSetItem BEGIN "
                                       "SELECT RAISE(ABORT,'写入失败'); END"));
        try {
            b.Threshold(b.cash->ID(), alBalance, kCNY, "500", "0");
            // QFAIL returns from the test, so the checks after the catch run only when the write
            // has failed as intended.
            QFAIL("the write should fail");
        } catch (const EVtError &e) {
            QVERIFY2(e.Message().contains(QStringLiteral("写入失败")), qPrintable(e.Message()));
            // The error passes through two levels, and each adds its unit and procedure to the
            // text, so both places must be found beside the trigger's own message.
            QVERIFY2(e.Message().contains(QStringLiteral("\r单元名称：VtAlert\r过程名称：TAlertItem.Add")), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("\r单元名称：VtAlert\r过程名称：TAlertMaster.AddAlertItem")),
                     qPrintable(e.Message()));
        }
        QCOMPARE(b.A()->AlertSet()->Count(), 0);
        QVERIFY(!b.A()->GetItem(2)->NeedAlert());
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT NeedAlert FROM AlertSet WHERE AlertType=2")), QStringList{"0"});
    }

    // A threshold and its switch in memory follow their rows: a failed
    // replacement of a stored threshold, and any change rolled back with the
    // caller's transaction, leave them as the book has them.
    void thresholdChangesFollowARollback_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("callerFails");
        // The one row in which the write itself fails, by way of a trigger. In the others the
        // write succeeds and the caller then throws, so the change has to be taken back after it
        // was already made.
        QTest::newRow("replace fails") << QStringLiteral("replace") << false;
        QTest::newRow("replace, caller fails") << QStringLiteral("replace") << true;
        QTest::newRow("update, caller fails") << QStringLiteral("update") << true;
        QTest::newRow("new one, caller fails") << QStringLiteral("add") << true;
        QTest::newRow("switch, caller fails") << QStringLiteral("switch") << true;
    }
    // Makes one change inside a transaction that is bound to fail, then compares memory and rows
    // with the state before. The final checks are the same for all rows: one threshold with 500,
    // 900 and F, and the overdraft switch off.
    void thresholdChangesFollowARollback()
    {
        QFETCH(QString, change);
        QFETCH(bool, callerFails);
        AlertBook b;
        // Off at the start, because the add and switch rows both turn it on; the last checks can
        // then tell whether that was undone.
        b.Switch(alOverDraft, false);
        b.Threshold(b.cash->ID(), alBalance, kCNY, "500", "900", QStringLiteral("F"));
        // The pointer is kept across the failure, so the rollback must restore this very object
        // and not put another one in its place.
        TAlertItem *item = b.A()->AlertSet()->GetItem(0);
        const QString stored = QStringLiteral("500|900|F");
        const auto memory = [&] {
            return QStringLiteral("%1|%2|%3").arg(item->MinValue().ToString(), item->MaxValue().ToString(), item->Flag());
        };
        QCOMPARE(memory(), stored);
        if (!callerFails)
            (*b.book)->ExecSql(QStringLiteral("CREATE TRIGGER NoChange BEFORE UPDATE ON AlertSetItem BEGIN "
                                              "SELECT RAISE(ABORT,'写入失败'); END"));
        // The exception leaves by way of VtInTrans, which rolls the transaction back. In the
        // trigger row it comes from Threshold; in the others Threshold, UpdateAlertItem or Switch
        // returns and the forced failure follows.
        QVERIFY_THROWS_EXCEPTION(EVtError, VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Change"), [&] {
            if (change == QLatin1String("replace"))
                b.Threshold(b.cash->ID(), alBalance, kCNY, "1", "2", QStringLiteral("G"));
            else if (change == QLatin1String("update"))
                b.A()->UpdateAlertItem(item->ID(), kCNY, Amount("1"), Amount("2"), QStringLiteral("G"), 0, QString());
            else if (change == QLatin1String("add"))
                b.Threshold(b.card->ID(), alOverDraft, kCNY, "0", "5");
            else
                b.Switch(alOverDraft, true);
            throw EVtError(QStringLiteral("forced failure"));
        }));
        QCOMPARE(memory(), stored);
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT MinValue,MaxValue,Flag FROM AlertSetItem")), QStringList{stored});
        // In the add row the card's threshold was in the list for a moment; it must be gone again.
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        QVERIFY(!b.A()->GetItem(int(alOverDraft))->NeedAlert());
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT NeedAlert FROM AlertSet WHERE AlertType=:T"), QVariantList{int(alOverDraft)}),
                 QStringList{"0"});
    }

    void updatesThroughCopies()
    {
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "500", "0");
        TAlertItem *item = b.A()->AlertSet()->GetItem(0);
        // The item fetched before the update shows the new limit afterwards, so the loaded object
        // is changed in place.
        b.A()->UpdateAlertItem(item->ID(), kCNY, Amount("300"), Amount("800"), QString(), 0, QStringLiteral("备注"));
        QCOMPARE(item->MaxValue(), Amount("800"));
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT MinValue,MaxValue,Comment FROM AlertSetItem")), QStringList{"300|800|备注"});
        (*b.book)->ExecSql(QStringLiteral("CREATE TRIGGER NoChange BEFORE UPDATE ON AlertSetItem BEGIN "
                                       "SELECT RAISE(ABORT,'写入失败'); END"));
        // The update fails in the database, and the limit in memory must still be 800, not the 2
        // that was asked for.
        QVERIFY_THROWS_EXCEPTION(EVtError, b.A()->UpdateAlertItem(item->ID(), kCNY, Amount("1"), Amount("2"), QString(), 0, QString()));
        QCOMPARE(item->MaxValue(), Amount("800"));
        // An ID that no threshold has raises an error here, whereas DeleteAlertItem passes over
        // one in silence.
        QVERIFY_THROWS_EXCEPTION(EVtError, b.A()->UpdateAlertItem(99999, kCNY, Amount("1"), Amount("2"), QString(), 0, QString()));

        b.A()->UpdateAlertMasterItem(alGold, false, awBallon, 90);
        // The row reads switch off, alert way 2 for awBallon, and 90 for the keep list; the kind
        // alGold is stored as 10.
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT NeedAlert,AlertWay,KeepList FROM AlertSet WHERE AlertType=10")),
                 QStringList{"0|2|90"});
    }

    // Narrows three thresholds down to none by each way of deleting: an unknown ID leaves 3, one
    // kind of the cash account leaves 2, the cash account without a kind leaves the card's 1, and
    // its ID removes that.
    void deletes()
    {
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "500", "0");
        b.Threshold(b.cash->ID(), alOverDraft, kCNY, "0", "3");
        b.Threshold(b.card->ID(), alBalance, kCNY, "-100", "0");
        b.A()->DeleteAlertItem(99999); // nothing
        QCOMPARE(b.A()->AlertSet()->Count(), 3);
        b.A()->DeleteObjectAlertItem(b.cash->ID(), alOverDraft);
        QCOMPARE(b.A()->AlertSet()->Count(), 2);
        b.A()->DeleteObjectAlertItem(b.cash->ID());
        QCOMPARE(b.A()->AlertSet()->Count(), 1);
        b.A()->DeleteAlertItem(b.A()->AlertSet()->GetItem(0)->ID());
        QCOMPARE(b.A()->AlertSet()->Count(), 0);
        QCOMPARE(Count(*b.book, QStringLiteral("SELECT Count(*) FROM AlertSetItem")), 0);
    }

    // Deleting inside a transaction: the loaded thresholds go at once, so
    // nothing later in the transaction checks them; a rollback puts them
    // back in their places, all working.
    void deletesFollowTheTransaction_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("commit");
        for (const char *how : {"one item", "an object's kind", "an object"}) {
            QTest::addRow("%s, committed", how) << QString::fromLatin1(how) << true;
            QTest::addRow("%s, rolled back", how) << QString::fromLatin1(how) << false;
        }
    }
    // Checks the list twice, inside the transaction and after its end. With two thresholds on the
    // cash account, deleting by object removes both and the other ways remove one, so a commit
    // leaves 0 or 1 and a rollback leaves 2.
    void deletesFollowTheTransaction()
    {
        QFETCH(QString, how);
        QFETCH(bool, commit);
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "500", "0");
        b.Threshold(b.cash->ID(), alOverDraft, kCNY, "0", "3");
        // Taken before the deletion, since the item itself may no longer be in the list
        // afterwards. The balance threshold was added first and is deleted by all three ways.
        const int first = b.A()->AlertSet()->GetItem(0)->ID();
        int ticket = 0;
        b.G()->BeginTrans(ticket);
        if (how == QLatin1String("one item"))
            b.A()->DeleteAlertItem(first);
        else if (how == QLatin1String("an object's kind"))
            b.A()->DeleteObjectAlertItem(b.cash->ID(), alBalance);
        else
            b.A()->DeleteObjectAlertItem(b.cash->ID());
        const int gone = how == QLatin1String("an object") ? 2 : 1;
        // Looked at before the commit or rollback: the loaded list shrinks at once and does not
        // wait for the transaction's outcome.
        QCOMPARE(b.A()->AlertSet()->Count(), 2 - gone);
        if (commit)
            b.G()->CommitTrans(ticket);
        else
            b.G()->RollBackTrans(ticket);
        const int left = commit ? 2 - gone : 2;
        QCOMPARE(b.A()->AlertSet()->Count(), left);
        QCOMPARE(Count(*b.book, QStringLiteral("SELECT Count(*) FROM AlertSetItem")), left);
        QCOMPARE(b.A()->AlertSet()->FindIndex(first) >= 0, !commit);
        // Position 0 again, ahead of the overdraft threshold; a rollback that appended the item at
        // the end would fail here.
        if (!commit)
            QCOMPARE(b.A()->AlertSet()->FindIndex(first), 0);
    }

    // The day is kept as text in ProgSystem and read when the book opens, so each value written
    // straight into the table needs a reopening to show. A date with slashes is understood, and
    // text that is no date counts as no pause.
    void pauseDay()
    {
        AlertBook b;
        b.A()->SetPauseDay(Day(2024, 3, 15));
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='PauseAlertDay'")),
                 QStringList{"2024-03-15"});
        b.Reopen();
        QCOMPARE(b.A()->PauseDay(), Day(2024, 3, 15));
        (*b.book)->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='2024/3/16' WHERE ParamName='PauseAlertDay'"));
        b.Reopen();
        QCOMPARE(b.A()->PauseDay(), Day(2024, 3, 16));
        (*b.book)->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue='不是日期' WHERE ParamName='PauseAlertDay'"));
        b.Reopen();
        QCOMPARE(b.A()->PauseDay(), EmptyDate());
    }
};

// Covers the way from a request or a posted transaction to the pool row, its text and the event.
// The clock is pinned and often moved, because the dates of thresholds, deferrals, goals and kept
// rows are judged against today.
class TestAlertHandling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterLayers(); }

    // Every text the service writes, with the raised kind and the pool row.
    void texts_data()
    {
        QTest::addColumn<QString>("row"); // kind|text|keep-to|min|max
        // Builds the line that PoolRows gives for one pool row. The keep-to date is today,
        // 2024-03-15, plus 30 days for plans, events, follow-ups, goals, categories and budgets
        // (2024-04-14), or plus 7 for birthdays, balances, cards and prices (2024-03-22).
        auto row = [](TAlertType kind, const QString &text, const char *keep, const char *min, const char *max) {
            return QStringLiteral("%1|%2|%3|%4|%5").arg(int(kind)).arg(text, QLatin1String(keep), QLatin1String(min),
                                                                           QLatin1String(max));
        };
        QTest::newRow("plan") << row(alPlan, "房租计划就要到下次执行日期2024-03-20", "2024-04-14", "0", "0");
        QTest::newRow("event") << row(alEvent, "请别忘记2024-03-20房租", "2024-04-14", "0", "0");
        QTest::newRow("birthday") << row(alBirthDay, "张三的1990-03-17生日快到了！", "2024-03-22", "0", "0");
        QTest::newRow("follow-up") << row(alFollowUp, "2024-03-10的支出交易，金额35，记得报销", "2024-04-14", "0", "0");
        QTest::newRow("balance high") << row(alBalance, "现金余额为人民币1500，已超过最大提醒限额1000", "2024-03-22", "0", "1000");
        QTest::newRow("balance low") << row(alBalance, "现金余额为人民币200.5，已低于最小提醒限额500", "2024-03-22", "500", "0");
        QTest::newRow("card") << row(alOverDraft, "信用卡本账单月已消费880，别忘了及时还款啊！", "2024-03-22", "0", "5");
        QTest::newRow("price high") << row(alCurrency, "美元2024-03-15 14:30:00价格为7.5，已超过最大提醒限额7.2", "2024-03-22", "0", "7.2");
        QTest::newRow("fund value low") << row(alOpenFund, "2024-03-15净值为0.9，已低于最小提醒限额1", "2024-03-22", "1", "0");
        QTest::newRow("goal") << row(alGoal, "买房在2024-12-31日完成3000，未能达到提醒金额5000", "2024-04-14", "0", "5000");
        QTest::newRow("category month limit") << row(alInex, "早午晚餐3月份合计为2100，已超过最大提醒限额2000", "2024-04-14", "0", "2000");
        QTest::newRow("budget") << row(alBudget, "本月预算收支余额900，已超过预算2024年预算1000的提醒比例80%", "2024-04-14", "0", "80");
        QTest::newRow("category budget") << row(alInex, "早午晚餐3月份合计为2100，已超过1500预算！", "2024-04-14", "0", "1500");
    }
    void texts()
    {
        QFETCH(QString, row);
        // The row's tag chooses the branch that sets up and sends the request, so a tag and its
        // branch have to be renamed together.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // Declared before the book: the fakes replace the list factories that a book uses when it
        // is opened, and being destroyed after the book they stay in force for as long as it
        // lives.
        FakeGoalsAndBudgets fakes;
        fakes.AddGoal(77, QStringLiteral("买房"), "3000");
        fakes.AddBudget(88, QStringLiteral("2024年预算"), 2024, 3, "900", "1000");
        AlertBook b;
        TGlobalObject *g = b.G();
        const TDateTime today = Day(2024, 3, 15);
        // Stays true in the branches that post an expense, where the service is asked by the
        // posting and gives the test no result; there the pool row is the proof.
        bool raised = true;
        if (name == QLatin1String("plan") || name == QLatin1String("event")) {
            // The plan falls due on the 20th. Storing it on the 15th raises nothing by itself, so
            // the single row found at the end comes from the request below.
            TScheduleItem *plan = NewPlan(g, QStringLiteral("房租"), b.cash->ID(), Day(2024, 3, 1), 0);
            plan->SetFreqParam1(QStringLiteral("20"));
            Store(g, plan);
            raised = b.A()->HandleAlertMessage(Msg(name == QLatin1String("plan") ? alPlan : alEvent, plan->ID(), kCNY, "100", today));
        } else if (name == QLatin1String("birthday")) {
            (*b.book)->ExecSql(QStringLiteral("INSERT INTO Contact (ContactID,ContactName) VALUES (9001,'张三')"));
            // ParamA carries the birth date and ParamB the word used for the occasion, while the
            // name 张三 is read from the contact with the ID of the request.
            TAlertMsg m = Msg(alBirthDay, 9001, 0, "0", today);
            m.ParamA = QStringLiteral("1990-03-17");
            m.ParamB = QStringLiteral("生日");
            raised = b.A()->HandleAlertMessage(m);
        } else if (name == QLatin1String("follow-up")) {
            // The text is ParamA followed directly by ParamB, which is why ParamA ends with its
            // own comma.
            TAlertMsg m = Msg(alFollowUp, 5, 0, "0", today);
            m.ParamA = QStringLiteral("2024-03-10的支出交易，金额35，");
            m.ParamB = QStringLiteral("记得报销");
            raised = b.A()->HandleAlertMessage(m);
        } else if (name.startsWith(QLatin1String("balance"))) {
            b.Threshold(b.cash->ID(), alBalance, kCNY, name.endsWith(QLatin1String("high")) ? "0" : "500",
                        name.endsWith(QLatin1String("high")) ? "1000" : "0");
            raised = b.A()->HandleAlertMessage(
                Msg(alBalance, b.cash->ID(), kCNY, name.endsWith(QLatin1String("high")) ? "1500" : "200.5", today));
        } else if (name == QLatin1String("card")) {
            b.Threshold(b.card->ID(), alOverDraft, kCNY, "0", "5");
            // The amount owed is asked as -880 and appears in the text without its sign, as 880.
            raised = b.A()->HandleAlertMessage(Msg(alOverDraft, b.card->ID(), kCNY, "-880", today));
        } else if (name == QLatin1String("price high")) {
            AddDollar(*b.book, "7.1");
            b.Reopen();
            b.Threshold(kUSD, alCurrency, kCNY, "0", "7.2");
            // The time in the text, 14:30, is that of the price in the request and not the pinned
            // 09:30.
            raised = b.A()->HandleAlertMessage(Msg(alCurrency, kUSD, kCNY, "7.5", Day(2024, 3, 15, 14, 30)));
        } else if (name == QLatin1String("fund value low")) {
            // No object with this ID is set up, and the text begins with the date instead of a
            // name.
            b.Threshold(4242, alOpenFund, kCNY, "1", "0");
            raised = b.A()->HandleAlertMessage(Msg(alOpenFund, 4242, kCNY, "0.9", today));
        } else if (name == QLatin1String("goal")) {
            // The threshold's flag holds the goal's date. The request carries an amount of 0,
            // because the 3000 in the text is the balance of the goal itself, compared with the
            // 5000 to be reached.
            b.Threshold(77, alGoal, kCNY, "0", "5000", QStringLiteral("2024-12-31"));
            raised = b.A()->HandleAlertMessage(Msg(alGoal, 77, kCNY, "0", today));
        } else if (name == QLatin1String("category month limit")) {
            b.Threshold(kMeals, alInex, kCNY, "0", "2000");
            PostExpense(g, b.cash->ID(), "2100", Day(2024, 3, 10));
        } else if (name == QLatin1String("budget")) {
            // Value type 1 makes the limit a percentage: 900 of the budgeted 1000 is 90%, which is
            // over 80%.
            b.Threshold(88, alBudget, kCNY, "0", "80", QString(), 1);
            raised = b.A()->HandleAlertMessage(Msg(alBudget, 88, kCNY, "0", Day(2024, 3, 10)));
        } else if (name == QLatin1String("category budget")) {
            (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetYear) VALUES (88,2024)"));
            (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,Month3) VALUES (88,:C,-1500)"),
                            QVariantList{kMeals});
            // The limit comes from the BudgetItem row, where an expense is stored negative: -1500
            // is shown as 1500. The fake budget plays no part, since no budget threshold is set in
            // this row.
            PostExpense(g, b.cash->ID(), "2100", Day(2024, 3, 10));
        }
        QVERIFY(raised);
        QCOMPARE(PoolRows(*b.book), QStringList{row});
        QCOMPARE(b.events.size(), 1);
        // The event must name the kind from the expected row and the ID of the newest pool item,
        // so the main window can find the row it is told about.
        QCOMPARE(b.events[0], QStringLiteral("%1:%2").arg(VtEnumName(TAlertType(row.section(QLatin1Char('|'), 0, 0).toInt())))
                                  .arg(b.A()->AlertPool()->GetItem(b.A()->AlertPool()->Count() - 1)->ID()));
        QCOMPARE(b.A()->AlertPool()->UserUnkownCount(), 1);
    }

    // A balance request: its own switch and the goal switch as fallback.
    void balanceSwitches_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("both on") << true << true << "alBalance alGoal";
        // The goal switch is off and the goal alert still comes: a balance request let in by its
        // own switch goes on to the goals. The goal switch counts only when the balance switch is
        // off.
        QTest::newRow("own on") << true << false << "alBalance alGoal";
        QTest::newRow("goal only") << false << true << "alGoal";
        QTest::newRow("both off") << false << false << "";
    }
    // One request serves both checks: 1500 is over the balance limit of 1000, and the goal stands
    // at 3000 of 5000. Which rows appear then depends on the two switches alone.
    void balanceSwitches()
    {
        QFETCH(bool, own);
        QFETCH(bool, fallback);
        QFETCH(QString, kinds);
        FakeGoalsAndBudgets fakes;
        fakes.AddGoal(77, QStringLiteral("买房"), "3000");
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000");
        b.Threshold(77, alGoal, kCNY, "0", "5000", QStringLiteral("2024-12-31"));
        // After the thresholds, because adding them has turned both switches on.
        b.Switch(alBalance, own);
        b.Switch(alGoal, fallback);
        const bool raised = b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15)));
        QCOMPARE(b.Kinds().join(QLatin1Char(' ')), kinds);
        QCOMPARE(raised, !kinds.isEmpty());
    }

    // A category request: its own switch and the budget switch as fallback.
    void categorySwitches_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("both on") << true << true << "alInex alBudget";
        QTest::newRow("own on") << true << false << "alInex alBudget";
        QTest::newRow("budget only") << false << true << "alBudget";
        QTest::newRow("both off") << false << false << "";
    }
    // The same pattern as for balances, but asked by a posting: 2100 is over the month limit of
    // 2000, and the budget is used to 90% with a limit of 80%. The category alert comes first,
    // then the budget's.
    void categorySwitches()
    {
        QFETCH(bool, own);
        QFETCH(bool, fallback);
        QFETCH(QString, kinds);
        FakeGoalsAndBudgets fakes;
        fakes.AddBudget(88, QStringLiteral("2024年预算"), 2024, 3, "900", "1000");
        AlertBook b;
        b.Threshold(kMeals, alInex, kCNY, "0", "2000");
        b.Threshold(88, alBudget, kCNY, "0", "80", QString(), 1);
        b.Switch(alInex, own);
        b.Switch(alBudget, fallback);
        PostExpense(b.G(), b.cash->ID(), "2100", Day(2024, 3, 10));
        QCOMPARE(b.Kinds().join(QLatin1Char(' ')), kinds);
    }

    // Plan, event, birthday, follow-up and card alerts are raised once a
    // day for one thing; a balance alert each time it is crossed.
    void dedupe_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rows");
        QTest::newRow("follow-up") << int(alFollowUp) << 1;
        QTest::newRow("birthday") << int(alBirthDay) << 1;
        QTest::newRow("balance") << int(alBalance) << 2;
        QTest::newRow("card") << int(alOverDraft) << 1;
    }
    // Sends the same request twice on the same day and expects the second to return true only
    // where a second row is written.
    void dedupe()
    {
        QFETCH(int, kind);
        QFETCH(int, rows);
        AlertBook b;
        // Both thresholds sit on the cash account, so one request with its ID serves each kind in
        // the table; the kinds without a threshold simply ignore them.
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000");
        b.Threshold(b.cash->ID(), alOverDraft, kCNY, "0", "5");
        TAlertMsg m = Msg(TAlertType(kind), b.cash->ID(), kCNY, "1500", Day(2024, 3, 15));
        // The birthday row reads a date from here; the follow-up row uses it as plain text.
        m.ParamA = QStringLiteral("2000-03-16");
        b.A()->HandleAlertMessage(m);
        QCOMPARE(b.A()->HandleAlertMessage(m), rows == 2);
        QCOMPARE(PoolRows(*b.book).size(), rows);
    }

    void plansDedupeAndAlertBeginDate()
    {
        AlertBook b;
        TScheduleItem *plan = NewPlan(b.G(), QStringLiteral("房租"), b.cash->ID(), Day(2024, 3, 1), 0);
        plan->SetFreqParam1(QStringLiteral("15"));
        Store(b.G(), plan); // due today: reminded once
        // Storing the plan is enough to raise the reminder: it falls due on the 15th, which is the
        // pinned day, and no request is sent by the test.
        QCOMPARE(b.Kinds(), QStringList{QStringLiteral("alPlan")});
        // Saving the plan again checks it again, and the reminder already given today must hold
        // back a second one.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { plan->Update(); });
        QCOMPARE(b.Kinds().size(), 1);
        // Deferred: nothing until the plan's alert begin date.
        (*b.book)->ExecSql(QStringLiteral("DELETE FROM AlertPool"));
        (*b.book)->ExecSql(QStringLiteral("UPDATE PlanList SET AlertBeginDate='2024-04-01 00:00:00'"));
        QVERIFY(!b.A()->HandleAlertMessage(Msg(alPlan, plan->ID(), kCNY, "0", Day(2024, 3, 15))));
        // A plan that is not in the list raises nothing.
        QVERIFY(!b.A()->HandleAlertMessage(Msg(alPlan, 4711, kCNY, "0", Day(2024, 3, 15))));
    }

    // Limits: equal values raise nothing; crossed limits raise both rows.
    void limits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("minValue");
        QTest::addColumn<QString>("maxValue");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("rows");
        QTest::newRow("balance equal to max") << int(alBalance) << "0" << "1000" << "1000" << 0;
        QTest::newRow("balance equal to min") << int(alBalance) << "500" << "0" << "500" << 0;
        // With the minimum above the maximum, 1500 is under 2000 and over 1000 at the same time. A
        // balance is tested against both limits and gives two rows, while a price, in the next
        // line, stops at one.
        QTest::newRow("balance crossed limits") << int(alBalance) << "2000" << "1000" << "1500" << 2;
        QTest::newRow("price crossed limits") << int(alCurrency) << "2000" << "1000" << "1500" << 1;
        QTest::newRow("price equal to max") << int(alCurrency) << "0" << "1000" << "1000" << 0;
    }
    // Asks twice: first in the threshold's currency for the row's own expectation, then in dollars
    // to see how a currency that does not match is treated.
    void limits()
    {
        QFETCH(int, kind);
        QFETCH(QString, minValue);
        QFETCH(QString, maxValue);
        QFETCH(QString, amount);
        QFETCH(int, rows);
        AlertBook b;
        b.Threshold(b.cash->ID(), TAlertType(kind), kCNY, minValue.toLatin1().constData(), maxValue.toLatin1().constData());
        b.A()->HandleAlertMessage(Msg(TAlertType(kind), b.cash->ID(), kCNY, amount.toLatin1().constData(), Day(2024, 3, 15)));
        QCOMPARE(PoolRows(*b.book).size(), rows);
        // A price in another currency never matches; a balance in another
        // currency is read as the account's own balance (nothing in it yet),
        // which is below any minimum.
        b.A()->HandleAlertMessage(Msg(TAlertType(kind), b.cash->ID(), kUSD, "99999", Day(2024, 3, 15)));
        // For a balance the 99999 dollars are ignored and the account's own 0 is compared. With a
        // minimum of 500 or 2000 that adds one row; with a minimum of 0 there is no lower limit
        // and nothing is added.
        const bool belowMin = kind == alBalance && Amount(minValue.toLatin1().constData()) > Money();
        QCOMPARE(PoolRows(*b.book).size(), rows + (belowMin ? 1 : 0));
        if (belowMin)
            QVERIFY(PoolRows(*b.book).last().contains(QStringLiteral("现金余额为人民币0，已低于最小提醒限额")));
    }

    // On the pause day the request still returns true and its row is stored; just the event for
    // the main window is held back.
    void pauseDayStoresWithoutNotice()
    {
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000");
        b.A()->SetPauseDay(Day(2024, 3, 15));
        QVERIFY(b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15))));
        QCOMPARE(PoolRows(*b.book).size(), 1);
        QVERIFY(b.events.isEmpty());
    }

    // One threshold is moved through three begin dates while now stays at 2024-03-15 09:30.
    // Tomorrow gives neither row nor event, today at 18:00 gives the row alone, and today at
    // midnight gives both.
    void thresholdBeginDate()
    {
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000");
        TAlertItem *t = b.A()->AlertSet()->GetItem(0);
        // Set on the loaded item and not stored, which suffices because the check goes by the item
        // in memory.
        t->SetBeginDate(Day(2024, 3, 16));
        QVERIFY(!b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15))));
        // In force from today, but later in the day than now: stored, not shown.
        t->SetBeginDate(Day(2024, 3, 15, 18, 0));
        QVERIFY(b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15))));
        QVERIFY(b.events.isEmpty());
        t->SetBeginDate(Day(2024, 3, 15));
        QVERIFY(b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15))));
        // Two rows have been raised by now, but the second alone was announced.
        QCOMPARE(b.events.size(), 1);
    }

    // A raised row goes with the poster's rollback, in the loaded pool too.
    void rollbackTakesTheRow()
    {
        AlertBook b;
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000");
        int ticket = 0;
        b.G()->BeginTrans(ticket);
        QVERIFY(b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15))));
        // The row is in the loaded pool before the transaction ends, so the rollback has something
        // to take out of memory as well as out of the table.
        QCOMPARE(b.A()->AlertPool()->Count(), 1);
        b.G()->RollBackTrans(ticket);
        QCOMPARE(b.A()->AlertPool()->Count(), 0);
        QCOMPARE(PoolRows(*b.book).size(), 0);
    }

    // A line on 早午晚餐 is a line of 食品酒水 too: its parent's budget row
    // and month limit are tested as well, each alert once and about the
    // category it names (so a deferral quiets that one).
    void aChildLineAgainstItsParent_data()
    {
        QTest::addColumn<QString>("setup");
        // The setup is a comma-separated list of small commands: "budget food 300" plans 300 for
        // the category in March, "limit meals 10000" sets a month limit, and "ratio 10" sets a
        // threshold of 10% on the budget. In the results, 8 stands for alInex and 9 for alBudget.
        QTest::addColumn<QStringList>("raised"); // kind|text|object
        const QString meals = QString::number(kMeals), food = QString::number(kFood);
        QTest::newRow("the parent's budget row")
            << "budget food 300" << QStringList{"8|食品酒水3月份合计为400，已超过300预算！|" + food};
        QTest::newRow("the parent's month limit")
            << "limit food 300" << QStringList{"8|食品酒水3月份合计为400，已超过最大提醒限额300|" + food};
        QTest::newRow("child and parent rows, each once")
            << "budget meals 200,budget food 300"
            << QStringList{"8|早午晚餐3月份合计为400，已超过200预算！|" + meals,
                           "8|食品酒水3月份合计为400，已超过300预算！|" + food};
        // The budget alert names the budget, which a deferral then quiets.
        QTest::newRow("the budget threshold once for two matching limits")
            << "limit meals 10000,limit food 10000,ratio 10"
            << QStringList{"9|本月预算收支余额-400，已超过预算2024年预算-300的提醒比例10%|88"};
        // The 400 posted stay under 500, so the parent is tested and found in order.
        QTest::newRow("the parent within its budget") << "budget food 500" << QStringList{};
    }
    // Carries out the setup commands, posts one expense of 400 on 早午晚餐 and compares the whole
    // pool, so an alert raised twice fails as surely as one left out.
    void aChildLineAgainstItsParent()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, raised);
        AlertBook b;
        TGlobalObject *g = b.G();
        (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,BudgetYear) VALUES (88,'2024年预算',2024)"));
        for (const QString &item : setup.split(QLatin1Char(','))) {
            const QStringList w = item.split(QLatin1Char(' '));
            // For ratio the second word is a number, not a category; the value computed here is
            // then not used.
            const int category = w.value(1) == QStringLiteral("food") ? kFood : kMeals;
            if (w.at(0) == QStringLiteral("budget"))
                (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,Month3) VALUES (88,:C,:M)"),
                                   QVariantList{category, -w.at(2).toInt()});
            else if (w.at(0) == QStringLiteral("limit"))
                b.Threshold(category, alInex, kCNY, "0", qPrintable(w.at(2)));
            else if (w.at(0) == QStringLiteral("ratio"))
                b.Threshold(88, alBudget, kCNY, "0", qPrintable(w.at(1)), QString(), 1);
        }
        // A percentage needs a planned sum to refer to, so these rows get a budget of 300. The 400
        // spent are well over 10% of it, while the two month limits of 10000 are not reached and
        // add no alert of their own.
        if (setup.contains(QStringLiteral("ratio")))
            (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,Month3) VALUES (88,:C,-300)"),
                               QVariantList{kFood});
        PostExpense(g, b.cash->ID(), "400", Day(2024, 3, 10));
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT AlertType,Detail,ObjectID FROM AlertPool ORDER BY ID")), raised);
    }

    // 本月不提醒 on a category budget alert keeps the month quiet: the
    // deferral goes to the row of the budget of the alert's own year (a
    // record entered late into last year: last year's budget), and the
    // check reads it; next month the budget warns again.
    void aDeferredCategoryBudgetAlert_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("line"); // the first line's day; the next is a day later
        QTest::addColumn<QString>("deferred"); // BudgetID|AlertBeginDate of the rows
        // Budget 88 belongs to the year of the line and 89 to the following one. The deferral
        // moves the begin date of 88 to the first of next month and leaves 89 at the empty date.
        QTest::newRow("this month") << "2024-03-15" << "2024-03-10" << "88|2024-04-01 00:00:00,89|1949-10-01 00:00:00";
        QTest::newRow("late into last year")
            << "2025-01-05" << "2024-12-20" << "88|2025-02-01 00:00:00,89|1949-10-01 00:00:00";
    }
    // Raises a category budget alert, defers it, and posts twice more: once in the same month,
    // which must stay quiet, and once after the clock has passed into the next month, which must
    // warn again.
    void aDeferredCategoryBudgetAlert()
    {
        QFETCH(QString, today);
        QFETCH(QString, line);
        QFETCH(QString, deferred);
        AlertBook b;
        const TDateTime now = *TDateTime::FromSqlText(today + QStringLiteral(" 09:30"));
        // AlertBook pins 2024-03-15; the row's own day replaces it before anything is posted.
        TDateTime::PinNow(now);
        const TDateTime day = *TDateTime::FromSqlText(line);
        const int budgetYear = day.Year();
        (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetYear) VALUES (88,:Y),(89,:Z)"),
                           QVariantList{budgetYear, budgetYear + 1});
        // Both budgets plan 500 for the same category and month, so picking the budget by today's
        // year instead of the line's would show in the deferred rows. The column name, such as
        // Month12, follows the line's month.
        for (int budget : {88, 89})
            (*b.book)->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,AlertBeginDate,Month")
                                   + QString::number(day.Month()) + QStringLiteral(") VALUES (:B,:C,:D,-500)"),
                               QVariantList{budget, kMeals, ToVariant(EmptyDate())});
        PostExpense(b.G(), b.cash->ID(), "600", day);
        QCOMPARE(b.A()->AlertPool()->Count(), 1);
        QVERIFY(b.A()->AlertCanBeDefer(b.A()->AlertPool()->GetItem(0)->ID()));
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("defer"),
                  [&] { QVERIFY(b.A()->DeferAlert(b.A()->AlertPool()->GetItem(0)->ID())); });
        QCOMPARE(Rows(*b.book, QStringLiteral("SELECT BudgetID,AlertBeginDate FROM BudgetItem ORDER BY BudgetID")).join(QLatin1Char(',')),
                 deferred);
        // the same month again: quiet
        PostExpense(b.G(), b.cash->ID(), "50", day.AddDays(1));
        // The month stands at 650 against 500, still over budget, so the silence comes from the
        // deferral and not from the figures.
        QCOMPARE(b.A()->AlertPool()->Count(), 1);
        // from the first day of next month the row warns again
        const TDateTime next = TVtDateTime::StartOfTheMonth(now).AddMonths(1);
        // The first of the month after today, not after the line: in the second row the clock
        // moves from 2025-01-05 to 2025-02-01, while the lines stay in December 2024.
        TDateTime::PinNow(Day(next.Year(), next.Month(), 1, 9, 0));
        PostExpense(b.G(), b.cash->ID(), "10", day.AddDays(2));
        QCOMPARE(b.A()->AlertPool()->Count(), 2);
    }

    // 本月不提醒 on a goal alert raised by a balance change and on a budget
    // alert raised by a category line: the row names the goal or the
    // budget, the deferral quiets it for the rest of the month (nothing at
    // the next posting) and it comes back on the 1st.
    void goalAndBudgetDeferral_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("object");
        QTest::newRow("goal") << int(alGoal) << 77;
        QTest::newRow("budget") << int(alBudget) << 88;
    }
    // Takes one alert through its deferral: raised on 10 March, quiet on the 12th, still quiet
    // after reopening, and back on 1 April. Counting by kind and object also proves that the row
    // names the goal or the budget and not the account or category that led to it.
    void goalAndBudgetDeferral()
    {
        QFETCH(int, kind);
        QFETCH(int, object);
        FakeGoalsAndBudgets fakes;
        fakes.AddGoal(77, QStringLiteral("买车"), "3000");
        fakes.AddBudget(88, QStringLiteral("2024年预算"), 2024, 3, "900", "1000");
        AlertBook b;
        b.Threshold(77, alGoal, kCNY, "0", "150000", QStringLiteral("2024-06-30"));
        // This limit and the 1000000 on the category below lie far above the figures used, so no
        // balance or category alert of their own mixes in.
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000000");
        b.Threshold(88, alBudget, kCNY, "0", "80", QString(), 1);
        b.Threshold(kMeals, alInex, kCNY, "0", "1000000");
        // By its ID: the account object goes with the book when it is reopened.
        const int cashId = b.cash->ID();
        // A goal is reached through a balance request, a budget through a posting, since neither
        // is asked for directly here.
        const auto ask = [&](const TDateTime &day) {
            if (kind == int(alGoal))
                b.A()->HandleAlertMessage(Msg(alBalance, cashId, kCNY, "3000", day));
            else
                PostExpense(b.G(), cashId, "10", day);
        };
        const auto raised = [&] {
            return Count(*b.book, QStringLiteral("SELECT Count(*) FROM AlertPool WHERE AlertType=:K AND ObjectID=:O"),
                         QVariantList{kind, object});
        };
        ask(Day(2024, 3, 10));
        QCOMPARE(raised(), 1);
        const int poolId = NullToInt(b.G()->SqlOneValue(QStringLiteral("SELECT ID FROM AlertPool WHERE AlertType=:K"),
                                                         QVariantList{kind}));
        QVERIFY(b.A()->AlertCanBeDefer(poolId));
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("defer"), [&] { QVERIFY(b.A()->DeferAlert(poolId)); });
        TDateTime::PinNow(Day(2024, 3, 12, 9, 0));
        ask(Day(2024, 3, 12));
        QCOMPARE(raised(), 1);
        // Reopening drops the loaded objects, so the silence that follows must come from a
        // deferral that was stored.
        b.Reopen();
        ask(Day(2024, 3, 31));
        QCOMPARE(raised(), 1);
        TDateTime::PinNow(Day(2024, 4, 1, 9, 0));
        // The clock is in April, but the line stays in March. The deferral ends by today's date,
        // and the fake budget has figures for month 3 alone, so an April line would have nothing
        // to exceed.
        ask(Day(2024, 3, 31));
        QCOMPARE(raised(), 2);
    }

    // A goal set with no balance limit on its accounts is checked on its
    // date: nothing before, one alert that day however often the book is
    // opened, nothing after, also when one session runs over the days
    // (past midnight); none when the goal is reached or the switch is off.
    void goalAlertOnItsDate_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("reopened"); // each day, or the book left open over the days
        QTest::addColumn<QString>("days");  // the days an alert came
        QTest::newRow("short of the goal") << "3000" << true << true << "06-30";
        QTest::newRow("short of the goal, one session") << "3000" << true << false << "06-30";
        QTest::newRow("goal reached") << "150000" << true << true << "";
        QTest::newRow("switch off") << "3000" << false << true << "";
    }
    // Runs through four days around the goal's date and notes on which of them the pool grew. In
    // the reopened rows the book is opened at 09:00 each day; otherwise a single session is asked
    // ten minutes before and ten minutes after each midnight.
    void goalAlertOnItsDate()
    {
        QFETCH(QString, balance);
        QFETCH(bool, on);
        QFETCH(bool, reopened);
        QFETCH(QString, days);
        FakeGoalsAndBudgets fakes;
        fakes.AddGoal(77, QStringLiteral("买车"), balance.toLatin1().constData());
        AlertBook b;
        b.Threshold(77, alGoal, kCNY, "0", "150000", QStringLiteral("2024-06-30"));
        b.Switch(alGoal, on);
        QStringList seen;
        for (const TDateTime &day : {Day(2024, 3, 10), Day(2024, 6, 29), Day(2024, 6, 30), Day(2024, 7, 1)}) {
            // Just before and just after the day's midnight in one session.
            if (!reopened) {
                // Ten minutes before the day begins, so still the day before. An alert that came
                // too early here would be in the pool before the count below is taken and would be
                // missing from the days seen.
                TDateTime::PinNow(day.AddMSecs(-10 * 60 * 1000));
                b.A()->AlertGoalDates();
            }
            TDateTime::PinNow(day.AddMSecs((reopened ? 9 * 3600 : 10 * 60) * 1000));
            if (reopened)
                b.Reopen();
            const int before = b.A()->AlertPool()->Count();
            b.A()->AlertGoalDates();
            b.A()->AlertGoalDates(); // a second opening the same day
            // Notes the day without its year and the number of new rows, for example 06-30x1; two
            // calls that each raised an alert would give x2.
            if (b.A()->AlertPool()->Count() > before)
                seen << day.ToDateText().mid(5) + QStringLiteral("x") + QString::number(b.A()->AlertPool()->Count() - before);
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), days.isEmpty() ? QString() : days + QStringLiteral("x1"));
        // Looks at the whole pool, including what the calls before midnight may have raised, and
        // allows exactly one row, for goal 77.
        if (!days.isEmpty())
            QCOMPARE(Rows(*b.book, QStringLiteral("SELECT AlertType,ObjectID FROM AlertPool")),
                     QStringList{QStringLiteral("%1|77").arg(int(alGoal))});
    }

    // A goal's reminder comes at the first opening on or after its date,
    // once, however many days the book stayed shut; an ended goal reminds of
    // nothing, on its date, later, or when a balance changes before it.
    void goalAlertAtTheFirstOpeningFromItsDate_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QList<QDate>>("openings");
        QTest::addColumn<QString>("days"); // the openings an alert came at
        // The goal's date, 31 August, falls between the first two openings. The alert is expected
        // on 3 September, and the openings on the 10th and in October must not repeat it.
        const QList<QDate> late{QDate(2024, 8, 28), QDate(2024, 9, 3), QDate(2024, 9, 10), QDate(2024, 10, 1)};
        const QList<QDate> onTheDay{QDate(2024, 8, 28), QDate(2024, 8, 31), QDate(2024, 9, 3)};
        QTest::newRow("opened after its date") << false << late << "09-03x1";
        QTest::newRow("opened on its date") << false << onTheDay << "08-31x1";
        QTest::newRow("ended, opened on its date") << true << onTheDay << "";
        QTest::newRow("ended, opened after its date") << true << late << "";
    }
    // Opens the book on each listed day, asks for the goal dates twice, and notes the days on
    // which the pool grew. For an ended goal a balance request is sent in between, so that way to
    // the alert is covered too.
    void goalAlertAtTheFirstOpeningFromItsDate()
    {
        QFETCH(bool, ended);
        QFETCH(QList<QDate>, openings);
        QFETCH(QString, days);
        FakeGoalsAndBudgets fakes;
        fakes.AddGoal(77, QStringLiteral("买车"), "3000", ended);
        AlertBook b;
        b.Threshold(77, alGoal, kCNY, "0", "150000", QStringLiteral("2024-08-31"));
        b.Switch(alGoal, true);
        QStringList seen;
        // Reopening loads the accounts anew: keep the ID, not the item.
        const int cashId = b.cash->ID();
        for (const QDate &date : std::as_const(openings)) {
            const TDateTime day = Day(date.year(), date.month(), date.day());
            TDateTime::PinNow(day.AddMSecs(9 * 3600 * 1000));
            b.Reopen();
            const int before = b.A()->AlertPool()->Count();
            b.A()->AlertGoalDates();
            // An ended goal is not asked by a balance change either.
            if (ended)
                b.A()->HandleAlertMessage(Msg(alBalance, cashId, kCNY, "3000", day));
            b.A()->AlertGoalDates(); // a second opening the same day
            if (b.A()->AlertPool()->Count() > before)
                seen << day.ToDateText().mid(5) + QStringLiteral("x") + QString::number(b.A()->AlertPool()->Count() - before);
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), days);
    }

    // The new-alert count is the list: rows past their keep date, which the
    // list purges as it opens, are not counted; a row kept to today is.
    void theCountLeavesOutExpiredRows()
    {
        AlertBook b;
        (*b.book)->ExecSql(QStringLiteral("INSERT INTO AlertPool (ID,AlertType,UserKnown,KeepToDate) VALUES "
                                          "(1,2,0,'2024-03-14 00:00:00'),(2,2,0,'2024-03-15 00:00:00'),"
                                          "(3,2,0,'2024-04-01 00:00:00'),(4,2,1,'2024-04-01 00:00:00')"));
        QCOMPARE(b.A()->AlertPool()->UserUnkownCount(), 2);
        TDateTime::PinNow(Day(2024, 3, 16, 9, 0));
        QCOMPARE(b.A()->AlertPool()->UserUnkownCount(), 1);
        TDateTime::PinNow(Day(2024, 4, 2, 9, 0));
        QCOMPARE(b.A()->AlertPool()->UserUnkownCount(), 0);
    }

    // Goals and budgets: missing figures and unreadable dates raise nothing.
    void goalAndBudgetEdges()
    {
        FakeGoalsAndBudgets fakes;
        fakes.AddGoal(77, QStringLiteral("买房"), "3000");
        fakes.AddBudget(88, QStringLiteral("预算"), 2024, 3, "900", "0");
        AlertBook b;
        b.Threshold(77, alGoal, kCNY, "0", "5000", QString());        // no date
        b.Threshold(78, alGoal, kCNY, "0", "5000", QStringLiteral("2024-12-31")); // no such goal
        b.Threshold(79, alGoal, kCNY, "0", "5000", QStringLiteral("2024-03-14")); // date passed
        b.Threshold(88, alBudget, kCNY, "0", "80", QString(), 1);    // month without a budget
        for (int id : {77, 78, 79})
            QVERIFY(!b.A()->HandleAlertMessage(Msg(alGoal, id, kCNY, "0", Day(2024, 3, 15))));
        // The month is planned at 0, and although 900 are spent there is no share to measure them
        // by, so nothing is raised.
        QVERIFY(!b.A()->HandleAlertMessage(Msg(alBudget, 88, kCNY, "0", Day(2024, 3, 10))));
        // Nothing registered: nothing raised, nothing fails.
    }

    // Without the fakes the book has no goal 77, though a threshold for it exists. The balance
    // request must still raise its own alert and pass over the goal, and a small posting must get
    // through the category and budget checks without a new row.
    void withoutGoalAndBudgetLists()
    {
        AlertBook b;
        b.Threshold(77, alGoal, kCNY, "0", "5000", QStringLiteral("2024-12-31"));
        b.Threshold(b.cash->ID(), alBalance, kCNY, "0", "1000");
        b.Threshold(kMeals, alInex, kCNY, "0", "100000");
        QVERIFY(b.A()->HandleAlertMessage(Msg(alBalance, b.cash->ID(), kCNY, "1500", Day(2024, 3, 15))));
        QCOMPARE(b.Kinds(), QStringList{QStringLiteral("alBalance")});
        PostExpense(b.G(), b.cash->ID(), "10", Day(2024, 3, 10));
        QCOMPARE(b.Kinds().size(), 1);
    }
};

// Thresholds on the fixture book (today 2015-01-15), crossed by lines in
// another currency than the one they are kept in.
class TestAlertsOnFixture : public QObject
{
    Q_OBJECT
    std::unique_ptr<FixtureSource> fixture;

    // The alert texts in the order they were raised, read from the table so that stored rows are
    // compared.
    static QStringList Details(FixtureCopy &book)
    {
        return Rows(*book.G(), QStringLiteral("SELECT Detail FROM AlertPool ORDER BY ID"));
    }

private slots:
    // The layers are registered first, because the source book is built and closed again while
    // FixtureSource is constructed. Each test then opens a copy, so its changes stay out of the
    // others.
    void initTestCase()
    {
        RegisterLayers();
        fixture = std::make_unique<FixtureSource>();
    }
    void cleanupTestCase() { fixture.reset(); }

    // A dollar meal from 外汇 (kept in 人民币, holding USD 350 at 7.0): the
    // category's month total in the base currency passes its limit, and the
    // account's value in its own currency falls below its minimum.
    void aDollarLineCrossesBaseThresholds()
    {
        FixtureCopy book(fixture->File());
        const int forex = book.Acct(QStringLiteral("外汇"));
        const int usd = NullToInt(book->SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeCurrency WHERE StandardCode='USD'")));
        TAlertMaster *alerts = Alerts(book.G());
        // Money() is zero and leaves that side without a limit: the category has a maximum alone,
        // the account below a minimum alone.
        alerts->AddAlertItem(kMeals, alInex, kCNY, Money(), Amount("500"), QString(), 0, QString());
        alerts->AddAlertItem(forex, alBalance, kCNY, Amount("2400"), Money(), QString(), 0, QString());
        TExpenseTransact t(book.G());
        t.SetTranDate(Day(2015, 1, 12));
        t.SetAcctIDA(forex);
        t.SetCurrIDA(usd);
        t.SetCategoryID(kMeals);
        t.SetCreditA(Amount("100"));
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("meal"), [&] { QVERIFY(t.Add()); });
        // The balance alert comes before the category alert. Both texts give the converted sums,
        // 1750 and 700, and not the dollar amounts.
        QCOMPARE(Details(book), (QStringList{QStringLiteral("外汇余额为人民币1750，已低于最小提醒限额2400"),
                                             QStringLiteral("早午晚餐1月份合计为700，已超过最大提醒限额500")}));
        // A line in the base currency adds to the same total.
        PostExpense(book.G(), book.Acct(QStringLiteral("现金")), "10", Day(2015, 1, 13));
        // The second posting raises the category alert anew, with 700 from the dollar line and 10
        // from this one.
        QCOMPARE(Details(book).last(), QStringLiteral("早午晚餐1月份合计为710，已超过最大提醒限额500"));
    }

    // A holding account's minimum compares the value of what it holds, as
    // the account list shows it, not the money of the trade.
    void aHoldingAccountsValue()
    {
        FixtureCopy book(fixture->File());
        const int stocks = book.Acct(QStringLiteral("股票"));
        TAcctBasicItem *acct = AcctList(*book.G())->FindItemID(stocks);
        const Money before = acct->Balance(); // 50 units of 600001
        QVERIFY(before > Money());
        const Money minimum = before * Money(4) / Money(5); // the value of 40 units
        TAlertMaster *alerts = Alerts(book.G());
        alerts->AddAlertItem(stocks, alBalance, kCNY, minimum, Money(), QString(), 0, QString());
        const int stock = NullToInt(book->SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE StandardCode='600001'")));
        // Selling at the price the holding is valued at keeps the value in proportion to the
        // units, so the balance after each sale can be worked out exactly.
        const Money price = before / Money(50);
        // Sells units of the stock and moves the proceeds to 证券资金: the same amount leaves the one
        // side and arrives on the other. If the transaction's rules refuse it, the test fails with
        // their message.
        auto sell = [&](const char *units) {
            std::unique_ptr<TTransact> t = CreateTransact(ttSecuSell, book.G());
            t->SetTranDate(Day(2015, 1, 12));
            t->SetAcctIDA(stocks);
            t->SetAcctIDB(book.Acct(QStringLiteral("证券资金")));
            t->SetObjeIDA(stock);
            t->SetQuantity(Amount(units));
            t->SetPrice(price);
            const Money amount = price * Amount(units);
            t->SetCreditA(amount);
            t->SetDebitB(amount);
            VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("sell"), [&] { QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg())); });
        };
        sell("5"); // 45 units: still above
        // The money of this sale, 5 units' worth, is far below the minimum of 40 units' worth. An
        // alert here would mean that the trade was compared and not what the account still holds.
        QCOMPARE(Details(book), QStringList());
        sell("15"); // 30 units
        // The account object fetched at the start shows the new value of 30 units, and the alert
        // text must quote the same sum.
        QCOMPARE(acct->Balance(), price * Money(30));
        QCOMPARE(Details(book), QStringList{QStringLiteral("股票余额为人民币%1，已低于最小提醒限额%2")
                                                .arg(AlertNumberText(price * Money(30)), AlertNumberText(minimum))});
    }
};

VT_TEST_CLASS(TestAlertSettings)
VT_TEST_CLASS(TestAlertHandling)
VT_TEST_CLASS(TestAlertsOnFixture)
#include "tst_alert.moc"
