/*
 * Checks how a ledger account gets its balance in two ways: by adding up ledger lines up to a
 * given day, and by keeping the rows of AcctBalance current as postings arrive. AddLine writes
 * ledger lines without touching AcctBalance, while ChangeBalance updates the stored rows from a
 * message without a ledger line, so each test can drive one path and show that the other does not
 * leak in. ReCalcBalance joins the two by rebuilding rows from lines. Each test builds its own
 * book, and the clock is pinned around it because prices and rates are taken as of today.
 */
#include "VtLedgerTestKit.h"
#include "VtTest.h"

using namespace ledgertest;

namespace {

// The share id is the smaller of the two, and BalanceRows sorts by ObjeID, so rows of kShares come
// first. Tests that read first() or compare whole lists depend on that order.
constexpr int kShares = 800000001;
constexpr int kUsShares = 800000002;

// Builds the notice that ChangeBalance takes. The date is fixed at 2024-03-10, which is why that
// date appears in every expected alert text. Object and quantity default to zero, as the plain and
// multi-currency cases need; holding cases pass both.
TBalanceMsg Msg(TActionState action, int currId, const char *debit, const char *credit, int objeId = 0,
                const char *quantity = "0")
{
    TBalanceMsg msg;
    msg.TranDate = Day(2024, 3, 10);
    msg.TranType = ttIncome;
    msg.CurrID = currId;
    msg.Debit = Amount(debit);
    msg.Credit = Amount(credit);
    msg.ObjeID = objeId;
    msg.Quantity = Amount(quantity);
    msg.Action = action;
    return msg;
}

// Returns the stored rows as text, columns joined by "|", read straight from the table so that
// cached values in the account object cannot hide a wrong write. ORDER BY matters because SQL
// promises no row order without it. Plain and currency rows repeat the currency in ObjeID, hence
// the "%1|%1|..." patterns in the expectations.
QStringList BalanceRows(VtTestBook &book, int acctId)
{
    return Rows(book, QStringLiteral("SELECT CurrID,ObjeID,Quantity,ISMultiHold FROM AcctBalance WHERE AcctID=:A"
                                     " ORDER BY ObjeID"),
                QVariantList{acctId});
}

// Flattens an alert into one string, so a single comparison covers type, account, currency, amount
// and date, and a failure prints all five.
QString AlertText(const TAlertMsg &a)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(VtEnumName(a.AlertType))
        .arg(a.ObjecID)
        .arg(a.CurrID)
        .arg(a.Amount.ToString())
        .arg(a.TranDate.ToDateText());
}

} // namespace

// Q_OBJECT in a .cpp file needs the generated .moc included at the end of the same file; without
// it the slots are not available to the test runner.
class TestAccountBalance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }
    // Runs before each test function and again before each data row. The pinned day lies after all
    // the ledger lines used here, so an unbounded balance takes them all in.
    void init() { TDateTime::PinNow(Day(2024, 3, 15, 9, 30)); }
    // Qt Test calls this after a failed check too, so the pinned time does not carry over into
    // later tests.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void plainBalanceByDay_data()
    {
        QTest::addColumn<TDateTime>("at");
        QTest::addColumn<QString>("balance");
        QTest::newRow("day before the first line") << Day(2024, 2, 29) << "0";
        QTest::newRow("first day") << Day(2024, 3, 1) << "100";
        QTest::newRow("a line late on the day counts") << Day(2024, 3, 5) << "70";
        // The bound is 08:00 and the credit of 30 is at 23:00 the same day, yet it counts: 100 -
        // 30 = 70. Comparing full timestamps would give 100.
        QTest::newRow("a time of day is the whole day") << Day(2024, 3, 5, 8, 0) << "70";
        QTest::newRow("open end") << MaxDate() << "120.25";
    }

    void plainBalanceByDay()
    {
        QFETCH(TDateTime, at);
        QFETCH(QString, balance);
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        AddLine(book, {cash->ID(), Day(2024, 3, 1), Amount("100"), Money()});
        AddLine(book, {cash->ID(), Day(2024, 3, 5, 23, 0), Money(), Amount("30")});
        AddLine(book, {cash->ID(), Day(2024, 3, 10), Amount("50.25"), Money()});
        // Lines of other accounts and what AcctBalance says do not count.
        AddLine(book, {cash->ID() + 1, Day(2024, 3, 1), Amount("7"), Money()});
        // 999 matches no sum of the lines, so a balance read from the stored row would show at
        // once.
        book->ExecSql(QStringLiteral("UPDATE AcctBalance SET Quantity=999"));
        QCOMPARE(cash->CalcBalance(at).ToString(), balance);
        // Balance() takes no bound, so the result is the same for every data row: 100 - 30 + 50.25
        // = 120.25.
        QCOMPARE(cash->Balance(), Amount("120.25"));
    }

    // Every line at the current rate of its currency, in the account's own
    // currency.
    void multiCurrencyBalance()
    {
        VtTestBook book;
        AddDollar(book, "8");
        TAcctBasicItem *yuan = NewAccount(book, 13, QStringLiteral("外汇人民币"));
        TAcctBasicItem *dollars = NewAccount(book, 50, QStringLiteral("双币卡"), kUSD);
        // Both accounts get identical lines, so the results differ only by the account's own
        // currency. At 8 yuan to the dollar the first holds 80 + 10 * 8 = 160 yuan, the second 80
        // / 8 + 10 = 20 dollars.
        for (TAcctBasicItem *a : {yuan, dollars}) {
            AddLine(book, {a->ID(), Day(2024, 3, 1), Amount("80"), Money()});
            AddLine(book, {a->ID(), Day(2024, 3, 2), Amount("10"), Money(), kUSD});
        }
        QCOMPARE(yuan->Balance(), Amount("160"));
        QCOMPARE(dollars->Balance(), Amount("20"));
        QCOMPARE(dollars->BaseBalance(), Amount("160"));
        QCOMPARE(dollars->ConvertBalance(kCNY), Amount("160"));
        QCOMPARE(yuan->ConvertBalance(kUSD), Amount("20"));
        // The dollar line is dated a day later and drops out, leaving the 80 yuan.
        QCOMPARE(yuan->CalcBalance(Day(2024, 3, 1)), Amount("80"));
    }

    // Units held at the bound, at today's price of the object and today's
    // rate of its currency.
    void holdingBalance()
    {
        VtTestBook book;
        AddDollar(book, "8");
        AddObject(book, kShares, QStringLiteral("浦发银行"), "10");
        AddObject(book, kUsShares, QStringLiteral("美股"), "2", QStringLiteral("美元"));
        TAcctBasicItem *stocks = NewAccount(book, 20, QStringLiteral("股票"));
        AddLine(book, {stocks->ID(), Day(2024, 3, 1), Amount("300"), Money(), kCNY, kShares, Amount("30")});
        AddLine(book, {stocks->ID(), Day(2024, 3, 2), Amount("1"), Money(), kUSD, kUsShares, Amount("5")});
        AddLine(book, {stocks->ID(), Day(2024, 3, 3), Money(), Amount("90"), kCNY, kShares, Amount("-10")});
        // The money on the lines plays no part: (30 - 10) units * 10 = 200, plus 5 units * 2
        // dollars * 8 = 80, gives 280. Adding debits and credits would give 300 - 90 plus the
        // dollar line instead.
        QCOMPARE(stocks->Balance(), Amount("280"));
        // Only the first purchase is in range, 30 units * 10 = 300. The price is still today's,
        // since AddObject gives the object a single one.
        QCOMPARE(stocks->CalcBalance(Day(2024, 3, 1)), Amount("300"));
        QCOMPARE(stocks->CalcBalance(Day(2024, 2, 1)), Money());
    }

    void kindsWithoutBalance_data()
    {
        QTest::addColumn<int>("code");
        for (int code : {27, 28, 40, 41, 42})
            QTest::addRow("%d", code) << code;
    }

    // These kinds report zero even though a ledger line of 100 exists. The stored row is also
    // still 0 after AddLine, which shows that the later 100 comes from ChangeBalance alone.
    void kindsWithoutBalance()
    {
        QFETCH(int, code);
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, code, QStringLiteral("资产"));
        AddLine(book, {item->ID(), Day(2024, 3, 1), Amount("100"), Money()});
        QCOMPARE(item->Balance(), Money());
        QCOMPARE(item->BaseBalance(), Money());
        // Their single row follows the postings, but a recalculation leaves it.
        QCOMPARE(BalanceRows(book, item->ID()), QStringList{QStringLiteral("%1|%1|0|0").arg(kCNY)});
        QVERIFY(book->ChangeBalance(item->ID(), Msg(asAdd, kCNY, "100", "0")));
        QCOMPARE(BalanceRows(book, item->ID()), QStringList{QStringLiteral("%1|%1|100|0").arg(kCNY)});
        book->ExecSql(QStringLiteral("UPDATE AcctBalance SET Quantity=999"));
        // Both the ledger line and the posting add up to 100, so a surviving 999 proves that the
        // recalculation wrote nothing.
        item->ReCalcBalance();
        QCOMPARE(BalanceRows(book, item->ID()), QStringList{QStringLiteral("%1|%1|999|0").arg(kCNY)});
    }

    // A plain account keeps its one row from the cached quantity; the alert
    // carries the new quantity; every notice counts a use in the book.
    void plainUpkeep()
    {
        AlertRecorder alerts;
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        // The first arg() fills both %1 markers and leaves %2 open for the quantity that each
        // check supplies.
        const QString row = QStringLiteral("%1|%1|%2|0").arg(kCNY);
        // The message is in dollars and the book has no dollar set up, yet the row and the alert
        // stay in yuan: a plain account takes debit minus credit, 100 - 0.5 = 99.5, without
        // conversion.
        QVERIFY(book->ChangeBalance(cash->ID(), Msg(asAdd, kUSD, "100", "0.5")));
        QCOMPARE(BalanceRows(book, cash->ID()), QStringList{row.arg(QStringLiteral("99.5"))});
        QVERIFY(book->ChangeBalance(cash->ID(), Msg(asDelete, kUSD, "100", "0.5")));
        QCOMPARE(BalanceRows(book, cash->ID()), QStringList{row.arg(QStringLiteral("0"))});
        const QString id = QString::number(cash->ID());
        QCOMPARE(alerts.Received().size(), 2);
        QCOMPARE(AlertText(alerts.Received()[0]), QStringLiteral("alBalance|%1|%2|99.5|2024-03-10").arg(id).arg(kCNY));
        QCOMPARE(AlertText(alerts.Received()[1]), QStringLiteral("alBalance|%1|%2|0|2024-03-10").arg(id).arg(kCNY));
        QCOMPARE(Count(book, QStringLiteral("SELECT UseCount FROM AcctBalance a,AcctBasic b WHERE a.AcctID=b.AcctID")), 2);
        // The use count is raised in the table only; the account object already loaded keeps its
        // 0.
        QCOMPARE(cash->UseCount(), 0);
        // No account has this id, so ChangeBalance reports false instead of throwing.
        QVERIFY(!book->ChangeBalance(cash->ID() + 1, Msg(asAdd, kCNY, "1", "0")));
    }

    // The cached quantity comes from the stored row when the list loads.
    void plainUpkeepContinuesFromStoredRow()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 11, QStringLiteral("活期"));
        // The id is kept as a number because the account must be found again after Reopen; the
        // pointer from the earlier load is not used past that point.
        const int id = cash->ID();
        book->ExecSql(QStringLiteral("UPDATE AcctBalance SET Quantity=50"));
        book.Reopen();
        QVERIFY(book->ChangeBalance(id, Msg(asAdd, kCNY, "10", "0")));
        QCOMPARE(BalanceRows(book, id), QStringList{QStringLiteral("%1|%1|60|0").arg(kCNY)});
    }

    // One row per currency held: a new currency gets a row, taking a line
    // back keeps the row at zero, and taking back a line in a currency
    // without a row inserts credit minus debit.
    void multiCurrencyUpkeep_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("foreign exchange") << 13;
        QTest::newRow("credit card") << 50;
    }

    void multiCurrencyUpkeep()
    {
        QFETCH(int, code);
        AlertRecorder alerts;
        VtTestBook book;
        AddDollar(book, "8");
        TAcctBasicItem *account = NewAccount(book, code, QStringLiteral("外币"));
        // Unlike a plain account, a new multi-currency account starts with no row at all; the
        // first posting in a currency creates it.
        QCOMPARE(BalanceRows(book, account->ID()), QStringList());
        QVERIFY(book->ChangeBalance(account->ID(), Msg(asAdd, kUSD, "100", "0")));
        QCOMPARE(BalanceRows(book, account->ID()), QStringList{QStringLiteral("%1|%1|100|1").arg(kUSD)});
        QVERIFY(book->ChangeBalance(account->ID(), Msg(asAdd, kUSD, "0", "30")));
        QCOMPARE(BalanceRows(book, account->ID()), QStringList{QStringLiteral("%1|%1|70|1").arg(kUSD)});
        QCOMPARE(alerts.Received().last().Amount, Amount("70"));
        QCOMPARE(alerts.Received().last().CurrID, kUSD);
        QVERIFY(book->ChangeBalance(account->ID(), Msg(asDelete, kUSD, "0", "30")));
        QVERIFY(book->ChangeBalance(account->ID(), Msg(asDelete, kUSD, "100", "0")));
        QCOMPARE(BalanceRows(book, account->ID()), QStringList{QStringLiteral("%1|%1|0|1").arg(kUSD)});
        // There is no yuan row yet, so the reversed line becomes the starting quantity: 30 - 5 =
        // 25. The dollar row at 0 is left alone.
        QVERIFY(book->ChangeBalance(account->ID(), Msg(asDelete, kCNY, "5", "30")));
        QCOMPARE(BalanceRows(book, account->ID()),
                 (QStringList{QStringLiteral("%1|%1|25|1").arg(kCNY), QStringLiteral("%1|%1|0|1").arg(kUSD)}));
        QCOMPARE(alerts.Received().last().Amount, Amount("25"));
        QCOMPARE(alerts.Received().last().CurrID, kCNY);
    }

    // One row per object, counting units: taking a line back that leaves
    // exactly nothing removes the row, a posting that reaches nothing keeps
    // it. The alert carries the money side of the line.
    void holdingUpkeep()
    {
        AlertRecorder alerts;
        VtTestBook book;
        AddDollar(book, "8");
        TAcctBasicItem *stocks = NewAccount(book, 20, QStringLiteral("股票"));
        const QString row = QStringLiteral("%1|%2|%3|1");
        // Quantity, not money, goes into the row: 100 units, while the alert reports 1000. The
        // objects are never added to this book, so upkeep works without their prices.
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asAdd, kUSD, "1000", "0", kShares, "100")));
        QCOMPARE(BalanceRows(book, stocks->ID()), QStringList{row.arg(kUSD).arg(kShares).arg(100)});
        QCOMPARE(AlertText(alerts.Received().last()),
                 QStringLiteral("alBalance|%1|%2|1000|2024-03-10").arg(stocks->ID()).arg(kUSD));
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asAdd, kCNY, "200", "0", kUsShares, "0.5")));
        // A sale carries negative units: 100 - 40 = 60 in the row, and 0 - 400 = -400 in the
        // alert. Taking it back flips both signs, to 100 units and +400.
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asAdd, kUSD, "0", "400", kShares, "-40")));
        QCOMPARE(alerts.Received().last().Amount, Amount("-400"));
        QCOMPARE(BalanceRows(book, stocks->ID()),
                 (QStringList{row.arg(kUSD).arg(kShares).arg(60), row.arg(kCNY).arg(kUsShares).arg(0.5)}));
        // Taking back to a non-zero quantity keeps the row.
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asDelete, kUSD, "0", "400", kShares, "-40")));
        QCOMPARE(alerts.Received().last().Amount, Amount("400"));
        QCOMPARE(BalanceRows(book, stocks->ID()).first(), row.arg(kUSD).arg(kShares).arg(100));
        // Taking back to exactly zero removes it.
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asDelete, kUSD, "1000", "0", kShares, "100")));
        QCOMPARE(BalanceRows(book, stocks->ID()), QStringList{row.arg(kCNY).arg(kUsShares).arg(0.5)});
        // A posting that reaches zero keeps its row.
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asAdd, kCNY, "0", "100", kUsShares, "-0.5")));
        QCOMPARE(BalanceRows(book, stocks->ID()), QStringList{row.arg(kCNY).arg(kUsShares).arg(0)});
        // Taking back a line of an object without a row inserts its negative.
        QVERIFY(book->ChangeBalance(stocks->ID(), Msg(asDelete, kCNY, "50", "0", kShares, "5")));
        QCOMPARE(BalanceRows(book, stocks->ID()).first(), row.arg(kCNY).arg(kShares).arg(-5));
        // One use for each of the seven ChangeBalance calls above, take-backs included.
        QCOMPARE(Count(book, QStringLiteral("SELECT UseCount FROM AcctBasic")), 7);
    }

    // A failure while the row is written leaves the cached quantity as it was.
    void failedUpkeepKeepsCache()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        // Renaming the table that holds UseCount makes the posting fail partway, while AcctBalance
        // itself stays readable.
        book->ExecSql(QStringLiteral("ALTER TABLE AcctBasic RENAME TO AcctBasicGone"));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->ChangeBalance(cash->ID(), Msg(asAdd, kCNY, "10", "0")));
        book->ExecSql(QStringLiteral("ALTER TABLE AcctBasicGone RENAME TO AcctBasic"));
        QCOMPARE(BalanceRows(book, cash->ID()), QStringList{QStringLiteral("%1|%1|0|0").arg(kCNY)});
        // 0 + 3 = 3. Had the failed posting stayed in the cache, the row would now read 13.
        QVERIFY(book->ChangeBalance(cash->ID(), Msg(asAdd, kCNY, "3", "0")));
        QCOMPARE(BalanceRows(book, cash->ID()), QStringList{QStringLiteral("%1|%1|3|0").arg(kCNY)});
    }

    // After the rows were changed by hand, a recalculation gives back rows
    // that match the ledger lines exactly.
    void reCalcRestoresRows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("rows");
        // All five lines add up whatever their currency: 100 - 30 - 20 + 10 - 10 = 50. The
        // multi-currency case splits the same lines into 50 yuan and 0 dollars.
        QTest::newRow("plain") << 11 << QStringList{QStringLiteral("%1|%1|50|0").arg(kCNY)};
        QTest::newRow("multi-currency")
            << 13 << QStringList{QStringLiteral("%1|%1|50|1").arg(kCNY), QStringLiteral("%1|%1|0|1").arg(kUSD)};
        // Holding rows carry the account currency; objects that add up to
        // nothing keep a row of 0.
        QTest::newRow("holding") << 21
                                 << QStringList{QStringLiteral("%1|%2|30|1").arg(kCNY).arg(kShares),
                                                QStringLiteral("%1|%2|0|1").arg(kCNY).arg(kUsShares)};
    }

    void reCalcRestoresRows()
    {
        QFETCH(int, code);
        QFETCH(QStringList, rows);
        VtTestBook book;
        AddDollar(book, "8");
        TAcctBasicItem *account = NewAccount(book, code, QStringLiteral("账户"));
        TAcctBasicItem *other = NewAccount(book, 10, QStringLiteral("别的"));
        const bool holding = TAcctBasicItem::IsHoldingKind(code);
        // The quantity is passed for the other kinds as well, where it must have no effect; their
        // expected rows count money only.
        AddLine(book, {account->ID(), Day(2024, 3, 1), Amount("100"), Money(), kCNY, holding ? kShares : 0, Amount("30")});
        // For a holding account this line is in dollars and the next in yuan, both without an
        // object. They must still end up in one row, in the account's currency.
        AddLine(book, {account->ID(), Day(2024, 3, 2), Money(), Amount("30"), holding ? kUSD : kCNY, 0});
        AddLine(book, {account->ID(), Day(2024, 3, 3), Money(), Amount("20"), kCNY, 0});
        AddLine(book, {account->ID(), Day(2024, 3, 4), Amount("10"), Money(), kUSD, holding ? kUsShares : 0, Amount("5")});
        AddLine(book, {account->ID(), Day(2024, 3, 5), Money(), Amount("10"), kUSD, holding ? kUsShares : 0, Amount("-5")});
        // Damages the rows in two ways: a stray row for object 1 that no line supports, and a yuan
        // row with a wrong quantity and flag. Rebuilding must remove the first as well as correct
        // the second.
        book->ExecSql(QStringLiteral("DELETE FROM AcctBalance WHERE AcctID=:A"), QVariantList{account->ID()});
        // The repeated placeholders are given one value per occurrence, so the list holds four
        // values for two names.
        book->ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity,ISMultiHold)"
                                     " VALUES (:A,1,1,999,1),(:A,:C,:C,-5,0)"),
                      QVariantList{account->ID(), account->ID(), kCNY, kCNY});
        // Taken before the rebuild, to show that recalculating one account leaves the rows of
        // another untouched.
        const QStringList otherRows = BalanceRows(book, other->ID());

        account->ReCalcBalance();
        if (holding) {
            // The lines without an object add up under object 0.
            QStringList withoutObject{QStringLiteral("%1|0|0|1").arg(kCNY)};
            QCOMPARE(BalanceRows(book, account->ID()), withoutObject + rows);
        } else {
            QCOMPARE(BalanceRows(book, account->ID()), rows);
        }
        QCOMPARE(BalanceRows(book, other->ID()), otherRows);
        if (code == 11) {
            // The cached quantity follows the rebuilt row.
            QVERIFY(book->ChangeBalance(account->ID(), Msg(asAdd, kCNY, "5", "0")));
            QCOMPARE(BalanceRows(book, account->ID()), QStringList{QStringLiteral("%1|%1|55|0").arg(kCNY)});
        }
    }
};

VT_TEST_CLASS(TestAccountBalance)
#include "tst_balance.moc"
