// An occurrence of a plan entered by hand from every screen that offers it
// (the plan screens, the cash register's plan grid and a deposit's schedule
// tab), through the real transaction dialog: what the book holds afterwards,
// the plan's template and dates, and a failure between the posting and the
// dates. Then the plan dialog itself: a one-time plan saved again and
// resumed, and a due occurrence the ledger refuses while the plan is saved.
#include "VtPlanScreenKit.h"

#include "AcctCashPageUnit.h"
#include "AcctFixPageUnit.h"
#include "VtBook.h"
#include "VtRegisterSchedule.h"

#include <QRadioButton>

using namespace planscreen;

namespace {

enum TEntryPath { epPlanScreens, epCashRegister, epDepositSchedule };

// "date|CreditA" of each transaction of the plan, in date order.
QStringList Entered(TranBook &b, int planId)
{
    return Rows(b.book, QStringLiteral("SELECT substr(TranDate,1,10),CreditA FROM TranRecord WHERE PlanID=:P ORDER BY TranDate"),
                QVariantList{planId});
}

QString StoredTemplateAmount(TranBook &b, int planId)
{
    return Rows(b.book, QStringLiteral("SELECT CreditA FROM PlanRecord WHERE ID=:P"), QVariantList{planId}).value(0);
}

// Enters the plan's next occurrence by the path, the way a user does there.
void EnterByHand(TEntryPath path, TScheduleItem &plan, TAcctBasicItem *deposit)
{
    switch (path) {
    case epPlanScreens:
        VtExecutePlan(plan, nullptr, TPlanFinishRule::ReachesEnd);
        break;
    case epCashRegister: {
        TAcctCashPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(plan.PlanRecord()->AcctIDA());
        page.ActivatePage();
        QCOMPARE(GridColumn(page.GridPlan, TAcctInexPage::pcName), QStringList{plan.Name()});
        page.EnterPlanRow(1);
        break;
    }
    case epDepositSchedule: {
        TAcctFixPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(deposit->ID());
        page.ActivatePage();
        VtGrid *grid = page.Schedule->GridPlan;
        QVERIFY(grid->RowCount() > 2);
        QCOMPARE(grid->Cells(TVtSchedulePanel::colDate, 1), QStringLiteral("2024-03-10"));
        // Any due row enters the next occurrence.
        page.Schedule->RowChosen(2);
        break;
    }
    }
}

} // namespace

class TestPlanEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // 250 typed over the plan's 100: the book holds one posting of 250 on
    // the occurrence's day, the plan moves on a month, and its template -
    // in memory and after saving the plan unchanged - still says 100. A
    // write of the dates that fails takes the posting back with it.
    void aHandEntryIsOnePostingWithThePlansDates_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("failDates");
        QTest::newRow("plan screens") << int(epPlanScreens) << false;
        QTest::newRow("plan screens, the dates fail") << int(epPlanScreens) << true;
        QTest::newRow("cash register") << int(epCashRegister) << false;
        QTest::newRow("cash register, the dates fail") << int(epCashRegister) << true;
        QTest::newRow("deposit schedule") << int(epDepositSchedule) << false;
        QTest::newRow("deposit schedule, the dates fail") << int(epDepositSchedule) << true;
    }
    void aHandEntryIsOnePostingWithThePlansDates()
    {
        QFETCH(int, path);
        QFETCH(bool, failDates);
        EntryBook b;
        Answers answers;
        // Monthly on the 10th, reminded only: the 10th of March is due.
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 2, 10), 0);
        TAcctBasicItem *deposit = b.Account(12, QStringLiteral("定期存单"));
        plan->SetAcctID(deposit->ID());
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { plan->Update(); });
        const QString before = PlanDays(b, QStringLiteral("房租"));
        QCOMPARE(before.section(QLatin1Char('|'), 1, 1), QStringLiteral("2024-03-10"));
        if (failDates)
            b.book->ExecSql(QStringLiteral("CREATE TRIGGER FailDates BEFORE UPDATE OF NextDate ON PlanList "
                                           "BEGIN SELECT RAISE(ABORT,'磁盘已满'); END"));
        Scripts scripts;
        QString failure;
        scripts.On<TTransactForm>([&](TTransactForm &f) {
            TypeInto(f, "vclamounta", QStringLiteral("250"));
            if (!failDates) {
                Press(f, "vclconfirm");
                return;
            }
            try {
                Find<QAbstractButton>(f, "vclconfirm")->click();
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
            Press(f, "vclcancel");
        });
        EnterByHand(TEntryPath(path), *plan, deposit);
        QCOMPARE(plan->PlanRecord()->CreditA(), Amount("100"));
        if (failDates) {
            QVERIFY2(failure.contains(QStringLiteral("磁盘已满")), qPrintable(failure));
            QCOMPARE(Entered(b, plan->ID()), QStringList());
            QCOMPARE(PlanDays(b, QStringLiteral("房租")), before);
            QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 3, 10));
            QVERIFY(!b.G()->InTrans());
            QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=0/0"));
            return;
        }
        QCOMPARE(Entered(b, plan->ID()), QStringList{QStringLiteral("2024-03-10|250")});
        QCOMPARE(PlanDays(b, QStringLiteral("房租")).section(QLatin1Char('|'), 1, 1), QStringLiteral("2024-04-10"));
        QCOMPARE(plan->LastDate(), TDateTime::Encode(2024, 3, 10));
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 4, 10));
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) { Press(f, "btnOK"); });
        QVERIFY(VtEditPlan(*plan));
        QCOMPARE(StoredTemplateAmount(b, plan->ID()), QStringLiteral("100"));
        QCOMPARE(Entered(b, plan->ID()).size(), 1);
    }

    // A stopped plan, and a plan whose last occurrence was handled, have
    // nothing to enter by hand: no dialog opens, nothing is posted and the
    // dates stay.
    void anEndedPlanIsRefused_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("stopped") << true;
        QTest::newRow("last occurrence skipped") << false;
    }
    void anEndedPlanIsRefused()
    {
        QFETCH(bool, stopped);
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 2, 10), 0);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("End"), [&] {
            if (stopped) {
                plan->Pause();
                return;
            }
            plan->SetEndWay(1);
            plan->SetRepeatTime(1);
            plan->RecalcDates();
            plan->Update();
            plan->Ignore();
        });
        QVERIFY(plan->EndFlag());
        const QString before = PlanDays(b, QStringLiteral("房租"));
        Scripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        QVERIFY(!VtExecutePlan(*plan, nullptr, TPlanFinishRule::ReachesEnd));
        QVERIFY(!VtEnterPlanOccurrence(*plan, nullptr, TPlanFinishRule::PassesEnd));
        QCOMPARE(scripts.shown, QStringList());
        QCOMPARE(Entered(b, plan->ID()), QStringList());
        QCOMPARE(PlanDays(b, QStringLiteral("房租")), before);
    }

    // A one-time plan is entered on its begin date once: saving it again,
    // resuming it and opening the book enter nothing more, whether the plan
    // dialog made it or an older one stored it with a repeat count.
    void aOneTimePlanIsEnteredOnce_data()
    {
        QTest::addColumn<bool>("olderRow");
        QTest::newRow("made by the dialog") << false;
        QTest::newRow("stored with a repeat count") << true;
    }
    void aOneTimePlanIsEnteredOnce()
    {
        QFETCH(bool, olderRow);
        EntryBook b;
        Answers answers;
        Scripts scripts;
        bool endShown = true;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("买车"));
            Press(f, "vclendway1");
            Press(f, "vclfrequnit0");
            endShown = f.vclendway1->isEnabled() || f.vclendwaytime->isEnabled() || f.vclendwaydate->isEnabled();
            TypeInto(f, "vclbegindate", QStringLiteral("2024-03-01"));
            Press(f, "VcLexecWay1");
            TypeInto(*f.EmbeddedForm(), "vclamounta", QStringLiteral("100"));
            PickFromList(*f.EmbeddedForm(), "vclacctida", QStringLiteral("现金"));
            PickFromList(*f.EmbeddedForm(), "vclcategoryid", QStringLiteral("早午晚餐"));
            Press(f, "btnOK");
        });
        TScheduleItem *plan = VtAddPlan(false, ttExpense);
        QVERIFY(plan);
        QVERIFY(!endShown);
        const int id = plan->ID();
        QCOMPARE(Entered(b, id), QStringList{QStringLiteral("2024-03-01|100")});
        QCOMPARE(PlanDays(b, QStringLiteral("买车")), QStringLiteral("2024-03-01|2024-03-02|2024-03-02|2024-03-01|1"));
        if (olderRow) {
            // As an older dialog stored it: twelve repeats, so a later end.
            b.book->ExecSql(QStringLiteral("UPDATE PlanList SET EndWay=1,RepeatTime=12,EndDate='2024-03-14 00:00:00'"
                                           " WHERE PlanID=:P"),
                            QVariantList{id});
            Plans(b.G())->LoadFromDB();
            plan = VtFindPlan(id);
            QVERIFY(plan);
        }
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) { Press(f, "btnOK"); });
        for (int i = 0; i < 3; ++i)
            QVERIFY(VtEditPlan(*plan));
        QVERIFY(!plan->CanResumed());
        VtResumePlan(*plan);
        TDateTime::PinNow(Day(2024, 3, 20, 9, 0));
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Auto"), [&] { Plans(b.G())->AutoExecuteAll(); });
        QCOMPARE(Entered(b, id), QStringList{QStringLiteral("2024-03-01|100")});
        QVERIFY(plan->EndFlag());
        QCOMPARE(answers.messages, QStringList());
    }

    // A due occurrence the ledger refuses (its date is protected) while the
    // plan is saved: the plan is stored, nothing is entered, and the dialog
    // says why.
    void aRefusedEntryWhileSavingIsTold_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new plan") << false;
        QTest::newRow("edited plan") << true;
    }
    void aRefusedEntryWhileSavingIsTold()
    {
        QFETCH(bool, edit);
        EntryBook b;
        Answers answers;
        TScheduleItem *stored = nullptr;
        if (edit)
            stored = StorePlan(b.G(), QStringLiteral("餐费"), b.cash->ID(), TDateTime::Encode(2024, 2, 5), 0);
        TVtBook protection;
        protection.SetTranProtected(true);
        protection.SetTranProtectDate(Day(2024, 3, 10));
        SetVtBookObject(&protection);
        Scripts scripts;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            if (!edit) {
                TypeInto(f, "vclname", QStringLiteral("餐费"));
                Press(f, "vclfrequnit4");
                TypeInto(f, "vclbegindate", QStringLiteral("2024-02-05"));
                SetSpin(f, "vclfrequnit4freq0day", 5);
                TypeInto(*f.EmbeddedForm(), "vclamounta", QStringLiteral("100"));
                PickFromList(*f.EmbeddedForm(), "vclacctida", QStringLiteral("现金"));
                PickFromList(*f.EmbeddedForm(), "vclcategoryid", QStringLiteral("早午晚餐"));
            }
            Press(f, "VcLexecWay1");
            Press(f, "btnOK");
        });
        TScheduleItem *plan = edit ? (VtEditPlan(*stored) ? stored : nullptr) : VtAddPlan(false, ttExpense);
        SetVtBookObject(nullptr);
        QVERIFY(plan);
        QCOMPARE(answers.messages,
                 QStringList{QStringLiteral("计划“餐费”已保存，但未能自动记账：数据受日期保护不能修改")});
        QCOMPARE(Entered(b, plan->ID()), QStringList());
        QCOMPARE(PlanRow(b, QStringLiteral("餐费")).section(QLatin1Char('|'), 7, 7), QStringLiteral("1"));
        QCOMPARE(PlanDays(b, QStringLiteral("餐费")).section(QLatin1Char('|'), 1, 1), QStringLiteral("2024-03-05"));
    }
};

VT_TEST_CLASS(TestPlanEntry)
#include "tst_planentry.moc"
