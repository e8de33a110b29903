// The account list page on the two-year fixture book: what is listed under
// each filter and flag, the counts, the kind groups, the navigation totals,
// the card and deposit summaries (whole wherever a column has width to
// spare), group mode and the way to a register.
#include "AcctGridListFrm.h"
#include "VtAccount.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtManageTestKit.h"
#include "VtRelation.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtShownWhole.h"
#include "VtTheme.h"
#include "VtTransactTransfer.h"
#include "VtUiServices.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolTip>

using namespace vtmanagetest;

namespace {

// Column indexes of the grouped grid.
constexpr int kName = 1;
// The ID column has width 0, so it can't be seen, yet its cell holds the account ID as text. Tests
// read it with toInt() to tie a row to an account.
constexpr int kId = 8;
// The notes column, one of the texts that differ by account kind. The width tests leave it out
// when they look for a column with room to spare.
constexpr int kMore = 9;

// The account names listed, in grid order, and the group captions.
QStringList Listed(const TAcctGridListPage &page)
{
    // Row 0 holds the column captions, so the walk starts at 1. Group rows are skipped, which
    // leaves the accounts in the order the grid shows them.
    QStringList names;
    for (int r = 1; r < page.GridMaster->RowCount(); ++r) {
        if (!page.GridMaster->IsGroupRow(r))
            names << page.GridMaster->Cells(kName, r);
    }
    return names;
}

QStringList Headers(const TAcctGridListPage &page)
{
    // A kind's caption stands in the same column as the account names, so IsGroupRow is what tells
    // the two apart. 证券资金, for one, is both a caption and an account.
    QStringList captions;
    for (int r = 1; r < page.GridMaster->RowCount(); ++r) {
        if (page.GridMaster->IsGroupRow(r))
            captions << page.GridMaster->Cells(kName, r);
    }
    return captions;
}

// Shows the page as a window of that size, its grid fitted.
bool ShowAt(TAcctGridListPage &page, const QSize &size)
{
    page.resize(size);
    page.show();
    // Activation comes after the resize and show, so the columns are fitted to the real viewport.
    // Widths read from a page that was not shown would tell nothing about what is cut.
    page.ActivatePage();
    const bool exposed = QTest::qWaitForWindowExposed(&page);
    // Lets layout and resize events still queued after the exposure run before a test measures
    // columns or scroll bars.
    QCoreApplication::processEvents();
    return exposed;
}

// Finds an account's row by its exact name, or gives -1. Group rows are passed over because a
// caption can equal an account name: looking up 证券资金 must give the account's row and not its
// header. With equal names the first row wins.
int RowOf(const TAcctGridListPage &page, const QString &name)
{
    for (int r = 1; r < page.GridMaster->RowCount(); ++r) {
        if (!page.GridMaster->IsGroupRow(r) && page.GridMaster->Cells(kName, r) == name)
            return r;
    }
    return -1;
}

// Sends a real left click to the label, so the test goes through the label's own mouse handling
// and not through the page's filter state.
void ClickLabel(QWidget *label)
{
    QTest::mouseClick(label, Qt::LeftButton);
}

} // namespace

// Tests the page on one fixture book that all its tests share. A test may change page state
// freely, as it builds its own page, but it must put back whatever it changes in the book, or the
// counts and totals of later tests shift.
class TestAcctListPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Registration comes before the book is made. The book's file lies in the temporary
        // directory, so that directory is checked first.
        RegisterAll();
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
    }
    // Lets go of the book while its directory still exists, so the file is no longer held when the
    // directory is removed.
    void cleanupTestCase() { m_book.reset(); }

    // The four combinations of two independent flags. The hidden account must follow the first box
    // and the written-off one the second, so the expected columns mirror the inputs; a page that
    // mixed the two up would fail in the two middle rows.
    void flagsDecideWhatIsListed_data()
    {
        QTest::addColumn<bool>("showHide");
        QTest::addColumn<bool>("showWriteOff");
        QTest::addColumn<bool>("hiddenListed");
        QTest::addColumn<bool>("writtenOffListed");
        QTest::newRow("both unticked") << false << false << false << false;
        QTest::newRow("hidden ticked") << true << false << true << false;
        QTest::newRow("written off ticked") << false << true << false << true;
        QTest::newRow("both ticked") << true << true << true << true;
    }
    void flagsDecideWhatIsListed()
    {
        QFETCH(bool, showHide);
        QFETCH(bool, showWriteOff);
        QFETCH(bool, hiddenListed);
        QFETCH(bool, writtenOffListed);
        TAcctGridListPage page;
        page.ActivatePage();
        // Space on the boxes, as the keyboard does it.
        if (showHide) {
            // The page isn't shown here, so the key is sent straight to the box. Space toggles it
            // as a click would, and the page must pick that up by itself.
            page.cbxshowhide->setFocus();
            QTest::keyClick(page.cbxshowhide, Qt::Key_Space);
        }
        if (showWriteOff) {
            page.cbxshowwriteoff->setFocus();
            QTest::keyClick(page.cbxshowwriteoff, Qt::Key_Space);
        }
        // The hidden flag is read from its action and the written-off flag from the page's own
        // field. Both must have followed the boxes before the list is worth checking.
        QCOMPARE(page.atShowHide->isChecked(), showHide);
        QCOMPARE(page.CurrentShowWriteOff, showWriteOff);
        const QStringList names = Listed(page);
        QCOMPARE(names.contains(QStringLiteral("零钱罐")), hiddenListed);
        QCOMPARE(names.contains(QStringLiteral("定期存单3")), writtenOffListed);
        QVERIFY(names.contains(QStringLiteral("现金")));
        // The counts take in what is not listed.
        const int total = AcctList(*m_book->Global())->Count();
        // The hidden 零钱罐 holds money: left out of the rows, it is named.
        const QString unlisted = hiddenListed ? QString() : QStringLiteral("（未列出而有余额：零钱罐 50.00）");
        // The expected text names 零钱罐 while it is not listed and drops the remark once it is. The
        // written-off 定期存单3 is not named in any of the four cases, listed or not.
        QCOMPARE(page.lblacctcount->text(),
                 QStringLiteral("总计%1个账户。含隐藏账户1个；含注销账户1个").arg(total) + unlisted);
        // One account is hidden and a different one written off, so the two subtractions don't
        // overlap: with both boxes unticked two rows fewer than the total are listed, with both
        // ticked the numbers are equal.
        QCOMPARE(names.size(), total - (hiddenListed ? 0 : 1) - (writtenOffListed ? 0 : 1));
    }

    // An account closed while it still held money (a book written before
    // closed accounts refused new money) is counted in the summary, and the
    // count names it, so the 储值 figure with no 储值 row can be traced.
    void closedAccountHoldingMoneyIsNamed()
    {
        TGlobalObject &global = *m_book->Global();
        TAcctBasicItem *card = AcctList(global)->FindItemID(m_book->AcctID(QStringLiteral("购物卡")));
        // A card with no money would make the test pointless, as there would be nothing to name in
        // the count. The balance text is taken before the change and looked for afterwards.
        QVERIFY(card && !card->Balance().IsZero());
        const QString balance = VtFormatMoney(card->Balance());
        // Sets the flag directly in the stored row and in the loaded item. The page's own
        // write-off action would bring the balance to zero, and this test needs an account that is
        // closed and still holds money.
        global.ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1 WHERE AcctID=:A"), QVariantList{card->ID()});
        card->SetWriteOffField(true);
        // QVERIFY leaves the function when it fails, so the flag is put back by a guard and not by
        // a last statement. Both copies are restored, because the following tests use the same
        // book.
        const auto reopen = qScopeGuard([&] {
            global.ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=0 WHERE AcctID=:A"), QVariantList{card->ID()});
            card->SetWriteOffField(false);
        });
        TAcctGridListPage page;
        page.ActivatePage();
        QVERIFY(!Listed(page).contains(QStringLiteral("购物卡")));
        QVERIFY2(page.lblacctcount->text().contains(QStringLiteral("购物卡 ") + balance),
                 qPrintable(page.lblacctcount->text()));
        // The side panel's line still ends with the card's balance although the card has no row.
        // Together with the remark in the count this lets the figure be traced.
        QVERIFY2(page.NavLabel(QStringLiteral("lbljuan"))->text().endsWith(balance),
                 qPrintable(page.NavLabel(QStringLiteral("lbljuan"))->text()));
    }

    void kindsAreGroupedInTypeOrder()
    {
        TAcctGridListPage page;
        page.ActivatePage();
        // The first six captions and the last are compared, so kinds added between them leave this
        // test alone. Their order is that of the account types and not of the captions' text.
        QCOMPARE(Headers(page).mid(0, 6), (QStringList{QStringLiteral("手持现金"), QStringLiteral("活期"), QStringLiteral("定期"),
                                                       QStringLiteral("外汇交易"), QStringLiteral("证券资金"), QStringLiteral("储值卡")}));
        QCOMPARE(Headers(page).last(), QStringLiteral("借款与按揭"));
        // A header row carries no account: its ID cell is empty, and it is bold.
        QVERIFY(page.GridMaster->IsGroupRow(1));
        QVERIFY(page.GridMaster->Cells(kId, 1).isEmpty());
        QVERIFY(page.GridMaster->CellBold(kName, 1));
        const int cash = RowOf(page, QStringLiteral("现金"));
        // Cells takes the column first and then the row. The ID cell ties the row to the book's
        // account, so the currency, balance and date that follow are known to belong to 现金.
        QCOMPARE(page.GridMaster->Cells(kId, cash).toInt(), m_book->AcctID(QStringLiteral("现金")));
        QCOMPARE(page.GridMaster->Cells(2, cash), QStringLiteral("人民币"));
        QCOMPARE(page.GridMaster->Cells(3, cash), QStringLiteral("3,880.00"));
        QCOMPARE(page.GridMaster->Cells(4, cash), QStringLiteral("2015-01-01"));
        // Hidden by its width and not removed: the page needs the column to tell which account a
        // row stands for, and RowIDCol must point at it.
        QCOMPARE(page.GridMaster->ColWidths(kId), 0);
        QCOMPARE(page.RowIDCol(), kId);
    }

    // Each row gives the object name of a side panel line, some accounts that must be listed after
    // a click on it and some that must not. The lists are samples, so an account added to the
    // fixture doesn't break them.
    void filters_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("included");
        QTest::addColumn<QStringList>("excluded");
        QTest::newRow("kind: cash") << "lblcash" << QStringList{"现金"} << QStringList{"工资卡", "购物卡"};
        QTest::newRow("category: cash and bank") << "lblacgcashbank" << QStringList{"现金", "工资卡", "定期存单1", "证券资金"}
                                                 << QStringList{"外汇", "信用卡"};
        QTest::newRow("category: investments list foreign exchange")
            << "lblacginvest" << QStringList{"外汇", "股票", "基金", "其它投资"} << QStringList{"现金", "寿险保单"};
        QTest::newRow("category: others list stored value")
            << "lblacgotherasset" << QStringList{"购物卡", "寿险保单", "钢琴", "应收公司A"} << QStringList{"外汇"};
        // The four category rows also draw the borders between neighbours: 外汇 belongs to the
        // investments and is kept out of both cash and bank and the others, while 信用卡 counts as a
        // debt and not as a bank account.
        QTest::newRow("category: debts") << "lblacgdebt" << QStringList{"信用卡", "房贷"} << QStringList{"现金"};
        QTest::newRow("net total: everything") << "lbltotalbalalance" << QStringList{"现金", "信用卡", "外汇"} << QStringList{};
    }
    void filters()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, included);
        QFETCH(QStringList, excluded);
        TAcctGridListPage page;
        page.ActivatePage();
        // Clicking must reload the grid at once, as the list is read right after it with no
        // further activation.
        ClickLabel(page.NavLabel(label));
        const QStringList names = Listed(page);
        for (const QString &name : included)
            QVERIFY2(names.contains(name), qPrintable(name));
        for (const QString &name : excluded)
            QVERIFY2(!names.contains(name), qPrintable(name));
        // "全部账户" clears the filter.
        page.atShowAll->trigger();
        // A kind and a category are two separate filter fields. Both must be back at their neutral
        // values, or a leftover of one would go on narrowing the list.
        QCOMPARE(page.CurrentAcctType, 0);
        QCOMPARE(page.CurrentAcctCategory, acgNone);
        // 信用卡 falls outside several of the filters above, so finding it again shows that the grid
        // was reloaded and not just the fields reset.
        QVERIFY(Listed(page).contains(QStringLiteral("信用卡")));
    }

    void navigationTotals()
    {
        TAcctGridListPage page;
        page.ActivatePage();
        TAcctBalanceType totals;
        // The expected figures come from the account list itself, so this test checks which total
        // each line shows and how it is written, not the sums behind them.
        AcctList(*m_book->Global())->CalcBalance(totals);
        // A total of zero leaves the name alone, without "0.00". Any other value ends the text
        // after at least one space; what lies between is padding that depends on the font, so it
        // isn't compared here.
        auto shows = [&](const QString &label, const QString &name, Money value) {
            const QString text = page.NavLabel(label)->text();
            QVERIFY2(text.startsWith(name), qPrintable(text));
            if (value.IsZero())
                QCOMPARE(text, name);
            else
                QVERIFY2(text.endsWith(QLatin1Char(' ') + VtFormatMoney(value)), qPrintable(text));
        };
        shows(QStringLiteral("lblcash"), QStringLiteral("手持现金"), totals.Cash);
        shows(QStringLiteral("lblcard"), QStringLiteral("信用卡"), totals.Card);
        shows(QStringLiteral("lblacgcashbank"), QStringLiteral("现金与银行"), totals.acgCashBank);
        // Investments have no single field to compare with here, so the parts are added up.
        // Foreign exchange and Bank are among them, in line with the filter that lists 外汇 under
        // investments.
        shows(QStringLiteral("lblacginvest"), QStringLiteral("各项投资"),
              totals.Security + totals.OpenFund + totals.Bond + totals.Gold + totals.Foreign + totals.Bank);
        shows(QStringLiteral("lbltotalbalalance"), QStringLiteral("净资产合计"), totals.TotalBalalance);
        // Guards against an empty success: were the totals zero, the lines would pass by showing
        // their names alone and no figure would have been checked.
        QVERIFY(totals.TotalBalalance > Money());
        QVERIFY(!totals.Cash.IsZero());
    }

    void moreInformation()
    {
        TAcctGridListPage page;
        page.ActivatePage();
        // The note depends on the kind of deposit: a fixed term names its due date, while 定活两便 has
        // none and stops after the amount.
        QCOMPARE(page.GridMaster->Cells(kMore, RowOf(page, QStringLiteral("定期存单1"))),
                 QStringLiteral("整存整取，存款金额：5,000.00，到期日：2015-03-01"));
        QCOMPARE(page.GridMaster->Cells(kMore, RowOf(page, QStringLiteral("定期存单2"))),
                 QStringLiteral("定活两便，存款金额：3,000.00"));
        // The card's figures are written even at zero, unlike the side panel's totals, which drop
        // them.
        QCOMPARE(page.GridMaster->Cells(kMore, RowOf(page, QStringLiteral("信用卡"))),
                 QStringLiteral("还款日：25，信用额度：0.00元，剩余额度：0.00元"));
        QVERIFY(page.GridMaster->Cells(kMore, RowOf(page, QStringLiteral("现金"))).isEmpty());
    }

    void groupMode()
    {
        TAcctGridListPage page;
        // The business tag carries the group's ID and has to be set before activation, which reads
        // it, switches to group mode and selects that group.
        page.SetBusinessTag(m_book->GroupID(QStringLiteral("家庭银行")));
        page.ActivatePage();
        QVERIFY(page.IsGroupMode);
        QVERIFY(page.cbxshowgroup->isChecked());
        QCOMPARE(page.pclleft->currentWidget(), page.tstgroup);
        // One caption row and one group, as row 0 counts towards RowCount.
        QCOMPARE(page.GridGroup->RowCount(), 2);
        QCOMPARE(page.GridGroup->Cells(1, 1), QStringLiteral("家庭银行"));
        // Compared as a whole and in order: the group's members and nothing else.
        QCOMPARE(Listed(page), (QStringList{QStringLiteral("工资卡"), QStringLiteral("购物卡")}));
        // Unticking the box goes back to the accounts.
        page.cbxshowgroup->click();
        QVERIFY(!page.IsGroupMode);
        // The left side has to go back to the navigation page too. More than two accounts show
        // that the group's filter is gone and not just its panel.
        QCOMPARE(page.pclleft->currentWidget(), page.tstnav);
        QVERIFY(Listed(page).size() > 2);
    }

    void doubleClickOpensTheRegister()
    {
        // Stands in for the message display while a register is opened, so no box waits for an
        // answer.
        vttest::TRecordingMessages messages;
        TVtPageDisplay host;
        // The host is given the table of pages first, and the page gets its host before it is
        // activated, so a request to open a register has somewhere to go.
        VtFillPageTable(host.ALLFormList());
        TAcctGridListPage page;
        page.SetPageAdmin(&host);
        page.ActivatePage();
        // On a kind header nothing opens.
        page.GridMaster->SelectRow(1);
        // The signal is emitted directly, so the test needs no shown window and no cell position.
        // The header comes before the account because the host's tag must still be 0 here; after a
        // register was opened it would no longer tell.
        emit page.GridMaster->DblClickCell(1, kName);
        QCOMPARE(host.AddedPageTag(), 0);
        // On an account its register opens.
        const int row = RowOf(page, QStringLiteral("工资卡"));
        page.GridMaster->setFocus();
        page.GridMaster->SelectRow(row);
        emit page.GridMaster->DblClickCell(row, kName);
        const int id = m_book->AcctID(QStringLiteral("工资卡"));
        // The page tag depends on the account's kind and is worked out from its ID, while the
        // business tag carries the ID itself. Both are needed to reach the right register.
        QCOMPARE(host.AddedPageTag(), int(GetAcctPageTag(id)));
        QCOMPARE(host.AddedBusinessTag(), id);
    }

    void arrowKeysMoveTheRow()
    {
        TAcctGridListPage page;
        page.resize(900, 600);
        page.show();
        page.ActivatePage();
        page.GridMaster->setFocus();
        // Row 1 is a kind header, so row 2 is the first account. Just the row numbers are
        // compared, so it doesn't matter whether row 3 is an account or the next header.
        page.GridMaster->SelectRow(2);
        QTest::keyClick(page.GridMaster, Qt::Key_Down);
        QCOMPARE(page.GridMaster->Row(), 3);
        QTest::keyClick(page.GridMaster, Qt::Key_Up);
        QCOMPARE(page.GridMaster->Row(), 2);
    }

private:
    // Declared before the book, so it is made first and destroyed last. The book's file lies
    // inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestAcctListPage)

class TestAcctListEdges : public QObject
{
    Q_OBJECT
private slots:
    // The tests here share nothing but the registration. Each makes its own VtTestBook, so it can
    // add, retype and delete without restoring.
    void initTestCase() { RegisterAll(); }

    void emptyBook()
    {
        VtTestBook book;
        TAcctGridListPage page;
        page.ActivatePage();
        // With no accounts the parts about hidden and written-off ones are left out altogether,
        // where the fixture book's text has both.
        QCOMPARE(page.lblacctcount->text(), QStringLiteral("总计0个账户。"));
        // The page isn't shown, so isVisible would be false for both widgets. isVisibleTo asks
        // whether they would be seen if the page were, which is what tells the empty panel from
        // the grid.
        QVERIFY(page.pnlempty->isVisibleTo(&page));
        QVERIFY(!page.GridMaster->isVisibleTo(&page));
        QCOMPARE(page.pnlempty->findChild<QLabel *>(QStringLiteral("lblempty"))->text(), QStringLiteral("该类别下没有账户"));
        // Every line shows its name alone.
        QCOMPARE(page.NavLabel(QStringLiteral("lblcash"))->text(), QStringLiteral("手持现金"));
        QCOMPARE(page.NavLabel(QStringLiteral("lbltotalbalalance"))->text(), QStringLiteral("净资产合计"));
    }

    // An account added from the page moves its side panel's totals at once.
    void aNewAccountMovesTheTotals()
    {
        VtTestBook book;
        TAcctGridListPage page;
        page.ActivatePage();
        // The starting point without a figure, so the amounts checked at the end can have come
        // from nowhere but the new account.
        QCOMPARE(page.NavLabel(QStringLiteral("lbltotalbalalance"))->text(), QStringLiteral("净资产合计"));
        // The script has to be in place before the action is triggered, since the wizard runs
        // inside the trigger and the list is read as soon as that returns.
        TDialogScript script([&](QDialog &dialog) {
            TAcctWizBaseForm *w = Wizard(dialog);
            CashToSummary(w, QStringLiteral("零用钱"), QStringLiteral("3550"));
            QCOMPARE(Page(w), QStringLiteral("tstfinish"));
            Next(w); // 完成
        });
        QVERIFY(page.ataddaccount->isEnabled());
        page.ataddaccount->trigger();
        QVERIFY(Listed(page).contains(QStringLiteral("零用钱")));
        // The one account makes up the cash line, its category, the assets and the net total, so
        // all four end in the same 3,550.00. A line that wasn't refreshed would still show its
        // name alone.
        for (const char *label : {"lblcash", "lblacgcashbank", "lblassetsum", "lbltotalbalalance"}) {
            const QString text = page.NavLabel(QString::fromLatin1(label))->text();
            QVERIFY2(text.endsWith(QStringLiteral(" 3,550.00")), qPrintable(text));
        }
    }

    void negativeNetAndLendingAccounts()
    {
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAccount *list = AcctList(*g);
        // Made as a debt item, so that it can be added in the ordinary way, and turned into type
        // 80 afterwards in the stored row.
        TAcctBasicItem *loan = list->Add<TAcctDebtItem>();
        loan->SetName(QStringLiteral("借给朋友"));
        loan->SetCurrID(g->Code().SC_BASECURR());
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("loan"), [&] { loan->Add(); });
        // A lending and borrowing account (type 80) belongs to no category.
        g->ExecSql(QStringLiteral("UPDATE AcctBasic SET AcctType=80 WHERE AcctID=:ID"), QVariantList{loan->ID()});
        // The loaded item still has its old type, so the list is emptied and read from the book
        // again. The loan pointer isn't used after this, and the card is added to the newly read
        // list.
        list->Clear();
        list->LoadFromDB();
        TAcctBasicItem *card = list->Add<TAcctCardItem>();
        card->SetName(QStringLiteral("信用卡"));
        card->SetCurrID(g->Code().SC_BASECURR());
        // The card and its adjustment go in together. QVERIFY inside the lambda leaves the lambda
        // and not the test, so a failed adjustment is reported and the code after it still runs.
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("card"), [&] {
            card->Add();
            TAdjustTransact adjust(g);
            adjust.SetAcctIDA(card->ID());
            adjust.SetTranDate(TDateTime::Encode(2024, 1, 2));
            // A credit of 1,234 on an account with nothing in it leaves it at -1,234.00. The loan
            // holds no money, so that is the whole net figure.
            adjust.SetCreditA(Money::FromUnits(1234));
            QVERIFY(adjust.Add());
        });

        TAcctGridListPage page;
        page.ActivatePage();
        QVERIFY(Listed(page).contains(QStringLiteral("借给朋友")));
        QCOMPARE(Headers(page).last(), QStringLiteral("借入借出"));
        // Type 80 has a header of its own in the full list but must turn up under none of the four
        // category lines.
        for (const char *category : {"lblacgcashbank", "lblacginvest", "lblacgotherasset", "lblacgdebt"}) {
            ClickLabel(page.NavLabel(QString::fromLatin1(category)));
            QVERIFY2(!Listed(page).contains(QStringLiteral("借给朋友")), category);
        }
        const QString net = page.NavLabel(QStringLiteral("lbltotalbalalance"))->text();
        // Below zero the line changes its name as well as its sign: 净负债合计 in place of 净资产合计.
        QVERIFY2(net.startsWith(QStringLiteral("净负债合计")) && net.endsWith(QStringLiteral(" -1,234.00")), qPrintable(net));
        // The name is padded to a fixed width in pixels of the label's font.
        const QFontMetrics fm(page.NavLabel(QStringLiteral("lblcash"))->font());
        // Counts how many digit widths fit between the name and the figure, less four. With a name
        // of 60 px, "-1,234" of 36, ".00" of 18 and a digit of 6, (198 - 114) / 6 - 4 gives 10.
        // The division drops any remainder, and the widths follow the font in use, so the test
        // works k out instead of fixing it.
        const int k = (198 - fm.horizontalAdvance(QStringLiteral("净负债合计")) - fm.horizontalAdvance(QStringLiteral("-1,234"))
                       - fm.horizontalAdvance(QStringLiteral(".00")))
                          / fm.horizontalAdvance(QStringLiteral("0"))
                      - 4;
        // One space is added to k, and a negative k counts as 0, so a name too wide for its room
        // is still parted from the figure. The 10 above would give 11 spaces.
        QCOMPARE(net, QStringLiteral("净负债合计") + QString(std::max(k, 0) + 1, QLatin1Char(' ')) + QStringLiteral("-1,234.00"));
    }

    // With no group left, accounts without a group (stored as -1 by
    // "无账户组", or 0) are never listed as a group's, also right after the
    // last group was deleted while shown.
    void groupModeWithoutGroups_data()
    {
        // The stored value is what the account carries as its group. In the last row it is
        // replaced by the new group's ID before the page is opened, so the 0 there has no effect.
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("deleteShownGroup");
        QTest::newRow("无账户组 stores -1") << -1 << false;
        QTest::newRow("no group: 0") << 0 << false;
        QTest::newRow("the shown group deleted") << 0 << true;
    }
    void groupModeWithoutGroups()
    {
        QFETCH(int, stored);
        QFETCH(bool, deleteShownGroup);
        VtTestBook book;
        TGlobalObject *g = book.Global();
        TAcctBasicItem *cash = AddCash(g, QStringLiteral("零钱"));
        cash->SetGroupID(stored);
        TAcctGroupItem *group = nullptr;
        if (deleteShownGroup) {
            group = AcctGroupList(*g)->Add<TAcctGroupItem>();
            group->SetName(QStringLiteral("家庭卡"));
            // The group is added in a transaction first, as its ID is then handed to the account.
            VtInTrans(*g, QStringLiteral("test"), QStringLiteral("group"), [&] { group->Add(); });
            cash->SetGroupID(group->ID());
        }
        TAcctGridListPage page;
        page.ActivatePage();
        page.cbxshowgroup->click();
        QVERIFY(page.IsGroupMode);
        // First shows that the group really lists 零钱, so the empty list at the end is the work of
        // the deletion. Without this a page that listed nothing at all would pass.
        if (group) {
            QCOMPARE(Listed(page), QStringList{QStringLiteral("零钱")});
            // The ID is copied before the deletion, since the group goes from the book first and
            // then from the loaded list, and its item shouldn't be read after that.
            const int id = group->ID();
            VtInTrans(*g, QStringLiteral("test"), QStringLiteral("delete"), [&] { group->Delete(); });
            AcctGroupList(*g)->DeleteByID(id);
            page.ActivatePage();
        }
        QCOMPARE(page.GridGroup->RowCount(), 1);
        // With no group the current ID is 0 or negative, the very values an ungrouped account may
        // carry. Matching accounts by equal IDs alone would list 零钱 here, which the next line
        // rules out.
        QVERIFY(page.CurrentGroupID <= 0);
        QCOMPARE(Listed(page), QStringList{});
    }
};
VT_TEST_CLASS(TestAcctListEdges)

// The page at the size of its gallery picture and narrower, in the
// program's look: a 更多信息 text is cut only where no other column has width
// to spare, and a cut one shows whole in its tooltip.
class TestAcctListTextsWhole : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The theme is applied before a page exists, because fonts and margins decide what fits in
        // a column and the sizes below are meant for this look.
        VtApplyTheme();
        RegisterAll();
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/fixture.vtb"));
    }
    void cleanupTestCase() { m_book.reset(); }

    void notesWholeWhileRoomSpares_data()
    {
        // The same rule is checked at both sizes; the flag says whether cuts are expected, so each
        // side of it is exercised.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("whole");
        QTest::newRow("the gallery's size") << QSize(1100, 720) << true;
        QTest::newRow("too narrow for the notes") << QSize(860, 720) << false;
    }
    void notesWholeWhileRoomSpares()
    {
        QFETCH(QSize, size);
        QFETCH(bool, whole);
        TAcctGridListPage page;
        QVERIFY(ShowAt(page, size));
        const VtGrid *grid = page.GridMaster;
        // The widest width another column could give up.
        QString spareColumn;
        int spare = 0;
        for (int c = 0; c < grid->ColCount(); ++c) {
            // Skips the notes themselves and columns nobody sees, such as the ID at width 0: room
            // in those is of no use to the notes.
            if (c == kMore || grid->ColWidths(c) <= 0 || grid->isColumnHidden(c))
                continue;
            // Keeps the largest spare width and the caption of its column, which goes into the
            // failure message. On equal widths the first column stays.
            if (const int s = vttest::ColumnSpare(grid, c); s > spare) {
                spare = s;
                spareColumn = grid->Cells(c, 0);
            }
        }
        QStringList cut;
        int notes = 0;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const QString note = grid->Cells(kMore, r);
            if (note.isEmpty())
                continue;
            ++notes;
            // The text is empty when the note fits, otherwise it describes the cut and is kept for
            // the message and for the check after the loop.
            const QString what = vttest::CellCut(grid, kMore, r);
            if (what.isEmpty())
                continue;
            cut << what;
            // Cut only where no other column has width to spare (a pixel of
            // measuring aside).
            QVERIFY2(spare <= 1, qPrintable(QStringLiteral("%1 beside %2 with %3 px to spare").arg(what, spareColumn).arg(spare)));
            // Whole in its tooltip.
            const QPoint at = grid->visualRect(grid->model()->index(r - 1, kMore)).center();
            // A help event is what Qt sends when the pointer rests, here aimed at the middle of
            // the cell. The model doesn't count the caption row, so grid row r is model row r - 1.
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(grid->viewport(), &help);
            QCOMPARE(QToolTip::text(), note);
            // Cleared so that the next cut note can't pass on the text left over from this one.
            QToolTip::hideText();
        }
        QVERIFY(notes >= 3); // the two deposits and the card
        // Works both ways: at 1100 px nothing may be cut, and at 860 px something must be, or the
        // tooltip check would not have run at all.
        QCOMPARE(cut.isEmpty(), whole);
        // Never a figure.
        QVERIFY2(vttest::CutCells(grid, true).isEmpty(), qPrintable(vttest::CutCells(grid, true).join(QLatin1Char('\n'))));
    }

    // The columns use the whole viewport while no vertical scroll bar
    // shows (no strip kept at the right for a bar that is not there), and
    // a grid wider than its room scrolls sideways, so every note can be
    // reached.
    void columnsUseTheWholeRoom_data()
    {
        // The flag says whether the columns are wider than the viewport. The last size is low as
        // well as narrow, to bring in the case of rows that don't all fit in height.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("across");
        QTest::newRow("1250 wide, every row in sight") << QSize(1250, 1400) << false;
        QTest::newRow("800 wide, every row in sight") << QSize(800, 1400) << true;
        QTest::newRow("800 wide and low") << QSize(800, 480) << true;
    }
    void columnsUseTheWholeRoom()
    {
        QFETCH(QSize, size);
        QFETCH(bool, across);
        TAcctGridListPage page;
        QVERIFY(ShowAt(page, size));
        const VtGrid *grid = page.GridMaster;
        // Sums the widths of the columns that are seen and counts them; the count serves as the
        // allowance for rounding below.
        int total = 0, shown = 0;
        for (int c = 0; c < grid->ColCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->ColWidths(c) <= 0)
                continue;
            total += grid->ColWidths(c);
            ++shown;
        }
        // The viewport's width leaves out a scroll bar that takes up room. Rounding can cost up to
        // a pixel a column: with 8 columns in 1200 px a total of 1193 passes, since 1201 is more
        // than 1200, and 1192 fails as a strip left empty.
        const int room = grid->viewport()->width();
        // (each width widened in proportion is truncated: a pixel a column)
        if (!grid->verticalScrollBar()->isVisible())
            QVERIFY2(total + shown > room, qPrintable(QStringLiteral("%1 px of columns in %2").arg(total).arg(room)));
        // Wider than the room: the grid scrolls sideways to the notes.
        QCOMPARE(total > room, across);
        // The bar must show exactly when the columns don't fit: without it the notes at the right
        // end couldn't be reached, and with room enough it would just take up height.
        QCOMPARE(grid->horizontalScrollBar()->isVisible(), across);
        // At the widest size the card's long note has to fit whole. The narrower sizes make no
        // such promise, as the notes are reached there by scrolling.
        if (size.width() >= 1250)
            QCOMPARE(vttest::CellCut(grid, kMore, RowOf(page, QStringLiteral("信用卡"))), QString());
        QVERIFY2(vttest::CutCells(grid, true).isEmpty(), qPrintable(vttest::CutCells(grid, true).join(QLatin1Char('\n'))));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestAcctListTextsWhole)

class TestGridGrouping : public QObject
{
    Q_OBJECT
private slots:
    // Tests the grid by itself, without a page or a book: grouping turns a column into header
    // rows, and ungrouping has to bring back the same columns, rows, names and alignments.
    void groupAndUngroup()
    {
        VtGrid grid;
        grid.SetColCount(4);
        grid.SetHeaders({QStringLiteral("n"), QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("id")});
        grid.SetColumnName(1, QStringLiteral("kind"));
        grid.SetColumnAlignment(3, Qt::AlignRight);
        // The last "b" comes after an "a" on purpose. A grid that sorted or gathered equal values
        // would make two groups of these four rows, not three.
        const QStringList kinds{"b", "b", "a", "b"};
        // One row more than the data, because row 0 is for the captions; data row r is therefore
        // grid row r + 1.
        grid.SetRowCount(kinds.size() + 1);
        for (int r = 0; r < kinds.size(); ++r) {
            grid.SetCells(1, r + 1, kinds[r]);
            grid.SetCells(2, r + 1, QStringLiteral("x%1").arg(r));
            grid.SetCells(3, r + 1, QString::number(r));
        }
        grid.Group(1);
        // No sorting: each run of equal values is its own group.
        QCOMPARE(grid.ColCount(), 3);
        // One caption row, four data rows and three group rows, 8 in all. The grouped column is
        // gone, which takes the columns from 4 to 3.
        QCOMPARE(grid.RowCount(), 1 + 4 + 3);
        QStringList shape;
        for (int r = 1; r < grid.RowCount(); ++r)
            shape << (grid.IsGroupRow(r) ? QStringLiteral("[%1]").arg(grid.Cells(1, r)) : grid.Cells(1, r));
        QCOMPARE(shape, (QStringList{"[b]", "x0", "x1", "[a]", "x2", "[b]", "x3"}));
        // Row 1 is the header [b], so row 2 is the first data row. Its ID moved from column 3 to
        // column 2, and the right alignment has to move with it.
        QCOMPARE(grid.Cells(2, 2), QStringLiteral("0")); // later columns moved left
        QCOMPARE(grid.ColumnAlignment(2), Qt::Alignment(Qt::AlignRight));
        QVERIFY(grid.CellBold(1, 1));
        grid.UnGroup();
        QCOMPARE(grid.ColCount(), 4);
        QCOMPARE(grid.RowCount(), 5);
        QCOMPARE(grid.ColumnName(1), QStringLiteral("kind"));
        // The values must be back in their own columns and in the first order, with the group rows
        // taken out and the kind written into each row again.
        for (int r = 0; r < kinds.size(); ++r) {
            QCOMPARE(grid.Cells(1, r + 1), kinds[r]);
            QCOMPARE(grid.Cells(2, r + 1), QStringLiteral("x%1").arg(r));
        }
        QCOMPARE(grid.ColumnAlignment(3), Qt::Alignment(Qt::AlignRight));
        QVERIFY(!grid.IsGroupRow(1));
    }
};
VT_TEST_CLASS(TestGridGrouping)

#include "tst_acctlist.moc"
