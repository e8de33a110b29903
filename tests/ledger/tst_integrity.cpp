// The ledger under a careless entry or a failure half-way: splits that post
// to nothing or do not balance are refused, instalment series keep their
// dates and never go below zero, and the figures cached in memory follow the
// rows back when a transaction rolls back.
#include "VtTransactTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"

using namespace trantest;

namespace {

// The dates of a transaction's instalments in the order the rows were written. Sorting by ID and
// not by date lets a series written in the wrong order show up in the comparison.
QStringList CostDates(TranBook &b, int tranId)
{
    QStringList rows;
    auto q = b.book->OpenSql(QStringLiteral("SELECT TranDate FROM TranCost WHERE TranID=:T ORDER BY ID"),
                             QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        rows << NullToDate(q->Fields(0).Value()).ToDateText();
    b.book->CloseSql(q);
    return rows;
}

// The matching amounts in the same row order, so entry n here belongs to entry n of CostDates.
// They pass through Money, which makes the text independent of how the column stores them.
QStringList CostAmounts(TranBook &b, int tranId)
{
    QStringList rows;
    auto q = b.book->OpenSql(QStringLiteral("SELECT Debit FROM TranCost WHERE TranID=:T ORDER BY ID"),
                             QVariantList{tranId});
    for (q->First(); !q->Eof(); q->Next())
        rows << NullToCurr(q->Fields(0).Value()).ToString();
    b.book->CloseSql(q);
    return rows;
}

// Fills in a card purchase but does not post it; the caller still has to call Add. The purchase
// date is also the date of the first instalment.
void Purchase(TCardPeriodTransact &t, int cardId, const char *amount, int periods, const TDateTime &first)
{
    SetInex(t, cardId, kRent, "0", amount, first);
    t.TranCP.FirstDate = first;
    t.TranCP.TotalPeriods = periods;
}

// Runs Change inside a transaction of the caller's, then a statement that
// fails, and rolls the transaction back as the ticket protocol does.
template <class Change>
void ChangeThenFail(TGlobalObject &global, Change &&change)
{
    // The ticket starts at 0 and must come back as 1, which shows that this call opened the
    // outermost transaction. The same ticket is needed for the rollback.
    int ticket = 0;
    global.BeginTrans(ticket);
    QCOMPARE(ticket, 1);
    try {
        // A check that fails inside the change returns from the lambda only, so the forced failure
        // and the rollback still follow it.
        change();
        // The change has already reached both the rows and the memory when this statement throws,
        // which is the state the rollback has to undo.
        global.ExecSql(QStringLiteral("INSERT INTO NoSuchTable (X) VALUES (1)"));
        QFAIL("the forced failure did not fail");
    } catch (const EVtError &) {
        global.RollBackTrans(ticket);
    }
    QVERIFY(!global.InTrans());
}

} // namespace

// Tests that need a book build their own TranBook, and so does each data row, so none depends on
// what another has posted.
class TestIntegrity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    // --- splits ---------------------------------------------------------------------------

    // Every line needs a category the book holds, every amount must read as
    // one, and the accounts must take what the lines add up to.
    void splitRefusals_data()
    {
        // The category is text because some IDs are known only once a book exists: "meals", "cash"
        // and "deleted" are placeholders that the test turns into IDs, while digits are used as
        // they are.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("creditA");
        QTest::addColumn<QString>("creditB"); // '' for no account B
        QTest::addColumn<QString>("message");
        const QString noCategory = QStringLiteral("收支类型必须设置");
        const QString unbalanced = QStringLiteral("拆分金额合计与账户金额不符");
        QTest::newRow("category 0") << "0" << "30" << "30" << "" << noCategory;
        QTest::newRow("below the category range") << "199999999" << "30" << "30" << "" << noCategory;
        QTest::newRow("above the category range") << "300000000" << "30" << "30" << "" << noCategory;
        QTest::newRow("an account, not a category") << "cash" << "30" << "30" << "" << noCategory;
        QTest::newRow("a deleted category") << "deleted" << "30" << "30" << "" << noCategory;
        QTest::newRow("one account pays less") << "meals" << "30" << "20" << "" << unbalanced;
        // One cent too much is enough to be refused. The test takes 10 off the payment for its
        // extra income line, so 20.01 is paid where 30 - 10 = 20 is due.
        QTest::newRow("one account pays more") << "meals" << "30" << "30.01" << "" << unbalanced;
        // Both payments count: 20 - 10 from the first account and 5 from the second make 15,
        // against the 20 the lines need.
        QTest::newRow("two accounts pay less") << "meals" << "30" << "20" << "5" << unbalanced;
        QTest::newRow("an amount that is no number") << "meals" << "abc" << "30" << "" << VtAmountTextError();
        // The payment would balance if the comma were read as a decimal point, so the expected
        // message shows that the text itself is refused.
        QTest::newRow("a comma in the wrong place") << "meals" << "12,5" << "12.5" << "" << VtAmountTextError();
        // Read as zero, the empty amount would balance too: 0 - 10 for the lines and 0 - 10 for
        // the payment. Only the check of the text can refuse it.
        QTest::newRow("an empty amount") << "meals" << "" << "0" << "" << VtAmountTextError();
    }
    void splitRefusals()
    {
        QFETCH(QString, category);
        QFETCH(QString, value);
        QFETCH(QString, creditA);
        QFETCH(QString, creditB);
        QFETCH(QString, message);
        TranBook b;
        if (category == QLatin1String("deleted")) {
            // The category has to go from the table and from the list in memory, otherwise one of
            // the two would still know it.
            b.book->ExecSql(QStringLiteral("DELETE FROM InexCategory WHERE CategoryID=:ID"), QVariantList{kRent});
            b.book->InexCategoryList()->DeleteByID(kRent);
            category = QString::number(kRent);
        }
        category.replace(QStringLiteral("meals"), QString::number(kMeals));
        category.replace(QStringLiteral("cash"), QString::number(b.cash->ID()));
        // Taken after the category was deleted, so that the preparation does not count as a change
        // made by the refused split.
        const QString before = b.Footprint();
        TSplitTransact s(b.G());
        s.SetTranDate(Day(2024, 3, 9));
        s.SetAcctIDA(b.cash->ID());
        s.SetCreditA(Amount(creditA.toLatin1().constData()));
        // An empty text leaves account B unset, which is a different case from an account B that
        // pays zero.
        if (!creditB.isEmpty()) {
            s.SetAcctIDB(b.bank->ID());
            s.SetCreditB(Amount(creditB.toLatin1().constData()));
        }
        // A good line first: the bad one must be found wherever it stands.
        s.CategoryList() << QString::number(kBonus) << category;
        // The two lists run in parallel: the value at a position belongs to the category at the
        // same position.
        s.ValueList() << QStringLiteral("10") << value;
        // The good line is income and lowers what the account pays. With 30 for meals and 10 of
        // bonus the payment is 30 - 10 = 20, so the columns can be written as if the tested line
        // stood alone.
        s.SetCreditA(s.CreditA() - Amount("10"));
        QVERIFY(!s.Add());
        QCOMPARE(s.RulesErrorMsg(), message);
        // A refusal must leave nothing behind, not even the good line that came before the bad
        // one.
        QCOMPARE(b.Footprint(), before);
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=0/0 bank=0/0"));
    }

    // Typed forms of an amount post exactly; two accounts share the payment.
    void splitBalancedWithTwoAccounts()
    {
        TranBook b;
        TSplitTransact s(b.G());
        s.SetTranDate(Day(2024, 3, 9));
        s.SetAcctIDA(b.cash->ID());
        s.SetCreditA(Amount("1000"));
        s.SetAcctIDB(b.bank->ID());
        s.SetCreditB(Amount("246.75"));
        s.CategoryList() << QString::number(kMeals) << QString::number(kRent) << QString::number(kSalary);
        // Full-width digits, and a currency sign with a thousands comma, must read as 12.5 and
        // 1234.5. The salary line is income, so the lines need 12.5 + 1234.5 - 0.25 = 1246.75,
        // which is 1000 from cash and 246.75 from the bank.
        s.ValueList() << QStringLiteral("１２．５") << QStringLiteral("￥1,234.5") << QStringLiteral("0.25");
        QVERIFY2(s.Add(), qPrintable(s.RulesErrorMsg()));
        // The category lines come first, in the order entered, and name cash even though the bank
        // pays a part. One line per paying account follows with its own share.
        QCOMPARE(b.Lines(s.TranID()),
                 (QStringList{"meals|cash|CNY|12.5|0|1|1|1", "rent|cash|CNY|1234.5|0|1|1|1", "salary|cash|CNY|0|0.25|1|1|1",
                              "cash|0|CNY|0|1000|1|0|0", "bank|0|CNY|0|246.75|1|0|0"}));
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=-1000/-1000 bank=-246.75/-246.75"));
    }

    // --- instalments ----------------------------------------------------------------------

    // Each date counts from the first one: a short month never moves the
    // later ones.
    void instalmentDates_data()
    {
        QTest::addColumn<TDateTime>("first");
        QTest::newRow("31 January, leap year") << Day(2024, 1, 31);
        QTest::newRow("31 January, common year") << Day(2023, 1, 31);
        QTest::newRow("30 January, leap year") << Day(2024, 1, 30);
        QTest::newRow("30 January, common year") << Day(2023, 1, 30);
        QTest::newRow("28 February, leap year") << Day(2024, 2, 28);
        QTest::newRow("28 February, common year") << Day(2023, 2, 28);
    }
    void instalmentDates()
    {
        QFETCH(TDateTime, first);
        TranBook b;
        TCardPeriodTransact t(b.G());
        // Fourteen instalments run past the year end and into a second February, so a series can
        // meet both a leap and a common one. 1400 divides evenly and leaves no cents to disturb
        // the amounts.
        Purchase(t, b.card->ID(), "1400", 14, first);
        QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
        // The calendar's own month arithmetic, which cuts the day to the
        // month's length, as the reference.
        QStringList expected;
        // Each reference date is counted from the first one. From 31 January 2024 that gives 29
        // February and then 31 March; stepping on from the previous date would give 29 March and
        // stay on the 29th.
        for (int n = 0; n < 14; ++n)
            expected << first.Date().addMonths(n).toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(CostDates(b, t.TranID()), expected);
        QCOMPARE(CostAmounts(b, t.TranID()), QStringList(14, QStringLiteral("100")));
    }

    void instalmentDatesFromTheEndOfJanuary()
    {
        TranBook b;
        TCardPeriodTransact t(b.G());
        Purchase(t, b.card->ID(), "1400", 14, Day(2024, 1, 31));
        QVERIFY(t.Add());
        // The same rule with the dates written out, so the result does not rest on the calendar
        // functions alone: February ends on the 29th in 2024 and on the 28th in 2025, and the 31st
        // returns after each short month.
        QCOMPARE(CostDates(b, t.TranID()),
                 (QStringList{"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31", "2024-06-30",
                              "2024-07-31", "2024-08-31", "2024-09-30", "2024-10-31", "2024-11-30", "2024-12-31",
                              "2025-01-31", "2025-02-28"}));
    }

    // The cents left over go one each to the first instalments: none is
    // below zero and together they are the purchase.
    void instalmentSpread_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("parts");
        // Five cents over ten leave less than a cent for each, so the equal share is zero and the
        // first instalment carries the whole amount.
        QTest::newRow("0.05 over 10") << "0.05" << 10
                                      << QStringList{"0.05", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        // The share is cut to whole cents and the first instalment takes the rest: 1000 / 3 gives
        // 333.33, and 1000 - 2 * 333.33 = 333.34.
        QTest::newRow("1000 over 3") << "1000" << 3 << QStringList{"333.34", "333.33", "333.33"};
        QTest::newRow("1000 over 7: every cent left to the first")
            << "1000" << 7 << QStringList{"142.9", "142.85", "142.85", "142.85", "142.85", "142.85", "142.85"};
        // The share of 10.0051 / 4 is cut to 2.50, so the rest of 0.0051 goes to the first
        // instalment, the part below a cent included.
        QTest::newRow("below a cent to the first") << "10.0051" << 4 << QStringList{"2.5051", "2.5", "2.5", "2.5"};
        QTest::newRow("less than the count in cents") << "0.03" << 4 << QStringList{"0.03", "0", "0", "0"};
        // The cut goes toward zero for negative amounts as well: -0.05 / 3 gives -0.01, and the
        // first takes -0.05 + 0.02 = -0.03. Rounding down would give shares of -0.02 instead.
        QTest::newRow("a refund keeps its sign") << "-0.05" << 3 << QStringList{"-0.03", "-0.01", "-0.01"};
        QTest::newRow("one instalment") << "99.99" << 1 << QStringList{"99.99"};
    }
    void instalmentSpread()
    {
        QFETCH(QString, total);
        QFETCH(int, count);
        QFETCH(QStringList, parts);
        QStringList got;
        for (Money m : VtSpreadInstalments(*Money::Parse(total), count))
            got << m.ToString();
        // Comparing whole lists also checks the number of parts, so instalments of zero must be
        // returned and not left out.
        QCOMPARE(got, parts);
    }

    void instalmentsOfFiveCents()
    {
        TranBook b;
        TCardPeriodTransact t(b.G());
        Purchase(t, b.card->ID(), "0.05", 10, Day(2024, 1, 15));
        QVERIFY(t.Add());
        const QStringList amounts = CostAmounts(b, t.TranID());
        // The nine zero instalments are stored as rows of their own, so the series keeps its full
        // length in the database as well.
        QCOMPARE(amounts, (QStringList{"0.05", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
        // The sum has no filter because this purchase is the only one in its book. It shows that
        // the stored parts still add up to the amount bought.
        QCOMPARE(NullToCurr(b.book->SqlOneValue(QStringLiteral("SELECT SUM(Debit) FROM TranCost"))), Amount("0.05"));
    }

    // --- figures cached in memory and a rollback ---------------------------------------------

    // A change inside a transaction that then fails: memory and rows are as
    // before, and the next posting writes the right figure.
    void rollbackRestoresCachedFigures_data()
    {
        // The text picks the branch below that makes the change. The posting before the branches
        // and the checks after them are common to all rows.
        QTest::addColumn<QString>("figure");
        QTest::newRow("balance of a posting") << "posting";
        QTest::newRow("balance of two postings") << "postings";
        QTest::newRow("balance of a deletion") << "deletion";
        QTest::newRow("recalculated balance") << "recalc";
        QTest::newRow("price of a currency") << "price";
        QTest::newRow("base currency") << "base";
        QTest::newRow("order of categories") << "order";
    }
    void rollbackRestoresCachedFigures()
    {
        QFETCH(QString, figure);
        TranBook b;
        TGlobalObject &global = *b.G();
        AddDollar(b.book, "7");
        TCurrency *currencies = global.CurrencyList();
        // The list in memory is read again so that it includes the dollar just added; the price
        // and base currency cases change and check that item.
        currencies->LoadFromDB();
        TExpenseTransact first(b.G());
        SetInex(first, b.cash->ID(), kMeals, "0", "100");
        QVERIFY(first.Add());
        // This -100 is the state to which the balance must return in each case.
        QCOMPARE(b.cash->Balance(), -Amount("100"));

        if (figure == QLatin1String("posting")) {
            ChangeThenFail(global, [&] {
                TExpenseTransact t(b.G());
                SetInex(t, b.cash->ID(), kMeals, "0", "30");
                QVERIFY(t.Add());
                QCOMPARE(b.cash->Balance(), -Amount("130"));
            });
        } else if (figure == QLatin1String("postings")) {
            // The second change must not make the first one's figure the
            // one a rollback goes back to.
            ChangeThenFail(global, [&] {
                // The postings take the balance from -100 to -130 and then to -150. A rollback
                // must reach -100; if the second posting saved the figure it found, it would stop
                // at -130.
                for (const char *amount : {"30", "20"}) {
                    TExpenseTransact t(b.G());
                    SetInex(t, b.cash->ID(), kMeals, "0", amount);
                    QVERIFY(t.Add());
                }
                QCOMPARE(b.cash->Balance(), -Amount("150"));
            });
        } else if (figure == QLatin1String("deletion")) {
            ChangeThenFail(global, [&] {
                QVERIFY(first.Delete());
                QCOMPARE(b.cash->Balance(), Money());
            });
        } else if (figure == QLatin1String("recalc")) {
            ChangeThenFail(global, [&] {
                // The line of 55 is added without a transaction object, and the recalculation
                // takes it in: -100 + 55 = -45. After the rollback the line is gone, so the cached
                // figure must go back with it.
                AddLine(b.book, Line{b.cash->ID(), Day(2024, 3, 1), Amount("55"), Money()});
                b.cash->ReCalcBalance();
                QCOMPARE(b.cash->Balance(), -Amount("45"));
            });
        } else if (figure == QLatin1String("price")) {
            TCurrencyItem *usd = static_cast<TCurrencyItem *>(currencies->FindItemID(kUSD));
            QVERIFY(usd);
            // Kept from before the change, because the update sets the price and its date together
            // and both have to return.
            const TDateTime date = usd->PriceDate();
            ChangeThenFail(global, [&] {
                currencies->UpdatePrice(kUSD, Amount("7.5"), Day(2024, 3, 20));
                QCOMPARE(usd->Price(), Amount("7.5"));
            });
            // The same item object is asked again, so the rollback must put the old values into
            // the list that callers already hold pointers to.
            QCOMPARE(usd->Price(), Amount("7"));
            QCOMPARE(usd->PriceDate(), date);
            QCOMPARE(Rows(b.book, QStringLiteral("SELECT Price FROM ObjeCurrency WHERE ObjeID=:ID"), QVariantList{kUSD}),
                     QStringList{"7"});
        } else if (figure == QLatin1String("base")) {
            TCurrencyItem *usd = static_cast<TCurrencyItem *>(currencies->FindItemID(kUSD));
            ChangeThenFail(global, [&] {
                global.Code().ChangeBaseCurr(kUSD);
                QCOMPARE(global.Code().SC_BASECURR(), kUSD);
                // Prices are stated in the base currency, so the dollar costs 1 while it is the
                // base. Going back must restore the price of 7 along with the setting.
                QCOMPARE(usd->Price(), Money(1));
            });
            QCOMPARE(global.Code().SC_BASECURR(), kCNY);
            QCOMPARE(usd->Price(), Amount("7"));
            QCOMPARE(NullToInt(b.book->SqlOneValue(
                         QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='BASECURR'"))),
                     kCNY);
        } else if (figure == QLatin1String("order")) {
            TInexCategory *categories = global.InexCategoryList();
            const int index = categories->FindIndex(kRent);
            // The category must not stand first in the list, or there would be nothing ahead of it
            // to change places with.
            QVERIFY(index > 0);
            // Records the IDs in list position together with their order values, so both a moved
            // item and a changed order value show as a difference.
            auto snapshot = [&] {
                QStringList rows;
                for (int i = 0; i < categories->Count(); ++i)
                    rows << QString::number(categories->Items(i)->ID()) + QLatin1Char('/')
                                + categories->Items(i)->ListOrder().ToString();
                return rows;
            };
            const QStringList before = snapshot();
            const QStringList stored = Rows(b.book, QStringLiteral("SELECT CategoryID,ListOrder FROM InexCategory ORDER BY CategoryID"));
            ChangeThenFail(global, [&] {
                const TMovedCount moved = categories->MoveItem(kRent, true);
                // The move has to have changed something, here and in the snapshot, or finding the
                // old order after the rollback would prove nothing.
                QVERIFY(moved[0] > 0);
                QVERIFY(snapshot() != before);
            });
            QCOMPARE(snapshot(), before);
            QCOMPARE(Rows(b.book, QStringLiteral("SELECT CategoryID,ListOrder FROM InexCategory ORDER BY CategoryID")),
                     stored);
        }

        // Rows as before the failed transaction; the balance kept in memory
        // shows in what the next posting stores.
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=-100/-100"));
        // The next posting writes the figure the ledger holds.
        TExpenseTransact next(b.G());
        SetInex(next, b.cash->ID(), kMeals, "0", "10");
        QVERIFY(next.Add());
        // This exposes a stale figure in memory: had the balance stayed at -130 after the first
        // case, this posting of 10 would store -140 and not -110.
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=-110/-110"));
    }

    // Deleting a used category takes its transactions back and then fails
    // on its last write: the balances stay what the ledger says.
    void failedCategoryDeletionKeepsBalances()
    {
        TranBook b;
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "100");
        QVERIFY(t.Add());
        // The trigger refuses the removal of the category row itself. ABORT undoes only the
        // failing statement, so what the deletion wrote earlier stays in the transaction until the
        // rollback.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER t_fail BEFORE DELETE ON InexCategory BEGIN SELECT RAISE(ABORT,'no'); END"));
        int ticket = 0;
        b.G()->BeginTrans(ticket);
        try {
            b.G()->InexCategoryList()->DeleteCategory(kMeals, -1);
            QFAIL("the deletion went through although the category row could not go");
        } catch (const EVtError &) {
            // The caller opened the transaction, so the caller rolls it back after the exception.
            b.G()->RollBackTrans(ticket);
        }
        TExpenseTransact next(b.G());
        SetInex(next, b.cash->ID(), kRent, "0", "10");
        QVERIFY(next.Add());
        // The posting of 100 is back and 10 more is spent, which makes -110. A balance still at 0
        // from the undone deletion would have given -10.
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=-110/-110"));
    }

    // A parent category is not deleted from under its sub-categories.
    void parentCategoryWithChildrenIsRefused()
    {
        TranBook b;
        StandInLaterTables(b.book);
        StandIn(b.book, QStringLiteral("PlanRecord"), QStringLiteral("CategoryID INTEGER"));
        TInexCategory *categories = b.G()->InexCategoryList();
        // The parent is looked up from the stored row of the meals category, so the test does not
        // depend on a fixed parent ID.
        const int parent = NullToInt(b.book->SqlOneValue(
            QStringLiteral("SELECT ParentID FROM InexCategory WHERE CategoryID=:ID"), QVariantList{kMeals}));
        QVERIFY(parent > 0);
        const int children = Count(b.book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE ParentID=:P"),
                                   QVariantList{parent});
        // Without this the refusal below could not be put down to the sub-categories.
        QVERIFY(children > 0);
        TExpenseTransact t(b.G());
        SetInex(t, b.cash->ID(), kMeals, "0", "100");
        QVERIFY(t.Add());
        try {
            VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("delete"),
                      [&] { categories->DeleteCategory(parent, -1); });
            QFAIL("a parent with sub-categories was deleted");
        } catch (const EVtError &e) {
            // The message must speak of sub-categories, so an exception with another cause does
            // not pass for the refusal.
            QVERIFY(e.Message().contains(QStringLiteral("子分类")));
        }
        // The parent and all its children are counted together: with three children the result
        // must be 4, which rules out a deletion that stopped half-way.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:P OR ParentID=:P"),
                       QVariantList{parent, parent}),
                 children + 1);
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=-100/-100"));
        // A sub-category with no children of its own goes as before.
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("delete"), [&] { categories->DeleteCategory(kMeals, -1); });
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:ID"), QVariantList{kMeals}),
                 0);
        // Deleting the category also takes back its expense of 100, so the cash balance returns
        // from -100 to 0.
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=0/0"));
    }

    // --- smaller faults ------------------------------------------------------------------------

    // The three updates that swap two positions run as one.
    void exchangeIdIsAllOrNothing()
    {
        TranBook b;
        TExpenseTransact x(b.G());
        SetInex(x, b.cash->ID(), kMeals, "0", "1");
        QVERIFY(x.Add());
        TExpenseTransact y(b.G());
        SetInex(y, b.cash->ID(), kMeals, "0", "2");
        QVERIFY(y.Add());
        // Each entry reads "ID|TranID" and the rows are sorted by TranID, which the exchange
        // leaves alone. A position in the list therefore stands for the same transaction before
        // and after.
        const QStringList before = Rows(b.book, QStringLiteral("SELECT ID,TranID FROM TranRecord ORDER BY TranID"));
        // The last of the three steps fails.
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER NoSwapBack BEFORE UPDATE ON TranRecord WHEN OLD.ID=-1"
                                       " BEGIN SELECT RAISE(ABORT,'no'); END"));
        // One row is parked at ID -1 during the swap, and the trigger fires when it is to leave
        // that value. Two updates have been made by then, and both must be undone.
        QVERIFY_THROWS_EXCEPTION(EVtError, TTransact::ExchangeID(x.TranID(), y.TranID(), b.G()));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT ID,TranID FROM TranRecord ORDER BY TranID")), before);
        // The trigger has to go first, since it would stop the successful exchange at the same
        // step.
        b.book->ExecSql(QStringLiteral("DROP TRIGGER NoSwapBack"));
        QVERIFY(TTransact::ExchangeID(x.TranID(), y.TranID(), b.G()));
        // Only the IDs have changed places: rows "1|7" and "2|8" before the exchange would give 2
        // and then 1 here.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT ID FROM TranRecord ORDER BY TranID")),
                 (QStringList{before.at(1).section(QLatin1Char('|'), 0, 0), before.at(0).section(QLatin1Char('|'), 0, 0)}));
    }
};

VT_TEST_CLASS(TestIntegrity)
#include "tst_integrity.moc"
