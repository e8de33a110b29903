/*
 * Drives a transaction grid page against a small test book and checks the cell markers, hints, row
 * moves, clipboard, type menu, plan creation and searches it offers. A probe page fills its grid
 * from the book by SQL, so a test acts on the page and then compares the grid cells with what the
 * book has stored. Tests that load rows build the book first, then the probe for one of its
 * accounts, then call ActivatePage. Dialogs, launchers and list factories are replaced by
 * callbacks held in shared registrations, so a test that sets one puts it back or clears it before
 * it ends.
 */
#include "VtTest.h"

#include "BaseGridFindFrm.h"
#include "DetailGridPageUnit.h"
#include "GridTestKit.h"
#include "TranFollowUpFrm.h"
#include "VtDialogs.h"
#include "VtGrid.h"
#include "VtPlanningBase.h"
#include "VtTheme.h"
#include "VtTestKit.h"
#include "VtTranUiBook.h"
#include "VtTransactInvest.h"
#include "VtUiServices.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>

using namespace gridtest;
using namespace tranui;

namespace {

// A register-like page of the cash account: TranID, date, icon, payee, amount.
class TProbeDetailPage : public TDetailGridPage
{
public:
    // The business tag carries the account ID that LoadData binds into its query, so it has to be
    // set before the page is activated. Saving of the grid state is switched off here, ahead of
    // the first load.
    explicit TProbeDetailPage(int acctId)
    {
        SetBusinessTag(acctId);
        SetAllowSaveGridState(false);
        resize(600, 400);
    }
    // Counts the runs of LoadData. Tests take a copy before an action and compare afterwards: an
    // unchanged number means no reload, one more means exactly one reload.
    int Loads = 0;

    // Rebuilds the grid from the book. Column 0 must hold the TranID as text, because the hint
    // test shows that the page reads the record's identity back from that cell; columns 1 to 4
    // hold date, marker icon, payee and amount.
    void LoadData() override
    {
        ++Loads;
        GridMaster->SetColCount(5);
        GridMaster->SetHeaders({"编号", "日期", "", "人员", "金额"});
        GridMaster->SetColWidths(0, 0);
        GridMaster->ClearRows();
        // Sorting by A.ID rather than by date or TranID matters: moving a record exchanges the IDs
        // of two records, so a reload shows the moved order only through this ORDER BY. The join
        // yields one row for each detail line of a transaction.
        TVtQueryPtr q = VtRequireGlobal().OpenSql(
            QStringLiteral("SELECT A.TranID,A.TranDate,A.Attached,A.FollowUp,A.TranIcon,B.Payee,A.DebitA+A.CreditA AS Amount"
                           " FROM TranRecord A JOIN TranDetail B ON A.TranID=B.TranID WHERE A.AcctIDA=:A ORDER BY A.ID"),
            QVariantList{BusinessTag()});
        // Row 0 is the header, so records start at 1 and the grid needs row + 1 rows before the
        // cells of that row are written. Three records therefore end with a row count of 4 and
        // data in rows 1 to 3.
        int row = 1;
        for (q->First(); !q->Eof(); q->Next(), ++row) {
            GridMaster->SetRowCount(row + 1);
            GridMaster->SetCells(0, row, NullToStr(q->Value(QStringLiteral("TranID"))));
            GridMaster->SetCells(1, row, NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText());
            // IconCol is the column the tests address as 2. The flag number, the attachment state
            // and the follow-up state go in together, because the picture is chosen from their
            // combination.
            SetTranIcon(IconCol, row, NullToStr(q->Value(QStringLiteral("TranIcon"))),
                        NullToBool(q->Value(QStringLiteral("Attached"))), NullToBool(q->Value(QStringLiteral("FollowUp"))));
            GridMaster->SetCells(3, row, NullToStr(q->Value(QStringLiteral("Payee"))));
            GridMaster->SetMoneyCell(4, row, NullToCurr(q->Value(QStringLiteral("Amount"))));
        }
    }
};

// A plan list that makes plain items, standing in for the planning layer.
class TStandInSchedule : public TScheduleBase
{
public:
    void AutoExecuteAll() override {}
    // The account ID is kept in the item's own ID. That lets the plan test see, through
    // item->ID(), that the page handed over the account of the transaction.
    TVtCollectionItem *AddSchedule(const QString &name, int acctIdA) override
    {
        auto *item = Add<TVtCollectionItem>();
        item->SetName(name);
        item->SetID(acctIdA);
        return item;
    }
};

// Two icons made separately do not compare as equal objects, so both are drawn at 16 by 16 and
// their pixels are compared.
QImage IconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

// Three expenses of the cash account, the second attached and flagged.
struct PageBook : TranUiBook
{
    // The expenses are entered in date order, so t1, t2 and t3 stand in rows 1, 2 and 3 of the
    // probe page. Tests rely on that match between row number and transaction, so another expense
    // belongs at the end.
    PageBook()
    {
        t1 = Inex(ttExpense, cash->ID(), kMeals, "12.5", Day(2024, 3, 1), QStringLiteral("食堂"));
        t2 = Inex(ttExpense, cash->ID(), kRent, "1500", Day(2024, 3, 5), QStringLiteral("房东"));
        t3 = Inex(ttExpense, cash->ID(), kMeals, "30", Day(2024, 3, 9), QStringLiteral("饭店"));
    }
    // The values Inex returned, used as TranIDs by the tests: they are compared with the text of
    // column 0 and passed to the page's methods.
    int t1 = 0, t2 = 0, t3 = 0;
};

} // namespace

// Each slot builds its own page, and its own book where it needs one, so the slots do not depend
// on the order they run in.
class TestDetailGridPage : public QObject
{
    Q_OBJECT

private slots:
    // The code stored with the cell tells the markers apart: 331 attachment, 332 flag, 333 both, 0
    // none. The flag number enters the picture name only when the record is flagged: "2" with both
    // markers gives flag2attach, but with an attachment alone it gives plain attach. A number that
    // cannot be read, such as "x", counts as 0.
    void iconTable_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<bool>("followUp");
        QTest::addColumn<QString>("tranIcon");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("picture");
        QTest::newRow("both") << true << true << QStringLiteral("2") << 333 << QStringLiteral("flag2attach");
        QTest::newRow("flag only") << false << true << QStringLiteral("2") << 332 << QStringLiteral("flag2");
        QTest::newRow("attachment only") << true << false << QStringLiteral("2") << 331 << QStringLiteral("attach");
        QTest::newRow("neither") << false << false << QStringLiteral("2") << 0 << QString();
        QTest::newRow("icon number no integer: flag 0") << false << true << QStringLiteral("x") << 332
                                                        << QStringLiteral("flag0");
    }
    // Uses the bare page without a book, since setting an icon needs no more than a grid with
    // enough columns and rows. Cell (2, 1) is marked twice to show that the second call leaves
    // nothing of the first, which counts most for the "neither" row, where code and icon must both
    // be gone.
    void iconTable()
    {
        QFETCH(bool, attached);
        QFETCH(bool, followUp);
        QFETCH(QString, tranIcon);
        QFETCH(int, code);
        QFETCH(QString, picture);
        TDetailGridPage page;
        page.GridMaster->SetColCount(3);
        page.GridMaster->SetRowCount(2);
        page.SetTranIcon(2, 1, QStringLiteral("1"), true, true); // replaced below
        page.SetTranIcon(2, 1, tranIcon, attached, followUp);
        QCOMPARE(page.GridMaster->Objects(2, 1).toInt(), code);
        QCOMPARE(page.GridMaster->HasCellIcon(2, 1), !picture.isEmpty());
        if (!picture.isEmpty())
            QCOMPARE(IconImage(page.GridMaster->CellItem(2, 1)->icon()), IconImage(VtIcon(picture)));
    }

    // The hint depends on the stored markers and on the column: attachment comes before flag, and
    // the advice to right-click closes the text. Row 2 has both markers, row 3 only the
    // attachment, row 1 none. Markers are written to the book before ActivatePage so that the
    // first load shows them.
    void hintNamesTheMarkersInOrder()
    {
        PageBook b;
        QTemporaryDir dir;
        b.Attach(b.t2, dir.path() + QStringLiteral("/a.txt"));
        b.Flag(b.t2, 1);
        b.Attach(b.t3, dir.path() + QStringLiteral("/b.txt"));
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        QCOMPARE(page.GridMasterGridHint(2, 2), QStringLiteral("该明细有附件；该明细有注释标识；点击右键查看详细。"));
        QCOMPARE(page.GridMasterGridHint(2, 3), QStringLiteral("该明细有附件；点击右键查看详细。"));
        QCOMPARE(page.GridMasterGridHint(2, 1), QString()); // no markers
        QCOMPARE(page.GridMasterGridHint(3, 2), QString()); // another column
        // Overwriting the ID cell leaves the icon in place but cuts the link to the record. The
        // page must answer with an empty hint instead of failing on the text "x".
        page.GridMaster->SetCells(0, 2, QStringLiteral("x"));
        QCOMPARE(page.GridMasterGridHint(2, 2), QString()); // an unreadable ID
    }

    // Follows one attachment from shown to gone: the cell starts with code 331, the dialog deletes
    // the file entry and returns, and the page must then clear both the code and the icon without
    // a reload by the test.
    void deletingTheLastAttachmentRemovesTheIcon()
    {
        PageBook b;
        QTemporaryDir dir;
        b.Attach(b.t1, dir.path() + QStringLiteral("/a.txt"));
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        QCOMPARE(page.GridMaster->Objects(2, 1).toInt(), 331);
        // The script has to exist before ShowTranAttach is called, because it answers the dialog
        // which that call opens. Delete is clicked before return, since return ends the dialog.
        TDialogScript script([](QDialog &d) {
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btndelete")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnreturn")), Qt::LeftButton);
            return d.result();
        });
        page.ShowTranAttach(2, 1, b.t1);
        QCOMPARE(page.GridMaster->Objects(2, 1).toInt(), 0);
        QVERIFY(!page.GridMaster->HasCellIcon(2, 1));
    }

    // Runs the note dialog three times on the same row, with cancel, OK and delete, and checks the
    // marker after each. The book is changed beforehand, so a page that reread the record on
    // cancel would be caught.
    void noteRefreshesOnlyWhenConfirmed()
    {
        PageBook b;
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        // The script holds this by reference, so one script serves all three runs; the name must
        // be set before each ShowTranFollowUp.
        QString button;
        TDialogScript script([&](QDialog &d) {
            auto &form = static_cast<TFollowUpForm &>(d);
            form.rb[3]->setChecked(true);
            QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
            return form.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
        // The book now has flag 2 while the grid still shows none. After the cancel the code must
        // still be 0, which proves that the row was left alone and not refreshed from the book.
        b.Flag(b.t1, 2); // stored behind the page's back
        button = QStringLiteral("btnCancel");
        page.ShowTranFollowUp(2, 1, b.t1);
        QCOMPARE(page.GridMaster->Objects(2, 1).toInt(), 0);
        button = QStringLiteral("btnOK");
        page.ShowTranFollowUp(2, 1, b.t1);
        QCOMPARE(page.GridMaster->Objects(2, 1).toInt(), 332);
        // Radio button 3 was checked by the script, and the cell shows flag3 rather than the flag
        // 2 stored earlier. The code 332 is the same for both, so only the picture tells them
        // apart.
        QCOMPARE(IconImage(page.GridMaster->CellItem(2, 1)->icon()), IconImage(VtIcon(QStringLiteral("flag3"))));
        button = QStringLiteral("btndelflag");
        page.ShowTranFollowUp(2, 1, b.t1);
        QCOMPARE(page.GridMaster->Objects(2, 1).toInt(), 0);
    }

    // A move past the first or last row returns false and must leave the book as it was, so the
    // record IDs are read before and compared after. Row 0 is the header and stands for no
    // selection.
    void movesStopAtTheEnds()
    {
        PageBook b;
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        const QList<int> ids = {b.RecordID(b.t1), b.RecordID(b.t2), b.RecordID(b.t3)};
        page.SetSelectedRow(1);
        QVERIFY(!page.MoveRecordUp());
        page.SetSelectedRow(3);
        QVERIFY(!page.MoveRecordDown());
        QCOMPARE(QList<int>({b.RecordID(b.t1), b.RecordID(b.t2), b.RecordID(b.t3)}), ids);
        QCOMPARE(page.GridMaster->Cells(0, 3), QString::number(b.t3));
        page.SetSelectedRow(0);
        QVERIFY(!page.MoveRecordDown()); // nothing selected
    }

    // Follows two moves. Rows t1, t2, t3 become t1, t3, t2 when row 3 goes up, and then t3, t1, t2
    // when row 1 goes down. The grid is checked before the reload and again after it, so both the
    // swap on screen and the one in the book are covered.
    void moveSwapsTheOrderAndTheRows()
    {
        PageBook b;
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        // The IDs as they were before the move. Afterwards t3 must own id2 and t2 must own id3:
        // the two records trade places in the order, and their TranIDs stay.
        const int id2 = b.RecordID(b.t2), id3 = b.RecordID(b.t3);
        page.SetSelectedRow(3);
        QVERIFY(page.MoveRecordUp());
        // The selection travels with the moved record, in the page and in the grid alike, so a
        // repeated move keeps acting on the same record.
        QCOMPARE(page.SelectedRow(), 2);
        QCOMPARE(page.GridMaster->Row(), 2);
        QCOMPARE(page.GridMaster->Cells(0, 2), QString::number(b.t3));
        QCOMPARE(page.GridMaster->Cells(3, 3), QStringLiteral("房东"));
        QCOMPARE(b.RecordID(b.t3), id2);
        QCOMPARE(b.RecordID(b.t2), id3);
        page.SetSelectedRow(1);
        QVERIFY(page.MoveRecordDown());
        QCOMPARE(page.SelectedRow(), 2);
        QCOMPARE(page.GridMaster->Cells(0, 1), QString::number(b.t3));
        QCOMPARE(page.GridMaster->Cells(0, 2), QString::number(b.t1));
        page.LoadData(); // the stored order is the shown one
        QCOMPARE(page.GridMaster->Cells(0, 1), QString::number(b.t3));
        QCOMPARE(page.GridMaster->Cells(0, 2), QString::number(b.t1));
        QCOMPARE(page.GridMaster->Cells(0, 3), QString::number(b.t2));
    }

    // Copy and cut need a selected row and return false without one. Paste returns the new TranID,
    // and takes its date from the selected row: row 2 gives 2024-03-05.
    void clipboardCopiesAndPastes()
    {
        PageBook b;
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        page.SetSelectedRow(0);
        QVERIFY(!page.CopyTran());
        QVERIFY(!page.CutTran());
        page.SetSelectedRow(2);
        QVERIFY(page.CopyTran());
        const int onItsDate = page.PasteTran();
        QVERIFY(onItsDate > 0);
        QCOMPARE(TTransact::GetTranDate(onItsDate, b.G()), Day(2024, 3, 5));
        // without a selected row the paste lands on today
        page.SetSelectedRow(0);
        const int onToday = page.PasteTran();
        QVERIFY(onToday > 0);
        // The test counts on the book's today being 2024-03-15. Any time of day in the pasted date
        // is dropped before the comparison.
        QCOMPARE(TTransact::GetTranDate(onToday, b.G()).DateOnly(), Day(2024, 3, 15));
    }

    // A sell that picked its lot by hand cannot be moved before that lot was
    // bought: the paste is refused, the page says why, and the sell stays.
    void refusedPasteSaysWhy()
    {
        PageBook b;
        TAcctBasicItem *secu = b.Account(20, QStringLiteral("股票"));
        constexpr int kStock = 70000031;
        AddObject(b.book, kStock, QStringLiteral("华夏股份"), "30");
        // Takes the transaction as an rvalue of the base type, so buys and sells can be passed as
        // temporaries. SellBuyFlag decides the sides: a buy debits the securities account and
        // credits cash, a sell does the reverse and also names its lot.
        const auto trade = [&](TInveSellBuyTransact &&t, const TDateTime &date, const char *qty, const char *money) {
            t.SetTranDate(date);
            t.SetAcctIDA(secu->ID());
            t.SetObjeIDA(kStock);
            t.SetAcctIDB(b.cash->ID());
            t.SetQuantity(Amount(qty));
            t.SetPrice(Amount("30"));
            if (t.SellBuyFlag() == ssbBuy) {
                t.SetDebitA(Amount(money));
                t.SetCreditB(Amount(money));
            } else {
                t.SetCreditA(Amount(money));
                t.SetDebitB(Amount(money));
                t.SetCParam(5);
                // Picks the newest lot still holding a quantity. When the sell is entered, that is
                // the buy of 2014-02-10, since it was entered last; 60 of its 100 are taken.
                t.SoldLots() = {{Count(b.book, QStringLiteral("SELECT MAX(ID) FROM TranBill WHERE Quantity>0")), Amount(qty)}};
            }
            VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("trade"), [&]() { QVERIFY(t.Add()); });
            return t.TranID();
        };
        // The buy of 2014-01-05 first: entered after the sell, it would match
        // the sell again like FIFO, and its picks would be gone.
        trade(TSecuBuyTransact(b.G()), Day(2014, 1, 5), "10", "300");
        trade(TSecuBuyTransact(b.G()), Day(2014, 2, 10), "100", "3000");
        const int sell = trade(TSecuSellTransact(b.G()), Day(2014, 3, 12), "60", "2100");
        TProbeDetailPage page(secu->ID());
        page.ActivatePage();
        // Rows follow the order of entry: the buy of January in row 1, the buy of February in row
        // 2, the sell in row 3.
        page.SetSelectedRow(3);
        QVERIFY(page.CutTran());
        page.SetSelectedRow(1); // the buy of 2014-01-05
        vttest::TRecordingMessages shown;
        // The paste would move the sell to 2014-01-05, earlier than its lot of 2014-02-10. The
        // refusal comes back as -1, with one warning that names the lot's date.
        QCOMPARE(page.PasteTran(), -1);
        QCOMPARE(shown.messages, QStringList{QStringLiteral("所选的批次2014-02-10才买入，卖出日期不能早于这一天")});
        QCOMPARE(shown.types, QList<TMsgDlgType>{mtWarning});
        // Cutting does not take the record out of the book, so after the refused paste the sell is
        // still there with its old date.
        QCOMPARE(TTransact::GetTranDate(sell, b.G()), Day(2014, 3, 12));
    }

    // The menu has two levels: one submenu for each group, whose entries are made when it is first
    // about to show. Filling the menu twice and announcing the submenu twice must not double
    // anything.
    void typeMenuIsFilledOnce()
    {
        PageBook b;
        StandIn(b.book, QStringLiteral("TypeTran"), QStringLiteral("TypeID INTEGER, ShortName TEXT, TypeGroup TEXT"));
        // Four types in two groups. The type with ID 0 belongs to the first group but must not
        // appear, so that group ends with two entries and not three.
        b.book->ExecSql(QStringLiteral("INSERT INTO TypeTran VALUES (1,'收入','收支'),(2,'支出','收支'),"
                                       "(3,'转账','转账'),(0,'无','收支')"));
        TProbeDetailPage page(b.cash->ID());
        QMenu menu;
        page.FillTranTypeMenu(&menu);
        page.FillTranTypeMenu(&menu); // cleared first
        QCOMPARE(menu.actions().size(), 2);
        auto *group = menu.findChild<QMenu *>(QStringLiteral("subitemtranlink0"));
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("收支"));
        QVERIFY(menu.findChild<QMenu *>(QStringLiteral("subitemtranlink1")));
        QVERIFY(group->actions().isEmpty());
        emit group->aboutToShow();
        emit group->aboutToShow();
        QCOMPARE(group->actions().size(), 2);
        // The object name counts positions from 0, while the action's data holds the TypeID. The
        // second entry is therefore itemtranlink1 with data 2, and code that needs the type must
        // read the data.
        QCOMPARE(group->actions().at(1)->objectName(), QStringLiteral("itemtranlink1"));
        QCOMPARE(group->actions().at(1)->text(), QStringLiteral("支出"));
        QCOMPARE(group->actions().at(1)->data().toInt(), 2);
    }

    // The page hands the change to a registered launcher and reloads only when that reports a
    // save. The launcher here writes its arguments into a string, so a single comparison covers
    // type, sender, action, transaction, payee, grid, account and row.
    void typeChangeGoesThroughTheLauncher()
    {
        PageBook b;
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        QStringList calls;
        bool saved = false;
        const auto previous = SetVtTransactDlgNewTypeLauncher(
            [&](TTranType newType, TTranSenderType sender, TActionState action, TTransact &t, VtGrid *grid, int senderId,
                int row) {
                calls << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                             .arg(VtEnumName(newType), VtEnumName(sender), VtEnumName(action))
                             .arg(t.TranID())
                             .arg(t.Payee())
                             .arg(grid == page.GridMaster)
                             .arg(senderId == b.cash->ID())
                             .arg(row);
                return saved;
            });
        QAction item;
        item.setData(int(ttIncome));
        page.SetSelectedRow(2);
        const int loads = page.Loads;
        page.TranTypeMenuClick(&item);
        QCOMPARE(page.Loads, loads); // not saved: no reload
        saved = true;
        page.TranTypeMenuClick(&item);
        QCOMPARE(page.Loads, loads + 1);
        page.SetSelectedRow(0);
        page.TranTypeMenuClick(&item); // nothing selected: nothing opened
        SetVtTransactDlgNewTypeLauncher(previous);
        // Describes row 2 being turned into income; the two 1s say that the grid and the account
        // were the expected ones. The list holds two calls for three clicks, as the click without
        // a selection opens nothing.
        const QString call = QStringLiteral("ttIncome|tstAccount|asUpdate|%1|房东|1|1|2").arg(b.t2);
        QCOMPARE(calls, QStringList({call, call}));
        // no launcher registered: nothing saved
        QVERIFY(!page.ChangeTranType(ttIncome, 2, b.t2));
    }

    // A plan is added to the list before the editor opens and must go again if the editor is
    // missing, cancels or throws. The list count after each case shows it: 0, 0, 0, then 1 after a
    // save.
    void planFromTranIsRemovedUnlessSaved()
    {
        PageBook b;
        // Must be registered before the plan list is first asked for, because the book makes the
        // list at that moment with whatever factory is set.
        TGlobalObject::RegisterListFactory(TGlobalList::PlanList, [](TGlobalObject &) -> std::unique_ptr<TPersistent> {
            return std::make_unique<TStandInSchedule>();
        });
        TProbeDetailPage page(b.cash->ID());
        QVERIFY(!b.G()->HasList(TGlobalList::PlanList)); // made on first use, by the factory above
        TScheduleBase *plans = b.G()->PlanList();
        QVERIFY(plans);
        QVERIFY(!TDetailGridPage::CanAddPlanFromTran());
        page.AddPlanFromTran(b.t2); // no plan editor: nothing stays
        QCOMPARE(plans->Count(), 0);
        QString seen;
        int answer = 0; // 0 cancel, 1 save, 2 raise
        SetVtAddPlanDlg([&](TActionState action, TVtCollectionItem *item, bool eventAlert, TTranType type) {
            seen = QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(VtEnumName(action), item->Name())
                       .arg(item->ID() == b.cash->ID())
                       .arg(eventAlert)
                       .arg(VtEnumName(type));
            // The exception has to end inside AddPlanFromTran, since the test calls it without a
            // catch; the new plan must be gone afterwards as it is on a cancel.
            if (answer == 2)
                throw EVtError(QStringLiteral("编辑失败"));
            return answer == 1;
        });
        QVERIFY(TDetailGridPage::CanAddPlanFromTran());
        page.AddPlanFromTran(b.t2);
        QCOMPARE(seen, QStringLiteral("asAdd|支出计划|1|0|ttExpense"));
        QCOMPARE(plans->Count(), 0);
        answer = 2;
        page.AddPlanFromTran(b.t2);
        QCOMPARE(plans->Count(), 0);
        answer = 1;
        page.AddPlanFromTran(b.t2);
        QCOMPARE(plans->Count(), 1);
        SetVtAddPlanDlg({});
        TGlobalObject::RegisterListFactory(TGlobalList::PlanList, {});
    }

    // Opens the context menu by a keyboard event instead of a mouse click, with a type submenu
    // hung into it beforehand. The submenu must still be there after the page has prepared the
    // menu for row 2.
    void typeMenuOpensFromTheKeyboard()
    {
        PageBook b;
        StandIn(b.book, QStringLiteral("TypeTran"), QStringLiteral("TypeID INTEGER, ShortName TEXT, TypeGroup TEXT"));
        b.book->ExecSql(QStringLiteral("INSERT INTO TypeTran VALUES (1,'收入','收支'),(2,'支出','收支')"));
        TProbeDetailPage page(b.cash->ID());
        QMenu *types = page.pmugridmaster->addMenu(QStringLiteral("更改交易类型"));
        page.FillTranTypeMenu(types);
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.GridMaster->setFocus();
        page.GridMaster->SelectRow(2);
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10));
        // The event goes to the viewport, the widget inside the grid that receives its context
        // menu events.
        QApplication::sendEvent(page.GridMaster->viewport(), &key);
        QVERIFY(page.pmugridmaster->isVisible());
        QVERIFY(page.pmugridmaster->actions().contains(types->menuAction()));
        // An open pop-up menu would take the input of whatever runs next, so it is closed before
        // the page goes.
        page.pmugridmaster->hide();
    }

    // The advanced button of the find form opens the detail search through a registered opener.
    // Its answer says whether data changed, and a reload follows only on true.
    void detailSearchThatChangedDataReloadsThePage()
    {
        PageBook b;
        TProbeDetailPage page(b.cash->ID());
        page.ActivatePage();
        bool changed = false;
        const TVtDetailSearchOpener previous = SetVtDetailSearchOpener([&]() { return changed; });
        page.atfind->trigger();
        // Taken after the find form is open, so the comparison measures the click on the button
        // and not the opening.
        const int loads = page.Loads;
        QTest::mouseClick(page.FindForm()->btnadvance, Qt::LeftButton);
        QCOMPARE(page.Loads, loads);
        changed = true;
        page.atfind->trigger();
        QTest::mouseClick(page.FindForm()->btnadvance, Qt::LeftButton);
        QCOMPARE(page.Loads, loads + 1);
        SetVtDetailSearchOpener({});
        QVERIFY(!VtOpenDetailSearch()); // none registered: no change
        SetVtDetailSearchOpener(previous);
    }

    void splitterCarriesItsHint()
    {
        TDetailGridPage page;
        QVERIFY(page.SplitterHor);
        // Handle 0 of a QSplitter is always hidden; the one between the two panels is handle 1.
        QCOMPARE(page.SplitterHor->handle(1)->toolTip(), QStringLiteral("双击或用鼠标拖动改变面板大小"));
        // The detail panel lies in the bottom part, in a scroll area of its
        // own.
        auto *scroll = page.pnlcommbottom->findChild<QScrollArea *>(QStringLiteral("pnldetailscroll"));
        QVERIFY(scroll);
        QCOMPARE(scroll->widget(), page.pnldetail);
        QCOMPARE(page.pnlcommtop->parentWidget(), page.SplitterHor);
    }
};

VT_TEST_CLASS(TestDetailGridPage)
#include "tst_detailpage.moc"
