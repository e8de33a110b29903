// The dialogs of funds, bonds, other investments, gold and bank products
// through the launcher: typed into the real controls, saved with the real
// buttons, and checked in the stored record and the ledger lines.
#include "VtEntryTestKit.h"

#include "VtAccount.h"
#include "VtVclFormRelation.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransactInvest.h"

#include <QRadioButton>

using namespace entrytest;

namespace {

// The book: a money account and one account of each kind related to it, a
// dollar bank-product account, and one catalogue object of each kind in
// yuan (the fund 成长优选 at 1.25 with a purchase rate of 1.5 and a
// redemption rate of 0.5).
class KindBook : public EntryBook
{
public:
    // The money account has to exist first, because Related links each later account to
    // money->ID(). Every object gets its Add call before Named reads its ID.
    KindBook()
    {
        money = Account(14, QStringLiteral("投资资金"));
        fundAcct = Related(21, QStringLiteral("基金户"));
        bondAcct = Related(22, QStringLiteral("债券户"));
        otherAcct = Related(23, QStringLiteral("其它户"));
        bankAcct = Related(25, QStringLiteral("理财户"));
        goldAcct = Related(26, QStringLiteral("黄金户"));

        // The fund's figures feed the expected values of the fund tests: 1.25 and 1.5 appear in
        // the purchase dialog once the fund is picked. The redemption test overwrites the price
        // and the redemption rate with its own. The currency is set by name here, without
        // SetCurrID, and MoveToDollar changes it by name too.
        auto *f = G()->OpenFundList()->Add<TOpenFundItem>();
        f->SetName(QStringLiteral("成长优选"));
        f->SetStandardCode(QStringLiteral("000011"));
        f->SetCurrName(QStringLiteral("人民币"));
        f->SetPrice(Amount("1.25"));
        f->SetSgRate(Amount("1.5"));
        f->SetShRate(Amount("0.5"));
        f->Add();
        fund = Named(f, "fund");

        // The bond gets no price, so the bond tests type one. Its currency is set by ID as well as
        // by name, and the ID is what MoveToDollar later changes.
        auto *b = G()->BondList()->Add<TBondItem>();
        b->SetName(QStringLiteral("国债1401"));
        b->SetCurrID(kCNY);
        b->SetCurrName(QStringLiteral("人民币"));
        b->SetPubber(QStringLiteral("财政部"));
        b->Add();
        bond = Named(b, "bond");

        auto *o = G()->OtherInveList()->Add<TOtherInveItem>();
        o->SetName(QStringLiteral("朋友餐馆"));
        o->SetCurrID(kCNY);
        o->SetCurrName(QStringLiteral("人民币"));
        o->SetObjeClass(QStringLiteral("股权"));
        // The expected price in otherInvestmentTakesItsCataloguePrice: 1000 units at 2.5 make
        // 2500.
        o->SetPrice(Amount("2.5"));
        o->Add();
        other = Named(o, "other");

        auto *p = G()->BankFinanceList()->Add<TBankFinanceItem>();
        p->SetName(QStringLiteral("稳健理财"));
        p->SetCurrID(kCNY);
        p->SetCurrName(QStringLiteral("人民币"));
        p->SetCompany(QStringLiteral("招商银行"));
        p->Add();
        product = Named(p, "product");

        auto *g = G()->GoldList()->Add<TGoldItem>();
        g->SetName(QStringLiteral("黄金9999"));
        g->SetStandardCode(QStringLiteral("黄金9999"));
        g->SetCurrName(QStringLiteral("人民币"));
        // The expected price in goldTradesByWeightWithFourDecimals, where 10.1234 at 300 gives
        // 3037.02 before the fee.
        g->SetPrice(Amount("300"));
        g->Add();
        gold = Named(g, "gold");
    }

    // Opens an account and ties it to the money account, then calls Update because the link is set
    // after Account has returned. It needs money to be set already.
    TAcctBasicItem *Related(int type, const QString &name)
    {
        TAcctBasicItem *a = Account(type, name);
        a->SetRelateAcctField(money->ID());
        a->Update();
        return a;
    }
    // Files a label under the item's ID and hands the same ID back, so the constructor can label
    // an object and keep its ID in one statement. The label goes through fromLatin1, so it must be
    // plain Latin text.
    int Named(TTranObjectItem *item, const char *name)
    {
        names.insert(item->ID(), QString::fromLatin1(name));
        return item->ID();
    }

    // A buy (or a sell) of an object, posted as the engine takes it.
    int Trade(TTranType type, TAcctBasicItem *acct, int obje, const char *quantity, const char *price,
              const char *amount, const TDateTime &date = Day(2024, 3, 1))
    {
        // The direction comes from the transaction itself, not from a parameter. The cast is to a
        // reference, so a type that is not a TInveSellBuyTransact throws std::bad_cast instead of
        // posting something odd.
        std::unique_ptr<TTransact> t = CreateTransact(type);
        const bool buy = dynamic_cast<TInveSellBuyTransact &>(*t).SellBuyFlag() == ssbBuy;
        t->SetTranDate(date);
        t->SetAcctIDA(acct->ID());
        t->SetAcctIDB(money->ID());
        t->SetObjeIDA(obje);
        // The quantity is passed as a positive number for sales too: fundSplitStoresTheIncrease
        // sells "200" and expects the holding to go from 1200 to 1000.
        t->SetQuantity(Amount(quantity));
        t->SetPrice(Amount(price));
        // A buy debits the investment account and credits the money account with the same amount;
        // a sale swaps the two sides. Price and quantity are not multiplied here, so the caller
        // must pass an amount that fits them.
        if (buy) {
            t->SetDebitA(Amount(amount));
            t->SetCreditB(Amount(amount));
        } else {
            t->SetCreditA(Amount(amount));
            t->SetDebitB(Amount(amount));
        }
        // A refused Add prints the rule's message as a warning and does not end the test, so look
        // for that warning first when a later check on the holding fails.
        VtInTrans(*G(), QStringLiteral("test"), QStringLiteral("Trade"), [&] {
            if (!t->Add())
                qWarning("%s", qPrintable(t->RulesErrorMsg()));
        });
        return t->TranID();
    }

    // The account, object, object name and buy type of a kind.
    std::tuple<TAcctBasicItem *, int, QString, TTranType> Kind(const QString &kind) const
    {
        // Maps the kind names used in the data rows to what a script needs. The object name is the
        // text picked from the list, so it must match the name set in the constructor. The buy
        // type lets a test create a holding before it sells.
        if (kind == QLatin1String("fund"))
            return {fundAcct, fund, QStringLiteral("成长优选"), ttFundBuy};
        if (kind == QLatin1String("bond"))
            return {bondAcct, bond, QStringLiteral("国债1401"), ttBondBuy};
        if (kind == QLatin1String("other"))
            return {otherAcct, other, QStringLiteral("朋友餐馆"), ttOtherInveBuy};
        if (kind == QLatin1String("product"))
            return {bankAcct, product, QStringLiteral("稳健理财"), ttBankBuy};
        // The fallback: "gold" is not tested for, so a misspelt kind in a data row also ends up
        // here.
        return {goldAcct, gold, QStringLiteral("黄金9999"), ttGoldBuy};
    }

    // Loads the transaction into a fresh object, so the checks see what was written to the book
    // and not what the dialog left in the entry object. The type must be the one the record was
    // saved with, since it decides which class is created.
    std::unique_ptr<TTransact> Stored(TTranType type, int tranId)
    {
        std::unique_ptr<TTransact> t = CreateTransact(type);
        t->LoadByID(tranId);
        return t;
    }

    // The accounts are kept as pointers and the catalogue objects as IDs. Tests that change an
    // object look it up again by ID in its global list.
    TAcctBasicItem *money = nullptr;
    TAcctBasicItem *fundAcct = nullptr;
    TAcctBasicItem *bondAcct = nullptr;
    TAcctBasicItem *otherAcct = nullptr;
    TAcctBasicItem *bankAcct = nullptr;
    TAcctBasicItem *goldAcct = nullptr;
    int fund = 0;
    int bond = 0;
    int other = 0;
    int product = 0;
    int gold = 0;
};

// The fixed date is nine days after Trade's default of 1 March 2024, so holdings posted with the
// default date already exist on the day of the entry. Without an account, account A stays as
// CreateTransact left it.
std::unique_ptr<TTransact> NewEntry(TTranType type, TAcctBasicItem *acct = nullptr)
{
    std::unique_ptr<TTransact> t = CreateTransact(type);
    t->SetTranDate(Day(2024, 3, 10));
    if (acct)
        t->SetAcctIDA(acct->ID());
    return t;
}

// Returns the text as displayed, which is not always the stored value: a zero shows as an empty
// string, so the tests expect "" where the record holds 0.
QString Text(QWidget &form, const char *name)
{
    return Find<QLineEdit>(form, name)->text();
}

// The Tab matters as much as the text: it makes the field lose focus as it would for a user, and
// the tests read derived figures such as fee, shares or amount straight afterwards.
void TypeAndLeave(QWidget &form, const char *name, const QString &text)
{
    TypeInto(form, name, text);
    QTest::keyClick(Find<QWidget>(form, name), Qt::Key_Tab);
}

// Picks from a list and leaves the picker as Tab does.
void PickAndLeave(QWidget &form, const char *name, const QString &rowText)
{
    PickFromList(form, name, rowText);
    QTest::keyClick(Find<QWidget>(form, name), Qt::Key_Tab);
}

// Runs the dialog of a new entry of the type on the account; answers
// whether it saved.
bool RunNew(TTranType type, TAcctBasicItem *acct, std::unique_ptr<TTransact> &entry,
            const std::function<void(TTransactForm &)> &script)
{
    // The runner has to be set up before ShowTransactDlg, because that call gives back control
    // with the dialog's result and the script must run while the dialog is open. The script must
    // therefore end by saving or cancelling.
    DialogRunner runner([&](TTransactForm &f) { script(f); });
    // The entry is handed to the caller's pointer, so that after a save the test can take its
    // TranID and reload the record with Stored.
    entry = NewEntry(type, acct);
    return ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
}

} // namespace

// Each test builds its own KindBook, so no records carry over from one test or data row to the
// next. The usual course is to post a holding with Trade if one is needed, drive the dialog
// through RunNew, collect what the fields showed, and then compare both those texts and the record
// reloaded by Stored. Checks mostly stand after the dialog has closed, since a failing QCOMPARE
// inside a script leaves just the lambda.
class TestInveKindDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so the registration is in place before
    // any dialog is asked for.
    void initTestCase() { RegisterAll(); }

    // Every fund, bond, other-investment, bank-product and gold type opens
    // its own dialog, with the type's name in the title.
    void eachTypeOpensItsOwnDialog()
    {
        KindBook b;
        // Collects message texts while the dialogs run; the comparison at the end of the test
        // requires that opening and cancelling all these dialogs raised none.
        AnsweringMessages messages;
        const QList<TTranType> types{ttFundBuy, ttFundNew, ttFundSell, ttFundAdjust, ttFundBonus, ttFundReInvest,
                                     ttFundSplit, ttBondBuy, ttBondSell, ttBondWithDraw, ttBondMature, ttBondAdjust,
                                     ttBondBonus, ttOtherInveBuy, ttOtherInveSell, ttOtherInveAdjust, ttOtherInveInex,
                                     ttOtherInveReInvest, ttBankWithDraw, ttBankBuy, ttBankBonus, ttBankAdjust,
                                     ttGoldBuy, ttGoldSell, ttGoldAdjust, ttGoldBonus};
        for (TTranType type : types) {
            // Both strings start empty in each round, so a dialog that does not open fails the
            // class name comparison instead of passing on the previous round's values.
            QString opened, title;
            DialogRunner runner([&](TTransactForm &f) {
                opened = QString::fromLatin1(f.metaObject()->className());
                title = f.windowTitle();
                // Cancelling closes the dialog without filling anything in, so the loop can go on
                // to the next type with the same book.
                Press(f, "vclcancel");
            });
            // No account is given here: each dialog must open for an entry that has just a type
            // and a date.
            auto entry = NewEntry(type);
            ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
            QCOMPARE(opened, GetTransactFormClassName(type));
            QVERIFY2(title.contains(GetTranTypeName(type)), qPrintable(title));
        }
        QCOMPARE(messages.messages, QStringList());
    }

    // --- funds

    void fundPurchaseDerivesSharesFromTheMoneyPaid_data()
    {
        // Qt Test runs the test once for each row added here. An empty fee means that no fee is
        // typed and the rate alone decides it.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("feeShown");
        // The fee is contained in the money paid: 10000 / 1.015 = 9852.2167 buys the shares, which
        // leaves 147.78 as the fee, and 9852.2167 / 1.25 = 7881.773 shows as 7881.77. Taking 1.5
        // percent of 10000 would give 150 instead.
        QTest::newRow("rate 1.5") << "1.25" << "1.5" << "" << "7881.77" << "147.78";
        // With a rate of 0 the typed fee stands and is taken off first: (10000 - 100) / 1.25 =
        // 7920.
        QTest::newRow("rate 0, typed fee") << "1.25" << "0" << "100" << "7920" << "100";
        // A zero shows as an empty field.
        QTest::newRow("no value") << "0" << "1.5" << "" << "" << "";
    }
    void fundPurchaseDerivesSharesFromTheMoneyPaid()
    {
        QFETCH(QString, price);
        QFETCH(QString, rate);
        QFETCH(QString, fee);
        QFETCH(QString, shares);
        QFETCH(QString, feeShown);
        KindBook b;
        AnsweringMessages messages;
        QStringList seen;
        QString balloon;
        std::unique_ptr<TTransact> entry;
        const bool saved = RunNew(ttFundBuy, b.fundAcct, entry, [&](TTransactForm &f) {
            // The fund is picked before anything is typed, because picking fills in the price and
            // the rate and would replace values typed earlier.
            PickAndLeave(f, "vclobjeida", QStringLiteral("成长优选"));
            // The catalogue's value and purchase rate come with the fund.
            seen << Text(f, "vclprice") << Text(f, "vclfeerate");
            TypeAndLeave(f, "vclprice", price);
            TypeAndLeave(f, "vclfeerate", rate);
            // A typed fee has to come after the rate and before the amount, so that it is in place
            // when the shares are worked out from the money paid.
            if (!fee.isEmpty())
                TypeAndLeave(f, "vclfee", fee);
            // The amount comes last: by then price, rate and fee are settled, and the shares and
            // fee read next are derived from all of them.
            TypeAndLeave(f, "vclamounta", QStringLiteral("10000"));
            seen << Text(f, "vclquantity") << Text(f, "vclfee") << Text(f, "vclamounta");
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            // A price of 0 is refused and the dialog stays open, so the script must cancel it for
            // RunNew to return.
            if (price == QLatin1String("0"))
                Press(f, "vclcancel");
        });
        // The first two values are the catalogue's, read before the row's own were typed. The
        // closing "10000" shows that working out shares and fee leaves the money paid as it was
        // typed.
        QCOMPARE(seen, (QStringList{"1.25", "1.5", shares, feeShown, "10000"}));
        if (price == QLatin1String("0")) {
            QVERIFY(!saved);
            QCOMPARE(balloon, QStringLiteral("请输入价格！"));
            return;
        }
        QVERIFY(saved);
        auto t = b.Stored(ttFundBuy, entry->TranID());
        // Both sides carry the full 10000, fee included. The fee is recorded in its own field and
        // is not taken off either side.
        QCOMPARE(t->DebitA(), Amount("10000"));
        QCOMPARE(t->CreditB(), Amount("10000"));
        QCOMPARE(t->Quantity(), Amount(qPrintable(shares)));
        // A fixed value is enough, since both rows that get this far use 1.25; the row with price
        // 0 has already returned.
        QCOMPARE(t->Price(), Amount("1.25"));
        QCOMPARE(t->Fee(), Amount(qPrintable(feeShown)));
        // The rate is kept as text in WParam, and a rate of 0 is stored as "0" rather than as an
        // empty string.
        QCOMPARE(t->WParam(), rate);
        QCOMPARE(t->ObjeIDA(), b.fund);

        // Edit shows the stored rate again.
        QString shownRate;
        DialogRunner edit([&](TTransactForm &f) {
            shownRate = Text(f, "vclfeerate");
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *t, nullptr, 0, 0);
        // The stored "0" comes back as an empty field, so this row expects an empty string
        // although the record does hold a rate.
        QCOMPARE(shownRate, rate == QLatin1String("0") ? QString() : rate);
    }

    void fundSubscriptionStartsAtOneWithoutTheCatalogue()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList seen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttFundNew, b.fundAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("成长优选"));
            // The catalogue has 1.25 and 1.5 for this fund, but the subscription dialog is
            // expected to show a price of 1 and an empty rate after the pick.
            seen << Text(f, "vclprice") << Text(f, "vclfeerate");
            TypeAndLeave(f, "vclfeerate", QStringLiteral("1"));
            // As with a purchase, the fee is inside the amount: 5050 / 1.01 = 5000 at price 1
            // gives 5000 shares, and the other 50 is the fee.
            TypeAndLeave(f, "vclamounta", QStringLiteral("5050"));
            seen << Text(f, "vclquantity") << Text(f, "vclfee");
            Press(f, "vclconfirm");
        }));
        QCOMPARE(seen, (QStringList{"1", "", "5000", "50"}));
        auto t = b.Stored(ttFundNew, entry->TranID());
        QCOMPARE(t->Price(), Amount("1"));
        QCOMPARE(t->Quantity(), Amount("5000"));
        QCOMPARE(t->WParam(), QStringLiteral("1"));
    }

    void fundRedemptionCopiesTheCatalogueRateZerosIncluded_data()
    {
        QTest::addColumn<QString>("catalogueRate");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("amount");
        // A redemption takes its fee off the proceeds: 1000 shares at 1.3 are 1300, 0.5 percent of
        // that is 6.5, and 1293.5 is paid out. With a rate of 0 the full 1300 is paid and the fee
        // field is empty.
        QTest::newRow("rate 0.5") << "0.5" << "6.5" << "1293.5";
        QTest::newRow("rate 0") << "0" << "" << "1300";
    }
    void fundRedemptionCopiesTheCatalogueRateZerosIncluded()
    {
        QFETCH(QString, catalogueRate);
        QFETCH(QString, fee);
        QFETCH(QString, amount);
        KindBook b;
        AnsweringMessages messages;
        // The holding of 3000 shares must be there first, so that the 1000 redeemed below are
        // covered.
        b.Trade(ttFundBuy, b.fundAcct, b.fund, "3000", "1.2", "3600");
        auto *item = static_cast<TOpenFundItem *>(G()->OpenFundList()->FindItemID(b.fund));
        QVERIFY(item);
        // The price and rate are changed both on the item in the global list and in its database
        // row, so the two agree whichever one the dialog reads.
        item->SetPrice(Amount("1.3"));
        item->SetShRate(Amount(qPrintable(catalogueRate)));
        b.book->ExecSql(QStringLiteral("UPDATE ObjeOpenFund SET Price=1.3,ShRate=:R WHERE ObjeID=:ID"),
                        QVariantList{Amount(qPrintable(catalogueRate)).ToDouble(), b.fund});
        QStringList seen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttFundSell, b.fundAcct, entry, [&](TTransactForm &f) {
            PickFromList(f, "vclacctidb", QStringLiteral("投资资金"));
            // A rate typed before picking the fund gives way to the catalogue's.
            TypeAndLeave(f, "vclfeerate", QStringLiteral("9"));
            PickAndLeave(f, "vclobjeida", QStringLiteral("成长优选"));
            seen << Text(f, "vclprice") << Text(f, "vclfeerate");
            TypeAndLeave(f, "vclquantity", QStringLiteral("1000"));
            seen << Text(f, "vclfee") << Text(f, "vclamounta");
            Press(f, "vclconfirm");
        }));
        // The second value shows that the 9 typed beforehand is gone. For the zero row the field
        // must be empty, which proves that a catalogue rate of 0 replaces a typed one instead of
        // being skipped as if it were not set.
        QCOMPARE(seen, (QStringList{"1.3", catalogueRate == QLatin1String("0") ? QString() : catalogueRate, fee, amount}));
        auto t = b.Stored(ttFundSell, entry->TranID());
        QCOMPARE(t->CreditA(), Amount(qPrintable(amount)));
        // The dialog takes 1000 as a positive number, and the record holds a redemption as a
        // negative quantity.
        QCOMPARE(t->Quantity(), Amount("-1000"));
        QCOMPARE(t->WParam(), catalogueRate);
    }

    void fundReinvestmentStoresItsMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("wparam");
        QTest::addColumn<QString>("amount");
        // The mode decides WParam and Amount: reinvested as profit, the 120 is recorded in Amount;
        // taken as cost, Amount is 0. The debit of account A is 120 in both cases.
        QTest::newRow("profit") << "rbtbonus" << "0" << "120";
        QTest::newRow("cost") << "rbtcost" << "1" << "0";
    }
    void fundReinvestmentStoresItsMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, wparam);
        QFETCH(QString, amount);
        KindBook b;
        AnsweringMessages messages;
        b.Trade(ttFundBuy, b.fundAcct, b.fund, "1000", "1.2", "1200");
        bool profitFirst = false;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttFundReInvest, b.fundAcct, entry, [&](TTransactForm &f) {
            // Read before the script presses either button, so it shows the default choice of a
            // new entry.
            profitFirst = Find<QRadioButton>(f, "rbtbonus")->isChecked();
            PickAndLeave(f, "vclobjeida", QStringLiteral("成长优选"));
            // In this dialog vclamounta holds the shares received, not money: 96 ends up in
            // Quantity, while vclcost carries the 120. The figures agree, as 96 × 1.25 = 120.
            TypeAndLeave(f, "vclamounta", QStringLiteral("96"));
            TypeAndLeave(f, "vclcost", QStringLiteral("120"));
            TypeAndLeave(f, "vclprice", QStringLiteral("1.25"));
            Press(f, qPrintable(mode));
            Press(f, "vclconfirm");
        }));
        QVERIFY(profitFirst);
        auto t = b.Stored(ttFundReInvest, entry->TranID());
        QCOMPARE(t->DebitA(), Amount("120"));
        QCOMPARE(t->Amount(), Amount(qPrintable(amount)));
        QCOMPARE(t->WParam(), wparam);
        QCOMPARE(t->Price(), Amount("1.25"));
        QCOMPARE(t->Quantity(), Amount("96"));
        QCOMPARE(t->CParam(), 0);

        QStringList shown;
        DialogRunner edit([&](TTransactForm &f) {
            // Shows that reopening restores the cost, the price and the radio button from the
            // stored record. The button looked up is the row's own mode, so both modes must read
            // "checked".
            shown << Text(f, "vclcost") << Text(f, "vclprice")
                  << (Find<QRadioButton>(f, qPrintable(mode))->isChecked() ? "checked" : "not checked");
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *t, nullptr, 0, 0);
        QCOMPARE(shown, (QStringList{"120", "1.25", "checked"}));
    }

    void fundSplitStoresTheIncrease()
    {
        KindBook b;
        AnsweringMessages messages;
        // Shares on the dialog's date of 10 March: 1200 - 200 = 1000. The three trades give their
        // dates explicitly because the test depends on which side of that date they fall.
        b.Trade(ttFundBuy, b.fundAcct, b.fund, "1200", "1", "1200", Day(2024, 3, 1));
        b.Trade(ttFundSell, b.fundAcct, b.fund, "200", "1", "200", Day(2024, 3, 5));
        // After the dialog's date: not part of the shares before the split.
        b.Trade(ttFundBuy, b.fundAcct, b.fund, "500", "1", "500", Day(2024, 3, 12));
        QStringList seen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttFundSplit, b.fundAcct, entry, [&](TTransactForm &f) {
            seen << Text(f, "vclpercent");
            // The date is set before the fund is picked, so the share count read after the pick
            // belongs to 10 March.
            TypeAndLeave(f, "vcltrandate", QStringLiteral("2024-03-10"));
            PickAndLeave(f, "vclobjeida", QStringLiteral("成长优选"));
            seen << Text(f, "vclorginquantity") << Text(f, "vclamounta");
            TypeAndLeave(f, "vclpercent", QStringLiteral("2"));
            seen << Text(f, "vclamounta");
            Press(f, "vclconfirm");
        }));
        // The ratio starts at 1, so the shares after the split first equal the 1000 held before
        // it. Typing 2 turns them into 2000.
        QCOMPARE(seen, (QStringList{"1", "1000", "1000", "2000"}));
        auto t = b.Stored(ttFundSplit, entry->TranID());
        // What is stored is the increase, 2000 - 1000 = 1000, and not the total after the split.
        // The shares before it go to LParam and the ratio to WParam, both as text, which lets the
        // edit dialog below show 1000, 2 and 2000 again.
        QCOMPARE(t->Quantity(), Amount("1000"));
        QCOMPARE(t->LParam(), QStringLiteral("1000"));
        QCOMPARE(t->WParam(), QStringLiteral("2"));
        QCOMPARE(t->CParam(), 0);

        QStringList shown;
        DialogRunner edit([&](TTransactForm &f) {
            shown << Text(f, "vclorginquantity") << Text(f, "vclpercent") << Text(f, "vclamounta");
            Press(f, "vclcancel");
        });
        ShowTransactDlg(tstNone, asUpdate, *t, nullptr, 0, 0);
        QCOMPARE(shown, (QStringList{"1000", "2", "2000"}));
    }

    // 拆分后份额 fewer than the shares before the split is a decrease a
    // split cannot carry: refused at the field, nothing stored; the shares
    // the ratio gives are then saved.
    void fundSplitRefusesFewerSharesAfter()
    {
        KindBook b;
        AnsweringMessages messages;
        b.Trade(ttFundBuy, b.fundAcct, b.fund, "100", "1", "100", Day(2024, 3, 1));
        QString balloon;
        QString stillOpen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttFundSplit, b.fundAcct, entry, [&](TTransactForm &f) {
            TypeAndLeave(f, "vcltrandate", QStringLiteral("2024-03-10"));
            PickAndLeave(f, "vclobjeida", QStringLiteral("成长优选"));
            // Types the shares after the split directly instead of a ratio: 50 against the 100
            // held is the decrease that must be refused.
            TypeAndLeave(f, "vclamounta", QStringLiteral("50"));
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            stillOpen = f.isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
            // The focus must be on the offending field after the refusal. This check and the count
            // below stand inside the script because they describe the state while the dialog is
            // still open.
            QCOMPARE(f.focusWidget(), Find<QWidget>(f, "vclamounta"));
            QCOMPARE(NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranType=:T"),
                                                   QVariantList{int(ttFundSplit)})),
                     0);
            // Typing the ratio replaces the refused 50 with 100 × 2 = 200, so the second confirm
            // can save from the same dialog.
            TypeAndLeave(f, "vclpercent", QStringLiteral("2"));
            Press(f, "vclconfirm");
        }));
        QCOMPARE(balloon, QStringLiteral("拆分后份额不能少于原有份额"));
        QCOMPARE(stillOpen, QStringLiteral("open"));
        auto t = b.Stored(ttFundSplit, entry->TranID());
        QCOMPARE(t->Quantity(), Amount("100"));
        QCOMPARE(t->LParam(), QStringLiteral("100"));
        QCOMPARE(t->CParam(), 0);
        // The balance row must follow the record: 100 bought plus the increase of 100 makes 200.
        // Had the total after the split been stored as the quantity, it would come to 300.
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT Quantity FROM AcctBalance WHERE AcctID=:A AND ObjeID=:O"),
                                                QVariantList{b.fundAcct->ID(), b.fund})),
                 Amount("200"));
    }

    // --- bonds and other investments

    void bondBuyKeepsCleanPriceAndInterestApart()
    {
        KindBook b;
        AnsweringMessages messages;
        QString amount;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBondBuy, b.bondAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("国债1401"));
            // Price and interest are typed per unit and added together: (99.5 + 1.2) × 10 = 1007,
            // and the fee of 5 brings the amount to 1012.
            TypeAndLeave(f, "vclprice", QStringLiteral("99.5"));
            TypeAndLeave(f, "vclinterest", QStringLiteral("1.2"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("10"));
            TypeAndLeave(f, "vclfee", QStringLiteral("5"));
            amount = Text(f, "vclamounta");
            Press(f, "vclconfirm");
        }));
        QCOMPARE(amount, QStringLiteral("1012"));
        auto t = b.Stored(ttBondBuy, entry->TranID());
        // The record keeps the sum 100.7 as its price and the interest as text with two decimals
        // in WParam. The clean price is not stored by itself; it is the difference, 100.7 - 1.2 =
        // 99.5.
        QCOMPARE(t->Price(), Amount("100.7"));
        QCOMPARE(t->WParam(), QStringLiteral("1.20"));
        QCOMPARE(t->DebitA(), Amount("1012"));
        QCOMPARE(t->Quantity(), Amount("10"));

        QStringList shown;
        DialogRunner edit([&](TTransactForm &f) {
            // Tabbing through keeps the figures.
            for (const char *name : {"vclprice", "vclinterest", "vclquantity", "vclfee"}) {
                // Each field gets the focus and is left again without typing, so any recalculation
                // on leaving must arrive at the same figures.
                Find<QWidget>(f, name)->setFocus();
                QTest::keyClick(Find<QWidget>(f, name), Qt::Key_Tab);
            }
            shown << Text(f, "vclprice") << Text(f, "vclinterest") << Text(f, "vclamounta");
            Press(f, "vclconfirm");
        });
        // This edit is confirmed, not cancelled. The reload afterwards shows that saving again
        // does not add the interest to the price a second time.
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *t, nullptr, 0, 0));
        QCOMPARE(shown, (QStringList{"99.5", "1.2", "1012"}));
        auto again = b.Stored(ttBondBuy, entry->TranID());
        QCOMPARE(again->Price(), Amount("100.7"));
        QCOMPARE(again->WParam(), QStringLiteral("1.20"));
    }

    void bondSellStoresAmountAndTheSum()
    {
        KindBook b;
        AnsweringMessages messages;
        b.Trade(ttBondBuy, b.bondAcct, b.bond, "10", "100", "1000");
        QString amount;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBondWithDraw, b.bondAcct, entry, [&](TTransactForm &f) {
            PickFromList(f, "vclacctidb", QStringLiteral("投资资金"));
            PickAndLeave(f, "vclobjeida", QStringLiteral("国债1401"));
            // In a sale the fee lowers the amount: (101 + 2.5) × 4 = 414, less 2 is 412. The
            // stored price is again the sum, 103.5.
            TypeAndLeave(f, "vclprice", QStringLiteral("101"));
            TypeAndLeave(f, "vclinterest", QStringLiteral("2.5"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("4"));
            TypeAndLeave(f, "vclfee", QStringLiteral("2"));
            amount = Text(f, "vclamounta");
            Press(f, "vclconfirm");
        }));
        QCOMPARE(amount, QStringLiteral("412"));
        auto t = b.Stored(ttBondWithDraw, entry->TranID());
        QCOMPARE(t->Price(), Amount("103.5"));
        QCOMPARE(t->WParam(), QStringLiteral("2.50"));
        QCOMPARE(t->CreditA(), Amount("412"));
    }

    void otherInvestmentTakesItsCataloguePrice()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList seen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttOtherInveBuy, b.otherAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("朋友餐馆"));
            // No price is typed in this test: the 2.5 must come with the picked object, and the
            // amount of 2500 rests on it.
            seen << Text(f, "vclprice");
            TypeAndLeave(f, "vclquantity", QStringLiteral("1000"));
            seen << Text(f, "vclamounta");
            Press(f, "vclconfirm");
        }));
        QCOMPARE(seen, (QStringList{"2.5", "2500"}));
        QCOMPARE(b.Stored(ttOtherInveBuy, entry->TranID())->DebitA(), Amount("2500"));
    }

    void otherReinvestmentKeepsTheIncomeInBothModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("wparam");
        QTest::newRow("profit") << "rbtbonus" << "0";
        QTest::newRow("cost") << "rbtcost" << "1";
    }
    void otherReinvestmentKeepsTheIncomeInBothModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, wparam);
        KindBook b;
        AnsweringMessages messages;
        b.Trade(ttOtherInveBuy, b.otherAcct, b.other, "1000", "2.5", "2500");
        QString topic;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttOtherInveReInvest, b.otherAcct, entry, [&](TTransactForm &f) {
            topic = f.TopicID;
            PickAndLeave(f, "vclobjeida", QStringLiteral("朋友餐馆"));
            // As in the fund dialog, vclamounta takes the quantity received and vclcost the money.
            // No price is typed here.
            TypeAndLeave(f, "vclamounta", QStringLiteral("100"));
            TypeAndLeave(f, "vclcost", QStringLiteral("250"));
            Press(f, qPrintable(mode));
            Press(f, "vclconfirm");
        }));
        QCOMPARE(topic, QStringLiteral("TTOTHERINVEADD"));
        auto t = b.Stored(ttOtherInveReInvest, entry->TranID());
        // The mode changes WParam alone. Amount stays 250 in both modes, unlike the fund
        // reinvestment, where the cost mode stores 0.
        QCOMPARE(t->WParam(), wparam);
        QCOMPARE(t->Amount(), Amount("250"));
        QCOMPARE(t->DebitA(), Amount("250"));
        QCOMPARE(t->Quantity(), Amount("100"));
    }

    // --- gold and bank products

    void goldTradesByWeightWithFourDecimals()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList seen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttGoldBuy, b.goldAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("黄金9999"));
            seen << Text(f, "vclprice");
            // 10.1234 × 300 = 3037.02, plus the fee of 1 gives 3038.02. Cut to two decimals, the
            // weight would give 3036 + 1 = 3037, so the amount also shows that all four decimals
            // are used.
            TypeAndLeave(f, "vclquantity", QStringLiteral("10.1234"));
            TypeAndLeave(f, "vclfee", QStringLiteral("1"));
            seen << Text(f, "vclamounta");
            Press(f, "vclconfirm");
        }));
        QCOMPARE(seen, (QStringList{"300", "3038.02"}));
        auto t = b.Stored(ttGoldBuy, entry->TranID());
        QCOMPARE(t->Quantity(), Amount("10.1234"));
        QCOMPARE(t->DebitA(), Amount("3038.02"));

    }

    void sellsThatKeepTheMoneyInAmount_data()
    {
        // The type travels as an int because that needs no metatype registration for the column;
        // the test casts it back to TTranType.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        // The gold sell leaves Amount to the lot matching.
        QTest::newRow("gold sell") << int(ttGoldSell) << "gold" << "0";
        // The proceeds are 5 × 320 = 1600 less the fee of 2, so 1598. All three rows expect this
        // as the credit of account A; they differ in whether Amount holds it as well.
        QTest::newRow("other sell") << int(ttOtherInveSell) << "other" << "1598";
        QTest::newRow("bond maturity") << int(ttBondMature) << "bond" << "1598";
    }
    void sellsThatKeepTheMoneyInAmount()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        KindBook b;
        AnsweringMessages messages;
        const auto [acct, obje, name, buy] = b.Kind(kind);
        // A holding of 100 units at 300, large enough for the 5 that are sold below.
        b.Trade(buy, acct, obje, "100", "300", "30000");
        Money evaluated;
        std::unique_ptr<TTransact> sell;
        QVERIFY(RunNew(TTranType(type), acct, sell, [&](TTransactForm &f) {
            PickFromList(f, "vclacctidb", QStringLiteral("投资资金"));
            PickAndLeave(f, "vclobjeida", name);
            TypeAndLeave(f, "vclprice", QStringLiteral("320"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("5"));
            TypeAndLeave(f, "vclfee", QStringLiteral("2"));
            // Moves the field values into the form's transaction by hand, so that Amount can be
            // read as the dialog itself works it out, before confirming starts the saving.
            f.EvalFromVcl();
            evaluated = f.TempObject()->Amount();
            Press(f, "vclconfirm");
        }));
        QCOMPARE(evaluated, Amount(qPrintable(amount)));
        QCOMPARE(b.Stored(TTranType(type), sell->TranID())->CreditA(), Amount("1598"));
    }

    void bankRedemptionShowsTheGainUnderItsCategory_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("gain");
        QTest::addColumn<int>("code");
        // The gain is what was received less the principal of 10000: 10250 gives 250 under code
        // 110. For 9900 the difference is shown as a positive 100, and the category, code 142, is
        // what tells that it is a loss.
        QTest::newRow("gain") << "10250" << "250" << 110;
        QTest::newRow("loss") << "9900" << "100" << 142;
    }
    void bankRedemptionShowsTheGainUnderItsCategory()
    {
        QFETCH(QString, received);
        QFETCH(QString, gain);
        QFETCH(int, code);
        KindBook b;
        AnsweringMessages messages;
        b.Trade(ttBankBuy, b.bankAcct, b.product, "10000", "1", "10000");
        // The code is turned into the ID the category has in this book. The combo, the record and
        // the ledger lines are all compared with that ID, not with the code.
        const int category = G()->Code().InexSysID(code);
        b.names.insert(category, QString::number(code));
        QStringList seen;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBankWithDraw, b.bankAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("稳健理财"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("10000"));
            // The money received is typed after the quantity, since the gain needs both figures
            // and is read right after this.
            TypeAndLeave(f, "vclamounta", received);
            seen << Text(f, "vclproloss") << QString::number(Find<TVtListCombo>(f, "vclprolosscategory")->IntValue());
            Press(f, "vclconfirm");
        }));
        QCOMPARE(seen, (QStringList{gain, QString::number(category)}));
        auto t = b.Stored(ttBankWithDraw, entry->TranID());
        // The sign is stripped before comparing, so this check settles the size of the redeemed
        // quantity and not its sign.
        QCOMPARE(t->Quantity().ToString().remove(QLatin1Char('-')), QStringLiteral("10000"));
        QCOMPARE(t->CreditA(), Amount(qPrintable(received)));
        QCOMPARE(t->Amount(), Amount(qPrintable(received)));
        // IParam holds the size of the gain or loss without a sign: the loss row stores 100, not
        // -100.
        QCOMPARE(t->IParam(), Amount(qPrintable(gain)));
        QCOMPARE(t->CategoryID(), category);
        // The gain line on the category: a credit for a gain, a debit for a loss.
        const QStringList lines = b.LinesWhere(QStringLiteral("TranID=:T AND AcctID=:C"),
                                               QVariantList{entry->TranID(), category});
        QCOMPARE(lines.size(), 1);
        const QStringList f = lines.first().split(QLatin1Char('|'));
        // Fields 3 and 4 of the split line are the debit and the credit. The loss row reads the
        // debit and the gain row the credit, so a gain posted on the wrong side fails.
        QCOMPARE(code == 142 ? f[3] : f[4], gain);
    }

    void bankBuyStoresThePrincipal()
    {
        KindBook b;
        AnsweringMessages messages;
        QString balloon;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBankBuy, b.bankAcct, entry, [&](TTransactForm &f) {
            // The first confirm is made without a product on purpose. The refusal leaves the
            // dialog open with the 5000 still in it, so picking the product is enough for the
            // second confirm to save.
            TypeAndLeave(f, "vclamounta", QStringLiteral("5000"));
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            // The picker is called vclobjeid in the bank purchase dialog, while the redemption and
            // adjustment dialogs have vclobjeida. A script that mixes them up will not find the
            // field.
            PickAndLeave(f, "vclobjeid", QStringLiteral("稳健理财"));
            Press(f, "vclconfirm");
        }));
        QCOMPARE(balloon, QStringLiteral("请选择理财产品！"));
        auto t = b.Stored(ttBankBuy, entry->TranID());
        // The principal serves as both quantity and debit. The script picks no money account, yet
        // the record must name the one that Related tied to the bank account.
        QCOMPARE(t->Quantity(), Amount("5000"));
        QCOMPARE(t->DebitA(), Amount("5000"));
        QCOMPARE(t->ObjeIDA(), b.product);
        QCOMPARE(t->AcctIDB(), b.money->ID());
    }

    void bankAdjustmentKeepsTheAmountAsQuantity()
    {
        KindBook b;
        AnsweringMessages messages;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBankAdjust, b.bankAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("稳健理财"));
            // The dialog is given a single figure, and the record must carry it twice, as Quantity
            // and as Amount.
            TypeAndLeave(f, "vclamounta", QStringLiteral("3000"));
            Press(f, "vclconfirm");
        }));
        auto t = b.Stored(ttBankAdjust, entry->TranID());
        QCOMPARE(t->Quantity(), Amount("3000"));
        QCOMPARE(t->Amount(), Amount("3000"));
    }

    // --- the keyboard

    // F4 opens a picker, the find box takes the name and Enter picks; Tab
    // walks the fields in their order; Enter saves, Escape saves nothing.
    void bondBuyFromTheKeyboardAlone()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList walk;
        // The focus can sit on an unnamed inner widget of a composite field, so this climbs to the
        // nearest ancestor that has a name. It gives an empty string if none has one.
        const auto focusName = [](QWidget &f) {
            QWidget *w = f.focusWidget();
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            return w ? w->objectName() : QString();
        };
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBondBuy, b.bondAcct, entry, [&](TTransactForm &f) {
            Find<QWidget>(f, "vclobjeida")->setFocus();
            QTest::keyClick(f.focusWidget(), Qt::Key_F4);
            // While the picker's list is open, the keys go to the application's focus widget,
            // because the find box that has the focus need not be the form's own focus widget.
            TypeText(QApplication::focusWidget(), QStringLiteral("国债"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Recorded after Return in the list: the focus must be back on the picker, which shows
            // that this Return chose the row and did not save the dialog.
            walk << focusName(f);
            for (const char *text : {"99.5", "1.2", "10", "5"}) {
                // Tab comes first in each round, so the four texts land in price, interest,
                // quantity and fee, in that order. A changed tab order would show up in walk.
                QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
                walk << focusName(f);
                // Selects what the field already holds, so that the typed text replaces it instead
                // of being added to it.
                QTest::keyClick(f.focusWidget(), Qt::Key_A, Qt::ControlModifier);
                TypeText(f.focusWidget(), QString::fromLatin1(text));
            }
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
            walk << focusName(f) << Text(f, "vclamounta");
            // Return on the amount field has to save, since this script presses no button at all.
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        }));
        // The last element is not a field name but the amount: (99.5 + 1.2) × 10 + 5 = 1012, the
        // same as when the fields are filled one by one.
        QCOMPARE(walk, (QStringList{"vclobjeida", "vclprice", "vclinterest", "vclquantity", "vclfee", "vclamounta",
                                    "1012"}));
        auto t = b.Stored(ttBondBuy, entry->TranID());
        QCOMPARE(t->ObjeIDA(), b.bond);
        QCOMPARE(t->Price(), Amount("100.7"));

        std::unique_ptr<TTransact> cancelled;
        QVERIFY(!RunNew(ttBondBuy, b.bondAcct, cancelled, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("国债1401"));
            TypeAndLeave(f, "vclprice", QStringLiteral("99"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("1"));
            // The entry is complete at this point, with bond, price and quantity, so it is Escape
            // that keeps it from being saved and not a failed check.
            QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        }));
        // The one record is the purchase saved in the first half of the test; a second would mean
        // that Escape had stored the cancelled entry.
        QCOMPARE(NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranType=:T"),
                                               QVariantList{int(ttBondBuy)})),
                 1);
    }

    // The product row is added by the bank forms after the base's rows, yet
    // Tab still walks the fields as they stand; Enter saves, Escape does not.
    void bankBuyFromTheKeyboardAlone()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList walk;
        std::unique_ptr<TTransact> entry;
        QVERIFY(RunNew(ttBankBuy, b.bankAcct, entry, [&](TTransactForm &f) {
            Find<QWidget>(f, "vclobjeid")->setFocus();
            QTest::keyClick(f.focusWidget(), Qt::Key_F4);
            TypeText(QApplication::focusWidget(), QStringLiteral("稳健"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The focus widget's own name is expected here, without climbing to a parent; the
            // field reached by Tab below may need the climb.
            walk << f.focusWidget()->objectName();
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
            QWidget *w = f.focusWidget();
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            walk << (w ? w->objectName() : QString());
            // Clears the way for the amount by selecting the present text, as typing alone would
            // add to it.
            QTest::keyClick(f.focusWidget(), Qt::Key_A, Qt::ControlModifier);
            TypeText(f.focusWidget(), QStringLiteral("5000"));
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        }));
        QCOMPARE(walk, (QStringList{"vclobjeid", "vclamounta"}));
        auto t = b.Stored(ttBankBuy, entry->TranID());
        QCOMPARE(t->ObjeIDA(), b.product);
        QCOMPARE(t->DebitA(), Amount("5000"));

        std::unique_ptr<TTransact> cancelled;
        QVERIFY(!RunNew(ttBankBuy, b.bankAcct, cancelled, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeid", QStringLiteral("稳健理财"));
            TypeAndLeave(f, "vclamounta", QStringLiteral("100"));
            QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
        }));
        // Counts the purchase saved by Return and nothing else: the cancelled 100 must have left
        // no record.
        QCOMPARE(NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranType=:T"),
                                               QVariantList{int(ttBankBuy)})),
                 1);
    }

    // --- the ordered checks

    void currencyChecksSayWhichKind_data()
    {
        // The wording is compared exactly because it differs by dialog as well as by kind: the
        // other-investment income message lacks the 单位 that the buy message has, and the bank
        // income and bank adjustment messages begin differently.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("fund buy") << int(ttFundBuy) << "fund" << "基金账户类型与基金类型不匹配！";
        QTest::newRow("fund adjust") << int(ttFundAdjust) << "fund" << "基金账户类型与基金类型不匹配！";
        QTest::newRow("fund dividend") << int(ttFundBonus) << "fund" << "基金账户类型与基金类型不匹配！";
        QTest::newRow("bond buy") << int(ttBondBuy) << "bond" << "债券账户类型与债券单位币种不匹配！";
        QTest::newRow("bond adjust") << int(ttBondAdjust) << "bond" << "债券账户类型与债券单位币种不匹配！";
        QTest::newRow("bond interest") << int(ttBondBonus) << "bond" << "债券账户类型与债券单位币种不匹配！";
        QTest::newRow("other buy") << int(ttOtherInveBuy) << "other" << "投资账户类型与投资产品单位币种不匹配！";
        QTest::newRow("other adjust") << int(ttOtherInveAdjust) << "other" << "投资账户类型与投资产品单位币种不匹配！";
        QTest::newRow("other income") << int(ttOtherInveInex) << "other" << "投资账户类型与投资产品币种不匹配！";
        QTest::newRow("bank income") << int(ttBankBonus) << "product" << "理财账户类型与理财产品币种不匹配！";
        QTest::newRow("bank adjust") << int(ttBankAdjust) << "product" << "理财产品账户类型与理财产品币种不匹配！";
        QTest::newRow("gold buy") << int(ttGoldBuy) << "gold" << "黄金账户类型与黄金单位币种不匹配！";
        QTest::newRow("gold adjust") << int(ttGoldAdjust) << "gold" << "黄金账户类型与黄金单位币种不匹配！";
        QTest::newRow("gold income") << int(ttGoldBonus) << "gold" << "黄金账户类型与黄金单位币种不匹配！";
    }
    void currencyChecksSayWhichKind()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        KindBook b;
        AnsweringMessages messages;
        const auto [acct, obje, name, buy] = b.Kind(kind);
        QString balloon;
        std::unique_ptr<TTransact> entry;
        const bool saved = RunNew(TTranType(type), acct, entry, [&](TTransactForm &f) {
            // One script serves all these dialogs, so it asks whether a field exists before using
            // it. findChild returns null for a field that a dialog does not have.
            if (f.findChild<QWidget *>(QStringLiteral("vclacctidb")))
                PickFromList(f, "vclacctidb", QStringLiteral("投资资金"));
            PickAndLeave(f, "vclobjeida", name);
            // Fills price and quantity where they exist, so that the checks for them pass and the
            // currency is what remains to be refused.
            for (const char *field : {"vclprice", "vclquantity"})
                if (f.findChild<QWidget *>(QString::fromLatin1(field)))
                    TypeAndLeave(f, field, QStringLiteral("10"));
            TypeAndLeave(f, "vclamounta", QStringLiteral("100"));
            // The object's currency changes after it was picked.
            MoveToDollar(b, kind);
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            Press(f, "vclcancel");
        });
        QVERIFY(!saved);
        QCOMPARE(balloon, message);
    }

    // The fund dividend checks the currency even when an earlier check
    // failed (here the missing money account); the bond interest only after
    // them.
    void dividendChecksCurrencyInAnyCase_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("currencyShown");
        // Both rows fail two checks at once, the money account and the currency. The flag says
        // whether the currency message is the one left showing at the end.
        QTest::newRow("fund dividend") << int(ttFundBonus) << "fund" << true;
        QTest::newRow("bond interest") << int(ttBondBonus) << "bond" << false;
    }
    void dividendChecksCurrencyInAnyCase()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        QFETCH(bool, currencyShown);
        KindBook b;
        AnsweringMessages messages;
        const auto [acct, obje, name, buy] = b.Kind(kind);
        QString balloon;
        std::unique_ptr<TTransact> entry;
        QVERIFY(!RunNew(TTranType(type), acct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", name);
            TypeAndLeave(f, "vclamounta", QStringLiteral("20"));
            // Empties the money account to make the earlier check fail. Leaving it untouched would
            // not be enough, as the dialog can have the linked account filled in already.
            TypeAndLeave(f, "vclacctidb", QString());
            MoveToDollar(b, kind);
            Press(f, "vclconfirm");
            balloon = LastBalloonText(f);
            Press(f, "vclcancel");
        }));
        QCOMPARE(balloon, currencyShown ? QStringLiteral("基金账户类型与基金类型不匹配！") : QStringLiteral("请选择资金账户！"));
    }

    void sellsCheckCurrencyThenPrice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("fund") << int(ttFundSell) << "fund" << "基金账户类型与基金类型不匹配！";
        QTest::newRow("bond sell") << int(ttBondSell) << "bond" << "债券账户类型与债券单位币种不匹配！";
        QTest::newRow("bond early") << int(ttBondWithDraw) << "bond" << "债券账户类型与债券单位币种不匹配！";
        QTest::newRow("bond mature") << int(ttBondMature) << "bond" << "债券账户类型与债券单位币种不匹配！";
        QTest::newRow("other") << int(ttOtherInveSell) << "other" << "投资账户类型与投资产品单位币种不匹配！";
        QTest::newRow("gold") << int(ttGoldSell) << "gold" << "黄金账户类型与黄金单位币种不匹配！";
    }
    void sellsCheckCurrencyThenPrice()
    {
        QFETCH(int, type);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        KindBook b;
        AnsweringMessages messages;
        const auto [acct, obje, name, buy] = b.Kind(kind);
        // Creates the holding that the sale draws on, 100 units against the 10 typed below, so
        // that the refusals come from the price and the currency.
        b.Trade(buy, acct, obje, "100", "10", "1000");
        QStringList balloons;
        std::unique_ptr<TTransact> entry;
        QVERIFY(!RunNew(TTranType(type), acct, entry, [&](TTransactForm &f) {
            PickFromList(f, "vclacctidb", QStringLiteral("投资资金"));
            PickAndLeave(f, "vclobjeida", name);
            // The price of 0 stays in place for both confirms. The first confirm therefore shows
            // the price message while the currencies still match, and the second adds the currency
            // fault on top of it.
            TypeAndLeave(f, "vclprice", QStringLiteral("0"));
            TypeAndLeave(f, "vclquantity", QStringLiteral("10"));
            Press(f, "vclconfirm");
            balloons << LastBalloonText(f);
            MoveToDollar(b, kind);
            Press(f, "vclconfirm");
            balloons << LastBalloonText(f);
            Press(f, "vclcancel");
        }));
        // The fund redemption asks for the price before the currency.
        const QString price = QStringLiteral("请设置价格");
        // With both faults present, the message that appears tells which check comes first. The
        // bond, other and gold sales switch to the currency message at the second confirm, while
        // the fund repeats the price message.
        QCOMPARE(balloons, (kind == QLatin1String("fund") ? QStringList{price, price} : QStringList{price, message}));
    }

    void bondBuyBaseChecksComeBeforeTheCurrency()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList balloons;
        std::unique_ptr<TTransact> entry;
        QVERIFY(!RunNew(ttBondBuy, b.bondAcct, entry, [&](TTransactForm &f) {
            PickAndLeave(f, "vclobjeida", QStringLiteral("国债1401"));
            // The mismatch is there from the first confirm on, yet the price and then the quantity
            // are asked for first. Each confirm follows the repair of the fault named before it,
            // so the three messages give the order of the checks.
            MoveToDollar(b, QStringLiteral("bond"));
            Press(f, "vclconfirm");
            balloons << LastBalloonText(f);
            TypeAndLeave(f, "vclprice", QStringLiteral("99.5"));
            Press(f, "vclconfirm");
            balloons << LastBalloonText(f);
            TypeAndLeave(f, "vclquantity", QStringLiteral("10"));
            Press(f, "vclconfirm");
            balloons << LastBalloonText(f);
            Press(f, "vclcancel");
        }));
        QCOMPARE(balloons, (QStringList{"请输入价格！", "请输入数量！", "债券账户类型与债券单位币种不匹配！"}));
    }

private:
    // Leads to the same global lists that KindBook fills, so an item found here is the one the
    // book's constructor added.
    static TGlobalObject *G() { return VtGlobalObject(); }

    // Gives the book's object of a kind the dollar as its currency.
    static void MoveToDollar(KindBook &b, const QString &kind)
    {
        // The field changed depends on the kind: fund and gold get a new currency name, the other
        // three a new currency ID, matching how the constructor sets them up. The change is made
        // on the item in memory and not written to the database. The object must be in its list,
        // because the lookup result is used directly, and a kind that is not named here is taken
        // as the bank product.
        if (kind == QLatin1String("fund"))
            static_cast<TTranObjectItem *>(G()->OpenFundList()->FindItemID(b.fund))->SetCurrName(QStringLiteral("美元"));
        else if (kind == QLatin1String("gold"))
            static_cast<TTranObjectItem *>(G()->GoldList()->FindItemID(b.gold))->SetCurrName(QStringLiteral("美元"));
        else if (kind == QLatin1String("bond"))
            static_cast<TBondItem *>(G()->BondList()->FindItemID(b.bond))->SetCurrID(kUSD);
        else if (kind == QLatin1String("other"))
            static_cast<TOtherInveItem *>(G()->OtherInveList()->FindItemID(b.other))->SetCurrID(kUSD);
        else
            static_cast<TBankFinanceItem *>(G()->BankFinanceList()->FindItemID(b.product))->SetCurrID(kUSD);
    }
};

// The .moc include that follows is needed because the class uses Q_OBJECT inside a .cpp file, so
// its meta-object code has to be compiled together with this source.
VT_TEST_CLASS(TestInveKindDialogs)
#include "tst_invekinddialogs.moc"
