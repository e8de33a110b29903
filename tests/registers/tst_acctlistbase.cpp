// The account-list base on the fixture book, through a small page listing
// the deposit slips: the panels, the reload of both grids after an add with
// the new row kept selected, and switching accounts from the list by click
// or by arrow key.
#include "VtRegisterTestKit.h"

#include "AcctEnterListPageUnit.h"
#include "VtTBXControls.h"

#include <QSplitter>
#include <QTabWidget>

using namespace regtest;

namespace {

// Supplies the hooks the page base calls. InitializeVar finds the account, LoadToGrid lists its
// rows in GridMaster and ShowAcctList fills GridAcctList. Loads and Lists count the runs of the
// last two, so a case can tell a refill from an untouched grid.
class TProbeListPage : public TAcctEnterListPage
{
public:
    explicit TProbeListPage(int acctId)
    {
        SetPageTag(ptAcctFixPage);
        SetBusinessTag(acctId);
        // Must name the column where ShowAcctList writes the ID, which is the second one, index 1.
        FAcctListIDCol = 1;
        GridMaster->SetColCount(4);
        GridMaster->SetHeaders({QStringLiteral("流水号"), QStringLiteral("类型"), QString(), QStringLiteral("日期")});
        const char *names[] = {"tranid", "trantype", "", "trandate"};
        // Column 2 has neither header nor name, and LoadToGrid leaves it empty.
        for (int c = 0; c < 4; ++c)
            GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
    }
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override
    {
        ++Loads;
        GridMaster->ClearRows();
        TVtQueryPtr q = FAcctObject->LoadFromDB(AFromDate, AToDate);
        int row = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            // Row 0 is the header, so the count is one above the data rows: the first record goes
            // to row 1 with a count of 2.
            GridMaster->SetRowCount(++row + 1);
            GridMaster->SetCells(0, row, NullToStr(q->Value(QStringLiteral("TranID"))));
            GridMaster->SetCells(1, row, NullToStr(q->Value(QStringLiteral("TranType"))));
            GridMaster->SetCells(3, row, NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText());
        }
        // With no records row is still 0, and only the header is left.
        GridMaster->SetRowCount(row + 1);
    }
    void ShowAcctList() override
    {
        ++Lists;
        GridAcctList->ClearRows();
        GridAcctList->SetHeaders({QStringLiteral("名称"), QStringLiteral("ID")});
        int row = 0;
        TAccount *accts = AcctList(VtRequireGlobal());
        for (int i = 0; i < accts->Count(); ++i) {
            TAcctBasicItem *item = accts->Items(i);
            // Lists only accounts of type 12 that are not written off; skipped ones use up no row,
            // since row advances further down.
            if (item->AcctType() != 12 || item->WriteOff())
                continue;
            GridAcctList->SetRowCount(++row + 1);
            GridAcctList->SetCells(0, row, item->Name());
            GridAcctList->SetCells(1, row, QString::number(item->ID()));
            // Refilling starts from an empty grid, so the row of the shown account has to be
            // selected again each time.
            if (item->ID() == BusinessTag())
                GridAcctList->SelectRow(row);
        }
    }
    int Loads = 0;
    int Lists = 0;

protected:
    void InitializeVar() override
    {
        TAcctEnterListPage::InitializeVar();
        // LoadToGrid calls through this pointer without a test, so it has to be set before the
        // first load.
        FAcctObject = AcctList(VtRequireGlobal())->FindItemID(BusinessTag());
    }
};

} // namespace

class TestAcctListBase : public QObject
{
    Q_OBJECT

private slots:
    // One book serves the cases that only read; addReloadsBothGrids saves a transaction and
    // therefore builds its own.
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }

    void panels()
    {
        TTempProgram program;
        TProbeListPage page(m_book->Acct("定期存单1"));
        page.ActivatePage();
        QCOMPARE(page.pctdetail->widget(0), page.tstacctlist);
        QCOMPARE(page.pctdetail->tabText(0), QStringLiteral("账户列表"));
        QCOMPARE(page.pctdetail->currentWidget(), page.tstacctlist);
        QVERIFY(page.tstacctlist->isAncestorOf(page.GridMaster));
        QCOMPARE(page.SplitterHor->widget(0), page.pnlacctlist);
        QVERIFY(page.AlwaysRefreshData());
        // The header and two accounts, 定期存单1 and 定期存单2.
        QCOMPARE(page.GridAcctList->RowCount(), 3);
        page.atShowListMaster->trigger();
        QCOMPARE(page.pctdetail->currentWidget(), page.tstacctdetail);
        page.atShowListDetail->trigger();
        QCOMPARE(page.pctdetail->currentWidget(), page.tstacctlist);
    }

    void addReloadsBothGrids()
    {
        TTempProgram program;
        auto book = std::make_unique<TRegisterBook>();
        TProbeListPage page(book->Acct("定期存单1"));
        page.ActivatePage();
        // Taken after activation, so the first fill of the grids is not counted as an effect of
        // the add.
        const int loads = page.Loads;
        const int lists = page.Lists;
        TRecordingLauncher launcher(&page);
        // Plays the user's part in the dialog: 100 is debited on side A and credited to 工资卡 on
        // side B.
        launcher.Save = [&](TTransact &t) {
            t.SetTranDate(TDateTime::Encode(2014, 12, 1));
            t.SetDebitA(M("100"));
            t.SetAcctIDB(book->Acct("工资卡"));
            t.SetCreditB(M("100"));
        };
        page.AddTranDlg(ttFixDeposit);
        QCOMPARE(launcher.Calls.size(), 1);
        // The rows must load exactly once, while the account list may be filled more than once.
        QCOMPARE(page.Loads, loads + 1);
        QVERIFY(page.Lists > lists);
        const int changed = page.LastChangedTranID();
        QVERIFY(changed > 0);
        // The reload rebuilt every row, so the selection is checked by transaction number and not
        // by an old row index.
        QCOMPARE(page.GridMaster->Cells(0, page.SelectedRow()), QString::number(changed));
    }

    // A click on a row, or a row reached with the arrows, shows that account.
    void switchAccounts_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click") << false;
        QTest::newRow("arrow key") << true;
    }
    void switchAccounts()
    {
        QFETCH(bool, byKey);
        TTempProgram program;
        TProbeListPage page(m_book->Acct("定期存单1"));
        page.ActivatePage();
        page.show();
        const int second = m_book->Acct("定期存单2");
        // Both ways of switching aim at row 2, so first make sure that the second account is
        // there.
        QCOMPARE(page.GridAcctList->Cells(1, 2), QString::number(second));
        if (byKey) {
            page.GridAcctList->setFocus();
            // Starts from row 1, so that one Down lands on row 2.
            page.GridAcctList->SelectRow(1);
            QTest::keyClick(page.GridAcctList, Qt::Key_Down);
        } else {
            page.GridAcctList->ClickCell(2, 0);
        }
        // QTRY_COMPARE runs the event loop until the value arrives or time runs out, so the switch
        // need not be finished when the click or key press returns.
        QTRY_COMPARE(page.BusinessTag(), second);
        QTRY_COMPARE(page.lblcommhead->text(), QStringLiteral("定期存单2"));
        QCOMPARE(page.GridAcctList->Row(), 2);
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestAcctListBase)
#include "tst_acctlistbase.moc"
