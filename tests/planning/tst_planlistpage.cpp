// The plans page: the rows it lists and how they look, the commands on the
// selected plan, the progress table, the two months, and what each command
// writes, pressed on the real buttons and keys of a shown page.
#include "VtPlanScreenKit.h"

#include "ExecAlertFrm.h"
#include "PlanListDlgFrm.h"
#include "PlanListFrm.h"
#include "VtCalendar.h"
#include "VtTBXControls.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace planscreen;

namespace {

// These are the columns of GridMaster in display order. RowText loops from colName to colDone, so
// the values must stay consecutive and in step with the page's own column order.
enum { colID, colName, colAmount, colFreq, colBegin, colEnd, colNext, colDone };
// These are the columns of gridcalendar. pcPlan and pcTran hold IDs, which Progress leaves out;
// tests read them straight from the cells.
enum { pcPlan, pcTran, pcLabel, pcDate, pcAmount, pcDone };

// The page as the page host shows it. The column widths other tests left
// in the shared data folder stay out of it.
void Open(TPlanListPage &page)
{
    page.SetAllowSaveGridState(false);
    page.resize(1100, 760);
    page.show();
    // A failed check returns from this helper only. The test is marked as failed but its body runs
    // on after the call.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Activation unticks vclshowfinish, so a test that needs ended plans in the list has to tick
    // the box after Open, not before.
    page.ActivatePage();
}

// Searches from row 1, because plan rows are numbered from 1 in Cells. The first row with the name
// wins, so tests give their plans different names.
int RowOf(TPlanListPage &page, const QString &name)
{
    for (int r = 1; r < page.GridMaster->RowCount(); ++r)
        if (page.GridMaster->Cells(colName, r) == name)
            return r;
    // No row matches. Select relies on this being below 1 to fail with the plan's name in the
    // message.
    return -1;
}

// Clicks the plan's row, as the user selects it.
void Select(TPlanListPage &page, const QString &name)
{
    const int row = RowOf(page, name);
    // The name is passed as the failure text, since a bare "row > 0" would not tell which plan is
    // missing from the list.
    QVERIFY2(row > 0, qPrintable(name));
    if (page.SelectedRow() == row) // a second click would execute it
        return;
    VtGrid *grid = page.GridMaster;
    grid->setFocus();
    // The model counts data rows from 0 while Cells counts them from 1, so grid row 2 is model row
    // 1. The click goes to the viewport because visualRect gives viewport coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row - 1, colName)).center());
    // Makes sure the click landed. Otherwise the commands that follow would act on another plan
    // and fail in a confusing place.
    QCOMPARE(page.SelectedRow(), row);
}

// Names the listed plans from top to bottom. Rows with an empty ID cell carry no plan and are
// skipped, so an empty list gives an empty result.
QStringList Listed(TPlanListPage &page)
{
    QStringList names;
    for (int r = 1; r < page.GridMaster->RowCount(); ++r)
        if (!page.GridMaster->Cells(colID, r).isEmpty())
            names << page.GridMaster->Cells(colName, r);
    return names;
}

// The cells of a main-grid row from "名称" to "完成", joined by '|'.
QString RowText(TPlanListPage &page, int row)
{
    // Seven cells are joined, and empty ones keep their place. A running plan has an empty last
    // cell, so its text ends in '|', as in "计划|100.00|月|2024-02-19|2025-02-20|2024-03-19|".
    QStringList cells;
    for (int c = colName; c <= colDone; ++c)
        cells << page.GridMaster->Cells(c, row);
    return cells.join(QLatin1Char('|'));
}

// Which commands are enabled: execute, skip, stop, resume, edit, delete.
QString Enabled(TPlanListPage &page)
{
    // One digit stands for one command in the order of the list below. "111011" means that only
    // resume, the fourth, is disabled. The expected strings in the tests depend on this order.
    QString s;
    for (QAction *a : {page.atexecute, page.atignore, page.atpause, page.atresume, page.atupdate, page.atdelete})
        s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// The progress table's rows as "label|date|amount|done".
QStringList Progress(TPlanListPage &page)
{
    // Stays empty when the table has nothing but row 0, which is what a reminder or a book without
    // plans gives.
    QStringList rows;
    for (int r = 1; r < page.gridcalendar->RowCount(); ++r)
        rows << QStringList{page.gridcalendar->Cells(pcLabel, r), page.gridcalendar->Cells(pcDate, r),
                            page.gridcalendar->Cells(pcAmount, r), page.gridcalendar->Cells(pcDone, r)}
                    .join(QLatin1Char('|'));
    return rows;
}

// Changes when a stored plan ends. With endWay 0 it has no end and the end cell is blank; with
// endWay 1 it ends after the given number of occurrences, so SetEnd(global, plan, 1, 2) leaves two
// to go through.
void SetEnd(TGlobalObject *global, TScheduleItem *plan, int endWay, int repeat)
{
    plan->SetEndWay(endWay);
    plan->SetRepeatTime(repeat);
    // The dates follow from the end settings, so they are worked out after both setters and before
    // Update, which then stores the new dates along with the settings.
    plan->RecalcDates();
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("SetEnd"), [&] { plan->Update(); });
}

// Changes a plan behind the page's back, inside a transaction of its own. The work itself has to
// do the writing, as Pause and Ignore do; the page's list is not told of the change.
void Run(TGlobalObject *global, const std::function<void(TScheduleItem &)> &work, TScheduleItem *plan)
{
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("Run"), [&] { work(*plan); });
}

// Counts the transactions entered for a plan by asking the database, so the result does not depend
// on what the page or the plan object believes.
int PlanTrans(EntryBook &b, int planId)
{
    return Rows(b.book, QStringLiteral("SELECT TranID FROM TranRecord WHERE PlanID=:P"), QVariantList{planId}).size();
}

// The cell of a shown day in a month calendar.
QPoint DayPoint(TdsCalendar *calendar, const QDate &day)
{
    // A month is drawn as six weeks of seven days, 42 cells, which also takes in days of the
    // neighbouring months.
    for (int cell = 0; cell < 42; ++cell)
        if (calendar->CellDate(cell) == day)
            return calendar->CellRect(cell).center();
    // A day that is not among the shown cells gives the point (0, 0), so callers must pick a day
    // in the month the calendar is showing.
    return {};
}

// Asks the planner's draw handler whether it would mark the day, instead of looking at pixels. The
// day need not lie in the month shown.
bool Marked(TdsPlanner *planner, const QDate &day)
{
    QString text;
    // Starts as false, so the day counts as marked only when the handler itself says so.
    bool allow = false;
    planner->OnDrawDateEvent(day, text, allow);
    return allow;
}

} // namespace

// Tests for the plans page. Each test has its own EntryBook, so no plans carry over. Most store
// their plans first and then call Open. Answers stands in for the user at message boxes and
// records their texts, and Scripts fills in the dialogs that a command opens.
class TestPlanListPage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the screens are registered by the time a
    // command opens one of them.
    void initTestCase() { RegisterScreens(); }

    // Today is 2024-03-15 09:30 in the test book; a repeating plan's first
    // occurrence is the one after its begin date, its end the day after the
    // twelfth.
    void aRowShowsThePlan_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("endWay");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<bool>("red");
        // Begun on 02-19, the plan first occurs on 03-19 and for the twelfth time on 2025-02-19,
        // which puts the end at 2025-02-20. The next date is still ahead of 03-15, so it is not
        // red.
        QTest::newRow("monthly ahead") << int(pruMonth) << QDate(2024, 2, 19) << int(ttExpense) << 1
                                       << QStringLiteral("计划|100.00|月|2024-02-19|2025-02-20|2024-03-19|") << false;
        // The next date, 2024-03-01, is two weeks before today and has not been entered, so it is
        // red.
        QTest::newRow("overdue") << int(pruMonth) << QDate(2024, 2, 1) << int(ttExpense) << 1
                                 << QStringLiteral("计划|100.00|月|2024-02-01|2025-02-02|2024-03-01|") << true;
        // The next date is 2024-03-15 at 00:00 and the clock says 09:30. The comparison includes
        // the time, so a plan due today is already red.
        QTest::newRow("due today, later than its midnight")
            << int(pruMonth) << QDate(2024, 2, 15) << int(ttExpense) << 1
            << QStringLiteral("计划|100.00|月|2024-02-15|2025-02-16|2024-03-15|") << true;
        QTest::newRow("no end") << int(pruMonth) << QDate(2024, 2, 19) << int(ttExpense) << 0
                                << QStringLiteral("计划|100.00|月|2024-02-19||2024-03-19|") << false;
        // Both the end and the next date are blank. The only date shown is the begin date, so
        // there is nothing in the next column to turn red.
        QTest::newRow("one-time: no next date") << int(pruOnce) << QDate(2024, 3, 19) << int(ttExpense) << 0
                                                << QStringLiteral("计划|100.00|一次性|2024-03-19|||")
                                                << false;
        // Twelve weeks after 2024-03-12 is 2024-06-04, so the end is 06-05. The plan is stored
        // with the amount "100" like the others, yet the cell stays blank because its type is
        // ttNone.
        QTest::newRow("reminder: no amount") << int(pruWeek) << QDate(2024, 3, 12) << int(ttNone) << 1
                                             << QStringLiteral("计划||周|2024-03-12|2024-06-05|2024-03-19|")
                                             << false;
    }
    void aRowShowsThePlan()
    {
        QFETCH(int, unit);
        QFETCH(QDate, begin);
        QFETCH(int, type);
        QFETCH(int, endWay);
        QFETCH(QString, cells);
        QFETCH(bool, red);
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("计划"), b.cash->ID(), TDateTime::FromQDate(begin), 0,
                                        TPlanFreqUnit(unit), "100", TTranType(type));
        // StorePlan already gives the plan twelve occurrences and an end, so only the rows without
        // an end need a change.
        if (endWay != 1)
            SetEnd(b.G(), plan, endWay, 0);
        TPlanListPage page;
        Open(page);
        QCOMPARE(RowText(page, 1), cells);
        QCOMPARE(page.GridMaster->Cells(colID, 1), QString::number(plan->ID()));
        // Compares two booleans, so the rows with false also prove that the warning colour is
        // absent.
        QCOMPARE(page.GridMaster->FontColor(colNext, 1) == QColor::fromRgb(VtThemeColor::Negative), red);
        // An ended plan is not overdue, whatever its date.
        if (red) {
            // The plan is stopped without the page knowing, and the tick then rebuilds the list
            // with ended plans in it. Without the tick, row 1 would not hold this plan after a
            // reload.
            Run(b.G(), [](TScheduleItem &p) { p.Pause(); }, plan);
            page.vclshowfinish->click();
            QVERIFY(page.GridMaster->FontColor(colNext, 1) != QColor::fromRgb(VtThemeColor::Negative));
        }
    }

    void finishedPlansShowOnlyWhenTicked()
    {
        EntryBook b;
        Answers answers;
        const TDateTime day = TDateTime::Encode(2024, 3, 19);
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), day, 0);
        // Stopped by hand, with occurrences still left. It is one of the two ways a plan gets its
        // end flag here; the next plan takes the other.
        Run(b.G(), [](TScheduleItem &p) { p.Pause(); }, StorePlan(b.G(), QStringLiteral("停了"), b.cash->ID(), day, 0));
        TScheduleItem *last = StorePlan(b.G(), QStringLiteral("到头"), b.cash->ID(), day, 0);
        // With a single occurrence, the one Ignore below uses up the whole plan.
        SetEnd(b.G(), last, 1, 1);
        Run(b.G(), [](TScheduleItem &p) { p.Ignore(); }, last);
        // Checks the preparation itself, so that a wrong list further down points to the page and
        // not to a plan that never ended.
        QVERIFY(last->EndFlag());
        TPlanListPage page;
        Open(page);
        QCOMPARE(Listed(page), QStringList{QStringLiteral("房租")});
        QTest::mouseClick(page.vclshowfinish, Qt::LeftButton);
        QVERIFY(page.ShowFinishPlan());
        QCOMPARE(Listed(page), (QStringList{QStringLiteral("房租"), QStringLiteral("停了"), QStringLiteral("到头")}));
        QCOMPARE(page.GridMaster->Cells(colDone, 1), QString());
        QCOMPARE(page.GridMaster->Cells(colDone, 2), QStringLiteral("√"));
        QCOMPARE(page.GridMaster->Cells(colDone, 3), QStringLiteral("√"));
        QTest::mouseClick(page.vclshowfinish, Qt::LeftButton);
        QCOMPARE(Listed(page), QStringList{QStringLiteral("房租")});
        // Each activation starts with the running plans only.
        QTest::mouseClick(page.vclshowfinish, Qt::LeftButton);
        // The box is ticked at this point, so the activation has something to undo: both the tick
        // and the two extra rows must go.
        page.ActivatePage();
        QVERIFY(!page.vclshowfinish->isChecked());
        QCOMPARE(Listed(page), QStringList{QStringLiteral("房租")});
    }

    // execute, skip, stop, resume, edit, delete
    void theCommandsFollowTheSelectedPlan_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("running") << QStringLiteral("running") << QStringLiteral("111011");
        // A reminder has no transaction to enter, so execute is off while skip and stop work as
        // for other plans.
        QTest::newRow("running reminder") << QStringLiteral("reminder") << QStringLiteral("011011");
        // Resume takes the place of the three commands that need a running plan. Edit and delete
        // stay on in all four states.
        QTest::newRow("stopped with occurrences left") << QStringLiteral("stopped") << QStringLiteral("000111");
        // Also an ended plan, but with no occurrence left to go back to, so resume is off here.
        QTest::newRow("last occurrence skipped") << QStringLiteral("finished") << QStringLiteral("000011");
    }
    void theCommandsFollowTheSelectedPlan()
    {
        QFETCH(QString, state);
        QFETCH(QString, enabled);
        EntryBook b;
        Answers answers;
        const TDateTime day = TDateTime::Encode(2024, 3, 19);
        // This running plan takes row 1 and the plan under test row 2. The key move at the end
        // needs it as a neighbour with a different set of commands.
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), day, 0);
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("这个"), b.cash->ID(), day, 0, pruMonth, "100",
                                        state == QStringLiteral("reminder") ? ttNone : ttExpense);
        if (state == QStringLiteral("stopped"))
            Run(b.G(), [](TScheduleItem &p) { p.Pause(); }, plan);
        if (state == QStringLiteral("finished")) {
            SetEnd(b.G(), plan, 1, 1);
            Run(b.G(), [](TScheduleItem &p) { p.Ignore(); }, plan);
        }
        TPlanListPage page;
        Open(page);
        // The stopped and the finished plan are listed only with the box ticked, so this has to
        // come before Select.
        QTest::mouseClick(page.vclshowfinish, Qt::LeftButton);
        Select(page, QStringLiteral("这个"));
        QCOMPARE(Enabled(page), enabled);
        // The button must follow its action. Position 3 of the string, counted from 0, is resume.
        QCOMPARE(page.findChild<QPushButton *>(QStringLiteral("btnresume"))->isEnabled(), enabled.at(3) == QLatin1Char('1'));
        // A key move updates them as a click does.
        QTest::keyClick(page.GridMaster, Qt::Key_Up);
        QCOMPARE(page.SelectedRow(), 1);
        QCOMPARE(Enabled(page), QStringLiteral("111011"));
    }

    // The page must cope with having no selected plan, both in the state of its actions and when
    // its command methods are called directly.
    void withoutPlansOnlyNewIsOffered()
    {
        EntryBook b;
        TPlanListPage page;
        Open(page);
        QCOMPARE(Enabled(page), QStringLiteral("000000"));
        QVERIFY(page.atNewPlan->isEnabled());
        QVERIFY(page.atnewalert->isEnabled());
        // Only row 0 is there, so the progress table lists no occurrence.
        QCOMPARE(page.gridcalendar->RowCount(), 1);
        // Nothing to act on: the commands do nothing.
        page.ExecutePlan();
        // Called as methods, because the disabled actions would not let a trigger through to the
        // code that has to handle the missing plan.
        page.IgnorePlan();
        page.PausePlan();
        page.ResumePlan();
        QCOMPARE(PlanCount(b), 0);
    }

    // Skip, stop and resume ask nothing, write at once and keep the row.
    void skipStopAndResumeKeepTheRow()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        // Two occurrences remain, 04-19 and 05-19, so the first skip below moves the plan on and
        // the second ends it.
        SetEnd(b.G(), plan, 1, 2);
        TPlanListPage page;
        Open(page);
        Select(page, QStringLiteral("房租"));
        Press(page, "btnpause");
        // The fields from the fifth on hold the stored end flag alone: "1" when ended, "0" when
        // running. It is read from the book to show that the press has already written it.
        QCOMPARE(PlanDays(b, QStringLiteral("房租")).section(QLatin1Char('|'), 4), QStringLiteral("1"));
        // The box is not ticked, yet the stopped plan keeps its row. Ended plans drop out when the
        // list is rebuilt, not when the command runs, so the user can resume at once.
        QCOMPARE(page.GridMaster->Cells(colDone, 1), QStringLiteral("√"));
        QCOMPARE(Enabled(page), QStringLiteral("000111"));
        Press(page, "btnresume");
        QCOMPARE(PlanDays(b, QStringLiteral("房租")).section(QLatin1Char('|'), 4), QStringLiteral("0"));
        QCOMPARE(page.GridMaster->Cells(colDone, 1), QString());
        Press(page, "btnignore");
        QCOMPARE(page.GridMaster->Cells(colNext, 1), QStringLiteral("2024-05-19"));
        // 04-19 was skipped and not entered, so it is not listed as done. The numbering of what is
        // left starts again at 1.
        QCOMPARE(Progress(page), QStringList{QStringLiteral("未执行1|2024-05-19|100.00|")});
        // The last occurrence: the plan ends, its row stays with "√".
        Press(page, "btnignore");
        QCOMPARE(Listed(page), QStringList{QStringLiteral("房租")});
        QCOMPARE(page.GridMaster->Cells(colDone, 1), QStringLiteral("√"));
        QCOMPARE(Enabled(page), QStringLiteral("000011"));
        QCOMPARE(PlanDays(b, QStringLiteral("房租")).section(QLatin1Char('|'), 4), QStringLiteral("1"));
        // No message box came up during the four commands.
        QCOMPARE(answers.messages, QStringList());
        QVERIFY(!b.G()->InTrans());
    }

    // A write the book refuses leaves the plan, its stored row and the grid
    // row as they were, and the error goes on to the page framework.
    void aRefusedWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("skip") << QStringLiteral("btnignore");
        QTest::newRow("stop") << QStringLiteral("btnpause");
        QTest::newRow("resume") << QStringLiteral("btnresume");
        QTest::newRow("delete") << QStringLiteral("btndelete");
    }
    void aRefusedWriteChangesNothing()
    {
        QFETCH(QString, button);
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        // Resume is enabled only for a stopped plan, and triggering a disabled action would do
        // nothing and raise no error.
        if (button == QStringLiteral("btnresume"))
            Run(b.G(), [](TScheduleItem &p) { p.Pause(); }, plan);
        TPlanListPage page;
        Open(page);
        QTest::mouseClick(page.vclshowfinish, Qt::LeftButton);
        Select(page, QStringLiteral("房租"));
        // The state is noted after the selection and before the triggers are set up. The
        // comparisons at the end need it as it was just before the command.
        const QString stored = PlanDays(b, QStringLiteral("房租"));
        const QString row = RowText(page, 1);
        const QString enabled = Enabled(page);
        const TDateTime next = plan->NextDate();
        const bool ended = plan->EndFlag();
        // Set up only now, because storing and stopping the plan also write to PlanList.
        // RAISE(ABORT) undoes the failing statement but leaves the transaction open in SQLite, so
        // the command has to roll it back itself.
        b.G()->ExecSql(QStringLiteral("CREATE TRIGGER RefuseUpdate BEFORE UPDATE ON PlanList BEGIN "
                                      "SELECT RAISE(ABORT,'refused'); END"));
        // Delete needs a trigger of its own, since the one above fires on updates only.
        b.G()->ExecSql(QStringLiteral("CREATE TRIGGER RefuseDelete BEFORE DELETE ON PlanList BEGIN "
                                      "SELECT RAISE(ABORT,'refused'); END"));
        QString error;
        try {
            QAction *action = button == QStringLiteral("btnignore") ? page.atignore
                              : button == QStringLiteral("btnpause") ? page.atpause
                              : button == QStringLiteral("btnresume") ? page.atresume
                                                                       : page.atdelete;
            // The action runs its command before trigger returns, so an EVtError from the refused
            // write arrives in the catch below.
            action->trigger();
        } catch (const EVtError &e) {
            error = e.Message();
        }
        // Fails as well when nothing was thrown, because error is then still empty.
        QVERIFY2(error.contains(QStringLiteral("refused")), qPrintable(error));
        QVERIFY(!b.G()->InTrans());
        QCOMPARE(PlanDays(b, QStringLiteral("房租")), stored);
        // The stored row was protected by the trigger, but the plan object was not. The command
        // must put back any dates and end flag it changed before the write failed.
        QCOMPARE(plan->NextDate(), next);
        QCOMPARE(plan->EndFlag(), ended);
        // The same object must still be found under its ID. A refused delete may not take the plan
        // out of memory while its row stays in the book.
        QCOMPARE(VtFindPlan(plan->ID()), plan);
        QCOMPARE(RowText(page, 1), row);
        QCOMPARE(Enabled(page), enabled);
    }

    void deleteAsksWithTheName()
    {
        EntryBook b;
        Answers answers;
        // One refusal is queued, for the Delete key. The later press of the button finds no queued
        // answer and goes through.
        answers.answers << mrCancel;
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        StorePlan(b.G(), QStringLiteral("水费"), b.cash->ID(), TDateTime::Encode(2024, 3, 20), 0);
        TPlanListPage page;
        Open(page);
        Select(page, QStringLiteral("房租"));
        // The Delete key on the grid, as on every list page.
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Delete);
        QCOMPARE(answers.messages, QStringList{QStringLiteral("确实要删除房租吗？")});
        QCOMPARE(Listed(page), (QStringList{QStringLiteral("房租"), QStringLiteral("水费")}));
        // Counted in the book, so a cancel that only restored the list would not pass.
        QCOMPARE(PlanCount(b), 2);
        Press(page, "btndelete");
        QCOMPARE(Listed(page), QStringList{QStringLiteral("水费")});
        QCOMPARE(PlanCount(b), 1);
        // The plan must be gone from the list in memory too, not just from the table.
        QCOMPARE(Plans(b.G())->Count(), 1);
        // The next row is selected and its progress shown.
        QCOMPARE(page.SelectedRow(), 1);
        // 水费 began on 03-20, so its first occurrence is 04-20. This shows that the progress table
        // moved on from the deleted plan.
        QCOMPARE(Progress(page).value(0), QStringLiteral("未执行1|2024-04-20|100.00|"));
    }

    void aNewPlanTakesTheFirstEmptyRow_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void aNewPlanTakesTheFirstEmptyRow()
    {
        QFETCH(bool, save);
        EntryBook b;
        Answers answers;
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        TPlanListPage page;
        Open(page);
        // Has to be in place before the button is pressed, since the press returns only after the
        // dialog has been dealt with.
        Scripts scripts;
        // Set inside the script and checked after it, because a failed check in the lambda would
        // leave only the lambda. It also stays false if the dialog never opens.
        bool reminder = false;
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            reminder = f.Memoevent->isVisible();
            TypeInto(f, "vclname", QStringLiteral("看牙"));
            TypeInto(f, "vclbegindate", QStringLiteral("2024-03-20"));
            Press(f, "vclfrequnit0");
            f.Memoevent->setFocus();
            TypeText(f.Memoevent, QStringLiteral("预约九点"));
            Press(f, save ? "btnOK" : "btnCancel");
        });
        Press(page, "btnnewalert");
        QVERIFY(reminder);
        // A saved plan must arrive both in memory and in the book; a cancelled one must reach
        // neither.
        QCOMPARE(Plans(b.G())->Count(), save ? 2 : 1);
        QCOMPARE(PlanCount(b), save ? 2 : 1);
        if (!save) {
            QCOMPARE(Listed(page), QStringList{QStringLiteral("房租")});
            return;
        }
        QCOMPARE(Listed(page), (QStringList{QStringLiteral("房租"), QStringLiteral("看牙")}));
        // The amount, end, next date and done cells are all empty: it is a reminder, it happens
        // once, and it is still running.
        QCOMPARE(RowText(page, 2), QStringLiteral("看牙||一次性|2024-03-20|||"));
        QCOMPARE(page.SelectedRow(), 2);
        // A reminder cannot be entered; its progress table stays empty.
        QCOMPARE(Enabled(page), QStringLiteral("011011"));
        QCOMPARE(Progress(page), QStringList());
    }

    // Enter on the grid edits the selected plan and rewrites its row.
    void enterEditsThePlan()
    {
        EntryBook b;
        Answers answers;
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        TPlanListPage page;
        Open(page);
        Scripts scripts;
        // Only the name is changed, so any other difference in the row would come from the page or
        // the dialog.
        scripts.On<TAddPlanForm>([&](TAddPlanForm &f) {
            TypeInto(f, "vclname", QStringLiteral("新房租"));
            Press(f, "btnOK");
        });
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Return);
        // Taking value(0) gives an empty string when no dialog was shown, so the check fails
        // instead of reading past the end of the list.
        QCOMPARE(scripts.shown.value(0), QStringLiteral("TAddPlanForm"));
        QCOMPARE(RowText(page, 1), QStringLiteral("新房租|100.00|月|2024-03-19|2025-03-20|2024-04-19|"));
        QVERIFY(!PlanRow(b, QStringLiteral("新房租")).isEmpty());
    }

    // Entered occurrences first, then the future ones to the end; the title
    // gives the share entered.
    void theProgressTableListsEveryOccurrence()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 1, 19), 0);
        // The second plan is one-time and has no end. It is used at the end of the test for a plan
        // with a single occurrence.
        SetEnd(b.G(), StorePlan(b.G(), QStringLiteral("一次"), b.cash->ID(), TDateTime::Encode(2024, 5, 2), 0, pruOnce, "800"),
               0, 0);
        TPlanListPage page;
        Open(page);
        Scripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        Select(page, QStringLiteral("房租"));
        // Each press enters the next occurrence: 02-19, 03-19 and 04-19. That leaves 05-19 as the
        // next date.
        for (int i = 0; i < 3; ++i)
            Press(page, "btnexecute");
        QCOMPARE(PlanTrans(b, plan->ID()), 3);
        QCOMPARE(page.GridMaster->Cells(colNext, 1), QStringLiteral("2024-05-19"));
        // Three of twelve occurrences are entered, 3 / 12 = 25%.
        QCOMPARE(page.lblprogress->text(), QStringLiteral("计划进度表（25%）"));
        QStringList rows = Progress(page);
        QCOMPARE(rows.size(), 12);
        QCOMPARE(rows.mid(0, 4), (QStringList{QStringLiteral("已执行1|2024-02-19|100.00|√"),
                                              QStringLiteral("已执行2|2024-03-19|100.00|√"),
                                              QStringLiteral("已执行3|2024-04-19|100.00|√"),
                                              QStringLiteral("未执行1|2024-05-19|100.00|")}));
        // Entered and future rows are numbered separately. Counting from 05-19 as 1, the ninth is
        // 2025-01-19, and 3 + 9 gives the twelve rows.
        QCOMPARE(rows.last(), QStringLiteral("未执行9|2025-01-19|100.00|"));
        // An entered row carries the ID of its transaction, and a future row carries 0.
        QVERIFY(page.gridcalendar->Cells(pcTran, 1).toInt() > 0);
        QCOMPARE(page.gridcalendar->Cells(pcTran, 4), QStringLiteral("0"));
        QCOMPARE(page.gridcalendar->Cells(pcPlan, 4), QString::number(plan->ID()));

        // Only the occurrences not entered, without a share; the option stays.
        QMenu *options = page.lblcalendaroption->DropDownMenu();
        QVERIFY(options);
        QCOMPARE(options->actions().size(), 2);
        options->actions().at(1)->trigger();
        QCOMPARE(page.lblcalendaroption->text(), QStringLiteral("查看未记账的记录"));
        QCOMPARE(page.lblprogress->text(), QStringLiteral("计划进度表"));
        // The twelve occurrences less the three entered.
        QCOMPARE(Progress(page).size(), 9);
        QCOMPARE(Progress(page).first(), QStringLiteral("未执行1|2024-05-19|100.00|"));

        // A one-time plan: one row, its begin date.
        Select(page, QStringLiteral("一次"));
        QCOMPARE(Progress(page), QStringList{QStringLiteral("未执行1|2024-05-02|800.00|")});
        options->actions().at(0)->trigger();
        // Back on the first option the share returns. None of the plan's one occurrence is
        // entered, hence 0%.
        QCOMPARE(page.lblprogress->text(), QStringLiteral("计划进度表（0%）"));
    }

    // A one-time plan entered once and a stopped plan have nothing left to
    // enter: a second click or a double click on the row opens the plan, a
    // double click on the progress table enters nothing. The one-time plan
    // lists its one entry only, entered whole.
    void aFinishedOrStoppedPlanEntersNothing_data()
    {
        QTest::addColumn<bool>("oneTime");
        QTest::newRow("one-time plan entered") << true;
        QTest::newRow("stopped monthly plan") << false;
    }
    void aFinishedOrStoppedPlanEntersNothing()
    {
        QFETCH(bool, oneTime);
        EntryBook b;
        Answers answers;
        // Both cases use the same plan name, so the lookups below serve either of them.
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("一次"), b.cash->ID(), TDateTime::Encode(2024, 3, 20), 0,
                                        oneTime ? pruOnce : pruMonth, "12.34");
        TPlanListPage page;
        Open(page);
        Scripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        Select(page, QStringLiteral("一次"));
        // Two ways to the same end flag: entering the only occurrence, or stopping a plan that has
        // twelve left.
        if (oneTime)
            Press(page, "btnexecute");
        else
            Press(page, "btnpause");
        QVERIFY(plan->EndFlag());
        QCOMPARE(page.GridMaster->Cells(colDone, 1), QStringLiteral("√"));
        const int entered = PlanTrans(b, plan->ID());
        QCOMPARE(entered, oneTime ? 1 : 0);
        // The stored dates and the progress rows are kept here, to show after all the clicks that
        // nothing moved.
        const QString stored = PlanDays(b, QStringLiteral("一次"));
        const QStringList progress = Progress(page);
        if (oneTime) {
            QCOMPARE(progress.size(), 1);
            QVERIFY2(progress.first().startsWith(QStringLiteral("已执行1|2024-03-20|12.34|√")), qPrintable(progress.first()));
            QCOMPARE(page.lblprogress->text(), QStringLiteral("计划进度表（100%）"));
        }
        // The execute above opened a TTransactForm itself. Without clearing the record, the check
        // that none was opened would fail for the one-time plan.
        scripts.shown.clear();
        VtGrid *grid = page.GridMaster;
        const QPoint at = grid->visualRect(grid->model()->index(0, colName)).center();
        grid->setFocus();
        // The row is already selected, so for a running plan this click would execute it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at); // the second click
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The signal is sent for the rows one after another, so no row of the table may lead to a
        // new entry. RowCount is read again on each pass.
        for (int r = 1; r < page.gridcalendar->RowCount(); ++r)
            emit page.gridcalendar->DblClickCell(r, pcDate);
        // Execute is disabled for an ended plan, and Qt ignores trigger on a disabled action.
        page.atexecute->trigger();
        QCOMPARE(PlanTrans(b, plan->ID()), entered);
        QCOMPARE(PlanDays(b, QStringLiteral("一次")), stored);
        QVERIFY(!scripts.shown.isEmpty());
        QVERIFY2(!scripts.shown.contains(QStringLiteral("TTransactForm")), qPrintable(scripts.shown.join(QLatin1Char(','))));
        // The first dialog after the clearing comes from the click on the row, and it must be the
        // plan's own.
        QCOMPARE(scripts.shown.first(), QStringLiteral("TAddPlanForm"));
        QCOMPARE(Progress(page), progress);
    }

    void aPlanWithoutEndListsEightyYears()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("月供"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        SetEnd(b.G(), plan, 0, 0);
        TPlanListPage page;
        Open(page);
        const QStringList rows = Progress(page);
        // From the first occurrence to the last before the eightieth
        // anniversary of the begin date.
        QCOMPARE(rows.size(), 80 * 12 - 1);
        QCOMPARE(rows.first(), QStringLiteral("未执行1|2024-04-19|100.00|"));
        QCOMPARE(rows.last(), QStringLiteral("未执行959|2104-02-19|100.00|"));
    }

    // A double click on an entered occurrence opens its transaction; on a
    // future one it enters the plan's next occurrence.
    void aProgressRowOpensOrEnters()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 2, 19), 0);
        TPlanListPage page;
        Open(page);
        Scripts scripts;
        QString opened;
        scripts.On<TTransactForm>([&](TTransactForm &f) {
            opened = Find<QLineEdit>(f, "vcltrandate")->text();
            Press(f, "vclconfirm");
        });
        // The fifth row stands for 2024-07-19, yet the dialog must come up with 03-19. Occurrences
        // are entered in order, whichever future row is clicked.
        emit page.gridcalendar->DblClickCell(5, pcDate); // the fifth future row
        QCOMPARE(opened, QStringLiteral("2024-03-19"));
        QCOMPARE(PlanTrans(b, plan->ID()), 1);
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 4, 19));
        QCOMPARE(Progress(page).value(0), QStringLiteral("已执行1|2024-03-19|100.00|√"));
        // Emptied so that the same date below can only come from the dialog opening a second time.
        opened.clear();
        emit page.gridcalendar->DblClickCell(1, pcDate);
        QCOMPARE(opened, QStringLiteral("2024-03-19"));
        // Confirming the existing transaction again must neither add a second one nor move the
        // plan's next date on.
        QCOMPARE(PlanTrans(b, plan->ID()), 1);
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 4, 19));
    }

    // Tab goes on from the commands to the progress table, the month
    // buttons and both months.
    void theKeyboardGoesRoundThePage()
    {
        EntryBook b;
        Answers answers;
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        TPlanListPage page;
        Open(page);
        // Keyboard focus needs an active window; without one, focusWidget could return null in the
        // loop below.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.vclshowfinish->setFocus();
        QStringList walk;
        for (int i = 0; i < 5; ++i) {
            // The key goes to whichever widget has the focus now, so each Tab continues from where
            // the last one arrived.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walk, (QStringList{QStringLiteral("gridcalendar"), QStringLiteral("lblpriormonth"),
                                    QStringLiteral("lblnextmonth"), QStringLiteral("plnfirst"),
                                    QStringLiteral("plnsecond")}));
        // The progress option from the keyboard: the menu on the table.
        page.gridcalendar->setFocus();
        // Shift+F10 is the usual key for a context menu, so the option can be reached without the
        // mouse.
        QTest::keyClick(page.gridcalendar, Qt::Key_F10, Qt::ShiftModifier);
        QMenu *options = page.lblcalendaroption->DropDownMenu();
        QTRY_VERIFY(options->isVisible());
        // No entry is highlighted when the menu opens, so the first Down goes to the first entry
        // and the second to the one wanted.
        QTest::keyClick(options, Qt::Key_Down);
        QTest::keyClick(options, Qt::Key_Down);
        QTest::keyClick(options, Qt::Key_Return);
        QTRY_COMPARE(page.lblcalendaroption->text(), QStringLiteral("查看未记账的记录"));
    }

    // A book without plans says how to make one, on the button's words,
    // and the progress table what it will list.
    void anEmptyBookSaysWhatToDo()
    {
        EntryBook b;
        Answers answers;
        TPlanListPage page;
        Open(page);
        QVERIFY(page.GridMaster->ShowsEmptyText());
        // The caption is read from the button, so the hint and the button cannot drift apart when
        // one of them is reworded.
        const QString button = page.findChild<QPushButton *>(QStringLiteral("btnnewplan"))->text();
        QVERIFY2(page.GridMaster->EmptyText().contains(QStringLiteral("“%1”").arg(button)),
                 qPrintable(page.GridMaster->EmptyText()));
        QVERIFY(page.gridcalendar->ShowsEmptyText());
        QCOMPARE(page.gridcalendar->EmptyText(), QStringLiteral("这里列出所选计划每一次的执行情况"));
    }

    void theMonthsStayOneApart()
    {
        EntryBook b;
        Answers answers;
        TPlanListPage page;
        Open(page);
        QCOMPARE(page.plnfirst->Date(), QDate(2024, 3, 15));
        QCOMPARE(page.plnsecond->Date(), QDate(2024, 4, 15));
        QCOMPARE(page.lblfirst->text(), QStringLiteral("2024年3月"));
        QCOMPARE(page.lblsecond->text(), QStringLiteral("2024年4月"));
        // One press moves both calendars by two months, from March and April to May and June, so
        // no month is shown twice.
        QTest::mouseClick(page.lblnextmonth, Qt::LeftButton);
        QCOMPARE(page.lblfirst->text(), QStringLiteral("2024年5月"));
        QCOMPARE(page.lblsecond->text(), QStringLiteral("2024年6月"));
        QTest::mouseClick(page.lblpriormonth, Qt::LeftButton);
        QTest::mouseClick(page.lblpriormonth, Qt::LeftButton);
        // Two steps back from May and June, four months in all, give January and February.
        QCOMPARE(page.plnfirst->Date().month(), 1);
        QCOMPARE(page.plnsecond->Date().month(), 2);
        // A month change on either calendar moves the other.
        page.plnsecond->setFocus();
        // PageUp goes to the later month in this calendar. The second moves from February to March
        // and takes the first from January to February.
        QTest::keyClick(page.plnsecond, Qt::Key_PageUp);
        QCOMPARE(page.plnsecond->Date().month(), 3);
        QCOMPARE(page.plnfirst->Date().month(), 2);
        QCOMPARE(page.lblfirst->text(), QStringLiteral("2024年2月"));
        page.plnfirst->setFocus();
        // PageDown goes to the earlier month: the first returns to January, and the second follows
        // from March to February.
        QTest::keyClick(page.plnfirst, Qt::Key_PageDown);
        QCOMPARE(page.plnfirst->Date().month(), 1);
        QCOMPARE(page.plnsecond->Date().month(), 2);
        QCOMPARE(page.lblsecond->text(), QStringLiteral("2024年2月"));
    }

    void theDaysOfRunningPlansAreMarked()
    {
        EntryBook b;
        Answers answers;
        StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 2, 19), 0);
        TScheduleItem *stopped =
            StorePlan(b.G(), QStringLiteral("停了"), b.cash->ID(), TDateTime::Encode(2024, 2, 20), 0);
        // If stopped plans were marked, this one would mark 03-20, which is checked below.
        Run(b.G(), [](TScheduleItem &p) { p.Pause(); }, stopped);
        TPlanListPage page;
        Open(page);
        // Both planners are asked about the same days, whatever month they show, so their handlers
        // must agree.
        for (TdsPlanner *planner : {page.plnfirst, page.plnsecond}) {
            QVERIFY(Marked(planner, QDate(2024, 3, 19)));
            QVERIFY(Marked(planner, QDate(2024, 4, 19)));
            QVERIFY(!Marked(planner, QDate(2024, 3, 18)));
            QVERIFY(!Marked(planner, QDate(2024, 3, 20)));
            QVERIFY(!Marked(planner, QDate(2025, 3, 19))); // the end is exclusive
        }
    }

    // A monthly plan on the 10th, entered on 03-10 and changed to the 20th,
    // goes on on 04-20: March is marked on neither day.
    void aChangedDayMarksItsNextOccurrence()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 2, 10), 0);
        // Moves the dates on as an entry would, without making a transaction. The last date is set
        // first because the next one is worked out from it: 03-10, then 04-10.
        Run(b.G(), [](TScheduleItem &p) {
            p.SetLastDate(p.NextDate());
            p.SetNextDate(p.GetNextDate(p.LastDate()));
            p.UpdateDate();
        }, plan);
        QCOMPARE(plan->LastDate(), TDateTime::Encode(2024, 3, 10));
        TPlanListPage page;
        Open(page);
        // The occurrence already entered is still marked, as the plan's day is still the 10th.
        QVERIFY(Marked(page.plnfirst, QDate(2024, 3, 10)));
        Run(b.G(), [](TScheduleItem &p) {
            // The first frequency parameter is the day of the month for a monthly plan. The dates
            // are recalculated before Update so that the new next date is stored with it.
            p.SetFreqParam1(QStringLiteral("20"));
            p.RecalcDates();
            p.Update();
        }, plan);
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 4, 20));
        // The page has not been reloaded since the change, so the marks must be worked out from
        // the plan as it stands now.
        for (TdsPlanner *planner : {page.plnfirst, page.plnsecond}) {
            QVERIFY(!Marked(planner, QDate(2024, 3, 10)));
            // 03-20 comes after the last date, 03-10, but March already had its occurrence, so the
            // new day first counts in April.
            QVERIFY(!Marked(planner, QDate(2024, 3, 20)));
            QVERIFY(Marked(planner, QDate(2024, 4, 20)));
            QVERIFY(!Marked(planner, QDate(2024, 4, 10)));
        }
    }

    // A double click on a day opens that day's plans; what they do there
    // shows on the page.
    void aDayOpensItsPlans()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cash->ID(), TDateTime::Encode(2024, 3, 19), 0);
        TPlanListPage page;
        Open(page);
        Scripts scripts;
        QString head;
        scripts.On<TPlanListDlgForm>([&](TPlanListDlgForm &f) {
            head = f.lblhead->text();
            f.gridmain->setFocus();
            // Clicks the first plan only if the dialog has not selected it already.
            if (f.SelectedRow() != 1)
                QTest::mouseClick(f.gridmain->viewport(), Qt::LeftButton, {},
                                  f.gridmain->visualRect(f.gridmain->model()->index(0, 1)).center());
            Press(f, "btnignore");
        });
        // A double click: the press selects the day, the second one opens it.
        const QPoint day = DayPoint(page.plnsecond, QDate(2024, 4, 19));
        QTest::mouseClick(page.plnsecond, Qt::LeftButton, {}, day);
        // A single click must not open the dialog; it only picks the day.
        QCOMPARE(scripts.shown, QStringList());
        QTest::mouseDClick(page.plnsecond, Qt::LeftButton, {}, day);
        QCOMPARE(head, QStringLiteral("2024年04月19日的计划"));
        // The skip inside the dialog moved the plan from 04-19 to 05-19.
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 5, 19));
        // The page has to rewrite its row once the dialog is closed, with no further action from
        // the user.
        QCOMPARE(page.GridMaster->Cells(colNext, 1), QStringLiteral("2024-05-19"));
    }
};
VT_TEST_CLASS(TestPlanListPage)

#include "tst_planlistpage.moc"
