// Plans in the book: storing, skipping, stopping, and the catch-up entry of
// due occurrences.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtBook.h"

using namespace plantest;
using vttest::TRecordingMessages;

class TestSchedule : public QObject
{
    Q_OBJECT
    std::unique_ptr<VtTestBook> book;
    int cashId = 0; // the account objects go with a reopened book; their IDs stay

    TGlobalObject *G() const { return book->Global(); }
    void Reopen() { book->Reopen(); }
    void CatchUp() { Plans(G())->AutoExecuteAll(); }
    int TranCount() { return Count(*book, QStringLiteral("SELECT Count(*) FROM TranRecord")); }

private slots:
    void initTestCase() { RegisterLayers(); }
    void init()
    {
        TDateTime::PinNow(Day(2024, 1, 20, 9, 30));
        book = std::make_unique<VtTestBook>();
        cashId = NewAccount(*book, 10, QStringLiteral("现金"))->ID();
    }
    void cleanup()
    {
        book.reset();
        TDateTime::PinNow(std::nullopt);
    }

    void newPlanDefaults()
    {
        TScheduleItem *plan = Plans(G())->Add<TScheduleItem>();
        plan->PlanRecord()->SetTranType(ttNone);
        Store(G(), plan);
        QVERIFY(plan->ID() > 0);
        QCOMPARE(plan->PlanRecord()->PlanID(), plan->ID());
        QCOMPARE(plan->FreqUnit(), pruMonth);
        QCOMPARE(plan->BeginDate().ToDateText(), QStringLiteral("2024-01-21"));
        QCOMPARE(plan->NextDate().ToDateText(), QStringLiteral("2024-02-01"));
        QCOMPARE(plan->EndDate(), MaxDate());
        QCOMPARE(plan->Sender(), QStringLiteral("SYS"));
        QCOMPARE(Rows(*book, QStringLiteral("SELECT PlanName,FreqUnit,ExecWay,Sender,substr(NextDate,1,10),"
                                            "substr(EndDate,1,10),substr(AlertBeginDate,1,10) FROM PlanList")),
                 QStringList{QStringLiteral("|4|0|SYS|2024-02-01|2999-12-31|1949-10-01")});
    }

    // A stored plan reads back whole, multi-account lists included.
    void loadFromDb()
    {
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("房租"), cashId, Day(2024, 1, 25), 0, "1234.5");
        plan->PlanRecord()->SetRecordAttr(raMultiMaster);
        plan->PlanRecord()->AcctList = QStringList{QStringLiteral("101"), QStringLiteral("102")};
        plan->PlanRecord()->AmountList = QStringList{QStringLiteral("1"), QStringLiteral("2.5")};
        plan->PlanRecord()->SetPayee(QStringLiteral("房东"));
        plan->PlanRecord()->SetComment(QStringLiteral("每月"));
        plan->SetComment(QStringLiteral("提醒"));
        plan->SetFreqParam1(QStringLiteral("5"));
        Store(G(), plan);
        const int id = plan->ID();
        Reopen();
        auto *loaded = static_cast<TScheduleItem *>(Plans(G())->FindItemID(id));
        QVERIFY(loaded);
        QCOMPARE(loaded->Name(), QStringLiteral("房租"));
        QCOMPARE(loaded->FreqParam1(), QStringLiteral("5"));
        QCOMPARE(loaded->NextDate().ToDateText(), QStringLiteral("2024-02-05"));
        QCOMPARE(loaded->Comment(), QStringLiteral("提醒"));
        const TTransact *t = loaded->PlanRecord();
        QCOMPARE(t->TranType(), ttExpense);
        QCOMPARE(t->AcctIDA(), cashId);
        QCOMPARE(t->CreditA(), Amount("1234.5"));
        QCOMPARE(t->Payee(), QStringLiteral("房东"));
        QCOMPARE(t->Comment(), QStringLiteral("每月"));
        QCOMPARE(t->PlanID(), id);
        QCOMPARE(t->AcctList, (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
        QCOMPARE(t->AmountList, (QStringList{QStringLiteral("1"), QStringLiteral("2.5")}));
        // A plan row without its template is not loaded.
        (*book)->ExecSql(QStringLiteral("DELETE FROM PlanRecord"));
        Reopen();
        QCOMPARE(Plans(G())->Count(), 0);
    }

    // The registers read plans through the planning base only: a stored plan
    // is found there with its account, dates and template.
    void plansReachTheRegistersThroughTheBase()
    {
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("房租"), cashId, Day(2024, 1, 25), 0, "1234.5");
        plan->SetAcctID(cashId);
        Store(G(), plan);
        TScheduleBase *plans = Plans(G());
        TScheduleItemBase *seen = plans->FindPlan(plan->ID());
        QCOMPARE(seen, static_cast<TScheduleItemBase *>(plan));
        QCOMPARE(seen->AcctID(), cashId);
        QCOMPARE(seen->NextDate().ToDateText(), plan->NextDate().ToDateText());
        QCOMPARE(seen->PlanRecord()->AcctIDA(), cashId);
        QVERIFY(!plans->FindPlan(plan->ID() + 1000));
    }

    // Adding a plan whose first occurrence is past enters one occurrence at
    // once; the rest wait for the next opening.
    void addEntersOneAtOnce()
    {
        TDateTime::PinNow(Day(2024, 4, 20, 9, 0));
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        QCOMPARE(EnteredDates(*book, plan->ID()), QStringList{QStringLiteral("2024-02-01")});
        QCOMPARE(PlanDates(*book, plan->ID()), QStringLiteral("2024-02-01|2024-03-01|0"));
    }

    void catchUpAtOpening()
    {
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        const int id = plan->ID();
        QCOMPARE(TranCount(), 0);
        TDateTime::PinNow(Day(2024, 4, 20, 9, 0));
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id),
                 (QStringList{QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01")}));
        QCOMPARE(PlanDates(*book, id), QStringLiteral("2024-04-01|2024-05-01|0"));
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE AcctID=:A"), QVariantList{cashId}), 3);
        // A second opening the same day enters nothing more.
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id).size(), 3);
    }

    // A template the ledger refuses writes nothing and stays due; the
    // opening message names the plan with the rule's message, once, and the
    // other plans go on. A plan into a closed account is stopped instead.
    void refusedTemplateStaysDue_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("dates"); // the plan's LastDate|NextDate|EndFlag after
        const QString due = QStringLiteral("1949-10-01|2024-02-01|0");
        QTest::newRow("no category") << "category" << QStringLiteral("计划“无类别”未能自动记账：收支类型必须设置") << due;
        QTest::newRow("date protected") << "protected" << QStringLiteral("计划“无类别”未能自动记账：数据受日期保护不能修改")
                                        << due;
        // A closed account is an end, not a refusal to try again: the plan
        // stops, told once.
        QTest::newRow("account closed")
            << "closed" << QStringLiteral("计划“无类别”已暂停：账户“现金”已注销\n账户恢复后，可在计划中继续执行。")
            << QStringLiteral("1949-10-01|2024-02-01|1");
    }
    void refusedTemplateStaysDue()
    {
        QFETCH(QString, cause);
        QFETCH(QString, told);
        QFETCH(QString, dates);
        const bool protectedDate = cause == QLatin1String("protected");
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("无类别"), cashId, Day(2024, 1, 15));
        if (cause == QLatin1String("category"))
            plan->PlanRecord()->SetCategoryID(0);
        Store(G(), plan);
        if (cause == QLatin1String("closed")) {
            // Another account of the same kind pays the other plan.
            const int walletId = NewAccount(*book, 10, QStringLiteral("钱包"))->ID();
            TAcctBasicItem *cash = AcctList(*G())->FindItemID(cashId);
            QVERIFY(cash->SetWriteOff(true));
            cashId = walletId;
        }
        const int id = plan->ID();
        // Its first occurrence falls after the protection date.
        TScheduleItem *other = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 3, 15));
        Store(G(), other);
        const int otherId = other->ID();
        TDateTime::PinNow(Day(2024, 4, 20, 9, 0));
        Reopen();
        TVtBook protection;
        protection.SetTranProtected(true);
        protection.SetTranProtectDate(Day(2024, 3, 1));
        if (protectedDate)
            SetVtBookObject(&protection);
        TRecordingMessages messages;
        CatchUp();
        SetVtBookObject(nullptr);
        QCOMPARE(EnteredDates(*book, id).size(), 0);
        QCOMPARE(PlanDates(*book, id), dates);
        QCOMPARE(EnteredDates(*book, otherId), QStringList{QStringLiteral("2024-04-01")});
        QCOMPARE(messages.messages, QStringList{told});
    }

    // The plan's dates in memory follow its rows: an occurrence entered in a
    // caller's transaction that then fails, and a skip or a stop rolled back,
    // leave the plan as the book has it.
    void rolledBackStepsLeaveThePlanAsStored_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("entered") << QStringLiteral("enter");
        QTest::newRow("skipped") << QStringLiteral("ignore");
        QTest::newRow("stopped") << QStringLiteral("pause");
    }
    void rolledBackStepsLeaveThePlanAsStored()
    {
        QFETCH(QString, step);
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        const int id = plan->ID();
        TDateTime::PinNow(Day(2024, 2, 20, 9, 0));
        Reopen();
        plan = static_cast<TScheduleItem *>(Plans(G())->FindItemID(id));
        const QString stored = PlanDates(*book, id);
        QCOMPARE(stored, QStringLiteral("1949-10-01|2024-02-01|0"));
        QVERIFY_THROWS_EXCEPTION(EVtError, VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Step"), [&] {
            if (step == QLatin1String("enter"))
                QVERIFY(plan->AutoEnter());
            else if (step == QLatin1String("ignore"))
                plan->Ignore();
            else
                plan->Pause();
            // The caller's next step fails: everything goes back.
            throw EVtError(QStringLiteral("forced failure"));
        }));
        QCOMPARE(PlanDates(*book, id), stored);
        QCOMPARE(TranCount(), 0);
        QCOMPARE(plan->LastDate().ToDateText(), QStringLiteral("1949-10-01"));
        QCOMPARE(plan->NextDate().ToDateText(), QStringLiteral("2024-02-01"));
        QCOMPARE(plan->EndFlag(), false);
        QCOMPARE(plan->IgnoreTime(), 0);
        // Entered again, it advances as it should.
        QVERIFY(plan->AutoEnter());
        QCOMPARE(PlanDates(*book, id), QStringLiteral("2024-02-01|2024-03-01|0"));
        QCOMPARE(plan->NextDate().ToDateText(), QStringLiteral("2024-03-01"));
    }

    // Imported rules that cannot advance let the catch-up finish.
    void garbageRulesLetTheBookOpen_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("entered");
        QTest::newRow("FreqUnit 9") << 9 << "Frequency" << QVariant(1) << 0;
        QTest::newRow("FreqParam1 x") << int(pruMonth) << "FreqParam1" << QVariant(QStringLiteral("x")) << 0;
        QTest::newRow("Frequency 0, daily") << int(pruDay) << "Frequency" << QVariant(0) << 5; // 04-16 .. 04-20
    }
    void garbageRulesLetTheBookOpen()
    {
        QFETCH(int, unit);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(int, entered);
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("导入"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        const int id = plan->ID();
        (*book)->ExecSql(QStringLiteral("UPDATE PlanList SET FreqUnit=:U, NextDate='2024-04-16 00:00:00'"),
                        QVariantList{unit});
        (*book)->ExecSql(QStringLiteral("UPDATE PlanList SET ") + column + QStringLiteral("=:V"), QVariantList{value});
        TDateTime::PinNow(Day(2024, 4, 20, 9, 0));
        Reopen();
        TRecordingMessages messages;
        CatchUp();
        QCOMPARE(EnteredDates(*book, id).size(), entered);
        QVERIFY(messages.messages.isEmpty());
    }

    // Changing the recurrence never enters a handled period again: the new
    // rule goes on after the old next date.
    void noBackPostingAfterRuleChange()
    {
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        const int id = plan->ID();
        TDateTime::PinNow(Day(2024, 5, 10, 9, 0));
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id).size(), 4); // February to May
        plan = static_cast<TScheduleItem *>(Plans(G())->FindItemID(id));
        plan->SetFreqParam1(QStringLiteral("15"));
        plan->RecalcDates();
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { plan->Update(); });
        QCOMPARE(EnteredDates(*book, id).size(), 4);
        QCOMPARE(plan->NextDate(), Day(2024, 6, 15));
        TDateTime::PinNow(Day(2024, 5, 20, 9, 0));
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id).size(), 4);
        TDateTime::PinNow(Day(2024, 6, 20, 9, 0));
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id),
                 (QStringList{QStringLiteral("2024-02-01"), QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01"),
                              QStringLiteral("2024-05-01"), QStringLiteral("2024-06-15")}));
    }

    // A NextDate moved back onto entered occurrences enters nothing twice.
    void enteredOccurrencesArePassedOver()
    {
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        const int id = plan->ID();
        TDateTime::PinNow(Day(2024, 5, 20, 9, 0));
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id).size(), 4);
        (*book)->ExecSql(QStringLiteral("UPDATE PlanList SET NextDate='2024-03-01 00:00:00'"));
        Reopen();
        CatchUp();
        QCOMPARE(EnteredDates(*book, id).size(), 4);
        QCOMPARE(PlanDates(*book, id), QStringLiteral("2024-05-01|2024-06-01|0"));
    }

    // One plan that cannot be entered does not stop the others, and the
    // message names it.
    void failingPlanIsReported()
    {
        TScheduleItem *bad = NewPlan(G(), QStringLiteral("坏计划"), cashId, Day(2024, 1, 15), 1, "10", ttNone);
        TScheduleItem *good = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), bad);
        Store(G(), good);
        const int badId = bad->ID(), goodId = good->ID();
        TDateTime::PinNow(Day(2024, 3, 20, 9, 0));
        Reopen();
        TRecordingMessages messages;
        CatchUp();
        QCOMPARE(EnteredDates(*book, goodId).size(), 2);
        QCOMPARE(EnteredDates(*book, badId).size(), 0);
        QCOMPARE(PlanDates(*book, badId), QStringLiteral("1949-10-01|2024-02-01|0"));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages[0].startsWith(QStringLiteral("计划“坏计划”未能自动记账：")), qPrintable(messages.messages[0]));
    }

    void ignorePauseResume()
    {
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("三次"), cashId, Day(2024, 1, 15), 0);
        plan->SetEndWay(1);
        plan->SetRepeatTime(2);
        Store(G(), plan);
        QCOMPARE(plan->EndDate().ToDateText(), QStringLiteral("2024-03-02"));
        plan->Ignore();
        QCOMPARE(PlanDates(*book, plan->ID()), QStringLiteral("1949-10-01|2024-03-01|0"));
        // Skipping the last occurrence finishes the plan.
        plan->Ignore();
        QCOMPARE(PlanDates(*book, plan->ID()), QStringLiteral("1949-10-01|2024-04-01|1"));
        QCOMPARE(plan->IgnoreTime(), 2);
        QCOMPARE(Count(*book, QStringLiteral("SELECT IgnoreTime FROM PlanList")), 2);
        QVERIFY(!plan->CanResumed());
        plan->Resume();
        QVERIFY(plan->EndFlag());

        TScheduleItem *other = NewPlan(G(), QStringLiteral("月度"), cashId, Day(2024, 1, 15), 0);
        Store(G(), other);
        other->Pause();
        QCOMPARE(PlanDates(*book, other->ID()), QStringLiteral("1949-10-01|2024-02-01|1"));
        QVERIFY(other->CanResumed());
        other->Resume();
        QCOMPARE(PlanDates(*book, other->ID()), QStringLiteral("1949-10-01|2024-02-01|0"));
    }

    // Deleting a plan keeps its transactions, without the link.
    void deleteKeepsTransactions()
    {
        TDateTime::PinNow(Day(2024, 2, 20, 9, 0));
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("午餐"), cashId, Day(2024, 1, 15));
        Store(G(), plan);
        const int id = plan->ID();
        QCOMPARE(EnteredDates(*book, id).size(), 1);
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Delete"), [&] { plan->Delete(); });
        Plans(G())->Delete(plan->Index());
        QCOMPARE(TranCount(), 1);
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE PlanID=0")), 1);
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM PlanList")), 0);
        QCOMPARE(Count(*book, QStringLiteral("SELECT Count(*) FROM PlanRecord")), 0);
    }

    // A one-time auto-post plan is entered once and then finished.
    void oneTimePlan()
    {
        TDateTime::PinNow(Day(2024, 2, 20, 9, 0));
        TScheduleItem *plan = NewPlan(G(), QStringLiteral("一次"), cashId, Day(2024, 2, 10));
        plan->SetFreqUnit(pruOnce);
        Store(G(), plan);
        QCOMPARE(EnteredDates(*book, plan->ID()), QStringList{QStringLiteral("2024-02-10")});
        QCOMPARE(PlanDates(*book, plan->ID()), QStringLiteral("2024-02-10|2024-02-11|1"));
        QVERIFY(!plan->CanResumed());
    }
};

VT_TEST_CLASS(TestSchedule)
#include "tst_schedule.moc"
