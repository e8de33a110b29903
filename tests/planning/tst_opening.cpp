// What opening a book does with the planning layer registered: due plans are
// entered, their alerts reach the book's event, and deleting an account takes
// its thresholds and plans with it.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtBook.h"
#include "VtProgram.h"
#include "VtSettings.h"

using namespace plantest;

class TestBookOpening : public QObject
{
    Q_OBJECT
    // A home of the class's own: the book object writes the settings and
    // the data folder there.
    THomeRedirect home;

private slots:
    void initTestCase()
    {
        RegisterLayers();
        if (const QString why = home.Redirect(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanupTestCase()
    {
        home.Restore();
        TDateTime::PinNow(std::nullopt);
    }

    // A reminder plan due at opening raises its alert, which reaches the
    // book's event with its pool ID; an auto-post plan is caught up.
    void openingEntersPlansAndForwardsAlerts()
    {
        TDateTime::PinNow(Day(2024, 1, 20, 9, 0));
        const QString path = home.Path() + QStringLiteral("/book.vtb");
        int remindId = 0, postId = 0;
        {
            VtTestBook setup;
            TAcctBasicItem *cash = NewAccount(setup, 10, QStringLiteral("现金"));
            TScheduleItem *remind = NewPlan(setup.Global(), QStringLiteral("交房租"), cash->ID(), Day(2024, 1, 15), 0);
            TScheduleItem *post = NewPlan(setup.Global(), QStringLiteral("午餐"), cash->ID(), Day(2024, 1, 15), 1);
            Store(setup.Global(), remind);
            Store(setup.Global(), post);
            remindId = remind->ID();
            postId = post->ID();
            QFile::remove(path);
            QVERIFY(QFile::copy(setup.Path(), path));
        }
        TDateTime::PinNow(Day(2024, 3, 2, 9, 0));
        TVtProgram program;
        SetVtProgramObject(&program);
        TVtBook book;
        QList<QPair<int, int>> seen;
        book.SetOnAlert([&](TPersistent *sender, TAlertType type, int poolId) {
            QCOMPARE(sender, static_cast<TPersistent *>(&book));
            seen.append({int(type), poolId});
        });
        QVERIFY(book.OpenBook(path));
        TGlobalObject *g = VtGlobalObject();
        QCOMPARE(NullToInt(g->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE PlanID=:P"), QVariantList{postId})), 2);
        const int poolId = NullToInt(g->SqlOneValue(QStringLiteral("SELECT ID FROM AlertPool WHERE AlertType=0 AND ObjectID=:P"),
                                                    QVariantList{remindId}));
        QVERIFY(poolId > 0);
        QVERIFY(seen.contains(qMakePair(int(alPlan), poolId)));
        book.CloseBook(false);
        SetVtProgramObject(nullptr);
    }

    // A book left open over midnight lives in the new day: the new day's
    // automatic entries are made, its plan reminders and card reminder
    // raised, and a rolling date protection counts back from it; once a
    // day, whatever the clock does after. A new record proposes the new day
    // until a date has been entered.
    void aBookLeftOpenLivesInTheNewDay()
    {
        TDateTime::PinNow(Day(2015, 1, 31, 23, 50));
        const QString path = home.Path() + QStringLiteral("/night.vtb");
        int dailyId = 0, remindId = 0, cardId = 0;
        {
            VtTestBook setup;
            TAcctBasicItem *cash = NewAccount(setup, 10, QStringLiteral("现金"));
            TScheduleItem *daily = NewPlan(setup.Global(), QStringLiteral("早餐"), cash->ID(), Day(2015, 1, 30), 1, "8");
            daily->SetFreqUnit(pruDay);
            TScheduleItem *remind = NewPlan(setup.Global(), QStringLiteral("交房租"), cash->ID(), Day(2015, 1, 31), 0);
            remind->SetFreqUnit(pruDay);
            Store(setup.Global(), daily);
            Store(setup.Global(), remind);
            dailyId = daily->ID();
            remindId = remind->ID();
            // Bill drawn on 01-20, due 20 days later on 02-09; reminded from
            // ten days before.
            auto *card = static_cast<TAcctCardItem *>(NewAccount(setup, 50, QStringLiteral("信用卡")));
            QVERIFY(card->SetBillDay(20));
            QVERIFY(card->SetPayIsDefer(true));
            QVERIFY(card->SetPayLoanDay(20));
            cardId = card->ID();
            PostExpense(setup.Global(), cardId, "500", Day(2015, 1, 10));
            Alerts(setup.Global())->AddAlertItem(cardId, alOverDraft, kCNY, Money(), Amount("10"), QString(), 0, QString());
            // The last 30 days are protected.
            setup->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=30 WHERE ParamName='TRANPROTECT'"));
            QFile::remove(path);
            QVERIFY(QFile::copy(setup.Path(), path));
        }
        TVtProgram program;
        SetVtProgramObject(&program);
        TVtBook book;
        QList<int> alerted;
        book.SetOnAlert([&](TPersistent *, TAlertType type, int) { alerted << int(type); });
        QVERIFY(book.OpenBook(path));
        TGlobalObject *g = VtGlobalObject();
        auto entered = [&] {
            QStringList dates;
            auto q = g->OpenSql(QStringLiteral("SELECT substr(TranDate,6,5) FROM TranRecord WHERE PlanID=:P ORDER BY TranDate"),
                                QVariantList{dailyId});
            for (q->First(); !q->Eof(); q->Next())
                dates << q->Fields(0).AsString();
            g->CloseSql(q);
            return dates.join(QLatin1Char(' '));
        };
        auto reminders = [&](TAlertType type, int objectId) {
            return NullToInt(g->SqlOneValue(QStringLiteral("SELECT Count(*) FROM AlertPool WHERE AlertType=:T AND ObjectID=:P"),
                                            QVariantList{int(type), objectId}));
        };
        auto check = [&](const char *dates, int planReminders, int cardReminders) {
            QCOMPARE(entered(), QString::fromLatin1(dates));
            QCOMPARE(reminders(alPlan, remindId), planReminders);
            QCOMPARE(reminders(alOverDraft, cardId), cardReminders);
        };
        check("01-31", 0, 1);
        QCOMPARE(book.TranProtectDate().DateOnly(), Day(2015, 1, 1));
        QCOMPARE(g->PreviousRecordDate(), Day(2015, 1, 31));
        QVERIFY(!book.FollowToday());

        TDateTime::PinNow(Day(2015, 2, 1, 0, 10));
        alerted.clear();
        QVERIFY(book.FollowToday());
        QCOMPARE(book.BookDay(), Day(2015, 2, 1));
        check("01-31 02-01", 1, 2);
        QVERIFY(alerted.contains(int(alPlan)));
        QVERIFY(alerted.contains(int(alOverDraft)));
        QCOMPARE(book.TranProtectDate().DateOnly(), Day(2015, 1, 2));
        QCOMPARE(g->PreviousRecordDate(), Day(2015, 2, 1));

        // The same day again, and the clock set back and put right: each
        // day's work was done once.
        TDateTime::PinNow(Day(2015, 2, 1, 9, 0));
        QVERIFY(!book.FollowToday());
        TDateTime::PinNow(Day(2015, 1, 31, 0, 20));
        QVERIFY(!book.FollowToday());
        TDateTime::PinNow(Day(2015, 2, 1, 0, 30));
        QVERIFY(!book.FollowToday());
        check("01-31 02-01", 1, 2);

        // Two days on at once: both occurrences, oldest first. Once a date
        // has been entered, a new record proposes it, whatever the day.
        g->SetPreviousRecordDate(Day(2015, 1, 20));
        TDateTime::PinNow(Day(2015, 2, 3, 7, 0));
        QVERIFY(book.FollowToday());
        check("01-31 02-01 02-02 02-03", 2, 3);
        QCOMPARE(g->PreviousRecordDate(), Day(2015, 1, 20));

        book.CloseBook(false);
        TDateTime::PinNow(Day(2015, 2, 4, 7, 0));
        QVERIFY(!book.FollowToday());
        SetVtProgramObject(nullptr);
    }

    void deletingAnAccountCleansPlanning()
    {
        TDateTime::PinNow(Day(2024, 1, 20, 9, 0));
        VtTestBook b;
        StandInLaterTables(b);
        TAcctBasicItem *card = NewAccount(b, 50, QStringLiteral("信用卡"));
        TAcctBasicItem *cash = NewAccount(b, 10, QStringLiteral("现金"));
        TAlertMaster *alerts = Alerts(b.Global());
        alerts->AddAlertItem(card->ID(), alBalance, kCNY, Amount("-5000"), Money(), QString(), 0, QString());
        alerts->AddAlertItem(card->ID(), alOverDraft, kCNY, Money(), Amount("5"), QString(), 0, QString());
        alerts->AddAlertItem(cash->ID(), alBalance, kCNY, Amount("100"), Money(), QString(), 0, QString());
        TScheduleItem *onA = NewPlan(b.Global(), QStringLiteral("刷卡"), card->ID(), Day(2024, 1, 15), 0);
        TScheduleItem *onB = NewPlan(b.Global(), QStringLiteral("还款"), cash->ID(), Day(2024, 1, 15), 0);
        onB->PlanRecord()->SetTranType(ttTransfer);
        onB->PlanRecord()->SetAcctIDB(card->ID());
        TScheduleItem *other = NewPlan(b.Global(), QStringLiteral("午餐"), cash->ID(), Day(2024, 1, 15), 0);
        Store(b.Global(), onA);
        Store(b.Global(), onB);
        Store(b.Global(), other);
        const int otherId = other->ID();
        // A deletion that fails keeps everything, in the book and in memory.
        b->ExecSql(QStringLiteral("CREATE TRIGGER NoDelete BEFORE DELETE ON AcctBasic BEGIN "
                                      "SELECT RAISE(ABORT,'删除失败'); END"));
        QVERIFY_THROWS_EXCEPTION(EVtError, card->Delete());
        QCOMPARE(alerts->AlertSet()->Count(), 3);
        QCOMPARE(Plans(b.Global())->Count(), 3);
        QCOMPARE(Count(b, QStringLiteral("SELECT Count(*) FROM AlertSetItem")), 3);
        QCOMPARE(Count(b, QStringLiteral("SELECT Count(*) FROM PlanList")), 3);
        b->ExecSql(QStringLiteral("DROP TRIGGER NoDelete"));
        card->Delete();
        QCOMPARE(Rows(b, QStringLiteral("SELECT ObjectID FROM AlertSetItem")), QStringList{QString::number(cash->ID())});
        QCOMPARE(alerts->AlertSet()->Count(), 1);
        QCOMPARE(Rows(b, QStringLiteral("SELECT PlanID FROM PlanList")), QStringList{QString::number(otherId)});
        QCOMPARE(Plans(b.Global())->Count(), 1);
        QCOMPARE(Plans(b.Global())->GetItem(0)->ID(), otherId);
    }

    // A plan names an account on either side of its template, among the
    // accounts of a multi-account template or as the account it was made
    // for; the plan goes with the account in every case, also when the list
    // was read back from the book.
    void deletingAnAccountCleansEveryPlanNamingIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("reopen");
        for (const bool reopen : {false, true}) {
            const char *when = reopen ? ", read back" : "";
            for (const char *how : {"side A", "side B", "multi-account list", "plan's own account"})
                QTest::newRow(qPrintable(QString::fromLatin1(how) + QLatin1String(when))) << QString::fromLatin1(how) << reopen;
        }
    }
    void deletingAnAccountCleansEveryPlanNamingIt()
    {
        QFETCH(QString, how);
        QFETCH(bool, reopen);
        TDateTime::PinNow(Day(2024, 1, 20, 9, 0));
        VtTestBook b;
        StandInLaterTables(b);
        const int victimId = NewAccount(b, 11, QStringLiteral("工资卡"))->ID();
        const int cashId = NewAccount(b, 10, QStringLiteral("现金"))->ID();
        const int bankId = NewAccount(b, 11, QStringLiteral("存折"))->ID();
        TScheduleItem *plan = NewPlan(b.Global(), QStringLiteral("房租"), how == QLatin1String("side A") ? victimId : cashId,
                                      Day(2024, 3, 15), 0);
        TTransact *t = plan->PlanRecord();
        if (how == QLatin1String("side B")) {
            t->SetTranType(ttTransfer);
            t->SetAcctIDB(victimId);
        } else if (how == QLatin1String("multi-account list")) {
            t->SetRecordAttr(raMultiMaster);
            t->AcctList = QStringList{QString::number(bankId), QString::number(victimId)};
            t->AmountList = QStringList{QStringLiteral("40"), QStringLiteral("60")};
        } else if (how == QLatin1String("plan's own account")) {
            plan->SetAcctID(victimId);
        }
        TScheduleItem *other = NewPlan(b.Global(), QStringLiteral("午餐"), cashId, Day(2024, 3, 15), 0);
        Store(b.Global(), plan);
        Store(b.Global(), other);
        const int otherId = other->ID();
        if (reopen)
            b.Reopen();
        TAccount *accounts = AcctList(*b.Global());
        static_cast<TAcctBasicItem *>(accounts->FindItemID(victimId))->Delete();
        QCOMPARE(Rows(b, QStringLiteral("SELECT PlanID FROM PlanList")), QStringList{QString::number(otherId)});
        QCOMPARE(Rows(b, QStringLiteral("SELECT ID FROM PlanRecord")), QStringList{QString::number(otherId)});
        QCOMPARE(Count(b, QStringLiteral("SELECT Count(*) FROM PlanRecordCash")), 0);
        QCOMPARE(Plans(b.Global())->Count(), 1);
        QCOMPARE(Plans(b.Global())->GetItem(0)->ID(), otherId);
    }

    // A book made before the budget, goal and family-plan tables gets them
    // (with their seed rows and indexes) when it is opened; a table it has
    // keeps what the user stored; the figures it already holds are untouched.
    void olderBookGetsMissingTables()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        const int cashId = cash->ID();
        AddLine(book, {cashId, Day(2024, 3, 1), Amount("42"), Money()});
        const int objects = NullToInt(book->SqlOneValue(QStringLiteral("SELECT Count(*) FROM sqlite_master")));
        for (const char *table : {"GoalList", "GoalItem", "CFPParam", "BudgetItem"})
            book->ExecSql(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));
        book.Close();
        book.Open();
        QVERIFY(VtUpgradeBook(*book.Global()));
        const auto count = [&](const QString &sql) { return NullToInt(book->SqlOneValue(sql)); };
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM sqlite_master")), objects);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE name IN "
                                      "('GoalList','GoalItem','CFPParam','BudgetItem','BudgetItemBudget')")),
                 5);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM CFPParam")), 7);
        QCOMPARE(AcctList(*book.Global())->FindItemID(cashId)->Balance(), Amount("42"));
        // The seed rows are written once: an edited parameter stays edited.
        book->ExecSql(QStringLiteral("UPDATE CFPParam SET ParamValue=5 WHERE ParamName='INFLATION'"));
        book.Close();
        book.Open();
        QVERIFY(VtUpgradeBook(*book.Global()));
        QCOMPARE(count(QStringLiteral("SELECT ParamValue FROM CFPParam WHERE ParamName='INFLATION'")), 5);
        QCOMPARE(count(QStringLiteral("SELECT Count(*) FROM CFPParam")), 7);
    }
};

VT_TEST_CLASS(TestBookOpening)
#include "tst_opening.moc"
