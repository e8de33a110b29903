// Postings in one database transaction write each use count and each plain
// balance row once, yet every reader in between, the stored rows after
// commit and the notices the accounts send are what one write per line gave;
// a rollback leaves the stored rows as they were.
#include "VtTest.h"
#include "VtTransactTestKit.h"

using namespace trantest;

namespace {

struct Use
{
    int Cash;
    int Bank;
    int Salary;
    int Meals;
};

Use UseCounts(TranBook &b)
{
    auto count = [&](const char *sql, int id) { return NullToInt(b.book->SqlOneValue(QLatin1String(sql), QVariantList{id})); };
    return {count("SELECT UseCount FROM AcctBasic WHERE AcctID=:A", b.cash->ID()),
            count("SELECT UseCount FROM AcctBasic WHERE AcctID=:A", b.bank->ID()),
            count("SELECT UseCount FROM InexCategory WHERE CategoryID=:C", kSalary),
            count("SELECT UseCount FROM InexCategory WHERE CategoryID=:C", kMeals)};
}

QString Text(const Use &u)
{
    return QStringLiteral("cash %1, bank %2, salary %3, meals %4").arg(u.Cash).arg(u.Bank).arg(u.Salary).arg(u.Meals);
}

// Three incomes and two expenses over two accounts and two categories.
void PostFive(TranBook &b)
{
    struct P
    {
        TAcctBasicItem *Acct;
        int Category;
        const char *Debit;
        const char *Credit;
    };
    const P postings[] = {{b.cash, kSalary, "100", "0"},
                          {b.cash, kMeals, "0", "12.5"},
                          {b.bank, kSalary, "2000", "0"},
                          {b.cash, kSalary, "50", "0"},
                          {b.bank, kMeals, "0", "30"}};
    for (const P &p : postings) {
        auto t = CreateTransact(p.Credit[0] == '0' ? ttIncome : ttExpense, b.G());
        SetInex(*t, p.Acct->ID(), p.Category, p.Debit, p.Credit);
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
    }
}

} // namespace

class TestHeldCounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void oneTransactionWritesWhatEveryLineWrote_data()
    {
        QTest::addColumn<bool>("inOneTransaction");
        QTest::newRow("each posting on its own") << false;
        QTest::newRow("all postings in one transaction") << true;
    }
    void oneTransactionWritesWhatEveryLineWrote()
    {
        QFETCH(bool, inOneTransaction);
        TranBook b;
        const Use before = UseCounts(b);
        int t = 0;
        if (inOneTransaction)
            b.G()->BeginTrans(t);
        PostFive(b);
        // Readers inside the transaction see the rows as if written per line.
        const Use after = UseCounts(b);
        QCOMPARE(Text(after), Text({before.Cash + 3, before.Bank + 2, before.Salary + 3, before.Meals + 2}));
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=137.5/137.5 bank=1970/1970"));
        if (inOneTransaction)
            b.G()->CommitTrans(t);
        QCOMPARE(Text(UseCounts(b)), Text(after));
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=137.5/137.5 bank=1970/1970"));
        // One balance notice per account line, each with the running balance.
        QStringList notices;
        for (const TAlertMsg &m : b.alerts.Received())
            if (m.AlertType == alBalance)
                notices << b.Name(m.ObjecID) + QLatin1Char('=') + m.Amount.ToString();
        QCOMPARE(notices, (QStringList{QStringLiteral("cash=100"), QStringLiteral("cash=87.5"), QStringLiteral("bank=2000"),
                                       QStringLiteral("cash=137.5"), QStringLiteral("bank=1970")}));
    }

    void rollbackLeavesStoredRows()
    {
        TranBook b;
        const Use before = UseCounts(b);
        const QString footprint = b.Footprint();
        int t = 0;
        b.G()->BeginTrans(t);
        PostFive(b);
        b.G()->RollBackTrans(t);
        QCOMPARE(Text(UseCounts(b)), Text(before));
        QCOMPARE(b.Footprint(), footprint);
        // The next transaction holds and writes from the stored rows again.
        b.G()->BeginTrans(t);
        auto income = CreateTransact(ttIncome, b.G());
        SetInex(*income, b.bank->ID(), kSalary, "5", "0");
        QVERIFY(income->Add());
        b.G()->CommitTrans(t);
        QCOMPARE(UseCounts(b).Salary, before.Salary + 1);
        QCOMPARE(UseCounts(b).Bank, before.Bank + 1);
    }
};

VT_TEST_CLASS(TestHeldCounts)
#include "tst_heldcounts.moc"
