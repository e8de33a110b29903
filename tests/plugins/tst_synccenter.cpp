// The sync centre page on a book with accounts and import runs.
#include "CommImportFrm.h"
#include "ModalFrm.h"
#include "VtCommands.h"
#include "SyncCenterUnit.h"
#include "SyncoraPageUnit.h"
#include "VtAccount.h"
#include "VtClassRegistry.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtPlugInTestKit.h"
#include "VtRelation.h"
#include "VtTest.h"
#include "VtTestKit.h"
#include "VtUiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace plugintest;

namespace {

// The currency of the accounts and lines made here; the grid is expected to show it as "人民币".
constexpr int kCNY = 50000001;

// Puts an account into the book's list and stores it. The returned pointer is the item in that
// list, and its ID is what AddLine writes into the rows.
TAcctBasicItem *NewAccount(VtTestBook &book, int acctType, const QString &name, const QString &bank,
                           bool hide = false, bool writeOff = false)
{
    TAccount *list = AcctList(*book.Global());
    TAcctBasicItem *item = GetAcctItemClass(acctType)();
    // Calls the base class's Add by name, so an Add declared in TAccount is passed over; the item
    // is stored by its own Add below, once its fields are set.
    list->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(kCNY);
    item->SetInstitutionField(bank);
    item->SetHideField(hide);
    item->SetWriteOffField(writeOff);
    // Comes last, after the fields, so the account is stored with its bank and both flags.
    item->Add();
    return item;
}

// A ledger line of the account, and (for a bank download) its record.
void AddLine(VtTestBook &book, int tranId, TAcctBasicItem *acct, const QString &date, const QString &debit,
             int inputWay)
{
    // The one tranId serves as transaction, detail, record and bill number, so each call needs a
    // number not yet used in the book. Both tables are written directly, so the account object
    // knows nothing of the line until its balance is worked out again.
    book->ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,DetailID,TranDate,TranType,AcctID,CurrID,Debit,Credit,"
                                 "ObjeID,Quantity) VALUES (:T,:Det,:D,2,:A,:C,:Debit,0,0,0)"),
                  QVariantList{tranId, tranId, date, acct->ID(), kCNY, debit.toDouble()});
    // This row is written whatever inputWay is; its InputWay column is what tells a bank download
    // from a line entered by hand.
    book->ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,AcctIDB,DebitA,CreditA,"
                                 "DebitB,CreditB,DetailID,BillID,CheckFlag,WParam,InputWay)"
                                 " VALUES (:ID,:T,:D,2,:A,0,:Debit,0,0,0,:Det,:Bill,'U','0',:Way)"),
                  QVariantList{tranId, tranId, date, acct->ID(), debit.toDouble(), tranId, tranId, inputWay});
}

// Turns the data rows into one text each, so a whole grid can be compared at once. Row 0 is the
// heading and is left out, so a grid without records gives an empty list. Empty cells still leave
// their bars, as in "0.00||".
QStringList GridRows(VtGrid *grid)
{
    QStringList rows;
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->ColCount(); ++c)
            cells << grid->Cells(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A page of the class the page table names for the import page.
class TProbeSyncoraPage : public TCommPage
{
public:
    using TCommPage::TCommPage;
};

// The main window's page host with the program's page table, the sync
// centre registered and shown.
class TCentreFixture
{
public:
    // The classes and the page table have to be in place before Open() can make a page. The host
    // is then made the program's page display, which is a global pointer, and gets the main
    // window's own handlers.
    TCentreFixture()
    {
        RegisterSyncCenterClasses();
        host.resize(1000, 640);
        VtFillPageTable(host.ALLFormList());
        SetVtMainPageDisplay(&host);
        host.OnChanging = VtMainPageChanging;
        host.AfterAddForm = VtMainPageAfterAddForm;
    }
    // The destructor's body runs before the members go, so the global pointer is cleared while
    // host still exists.
    ~TCentreFixture() { SetVtMainPageDisplay(nullptr); }
    // Goes the way the program goes when it opens the page. The result is null if another page, or
    // none, became active.
    TSyncCenterPage *Open()
    {
        host.AddFormEx(ptSyncCenterPage, 0, QString(), QString());
        return qobject_cast<TSyncCenterPage *>(host.ActiveForm());
    }
    // Declared before host and so destroyed after it: messages given while the pages close still
    // have a receiver. Tests read it to see that the user was told nothing.
    vttest::TRecordingMessages messages;
    TVtPageDisplay host;
};

} // namespace

// Runs the page against real books in a host like the main window's. The tests change settings
// that hold for the whole process, such as the plug-in folder, the dialog runner and the
// registered classes, so each change has to be taken back, here or in cleanup().
class TestSyncCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VtRegisterLedger();
        // Without a home of its own the class is skipped as a whole.
        const QString why = m_home.Redirect();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup()
    {
        // Undoes what a test may have set, even when it stopped at a failed check. The detail
        // handler matters most: it refers to locals of gridsAndLabels and must not be called after
        // that function has ended.
        SetVtPlugInFolder(QString());
        SetVtShowTranDetail({});
        VtFormClasses().RegisterClass(QStringLiteral("TSyncoraPage"), TVtFormClass());
    }

    void gridsAndLabels()
    {
        VtTestBook book;
        vttest::StandIn(book, QStringLiteral("TypeTran"), QStringLiteral("TypeID INTEGER, FullName TEXT"));
        // Five accounts are made and two may be listed. The cash account has no bank, the fourth
        // is hidden and the fifth is closed, so these three must stay out of the grid.
        TAcctBasicItem *current = NewAccount(book, 11, QStringLiteral("工资卡"), QStringLiteral("中国银行"));
        TAcctBasicItem *card = NewAccount(book, 50, QStringLiteral("信用卡"), QStringLiteral("交通银行"));
        NewAccount(book, 10, QStringLiteral("现金"), QString());
        NewAccount(book, 11, QStringLiteral("旧卡"), QStringLiteral("中国银行"), true);
        NewAccount(book, 11, QStringLiteral("销户卡"), QStringLiteral("中国银行"), false, true);
        // One downloaded line and a newer one entered by hand, so the two date columns of the bank
        // grid have to differ.
        AddLine(book, 1, current, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("3000"), iwBank);
        AddLine(book, 2, current, QStringLiteral("2024-03-12 00:00:00"), QStringLiteral("250.5"), iwHand);
        // The lines went in by SQL, behind the account's back; this brings its balance to 3000 +
        // 250.5 = 3250.50, which the grid shows below.
        current->ReCalcBalance();
        // The runs are added out of date order and get the numbers 1 to 4 as they come. The grid
        // must sort them with the newest on top.
        AddBatch(*book.Global(), iwBank, QStringLiteral("中国银行"), QStringLiteral("2024-03-20 10:00:00"),
                 QStringLiteral("2024-03-10"), 3);
        AddBatch(*book.Global(), iwNet, QStringLiteral("随手记"), QStringLiteral("2024-03-21 11:00:00"),
                 QStringLiteral("2024-03-11"), 5);
        AddBatch(*book.Global(), iwComm, QStringLiteral("账单.csv"), QStringLiteral("2024-02-01 09:00:00"),
                 QVariant(), 12);
        // A kind the page has no name for. The run is still listed, with an empty first cell, and
        // belongs to none of the four labels.
        AddBatch(*book.Global(), 9, QStringLiteral("其它"), QStringLiteral("2023-12-01 09:00:00"), QVariant(), 1);

        TCentreFixture fixture;
        TSyncCenterPage *page = fixture.Open();
        QVERIFY(page);
        QCOMPARE(GridRows(page->GridImport),
                 QStringList({QStringLiteral("在线账务|随手记|2024-03-21|5"), QStringLiteral("网银下载|中国银行|2024-03-20|3"),
                              QStringLiteral("文件导入|账单.csv|2024-02-01|12"), QStringLiteral("|其它|2023-12-01|1")}));
        // The first cell carries the run's number, which the details are asked by. Sorting has put
        // run 2 in row 1 and run 1 in row 2, so row and number must not be mixed up.
        QCOMPARE(page->GridImport->Objects(0, 1).toInt(), 2);
        QCOMPARE(page->GridImport->Objects(0, 2).toInt(), 1);

        // The last two columns are the newest line of any kind, 2024-03-12, and the newest from a
        // bank download, 2024-03-05. The card has no lines, so it shows 0.00 and two empty dates.
        QCOMPARE(GridRows(page->GridBanksync),
                 QStringList({QStringLiteral("中国银行|工资卡|%1|人民币|3,250.50|2024-03-12|2024-03-05")
                                  .arg(GetAcctTypeName(11)),
                              QStringLiteral("交通银行|信用卡|%1|人民币|0.00||").arg(GetAcctTypeName(50))}));
        Q_UNUSED(card);

        // Each label takes the latest run of its own kind and shows the time too, where the grid
        // shows only the day. No mobile run was added, so that label says there was none.
        QCOMPARE(page->lblcommstatus->text(), QStringLiteral("（上次进行导入日期2024-02-01 09:00:00）"));
        QCOMPARE(page->lblmobistatus->text(), QStringLiteral("（从未同步过）"));
        QCOMPARE(page->lblbankstatus->text(), QStringLiteral("（上次进行同步日期2024-03-20 10:00:00）"));
        QCOMPARE(page->lblnetstatus->text(), QStringLiteral("（上次进行同步日期2024-03-21 11:00:00）"));

        // The details of a run: a double-click on a data row, or "明细" on
        // the selected one; nothing for the header.
        QList<QVariantList> asked;
        QString sql;
        // Stands in for the window with the details: it keeps the statement and its parameters and
        // opens nothing. The locals are captured by reference, so it is good only during this
        // test.
        SetVtShowTranDetail([&](const QString &s, const QVariantList &params) {
            sql = s;
            asked << params;
            return false;
        });
        // The signal gives the row first and the column second, the other way round from Cells().
        // Row 2 is run 1, row 0 in the next line is the heading and asks nothing, and the selected
        // row 1 is run 2.
        emit page->GridImport->DblClickCell(2, 1);
        emit page->GridImport->DblClickCell(0, 1);
        page->GridImport->SelectRow(1);
        page->ttimimportdetail->trigger();
        QCOMPARE(asked, QList<QVariantList>({QVariantList{1}, QVariantList{2}}));
        // The statement runs on the book as it is.
        book->ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID,SyncWay) VALUES (1,1,0)"));
        // Gives a name to type 2, the type AddLine writes into every line.
        book->ExecSql(QStringLiteral("INSERT INTO TypeTran (TypeID,FullName) VALUES (2,'收入')"));
        book->ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,CategoryID,Payee,Comment) VALUES (1,1,0,'单位','工资')"));
        // Runs the statement the page handed over, now with run 1 as its parameter, to show that
        // its tables and columns fit the book.
        TVtQueryPtr lines = book->OpenSql(sql, QVariantList{1});
        // Only transaction 1 is linked to the run, so the line entered by hand must not turn up.
        QCOMPARE(lines->RecordCount(), 1);
        QCOMPARE(NullToStr(lines->Value(QStringLiteral("AcctName"))), QStringLiteral("工资卡"));
        QCOMPARE(NullToStr(lines->Value(QStringLiteral("Payee"))), QStringLiteral("单位"));
    }

    // The household's book: its current account and its credit card, and
    // the runs added to its import log.
    void fixtureBook()
    {
        // Declared before the book, so the book is closed before the folder with its file is
        // removed.
        QTemporaryDir dir;
        vttest::TFixtureBook fixtureBook(dir.filePath(QStringLiteral("fixture.vtb")));
        TGlobalObject &global = *fixtureBook.Global();
        AddBatch(global, iwBank, QStringLiteral("中国农业银行"), QStringLiteral("2014-12-30 20:15:00"),
                 QStringLiteral("2014-12-28"), 18);
        AddBatch(global, iwNet, QStringLiteral("随手记"), QStringLiteral("2015-01-10 21:40:00"),
                 QStringLiteral("2015-01-09"), 42);
        TCentreFixture fixture;
        TSyncCenterPage *page = fixture.Open();
        QCOMPARE(GridRows(page->GridImport),
                 QStringList({QStringLiteral("在线账务|随手记|2015-01-10|42"),
                              QStringLiteral("网银下载|中国农业银行|2014-12-30|18")}));
        // The heading and two accounts.
        QCOMPARE(page->GridBanksync->RowCount(), 3);
        QStringList names;
        for (int row = 1; row < page->GridBanksync->RowCount(); ++row) {
            // Here the first cell carries the account's ID. It leads back to the account, so the
            // cells are compared with the book's own values and not with copies of them.
            const int acctId = page->GridBanksync->Objects(0, row).toInt();
            TAcctBasicItem *item = AcctList(global)->FindItemID(acctId);
            names << page->GridBanksync->Cells(1, row);
            QCOMPARE(page->GridBanksync->Cells(0, row), item->Institution());
            QCOMPARE(page->GridBanksync->Cells(2, row), GetAcctTypeName(item->AcctType()));
            QCOMPARE(page->GridBanksync->Cells(3, row), QStringLiteral("人民币"));
            // Nothing of the book came from a bank download.
            QCOMPARE(page->GridBanksync->Cells(6, row), QString());
        }
        QCOMPARE(names, QStringList({QStringLiteral("工资卡"), QStringLiteral("信用卡")}));
        // 工资卡: today's balance (the fixture's own figure) and its newest line, the transfer of
        // 2015-01-01; the card's newest line is the purchase entered ahead of
        // its date.
        const auto salary = std::find_if(vttest::FixtureFigures().begin(), vttest::FixtureFigures().end(),
                                         [](const vttest::TFixtureFigure &f) { return QString::fromUtf8(f.Acct) == QStringLiteral("工资卡"); });
        QVERIFY(salary != vttest::FixtureFigures().end());
        // The figure is text; it is parsed and formatted the same way as the grid's, so only the
        // amount can make a difference.
        QCOMPARE(page->GridBanksync->Cells(4, 1), VtFormatMoney(*Money::Parse(QString::fromLatin1(salary->Today))));
        QCOMPARE(page->GridBanksync->Cells(5, 1), QStringLiteral("2015-01-01"));
        QCOMPARE(page->GridBanksync->Cells(5, 2), QStringLiteral("2015-02-01"));
        QCOMPARE(page->lblbankstatus->text(), QStringLiteral("（上次进行同步日期2014-12-30 20:15:00）"));
        QCOMPARE(page->lblnetstatus->text(), QStringLiteral("（上次进行同步日期2015-01-10 21:40:00）"));
        QCOMPARE(page->lblmobistatus->text(), QStringLiteral("（从未同步过）"));
        QCOMPARE(page->lblcommstatus->text(), QStringLiteral("（从未导入过）"));
    }

    void emptyBook()
    {
        VtTestBook book;
        TCentreFixture fixture;
        TSyncCenterPage *page = fixture.Open();
        // Only the heading row is left when there is nothing to list.
        QCOMPARE(page->GridImport->RowCount(), 1);
        QCOMPARE(page->GridBanksync->RowCount(), 1);
        QVERIFY(page->GridImport->ShowsEmptyText());
        QCOMPARE(page->lblcommstatus->text(), QStringLiteral("（从未导入过）"));
        QCOMPARE(page->lblnetstatus->text(), QStringLiteral("（从未同步过）"));
        // The generic import waits for its wizard's command.
        QVERIFY(!page->btnsynccomm->isEnabled());
        QCOMPARE(page->btnsyncbank->text(), QStringLiteral("同步网银数据"));
        QCOMPARE(page->btnsyncnet->text(), QStringLiteral("同步网账数据"));
        QCOMPARE(page->btnsyncmobi->text(), QStringLiteral("同步手机数据"));
        // Nothing registered: the detail opens nothing and nothing breaks.
        page->ShowSyncDetail(1);
    }

    // With the import command registered, "导入其它数据" opens the wizard.
    void commImportButton()
    {
        VtTestBook book;
        TCentreFixture fixture;
        // Registered before the page is opened, so the button is already on when it is checked.
        VtRegisterCommand(QStringLiteral("atCommImport"), [] { return ShowCommImportDlg(0) > 0; });
        TSyncCenterPage *page = fixture.Open();
        QVERIFY(page->btnsynccomm->isEnabled());
        QString opened;
        // The wizard is modal and would wait for a user. The runner gets it instead, notes its
        // title and answers as if it had been cancelled. The title is taken only if VtWizard is
        // set, so a half-built form leaves the text empty and fails.
        const TVtDialogRunner old = SetVtDialogRunner([&](QDialog &dialog) {
            if (auto *wizard = qobject_cast<TCommImportForm *>(&dialog))
                opened = wizard->VtWizard ? wizard->windowTitle() : QString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(page->btnsynccomm, Qt::LeftButton);
        // Runner and command are both put back before the comparison, because a failed check
        // leaves the function at once and the runner refers to the local opened.
        SetVtDialogRunner(old);
        VtRegisterCommand(QStringLiteral("atCommImport"), {});
        QCOMPARE(opened, QStringLiteral("导入外部数据"));
    }

    void arrangePanels()
    {
        // Worked through: two columns share 1001 - 12 = 989 pixels, 494 each with the odd one left
        // over at the right. The second starts at 4 + 494 + 4 = 502. The lower row starts at 4 +
        // 150 + 8 = 162 and gets 600 - 162 - 4 = 434 pixels of height.
        const TSyncPanelRects r = VtArrangeSyncPanels(QSize(1001, 600), 150);
        QCOMPARE(r.Status, QRect(4, 4, 494, 150));
        QCOMPARE(r.Sync, QRect(502, 4, 494, 150));
        QCOMPARE(r.Import, QRect(4, 162, 494, 434));
        QCOMPARE(r.Bank, QRect(502, 162, 494, 434));

        VtTestBook book;
        TCentreFixture fixture;
        TSyncCenterPage *page = fixture.Open();
        fixture.host.show();
        // The panels' places are read only once the window is on the screen and has its final
        // size.
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.host));
        QCOMPARE(page->pnlstatus->x(), 4);
        // The left margin of 4 and the gap of 4 make the 8.
        QCOMPARE(page->pnlsync->x(), page->pnlstatus->width() + 8);
        QCOMPARE(page->pnlimport->width(), (page->pnlbackgroud->width() - 12) / 2);
        QVERIFY(page->pnlimport->y() > page->pnlstatus->geometry().bottom());
    }

    // The buttons run the real plug-ins: their sync dialog opens with its
    // vendor buttons; closing it opens nothing.
    void realPlugInButtons_data()
    {
        // The object name of the page's button, and of a vendor button that tells which of the two
        // libraries has opened its dialog.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("vendorButton");
        QTest::newRow("同步网银数据") << "btnsyncbank" << "btnboc";
        QTest::newRow("同步网账数据") << "btnsyncnet" << "btnjizhangla";
    }
    void realPlugInButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, vendorButton);
        VtTestBook book;
        TCentreFixture fixture;
        TSyncCenterPage *page = fixture.Open();
        QStringList seen;
        // Answers the dialog while the click is still being handled; the click returns only after
        // the dialog is closed.
        TScriptedDialogs script([&](QDialog &dialog) {
            seen << dialog.windowTitle();
            if (auto *b = dialog.findChild<QAbstractButton *>(vendorButton))
                seen << b->objectName();
            dialog.reject();
            return dialog.result();
        });
        page->findChild<QPushButton *>(button)->click();
        // The exact list also rules out a second dialog, which would add its title.
        QCOMPARE(seen, QStringList({QStringLiteral("网账同步"), vendorButton}));
        QCOMPARE(fixture.host.ActiveForm(), page);
        QVERIFY(fixture.messages.messages.isEmpty());
    }

    // A result opens the import page with the kind, the vendor and the XML.
    void resultOpensImportPage()
    {
        VtTestBook book;
        // Points the page at the test plug-ins, which answer at once, so no script is needed for a
        // dialog. cleanup() resets the folder.
        SetVtPlugInFolder(TestPlugInFolder());
        TCentreFixture fixture;
        // Takes the place of the real import page under its name, so what the centre hands over
        // can be read without a page that acts on it.
        VtFormClasses().RegisterClass<TProbeSyncoraPage>(QStringLiteral("TSyncoraPage"));
        TSyncCenterPage *page = fixture.Open();
        page->btnsyncmobi->click();
        // TProbeSyncoraPage has no Q_OBJECT of its own, so qobject_cast can't tell it from its
        // base; dynamic_cast can.
        auto *opened = dynamic_cast<TProbeSyncoraPage *>(fixture.host.ActiveForm());
        QVERIFY(opened);
        QCOMPARE(opened->BusinessTag(), int(iwMobile));
        // The vendor given back beside the document, which is not the one named inside the XML.
        // Both have to arrive as they are.
        QCOMPARE(opened->ParamTag(), QStringLiteral("网大账本"));
        QVERIFY(opened->LongParam().contains(QStringLiteral("<Vendor VendorType=\"网账\">Lirnava理财</Vendor>")));
        QVERIFY(fixture.messages.messages.isEmpty());
        // Absent plug-ins: nothing happens, nothing is shown.
        fixture.host.AddFormEx(ptSyncCenterPage, 0, QString(), QString());
        // The centre was asked for again, so the pointer is taken from the host once more and the
        // old one isn't relied on.
        page = qobject_cast<TSyncCenterPage *>(fixture.host.ActiveForm());
        page->btnsyncnet->click();
        QCOMPARE(fixture.host.ActiveForm(), page);
        QVERIFY(fixture.messages.messages.isEmpty());
    }

    // The whole road on the fixture book: the plug-in's result opens the
    // import page, the user completes the row, enters it, and the centre
    // shows the run with its count.
    void importThroughCentre()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook book(dir.filePath(QStringLiteral("fixture.vtb")));
        // This test enters a new record, so the fixture's check at closing is switched off for it.
        book.CheckAtClose = false;
        SetVtPlugInFolder(TestPlugInFolder());
        TCentreFixture fixture;
        fixture.Open()->btnsyncmobi->click();
        auto *import = dynamic_cast<TSyncoraPage *>(fixture.host.ActiveForm());
        QVERIFY(import);
        QCOMPARE(import->windowTitle(), QStringLiteral("网账同步"));
        // The page takes this name from the XML, while the log at the end of this test shows the
        // vendor that came back beside it.
        QCOMPARE(import->Vendor, QStringLiteral("Lirnava理财"));
        import->tbxstep2->click();
        QVERIFY(import->pgcmain->isTabVisible(1));
        VtGrid *grid = import->gridtran;
        // The heading and the single record of the test plug-in's document.
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->Cells(stcType, 1), QStringLiteral("支出"));
        QCOMPARE(grid->Cells(stcCreditA, 1), QStringLiteral("12.5"));
        // The service named neither account nor category: the user picks them.
        grid->SetCells(stcCategory, 1, QStringLiteral("早午晚餐"));
        import->TranCellEdited(stcCategory, 1);
        // SetCells only changes the text. A user's edit would also be reported to the page, so
        // TranCellEdited is called by hand after each cell.
        grid->SetCells(stcAcctA, 1, QStringLiteral("现金"));
        import->TranCellEdited(stcAcctA, 1);
        import->btnbeginimport->click();
        // The mark says that the row was entered; the count below confirms it in the book itself.
        QCOMPARE(grid->Cells(stcResult, 1), QStringLiteral("√"));
        // Counts by the way of entry, so the fixture's own records don't matter: 1 is the record
        // just entered.
        QCOMPARE(book.Global()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE InputWay=:W"),
                                            QVariantList{int(iwMobile)}).toInt(), 1);
        // Goes back to the centre through the host, as the program does, so the grid has to show
        // the run that was added meanwhile.
        fixture.host.AddFormEx(ptSyncCenterPage, 0, QString(), QString());
        auto *centre = qobject_cast<TSyncCenterPage *>(fixture.host.ActiveForm());
        QVERIFY(centre);
        // The fixture brings no runs of its own, so the heading and this import make two rows.
        QCOMPARE(centre->GridImport->RowCount(), 2);
        QCOMPARE(centre->GridImport->Cells(0, 1), QStringLiteral("手机同步"));
        QCOMPARE(centre->GridImport->Cells(1, 1), QStringLiteral("网大账本"));
        // The number of records the run entered, not the number the document offered; here both
        // are 1.
        QCOMPARE(centre->GridImport->Cells(3, 1), QStringLiteral("1"));
        QVERIFY(fixture.messages.messages.isEmpty());
    }

private:
    // Kept for the whole class, so the redirection made in initTestCase() lasts through every
    // test.
    TPrivateHome m_home;
};

VT_TEST_CLASS(TestSyncCenter)
#include "tst_synccenter.moc"
