/*
 * Runs instalment purchases on a card through TCardPeriodTransact and reads back what reached the
 * book. SetPurchase turns a compact Terms into a filled transaction, Add or Modify writes it, and
 * CostRows returns the written instalments as text to compare with Schedule. The same purchase is
 * checked from two sides: the cost rows that ask for money month by month, and the ledger lines
 * and balances that say what the card owes. The later tests follow the terms through loading,
 * modifying, deleting and paying statement by statement. Each test opens its own TranBook, so no
 * rows carry over between them.
 */
#include "VtTransactTestKit.h"
#include "VtTest.h"
#include "VtTransactTransfer.h"

using namespace trantest;

namespace {

// The fee and interest categories of the template book (system codes 104
// and 108).
constexpr int kFeeCategory = 240000104;
constexpr int kInterestCategory = 240000108;

// "date|amount" of instalments fromN.. of a plan whose first instalment
// falls on first, one calendar month apart.
QStringList Schedule(const TDateTime &first, int fromN, const QStringList &amounts)
{
    // Each date is counted from first, not from the row before. From 2024-01-31 that gives 02-29
    // and then 03-31; adding a month to the previous row would give 03-29. With fromN 4 and a
    // first date of 2024-01-15 the list opens on 2024-04-15.
    QStringList rows;
    for (int i = 0; i < amounts.size(); ++i)
        rows << first.AddMonths(fromN - 1 + i).ToDateText() + QLatin1Char('|') + amounts.at(i);
    return rows;
}

QStringList Repeat(const QString &amount, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << amount;
    return list;
}

QStringList CostRows(TranBook &b, int tranId)
{
    // The comparison is on text, so expected amounts must be spelled as Money::ToString prints
    // them: "100", not "100.00". Sorting by date and then ID keeps the order fixed even if two
    // rows share a day.
    QStringList rows;
    auto q = b.book->OpenSql(QStringLiteral("SELECT TranDate,Debit FROM TranCost WHERE TranID=:T ORDER BY TranDate,ID"),
                             QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        rows << NullToDate(q->Value(QStringLiteral("TranDate"))).ToDateText() + QLatin1Char('|')
                    + NullToCurr(q->Value(QStringLiteral("Debit"))).ToString();
    b.book->CloseSql(q);
    return rows;
}

// One plan in positional form: the data rows fill it by brace list, so changing the order of the
// fields silently changes the meaning of the rows. Amounts are text and go through Amount(), which
// keeps binary floating point out of the cents.
struct Terms
{
    const char *Amount;
    int Total;
    // 0 and 1 both produce the full schedule. From there the rows start at this instalment itself:
    // 4 of 12 writes instalments 4 to 12, and 3 of 3 writes just the third.
    int Payed;
    // 0 charges nothing even if an amount is given, 1 charges once with the first instalment, 2
    // charges in each period after the free ones. InterestWay follows the same scheme.
    int FeeWay;
    const char *Fee;
    // Periods at the start of the plan that carry no fee. With 12 periods and 3 free, a fee of 30
    // is charged 9 times, 270 in total.
    int FreeFee;
    int InterestWay;
    const char *Interest;
    int FreeInterest;
};

// Fills the transaction without storing it; the caller decides between Add and Modify. The
// purchase date is fixed at 2024-01-10, separate from the date of the first instalment.
void SetPurchase(TCardPeriodTransact &t, int cardId, const Terms &terms, const TDateTime &first)
{
    SetInex(t, cardId, kRent, "0", terms.Amount, Day(2024, 1, 10));
    t.TranCP.FirstDate = first;
    t.TranCP.TotalPeriods = terms.Total;
    t.TranCP.PayedPeriods = terms.Payed;
    t.TranCP.FeeWay = terms.FeeWay;
    // The rates are the same for every case and no expected figure depends on them: the charges
    // follow FeeAmount and InterestAmount. They are set so that storing and loading them can be
    // checked.
    t.TranCP.FeeRate = Amount("0.6");
    t.TranCP.FeeAmount = Amount(terms.Fee);
    t.TranCP.FreeFeePeriods = terms.FreeFee;
    t.TranCP.InterestWay = terms.InterestWay;
    t.TranCP.InterestRate = Amount("1.2");
    t.TranCP.InterestAmount = Amount(terms.Interest);
    t.TranCP.FreeInterestPeriods = terms.FreeInterest;
}

} // namespace

// Terms travels through QVariant in addColumn and QFETCH, which needs this registration. It has to
// stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Terms)

class TestCardPeriod : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test function, so the registration is in place
    // before any book is opened.
    void initTestCase() { VtRegisterLedger(); }

    void instalments_data()
    {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<TDateTime>("first");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("charges"); // the whole plan's fee/interest
        const TDateTime jan = Day(2024, 1, 15);
        QTest::newRow("1200 in 12") << Terms{"1200", 12, 0, 0, "0", 0, 0, "0", 0} << jan
                                    << Schedule(jan, 1, Repeat("100", 12)) << "0/0";
        QTest::newRow("one period booked counts as none")
            << Terms{"1200", 12, 1, 0, "0", 0, 0, "0", 0} << jan << Schedule(jan, 1, Repeat("100", 12)) << "0/0";
        // The rows start on 2024-04-15, three months after the first date, and nine of them
        // remain. The first three instalments get no row.
        QTest::newRow("four booked: instalments 4 to 12")
            << Terms{"1200", 12, 4, 0, "0", 0, 0, "0", 0} << jan << Schedule(jan, 4, Repeat("100", 9)) << "0/0";
        QTest::newRow("one-off fee with the first instalment")
            << Terms{"1200", 12, 0, 1, "30", 0, 0, "0", 0} << jan
            << Schedule(jan, 1, QStringList{"130"} + Repeat("100", 11)) << "30/0";
        QTest::newRow("fee every period after three free")
            << Terms{"1200", 12, 0, 2, "30", 3, 0, "0", 0} << jan
            << Schedule(jan, 1, Repeat("100", 3) + Repeat("130", 9)) << "270/0";
        // 600 / 3 is 200. The first row adds the fee of 6 and the single interest of 2.5 to make
        // 208.5, the others add the fee alone. Over the plan the fee comes to 3 * 6 = 18.
        QTest::newRow("fee every period, interest once")
            << Terms{"600", 3, 0, 2, "6", 0, 1, "2.5", 0} << jan << Schedule(jan, 1, {"208.5", "206", "206"}) << "18/2.5";
        // The fee of 9 must be ignored because its way is 0. Interest skips period one and falls
        // on two and three, 2 * 1.25 = 2.5.
        QTest::newRow("interest every period after one free")
            << Terms{"600", 3, 0, 0, "9", 0, 2, "1.25", 1} << jan << Schedule(jan, 1, {"200", "201.25", "201.25"}) << "0/2.5";
        // The share is cut to whole cents, not rounded up: 3 * 333.33 = 999.99, and the missing
        // 0.01 goes on the first row so that the rows add up to 1000.
        QTest::newRow("the first instalment takes the cents left over")
            << Terms{"1000", 3, 0, 0, "0", 0, 0, "0", 0} << jan << Schedule(jan, 1, {"333.34", "333.33", "333.33"}) << "0/0";
        // 6 * 16.66 = 99.96 leaves 0.04, so the first principal is 16.70 and with the fee of 1.2
        // it becomes 17.9. Rounding to 16.67 would ask for 100.02.
        QTest::newRow("cents left over and a one-off fee")
            << Terms{"100", 6, 0, 1, "1.2", 0, 0, "0", 0} << jan
            << Schedule(jan, 1, {"17.9", "16.66", "16.66", "16.66", "16.66", "16.66"}) << "1.2/0";
        // 7 * 142.85 = 999.95 leaves 0.05. The first row is 142.90 + 0.86 = 143.76, the rest
        // 142.85 + 0.86 = 143.71, and the fee totals 7 * 0.86 = 6.02.
        QTest::newRow("all five cents left over to the first, a fee every period")
            << Terms{"1000", 7, 0, 2, "0.86", 0, 0, "0", 0} << jan
            << Schedule(jan, 1, QStringList{"143.76"} + Repeat("143.71", 6)) << "6.02/0";
        QTest::newRow("a single instalment") << Terms{"99.99", 1, 0, 1, "1", 0, 0, "0", 0} << jan
                                             << QStringList{"2024-01-15|100.99"} << "1/0";
        QTest::newRow("every period booked writes only the last")
            << Terms{"300", 3, 3, 0, "0", 0, 0, "0", 0} << jan << QStringList{"2024-03-15|100"} << "0/0";
        QTest::newRow("from a month end every date counts from the first")
            << Terms{"400", 4, 0, 0, "0", 0, 0, "0", 0} << Day(2024, 1, 31)
            << QStringList{"2024-01-31|100", "2024-02-29|100", "2024-03-31|100", "2024-04-30|100"} << "0/0";
    }

    void instalments()
    {
        QFETCH(Terms, terms);
        QFETCH(TDateTime, first);
        QFETCH(QStringList, rows);
        QFETCH(QString, charges);
        TranBook b;
        TCardPeriodTransact t(b.G());
        QCOMPARE(t.TranType(), ttCardPeriod);
        SetPurchase(t, b.card->ID(), terms, first);
        QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
        QCOMPARE(CostRows(b, t.TranID()), rows);
        // Each row: the category, the card as counter account, the
        // transaction's type, currency, bill and detail; nothing credited.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT DISTINCT BillID=:B,TranType,AcctID,RelateAcct,CurrID,Credit,"
                                             "SoldQuantity,DetailID=:D,AcctType FROM TranCost"),
                      QVariantList{t.BillID(), t.DetailID()}),
                 QStringList{QStringLiteral("1|73|%1|%2|%3|0|0|1|1").arg(kRent).arg(b.card->ID()).arg(kCNY)});
        // The purchase posts like an expense of the card; the plan's fee and
        // interest are owed on the card too, each as its own expense.
        QStringList lines{QStringLiteral("card|0|CNY|0|%1|1|0|0").arg(QLatin1String(terms.Amount)),
                          QStringLiteral("rent|card|CNY|%1|0|1|1|1").arg(QLatin1String(terms.Amount))};
        // The charges column holds "fee/interest", so "18/2.5" yields 18 and 2.5. Both halves must
        // be valid amounts, since the result of Parse is dereferenced unchecked.
        const Money fee = *Money::Parse(charges.section(QLatin1Char('/'), 0, 0));
        const Money interest = *Money::Parse(charges.section(QLatin1Char('/'), 1, 1));
        QCOMPARE(t.PlanFee(), fee);
        QCOMPARE(t.PlanInterest(), interest);
        // A charge of zero must leave no lines at all, not lines of 0. The fee pair is expected
        // before the interest pair because the list is compared in order.
        if (fee > Money())
            lines << QStringLiteral("card|fee|CNY|0|%1|1|0|0").arg(fee.ToString())
                  << QStringLiteral("fee|card|CNY|%1|0|1|1|1").arg(fee.ToString());
        if (interest > Money())
            lines << QStringLiteral("card|interest|CNY|0|%1|1|0|0").arg(interest.ToString())
                  << QStringLiteral("interest|card|CNY|%1|0|1|1|1").arg(interest.ToString());
        // The names have to be known before b.Lines is called below, as the expected lines spell
        // the two categories as words.
        b.names.insert(kFeeCategory, QStringLiteral("fee"));
        b.names.insert(kInterestCategory, QStringLiteral("interest"));
        QCOMPARE(b.Lines(t.TranID()), lines);
        // What the card owes is what its instalments ask for, all of them
        // (the periods booked before count in the purchase as its principal).
        Money owed = -Amount(terms.Amount) - fee - interest;
        // For 600 with a fee of 18 and interest of 2.5 the card stands at -620.5. The balance
        // summed from lines and the stored one must agree on it.
        QCOMPARE(b.LineBalance(b.card->ID()), owed);
        QCOMPARE(b.StoredBalance(b.card->ID()), owed);
        // With more periods booked the rows cover less than the debt: 4 of 12 writes 900 while the
        // card still owes 1200, so the sums can be compared only for 0 or 1.
        if (terms.Payed <= 1)
            QCOMPARE(-owed, NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Debit) FROM TranCost"))));
    }

    void termsAreStoredAndLoaded()
    {
        TranBook b;
        TCardPeriodTransact t(b.G());
        SetPurchase(t, b.card->ID(), Terms{"1200", 12, 2, 2, "30", 3, 1, "7.5", 1}, Day(2024, 2, 1));
        QVERIFY(t.Add());
        // Add also fills in the IDs on the caller's own TranCP, so the object can be used further
        // without reloading.
        QCOMPARE(t.TranCP.TranID, t.TranID());
        QVERIFY(t.TranCP.ID > 0);

        TCardPeriodTransact loaded(b.G());
        loaded.LoadByID(t.TranID());
        // The terms are loaded by a call of their own, after LoadByID has told the transaction
        // which TranID to look for.
        loaded.LoadTranCP();
        const TTranCardPeriod &cp = loaded.TranCP;
        QCOMPARE(cp.ID, t.TranCP.ID);
        QCOMPARE(cp.TranID, t.TranID());
        QCOMPARE(cp.FirstDate, Day(2024, 2, 1));
        QCOMPARE((QList<int>{cp.TotalPeriods, cp.PayedPeriods, cp.FeeWay, cp.FreeFeePeriods, cp.InterestWay,
                             cp.FreeInterestPeriods}),
                 (QList<int>{12, 2, 2, 3, 1, 1}));
        QCOMPARE(cp.FeeRate, Amount("0.6"));
        QCOMPARE(cp.FeeAmount, Amount("30"));
        QCOMPARE(cp.InterestRate, Amount("1.2"));
        QCOMPARE(cp.InterestAmount, Amount("7.5"));

        // Without stored terms the record keeps what it holds.
        TCardPeriodTransact other(b.G());
        // This object was never added or loaded, so there are no terms to find. The 9 shows that
        // LoadTranCP does not reset the record in that case.
        other.TranCP.TotalPeriods = 9;
        other.LoadTranCP();
        QCOMPARE(other.TranCP.TotalPeriods, 9);
    }

    // A modify rewrites the terms and the rows; the card carries the new
    // amount and fee; a delete takes everything away.
    void modifyThenBalance()
    {
        TranBook b;
        TCardPeriodTransact t(b.G());
        SetPurchase(t, b.card->ID(), Terms{"1200", 12, 0, 0, "0", 0, 0, "0", 0}, Day(2024, 1, 15));
        QVERIFY(t.Add());

        // Editing goes through a second object that loads both the transaction and its terms.
        // FirstDate is not touched afterwards, so the new rows still start on 2024-01-15: 600 / 6
        // = 100, and 112 with the fee on the first.
        TCardPeriodTransact edit(b.G());
        edit.LoadByID(t.TranID());
        edit.LoadTranCP();
        edit.SetCreditA(Amount("600"));
        edit.TranCP.TotalPeriods = 6;
        edit.TranCP.FeeWay = 1;
        edit.TranCP.FeeAmount = Amount("12");
        QVERIFY(edit.Modify());
        QCOMPARE(edit.TranID(), t.TranID());
        QCOMPARE(CostRows(b, t.TranID()), Schedule(Day(2024, 1, 15), 1, QStringList{"112"} + Repeat("100", 5)));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TotalPeriods,FeeWay,FeeAmount FROM TranCardPeriod")),
                 QStringList{"6|1|12"});
        // The card owes the fee with the purchase.
        QCOMPARE(b.LineBalance(b.card->ID()), Amount("-612"));
        QCOMPARE(b.StoredBalance(b.card->ID()), Amount("-612"));
        // A fee taken away is taken off the card, in the book and in the kept
        // balance alike.
        edit.TranCP.FeeWay = 0;
        QVERIFY(edit.Modify());
        QCOMPARE(b.LineBalance(b.card->ID()), Amount("-600"));
        QCOMPARE(b.StoredBalance(b.card->ID()), Amount("-600"));
        // FeeAmount kept its 12 while the way was 0, so switching the way back is enough to bring
        // the debt from -600 to -612 again.
        edit.TranCP.FeeWay = 1;
        QVERIFY(edit.Modify());
        QCOMPARE(b.StoredBalance(b.card->ID()), Amount("-612"));

        // Refused terms leave the stored ones alone.
        edit.TranCP.TotalPeriods = 0;
        QVERIFY(!edit.Modify());
        QCOMPARE(edit.RulesErrorMsg(), QStringLiteral("分期期数必须大于0"));
        QCOMPARE(CostRows(b, t.TranID()).size(), 6);

        QVERIFY(edit.Delete());
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCardPeriod")), 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCost")), 0);
        QCOMPARE(b.LineBalance(b.card->ID()), Money());
        QCOMPARE(b.StoredBalance(b.card->ID()), Money());
    }

    // 1200 in six instalments with a one-off fee of 36: each statement asks
    // for its instalment, and once every statement is paid as asked the card
    // owes nothing and holds no credit: the fee was owed on the card.
    void statementsPaidLeaveTheCardEven()
    {
        TranBook b;
        // The bill day and the payment day are set through the card class, so the account pointer
        // of the book is cast down to it.
        auto *card = static_cast<TAcctCardItem *>(b.card);
        QVERIFY(card->SetBillDay(20));
        QVERIFY(card->SetPayLoanDay(8));
        TCardPeriodTransact t(b.G());
        SetPurchase(t, card->ID(), Terms{"1200", 6, 0, 1, "36", 0, 0, "0", 0}, Day(2024, 1, 15));
        QVERIFY(t.Add());
        QStringList asked;
        for (int m = 1; m <= 6; ++m) {
            // The clock is set to the day after the bill day, when the statement of month m has
            // closed. Its payment day is the 8th of the following month, and the payment below is
            // dated the 1st, ahead of both that day and the next bill day.
            TDateTime::PinNow(Day(2024, m, 21, 9, 0));
            QCOMPARE(card->GetCurrentPayDay(), Day(2024, m + 1, 8));
            const Money due = card->GetShouldPay();
            asked << due.ToString();
            TCardPayTransact pay(b.G());
            pay.SetTranDate(Day(2024, m + 1, 1));
            pay.SetAcctIDA(card->ID());
            pay.SetDebitA(due);
            pay.SetAcctIDB(b.bank->ID());
            pay.SetCreditB(due);
            QVERIFY(pay.Add());
        }
        // The first statement carries 200 + 36. The six payments add up to 1236, exactly the
        // purchase plus the fee, which is why both balances end at zero.
        QCOMPARE(asked, (QStringList{"236", "200", "200", "200", "200", "200"}));
        QCOMPARE(b.LineBalance(card->ID()), Money());
        QCOMPARE(b.StoredBalance(card->ID()), Money());
        TDateTime::PinNow(Day(2024, 7, 2, 9, 0));
        QCOMPARE(card->GetShouldPay(), Money());
    }

    // A purchase stored under another type gets its terms when it is
    // modified as an instalment purchase.
    void modifyStoresMissingTerms()
    {
        TranBook b;
        TExpenseTransact plain(b.G());
        SetInex(plain, b.card->ID(), kRent, "0", "300");
        QVERIFY(plain.Add());
        TCardPeriodTransact edit(b.G());
        edit.LoadByID(plain.TranID());
        // The loaded record is still an expense, and the type has to be changed before Modify.
        // Only the date and the number of periods are set; the other terms keep their initial
        // values, and the rows come out without charges.
        edit.SetTranType(ttCardPeriod);
        edit.TranCP.FirstDate = Day(2024, 4, 1);
        edit.TranCP.TotalPeriods = 3;
        QVERIFY(edit.Modify());
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID,TotalPeriods FROM TranCardPeriod")),
                 QStringList{QStringLiteral("%1|3").arg(plain.TranID())});
        QCOMPARE(CostRows(b, plain.TranID()), Schedule(Day(2024, 4, 1), 1, Repeat("100", 3)));
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output is included at the end,
// after the full class definition.
VT_TEST_CLASS(TestCardPeriod)
#include "tst_cardperiod.moc"
