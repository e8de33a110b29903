/*
 * Posts transactions into a fresh book and checks what adding, changing and deleting them leaves
 * in the record, detail and line tables, in the account balances and in the alerts received.
 * Stored rows are read back as text with fields joined by '|' and compared with literals, so a
 * change of field order breaks many tests at once. A single record is expected to be updated in
 * place under its old IDs, while a multi-account one is written anew under new IDs and has to take
 * its GUID, attachments and links along. The multi-account cases post through a small probe class,
 * filled by a helper before Add or Modify. Failure cases abort the SQL with triggers and roll back
 * from the caller's side.
 */
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

// A lending paid from several money accounts, posted by the base protocol
// alone plus the line of the receivable on side A: the shape of the
// multi-account transactions of the loan and valuables classes.
class TLendProbe : public TTransact
{
public:
    explicit TLendProbe(TGlobalObject *global) : TTransact(global)
    {
        // These three are defaults for the lending tests, which SetLend relies on without setting
        // them itself. systemCategorySide replaces the type and the category code after
        // construction.
        SetTranType(ttLend);
        SetSystemCategory(kLendCode);
        // With ewCredit the extra accounts are expected on the credit side: a payer of 100 is
        // stored with CreditA 100 and a line "cash|loan|CNY|0|100|1|0|0".
        SetCashEnterWay(ewCredit);
    }

protected:
    // The base writes the system-category line and the lines of the extra accounts first, then the
    // receivable's own line is added. The expected lists keep that order, so the loan line comes
    // last in them.
    void AddBill() override
    {
        TTransact::AddBill();
        InitBill();
        // The related account is left as InitBill set it; the tests expect 0 there, as in
        // "loan|0|CNY|150|0|1|0|0".
        Bill.SetAcctID(AcctIDA());
        Bill.SetCurrID(GetCurrIDA());
        Bill.SetDebit(DebitA());
        Bill.SetCredit(CreditA());
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        // The line alone does not account for the loan's balance notice. This call supplies it,
        // with the same account and amounts as the line, so a lending from two payers gives three
        // balance notices: cash, bank and loan.
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asAdd);
    }
};

// Fills the probe with one lending of 2024-03-08, paid by the given accounts. DebitA is worked out
// from the payers, so 100 from cash and 50 from the bank lend 150. Side B and the credit amounts
// are not touched.
void SetLend(TLendProbe &t, int loanId, const QList<std::pair<int, const char *>> &payers)
{
    t.SetTranDate(Day(2024, 3, 8));
    t.SetAcctIDA(loanId);
    // Set even when there are no payers. Add is then expected to store the record as raSingle,
    // which multiAccountShapes checks.
    t.SetRecordAttr(raMultiMaster);
    // AcctList and AmountList run in parallel: entry i of one belongs to entry i of the other.
    // Both are emptied first because the modify tests call this on loaded objects, and the new
    // payers must replace the old ones rather than follow them.
    t.AcctList.clear();
    t.AmountList.clear();
    Money total;
    for (const auto &[acct, amount] : payers) {
        // An account of 0 is appended like the others and its amount still counts in the total,
        // which is how multiAccountShapes makes a gap in the list.
        t.AcctList << QString::number(acct);
        t.AmountList << QString::fromLatin1(amount);
        total += Amount(amount);
    }
    t.SetDebitA(total);
}

} // namespace

// Qt Test runs a function that has a _data partner once for each row, matching QFETCH to the
// columns by name and type. A failing QCOMPARE or QVERIFY leaves just the function it stands in,
// so the checks after it in that row are skipped.
class TestPosting : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the registration is in place by the time a
    // book is built.
    void initTestCase() { VtRegisterLedger(); }

    // The two lines of an income or expense, the notice to the account and
    // the alert request of the category line.
    void incomeAndExpenseLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        // A line reads account, related account, currency, debit, credit, cash-flow flag,
        // gain/loss flag and AcctType. The last field is 0 for the account's line and 1 for the
        // category's.
        QTest::addColumn<QStringList>("lines");
        // The balance is debit less credit on the account: 100 - 0 gives 100 for the income, 0 -
        // 35.5 gives -35.5 for the expense.
        QTest::addColumn<QString>("balance");
        QTest::newRow("income into cash")
            << int(ttIncome) << "cash" << kSalary << "100" << "0"
            << QStringList{"cash|0|CNY|100|0|1|0|0", "salary|cash|CNY|0|100|1|1|1"} << "100";
        QTest::newRow("expense from cash")
            << int(ttExpense) << "cash" << kMeals << "0" << "35.5"
            << QStringList{"cash|0|CNY|0|35.5|1|0|0", "meals|cash|CNY|35.5|0|1|1|1"} << "-35.5";
        QTest::newRow("expense on the card")
            << int(ttExpense) << "card" << kRent << "0" << "800"
            << QStringList{"card|0|CNY|0|800|1|0|0", "rent|card|CNY|800|0|1|1|1"} << "-800";
        // The account line still has 1 in its sixth field; it is the category line that has 0
        // there, unlike the other rows.
        QTest::newRow("expense paid by a debt: no cash flow")
            << int(ttRightDebtInex) << "loan" << kMeals << "0" << "20"
            << QStringList{"loan|0|CNY|0|20|1|0|0", "meals|loan|CNY|20|0|0|1|1"} << "-20";
    }

    void incomeAndExpenseLines()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(int, category);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QStringList, lines);
        QFETCH(QString, balance);
        TranBook b;
        // A lookup from name to ID. An unknown name yields 0, so a misspelt account in a data row
        // shows up as a refused posting.
        const int acctId = b.names.key(account);
        std::unique_ptr<TTransact> t;
        if (type == int(ttRightDebtInex)) {
            t = std::make_unique<TInexTransact>(b.G());
            t->SetTranType(ttRightDebtInex);
        } else {
            t = CreateTransact(TTranType(type), b.G());
        }
        // The temporary byte arrays live until the end of this full expression, so the pointers
        // hold for the whole call. Keeping constData() in a variable beforehand would leave it
        // dangling.
        SetInex(*t, acctId, category, debit.toLatin1().constData(), credit.toLatin1().constData());
        // Read before Add, so that the check below compares the increase by one and does not
        // depend on the count the book starts with.
        const int useCount = Count(b.book, QStringLiteral("SELECT UseCount FROM InexCategory WHERE CategoryID=:C"),
                                   QVariantList{category});
        QVERIFY(t->Add());
        QCOMPARE(t->ActionState(), asAdd);
        QCOMPARE(b.Lines(t->TranID()), lines);
        // The balance is checked both from the lines and as stored, so a line posted without its
        // balance change, or the other way round, is caught.
        QCOMPARE(b.LineBalance(acctId).ToString(), balance);
        QCOMPARE(b.StoredBalance(acctId).ToString(), balance);
        // One notice per account line, one request per category line.
        QCOMPARE(b.AlertCount(alBalance), 1);
        QCOMPARE(b.AlertCount(alInex), 1);
        // Taking the last message relies on the category line being posted after the account line,
        // the same order as in the expected lines.
        const TAlertMsg inex = b.alerts.Received().last();
        QCOMPARE(inex.AlertType, alInex);
        QCOMPARE(inex.ObjecID, category);
        QCOMPARE(inex.CurrID, kCNY);
        // One of the two amounts is 0 in each row, so their sum is the amount without its sign: 0
        // + 35.5 asks for an alert on 35.5.
        QCOMPARE(inex.Amount, Amount(debit.toLatin1().constData()) + Amount(credit.toLatin1().constData()));
        // SetInex was called without a date here, so this is the date it falls back on.
        QCOMPARE(inex.TranDate, Day(2024, 3, 10));
        // The category line counts a use; the account line counts none of
        // the category's.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT UseCount FROM InexCategory WHERE CategoryID=:C"),
                       QVariantList{category}),
                 useCount + 1);
        // No WHERE is needed: the book is new and this is its one record. The closing 0 is the
        // attribute of a single record.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID,DetailID,BillID,RecordAttr FROM TranRecord")),
                 QStringList{QStringLiteral("%1|%2|%3|0").arg(t->TranID()).arg(t->DetailID()).arg(t->BillID())});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT CategoryID FROM TranDetail")),
                 QStringList{QString::number(category)});
    }

    // Every refusal returns false, leaves its exact message and writes nothing.
    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account"); // an account name, "none", "category" or "missing"
        QTest::addColumn<QString>("other");   // side B
        // -1 stands for the ID of the bank account. The book does not exist yet when the rows are
        // made, so refusals() puts the real ID in.
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no main account") << int(ttExpense) << "none" << "none" << kMeals << "0" << "5" << "主账户必须存在";
        QTest::newRow("a category as main account")
            << int(ttExpense) << "category" << "none" << kMeals << "0" << "5" << "主账户必须存在";
        QTest::newRow("an account that is not in the book")
            << int(ttExpense) << "missing" << "none" << kMeals << "0" << "5" << "主账户必须存在";
        QTest::newRow("main account without a currency")
            << int(ttExpense) << "nocurr" << "none" << kMeals << "0" << "5" << "币种与账户币种不匹配";
        // The loan account exists and has a currency, so this row gets past the first two account
        // checks and stops at the type.
        QTest::newRow("main account does not take the type")
            << int(ttExpense) << "loan" << "none" << kMeals << "0" << "5" << "主账户不支持此类交易";
        // This record has no periods either, yet the message is about the account: the account is
        // judged before the number of periods. The row further down uses the card to reach the
        // period check.
        QTest::newRow("instalments on a cash account")
            << int(ttCardPeriod) << "cash" << "none" << kMeals << "0" << "5" << "主账户不支持此类交易";
        QTest::newRow("other account without a currency")
            << int(ttExpense) << "cash" << "nocurr" << kMeals << "0" << "5" << "币种与对方账户币种不匹配";
        QTest::newRow("no category") << int(ttExpense) << "cash" << "none" << 0 << "0" << "5" << "收支类型必须设置";
        QTest::newRow("an account as category")
            << int(ttExpense) << "cash" << "none" << -1 << "0" << "5" << "收支类型必须设置";
        QTest::newRow("a category the book does not hold")
            << int(ttExpense) << "cash" << "none" << 240009999 << "0" << "5" << "收支类型必须设置";
        QTest::newRow("an ID above the category range")
            << int(ttExpense) << "cash" << "none" << 400000001 << "0" << "5" << "收支类型必须设置";
        // The category exists in this row and the next. What fails is the direction: a credit of 5
        // on the account does not go with an income category, nor a debit of 5 with an expense
        // one.
        QTest::newRow("expense against an income category")
            << int(ttExpense) << "cash" << "none" << kSalary << "0" << "5" << "收支类别与金额借贷方向不匹配";
        QTest::newRow("income into an expense category")
            << int(ttIncome) << "cash" << "none" << kMeals << "5" << "0" << "收支类别与金额借贷方向不匹配";
        QTest::newRow("instalments without periods")
            << int(ttCardPeriod) << "card" << "none" << kMeals << "0" << "5" << "分期期数必须大于0";
        QTest::newRow("split without lines") << int(ttSplit) << "cash" << "none" << 0 << "0" << "5" << "收支必须设置";
        // The account is missing too, but the message is the one about the lines, so for a split
        // the lines are checked before the main account.
        QTest::newRow("split without lines or account")
            << int(ttSplit) << "none" << "none" << 0 << "0" << "5" << "收支必须设置";
    }

    // Each row is tried twice, as a new record and as a change of a stored one. Both must give the
    // same message, and the book must be the same afterwards.
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QString, other);
        QFETCH(int, category);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, message);
        TranBook b;
        // The 0 leaves this account without a currency. It is created before the footprint is
        // taken, so it does not count as a change.
        const int noCurr = b.Account(11, QStringLiteral("nocurr"), 0)->ID();
        auto idOf = [&](const QString &name) {
            if (name == QLatin1String("none"))
                return 0;
            // An ID the book does hold, but as a category, so the refusal comes from its kind and
            // not from its absence.
            if (name == QLatin1String("category"))
                return kRent;
            if (name == QLatin1String("missing"))
                return 100000999;
            if (name == QLatin1String("nocurr"))
                return noCurr;
            return b.names.key(name);
        };
        // A stored transaction, which the refused modify must leave alone.
        TIncomeTransact stored(b.G());
        SetInex(stored, b.cash->ID(), kSalary, "60", "0");
        QVERIFY(stored.Add());
        // Taken after the stored income is posted; both passes of the loop are compared with this
        // one state.
        const QString footprint = b.Footprint();
        const QStringList lines = b.AllLines();
        // The income above sent its own alerts. They are dropped so that the emptiness check in
        // the loop is about the refused attempts alone.
        b.alerts.Clear();

        for (bool modify : {false, true}) {
            std::unique_ptr<TTransact> t = CreateTransact(TTranType(type), b.G());
            if (modify) {
                t->LoadByID(stored.TranID());
                // The stored record is an income. The row's type is set after loading, so that it
                // holds whatever type the load brought in.
                t->SetTranType(TTranType(type));
            }
            // SetInex runs after the load and overwrites the stored account, category and amounts
            // with the row's faulty ones.
            SetInex(*t, idOf(account), category == -1 ? b.bank->ID() : category, debit.toLatin1().constData(),
                    credit.toLatin1().constData());
            t->SetAcctIDB(idOf(other));
            QVERIFY(modify ? !t->Modify() : !t->Add());
            QCOMPARE(t->RulesErrorMsg(), message);
            QCOMPARE(b.Footprint(), footprint);
            QCOMPARE(b.AllLines(), lines);
            QVERIFY(b.alerts.Received().isEmpty());
        }
        // A passing run does not clear an earlier message.
        TIncomeTransact fine(b.G());
        fine.SetRulesErrorMsg(QStringLiteral("旧消息"));
        SetInex(fine, b.cash->ID(), kSalary, "1", "0");
        // Since a passing check leaves an old message standing, callers have to go by the returned
        // bool and not by whether the message is empty.
        QVERIFY(fine.FitRules());
        QCOMPARE(fine.RulesErrorMsg(), QStringLiteral("旧消息"));
    }

    // Every list and report reads dates from 1949-10-01 to 2999-12-31: a
    // record outside could be saved but never seen or deleted.
    void datesOutsideTheListsAreRefused_data()
    {
        // Both ends of the range are accepted and the days just outside are refused, so the
        // comparison has to include the limits.
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the first day") << Day(1949, 10, 1) << true;
        QTest::newRow("the day before") << Day(1949, 9, 30) << false;
        QTest::newRow("the last day") << Day(2999, 12, 31) << true;
        QTest::newRow("the day after") << Day(3000, 1, 1) << false;
        QTest::newRow("a mistyped year") << Day(5026, 12, 14) << false;
    }
    void datesOutsideTheListsAreRefused()
    {
        QFETCH(TDateTime, date);
        QFETCH(bool, accepted);
        TranBook b;
        const QString footprint = b.Footprint();
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "5", date);
        QCOMPARE(t.Add(), accepted);
        // The rest is about refusals, so the accepted rows end here.
        if (accepted)
            return;
        QCOMPARE(t.RulesErrorMsg(), QStringLiteral("记账日期必须在1949-10-01至2999-12-31之间"));
        QCOMPARE(b.Footprint(), footprint);
        // Nor can a stored record be moved there.
        TExpenseTransact stored(b.G());
        SetInex(stored, b.cash->ID(), kMeals, "0", "5", Day(2024, 3, 1));
        QVERIFY(stored.Add());
        const QStringList lines = b.AllLines();
        // The object that was just added is changed without being loaded again. Only its date
        // differs, so the refusal can come from nothing else.
        stored.SetTranDate(date);
        QVERIFY(!stored.Modify());
        QCOMPARE(b.AllLines(), lines);
    }

    // A single record keeps its identity through a modify; the old amounts
    // come off the old account and the new ones go on the new account.
    void modifySingleKeepsItsTranID_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("lines");
        // Each account shows two figures, which must agree. Cash stood at -25 before the change:
        // in the first row the 25 is taken back and 70 posted, giving -70, where forgetting the
        // old amount would give -95.
        QTest::addColumn<QString>("balances");
        QTest::newRow("expense: same account, new amount")
            << int(ttExpense) << "cash" << "70" << QStringList{"cash|0|CNY|0|70|1|0|0", "rent|cash|CNY|70|0|1|1|1"}
            << "cash=-70/-70 bank=0/0";
        QTest::newRow("expense moved to another account")
            << int(ttExpense) << "bank" << "40" << QStringList{"bank|0|CNY|0|40|1|0|0", "rent|bank|CNY|40|0|1|1|1"}
            << "cash=0/0 bank=-40/-40";
        QTest::newRow("income moved to another account")
            << int(ttIncome) << "bank" << "40" << QStringList{"bank|0|CNY|40|0|1|0|0", "bonus|bank|CNY|0|40|1|1|1"}
            << "cash=0/0 bank=40/40";
    }

    void modifySingleKeepsItsTranID()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QString, amount);
        QFETCH(QStringList, lines);
        QFETCH(QString, balances);
        const bool income = type == int(ttIncome);
        // An income is a debit on the account and an expense a credit, so the 25 goes on the side
        // that suits the type.
        const char *const oldDebit = income ? "25" : "0";
        const char *const oldCredit = income ? "0" : "25";
        TranBook b;
        std::unique_ptr<TTransact> t = CreateTransact(TTranType(type), b.G());
        SetInex(*t, b.cash->ID(), income ? kSalary : kMeals, oldDebit, oldCredit);
        t->SetPayee(QStringLiteral("旧"));
        QVERIFY(t->Add());
        // All five identifiers are copied as text before the change, so one comparison afterwards
        // covers them together.
        const QStringList identity{QString::number(t->TranID()), QString::number(t->ID()),
                                   QString::number(t->DetailID()), t->GuidID(), QString::number(t->BillID())};

        // The change goes through a second object loaded from the book, so the old values it works
        // with come from the stored record and not from the object that posted it.
        std::unique_ptr<TTransact> edit = CreateTransact(TTranType(type), b.G());
        edit->LoadByID(t->TranID());
        const int category = income ? kBonus : kRent;
        SetInex(*edit, b.names.key(account), category, income ? amount.toLatin1().constData() : "0",
                income ? "0" : amount.toLatin1().constData(), Day(2024, 3, 12));
        edit->SetPayee(QStringLiteral("新"));
        QVERIFY(edit->Modify());
        QCOMPARE(edit->ActionState(), asUpdate);
        QCOMPARE((QStringList{QString::number(edit->TranID()), QString::number(edit->ID()),
                              QString::number(edit->DetailID()), edit->GuidID(), QString::number(edit->BillID())}),
                 identity);
        // Either side may hold the old 25, depending on the type, and the other is 0, so the sum
        // serves both incomes and expenses.
        QCOMPARE(edit->OldTranRecord.DebitA + edit->OldTranRecord.CreditA, Amount("25"));
        QCOMPARE(edit->OldTranRecord.AcctIDA, b.cash->ID());
        QCOMPARE(b.Lines(t->TranID()), lines);
        QCOMPARE(b.Balances({b.cash, b.bank}), balances);
        // A single row with the new payee and category shows that the detail was updated in place
        // and no second one was added.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT Payee,CategoryID FROM TranDetail")),
                 QStringList{QStringLiteral("新|%1").arg(category)});
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 1);
        QCOMPARE(TTransact::GetTranDate(t->TranID(), b.G()), Day(2024, 3, 12));
    }

    void deleteReversesBalances()
    {
        TranBook b;
        TIncomeTransact in(b.G());
        SetInex(in, b.cash->ID(), kSalary, "300", "0");
        QVERIFY(in.Add());
        TExpenseTransact out(b.G());
        SetInex(out, b.cash->ID(), kMeals, "0", "45");
        QVERIFY(out.Add());
        // 300 in and 45 out leave 255; taking back the expense alone must return to 300.
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=255/255"));
        // Cleared so that the counts below cover the delete alone: one balance notice for the
        // account and no request for the category.
        b.alerts.Clear();

        TExpenseTransact gone(b.G());
        gone.LoadByID(out.TranID());
        QVERIFY(gone.Delete());
        QCOMPARE(gone.ActionState(), asDelete);
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=300/300"));
        QCOMPARE(b.AlertCount(alBalance), 1);
        QCOMPARE(b.AlertCount(alInex), 0);
        for (const char *table : {"TranRecord", "TranDetail", "TranBill"})
            QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM %1 WHERE TranID=:T").arg(QLatin1String(table)),
                           QVariantList{out.TranID()}),
                     0);
        // The income beside it keeps both of its lines, so the delete did not reach past its own
        // TranID.
        QCOMPARE(b.Lines(in.TranID()).size(), 2);
    }

    // Deleting a record removes what hangs on it by TranID and unlinks an
    // inventory item it bought.
    void deleteRemovesDependentRows()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "9");
        QVERIFY(t.Add());
        const int id = t.TranID();
        // These rows are written with plain SQL and tied to the record by its TranID alone; the
        // delete has to find them by that.
        b.book->ExecSql(QStringLiteral("INSERT INTO TranFollowUp (ID,TranID,Notes) VALUES (1,:T,'n')"), QVariantList{id});
        b.book->ExecSql(QStringLiteral("INSERT INTO TranAttach (ID,TranID,FileName) VALUES (1,:T,'a.jpg')"),
                        QVariantList{id});
        b.book->ExecSql(QStringLiteral("INSERT INTO TranCost (TranID,AcctID) VALUES (:T,:C)"), QVariantList{id, kMeals});
        b.book->ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID) VALUES (1,:T)"), QVariantList{id});
        b.book->ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryID,InventoryName,TranRecordID) VALUES (400000001,'椅子',:T)"),
                        QVariantList{id});
        QVERIFY(t.Delete());
        // The whole tables are counted, as this test put one row into each of them.
        for (const char *table : {"TranFollowUp", "TranAttach", "TranCost", "SyncDetail"})
            QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM %1").arg(QLatin1String(table))), 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT TranRecordID FROM ObjeInventory")), 0);
    }

    // --- multi-account transactions ------------------------------------------------------------

    void multiAccountPosting()
    {
        TranBook b;
        TLendProbe t(b.G());
        SetLend(t, b.loan->ID(), {{b.cash->ID(), "100"}, {b.bank->ID(), "50"}});
        QVERIFY(t.Add());
        QCOMPARE(t.RecordAttr(), raMultiMaster);
        // The system-category line carries the total of the extra accounts.
        QCOMPARE(b.LinesWhere(QStringLiteral("BillID=:B"), QVariantList{t.BillID()}),
                 (QStringList{"lend|loan|CNY|150|0|1|0|1", "cash|loan|CNY|0|100|1|0|0", "bank|loan|CNY|0|50|1|0|0",
                              "loan|0|CNY|150|0|1|0|0"}));
        // Extra lines carry their own row's TranID and the master's DetailID.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID,DetailID FROM TranBill WHERE AcctID IN (:A,:B) ORDER BY ID"),
                      QVariantList{b.cash->ID(), b.bank->ID()}),
                 (QStringList{t.TranList().at(0) + QLatin1Char('|') + QString::number(t.DetailID()),
                              t.TranList().at(1) + QLatin1Char('|') + QString::number(t.DetailID())}));
        // The main account is side B of every extra row. RecordAttr is 1 for the master and 2 for
        // the extras, and the last field is the SQL comparison of the GUIDs, so 1 means that the
        // row shares the master's.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT AcctIDA,AcctIDB,CreditA,RecordAttr,GuidID=:G FROM TranRecord"
                                             " WHERE BillID=:B ORDER BY ID"),
                      QVariantList{t.GuidID(), t.BillID()}),
                 (QStringList{QStringLiteral("%1|0|0|1|1").arg(b.loan->ID()),
                              QStringLiteral("%1|%2|100|2|1").arg(b.cash->ID()).arg(b.loan->ID()),
                              QStringLiteral("%1|%2|50|2|1").arg(b.bank->ID()).arg(b.loan->ID())}));
        // One detail for each stored row: the master and two extras.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranDetail")), 3);
        QCOMPARE(b.Balances({b.cash, b.bank, b.loan}), QStringLiteral("cash=-100/-100 bank=-50/-50 loan=150/150"));
        QCOMPARE(b.AlertCount(alBalance), 3);
        // The one request belongs to the lending category's line; the lines of the three accounts
        // ask for none.
        QCOMPARE(b.AlertCount(alInex), 1);
    }

    // A modify writes the transaction anew: new TranID and BillID, the old
    // rows, lines and details gone, the balances those of the new version.
    void multiAccountModifyRenewsTheTransaction()
    {
        TranBook b;
        TLendProbe t(b.G());
        SetLend(t, b.loan->ID(), {{b.cash->ID(), "100"}, {b.bank->ID(), "50"}});
        QVERIFY(t.Add());
        // A later record: the rewritten transaction draws its numbers after it.
        TIncomeTransact later(b.G());
        SetInex(later, b.cash->ID(), kSalary, "100", "0");
        QVERIFY(later.Add());
        // Kept from the first object, because the edit below is expected to end up with other
        // numbers.
        const int oldTranId = t.TranID();
        const int oldBillId = t.BillID();
        const QString oldGuid = t.GuidID();

        TLendProbe edit(b.G());
        edit.LoadByID(t.TranList().at(1).toInt()); // through an extra row
        // Loading by the ID of an extra row gives the whole transaction under its master's TranID.
        QCOMPARE(edit.TranID(), oldTranId);
        SetLend(edit, b.loan->ID(), {{b.bank->ID(), "80"}});
        QVERIFY(edit.Modify());
        QVERIFY(edit.TranID() != oldTranId);
        QVERIFY(edit.BillID() != oldBillId);
        QCOMPARE(edit.GuidID(), oldGuid); // still the same transaction
        // All rows of a transaction share its BillID, so asking for either ID also finds an extra
        // row left behind.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE BillID=:B OR TranID=:T"),
                       QVariantList{oldBillId, oldTranId}),
                 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE BillID=:B"), QVariantList{oldBillId}), 0);
        // Two details for the rewritten lending, its master and the bank's row, and one for the
        // later income.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranDetail")), 3);
        QCOMPARE(b.LinesWhere(QStringLiteral("BillID=:B"), QVariantList{edit.BillID()}),
                 (QStringList{"lend|loan|CNY|80|0|1|0|1", "bank|loan|CNY|0|80|1|0|0", "loan|0|CNY|80|0|1|0|0"}));
        // Cash has its 100 back and keeps the 100 of the later income; the bank went from -50 to
        // -80 and the loan from 150 to 80.
        QCOMPARE(b.Balances({b.cash, b.bank, b.loan}), QStringLiteral("cash=100/100 bank=-80/-80 loan=80/80"));
        QCOMPARE(edit.CurrList, QStringList{QString::number(kCNY)});
    }

    // What hangs on the transaction survives the rewrite: attachments and
    // follow-up move to the new master, sync links to the new row of their
    // account, and every row keeps the GUID.
    void multiAccountModifyKeepsWhatHangsOnIt()
    {
        TranBook b;
        TLendProbe t(b.G());
        SetLend(t, b.loan->ID(), {{b.cash->ID(), "100"}, {b.bank->ID(), "50"}});
        // Both flags are set before Add so that they are stored. SetLend does not touch them, so
        // the edit has to carry over what it loaded.
        t.SetAttached(true);
        t.SetFollowUp(true);
        QVERIFY(t.Add());
        const QString guid = t.GuidID();
        // TranList follows the order of the payers, so entry 1 is the bank's row.
        const int bankRow = t.TranList().at(1).toInt();
        b.book->ExecSql(QStringLiteral("INSERT INTO TranFollowUp (ID,TranID,Notes) VALUES (1,:T,'回头核对')"),
                        QVariantList{t.TranID()});
        b.book->ExecSql(QStringLiteral("INSERT INTO TranAttach (ID,TranID,FileName) VALUES (1,:T,'a.jpg')"),
                        QVariantList{t.TranID()});
        b.book->ExecSql(QStringLiteral("INSERT INTO TranAttach (ID,TranID,FileName) VALUES (2,:T,'b.jpg')"),
                        QVariantList{t.TranID()});
        b.book->ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID) VALUES (7,:T)"), QVariantList{t.TranID()});
        // This link hangs on the bank's row and not on the master, so it tells the two ways of
        // moving links apart.
        b.book->ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID) VALUES (8,:T)"), QVariantList{bankRow});

        TLendProbe edit(b.G());
        edit.LoadByID(t.TranID());
        // The payers now come in the other order. The bank's link must end up on entry 0 of the
        // new list, which shows that it follows the account and not the position.
        SetLend(edit, b.loan->ID(), {{b.bank->ID(), "80"}, {b.cash->ID(), "5"}});
        QVERIFY(edit.Modify());
        QCOMPARE(edit.GuidID(), guid);
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT DISTINCT GuidID FROM TranRecord")), QStringList{guid});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT Attached,FollowUp FROM TranRecord WHERE TranID=:T"),
                      QVariantList{edit.TranID()}),
                 QStringList{"1|1"});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID,Notes FROM TranFollowUp")),
                 QStringList{QString::number(edit.TranID()) + QStringLiteral("|回头核对")});
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID,FileName FROM TranAttach ORDER BY ID")),
                 (QStringList{QString::number(edit.TranID()) + QStringLiteral("|a.jpg"),
                              QString::number(edit.TranID()) + QStringLiteral("|b.jpg")}));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT SyncID,TranID FROM SyncDetail ORDER BY SyncID")),
                 (QStringList{QStringLiteral("7|") + QString::number(edit.TranID()),
                              QStringLiteral("8|") + edit.TranList().at(0)}));
        // An account that left the transaction hands its links to the master.
        TLendProbe again(b.G());
        again.LoadByID(edit.TranID());
        // The bank is no longer among the payers, so link 8 has no row of its own account to go to
        // and is expected on the new master, next to link 7.
        SetLend(again, b.loan->ID(), {{b.cash->ID(), "85"}});
        QVERIFY(again.Modify());
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT SyncID,TranID FROM SyncDetail ORDER BY SyncID")),
                 (QStringList{QStringLiteral("7|") + QString::number(again.TranID()),
                              QStringLiteral("8|") + QString::number(again.TranID())}));
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranAttach WHERE TranID=:T"),
                       QVariantList{again.TranID()}),
                 2);
    }

    // A modify that fails gives the object its stored IDs back: saving
    // again rewrites the transaction once instead of adding a copy.
    void failedMultiAccountModifyRetriedPostsOnce()
    {
        TranBook b;
        TLendProbe t(b.G());
        SetLend(t, b.loan->ID(), {{b.cash->ID(), "100"}, {b.bank->ID(), "50"}});
        QVERIFY(t.Add());
        TLendProbe edit(b.G());
        edit.LoadByID(t.TranID());
        // The object's identifiers are noted before the attempt; Modify would replace them if it
        // succeeded, and must put them back when it fails.
        const int tranId = edit.TranID();
        const int billId = edit.BillID();
        const int id = edit.ID();
        const int detailId = edit.DetailID();
        const QString guid = edit.GuidID();
        const QStringList trans = edit.TranList();
        SetLend(edit, b.loan->ID(), {{b.cash->ID(), "70"}, {b.bank->ID(), "10"}});
        // Of the new lines only cash's has a credit of 70, so the rewrite breaks off partway and
        // not at its first statement. The trigger is created after the first Add, which is not
        // affected.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER NoSeventy BEFORE INSERT ON TranBill WHEN NEW.Credit=70"
                                       " BEGIN SELECT RAISE(ABORT,'disk full'); END"));
        int ticket = 0;
        // The caller owns this transaction. Rolling it back restores the rows, but not the
        // object's fields, which are checked separately below.
        b.G()->BeginTrans(ticket);
        try {
            edit.Modify();
            QFAIL("the modify went through");
        } catch (const EVtError &) {
            b.G()->RollBackTrans(ticket);
        }
        QCOMPARE(edit.TranID(), tranId);
        QCOMPARE(edit.BillID(), billId);
        QCOMPARE(edit.ID(), id);
        QCOMPARE(edit.DetailID(), detailId);
        QCOMPARE(edit.GuidID(), guid);
        QCOMPARE(edit.TranList(), trans);
        // The book shows the first version again: nothing of the 70 and 10 was kept, and the old
        // amounts were not taken back.
        QCOMPARE(b.Balances({b.cash, b.bank, b.loan}), QStringLiteral("cash=-100/-100 bank=-50/-50 loan=150/150"));

        // The dialog stays open; the second "确认" succeeds.
        b.book->ExecSql(QStringLiteral("DROP TRIGGER NoSeventy"));
        // A failing QVERIFY in here leaves only the lambda; the failure is recorded, but the
        // checks below still run.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("retry"), [&] { QVERIFY(edit.Modify()); });
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE RecordAttr=:A"),
                       QVariantList{int(raMultiMaster)}),
                 1);
        // One master and two extras. Had the retry added a copy beside the old transaction, there
        // would be six rows and two masters.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 3);
        QCOMPARE(b.Balances({b.cash, b.bank, b.loan}), QStringLiteral("cash=-70/-70 bank=-10/-10 loan=80/80"));
    }

    // A master whose list of extra accounts became empty is stored as a
    // single record; an entry that names no account keeps its place.
    void multiAccountShapes()
    {
        TranBook b;
        TLendProbe t(b.G());
        SetLend(t, b.loan->ID(), {});
        // Has to follow SetLend, which sets DebitA to the sum of the payers and so to zero for an
        // empty list.
        t.SetDebitA(Amount("10"));
        QVERIFY(t.Add());
        QCOMPARE(t.RecordAttr(), raSingle);
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT RecordAttr FROM TranRecord")), QStringList{"0"});

        TLendProbe gaps(b.G());
        SetLend(gaps, b.loan->ID(), {{0, "5"}, {b.cash->ID(), "7"}});
        QVERIFY(gaps.Add());
        // The entry without an account leaves an empty string in TranList and CurrList, so an
        // index into AcctList stays valid for them. It writes no account line, but SetLend counted
        // its 5, so the loan is debited 5 + 7 = 12.
        QCOMPARE(gaps.TranList().size(), 2);
        QCOMPARE(gaps.TranList().at(0), QString());
        QCOMPARE(gaps.CurrList, (QStringList{QString(), QString::number(kCNY)}));
        QCOMPARE(b.LinesWhere(QStringLiteral("BillID=:B AND AcctType=0"), QVariantList{gaps.BillID()}),
                 (QStringList{"cash|loan|CNY|0|7|1|0|0", "loan|0|CNY|12|0|1|0|0"}));
    }

    // Deleting sends one reversing notice per stored row, master included,
    // and removes every line carrying the BillID.
    void multiAccountDelete()
    {
        TranBook b;
        TLendProbe t(b.G());
        SetLend(t, b.loan->ID(), {{b.cash->ID(), "100"}, {b.bank->ID(), "50"}});
        QVERIFY(t.Add());
        // The three notices of the posting are dropped, so the three counted below are the
        // reversing ones.
        b.alerts.Clear();
        TLendProbe gone(b.G());
        gone.LoadByID(t.TranID());
        QVERIFY(gone.Delete());
        QCOMPARE(b.AlertCount(alBalance), 3);
        // Only the first four fields of the footprint are compared. They are all 0 because the
        // deleted transaction was the only one in the book.
        QCOMPARE(b.Footprint().section(QLatin1Char('|'), 0, 3), QStringLiteral("0|0|0|0"));
        QCOMPARE(b.Balances({b.cash, b.bank, b.loan}), QStringLiteral("cash=0/0 bank=0/0 loan=0/0"));
    }

    // A multi-account expense: the main account is taken back once, by the
    // rows, whatever the shape before and after.
    void multiAccountExpenseModifyKeepsBalances()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "30");
        QVERIFY(t.Add());
        TExpenseTransact edit(b.G());
        edit.LoadByID(t.TranID());
        // The lists are filled without setting the attribute to raMultiMaster; Modify is expected
        // to work that out from the lists.
        edit.AcctList << QString::number(b.bank->ID());
        edit.AmountList << QStringLiteral("30");
        QVERIFY(edit.Modify()); // a single record with extra accounts becomes a master
        QCOMPARE(edit.RecordAttr(), raMultiMaster);
        // Cash still stands at -30: its old 30 was taken back once and posted once. The extra
        // account is debited here, whereas the probe's payers are credited.
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=-30/-30 bank=30/30"));
        edit.AcctList.clear();
        edit.AmountList.clear();
        // The same object is saved again without a reload, so the previous Modify must have left
        // it with the identifiers now stored.
        QVERIFY(edit.Modify());
        QCOMPARE(edit.RecordAttr(), raSingle);
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=-30/-30 bank=0/0"));
        QVERIFY(edit.Delete());
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=0/0 bank=0/0"));
    }

    // --- system-category lines ------------------------------------------------------------------

    void systemCategorySide_data()
    {
        QTest::addColumn<QString>("sideA");
        QTest::addColumn<QString>("sideB");
        QTest::addColumn<int>("code");
        // The sides carry different amounts, 6 on A and 4 on B, so the figure in the line tells
        // which side it was taken from.
        QTest::addColumn<QStringList>("categoryLines");
        QTest::newRow("B is money: relates to B, B's amounts")
            << "loan" << "cash" << kLendCode << QStringList{"lend|cash|CNY|4|0|1|0|1"};
        // Side A would qualify here as well; the related account cash and the amount 4 show that B
        // is asked first.
        QTest::newRow("B before A when both are money")
            << "bank" << "cash" << kLendCode << QStringList{"lend|cash|CNY|4|0|1|0|1"};
        // The loan on side B is not money, so the line falls back to A and takes its 6.
        QTest::newRow("only A is money: relates to A, A's amounts")
            << "cash" << "loan" << kLendCode << QStringList{"lend|cash|CNY|6|0|1|0|1"};
        QTest::newRow("neither side money: no line") << "loan" << "none" << kLendCode << QStringList{};
        // The side follows the category and not the amount: the same 4 from B that is debited for
        // the lending code is credited here.
        QTest::newRow("income code is credited")
            << "loan" << "cash" << 933 << QStringList{"200000933|cash|CNY|0|4|1|0|1"};
        QTest::newRow("a code the book does not know: no line") << "loan" << "cash" << 999 << QStringList{};
    }

    void systemCategorySide()
    {
        QFETCH(QString, sideA);
        QFETCH(QString, sideB);
        QFETCH(int, code);
        QFETCH(QStringList, categoryLines);
        TranBook b;
        TLendProbe t(b.G());
        // Replaces the code set by the constructor, before Add uses it to look for the category.
        t.SetSystemCategory(code);
        // No payers are given, so the category line can take its amount only from sides A and B.
        t.SetRecordAttr(raSingle);
        t.SetTranDate(Day(2024, 3, 8));
        t.SetAcctIDA(b.names.key(sideA));
        t.SetAcctIDB(sideB == QLatin1String("none") ? 0 : b.names.key(sideB));
        t.SetDebitA(Amount("6"));
        t.SetCreditB(Amount("4"));
        // The base posting alone, without the rules of any type.
        t.SetTranType(ttAdjust);
        QVERIFY(t.Add());
        QCOMPARE(b.LinesWhere(QStringLiteral("TranID=:T AND AcctType=1"), QVariantList{t.TranID()}), categoryLines);
        // There is a request for a line and none without one, so this count is 0 or 1 with the
        // row.
        QCOMPARE(b.AlertCount(alInex), int(categoryLines.size()));
    }

    // Errors of the database come out with the unit and procedure lines of
    // every level; the caller's roll-back leaves nothing behind.
    void errorsCarryUnitAndProcedure()
    {
        TranBook b;
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER NoLines BEFORE INSERT ON TranBill"
                                       " BEGIN SELECT RAISE(ABORT,'ledger closed'); END"));
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "5");
        int ticket = 0;
        // The trigger stops the posting when a line is inserted, by which time other rows may have
        // been written. Undoing them is left to the owner of this transaction.
        b.G()->BeginTrans(ticket);
        QString message;
        try {
            t.Add();
        } catch (const EVtError &e) {
            message = e.Message();
        }
        b.G()->RollBackTrans(ticket);
        const QChar cr(13);
        QVERIFY2(message.contains(QStringLiteral("ledger closed")), qPrintable(message));
        QVERIFY(message.contains(cr + QStringLiteral("单元名称：VtTransact") + cr + QStringLiteral("过程名称：TTranBill.Add")));
        // The entry of TTranBill.Add may stand anywhere in the text, but that of TTransact.Add
        // must close it: the outermost level adds its lines last, ending in a carriage return.
        QVERIFY(message.endsWith(QStringLiteral("单元名称：VtTransact") + cr + QStringLiteral("过程名称：TTransact.Add") + cr));
        QCOMPARE(b.Footprint().section(QLatin1Char('|'), 0, 3), QStringLiteral("0|0|0|0"));

        b.book->ExecSql(QStringLiteral("DROP TRIGGER NoLines"));
        // With the trigger gone, the object that failed can be added as it is. The modify and
        // delete below need this stored record.
        QVERIFY(t.Add());
        // Modifying a single record updates its detail in place, so a trigger on UPDATE is what
        // makes it fail; one on INSERT would not catch that step.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER NoUpdate BEFORE UPDATE ON TranDetail"
                                       " BEGIN SELECT RAISE(ABORT,'details closed'); END"));
        try {
            t.Modify();
            QFAIL("modify went through");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TTransact.UpdateRecord") + cr));
            QVERIFY(e.Message().endsWith(QStringLiteral("过程名称：TTransact.Update") + cr));
        }
        // The delete also clears attachments, so without this table it fails. Keep this step last,
        // as the book cannot be used normally afterwards.
        b.book->ExecSql(QStringLiteral("DROP TABLE TranAttach"));
        try {
            t.Delete();
            QFAIL("delete went through");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TTransact.DeleteRecord") + cr));
            QVERIFY(e.Message().endsWith(QStringLiteral("过程名称：TTransact.Delete") + cr));
        }
    }
};

// The include below brings in the output of moc, which a Q_OBJECT class declared in a .cpp file
// needs in order to link.
VT_TEST_CLASS(TestPosting)
#include "tst_posting.moc"
