// The securities dialogs through the launcher: the fee schedule and a typed
// fee, the sell's amount and sign, the lot dialog's methods and the hand
// choice of lots as the engine then costs them, the gain preview, the
// warrant dialogs and the ordered checks.
#include "VtBookInvariants.h"
#include "VtFixtureBook.h"
#include "VtQuestionDefault.h"
#include "VtEntryTestKit.h"

#include "InveSellLotsFrm.h"
#include "InveSellTransactFrm.h"
#include "SecuBuyTransactFrm.h"
#include "SecuSellTransactFrm.h"
#include "VtAccount.h"
#include "VtGrid.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectSecurity.h"
#include "VtTransactInvest.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace entrytest;

namespace {

// The book: a securities account (type 20) paid from its related money
// account, its own fee schedule for Shanghai A shares (a buy of 10000 costs
// 5.00 commission at the minimum, a sell of 10000 costs 12.34), and one
// security held in two lots: 100 @ 10.00, then 200 @ 12.00.
class SecuBook : public EntryBook
{
public:
    // Builds the world the first two test classes start from. The two accounts come first because
    // the relation needs the money account's ID and the fee row needs the securities account's.
    // The relation is what lets a buy dialog fill in the cash account by itself once 证券户 is
    // picked.
    SecuBook()
    {
        money = Account(14, QStringLiteral("证券资金"));
        secu = Account(20, QStringLiteral("证券户"));
        // The link is set on the object and written by Update. Tests of buys and of exercised
        // warrants leave the cash account alone and rely on it; FillSell picks the cash account
        // itself.
        secu->SetRelateAcctField(money->ID());
        secu->Update();
        auto *item = G()->SecurityList()->Add<TSecurityItem>();
        item->SetName(QStringLiteral("华夏股份"));
        item->SetStandardCode(QStringLiteral("600001"));
        item->SetCurrName(QStringLiteral("人民币"));
        item->SetSecuType(QStringLiteral("沪A股"));
        // Add stores the security before its ID is read on the next line. Trade falls back on that
        // ID when it is given no other security.
        item->Add();
        stock = item->ID();
        names.insert(stock, QStringLiteral("stock"));
        // The rates are percentages. A buy of 10000 at 0.01 comes to 1.00, below the minimum, so 5
        // is charged; a sell of 10000 at 0.1234 comes to 12.34, and a sell of 5000 to 6.17. The
        // row is tied to 证券户 through AcctFeeID and to the security through the type name 沪A股. Its
        // ID 901 is used again by the test that changes the schedule after a record was saved.
        book->ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee (ID,AcctFeeID,ItemName,BuyCommRate,MinBuyComm,SellCommRate)"
                                     " VALUES (901,:a,'沪A股',0.01,5,0.1234)"),
                      QVariantList{secu->ID()});
    }

    // Adds a further security beside the stock, such as a warrant or a share in dollars, and
    // returns its ID for Trade or for comparison with the stored record. The type name decides
    // which fee row can match: the book's own row covers 沪A股.
    int AddSecurity(const QString &name, const QString &code, const QString &type, const QString &currName)
    {
        auto *item = G()->SecurityList()->Add<TSecurityItem>();
        item->SetName(name);
        item->SetStandardCode(code);
        item->SetCurrName(currName);
        item->SetSecuType(type);
        item->Add();
        names.insert(item->ID(), code);
        return item->ID();
    }

    // Writes a trade straight to the ledger, with no dialog, to lay out the history a test starts
    // from. The quantity is passed as a positive number for a sell too. No fee is set: the amount
    // is the whole sum that moves, so a buy of 100 at 20 passed with 2005 costs 2005.
    int Trade(TTranType type, const TDateTime &date, const char *quantity, const char *price, const char *amount,
              int obje = 0)
    {
        std::unique_ptr<TTransact> t = CreateTransact(type);
        // The cast is to a reference, so a type whose class is not a buy or sell of an investment
        // throws here instead of being booked with the wrong sides.
        const bool buy = dynamic_cast<TInveSellBuyTransact &>(*t).SellBuyFlag() == ssbBuy;
        t->SetTranDate(date);
        t->SetAcctIDA(secu->ID());
        t->SetAcctIDB(money->ID());
        t->SetObjeIDA(obje ? obje : stock);
        t->SetQuantity(Amount(quantity));
        t->SetPrice(Amount(price));
        // The same amount goes on both sides, with the direction turned by the kind of trade: a
        // buy debits the securities account and credits the money account, a sell does the
        // reverse.
        if (buy) {
            t->SetDebitA(Amount(amount));
            t->SetCreditB(Amount(amount));
        } else {
            t->SetCreditA(Amount(amount));
            t->SetDebitB(Amount(amount));
        }
        // Add runs inside a transaction. When the rules refuse the trade, the reason is printed as
        // a warning and the method still returns, so look for that warning first when a later
        // comparison of costs or lots fails unexpectedly.
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Trade"), [&] {
            if (!t->Add())
                qWarning("%s", qPrintable(t->RulesErrorMsg()));
        });
        return t->TranID();
    }

    // Leaves 300 units that cost 3400, about 11.33 each. The older lot is also the cheaper one, so
    // the cost of a sell tells which lot it took: 50 units cost 500 from the first and 600 from
    // the second.
    void TwoLots()
    {
        lot1 = Trade(ttSecuBuy, Day(2024, 3, 1), "100", "10", "1000");
        lot2 = Trade(ttSecuBuy, Day(2024, 3, 5), "200", "12", "2400");
    }

    // "lot TranID|sold quantity" of both lots.
    QString LotsSold() const
    {
        // The result holds just the two sold quantities, first lot then second: "100/50" means
        // that lot1 is sold out and 50 units of lot2 are gone.
        return QStringList{QStringLiteral("%1").arg(SoldOf(lot1).ToString()), SoldOf(lot2).ToString()}.join(QLatin1Char('/'));
    }
    // Reads how much of a buy has been taken by sells. The condition Quantity>0 picks the buy's
    // holding line among the lines that the trade wrote.
    Money SoldOf(int lotTran) const
    {
        return NullToCurr(book->SqlOneValue(QStringLiteral("SELECT SoldQuantity FROM TranBill WHERE TranID=:T AND Quantity>0"),
                                            QVariantList{lotTran}));
    }
    // "lot|quantity" of a sell's ObjeCost rows, by lot.
    QStringList CostRows(int sellTran)
    {
        // Rows come out as "lot1|100|5": the lot, the units taken from it and the cost method. In
        // these tests 5 marks a choice by hand and 0 first in, first out. The order is by the
        // lot's TranID, so by when the buys were entered, not by their dates.
        QStringList rows = ledgertest::Rows(
            book, QStringLiteral("SELECT SoldTranID,SoldQuantity,CostType FROM ObjeCost WHERE TranID=:T ORDER BY SoldTranID"),
            QVariantList{sellTran});
        for (QString &row : rows) {
            QStringList f = row.split(QLatin1Char('|'));
            // Whatever is not lot1 is labelled lot2. The labels can therefore be trusted in a book
            // with two lots, and lot1 has to be set before this is called.
            f[0] = f[0].toInt() == lot1 ? QStringLiteral("lot1") : QStringLiteral("lot2");
            // The quantity passes through Money so that its text has one form and can be compared
            // with literals such as "100".
            f[1] = NullToCurr(f[1]).ToString();
            row = f.join(QLatin1Char('|'));
        }
        return rows;
    }
    // A trade's holding line's amount: a buy's cost, a sell's cost taken (negative).
    Money HoldingAmount(int tranId) const
    {
        // A trade also writes a line for the cash side. The account together with ObjeID>0 narrows
        // the query to the line of the security held in 证券户.
        return NullToCurr(book->SqlOneValue(
            QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND AcctID=:A AND ObjeID>0"),
            QVariantList{tranId, secu->ID()}));
    }
    // The cost the engine gave the sell: its holding line's amount.
    Money SellCost(int sellTran) const { return -HoldingAmount(sellTran); }

    // A sell of the stock at 35 that picks by hand (lot TranID, quantity).
    int PickedSell(const TDateTime &date, const char *quantity, const QList<std::pair<int, const char *>> &picks)
    {
        // Stores a hand-picked sell without the dialogs, for tests that need one in the book
        // beforehand. No fee is set, so 60 units bring in 60 x 35 = 2100; taken from the lot at 12
        // they cost 720 and gain 1380. The picks are passed on as given, so the caller makes them
        // add up to the quantity.
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuSell);
        t->SetTranDate(date);
        t->SetAcctIDA(secu->ID());
        t->SetAcctIDB(money->ID());
        t->SetObjeIDA(stock);
        t->SetQuantity(Amount(quantity));
        t->SetPrice(Amount("35"));
        t->SetCreditA(Amount(quantity) * Amount("35"));
        t->SetDebitB(t->CreditA());
        // 5 is the cost method for lots chosen by hand, the same number that CostRows shows as its
        // third field.
        t->SetCParam(5);
        // A pick names the lot by the buy's TranID, but SoldLots wants the ID of the buy's holding
        // line. The query translates one into the other; Count serves here to read a single
        // integer.
        for (const auto &[lotTran, taken] : picks)
            static_cast<TInveSellBuyTransact &>(*t).SoldLots().append(
                {ledgertest::Count(book, QStringLiteral("SELECT ID FROM TranBill WHERE TranID=:T AND Quantity>0"),
                                   QVariantList{lotTran}),
                 Amount(taken)});
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("PickedSell"), [&] {
            if (!t->Add())
                qWarning("%s", qPrintable(t->RulesErrorMsg()));
        });
        return t->TranID();
    }
    // The IDs of a sell's takes: written again, they would change.
    QStringList TakeIDs(int sellTran)
    {
        // Complements CostRows, which would show the same text for takes that were deleted and
        // written anew. Equal lists before and after an edit show that the rows were left alone.
        return ledgertest::Rows(book, QStringLiteral("SELECT ID FROM ObjeCost WHERE TranID=:T ORDER BY ID"), QVariantList{sellTran});
    }

    TAcctBasicItem *money = nullptr;
    TAcctBasicItem *secu = nullptr;
    int stock = 0;
    // The TranIDs of the two buys, 0 until TwoLots or the test itself sets them. Tests that need
    // another order of entry assign them by hand, since SoldOf, CostRows and PickedSell go by
    // these values.
    int lot1 = 0;
    int lot2 = 0;
};

// Plays a script on the lot dialog when the sell dialog opens it; every
// other dialog goes to the runner installed before.
class LotsRunner
{
public:
    using Script = std::function<void(TInveLotsForm &)>;
    // Installs itself on top of the current runner and keeps that one for dialogs of other kinds.
    // It has to be created after the test's DialogRunner, or the sell dialog's script would not be
    // the one it falls back on. The installed function holds this object's address, so the object
    // must stay where it is while it is installed.
    explicit LotsRunner(Script script) : m_script(std::move(script))
    {
        m_previous = SetVtDialogRunner([this](QDialog &dialog) {
            auto *lots = qobject_cast<TInveLotsForm *>(&dialog);
            if (!lots)
                return m_previous(dialog);
            ++runs;
            // Clearing the result first lets the code below tell a dialog that was given one from
            // a dialog that was not: a result still 0 after the script, as when Escape rejects the
            // dialog, is returned as mrCancel.
            dialog.setResult(0);
            lots->show();
            lots->activateWindow();
            // The scripts type with the keyboard and depend on focus, which needs an active
            // window. A timeout is reported as a warning and the script is played all the same.
            if (!QTest::qWaitForWindowActive(lots))
                qWarning("the lot dialog did not become active");
            m_script(*lots);
            const int result = dialog.result() == 0 ? int(mrCancel) : dialog.result();
            lots->hide();
            return result;
        });
    }
    // Puts the former runner back. Runners stack, so they have to go in the reverse order of their
    // creation; local variables do that by themselves, also when a test makes a second pair for a
    // later edit.
    ~LotsRunner() { SetVtDialogRunner(m_previous); }
    // How many times the lot dialog was opened. Tests compare it to prove that the script was
    // played, or that no extra dialog came up.
    int runs = 0;

private:
    Script m_script;
    TVtDialogRunner m_previous;
};

// Makes a transaction that is not stored yet, for ShowTransactDlg to fill; after a save it carries
// the new TranID. Where a test needs an exact day in the form, it types vcltrandate or pins the
// clock and does not lean on the date given here.
std::unique_ptr<TTransact> NewEntry(TTranType type, const TDateTime &date = Day(2024, 3, 10))
{
    std::unique_ptr<TTransact> t = CreateTransact(type);
    t->SetTranDate(date);
    return t;
}

// Returns the text as the user sees it, so an amount is compared in its displayed form: "10005"
// for a total, an empty string for a field with nothing in it.
QString Text(QWidget &form, const char *name)
{
    return Find<QLineEdit>(form, name)->text();
}

// Leaves a field as Tab does.
void Leave(QWidget &form, const char *name)
{
    // Nothing is typed: the field gets the focus and loses it again with its text unchanged. That
    // is how a test shows that merely passing through a field does not recalculate a saved record.
    auto *edit = Find<QLineEdit>(form, name);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
}

void TypeAndLeave(QWidget &form, const char *name, const QString &text)
{
    // The Tab matters as much as the text, because the field has then been left before the test
    // reads a fee or total that the form works out from it.
    TypeInto(form, name, text);
    QTest::keyClick(Find<QWidget>(form, name), Qt::Key_Tab);
}

// Types a quantity into column "卖出" of a lot row (1 = first lot).
void TypeTake(TInveLotsForm &f, int row, const QString &text)
{
    // Rows are counted from 1 as in Cells, where row 0 is the header, while setCurrentCell counts
    // from 0. TypeTake(f, 2, ...) therefore makes cell row 1 current, which is what Cells(colTake,
    // 2) reads.
    f.GridHold->setFocus();
    f.GridHold->setCurrentCell(row - 1, TInveLotsForm::colTake);
    QTest::keyClick(f.GridHold, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    // The editor opened by F2 is a child of the viewport. Visibility is checked because an editor
    // closed a moment ago can still be a child until Qt deletes it.
    for (QLineEdit *e : f.GridHold->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;

    if (!editor) {
        qWarning("no editor in column 卖出");
        return;
    }
    // Selecting the whole text first makes the typed quantity replace what the cell held, so a
    // take can be typed over, as when 150 is followed by 90 in the same row.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the typed text on its next turn.
    QCoreApplication::processEvents();
}

// The "卖出" column of the lot rows.
QStringList Takes(TInveLotsForm &f)
{
    // Leaves out row 0, the header, and the last row of the grid, so two open lots give two
    // entries, in the order the dialog shows them. A lot from which nothing is taken gives an
    // empty string, not zero.
    QStringList takes;
    for (int r = 1; r < f.GridHold->RowCount() - 1; ++r)
        takes << f.GridHold->Cells(TInveLotsForm::colTake, r);
    return takes;
}

// The cash account is not picked, since a buy brings in the one related to 证券户. Price and quantity
// are each left by Tab, so the schedule's fee and the total can be read as soon as this returns.
void FillBuy(TTransactForm &f, const char *quantity, const char *price)
{
    PickFromList(f, "vclacctida", QStringLiteral("证券户"));
    PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
    TypeAndLeave(f, "vclprice", QString::fromLatin1(price));
    TypeAndLeave(f, "vclquantity", QString::fromLatin1(quantity));
}

// Accounts and security come before the figures, so that the fee, the net amount and the gain are
// worked out for the right holding when price and quantity are left. Tests read those fields, or
// open the lot dialog, directly afterwards.
void FillSell(TTransactForm &f, const char *quantity, const char *price)
{
    PickFromList(f, "vclacctida", QStringLiteral("证券户"));
    // A sell keeps the money account it has: it is picked here.
    PickFromList(f, "vclacctidb", QStringLiteral("证券资金"));
    PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
    TypeAndLeave(f, "vclprice", QString::fromLatin1(price));
    TypeAndLeave(f, "vclquantity", QString::fromLatin1(quantity));
}

} // namespace

// The tests share one shape: build a SecuBook, install a script for the dialog, run
// ShowTransactDlg, then load the record again and compare. The script runs while ShowTransactDlg
// is still busy, inside a lambda. A failing QCOMPARE returns just from the function it stands in,
// so scripts mostly collect what they see and leave the comparing to the test body.
class TestSecuDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    // Follows the fee through both of its sources. 1000 at 10 is 10000, for which the schedule
    // gives its minimum of 5 and a total of 10005; typing 6 makes the total 10006 and moves the
    // commission line along with it. The tax line stays empty, as the fee row sets nothing but
    // commission.
    void buyTakesTheScheduleFeeUntilAFeeIsTyped()
    {
        SecuBook b;
        AnsweringMessages messages;
        QStringList seen;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            // The related money account comes with the account.
            seen << Text(f, "vclacctidb");
            PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
            TypeAndLeave(f, "vclprice", QStringLiteral("10"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("1000"));
            seen << Text(f, "vclfee") << Text(f, "vclamounta") << Text(f, "vclcommission") << Text(f, "vcltax");
            TypeAndLeave(f, "vclfee", QStringLiteral("6"));
            seen << Text(f, "vclfee") << Text(f, "vclamounta") << Text(f, "vclcommission");
            // Same currency: no cash-side amount.
            seen << (Find<QWidget>(f, "vclamountb")->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttSecuBuy);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        // The typed fee takes the place of the schedule's lines: the whole fee as commission.
        QCOMPARE(seen, (QStringList{"证券资金", "5", "10005", "5", "", "6", "10006", "6", "hidden"}));
        // A second object is loaded from the database, so the comparisons see what was written and
        // not what the dialog left in the entry.
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuBuy);
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->AcctIDA(), b.secu->ID());
        QCOMPARE(stored->AcctIDB(), b.money->ID());
        QCOMPARE(stored->DebitA(), Amount("10006"));
        QCOMPARE(stored->CreditB(), Amount("10006"));
        QCOMPARE(stored->Quantity(), Amount("1000"));
        QCOMPARE(stored->Price(), Amount("10"));
        QCOMPARE(stored->Fee(), Amount("6"));
        QCOMPARE(stored->ObjeIDA(), b.stock);
        // WParam keeps the six fee lines, one to a line of text. The first is the tax and the
        // second the commission, so a total fee of 6 appears as the second.
        QCOMPARE(stored->WParam().split(QLatin1Char('\n')), (QStringList{"0", "6", "0", "0", "0", "0"}));
    }

    // The total follows every fee the user leaves the fee field with, 0
    // included, and keeps it; the six lines stored add up to the fee stored:
    // a fee typed over the schedule's figure replaces them (the whole fee as
    // commission), lines typed in the fold panel make the fee their sum.
    void typedFeeAndItsLinesAddUp_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        // "field=value", typed and left in this order; a fee line unfolds the panel first.
        QTest::addColumn<QStringList>("typing");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("lines");
        // A buy's holding line: what the shares cost.
        QTest::addColumn<QString>("cost");
        // The rows carry the type as int because the columns are declared so; the test casts it
        // back to TTranType.
        const int buy = int(ttSecuBuy);
        const int sell = int(ttSecuSell);
        QTest::newRow("buy, the schedule's fee") << buy << "1000" << "10" << QStringList{} << "10005" << "5"
                                                 << "0/5/0/0/0/0" << "10005";
        // A fee of 0 is a real answer and differs from an empty field: 100 at 10 stays at 1000,
        // where the schedule would have added its minimum of 5.
        QTest::newRow("buy, fee typed as 0") << buy << "100" << "10" << QStringList{"vclfee=0"} << "1000" << "0"
                                             << "0/0/0/0/0/0" << "1000";
        QTest::newRow("buy, fee typed as 1") << buy << "1000" << "10" << QStringList{"vclfee=1"} << "10001" << "1"
                                             << "0/1/0/0/0/0" << "10001";
        QTest::newRow("buy, lines typed") << buy << "1000" << "10" << QStringList{"vcltax=2", "vclcommission=6"}
                                          << "10008" << "8" << "2/6/0/0/0/0" << "10008";
        // The total typed last wins: the tax of 2 disappears and the whole fee of 3 becomes
        // commission, which gives 0/3/0/0/0/0 and 10003.
        QTest::newRow("buy, lines then a total fee") << buy << "1000" << "10" << QStringList{"vcltax=2", "vclfee=3"}
                                                     << "10003" << "3" << "0/3/0/0/0/0" << "10003";
        QTest::newRow("sell, fee typed as 0") << sell << "100" << "20" << QStringList{"vclfee=0"} << "2000" << "0"
                                              << "0/0/0/0/0/0" << "";
        // 250 at 40 is 10000, so the schedule's fee is 12.34. It is first replaced by 1 and then
        // typed back by hand; the total has to follow both times and end at 10000 - 12.34 =
        // 9987.66.
        QTest::newRow("sell, the schedule's fee typed back")
            << sell << "250" << "40" << QStringList{"vclfee=1", "vclfee=12.34"} << "9987.66" << "12.34"
            << "0/12.34/0/0/0/0" << "";
        // The schedule's 2.468 as its line shows it.
        QTest::newRow("sell, lines typed") << sell << "100" << "20" << QStringList{"vclAccount=1", "vclManage=0.5"}
                                           << "1996.03" << "3.97" << "0/2.47/1/0/0/0.5" << "";
    }
    void typedFeeAndItsLinesAddUp()
    {
        QFETCH(int, type);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QStringList, typing);
        QFETCH(QString, total);
        QFETCH(QString, fee);
        QFETCH(QString, lines);
        QFETCH(QString, cost);
        SecuBook b;
        // The two lots give the sell rows something to sell, up to 250 of the 300 held. For the
        // buy rows they are just earlier lots, and the buy's own holding line is looked up by its
        // TranID.
        b.TwoLots();
        AnsweringMessages messages;
        Money shown;
        DialogRunner runner([&](TTransactForm &f) {
            (type == int(ttSecuSell) ? FillSell : FillBuy)(f, qPrintable(quantity), qPrintable(price));
            for (const QString &step : std::as_const(typing)) {
                const QByteArray field = step.section(QLatin1Char('='), 0, 0).toLatin1();
                // The fee lines sit in the folded panel, while vclfee is outside it. The panel is
                // opened once, before the first line is typed; pressing the button again would
                // fold it.
                if (field != "vclfee" && !f.Expanded())
                    Press(f, "vclexpand");
                TypeAndLeave(f, field.constData(), step.section(QLatin1Char('='), 1));
            }
            // Taken before the save, as a number and not as text, then turned into Money. One
            // expected string can so be compared with the total on the form and with the total in
            // the record.
            shown = Money::FromDouble(Find<TVtCalcEdit>(f, "vclamounta")->Value());
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(TTranType(type));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shown.ToString(), total);
        std::unique_ptr<TTransact> stored = CreateTransact(TTranType(type));
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->Fee().ToString(), fee);
        QCOMPARE(stored->WParam().split(QLatin1Char('\n')).join(QLatin1Char('/')), lines);
        // The total lands on opposite sides: a sell credits the securities account, a buy debits
        // it.
        QCOMPARE((type == int(ttSecuSell) ? stored->CreditA() : stored->DebitA()).ToString(), total);
        if (!cost.isEmpty())
            QCOMPARE(b.HoldingAmount(entry->TranID()).ToString(), cost);
    }

    void editedBuyKeepsItsFeeWhenTabbedThrough()
    {
        SecuBook b;
        AnsweringMessages messages;
        const int id = b.Trade(ttSecuBuy, Day(2024, 3, 1), "1000", "10", "10007");
        // Trade takes no fee, so the fee and its lines are written into the saved record directly,
        // before it is loaded for the edit.
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET Fee=7,WParam=:W WHERE TranID=:T"),
                        QVariantList{QStringLiteral("1\n2\n3\n0\n0\n1"), id});
        // The schedule changes after the record was saved.
        b.book->ExecSql(QStringLiteral("UPDATE InfoSecurityFee SET MinBuyComm=50 WHERE ID=901"));
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuBuy);
        stored->LoadByID(id);
        QString fee;
        DialogRunner runner([&](TTransactForm &f) {
            for (const char *name : {"vclacctida", "vclobjeida", "vclprice", "vclquantity", "vclfee"})
                Leave(f, name);
            // Besides the total, the first and the last fee line are read. "7/1/1" shows that the
            // split was kept, not folded into the commission as it is for a total typed anew.
            fee = Text(f, "vclfee") + QLatin1Char('/') + Text(f, "vcltax") + QLatin1Char('/') + Text(f, "vclManage");
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(fee, QStringLiteral("7/1/1"));
        std::unique_ptr<TTransact> again = CreateTransact(ttSecuBuy);
        again->LoadByID(id);
        QCOMPARE(again->Fee(), Amount("7"));
        QCOMPARE(again->DebitA(), Amount("10007"));
        QCOMPARE(again->WParam().split(QLatin1Char('\n')), (QStringList{"1", "2", "3", "0", "0", "1"}));
    }

    // 500 at 20 is 10000, the fee 12.34 and the net 9987.66, which moves on both sides. The sign
    // lives in the stored quantity: -500 in the record, and 500 in the dialog when the sell is
    // opened again.
    void sellShowsTheNetAmountAndIsStoredNegative()
    {
        SecuBook b;
        AnsweringMessages messages;
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "1000", "10", "10000");
        QStringList seen;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "500", "20");
            seen << Text(f, "vclfee") << Text(f, "vclamounta") << Text(f, "vclcommission");
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(seen, (QStringList{"12.34", "9987.66", "12.34"}));
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->Quantity(), Amount("-500"));
        QCOMPARE(stored->CreditA(), Amount("9987.66"));
        QCOMPARE(stored->DebitB(), Amount("9987.66"));

        QString shown;
        // This runner is stacked on the first one and serves the second dialog. It cancels,
        // because the displayed quantity is all that is wanted.
        DialogRunner edit([&](TTransactForm &f) {
            shown = Text(f, "vclquantity");
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0);
        QCOMPARE(shown, QStringLiteral("500"));
    }

    // A sell of more than the account holds at its date is asked about
    // (history may be entered out of order, but the account cannot sell
    // short); No saves nothing and keeps the dialog, Yes saves it as typed.
    void sellBeyondTheHolding_data()
    {
        QTest::addColumn<QDate>("buyDay");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<bool>("saved");
        const QDate before(2024, 3, 1);
        const QDate after(2024, 3, 20);
        // The question names both figures, the quantity sold and the quantity held on that day, so
        // the expected text depends on the holding being worked out for the sell's own date.
        const QString over = QStringLiteral("卖出数量（150）超过当日持有数量（100），仍要保存吗？");
        // The answer is No although no question is expected. Should one appear after all, the sell
        // would not be saved and the row would fail.
        QTest::newRow("within the holding") << before << "100" << int(mrNo) << "" << true;
        QTest::newRow("150 of 100, answered no") << before << "150" << int(mrNo) << over << false;
        QTest::newRow("150 of 100, answered yes") << before << "150" << int(mrYes) << over << true;
        // The buy of 20 March does not count for a sell of 10 March, so the holding in the
        // question is 0 although 100 units are in the book.
        QTest::newRow("the buy is dated later, answered yes")
            << after << "50" << int(mrYes) << QStringLiteral("卖出数量（50）超过当日持有数量（0），仍要保存吗？") << true;
        QTest::newRow("the buy is dated later, answered no")
            << after << "50" << int(mrNo) << QStringLiteral("卖出数量（50）超过当日持有数量（0），仍要保存吗？") << false;
    }
    void sellBeyondTheHolding()
    {
        QFETCH(QDate, buyDay);
        QFETCH(QString, sold);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, saved);
        // The dialog opens on today: the sell is dated 2024-03-10, between
        // the two days the buy may have.
        TDateTime::PinNow(TDateTime::FromQDate(QDate(2024, 3, 10)));
        // A failing QCOMPARE leaves the test at once. The destructor still runs then and releases
        // the clock, so a later test does not inherit the pinned day.
        struct Unpin
        {
            ~Unpin() { TDateTime::PinNow(std::nullopt); }
        } unpin;
        SecuBook b;
        // The buttons of each question, beside the kit's answers.
        struct TButtonsSeen : AnsweringMessages
        {
            int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int help,
                                      int x, int y, const QString &file) override
            {
                // The buttons are noted first, then the kit's own method answers as usual. That
                // keeps the list of messages and the queue of answers working while the default
                // button can be checked as well.
                buttonSets << buttons;
                return AnsweringMessages::ShowMessageDlgPosHelp(message, type, buttons, help, x, y, file);
            }
            QList<TMsgDlgButtons> buttonSets;
        } messages;
        messages.answers << answer;
        b.Trade(ttSecuBuy, TDateTime::FromQDate(buyDay), "100", "10", "1000");
        bool stillOpen = false;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, qPrintable(sold), "20");
            Press(f, "vclconfirm");
            // After No the dialog has to be still there with its entries; it is then cancelled so
            // that the script ends with the dialog closed. After a save it is already gone.
            stillOpen = f.isVisible();
            if (stillOpen)
                Press(f, "vclcancel");
        });
        auto entry = NewEntry(ttSecuSell);
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), saved);
        QCOMPARE(messages.messages, question.isEmpty() ? QStringList() : QStringList{question});
        // Selling short is the unusual answer: 否 is the default.
        if (!question.isEmpty())
            QCOMPARE(messages.buttonSets.value(0), TMsgDlgButtons(mbYes | mbNo | mbDefaultNo));
        QCOMPARE(stillOpen, !saved);
        // Counts the sells in the book, which holds no other sell in this test. A refused save
        // must leave 0, not merely make ShowTransactDlg return false.
        const int sells = ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranType=:T"),
                                            QVariantList{int(ttSecuSell)});
        QCOMPARE(sells, saved ? 1 : 0);
        if (!saved)
            return;
        // Saved as typed; editing it again weighs the holding without itself.
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->Quantity(), -*Money::Parse(sold));
        // Emptied so that the comparison after the edit sees the edit's own question and not the
        // one from the first save.
        messages.messages.clear();
        DialogRunner edit([&](TTransactForm &f) {
            TypeInto(f, "vclcomment", QStringLiteral("改"));
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        // The same text as at the first save, so 150 is again weighed against 100. Had the stored
        // sell been counted against its own holding, the question would name another quantity
        // held.
        QCOMPARE(messages.messages, question.isEmpty() ? QStringList() : QStringList{question});
    }

    // 250 of 300 units makes the order visible: first in, first out takes 100 and 150, last in,
    // first out 200 and 50. The older lot is also the cheaper, so cheapest first gives the figures
    // of the former and dearest first those of the latter. The average assigns no units to a lot,
    // hence the empty takes. Asking for 400 takes both lots whole and raises no error at this
    // point.
    void costMethodsLayTheLotsOut_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("takes");
        QTest::addColumn<QStringList>("prices");
        QTest::newRow("0 fifo") << "atfifo" << "250" << QStringList{"100.00", "150.00"} << QStringList{"10.0000", "12.0000"};
        QTest::newRow("1 lifo") << "atlifo" << "250" << QStringList{"200.00", "50.00"} << QStringList{"12.0000", "10.0000"};
        QTest::newRow("2 cheapest first") << "atmaxmargin" << "250" << QStringList{"100.00", "150.00"}
                                          << QStringList{"10.0000", "12.0000"};
        QTest::newRow("3 dearest first") << "atminmargin" << "250" << QStringList{"200.00", "50.00"}
                                         << QStringList{"12.0000", "10.0000"};
        QTest::newRow("4 average") << "ataverage" << "250" << QStringList{"", ""} << QStringList{"10.0000", "12.0000"};
        QTest::newRow("more than held") << "atfifo" << "400" << QStringList{"100.00", "200.00"}
                                        << QStringList{"10.0000", "12.0000"};
    }
    void costMethodsLayTheLotsOut()
    {
        QFETCH(QString, method);
        QFETCH(QString, quantity);
        QFETCH(QStringList, takes);
        QFETCH(QStringList, prices);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QStringList seenTakes, seenPrices;
        QString result, title;
        bool buttonShown = false;
        LotsRunner *lotsRunner = nullptr;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, qPrintable(quantity), "20");
            // The button is there because two lots are open; another test covers the holding with
            // a single lot, where it is hidden.
            buttonShown = Find<QWidget>(f, "btnInveLots")->isVisible();
            Press(f, "btnInveLots");
            Press(f, "vclcancel");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            title = f.windowTitle();
            Press(f, qPrintable(method));
            seenTakes = Takes(f);
            // Read after the method was pressed, since the rows are laid out in the order of
            // taking: for last in, first out the lot at 12 comes first. Comparing the prices ties
            // the quantities to the right lots.
            for (int r = 1; r < f.GridHold->RowCount() - 1; ++r)
                seenPrices << f.GridHold->Cells(TInveLotsForm::colPrice, r);
            result = f.lblresult->text();
            Press(f, "atok");
        });
        lotsRunner = &lots;
        auto entry = NewEntry(ttSecuSell);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QVERIFY(buttonShown);
        QCOMPARE(lotsRunner->runs, 1);
        QCOMPARE(title, QStringLiteral("华夏股份"));
        QCOMPARE(seenTakes, takes);
        QCOMPARE(seenPrices, prices);
        if (method == QLatin1String("ataverage")) // (1000 + 2400) / 300
            QVERIFY2(result.startsWith(QStringLiteral("卖出平均成本：11.33")), qPrintable(result));
        // Confirming the lot dialog books nothing by itself. The sell around it was cancelled, so
        // both lots are still untouched.
        QCOMPARE(b.LotsSold(), QStringLiteral("0/0"));
    }

    // A buy taken whole by a break-even sell (no gain line), then edited
    // twice in its dialog: the units stay taken once, and the next sell in
    // the dialog takes the next lot.
    void anEditedTakenBuyIsNotSoldAgain()
    {
        SecuBook b;
        AnsweringMessages messages;
        const int first = b.Trade(ttSecuSell, Day(2024, 3, 10), "100", "10", "1000");
        b.lot1 = b.Trade(ttSecuBuy, Day(2024, 3, 1), "100", "10", "1000");
        QCOMPARE(b.CostRows(first), QStringList{"lot1|100|0"});
        QCOMPARE(ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE TranID=:T AND AcctType=1"
                                                              " AND GainLoss=1"),
                                   QVariantList{first}),
                 0);
        // Two rounds, because the second starts from what the first one wrote. Only the comment
        // changes, so the sold quantity must stay at 100 both times.
        for (const QString &comment : {QStringLiteral("第一次"), QStringLiteral("第二次")}) {
            std::unique_ptr<TTransact> stored = CreateTransact(ttSecuBuy);
            stored->LoadByID(b.lot1);
            DialogRunner runner([&](TTransactForm &f) {
                TypeInto(f, "vclcomment", comment);
                Press(f, "vclconfirm");
            });
            QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
            QCOMPARE(b.SoldOf(b.lot1), Amount("100"));
            QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
        }
        b.lot2 = b.Trade(ttSecuBuy, Day(2024, 3, 5), "200", "12", "2400");
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "50", "20");
            Press(f, "vclconfirm");
        });
        auto second = NewEntry(ttSecuSell, Day(2024, 3, 12));
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *second, nullptr, 0, 0));
        // 150 units sold in all: lot1 whole and 50 of lot2, each unit once.
        QCOMPARE(b.LotsSold(), QStringLiteral("100/50"));
        // 100 units at 10 and 50 at 12 make 1600. If lot1 had been used twice, the second sell
        // would have cost 500 and the sum would be 1500.
        QCOMPARE(b.SellCost(first) + b.SellCost(second->TranID()), Amount("1600"));
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // Runs the same script twice, first with the sell cancelled and then with it saved. The lot
    // dialog's checks come in between: a take larger than the lot and a sum that misses the
    // quantity each keep it open with a balloon, and the right takes let it close.
    void handChoiceIsCheckedAndRecordedOnlyBySave()
    {
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QStringList balloons;
        QString gain;
        // The sell's script reads this by reference, so changing it later reuses both runners for
        // the saving pass.
        bool cancelSell = true;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "250", "20");
            Press(f, "btnInveLots");
            gain = Text(f, "vclproloss");
            Press(f, cancelSell ? "vclcancel" : "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            Press(f, "atselfselect");
            Press(f, "atreset");
            // 150 from a lot of 100 is refused for the lot. 90 fits the lot but is not the 250
            // being sold, so the sum is refused. 100 and 150 satisfy both checks.
            TypeTake(f, 1, QStringLiteral("150"));
            Press(f, "atok");
            balloons << LastBalloonText(f);
            TypeTake(f, 1, QStringLiteral("90"));
            Press(f, "atok");
            balloons << LastBalloonText(f);
            TypeTake(f, 1, QStringLiteral("100"));
            TypeTake(f, 2, QStringLiteral("150"));
            Press(f, "atok");
        });
        // Confirmed, then the sell cancelled: nothing changes.
        auto first = NewEntry(ttSecuSell);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *first, nullptr, 0, 0));
        QCOMPARE(balloons, (QStringList{"卖出数量不能超出可卖数量！", "卖出数量之和应为250"}));
        // The sold quantities and the ObjeCost table are both looked at, since a choice could
        // leave its mark in either.
        QCOMPARE(b.LotsSold(), QStringLiteral("0/0"));
        QCOMPARE(NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT Count(*) FROM ObjeCost"))), 0);
        // 5000 - 6.17 fee - (1000 + 150 x 12)
        QCOMPARE(gain, QStringLiteral("2193.83"));

        cancelSell = false;
        auto sell = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *sell, nullptr, 0, 0));
        QCOMPARE(gain, QStringLiteral("2193.83"));
        QCOMPARE(b.CostRows(sell->TranID()), (QStringList{"lot1|100|5", "lot2|150|5"}));
        QCOMPARE(b.LotsSold(), QStringLiteral("100/150"));
        // 100 at 10 plus 150 at 12 is 2800, the same cost that the preview deducted. First in,
        // first out would give this figure too, so it is the 5 in the rows above that proves the
        // hand choice was stored.
        QCOMPARE(b.SellCost(sell->TranID()), Amount("2800"));
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(sell->TranID());
        QCOMPARE(stored->CParam(), 5);

        // Editing it: its own lots are available again, the one it used up
        // included, and the object stays listed.
        QStringList available;
        QString listed;
        DialogRunner edit([&](TTransactForm &f) {
            // The list is opened for real so that it is filled, then read and closed again. The
            // test wants the stock among its entries while its own sell is being edited.
            auto *objects = Find<TVtListCombo>(f, "vclobjeida");
            objects->DropDown();
            listed = objects->DropList()->Items().join(QLatin1Char(','));
            objects->CloseUp();
            Press(f, "btnInveLots");
            Press(f, "vclcancel");
        });
        LotsRunner editLots([&](TInveLotsForm &f) {
            for (int r = 1; r < f.GridHold->RowCount() - 1; ++r)
                available << f.GridHold->Cells(TInveLotsForm::colAvail, r);
            Press(f, "atcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0);
        QCOMPARE(listed, QStringLiteral("华夏股份"));
        // The ledger has 100 and 150 units sold at this moment. The dialog shows 100 and 200 as
        // available because the sell being edited gives its own takes back first.
        QCOMPARE(available, (QStringList{"100.0000", "200.0000"}));
    }

    // Selling 250 costs 2800. At 20 they bring 5000 less 6.17, a gain; at 5 they bring 1250 less
    // the fee, a loss. Each row starts from a category of the wrong kind and names the code of the
    // system category expected in its place.
    void gainPreviewSwitchesTheCategoryBySign_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("expectedCode");
        QTest::newRow("gain with an expense category") << "20" << kMeals << 110;
        QTest::newRow("loss with an income category") << "5" << kSalary << 142;
    }
    void gainPreviewSwitchesTheCategoryBySign()
    {
        QFETCH(QString, price);
        QFETCH(int, category);
        QFETCH(int, expectedCode);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        int picked = 0;
        DialogRunner runner([&](TTransactForm &f) {
            auto *categories = Find<TVtListCombo>(f, "vclprolosscategory");
            // The fields are filled here and not by FillSell, because the category has to be
            // chosen before price and quantity are known. The change of category then happens when
            // the gain is worked out.
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            PickFromList(f, "vclacctidb", QStringLiteral("证券资金"));
            PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
            PickFromList(f, "vclprolosscategory", b.G()->InexCategoryList()->FindItemID(category)->Name());
            TypeAndLeave(f, "vclprice", price);
            TypeAndLeave(f, "vclquantity", QStringLiteral("250"));
            picked = categories->IntValue();
            Press(f, "vclcancel");
        });
        auto entry = NewEntry(ttSecuSell);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        // The expected value is a code, and InexSysID turns it into the ID that the category has
        // in this book.
        QCOMPARE(picked, b.G()->Code().InexSysID(expectedCode));
    }

    // Here the category is picked after the figures, so it stands. The gain is typed as plain 30,
    // and the expense category makes the stored IParam negative: the dialog shows a size, the
    // record keeps the sign.
    void expenseCategoryStoresANegativeGain()
    {
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "250", "20");
            PickFromList(f, "vclprolosscategory", QStringLiteral("早午晚餐"));
            TypeInto(f, "vclproloss", QStringLiteral("30"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->CategoryID(), kMeals);
        QCOMPARE(stored->IParam() < Money(), true);
    }

    void lotButtonHiddenWithFewerThanTwoOpenLots()
    {
        SecuBook b;
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "100", "10", "1000");
        AnsweringMessages messages;
        // Starts as true, so the test fails if the script was not played at all.
        bool shown = true;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "50", "20");
            shown = Find<QWidget>(f, "btnInveLots")->isVisible();
            Press(f, "vclcancel");
        });
        auto entry = NewEntry(ttSecuSell);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QVERIFY(!shown);
    }

    // The same entry with price 0 is tried as two types: an ordinary sell has to have a price,
    // while a maturity may be saved without one.
    void sellWithoutPriceIsRefusedButMaturitySaves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("saved");
        QTest::newRow("sell") << int(ttSecuSell) << false;
        QTest::newRow("maturity") << int(ttSecuMature) << true;
    }
    void sellWithoutPriceIsRefusedButMaturitySaves()
    {
        QFETCH(int, type);
        QFETCH(bool, saved);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "100", "0");
            Press(f, "vclconfirm");
            // Read in both cases but compared just for the refused one; after a successful save
            // there is no message to expect.
            balloon = LastBalloonText(f);
        });
        auto entry = NewEntry(TTranType(type));
        QCOMPARE(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0), saved);
        if (!saved)
            QCOMPARE(balloon, QStringLiteral("请设置价格"));
    }

    // The warrants are bought first so that the account holds the 1000 units being given up. The
    // script types no price and picks no cash account. The stored record has no second account and
    // zero on both money sides, and the quantity is negative as for a sell.
    void waivedWarrantsHaveNoCashSide()
    {
        SecuBook b;
        AnsweringMessages messages;
        const int warrant = b.AddSecurity(QStringLiteral("华夏权证"), QStringLiteral("580001"), QStringLiteral("沪权证"),
                                          QStringLiteral("人民币"));
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "1000", "1", "1000", warrant);
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            PickFromList(f, "vclobjeida", QStringLiteral("华夏权证"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("1000"));
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttRightNoUse);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        std::unique_ptr<TTransact> stored = CreateTransact(ttRightNoUse);
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->AcctIDB(), 0);
        QCOMPARE(stored->CreditA(), Money());
        QCOMPARE(stored->DebitB(), Money());
        QCOMPARE(stored->Quantity(), Amount("-1000"));
    }

    // The two radio buttons differ in the stored CParam, 0 for 认购 and 1 for 认沽.
    void warrantExercise_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("cparam");
        QTest::newRow("认购") << "rbnbuy" << 0;
        QTest::newRow("认沽") << "rbnsell" << 1;
    }
    void warrantExercise()
    {
        QFETCH(QString, kind);
        QFETCH(int, cparam);
        SecuBook b;
        AnsweringMessages messages;
        const int warrant = b.AddSecurity(QStringLiteral("华夏权证"), QStringLiteral("580001"), QStringLiteral("沪权证"),
                                          QStringLiteral("人民币"));
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "1000", "1", "1000", warrant);
        // The account also holds 1000 units of the stock, more than the 500 that the exercise
        // concerns.
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "1000", "10", "10000");
        QStringList seen;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            Press(f, qPrintable(kind));
            PickFromList(f, "vclRightID", QStringLiteral("华夏权证"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("1000"));
            // The ratio is 0.5 shares for a warrant, so 1000 warrants stand for 500 shares. At a
            // price of 8 with a fee of 10 the amount is 500 x 8 + 10 = 4010.
            TypeAndLeave(f, "vcltraninfo", QStringLiteral("0.5"));
            PickFromList(f, "vclrightObjeID", QStringLiteral("华夏股份"));
            TypeAndLeave(f, "vclprice", QStringLiteral("8"));
            TypeAndLeave(f, "vclfee", QStringLiteral("10"));
            seen << Text(f, "vclbuyquantity") << Text(f, "vclamounta");
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttSecuRight);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(seen, (QStringList{"500", "4010"}));
        // Read from the entry that the dialog filled. The warrant is the first security and the
        // stock the second; the ratio is kept in IParam, and the quantity counts warrants, not
        // shares.
        QCOMPARE(entry->ObjeIDA(), warrant);
        QCOMPARE(entry->ObjeIDB(), b.stock);
        QCOMPARE(entry->IParam(), Amount("0.5"));
        QCOMPARE(entry->CParam(), cparam);
        QCOMPARE(entry->Quantity(), Amount("1000"));
    }

    // The currency check: a buy after its base checks, a dividend in any
    // case (here before its missing money account is reported).
    void securityInAnotherCurrencyIsRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("buy") << int(ttSecuBuy);
        QTest::newRow("dividend") << int(ttSecuBonus);
    }
    void securityInAnotherCurrencyIsRefused()
    {
        QFETCH(int, type);
        SecuBook b;
        AnsweringMessages messages;
        const int dollarStock =
            b.AddSecurity(QStringLiteral("美股"), QStringLiteral("900901"), QStringLiteral("沪B股"), QStringLiteral("美元"));
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            // The dividend gets two faults at once, no money account and the wrong currency. The
            // balloon then shows which check comes first.
            if (type == ttSecuBonus)
                Find<TVtListCombo>(f, "vclacctidb")->ClearValue();
            // A pick left from before the account changed.
            Find<TVtListCombo>(f, "vclobjeida")->AssignValue(dollarStock, QStringLiteral("美股"));
            TypeAndLeave(f, type == ttSecuBonus ? "vclamounta" : "vclprice", QStringLiteral("1"));
            if (type == ttSecuBuy)
                TypeAndLeave(f, "vclquantity", QStringLiteral("100"));
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
        });
        auto entry = NewEntry(TTranType(type));
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(balloon, QStringLiteral("股票账户类型与股票类型不匹配！"));
    }

    // A cash account in several currencies needs to know which one pays. The save is refused by
    // opening the currency list, not by a balloon, so the test looks at whether the list is down.
    void multiCurrencyCashAccountWithoutCurrencyOpensTheList()
    {
        SecuBook b;
        AnsweringMessages messages;
        bool dropped = false;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            PickFromList(f, "vclacctidb", QStringLiteral("外币卡"));
            auto *currency = Find<TVtListCombo>(f, "vclcapitalcurrid");
            QVERIFY(currency->isVisible());
            PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
            TypeAndLeave(f, "vclprice", QStringLiteral("10"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("100"));
            // The field is emptied while it has the focus, after the other entries were made, so
            // the missing currency is what stops the save.
            currency->setFocus();
            currency->ClearValue();
            Press(f, "vclconfirm");
            dropped = currency->Dropped();
            // The open list is closed by hand so that no popup outlives the script.
            currency->CloseUp();
        });
        auto entry = NewEntry(ttSecuBuy);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY(dropped);
    }

    // The same 88 is booked in three ways. As income it is debited to the money account, as an
    // expense it is credited there, and in cost mode it goes to the money account and is credited
    // to the securities account, with no category and CParam 1. The modes are hidden for an
    // expense.
    void dividendModes_data()
    {
        QTest::addColumn<QString>("category"); // empty: the cost mode
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modesShown");
        QTest::addColumn<QString>("stored"); // DebitA|CreditA|DebitB|CreditB|CategoryID|CParam
        QTest::newRow("income") << "工资收入" << "收益金额：" << true << QString("0|0|88|0|%1|0").arg(kSalary);
        QTest::newRow("expense is a charge") << "早午晚餐" << "费用金额：" << false
                                             << QString("0|0|0|88|%1|0").arg(kMeals);
        QTest::newRow("cost mode") << "" << "金额：" << true << "0|88|88|0|0|1";
    }
    void dividendModes()
    {
        QFETCH(QString, category);
        QFETCH(QString, caption);
        QFETCH(bool, modesShown);
        QFETCH(QString, stored);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QString label;
        bool shown = false;
        DialogRunner runner([&](TTransactForm &f) {
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
            if (category.isEmpty())
                Press(f, "rbtcost");
            else
                PickFromList(f, "vclcategory", category);
            TypeInto(f, "vclamounta", QStringLiteral("88"));
            // The caption is found through the form layout that holds the amount field. It changes
            // with the mode, so it is read after the category or the cost button was chosen.
            for (QFormLayout *layout : f.findChildren<QFormLayout *>())
                if (auto *l = qobject_cast<QLabel *>(layout->labelForField(f.vclamounta)))
                    label = l->text();
            shown = Find<QWidget>(f, "rbtcost")->isVisible();
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttSecuBonus);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(label, caption);
        QCOMPARE(shown, modesShown);
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuBonus);
        t->LoadByID(entry->TranID());
        // The six values are joined into one string, so a failure shows the complete booking at a
        // glance and not just the first field that differs.
        QCOMPARE(QStringList({t->DebitA().ToString(), t->CreditA().ToString(), t->DebitB().ToString(),
                              t->CreditB().ToString(), QString::number(t->CategoryID()), QString::number(t->CParam())})
                     .join(QLatin1Char('|')),
                 stored);
    }

    // Keyboard only: Escape leaves the lot dialog, which still takes the
    // method last chosen; Enter confirms. A hand choice short of the sell
    // (400 of 300 held) cannot be confirmed.
    void lotDialogByKeyboard()
    {
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        int round = 0;
        QStringList results;
        QString balloon;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "400", "20");
            Press(f, "btnInveLots");
            results << QString::number(static_cast<TInveSellTransactForm &>(f).CurrentCostType());
            Press(f, "btnInveLots");
            results << QString::number(static_cast<TInveSellTransactForm &>(f).CurrentCostType());
            Press(f, "vclcancel");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            if (round++ == 0) {
                Press(f, "atlifo");
                // Escape gives the sell form a cancelled dialog, yet CurrentCostType afterwards
                // reports 1, the method pressed before.
                QTest::keyClick(f.GridHold, Qt::Key_Escape);
                results << (f.isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
                return;
            }
            // With 400 to sell and 300 held, no choice by hand can add up, so Return brings the
            // balloon and the dialog stays open. The average needs no takes, and with it the same
            // key confirms.
            Press(f, "atselfselect");
            f.GridHold->setFocus();
            QTest::keyClick(f.GridHold, Qt::Key_Return);
            balloon = LastBalloonText(f);
            Press(f, "ataverage");
            f.GridHold->setFocus();
            QTest::keyClick(f.GridHold, Qt::Key_Return);
            results << QString::number(f.result());
        });
        auto entry = NewEntry(ttSecuSell);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(results, (QStringList{"closed", "1", QString::number(int(mrOk)), "4"}));
        QCOMPARE(balloon, QStringLiteral("卖出数量之和应为400"));
    }
    // A saved hand-picked sell opened again: the lot dialog shows the lots it
    // holds and its saved cost and gain; confirmed as shown, the sell keeps
    // its takes and a later hand-picked sell of the same lot keeps its own.
    // Other lots picked leave that later sell its picks too (they still fit
    // at its turn), and nothing is said.
    void savedHandChoiceShownAndKept()
    {
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        const int first = b.PickedSell(Day(2024, 3, 10), "60", {{b.lot2, "60"}});
        const int later = b.PickedSell(Day(2024, 3, 12), "30", {{b.lot2, "30"}});
        QCOMPARE(b.SellCost(first), Amount("720"));
        // Noted before the edits, so it can be shown that confirming without a change does not
        // rewrite the takes of either sell.
        const QStringList firstTakes = b.TakeIDs(first);
        const QStringList laterTakes = b.TakeIDs(later);

        QStringList takes;
        QString result;
        int method = -1;
        // False for the first edit, which confirms what is shown, and true for the second, which
        // moves the 60 units to the first lot.
        bool repick = false;
        DialogRunner runner([&](TTransactForm &f) {
            Press(f, "btnInveLots");
            Press(f, "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            takes = Takes(f);
            result = f.lblresult->text();
            method = f.Methods->checkedId();
            if (repick) {
                Press(f, "atreset");
                TypeTake(f, 1, QStringLiteral("60"));
            }
            Press(f, "atok");
        });
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(first);
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(method, int(TInveLotsForm::kSelfSelect));
        QCOMPARE(takes, (QStringList{QString(), QStringLiteral("60.00")}));
        // The cost and the gain stand in one line of text together with other words, so the two
        // figures are searched for and not compared as a whole.
        QVERIFY2(result.contains(QStringLiteral("720.00")) && result.contains(QStringLiteral("1,380.00")), qPrintable(result));
        QCOMPARE(b.CostRows(first), QStringList{QStringLiteral("lot2|60|5")});
        QCOMPARE(b.TakeIDs(first), firstTakes);
        QCOMPARE(b.CostRows(later), QStringList{QStringLiteral("lot2|30|5")});
        QCOMPARE(b.TakeIDs(later), laterTakes);
        QCOMPARE(b.SellCost(later), Amount("360"));
        QCOMPARE(messages.messages, QStringList());

        // Picked from the other lot: the later sell keeps its picks.
        repick = true;
        // Loaded afresh, so the second edit starts from what is in the book and not from what the
        // first dialog left in the object.
        stored->LoadByID(first);
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(b.CostRows(first), QStringList{QStringLiteral("lot1|60|5")});
        QCOMPARE(b.SellCost(first), Amount("600"));
        QCOMPARE(b.CostRows(later), QStringList{QStringLiteral("lot2|30|5")});
        QCOMPARE(b.TakeIDs(later), laterTakes);
        QCOMPARE(b.SellCost(later), Amount("360"));
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // A buy moved in its dialog past the sell that took from it leaves that
    // sell with nothing held on its day: the dialog asks first. "否" keeps
    // everything as it was; "是" saves, the holding is matched again and the
    // hand-picked sell after it keeps its picks of the moved lot, which is
    // still bought before it: nothing more is said.
    void buyMovedPastItsSellAsks()
    {
        SecuBook b;
        AnsweringMessages messages;
        b.lot1 = b.Trade(ttSecuBuy, Day(2024, 3, 1), "100", "10", "1000");
        const int early = b.Trade(ttSecuSell, Day(2024, 3, 3), "50", "11", "550");
        b.lot2 = b.Trade(ttSecuBuy, Day(2024, 3, 5), "200", "12", "2400");
        const int picked = b.PickedSell(Day(2024, 3, 10), "40", {{b.lot1, "40"}});
        QCOMPARE(b.CostRows(early), QStringList{QStringLiteral("lot1|50|0")});
        DialogRunner runner([&](TTransactForm &f) {
            TypeInto(f, "vcltrandate", QStringLiteral("20240308"));
            Press(f, "vclconfirm");
            // No leaves the dialog open and it has to be cancelled; Yes has already closed it. One
            // script serves both passes.
            if (f.isVisible())
                Press(f, "vclcancel");
        });
        // The day in the question is that of the sell which falls short, 3 March, not that of the
        // buy being edited.
        const QString question = QStringLiteral("2024-03-03的卖出数量（50）超过当日持有数量（0），仍要保存吗？");
        messages.answers = {int(mrNo)};
        std::unique_ptr<TTransact> buy = CreateTransact(ttSecuBuy);
        buy->LoadByID(b.lot1);
        QVERIFY(!ShowTransactDlg(tstNone, asUpdate, *buy, nullptr, 0, 0));
        QCOMPARE(messages.messages, QStringList{question});
        QCOMPARE(b.CostRows(early), QStringList{QStringLiteral("lot1|50|0")});
        QCOMPARE(b.CostRows(picked), QStringList{QStringLiteral("lot1|40|5")});
        QCOMPARE(ledgertest::Rows(b.book, QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord WHERE TranID=:T"),
                                  QVariantList{b.lot1}),
                 QStringList{QStringLiteral("2024-03-01")});

        messages.messages.clear();
        messages.answers = {int(mrYes)};
        // The refused edit may have left the new date in the object. Loading again makes the
        // second pass begin from the stored 1 March.
        buy->LoadByID(b.lot1);
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *buy, nullptr, 0, 0));
        QCOMPARE(messages.messages, QStringList{question});
        // The early sell remains in the book but takes nothing, so it has no cost rows and a cost
        // of zero. The picked sell still costs 40 x 10 = 400.
        QCOMPARE(b.CostRows(early), QStringList());
        QCOMPARE(b.SellCost(early), Money());
        QCOMPARE(b.CostRows(picked), QStringList{QStringLiteral("lot1|40|5")});
        QCOMPARE(b.SellCost(picked), Amount("400"));
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // "保存并继续" after a sell with a hand choice of lots: the next sell
    // starts with the first-in-first-out method and takes nothing by hand.
    void nextEntryDropsTheHandChoice()
    {
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QString quantityAfter;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "50", "20");
            Press(f, "btnInveLots");
            Press(f, "vclcontinueadd");
            quantityAfter = Text(f, "vclquantity");
            TypeAndLeave(f, "vclquantity", QStringLiteral("10"));
            Press(f, "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            Press(f, "atselfselect");
            Press(f, "atreset");
            TypeTake(f, 2, QStringLiteral("50"));
            Press(f, "atok");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(quantityAfter, QString());
        // One entry object serves both records; after the dialog it holds the ID of the last one
        // saved.
        const int second = entry->TranID();
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(second);
        QCOMPARE(stored->CParam(), 0);
        QCOMPARE(b.CostRows(second), QStringList{QStringLiteral("lot1|10|0")});
    }

    // A sell entered after later sells of the same holding: the lot dialog
    // and the gain preview see the holding as it stands at the sell's own
    // day (what the later sell took is open to it), so the gain stored is
    // the proceeds less the cost the ledger matches, and the later sell
    // moves to the next lot.
    void backDatedSellGainFromItsOwnDay()
    {
        SecuBook b;
        AnsweringMessages messages;
        b.lot1 = b.Trade(ttSecuBuy, Day(2013, 4, 2), "100", "20", "2005");
        b.Trade(ttSecuSell, Day(2013, 6, 30), "50", "25", "1247");
        b.lot2 = b.Trade(ttSecuBuy, Day(2013, 5, 10), "100", "30", "3005");
        const int august = b.Trade(ttSecuSell, Day(2013, 8, 1), "50", "25", "1247");
        QCOMPARE(b.CostRows(august), QStringList{QStringLiteral("lot1|50|0")});
        QStringList available;
        QStringList takes;
        QString result;
        QString shown;
        bool gainMode = false;
        DialogRunner runner([&](TTransactForm &f) {
            // The date is typed first, so that the holding offered and the gain shown belong to 1
            // July when the rest is filled in.
            TypeInto(f, "vcltrandate", QStringLiteral("20130701"));
            FillSell(f, "50", "25");
            TypeAndLeave(f, "vclfee", QStringLiteral("3"));
            Press(f, "btnInveLots");
            shown = Text(f, "vclproloss");
            gainMode = Find<QRadioButton>(f, "btngain")->isChecked();
            Press(f, "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            for (int r = 1; r < f.GridHold->RowCount() - 1; ++r)
                available << f.GridHold->Cells(TInveLotsForm::colAvail, r);
            takes = Takes(f);
            result = f.lblresult->text();
            Press(f, "atok");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(available, (QStringList{"50.0000", "100.0000"}));
        QCOMPARE(takes, (QStringList{"50.00", QString()}));
        QVERIFY2(result.contains(QStringLiteral("1,002.50")) && result.contains(QStringLiteral("244.50")), qPrintable(result));
        QCOMPARE(shown, QStringLiteral("244.5"));
        QVERIFY(gainMode);
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(entry->TranID());
        QCOMPARE(b.SellCost(entry->TranID()), Amount("1002.5"));
        QCOMPARE(stored->IParam(), Amount("244.5"));
        QCOMPARE(stored->IParam() + b.SellCost(entry->TranID()), Amount("1247"));
        // The gain must also reach the ledger, as a credit of 244.5 on the line of the system
        // category with code 110.
        QCOMPARE(ledgertest::Rows(b.book, QStringLiteral("SELECT AcctID,Debit,Credit FROM TranBill WHERE TranID=:T"
                                                         " AND GainLoss=1 AND AcctType=1"),
                                  QVariantList{entry->TranID()}),
                 QStringList{QStringLiteral("%1|0|244.5").arg(b.G()->Code().InexSysID(110))});
        QCOMPARE(b.CostRows(entry->TranID()), QStringList{QStringLiteral("lot1|50|0")});
        // The new sell uses up the first lot, so the August sell moves on to the second. Its cost
        // changes from 1002.50 to 50 x 30.05 = 1502.50 although nobody opened it.
        QCOMPARE(b.CostRows(august), QStringList{QStringLiteral("lot2|50|0")});
        QCOMPARE(b.SellCost(august), Amount("1502.5"));
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // A stored hand-picked sell given another quantity is not saved with its
    // old picks: the save points at "选择卖出批次" (focused, so Space opens
    // it), and a new choice saves.
    void pickedSellWithAnotherQuantityPicksAgain_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("fewer") << "20";
        QTest::newRow("more") << "60";
    }
    // The stored sell picked 40 units of the first lot. With 20 or 60 in the quantity field those
    // picks no longer add up; the first save has to be refused, and the second has to succeed once
    // the lots are chosen again.
    void pickedSellWithAnotherQuantityPicksAgain()
    {
        QFETCH(QString, quantity);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        const int picked = b.PickedSell(Day(2024, 3, 10), "40", {{b.lot1, "40"}});
        QString balloon;
        bool focused = false;
        QStringList heldMeanwhile;
        QString gainMeanwhile;
        DialogRunner runner([&](TTransactForm &f) {
            TypeAndLeave(f, "vclquantity", quantity);
            // No gain is worked from picks that no longer fit.
            gainMeanwhile = Text(f, "vclproloss");
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            auto *lotsButton = Find<QPushButton>(f, "btnInveLots");
            // Both conditions count: the focus must sit on the lot button, and the button must be
            // visible, or the Space that follows would open nothing.
            focused = f.focusWidget() == lotsButton && lotsButton->isVisible();
            // Read while the dialog is still open, between the refused save and the new choice.
            // The book must still show the old 40 units.
            heldMeanwhile = b.CostRows(picked);
            QTest::keyClick(lotsButton, Qt::Key_Space);
            Press(f, "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            // The button for choosing by hand is not pressed here, because the stored sell already
            // opens in that mode. The old takes are cleared before the new quantity is typed.
            Press(f, "atreset");
            TypeTake(f, 1, quantity);
            Press(f, "atok");
        });
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(picked);
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(balloon, QStringLiteral("卖出数量之和应为") + quantity);
        QVERIFY(focused);
        QCOMPARE(gainMeanwhile, QString());
        QCOMPARE(heldMeanwhile, QStringList{QStringLiteral("lot1|40|5")});
        QCOMPARE(lots.runs, 1);
        stored->LoadByID(picked);
        QCOMPARE(stored->Quantity(), -Amount(qPrintable(quantity)));
        QCOMPARE(b.CostRows(picked), QStringList{QStringLiteral("lot1|") + quantity + QStringLiteral("|5")});
        QCOMPARE(b.SellCost(picked), Amount(qPrintable(quantity)) * Amount("10"));
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // A new sell whose lots were picked by hand, then given another quantity:
    // the choice is not dropped unseen. No gain is shown from it, and the
    // save is refused as for a stored sell, pointing at "选择卖出批次";
    // nothing is stored until the lots are picked again.
    void newPickedSellWithAnotherQuantityPicksAgain_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("feeFirst"); // the fee typed before the new quantity
        QTest::newRow("fewer") << "20" << false;
        QTest::newRow("fewer, the fee typed first") << "30" << true;
        QTest::newRow("more") << "60" << false;
    }
    // A choice of 40 units is confirmed first, and the change of quantity comes later in the same
    // dialog. The book holds no sell yet, so a count of 0 after the refused save proves that
    // nothing was written.
    void newPickedSellWithAnotherQuantityPicksAgain()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, feeFirst);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QString gainPicked;
        QString gainMeanwhile;
        QString balloon;
        bool focused = false;
        int sellsMeanwhile = -1;
        int pass = 0;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "40", "20");
            Press(f, "btnInveLots");
            gainPicked = Text(f, "vclproloss");
            // The fee is left either before or after the quantity. Both fields make the form work
            // its figures out again, and in neither order may a gain from the outdated picks show
            // up.
            if (feeFirst)
                TypeAndLeave(f, "vclfee", QStringLiteral("3"));
            TypeAndLeave(f, "vclquantity", quantity);
            if (!feeFirst)
                TypeAndLeave(f, "vclfee", QStringLiteral("3"));
            gainMeanwhile = Text(f, "vclproloss");
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            auto *lotsButton = Find<QPushButton>(f, "btnInveLots");
            focused = f.focusWidget() == lotsButton && lotsButton->isVisible();
            sellsMeanwhile = ledgertest::Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranType=:T"),
                                               QVariantList{int(ttSecuSell)});
            QTest::keyClick(lotsButton, Qt::Key_Space);
            Press(f, "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            // First the choice of 40 on the second lot, then the new quantity.
            Press(f, "atselfselect");
            Press(f, "atreset");
            // The counter separates the two openings: the first picks the original 40, the second
            // the quantity now in the form. Taking from the second lot makes the result differ
            // from first in, first out, which would use the first.
            TypeTake(f, 2, pass++ == 0 ? QStringLiteral("40") : quantity);
            Press(f, "atok");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY2(!gainPicked.isEmpty(), "no gain from the confirmed choice");
        QCOMPARE(gainMeanwhile, QString());
        QCOMPARE(balloon, QStringLiteral("卖出数量之和应为") + quantity);
        QVERIFY(focused);
        QCOMPARE(sellsMeanwhile, 0);
        QCOMPARE(lots.runs, 2);
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->CParam(), 5);
        QCOMPARE(stored->Quantity(), -Amount(qPrintable(quantity)));
        QCOMPARE(b.CostRows(entry->TranID()), QStringList{QStringLiteral("lot2|") + quantity + QStringLiteral("|5")});
        // The picks are from the lot at 12, so 20 units cost 240; taken from the first lot they
        // would cost 200.
        const Money cost = Amount(qPrintable(quantity)) * Amount("12");
        QCOMPARE(b.SellCost(entry->TranID()), cost);
        // The gain is the money booked less the cost.
        QCOMPARE(stored->IParam(), stored->CreditA() - cost);
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // An earlier sell edited in its dialog under a later hand-picked sell:
    // a new price leaves the later sell's picks (they still fit at its turn)
    // and says nothing; a larger quantity takes what the later sell picked,
    // so that one is matched like FIFO and named.
    void earlierSellEditedUnderAPickedSell_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<bool>("named");
        QTest::newRow("price: the picks fit") << "vclprice" << "21" << QStringList{"lot1|40|5"} << false;
        QTest::newRow("quantity: they do not") << "vclquantity" << "80" << QStringList{"lot1|20|0", "lot2|20|0"} << true;
    }
    // The earlier sell leaves 50 units of the first lot, and the picked one takes 40 of them. A
    // new price moves no units. A quantity of 80 leaves just 20, so the picks cannot hold: the
    // sell then takes 20 at 10 and 20 at 12, which makes 440 in place of 400, and its method
    // changes from 5 to 0.
    void earlierSellEditedUnderAPickedSell()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QStringList, later);
        QFETCH(bool, named);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        const int earlier = b.Trade(ttSecuSell, Day(2024, 3, 8), "50", "20", "998");
        const int picked = b.PickedSell(Day(2024, 3, 10), "40", {{b.lot1, "40"}});
        QCOMPARE(b.CostRows(earlier), QStringList{QStringLiteral("lot1|50|0")});
        // The row IDs noted here show in the price case that the takes were kept as they were, not
        // removed and written again with the same values.
        const QStringList takes = b.TakeIDs(picked);
        DialogRunner runner([&](TTransactForm &f) {
            TypeAndLeave(f, qPrintable(field), value);
            Press(f, "vclconfirm");
        });
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(earlier);
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(b.CostRows(picked), later);
        if (named) {
            QCOMPARE(messages.messages.size(), 1);
            // The beginning with the date and the end with the quantity are compared; the part in
            // between is left open.
            QVERIFY2(messages.messages.first().startsWith(QStringLiteral("手选批次的卖出已改按先进先出计算成本：2024-03-10 "))
                         && messages.messages.first().endsWith(QStringLiteral(" 40。")),
                     qPrintable(messages.messages.first()));
            QCOMPARE(b.SellCost(picked), Amount("440"));
        } else {
            QCOMPARE(messages.messages, QStringList());
            QCOMPARE(b.TakeIDs(picked), takes);
            QCOMPARE(b.SellCost(picked), Amount("400"));
        }
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // Sells of odd sizes at prices with three decimals that sell a holding
    // off: each gain is the money the sell booked (its amount, in cents)
    // less its cost, so the gains add up to what came in less what went out,
    // and the holding keeps no cost.
    void gainsAddUpToTheMoneyOfASoldOffHolding()
    {
        SecuBook b;
        AnsweringMessages messages;
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "700", "10", "7000");
        b.Trade(ttSecuBuy, Day(2024, 3, 2), "300", "11.5", "3450.33");
        const QList<std::pair<const char *, const char *>> sells{
            {"137", "12.345"}, {"211", "12.871"}, {"89", "13.003"}, {"263", "11.997"}, {"300", "12.449"}};
        for (const auto &[quantity, price] : sells) {
            DialogRunner runner([&](TTransactForm &f) {
                FillSell(f, quantity, price);
                Press(f, "vclconfirm");
            });
            auto entry = NewEntry(ttSecuSell, Day(2024, 3, 20));
            QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
            std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
            stored->LoadByID(entry->TranID());
            // Money keeps four decimals in its raw integer. Dividing by 100 and multiplying again
            // cuts off the last two, so the comparison holds just for an amount in whole cents.
            QCOMPARE(stored->CreditA(), Money::FromRaw(stored->CreditA().Raw() / 100 * 100)); // in cents
            QCOMPARE(stored->IParam(), stored->CreditA() - b.SellCost(entry->TranID()));
        }
        const Money gains = NullToCurr(b.book->SqlOneValue(
            QStringLiteral("SELECT SUM(IParam) FROM TranRecord WHERE TranType=:T"), QVariantList{int(ttSecuSell)}));
        // In the money account debits are what the sells brought in and credits what the buys took
        // out. With the holding sold off, this difference has to equal the sum of the gains.
        const Money in = NullToCurr(b.book->SqlOneValue(
            QStringLiteral("SELECT SUM(Debit)-SUM(Credit) FROM TranBill WHERE AcctID=:A"), QVariantList{b.money->ID()}));
        QCOMPARE(gains, in);
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Amount) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
                                                QVariantList{b.secu->ID(), b.stock})),
                 Money());
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }

    // A sell by the moving average: the lot dialog, the preview and the
    // ledger cost it alike, so the gain stored and the cost add up to the
    // proceeds to the last decimal (7 000 over 300 units: 50 cost
    // 1 166.6667, never 50 x 23.3333).
    void averageGainAndCostAddUpToTheProceeds()
    {
        SecuBook b;
        AnsweringMessages messages;
        b.Trade(ttSecuBuy, Day(2024, 3, 1), "100", "10", "1000");
        b.Trade(ttSecuBuy, Day(2024, 3, 2), "100", "40", "4000");
        b.Trade(ttSecuBuy, Day(2024, 3, 3), "100", "20", "2000");
        QString result;
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            FillSell(f, "50", "30");
            TypeAndLeave(f, "vclfee", QStringLiteral("3"));
            Press(f, "btnInveLots");
            shown = Text(f, "vclproloss");
            Press(f, "vclconfirm");
        });
        LotsRunner lots([&](TInveLotsForm &f) {
            Press(f, "ataverage");
            result = f.lblresult->text();
            Press(f, "atok");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QVERIFY2(result.contains(QStringLiteral("23.3333")) && result.contains(QStringLiteral("1,166.67"))
                     && result.contains(QStringLiteral("330.33")),
                 qPrintable(result));
        QCOMPARE(shown, QStringLiteral("330.33"));
        std::unique_ptr<TTransact> stored = CreateTransact(ttSecuSell);
        stored->LoadByID(entry->TranID());
        QCOMPARE(b.SellCost(entry->TranID()), Amount("1166.6667"));
        QCOMPARE(stored->IParam(), Amount("330.3333"));
        QCOMPARE(stored->IParam() + b.SellCost(entry->TranID()), Amount("1497"));

        // Saved again unchanged, the gain stays to the last decimal.
        DialogRunner unchanged([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        stored->LoadByID(entry->TranID());
        QCOMPARE(stored->IParam(), Amount("330.3333"));
    }

    // A sell entered after a hand-picked sell of the same day comes after it
    // and adds no lot: the picked sell keeps its takes, and nothing is said.
    // A buy of that day is a candidate of both: the holding is matched again,
    // and the picked sell keeps its picks, which still fit.
    void sameDaySellLeavesAPickedSellAlone()
    {
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        const int picked = b.PickedSell(Day(2024, 3, 10), "40", {{b.lot2, "40"}});
        // The same IDs after the new sell show that the picked sell was not matched again. After
        // the buy just the content of the rows is compared, since that does match the holding
        // again.
        const QStringList takes = b.TakeIDs(picked);
        DialogRunner sell([&](TTransactForm &f) {
            TypeInto(f, "vcltrandate", QStringLiteral("20240310"));
            FillSell(f, "30", "20");
            Press(f, "vclconfirm");
        });
        auto entry = NewEntry(ttSecuSell);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(b.CostRows(picked), QStringList{QStringLiteral("lot2|40|5")});
        QCOMPARE(b.TakeIDs(picked), takes);
        QCOMPARE(b.CostRows(entry->TranID()), QStringList{QStringLiteral("lot1|30|0")});
        QCOMPARE(messages.messages, QStringList());

        DialogRunner buy([&](TTransactForm &f) {
            TypeInto(f, "vcltrandate", QStringLiteral("20240310"));
            PickFromList(f, "vclacctida", QStringLiteral("证券户"));
            PickFromList(f, "vclobjeida", QStringLiteral("华夏股份"));
            TypeAndLeave(f, "vclprice", QStringLiteral("11"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("10"));
            Press(f, "vclconfirm");
        });
        auto lot = NewEntry(ttSecuBuy);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *lot, nullptr, 0, 0));
        QCOMPARE(b.CostRows(picked), QStringList{QStringLiteral("lot2|40|5")});
        QCOMPARE(b.CostRows(entry->TranID()), QStringList{QStringLiteral("lot1|30|0")});
        QCOMPARE(messages.messages, QStringList());
        QCOMPARE(vttest::BookInvariantFaults(*b.G()), QStringList());
    }
};

VT_TEST_CLASS(TestSecuDialogs)

// The trade dialogs on a 1024 x 600 screen (a netbook).
class TestSecuSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        // The checks below measure against the screen, so a screen of another size is reported
        // here and not as a misplaced button later.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 600));
    }

    // Unfolded, a trade dialog keeps its buttons on the screen: it is moved
    // up, and where it is higher than the screen (the sell with its gain
    // rows, the buy in the users' fonts) its body scrolls above them; every fee line is reached by the
    // keyboard; folded again, it is whole on the screen.
    void unfoldedTradeKeepsItsButtonsOnTheScreen_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("卖出证券") << int(ttSecuSell) << true;
        // in the users' fonts (zh_CN) the unfolded buy is higher than 600 too
        QTest::newRow("买入证券") << int(ttSecuBuy) << true;
    }
    // Folds out the fee lines and folds them back, measuring the window at each stage. Misplaced
    // parts are collected by name with the stage they belong to, so one run reports all of them.
    void unfoldedTradeKeepsItsButtonsOnTheScreen()
    {
        QFETCH(int, type);
        QFETCH(bool, scrolls);
        SecuBook b;
        b.TwoLots();
        AnsweringMessages messages;
        QStringList misplaced;
        bool scrolled = false;
        bool lastLineShown = false;
        DialogRunner runner([&](TTransactForm &f) {
            if (type == int(ttSecuSell))
                FillSell(f, "50", "20");
            else
                FillBuy(f, "1000", "10");
            const QRect screen = f.screen()->availableGeometry();
            const auto check = [&](const QString &when) {
                // Moving and resizing the window goes through the event loop, so pending events
                // are handled before positions are read.
                QApplication::processEvents();
                if (!screen.contains(f.frameGeometry()))
                    misplaced << when + QStringLiteral(": the frame");
                for (const char *name : {"vclconfirm", "vclcontinueadd", "vclcancel"}) {
                    auto *button = Find<QWidget>(f, name);
                    // A button's position is relative to its parent, so it is turned into screen
                    // coordinates before it is compared with the screen.
                    if (!screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                        misplaced << when + QStringLiteral(": ") + QLatin1String(name);
                }
            };
            check(QStringLiteral("folded"));
            Press(f, "vclexpand");
            check(QStringLiteral("unfolded"));
            // The scroll area is looked up by its object name while the dialog is unfolded; its
            // presence is taken as the sign that the body scrolls.
            scrolled = f.findChild<QScrollArea *>(QStringLiteral("TitleBarScroll")) != nullptr;
            auto *settle = Find<QWidget>(f, "vclSettle");
            settle->setFocus();
            QTest::keyClick(settle, Qt::Key_Tab);
            QApplication::processEvents();
            auto *last = Find<QWidget>(f, "vclManage");
            // Having the focus is not enough, as a field scrolled out of sight can have it too. A
            // visible region that is not empty shows that the line was brought into view.
            lastLineShown = last->hasFocus() && !last->visibleRegion().isEmpty();
            Press(f, "vclexpand");
            check(QStringLiteral("folded again"));
            Press(f, "vclcancel");
        });
        auto entry = NewEntry(TTranType(type));
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        // The dialog is cancelled and its result not looked at, so this makes sure the script was
        // played once.
        QCOMPARE(runner.runs, 1);
        QCOMPARE(misplaced, QStringList());
        QCOMPARE(scrolled, scrolls);
        QVERIFY(lastLineShown);
    }
};
VT_TEST_CLASS_ON_SCREEN(TestSecuSmallScreen, 1024, 600)

namespace {

// Plays "field=value" steps on a dialog: a list picker gets the row of that
// name, any other field the text typed and left (a fee line unfolds the
// panel first); "lots=row:quantity:ok|cancel" opens 选择卖出批次, where
// PlayLots takes that quantity of the lot row by hand (自选) and presses 确定
// or 取消.
class EntrySteps
{
public:
    // Chooses the way of entry by the kind of control found, so a step needs nothing but a field's
    // name and a value. The steps are played in the order given, and the order counts: accounts
    // before securities, figures before lots.
    void Play(TTransactForm &f, const QStringList &steps)
    {
        for (const QString &step : steps) {
            const QByteArray field = step.section(QLatin1Char('='), 0, 0).toLatin1();
            const QString value = step.section(QLatin1Char('='), 1);
            if (field == "lots") {
                // The plan has to be kept before the button is pressed. The press opens the lot
                // dialog, and PlayLots runs inside it, reached through the test's LotsRunner,
                // before Press returns.
                m_plan = value.split(QLatin1Char(':'));
                Press(f, "btnInveLots");
            } else if (f.findChild<TVtListCombo *>(QString::fromLatin1(field))) {
                PickFromList(f, field.constData(), value);
            } else {
                // A field that is hidden within the form while the panel is folded is taken to be
                // a fee line, so the panel is opened. With the panel already open nothing is
                // pressed, as that would fold it.
                if (!Find<QWidget>(f, field.constData())->isVisibleTo(&f) && !f.Expanded())
                    Press(f, "vclexpand");
                TypeAndLeave(f, field.constData(), value);
            }
        }
    }
    void PlayLots(TInveLotsForm &f)
    {
        Press(f, "atselfselect");
        Press(f, "atreset");
        TypeTake(f, m_plan.value(0).toInt(), m_plan.value(1));
        // The takes are typed in both cases. Cancelling after typing is the point of the second
        // entry: those takes must not reach the sell.
        Press(f, m_plan.value(2) == QLatin1String("ok") ? "atok" : "atcancel");
    }

private:
    QStringList m_plan;
};

// A trade's holding line: a buy's cost, what a sell took (negative).
Money HoldingLine(TGlobalObject &g, int tranId)
{
    // Works for any kind of investment, since the account comes from the trade's own record.
    // SecuBook::HoldingAmount does the same for its one securities account.
    return NullToCurr(g.SqlOneValue(QStringLiteral("SELECT B.Amount FROM TranBill B,TranRecord R WHERE B.TranID=R.TranID"
                                                   " AND R.TranID=:T AND B.AcctID=R.AcctIDA AND B.ObjeID>0"),
                                    QVariantList{tranId}));
}

// What a saved trade wrote, and where the lots of its holding stand.
QString TradeSnapshot(TGlobalObject &g, int tranId)
{
    // Describes a trade without its TranID or any row ID, so that two records saved at different
    // times can be compared as text. Lots are named by their dates for the same reason. The last
    // part lists the lots of the holding with their sold quantities, so a lot taken by mistake
    // shows up as well.
    QStringList parts = ledgertest::Rows(g, QStringLiteral("SELECT TranDate,AcctIDA,ObjeIDA,Quantity,Price,Fee,DebitA,CreditA,"
                                                           "CParam,WParam FROM TranRecord WHERE TranID=:T"),
                                         QVariantList{tranId});
    parts << HoldingLine(g, tranId).ToString()
          << ledgertest::Rows(g, QStringLiteral("SELECT L.TranDate,C.SoldQuantity,C.CostType FROM ObjeCost C,TranBill L"
                                                " WHERE C.SoldRowID=L.ID AND C.TranID=:T ORDER BY L.TranDate"),
                              QVariantList{tranId})
          << ledgertest::Rows(g, QStringLiteral("SELECT L.TranDate,L.Quantity,L.SoldQuantity FROM TranBill L,TranRecord R"
                                                " WHERE R.TranID=:T AND L.AcctID=R.AcctIDA AND L.ObjeID=R.ObjeIDA"
                                                " AND L.Quantity>0 ORDER BY L.TranDate,L.ID"),
                              QVariantList{tranId});
    return parts.join(QLatin1Char('\n'));
}

} // namespace

// Records entered one after another with 保存并继续 on the two-year fixture
// book: the second is stored as the same typing in a fresh dialog stores it,
// whatever the first chose (lots picked by hand, fee lines typed).
class TestSecuNextEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        QVERIFY(m_dir.isValid());
    }

    void secondEntryAsInAFreshDialog_data()
    {
        QTest::addColumn<int>("type");
        // A second lot bought before the entries: "object key|date|quantity|price|fee".
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        // The second record's holding line (a sell's cost, negative), and
        // its fee lines; empty: not looked at.
        QTest::addColumn<QString>("holding");
        QTest::addColumn<QString>("lines");

        // Builds the steps of both sells for one kind of investment. They share account, cash
        // account, security and price, and differ in date, quantity and what happens in the lot
        // dialog.
        const auto sells = [](const char *acct, const char *cash, const char *obje, const char *date1,
                              const char *date2, const char *price, const char *taken, const char *left) {
            const auto sell = [&](const char *date, const char *quantity, const QString &lots) {
                return QStringList{QStringLiteral("vcltrandate=") + QLatin1String(date),
                                   QStringLiteral("vclacctida=") + QString::fromUtf8(acct),
                                   QStringLiteral("vclacctidb=") + QString::fromUtf8(cash),
                                   QStringLiteral("vclobjeida=") + QString::fromUtf8(obje),
                                   QStringLiteral("vclprice=") + QLatin1String(price),
                                   QStringLiteral("vclquantity=") + QLatin1String(quantity), lots};
            };
            // The first takes its quantity of the second lot by hand; the
            // second types its own on the first lot and cancels.
            return std::pair{sell(date1, taken, QStringLiteral("lots=2:%1:ok").arg(QLatin1String(taken))),
                             sell(date2, left, QStringLiteral("lots=1:%1:cancel").arg(QLatin1String(left)))};
        };
        // Passes an empty string for the fee lines, so the sell rows compare the holding line and
        // the snapshots but not the six lines by themselves.
        const auto row = [](const char *name, TTranType type, const char *lot,
                            const std::pair<QStringList, QStringList> &entries, const char *holding) {
            QTest::newRow(name) << int(type) << QString::fromUtf8(lot) << entries.first << entries.second
                                << QString::fromLatin1(holding) << QString();
        };
        // 2013-04-02 bought 100 for 2005, 50 of them sold: 20 of that lot cost 401.
        auto secu20 = sells("股票", "证券资金", "华夏股份", "20140310", "20140312", "35", "30", "20");
        // Index 6 is the place behind the quantity and before the lots step, so the fee is typed
        // before the lot dialog opens.
        secu20.first.insert(6, QStringLiteral("vclfee=5"));
        secu20.second.insert(6, QStringLiteral("vclfee=2"));
        row("securities, 20 after hand-picked lots", ttSecuSell, "600001|20140210|100|30|5", secu20, "-401");
        // The same as the row before with 30 units, the very quantity the first sell picked. A
        // choice left over would fit here without any complaint, and just the cost would betray
        // it: 30 x 20.05 = 601.5 is the price of the first lot.
        auto secu30 = sells("股票", "证券资金", "华夏股份", "20140310", "20140312", "35", "30", "30");
        secu30.first.insert(6, QStringLiteral("vclfee=5"));
        secu30.second.insert(6, QStringLiteral("vclfee=2"));
        row("securities, 30 after hand-picked lots", ttSecuSell, "600001|20140210|100|30|5", secu30, "-601.5");
        // 200 units cost 200 in the fund's first lot, while the added lot was bought at 1.1. A
        // cost of 220 would mean the second sell had taken the wrong lot.
        row("fund", ttFundSell, "000009|20140210|1000|1.1|0",
            sells("基金", "工资卡", "现金宝货币", "20140310", "20140312", "1.05", "300", "200"), "-200");
        // 10 bought for 1012 on 2014-03-20.
        row("bond", ttBondSell, "国债1401|20140325|5|101|0",
            sells("债券", "工资卡", "国债1401", "20140410", "20140412", "102", "3", "2"), "-202.4");
        // 12.3456 g bought at 250 on 2014-04-15.
        row("gold", ttGoldSell, "黄金9999|20140420|10|260|0",
            sells("黄金", "工资卡", "黄金9999", "20140510", "20140512", "270", "5", "3"), "-750");
        row("other investment", ttOtherInveSell, "朋友餐馆|20140605|1000|1.1|0",
            sells("其它投资", "工资卡", "朋友餐馆", "20140610", "20140612", "1.2", "500", "400"), "-400");
        // The six fee lines typed, then a total fee over the schedule's.
        const QStringList buy{QStringLiteral("vcltrandate=20140310"), QStringLiteral("vclacctida=股票"),
                              QStringLiteral("vclobjeida=华夏股份"), QStringLiteral("vclprice=21"),
                              QStringLiteral("vclquantity=200")};
        QTest::newRow("securities buy, fee lines then a total fee")
            << int(ttSecuBuy) << QString() << (buy + QStringList{QStringLiteral("vcltax=2"), QStringLiteral("vclcommission=6")})
            << (buy + QStringList{QStringLiteral("vclfee=3")}) << QStringLiteral("4203") << QStringLiteral("0/3/0/0/0/0");
    }
    void secondEntryAsInAFreshDialog()
    {
        QFETCH(int, type);
        QFETCH(QString, lot);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, holding);
        QFETCH(QString, lines);
        // The data row's name goes into the file name, so the rows do not share a book and nothing
        // sold in one is missing in the next.
        vttest::TFixtureBook fixture(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".vtb")));
        TGlobalObject &g = *fixture.Global();
        AnsweringMessages messages;
        const QString acct = first.filter(QStringLiteral("vclacctida=")).value(0).section(QLatin1Char('='), 1);
        if (!lot.isEmpty())
            BuyLot(fixture, TTranType(type), acct, lot.split(QLatin1Char('|')));

        // One after the other in one dialog.
        EntrySteps steps;
        QString continued;
        int firstId = 0;
        // Declared outside the block because its TranID is needed after the dialog and its runners
        // are gone.
        auto entry = CreateTransact(TTranType(type));
        {
            DialogRunner runner([&](TTransactForm &f) {
                steps.Play(f, first);
                Press(f, "vclcontinueadd");
                continued = LastBalloonText(f);
                // Right after 保存并继续 the entry still carries the ID of the record just saved; the
                // second save replaces it.
                firstId = entry->TranID();
                steps.Play(f, second);
                Press(f, "vclconfirm");
            });
            LotsRunner lots([&](TInveLotsForm &f) { steps.PlayLots(f); });
            QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        }
        QCOMPARE(continued, QStringLiteral("已成功新增第1笔！"));
        const int secondId = entry->TranID();
        // A higher second ID proves that two records were added and that the second did not
        // overwrite the first.
        QVERIFY(firstId > 0 && secondId > firstId);
        // Taken now, because the record is deleted further down and its lots are released with it.
        const QString afterContinue = TradeSnapshot(g, secondId);
        if (!holding.isEmpty())
            QCOMPARE(HoldingLine(g, secondId).ToString(), holding);
        if (!lines.isEmpty()) {
            std::unique_ptr<TTransact> stored = CreateTransact(TTranType(type));
            stored->LoadByID(secondId);
            QCOMPARE(stored->WParam().split(QLatin1Char('\n')).join(QLatin1Char('/')), lines);
        }

        // The second alone, in a fresh dialog, on the book as it was.
        {
            // Deleting the second sell or buy returns the book to the state after the first, which
            // stays. The fresh dialog then meets the same holding that the continued one met.
            std::unique_ptr<TTransact> gone = CreateTransact(TTranType(type));
            gone->LoadByID(secondId);
            VtInTrans(g, QStringLiteral("test"), QStringLiteral("secondEntryAsInAFreshDialog"), [&] { gone->Delete(); });
        }
        auto fresh = CreateTransact(TTranType(type));
        {
            DialogRunner runner([&](TTransactForm &f) {
                steps.Play(f, second);
                Press(f, "vclconfirm");
            });
            // The fresh dialog plays the same steps, with the cancelled lot choice included, so
            // the one difference left is the history of the form.
            LotsRunner lots([&](TInveLotsForm &f) { steps.PlayLots(f); });
            QVERIFY(ShowTransactDlg(tstNone, asAdd, *fresh, nullptr, 0, 0));
        }
        QCOMPARE(afterContinue, TradeSnapshot(g, fresh->TranID()));
        vttest::CheckBookAtTeardown(&g, "the fixture book");
    }

private:
    // A lot bought before the entries, from the account's own money account
    // (its related one, else 工资卡).
    static void BuyLot(vttest::TFixtureBook &fixture, TTranType sellType, const QString &acct, const QStringList &lot)
    {
        // Turns the type of the sell under test into the buy that supplies its lot. The sell types
        // with a lot in the data are all listed; a new one needs a line here, or the lookup falls
        // back to a default type.
        const QHash<int, TTranType> buys{{int(ttSecuSell), ttSecuBuy},   {int(ttFundSell), ttFundBuy},
                                         {int(ttBondSell), ttBondBuy},   {int(ttGoldSell), ttGoldBuy},
                                         {int(ttOtherInveSell), ttOtherInveBuy}};
        std::unique_ptr<TTransact> t = CreateTransact(buys.value(int(sellType)));
        const QDate date = QDate::fromString(lot.at(1), QStringLiteral("yyyyMMdd"));
        const Money quantity = *Money::Parse(lot.at(2));
        const Money price = *Money::Parse(lot.at(3));
        const Money fee = *Money::Parse(lot.at(4));
        t->SetTranDate(Day(date.year(), date.month(), date.day()));
        t->SetAcctIDA(fixture.AcctID(acct));
        t->SetAcctIDB(fixture.AcctID(acct == QStringLiteral("股票") ? QStringLiteral("证券资金") : QStringLiteral("工资卡")));
        t->SetObjeIDA(fixture.ObjeID(lot.at(0)));
        t->SetQuantity(quantity);
        t->SetPrice(price);
        t->SetFee(fee);
        // The amount is quantity times price plus the fee, the same on both sides: 100 at 30 with
        // a fee of 5 makes 3005.
        t->SetDebitA(quantity * price + fee);
        t->SetCreditB(quantity * price + fee);
        bool added = false;
        VtInTrans(*fixture.Global(), QStringLiteral("test"), QStringLiteral("BuyLot"), [&] { added = t->Add(); });
        // A refusal marks the test as failed with the rule's message, but returns from this
        // function alone; the calling test goes on.
        QVERIFY2(added, qPrintable(t->RulesErrorMsg()));
    }

    // Holds the fixture files of all rows. QTemporaryDir removes the directory with its contents
    // when the test object is destroyed.
    QTemporaryDir m_dir;
};
VT_TEST_CLASS(TestSecuNextEntry)
#include "tst_secudialogs.moc"
