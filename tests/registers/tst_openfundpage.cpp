// The open-fund register on the fixture book: held funds with net value and
// class, dust positions hidden while only held funds are shown, the captions
// and the "其它交易" menu.
#include "VtInvePageKit.h"

#include "AcctOpenFundPageUnit.h"
#include "VtOjectCombo.h"

#include <QMenu>
#include <QRadioButton>

using namespace regtest;

namespace {

std::unique_ptr<TAcctOpenFundPage> OpenFund(TRegisterBook &book)
{
    return OpenInvePage<TAcctOpenFundPage>(book, "基金", ptAcctOpenFundPage);
}

// Units of a fund bought (or, with a negative quantity, sold) straight into
// the ledger as the fund dialogs store them.
void Units(TRegisterBook &b, TTranType type, const char *code, const char *quantity, const char *amount)
{
    std::unique_ptr<TTransact> t = CreateTransact(type, &b.G());
    t->SetTranDate(TDateTime::Encode(2014, 11, 3));
    t->SetAcctIDA(b.Acct("基金"));
    t->SetAcctIDB(b.Acct("工资卡"));
    if (type == ttFundBuy) {
        t->SetDebitA(M(amount));
        t->SetCreditB(M(amount));
    } else {
        t->SetCreditA(M(amount));
        t->SetDebitB(M(amount));
    }
    t->SetObjeIDA(b.book->ObjeID(QString::fromLatin1(code)));
    t->SetQuantity(M(quantity));
    t->SetPrice(M("1"));
    if (!t->Add())
        throw EVtError(t->RulesErrorMsg());
}

} // namespace

class TestOpenFundPage : public QObject
{
    Q_OBJECT

private slots:
    void holdings()
    {
        TTempProgram program;
        TRegisterBook book;
        auto page = OpenFund(book);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctOpenFundPage;
        const int growth = RowOf(hold, P::holdName, QStringLiteral("成长优选（000011）"));
        QVERIFY(growth > 0);
        QCOMPARE(hold->Cells(P::holdClass, growth), QStringLiteral("股票型"));
        QCOMPARE(hold->Cells(P::holdQty, growth), QStringLiteral("800.0000"));
        QCOMPARE(hold->Cells(P::holdCost, growth), QStringLiteral("1,000.00"));
        QCOMPARE(hold->Cells(P::holdPrice, growth), QStringLiteral("1.2500"));
        QCOMPARE(hold->Cells(P::holdName, hold->FooterRow()), QStringLiteral("合计："));
        QCOMPARE(page->RbnShowAllObje->text(), QStringLiteral("所有基金"));
        QVERIFY(page->RbnShowHoldObje->isChecked());
        QVERIFY(!page->RbnShowAllObje->isChecked());
        QVERIFY(page->rbnShowAllTran->isChecked());
        QCOMPARE(page->RbnShowHoldObje->text(), QStringLiteral("持仓基金"));
        QCOMPARE(page->RbnShowHoldTran->text(), QStringLiteral("选中基金明细"));
        // The price link of the fund page and the holdings analysis.
        QCOMPARE(page->atUpdateInveObjePrice->text(), QStringLiteral("基金净值"));
        QCOMPARE(page->LblNavUpdateHoldObje->text(), QStringLiteral("基金净值"));
        QCOMPARE(page->atacctdetail->text(), QStringLiteral("持仓分析"));
        QCOMPARE(page->property("vtHelpTopic").toString(), QStringLiteral("ATOPENFUND"));
        QStringList menu;
        for (QAction *a : page->pmnsecuother->actions())
            menu << (a->isSeparator() ? QStringLiteral("|") : a->text());
        QCOMPARE(menu, (QStringList{"调整", "认购", "分红", "再投资", "基金转换", "基金拆分", "|",
                                    "收支（费用、利息等）", "存款", "取款", "转账"}));
    }

    // "资金余额" of the fund register: the linked money account's balance
    // after each line once 基金 is linked to 工资卡; empty without a link.
    void cashColumn_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("linked to 工资卡") << true;
        QTest::newRow("no linked account") << false;
    }
    void cashColumn()
    {
        QFETCH(bool, linked);
        TTempProgram program;
        TRegisterBook book;
        const int cash = book.Acct("工资卡");
        if (linked)
            book.Item("基金")->SetRelateAcct(cash);
        auto page = OpenFund(book);
        VtGrid *grid = page->GridMaster;
        using P = TAcctOpenFundPage;
        QCOMPARE(grid->Cells(P::colCash, 0), QStringLiteral("资金余额"));
        QVERIFY(grid->RowCount() >= 4);
        for (int r = 1; r < grid->RowCount(); ++r) {
            const int tranId = grid->Cells(P::colTranID, r).toInt();
            const TDateTime day = TDateTime::FromQDate(QDate::fromString(grid->Cells(P::colDate, r), Qt::ISODate));
            QCOMPARE(grid->Cells(P::colCash, r),
                     linked ? VtFormatMoney(page->CalcCashBalanceAt(cash, tranId, day)) : QString());
        }
        QCOMPARE(page->vclacctcashacct->text(), linked ? QStringLiteral("工资卡") : QString());
        // The totals row floats over the held funds while they scroll.
        QVERIFY(page->GridHoldList->FloatingFooter());
    }

    // 0.005 units left: hidden among held funds, shown among all.
    void dustHidden()
    {
        TTempProgram program;
        TRegisterBook book;
        Units(book, ttFundSell, "000011", "-799.995", "1500");
        auto page = OpenFund(book);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctOpenFundPage;
        QCOMPARE(RowOf(hold, P::holdName, QStringLiteral("成长优选（000011）")), -1);
        page->RbnShowAllObje->click();
        const int growth = RowOf(hold, P::holdName, QStringLiteral("成长优选（000011）"));
        QVERIFY(growth > 0);
    }
};

VT_TEST_CLASS(TestOpenFundPage)
#include "tst_openfundpage.moc"
