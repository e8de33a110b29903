// The securities register on the fixture book: its holdings with totals and
// filters, the register's amount and money-balance columns, the linked money
// account (changed, and cash entries made on it from here) and the object
// edit without a selection.
#include "VtInvePageKit.h"

#include "AcctSecurityPageUnit.h"
#include "InveBookFrm.h"
#include "VtOjectCombo.h"
#include "VtShownMoney.h"
#include "VtSummary.h"
#include "VtTheme.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace regtest;

namespace {

std::unique_ptr<TAcctSecurityPage> OpenStock(TRegisterBook &book)
{
    return OpenInvePage<TAcctSecurityPage>(book, "股票", ptAcctSecurityPage);
}

} // namespace

class TestSecurityPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }

    // The register in the info panel's first tab stands in from the tab's
    // frame: its buttons and its summary do not touch the frame's edges.
    void registerKeepsClearOfTheTabFrame()
    {
        TTempProgram program;
        auto page = OpenStock(*m_book);
        page->resize(1100, 720);
        page->show();
        page->pctdetail->setCurrentWidget(page->tsthold);
        QCoreApplication::processEvents();
        const QRect inTab(page->pnlcommtop->mapTo(page->tsthold, QPoint(0, 0)), page->pnlcommtop->size());
        const QRect tab = page->tsthold->rect();
        QVERIFY2(inTab.left() >= VtThemeMetric::Spacing, qPrintable(QString::number(inTab.left())));
        QVERIFY(inTab.top() >= VtThemeMetric::Spacing);
        QVERIFY(tab.right() - inTab.right() >= VtThemeMetric::Spacing);
        QVERIFY(tab.bottom() - inTab.bottom() >= VtThemeMetric::Spacing);
    }

    // 100 bought at 20 with fee 5, 50 sold at 25 with fee 3, a dividend of 25.
    void holdings()
    {
        TTempProgram program;
        auto page = OpenStock(*m_book);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctSecurityPage;
        const int r = RowOf(hold, P::holdName, QStringLiteral("华夏股份（600001）"));
        QVERIFY(r > 0);
        // Only the held stock; the totals row follows it.
        QCOMPARE(RowOf(hold, P::holdName, QStringLiteral("东方电子（600002）")), -1);
        QCOMPARE(hold->Cells(P::holdQty, r), QStringLiteral("50.0000"));
        QCOMPARE(hold->Cells(P::holdCost, r), QStringLiteral("1,002.50"));
        QCOMPARE(hold->Cells(P::holdAvg, r), QStringLiteral("20.0500"));
        const Money price = vttest::ShownMoney(hold->Cells(P::holdPrice, r));
        const Money value = price * M("50");
        QCOMPARE(hold->Cells(P::holdValue, r), VtFormatMoney(value));
        QCOMPARE(hold->Cells(P::holdFloat, r), VtFormatMoney(value - M("1002.50")));
        QCOMPARE(hold->Cells(P::holdProfit, r), QStringLiteral("269.50"));
        QCOMPARE(hold->Cells(P::holdShare, r), QStringLiteral("100.00"));
        QVERIFY(!hold->Cells(P::holdBBPrice, r).isEmpty());
        QCOMPARE(hold->FooterRow(), hold->RowCount() - 1);
        QCOMPARE(hold->Cells(P::holdName, hold->FooterRow()), QStringLiteral("合计："));
        QCOMPARE(hold->Cells(P::holdCost, hold->FooterRow()), QStringLiteral("1,002.50"));
        QCOMPARE(VtSummaryText(page->lblholdsum), QStringLiteral("总市值：") + VtFormatMoney(value));

        // All stocks: the wholly sold one with blank quantity, no average,
        // no break-even price and its realised result (200 x 12 - 6 - 2005).
        page->RbnShowAllObje->click();
        QVERIFY(!page->HeldObjeOnly());
        const int sold = RowOf(hold, P::holdName, QStringLiteral("东方电子（600002）"));
        QVERIFY(sold > 0);
        QCOMPARE(hold->Cells(P::holdQty, sold), QString());
        QCOMPARE(hold->Cells(P::holdAvg, sold), QString());
        QCOMPARE(hold->Cells(P::holdBBPrice, sold), QString());
        QCOMPARE(hold->Cells(P::holdShare, sold), QStringLiteral("0.00"));
        QCOMPARE(hold->Cells(P::holdShare, RowOf(hold, P::holdName, QStringLiteral("华夏股份（600001）"))),
                 QStringLiteral("100.00"));
        page->RbnShowHoldObje->click();
        QCOMPARE(RowOf(hold, P::holdName, QStringLiteral("东方电子（600002）")), -1);
    }

    // The register: the account side's money, the money account's balance
    // after each trade; the selected-object mode needs a selected row.
    void registerColumns()
    {
        TTempProgram program;
        auto page = OpenStock(*m_book);
        VtGrid *grid = page->GridMaster;
        using P = TAcctSecurityPage;
        QVERIFY(grid->RowCount() > 1);
        const int cash = m_book->Acct("证券资金");
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int tranId = grid->Cells(P::colTranID, r).toInt();
            const TDateTime day = TDateTime::FromQDate(QDate::fromString(grid->Cells(P::colDate, r), Qt::ISODate));
            QCOMPARE(grid->Cells(P::colCash, r), VtFormatMoney(page->CalcCashBalanceAt(cash, tranId, day)));
        }
        const int buy = RowOf(grid, P::colAmount, QStringLiteral("2,005.00"));
        QVERIFY(buy > 0);
        QCOMPARE(grid->Cells(P::colQty, buy), QStringLiteral("100.0000"));
        QCOMPARE(grid->Cells(P::colFee, buy), QStringLiteral("5.00"));
        // A sale's quantity goes out: its sign says so, in the text colour
        // (red and green are for gains and losses).
        int sold = -1;
        for (int r = 1; r < grid->RowCount() && sold < 0; ++r)
            if (grid->CellMoney(P::colQty, r) < Money())
                sold = r;
        QVERIFY(sold > 0);
        QVERIFY(grid->Cells(P::colQty, sold).startsWith(QLatin1Char('-')));
        QVERIFY(grid->IsQuantityColumn(P::colQty));
        QVERIFY(grid->FontColor(P::colQty, sold) != QColor::fromRgb(VtThemeColor::Negative));

        // No holdings row selected: nothing changes.
        const int rows = grid->RowCount();
        page->GridHoldList->setCurrentIndex(QModelIndex());
        page->RbnShowHoldTran->click();
        QVERIFY(!page->TranOfSelectedObje());
        QVERIFY(page->rbnShowAllTran->isChecked());
        QCOMPARE(grid->RowCount(), rows);
        // With the held stock selected, only its transactions are listed.
        page->RbnShowAllObje->click();
        page->GridHoldList->SelectRow(RowOf(page->GridHoldList, P::holdName, QStringLiteral("东方电子（600002）")));
        page->RbnShowHoldTran->click();
        QVERIFY(page->TranOfSelectedObje());
        QCOMPARE(grid->RowCount(), 3);
        for (int r = 1; r < grid->RowCount(); ++r)
            QCOMPARE(grid->Cells(P::colObje, r), QStringLiteral("东方电子"));
        page->rbnShowAllTran->click();
        QCOMPARE(grid->RowCount(), rows);
    }

    void changeCashAccount_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mrYes);
        QTest::newRow("no") << int(mrNo);
    }
    void changeCashAccount()
    {
        QFETCH(int, answer);
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenStock(book);
        TAcctBasicItem *stock = book.Item("股票");
        const int old = book.Acct("证券资金");
        QCOMPARE(page->vclacctcashacct->IntValue(), old);
        // Only money accounts are offered.
        bool allowed = true;
        page->vclacctcashacct->OnFilterAccount(stock, allowed);
        QVERIFY(!allowed);
        page->vclacctcashacct->OnFilterAccount(book.Item("工资卡"), allowed);
        QVERIFY(allowed);

        TAnswering answering(answer);
        bool accepted = false;
        page->vclacctcashacct->OnAcceptSelect(book.Acct("工资卡"), accepted);
        QCOMPARE(answering.Messages, QStringList{QStringLiteral("确实要更改资金账户为工资卡吗？")});
        QCOMPARE(accepted, answer == mrYes);
        const int stored = NullToInt(book.G().SqlOneValue(
            QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"), QVariantList{stock->ID()}));
        QCOMPARE(stored, answer == mrYes ? book.Acct("工资卡") : old);
        QCOMPARE(stock->RelateAcct(), stored);
    }

    // A deposit from the securities page lands on the money account (side A);
    // without a linked account the cash actions do nothing.
    void cashEntries()
    {
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenStock(book);
        TRecordingLauncher launcher(page.get());
        launcher.Save = [](TTransact &t) {
            t.SetTranDate(TDateTime::Today());
            t.SetDebitA(M("300"));
        };
        QAction *deposit = page->findChild<QAction *>(QStringLiteral("atdeposit"));
        QVERIFY(deposit);
        const Money before = book.Item("证券资金")->Balance();
        deposit->trigger();
        QCOMPARE(launcher.Calls.size(), 1);
        QCOMPARE(launcher.Calls[0].AcctIDA, book.Acct("证券资金"));
        QCOMPARE(launcher.Calls[0].Sender, tstNone);
        QCOMPARE(launcher.Calls[0].Type, ttDeposit);
        const Money after = book.Item("证券资金")->Balance();
        QCOMPARE(after, before + M("300"));
        QCOMPARE(VtSummaryText(page->lblcashbalance), QStringLiteral("资金余额：") + VtFormatMoney(after));
        QCOMPARE(TAcctSecurityPage::CashTranWord(ttDeposit) + QStringLiteral("记账成功，点击查看资金账户明细！"),
                 QStringLiteral("存款记账成功，点击查看资金账户明细！"));

        // No linked account: no dialog, an empty money-balance column.
        book.Item("股票")->SetRelateAcct(0);
        auto bare = OpenStock(book);
        QCOMPARE(bare->LinkedCashAcct(), 0);
        for (const char *name : {"atdeposit", "atwithdraw", "attransfer", "atincome"})
            bare->findChild<QAction *>(QString::fromLatin1(name))->trigger();
        QCOMPARE(launcher.Calls.size(), 1);
        QVERIFY(bare->GridMaster->RowCount() > 1);
        for (int r = 1; r < bare->GridMaster->RowCount(); ++r)
            QCOMPARE(bare->GridMaster->Cells(TAcctSecurityPage::colCash, r), QString());
        QCOMPARE(bare->vclacctcashacctbalance->text(), QString());
    }

    void editWithoutSelection()
    {
        TTempProgram program;
        auto page = OpenStock(*m_book);
        TAnswering answering;
        page->GridHoldList->setCurrentIndex(QModelIndex());
        page->EditHoldObject();
        QCOMPARE(answering.Messages, QStringList{QStringLiteral("您尚未选择持仓对象！")});
    }

    void captions()
    {
        TTempProgram program;
        auto page = OpenStock(*m_book);
        QCOMPARE(page->RbnShowAllObje->text(), QStringLiteral("所有股票"));
        QCOMPARE(page->RbnShowHoldObje->text(), QStringLiteral("持仓股票"));
        QCOMPARE(page->RbnShowHoldTran->text(), QStringLiteral("选中股票明细"));
        QCOMPARE(page->atUpdateInveObjePrice->text(), QStringLiteral("股票价格"));
        QCOMPARE(page->property("vtHelpTopic").toString(), QStringLiteral("ATSECURITY"));
        QStringList menu;
        for (QAction *a : page->pmnsecuother->actions())
            menu << (a->isSeparator() ? QStringLiteral("|") : a->text());
        QCOMPARE(menu, (QStringList{"持仓调整", "认购新股", "|", "红利利息", "送股", "配股", "债券到期", "|", "权证行权",
                                    "放弃行权", "|", "收支（利息、费用）", "存款", "取款", "资金转账"}));
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestSecurityPage)

// More sold than held (history entered out of order): the holding is shown
// below zero, marked "超卖" where its average cost would stand, without a
// share of what is held, and counts as the ledger counts it, so the
// list's total is the account's value in the title; the investment book
// shows the same row and value.
class TestOversoldHolding : public QObject
{
    Q_OBJECT

private slots:
    void countsAsTheLedgerCountsIt_data()
    {
        QTest::addColumn<bool>("allObjects");
        QTest::newRow("held objects") << false;
        QTest::newRow("all objects") << true;
    }
    void countsAsTheLedgerCountsIt()
    {
        QFETCH(bool, allObjects);
        TRegisterBook book;
        const int second = NullToInt(book.G().SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeSecurity WHERE StandardCode='600002'")));
        QVERIFY(second > 0);
        // 80 more of the wholly sold stock, whose price is 12.
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuSell, &book.G());
        t->SetTranDate(TDateTime::Encode(2014, 10, 1));
        t->SetAcctIDA(book.Acct("股票"));
        t->SetCreditA(M("960"));
        t->SetAcctIDB(book.Acct("证券资金"));
        t->SetDebitB(M("960"));
        t->SetObjeIDA(second);
        t->SetQuantity(M("80"));
        t->SetPrice(M("12"));
        VtInTrans(book.G(), QStringLiteral("test"), QStringLiteral("oversell"), [&] { QVERIFY(t->Add()); });
        TTempProgram program;
        auto page = OpenInvePage<TAcctSecurityPage>(book, "股票", ptAcctSecurityPage);
        if (allObjects)
            page->RbnShowAllObje->click();
        VtGrid *hold = page->GridHoldList;
        using P = TAcctSecurityPage;
        const int r = RowOf(hold, P::holdName, QStringLiteral("东方电子（600002）"));
        QVERIFY(r > 0);
        QCOMPARE(hold->Cells(P::holdQty, r), QStringLiteral("-80.0000"));
        QCOMPARE(hold->Cells(P::holdValue, r), QStringLiteral("-960.00"));
        QCOMPARE(hold->Cells(P::holdAvg, r), QStringLiteral("超卖"));
        QCOMPARE(hold->Cells(P::holdShare, r), QString());
        QCOMPARE(hold->FontColor(P::holdQty, r), QColor::fromRgb(VtThemeColor::Negative));
        // 50 of 华夏股份 at 28 less the 960 owed: the account's value.
        const int held = RowOf(hold, P::holdName, QStringLiteral("华夏股份（600001）"));
        QCOMPARE(hold->Cells(P::holdValue, held), QStringLiteral("1,400.00"));
        QCOMPARE(hold->Cells(P::holdShare, held), QStringLiteral("100.00"));
        QCOMPARE(hold->Cells(P::holdValue, hold->FooterRow()), QStringLiteral("440.00"));
        QCOMPARE(VtSummaryText(page->lblholdsum), QStringLiteral("总市值：440.00"));
        QCOMPARE(VtSummaryText(page->lblbalance), QStringLiteral("市值：440.00"));
        QCOMPARE(VtFormatMoney(AcctList(book.G())->FindItemID(book.Acct("股票"))->Balance()), QStringLiteral("440.00"));

        // The investment book lists the same holding at the same value.
        TInveBookPage bookPage;
        bookPage.SetAllowSaveGridState(false);
        bookPage.ActivatePage();
        const VtGrid *g = bookPage.GridMaster;
        const auto col = [g](const char *name) { return g->ColumnByName(QString::fromLatin1(name)); };
        int row = -1;
        for (int i = 1; i < g->RowCount(); ++i)
            if (!g->IsGroupRow(i) && g->Cells(col("objename"), i) == QStringLiteral("东方电子"))
                row = i;
        QVERIFY(row > 0);
        QCOMPARE(g->Cells(col("totalhold"), row), QStringLiteral("-80.0000"));
        QCOMPARE(g->Cells(col("currentvalue"), row), QStringLiteral("-960.00"));
    }
};
VT_TEST_CLASS(TestOversoldHolding)

// A holding sold off whose cost a later line lowered (a dividend booked as a
// cost reduction) holds no units: it costs nothing and shows no floating
// rate, in the register's holdings and in the holdings statement that
// 投资一览表 and the investment book show; its return stays the gain on the
// money put in (389 on 2005 = 19.4015%).
class TestSoldOffHolding : public QObject
{
    Q_OBJECT

private slots:
    void costsNothingAndShowsNoRate()
    {
        TRegisterBook book;
        const int sold = NullToInt(book.G().SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeSecurity WHERE StandardCode='600002'")));
        QVERIFY(sold > 0);
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuBonus, &book.G());
        t->SetTranDate(TDateTime::Encode(2014, 10, 1));
        t->SetAcctIDA(book.Acct("股票"));
        t->SetObjeIDA(sold);
        t->SetCreditA(M("10"));
        t->SetAcctIDB(book.Acct("证券资金"));
        t->SetDebitB(M("10"));
        t->SetCParam(1);
        VtInTrans(book.G(), QStringLiteral("test"), QStringLiteral("cost reduction"),
                  [&] { QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg())); });
        QCOMPARE(NullToCurr(book.G().SqlOneValue(QStringLiteral("SELECT SUM(Amount) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
                                                 QVariantList{book.Acct("股票"), sold})),
                 -M("10"));

        TTempProgram program;
        auto page = OpenInvePage<TAcctSecurityPage>(book, "股票", ptAcctSecurityPage);
        page->RbnShowAllObje->click();
        VtGrid *hold = page->GridHoldList;
        using P = TAcctSecurityPage;
        const int r = RowOf(hold, P::holdName, QStringLiteral("东方电子（600002）"));
        QVERIFY(r > 0);
        QCOMPARE(vttest::ShownMoney(hold->Cells(P::holdCost, r)), Money());
        QCOMPARE(vttest::ShownMoney(hold->Cells(P::holdFloat, r)), Money());
        QCOMPARE(hold->Cells(P::holdReturn, r), QString());

        bool found = false;
        TVtQueryPtr q = book.G().OpenSql(VtInveHoldingsSql(false));
        for (q->First(); !q->Eof(); q->Next()) {
            const TVtHoldingRow h = TVtHoldingRow::Read(*q);
            if (h.AcctID != book.Acct("股票") || h.ObjeID != sold)
                continue;
            found = true;
            QCOMPARE(h.Hold, Money());
            QCOMPARE(h.Cost, Money());
            QCOMPARE(h.FloatRate(), Money());
            QCOMPARE(h.MarginRate(), M("19.4015"));
        }
        book.G().CloseSql(q);
        QVERIFY(found);
    }
};
VT_TEST_CLASS(TestSoldOffHolding)

#include "tst_securitypage.moc"
