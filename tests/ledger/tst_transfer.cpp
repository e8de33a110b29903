/*
 * Checks how transfers, deposits, card payments, fixed deposits, currency trades, balance checks
 * and adjustments are posted, changed, deleted and refused. Most cases are rows of a Qt Test
 * table: FetchCase turns the current row into a TxCase, and a fresh MoneyBook makes the
 * transaction from it. After Add, Modify or Delete the tests compare ledger lines, alerts and
 * stored balances with what the row expects. An empty Disagreements list is the common check that
 * stored balances still match the ledger. Steps within one test build on each other's balances, so
 * their order matters.
 */
#include "VtMoneyTestKit.h"
#include "VtTest.h"

using namespace moneytest;

namespace {

// Declares the columns that describe one transaction. Rows are filled by position, so each row
// must stream its values in this order, and the type is cast to int to match its column. A test's
// own columns are added after these and come last in its rows. An empty account or currency text
// leaves that choice out. For example "0 100 100 0 0" credits side A with 100, debits side B with
// 100 and has no fee.
void AddCaseColumns()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("currA");
    QTest::addColumn<QString>("currB");
    QTest::addColumn<QString>("amounts"); // debitA creditA debitB creditB fee
    QTest::addColumn<int>("cparam");
    QTest::addColumn<int>("category");
}

// Reads the current row by column name, so it works only inside a test function that has a data
// table with these columns. The values go into TxCase by position and must keep its field order.
TxCase FetchCase()
{
    QFETCH(int, type);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, currA);
    QFETCH(QString, currB);
    QFETCH(QString, amounts);
    QFETCH(int, cparam);
    QFETCH(int, category);
    return TxCase{type, a, b, currA, currB, amounts, cparam, category};
}

// One row per posting rule: the transactions of the table, each posted in a
// fresh book, with their ledger lines, the balance notices they send (each
// raises one balance alert) and the alert requests of their category lines.
void AddPostingRows()
{
    using L = QStringList;
    // A line reads account, other side, currency, debit, credit and three flags: here cash is
    // credited 100 and the bank debited 100. The two numbers after the list are the balance
    // notices and the category alerts. In each row of this table the second number equals the
    // count of lines whose last flag is 1.
    QTest::newRow("transfer cash to bank")
        << int(ttTransfer) << "cash" << "bank" << "" << "" << "0 100 100 0 0" << 0 << 0
        << L{"cash|bank|CNY|0|100|1|0|0", "bank|cash|CNY|100|0|1|0|0"} << 2 << 0;
    // With no other side there is one line and one notice. The other side reads 0, and the first
    // flag after the amounts is 0 where the complete transfer has 1.
    QTest::newRow("transfer without side B")
        << int(ttTransfer) << "cash" << "" << "" << "" << "0 100 0 0 0" << 0 << 0
        << L{"cash|0|CNY|0|100|0|0|0"} << 1 << 0;
    // One account may stand on both sides if the currencies differ. It then gets two lines and two
    // notices, one for each currency.
    QTest::newRow("transfer between two currencies of one account")
        << int(ttTransfer) << "fx" << "fx" << "CNY" << "USD" << "0 650 100 0 0" << 0 << 0
        << L{"fx|fx|CNY|0|650|1|0|0", "fx|fx|USD|100|0|1|0|0"} << 2 << 0;
    QTest::newRow("deposit")
        << int(ttDeposit) << "bank" << "cash" << "" << "" << "200 0 0 200 0" << 0 << 0
        << L{"bank|cash|CNY|200|0|1|0|0", "cash|bank|CNY|0|200|1|0|0"} << 2 << 0;
    // The bank stays side A as in the deposit; only the direction turns, so it is credited 50 and
    // cash is debited.
    QTest::newRow("withdrawal")
        << int(ttWithDraw) << "bank" << "cash" << "" << "" << "0 50 50 0 0" << 0 << 0
        << L{"bank|cash|CNY|0|50|1|0|0", "cash|bank|CNY|50|0|1|0|0"} << 2 << 0;
    QTest::newRow("card repayment without fee")
        << int(ttCardPay) << "card" << "bank" << "" << "" << "500 0 0 500 0" << 0 << 0
        << L{"card|bank|CNY|500|0|1|0|0", "bank|card|CNY|0|500|1|0|0"} << 2 << 0;
    // The bank pays 505, of which 500 reach the card and 5 are the fee. The fee gets a third line
    // on category c108 with the bank as its other side, which also causes the one category alert.
    QTest::newRow("card repayment with fee 5")
        << int(ttCardPay) << "card" << "bank" << "" << "" << "500 0 0 505 5" << 0 << 0
        << L{"card|bank|CNY|500|0|1|0|0", "bank|card|CNY|0|505|1|0|0", "c108|bank|CNY|5|0|1|1|1"} << 2 << 1;
    // The amounts are those of the row above, but with a securities account paying, the fee line
    // is left out. The payer's own line still shows the full 505.
    QTest::newRow("card repayment from a securities account: no fee line")
        << int(ttCardPay) << "card" << "secu" << "" << "" << "500 0 0 505 5" << 0 << 0
        << L{"card|secu|CNY|500|0|1|0|0", "secu|card|CNY|0|505|1|0|0"} << 2 << 0;
    // Unlike the repayment, the fee is not contained in either amount: card and cash both move
    // 300, and the 3 appear only on the c104 line.
    QTest::newRow("cash advance with fee")
        << int(ttCardCash) << "card" << "cash" << "" << "" << "0 300 300 0 3" << 0 << 0
        << L{"card|cash|CNY|0|300|1|0|0", "cash|card|CNY|300|0|1|0|0", "c104|cash|CNY|3|0|1|1|1"} << 2 << 1;
    // A placed deposit writes a category line, c911, ahead of the two account lines. The lists are
    // compared in order, so its position is part of the expectation.
    QTest::newRow("fixed deposit placed")
        << int(ttFixDeposit) << "fix" << "bank" << "" << "" << "500 0 0 500 0" << 0 << 0
        << L{"c911|bank|CNY|500|0|1|0|1", "fix|bank|CNY|500|0|1|0|0", "bank|fix|CNY|0|500|1|0|0"} << 2 << 1;
    // The bank receives 520, made up of 500 from the deposit and 20 interest. The c912 line
    // carries the whole 520, while c107 shows the interest of 20 alone; both are category lines,
    // hence two alerts.
    QTest::newRow("fixed deposit withdrawn with interest")
        << int(ttFixWithDraw) << "fix" << "bank" << "" << "" << "0 500 520 0 20" << 0 << 0
        << L{"c912|bank|CNY|0|520|1|0|1", "fix|bank|CNY|0|500|1|0|0", "bank|fix|CNY|520|0|1|0|0",
             "c107|bank|CNY|0|20|1|1|1"}
        << 2 << 2;
    // With an investment account receiving the money, c912 carries the 500 of the deposit instead
    // of 520, names the deposit as its other side, and no c107 line is written.
    QTest::newRow("fixed deposit withdrawn into an investment account: no interest line")
        << int(ttFixWithDraw) << "fix" << "secu" << "" << "" << "0 500 520 0 20" << 0 << 0
        << L{"c912|fix|CNY|0|500|1|0|1", "fix|secu|CNY|0|500|1|0|0", "secu|fix|CNY|520|0|1|0|0"} << 2 << 1;
    // The cparam column is 0, which makes this a payout: the whole 1000 leaves the deposit and
    // 1030 arrive at the bank. The interest line names the deposit as its other side, where the
    // withdrawal above names the bank.
    QTest::newRow("maturity emptying the deposit")
        << int(ttFixExtend) << "fix" << "bank" << "" << "" << "0 1000 1030 0 30" << 0 << 0
        << L{"c913|bank|CNY|0|1030|1|0|1", "fix|bank|CNY|0|1000|1|0|0", "bank|fix|CNY|1030|0|1|0|0",
             "c107|fix|CNY|0|30|1|1|1"}
        << 2 << 2;
    // With cparam 1 the 1000 in the amounts is not posted and the bank gets no line. Only the
    // interest of 25 is booked, as a debit on the deposit against c107, so one balance notice is
    // sent instead of two.
    QTest::newRow("roll-over: interest lines only")
        << int(ttFixExtend) << "fix" << "bank" << "" << "" << "0 1000 1000 0 25" << 1 << 0
        << L{"fix|c107|CNY|25|0|1|0|0", "c107|fix|CNY|0|25|1|1|1"} << 1 << 1;
    QTest::newRow("exchange into a dollar account")
        << int(ttExchange) << "bank" << "usd" << "" << "USD" << "0 650 100 0 0" << 0 << 0
        << L{"bank|usd|CNY|0|650|1|0|0", "usd|bank|USD|100|0|1|0|0"} << 2 << 0;
    // Both legs belong to side A's account, so side B stays empty and each line shows 0 as its
    // other side. The currencies of the two sides tell the legs apart.
    QTest::newRow("100 USD bought for 650 CNY")
        << int(ttForeign) << "fx" << "" << "CNY" << "USD" << "0 650 100 0 0" << 0 << 0
        << L{"fx|0|CNY|0|650|1|0|0", "fx|0|USD|100|0|1|0|0"} << 2 << 0;
    // A check that finds 10 more than recorded debits the account and credits the income category
    // c102. The next row is the reverse, with c103 as the expense.
    QTest::newRow("balance check +10")
        << int(ttBalance) << "cash" << "" << "" << "" << "10 0 0 0 0" << 0 << 0
        << L{"cash|0|CNY|10|0|1|0|0", "c102|cash|CNY|0|10|1|1|1"} << 1 << 1;
    QTest::newRow("balance check -10")
        << int(ttBalance) << "cash" << "" << "" << "" << "0 10 0 0 0" << 0 << 0
        << L{"cash|0|CNY|0|10|1|0|0", "c103|cash|CNY|10|0|1|1|1"} << 1 << 1;
    // A category chosen by the user takes the place of the default c103; the rest of the posting
    // is the same as in the row above.
    QTest::newRow("balance check -10 on a chosen expense")
        << int(ttBalance) << "cash" << "" << "" << "" << "0 10 0 0 0" << 0 << kMeals
        << L{"cash|0|CNY|0|10|1|0|0", "meals|cash|CNY|10|0|1|1|1"} << 1 << 1;
    // An adjustment uses c900 for an increase and c901 for a decrease. Its category line has 0 in
    // the second flag, where the balance check has 1.
    QTest::newRow("adjustment +10 on cash")
        << int(ttAdjust) << "cash" << "" << "" << "" << "10 0 0 0 0" << 0 << 0
        << L{"cash|0|CNY|10|0|1|0|0", "c900|cash|CNY|0|10|1|0|1"} << 1 << 1;
    QTest::newRow("adjustment -10 on cash")
        << int(ttAdjust) << "cash" << "" << "" << "" << "0 10 0 0 0" << 0 << 0
        << L{"cash|0|CNY|0|10|1|0|0", "c901|cash|CNY|10|0|1|0|1"} << 1 << 1;
    // For the loan, and for the receivable in the next row, the category line stands on the same
    // side as the account line: both are credited 10 here, both debited 10 there. Its first flag
    // is 0.
    QTest::newRow("adjustment down on a loan")
        << int(ttAdjust) << "debt" << "" << "" << "" << "0 10 0 0 0" << 0 << 0
        << L{"debt|0|CNY|0|10|1|0|0", "c933|debt|CNY|0|10|0|0|1"} << 1 << 1;
    QTest::newRow("adjustment up on a receivable")
        << int(ttAdjust) << "loan" << "" << "" << "" << "10 0 0 0 0" << 0 << 0
        << L{"loan|0|CNY|10|0|1|0|0", "c932|loan|CNY|10|0|0|0|1"} << 1 << 1;
    // With a chosen category the line looks like that of a balance check again, second flag
    // included.
    QTest::newRow("adjustment +10 on a chosen income")
        << int(ttAdjust) << "cash" << "" << "" << "" << "10 0 0 0 0" << 0 << kBonus
        << L{"cash|0|CNY|10|0|1|0|0", "bonus|cash|CNY|0|10|1|1|1"} << 1 << 1;
}

} // namespace

class TestTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void postings_data()
    {
        // The columns must exist before AddPostingRows adds its first row, and the three extra
        // ones must follow the shared ones, because each row ends with its lines, notices and
        // alerts.
        AddCaseColumns();
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("notices");
        QTest::addColumn<int>("inexAlerts");
        AddPostingRows();
    }

    void postings()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, notices);
        QFETCH(int, inexAlerts);
        // Each row gets a book of its own, so the alerts counted below come from this one Add.
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make(FetchCase());
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Lines(t->TranID()), lines);
        QCOMPARE(m.AlertCount(alBalance), notices);
        QCOMPARE(m.AlertCount(alInex), inexAlerts);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // Add, a modify of the amounts, a modify moving side A to another
    // account of its kind, and the delete each leave every stored balance
    // equal to the ledger; rebuilding the rows afterwards changes none.
    void balancesFollowEveryStep_data() { postings_data(); }

    void balancesFollowEveryStep()
    {
        MoneyBook m;
        const TxCase tc = FetchCase();
        std::unique_ptr<TTransact> t = m.Make(tc);
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());

        // Doubling all five amounts keeps their relation intact, so the rules still accept them:
        // "500 0 0 505 5" becomes "1000 0 0 1010 10", and the fee is still the difference between
        // the two sides.
        TxCase doubled = tc;
        QStringList v = tc.Amounts.split(QLatin1Char(' '));
        for (QString &x : v)
            x = (M(x) + M(x)).ToString();
        doubled.Amounts = v.join(QLatin1Char(' '));
        // Refills the transaction that was just added instead of making a new one, so that Modify
        // has to take back the first posting before it books the doubled one. The date moves as
        // well.
        m.Fill(*t, doubled);
        t->SetTranDate(Day(2024, 3, 12));
        QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());

        // Side A moves to a new account of the same kind and currency.
        const TAcctBasicItem *a = AcctList(*m.G())->FindItemID(t->AcctIDA());
        // Type and currency are copied from the old account so that the rules that accepted the
        // first posting accept the new one too.
        TAcctBasicItem *other = m.Account(a->AcctType(), QStringLiteral("other"), a->CurrID());
        t->SetAcctIDA(other->ID());
        QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());
        // When both sides name the same account, side B still rests on the old one and its line
        // rightly remains. Only with different sides must the old account have no line left.
        if (tc.B != tc.A)
            QCOMPARE(m.LinesWhere(QStringLiteral("AcctID=:A AND TranID=:T"), QVariantList{a->ID(), t->TranID()}),
                     QStringList());

        QVERIFY(t->Delete());
        QCOMPARE(m.Lines(t->TranID()), QStringList());
        QCOMPARE(m.Disagreements(), QStringList());
        // The rows are noted after the delete and compared after a full recalculation. This also
        // catches a leftover or missing balance row, which a comparison of amounts alone might not
        // show.
        const QStringList rows = m.BalanceRows();
        m.ReCalcAll();
        QCOMPARE(m.BalanceRows(), rows);
    }

    // Currencies changed by a modify are taken back in the stored currency.
    void modifyingCurrencies_data()
    {
        AddCaseColumns();
        QTest::addColumn<QString>("newCurrA");
        QTest::addColumn<QString>("newCurrB");
        // The amounts stay and only the currencies change places. The 650 must therefore be taken
        // back from CNY before 650 is booked in USD; undoing it in the new currency would leave
        // both balances wrong.
        QTest::newRow("forex trade turned round")
            << int(ttForeign) << "fx" << "" << "CNY" << "USD" << "0 650 100 0 0" << 0 << 0 << "USD" << "CNY";
        QTest::newRow("transfer from the other currency")
            << int(ttTransfer) << "fx" << "usd" << "CNY" << "USD" << "0 100 100 0 0" << 0 << 0 << "USD" << "USD";
        QTest::newRow("adjustment in the other currency")
            << int(ttAdjust) << "fx" << "" << "CNY" << "" << "10 0 0 0 0" << 0 << 0 << "USD" << "";
        QTest::newRow("balance check in the other currency")
            << int(ttBalance) << "fx" << "" << "CNY" << "" << "0 10 0 0 0" << 0 << 0 << "USD" << "";
    }

    void modifyingCurrencies()
    {
        QFETCH(QString, newCurrA);
        QFETCH(QString, newCurrB);
        MoneyBook m;
        TxCase tc = FetchCase();
        std::unique_ptr<TTransact> t = m.Make(tc);
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        // Only the currencies change in the case, so a disagreement after Modify points to a
        // reversal made in the wrong one.
        tc.CurrA = newCurrA;
        tc.CurrB = newCurrB;
        m.Fill(*t, tc);
        QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());
        QVERIFY(t->Delete());
        QCOMPARE(m.Disagreements(), QStringList());
        const QStringList rows = m.BalanceRows();
        m.ReCalcAll();
        QCOMPARE(m.BalanceRows(), rows);
    }

    void refusals_data()
    {
        AddCaseColumns();
        QTest::addColumn<QString>("message");
        // It is the pair of account and currency that must differ: the postings above accept a
        // transfer within fx from CNY to USD. An exchange, further down, is refused within one
        // account even with two currencies.
        QTest::newRow("transfer within one account and currency")
            << int(ttTransfer) << "cash" << "cash" << "" << "" << "0 100 100 0 0" << 0 << 0 << "同账户同币种不能转账";
        // One side has to be credited and the other debited. Here both sides are debited 100; the
        // repayment below credits both.
        QTest::newRow("transfer with both sides debited")
            << int(ttTransfer) << "cash" << "bank" << "" << "" << "100 0 100 0 0" << 0 << 0
            << "主账户与对方账户的借贷方向不匹配";
        QTest::newRow("card repayment with both sides credited")
            << int(ttCardPay) << "card" << "bank" << "" << "" << "0 100 0 100 0" << 0 << 0
            << "主账户与对方账户的借贷方向不匹配";
        QTest::newRow("fixed deposit on a cash account")
            << int(ttFixDeposit) << "cash" << "bank" << "" << "" << "100 0 0 100 0" << 0 << 0 << "主账户不支持此类交易";
        QTest::newRow("exchange without side B")
            << int(ttExchange) << "bank" << "" << "" << "USD" << "0 650 100 0 0" << 0 << 0 << "请选择对方账户";
        QTest::newRow("exchange within one account")
            << int(ttExchange) << "fx" << "fx" << "CNY" << "USD" << "0 650 100 0 0" << 0 << 0 << "同账户之间不能互转";
        QTest::newRow("exchange in one currency")
            << int(ttExchange) << "bank" << "cash" << "" << "" << "0 100 100 0 0" << 0 << 0 << "同币种不能兑换";
        QTest::newRow("forex trade in one currency")
            << int(ttForeign) << "fx" << "" << "USD" << "USD" << "0 650 100 0 0" << 0 << 0
            << "买入与卖出不能为同种货币";
        // The direction rule holds within a single account as well: the legs are CNY credited 650
        // and USD credited 100, so nothing would be bought.
        QTest::newRow("forex trade with both legs credited")
            << int(ttForeign) << "fx" << "" << "CNY" << "USD" << "0 650 0 100 0" << 0 << 0
            << "主账户与对方账户的借贷方向不匹配";
        // A chosen category must fit the direction. Lowering the balance needs an expense, and
        // kSalary is an income; the next row is the mirror case with kMeals.
        QTest::newRow("balance check lowering on an income")
            << int(ttBalance) << "cash" << "" << "" << "" << "0 10 0 0 0" << 0 << kSalary << "收支类型必须为支出类型";
        QTest::newRow("balance check raising on an expense")
            << int(ttBalance) << "cash" << "" << "" << "" << "10 0 0 0 0" << 0 << kMeals << "收支类型必须为收入类型";
        QTest::newRow("adjustment on no account")
            << int(ttAdjust) << "" << "" << "" << "" << "10 0 0 0 0" << 0 << 0 << "主账户必须存在";
    }

    void refusals()
    {
        QFETCH(QString, message);
        MoneyBook m;
        // Taken before the attempt, so that the comparison below shows a refused Add has changed
        // nothing in the book. It must not have sent any alert either.
        const QString footprint = m.Footprint();
        std::unique_ptr<TTransact> t = m.Make(FetchCase());
        QVERIFY(!t->Add());
        QCOMPARE(t->RulesErrorMsg(), message);
        QCOMPARE(m.Footprint(), footprint);
        QCOMPARE(m.alerts.Received().size(), 0);
    }

    // A maturity that empties the deposit closes it; deleting the maturity
    // opens it again. A closed deposit takes no roll-over until it is
    // reopened; a roll-over keeps an open one open.
    void maturityClosesTheDeposit()
    {
        MoneyBook m;
        std::unique_ptr<TTransact> t =
            m.Make({int(ttFixExtend), "fix", "bank", "", "", "0 1000 1030 0 30", 0, 0});
        QVERIFY(t->Add());
        QVERIFY(m.fix->WriteOff());
        // The closed state is checked twice, in the account object and in the table, because the
        // two could drift apart. The same pair of checks follows the delete.
        QCOMPARE(Count(m.book, QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"), QVariantList{m.fix->ID()}),
                 1);
        QCOMPARE(m.fix->Balance(), Money());
        QVERIFY(t->Delete());
        QVERIFY(!m.fix->WriteOff());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"), QVariantList{m.fix->ID()}),
                 0);
        QCOMPARE(m.fix->Balance(), M(QStringLiteral("1000")));

        // A part taken out leaves the deposit open.
        std::unique_ptr<TTransact> part = m.Make({int(ttFixExtend), "fix", "bank", "", "", "0 400 410 0 10", 0, 0});
        // Taking 400 of the 1000 leaves 600. The interest of 10 goes to the bank with the payout,
        // 410 in all, and does not touch the deposit.
        QVERIFY(part->Add());
        QVERIFY(!m.fix->WriteOff());

        // Closed, the deposit has ended: a roll-over is refused naming it.
        QVERIFY(m.fix->SetWriteOff(true));
        std::unique_ptr<TTransact> roll = m.Make({int(ttFixExtend), "fix", "", "", "", "0 0 0 0 12", 1, 0});
        QVERIFY(!roll->Add());
        QVERIFY2(roll->RulesErrorMsg().startsWith(QStringLiteral("账户“") + m.fix->Name() + QStringLiteral("”已注销")),
                 qPrintable(roll->RulesErrorMsg()));
        QVERIFY(m.fix->WriteOff());
        // Reopened, it takes the roll-over with its interest.
        QVERIFY(m.fix->SetWriteOff(false));
        // The balance is still 600, so the refused roll-over has left none of its interest behind.
        QCOMPARE(m.fix->Balance(), M(QStringLiteral("600")));
        // This is the same object that was refused above; a failed Add does not prevent a later
        // one. Its interest of 12 raises the deposit from 600 to 612, and the delete brings it
        // back to 600.
        QVERIFY(roll->Add());
        QVERIFY(!m.fix->WriteOff());
        QCOMPARE(m.fix->Balance(), M(QStringLiteral("612")));
        QVERIFY(roll->Delete());
        QCOMPARE(m.fix->Balance(), M(QStringLiteral("600")));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // Modifying a maturity into a roll-over takes back the maturity's
    // lines and notices and posts the roll-over's.
    void maturityTurnedIntoRollOver()
    {
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({int(ttFixExtend), "fix", "bank", "", "", "0 1000 1030 0 30", 0, 0});
        QVERIFY(t->Add());
        QVERIFY(m.fix->WriteOff());
        // Only CParam changes; the amounts of the maturity stay in the object. The roll-over uses
        // nothing but the interest of 30, so the 1000 and 1030 must not show up in the new lines.
        t->SetCParam(1);
        QVERIFY(t->Modify());
        // The payout that emptied the deposit is taken back, so the deposit has to be open again.
        // Turning the transaction back below closes it once more.
        QVERIFY(!m.fix->WriteOff());
        QCOMPARE(m.Lines(t->TranID()), (QStringList{"fix|c107|CNY|30|0|1|0|0", "c107|fix|CNY|0|30|1|1|1"}));
        QCOMPARE(m.Disagreements(), QStringList());
        t->SetCParam(0);
        QVERIFY(t->Modify());
        QVERIFY(m.fix->WriteOff());
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // The forex trade's notices: the first leg added, the second taken back
    // with its amounts exchanged, which books it as an addition.
    void forexTradeHoldsBothCurrencies()
    {
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({int(ttForeign), "fx", "", "CNY", "USD", "0 650 100 0 0", 0, 0});
        QVERIFY(t->Add());
        // The test never sets these two fields. Add fills them with the currencies of the two
        // legs, and the query below checks that they are stored as well.
        QCOMPARE(t->ObjeIDA(), kCNY);
        QCOMPARE(t->ObjeIDB(), kUSD);
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT ObjeIDA,ObjeIDB FROM TranRecord WHERE TranID=:T"),
                      QVariantList{t->TranID()}),
                 QStringList{QStringLiteral("%1|%2").arg(kCNY).arg(kUSD)});
        // The account holds nothing in either currency at the start, so the stored balances are
        // the two legs themselves: -650 yuan and 100 dollars. The delete returns both to zero.
        QCOMPARE(m.StoredBalance(m.fx->ID(), kCNY), M(QStringLiteral("-650")));
        QCOMPARE(m.StoredBalance(m.fx->ID(), kUSD), M(QStringLiteral("100")));
        QVERIFY(t->Delete());
        QCOMPARE(m.StoredBalance(m.fx->ID(), kCNY), Money());
        QCOMPARE(m.StoredBalance(m.fx->ID(), kUSD), Money());
    }

    // The exchange keeps the balance rows: the paying account loses the
    // money and the dollar side gets its row.
    void exchangeKeepsBalanceRows()
    {
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({int(ttExchange), "bank", "fx", "", "USD", "0 650 100 0 0", 0, 0});
        QVERIFY(t->Add());
        // The bank starts at -1000 in this book, so paying 650 gives -1650.
        QCOMPARE(m.StoredBalance(m.bank->ID()), M(QStringLiteral("-1650")));
        QCOMPARE(m.StoredBalance(m.fx->ID(), kUSD), M(QStringLiteral("100")));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A modify takes side A back with the stored account and amounts; the
    // balance check with its stored date, the adjustment with the new one.
    void reversalDates_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("reversalDate");
        QTest::newRow("balance check") << int(ttBalance) << "2024-03-10";
        QTest::newRow("adjustment") << int(ttAdjust) << "2024-03-12";
    }

    void reversalDates()
    {
        QFETCH(int, type);
        QFETCH(QString, reversalDate);
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({type, "cash", "", "", "", "10 0 0 0 0", 0, 0});
        QVERIFY(t->Add());
        // Drops the alerts of the Add, so that the list below holds only what Modify sends.
        m.alerts.Clear();
        // Account and date change together. The date on the alert for cash then tells whether the
        // stored or the new one was used for the reversal.
        t->SetAcctIDA(m.bank->ID());
        t->SetTranDate(Day(2024, 3, 12));
        QVERIFY(t->Modify());
        QStringList balanceAlerts;
        for (const TAlertMsg &a : m.alerts.Received())
            if (a.AlertType == alBalance)
                balanceAlerts << m.Name(a.ObjecID) + QLatin1Char(' ') + a.TranDate.ToDateText() + QLatin1Char(' ')
                                     + a.Amount.ToString();
        // Cash had gone from 0 to 10 and is back at 0; the bank goes from -1000 to -990. The order
        // matters too: the old account is taken back before the new one is booked.
        QCOMPARE(balanceAlerts, (QStringList{"cash " + reversalDate + " 0", "bank 2024-03-12 -990"}));
    }

    // The account line of an adjustment carries its Amount as cost: plus for
    // an increase, minus for a decrease.
    void adjustmentCarriesItsAmount_data()
    {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("lineAmount");
        QTest::newRow("increase") << "10 0 0 0 0" << "8";
        QTest::newRow("decrease") << "0 10 0 0 0" << "-8";
    }

    void adjustmentCarriesItsAmount()
    {
        QFETCH(QString, amounts);
        QFETCH(QString, lineAmount);
        MoneyBook m;
        std::unique_ptr<TTransact> t = m.Make({int(ttAdjust), "cash", "", "", "", amounts, 0, 0});
        // The cost of 8 differs from the posted 10 on purpose, so a line that took its Amount from
        // the debit or credit would fail.
        t->SetAmount(M(QStringLiteral("8")));
        QVERIFY(t->Add());
        QCOMPARE(Rows(m.book, QStringLiteral("SELECT Amount FROM TranBill WHERE TranID=:T AND AcctType=0"),
                      QVariantList{t->TranID()}),
                 QStringList{lineAmount});
    }

    // A multi-account transfer: the base takes back every row's side A, the
    // transfer its side B.
    void multiAccountTransferTakesBackSideB()
    {
        MoneyBook m;
        // Built by hand because a TxCase has no place for the lists of extra accounts.
        TTransferTransact t(m.G());
        t.SetTranDate(Day(2024, 3, 10));
        t.SetAcctIDA(m.cash->ID());
        t.SetAcctIDB(m.bank->ID());
        t.SetCreditA(M(QStringLiteral("100")));
        t.SetDebitB(M(QStringLiteral("100")));
        t.SetRecordAttr(raMultiMaster);
        t.SetCashEnterWay(ewCredit);
        // The extra row takes 5 from the dollar account, next to the 100 of the main row on cash.
        // The modify below leaves the lists alone, so this row has to be taken back and booked
        // again unchanged.
        t.AcctList << QString::number(m.usd->ID());
        t.AmountList << QStringLiteral("5");
        QVERIFY(t.Add());
        QCOMPARE(m.Disagreements(), QStringList());
        t.SetCreditA(M(QStringLiteral("60")));
        t.SetDebitB(M(QStringLiteral("60")));
        QVERIFY(t.Modify());
        QCOMPARE(m.Disagreements(), QStringList());
        QVERIFY(t.Delete());
        QCOMPARE(m.Disagreements(), QStringList());
        // The bank is side B and is back at its starting -1000. Had Modify left the first 100 in
        // place, the bank would end at -900.
        QCOMPARE(m.StoredBalance(m.bank->ID()), M(QStringLiteral("-1000")));
    }

    // A fee or interest code the book does not hold writes no line.
    void missingSystemCodeWritesNoLine()
    {
        MoneyBook m;
        // The codes are removed before any posting: 108 is the card fee and 107 the deposit
        // interest in the lines of the posting table.
        m.book->ExecSql(QStringLiteral("DELETE FROM InexSystemCategory WHERE StandardCode IN (108,107)"));
        std::unique_ptr<TTransact> pay = m.Make({int(ttCardPay), "card", "bank", "", "", "500 0 0 505 5", 0, 0});
        QVERIFY(pay->Add());
        // The same payment has three lines in the posting table; without the code the two account
        // lines remain and Add still succeeds.
        QCOMPARE(m.Lines(pay->TranID()).size(), 2);
        std::unique_ptr<TTransact> roll = m.Make({int(ttFixExtend), "fix", "", "", "", "0 0 0 0 12", 1, 0});
        QVERIFY(roll->Add());
        // The interest still reaches the deposit, but its line shows 0 as the other side where the
        // posting table has c107.
        QCOMPARE(m.Lines(roll->TranID()), QStringList{"fix|0|CNY|12|0|1|0|0"});
        QCOMPARE(m.Disagreements(), QStringList());
    }
};

VT_TEST_CLASS(TestTransfer)
#include "tst_transfer.moc"
