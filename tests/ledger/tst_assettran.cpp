/*
 * Checks how ledger entries for insurance policies, loans and debts, advances and valuables post
 * their lines and move balances. An AssetBook supplies a small book with known accounts, and data
 * rows describe an entry as text that Make() turns into a transaction. The tests then add, modify
 * or delete it and compare the written lines, the alerts, the closed marks and the stored balances
 * with expected values. A recurring check is that Disagreements() is empty, meaning that the
 * stored balances still equal the ledger. The tests build their own book, so no state passes from
 * one to the next.
 */
#include "VtCalc.h"
#include "VtMoneyTestKit.h"
#include "VtTest.h"

using namespace moneytest;

namespace {

// The last three digits of an ID are the ones shown in the expected lines, so 240000929 appears
// there as c929. In those lines the IDs starting with 240 are debited and those starting with 200
// are credited.
constexpr int kYield110 = 200000110;
constexpr int kPremium929 = 240000929;
constexpr int kReturn930 = 200000930;
constexpr int kSurrender931 = 200000931;
constexpr int kGather934 = 200000934;
constexpr int kRepay935 = 240000935;
constexpr int kInstalIn936 = 200000936;
constexpr int kInstalOut937 = 240000937;
constexpr int kBuy942 = 240000942;
constexpr int kSell943 = 200000943;
constexpr int kRelief944 = 200000944;
constexpr int kBadDebt945 = 240000945;

// The money-movement book with a policy holding a cash value ("policy"), a
// pure protection policy ("pure"), a valuables account ("gem") and a
// mortgage ("mortgage": 12 months, monthly, 6 %, first instalment on
// 2024-04-01, nothing borrowed yet).
class AssetBook : public MoneyBook
{
public:
    // The accounts are created first and the category names are registered after them, so that the
    // lines read back from the book can be compared as readable text such as "c929|policy|...".
    AssetBook()
    {
        policy = Policy(QStringLiteral("policy"), true);
        pure = Policy(QStringLiteral("pure"), false);
        gem = Account(44, QStringLiteral("gem"));
        mortgage = Loan(QStringLiteral("mortgage"), 2);
        const std::pair<int, const char *> categories[] = {
            {kYield110, "c110"}, {kPremium929, "c929"}, {kReturn930, "c930"},   {kSurrender931, "c931"},
            {kGather934, "c934"}, {kRepay935, "c935"},  {kInstalIn936, "c936"}, {kInstalOut937, "c937"},
            {kBuy942, "c942"},   {kSell943, "c943"},   {kRelief944, "c944"},   {kBadDebt945, "c945"}};
        for (const auto &[id, name] : categories)
            names.insert(id, QString::fromLatin1(name));
        // The alert counts in the tests must start from zero, so whatever was received while the
        // accounts were set up is dropped here. An account added after this point could change the
        // counts.
        alerts.Clear();
    }

    // Puts the item into the account list through the collection's own Add(), sets its fields, and
    // then stores it with item->Add(). The name is registered last because it is keyed by the ID
    // the item has after that Add(). The flag cashValue decides which posting rules the policy
    // follows: "policy" gets lines and a balance of its own, while "pure" is expected to get none.
    TAcctInsureItem *Policy(const QString &name, bool cashValue)
    {
        auto *item = static_cast<TAcctInsureItem *>(GetAcctItemClass(24)());
        AcctList(*G())->TVtCollection::Add(item);
        item->SetNameField(name);
        item->SetCurrID(kCNY);
        item->SetCashValueField(cashValue);
        item->Add();
        names.insert(item->ID(), name);
        return item;
    }

    // Same order of steps as Policy(). With 12 months, a period of 1 and 6 % a year, a loan of
    // 12000 bears 12000 * 6 % / 12 = 60 of interest in its first month. The instalment tests build
    // on these terms, so changing one here changes their expected figures. Pay mode 2 repays equal
    // principal, here 12000 / 12 = 1000 a month.
    TAcctRightDebtItem *Loan(const QString &name, int payMode)
    {
        auto *item = static_cast<TAcctRightDebtItem *>(GetAcctItemClass(52)());
        AcctList(*G())->TVtCollection::Add(item);
        item->SetNameField(name);
        item->SetCurrID(kCNY);
        item->SetLoanMonthsField(12);
        item->SetPayPeriodField(1);
        item->SetLoanAnnualRate(M(QStringLiteral("6")));
        item->SetPayModeField(payMode);
        item->SetFirstPayDateField(Day(2024, 4, 1));
        item->Add();
        names.insert(item->ID(), name);
        return item;
    }

    // Fills the money accounts of a multi-account entry from "name:amount ...".
    void SetMoney(TTransact &t, const QString &accounts) const
    {
        // The three lists run in parallel: position i of each describes the same money account.
        // They are cleared first so that a second call replaces the earlier accounts instead of
        // adding to them, and an empty text leaves the entry without money accounts. "cash:300
        // bank:200" gives two account IDs, the amounts "300" and "200", and the yuan twice.
        t.AcctList.clear();
        t.AmountList.clear();
        t.CurrList.clear();
        for (const QString &entry : accounts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            t.AcctList << QString::number(Id(entry.section(QLatin1Char(':'), 0, 0)));
            t.AmountList << entry.section(QLatin1Char(':'), 1, 1);
            t.CurrList << QString::number(kCNY);
        }
    }

    // The lines of every row of the entry, in the order written.
    QStringList EntryLines(const TTransact &t) const
    {
        // Selecting by BillID and not by TranID matters for multi-account entries: their extra
        // rows have TranIDs of their own but share the BillID, so this also returns the lines of
        // the money accounts.
        return LinesWhere(QStringLiteral("BillID=:B"), QVariantList{t.BillID()});
    }

    // "line/stored" of every account an entry here can touch.
    QString AllBalances() const
    {
        // The order of the list fixes the order of the text that tests compare with. With no
        // further entries the result is 0/0 for these accounts except the bank, which stands at
        // -1000/-1000.
        return Balances({cash, bank, loan, debt, policy, pure, gem, mortgage});
    }

    TAcctInsureItem *policy = nullptr;
    TAcctInsureItem *pure = nullptr;
    TAcctBasicItem *gem = nullptr;
    TAcctRightDebtItem *mortgage = nullptr;
};

// One entry to be made, as an aggregate that tests can write in braces: {{type, account A, account
// B, "", "", amounts, cparam, category}, money accounts, amount}. The amounts text holds five
// numbers in the order debit A, credit A, debit B, credit B, fee, so "0 400 410 0 10" credits A
// with 400, debits B with 410 and has a fee of 10.
struct AssetCase
{
    TxCase Tx;
    QString Cash; // "name:amount ..." of a multi-account entry
    QString Amount;
};

// Rows stream their values by position, so this order must match the << chain of each row that
// uses it. A test that needs more columns adds them after this call, and its rows append those
// values at the end.
void AddCaseColumns()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("amounts"); // debitA creditA debitB creditB fee
    QTest::addColumn<int>("cparam");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("amount");
}

// Reads the current data row, so it works only while a test with these columns is running. QFETCH
// looks a column up by the name of the variable, which is why the variables must keep the names
// given in AddCaseColumns(). The two empty texts in TxCase have no column.
AssetCase FetchCase()
{
    QFETCH(int, type);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, amounts);
    QFETCH(int, cparam);
    QFETCH(int, category);
    QFETCH(QString, money);
    QFETCH(QString, amount);
    return {TxCase{type, a, b, "", "", amounts, cparam, category}, money, amount};
}

// Builds the transaction but does not store it; the caller still has to call Add(). The kit's
// Make() handles the TxCase part, and the money accounts and the amount are then set on top of it.
std::unique_ptr<TTransact> Make(const AssetBook &m, const AssetCase &s)
{
    std::unique_ptr<TTransact> t = m.Make(s.Tx);
    // A case with category 0 would lose the category a yield starts with, so it is put back here.
    // The row "yield paid out of a policy with cash value" names no category and still expects a
    // c110 line because of this.
    if (s.Tx.Category == 0 && s.Tx.Type == int(ttInsureBonus))
        t->SetCategoryID(kYield110); // the preset stays
    m.SetMoney(*t, s.Cash);
    t->SetAmount(M(s.Amount));
    return t;
}

// The policy or the fixed deposit of the book holding 1000: the deposit was
// placed with it, the policy gets a premium of 1000 on 2024-03-01. None when
// the premium is refused.
TAcctBasicItem *HoldingThousand(const AssetBook &m, const QString &account)
{
    // The premium is dated before the records that the callers enter afterwards, including the
    // ones dated 2024-03-05, so the 1000 is there from the start. The transaction object goes away
    // at the end of the block, but the stored entry remains in the book. Any other account name is
    // just looked up.
    if (account == QLatin1String("policy")) {
        std::unique_ptr<TTransact> premium =
            Make(m, {{int(ttInsurePay), "policy", "bank", "", "", "1000 0 0 1000 0", 0, 0}, "", ""});
        premium->SetTranDate(Day(2024, 3, 1));
        if (!premium->Add())
            return nullptr;
    }
    return AcctList(*m.G())->FindItemID(m.Id(account));
}

// The closed mark the book stores for the account.
int StoredWriteOff(AssetBook &m, const TAcctBasicItem *a)
{
    // Reads the mark with SQL instead of asking the item, so a test can tell a change that was
    // stored from one that exists only in memory.
    return Count(m.book, QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"), QVariantList{a->ID()});
}

// One row per posting rule of the policy, loan and valuables entries.
void AddPostingRows()
{
    using L = QStringList;
    // An expected line reads account, counter account, currency, debit, credit and three flags,
    // and the last flag is 1 on category lines and 0 on account lines. A counter account of 0
    // means there is none. After the lines come the number of balance notices, which in these rows
    // equals the number of account lines, and the number of income and expense alerts, which can
    // be lower than the number of category lines.
    const int none = 0;
    // --- policies
    QTest::newRow("premium 1200 into a policy with cash value")
        << int(ttInsurePay) << "policy" << "bank" << "1200 0 0 1200 0" << 0 << none << "" << ""
        << L{"bank|policy|CNY|0|1200|1|0|0", "policy|bank|CNY|1200|0|1|0|0", "c929|policy|CNY|1200|0|1|0|1"} << 2 << 0;
    // The two sides may differ for a premium: the policy and its c929 line take debit A, 1000,
    // while the bank pays credit B, 1200. The remaining 200 gets no line in this mode.
    QTest::newRow("premium 1200 raising the cash value by 1000")
        << int(ttInsurePay) << "policy" << "bank" << "1000 0 0 1200 0" << 0 << none << "" << "1200"
        << L{"bank|policy|CNY|0|1200|1|0|0", "policy|bank|CNY|1000|0|1|0|0", "c929|policy|CNY|1000|0|1|0|1"} << 2 << 0;
    // In mode 1 the premium counts as an expense: the chosen category takes the 1200 paid, c929 is
    // absent and the pure policy gets no line. It therefore raises one notice, for the bank, and
    // one expense alert.
    QTest::newRow("premium 1200 in expense mode with the policy side empty")
        << int(ttInsurePay) << "pure" << "bank" << "0 0 0 1200 0" << 1 << kMeals << "" << ""
        << L{"bank|pure|CNY|0|1200|1|0|0", "meals|bank|CNY|1200|0|1|1|1"} << 1 << 1;
    QTest::newRow("premium in expense mode moving the policy too")
        << int(ttInsurePay) << "policy" << "bank" << "100 0 0 100 0" << 1 << kMeals << "" << ""
        << L{"bank|policy|CNY|0|100|1|0|0", "policy|bank|CNY|100|0|1|0|0", "meals|bank|CNY|100|0|1|1|1"} << 2 << 1;
    // Having no category is accepted here because the policy has a cash value and can take the 100
    // itself. The same mode without a category on a pure policy is one of the cases in
    // refusals_data().
    QTest::newRow("expense mode on a policy with cash value and no category: no category line")
        << int(ttInsurePay) << "policy" << "bank" << "100 0 0 100 0" << 1 << none << "" << ""
        << L{"bank|policy|CNY|0|100|1|0|0", "policy|bank|CNY|100|0|1|0|0"} << 2 << 0;
    QTest::newRow("expense mode without a counter account: no cash flow, no alert")
        << int(ttInsurePay) << "pure" << "" << "0 0 0 100 0" << 1 << kMeals << "" << ""
        << L{"meals|0|CNY|100|0|0|1|1"} << 0 << 0;
    // With a mode other than 0 or 1 the policy gets no line although debit A is 1200, so its
    // balance must not move either.
    QTest::newRow("any other mode: the counter line only")
        << int(ttInsurePay) << "policy" << "bank" << "1200 0 0 1200 0" << 2 << none << "" << ""
        << L{"bank|policy|CNY|0|1200|1|0|0"} << 1 << 0;
    QTest::newRow("money returned by a policy")
        << int(ttInsureGather) << "policy" << "bank" << "0 300 300 0 0" << 0 << none << "" << ""
        << L{"bank|policy|CNY|300|0|1|0|0", "policy|bank|CNY|0|300|1|0|0", "c930|policy|CNY|0|300|1|0|1"} << 2 << 0;
    // The policy is credited with 1200 while the bank receives 1150. The c931 line follows the
    // policy's side and not the money received. The policy held nothing before, so it ends at
    // -1200, which is a balance, and the surrender does not close it.
    QTest::newRow("surrender leaving a balance")
        << int(ttInsureCancel) << "policy" << "bank" << "0 1200 1150 0 0" << 0 << none << "" << ""
        << L{"bank|policy|CNY|1150|0|1|0|0", "policy|bank|CNY|0|1200|1|0|0", "c931|policy|CNY|0|1200|1|0|1"} << 2 << 0;
    // The yield does not change the policy's value, yet the policy still gets a line of 0 and a
    // notice, hence two notices. A pure policy, as in the next row, gets neither.
    QTest::newRow("yield paid out of a policy with cash value")
        << int(ttInsureBonus) << "policy" << "bank" << "0 0 50 0 0" << 0 << none << "" << ""
        << L{"bank|policy|CNY|50|0|1|0|0", "policy|bank|CNY|0|0|1|0|0", "c110|bank|CNY|0|50|1|1|1"} << 2 << 1;
    QTest::newRow("yield of a pure policy in expense mode")
        << int(ttInsureBonus) << "pure" << "bank" << "0 0 50 0 0" << 1 << kYield110 << "" << ""
        << L{"bank|pure|CNY|50|0|1|0|0", "c110|bank|CNY|0|50|1|1|1"} << 1 << 1;
    // A correction upwards is balanced by a credit on c900. Downward corrections use a debit on
    // c901 instead, as the row for the revalued valuable shows.
    QTest::newRow("policy value corrected")
        << int(ttInsureAdjust) << "policy" << "" << "100 0 0 0 0" << 0 << none << "" << ""
        << L{"policy|0|CNY|100|0|1|0|0", "c900|policy|CNY|0|100|1|0|1"} << 1 << 1;
    // --- loans
    QTest::newRow("lent from the bank")
        << int(ttLend) << "loan" << "bank" << "500 0 0 500 0" << 0 << none << "" << ""
        << L{"c932|bank|CNY|500|0|1|0|1", "loan|bank|CNY|500|0|1|0|0", "bank|loan|CNY|0|500|1|0|0"} << 2 << 1;
    // With several money accounts the loan line has no single counter account and shows 0. The
    // money lines point back at the loan, and their 300 and 200 make up the 500 lent. Three
    // accounts move, so there are three notices.
    QTest::newRow("lent from two money accounts")
        << int(ttLend) << "loan" << "" << "500 0 0 0 0" << 0 << none << "cash:300 bank:200" << ""
        << L{"c932|loan|CNY|500|0|1|0|1", "cash|loan|CNY|0|300|1|0|0", "bank|loan|CNY|0|200|1|0|0",
             "loan|0|CNY|500|0|0|0|0"}
        << 3 << 1;
    QTest::newRow("borrowed into the bank")
        << int(ttBorrow) << "debt" << "bank" << "0 1000 1000 0 0" << 0 << none << "" << ""
        << L{"c933|bank|CNY|0|1000|1|0|1", "debt|bank|CNY|0|1000|1|0|0", "bank|debt|CNY|1000|0|1|0|0"} << 2 << 1;
    // The bank receives principal and interest together, 400 + 10 = 410, while the loan falls by
    // the principal alone. Principal and interest go to separate categories, c934 and c107, and
    // both raise an alert.
    QTest::newRow("loan gathered with interest 10")
        << int(ttGather) << "loan" << "bank" << "0 400 410 0 10" << 0 << none << "" << ""
        << L{"c934|loan|CNY|0|400|0|0|1", "loan|bank|CNY|0|400|1|0|0", "bank|loan|CNY|410|0|1|0|0",
             "c107|loan|CNY|0|10|0|1|1"}
        << 2 << 2;
    // The interest line is written even when the fee is 0, and it raises its alert as well, which
    // is why two alerts are expected. The reimbursement difference behaves the other way and is
    // left out at 0.
    QTest::newRow("debt paid without interest: an interest line of 0")
        << int(ttPay) << "debt" << "bank" << "300 0 0 300 0" << 0 << none << "" << ""
        << L{"c935|debt|CNY|300|0|0|0|1", "debt|bank|CNY|300|0|1|0|0", "bank|debt|CNY|0|300|1|0|0",
             "c108|debt|CNY|0|0|0|1|1"}
        << 2 << 2;
    QTest::newRow("debt paid from two money accounts")
        << int(ttPay) << "debt" << "" << "300 0 0 0 20" << 0 << none << "cash:120 bank:200" << ""
        << L{"c935|debt|CNY|300|0|1|0|1", "cash|debt|CNY|0|120|1|0|0", "bank|debt|CNY|0|200|1|0|0",
             "debt|0|CNY|300|0|0|0|0", "c108|debt|CNY|20|0|1|1|1"}
        << 3 << 2;
    // A principal that is already filled in is posted as it stands and not taken from a schedule.
    // The money accounts cover principal and interest: 600 + 460 = 1000 + 60.
    QTest::newRow("instalment typed in, paid from two money accounts")
        << int(ttPeriodPay) << "debt" << "" << "1000 0 0 0 60" << 0 << none << "cash:600 bank:460" << ""
        << L{"c937|debt|CNY|1000|0|1|1|1", "cash|debt|CNY|0|600|1|0|0", "bank|debt|CNY|0|460|1|0|0",
             "debt|0|CNY|1000|0|0|0|0", "c108|debt|CNY|60|0|1|1|1"}
        << 3 << 2;
    QTest::newRow("instalment gathered into the bank")
        << int(ttPeriodGather) << "loan" << "bank" << "0 100 105 0 5" << 0 << none << "" << ""
        << L{"c936|loan|CNY|0|100|0|1|1", "loan|bank|CNY|0|100|1|0|0", "bank|loan|CNY|105|0|1|0|0",
             "c107|loan|CNY|0|5|0|1|1"}
        << 2 << 2;
    // The side that account A moves on decides the category: a debit of A is a relief, credited to
    // c944, and a credit of A, as in the next row, is a loss, debited to c945. Neither entry has a
    // money account, and neither row names the category itself.
    QTest::newRow("bad debt on a debited loan: debt relief")
        << int(ttBadDebt) << "debt" << "" << "200 0 0 0 0" << 0 << none << "" << ""
        << L{"debt|0|CNY|200|0|0|0|0", "c944|debt|CNY|0|200|0|1|1"} << 1 << 1;
    QTest::newRow("bad debt on a credited loan: a loss")
        << int(ttBadDebt) << "loan" << "" << "0 200 0 0 0" << 0 << none << "" << ""
        << L{"loan|0|CNY|0|200|0|0|0", "c945|loan|CNY|200|0|0|1|1"} << 1 << 1;
    QTest::newRow("expense settled against a receivable")
        << int(ttRightDebtInex) << "loan" << "" << "0 80 0 0 0" << 0 << kMeals << "" << ""
        << L{"loan|0|CNY|0|80|0|1|0", "meals|loan|CNY|80|0|0|1|1"} << 1 << 1;
    QTest::newRow("advance paid from the bank")
        << int(ttPayForRepaid) << "loan" << "bank" << "520 0 0 520 0" << 0 << none << "" << ""
        << L{"c932|bank|CNY|520|0|1|0|1", "loan|bank|CNY|520|0|1|0|0", "bank|loan|CNY|0|520|1|0|0"} << 2 << 1;
    // As the settling dialog fills it: CreditA the advances settled, Amount
    // and the money accounts what was received.
    QTest::newRow("reimbursement of 500 against an advance of 520 with an expense")
        << int(ttReimburse) << "loan" << "" << "0 520 0 0 0" << 0 << kMeals << "bank:500" << "500"
        << L{"c934|loan|CNY|0|500|1|0|1", "bank|loan|CNY|500|0|1|0|0", "loan|0|CNY|0|520|0|0|0",
             "meals|0|CNY|20|0|1|1|1"}
        << 2 << 1;
    // Received less settled is 550 - 520 = 30, which goes to the given category as income. In the
    // row before it 520 - 500 = 20 is an expense. The c934 line carries the money received, not
    // the advances settled.
    QTest::newRow("reimbursement of 550 against 520 with an income")
        << int(ttReimburse) << "loan" << "" << "0 520 0 0 0" << 0 << kBonus << "cash:550" << "550"
        << L{"c934|loan|CNY|0|550|1|0|1", "cash|loan|CNY|550|0|1|0|0", "loan|0|CNY|0|520|0|0|0",
             "bonus|0|CNY|0|30|1|1|1"}
        << 2 << 1;
    QTest::newRow("reimbursement received on side B")
        << int(ttReimburse) << "loan" << "bank" << "0 520 500 0 0" << 0 << kMeals << "" << "500"
        << L{"c934|bank|CNY|0|500|1|0|1", "loan|bank|CNY|0|520|1|0|0", "bank|loan|CNY|500|0|1|0|0",
             "meals|0|CNY|20|0|1|1|1"}
        << 2 << 1;
    // Here 520 - 520 = 0, so the category given in the row gets no line, and the only alert comes
    // from c934.
    QTest::newRow("reimbursement settling the whole advance: no difference line")
        << int(ttReimburse) << "loan" << "bank" << "0 520 520 0 0" << 0 << kMeals << "" << "520"
        << L{"c934|bank|CNY|0|520|1|0|1", "loan|bank|CNY|0|520|1|0|0", "bank|loan|CNY|520|0|1|0|0"} << 2 << 1;
    // --- valuables
    QTest::newRow("valuable bought from the bank")
        << int(ttValuableBuy) << "gem" << "bank" << "5000 0 0 5000 0" << 0 << none << "" << ""
        << L{"c942|bank|CNY|5000|0|1|0|1", "gem|bank|CNY|5000|0|1|0|0", "bank|gem|CNY|0|5000|1|0|0"} << 2 << 1;
    QTest::newRow("valuable sold into two money accounts")
        << int(ttValuableSell) << "gem" << "" << "0 3000 0 0 0" << 0 << none << "cash:1000 bank:2000" << ""
        << L{"c943|gem|CNY|0|3000|1|0|1", "cash|gem|CNY|1000|0|1|0|0", "bank|gem|CNY|2000|0|1|0|0",
             "gem|0|CNY|0|3000|0|0|0"}
        << 3 << 1;
    QTest::newRow("valuable topped up from cash")
        << int(ttValuableAdd) << "gem" << "cash" << "100 0 0 100 0" << 0 << none << "" << ""
        << L{"c942|cash|CNY|100|0|1|0|1", "gem|cash|CNY|100|0|1|0|0", "cash|gem|CNY|0|100|1|0|0"} << 2 << 1;
    QTest::newRow("valuable revalued down")
        << int(ttValuableAdjust) << "gem" << "" << "0 200 0 0 0" << 0 << none << "" << ""
        << L{"gem|0|CNY|0|200|1|0|0", "c901|gem|CNY|200|0|0|0|1"} << 1 << 1;
    // The valuable is named as counter account of the bank line but gets no line of its own, so
    // only the bank raises a notice. Debit B stands for money received and needs an income
    // category; credit B, as in the next row, is money paid and needs an expense category.
    QTest::newRow("rent of 300 from a valuable into the bank")
        << int(ttValuableInex) << "gem" << "bank" << "0 0 300 0 0" << 0 << kSalary << "" << ""
        << L{"bank|gem|CNY|300|0|1|0|0", "salary|bank|CNY|0|300|1|1|1"} << 1 << 1;
    QTest::newRow("upkeep of a valuable paid from the bank")
        << int(ttValuableInex) << "gem" << "bank" << "0 0 0 150 0" << 0 << kRent << "" << ""
        << L{"bank|gem|CNY|0|150|1|0|0", "rent|bank|CNY|150|0|1|1|1"} << 1 << 1;
}

QString Text(const TDateTime &date)
{
    return date.ToDateText();
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table, and the slot
// without that ending runs once per row. The class is declared in a .cpp file with Q_OBJECT, so
// the include of its .moc at the end must stay.
class TestAssetTran : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before the other tests, so the ledger is registered before the
    // first AssetBook is built.
    void initTestCase() { VtRegisterLedger(); }

    void postings_data()
    {
        AddCaseColumns();
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("notices");
        QTest::addColumn<int>("inexAlerts");
        AddPostingRows();
    }

    // The entry must be accepted, give exactly the expected lines in the order written, and raise
    // the expected number of alerts of both kinds. The comparison at the end also catches a
    // posting whose lines are right but whose stored balance was not carried along.
    void postings()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, notices);
        QFETCH(int, inexAlerts);
        AssetBook m;
        std::unique_ptr<TTransact> t = Make(m, FetchCase());
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.EntryLines(*t), lines);
        QCOMPARE(m.AlertCount(alBalance), notices);
        QCOMPARE(m.AlertCount(alInex), inexAlerts);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // Add, a modify of every amount, a modify of the date and the delete
    // each leave every stored balance equal to the ledger; rebuilding the
    // rows afterwards changes none.
    void balancesFollowEveryStep_data() { postings_data(); }

    // Uses the rows of postings() but reads just the columns that describe the entry; the expected
    // lines and alert counts play no part here.
    void balancesFollowEveryStep()
    {
        AssetBook m;
        AssetCase tc = FetchCase();
        std::unique_ptr<TTransact> t = Make(m, tc);
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());

        // Doubles each number of a separated text, so "1200 0 0 1200 0" becomes "2400 0 0 2400 0".
        // Doubling everything keeps the entry consistent: money of 300 + 200 for a loan of 500
        // becomes 600 + 400 for 1000, so the modify is not refused for money that does not add up.
        auto doubled = [](const QString &text, QChar separator) {
            QStringList v = text.split(separator);
            for (QString &x : v)
                x = (M(x) + M(x)).ToString();
            return v.join(separator);
        };
        tc.Tx.Amounts = doubled(tc.Tx.Amounts, QLatin1Char(' '));
        QStringList money;
        for (const QString &entry : tc.Cash.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            money << entry.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')
                         + doubled(entry.section(QLatin1Char(':'), 1, 1), QLatin1Char(' '));
        tc.Cash = money.join(QLatin1Char(' '));
        tc.Amount = doubled(tc.Amount, QLatin1Char(' '));
        // Refills the same transaction object instead of making a new one, because Modify() has to
        // work on the entry that was added. The money accounts and the amount are set separately,
        // just as Make() does.
        m.Fill(*t, tc.Tx);
        m.SetMoney(*t, tc.Cash);
        t->SetAmount(M(tc.Amount));
        QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());

        t->SetTranDate(Day(2024, 3, 12));
        QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());

        QVERIFY(t->Delete());
        QCOMPARE(m.EntryLines(*t), QStringList());
        QCOMPARE(m.Disagreements(), QStringList());
        // The rows are taken before the rebuild, so an unchanged result shows that the
        // step-by-step updates end in the same rows as a full recalculation.
        const QStringList rows = m.BalanceRows();
        m.ReCalcAll();
        QCOMPARE(m.BalanceRows(), rows);
    }

    void refusals_data()
    {
        // The row values follow the case columns and end with the exact message expected. Most
        // rows differ from an accepted entry in one respect, so that the message can be tied to
        // that one cause.
        AddCaseColumns();
        QTest::addColumn<QString>("message");
        QTest::newRow("premium in expense mode without a category on a pure policy")
            << int(ttInsurePay) << "pure" << "bank" << "0 0 0 1200 0" << 1 << 0 << "" << "" << "必须设置收支类别";
        QTest::newRow("yield of a pure policy without a money account")
            << int(ttInsureBonus) << "pure" << "" << "0 0 0 0 0" << 1 << kYield110 << "" << "" << "必须选择资金账户";
        QTest::newRow("yield of a pure policy into a loan")
            << int(ttInsureBonus) << "pure" << "loan" << "0 0 50 0 0" << 1 << kYield110 << "" << ""
            << "必须设置资金账户";
        QTest::newRow("yield of a pure policy taken out of the bank")
            << int(ttInsureBonus) << "pure" << "bank" << "0 0 0 50 0" << 1 << kYield110 << "" << ""
            << "资金账户的借贷方向有错";
        // The policy and the bank are both debited with 100. The two sides of an entry have to
        // move in opposite directions, so a premium needs its 100 on credit B.
        QTest::newRow("premium and bank both debited")
            << int(ttInsurePay) << "policy" << "bank" << "100 0 100 0 0" << 0 << 0 << "" << ""
            << "主账户与对方账户的借贷方向不匹配";
        QTest::newRow("a policy entry on a loan")
            << int(ttInsurePay) << "loan" << "bank" << "100 0 0 100 0" << 0 << 0 << "" << "" << "主账户不支持此类交易";
        QTest::newRow("valuables income without a money account")
            << int(ttValuableInex) << "gem" << "" << "0 0 300 0 0" << 0 << kSalary << "" << "" << "必须选择资金账户";
        QTest::newRow("valuables income into a loan")
            << int(ttValuableInex) << "gem" << "loan" << "0 0 300 0 0" << 0 << kSalary << "" << "" << "必须设置资金账户";
        QTest::newRow("valuables income without a category")
            << int(ttValuableInex) << "gem" << "bank" << "0 0 300 0 0" << 0 << 0 << "" << "" << "必须设置收支类别";
        QTest::newRow("valuables expense with money received")
            << int(ttValuableInex) << "gem" << "bank" << "0 0 300 0 0" << 0 << kRent << "" << ""
            << "收支类别与金额借贷方向不匹配";
        QTest::newRow("valuables income with money paid")
            << int(ttValuableInex) << "gem" << "bank" << "0 0 0 300 0" << 0 << kSalary << "" << ""
            << "收支类别与金额借贷方向不匹配";
        QTest::newRow("expense against a debt without a category")
            << int(ttRightDebtInex) << "loan" << "" << "0 80 0 0 0" << 0 << 0 << "" << "" << "收支类型必须设置";
        // The money accounts of a multi-account entry move what the entry
        // does, no more and no less.
        QTest::newRow("valuable bought for more than the money paid")
            << int(ttValuableBuy) << "gem" << "" << "1500 0 0 0 0" << 0 << 0 << "bank:500" << ""
            << "资金账户金额合计（500.00）与交易金额（1,500.00）不符";
        QTest::newRow("valuable sold for less than the money received")
            << int(ttValuableSell) << "gem" << "" << "0 1000 0 0 0" << 0 << 0 << "cash:600 bank:500" << ""
            << "资金账户金额合计（1,100.00）与交易金额（1,000.00）不符";
        QTest::newRow("lent from two accounts short of the loan")
            << int(ttLend) << "loan" << "" << "300 0 0 0 0" << 0 << 0 << "cash:200 bank:50" << ""
            << "资金账户金额合计（250.00）与交易金额（300.00）不符";
        // A collection is compared with principal plus interest: 300 + 10 = 310, and 200 + 100
        // falls short by the interest. The next row is the opposite case, where 320 holds the
        // interest of 10 twice.
        QTest::newRow("collection whose money leaves out the interest")
            << int(ttGather) << "loan" << "" << "0 300 0 0 10" << 0 << 0 << "cash:200 bank:100" << ""
            << "资金账户金额合计（300.00）与交易金额（310.00）不符";
        QTest::newRow("repayment whose money counts the interest twice")
            << int(ttPay) << "mortgage" << "" << "300 0 0 0 10" << 0 << 0 << "bank:320" << ""
            << "资金账户金额合计（320.00）与交易金额（310.00）不符";
        QTest::newRow("instalment typed against other money")
            << int(ttPeriodPay) << "mortgage" << "" << "700 0 0 0 0" << 0 << 0 << "cash:123" << ""
            << "资金账户金额合计（123.00）与交易金额（700.00）不符";
        // For a reimbursement the money is compared with the amount received, 80, and not with the
        // 100 of advances settled on credit A.
        QTest::newRow("reimbursement whose money is not the amount received")
            << int(ttReimburse) << "loan" << "" << "0 100 0 0 0" << 0 << 0 << "cash:90" << "80"
            << "资金账户金额合计（90.00）与交易金额（80.00）不符";
    }

    void refusals()
    {
        QFETCH(QString, message);
        AssetBook m;
        // Taken before the attempt, so the comparison after it shows that a refused entry left
        // nothing behind in the book. Checking the message as well makes sure the entry was
        // refused for the reason the row is about, and no alert may have been sent.
        const QString footprint = m.Footprint();
        std::unique_ptr<TTransact> t = Make(m, FetchCase());
        QVERIFY(!t->Add());
        QCOMPARE(t->RulesErrorMsg(), message);
        QCOMPARE(m.Footprint(), footprint);
        QCOMPARE(m.alerts.Received().size(), 0);
    }

    // Entries that post no money list take back only what they posted, even
    // when a caller fills one in and the modify rewrites them as
    // multi-account records.
    void moneyListOnAnEntryWithoutOne_data()
    {
        AddCaseColumns();
        QTest::newRow("premium") << int(ttInsurePay) << "policy" << "bank" << "1200 0 0 1200 0" << 0 << 0 << "" << "";
        QTest::newRow("premium in expense mode")
            << int(ttInsurePay) << "pure" << "bank" << "0 0 0 1200 0" << 1 << kMeals << "" << "";
        QTest::newRow("rent of a valuable") << int(ttValuableInex) << "gem" << "bank" << "0 0 300 0 0" << 0 << kSalary << "" << "";
        QTest::newRow("bad debt") << int(ttBadDebt) << "loan" << "" << "0 200 0 0 0" << 0 << 0 << "" << "";
        QTest::newRow("expense against a debt") << int(ttRightDebtInex) << "loan" << "" << "0 80 0 0 0" << 0 << kMeals << "" << "";
    }

    void moneyListOnAnEntryWithoutOne()
    {
        AssetBook m;
        std::unique_ptr<TTransact> t = Make(m, FetchCase());
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        // The entry was posted without a money list, and now one appears that these types do not
        // post. If a later modify or the delete took it back as if it had been posted, cash would
        // end 100 off instead of at 0.
        m.SetMoney(*t, QStringLiteral("cash:100"));
        QVERIFY(t->Modify());
        QCOMPARE(m.Disagreements(), QStringList());
        t->SetTranDate(Day(2024, 3, 12));
        QVERIFY(t->Modify());
        QCOMPARE(m.Disagreements(), QStringList());
        QVERIFY(t->Delete());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE BillID=:B"), QVariantList{t->BillID()}), 0);
        QCOMPARE(m.AllBalances(), QStringLiteral("cash=0/0 bank=-1000/-1000 loan=0/0 debt=0/0 policy=0/0 "
                                                 "pure=0/0 gem=0/0 mortgage=0/0"));
    }

    // A yield starts on the investment-yield category.
    void yieldPresetsItsCategory()
    {
        AssetBook m;
        // Created directly and not through Make(), which sets a category itself and would hide the
        // preset.
        std::unique_ptr<TTransact> t = CreateTransact(ttInsureBonus, m.G());
        QCOMPARE(t->CategoryID(), kYield110);
    }

    // The item of a valuables income is kept on its category line; the
    // valuables account gets neither a line nor a notice, on add, modify or
    // delete.
    void valuablesIncomeNamesItsItem()
    {
        AssetBook m;
        std::unique_ptr<TTransact> t = Make(m, {{int(ttValuableInex), "gem", "bank", "", "", "0 0 300 0 0", 0, kSalary}, "", ""});
        // An arbitrary item number, chosen so that finding it again on the category line cannot be
        // a coincidence.
        t->SetObjeIDA(4711);
        QVERIFY(t->Add());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT ObjeID FROM TranBill WHERE TranID=:T AND AcctType=1"),
                       QVariantList{t->TranID()}),
                 4711);
        // The income of 300 lifts the bank from -1000 to -700, while the valuables account stays
        // at zero.
        QCOMPARE(m.StoredBalance(m.gem->ID()), Money());
        QCOMPARE(m.StoredBalance(m.bank->ID()), M(QStringLiteral("-700")));
        t->SetDebitB(M(QStringLiteral("350")));
        QVERIFY(t->Modify());
        QVERIFY(t->Delete());
        // The alerts were not cleared between the steps, so this loop covers the add, the modify
        // and the delete together.
        for (const TAlertMsg &a : m.alerts.Received())
            QVERIFY(a.AlertType != alBalance || a.ObjecID != m.gem->ID());
        QCOMPARE(m.StoredBalance(m.bank->ID()), M(QStringLiteral("-1000")));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // --- the next instalment ---------------------------------------------------------------

    // Principal, interest and date of an instalment left empty, from the
    // schedule of a mortgage of 12000 borrowed in full.
    void nextInstalment_data()
    {
        QTest::addColumn<int>("payMode");
        QTest::addColumn<int>("entered");     // instalments already entered
        QTest::addColumn<QString>("money");   // AmountList before
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("interest");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amounts"); // AmountList after
        // Equal principal gives 12000 / 12 = 1000 a month. The first interest is 12000 * 0.5 % =
        // 60, so the money account has to pay 1060.
        QTest::newRow("equal principal, the first instalment")
            << 2 << 0 << "cash:0" << "1000" << "60" << "2024-04-01" << "1060";
        // After two instalments 10000 are still owed, so the interest is 10000 * 0.5 % = 50, and
        // the due date has moved two months on from 2024-04-01.
        QTest::newRow("equal principal, the third instalment")
            << 2 << 2 << "cash:0" << "1000" << "50" << "2024-06-01" << "1050";
        // The bank keeps its 300, and cash is given the rest, 1060 - 300 = 760. In the next row
        // the bank's 2000 is more than the 1060 due, so cash takes the whole instalment, replacing
        // the 5 typed for it, and the bank is set to 0.
        QTest::newRow("two money accounts: the first takes what the second leaves")
            << 2 << 0 << "cash:0 bank:300" << "1000" << "60" << "2024-04-01" << "760 300";
        QTest::newRow("two money accounts: the second exceeding the instalment")
            << 2 << 0 << "cash:5 bank:2000" << "1000" << "60" << "2024-04-01" << "1060 0";
        QTest::newRow("another pay mode: nothing due")
            << 3 << 0 << "cash:0" << "0" << "0" << "2024-04-01" << "0";
    }

    void nextInstalment()
    {
        QFETCH(int, payMode);
        QFETCH(int, entered);
        QFETCH(QString, money);
        QFETCH(QString, principal);
        QFETCH(QString, interest);
        QFETCH(QString, date);
        QFETCH(QString, amounts);
        AssetBook m;
        // The pay mode is changed on the stored account before anything is borrowed, so the
        // instalments below already follow it.
        QVERIFY(m.mortgage->SetPayMode(payMode));
        std::unique_ptr<TTransact> borrow =
            Make(m, {{int(ttBorrow), "mortgage", "bank", "", "", "0 12000 12000 0 0", 0, 0}, "", ""});
        QVERIFY(borrow->Add());
        // Instalments left empty are entered first to move the schedule forward. They fill in
        // their own figures, so with entered = 2 the tested instalment is the third one, on
        // 2024-06-01.
        for (int i = 0; i < entered; ++i) {
            std::unique_ptr<TTransact> t = Make(m, {{int(ttPeriodPay), "mortgage", "", "", "", "0 0 0 0 0", 0, 0}, "cash:0", ""});
            QVERIFY(t->Add());
        }
        std::unique_ptr<TTransact> t = Make(m, {{int(ttPeriodPay), "mortgage", "", "", "", "0 0 0 0 0", 0, 0}, money, ""});
        QVERIFY(t->Add());
        // Add() writes the calculated figures back into the transaction object, so they can be
        // read from it directly. The amounts pass through M() before they are joined, which makes
        // the comparison independent of how the number was written.
        QCOMPARE(t->DebitA(), M(principal));
        QCOMPARE(t->Fee(), M(interest));
        QCOMPARE(Text(t->TranDate()), date);
        QStringList after;
        for (const QString &x : t->AmountList)
            after << M(x).ToString();
        QCOMPARE(after.join(QLatin1Char(' ')), amounts);
        QCOMPARE(Text(TTransact::GetTranDate(t->TranID(), m.G())), date);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // An instalment entered empty from a plan (PlanID) keeps the plan's
    // day and takes that day's figures, not the next due date's; its money
    // account pays them.
    void anInstalmentFromAPlanIsThatOfItsDay()
    {
        AssetBook m;
        std::unique_ptr<TTransact> borrow =
            Make(m, {{int(ttBorrow), "mortgage", "bank", "", "", "0 12000 12000 0 0", 0, 0}, "", ""});
        QVERIFY(borrow->Add());
        std::unique_ptr<TTransact> t = Make(m, {{int(ttPeriodPay), "mortgage", "", "", "", "0 0 0 0 0", 0, 0}, "cash:0", ""});
        t->SetTranDate(Day(2024, 5, 1));
        // The test creates no plan with this number; the ID alone marks the entry as coming from a
        // plan. Without it an empty instalment would move to the next due date, 2024-04-01, as in
        // nextInstalment().
        t->SetPlanID(7);
        QVERIFY(t->Add());
        // A month's interest on the 12000 still owed on 2024-05-01 (the
        // next due date, 2024-04-01, would give the same figures on
        // another day).
        QCOMPARE(Text(t->TranDate()), QStringLiteral("2024-05-01"));
        QCOMPARE(t->DebitA(), M(QStringLiteral("1000")));
        QCOMPARE(t->Fee(), M(QStringLiteral("60")));
        // The account was given with 0, so the -1060 shows that principal and interest were filled
        // in for it and posted.
        QCOMPARE(m.LineBalance(m.cash->ID()), M(QStringLiteral("-1060")));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // Equal instalments: the first instalment, to the cent, of what is left.
    void nextInstalmentOfEqualPayments()
    {
        AssetBook m;
        QVERIFY(m.mortgage->SetPayMode(1));
        std::unique_ptr<TTransact> borrow =
            Make(m, {{int(ttBorrow), "mortgage", "bank", "", "", "0 12000 12000 0 0", 0, 0}, "", ""});
        QVERIFY(borrow->Add());
        std::unique_ptr<TTransact> first = Make(m, {{int(ttPeriodPay), "mortgage", "", "", "", "0 0 0 0 0", 0, 0}, "cash:0", ""});
        QVERIFY(first->Add());
        // To the cent: the equal instalment of 1032.80 less a month's 60.00.
        QCOMPARE(first->DebitA(), M(QStringLiteral("972.8")));
        QCOMPARE(first->Fee(), M(QStringLiteral("60")));
        std::unique_ptr<TTransact> second = Make(m, {{int(ttPeriodPay), "mortgage", "", "", "", "0 0 0 0 0", 0, 0}, "cash:0", ""});
        QVERIFY(second->Add());
        // The second instalment is calculated anew from what is left: 12000 - 972.80 = 11027.20
        // over the remaining 11 months. The expected figures come from the calculator itself, so
        // this checks that the right balance and term are handed to it, while the fixed 972.80 and
        // 60 above check the result.
        const TCalcInterest::TBxPayment next =
            TCalcInterest::CalcLoanInstalment(1, M(QStringLiteral("12000")) - first->DebitA(), 11, 1, 6.0);
        QCOMPARE(second->DebitA(), next.Capital);
        QCOMPARE(second->Fee(), next.Interest);
        QCOMPARE(Text(second->TranDate()), QStringLiteral("2024-05-01"));
    }

    // Figures the user typed stand: a principal, or only an interest, with
    // the money that moves them.
    void typedInstalmentKeepsItsFigures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("cash");
        QTest::newRow("principal paid") << int(ttPeriodPay) << "700 0 0 0 0" << "700";
        QTest::newRow("interest only paid") << int(ttPeriodPay) << "0 0 0 0 40" << "40";
        QTest::newRow("principal gathered") << int(ttPeriodGather) << "0 700 0 0 0" << "700";
    }

    void typedInstalmentKeepsItsFigures()
    {
        QFETCH(int, type);
        QFETCH(QString, amounts);
        QFETCH(QString, cash);
        AssetBook m;
        std::unique_ptr<TTransact> borrow =
            Make(m, {{int(ttBorrow), "mortgage", "bank", "", "", "0 12000 12000 0 0", 0, 0}, "", ""});
        QVERIFY(borrow->Add());
        // Paying needs an account that is owed on and gathering one that is owed to us, so the
        // account follows from the type. The money equals principal plus interest in each row;
        // otherwise the entry would be refused.
        const QString account = type == int(ttPeriodPay) ? "mortgage" : "loan";
        std::unique_ptr<TTransact> t = Make(m, {{type, account, "", "", "", amounts, 0, 0}, "cash:" + cash, ""});
        QVERIFY(t->Add());
        const QStringList v = amounts.split(QLatin1Char(' '));
        QCOMPARE(t->DebitA(), M(v.at(0)));
        QCOMPARE(t->CreditA(), M(v.at(1)));
        QCOMPARE(t->Fee(), M(v.at(4)));
        // The entry keeps the day it was made with and does not move to the due date 2024-04-01,
        // as an instalment left empty would.
        QCOMPARE(Text(t->TranDate()), QStringLiteral("2024-03-10"));
        QCOMPARE(t->AmountList, QStringList{cash});
    }

    // --- multi-account entries -------------------------------------------------------------

    // A loan lent from two money accounts: an extra row per account with
    // lines under its own TranID; a modify with the same accounts writes the
    // rows in place (same TranIDs and lines), one with other accounts writes
    // everything anew, and a delete takes back every row.
    void multiAccountLoan()
    {
        AssetBook m;
        std::unique_ptr<TTransact> t =
            Make(m, {{int(ttLend), "loan", "", "", "", "500 0 0 0 0", 0, 0}, "cash:300 bank:200", ""});
        QVERIFY(t->Add());
        // The entry is one master row with the category and loan lines, plus a row for each money
        // account with that account's line. That makes two TranIDs in TranList and three records
        // under the BillID.
        QCOMPARE(t->RecordAttr(), raMultiMaster);
        QCOMPARE(t->TranList().size(), 2);
        QCOMPARE(m.Lines(t->TranID()), (QStringList{"c932|loan|CNY|500|0|1|0|1", "loan|0|CNY|500|0|0|0|0"}));
        QCOMPARE(m.Lines(t->TranList().at(0).toInt()), QStringList{"cash|loan|CNY|0|300|1|0|0"});
        QCOMPARE(m.Lines(t->TranList().at(1).toInt()), QStringList{"bank|loan|CNY|0|200|1|0|0"});
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE BillID=:B"), QVariantList{t->BillID()}), 3);
        QCOMPARE(m.AllBalances(), QStringLiteral("cash=-300/-300 bank=-1200/-1200 loan=500/500 debt=0/0 policy=0/0 "
                                                 "pure=0/0 gem=0/0 mortgage=0/0"));

        // A later entry, so the new identifiers cannot reuse the old ones.
        std::unique_ptr<TTransact> later =
            Make(m, {{int(ttTransfer), "cash", "bank", "", "", "0 1 1 0 0", 0, 0}, "", ""});
        QVERIFY(later->Add());
        const int oldTranId = t->TranID();
        const int oldBillId = t->BillID();
        const QStringList slaves = t->TranList();
        // The highest line ID shows whether the modify reused the lines. The later transfer
        // already took higher IDs, so lines written anew would raise this value.
        const int lines = Count(m.book, QStringLiteral("SELECT MAX(ID) FROM TranBill WHERE BillID=:B"), QVariantList{oldBillId});
        m.SetMoney(*t, QStringLiteral("cash:100 bank:500"));
        // The loan has to follow the new money, 100 + 500 = 600, or the modify would be refused.
        t->SetDebitA(M(QStringLiteral("600")));
        QVERIFY(t->Modify());
        QCOMPARE(t->TranID(), oldTranId);
        QCOMPARE(t->TranList(), slaves);
        QCOMPARE(Count(m.book, QStringLiteral("SELECT MAX(ID) FROM TranBill WHERE BillID=:B"), QVariantList{oldBillId}), lines);
        QCOMPARE(m.Lines(t->TranList().at(0).toInt()), QStringList{"cash|loan|CNY|0|100|1|0|0"});
        QCOMPARE(m.Lines(t->TranList().at(1).toInt()), QStringList{"bank|loan|CNY|0|500|1|0|0"});
        // (with the later transfer of 1 from cash to bank)
        QCOMPARE(m.AllBalances(), QStringLiteral("cash=-101/-101 bank=-1499/-1499 loan=600/600 debt=0/0 policy=0/0 "
                                                 "pure=0/0 gem=0/0 mortgage=0/0"));
        // The same two accounts in another order: that counts as other accounts, since the rows
        // are matched by position. The entry gets a new TranID and BillID, and nothing may remain
        // under the old ones.
        m.SetMoney(*t, QStringLiteral("bank:100 cash:500"));
        QVERIFY(t->Modify());
        QVERIFY(later->Delete());
        QVERIFY(t->TranID() != oldTranId);
        QVERIFY(t->BillID() != oldBillId);
        for (const char *table : {"TranRecord", "TranBill"})
            QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM %1 WHERE BillID=:B").arg(QLatin1String(table)),
                           QVariantList{oldBillId}),
                     0);
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranID=:T"), QVariantList{oldTranId}), 0);
        QCOMPARE(m.AllBalances(), QStringLiteral("cash=-500/-500 bank=-1100/-1100 loan=600/600 debt=0/0 policy=0/0 "
                                                 "pure=0/0 gem=0/0 mortgage=0/0"));

        QVERIFY(t->Delete());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE BillID=:B"), QVariantList{t->BillID()}), 0);
        QCOMPARE(m.AllBalances(), QStringLiteral("cash=0/0 bank=-1000/-1000 loan=0/0 debt=0/0 policy=0/0 "
                                                 "pure=0/0 gem=0/0 mortgage=0/0"));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // A modify whose money no longer adds up to the entry is refused and
    // leaves the stored entry as it was; a list that names no account posts
    // no money line and is not compared (a dialog's single picker left
    // empty hands over "0").
    void multiAccountMoneyMustAddUp()
    {
        AssetBook m;
        std::unique_ptr<TTransact> t =
            Make(m, {{int(ttValuableBuy), "gem", "", "", "", "1500 0 0 0 0", 0, 0}, "cash:1000 bank:500", ""});
        QVERIFY2(t->Add(), qPrintable(t->RulesErrorMsg()));
        const QString footprint = m.Footprint();
        // Leaves out cash, so 500 stands against a purchase of 1500. The footprint must be the
        // same afterwards, because the check has to come before anything stored is touched.
        m.SetMoney(*t, QStringLiteral("bank:500"));
        QVERIFY(!t->Modify());
        QCOMPARE(t->RulesErrorMsg(), QStringLiteral("资金账户金额合计（500.00）与交易金额（1,500.00）不符"));
        QCOMPARE(m.Footprint(), footprint);

        // The lists are set by hand because SetMoney() looks up named accounts and cannot produce
        // the account "0". The entry must be accepted although no money line stands against the 25
        // lent.
        std::unique_ptr<TTransact> unnamed = Make(m, {{int(ttLend), "loan", "", "", "", "25 0 0 0 0", 0, 0}, "", ""});
        unnamed->AcctList = QStringList{QStringLiteral("0")};
        unnamed->AmountList = QStringList{QStringLiteral("25")};
        QVERIFY2(unnamed->Add(), qPrintable(unnamed->RulesErrorMsg()));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // --- surrenders ------------------------------------------------------------------------

    // A surrender that empties the policy closes it, one that leaves a
    // balance does not; taking the closing surrender back opens the policy
    // again, and a modify that still empties it closes it again.
    void surrenderClosesThePolicy()
    {
        AssetBook m;
        std::unique_ptr<TTransact> premium =
            Make(m, {{int(ttInsurePay), "policy", "bank", "", "", "1200 0 0 1200 0", 0, 0}, "", ""});
        QVERIFY(premium->Add());
        std::unique_ptr<TTransact> part =
            Make(m, {{int(ttInsureCancel), "policy", "bank", "", "", "0 200 200 0 0", 0, 0}, "", ""});
        QVERIFY(part->Add());
        QVERIFY(!m.policy->WriteOff());

        // The policy holds 1200 - 200 = 1000 and is emptied, although the bank receives just 980.
        // What closes it is its own balance reaching zero, not the money paid out.
        std::unique_ptr<TTransact> rest =
            Make(m, {{int(ttInsureCancel), "policy", "bank", "", "", "0 1000 980 0 0", 0, 0}, "", ""});
        QVERIFY(rest->Add());
        QVERIFY(m.policy->WriteOff());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"), QVariantList{m.policy->ID()}), 1);

        // Changing only the date still leaves the policy empty, so it must be closed after the
        // modify.
        rest->SetTranDate(Day(2024, 3, 20));
        QVERIFY(rest->Modify());
        QVERIFY(m.policy->WriteOff());

        // With 900 taken out 100 remain, so the same surrender now opens the policy again. The
        // next step puts the 1000 back and closes it once more.
        rest->SetCreditA(M(QStringLiteral("900")));
        QVERIFY(rest->Modify());
        QVERIFY(!m.policy->WriteOff());
        QCOMPARE(m.policy->Balance(), M(QStringLiteral("100")));

        rest->SetCreditA(M(QStringLiteral("1000")));
        QVERIFY(rest->Modify());
        QVERIFY(m.policy->WriteOff());

        QVERIFY(rest->Delete());
        QVERIFY(!m.policy->WriteOff());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT WriteOff FROM AcctBasic WHERE AcctID=:A"), QVariantList{m.policy->ID()}), 0);
        QCOMPARE(m.policy->Balance(), M(QStringLiteral("1000")));
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // An account emptied by its surrender or maturity has ended: money into
    // it, dated after the closing record or before it, is refused naming the
    // account, and the mark stays. Only the record that ended it opens it:
    // changed to leave money, or deleted; changed back, it ends again.
    void moneyIntoAnEndedAccountIsRefused_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("closingType");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<int>("inType");
        QTest::addColumn<QString>("in");
        QTest::newRow("policy") << "policy" << int(ttInsureCancel) << "0 1000 1000 0 0" << int(ttInsurePay)
                                << "300 0 0 300 0";
        // The deposit pays out 1030 for a principal of 1000; the 30 of interest is the fee. The
        // principal alone has to empty the account.
        QTest::newRow("fixed deposit") << "fix" << int(ttFixExtend) << "0 1000 1030 0 30" << int(ttFixDeposit)
                                       << "300 0 0 300 0";
    }
    void moneyIntoAnEndedAccountIsRefused()
    {
        QFETCH(QString, account);
        QFETCH(int, closingType);
        QFETCH(QString, closing);
        QFETCH(int, inType);
        QFETCH(QString, in);
        AssetBook m;
        TAcctBasicItem *a = HoldingThousand(m, account);
        QVERIFY(a);
        std::unique_ptr<TTransact> close = Make(m, {{closingType, account, "bank", "", "", closing, 0, 0}, "", ""});
        QVERIFY(close->Add());
        QVERIFY(a->WriteOff());
        const QString refusal = QStringLiteral("账户“") + account + QStringLiteral("”已注销");
        // The closing record lies between these two dates. The earlier one matters because on that
        // day the account still held its 1000, and money into it must be refused all the same.
        for (const TDateTime &date : {Day(2024, 3, 20), Day(2024, 3, 5)}) {
            std::unique_ptr<TTransact> money = Make(m, {{inType, account, "bank", "", "", in, 0, 0}, "", ""});
            money->SetTranDate(date);
            QVERIFY(!money->Add());
            // Only the beginning of the message is compared, since more text may follow the name
            // of the account and the statement that it is closed.
            QVERIFY2(money->RulesErrorMsg().startsWith(refusal), qPrintable(money->RulesErrorMsg()));
            QVERIFY(a->WriteOff());
            QCOMPARE(StoredWriteOff(m, a), 1);
            QCOMPARE(a->Balance(), Money());
        }
        // Both figures are kept so that the closing record can be restored exactly. Lowering both
        // by 400 leaves the interest as it was: the deposit goes from 1000 and 1030 to 600 and
        // 630, and 400 stay in the account.
        const Money whole = close->CreditA();
        const Money back = close->DebitB();
        close->SetCreditA(whole - M(QStringLiteral("400")));
        close->SetDebitB(back - M(QStringLiteral("400")));
        QVERIFY2(close->Modify(), qPrintable(close->RulesErrorMsg()));
        QVERIFY(!a->WriteOff());
        QCOMPARE(StoredWriteOff(m, a), 0);
        QCOMPARE(a->Balance(), M(QStringLiteral("400")));
        close->SetCreditA(whole);
        close->SetDebitB(back);
        QVERIFY2(close->Modify(), qPrintable(close->RulesErrorMsg()));
        QVERIFY(a->WriteOff());
        QCOMPARE(StoredWriteOff(m, a), 1);
        QVERIFY(close->Delete());
        QVERIFY(!a->WriteOff());
        QCOMPARE(StoredWriteOff(m, a), 0);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // Closed by hand while it held money (its closing adjustment stands),
    // the account takes no new record, stays closed whatever of its own
    // records is changed or deleted afterwards, and the adjustment stays.
    void aMarkSetByHandStaysTheUsers_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("closingType");
        QTest::addColumn<int>("lateType");
        QTest::addColumn<QString>("late");
        QTest::newRow("policy") << "policy" << int(ttInsureCancel) << int(ttInsurePay) << "200 0 0 200 0";
        QTest::newRow("fixed deposit") << "fix" << int(ttFixExtend) << int(ttFixWithDraw) << "0 100 100 0 0";
    }
    void aMarkSetByHandStaysTheUsers()
    {
        QFETCH(QString, account);
        QFETCH(int, closingType);
        QFETCH(int, lateType);
        QFETCH(QString, late);
        AssetBook m;
        TAcctBasicItem *a = HoldingThousand(m, account);
        QVERIFY(a);
        // 400 taken out: 600 stay.
        std::unique_ptr<TTransact> close =
            Make(m, {{closingType, account, "bank", "", "", "0 400 400 0 0", 0, 0}, "", ""});
        QVERIFY(close->Add());
        QVERIFY(!a->WriteOff());
        // Closing an account that still holds 600 by hand posts an adjustment, marked WRITEOFF in
        // LParam. The lambda below reads such records, and exactly one must exist from here on.
        QVERIFY(a->SetWriteOff(true));
        const auto closings = [&] {
            return Rows(m.book, QStringLiteral("SELECT TranDate,CreditA FROM TranRecord WHERE AcctIDA=:A AND LParam='WRITEOFF'"),
                        QVariantList{a->ID()});
        };
        const QStringList byHand = closings();
        QCOMPARE(byHand.size(), 1);
        // Run after each step. The check macros leave this lambda and not the test when they fail,
        // so the test is marked as failed but goes on with the next step; the step text tells
        // which one it was.
        const auto stillClosed = [&](const char *step) {
            QVERIFY2(a->WriteOff(), step);
            QCOMPARE(StoredWriteOff(m, a), 1);
            QCOMPARE(closings(), byHand);
            QCOMPARE(m.Disagreements(), QStringList());
        };

        std::unique_ptr<TTransact> entered = Make(m, {{lateType, account, "bank", "", "", late, 0, 0}, "", ""});
        entered->SetTranDate(Day(2024, 3, 5));
        QVERIFY(!entered->Add());
        QVERIFY2(entered->RulesErrorMsg().contains(QStringLiteral("已注销")), qPrintable(entered->RulesErrorMsg()));
        stillClosed("a record entered late");
        // The surrender or withdrawal did not close the account, the user did. So neither changing
        // nor deleting that record may open it again or touch the adjustment.
        close->SetCreditA(M(QStringLiteral("500")));
        close->SetDebitB(M(QStringLiteral("500")));
        QVERIFY(close->Modify());
        stillClosed("the closing record changed");
        QVERIFY(close->Delete());
        stillClosed("the closing record deleted");
    }

    // --- advances and reimbursements -------------------------------------------------------

    // Deleting a reimbursement opens the advances it settled; modifying it
    // keeps them settled; deleting an advance leaves the reimbursement alone.
    void reimbursementSettlesAdvances()
    {
        AssetBook m;
        std::unique_ptr<TTransact> first =
            Make(m, {{int(ttPayForRepaid), "loan", "", "", "", "300 0 0 0 0", 0, 0}, "bank:300", ""});
        std::unique_ptr<TTransact> second =
            Make(m, {{int(ttPayForRepaid), "loan", "", "", "", "220 0 0 0 0", 0, 0}, "cash:220", ""});
        QVERIFY(first->Add());
        QVERIFY(second->Add());
        std::unique_ptr<TTransact> other =
            Make(m, {{int(ttPayForRepaid), "loan", "bank", "", "", "50 0 0 50 0", 0, 0}, "", ""});
        QVERIFY(other->Add());
        std::unique_ptr<TTransact> refund =
            Make(m, {{int(ttReimburse), "loan", "", "", "", "0 520 0 0 0", 0, kMeals}, "bank:500", "500"});
        QVERIFY(refund->Add());
        // Settles the first two advances directly in the table by writing the TranID of the
        // reimbursement into their CParam. An advance with CParam 0 is open.
        auto settle = [&] {
            for (const TTransact *advance : {first.get(), second.get()})
                m.book->ExecSql(QStringLiteral("Update TranRecord Set CParam=:Info WHERE TranID=:ID"),
                                QVariantList{refund->TranID(), advance->TranID()});
        };
        // Two of the advances are multi-account entries with a row for the money account too.
        // Those slave rows are left out so that an advance counts once.
        auto open = [&] {
            return Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranType=:T AND CParam=0"
                                                " AND RecordAttr<>:Slave"),
                         QVariantList{int(ttPayForRepaid), int(raMultiSlave)});
        };
        settle();
        QCOMPARE(open(), 1);

        refund->SetAmount(M(QStringLiteral("510")));
        // The money account stays the same, so the reimbursement is rewritten in place and keeps
        // the TranID that the settled advances refer to.
        m.SetMoney(*refund, QStringLiteral("bank:510"));
        QVERIFY(refund->Modify());
        QCOMPARE(open(), 1);

        QVERIFY(first->Delete());
        QCOMPARE(Count(m.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranID=:T"), QVariantList{refund->TranID()}), 1);
        // The four lines are c934, the bank, the loan and the difference of 520 - 510 = 10 on the
        // category.
        QCOMPARE(m.EntryLines(*refund).size(), 4);

        QVERIFY(refund->Delete());
        // The first advance is gone, so the second one, now open again, and the one that was never
        // settled make two.
        QCOMPARE(open(), 2);
        QCOMPARE(m.Disagreements(), QStringList());
    }

    // --- write-off -------------------------------------------------------------------------

    // A policy with a cash value and a valuables account are closed with one
    // adjustment of their own class and reopened as they were.
    void writeOffOfPoliciesAndValuables_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<int>("closingType");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("policy with a cash value")
            << int(ttInsurePay) << "policy" << "1200 0 0 1200 0" << int(ttInsureAdjust)
            << QStringList{"policy|0|CNY|0|1200|1|0|0", "c901|policy|CNY|1200|0|1|0|1"};
        QTest::newRow("valuables")
            << int(ttValuableBuy) << "gem" << "5000 0 0 5000 0" << int(ttValuableAdjust)
            << QStringList{"gem|0|CNY|0|5000|1|0|0", "c901|gem|CNY|5000|0|0|0|1"};
    }

    void writeOffOfPoliciesAndValuables()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QString, amounts);
        QFETCH(int, closingType);
        QFETCH(QStringList, lines);
        AssetBook m;
        std::unique_ptr<TTransact> t = Make(m, {{type, account, "bank", "", "", amounts, 0, 0}, "", ""});
        QVERIFY(t->Add());
        TAcctBasicItem *a = AcctList(*m.G())->FindItemID(m.Id(account));
        const Money balance = a->Balance();
        // Only the first six fields of the footprint are compared after reopening; the ones behind
        // them are left out.
        const QString opened = m.Footprint().section(QLatin1Char('|'), 0, 5);
        // The second round shows that reopening removed the closing adjustment: had it stayed, the
        // query below would find two of them.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(a->SetWriteOff(true));
            QVERIFY(a->WriteOff());
            QCOMPARE(a->Balance(), Money());
            const QStringList closings =
                Rows(m.book, QStringLiteral("SELECT TranID,TranType FROM TranRecord WHERE LParam='WRITEOFF'"));
            QCOMPARE(closings.size(), 1);
            QCOMPARE(closings.at(0).section(QLatin1Char('|'), 1, 1).toInt(), closingType);
            QCOMPARE(m.Lines(closings.at(0).section(QLatin1Char('|'), 0, 0).toInt()), lines);
            QCOMPARE(m.Disagreements(), QStringList());

            QVERIFY(a->SetWriteOff(false));
            QVERIFY(!a->WriteOff());
            QCOMPARE(a->Balance(), balance);
            QCOMPARE(m.Footprint().section(QLatin1Char('|'), 0, 5), opened);
            QCOMPARE(m.Disagreements(), QStringList());
        }
    }

    // --- a household book ------------------------------------------------------------------

    // A mortgage paid by monthly instalments from two money accounts, a
    // reimbursed advance, a surrendered policy and a rented valuable keep
    // every stored balance equal to the ledger through adds, modifies and
    // deletes.
    void householdBookStaysBalanced()
    {
        AssetBook m;
        // The vector owns the transactions through pointers, so the references returned by add()
        // stay valid when it grows.
        std::vector<std::unique_ptr<TTransact>> entries;
        auto add = [&](const AssetCase &s) -> TTransact & {
            entries.push_back(Make(m, s));
            TTransact &t = *entries.back();
            // The lambda returns a reference, and QVERIFY would leave it with a plain return, so a
            // refused entry stops the program here with its message.
            if (!t.Add())
                qFatal("refused: %s", qPrintable(t.RulesErrorMsg()));
            return t;
        };
        add({{int(ttBorrow), "mortgage", "", "", "", "0 12000 0 0 0", 0, 0}, "bank:12000", ""});
        // The bank pays 400 each time and cash the rest. The instalments are 1060, 1055 and 1050,
        // so cash pays 660, 655 and 650.
        for (int i = 0; i < 3; ++i)
            add({{int(ttPeriodPay), "mortgage", "", "", "", "0 0 0 0 0", 0, 0}, "cash:0 bank:400", ""});
        TTransact &advance = add({{int(ttPayForRepaid), "loan", "", "", "", "520 0 0 0 0", 0, 0}, "cash:520", ""});
        TTransact &refund = add({{int(ttReimburse), "loan", "", "", "", "0 520 0 0 0", 0, kMeals}, "bank:500", "500"});
        // Marks the advance as settled by the reimbursement, in the same way as
        // reimbursementSettlesAdvances() does.
        m.book->ExecSql(QStringLiteral("Update TranRecord Set CParam=:Info WHERE TranID=:ID"),
                        QVariantList{refund.TranID(), advance.TranID()});
        add({{int(ttInsurePay), "policy", "bank", "", "", "1200 0 0 1200 0", 0, 0}, "", ""});
        TTransact &surrender = add({{int(ttInsureCancel), "policy", "bank", "", "", "0 1200 1100 0 0", 0, 0}, "", ""});
        add({{int(ttValuableBuy), "gem", "", "", "", "5000 0 0 0 0", 0, 0}, "bank:5000", ""});
        TTransact &rent = add({{int(ttValuableInex), "gem", "bank", "", "", "0 0 300 0 0", 0, kSalary}, "", ""});
        QCOMPARE(m.Disagreements(), QStringList());
        QVERIFY(m.policy->WriteOff());
        // Three principals of 1000 have been repaid on the 12000 borrowed; the interest does not
        // touch the loan's balance.
        QCOMPARE(m.mortgage->Balance(), M(QStringLiteral("-9000")));

        // Every entry rewritten one day later, then every second one deleted.
        for (const auto &t : entries) {
            t->SetTranDate(Day(2024, 3, 11));
            // The premium is rewritten while the policy is closed by its surrender, and this must
            // be accepted: it changes an existing record and brings no new money in.
            QVERIFY2(t->Modify(), qPrintable(t->RulesErrorMsg()));
            QCOMPARE(m.Disagreements(), QStringList());
        }
        rent.SetDebitB(M(QStringLiteral("320")));
        QVERIFY(rent.Modify());
        // The surrender now takes 1000 of the 1200, so 200 remain and the policy must be open
        // again.
        surrender.SetCreditA(M(QStringLiteral("1000")));
        QVERIFY(surrender.Modify());
        QVERIFY(!m.policy->WriteOff());
        QCOMPARE(m.Disagreements(), QStringList());
        // Deletes the borrowing, the second instalment, the advance, the premium and the purchase.
        // Their counterparts stay, for example two instalments of a loan that is no longer
        // borrowed, and the balances still have to match the ledger.
        for (size_t i = 0; i < entries.size(); i += 2) {
            QVERIFY(entries[i]->Delete());
            QCOMPARE(m.Disagreements(), QStringList());
        }
        const QStringList rows = m.BalanceRows();
        m.ReCalcAll();
        QCOMPARE(m.BalanceRows(), rows);
    }
};

VT_TEST_CLASS(TestAssetTran)
#include "tst_assettran.moc"
