// The goal wizard, the completed-amount and end dialogs driven through their
// real controls, and the goal page: hidden ended goals, the actions of a
// row, the judgement and the pie's slices.
#include "VtBudgetScreenKit.h"

#include "GoalListDlgFrm.h"
#include "GoalListFrm.h"
#include "VtCalcEdit.h"
#include "VtFormDisplay.h"
#include "VtGridProgress.h"
#include "VtPlanGoal.h"
#include "VtTBXTabs.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QRadioButton>

using namespace budgetscreen;

namespace {

// The cast is unchecked, so it relies on the list kept under TGlobalList::GoalList being a TGoal.
// The pointer belongs to the global object; callers use it at once and never delete it.
TGoal *Goals(TGlobalObject *global)
{
    return static_cast<TGoal *>(global->List(TGlobalList::GoalList));
}

// A goal stored as the model stores it.
TGoalItem *StoreGoal(EntryBook &b, const QString &name, const char *target, int calcWay = 0, bool allAcct = true,
                     int amountType = 0)
{
    // Add<TGoalItem>() puts an empty goal into the loaded list at once; nothing is in the book
    // yet. The setters therefore come before the goal->Add() below, so that the row is written
    // with all its values.
    TGoalItem *goal = Goals(b.G())->Add<TGoalItem>();
    goal->SetName(name);
    goal->SetGoalAmount(Amount(qPrintable(target)));
    goal->SetCalcWay(calcWay);
    goal->SetAllAcct(allAcct);
    goal->SetAmountType(amountType);
    goal->SetBeginDate(Day(2025, 1, 1));
    goal->SetEndDate(Day(2030, 1, 1));
    // Writes the row to the book in a transaction. The pointer returned stays owned by the list,
    // so a test reads the same object the dialogs and the page change.
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("StoreGoal"), [&] { goal->Add(); });
    return goal;
}

// Enters an income on the acct: SetInex takes the money coming in first and the money going out
// second, so the amount stands first and the other side is "0".
void Income(EntryBook &b, TAcctBasicItem *acct, const char *amount, const TDateTime &date)
{
    std::unique_ptr<TTransact> t = CreateTransact(ttIncome);
    SetInex(*t, acct->ID(), kJob, amount, "0", date);
    // A failing QVERIFY returns from the lambda only. The test is marked failed, but the calling
    // test function carries on with its next line.
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Income"), [&] { QVERIFY(t->Add()); });
}

// The mirror of Income: the amount stands in the second place, so it lowers the account, and the
// category is kFood instead of kJob.
void Expense(EntryBook &b, TAcctBasicItem *acct, const char *amount, const TDateTime &date)
{
    std::unique_ptr<TTransact> t = CreateTransact(ttExpense);
    SetInex(*t, acct->ID(), kFood, "0", amount, date);
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Expense"), [&] { QVERIFY(t->Add()); });
}

// Today pinned for a test (after the book pinned its own), the book's day
// again afterwards.
struct Today
{
    // The member initialiser reads the old day before the body pins the new one. A Today declared
    // after the EntryBook is also destroyed before it, so the book's day is back when the book
    // closes.
    explicit Today(const TDateTime &day) : FBookDay(TDateTime::Now()) { TDateTime::PinNow(day); }
    ~Today() { TDateTime::PinNow(FBookDay); }
    TDateTime FBookDay;
};

// The data tables carry days as ISO text: "2024-07-02" becomes Encode(2024, 7, 2). A text that
// does not parse gives an invalid QDate, whose year, month and day are all 0, so rows must hold
// real dates.
TDateTime IsoDay(const QString &AText)
{
    const QDate d = QDate::fromString(AText, Qt::ISODate);
    return TDateTime::Encode(d.year(), d.month(), d.day());
}

// Clicks a check box or radio button on its box, as a user does (the widget may be wider
// than its box and text).
void Tick(QWidget &form, const char *name)
{
    // Without a point mouseClick takes the widget's centre, which in a wide widget may lie to the
    // right of the text. Eight pixels from the left edge at half height lands on the box itself.
    auto *box = Find<QAbstractButton>(form, name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The same button leads through every page and saves on the last one, so a script needs one press
// per page: four with the account page, three when manual calculation skips it.
void Next(TGoalListDlgForm &f)
{
    Press(f, "btnOK");
}

// The pages are told apart by object name: tstwelcome, tstname, tstaccount and tstfinish in the
// order of the wizard. A refused page shows as an unchanged name after Next.
QString Sheet(TGoalListDlgForm &f)
{
    return f.pclwizard->currentWidget()->objectName();
}

// Row 0 is the grid's header, so the search starts at 1 and 0 is free to mean that the account is
// not offered. Callers that go on to edit the row need a result above 0.
int AcctRow(TGoalListDlgForm &f, int acctId)
{
    for (int r = 1; r < f.GridAcct->RowCount(); ++r)
        if (f.GridAcct->Cells(TGoalListDlgForm::acID, r).toInt() == acctId)
            return r;
    return 0;
}

// "AcctID|AcctValue|CalcWay" of the goal's account rows.
QStringList GoalAccounts(EntryBook &b, int goalId)
{
    // The order by account makes two results comparable as whole lists, which is how the tests see
    // that a save has neither doubled, dropped nor changed a row.
    return Rows(b.book, QStringLiteral("SELECT AcctID,AcctValue,CalcWay FROM GoalItem WHERE GoalID=:G ORDER BY AcctID"),
                QVariantList{goalId});
}

// The first page filled: a name and a target.
void WelcomePage(TGoalListDlgForm &f, const QString &name, const QString &target)
{
    // Only these two fields need filling; the dates and the currency keep the defaults of a new
    // goal, and the page accepts them.
    TypeInto(f, "edtname", name);
    TypeInto(f, "vclamount", target);
}

// A new goal through the wizard; its ID, -1 when none was saved.
int NewGoalByWizard(EntryBook &b, const std::function<void(TGoalListDlgForm &)> &script)
{
    // The script is registered before the dialog opens, because ShowGoalListDlg returns only with
    // the dialog's result. The script must therefore end the wizard itself, by the last Next or by
    // btnCancel.
    Scripts scripts;
    scripts.On<TGoalListDlgForm>(script);
    // The goal is in the loaded list before the dialog runs, whatever the user decides, so every
    // way out other than mrOk has to take it out again.
    auto *goal = Goals(b.G())->Add<TGoalItem>();
    if (ShowGoalListDlg(asAdd, *goal) == mrOk)
        return goal->ID();
    // The last entry is the goal added above, as long as the script adds no goal of its own.
    // Without this line a cancelled wizard would leave an unsaved goal in the list for later
    // counts.
    Goals(b.G())->Delete(Goals(b.G())->Count() - 1);
    return -1;
}

// The page shown in a host with the page table.
struct GoalPage
{
    // The page gets its admin and a size before it is shown, and is activated last. It has to be
    // really shown, since the tests ask isVisible() of its parts. Goals a test wants listed from
    // the start are stored before this runs.
    GoalPage()
    {
        VtFillPageTable(host.ALLFormList());
        page.SetPageAdmin(&host);
        page.resize(1100, 640);
        page.show();
        page.ActivatePage();
    }
    // Searches below the header row like AcctRow; 0 means that the page does not list the goal, as
    // for an ended goal while chkshowended is off. Rows move when the list is refilled, so look
    // them up again afterwards.
    int Row(int id) const
    {
        for (int r = 1; r < page.GridMaster->RowCount(); ++r)
            if (page.GridMaster->Cells(TGoalListPage::colID, r).toInt() == id)
                return r;
        return 0;
    }
    void Select(int row)
    {
        // setCurrentCell counts data rows from 0 while Cells() counts the header as row 0, so grid
        // row 1 is index 0 here. A row of 0 would select nothing, so pass only a row that was
        // found.
        page.GridMaster->setCurrentCell(row - 1, TGoalListPage::colName);
        // Lets work queued by the new selection run, so that the caller sees the actions and the
        // detail panel as they stand for this goal.
        QCoreApplication::processEvents();
    }
    // Declared before the page and so destroyed after it: the page keeps a pointer to this host as
    // its admin for its whole life.
    TVtPageDisplay host;
    TGoalListPage page;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner named ..._data once per row
// of it. As the Q_OBJECT class stands in a .cpp, its moc output is included at the end of the
// file.
class TestGoalScreens : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test, so the screens are registered before any
    // dialog or page is opened.
    void initTestCase() { RegisterScreens(); }

    // An account counted by its balance share keeps its way and number
    // through save, reopen and an unchanged save; the others stay unticked.
    void chosenAccountsSurviveReopening()
    {
        EntryBook b;
        const int id = NewGoalByWizard(b, [&](TGoalListDlgForm &f) {
            WelcomePage(f, QStringLiteral("买车"), QStringLiteral("80000"));
            // The relative way of counting is stored as AmountType 1, which is checked after the
            // save; the default button, rbabsolute, would leave 0.
            Tick(f, "rbrelative");
            Next(f);
            QCOMPARE(Sheet(f), QStringLiteral("tstname"));
            Next(f);
            QCOMPARE(Sheet(f), QStringLiteral("tstaccount"));
            // The grid stays hidden as long as chkacct is off, which stands for a goal on all
            // accounts.
            QVERIFY(!f.GridAcct->isVisible());
            Tick(f, "chkacct");
            QVERIFY(f.GridAcct->isVisible());
            // Ticking the box ticks every row; the bank card is taken out again.
            bool checked = false;
            // The call answers in two parts: its return value says whether it could read a box in
            // the cell, and the state comes back in checked. Both are tested, as an unread cell
            // would leave checked as it was.
            QVERIFY(f.GridAcct->GetCheckBoxState(TGoalListDlgForm::acCheck, AcctRow(f, b.bank->ID()), checked));
            QVERIFY(checked);
            // Every account of the book other than 现金 is unticked, so exactly one GoalItem row may
            // be written below.
            for (TAcctBasicItem *other : {b.bank, b.card, b.loan, b.foreign, b.debt})
                f.GridAcct->SetCheckBoxState(TGoalListDlgForm::acCheck, AcctRow(f, other->ID()), false);
            const int cash = AcctRow(f, b.cash->ID());
            // The way picked by its text is stored as CalcWay 2, and the value 40 then means 40 %
            // of the balance. Events are processed after each edit so that one is taken over
            // before the next begins.
            EditGridCell(f.GridAcct, TGoalListDlgForm::acWay, cash, QStringLiteral("余额百分比"));
            QCoreApplication::processEvents();
            EditGridCell(f.GridAcct, TGoalListDlgForm::acValue, cash, QStringLiteral("40"));
            QCoreApplication::processEvents();
            Next(f);
            QCOMPARE(Sheet(f), QStringLiteral("tstfinish"));
            Next(f);
        });
        // Guards the lookup below: with -1 from a cancelled or refused wizard there would be no
        // goal to find, and the pointer is used without a check.
        QVERIFY(id > 0);
        // One row, "ID|40|2": the account, the number typed and the stored code of the way chosen.
        QCOMPARE(GoalAccounts(b, id), QStringList{QStringLiteral("%1|40|2").arg(b.cash->ID())});
        TGoalItem *goal = static_cast<TGoalItem *>(Goals(b.G())->FindItemID(id));
        QVERIFY(!goal->AllAcct());
        QCOMPARE(goal->AmountType(), 1);
        QCOMPARE(goal->GoalAmount(), Amount("80000"));

        Scripts scripts;
        // The second run opens the saved goal. What the fields show now has to come from the goal
        // and its account rows, since the first dialog is gone.
        scripts.On<TGoalListDlgForm>([&](TGoalListDlgForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("修改理财目标"));
            QCOMPARE(f.edtname->text(), QStringLiteral("买车"));
            QVERIFY(f.rbrelative->isChecked());
            QVERIFY(f.chkacct->isChecked());
            const int cash = AcctRow(f, b.cash->ID());
            bool checked = false;
            QVERIFY(f.GridAcct->GetCheckBoxState(TGoalListDlgForm::acCheck, cash, checked) && checked);
            QCOMPARE(f.GridAcct->Cells(TGoalListDlgForm::acWay, cash), QStringLiteral("余额百分比"));
            QCOMPARE(f.GridAcct->Cells(TGoalListDlgForm::acValue, cash), QStringLiteral("40"));
            // The bank card is still offered, with its box off. An account not chosen must stay in
            // the grid so that it can be added later.
            QVERIFY(f.GridAcct->GetCheckBoxState(TGoalListDlgForm::acCheck, AcctRow(f, b.bank->ID()), checked));
            QVERIFY(!checked);
            // One press for each of the four pages, with nothing changed on the way.
            Next(f);
            Next(f);
            Next(f);
            Next(f);
        });
        QCOMPARE(ShowGoalListDlg(asUpdate, *goal), int(mrOk));
        // The same single row as after the first save: saving again must neither add a second row
        // for 现金 nor lose its way or number.
        QCOMPARE(GoalAccounts(b, id), QStringList{QStringLiteral("%1|40|2").arg(b.cash->ID())});
    }

    // Manual calculation skips the account page: every account counts, no
    // account rows.
    void manualCalculationSkipsTheAccounts()
    {
        EntryBook b;
        const int id = NewGoalByWizard(b, [&](TGoalListDlgForm &f) {
            WelcomePage(f, QStringLiteral("旅游"), QStringLiteral("20000"));
            Next(f);
            // Manual calculation is stored as CalcWay 1 on the goal. The next press goes from
            // tstname straight to tstfinish.
            Tick(f, "rbmanual");
            Next(f);
            QCOMPARE(Sheet(f), QStringLiteral("tstfinish"));
            Next(f);
        });
        QVERIFY(id > 0);
        TGoalItem *goal = static_cast<TGoalItem *>(Goals(b.G())->FindItemID(id));
        QVERIFY(goal->AllAcct());
        QCOMPARE(goal->CalcWay(), 1);
        QVERIFY(GoalAccounts(b, id).isEmpty());
        // The loaded goal was checked above; this reads the row itself, AllAcct 1 and CalcWay 1,
        // so that a reload would give the same goal.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT AllAcct,CalcWay FROM GoalList WHERE GoalID=:G"), QVariantList{id}),
                 QStringList{QStringLiteral("1|1")});
    }

    // The first page refuses, in order, a missing name, an end before the
    // begin and a target of 0; nothing is saved.
    void theFirstPageRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("endFirst");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // The rows prove the order by their number of faults. The first has no name, a wrong end
        // and no target; the second has a name but the other two faults; the third lacks only the
        // target. Each message can appear only if its check runs before those for the faults left
        // over.
        QTest::newRow("no name") << "" << true << "0" << "请填写目标名称！"
                                 << "edtname";
        QTest::newRow("end before begin") << "存款" << true << "0" << "请正确设置日期！"
                                          << "detbegin";
        QTest::newRow("no target") << "存款" << false << "0" << "请填写目标金额！"
                                   << "vclamount";
    }
    void theFirstPageRefuses()
    {
        QFETCH(QString, name);
        QFETCH(bool, endFirst);
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFETCH(QString, field);
        EntryBook b;
        const int id = NewGoalByWizard(b, [&](TGoalListDlgForm &f) {
            // An empty name is left untyped, so the field keeps what a new goal starts with.
            if (!name.isEmpty())
                TypeInto(f, "edtname", name);
            TypeInto(f, "vclamount", target);
            // The end is moved to the day before the begin. The page marks the begin field, not
            // the end, as the one in error.
            if (endFirst)
                f.detend->SetDate(f.detbegin->Date().AddDays(-1));
            Next(f);
            // The refused press must leave the wizard on its first page, with the message in a
            // balloon and ErrorField() naming the control.
            QCOMPARE(Sheet(f), QStringLiteral("tstwelcome"));
            QCOMPARE(LastBalloonText(f), message);
            QCOMPARE(f.ErrorField()->objectName(), field);
            // The dialog is still open after the refusal, so the script has to close it, or
            // ShowGoalListDlg would not return.
            Press(f, "btnCancel");
        });
        QCOMPARE(id, -1);
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT Count(*) FROM GoalList")), QStringList{QStringLiteral("0")});
    }

    // A new goal starts today, ends in three years, in the base currency; a
    // written-off account is not offered.
    void newGoalDefaultsAndWrittenOffAccounts()
    {
        EntryBook b;
        // Set before the wizard opens, because the accounts it offers are gathered for that
        // dialog.
        b.loan->SetWriteOffField(true);
        NewGoalByWizard(b, [&](TGoalListDlgForm &f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("新增理财目标"));
            // DateOnly() drops the time of day, so that the fields compare equal to Today(), which
            // is a plain day. The end is 36 months on.
            QCOMPARE(f.detbegin->Date().DateOnly(), TDateTime::Today());
            QCOMPARE(f.detend->Date().DateOnly(), TDateTime::Today().AddMonths(36));
            QCOMPARE(f.vclcurr->IntValue(), b.G()->Code().SC_BASECURR());
            QVERIFY(f.rbabsolute->isChecked());
            QVERIFY(f.rbauto->isChecked());
            // 房贷 is written off and must not be found, while 现金 is looked up as the counter-check
            // that the grid was filled at all. The cells can be read although the grid is still
            // hidden.
            QCOMPARE(AcctRow(f, b.loan->ID()), 0);
            QVERIFY(AcctRow(f, b.cash->ID()) > 0);
            Press(f, "btnCancel");
        });
    }

    // The completed amount of a manual goal, and ending and re-opening it.
    void completedAmountAndEnding()
    {
        EntryBook b;
        // The last argument is calcWay 1, a goal whose completed amount the user enters by hand.
        TGoalItem *goal = StoreGoal(b, QStringLiteral("教育金"), "50000", 1);
        {
            // Each dialog gets its own block, so its script ends with the block and the next
            // dialog of the same type meets only its own script.
            Scripts scripts;
            scripts.On<TGoalAmountForm>([&](TGoalAmountForm &f) {
                QCOMPARE(f.lblcurrent->text(), QStringLiteral("0.00"));
                TypeInto(f, "vclamount", QStringLiteral("12345.6"));
                Press(f, "btnOK");
            });
            QVERIFY(ShowGoalAmountDlg(*goal));
        }
        const QVariantList id{goal->ID()};
        // The amount is stored and the goal stays open: entering money does not touch EndFlag.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT FinishAmount,EndFlag FROM GoalList WHERE GoalID=:G"), id),
                 QStringList{QStringLiteral("12345.6|0")});
        {
            // The amount so far, as every amount is shown.
            Scripts scripts;
            // The text is carried out of the script and compared after the dialog has closed. The
            // cancel leaves the amount as stored, so the end dialog below still starts from
            // 12345.6.
            QString shown;
            scripts.On<TGoalAmountForm>([&](TGoalAmountForm &f) {
                shown = f.lblcurrent->text();
                Press(f, "btnCancel");
            });
            ShowGoalAmountDlg(*goal);
            QCOMPARE(shown, QStringLiteral("12,345.60"));
        }
        {
            Scripts scripts;
            scripts.On<TGoalEndForm>([&](TGoalEndForm &f) {
                QVERIFY(!f.chkend->isChecked());
                // The end dialog takes over the completed amount entered before; the script leaves
                // it alone, and the row below must still hold it beside the flag and the comment.
                QCOMPARE(f.vclamount->Value(), 12345.6);
                Tick(f, "chkend");
                TypeInto(f, "edtcomment", QStringLiteral("提前完成"));
                Press(f, "btnOK");
            });
            QVERIFY(ShowGoalEndDlg(*goal));
        }
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT FinishAmount,EndFlag,FinishComment FROM GoalList WHERE GoalID=:G"), id),
                 QStringList{QStringLiteral("12345.6|1|提前完成")});
        {
            Scripts scripts;
            scripts.On<TGoalEndForm>([&](TGoalEndForm &f) {
                QVERIFY(f.chkend->isChecked());
                // The box came up ticked for the ended goal, so this click clears it and re-opens
                // the goal.
                Tick(f, "chkend");
                Press(f, "btnOK");
            });
            QVERIFY(ShowGoalEndDlg(*goal));
        }
        QVERIFY(!goal->EndFlag());
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT EndFlag FROM GoalList WHERE GoalID=:G"), id),
                 QStringList{QStringLiteral("0")});
    }

    // An ended goal is hidden until "显示已完成的目标" and shows the amount
    // recorded; the actions follow the selected goal.
    void thePageListsAndActs()
    {
        EntryBook b;
        // Takes the question of the delete at the end and keeps its text. It is declared before
        // the page so that it is in place for anything the page asks.
        Answers answers;
        TGoalItem *open = StoreGoal(b, QStringLiteral("自动目标"), "10000");
        TGoalItem *manual = StoreGoal(b, QStringLiteral("手工目标"), "10000", 1);
        TGoalItem *ended = StoreGoal(b, QStringLiteral("已结束"), "10000", 1);
        // StoreGoal sets neither the completed amount nor the end flag, so both are set here and
        // written by Update(), before the page is built and lists the goals.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("end"), [&] {
            manual->SetFinishAmount(Amount("4500"));
            manual->Update();
            ended->SetEndFlag(true);
            ended->SetFinishAmount(Amount("12500"));
            ended->Update();
        });
        GoalPage p;
        QVERIFY(p.Row(open->ID()) > 0);
        QCOMPARE(p.Row(ended->ID()), 0);
        const int m = p.Row(manual->ID());
        // 4500 of 10000 gives a position of 45.
        QCOMPARE(VtProgressPosition(p.page.GridMaster, TGoalListPage::colProgress, m), 45);
        QCOMPARE(p.page.GridMaster->Cells(TGoalListPage::colBegin, m), QStringLiteral("2025-01-01"));

        p.Select(p.Row(open->ID()));
        QVERIFY(p.page.acnupdate->isEnabled());
        // Only the goal with manual calculation offers the entry of a completed amount; for the
        // automatic one the action stays disabled, as its amount comes from the accounts.
        QVERIFY(!p.page.atfinishamount->isEnabled());
        QVERIFY(p.page.pnldetail->isVisible());
        p.Select(m);
        QVERIFY(p.page.atfinishamount->isEnabled());
        QCOMPARE(p.page.atendgoal->text(), QStringLiteral("结束目标"));

        p.page.chkshowended->click();
        // Looked up only after the click, since the goal had no row before it.
        const int e = p.Row(ended->ID());
        QVERIFY(e > 0);
        QCOMPARE(p.page.GridMaster->CellMoney(TGoalListPage::colFinish, e), Amount("12500"));
        // Over the target: a full bar whose text says by how much, in the
        // progress colour like every goal's (a goal has no limit to pass).
        QCOMPARE(VtProgressPosition(p.page.GridMaster, TGoalListPage::colProgress, e), 125);
        QCOMPARE(p.page.GridMaster->Cells(TGoalListPage::colProgress, e), QStringLiteral("125%"));
        for (int r : {m, e})
            QCOMPARE(VtProgressColor(p.page.GridMaster, TGoalListPage::colProgress, r), VtThemeColor::ProgressHigh);
        // The progress column shows each share's text whole, also when a
        // layout stored it narrow and the page fits its columns again.
        const auto textsFit = [&p] {
            // Returns an empty text when every row fits, and otherwise the first text that does
            // not with the column's width, so that a failing comparison names the culprit.
            const VtGrid *grid = p.page.GridMaster;
            const QFontMetrics fm(grid->font());
            for (int r = 1; r < grid->RowCount(); ++r) {
                const QString text = grid->Cells(TGoalListPage::colProgress, r);
                // The padding counts on both sides of the text: a share 30 pixels wide needs 30 +
                // 2 * CellPadding. A column exactly that wide still fits.
                if (fm.horizontalAdvance(text) + 2 * VtThemeMetric::CellPadding > grid->ColWidths(TGoalListPage::colProgress))
                    return text + QStringLiteral(" in ") + QString::number(grid->ColWidths(TGoalListPage::colProgress));
            }
            return QString();
        };
        QCOMPARE(textsFit(), QString());
        // Stands for a stored layout that is too narrow; FitGridColumns has to widen the column
        // again.
        p.page.GridMaster->SetColWidths(TGoalListPage::colProgress, 30);
        p.page.FitGridColumns(p.page.GridMaster);
        QCOMPARE(textsFit(), QString());
        p.Select(e);
        QCOMPARE(p.page.atendgoal->text(), QStringLiteral("取消结束"));
        // The second click hides ended goals again, so the rows found so far no longer count; the
        // delete below looks its row up anew.
        p.page.chkshowended->click();
        QCOMPARE(p.Row(ended->ID()), 0);

        // Deleting asks, then removes the row, the goal and its rows.
        const int manualId = manual->ID();
        p.Select(p.Row(manualId));
        p.page.acndelete->trigger();
        // value(0) gives an empty text if no question was asked, so the comparison fails cleanly
        // instead of reading past the list's end.
        QCOMPARE(answers.messages.value(0), QStringLiteral("确实要删除手工目标吗？"));
        QCOMPARE(p.Row(manualId), 0);
        QVERIFY(!Goals(b.G())->FindItemID(manualId));
        // Two of the three stored goals are left: the automatic one and the ended one, which is
        // only hidden from the page.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT Count(*) FROM GoalList")), QStringList{QStringLiteral("2")});
    }

    // A new goal from the page fills the first empty row; a cancelled one
    // leaves the goal list as it was.
    void newGoalFromThePage()
    {
        EntryBook b;
        GoalPage p;
        const int before = Goals(b.G())->Count();
        {
            // No script is set for the wizard here, and the run must end without a saved goal.
            Scripts scripts;
            p.page.acnnewplan->trigger();
        }
        // The page adds its goal to the list before the wizard as well, so the count shows that it
        // took the goal back.
        QCOMPARE(Goals(b.G())->Count(), before);
        {
            Scripts scripts;
            scripts.On<TGoalListDlgForm>([&](TGoalListDlgForm &f) {
                // Three presses follow: the first page, the page with rbmanual, and the finish
                // page that saves.
                WelcomePage(f, QStringLiteral("应急金"), QStringLiteral("30000"));
                Next(f);
                Tick(f, "rbmanual");
                Next(f);
                Next(f);
            });
            p.page.acnnewplan->trigger();
        }
        QCOMPARE(Goals(b.G())->Count(), before + 1);
        // New goals go to the end of the list, so the one just saved has the old count as its
        // index: with no goal before, index 0.
        const int id = Goals(b.G())->GetItem(before)->ID();
        QCOMPARE(p.page.GridMaster->Cells(TGoalListPage::colName, p.Row(id)), QStringLiteral("应急金"));
    }

    // The judgement, today pinned by the caller.
    void theJudgement_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("text");
        // The target is 1000 in every row. For the two ended rows today lies well before the end
        // date, so the text must follow the end flag and not the calendar; exactly 1000 counts as
        // reached.
        QTest::newRow("ended under") << true << "900" << "2024-01-01" << "2025-01-01" << "2024-06-01"
                                     << "目标已结束，您未能达到目标金额！";
        QTest::newRow("ended over") << true << "1000" << "2024-01-01" << "2025-01-01" << "2024-06-01"
                                    << "目标已结束，您已经实现了目标！";
        // Today is the end date itself, and the goal is already judged as past its end. 999.99
        // shows that one cent short is not rounded up.
        QTest::newRow("past end under") << false << "999.99" << "2024-01-01" << "2025-01-01" << "2025-01-01"
                                        << "您未能按期实现目标！";
        QTest::newRow("past end reached") << false << "1000" << "2024-01-01" << "2025-01-01" << "2025-03-01"
                                          << "恭喜您实现了目标！";
        QTest::newRow("reached early") << false << "1200" << "2024-01-01" << "2025-01-01" << "2024-02-01"
                                       << "恭喜您提前实现了目标！";
        // Day 183 of 366 is 0.5 of the time against 0.3 done.
        QTest::newRow("halfway at 30 %") << false << "300" << "2024-01-01" << "2025-01-01" << "2024-07-02"
                                         << "您的目标进度有些慢，继续努力！";
        // The same half of the time against 600 of 1000, a share of 0.6, so the goal runs ahead of
        // its time.
        QTest::newRow("ahead") << false << "600" << "2024-01-01" << "2025-01-01" << "2024-07-02"
                               << "您的目标进度情况良好，有望提前实现！";
        QTest::newRow("equal shares are good") << false << "500" << "2024-01-01" << "2025-01-01" << "2024-07-02"
                                               << "您的目标进度情况良好，有望提前实现！";
        // Begin and end fall on one day, so the goal lasts 0 days and there is no length to divide
        // by. Before that day, with nothing saved, it is not called slow.
        QTest::newRow("one-day goal before its day") << false << "0" << "2024-05-01" << "2024-05-01" << "2024-04-01"
                                                     << "您的目标进度情况良好，有望提前实现！";
    }
    void theJudgement()
    {
        QFETCH(bool, ended);
        QFETCH(QString, done);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, today);
        QFETCH(QString, text);
        // The goal stands alone, in no list and no book: Judgement gets the amount done and the
        // day as arguments, so neither accounts nor the pinned clock matter.
        TGoalItem goal;
        goal.SetGoalAmount(Amount("1000"));
        goal.SetEndFlag(ended);
        goal.SetBeginDate(IsoDay(begin));
        goal.SetEndDate(IsoDay(end));
        QCOMPARE(TGoalListPage::Judgement(goal, Amount(qPrintable(done)), IsoDay(today)), text);
    }

    void theProgressBar_data()
    {
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("position");
        // 455.99 of 1000 is 45.599 %, and the position is its whole part, not the rounded 46.
        QTest::newRow("whole part") << "455.99" << "1000" << 45;
        // A target of 0 gives 0 instead of a division by zero.
        QTest::newRow("target of 0") << "100" << "0" << 0;
        // A negative amount stops at 0, while the row below shows that nothing caps the position
        // at 100.
        QTest::newRow("loss") << "-100" << "1000" << 0;
        QTest::newRow("over") << "1500" << "1000" << 150;
    }
    void theProgressBar()
    {
        QFETCH(QString, done);
        QFETCH(QString, target);
        QFETCH(int, position);
        QCOMPARE(TGoalListPage::ProgressOf(Amount(qPrintable(done)), Amount(qPrintable(target))), position);
    }

    // The pie values each account on the day the progress does: today, or
    // the end date (2025-03-31) once it has passed, so spending after the end
    // (300 from 工资卡 on 05-05) moves no slice and the slices add up to the
    // progress shown.
    void thePieAddsUpToTheProgress_data()
    {
        QTest::addColumn<bool>("allAcct");
        QTest::addColumn<int>("amountType");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("slices");
        // 现金 has 1000 from before the begin (2025-01-01) and 500 from after it, 工资卡 800 from after
        // it. Absolute counts 1500 and 800; relative counts only the growth, 500 and 800. Valued
        // on 2025-05-10 itself, 工资卡 would show 800 - 300 = 500.
        QTest::newRow("ended, absolute") << false << 0 << "2025-05-10" << "现金 1500|工资卡 800";
        QTest::newRow("ended, relative") << false << 1 << "2025-05-10" << "现金 500|工资卡 800";
        QTest::newRow("running") << false << 0 << "2025-03-20" << "现金 1500|工资卡 800";
        QTest::newRow("ended, all accounts") << true << 0 << "2025-05-10" << "手持现金 1500|活期存款 800";
    }
    void thePieAddsUpToTheProgress()
    {
        QFETCH(bool, allAcct);
        QFETCH(int, amountType);
        QFETCH(QString, today);
        QFETCH(QString, slices);
        EntryBook b;
        Today pinned(IsoDay(today));
        Income(b, b.cash, "1000", Day(2024, 6, 1));
        Income(b, b.cash, "500", Day(2025, 2, 1));
        Income(b, b.bank, "800", Day(2025, 2, 1));
        TGoalItem *goal = StoreGoal(b, QStringLiteral("目标"), "10000", 0, allAcct, amountType);
        // StoreGoal ends its goals in 2030; this one has to end before the spending, so the date
        // is moved here and written by the Update() below.
        goal->SetEndDate(Day(2025, 3, 31));
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("end"), [&] {
            goal->Update();
            // Value 0 and way 0 count an account whole. The rows are written for the all-accounts
            // goal as well, whose slices must go by kind all the same.
            for (TAcctBasicItem *acct : {b.cash, b.bank})
                b.G()->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,0,0)"),
                               QVariantList{goal->ID(), acct->ID()});
        });
        // The spending is entered only when the pinned day lies after it, so the running goal,
        // read on 2025-03-20, has no line from its future.
        if (IsoDay(today) > Day(2025, 5, 5))
            Expense(b, b.bank, "300", Day(2025, 5, 5));
        QStringList labels;
        QList<Money> values;
        TGoalListPage::PieSlices(*goal, labels, values);
        QStringList drawn;
        Money sum;
        // Slices of zero or less are left out of both the text and the sum, so an account without
        // money does not have to be listed in the expected rows.
        for (int i = 0; i < labels.size(); ++i)
            if (values[i] > Money()) {
                drawn << labels[i] + QLatin1Char(' ') + values[i].ToString();
                sum += values[i];
            }
        QCOMPARE(drawn.join(QLatin1Char('|')), slices);
        // For chosen accounts the slices must add up to the goal's own figure: 1500 + 800 = 2300
        // absolute, 500 + 800 = 1300 relative.
        if (!allAcct)
            QCOMPARE(sum, goal->GetBalance());
    }

    // A relative goal on 现金 and 工资卡; 现金 emptied into 工资卡 and closed:
    // an edit of the goal's name keeps it, ticked and marked closed, and
    // changes no figure (without it the goal would grow by the 1000 moved).
    void anEditKeepsAClosedAccount()
    {
        EntryBook b;
        Today pinned(Day(2025, 6, 1));
        Income(b, b.cash, "1000", Day(2024, 6, 1));
        Income(b, b.bank, "3000", Day(2024, 6, 1));
        // The last two arguments make it a goal on chosen accounts that counts growth since
        // 2025-01-01, when 现金 held 1000 and 工资卡 3000.
        TGoalItem *goal = StoreGoal(b, QStringLiteral("备用金"), "20000", 0, false, 1);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("accounts"), [&] {
            for (TAcctBasicItem *acct : {b.cash, b.bank})
                b.G()->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,0,0)"),
                               QVariantList{goal->ID(), acct->ID()});
        });
        // the cash goes to the card: the goal has grown by nothing
        Expense(b, b.cash, "1000", Day(2025, 5, 1));
        // With the spending above this moves 1000 between the two: 0 + 4000 now against 1000 +
        // 3000 at the begin, a growth of 0. 工资卡 alone would show 4000 - 3000 = 1000.
        Income(b, b.bank, "1000", Day(2025, 5, 1));
        b.cash->SetWriteOffField(true);
        // Taken after the account was closed and before the edit, as the state that the save must
        // give back unchanged.
        const QStringList accounts = GoalAccounts(b, goal->ID());
        QCOMPARE(accounts.size(), 2);
        const Money progress = goal->GetBalance();
        QCOMPARE(progress, Money());

        Scripts scripts;
        scripts.On<TGoalListDlgForm>([&](TGoalListDlgForm &f) {
            const int cash = AcctRow(f, b.cash->ID());
            // 现金 is closed but belongs to this goal, so it has to be offered here; were it left
            // out of the grid, saving would drop its row.
            QVERIFY(cash > 0);
            QCOMPARE(f.GridAcct->Cells(TGoalListDlgForm::acName, cash), QStringLiteral("现金（已注销）"));
            bool checked = false;
            QVERIFY(f.GridAcct->GetCheckBoxState(TGoalListDlgForm::acCheck, cash, checked) && checked);
            TypeInto(f, "edtname", QStringLiteral("应急金"));
            Next(f);
            Next(f);
            Next(f);
            Next(f);
        });
        QCOMPARE(ShowGoalListDlg(asUpdate, *goal), int(mrOk));
        QCOMPARE(goal->Name(), QStringLiteral("应急金"));
        // Both rows survive the save with their value and way, and the growth is still 0, while
        // only the name has changed.
        QCOMPARE(GoalAccounts(b, goal->ID()), accounts);
        QCOMPARE(goal->GetBalance(), progress);
        // a new goal is offered no closed account
        NewGoalByWizard(b, [&](TGoalListDlgForm &f) {
            // The same closed account is absent for a goal that does not name it yet.
            QCOMPARE(AcctRow(f, b.cash->ID()), 0);
            Press(f, "btnCancel");
        });
    }

    // An all-accounts goal by kind, growth since the begin for a relative
    // one; a chosen-accounts goal by account and way.
    void thePieSlices_data()
    {
        QTest::addColumn<bool>("allAcct");
        QTest::addColumn<int>("amountType");
        QTest::addColumn<QString>("slices");
        // With all accounts the slices go by kind: 1000 + 500 = 1500 in cash and 800 in the bank,
        // or 500 and 800 as growth since 2025-01-01. The account rows stored by the test have no
        // say in these two cases.
        QTest::newRow("all, absolute") << true << 0 << "手持现金 1500|活期存款 800";
        QTest::newRow("all, relative") << true << 1 << "手持现金 500|活期存款 800";
        // 40 % of 1500 is 600, and 40 % of the growth of 500 is 200. 工资卡 is counted with a set
        // amount, so it shows 300 in both rows.
        QTest::newRow("chosen, absolute") << false << 0 << "现金 600|工资卡 300";
        QTest::newRow("chosen, relative") << false << 1 << "现金 200|工资卡 300";
    }
    void thePieSlices()
    {
        QFETCH(bool, allAcct);
        QFETCH(int, amountType);
        QFETCH(QString, slices);
        EntryBook b;
        // read after the lines, as the pie values the accounts on the day
        // the progress does
        Today pinned(Day(2025, 7, 1));
        Income(b, b.cash, "1000", Day(2024, 6, 1));
        Income(b, b.cash, "500", Day(2025, 6, 1));
        Income(b, b.bank, "800", Day(2025, 6, 1));
        TGoalItem *goal = StoreGoal(b, QStringLiteral("目标"), "10000", 0, allAcct, amountType);
        // Value 40 with way 2 is a percentage; the row below uses way 1, where the value 300 is
        // the amount itself.
        b.G()->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,40,2)"),
                       QVariantList{goal->ID(), b.cash->ID()});
        b.G()->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (:G,:A,300,1)"),
                       QVariantList{goal->ID(), b.bank->ID()});
        QStringList labels;
        QList<Money> values;
        TGoalListPage::PieSlices(*goal, labels, values);
        QStringList drawn;
        for (int i = 0; i < labels.size(); ++i)
            if (values[i] > Money())
                drawn << labels[i] + QLatin1Char(' ') + values[i].ToString();
        QCOMPARE(drawn.join(QLatin1Char('|')), slices);
    }
};

VT_TEST_CLASS(TestGoalScreens)
#include "tst_goalscreens.moc"
