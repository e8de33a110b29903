/*
 * Closes and reopens accounts through SetWriteOff and compares the ledger before and after.
 * Closing is expected to post adjustments tagged WRITEOFF that bring the account to zero, and
 * reopening to delete them again. The tests also cover refusals: an account that won't take the
 * adjustment, and new money sent to a closed account. Each test builds its own MoneyBook, takes a
 * Footprint, Rowprint or row snapshot at a chosen moment, acts, and compares with it later, so
 * where the snapshot is taken matters. Disagreements and the recalculation calls then check the
 * stored balances against the ledger.
 */
#include "VtClipTran.h"
#include "VtTransactInvest.h"
#include "VtMoneyTestKit.h"
#include "VtTest.h"

using namespace moneytest;

namespace {

// A cash account that takes no balance adjustment.
class TNoAdjustCashItem : public TAcctCashItem
{
public:
    // Refuses ttAdjust and leaves the other types to the cash account's own rule, so income can
    // still be booked and give the account a balance that closing would have to adjust away.
    bool AllowTranType(TTranType value) const override { return value != ttAdjust && TAcctCashItem::AllowTranType(value); }
};

// "date|type|currency|debitA|creditA|CParam|LParam|comment" of each closing
// adjustment of the account, oldest first.
QStringList Closings(MoneyBook &m, int acctId)
{
    QStringList out;
    // Rows come in the order of the record ID, not of the date, so an expected list with several
    // closings must follow the order in which they were written. The LParam filter leaves out
    // adjustments made by other means, such as the opening one in plainAccountClosedAndReopened.
    auto q = m.book->OpenSql(QStringLiteral("SELECT a.TranDate,a.TranType,a.CurrIDA,a.DebitA,a.CreditA,a.CParam,a.LParam,b.Comment"
                                            " FROM TranRecord a,TranDetail b WHERE a.DetailID=b.DetailID AND a.AcctIDA=:A"
                                            " AND a.LParam='WRITEOFF' ORDER BY a.ID"),
                             QVariantList{acctId});
    for (q->First(); !q->Eof(); q->Next())
        out << QStringList{NullToStr(q->Fields(0).Value()), VtEnumName(TTranType(NullToInt(q->Fields(1).Value()))),
                           m.Name(NullToInt(q->Fields(2).Value())), NullToCurr(q->Fields(3).Value()).ToString(),
                           NullToCurr(q->Fields(4).Value()).ToString(), NullToStr(q->Fields(5).Value()),
                           NullToStr(q->Fields(6).Value()), NullToStr(q->Fields(7).Value())}
                   .join(QLatin1Char('|'));
    m.book->CloseSql(q);
    return out;
}

// The row counts and the stored quantities of the footprint (deleting a line
// leaves its category's use count raised).
QString Rowprint(const MoneyBook &m)
{
    // Keeps the first six fields, 0 to 5 inclusive, and drops what follows. Use it where records
    // have been deleted between two snapshots; where nothing was deleted the full Footprint is the
    // stricter check.
    return m.Footprint().section(QLatin1Char('|'), 0, 5);
}

// The two ids must keep this order: the securities queries sort by ObjeID or ObjeIDA, and the
// expected lists put kStockA first.
constexpr int kStockA = 70000031;
constexpr int kStockB = 70000032;

// Reads the flag from the table rather than from the account object. The tests check it next to
// WriteOff(), so a flag changed in memory but not saved, or the other way round, is caught.
int StoredFlag(MoneyBook &m, int acctId)
{
    return Count(m.book, QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"), QVariantList{acctId});
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name, which then runs once per row.
class TestWriteOff : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the registration is in place when the
    // first MoneyBook is built.
    void initTestCase() { VtRegisterLedger(); }

    // Nothing to zero: closing only sets the flag, reopening only clears it.
    void zeroBalanceOnlyFlags_data()
    {
        QTest::addColumn<int>("acctType");
        QTest::newRow("cash") << 10;
        QTest::newRow("foreign exchange") << 13;
        QTest::newRow("car") << 41;
    }

    void zeroBalanceOnlyFlags()
    {
        QFETCH(int, acctType);
        MoneyBook m;
        TAcctBasicItem *a = m.Account(acctType, QStringLiteral("new"));
        // Taken after the account is created, so the new account is part of the baseline. The
        // comparisons below then show that neither closing nor reopening wrote anything the
        // footprint covers.
        const QString footprint = m.Footprint();
        QVERIFY(a->SetWriteOff(true));
        QVERIFY(a->WriteOff());
        QCOMPARE(StoredFlag(m, a->ID()), 1);
        QCOMPARE(m.Footprint(), footprint);
        QVERIFY(a->SetWriteOff(false));
        QVERIFY(!a->WriteOff());
        QCOMPARE(StoredFlag(m, a->ID()), 0);
        QCOMPARE(m.Footprint(), footprint);
    }

    // One adjustment takes a plain balance to zero, through the adjustment's
    // own posting; reopening deletes it. Closing and reopening repeat.
    void plainAccountClosedAndReopened_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("balance");
        // The closing goes on the side opposite to the balance: 500 in hand is credited 500 with
        // CParam 1, and the second line debits c901 with the same 500. In the next row a balance
        // of -500 is debited 500 with CParam 0, and c932 is credited.
        QTest::newRow("cash with money")
            << "cash" << "2024-03-15 09:30:00|ttAdjust|CNY|0|500|1|WRITEOFF|账户注销"
            << QStringList{"cash|0|CNY|0|500|1|0|0", "c901|cash|CNY|500|0|1|0|1"} << "500";
        QTest::newRow("a loan owed")
            << "debt" << "2024-03-15 09:30:00|ttAdjust|CNY|500|0|0|WRITEOFF|账户注销"
            << QStringList{"debt|0|CNY|500|0|1|0|0", "c932|debt|CNY|500|0|0|0|1"} << "-500";
    }

    void plainAccountClosedAndReopened()
    {
        QFETCH(QString, account);
        QFETCH(QString, closing);
        QFETCH(QStringList, lines);
        QFETCH(QString, balance);
        MoneyBook m;
        TAcctBasicItem *a = AcctList(*m.G())->FindItemID(m.Id(account));
        // The sign of the expected balance picks the side: "500" puts the amount in the first
        // slot, the debit of the account, while "-500" puts it in the second, the credit. The
        // balance check below confirms the choice before anything is closed.
        std::unique_ptr<TTransact> t = m.Make({int(ttAdjust), account, "", "", "", balance.startsWith(QLatin1Char('-'))
                                                                                         ? "0 500 0 0 0"
                                                                                         : "500 0 0 0 0",
                                               0, kSalary});
        if (account == QLatin1String("debt"))
            t->SetCategoryID(kMeals);
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        // Taken once, after the opening adjustment and before the first closing, and compared
        // after both rounds. Rowprint is needed because reopening deletes the closing's lines.
        const QString opened = Rowprint(m);
        QCOMPARE(a->Balance(), M(balance));

        // The second round shows that reopening left nothing behind: a leftover adjustment would
        // make Closings return two entries where one is expected, or spoil the zero balance.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(a->SetWriteOff(true));
            QVERIFY(a->WriteOff());
            QCOMPARE(StoredFlag(m, a->ID()), 1);
            QCOMPARE(Closings(m, a->ID()), QStringList{closing});
            // Count hands back the value the query selects, here a record's id and not a number of
            // rows. The query names no account, which works because this book holds a single
            // WRITEOFF record at this point.
            const int closingId = Count(m.book, QStringLiteral("SELECT TranID FROM TranRecord WHERE LParam='WRITEOFF'"));
            QCOMPARE(m.Lines(closingId), lines);
            QCOMPARE(a->Balance(), Money());
            QCOMPARE(m.Disagreements(), QStringList());

            QVERIFY(a->SetWriteOff(false));
            QVERIFY(!a->WriteOff());
            QCOMPARE(StoredFlag(m, a->ID()), 0);
            QCOMPARE(Closings(m, a->ID()), QStringList());
            QCOMPARE(a->Balance(), M(balance));
            QCOMPARE(Rowprint(m), opened);
            QCOMPARE(m.Disagreements(), QStringList());
        }
    }

    // The closing is dated on the last entry when that is later than now.
    void closingDatedOnALaterEntry()
    {
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({int(ttIncome), "cash", "", "", "", "80 0 0 0 0", 0, kSalary});
        // The closings in the other tests carry 2024-03-15 09:30:00. This entry lies after that,
        // so the closing is expected to take the entry's own date, 2024-06-01 at midnight.
        t->SetTranDate(Day(2024, 6, 1));
        QVERIFY(t->Add());
        QVERIFY(m.cash->SetWriteOff(true));
        QCOMPARE(Closings(m, m.cash->ID()), QStringList{"2024-06-01 00:00:00|ttAdjust|CNY|0|80|1|WRITEOFF|账户注销"});
    }

    // A foreign-exchange account holding two currencies gets one adjustment
    // per currency.
    void foreignExchangeAccountHoldingTwoCurrencies()
    {
        MoneyBook m;
        // One record moves both currencies inside the same account: 650 CNY is credited and 100
        // USD debited. The account then stands at -650 CNY and 100 USD, so the closings below must
        // go in opposite directions, a debit of 650 and a credit of 100.
        std::unique_ptr<TTransact> t = m.Make({int(ttForeign), "fx", "", "CNY", "USD", "0 650 100 0 0", 0, 0});
        QVERIFY(t->Add());
        const QString opened = Rowprint(m);
        QVERIFY(m.fx->SetWriteOff(true));
        QCOMPARE(Closings(m, m.fx->ID()),
                 (QStringList{"2024-03-15 09:30:00|ttAdjust|CNY|650|0|0|WRITEOFF|账户注销",
                              "2024-03-15 09:30:00|ttAdjust|USD|0|100|1|WRITEOFF|账户注销"}));
        // Each currency is checked by itself, since one being zero says nothing about the other.
        QCOMPARE(m.LineBalance(m.fx->ID(), kCNY), Money());
        QCOMPARE(m.LineBalance(m.fx->ID(), kUSD), Money());
        QCOMPARE(m.Disagreements(), QStringList());
        QVERIFY(m.fx->SetWriteOff(false));
        QCOMPARE(Rowprint(m), opened);
        QCOMPARE(m.StoredBalance(m.fx->ID(), kUSD), M(QStringLiteral("100")));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A securities account holding two securities gets one decreasing
    // adjustment per security for the units held; reopening brings back the
    // holdings and what each lot had sold.
    void securitiesAccountHoldingTwoSecurities()
    {
        MoneyBook m;
        AddObject(m.book, kStockA, QStringLiteral("甲股"), "10");
        AddObject(m.book, kStockB, QStringLiteral("乙股"), "5");
        // Returns the new record's id, or 0 when Add refuses, which is why the calls below test
        // for more than 0. The cost is set both as the debit of the securities account and as the
        // credit of the cash account, so the two sides match.
        auto buy = [&](int obje, const char *qty, const char *cost, int day) {
            TSecuBuyTransact t(m.G());
            t.SetTranDate(Day(2024, 3, day));
            t.SetAcctIDA(m.secu->ID());
            t.SetObjeIDA(obje);
            t.SetAcctIDB(m.cash->ID());
            t.SetQuantity(M(QString::fromLatin1(qty)));
            t.SetDebitA(M(QString::fromLatin1(cost)));
            t.SetCreditB(M(QString::fromLatin1(cost)));
            return t.Add() ? t.TranID() : 0;
        };
        QVERIFY(buy(kStockA, "100", "1000", 1) > 0);
        QVERIFY(buy(kStockA, "50", "600", 2) > 0);
        QVERIFY(buy(kStockB, "200", "1000", 3) > 0);
        // Part of the first lot is sold before closing, so the lots do not
        // start from nothing sold.
        TSecuSellTransact sell(m.G());
        // Dated after the three buys, so the units sold are already held. The amount is 30 units
        // at 11, which makes 330 on both sides.
        sell.SetTranDate(Day(2024, 3, 4));
        sell.SetAcctIDA(m.secu->ID());
        sell.SetObjeIDA(kStockA);
        sell.SetAcctIDB(m.cash->ID());
        sell.SetQuantity(M(QStringLiteral("30")));
        sell.SetPrice(M(QStringLiteral("11")));
        sell.SetCreditA(M(QStringLiteral("330")));
        sell.SetDebitB(M(QStringLiteral("330")));
        QVERIFY2(sell.Add(), qPrintable(sell.RulesErrorMsg()));

        const QString holdingSql = QStringLiteral("SELECT ObjeID,Quantity FROM AcctBalance WHERE AcctID=:A AND ObjeID<>0"
                                                  " ORDER BY ObjeID");
        // Selecting Quantity>0 lists the lots that were bought, and ordering by TranID puts the
        // first buy first. SoldQuantity is included so that the comparison after reopening covers
        // each lot's own state and not just the total.
        const QString lotSql = QStringLiteral("SELECT TranID,ObjeID,Quantity,SoldQuantity FROM TranBill"
                                              " WHERE AcctID=:A AND Quantity>0 ORDER BY TranID");
        const QVariantList secu{m.secu->ID()};
        const QStringList held = Rows(m.book, holdingSql, secu);
        // For kStockA, 100 and 50 bought less 30 sold leaves 120; the 200 of kStockB are
        // untouched.
        QCOMPARE(held, (QStringList{QStringLiteral("%1|120").arg(kStockA), QStringLiteral("%1|200").arg(kStockB)}));
        const QStringList lots = Rows(m.book, lotSql, secu);
        QCOMPARE(lots.size(), 3);
        // The 30 units sold were taken from the oldest lot.
        QVERIFY(lots.at(0).endsWith(QLatin1String("|30")));
        const QString opened = Rowprint(m);

        QVERIFY(m.secu->SetWriteOff(true));
        QVERIFY(m.secu->WriteOff());
        QCOMPARE(StoredFlag(m, m.secu->ID()), 1);
        // The units taken out are stored negative, as a sell's are.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Quantity FROM TranRecord WHERE TranID=:T"),
                       QVariantList{sell.TranID()}),
                 -30);
        // One adjustment covers a whole security, not a lot: the 70 and 50 units left in the two
        // lots of kStockA go out together as -120.
        QCOMPARE(Rows(m.book,
                      QStringLiteral("SELECT TranType,ObjeIDA,Quantity,CParam,LParam FROM TranRecord"
                                     " WHERE AcctIDA=:A AND LParam='WRITEOFF' ORDER BY ObjeIDA"),
                      secu),
                 (QStringList{QStringLiteral("%1|%2|-120|1|WRITEOFF").arg(int(ttSecuAdjust)).arg(kStockA),
                              QStringLiteral("%1|%2|-200|1|WRITEOFF").arg(int(ttSecuAdjust)).arg(kStockB)}));
        // A balance row may remain after the closing as long as its quantity is zero.
        QCOMPARE(Count(m.book,
                       QStringLiteral("SELECT Count(*) FROM AcctBalance WHERE AcctID=:A AND ObjeID<>0 AND Quantity<>0"),
                       secu),
                 0);
        // Every lot is used up by the closing.
        QCOMPARE(Count(m.book,
                       QStringLiteral("SELECT Count(*) FROM TranBill WHERE AcctID=:A AND Quantity>0"
                                      " AND SoldQuantity<>Quantity"),
                       secu),
                 0);

        QVERIFY(m.secu->SetWriteOff(false));
        QVERIFY(!m.secu->WriteOff());
        QCOMPARE(StoredFlag(m, m.secu->ID()), 0);
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE LParam='WRITEOFF'")), 0);
        QCOMPARE(Rows(m.book, holdingSql, secu), held);
        // Reopening must give back just what the closing took. The first lot goes from 100 sold to
        // 30, not to 0, because the earlier sell still stands.
        QCOMPARE(Rows(m.book, lotSql, secu), lots);
        QCOMPARE(Rowprint(m), opened);
        // Rebuilding the account from its records must change nothing. If it did, reopening would
        // have restored figures that the ledger doesn't support.
        const QStringList rows = m.BalanceRows();
        m.secu->ReCalcBalance();
        QCOMPARE(m.BalanceRows(), rows);
        QCOMPARE(Rows(m.book, holdingSql, secu), held);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // An adjustment the account refuses stops the closing with its message,
    // before anything is written.
    void refusedAdjustmentRaises()
    {
        MoneyBook m;
        TAccount *list = AcctList(*m.G());
        auto *odd = new TNoAdjustCashItem;
        // The base collection's Add is named explicitly to put this ready-made object of the
        // test's own type into the list. The name and currency are set before odd->Add(), and the
        // id is used for the income only after it.
        list->TVtCollection::Add(odd);
        odd->SetNameField(QStringLiteral("odd"));
        odd->SetCurrID(kCNY);
        odd->Add();
        TIncomeTransact in(m.G());
        SetInex(in, odd->ID(), kSalary, "70", "0");
        QVERIFY(in.Add());
        const QString footprint = m.Footprint();
        try {
            odd->SetWriteOff(true);
            // Reached only when SetWriteOff returns without throwing. The refusal is expected as
            // an exception here, unlike a refused transaction, whose Add returns false and leaves
            // its text in RulesErrorMsg.
            QFAIL("the closing went through");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("主账户不支持此类交易"));
        }
        QVERIFY(!odd->WriteOff());
        // Both copies of the flag must still be unset and the full footprint unchanged, so a
        // closing that wrote first and checked afterwards would fail here.
        QCOMPARE(StoredFlag(m, odd->ID()), 0);
        QCOMPARE(m.Footprint(), footprint);
        QCOMPARE(odd->Balance(), M(QStringLiteral("70")));
    }

    // An account closed by hand takes no new money, by any path that adds a
    // record naming it; what it held before stays editable and deletable,
    // and reopening it lifts the refusal.
    void closedAccountTakesNoNewMoney_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("an expense from it") << "side A";
        QTest::newRow("a transfer into it") << "side B";
        QTest::newRow("one of a money list") << "money list";
        QTest::newRow("a paste onto it") << "paste";
        QTest::newRow("a stored record moved into it") << "modify";
    }

    void closedAccountTakesNoNewMoney()
    {
        QFETCH(QString, how);
        MoneyBook m;
        std::unique_ptr<TTransact> held = m.Make({int(ttIncome), "cash", "", "", "", "500 0 0 0 0", 0, kSalary});
        QVERIFY(held->Add());
        // Booked on the bank account so that the paste and modify cases have a stored record
        // outside the cash account to copy or move.
        std::unique_ptr<TTransact> other = m.Make({int(ttExpense), "bank", "", "", "", "0 40 0 0 0", 0, kMeals});
        QVERIFY(other->Add());
        QVERIFY(m.cash->SetWriteOff(true));
        QCOMPARE(m.cash->Balance(), Money());
        // Taken after the closing, whose own adjustment is therefore part of the baseline.
        const QString before = m.Footprint();
        const QString refusal = QStringLiteral("账户“") + m.cash->Name() + QStringLiteral("”已注销");

        // Returns an empty string on success and the refusal's text otherwise. It runs twice, once
        // while the account is closed and once after reopening, and builds a fresh transaction
        // each time so that the second run owes nothing to the first.
        auto attempt = [&]() -> QString {
            if (how == QLatin1String("paste")) {
                TClipTran *clip = ClipTran(*m.G());
                clip->Copy(other->TranID());
                return clip->Paste(m.cash->ID(), Day(2024, 3, 20)) > 0 ? QString() : clip->ErrorMsg();
            }
            std::unique_ptr<TTransact> t;
            if (how == QLatin1String("side A")) {
                t = m.Make({int(ttExpense), "cash", "", "", "", "0 50 0 0 0", 0, kMeals});
            } else if (how == QLatin1String("side B")) {
                t = m.Make({int(ttTransfer), "bank", "cash", "", "", "0 50 50 0 0", 0, 0});
            } else if (how == QLatin1String("money list")) {
                t = m.Make({int(ttExpense), "bank", "", "", "", "0 50 0 0 0", 0, kMeals});
                // The closed account is named only in the list: side A is the bank, so a check of
                // the record's own accounts would miss it. The parts, 30 and 20, add up to the 50
                // of the expense.
                t->AcctList = QStringList{QString::number(m.bank->ID()), QString::number(m.cash->ID())};
                t->AmountList = QStringList{QStringLiteral("30"), QStringLiteral("20")};
            } else {
                t = CreateTransact(ttExpense, m.G());
                t->LoadByID(other->TranID());
                // Loading the stored bank expense and giving it the closed account makes this an
                // edit of an old record that brings new money, so Modify has to refuse it just as
                // Add does.
                t->SetAcctIDA(m.cash->ID());
                return t->Modify() ? QString() : t->RulesErrorMsg();
            }
            return t->Add() ? QString() : t->RulesErrorMsg();
        };
        const QString refused = attempt();
        // An attempt that went through returns an empty string and fails here too. Only the start
        // of the message is compared, so more text may follow it.
        QVERIFY2(refused.startsWith(refusal), qPrintable(refused));
        QCOMPARE(m.Footprint(), before);
        QCOMPARE(m.cash->Balance(), Money());
        QVERIFY(m.cash->WriteOff());

        // What it held before closing: a correction and a delete go through.
        std::unique_ptr<TTransact> edit = CreateTransact(ttIncome, m.G());
        edit->LoadByID(held->TranID());
        edit->SetDebitA(M(QStringLiteral("600")));
        QVERIFY2(edit->Modify(), qPrintable(edit->RulesErrorMsg()));
        // The closing adjustment stays as it was written: 600 received less the 500 it took out
        // leaves 100. A closed account can therefore show a balance once its old records are
        // corrected.
        QCOMPARE(m.cash->Balance(), M(QStringLiteral("100")));
        QVERIFY2(edit->Delete(), qPrintable(edit->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());

        // Reopened, it takes money again.
        QVERIFY(m.cash->SetWriteOff(false));
        QVERIFY2(attempt().isEmpty(), "refused after reopening");
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A fixed deposit closed by its maturity has ended like one closed by
    // hand: a new placing into it is refused naming it, and it stays closed
    // until the user reopens it.
    void maturedDepositTakesNoNewPlacing()
    {
        MoneyBook m;
        // The deposit is credited 1000 and the bank debited 1036, the difference being the 36 in
        // the last slot. Adding this record closes the account without a call to SetWriteOff.
        std::unique_ptr<TTransact> maturity = m.Make({int(ttFixExtend), "fix", "bank", "", "", "0 1000 1036 0 36", 0, 0});
        QVERIFY2(maturity->Add(), qPrintable(maturity->RulesErrorMsg()));
        QVERIFY(m.fix->WriteOff());
        const QString before = m.Footprint();
        std::unique_ptr<TTransact> placing = m.Make({int(ttFixDeposit), "fix", "bank", "", "", "500 0 0 500 0", 0, 0});
        placing->SetTranDate(Day(2024, 4, 1));
        QVERIFY(!placing->Add());
        QVERIFY2(placing->RulesErrorMsg().startsWith(QStringLiteral("账户“") + m.fix->Name() + QStringLiteral("”已注销")),
                 qPrintable(placing->RulesErrorMsg()));
        // The refused placing must not reopen the account as a side effect.
        QVERIFY(m.fix->WriteOff());
        QCOMPARE(m.Footprint(), before);
        QVERIFY(m.fix->SetWriteOff(false));
        // The same object that was refused above is added again, so a refusal must leave the
        // transaction usable once its cause is gone.
        QVERIFY2(placing->Add(), qPrintable(placing->RulesErrorMsg()));
        QVERIFY(!m.fix->WriteOff());
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A user's sequence of every movement leaves every stored balance equal
    // to what rebuilding from the ledger gives.
    void aHouseholdsMonth()
    {
        MoneyBook m;
        // The order matters. The deposit receives 400 and then 14 before the sixth step takes out
        // 1414, paying the bank 1450 with the 36 on top, and that step closes it; a placing after
        // it would be refused.
        const TxCase steps[] = {
            {int(ttDeposit), "bank", "cash", "", "", "300 0 0 300 0", 0, 0},
            {int(ttTransfer), "bank", "cash", "", "", "0 120 120 0 0", 0, 0},
            {int(ttCardPay), "card", "bank", "", "", "200 0 0 205 5", 0, 0},
            {int(ttFixDeposit), "fix", "bank", "", "", "400 0 0 400 0", 0, 0},
            {int(ttFixExtend), "fix", "", "", "", "0 0 0 0 14", 1, 0},
            {int(ttFixExtend), "fix", "bank", "", "", "0 1414 1450 0 36", 0, 0},
            {int(ttExchange), "bank", "usd", "", "USD", "0 650 100 0 0", 0, 0},
            {int(ttForeign), "fx", "", "CNY", "USD", "0 130 20 0 0", 0, 0},
            {int(ttAdjust), "cash", "", "", "", "0 15 0 0 0", 0, 0},
        };
        QList<int> ids;
        for (const TxCase &s : steps) {
            std::unique_ptr<TTransact> t = m.Make(s);
            QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
            // The ids are used by position below: 0 is the deposit, 1 the transfer and 2 the card
            // payment. Inserting or moving a step among the first three shifts them.
            ids << t->TranID();
        }
        QVERIFY(m.fix->WriteOff());
        TClipTran *clip = ClipTran(*m.G());
        clip->Copy(ids.at(0));
        QVERIFY(clip->Paste(m.bank->ID(), Day(2024, 3, 20)) > 0);
        // Cut followed by Paste moves the card payment, where the Copy above leaves its original
        // in place.
        clip->Cut(ids.at(2));
        const int moved = clip->Paste(m.card->ID(), Day(2024, 3, 21));
        QVERIFY(moved > 0);
        std::unique_ptr<TTransact> transfer = CreateTransact(ttTransfer, m.G());
        transfer->LoadByID(ids.at(1));
        // Both sides of the transfer go from 120 to 90 together, so that what leaves the bank
        // equals what reaches the cash account.
        transfer->SetCreditA(M(QStringLiteral("90")));
        transfer->SetDebitB(M(QStringLiteral("90")));
        QVERIFY(transfer->Modify());
        // The usd and fx accounts stay closed while cash is closed and reopened, so the checks
        // below meet closing adjustments that are still in the ledger as well as ones that were
        // removed.
        QVERIFY(m.usd->SetWriteOff(true));
        QVERIFY(m.fx->SetWriteOff(true));
        QVERIFY(m.cash->SetWriteOff(true));
        QVERIFY(m.cash->SetWriteOff(false));
        QCOMPARE(m.Disagreements(), QStringList());
        // The rows are copied before the rebuild because ReCalcAll works on the stored balances
        // themselves; comparing afterwards shows whether it had to correct any.
        const QStringList rows = m.BalanceRows();
        m.ReCalcAll();
        QCOMPARE(m.BalanceRows(), rows);
        // The 100 bought in the exchange step stays zeroed after the rebuild, because the closing
        // is a ledger record that the recalculation counts like the others.
        QCOMPARE(m.usd->Balance(), Money());
    }
};

// The moc file has to be included below because the Q_OBJECT class is declared in this source file
// and not in a header.
VT_TEST_CLASS(TestWriteOff)
#include "tst_writeoff.moc"
