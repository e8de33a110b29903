// The account list's actions on the fixture book: moving inside a kind,
// writing off and reopening, hiding and the statistics flag, balance
// adjustments, the group submenu, recalculation, deleting a row, opening
// the register, the group buttons, and nothing at all on a kind header.
#include "AcctGridListFrm.h"
#include "AcctDeleteFrm.h"
#include "DelGroupFrm.h"
#include "ModGroupFrm.h"
#include "VtAccount.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtManageTestKit.h"
#include "VtPlan.h"
#include "VtPlanning.h"
#include "VtRelation.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QCheckBox>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

// Columns of the grouped grid.
constexpr int kName = 1;
// These indexes hold for the grouped grid, where the kind has become header rows and no longer
// takes a column.
constexpr int kBalance = 3;
constexpr int kDate = 4;
// This and the next two are flag columns: a "√" when the flag is set, an empty cell when it isn't.
constexpr int kHide = 5;
constexpr int kWriteOff = 6;
constexpr int kAsAsset = 7;

// Gives the row of the account with that exact name, or -1 when it isn't listed. Header rows are
// passed over, as a kind's caption may read like an account's name.
int RowOf(const TAcctGridListPage &page, const QString &name)
{
    for (int r = 1; r < page.GridMaster->RowCount(); ++r) {
        if (!page.GridMaster->IsGroupRow(r) && page.GridMaster->Cells(kName, r) == name)
            return r;
    }
    return -1;
}

// The accounts in the grid's order, without the headers, so a test can check both what is listed
// and how it is sorted.
QStringList Listed(const TAcctGridListPage &page)
{
    QStringList names;
    for (int r = 1; r < page.GridMaster->RowCount(); ++r) {
        if (!page.GridMaster->IsGroupRow(r))
            names << page.GridMaster->Cells(kName, r);
    }
    return names;
}

// Reads the first value of a query as an integer. Besides counts it is used for single fields such
// as Hide or GroupID. Without parameters a null value is passed on and not an empty list.
int Count(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    return NullToInt(global.SqlOneValue(sql, params.isEmpty() ? QVariant() : QVariant(params)));
}

// Answers every question with Answer and records the texts.
class TQuestionLog : public TVtMessageService
{
public:
    // Takes the place of the current message service for as long as the object lives and puts the
    // former one back at the end. Two of these have to end in the reverse of the order they began
    // in, which the tests get by keeping them in blocks.
    explicit TQuestionLog(int answer) : Answer(answer) { m_previous = SetVtMessageService(this); }
    ~TQuestionLog() override { SetVtMessageService(m_previous); }
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons, int, int, int,
                              const QString &) override
    {
        Messages << message;
        // The queued answers are used up first, one a question; after that Answer serves for the
        // rest. A test can so say yes to the first question and something else to the second.
        return Answers.isEmpty() ? Answer : Answers.takeFirst();
    }
    int Answer;
    // Answers to the next questions in turn, before Answer.
    QList<int> Answers;
    // In the order asked, so comparing the whole list also shows that no further question came up.
    QStringList Messages;

private:
    TVtMessageService *m_previous = nullptr;
};

// What the transaction dialog was asked to do; answers Saved.
class TRecordingLauncher
{
public:
    TRecordingLauncher()
    {
        // The launcher keeps a pointer to this object, so the object must stay where it is until
        // its destructor has put the former launcher back.
        m_previous = SetVtTransactDlgLauncher(
            [this](TTranSenderType sender, TActionState action, TTransact &tran, VtGrid *grid, int senderId, int row) {
                Sender = sender;
                Action = action;
                Type = tran.TranType();
                // The values are copied out during the call, because the transaction is handed
                // over by reference and belongs to the caller.
                AcctIDA = tran.AcctIDA();
                HadGrid = grid != nullptr;
                SenderID = senderId;
                Row = row;
                ++Calls;
                // Takes the part of the user: true stands for a saved dialog, false for a
                // cancelled one. No window opens.
                return Saved;
            });
    }
    ~TRecordingLauncher() { SetVtTransactDlgLauncher(m_previous); }
    bool Saved = false;
    int Calls = 0;
    // The starting values differ from what an adjustment is expected to pass, such as asUpdate
    // against asAdd and -1 against 0 for the row, so a field the launcher didn't fill can't pass
    // by chance.
    TTranSenderType Sender = tstAccount;
    TActionState Action = asUpdate;
    TTranType Type = ttNone;
    int AcctIDA = 0;
    bool HadGrid = false;
    int SenderID = -1;
    int Row = -1;

private:
    TVtTransactDlgLauncher m_previous;
};

// A fixture book of its own and the list page on it, every account listed.
struct TListOnBook
{
    // Members are made in the order they are declared, so the directory exists before the book
    // asks for its path, and the book before the page.
    explicit TListOnBook(bool AShowAll = false) : book(dir.path() + QStringLiteral("/list.vtb"))
    {
        // The host and the size come before the activation, which loads the list. The boxes are
        // clicked afterwards, each through the same path as a user's click.
        page.SetPageAdmin(&host);
        page.resize(1000, 700);
        page.ActivatePage();
        if (AShowAll) {
            page.cbxshowhide->click();
            page.cbxshowwriteoff->click();
        }
    }
    TGlobalObject &G() { return *book.Global(); }
    // Goes by way of the book's ID for that name to the item in the loaded list, so a test looks
    // at the same object the page works on.
    TAcctBasicItem *Acct(const QString &name) { return AcctList(G())->FindItemID(book.AcctID(name)); }
    // Selects the account's row as a click on it does.
    int Select(const QString &name)
    {
        // The row number is handed back so that a test can tell later whether the account kept its
        // place.
        const int row = RowOf(page, name);
        page.GridMaster->setFocus();
        page.GridMaster->SelectRow(row);
        return row;
    }
    // The order of these four matters at the end too: they are destroyed from the last to the
    // first, so the page goes while its host and book still exist, and the directory goes after
    // the book's file is closed.
    QTemporaryDir dir;
    vttest::TFixtureBook book;
    TVtPageDisplay host;
    TAcctGridListPage page;
};

} // namespace

// Tests that act on the list make their own TListOnBook, so an account written off or deleted in
// one is there again in the next. That costs a new fixture book a test but needs no restoring.
class TestAcctListActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterAll();
    }

    void moves_data()
    {
        // The deposits 1 to 3 are the whole kind, so they give a first, a middle and a last
        // account. An empty neighbour means the move must leave everything as it was.
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("neighbour"); // empty: nothing moves
        QTest::addColumn<bool>("failSecondWrite");
        QTest::newRow("the first under its header stays") << "定期存单1" << true << "" << false;
        QTest::newRow("the last of its kind stays") << "定期存单3" << false << "" << false;
        QTest::newRow("up swaps with the one above") << "定期存单2" << true << "定期存单1" << false;
        QTest::newRow("down swaps with the one below") << "定期存单2" << false << "定期存单3" << false;
        QTest::newRow("a failed second write changes nothing") << "定期存单2" << true << "定期存单1" << true;
    }
    void moves()
    {
        QFETCH(QString, account);
        QFETCH(bool, up);
        QFETCH(QString, neighbour);
        QFETCH(bool, failSecondWrite);
        // All accounts are listed because 定期存单3 is written off and would have no row otherwise;
        // 定期存单2 would then be the last of its kind.
        TListOnBook l(true);
        const QStringList names{QStringLiteral("定期存单1"), QStringLiteral("定期存单2"), QStringLiteral("定期存单3")};
        // Puts the order in memory and the order in the book side by side, as in "2/2", so one
        // comparison shows whether the two have drifted apart.
        auto orders = [&] {
            QStringList result;
            for (const QString &n : names)
                result << l.Acct(n)->ListOrder().ToFixed(0) + QLatin1Char('/')
                              + NullToStr(l.G().SqlOneValue(QStringLiteral("SELECT ListOrder FROM AcctBasic WHERE AcctID=:A"),
                                                            QVariantList{l.book.AcctID(n)}));
            return result;
        };
        const QStringList before = orders();
        QCOMPARE(before.size(), 3);
        // The three orders must differ to begin with. If two were equal, swapping them would
        // change nothing and a move that did nothing would pass.
        QCOMPARE(QSet<QString>(before.begin(), before.end()).size(), 3);
        // The trigger refuses an update of the neighbour's row alone. The move touches two rows,
        // so a refusal of one must leave both as they were, in the book as in memory.
        if (failSecondWrite)
            l.G().ExecSql(QStringLiteral("CREATE TRIGGER t_fail BEFORE UPDATE OF ListOrder ON AcctBasic WHEN NEW.AcctID=%1"
                                         " BEGIN SELECT RAISE(ABORT,'no'); END")
                              .arg(l.book.AcctID(neighbour)));
        l.Select(account);
        (up ? l.page.atup : l.page.atdown)->trigger();
        // A swap exchanges two entries and leaves the third: 定期存单2 moved up turns the orders of
        // places 0 and 1 round. For the cases that must not move, the list stays as read before.
        QStringList expected = before;
        if (!neighbour.isEmpty() && !failSecondWrite)
            expected.swapItemsAt(names.indexOf(account), names.indexOf(neighbour));
        QCOMPARE(orders(), expected);
        // Also holds after the refused write: the failed move must end its transaction and not
        // leave it open for the next action.
        QVERIFY(!l.G().InTrans());
        // The account stays selected, in its new place.
        QCOMPARE(l.page.GridMaster->Cells(kName, l.page.GridMaster->Row()), account);
        // The selection has to follow the account and not the row number. A second move would
        // otherwise act on the neighbour that took its place.
        QCOMPARE(l.page.SelectedID(), l.book.AcctID(account));
        // The grid shows the kind in its new order.
        QStringList order;
        for (const QString &n : Listed(l.page))
            if (names.contains(n))
                order << n;
        QStringList expectedOrder = names;
        if (!neighbour.isEmpty() && !failSecondWrite)
            expectedOrder.swapItemsAt(names.indexOf(account), names.indexOf(neighbour));
        // The orders above could be right with the grid still showing the old sequence, so the
        // rows are compared separately.
        QCOMPARE(order, expectedOrder);
        if (failSecondWrite)
            l.G().ExecSql(QStringLiteral("DROP TRIGGER t_fail"));
    }

    // Follows one account through a refused write-off, a confirmed one and its reopening, looking
    // at the item, the book and the grid cells after each.
    void writeOffAndReopen()
    {
        TListOnBook l;
        TAcctBasicItem *cash = l.Acct(QStringLiteral("现金"));
        const int id = cash->ID();
        // Writing off leaves a record of its own in the account's transactions. Counting those
        // records shows whether the step was really booked and later taken back.
        const QString writeOffs = QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A AND LParam='WRITEOFF'");
        int row = l.Select(QStringLiteral("现金"));
        {
            // A "no" must leave both the flag and the records untouched. The question is compared
            // in full because it tells the user what happens to the balance and the history.
            TQuestionLog no(mrNo);
            l.page.atWriteoff->trigger();
            QCOMPARE(no.Messages, QStringList{QStringLiteral("注销后账户余额将清零，但历史明细将保留。确实要注销吗？")});
        }
        QVERIFY(!cash->WriteOff());
        QCOMPARE(Count(l.G(), writeOffs, {id}), 0);
        {
            TQuestionLog yes(mrYes);
            l.page.atWriteoff->trigger();
        }
        QVERIFY(cash->WriteOff());
        QCOMPARE(Count(l.G(), writeOffs, {id}), 1);
        // The money is brought to zero by the write-off itself. The grid shows that as empty cells
        // for balance and date, not as 0.00.
        QVERIFY(cash->Balance().IsZero());
        QCOMPARE(l.page.GridMaster->Cells(kWriteOff, row), QStringLiteral("√"));
        QVERIFY(l.page.GridMaster->Cells(kBalance, row).isEmpty());
        QVERIFY(l.page.GridMaster->Cells(kDate, row).isEmpty());
        QCOMPARE(l.page.atWriteoff->text(), QStringLiteral("取消注销"));
        // Written-off accounts aren't listed by default, yet this one keeps its row. The change is
        // painted into the row without a reload, so the same action can undo it.
        QCOMPARE(RowOf(l.page, QStringLiteral("现金")), row); // the row stays
        {
            TQuestionLog yes(mrYes);
            l.page.atWriteoff->trigger();
            QCOMPARE(yes.Messages, QStringList{QStringLiteral("确实要取消注销吗？")});
        }
        QVERIFY(!cash->WriteOff());
        // Reopening removes the write-off record, and with it the zero balance: the 3,880.00 and
        // the old date are back in the row.
        QCOMPARE(Count(l.G(), writeOffs, {id}), 0);
        QVERIFY(l.page.GridMaster->Cells(kWriteOff, row).isEmpty());
        QCOMPARE(l.page.GridMaster->Cells(kBalance, row), QStringLiteral("3,880.00"));
        QCOMPARE(l.page.GridMaster->Cells(kDate, row), QStringLiteral("2015-01-01"));
        QCOMPARE(l.page.atWriteoff->text(), QStringLiteral("注销"));
    }

    // Reopening an account whose plans stopped at its end offers to resume
    // them: resumed, each goes on from its first occurrence from today (the
    // months while the account was closed are not made up); declined, they
    // stay stopped. A stopped plan into another account is not offered.
    void reopeningOffersToResumeItsPlans_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("dates"); // NextDate|EndFlag of the plan after
        // "Today" is 20 May 2024 when the account is reopened and the plan falls on the 15th. The
        // one in May has passed, so a resumed plan goes on at 2024-06-15; a declined one keeps
        // January's date and its end flag.
        QTest::newRow("resumed") << int(mrYes) << "2024-06-15|0";
        QTest::newRow("left stopped") << int(mrNo) << "2024-01-15|1";
    }
    void reopeningOffersToResumeItsPlans()
    {
        QFETCH(int, answer);
        QFETCH(QString, dates);
        // Planning is registered before the book is opened, so the book's plan list exists when it
        // is asked for.
        VtRegisterPlanning();
        TDateTime::PinNow(TDateTime::Encode(2024, 1, 12, 9, 0));
        // The pinned clock is shared by the whole program. The guard frees it even when a check
        // leaves the test early, so later tests see the real date.
        auto unpin = qScopeGuard([] { TDateTime::PinNow(std::nullopt); });
        TListOnBook l;
        auto *plans = static_cast<TSchedule *>(l.G().PlanList());
        QVERIFY(plans);
        // Makes a plan and stops it at once. It begins on 10 January with 15 as its parameter, so
        // its first date is 2024-01-15, the value both plans hold until one is resumed.
        auto stoppedPlan = [&](const QString &name, const QString &account) {
            TScheduleItem *plan = plans->Add<TScheduleItem>();
            plan->SetName(name);
            plan->SetBeginDate(TDateTime::Encode(2024, 1, 10, 0, 0));
            plan->SetExecWay(1);
            plan->SetFreqParam1(QStringLiteral("15"));
            plan->PlanRecord()->SetTranType(ttExpense);
            plan->PlanRecord()->SetAcctIDA(l.book.AcctID(account));
            plan->PlanRecord()->SetCreditA(Money::FromDouble(20));
            VtInTrans(l.G(), QStringLiteral("test"), QStringLiteral("plan"), [&] {
                plan->Add();
                plan->Pause();
            });
            return plan->ID();
        };
        const int planId = stoppedPlan(QStringLiteral("零钱支出"), QStringLiteral("现金"));
        // The control: it is stopped in the same way but spends from another account, so reopening
        // 现金 must neither name it nor change it.
        const int otherId = stoppedPlan(QStringLiteral("工资卡支出"), QStringLiteral("工资卡"));
        l.Select(QStringLiteral("现金"));
        {
            TQuestionLog yes(mrYes);
            l.page.atWriteoff->trigger();
        }
        QVERIFY(l.Acct(QStringLiteral("现金"))->WriteOff());
        // Four months pass while the account is closed. The dates in February to May are the ones
        // that must not be made up.
        TDateTime::PinNow(TDateTime::Encode(2024, 5, 20, 9, 0));
        TQuestionLog log(answer);
        // The first question, whether to reopen, gets yes in both rows. The second, about the
        // plans, falls through to the answer of the data row.
        log.Answers = {int(mrYes)};
        l.page.atWriteoff->trigger();
        // Exactly two questions, and the second names the one plan of 现金. Declining it must not
        // undo the reopening, which the next check confirms.
        QCOMPARE(log.Messages, (QStringList{QStringLiteral("确实要取消注销吗？"),
                                            QStringLiteral("账户“现金”已取消注销。以下计划已暂停，是否恢复执行？\n计划“零钱支出”")}));
        QVERIFY(!l.Acct(QStringLiteral("现金"))->WriteOff());
        // Joins the date, cut to its ten characters, with the end flag, so both are compared in
        // one go as in "2024-06-15|0".
        auto stored = [&](int id) {
            return NullToStr(l.G().SqlOneValue(QStringLiteral("SELECT substr(NextDate,1,10)||'|'||EndFlag FROM PlanList WHERE PlanID=:P"),
                                               QVariantList{id}));
        };
        QCOMPARE(stored(planId), dates);
        QCOMPARE(stored(otherId), QStringLiteral("2024-01-15|1"));
        QVERIFY(!l.G().InTrans());
    }

    void hideAndStatisticsFlip()
    {
        TListOnBook l;
        TAcctBasicItem *cash = l.Acct(QStringLiteral("现金"));
        const int row = l.Select(QStringLiteral("现金"));
        // The flag's value is noted and not assumed, as the checks further down expect its
        // opposite whatever the fixture holds.
        const bool counted = cash->AsAssetDebt();
        l.page.athide->trigger();
        QVERIFY(cash->Hide());
        // Count reads the stored flag here, not a number of rows: the change must have reached the
        // book as well as the item.
        QCOMPARE(Count(l.G(), QStringLiteral("SELECT Hide FROM AcctBasic WHERE AcctID=:A"), {cash->ID()}), 1);
        QCOMPARE(l.page.GridMaster->Cells(kHide, row), QStringLiteral("√"));
        // The caption names what the next click will do, so it turns round with the flag. The
        // statistics action below behaves in the same way.
        QCOMPARE(l.page.athide->text(), QStringLiteral("取消隐藏"));
        QCOMPARE(RowOf(l.page, QStringLiteral("现金")), row); // until the next reload
        l.page.athide->trigger();
        QVERIFY(!cash->Hide());
        QVERIFY(l.page.GridMaster->Cells(kHide, row).isEmpty());
        QCOMPARE(l.page.athide->text(), QStringLiteral("隐藏"));

        l.page.atAsAsset->trigger();
        QCOMPARE(cash->AsAssetDebt(), !counted);
        QCOMPARE(l.page.GridMaster->Cells(kAsAsset, row), !counted ? QStringLiteral("√") : QString());
        QCOMPARE(l.page.atAsAsset->text(), !counted ? QStringLiteral("不进行统计") : QStringLiteral("统计"));
        // The popup takes its captions from the flags.
        cash->SetHide(true);
        // The flag was just set on the item alone, behind the page's back, so the caption can be
        // right only if the popup handler reads the item afresh.
        l.page.pmugridmasterPopup();
        QCOMPARE(l.page.athide->text(), QStringLiteral("取消隐藏"));
        QCOMPARE(l.page.atWriteoff->text(), QStringLiteral("注销"));
    }

    void adjustmentTypes_data()
    {
        QTest::addColumn<int>("acctType");
        QTest::addColumn<int>("tranType");
        // Ties account types to the transaction an adjustment is booked as. ttNone marks the types
        // that have no adjustment; types that are not in the table are not tested.
        const QList<std::pair<int, TTranType>> table = {
            {10, ttBalance},     {11, ttBalance},     {14, ttBalance},         {15, ttBalance},
            {20, ttSecuAdjust},  {21, ttFundAdjust},  {22, ttBondAdjust},      {23, ttOtherInveAdjust},
            {24, ttInsureAdjust}, {25, ttBankAdjust}, {26, ttGoldAdjust},      {44, ttValuableAdjust},
            {13, ttAdjust},      {43, ttAdjust},      {50, ttAdjust},          {52, ttAdjust},
            {12, ttNone},        {27, ttNone},        {28, ttNone},            {40, ttNone},
            {41, ttNone},        {42, ttNone},        {80, ttNone},
        };
        for (const auto &[acct, tran] : table)
            QTest::addRow("type %d", acct) << acct << int(tran);
    }
    void adjustmentTypes()
    {
        QFETCH(int, acctType);
        QFETCH(int, tranType);
        // The mapping is a plain function of the type, so it is tested without a page or a book.
        QCOMPARE(int(AdjustTranTypeOf(acctType)), tranType);
    }

    void adjustingABalance_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("tranType");
        QTest::addColumn<bool>("saved");
        // The same account is run once saved and once cancelled, as the grid may be loaded again
        // just in the first case. The deposit stands for the kinds with no adjustment, where the
        // action has to be disabled.
        QTest::newRow("cash, saved") << "现金" << true << int(ttBalance) << true;
        QTest::newRow("cash, cancelled") << "现金" << true << int(ttBalance) << false;
        QTest::newRow("stock") << "股票" << true << int(ttSecuAdjust) << false;
        QTest::newRow("foreign exchange") << "外汇" << true << int(ttAdjust) << false;
        QTest::newRow("valuables") << "钢琴" << true << int(ttValuableAdjust) << false;
        QTest::newRow("deposit") << "定期存单1" << false << int(ttNone) << false;
    }
    void adjustingABalance()
    {
        QFETCH(QString, account);
        QFETCH(bool, enabled);
        QFETCH(int, tranType);
        QFETCH(bool, saved);
        TListOnBook l;
        TRecordingLauncher launcher;
        launcher.Saved = saved;
        const int row = l.Select(account);
        // The action's enabled state is worked out when the menu pops up, so the handler has to
        // run after the row is selected.
        l.page.pmugridmasterPopup();
        QCOMPARE(l.page.atAdustBalance->isEnabled(), enabled);
        // A mark on another row shows whether the grid was loaded again.
        const int other = RowOf(l.page, QStringLiteral("工资卡"));
        // Written into the cell and not into the account, so a reload of the grid wipes it out and
        // the real name comes back.
        l.page.GridMaster->SetCells(kName, other, QStringLiteral("标记"));
        l.page.atAdustBalance->trigger();
        if (tranType == int(ttNone)) {
            QCOMPARE(launcher.Calls, 0);
            // Nothing was launched for the deposit, so there are no recorded values to look at.
            return;
        }
        QCOMPARE(launcher.Calls, 1);
        // An adjustment is asked for as a new transaction of its own, with no sender and row 0,
        // though the grid is passed along. What ties it to the selection is the account already
        // filled in.
        QCOMPARE(launcher.Sender, tstNone);
        QCOMPARE(launcher.Action, asAdd);
        QCOMPARE(int(launcher.Type), tranType);
        QCOMPARE(launcher.AcctIDA, l.book.AcctID(account));
        QVERIFY(launcher.HadGrid);
        QCOMPARE(launcher.Row, 0);
        QCOMPARE(launcher.SenderID, 0);
        // After a saved adjustment the balances may have changed, so the list is read again and
        // the mark is gone. After a cancelled one it must still stand.
        QCOMPARE(l.page.GridMaster->Cells(kName, other), saved ? QStringLiteral("工资卡") : QStringLiteral("标记"));
        Q_UNUSED(row);
    }

    void theGroupSubmenu()
    {
        TListOnBook l;
        const int group = l.book.GroupID(QStringLiteral("家庭银行"));
        // Writes each entry as name:text:data, with a "+" behind the checked one. The data is the
        // group's ID that picking the entry will store.
        auto entries = [&] {
            QStringList shown;
            for (QAction *a : l.page.smibelonggroup->actions())
                shown << a->objectName() + QLatin1Char(':') + a->text() + QLatin1Char(':') + QString::number(a->data().toInt())
                             + (a->isChecked() ? QStringLiteral("+") : QString());
            return shown;
        };
        l.Select(QStringLiteral("现金"));
        // The popup handler builds the submenu for the selected account, so it is run again after
        // each change of selection before the entries are read.
        l.page.pmugridmasterPopup();
        QCOMPARE(entries(), (QStringList{QStringLiteral("belonggroupnone:无账户组:-1+"),
                                         QStringLiteral("selectacctitem0:家庭银行:%1").arg(group)}));
        // Picking the group writes it, book and memory.
        l.page.smibelonggroup->actions().at(1)->trigger();
        QCOMPARE(l.Acct(QStringLiteral("现金"))->GroupID(), group);
        QCOMPARE(Count(l.G(), QStringLiteral("SELECT GroupID FROM AcctBasic WHERE AcctID=:A"),
                       {l.book.AcctID(QStringLiteral("现金"))}),
                 group);
        // 工资卡 leaves its group through "无账户组", which stores -1.
        l.Select(QStringLiteral("工资卡"));
        l.page.pmugridmasterPopup();
        // Entry 0 is "无账户组", so the group is entry 1. The check mark has moved to it, because 工资卡
        // is already a member.
        QCOMPARE(entries().at(1), QStringLiteral("selectacctitem0:家庭银行:%1+").arg(group));
        auto *groupItem = static_cast<TAcctGroupItem *>(AcctGroupList(l.G())->FindItemID(group));
        // Taken after 现金 has joined, so its money is in both figures and the difference is that of
        // 工资卡 alone.
        const Money before = groupItem->GetBaseBalance();
        l.page.smibelonggroup->actions().at(0)->trigger();
        const int salary = l.book.AcctID(QStringLiteral("工资卡"));
        QCOMPARE(l.Acct(QStringLiteral("工资卡"))->GroupID(), -1);
        QCOMPARE(Count(l.G(), QStringLiteral("SELECT GroupID FROM AcctBasic WHERE AcctID=:A"), {salary}), -1);
        // The group's balance has to follow a change of membership at once, falling by exactly
        // what the leaving account is worth in the base currency.
        QCOMPARE(groupItem->GetBaseBalance(), before - l.Acct(QStringLiteral("工资卡"))->BaseBalance());
        // Group mode lists the group without it.
        l.page.cbxshowgroup->click();
        QVERIFY(l.page.IsGroupMode);
        QVERIFY(!Listed(l.page).contains(QStringLiteral("工资卡")));
        // Both changes show in the group's own list: the account that left is gone and the one
        // picked a moment ago is there.
        QVERIFY(Listed(l.page).contains(QStringLiteral("现金")));
    }

    void recalculationRestoresTheStoredBalance()
    {
        TListOnBook l;
        TAcctBasicItem *cash = l.Acct(QStringLiteral("现金"));
        const QString stored = QStringLiteral("SELECT Quantity FROM AcctBalance WHERE AcctID=:A");
        // Kept as the text the book returns, so the comparison after the recalculation is exact.
        const QString good = NullToStr(l.G().SqlOneValue(stored, QVariantList{cash->ID()}));
        // Spoils the stored balance alone. The records behind it are untouched, and the
        // recalculation must work the figure out from them.
        l.G().ExecSql(QStringLiteral("UPDATE AcctBalance SET Quantity=1 WHERE AcctID=:A"), QVariantList{cash->ID()});
        const int row = l.Select(QStringLiteral("现金"));
        // The cell is blanked so that the right figure there afterwards proves the row was written
        // anew and isn't the old text.
        l.page.GridMaster->SetCells(kBalance, row, QString());
        l.page.sptbxtmRecalc->trigger();
        QCOMPARE(NullToStr(l.G().SqlOneValue(stored, QVariantList{cash->ID()})), good);
        QCOMPARE(l.page.GridMaster->Cells(kBalance, row), QStringLiteral("3,880.00"));
    }

    // Deleting an account takes its records with it, and with them their
    // other sides: 购物卡 was topped up from 现金, whose money comes back.
    // The list, its count and the side panel's totals are read again and
    // read as a list opened afresh.
    void deletingReloadsTheListAndItsTotals()
    {
        TListOnBook l;
        // The starting balance of 现金, kept as shown, to prove further down that the deletion
        // really moved it.
        const QString cashBefore = l.page.GridMaster->Cells(kBalance, RowOf(l.page, QStringLiteral("现金")));
        l.Select(QStringLiteral("购物卡"));
        // Runs inside the click that opens the dialog, so it must be set up before. It checks that
        // the dialog names the selected account, then ticks the confirmation before pressing OK.
        TDialogScript script([](QDialog &d) {
            auto &dialog = static_cast<TAcctDeleteForm &>(d);
            QCOMPARE(dialog.lblname->text(), QStringLiteral("购物卡"));
            dialog.cbxconfirm->click();
            dialog.btnok->click();
        }, true);
        l.page.btndelacct->click();
        QVERIFY(!Listed(l.page).contains(QStringLiteral("购物卡")));
        QVERIFY(!AcctList(l.G())->HasItemID(l.book.AcctID(QStringLiteral("购物卡"))));
        // A page opened after the deletion reads everything from scratch and so serves as the
        // expected result; no figures need to be written out here.
        TAcctGridListPage fresh;
        fresh.SetPageAdmin(&l.host);
        fresh.resize(1000, 700);
        fresh.ActivatePage();
        // Without this the comparison could pass on two lists that both left the money of 现金
        // unchanged.
        QVERIFY(l.page.GridMaster->Cells(kBalance, RowOf(l.page, QStringLiteral("现金"))) != cashBefore);
        for (int r = 0; r < fresh.GridMaster->RowCount(); ++r)
            for (int c = 0; c < fresh.GridMaster->ColCount(); ++c)
                QCOMPARE(l.page.GridMaster->Cells(c, r), fresh.GridMaster->Cells(c, r));
        // The loop above runs over the fresh grid's rows, so it wouldn't notice extra rows in the
        // old one. Equal row counts rule those out.
        QCOMPARE(l.page.GridMaster->RowCount(), fresh.GridMaster->RowCount());
        QCOMPARE(l.page.lblacctcount->text(), fresh.lblacctcount->text());
        // The side panel's lines are paired by object name, and finding none would make the loop
        // pass without a check.
        const QList<TVtNavLabel *> totals = fresh.findChildren<TVtNavLabel *>();
        QVERIFY(!totals.isEmpty());
        for (TVtNavLabel *label : totals)
            QCOMPARE(l.page.findChild<TVtNavLabel *>(label->objectName())->text(), label->text());
    }

    void editOpensTheRegisterOverview()
    {
        vttest::TRecordingMessages messages;
        TListOnBook l;
        // The host needs its table of pages before it can be asked to open a register.
        VtFillPageTable(l.host.ALLFormList());
        const int id = l.book.AcctID(QStringLiteral("工资卡"));
        l.Select(QStringLiteral("工资卡"));
        l.page.btneditacct->click();
        QCOMPARE(l.host.AddedPageTag(), int(GetAcctPageTag(id)));
        QCOMPARE(l.host.AddedBusinessTag(), id);
        // The extra tag is what makes the register open at its overview; the page and business
        // tags are the same that name the account's register elsewhere.
        QCOMPARE(l.host.AddedParamTag(), QStringLiteral("ACCTMASTER"));
    }

    // On a kind header no account action does anything.
    void aHeaderRowDoesNothing()
    {
        vttest::TRecordingMessages messages;
        TListOnBook l;
        VtFillPageTable(l.host.ALLFormList());
        TRecordingLauncher launcher;
        // Notes the class of any dialog that opens and does nothing with it, so a failure can be
        // seen from the names collected.
        QStringList dialogs;
        TDialogScript script([&](QDialog &d) { dialogs << QString::fromLatin1(d.metaObject()->className()); });
        l.page.GridMaster->setFocus();
        l.page.GridMaster->SelectRow(1);
        QVERIFY(l.page.GridMaster->IsGroupRow(1));
        // A snapshot of the fields the actions could change, for all accounts in one string.
        // Comparing it afterwards catches a write to some other account as well.
        const QString digest = NullToStr(l.G().SqlOneValue(QStringLiteral(
            "SELECT group_concat(AcctID||Hide||WriteOff||AsAssetDebt||GroupID||ListOrder) FROM AcctBasic")));
        l.page.pmugridmasterPopup();
        // Without an account there is no membership to show, so the submenu must stay empty rather
        // than keep an earlier account's entries.
        QVERIFY(l.page.smibelonggroup->actions().isEmpty());
        // The actions are triggered directly, so they are tried even where the menu would not
        // offer them. Dialogs, launcher calls, opened pages, messages and the book are then
        // checked one after another.
        for (QAction *a : {l.page.atmodaccount, l.page.atdeleteaccount, l.page.atup, l.page.atdown, l.page.atbalancetrend,
                           l.page.atAdustBalance,
                           l.page.athide, l.page.atWriteoff, l.page.atAsAsset, l.page.sptbxtmRecalc, l.page.atShowAttach})
            a->trigger();
        QVERIFY(dialogs.isEmpty());
        QCOMPARE(launcher.Calls, 0);
        QCOMPARE(l.host.AddedPageTag(), 0);
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(NullToStr(l.G().SqlOneValue(QStringLiteral(
                     "SELECT group_concat(AcctID||Hide||WriteOff||AsAssetDebt||GroupID||ListOrder) FROM AcctBasic"))),
                 digest);
    }

    void theGroupButtons()
    {
        TListOnBook l;
        const int group = l.book.GroupID(QStringLiteral("家庭银行"));
        QStringList dialogs;
        // In account mode no group is current: nothing opens.
        {
            // Lives in its own block, so it is gone before the next script is set up to drive the
            // rename dialog.
            TDialogScript none([&](QDialog &d) { dialogs << QString::fromLatin1(d.metaObject()->className()); });
            QCOMPARE(l.page.CurrentGroupID, -1);
            l.page.atModGroup->trigger();
            l.page.atDelGroup->trigger();
            QVERIFY(dialogs.isEmpty());
        }
        l.page.cbxshowgroup->click();
        // Entering group mode selects the fixture's one group, and that gives the two buttons
        // something to act on.
        QCOMPARE(l.page.CurrentGroupID, group);
        {
            TDialogScript rename([](QDialog &d) {
                auto &dialog = static_cast<TModGroupForm &>(d);
                Type(dialog.edtname, QStringLiteral("银行卡组"));
                dialog.OkButton()->click();
            }, true);
            l.page.btneditgroup->click();
        }
        // The group grid shows the new name as soon as the dialog has closed, without a new
        // activation.
        QCOMPARE(l.page.GridGroup->Cells(1, 1), QStringLiteral("银行卡组"));
        {
            TDialogScript remove([](QDialog &d) {
                auto &dialog = static_cast<TDelGroupForm &>(d);
                dialog.cbxconfirm->click();
                dialog.btnok->click();
            }, true);
            l.page.btndelgroup->click();
        }
        // One row left is the caption row alone. The group must also be gone from the loaded list,
        // not just from the grid.
        QCOMPARE(l.page.GridGroup->RowCount(), 1);
        QVERIFY(!AcctGroupList(l.G())->HasItemID(group));
    }

    void theMenuReadsInItsOrder()
    {
        TListOnBook l;
        // Separators are written as "-", so their places are checked along with the captions.
        QStringList captions;
        for (QAction *a : l.page.pmugridmaster->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // These are the captions before any popup. Once the handler has run for an account, the
        // entries for hiding and writing off read 隐藏 or 取消隐藏 and 注销 or 取消注销.
        QCOMPARE(captions, (QStringList{"位置上移", "位置下移", "-", "余额走势图", "余额调整", "-", "隐藏账户", "注销账户", "统计",
                                        "-", "重结余额", "-", "打印", "导出表格", "-", "查找", "-", "属于账户组", "-",
                                        "账户附件"}));
        for (QPushButton *b : {l.page.btnaddacct, l.page.btndelacct, l.page.btneditacct, l.page.btnaddgroup,
                               l.page.btneditgroup, l.page.btndelgroup})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }
};
VT_TEST_CLASS(TestAcctListActions)

#include "tst_acctlistactions.moc"
