// The plan dialog "定期收支" and the reminder dialog, driven through their
// real controls: what a saved plan stores, what the checks refuse, how an
// edit treats the dates, and the hooks that open them from below.
#include "VtPlanScreenKit.h"

#include "ExecAlertFrm.h"
#include "VtEntryServices.h"
#include "VtRegisterServices.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace planscreen;

namespace {

// Picks the account, the category and types the amount of the embedded
// expense.
void FillExpense(TAddPlanForm &f, const QString &amount)
{
    // QVERIFY returns from this helper alone, so a missing embedded form skips the three fields
    // below while the calling script goes on to its next step.
    TTransactForm *t = f.EmbeddedForm();
    QVERIFY(t);
    PickFromList(*t, "vclacctida", QStringLiteral("现金"));
    PickFromList(*t, "vclcategoryid", QStringLiteral("早午晚餐"));
    TypeInto(*t, "vclamounta", amount);
}

} // namespace

// Each dialog test registers a script for a form class first and then calls the function that
// opens that dialog. The script works the real controls and copies what it sees into locals
// captured by reference; the checks after the call compare those locals and the rows stored in the
// book. The order matters because the opening call comes back only after the script has acted on
// the dialog.
class TestPlanDialog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the screens are registered before a test
    // asks for a dialog.
    void initTestCase() { RegisterScreens(); }

    // A plan for day 31 that posts itself: follows the choices from the controls into the plan
    // row, the calculated dates and the template record.
    void monthlyExpenseOnTheLastDayPostsItself()
    {
        EntryBook b;
        Answers answers;
        Scripts scripts;
        bool dateLocked = false;
        QString dateLabel;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("餐费计划"));
            Press(f, "vclfrequnit4");
            SetSpin(f, "vclfrequnit4freq0day", 31);
            Press(f, "VcLexecWay1");
            FillExpense(f, QStringLiteral("100"));
            // Read while the dialog is open. The embedded transaction must not offer a date of its
            // own to edit, because the plan's rule decides the date of each occurrence.
            dateLocked = !f.EmbeddedForm()->vcltrandate->isEnabled();
            // The label is found by the start of its text, so the exact wording, full-width colon
            // included, is left to the comparison after the dialog has closed.
            for (QLabel *label : f.EmbeddedForm()->findChildren<QLabel *>())
                if (label->text().startsWith(QStringLiteral("开始日期")))
                    dateLabel = label->text();
            Press(f, "btnOK");
        });
        TScheduleItem *plan = VtAddPlan(false, ttExpense);
        // VtAddPlan gives null when no plan was saved, so this check has to come before the lines
        // that use the pointer.
        QVERIFY(plan);
        QVERIFY(dateLocked);
        QCOMPARE(dateLabel, QStringLiteral("开始日期："));
        // The row starts with the unit, Frequency, FreqOption and the four parameters: 4, 1, 0,
        // then 31 with the other three at 1. The next field is 1 because VcLexecWay1 was pressed;
        // a plan that only reminds has 0 there.
        QCOMPARE(PlanRow(b, QStringLiteral("餐费计划")), QStringLiteral("4|1|0|31|1|1|1|1|0|0|USER"));
        // Begin tomorrow (2024-03-16): the 31st of each month, twelve times.
        QCOMPARE(plan->CalcFirstDate(), TDateTime::Encode(2024, 3, 31));
        // The five fields are the first date, the next date, the end date, the last handled date
        // and the stop flag. First and next are both 2024-03-31 because nothing has been entered
        // yet, which is also why the last date still holds 1949-10-01.
        QCOMPARE(PlanDays(b, QStringLiteral("餐费计划")),
                 QStringLiteral("2024-03-31|2024-03-31|%1|1949-10-01|0").arg(DateToSqlStr(plan->CalcEndDate())));
        // The template is stored in PlanRecord under the plan's own ID. For this expense the
        // account goes to AcctIDA and the amount to CreditA.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranType,AcctIDA,CreditA,CategoryID FROM PlanRecord WHERE ID=:P"),
                      QVariantList{plan->ID()}),
                 QStringList{QStringLiteral("3|%1|100|%2").arg(b.cash->ID()).arg(kMeals)});
        // A save whose automatic entry is refused reports that in a message, so an empty list
        // shows that the save went through without a complaint.
        QCOMPARE(answers.messages, QStringList());
    }

    // What is typed into the embedded transaction's 备注 (the expense
    // dialog's memo box) stays there while the plan dialog is shown and
    // laid out (its first show included) and is what the plan's template
    // keeps.
    void commentTypedIntoTheTemplateIsKept()
    {
        EntryBook b;
        Answers answers;
        Scripts scripts;
        QString shown;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("水电费"));
            Press(f, "vclfrequnit4");
            Press(f, "VcLexecWay1");
            FillExpense(f, QStringLiteral("300"));
            auto *memo = f.EmbeddedForm()->findChild<QPlainTextEdit *>(QStringLiteral("vclMemo"));
            QVERIFY(memo);
            memo->setFocus();
            TypeText(memo, QStringLiteral("每月水电燃气"));
            // The text is typed before this show on purpose: a layout step that refills or
            // rebuilds the embedded form would wipe it here.
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // Runs the events still queued after the window is exposed, so that late layout work
            // has happened before the memo is read.
            QCoreApplication::processEvents();
            QVERIFY(memo->isVisible());
            // Taken before 确定 is pressed. Together with the stored Comment checked below it tells
            // text lost while showing apart from text lost while saving.
            shown = memo->toPlainText();
            Press(f, "btnOK");
        });
        TScheduleItem *plan = VtAddPlan(false, ttExpense);
        QVERIFY(plan);
        QCOMPARE(shown, QStringLiteral("每月水电燃气"));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT Comment FROM PlanRecord WHERE ID=:P"), QVariantList{plan->ID()}),
                 QStringList{QStringLiteral("每月水电燃气")});
        QCOMPARE(answers.messages, QStringList());
    }

    // By keyboard alone: Tab walks the plan's fields into the embedded
    // transaction, Enter there saves the plan, Escape there cancels it.
    void theKeyboardAloneSavesOrCancels_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("enter") << true;
        QTest::newRow("escape") << false;
    }
    void theKeyboardAloneSavesOrCancels()
    {
        QFETCH(bool, enter);
        EntryBook b;
        Answers answers;
        Scripts scripts;
        QString firstFocus;
        QStringList parts;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            // The focus is read before anything is typed, since the script's own typing and
            // picking could move it. With no focus widget the name stays empty and the comparison
            // fails instead of crashing.
            firstFocus = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            TypeText(f.vclname, QStringLiteral("餐费"));
            // The parts in the Tab order from the name to 确定, as the
            // dialog reads: the plan's fields on the left, the template on
            // the right, the choices under it.
            for (QWidget *w = f.vclname; w && w != f.OkButton(); w = w->nextInFocusChain()) {
                // Only stops that Tab can reach count. isVisibleTo asks whether the widget would
                // show if the dialog did, so controls hidden inside the dialog drop out even when
                // the dialog itself is not on screen.
                if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&f))
                    continue;
                // A widget inside the embedded form is "template", one inside gbxexecway is "due",
                // and what is left counts as "plan".
                const QString part = f.EmbeddedForm()->isAncestorOf(w)                      ? QStringLiteral("template")
                                     : f.findChild<QWidget *>(QStringLiteral("gbxexecway"))->isAncestorOf(w) ? QStringLiteral("due")
                                                                                              : QStringLiteral("plan");
                // Runs of the same part collapse into one entry. An order that jumped back would
                // show up as an extra entry, such as plan, template, plan, due.
                if (parts.isEmpty() || parts.last() != part)
                    parts << part;
            }
            FillExpense(f, QStringLiteral("25"));
            // The key goes to the amount box of the embedded form, not to the plan dialog, so the
            // test passes only if Enter and Escape pressed there act on the whole plan.
            QTest::keyClick(f.EmbeddedForm()->vclamounta, enter ? Qt::Key_Return : Qt::Key_Escape);
        });
        TScheduleItem *plan = VtAddPlan(false, ttExpense);
        QCOMPARE(firstFocus, QStringLiteral("vclname"));
        QCOMPARE(parts, (QStringList{QStringLiteral("plan"), QStringLiteral("template"), QStringLiteral("due")}));
        // Enter must give a plan and Escape a null pointer; the two counts below must agree with
        // that, so a cancelled dialog leaves no plan behind.
        QCOMPARE(plan != nullptr, enter);
        QCOMPARE(PlanCount(b), enter ? 1 : 0);
        QCOMPARE(Plans(b.G())->Count(), enter ? 1 : 0);
    }

    void anotherPlansNameIsRefused()
    {
        EntryBook b;
        Answers answers;
        // The existing plan that owns the name. It also accounts for the count of 1 expected after
        // the refusal.
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 4, 1), 0);
        Scripts scripts;
        QString balloon;
        QString marked;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("房租"));
            FillExpense(f, QStringLiteral("100"));
            Press(f, "btnOK");
            // The press above was refused, so the balloon and the marked field can still be read
            // from the open dialog.
            balloon = LastBalloonText(f);
            marked = f.ErrorField() ? f.ErrorField()->objectName() : QString();
        });
        QVERIFY(!VtAddPlan(false, ttExpense));
        QCOMPARE(balloon, QStringLiteral("该名称的计划已经有了！"));
        QCOMPARE(marked, QStringLiteral("vclname"));
        QCOMPARE(PlanCount(b), 1);
        QCOMPARE(Plans(b.G())->Count(), 1);

        // Its own name passes on an edit.
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) { Press(f, "btnOK"); });
        // The edit saves the plan without touching its name. The duplicate check has to leave out
        // the plan being edited, or no plan could be saved a second time.
        QVERIFY(VtEditPlan(*Plans(b.G())->GetItem(0)));
    }

    // Rows with an empty field are expected to save; the others name the control to be marked and
    // the exact text of the balloon.
    void refusedAndAcceptedRules_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QList<int>>("spins"); // name/value pairs by position below
        QTest::addColumn<bool>("endBeforeBegin");
        QTest::addColumn<QString>("field");    // '' when saved
        QTest::addColumn<QString>("message");
        // Twice a month needs two different days in rising order: 15 and 15 is refused, while 1
        // and 15 in the next row is saved.
        QTest::newRow("twice a month 15/15") << QStringLiteral("vclfrequnit3") << QList<int>{15, 15} << false
                                            << QStringLiteral("vclfrequnit31")
                                            << QStringLiteral("第一次日期必须早于第二次日期");
        QTest::newRow("twice a month 1/15") << QStringLiteral("vclfrequnit3") << QList<int>{1, 15} << false << QString()
                                           << QString();
        // The begin date stays at the dialog's default, tomorrow, 2024-03-16. The script types
        // 2024-03-01 as the end, which is fifteen days too early.
        QTest::newRow("end before begin") << QStringLiteral("vclfrequnit4") << QList<int>{} << true
                                         << QStringLiteral("vclendwaydate")
                                         << QStringLiteral("结束日期不应小于开始日期");
        // Two equal dates are accepted for twice a year, unlike equal days for twice a month. Only
        // a first date later than the second, as with 6/1 and 3/1 below, is refused.
        QTest::newRow("twice a year 3/1 and 3/1") << QStringLiteral("vclfrequnit5") << QList<int>{3, 1, 3, 1} << false
                                                 << QString() << QString();
        QTest::newRow("twice a year 6/1 and 3/1") << QStringLiteral("vclfrequnit5") << QList<int>{6, 1, 3, 1} << false
                                                 << QStringLiteral("vclfrequnit5p1")
                                                 << QStringLiteral("第一次日期必须早于第二次日期");
    }
    void refusedAndAcceptedRules()
    {
        QFETCH(QString, unit);
        QFETCH(QList<int>, spins);
        QFETCH(bool, endBeforeBegin);
        QFETCH(QString, field);
        QFETCH(QString, message);
        EntryBook b;
        Answers answers;
        Scripts scripts;
        QString balloon, marked;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("规则"));
            // The temporary byte array lives until the end of the full expression, so the pointer
            // stays valid for the whole call.
            Press(f, unit.toLatin1().constData());
            const char *names3[] = {"vclfrequnit31", "vclfrequnit32"};
            const char *names5[] = {"vclfrequnit5p1", "vclfrequnit5p2", "vclfrequnit5p3", "vclfrequnit5p4"};
            // The unit name's last character picks the list: '3' means the two day spins, anything
            // else the four month and day spins. The vclfrequnit4 row has no values, so the loop
            // does not run for it.
            for (int i = 0; i < spins.size(); ++i)
                SetSpin(f, unit.endsWith(QLatin1Char('3')) ? names3[i] : names5[i], spins.at(i));
            if (endBeforeBegin) {
                Press(f, "vclendway2");
                TypeInto(f, "vclendwaydate", QStringLiteral("2024-03-01"));
            }
            FillExpense(f, QStringLiteral("100"));
            Press(f, "btnOK");
            // After a successful save the dialog is no longer visible and the balloon counts as
            // empty, which matches the empty message of the accepted rows.
            balloon = f.isVisible() ? LastBalloonText(f) : QString();
            marked = f.ErrorField() ? f.ErrorField()->objectName() : QString();
        });
        const bool saved = VtAddPlan(false, ttExpense) != nullptr;
        // One rule serves both kinds of row: the plan is saved exactly when no field is expected
        // to be marked.
        QCOMPARE(saved, field.isEmpty());
        QCOMPARE(marked, field);
        QCOMPARE(balloon, message);
        QCOMPARE(PlanCount(b), saved ? 1 : 0);
    }

    void anEventReminderKeepsItsTextAndNeverPostsItself()
    {
        EntryBook b;
        Answers answers;
        Scripts scripts;
        // Both flags start at the opposite of the expected value, so a script that never ran
        // cannot pass.
        bool autoShown = true, autoShownBefore = false;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("交水费"));
            // Posting by itself is chosen first and the plan is turned into a reminder afterwards.
            // This shows that the earlier choice is hidden and also dropped from what is stored.
            Press(f, "VcLexecWay1");
            autoShownBefore = f.VcLexecWay1->isVisible();
            Press(f, "rbnalert");
            autoShown = f.VcLexecWay1->isVisible();
            f.Memoevent->setFocus();
            TypeText(f.Memoevent, QStringLiteral("带上水费单"));
            Press(f, "btnOK");
        });
        TScheduleItem *plan = VtAddPlan(false, ttExpense);
        QVERIFY(plan);
        QVERIFY(autoShownBefore);
        QVERIFY(!autoShown);
        // TranType 0 although the dialog was opened for an expense, the text in the plan's own
        // Comment rather than the template's, and ExecWay 0 although VcLexecWay1 had been pressed.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT B.TranType,A.Comment,A.ExecWay FROM PlanList A,PlanRecord B"
                                             " WHERE A.PlanID=B.ID AND A.PlanID=:P"),
                      QVariantList{plan->ID()}),
                 QStringList{QStringLiteral("0|带上水费单|0")});
    }

    void anEditOfTheNameKeepsTheDates()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 1, 5), 0);
        // All five date fields are kept as one string, so a change to any of them during the edit
        // breaks the comparison at the end.
        const QString before = PlanDays(b, QStringLiteral("房租"));
        Scripts scripts;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("房租（新）"));
            Press(f, "btnOK");
        });
        QVERIFY(VtEditPlan(*plan));
        QCOMPARE(PlanDays(b, QStringLiteral("房租（新）")), before);
    }

    void savingRestartsAStoppedPlanWithOccurrencesLeft()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 4, 5), 0);
        // Stops the plan directly on the object, without a dialog. The last field of PlanDays then
        // turns to 1, which the next line confirms before the edit.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Pause"), [&] { plan->Pause(); });
        QVERIFY(PlanDays(b, QStringLiteral("房租")).endsWith(QStringLiteral("|1")));
        Scripts scripts;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) { Press(f, "btnOK"); });
        QVERIFY(VtEditPlan(*plan));
        // The stop flag is checked in the stored row and, on the next line, in the plan object, so
        // the two cannot drift apart unnoticed.
        QVERIFY(PlanDays(b, QStringLiteral("房租")).endsWith(QStringLiteral("|0")));
        QVERIFY(!plan->EndFlag());
    }

    // Monthly on the 5th after the 5th of January, posting itself, then moved
    // to the 10th: the occurrences before the old next date were handled,
    // entered or skipped, so the new rule goes on from the April period. No
    // month gets a second rent and a skipped March never comes back.
    void aFrequencyEditNeverEntersAnOccurrenceTwice_data()
    {
        QTest::addColumn<bool>("skipMarch");
        QTest::addColumn<QStringList>("entered");
        QTest::newRow("February and March entered") << false
                                                    << QStringList{QStringLiteral("2024-02-05"), QStringLiteral("2024-03-05")};
        QTest::newRow("February entered, March skipped") << true << QStringList{QStringLiteral("2024-02-05")};
    }
    void aFrequencyEditNeverEntersAnOccurrenceTwice()
    {
        QFETCH(bool, skipMarch);
        QFETCH(QStringList, entered);
        EntryBook b;
        Answers answers;
        // Only the first ten characters of TranDate, the day, are compared. The ordering makes the
        // list comparable with the expected one.
        const QString sql = QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord WHERE PlanID=:P ORDER BY TranDate");
        if (skipMarch)
            TDateTime::PinNow(Day(2024, 2, 20, 9, 0));
        // The last argument 1 makes the plan post itself, so AutoExecuteAll below enters each
        // occurrence that is already due.
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 1, 5), 1);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Auto"), [&] { Plans(b.G())->AutoExecuteAll(); });
        if (skipMarch) {
            // With the clock on 20 February only the 5th of February has been entered. Skipping
            // moves the next date from 5 March to 5 April without a posting, and the clock then
            // goes on to 15 March.
            VtSkipPlan(*plan);
            TDateTime::PinNow(Day(2024, 3, 15, 9, 30));
        }
        QCOMPARE(Rows(b.book, sql, QVariantList{plan->ID()}), entered);
        // Both rows arrive at the same next date, so from here on they differ only in whether
        // March has a posting.
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 4, 5));
        Scripts scripts;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            SetSpin(f, "vclfrequnit4freq0day", 10);
            Press(f, "btnOK");
        });
        QVERIFY(VtEditPlan(*plan));
        // Counting the new rule from January again would give 10 February and 10 March, both
        // already past on 15 March, and the save would enter them. The list has to stay as it was.
        QCOMPARE(Rows(b.book, sql, QVariantList{plan->ID()}), entered);
        QCOMPARE(PlanDays(b, QStringLiteral("房租")).section(QLatin1Char('|'), 1, 1), QStringLiteral("2024-04-10"));
        // A run straight after the save must find nothing due either, because 10 April is still
        // ahead of the pinned 15 March.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Auto"), [&] { Plans(b.G())->AutoExecuteAll(); });
        QCOMPARE(Rows(b.book, sql, QVariantList{plan->ID()}), entered);
        // The new rule's April occurrence comes in its time.
        TDateTime::PinNow(Day(2024, 4, 11, 9, 0));
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Auto"), [&] { Plans(b.G())->AutoExecuteAll(); });
        // The run takes place on 11 April, but the posting carries the occurrence's own day, the
        // 10th.
        QCOMPARE(Rows(b.book, sql, QVariantList{plan->ID()}), entered + QStringList{QStringLiteral("2024-04-10")});
    }

    // Every unit and option: opening a plan and saving it gives back its rule.
    void aRuleSurvivesOpeningAndSaving_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("params");
        // Parameters that a unit does not use are stored as 1, and the dialog has to give them
        // back as 1 too.
        QTest::newRow("once") << int(pruOnce) << 1 << 0 << QStringList{"1", "1", "1", "1"};
        QTest::newRow("every 3 days") << int(pruDay) << 3 << 0 << QStringList{"1", "1", "1", "1"};
        QTest::newRow("every 2 weeks") << int(pruWeek) << 2 << 0 << QStringList{"1", "1", "1", "1"};
        QTest::newRow("10th and 25th") << int(pruHalfMonth) << 1 << 0 << QStringList{"10", "25", "1", "1"};
        QTest::newRow("every 2 months on the 31st") << int(pruMonth) << 2 << 0 << QStringList{"31", "1", "1", "1"};
        // With option 1 the first parameter is the position in the month, counted from 0 with 4
        // for the last, and the second is the weekday: 5 is Friday.
        QTest::newRow("last Friday monthly") << int(pruMonth) << 1 << 1 << QStringList{"4", "5", "1", "1"};
        QTest::newRow("3/1 and 9/15") << int(pruHalfYear) << 1 << 0 << QStringList{"3", "1", "9", "15"};
        QTest::newRow("yearly on 12/25") << int(pruYear) << 1 << 0 << QStringList{"12", "25", "1", "1"};
        // The yearly form puts the month first: 5 is May, 1 is the second position counted from 0,
        // and 7 is Sunday.
        QTest::newRow("second Sunday of May") << int(pruYear) << 1 << 1 << QStringList{"5", "1", "7", "1"};
    }
    void aRuleSurvivesOpeningAndSaving()
    {
        QFETCH(int, unit);
        QFETCH(int, frequency);
        QFETCH(int, option);
        QFETCH(QStringList, params);
        EntryBook b;
        Answers answers;
        // Stored as a monthly reminder without an account or transaction; the setters below then
        // replace its rule with the one from the row.
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("规则"), 0, TDateTime::Encode(2024, 4, 1), 0, pruMonth, "0", ttNone);
        plan->SetFreqUnit(TPlanFreqUnit(unit));
        plan->SetFrequency(frequency);
        plan->SetFreqOption(option);
        plan->SetFreqParam1(params.at(0));
        plan->SetFreqParam2(params.at(1));
        plan->SetFreqParam3(params.at(2));
        plan->SetFreqParam4(params.at(3));
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { plan->Update(); });
        // The unit, Frequency, FreqOption and the four parameters.
        const QString stored = PlanRow(b, QStringLiteral("规则")).section(QLatin1Char('|'), 0, 6);
        Scripts scripts;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) { Press(f, "btnOK"); });
        QVERIFY(VtEditPlan(*plan));
        QCOMPARE(PlanRow(b, QStringLiteral("规则")).section(QLatin1Char('|'), 0, 6), stored);
    }

    // The offer comes from the transaction dialog: confirming an entry in a category marked as
    // periodic opens the plan dialog, already filled in from that entry.
    void theIncomeDialogsOfferMakesAMonthlyPlan()
    {
        EntryBook b;
        Answers answers;
        Category(b, kRent)->SetPeriod(true);
        Scripts scripts;
        QString planName, embeddedAmount;
        bool savePlan = true;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            planName = f.vclname->text();
            embeddedAmount = f.EmbeddedForm()->vclamounta->text();
            // The script reads the flag by reference each time the plan dialog opens, so one
            // script covers both the saved and the cancelled offer.
            if (savePlan)
                Press(f, "btnOK");
            else
                Press(f, "btnCancel");
        });
        scripts.On<TTransactForm>([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("房租"));
            TypeInto(f, "vclamounta", QStringLiteral("1500"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttExpense);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // The suggested name is the category's name followed by 计划, and the amount typed into the
        // entry is carried over into the template.
        QCOMPARE(planName, QStringLiteral("房租计划"));
        QCOMPARE(embeddedAmount, QStringLiteral("1500"));
        // The offered rule is monthly on day 1, although the entry is made in the middle of March,
        // and the 0 in the eighth field leaves the plan reminding only.
        QCOMPARE(PlanRow(b, QStringLiteral("房租计划")), QStringLiteral("4|1|0|1|1|1|1|0|1|0|USER"));
        QCOMPARE(Plans(b.G())->Count(), 1);

        // Cancelled, the plan list stays as it was.
        savePlan = false;
        auto second = NewEntry(ttExpense);
        Category(b, kMeals)->SetPeriod(true);
        scripts.On<TTransactForm>([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("现金"));
            PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclamounta", QStringLiteral("30"));
            Press(f, "vclconfirm");
        });
        // The entry itself still succeeds when the offered plan is cancelled; only the plan is
        // given up.
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *second, nullptr, 0, 0));
        QCOMPARE(Plans(b.G())->Count(), 1);
        QCOMPARE(PlanCount(b), 1);
        // The dialogs are reached from below through these registered hooks, so each must be in
        // place for the offer and the reminder to open at all.
        QVERIFY(VtHasAddPlanDlg());
        QVERIFY(VtHasEntryService(TVtEntryService::CreatePlanFromEntry));
        QVERIFY(VtHasRegisterService(TVtRegisterService::ExecAlert));
    }

    void theReminderAnswersTrueOnlyWhenDone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("done");
        QTest::newRow("known") << QStringLiteral("vclconfirm") << true;
        QTest::newRow("remind again") << QStringLiteral("vclcancel") << false;
        // An empty button name makes the script press Escape, which has to count as "remind again"
        // and not as done.
        QTest::newRow("escape") << QString() << false;
    }
    void theReminderAnswersTrueOnlyWhenDone()
    {
        QFETCH(QString, button);
        QFETCH(bool, done);
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("电话"), 0, TDateTime::Encode(2024, 3, 5), 0, pruMonth, "0", ttNone);
        // Moves only the next date, ten years away from the begin date, so the label below can get
        // 2014 from nowhere but NextDate.
        plan->SetNextDate(TDateTime::Encode(2014, 3, 5));
        Scripts scripts;
        QString label, memo, confirm;
        scripts.On<TExecAlertForm>([&](TExecAlertForm &f) {
            label = f.lblalert->text();
            memo = f.memoalert->toPlainText();
            confirm = f.vclconfirm->text();
            if (button.isEmpty())
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                Press(f, button.toLatin1().constData());
        });
        // The result is the answer the caller acts on: true only for vclconfirm, false for
        // vclcancel and for closing the dialog with Escape.
        QCOMPARE(ShowExecAlertDlg(plan), done);
        // Month and day are padded to two digits, 03 and 05.
        QCOMPARE(label, QStringLiteral("请别忘了2014年03月05日的这些事情："));
        QCOMPARE(memo, QStringLiteral("给妈妈打电话"));
        QCOMPARE(confirm, QStringLiteral("知道了，不要再提醒了"));
    }
};
VT_TEST_CLASS(TestPlanDialog)

#include "tst_plandialog.moc"
