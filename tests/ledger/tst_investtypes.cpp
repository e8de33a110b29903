// The investment types: what each class sets, the dividend entries, the
// reinvestments and the fund conversion record.
#include "VtTransactInvest.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

// The one object behind every investment here, whether the account is a fund, a bank product or
// another investment.
constexpr int kFund = 70000001;

// "A" buy, "S" sell, "C" from CParam, "-" no direction.
QString Direction(const TTransact &t)
{
    // This test has to come first. The adjusting types are also TInveSellBuyTransact and start
    // with the buy flag, so the next test would report them as "B".
    if (dynamic_cast<const TInveAdjustTransact *>(&t))
        return QStringLiteral("C");
    if (const auto *sb = dynamic_cast<const TInveSellBuyTransact *>(&t))
        return sb->SellBuyFlag() == ssbBuy ? QStringLiteral("B") : QStringLiteral("S");
    // Dividends and the fund conversion end here, as they neither buy nor sell.
    return QStringLiteral("-");
}

// A book with a fund account, another investment account and one object, ready before a test
// starts. Tests post through b and read the result back with Holding and Lines.
struct InveBook
{
    InveBook()
    {
        fund = b.Account(21, QStringLiteral("基金账户"));
        other = b.Account(23, QStringLiteral("其它投资"));
        AddObject(b.book, kFund, QStringLiteral("成长基金"), "1.5");
        int type = 0;
        cat109 = b.G()->Code().InexSysID(109, type);
        cat110 = b.G()->Code().InexSysID(110, type);
        cat921 = b.G()->Code().InexSysID(921, type);
        cat927 = b.G()->Code().InexSysID(927, type);
    }
    // Returns "object|quantity" for each object held, and an empty string if there is none. The
    // cost is left out, so a change of cost basis alone does not alter the text. The const_cast is
    // there because Rows takes a book that is not const.
    QString Holding(TAcctBasicItem *acct) const
    {
        return Rows(const_cast<VtTestBook &>(b.book), QStringLiteral("SELECT ObjeID,Quantity FROM AcctBalance WHERE AcctID=:A"),
                    QVariantList{acct->ID()})
            .join(QLatin1Char(' '));
    }
    // "account|quantity|amount|debit|credit" of each line of a transaction.
    QStringList Lines(int tranId) const
    {
        // Ordering by ID makes the list comparable as a whole, so an extra, missing or reordered
        // line fails a test.
        return Rows(const_cast<VtTestBook &>(b.book),
                    QStringLiteral("SELECT AcctID,Quantity,Amount,Debit,Credit FROM TranBill WHERE TranID=:T ORDER BY ID"),
                    QVariantList{tranId});
    }
    TranBook b;
    TAcctBasicItem *fund = nullptr;
    TAcctBasicItem *other = nullptr;
    int cat109 = 0, cat110 = 0, cat921 = 0, cat927 = 0;
};

} // namespace

// Most tests fill a transaction the way a caller would, call Add or Delete, and then read the
// tables, so they check what is stored and not only the object in memory.
class TestInvestTypes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void classTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("sysCategory");
        QTest::addColumn<int>("preset");
        // A 0 in sys or preset means that the class sets none. No row has both: a type either
        // names a system category or starts with a preset category, or has neither.
        const struct
        {
            TTranType type;
            const char *direction;
            int sys;
            int preset;
        } rows[] = {
            {ttSecuBuy, "B", 914, 0},       {ttSecuSell, "S", 915, 0},       {ttSecuAdjust, "C", 0, 0},
            {ttSecuDonate, "B", 0, 0},      {ttSecuMatch, "B", 916, 0},      {ttSecuNew, "B", 917, 0},
            {ttSecuBonus, "-", 0, 109},     {ttSecuMature, "S", 918, 0},     {ttRightNoUse, "S", 920, 0},
            {ttFundAdjust, "C", 0, 0},      {ttFundNew, "B", 921, 0},        {ttFundBuy, "B", 921, 0},
            {ttFundSell, "S", 922, 0},      {ttFundTransfer, "-", 0, 0},     {ttFundSplit, "C", 0, 0},
            {ttFundBonus, "-", 0, 109},     {ttFundReInvest, "C", 0, 0},     {ttBondAdjust, "C", 0, 0},
            {ttBondBuy, "B", 923, 0},       {ttBondSell, "S", 924, 0},       {ttBondMature, "S", 925, 0},
            {ttBondWithDraw, "S", 926, 0},  {ttBondBonus, "-", 0, 109},      {ttOtherInveBuy, "B", 927, 0},
            {ttOtherInveSell, "S", 928, 0}, {ttOtherInveAdjust, "C", 0, 0},  {ttOtherInveInex, "-", 0, 110},
            {ttOtherInveReInvest, "C", 0, 0}, {ttBankBuy, "B", 938, 0},      {ttBankWithDraw, "S", 939, 0},
            {ttBankAdjust, "C", 0, 0},      {ttBankBonus, "-", 0, 110},      {ttGoldAdjust, "C", 0, 0},
            {ttGoldBuy, "B", 940, 0},       {ttGoldSell, "S", 941, 0},       {ttGoldBonus, "-", 0, 109},
        };
        for (const auto &r : rows)
            QTest::newRow(qPrintable(VtEnumName(r.type))) << int(r.type) << QString::fromLatin1(r.direction) << r.sys << r.preset;
    }

    void classTable()
    {
        QFETCH(int, type);
        QFETCH(QString, direction);
        QFETCH(int, sysCategory);
        QFETCH(int, preset);
        TranBook b;
        // The object comes from the factory and is not saved, so the checks below see what
        // construction alone has set.
        std::unique_ptr<TTransact> t = CreateTransact(TTranType(type), b.G());
        QCOMPARE(int(t->TranType()), type);
        QCOMPARE(Direction(*t), direction);
        QCOMPARE(t->SystemCategory(), sysCategory);
        QCOMPARE(t->CategoryID(), preset);
        // Direction answers "C" before it looks at the flag, so the starting flag of these types
        // is checked here: buy, until something changes it.
        if (direction == QLatin1String("C"))
            QCOMPARE(static_cast<TInveSellBuyTransact &>(*t).SellBuyFlag(), ssbBuy);
    }

    // The message is also the verdict: an empty one means that Add must succeed. Mode 0 books the
    // dividend as profit, mode 1 takes it off the cost.
    void dividendRules_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("category"); // "preset", "income", "expense"
        QTest::addColumn<QString>("debitB");
        QTest::addColumn<QString>("creditB");
        QTest::addColumn<bool>("withB");
        QTest::addColumn<QString>("message");
        QTest::newRow("no money account") << 0 << "income" << "50" << "0" << false << "必须设置资金账户";
        QTest::newRow("preset category in profit mode") << 0 << "preset" << "50" << "0" << true << "必须设置收支类型";
        QTest::newRow("income paid out") << 0 << "income" << "0" << "50" << true << "收支类别与金额借贷方向不匹配";
        QTest::newRow("expense received") << 0 << "expense" << "50" << "0" << true << "收支类别与金额借贷方向不匹配";
        // The same entry is refused in profit mode two rows up from the payout case; with the cost
        // lowered, no category of the user's own is needed.
        QTest::newRow("cost mode with the preset") << 1 << "preset" << "50" << "0" << true << "";
        // Money leaving the account does not fit an income category, and the preset counts as one
        // even though cost mode books no category line.
        QTest::newRow("cost mode counts the preset as income") << 1 << "preset" << "0" << "50" << true
                                                               << "收支类别与金额借贷方向不匹配";
        QTest::newRow("profit") << 0 << "income" << "50" << "0" << true << "";
    }

    void dividendRules()
    {
        QFETCH(int, mode);
        QFETCH(QString, category);
        QFETCH(QString, debitB);
        QFETCH(QString, creditB);
        QFETCH(bool, withB);
        QFETCH(QString, message);
        InveBook ib;
        TFundBonusTransact t(ib.b.G());
        t.SetTranDate(Day(2024, 5, 2));
        t.SetAcctIDA(ib.fund->ID());
        t.SetObjeIDA(kFund);
        if (withB)
            t.SetAcctIDB(ib.b.bank->ID());
        t.SetCParam(mode);
        // For "preset" neither branch runs, which leaves the category that the constructor set.
        if (category == QLatin1String("income"))
            t.SetCategoryID(kBonus);
        else if (category == QLatin1String("expense"))
            t.SetCategoryID(kMeals);
        t.SetDebitB(Amount(qPrintable(debitB)));
        t.SetCreditB(Amount(qPrintable(creditB)));
        // Side A gets the same 50 in every row, so the outcome depends on the mode, the category
        // and side B alone.
        t.SetCreditA(Amount("50"));
        // Taken after the set-up and just before Add, so any trace left by a refused entry shows
        // up as a difference.
        const QString before = ib.b.Footprint();
        QCOMPARE(t.Add(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(t.RulesErrorMsg(), message);
            QCOMPARE(ib.b.Footprint(), before);
        }
    }

    // The steps build on each other: a purchase of 100 units for 150, a profit dividend of 30, a
    // cost dividend of 20, then both dividends deleted. Later figures are sums over the earlier
    // steps, so the order and the amounts must be changed together.
    void dividendPosting()
    {
        InveBook ib;
        TFundBuyTransact buy(ib.b.G());
        buy.SetTranDate(Day(2024, 5, 1));
        buy.SetAcctIDA(ib.fund->ID());
        buy.SetObjeIDA(kFund);
        buy.SetQuantity(Amount("100"));
        buy.SetDebitA(Amount("150"));
        // The purchase names no money account, so the bank balance further down comes from the
        // dividends alone.
        QVERIFY(buy.Add());
        const QString holding = ib.Holding(ib.fund);

        // Profit: the money account against the category, nothing on the holding.
        TFundBonusTransact profit(ib.b.G());
        profit.SetTranDate(Day(2024, 5, 2));
        profit.SetAcctIDA(ib.fund->ID());
        profit.SetObjeIDA(kFund);
        profit.SetAcctIDB(ib.b.bank->ID());
        profit.SetCategoryID(kBonus);
        profit.SetDebitB(Amount("30"));
        QVERIFY(profit.Add());
        // The list holds no line for the fund account, which is how the untouched holding shows in
        // the bill.
        QCOMPARE(ib.Lines(profit.TranID()),
                 QStringList({QStringLiteral("%1|0|0|30|0").arg(ib.b.bank->ID()), QStringLiteral("%1|0|0|0|30").arg(kBonus)}));

        // Cost mode: the cost basis falls, the units stay.
        ib.b.alerts.Clear();
        TFundBonusTransact cost(ib.b.G());
        cost.SetTranDate(Day(2024, 5, 3));
        cost.SetAcctIDA(ib.fund->ID());
        cost.SetObjeIDA(kFund);
        cost.SetAcctIDB(ib.b.bank->ID());
        cost.SetCParam(1);
        cost.SetCreditA(Amount("20"));
        cost.SetDebitB(Amount("20"));
        QVERIFY(cost.Add());
        // The fund line carries -20 as amount with quantity 0, and there is no category line: the
        // money received is a return of cost, not income.
        QCOMPARE(ib.Lines(cost.TranID()),
                 QStringList({QStringLiteral("%1|0|-20|0|0").arg(ib.fund->ID()), QStringLiteral("%1|0|0|20|0").arg(ib.b.bank->ID())}));
        QCOMPARE(ib.b.AlertCount(alBalance), 1); // the money account only
        QCOMPARE(ib.Holding(ib.fund), holding);
        // 150 from the purchase less 20 from the cost dividend leaves 130. The profit dividend of
        // 30 must not show here.
        QCOMPARE(NullToCurr(ib.b.book->SqlOneValue(QStringLiteral("SELECT SUM(Amount) FROM TranBill WHERE AcctID=:A"),
                                                   QVariantList{ib.fund->ID()})),
                 Amount("130"));
        // 30 from the profit dividend and 20 from the cost dividend.
        QCOMPARE(ib.b.Balances({ib.b.bank}), QStringLiteral("bank=50/50"));

        // Deleting either takes back the money account only.
        ib.b.alerts.Clear();
        QVERIFY(cost.Delete());
        QVERIFY(profit.Delete());
        QCOMPARE(ib.b.AlertCount(alBalance), 2);
        QCOMPARE(ib.Holding(ib.fund), holding);
        QCOMPARE(ib.b.Balances({ib.b.bank}), QStringLiteral("bank=0/0"));
    }

    // WParam "0" books the reinvested dividend as income and as a purchase; "1" books neither. The
    // codes are system codes, and 0 means that no category lines are expected.
    void reinvestment_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("wparam");
        QTest::addColumn<QString>("lotAmount");
        QTest::addColumn<int>("incomeCode");
        QTest::addColumn<int>("purchaseCode");
        QTest::newRow("fund, booked as income") << int(ttFundReInvest) << "0" << "40" << 109 << 921;
        QTest::newRow("fund, not booked") << int(ttFundReInvest) << "1" << "40" << 0 << 0;
        QTest::newRow("other investment, booked") << int(ttOtherInveReInvest) << "0" << "40" << 110 << 927;
        // Without booking, the other investment takes the units in at a cost of 0, while the fund
        // two rows up still takes them in at 40.
        QTest::newRow("other investment at no cost") << int(ttOtherInveReInvest) << "1" << "0" << 0 << 0;
    }

    void reinvestment()
    {
        QFETCH(int, type);
        QFETCH(QString, wparam);
        QFETCH(QString, lotAmount);
        QFETCH(int, incomeCode);
        QFETCH(int, purchaseCode);
        InveBook ib;
        TAcctBasicItem *acct = type == int(ttFundReInvest) ? ib.fund : ib.other;
        std::unique_ptr<TTransact> t = CreateTransact(TTranType(type), ib.b.G());
        t->SetTranDate(Day(2024, 5, 2));
        t->SetAcctIDA(acct->ID());
        t->SetObjeIDA(kFund);
        t->SetQuantity(Amount("25"));
        // Debit and amount are 40 in every row, so where the lot is expected at 0 the class itself
        // has to drop the cost.
        t->SetDebitA(Amount("40"));
        t->SetAmount(Amount("40"));
        t->SetWParam(wparam);
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        // The debit stays 40 even when the lot's amount is 0, so the two columns cannot be derived
        // from each other.
        QStringList expected{QStringLiteral("%1|25|%2|40|0").arg(acct->ID()).arg(lotAmount)};
        if (incomeCode != 0) {
            int categoryType = 0;
            // The bill stores category ids, so the system codes are translated first. Income is
            // credited and the purchase debited with the same 40, and no money account takes part.
            expected << QStringLiteral("%1|0|0|0|40").arg(ib.b.G()->Code().InexSysID(incomeCode, categoryType))
                     << QStringLiteral("%1|0|0|40|0").arg(ib.b.G()->Code().InexSysID(purchaseCode, categoryType));
        }
        QCOMPARE(ib.Lines(t->TranID()), expected);
        // The units arrive in all four cases; WParam affects only how their value is booked.
        QCOMPARE(ib.Holding(acct), QStringLiteral("%1|25").arg(kFund));
    }

    // A part of a bank product redeemed takes the cost of the principal it
    // redeems; what was received beyond it (or short of it) is its gain (or
    // loss), booked once: the rest keeps its own cost, so no gain is left in
    // the holding to be counted again.
    void bankRedemptionTakesItsPrincipal_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("gainLine"); // "category:debit:credit"
        // 306 received for a principal of 300 is a gain of 6, credited to category 110.
        QTest::newRow("redeemed with a gain") << "306" << "110:0:6";
        // 290 received for 300 is a loss of 10, debited to category 142.
        QTest::newRow("redeemed at a loss") << "290" << "142:10:0";
    }
    void bankRedemptionTakesItsPrincipal()
    {
        QFETCH(QString, received);
        QFETCH(QString, gainLine);
        InveBook ib;
        TranBook &b = ib.b;
        TAcctBasicItem *bank = b.Account(25, QStringLiteral("理财账户"));
        TBankBuyTransact buy(b.G());
        buy.SetTranDate(Day(2024, 5, 1));
        buy.SetAcctIDA(bank->ID());
        buy.SetObjeIDA(kFund);
        buy.SetAcctIDB(b.cash->ID());
        buy.SetQuantity(Amount("500"));
        buy.SetDebitA(Amount("500"));
        buy.SetCreditB(Amount("500"));
        QVERIFY2(buy.Add(), qPrintable(buy.RulesErrorMsg()));
        // As the redemption dialog stores it: the principal redeemed as the
        // quantity, the money received, the gain unsigned with its category.
        const Money money = Amount(qPrintable(received));
        // 300 is the principal redeemed and must equal the quantity set below, since the gain is
        // measured against it.
        const Money gain = money - Amount("300");
        int type = 0;
        TBankWithDrawTransact redeem(b.G());
        redeem.SetTranDate(Day(2024, 6, 1));
        redeem.SetAcctIDA(bank->ID());
        redeem.SetObjeIDA(kFund);
        redeem.SetAcctIDB(b.cash->ID());
        redeem.SetQuantity(Amount("300"));
        redeem.SetCreditA(money);
        redeem.SetDebitB(money);
        redeem.SetAmount(money);
        // The gain is stored without its sign. Whether it is a gain or a loss is told by the
        // category on the next line, so the two have to be set from the same value.
        redeem.SetIParam(gain.Abs());
        redeem.SetCategoryID(b.G()->Code().InexSysID(gain >= Money() ? 110 : 142, type));
        QVERIFY2(redeem.Add(), qPrintable(redeem.RulesErrorMsg()));
        // Sums the purchase and the redemption: 500 less 300 leaves 200 in both columns. Taking
        // off the money received would leave an amount of 194 or 210 instead.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT SUM(Quantity),SUM(Amount) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
                      QVariantList{bank->ID(), kFund}),
                 QStringList{QStringLiteral("200|200")});
        const QStringList expected = gainLine.split(QLatin1Char(':'));
        // The filter keeps category lines marked as gain or loss. Rows returns every match, so a
        // gain booked twice would fail as well.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT AcctID,Debit,Credit FROM TranBill WHERE TranID=:T AND AcctType=1"
                                             " AND GainLoss=1"),
                      QVariantList{redeem.TranID()}),
                 QStringList{QStringLiteral("%1|%2|%3")
                                 .arg(b.G()->Code().InexSysID(expected[0].toInt(), type))
                                 .arg(expected[1], expected[2])});
        // The money account received what was paid out.
        QCOMPARE(b.cash->Balance(), money - Amount("500"));
    }

    // A conversion is kept as a record only. It is stored, loaded and deleted like other
    // transactions, but posts no bill lines and raises no balance alert, even with amounts on both
    // sides.
    void fundConversionRecord()
    {
        InveBook ib;
        TFundTransferTransact t(ib.b.G());
        t.SetTranDate(Day(2024, 5, 2));
        t.SetAcctIDA(ib.fund->ID());
        t.SetObjeIDA(kFund);
        t.SetAcctIDB(ib.b.cash->ID());
        t.SetQuantity(Amount("10"));
        t.SetDebitA(Amount("100"));
        t.SetCreditB(Amount("100"));
        QVERIFY(t.Add());
        QVERIFY(ib.Lines(t.TranID()).isEmpty());
        QCOMPARE(ib.b.AlertCount(alBalance), 0);
        // Deleting through a freshly loaded object shows that the stored record alone is enough;
        // nothing is taken from the object that added it.
        std::unique_ptr<TTransact> loaded = CreateTransact(ttFundTransfer, ib.b.G());
        loaded->LoadByID(t.TranID());
        QCOMPARE(loaded->DebitA(), Amount("100"));
        QVERIFY(loaded->Delete());
        QCOMPARE(Count(ib.b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 0);
        // The alerts are not cleared in between, so this covers both the adding and the deleting.
        QCOMPARE(ib.b.AlertCount(alBalance), 0);
    }
};

VT_TEST_CLASS(TestInvestTypes)
#include "tst_investtypes.moc"
