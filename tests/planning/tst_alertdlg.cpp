// The alert list: which alerts and plans it lists, and what its buttons
// write, pressed in the rows of the real grids.
#include "VtPlanScreenKit.h"

#include "AlertDlgFrm.h"

#include <algorithm>
#include <QHeaderView>
#include "VtAlert.h"
#include "VtCommands.h"
#include "VtGridButtons.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtShownWhole.h"
#include "VtTheme.h"

#include <QAction>

using namespace planscreen;

namespace {

// The entry book with the alert model of this layer in place of the
// recording one: opened again once the model's factory is back.
class AlertScreenBook : public EntryBook
{
public:
    // Order matters here: the account's ID is read while its object still exists, then the
    // planning layer is registered, and only then is the book opened again, so that its alert list
    // is built by the registered model.
    AlertScreenBook()
    {
        // Reopen replaces the account objects, so from here on the tests name the cash account by
        // this ID and never by pointer.
        cashId = cash->ID();
        VtRegisterPlanning();
        book.Reopen();
        cash = nullptr; // the accounts of the book opened before
    }
    int cashId = 0;
};

// Gives the book's alert list as the real model. Were the recording one still in place, the cast
// would give null and the run stops here with a message, not later on a null pointer.
TAlertMaster *Master(EntryBook &b)
{
    auto *alerts = dynamic_cast<TAlertMaster *>(b.G()->AlertList());
    if (!alerts)
        qFatal("the book has no alert model");
    return alerts;
}

// A raised alert as the alert service stores it.
int Raise(EntryBook &b, TAlertType type, const QString &detail, const TDateTime &keepTo, int objectId = 0)
{
    // The item is made by the pool itself and stored with Add, so the alert is both in memory and
    // in the AlertPool table. The ID is read after Add. An objectId of 0 leaves the alert without
    // a thing it belongs to.
    TAlertPoolItem *item = Master(b)->AlertPool()->NewItem();
    item->SetAlertType(type);
    item->SetAlertDate(TDateTime::Today());
    item->SetDetail(detail);
    item->SetObjectID(objectId);
    item->SetKeepToDate(keepTo);
    item->Add();
    return item->ID();
}

// Counts the rows of the table, not the items in memory. Tests compare it with
// AlertPool()->Count() to see that both sides changed together.
int PoolCount(EntryBook &b)
{
    return Rows(b.book, QStringLiteral("SELECT ID FROM AlertPool")).size();
}

} // namespace

// A test fills its own book, registers a script for TAlertDlgForm and calls ShowAlertDlg, which
// runs the script while the dialog is open. The script copies what it sees into locals, and the
// comparisons follow after the dialog has returned: a failing QCOMPARE returns from the function
// it stands in, which inside a script would be the lambda and not the test.
class TestAlertDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // Kept to today: listed; kept to yesterday: purged on opening.
    void anAlertKeptNoLongerIsPurged()
    {
        AlertScreenBook b;
        Answers answers;
        Raise(b, alBalance, QStringLiteral("今天的"), TDateTime::Today());
        // One day before today is the nearest date that must be purged; the alert above, kept to
        // today, is the last that must stay.
        Raise(b, alBalance, QStringLiteral("昨天的"), TDateTime::Today().AddDays(-1));
        Scripts scripts;
        QStringList listed;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) { listed = GridColumn(f.gridalert, TAlertDlgForm::acDetail); });
        ShowAlertDlg();
        QCOMPARE(listed, QStringList{QStringLiteral("今天的")});
        // The purge has to reach the table and the pool in memory: of the two alerts raised, one
        // is left in each.
        QCOMPARE(PoolCount(b), 1);
        QCOMPARE(Master(b)->AlertPool()->Count(), 1);
    }

    // Presses the button of the "known" column by keyboard and follows the mark into the UserKnown
    // column and into the count of unseen alerts, which falls from 1 to 0.
    void knownIsWrittenAtOnce()
    {
        AlertScreenBook b;
        Answers answers;
        const int id = Raise(b, alBalance, QStringLiteral("余额低于下限"), TDateTime::Today());
        QCOMPARE(Master(b)->AlertPool()->UserUnkownCount(), 1);
        // The first pair of parentheses fetches the counting function, the second calls it, so the
        // number is worked out anew at each use.
        QCOMPARE(VtUnseenAlertCount()(), 1);
        Scripts scripts;
        QString kind, text;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            // Cells counts the header as row 0, so the first alert is row 1.
            kind = f.gridalert->Cells(TAlertDlgForm::acKind, 1);
            text = f.gridalert->Cells(TAlertDlgForm::acKnown, 1);
            f.gridalert->setFocus();
            // setCurrentCell counts from the first data row, so 0 here is the same alert as row 1
            // in Cells.
            f.gridalert->setCurrentCell(0, TAlertDlgForm::acKnown);
            QTest::keyClick(f.gridalert, Qt::Key_Space);
        });
        ShowAlertDlg();
        QCOMPARE(kind, QStringLiteral("账户余额"));
        QCOMPARE(text, QStringLiteral("知道了"));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT UserKnown FROM AlertPool WHERE ID=:I"), QVariantList{id}),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(VtUnseenAlertCount()(), 0);
    }

    // "gone" means that the alert has left the grid, the table and the pool in memory; "deferred"
    // means that the threshold of the account has a new begin date. Deleting gives the first
    // without the second.
    void deleteAndDeferActOnTheRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<bool>("deferred");
        QTest::newRow("delete") << int(alBalance) << int(TAlertDlgForm::acDelete) << true << false;
        QTest::newRow("defer a balance alert") << int(alBalance) << int(TAlertDlgForm::acDefer) << true << true;
        // For this kind and the two below, pressing the defer button must change nothing: the row
        // stays and the threshold keeps its date.
        QTest::newRow("defer a birthday") << int(alBirthDay) << int(TAlertDlgForm::acDefer) << false << false;
        QTest::newRow("defer a follow-up") << int(alFollowUp) << int(TAlertDlgForm::acDefer) << false << false;
        QTest::newRow("defer a budget of a category")
            << int(alBudgetInex) << int(TAlertDlgForm::acDefer) << false << false;
    }
    void deleteAndDeferActOnTheRow()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(bool, gone);
        QFETCH(bool, deferred);
        AlertScreenBook b;
        Answers answers;
        // The threshold whose BeginDate shows whether the deferral took place. It hangs on the
        // cash account, the same object the pressed alert names.
        Master(b)->AddAlertItem(b.cashId, alBalance, kCNY, Amount("500"), Money(), QString(), 0, QString());
        // A second alert that must survive in each case; it shows that the button acts on its own
        // row and not on the whole list.
        Raise(b, alBalance, QStringLiteral("另一条"), TDateTime::Today());
        const int id = Raise(b, TAlertType(type), QStringLiteral("这一条"), TDateTime::Today(), b.cashId);
        Scripts scripts;
        QStringList after;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            // indexOf counts from 0 and the grid's rows from 1 below the header, hence the + 1. A
            // text that isn't found gives -1 + 1 = 0, the header row.
            const int row = GridColumn(f.gridalert, TAlertDlgForm::acDetail).indexOf(QStringLiteral("这一条")) + 1;
            PressInRow(f.gridalert, f.AlertButtons, button, row);
            after = GridColumn(f.gridalert, TAlertDlgForm::acDetail);
        });
        ShowAlertDlg();
        QCOMPARE(after.contains(QStringLiteral("这一条")), !gone);
        QVERIFY(after.contains(QStringLiteral("另一条")));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT ID FROM AlertPool WHERE ID=:I"), QVariantList{id}).size(),
                 gone ? 0 : 1);
        QCOMPARE(Master(b)->AlertPool()->FindItemID(id) == nullptr, gone);
        // A deferral moves the threshold to the first of the next month: from today, 2024-03-15,
        // to 2024-04-01. The date 1949-10-01 is the one an untouched threshold carries. substr
        // cuts off the time of day.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT substr(BeginDate,1,10) FROM AlertSetItem WHERE ObjectID=:O"),
                      QVariantList{b.cashId}),
                 QStringList{deferred ? QStringLiteral("2024-04-01") : QStringLiteral("1949-10-01")});
    }

    // The button empties the grid, the table and the pool in memory in one go, so all three are
    // counted.
    void deleteAllEmptiesTheList()
    {
        AlertScreenBook b;
        Answers answers;
        for (int i = 0; i < 3; ++i)
            Raise(b, alBalance, QStringLiteral("提醒%1").arg(i), TDateTime::Today());
        Scripts scripts;
        // An emptied grid gives 0, so the -1 remains only if the script never ran, and the
        // comparison then fails.
        int rows = -1;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            Press(f, "btndelall");
            rows = f.gridalert->RowCount() - 1;
        });
        ShowAlertDlg();
        QCOMPARE(rows, 0);
        QCOMPARE(PoolCount(b), 0);
        QCOMPARE(Master(b)->AlertPool()->Count(), 0);
    }

    // One list at a time: opening it again while it shows does nothing.
    void aSecondListReturnsAtOnce()
    {
        AlertScreenBook b;
        Answers answers;
        Scripts scripts;
        bool open = false;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &) {
            // Asked while the first list is open, then both ways in are tried: the direct call and
            // the actalert command. Each must return without showing a form.
            open = VtAlertDlgOpen();
            ShowAlertDlg();
            VtCommand(QStringLiteral("actalert"))();
        });
        ShowAlertDlg();
        QVERIFY(open);
        // One name in the list of shown forms means that neither attempt opened a second dialog.
        // The flag must be down again after closing, or the list could not be opened a second
        // time.
        QCOMPARE(scripts.shown, QStringList{QStringLiteral("TAlertDlgForm")});
        QVERIFY(!VtAlertDlgOpen());
    }

    // Due now: a reminder from its notice days, an automatic plan entered
    // today with a note; neither a stopped plan nor one past its occurrences.
    void theDuePlans()
    {
        AlertScreenBook b;
        Answers answers;
        const TDateTime monthAgo = TDateTime::Encode(2024, 2, 15);
        TScheduleItem *automatic = StorePlan(b.G(), QStringLiteral("工资"), b.cashId, monthAgo, 1);
        // The monthly plan begun on 02-15 falls due on 03-15, today, and is entered here, before
        // the dialog opens. Its next date has then moved on, so it is listed because of today's
        // entry and not as still due.
        Plans(b.G())->AutoExecuteAll();
        QCOMPARE(automatic->LastDate(), TDateTime::Encode(2024, 3, 15));
        // Begun on 02-17, it falls due on 03-17. With three notice days it is listed from 03-14
        // on, so it shows today although its day is still to come.
        TScheduleItem *remind = StorePlan(b.G(), QStringLiteral("房租"), b.cashId, TDateTime::Encode(2024, 2, 17), 0);
        remind->SetRemindDay(3);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { remind->Update(); });
        // Due on 03-25 and without notice days, so it must not be listed yet.
        StorePlan(b.G(), QStringLiteral("下周"), b.cashId, TDateTime::Encode(2024, 2, 25), 0);
        // Has the same dates as the automatic plan and would be due today; only the pause keeps it
        // off the list.
        TScheduleItem *stopped = StorePlan(b.G(), QStringLiteral("终止"), b.cashId, monthAgo, 0);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Pause"), [&] { stopped->Pause(); });
        Scripts scripts;
        QStringList names, amounts;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            names = GridColumn(f.gridplan, TAlertDlgForm::dcName);
            amounts = GridColumn(f.gridplan, TAlertDlgForm::dcAmount);
        });
        ShowAlertDlg();
        QCOMPARE(names, (QStringList{QStringLiteral("工资（今日已自动记账）"), QStringLiteral("房租")}));
        QCOMPARE(amounts, (QStringList{QStringLiteral("100.00"), QStringLiteral("100.00")}));
    }

    // The plan is due on 03-14. Executing and skipping both move it on to 04-14, but only
    // executing enters a transaction; stopping leaves the date alone and sets EndFlag to 1.
    void theDuePlanButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("stored"); // NextDate|EndFlag after
        QTest::addColumn<int>("entered");
        QTest::newRow("execute") << int(TAlertDlgForm::dcExecute) << QStringLiteral("2024-04-14|0") << 1;
        QTest::newRow("skip") << int(TAlertDlgForm::dcIgnore) << QStringLiteral("2024-04-14|0") << 0;
        QTest::newRow("stop") << int(TAlertDlgForm::dcPause) << QStringLiteral("2024-03-14|1") << 0;
    }
    void theDuePlanButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, stored);
        QFETCH(int, entered);
        AlertScreenBook b;
        Answers answers;
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cashId, TDateTime::Encode(2024, 2, 14), 0);
        Scripts scripts;
        // Executing a reminder plan brings up the transaction form, and this script confirms it
        // while the alert list is still open. For skip and stop it has nothing to do.
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        QStringList after, coming;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            PressInRow(f.gridplan, f.PlanButtons, button, 1);
            after = GridColumn(f.gridplan, TAlertDlgForm::dcName);
            // Read right after the press in the same dialog: the other grid has to follow without
            // the list being opened again.
            coming = GridColumn(f.GridSchedule, TAlertDlgForm::scNext);
        });
        ShowAlertDlg();
        // Whichever button was pressed, the plan is no longer due, so its row must be gone.
        QCOMPARE(after, QStringList());
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT substr(NextDate,1,10),EndFlag FROM PlanList WHERE PlanID=:P"),
                      QVariantList{plan->ID()}),
                 QStringList{stored});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID FROM TranRecord WHERE PlanID=:P"), QVariantList{plan->ID()})
                     .size(),
                 entered);
        // The coming month follows.
        QCOMPARE(coming, button == TAlertDlgForm::dcPause ? QStringList() : QStringList{QStringLiteral("2024-04-14")});
        QCOMPARE(answers.messages, QStringList());
    }

    // Shown as the program shows it (the theme's look), an alert's words
    // take the width the dialog has to spare: the columns reach the grid's
    // right edge, the event's column the widest, and every text is whole,
    // the longest event ("…超过限额 1,000.00。") and the buttons' captions
    // included.
    void theEventTakesTheSpareWidth()
    {
        // Applied before the dialog is built, since fonts and margins of the theme decide how much
        // width the texts need.
        VtApplyTheme();
        AlertScreenBook b;
        Answers answers;
        Raise(b, alBalance, QStringLiteral("现金余额低于下限，请及时补充现金以备日常开支"), TDateTime::Today());
        Raise(b, alInex, QStringLiteral("支出类别“早午晚餐”本月合计 1,250.00 超过限额 1,000.00。"), TDateTime::Today());
        Scripts scripts;
        int columns = 0, room = 0, event = 0, widest = 0;
        QStringList cut;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            // Lets pending layout and resize events run first; the widths measured below would
            // otherwise be those from before the layout.
            QCoreApplication::processEvents();
            // The header's length is the sum of all column widths. Equal to the viewport's width,
            // it leaves neither an empty strip at the right nor anything to scroll to.
            columns = f.gridalert->horizontalHeader()->length();
            room = f.gridalert->viewport()->width();
            event = f.gridalert->horizontalHeader()->sectionSize(TAlertDlgForm::acDetail);
            for (int c = 0; c < f.gridalert->ColCount(); ++c)
                widest = std::max(widest, f.gridalert->horizontalHeader()->sectionSize(c));
            cut = vttest::CutCells(f.gridalert);
            // The buttons show on the selected row, each inside its cell.
            if (f.AlertButtons->ButtonRow() == 0)
                f.AlertButtons->SetButtonRow(1);
            for (int c : {int(TAlertDlgForm::acDelete), int(TAlertDlgForm::acDefer)}) {
                const QRect button = f.AlertButtons->ButtonRect(c, f.AlertButtons->ButtonRow());
                const QString caption = f.AlertButtons->Caption(c);
                // A caption is cut when its text in the grid's font is wider than the button. It
                // joins the cut cells, so a failure names every text that did not fit.
                if (button.width() < f.gridalert->fontMetrics().horizontalAdvance(caption))
                    cut << caption;
            }
        });
        ShowAlertDlg();
        // Without this check, a script that never ran would leave both widths at 0 and the
        // comparison below would pass.
        QVERIFY(room > 0);
        QCOMPARE(columns, room);
        QCOMPARE(event, widest);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // By keyboard: Tab from grid to grid, arrows to a row's button, Space.
    void theKeyboardReachesTheButtons()
    {
        AlertScreenBook b;
        Answers answers;
        Raise(b, alBalance, QStringLiteral("余额低于下限"), TDateTime::Today());
        TScheduleItem *plan = StorePlan(b.G(), QStringLiteral("房租"), b.cashId, TDateTime::Encode(2024, 2, 14), 0);
        Scripts scripts;
        QStringList walk;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            f.btndelall->setFocus();
            for (int i = 0; i < 3; ++i) {
                // The key goes to whichever widget has the focus at that moment, as with a user,
                // so each step depends on where the last Tab led.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walk << QApplication::focusWidget()->objectName();
            }
            f.gridplan->setFocus();
            f.gridplan->SelectRow(1, TAlertDlgForm::dcName);
            // One press of Right for each column between the name and the skip button. The loop
            // relies on a press moving exactly one column.
            for (int c = TAlertDlgForm::dcName; c < TAlertDlgForm::dcIgnore; ++c)
                QTest::keyClick(f.gridplan, Qt::Key_Right);
            QTest::keyClick(f.gridplan, Qt::Key_Space);
        });
        ShowAlertDlg();
        QCOMPARE(walk, (QStringList{QStringLiteral("gridalert"), QStringLiteral("gridplan"), QStringLiteral("btnOK")}));
        // Space on the skip button moved the plan from 03-14 to 04-14, which shows that the key
        // reached the button and not just the cell.
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 4, 14));
    }

    // The coming month: each occurrence up to a month from now in date
    // order, overdue ones in red; never one at or past the plan's end.
    void theComingMonth()
    {
        AlertScreenBook b;
        Answers answers;
        // Next due on 03-11, the plan gives 21 days in March (11 to 31) and 15 in April, 36 rows
        // in all. Its overdue days are listed one by one, not merged into one row.
        TScheduleItem *daily =
            StorePlan(b.G(), QStringLiteral("早餐"), b.cashId, TDateTime::Encode(2024, 3, 10), 0, pruDay, "15");
        daily->SetEndWay(0);
        // The end of the plan was changed after it was stored, so its dates are worked out again
        // before Update writes them.
        daily->RecalcDates();
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { daily->Update(); });
        TScheduleItem *ending = StorePlan(b.G(), QStringLiteral("两次"), b.cashId, TDateTime::Encode(2024, 3, 1), 0);
        ending->SetRepeatTime(2);
        ending->RecalcDates();
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Update"), [&] { ending->Update(); });
        Scripts scripts;
        QStringList dates, names;
        bool firstRed = false, todayRed = true, linkShown = true;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            // The coming month is on the second page. A widget on a hidden page counts as not
            // visible, so without the switch the link would seem hidden whatever its own state.
            f.pctmain->setCurrentIndex(1);
            for (int r = 1; r < f.GridSchedule->RowCount(); ++r) {
                names << f.GridSchedule->Cells(TAlertDlgForm::scName, r);
                dates << f.GridSchedule->Cells(TAlertDlgForm::scNext, r);
            }
            firstRed = f.GridSchedule->FontColor(TAlertDlgForm::scNext, 1) == QColor::fromRgb(VtThemeColor::Negative);
            // Position in the list plus the header row gives the grid row of today's occurrence.
            const int today = dates.indexOf(QStringLiteral("2024-03-15")) + 1;
            todayRed = f.GridSchedule->FontColor(TAlertDlgForm::scNext, today) == QColor::fromRgb(VtThemeColor::Negative);
            linkShown = f.lblnewschedule->isVisible();
        });
        ShowAlertDlg();
        // The daily plan from 03-11 to 04-15 09:30 (a month from now), once a day.
        QCOMPARE(names.count(QStringLiteral("早餐")), 36);
        QCOMPARE(dates.first(), QStringLiteral("2024-03-11"));
        // A month from now is 04-15 at 09:30, and an occurrence stands at midnight of its day:
        // that of 04-15 is still inside, that of 04-16 is not.
        QVERIFY(dates.contains(QStringLiteral("2024-04-15")));
        QVERIFY(!dates.contains(QStringLiteral("2024-04-16")));
        // Two occurrences, 04-01 and 05-01 at the latest: 05-01 is past the month.
        QCOMPARE(names.count(QStringLiteral("两次")), 1);
        // In date order, whichever plan a day comes from.
        QStringList inOrder = dates;
        // Dates written as year-month-day sort as text in the order of time, so a plain string
        // sort gives the expected order.
        std::stable_sort(inOrder.begin(), inOrder.end());
        QCOMPARE(dates, inOrder);
        QVERIFY(firstRed);
        QVERIFY(todayRed); // today's midnight has passed
        QVERIFY(!linkShown);
    }

    void withoutPlansTheLinkOpensThePlans()
    {
        AlertScreenBook b;
        Answers answers;
        Scripts scripts;
        // Each flag starts as the opposite of what is expected, so a script that never ran cannot
        // pass.
        bool gridShown = true, linkShown = false, linkEnabled = false;
        scripts.On<TAlertDlgForm>([&](TAlertDlgForm &f) {
            f.pctmain->setCurrentIndex(1);
            gridShown = f.GridSchedule->isVisible();
            linkShown = f.lblnewschedule->isVisible();
            // The label only shows the link; whether it can be used is up to its action, so that
            // is checked as well.
            linkEnabled = f.atnewschedule->isEnabled();
        });
        ShowAlertDlg();
        QVERIFY(!gridShown);
        QVERIFY(linkShown);
        QVERIFY(linkEnabled);
    }
};
VT_TEST_CLASS(TestAlertDlg)

#include "tst_alertdlg.moc"
