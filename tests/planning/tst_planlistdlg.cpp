// The due-plans dialog: which plans a day lists, and what its commands do
// to the plan rows and the ledger, pressed on the real buttons.
#include "VtPlanScreenKit.h"

#include "ExecAlertFrm.h"
#include "PlanListDlgFrm.h"

#include <QAction>

using namespace planscreen;

namespace {

// The names listed in the grid, top down.
QStringList Listed(TPlanListDlgForm &f)
{
    // Grid row 0 holds the headings, so the rows start at 1. A row with nothing in column 0 is
    // passed over, so a grid showing one blank line yields an empty list and not a list with one
    // empty name.
    QStringList names;
    for (int r = 1; r < f.gridmain->RowCount(); ++r)
        if (!f.gridmain->Cells(0, r).isEmpty())
            names << f.gridmain->Cells(1, r);
    return names;
}

// Selects with a real mouse click, as a user would. Grid rows count the heading and the model's
// rows do not, so grid row r is model row r - 1: the first plan is grid row 1 and model index 0.
// The QFAIL at the end leaves this helper only, and a calling handler goes on to its next step.
void SelectRowOf(TPlanListDlgForm &f, const QString &name)
{
    for (int r = 1; r < f.gridmain->RowCount(); ++r)
        if (f.gridmain->Cells(1, r) == name) {
            // A click on the row selected already is a second click, which
            // enters the occurrence.
            if (f.SelectedRow() == r)
                return;
            f.gridmain->setFocus();
            QTest::mouseClick(f.gridmain->viewport(), Qt::LeftButton, {},
                              f.gridmain->visualRect(f.gridmain->model()->index(r - 1, 1)).center());
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row ") + name));
}

// Counts the ledger rows by query on the book, so the figure is what was stored for the plan and
// not what the plan object says of itself.
int PlanTrans(EntryBook &b, int planId)
{
    return Rows(b.book, QStringLiteral("SELECT TranID FROM TranRecord WHERE PlanID=:P"), QVariantList{planId}).size();
}

} // namespace

// ShowPlanListDlg returns only when the dialog is done, so each test registers its form handlers
// first. A handler presses the buttons while the form is open and copies what it saw into locals,
// and nearly all checks follow after the call, when the form must no longer be touched.
class TestPlanListDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // A reminder with three days' notice is listed from three days before its
    // date, an automatic plan only from its date, a stopped plan never.
    void aDayListsThePlansDueOnIt_data()
    {
        QTest::addColumn<int>("offset"); // days from the plans' next date
        QTest::addColumn<QStringList>("listed");
        // The first day outside the notice: with three days' notice the reminder begins at offset
        // -3, so -4 must list nothing.
        QTest::newRow("four days before") << -4 << QStringList{};
        QTest::newRow("three days before") << -3 << QStringList{QStringLiteral("提醒")};
        QTest::newRow("the day before") << -1 << QStringList{QStringLiteral("提醒")};
        QTest::newRow("on the date") << 0 << QStringList{QStringLiteral("提醒"), QStringLiteral("自动")};
        // An occurrence that was not entered stays listed once its date has passed. The comparison
        // covers the order too: the reminder, stored first, comes before the automatic plan.
        QTest::newRow("a day later") << 1 << QStringList{QStringLiteral("提醒"), QStringLiteral("自动")};
    }
    void aDayListsThePlansDueOnIt()
    {
        QFETCH(int, offset);
        QFETCH(QStringList, listed);
        EntryBook b;
        Answers answers;
        const TDateTime begin = TDateTime::Encode(2024, 4, 10);
        TScheduleItem *remind = StorePlan(b.G(), QStringLiteral("提醒"), b.cash->ID(), begin, 0);
        remind->SetRemindDay(3);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { remind->Update(); });
        TScheduleItem *automatic = StorePlan(b.G(), QStringLiteral("自动"), b.cash->ID(), begin, 1);
        // Same account, start and last argument as the automatic plan, so the pause alone can be
        // what keeps it off the list at offsets 0 and 1.
        TScheduleItem *stopped = StorePlan(b.G(), QStringLiteral("终止"), b.cash->ID(), begin, 1);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Pause"), [&] { stopped->Pause(); });
        // The offsets are counted from the reminder's next date. They describe the automatic plan
        // as well only while both dates are equal.
        QCOMPARE(remind->NextDate(), automatic->NextDate());
        Scripts scripts;
        QStringList names;
        QString head;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            names = Listed(f);
            head = f.lblhead->text();
        });
        const TDateTime day = remind->NextDate().AddDays(offset);
        ShowPlanListDlg(day);
        QCOMPARE(names, listed);
        // The heading names the day asked for, not the plans' date: at offset -3 it shows the day
        // three days before they fall due.
        QCOMPARE(head, day.Date().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("的计划"));
    }

    void executeEntersTheOccurrenceAndMovesTheRowOn()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        // Taken before the dialog runs, because executing moves the plan's next date on. The old
        // date is needed afterwards, to reckon the new next date and as the expected last
        // occurrence.
        const TDateTime due = plan->NextDate();
        QString nextCell, amountCell;
        int rows = 0;
        Scripts scripts;
        // This handler runs inside the other one: pressing btnexecute opens the entry form, and
        // the press returns only after that form is confirmed. The grid cells read after the press
        // therefore show the state after the entry.
        scripts.On<TTransactForm>([&](TTransactForm &f) {
            // The occurrence's day, whatever the user makes of it.
            TypeInto(f, "vcltrandate", QStringLiteral("2024-03-25"));
            Press(f, "vclconfirm");
        });
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            SelectRowOf(f, QStringLiteral("房租"));
            amountCell = f.gridmain->Cells(2, 1);
            Press(f, "btnexecute");
            rows = Listed(f).size();
            nextCell = f.gridmain->Cells(6, 1);
        });
        ShowPlanListDlg(due);
        QCOMPARE(amountCell, QStringLiteral("100.00"));
        QCOMPARE(PlanTrans(b, plan->ID()), 1);
        // The executed row stays in the open dialog although its next occurrence is a month away.
        // Only its date cell changes.
        QCOMPARE(rows, 1);
        // The step is counted from the due date, not from the day typed: an occurrence due on
        // 2024-03-19 and entered as 2024-03-25 is next due on 2024-04-19. The stored row below
        // must agree, with its end date unchanged and its end flag still 0.
        QCOMPARE(nextCell, DateToSqlStr(due.AddMonths(1)));
        // The plan's date is the last occurrence, not the date typed.
        QCOMPARE(PlanDays(b, QStringLiteral("房租")).section(QLatin1Char('|'), 1),
                 QStringLiteral("%1|%2|%3|0")
                     .arg(DateToSqlStr(due.AddMonths(1)), DateToSqlStr(plan->EndDate()), DateToSqlStr(due)));
        // The template keeps its own values.
        QCOMPARE(plan->PlanRecord()->TranID(), 0);
    }

    // A plan finished in the dialog (a one-time plan entered) or stopped
    // meanwhile has nothing left to enter: a second click and a double
    // click on its row open the plan and enter nothing.
    void aFinishedOrStoppedRowEntersNothing_data()
    {
        QTest::addColumn<bool>("oneTime");
        QTest::newRow("one-time plan entered") << true;
        QTest::newRow("plan stopped meanwhile") << false;
    }
    void aFinishedOrStoppedRowEntersNothing()
    {
        QFETCH(bool, oneTime);
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("买车"), b.cash->ID(), TDateTime::Encode(2024, 3, 20), 0,
                                        oneTime ? pruOnce : pruMonth);
        const TDateTime due = plan->NextDate();
        Scripts scripts;
        // Confirms every entry form that opens. Should one of the later clicks open one by
        // mistake, its transaction would be stored and the count after the dialog would no longer
        // equal the count taken inside it.
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        QString before;
        // Starts at -1, which neither case expects, so the test also fails if the dialog's handler
        // never got this far.
        int entered = -1;
        QStringList shownAfter;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            SelectRowOf(f, QStringLiteral("买车"));
            if (oneTime)
                Press(f, "btnexecute");
            else
                VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Pause"), [&] { plan->Pause(); });
            // Both ways lead to the same ended plan: entering the only occurrence, or a pause made
            // directly on the plan behind the dialog's back. In either case its row is still in
            // the grid to be clicked.
            QVERIFY(plan->EndFlag());
            entered = PlanTrans(b, plan->ID());
            before = PlanDays(b, QStringLiteral("买车"));
            // Marks the end of the log of shown forms, so that mid() below keeps only those opened
            // by the two clicks. The entry form of the one-time case comes before the mark.
            const int shown = scripts.shown.size();
            const QPoint at = f.gridmain->visualRect(f.gridmain->model()->index(0, 1)).center();
            f.gridmain->setFocus();
            QTest::mouseClick(f.gridmain->viewport(), Qt::LeftButton, {}, at); // the second click
            QTest::mouseDClick(f.gridmain->viewport(), Qt::LeftButton, {}, at);
            shownAfter = scripts.shown.mid(shown);
        });
        ShowPlanListDlg(due);
        QCOMPARE(entered, oneTime ? 1 : 0);
        QCOMPARE(PlanTrans(b, plan->ID()), entered);
        QCOMPARE(PlanDays(b, QStringLiteral("买车")), before);
        // The loop below would pass on an empty list, so it must first be certain that the clicks
        // opened something.
        QVERIFY(!shownAfter.isEmpty());
        for (const QString &shown : std::as_const(shownAfter))
            QCOMPARE(shown, QStringLiteral("TAddPlanForm"));
    }

    void executeFinishesAOneTimePlan()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan =
            StorePlan(b.G(), QStringLiteral("买车"), b.cash->ID(), TDateTime::Encode(2024, 3, 20), 0, pruOnce);
        Scripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        // Starts as the opposite of what is expected, so a handler that never ran cannot pass the
        // test.
        bool executeAfter = true;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            SelectRowOf(f, QStringLiteral("买车"));
            Press(f, "btnexecute");
            executeAfter = f.atexecute->isEnabled();
        });
        ShowPlanListDlg(plan->NextDate());
        QVERIFY(plan->EndFlag());
        QVERIFY(!executeAfter);
        // The last field of PlanDays is the end flag. It shows that the finish reached the stored
        // row and not just the object checked above.
        QVERIFY(PlanDays(b, QStringLiteral("买车")).endsWith(QStringLiteral("|1")));
    }

    void aCancelledEntryChangesNothing()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        // Comparing the dates as well as the transaction count matters: a plan moved on without an
        // entry would leave the count at 0.
        const QString before = PlanDays(b, QStringLiteral("房租"));
        Scripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclcancel"); });
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            SelectRowOf(f, QStringLiteral("房租"));
            Press(f, "btnexecute");
        });
        ShowPlanListDlg(plan->NextDate());
        QCOMPARE(PlanDays(b, QStringLiteral("房租")), before);
        QCOMPARE(PlanTrans(b, plan->ID()), 0);
    }

    void aReminderIsShownByADoubleClickOnly()
    {
        EntryBook b;
        Answers answers;
        // No account, amount 0 and ttNone make a plan with nothing to enter in the ledger. Execute
        // is therefore disabled for it, while skip stays available.
        TScheduleItem *plan =
            StorePlan(b.G(), QStringLiteral("电话"), 0, TDateTime::Encode(2024, 3, 19), 0, pruMonth, "0", ttNone);
        const TDateTime due = plan->NextDate();
        Scripts scripts;
        int reminders = 0;
        scripts.On<TExecAlertForm>([&](TExecAlertForm &f) {
            ++reminders;
            Press(f, "vclconfirm");
        });
        bool executeEnabled = true, skipEnabled = false;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            SelectRowOf(f, QStringLiteral("电话"));
            executeEnabled = f.atexecute->isEnabled();
            skipEnabled = f.atignore->isEnabled();
            // The grid's double click on the row (a scripted dialog closes
            // before the rest of a real double click would arrive).
            emit f.gridmain->DblClickCell(1, 1);
        });
        ShowPlanListDlg(due);
        QVERIFY(!executeEnabled);
        QVERIFY(skipEnabled);
        QCOMPARE(reminders, 1);
        // Confirming the reminder moves the plan as an entry would: one month on, with the due
        // date kept as the last occurrence.
        QCOMPARE(plan->NextDate(), due.AddMonths(1));
        QCOMPARE(plan->LastDate(), due);
    }

    void skipStopAndDeleteActOnTheRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("stored"); // NextDate offset in months|EndFlag, or '' when deleted
        // Skipping asks nothing, hence the empty question. It moves the date one month and leaves
        // the plan running, whereas stopping keeps the date and sets the flag.
        QTest::newRow("skip") << QStringLiteral("btnignore") << true << QString() << QStringLiteral("1|0");
        QTest::newRow("stop") << QStringLiteral("btnpause") << true << QStringLiteral("确实要中止此计划吗？")
                              << QStringLiteral("0|1");
        QTest::newRow("stop, not confirmed") << QStringLiteral("btnpause") << false
                                             << QStringLiteral("确实要中止此计划吗？") << QStringLiteral("0|0");
        QTest::newRow("delete") << QStringLiteral("btndelete") << true << QStringLiteral("确实要删除此计划吗？")
                                << QString();
        QTest::newRow("delete, not confirmed") << QStringLiteral("btndelete") << false
                                               << QStringLiteral("确实要删除此计划吗？") << QStringLiteral("0|0");
    }
    void skipStopAndDeleteActOnTheRow()
    {
        QFETCH(QString, button);
        QFETCH(bool, confirm);
        QFETCH(QString, question);
        QFETCH(QString, stored);
        EntryBook b;
        Answers answers;
        // Only the refusing cases queue an answer. With nothing queued the question counts as
        // confirmed, as the stop and delete cases rely on.
        if (!confirm)
            answers.answers << mrCancel;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        const TDateTime due = plan->NextDate();
        // Kept apart from the plan, because after a delete the object must not be asked for its
        // ID.
        const int planId = plan->ID();
        Scripts scripts;
        QStringList after;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            SelectRowOf(f, QStringLiteral("房租"));
            Press(f, button.toLatin1().constData());
            after = Listed(f);
        });
        ShowPlanListDlg(due);
        QCOMPARE(answers.messages, question.isEmpty() ? QStringList() : QStringList{question});
        // "0|0" alone means untouched; the empty text of a deleted plan counts as a change.
        // Skipped, stopped and deleted plans all leave the list at once, unlike an executed one.
        const bool changed = stored != QStringLiteral("0|0");
        QCOMPARE(after, changed ? QStringList() : QStringList{QStringLiteral("房租")});
        const QStringList row = Rows(b.book, QStringLiteral("SELECT substr(NextDate,1,10),EndFlag FROM PlanList WHERE PlanID=:P"),
                                     QVariantList{planId});
        // A deleted plan ends here. Further down, the empty text would be read as 0 months and a
        // row would be expected.
        if (stored.isEmpty()) {
            QCOMPARE(row, QStringList());
            QVERIFY(!VtFindPlan(planId));
            return;
        }
        // For "1|0" this gives 1, so the row must hold the due date plus one month and the flag 0.
        // For "0|1" the date stays and the flag is 1.
        const int months = stored.section(QLatin1Char('|'), 0, 0).toInt();
        QCOMPARE(row, QStringList{DateToSqlStr(due.AddMonths(months)) + QLatin1Char('|') + stored.section(QLatin1Char('|'), 1)});
    }

    void aNewPlanDueOnTheDayJoinsTheList()
    {
        EntryBook b;
        Answers answers;
        Scripts scripts;
        // Fills in the form that btnnewalert opens from within the dialog. The start date typed is
        // the day the dialog is shown for, which makes the new plan due on it.
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("看牙"));
            TypeInto(f, "vclbegindate", QStringLiteral("2024-03-20"));
            Press(f, "vclfrequnit0");
            f.Memoevent->setFocus();
            TypeText(f.Memoevent, QStringLiteral("预约九点"));
            Press(f, "btnOK");
        });
        QStringList names;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            Press(f, "btnnewalert");
            // Read in the same open dialog, so the list must have been refilled after the new plan
            // was stored. The book had no plans before, so the new name stands alone.
            names = Listed(f);
        });
        ShowPlanListDlg(TDateTime::Encode(2024, 3, 20));
        QCOMPARE(names, QStringList{QStringLiteral("看牙")});
        QCOMPARE(PlanRow(b, QStringLiteral("看牙")).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
    }
};
VT_TEST_CLASS(TestPlanListDlg)

#include "tst_planlistdlg.moc"
