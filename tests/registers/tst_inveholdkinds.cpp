// The bond, gold, bank-product and other-investment registers on the fixture
// book, beside the securities and fund registers where the six share a rule:
// captions and help topics, the entry buttons and menus and the dialog each
// asks for, the bond's clean price and par valuation, the bank products in
// the base currency, and the quantity and cost rules of gold and other
// investments.
#include "VtInvePageKit.h"

#include "AcctBankPageUnit.h"
#include "AcctBondPageUnit.h"
#include "AcctGoldPageUnit.h"
#include "AcctOpenFundPageUnit.h"
#include "AcctOtherInvePageUnit.h"
#include "AcctSecurityPageUnit.h"
#include "VtInstitutionCombo.h"
#include "VtRegisterServices.h"
#include "VtShownMoney.h"
#include "VtSummary.h"
#include "VtTranObjectInvest.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>

using namespace regtest;
using vttest::ShownMoney;

namespace {

// The six investment registers, each on its account of the fixture book.
enum TKindRow { kSecurity, kFund, kBond, kGold, kBank, kOther };

// Ties each kind to its page class, its account in the fixture book and its page tag, so a test
// needs only the kind to get an opened register. The caller owns the page, and callers declare the
// book before it, so the page is destroyed first. kOther is taken by the default branch, so a
// value added to TKindRow without a case here would open the other-investment register.
std::unique_ptr<TAcctInveHoldPage> OpenKind(TRegisterBook &book, int kind)
{
    switch (kind) {
    case kSecurity: return OpenInvePage<TAcctSecurityPage>(book, "股票", ptAcctSecurityPage);
    case kFund: return OpenInvePage<TAcctOpenFundPage>(book, "基金", ptAcctOpenFundPage);
    case kBond: return OpenInvePage<TAcctBondPage>(book, "债券", ptAcctBondPage);
    case kGold: return OpenInvePage<TAcctGoldPage>(book, "黄金", ptAcctGoldPage);
    case kBank: return OpenInvePage<TAcctBankFinancePage>(book, "美元理财", ptAcctBankFinancePage);
    default: return OpenInvePage<TAcctOtherInvePage>(book, "其它投资", ptAcctOtherInvePage);
    }
}

// Indexed directly by TKindRow, with no range check: the names must stay in the order of the enum
// and match the accounts that OpenKind() opens. entries() uses it for the account a dialog must be
// asked for, negativeCost() for the account it books on.
const char *KindAccount(int kind)
{
    static const char *const names[] = {"股票", "基金", "债券", "黄金", "美元理财", "其它投资"};
    return names[kind];
}

// Gives the kind's own class for its column enums and fields while the unique_ptr keeps ownership.
// The result is null when the page is of another class, and it dangles once the owner is reset.
template <class Page>
Page *As(const std::unique_ptr<TAcctInveHoldPage> &page)
{
    return qobject_cast<Page *>(page.get());
}

// A separator becomes "|", so one that appears in a menu unexpectedly makes the comparison with
// the expected captions fail instead of going unnoticed.
QStringList MenuTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return texts;
}

// A buy of an investment paid from 工资卡 (a bond's accrued interest in
// WParam), as the buy dialogs store it.
void Buy(TRegisterBook &b, TTranType type, const char *acct, int obje, const char *quantity, const char *price,
         const char *amount, const char *wParam = "")
{
    // The same amount is debited to the investment account (side A) and credited to 工资卡 (side B).
    // It is passed in, not worked out from quantity and price, so callers give a matching, already
    // rounded figure: 12.3456 at 2 is 24.6912 and goes in as 24.69.
    std::unique_ptr<TTransact> t = CreateTransact(type, &b.G());
    t->SetTranDate(TDateTime::Encode(2014, 12, 1));
    t->SetAcctIDA(b.Acct(acct));
    t->SetDebitA(M(amount));
    t->SetAcctIDB(b.Acct("工资卡"));
    t->SetCreditB(M(amount));
    t->SetObjeIDA(obje);
    t->SetQuantity(M(quantity));
    t->SetPrice(M(price));
    t->SetWParam(QString::fromLatin1(wParam));
    // A rejected transaction throws with the rule's message. Otherwise the test would go on with a
    // book that lacks the trade and fail later at an unrelated cell.
    if (!t->Add())
        throw EVtError(t->RulesErrorMsg());
}

// An income that lowers the holding's cost, paid into 工资卡.
void CostReduction(TRegisterBook &b, TTranType type, const char *acct, int obje, const char *amount)
{
    // The sides are the reverse of Buy(): the investment account is credited and 工资卡 debited. No
    // quantity or price is set, so the units held stay as they are and only the cost moves.
    std::unique_ptr<TTransact> t = CreateTransact(type, &b.G());
    t->SetTranDate(TDateTime::Encode(2014, 12, 2));
    t->SetAcctIDA(b.Acct(acct));
    t->SetCreditA(M(amount));
    t->SetAcctIDB(b.Acct("工资卡"));
    t->SetDebitB(M(amount));
    t->SetObjeIDA(obje);
    t->SetCParam(1);
    if (!t->Add())
        throw EVtError(t->RulesErrorMsg());
}

// Adds a base-currency product with a price but no trades; it becomes a holding only after a Buy()
// on the returned ID.
int NewOtherInve(TRegisterBook &b, const char *name, const char *price)
{
    auto *o = b.G().OtherInveList()->Add<TOtherInveItem>();
    o->SetName(QString::fromUtf8(name));
    o->SetCurrID(b.G().Code().SC_BASECURR());
    o->SetCurrName(QStringLiteral("人民币"));
    o->SetPrice(M(price));
    o->Add();
    return o->ID();
}

} // namespace

// Tests that only look at a register share m_book; those that add trades, link accounts or change
// a rate build a TRegisterBook of their own, so the order of the tests does not matter. Each test
// creates a TTempProgram before it opens a page and so starts from fresh program settings. The
// _data functions feed the test of the same name, and most checks read the text of grid cells,
// where row 0 holds the headers.
class TestInveHoldKinds : public QObject
{
    Q_OBJECT

private slots:
    // Built once for the whole class, so a test using this book must leave its data as it found
    // it.
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }

    void captionsAndHelp_data()
    {
        // The four captions go by position: the button for all objects, the one for held objects,
        // the one for the selected object's transactions, and the price command.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("help");
        QTest::newRow("securities") << int(kSecurity) << QStringList{"所有股票", "持仓股票", "选中股票明细", "股票价格"}
                                    << "ATSECURITY";
        QTest::newRow("funds") << int(kFund) << QStringList{"所有基金", "持仓基金", "选中基金明细", "基金净值"}
                               << "ATOPENFUND";
        QTest::newRow("bonds") << int(kBond) << QStringList{"所有债券", "持仓债券", "选中债券明细", "债券详情"}
                               << "ATBOND";
        QTest::newRow("gold") << int(kGold) << QStringList{"所有黄金", "持仓黄金", "选中黄金明细", "黄金行情"}
                              << "ATGOLD";
        QTest::newRow("bank products") << int(kBank)
                                       << QStringList{"所有理财产品", "持仓理财产品", "选中理财产品明细", "理财产品概况"}
                                       << "ATBANKFINANCE";
        QTest::newRow("other investments") << int(kOther) << QStringList{"所有投资", "持仓投资", "选中投资明细", "投资产品"}
                                           << "ATOTHERINVE";
    }
    void captionsAndHelp()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, captions);
        QFETCH(QString, help);
        TTempProgram program;
        auto page = OpenKind(*m_book, kind);
        QCOMPARE((QStringList{page->RbnShowAllObje->text(), page->RbnShowHoldObje->text(),
                              page->RbnShowHoldTran->text(), page->atUpdateInveObjePrice->text()}),
                 captions);
        // The price command appears twice, as an action and as a navigation label, and both must
        // carry the same fourth caption.
        QCOMPARE(page->LblNavUpdateHoldObje->text(), captions.at(3));
        QCOMPARE(page->property("vtHelpTopic").toString(), help);
        QCOMPARE(page->atacctdetail->text(), QStringLiteral("持仓分析"));
        // A new page: held objects, all transactions, both shown checked.
        QVERIFY(page->HeldObjeOnly() && page->RbnShowHoldObje->isChecked());
        QVERIFY(!page->TranOfSelectedObje() && page->rbnShowAllTran->isChecked());
    }

    // Every button and menu item of the four kinds, and the page's add
    // command: each asks for its own dialog on this account.
    void entries_data()
    {
        // Three forms of row: a button name with no item clicks that button, a button name with an
        // item picks from its menu, and neither triggers the page's add command. That command is
        // expected to ask for the kind's buy type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("item"); // the menu item's caption; empty: the button itself
        QTest::addColumn<int>("type");
        // Object names are plain ASCII, but the menu captions are Chinese literals and need
        // fromUtf8; fromLatin1 would garble them and no action would match.
        const auto row = [](const char *tag, int kind, const char *button, const char *item, TTranType type) {
            QTest::newRow(tag) << kind << QString::fromLatin1(button) << QString::fromUtf8(item) << int(type);
        };
        row("bond buy", kBond, "btnbondbuy", "", ttBondBuy);
        row("bond sell", kBond, "btnbondsell", "", ttBondSell);
        row("bond adjust", kBond, "btnother", "调整", ttBondAdjust);
        row("bond interest", kBond, "btnother", "利息", ttBondBonus);
        row("bond mature", kBond, "btnother", "到期", ttBondMature);
        row("bond early", kBond, "btnother", "提前支取", ttBondWithDraw);
        row("bond add", kBond, "", "", ttBondBuy);
        row("gold buy", kGold, "btngoldbuy", "", ttGoldBuy);
        row("gold sell", kGold, "btngoldsell", "", ttGoldSell);
        row("gold gain", kGold, "btngoldbonus", "", ttGoldBonus);
        row("gold adjust", kGold, "btngoldadjust", "", ttGoldAdjust);
        row("gold add", kGold, "", "", ttGoldBuy);
        row("bank buy", kBank, "btnsecubuy", "", ttBankBuy);
        row("bank redeem", kBank, "btnsecusell", "", ttBankWithDraw);
        row("bank adjust", kBank, "btnsecuother", "调整", ttBankAdjust);
        row("bank dividend", kBank, "btnsecuother", "分红", ttBankBonus);
        row("bank add", kBank, "", "", ttBankBuy);
        row("other buy", kOther, "btnotherinvebuy", "", ttOtherInveBuy);
        row("other sell", kOther, "btnotherinvesell", "", ttOtherInveSell);
        row("other gain", kOther, "btnotherinvebonus", "", ttOtherInveInex);
        row("other adjust", kOther, "btnotherinveadjust", "", ttOtherInveAdjust);
        row("other reinvest", kOther, "btnotherinvereinvest", "", ttOtherInveReInvest);
        row("other add", kOther, "", "", ttOtherInveBuy);
    }
    void entries()
    {
        QFETCH(int, kind);
        QFETCH(QString, button);
        QFETCH(QString, item);
        QFETCH(int, type);
        TTempProgram program;
        auto page = OpenKind(*m_book, kind);
        // Attached after the page exists and before anything is triggered, so the request lands in
        // Calls, where its type, account and sender can be checked.
        TRecordingLauncher launcher(page.get());
        if (button.isEmpty()) {
            page->ataddrecord->trigger();
        } else {
            auto *b = page->findChild<QPushButton *>(button);
            QVERIFY(b);
            // The page is never shown here, so isVisible() would be false for all its children.
            // isVisibleTo() asks whether the button would be seen if the page were shown.
            QVERIFY(b->isVisibleTo(page.get()));
            if (item.isEmpty()) {
                // A button with a menu opens that menu when clicked instead of asking for a
                // dialog, so a direct entry must have none.
                QVERIFY(!b->menu());
                b->click();
            } else {
                // The action is triggered directly, without popping up the menu. A caption that is
                // not in the menu leaves the pointer null and fails the check below.
                QVERIFY(b->menu());
                QAction *action = nullptr;
                for (QAction *a : b->menu()->actions())
                    if (a->text() == item)
                        action = a;
                QVERIFY(action);
                action->trigger();
            }
        }
        // Exactly one request: a signal connected twice would give two, an unconnected one none.
        QCOMPARE(launcher.Calls.size(), 1);
        QCOMPARE(int(launcher.Calls[0].Type), type);
        QCOMPARE(launcher.Calls[0].AcctIDA, m_book->Acct(KindAccount(kind)));
        QCOMPARE(launcher.Calls[0].Sender, tstNone);
    }

    // The buttons of each kind, in their row, and the "其它活动" menus.
    void buttonRows_data()
    {
        // The buttons are listed from left to right. An empty menu list stands for a kind without
        // an "其它活动" menu.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("bonds") << int(kBond) << QStringList{"买入", "卖出", "其它活动"}
                               << QStringList{"调整", "利息", "到期", "提前支取"};
        QTest::newRow("gold") << int(kGold) << QStringList{"买入", "卖出", "收益/费用", "调整"} << QStringList();
        QTest::newRow("bank products") << int(kBank) << QStringList{"申购", "赎回", "其它活动"}
                                       << QStringList{"调整", "分红"};
        QTest::newRow("other investments") << int(kOther) << QStringList{"买入", "卖出", "收益/费用", "调整", "再投资"}
                                           << QStringList();
    }
    void buttonRows()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, menu);
        TTempProgram program;
        auto page = OpenKind(*m_book, kind);
        // The entry buttons stand in one row (a page bar), left to right.
        QPushButton *first = page->btnsecubuy;
        // The other entry buttons are found through this one's parent, so btnsecubuy must be set
        // for each kind tested here, also where entries() looks the buy button up under another
        // object name, such as btngoldbuy.
        QVERIFY(first);
        auto *row = qobject_cast<QBoxLayout *>(first->parentWidget()->layout());
        QVERIFY(row);
        QStringList shown;
        // Walks the layout, not the child list, because the layout's order is the order on screen.
        // Spacers have no widget and other widgets fail the cast, so both are skipped; a hidden
        // button would still be counted.
        for (int i = 0; i < row->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
                shown << b->text();
        QCOMPARE(shown, buttons);
        // pmnsecuother may be null for a kind without the menu, which counts the same as an empty
        // one.
        QCOMPARE(page->pmnsecuother ? MenuTexts(page->pmnsecuother) : QStringList(), menu);
    }

    // The bond register: clean price and accrued interest from WParam, no
    // money-balance column, zero cells blank.
    void bondRegister()
    {
        TTempProgram program;
        TRegisterBook book;
        // 10 units at a full price of 101.5 make 1,015. With 1.2 accrued interest in that price,
        // the register must show a clean price of 101.5 - 1.2 = 100.3.
        Buy(book, ttBondBuy, "债券", book.book->ObjeID(QStringLiteral("国债1401")), "10", "101.5", "1015", "1.2");
        auto owned = OpenKind(book, kBond);
        TAcctBondPage *page = As<TAcctBondPage>(owned);
        VtGrid *grid = page->GridMaster;
        using P = TAcctBondPage;
        QCOMPARE(grid->ColCount(), int(P::colBondCount));
        QStringList headers;
        // Starts at the transaction type; the columns before colKind are not compared. An added,
        // dropped or reordered column after it changes this list.
        for (int c = P::colKind; c < grid->ColCount(); ++c)
            headers << grid->Cells(c, 0);
        QCOMPARE(headers, (QStringList{"交易类型", "债券", "净价", "应计利息", "数量", "费用", "金额", "盈亏", "备注"}));
        const int bought = RowOf(grid, P::colDate, QStringLiteral("2014-12-01"));
        // Row 0 is the header, so a row found among the transactions has to be greater than 0.
        QVERIFY(bought > 0);
        QCOMPARE(grid->Cells(P::colClean, bought), QStringLiteral("100.3000"));
        QCOMPARE(grid->Cells(P::colAccrued, bought), QStringLiteral("1.20"));
        QCOMPARE(grid->Cells(P::colBondQty, bought), QStringLiteral("10.0000"));
        QCOMPARE(grid->Cells(P::colBondAmount, bought), QStringLiteral("1,015.00"));
        const int first = RowOf(grid, P::colDate, QStringLiteral("2014-03-20"));
        QCOMPARE(grid->Cells(P::colClean, first), QStringLiteral("99.5000"));
        QCOMPARE(grid->Cells(P::colBondFee, first), QStringLiteral("5.00"));
        // The interest: no units, no price, no accrued interest, no fee.
        const int interest = RowOf(grid, P::colDate, QStringLiteral("2014-09-20"));
        QVERIFY(interest > 0);
        // Zero values must come out as empty text, not as "0.00" or "0.0000". The amount is the
        // one figure an interest payment has.
        for (int c : {int(P::colClean), int(P::colAccrued), int(P::colBondQty), int(P::colBondFee)})
            QCOMPARE(grid->Cells(c, interest), QString());
        QCOMPARE(grid->Cells(P::colBondAmount, interest), QStringLiteral("35.00"));

        // The text parameter is rounded to four places, 1.23456 to 1.2346, and text that is not a
        // number counts as zero accrued interest instead of failing.
        QCOMPARE(TAcctBondPage::AccruedInterest(QStringLiteral("1.23456")), M("1.2346"));
        QCOMPARE(TAcctBondPage::AccruedInterest(QStringLiteral("abc")), Money());
    }

    // Bonds held: valued at par; the totals row sums only quantity and cost.
    void bondHoldings()
    {
        TTempProgram program;
        auto owned = OpenKind(*m_book, kBond);
        TAcctBondPage *page = As<TAcctBondPage>(owned);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctBondPage;
        QCOMPARE(hold->ColCount(), int(P::bondCount));
        const int r = RowOf(hold, P::bondName, QStringLiteral("国债1401"));
        // The account holds a single bond, so it stands directly under the header and the totals
        // row follows as row 2, which makes three rows in all.
        QCOMPARE(r, 1);
        const QStringList expected{"国债", "10.0000", "1,012.00", "100.00", "3.50", "3年", "2017-03-01"};
        QStringList cells;
        for (int c = P::bondType; c < P::bondCount; ++c)
            cells << hold->Cells(c, r);
        QCOMPARE(cells, expected);
        const int footer = hold->FooterRow();
        QCOMPARE(footer, 2);
        QCOMPARE(hold->RowCount(), 3);
        QCOMPARE(hold->Cells(P::bondName, footer), QStringLiteral("合计："));
        QCOMPARE(hold->Cells(P::bondQty, footer), QStringLiteral("10.0000"));
        QCOMPARE(hold->Cells(P::bondCost, footer), QStringLiteral("1,012.00"));
        // Type, par, rate, term and end date have no meaningful sum, so their cells in the totals
        // row stay blank.
        for (int c : {int(P::bondType), int(P::bondPar), int(P::bondRate), int(P::bondTerm), int(P::bondEnd)})
            QCOMPARE(hold->Cells(c, footer), QString());
        // Par valuation traced: 10 units at a par of 100.00 give 1,000.00. The cost of 1,012.00
        // has no part in it.
        QCOMPARE(VtSummaryText(page->lblholdsum), QStringLiteral("总市值：1,000.00"));
    }

    // The holdings above the register start as tall as their rows (a
    // single bond does not take most of the page), grow with the rows up to
    // what leaves the register its room, and a height the user stored is
    // kept.
    void holdingsStartAtTheirRows_data()
    {
        // A storedPanel of -1 means that no height is stored, so the page has to work out the
        // split itself; a positive value is written to the settings before the page under test
        // opens.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("allObjects");
        QTest::addColumn<int>("storedPanel");
        QTest::newRow("one bond") << int(kBond) << false << -1;
        QTest::newRow("every stock ever held") << int(kSecurity) << true << -1;
        QTest::newRow("stored height kept") << int(kBond) << false << 420;
    }
    void holdingsStartAtTheirRows()
    {
        QFETCH(int, kind);
        QFETCH(bool, allObjects);
        QFETCH(int, storedPanel);
        TTempProgram program;
        auto owned = OpenKind(*m_book, kind);
        TAcctInveHoldPage *page = owned.get();
        // The first page serves only to learn its settings section. It is destroyed before the
        // height is written, so nothing it may store while closing can replace the value. The raw
        // pointer is then set again, because it pointed into the destroyed page.
        if (storedPanel > 0) {
            // As a later session finds it: the height written by the last.
            const QString section = page->HabitSection();
            owned.reset();
            program.Habits()->WriteInteger(section, QStringLiteral("BottomPanelHeight"), storedPanel);
            owned = OpenKind(*m_book, kind);
            page = owned.get();
        }
        page->resize(1180, 760);
        page->show();
        if (allObjects)
            page->RbnShowAllObje->click();
        // Showing the page and switching the filter can post further layout events while earlier
        // ones are handled; several passes let the splitter settle before it is measured.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        VtGrid *hold = page->GridHoldList;
        // Index 0 is the pane with the holdings, index 1 the register's panel below. The check on
        // the total makes sure the splitter has really been given the page's height, since the
        // proportions tested later mean nothing on a collapsed one.
        const QList<int> sizes = page->SplitterHor->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        QVERIFY(total > 600);
        // A stored height must come back exactly, here 420. The checks below do not apply to it,
        // as the holdings then get whatever is left and not the height of their rows.
        if (storedPanel > 0) {
            QVERIFY2(sizes.value(1) == storedPanel,
                     qPrintable(QStringLiteral("split %1/%2, panel at least %3")
                                    .arg(sizes.value(0))
                                    .arg(sizes.value(1))
                                    .arg(page->pnlcommbottom->minimumSizeHint().height())));
            return;
        }
        // Adds up the real height of each row, so the header and the totals row count as well as
        // the holdings.
        int rows = 0;
        for (int r = 0; r < hold->rowCount(); ++r)
            rows += hold->rowHeight(r);
        // Positive when blank space is left under the last row, negative when rows are cut off.
        // With rows of 24 pixels, for example, a spare of 0 to 25 passes and -1 fails.
        const int spare = hold->viewport()->height() - rows;
        // True when the register's panel is already down to 150 pixels, with one pixel of slack.
        // The holdings can then get no more room, and cut-off rows are accepted.
        const bool atMost = sizes.value(1) <= 150 + 1;
        // Every row is shown, with at most a row's room to spare, unless the
        // holdings need more than the page can give them.
        QVERIFY2(atMost || (spare >= 0 && spare <= hold->DefaultRowHeight() + 1),
                 qPrintable(QStringLiteral("spare %1 row %2 split %3/%4")
                                .arg(spare)
                                .arg(hold->DefaultRowHeight())
                                .arg(sizes.value(0))
                                .arg(sizes.value(1))));
        // For a short list the holdings must also stay under a third of the height: of 660 pixels,
        // less than 220. The spare check alone would let pass a case where atMost is true.
        if (hold->RowCount() <= 4)
            QVERIFY2(sizes.value(0) < total / 3, qPrintable(QString::number(sizes.value(0))));
    }

    // A dollar product in the base currency at the dollar's rate; no totals
    // row; the bank's name in "银行机构：".
    void bankHoldings()
    {
        TTempProgram program;
        TRegisterBook book;
        auto owned = OpenKind(book, kBank);
        TAcctBankFinancePage *page = As<TAcctBankFinancePage>(owned);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctBankFinancePage;
        // The header and one product: a totals row would make three.
        QCOMPARE(hold->RowCount(), 2);
        QCOMPARE(hold->Cells(P::bankName, 1), QStringLiteral("稳健美元"));
        QCOMPARE(hold->Cells(P::bankBalance, 1), QStringLiteral("3,500.00")); // 500 at 7.0
        QCOMPARE(page->vclacctinstitution->text(), QStringLiteral("中国银行"));
        bool labelled = false;
        for (QLabel *l : page->findChildren<QLabel *>())
            labelled = labelled || (l->text() == QStringLiteral("银行机构："));
        QVERIFY(labelled);

        // 1000 held at 6.5.
        const int usd = book.book->ObjeID(QStringLiteral("USD"));
        // The rate is changed before the purchase. The 500 already held must be valued at 6.5 as
        // well, not at the 7.0 seen above.
        book.G().CurrencyList()->UpdatePrice(usd, M("6.5"), TDateTime::Encode(2015, 1, 10));
        // Buy() does not fit here: it pays from 工资卡 and sets no currency, while this purchase is
        // paid from 外汇 in dollars.
        std::unique_ptr<TTransact> t = CreateTransact(ttBankBuy, &book.G());
        t->SetTranDate(TDateTime::Encode(2015, 1, 10));
        t->SetAcctIDA(book.Acct("美元理财"));
        t->SetDebitA(M("500"));
        t->SetAcctIDB(book.Acct("外汇"));
        t->SetCreditB(M("500"));
        t->SetCurrIDB(usd);
        t->SetObjeIDA(book.book->ObjeID(QStringLiteral("稳健美元")));
        t->SetQuantity(M("500"));
        t->SetPrice(M("1"));
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        // The trade and the rate went into the book behind the page's back, so the list is read
        // again before it is compared.
        page->ShowHoldList();
        QCOMPARE(hold->RowCount(), 2);
        // A footer row of 0 means that the list has none, row 0 being the header.
        QCOMPARE(hold->FooterRow(), 0);
        // 500 + 500 = 1,000 dollars at 6.5 make the 6,500.00 in the base currency.
        const QStringList expected{"稳健美元", "中国银行", "2014-05-25", "2015-05-25", "6,500.00", "100.00", "4.20"};
        QStringList cells;
        for (int c = P::bankName; c < P::bankCount; ++c)
            cells << hold->Cells(c, 1);
        QCOMPARE(cells, expected);
        // The list is in the base currency, the account in dollars: named.
        QCOMPARE(VtSummaryText(page->lblholdsum), QStringLiteral("总市值：6,500.00（人民币）"));

        // The register: the money side's amount; no linked money account
        // leaves the money-balance column empty.
        VtGrid *grid = page->GridMaster;
        QCOMPARE(grid->ColCount(), int(P::colBankCount));
        const int bought = RowOf(grid, P::colDate, QStringLiteral("2014-05-25"));
        QVERIFY(bought > 0);
        // The register shows the 500.00 dollars as traded, where the holdings list showed the same
        // purchase converted, as 3,500.00.
        QCOMPARE(grid->Cells(P::colBankAmount, bought), QStringLiteral("500.00"));
        QCOMPARE(grid->Cells(P::colBankCash, bought), QString());
        QCOMPARE(grid->Cells(P::colBankGain, bought), QString());
    }

    // The linked money account's balance names its currency where that is
    // not the register's: the dollar product's 外汇 account keeps its
    // balance in the base currency, as the total does.
    void bankCashBalanceNamesItsCurrency()
    {
        TTempProgram program;
        TRegisterBook book;
        // The link must be in place before the page opens, as the balance is read from what the
        // page shows on opening.
        book.Item("美元理财")->SetRelateAcct(book.Acct("外汇"));
        auto owned = OpenKind(book, kBank);
        TAcctBankFinancePage *page = As<TAcctBankFinancePage>(owned);
        // The balance is shown in two places, the line above the register and the account's
        // fields, and both must name the currency.
        QCOMPARE(VtSummaryText(page->lblcashbalance), QStringLiteral("资金余额：2,450.00（人民币）"));
        QCOMPARE(page->vclacctcashacctbalance->text(), QStringLiteral("2,450.00（人民币）"));
        // A register in the money account's own currency names none.
        book.Item("债券")->SetRelateAcct(book.Acct("工资卡"));
        auto bond = OpenKind(book, kBond);
        const QString balance = VtFormatMoney(book.Item("工资卡")->Balance());
        // The expected text is built from the account's own balance and ends there, so an added
        // currency name would fail the comparison.
        QCOMPARE(VtSummaryText(bond->lblcashbalance), QStringLiteral("资金余额：") + balance);
    }

    // A bank account that holds nothing: one blank row, no amount.
    void bankEmpty()
    {
        TTempProgram program;
        TRegisterBook book;
        // OpenKind() knows only the fixture's accounts, so the page is set up by hand: the account
        // is added first, then its ID is handed over as the business tag, and both tags are set
        // before ActivatePage().
        TAcctBasicItem *acct = AcctList(book.G())->Add<TAcctBankItem>();
        acct->SetName(QStringLiteral("空理财"));
        acct->SetCurrID(book.G().Code().SC_BASECURR());
        acct->Add();
        auto page = std::make_unique<TAcctBankFinancePage>();
        page->SetPageTag(ptAcctBankFinancePage);
        page->SetBusinessTag(acct->ID());
        page->ActivatePage();
        VtGrid *hold = page->GridHoldList;
        // With nothing held, one row remains below the header; its cells must all be empty, with
        // no zeros or leftover text.
        QCOMPARE(hold->RowCount(), 2);
        for (int c = 0; c < hold->ColCount(); ++c)
            QCOMPARE(hold->Cells(c, 1), QString());
        QCOMPARE(hold->FooterRow(), 0);
        // No currency name follows the total here, unlike in bankHoldings(), because this account
        // is itself in the base currency.
        QCOMPARE(VtSummaryText(page->lblholdsum), QStringLiteral("总市值：0.00"));
        QCOMPARE(page->vclacctinstitution->text(), QString());
    }

    // 12.3456 held: a quantity shows four places in the list, its total and
    // the register, whatever the kind.
    void templateQuantities_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("gold") << int(kGold) << "12.3456";
        QTest::newRow("other investments") << int(kOther) << "12.3456";
    }
    void templateQuantities()
    {
        QFETCH(int, kind);
        QFETCH(QString, quantity);
        TTempProgram program;
        TRegisterBook book;
        // The gold case uses the 12.3456 units already in the fixture. The other-investment case
        // has to buy that quantity first, in a book of its own.
        QString name = QStringLiteral("黄金9999");
        if (kind == kOther) {
            // Only this one held, at 2 a unit.
            name = QStringLiteral("小店股份");
            const int obje = NewOtherInve(book, "小店股份", "2");
            Buy(book, ttOtherInveBuy, "其它投资", obje, "12.3456", "2", "24.69");
        }
        auto page = OpenKind(book, kind);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctInveHoldPage;
        const int r = RowOf(hold, P::holdName, name);
        QVERIFY(r > 0);
        QCOMPARE(hold->Cells(P::holdQty, r), quantity);
        QVERIFY(!hold->Cells(P::holdBBPrice, r).isEmpty());
        // Compared as money values, not as texts, so a different number of decimals in the two
        // columns does not matter.
        QCOMPARE(ShownMoney(hold->Cells(P::holdBBPrice, r)), ShownMoney(hold->Cells(P::holdAvg, r)));
        const int footer = hold->FooterRow();
        QCOMPARE(footer, hold->RowCount() - 1);
        QCOMPARE(hold->Cells(P::holdName, footer), QStringLiteral("合计："));
        // Checked for gold only: the other-investment account also holds 朋友餐馆, whose units are
        // added into its total.
        if (kind == kGold)
            QCOMPARE(hold->Cells(P::holdQty, footer), QStringLiteral("12.3456"));
        // The register's quantity is the stored number.
        VtGrid *grid = page->GridMaster;
        const int traded = RowOf(grid, P::colObje, name);
        QVERIFY(traded > 0);
        QCOMPARE(grid->Cells(P::colQty, traded), QStringLiteral("12.3456"));
        QCOMPARE(grid->Cells(P::colFee, traded), QString());
        QCOMPARE(grid->Cells(P::colCash, traded), QString());
        QStringList headers;
        for (int c = P::colKind; c < grid->ColCount(); ++c)
            headers << grid->Cells(c, 0);
        QCOMPARE(headers, (QStringList{"交易类型", kind == kGold ? "黄金名称" : "投资产品", "价格", "数量", "费用",
                                       "金额", "资金余额", "盈亏", "备注"}));
    }

    // Income taken off the cost beyond what was paid: securities and gold
    // show the cost below zero, funds and other investments count it as 0;
    // the floating gain is the market value less the cost shown.
    void negativeCost_data()
    {
        // obje is the key the object is looked up by and name is what the list shows, which for
        // securities and funds has the code appended. An empty cost means the cell is blank. Gold
        // traced: -913.60 after 4,000 of income means the cost was 3,086.40 before.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("obje");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cost");
        QTest::newRow("securities") << int(kSecurity) << int(ttSecuBonus) << "600001" << "华夏股份（600001）" << "1500"
                                    << "-497.50";
        QTest::newRow("funds") << int(kFund) << int(ttFundBonus) << "000009" << "现金宝货币（000009）" << "2500" << "";
        QTest::newRow("gold") << int(kGold) << int(ttGoldBonus) << "黄金9999" << "黄金9999" << "4000" << "-913.60";
        QTest::newRow("other investments") << int(kOther) << int(ttOtherInveInex) << "朋友餐馆" << "朋友餐馆" << "6000"
                                           << "";
    }
    void negativeCost()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, obje);
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, cost);
        TTempProgram program;
        TRegisterBook book;
        CostReduction(book, TTranType(type), KindAccount(kind), book.book->ObjeID(obje), qPrintable(amount));
        auto page = OpenKind(book, kind);
        VtGrid *hold = page->GridHoldList;
        using P = TAcctInveHoldPage;
        const int r = RowOf(hold, P::holdName, name);
        QVERIFY(r > 0);
        QCOMPARE(hold->Cells(P::holdCost, r), cost);
        // For gold the gain is the value less -913.60, so 913.60 more than the value. Where the
        // cost cell is blank, the cost counts as 0 and the gain equals the whole market value.
        const Money value = ShownMoney(hold->Cells(P::holdValue, r));
        const Money shown = ShownMoney(cost);
        QCOMPARE(hold->Cells(P::holdFloat, r), VtFormatMoney(value - shown));
    }

    // Linked to 工资卡: the gold register shows its balance after each trade.
    void goldCashColumn()
    {
        TTempProgram program;
        TRegisterBook book;
        book.Item("黄金")->SetRelateAcct(book.Acct("工资卡"));
        auto page = OpenKind(book, kGold);
        VtGrid *grid = page->GridMaster;
        const int r = RowOf(grid, TAcctInveHoldPage::colDate, QStringLiteral("2014-04-15"));
        QVERIFY(r > 0);
        // The grid carries the transaction's ID in a column of its own; together with the date it
        // tells CalcCashBalanceAt() after which trade the balance is wanted.
        const int tranId = grid->Cells(TAcctInveHoldPage::colTranID, r).toInt();
        QCOMPARE(grid->Cells(TAcctInveHoldPage::colCash, r),
                 VtFormatMoney(page->CalcCashBalanceAt(book.Acct("工资卡"), tranId, TDateTime::Encode(2014, 4, 15))));
        // The expected text comes from the page's own calculation, so the comparison shows that
        // the column uses it, not that the figure is right. This check rules out that both sides
        // are merely empty.
        QVERIFY(!grid->Cells(TAcctInveHoldPage::colCash, r).isEmpty());
    }

    // The overview's 市值比例图 of gold, a pie without a legend, names its
    // one holding with amount and share beside the disc.
    void goldShareChartNamesItsHolding()
    {
        TTempProgram program;
        // Replaces the chart's query for the whole program and keeps the one it returns. The
        // substitute ignores the account and always delivers one object worth 3,086.4, so the
        // label does not depend on the fixture's prices.
        const TVtAcctSql previous = SetVtAcctValueCostCompareSql([](int, const TVtSqlStatement &) {
            return TVtSqlStatement{
                QStringLiteral("SELECT '黄金9999' AS ObjeName, 3086.4 AS Cost, 3086.4 AS CurrentValue"), {}};
        });
        // A failing QCOMPARE returns from the test at once, so the old query is put back by a
        // scope guard and not by a last statement. The page is declared later and is therefore
        // destroyed before the query changes back.
        const auto restore = qScopeGuard([&] { SetVtAcctValueCostCompareSql(previous); });
        auto page = OpenKind(*m_book, kGold);
        page->resize(1180, 760);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->SwitchMasterTab(QStringLiteral("BTNTABMASTER"));
        // Gives timers and delayed layout started by the switch to the overview time to run before
        // the chart is read.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QCOMPARE(page->btnacctchartoption->text(), QStringLiteral("市值比例图"));
        QChart *chart = page->chtacct->chart();
        QCOMPARE(chart->series().size(), 1);
        auto *pie = qobject_cast<QPieSeries *>(chart->series().first());
        QVERIFY(pie);
        QCOMPARE(pie->count(), 1);
        // The only slice is the whole pie, hence 100.0%. With no legend, the label is the one
        // place that names the holding, so its visibility is checked as well.
        QCOMPARE(pie->slices().first()->label(), QStringLiteral("黄金9999 3,086.40 (100.0%)"));
        QVERIFY(pie->slices().first()->isLabelVisible());
    }

    // By keyboard alone: Tab reaches the holdings, both filter groups and
    // the entry buttons; with the register following the selected object,
    // an arrow in the holdings changes the object and its transactions.
    void keyboardOnly()
    {
        TTempProgram program;
        TRegisterBook book;
        // A second holding is needed so that the arrow key at the end of the test has another row
        // to move to.
        const int shop = NewOtherInve(book, "小店股份", "2");
        Buy(book, ttOtherInveBuy, "其它投资", shop, "100", "2", "200");
        auto page = OpenKind(book, kOther);
        page->resize(1100, 700);
        page->show();
        page->activateWindow();
        // Without an active window there may be no focus widget, and the key presses below would
        // have no target.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QSet<QWidget *> reached;
        page->GridHoldList->setFocus();
        // Records the focused widget before each Tab. 120 presses are a fixed bound, so the loop
        // ends even if the focus gets stuck, and the checks after it then show what was not
        // reached.
        for (int i = 0; i < 120; ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // One hit per group is enough, because Tab stops at only one button of an exclusive radio
        // group, normally the checked one; the arrow keys reach the others.
        const auto tabbed = [&reached](std::initializer_list<QWidget *> any) {
            return std::any_of(any.begin(), any.end(), [&reached](QWidget *w) { return reached.contains(w); });
        };
        QVERIFY(tabbed({page->GridHoldList}));
        QVERIFY(tabbed({page->RbnShowAllObje, page->RbnShowHoldObje}));
        QVERIFY(tabbed({page->RbnShowHoldTran, page->rbnShowAllTran}));
        QVERIFY(tabbed({page->btnsecubuy}));
        QVERIFY(tabbed({page->GridMaster}));

        // Arrows within a filter group choose the other button.
        page->RbnShowHoldObje->setFocus();
        QTest::keyClick(page->RbnShowHoldObje, Qt::Key_Left);
        QVERIFY(page->RbnShowAllObje->isChecked());
        QVERIFY(!page->HeldObjeOnly());

        VtGrid *hold = page->GridHoldList;
        VtGrid *grid = page->GridMaster;
        hold->setFocus();
        // An object is selected before the filter is turned on, so it is known whose transactions
        // the register must show first.
        hold->SelectRow(RowOf(hold, TAcctInveHoldPage::holdName, QStringLiteral("朋友餐馆")));
        page->RbnShowHoldTran->setFocus();
        QTest::keyClick(page->RbnShowHoldTran, Qt::Key_Space);
        QVERIFY(page->TranOfSelectedObje());
        // The header and one transaction. Both objects have just one, so the row count stays at 2
        // after the arrow key and only the object's name shows that the register followed.
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->Cells(TAcctInveHoldPage::colObje, 1), QStringLiteral("朋友餐馆"));
        hold->setFocus();
        const int other = RowOf(hold, TAcctInveHoldPage::holdName, QStringLiteral("小店股份"));
        // The order of the two objects in the list is not assumed: the key is chosen by where the
        // other one stands. A single press must reach it, so the two rows have to be neighbours.
        QTest::keyClick(hold, other > hold->Row() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(hold->Row(), other);
        QCOMPARE(grid->RowCount(), 2);
        QCOMPARE(grid->Cells(TAcctInveHoldPage::colObje, 1), QStringLiteral("小店股份"));
    }

private:
    // Lives from initTestCase() to cleanupTestCase(); pages opened on it are local to their tests
    // and are gone before it is released.
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestInveHoldKinds)
#include "tst_inveholdkinds.moc"
