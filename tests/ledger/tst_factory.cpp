/*
 * Tests how a numeric transaction type is turned into a transaction object, and how deleting an
 * account or a category removes the transactions attached to it. A hand-written table pairs types
 * with class names, and a data-driven test runs each enum value, plus two values outside the enum,
 * through the name, caption, lookup and creation functions and compares the results with that
 * table. Types absent from the table must be refused with an error. The deletion tests then post
 * real transactions into a fresh book, delete their owner and compare balances and row counts.
 * Registration in initTestCase has to come first, and no book is shared between tests.
 */
#include "VtTransactTestKit.h"
#include "VtTest.h"
#include "VtTransactInvest.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

using namespace trantest;

namespace {

// The classes this program provides, by type.
const QHash<int, QString> &BuiltClasses()
{
    // The hash is built on the first call and returned by reference afterwards. A type with no
    // entry yields an empty string from value(), which everyType reads as "creation must be
    // refused", so adding a class to the program also means adding its row here.
    // TSecuRightTransact is listed under three types, so class names are not unique and the table
    // cannot be inverted.
    static const QHash<int, QString> built{{int(ttIncome), QStringLiteral("TIncomeTransact")},
                                           {int(ttExpense), QStringLiteral("TExpenseTransact")},
                                           {int(ttSplit), QStringLiteral("TSplitTransact")},
                                           {int(ttCardPeriod), QStringLiteral("TCardPeriodTransact")},
                                           {int(ttAdjust), QStringLiteral("TAdjustTransact")},
                                           {int(ttTransfer), QStringLiteral("TTransferTransact")},
                                           {int(ttExchange), QStringLiteral("TExchangeTransact")},
                                           {int(ttBalance), QStringLiteral("TBalanceTransact")},
                                           {int(ttFixDeposit), QStringLiteral("TFixDepositTransact")},
                                           {int(ttFixWithDraw), QStringLiteral("TFixWithDrawTransact")},
                                           {int(ttFixExtend), QStringLiteral("TFixExtendTransact")},
                                           {int(ttForeign), QStringLiteral("TForeignTransact")},
                                           {int(ttDeposit), QStringLiteral("TDepositTransact")},
                                           {int(ttWithDraw), QStringLiteral("TWithDrawTransact")},
                                           {int(ttCardPay), QStringLiteral("TCardPayTransact")},
                                           {int(ttCardCash), QStringLiteral("TCardCashTransact")},
                                           // investments
                                           {int(ttSecuAdjust), QStringLiteral("TSecuAdjustTransact")},
                                           {int(ttSecuBuy), QStringLiteral("TSecuBuyTransact")},
                                           {int(ttSecuSell), QStringLiteral("TSecuSellTransact")},
                                           {int(ttSecuDonate), QStringLiteral("TSecuDonateTransact")},
                                           {int(ttSecuMatch), QStringLiteral("TSecuMatchTransact")},
                                           {int(ttSecuNew), QStringLiteral("TSecuNewTransact")},
                                           {int(ttSecuBonus), QStringLiteral("TSecuBonusTransact")},
                                           {int(ttSecuMature), QStringLiteral("TSecuMatureTransact")},
                                           {int(ttRightNoUse), QStringLiteral("TRightNoUseTransact")},
                                           {int(ttFundAdjust), QStringLiteral("TFundAdjustTransact")},
                                           {int(ttFundBuy), QStringLiteral("TFundBuyTransact")},
                                           {int(ttFundSell), QStringLiteral("TFundSellTransact")},
                                           {int(ttFundBonus), QStringLiteral("TFundBonusTransact")},
                                           {int(ttFundReInvest), QStringLiteral("TFundReInvestTransact")},
                                           {int(ttFundTransfer), QStringLiteral("TFundTransferTransact")},
                                           {int(ttBondAdjust), QStringLiteral("TBondAdjustTransact")},
                                           {int(ttBondBuy), QStringLiteral("TBondBuyTransact")},
                                           {int(ttBondSell), QStringLiteral("TBondSellTransact")},
                                           {int(ttBondMature), QStringLiteral("TBondMatureTransact")},
                                           {int(ttBondWithDraw), QStringLiteral("TBondWithDrawTransact")},
                                           {int(ttBondBonus), QStringLiteral("TBondBonusTransact")},
                                           {int(ttOtherInveBuy), QStringLiteral("TOtherInveBuyTransact")},
                                           {int(ttOtherInveSell), QStringLiteral("TOtherInveSellTransact")},
                                           {int(ttOtherInveAdjust), QStringLiteral("TOtherInveAdjustTransact")},
                                           {int(ttOtherInveInex), QStringLiteral("TOtherInveInexTransact")},
                                           {int(ttOtherInveReInvest), QStringLiteral("TOtherInveReInvestTransact")},
                                           {int(ttBankBuy), QStringLiteral("TBankBuyTransact")},
                                           {int(ttBankWithDraw), QStringLiteral("TBankWithDrawTransact")},
                                           {int(ttBankBonus), QStringLiteral("TBankBonusTransact")},
                                           {int(ttBankAdjust), QStringLiteral("TBankAdjustTransact")},
                                           {int(ttGoldAdjust), QStringLiteral("TGoldAdjustTransact")},
                                           {int(ttGoldBuy), QStringLiteral("TGoldBuyTransact")},
                                           {int(ttGoldSell), QStringLiteral("TGoldSellTransact")},
                                           {int(ttGoldBonus), QStringLiteral("TGoldBonusTransact")},
                                           {int(ttFundNew), QStringLiteral("TFundNewTransact")},
                                           {int(ttFundSplit), QStringLiteral("TFundSplitTransact")},
                                           {int(ttSecuRight), QStringLiteral("TSecuRightTransact")},
                                           {int(ttSecuRightBuy), QStringLiteral("TSecuRightTransact")},
                                           {int(ttSecuRightSell), QStringLiteral("TSecuRightTransact")},
                                           {int(ttLend), QStringLiteral("TRightDebtLendTransact")},
                                           {int(ttBorrow), QStringLiteral("TRightDebtBorrowTransact")},
                                           {int(ttGather), QStringLiteral("TRightDebtGatherTransact")},
                                           {int(ttPay), QStringLiteral("TRightDebtPayTransact")},
                                           {int(ttPeriodGather), QStringLiteral("TRightDebtPeriodGatherTransact")},
                                           {int(ttPeriodPay), QStringLiteral("TRightDebtPeriodPayTransact")},
                                           {int(ttBadDebt), QStringLiteral("TRightDebtBadDebtTransact")},
                                           {int(ttRightDebtInex), QStringLiteral("TRightDebtInexTransact")},
                                           {int(ttPayForRepaid), QStringLiteral("TRightDebtPayForRepaidTransact")},
                                           {int(ttReimburse), QStringLiteral("TRightDebtReimburseTransact")},
                                           {int(ttInsurePay), QStringLiteral("TInsurePayTransact")},
                                           {int(ttInsureGather), QStringLiteral("TInsureGatherTransact")},
                                           {int(ttInsureCancel), QStringLiteral("TInsureCancelTransact")},
                                           {int(ttInsureAdjust), QStringLiteral("TInsureAdjustTransact")},
                                           {int(ttInsureBonus), QStringLiteral("TInsureBonusTransact")},
                                           {int(ttValuableBuy), QStringLiteral("TValuableBuyTransact")},
                                           {int(ttValuableSell), QStringLiteral("TValuableSellTransact")},
                                           {int(ttValuableInex), QStringLiteral("TValuableInexTransact")},
                                           {int(ttValuableAdjust), QStringLiteral("TValuableAdjustTransact")},
                                           {int(ttValuableAdd), QStringLiteral("TValuableAddTransact")}};
    return built;
}

// The most derived class of the object, by its C++ name.
QString RuntimeClass(const TTransact &t)
{
    // typeid on a reference to a polymorphic object gives its dynamic class, but name() is mangled
    // under the Itanium ABI, hence the demangling. The demangled text carries any namespace, so
    // the comparison with the plain names in BuiltClasses works only for classes at global scope.
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(t).name(), nullptr, nullptr, &status);
    // A failed demangling gives "?", which equals no name in the table, so the caller's comparison
    // fails visibly.
    const QString result = status == 0 && name ? QString::fromLatin1(name) : QStringLiteral("?");
    // The buffer was allocated with malloc by __cxa_demangle and belongs to the caller. It is
    // released only after its text has been copied into result; free accepts null, so the failure
    // path needs no check.
    std::free(name);
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, with everyType_data supplying the rows for everyType.
// Each test that needs data creates its own TranBook, so a failure or a deletion in one leaves the
// others unaffected.
class TestTransactFactory : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the others, so registration is done before the first
    // lookup or deletion.
    void initTestCase() { VtRegisterLedger(); }

    // Builds one row for each enum value and two rows beyond its ends. An empty className means
    // "no fixed name expected", and a caption of "-" means "no fixed caption expected". The
    // caption needs its own marker because an empty caption is a real expectation, as for type 0.
    void everyType_data()
    {
        // The values streamed into each row must follow this column order: type, className,
        // caption.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        // Spot checks of the table; every other row is checked against the
        // type table of the template below.
        const QHash<int, std::pair<const char *, const char *>> spot{
            {0, {"TTransferTransact", ""}},           {1, {"TAdjustTransact", "余额调整"}},
            {2, {"TIncomeTransact", "收入"}},         {3, {"TExpenseTransact", "支出"}},
            {4, {"TSplitTransact", "收支拆分"}},      {5, {"TTransferTransact", "资金划转"}},
            {10, {"TFixExtendTransact", "到期/续存"}}, {19, {"TSecuMatureTransact", "债券到期"}},
            {31, {"TBondMatureTransact", "债券到期"}}, {43, {"TRightDebtLendTransact", "借出款项"}},
            {50, {"TRightDebtInexTransact", "以债抵支"}}, {20, {"TSecuRightTransact", "权证行权"}},
            {71, {"TSecuRightTransact", "权证行权"}}, {72, {"TSecuRightTransact", "权证行权"}},
            {73, {"TCardPeriodTransact", "信用分期"}}, {75, {"TCardCashTransact", "信用取现"}}};
        // Pins the size of the enum, so adding a type fails here until the number is updated.
        // typeTable expects the same 76 rows in the database; the two counts have to move
        // together.
        QCOMPARE(VtEnumCount<TTranType>(), 76);
        for (int type = 0; type < VtEnumCount<TTranType>(); ++type) {
            // Types without a spot check get two null pointers. Type 0 has a non-null empty
            // caption, so testing the pointer rather than the text keeps it a checked value: type
            // 0 yields "", while an unlisted type such as 6 yields "-".
            const auto row = spot.value(type, {nullptr, nullptr});
            // The number at the front keeps row names unique and makes a single type easy to
            // select when running the test.
            QTest::addRow("%d %s", type, qPrintable(VtEnumName(TTranType(type))))
                << type << (row.first ? QString::fromUtf8(row.first) : QString())
                << (row.second ? QString::fromUtf8(row.second) : QStringLiteral("-"));
        }
        // Beyond the end of the enum, the class name falls back to TTransferTransact and the
        // caption is empty, the same answers as for type 0. A usable name therefore does not mean
        // that the type can be created.
        QTest::newRow("99 outside the table") << 99 << "TTransferTransact" << "";
        // Covers the lower side of the range, where a check against the upper bound alone would
        // let the value through.
        QTest::newRow("-1 outside the table") << -1 << "TTransferTransact" << "";
    }

    // Checks one type in two stages: first its names, which are expected even for types that
    // cannot be created, then either creation or refusal, depending on whether BuiltClasses lists
    // it.
    void everyType()
    {
        QFETCH(int, type);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        TranBook b;
        const TTranType tt = TTranType(type);
        // Only spot-checked rows carry a fixed name; the others still have to pass the prefix and
        // suffix checks below.
        if (!className.isEmpty())
            QCOMPARE(GetTransactClassName(tt), className);
        QVERIFY(GetTransactClassName(tt).startsWith(QLatin1Char('T')));
        QVERIFY(GetTransactClassName(tt).endsWith(QStringLiteral("Transact")));
        if (caption != QLatin1String("-"))
            QCOMPARE(GetTranTypeName(tt), caption);
        // The caption is the type table's short name.
        if (type >= 0 && type < VtEnumCount<TTranType>())
            QCOMPARE(GetTranTypeName(tt),
                     NullToStr(b.book->SqlOneValue(QStringLiteral("SELECT ShortName FROM TypeTran WHERE TypeID=:T"),
                                                   QVariantList{type})));
        // Type 0 is left out because its caption is expected to be empty.
        if (type > 0 && type < VtEnumCount<TTranType>())
            QVERIFY(!GetTranTypeName(tt).isEmpty());

        const QString built = BuiltClasses().value(type);
        // Works in both directions: a class listed but not registered fails, and so does one
        // registered but not listed.
        QCOMPARE(HasTransactClass(tt), !built.isEmpty());
        if (!built.isEmpty()) {
            QCOMPARE(GetTransactClassName(tt), built);
            // Creation goes through two routes, CreateTransact here and the function returned by
            // GetTransactClass below, and both must report the same type. The runtime class is
            // compared as well, since an object of the wrong class could still report the right
            // type.
            std::unique_ptr<TTransact> t = CreateTransact(tt, b.G());
            QCOMPARE(RuntimeClass(*t), built);
            // Either leg of a warrant exercise opens the whole exercise.
            const TTranType own = built == QLatin1String("TSecuRightTransact") ? ttSecuRight : tt;
            // For ttSecuRightBuy and ttSecuRightSell the object reports ttSecuRight, not the type
            // that was asked for. Callers cannot assume that TranType() echoes the argument.
            QCOMPARE(t->TranType(), own);
            // A newly created transaction starts in the add state.
            QCOMPARE(t->ActionState(), asAdd);
            // The function returns a raw pointer that the caller owns, so it goes straight into a
            // unique_ptr.
            std::unique_ptr<TTransact> viaClass(GetTransactClass(tt)(b.G()));
            QCOMPARE(viaClass->TranType(), own);
        } else {
            // Refused with the type named, never built as another type.
            try {
                CreateTransact(tt, b.G());
                // QFAIL records the failure and returns from the slot; it throws no EVtError, so
                // the handler below cannot swallow it.
                QFAIL("a type without its class was built");
            } catch (const EVtError &e) {
                QVERIFY(e.Message().startsWith(QStringLiteral("暂不能处理此类交易：")));
                // For type 99 this name is TTransferTransact, the fallback, which is also the name
                // of a class that can be created. That is why the number is required in the
                // message too: "类型99" identifies the type where the name cannot.
                QVERIFY(e.Message().contains(GetTransactClassName(tt)));
                QVERIFY(e.Message().contains(QStringLiteral("类型%1").arg(type)));
            }
            // The lookup itself must throw, so a caller never receives an empty function to call.
            QVERIFY_THROWS_EXCEPTION(EVtError, GetTransactClass(tt));
        }
    }

    // Checks the seeded TypeTran rows as a whole, while everyType reads them one type at a time.
    void typeTable()
    {
        TranBook b;
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TypeTran")), 76);
        // SQL comparison with NULL is not true, so a row with a NULL name would not be counted
        // here; this finds only names that are both present and different.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TypeTran WHERE ShortName<>FullName")), 0);
        // Both NULL and the empty string count as a missing group. Type 0 is exempt.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TypeTran WHERE TypeID>0 AND (TypeGroup IS NULL"
                                              " OR TypeGroup='')")),
                 0);
        // Grouping folds equal values together, so a single result row shows that types 2, 3 and 4
        // share one group.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TypeGroup FROM TypeTran WHERE TypeID IN (2,3,4) GROUP BY TypeGroup")),
                 QStringList{QStringLiteral("收支")});
    }

    // --- deleting through the registered deleters -------------------------------------------

    // Deleting an account deletes each of its transactions through its own
    // class: every other account they touched is taken back.
    void deletingAnAccount()
    {
        TranBook b;
        StandInLaterTables(b.book);
        // Checked up front so that a missing registration shows itself here instead of as a
        // puzzling balance further down.
        QVERIFY(TAcctBasicItem::HasTranDeleter());
        TIncomeTransact in(b.G());
        SetInex(in, b.cash->ID(), kSalary, "500", "0");
        QVERIFY(in.Add());
        TIncomeTransact other(b.G());
        SetInex(other, b.bank->ID(), kSalary, "70", "0");
        QVERIFY(other.Add());
        // Paid from two accounts: 20 from the bank and 10 from cash, matching the single category
        // line of 30. It is the one transaction here that ties the deleted cash account to another
        // account.
        TSplitTransact split(b.G());
        split.SetTranDate(Day(2024, 3, 4));
        split.SetAcctIDA(b.bank->ID());
        split.SetCreditA(Amount("20"));
        split.SetAcctIDB(b.cash->ID());
        split.SetCreditB(Amount("10"));
        // CategoryList and ValueList are parallel: entry n of one belongs to entry n of the other.
        split.CategoryList() << QString::number(kMeals);
        split.ValueList() << QStringLiteral("30");
        QVERIFY(split.Add());
        TCardPeriodTransact purchase(b.G());
        SetInex(purchase, b.card->ID(), kRent, "0", "90");
        purchase.TranCP.FirstDate = Day(2024, 4, 1);
        purchase.TranCP.TotalPeriods = 3;
        QVERIFY(purchase.Add());
        // Cash is 500 - 10 = 490 and bank is 70 - 20 = 50. The purchase of 90 is on the card,
        // which is not listed.
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=490/490 bank=50/50"));

        b.cash->Delete();
        // The split went whole: the bank's part of it is taken back.
        QCOMPARE(b.Balances({b.bank}), QStringLiteral("bank=70/70"));
        // Of the four transactions, the cash income and the split are gone; the bank income and
        // the card purchase remain.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 2);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranDetail")), 2);
        // Looks for leftovers from both sides: lines on the cash account, and lines of the split
        // on any account, including its bank side.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranBill WHERE AcctID=:A OR TranID=:T"),
                       QVariantList{b.cash->ID(), split.TranID()}),
                 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM AcctBasic WHERE AcctID=:A"),
                       QVariantList{b.cash->ID()}),
                 0);

        // The card purchase also has rows in TranCost and TranCardPeriod. Both tables must end up
        // empty, which shows that the purchase was deleted with its dependent rows and not just
        // its main record. The bank income is the one record left.
        b.card->Delete();
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCost")), 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranCardPeriod")), 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranRecord")), 1);
    }

    // A transaction whose class this program does not provide yet stops the
    // deletion, and nothing of it happens.
    void deletingAnAccountWithAnUnknownType()
    {
        TranBook b;
        StandInLaterTables(b.book);
        // A valid transaction sits beside the bad one, so the test also covers the case where a
        // deletable transaction is handled before the refusal. Its effect must survive too.
        TIncomeTransact in(b.G());
        SetInex(in, b.cash->ID(), kSalary, "500", "0");
        QVERIFY(in.Add());
        // A stored type outside the table (a damaged or foreign record).
        AddRecord(b.book, 900, Day(2024, 3, 5), 99, b.cash->ID(), b.bank->ID(), Money(), Amount("30"));
        // Taken after the type 99 record is inserted, so the later comparison expects that record
        // to still be there.
        const QString footprint = b.Footprint();
        try {
            b.cash->Delete();
            QFAIL("the account was deleted");
        } catch (const EVtError &e) {
            // The same refusal text that everyType expects from CreateTransact, here reaching the
            // caller of Delete.
            QVERIFY2(e.Message().startsWith(QStringLiteral("暂不能处理此类交易：")), qPrintable(e.Message()));
            // The message must also name the operation that was under way, so the error text has
            // to keep the original refusal and add this context to it.
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TAcctBasicItem.Delete")));
        }
        QCOMPARE(b.Footprint(), footprint);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM AcctBasic WHERE AcctID=:A"),
                       QVariantList{b.cash->ID()}),
                 1);
        // Still 500: the income was not taken back, and the 30 in the inserted record never
        // entered this balance.
        QCOMPARE(b.Balances({b.cash}), QStringLiteral("cash=500/500"));
    }

    // Deleting a category without a replacement deletes every transaction
    // that names it or has a line on it, each through its own class; a split
    // that also has lines on other categories only loses the category's
    // lines, and its paying account gives back exactly those.
    void deletingACategory()
    {
        TranBook b;
        StandIn(b.book, QStringLiteral("PlanRecord"), QStringLiteral("CategoryID INTEGER"));
        QVERIFY(TInexCategory::HasTranDeleter());
        TExpenseTransact meal(b.G());
        SetInex(meal, b.cash->ID(), kMeals, "0", "15");
        QVERIFY(meal.Add());
        TExpenseTransact rent(b.G());
        SetInex(rent, b.bank->ID(), kRent, "0", "1000");
        QVERIFY(rent.Add());
        // Its two lines, 20 for rent and 5 for meals, add up to the 25 paid by the bank. Deleting
        // meals must shrink this transaction rather than remove it.
        TSplitTransact split(b.G()); // names the category on a line only
        split.SetTranDate(Day(2024, 3, 4));
        split.SetAcctIDA(b.bank->ID());
        split.SetCreditA(Amount("25"));
        split.CategoryList() << QString::number(kRent) << QString::number(kMeals);
        split.ValueList() << QStringLiteral("20") << QStringLiteral("5");
        QVERIFY(split.Add());
        // Cash has paid 15 for the meal; the bank has paid 1000 for rent and 25 for the split.
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=-15/-15 bank=-1025/-1025"));

        TInexCategory *categories = b.G()->InexCategoryList();
        // Catching the error puts its message into the test report; an exception that escaped the
        // slot would end the run without it.
        try {
            QVERIFY(categories->DeleteCategory(kMeals, 0));
        } catch (const EVtError &e) {
            QFAIL(qPrintable(e.Message()));
        }
        // Cash gets its 15 back because the meal is deleted whole. The bank gets back only the 5
        // of the removed line: -1025 + 5 = -1020.
        QCOMPARE(b.Balances({b.cash, b.bank}), QStringLiteral("cash=0/0 bank=-1020/-1020"));
        // The meal's record is gone, while the split keeps its record and its ID.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT TranID FROM TranRecord ORDER BY TranID")),
                 (QStringList{QString::number(rent.TranID()), QString::number(split.TranID())}));
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM TranDetail WHERE CategoryID=:C"), QVariantList{kMeals}), 0);
        // The split's bank line now reads 20 instead of 25, equal to its remaining rent line, so
        // the two sides still balance. The separate rent payment of 1000 is unchanged, although it
        // shares its account and category with the split.
        QCOMPARE(b.AllLines(), (QStringList{"bank|0|CNY|0|1000|1|0|0", "rent|bank|CNY|1000|0|1|1|1",
                                            "rent|bank|CNY|20|0|1|1|1", "bank|0|CNY|0|20|1|0|0"}));
        // The category row itself must be gone as well, not just the lines that used it.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM InexCategory WHERE CategoryID=:C"),
                       QVariantList{kMeals}),
                 0);
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output is included at the end, after the class
// definition it depends on.
VT_TEST_CLASS(TestTransactFactory)
#include "tst_factory.moc"
