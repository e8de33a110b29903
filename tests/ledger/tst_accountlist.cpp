/*
 * Tests the account list of a ledger book: its loading and order, the lookups, the kinds and pages
 * that follow from a type code, default names, the renaming of old type names and the balance
 * totals. A test opens its own VtTestBook, fills it through NewAccount or by SQL written straight
 * into the tables, and reads the result back through AcctList of the book's global object. That
 * object keeps the list it has loaded, so account rows written by SQL must be in the book before
 * the list is first asked for, or the book must be reopened. The clock is pinned around the tests
 * so that today is a fixed day.
 */
#include "VtLedgerTestKit.h"
#include "VtTest.h"

#include <typeinfo>

using namespace ledgertest;

// Lets a page tag travel through a QVariant, which QTest::addColumn and QFETCH need in pageTags.
Q_DECLARE_METATYPE(TPageTag)

namespace {

// An AcctBasic row written straight into the book.
void StoreAccount(VtTestBook &book, int acctId, int acctType, const QString &name = QString())
{
    // The ID is bound a second time as ListOrder, so rows stored this way sort by their ID. The
    // account need not be valid: tests use this to store an ID outside the account range or a type
    // code without a class.
    book->ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctType,CurrID,ListOrder) VALUES (:A,:N,:T,:C,:L)"),
                  QVariantList{acctId, name, acctType, kCNY, acctId});
}

// The value is in the currency given by currId, not in the base currency. The flag goes into
// AsAssetDebt and decides whether the item counts in the totals; totals stores one item with false
// to show that it is left out.
void StoreInventory(VtTestBook &book, int id, int currId, const char *value, bool counted)
{
    book->ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryID,InventoryName,CurrID,CurrentValue,AsAssetDebt)"
                                 " VALUES (:I,'物品',:C,:V,:A)"),
                  QVariantList{id, currId, Cur(Amount(value)), counted});
}

} // namespace

class TestAccountList : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; the tests below rely on the ledger classes being registered
    // by then.
    void initTestCase() { VtRegisterLedger(); }
    // Qt Test calls init and cleanup around each test function and each data row, so a test that
    // moves the clock cannot change the day for the next one.
    void init() { TDateTime::PinNow(Day(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // The expected order differs from the order of creation: cash2 is made last but stands before
    // the type 11 account, and the card, with the highest type code, comes first because its list
    // order is set to 1.
    void loadsInListOrder()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金1"));
        TAcctBasicItem *current = NewAccount(book, 11, QStringLiteral("活期1"));
        TAcctBasicItem *cash2 = NewAccount(book, 10, QStringLiteral("现金2"));
        TAcctBasicItem *card = NewAccount(book, 50, QStringLiteral("信用卡"));
        card->SetListOrder(Amount("1"));
        // The ID and the expected list are taken now because the item pointers do not outlive the
        // reopening.
        const int cardId = card->ID();
        const QList<int> expected{cardId, cash->ID(), cash2->ID(), current->ID()};
        // Rows below the account range are no accounts.
        StoreAccount(book, 5, 10, QStringLiteral("不是账户"));

        book.Reopen();
        TAccount *list = AcctList(*book.Global());
        QList<int> ids;
        for (int i = 0; i < list->Count(); ++i)
            ids << list->Items(i)->ID();
        // Comparing the whole list also checks its length: the row with ID 5 would show up here as
        // a fifth entry.
        QCOMPARE(ids, expected);
        // (the items made before reopening are gone with the old list)
        QCOMPARE(typeid(*list->FindItemID(cardId)).name(), typeid(TAcctCardItem).name());
        // The global object keeps the one list it loaded.
        QCOMPARE(AcctList(*book.Global()), list);
    }

    // A stored type code without a class still loads, as an account that
    // accepts no transactions, and is written back unchanged.
    void unknownTypeLoadsAsPlainItem()
    {
        VtTestBook book;
        StoreAccount(book, 199000001, 99, QStringLiteral("未知"));
        TAccount *list = AcctList(*book.Global());
        QCOMPARE(list->Count(), 1);
        TAcctBasicItem *item = list->Items(0);
        // typeid on the dereferenced pointer gives the class of the object itself, so a derived
        // account class would fail here although the pointer type is the same.
        QCOMPARE(typeid(*item).name(), typeid(TAcctBasicItem).name());
        QCOMPARE(item->AcctType(), 99);
        QCOMPARE(item->Balance(), Money());
        QVERIFY(!item->AllowTranType(ttIncome));
        // Writes the item back, which would change the row if loading had replaced the unknown
        // code by a default.
        item->Update();
        // Count returns the number the query selects. With one row in the table this is the stored
        // type code, not a number of rows.
        QCOMPARE(Count(book, QStringLiteral("SELECT AcctType FROM AcctBasic")), 99);
    }

    // Two accounts share the name Wallet and differ in type, so a search by name alone has to
    // choose: it gives the type 10 account. Names match exactly, with case and trailing blanks,
    // and a search without a match gives nullptr.
    void finders()
    {
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("Wallet"));
        TAcctBasicItem *bank = NewAccount(book, 11, QStringLiteral("Wallet"));
        TAccount *list = AcctList(*book.Global());

        QCOMPARE(list->FindItemID(bank->ID()), bank);
        QCOMPARE(list->FindItemID(1), nullptr);
        QCOMPARE(list->FindItemName(QStringLiteral("Wallet")), cash);
        QCOMPARE(list->FindItemName(QStringLiteral("Wallet ")), nullptr);
        QCOMPARE(list->FindItemName(QStringLiteral("wallet")), nullptr);
        // With the type added, the same name leads to the second account.
        QCOMPARE(list->FindItemByNameType(QStringLiteral("Wallet"), 11), bank);
        QVERIFY(list->HasItemByNameType(QStringLiteral("Wallet"), 10));
        QVERIFY(!list->HasItemByNameType(QStringLiteral("Wallet"), 12));
        QCOMPARE(list->FindItemByGuid(bank->GuidID()), bank);
        QVERIFY(list->HasItemByGuid(cash->GuidID()));
        // The GUID is compared with its case, so a lower-case copy is not found.
        QVERIFY(!list->HasItemByGuid(cash->GuidID().toLower()));

        QVERIFY(list->ExistAcct(cash->ID()));
        QCOMPARE(list->GetAcctType(cash->ID()), 10);
        // Outside the account range even an item that carries the ID does not
        // count: 0, and a category's ID.
        for (int foreignId : {0, 99999999, 200001002}) {
            // Gives the item a foreign ID in memory, so that the search by ID still finds it and
            // the refusal by ExistAcct can come from the range check alone. The bank item keeps
            // the last of these IDs, so the lines after the loop do not use it.
            bank->SetID(foreignId);
            QVERIFY(list->FindItemID(foreignId));
            QVERIFY2(!list->ExistAcct(foreignId), qPrintable(QString::number(foreignId)));
        }
        // An ID that no account carries is no error: the type is 0 and the currency falls back to
        // the base currency of the book.
        QCOMPARE(list->GetAcctType(123456789), 0);
        QCOMPARE(list->GetAcctCurrID(123456789), book->Code().SC_BASECURR());
    }

    // The codes fall into three groups: money accounts, accounts that hold securities, and the
    // rest. The number range does not decide it: 24, 27 and 28 lie among the holding codes but
    // belong to the rest, and 50 counts as a money account.
    void kindTestsByID_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<bool>("holding");
        for (int code : {10, 11, 12, 13, 14, 15, 50})
            QTest::addRow("%d", code) << code << true << false;
        for (int code : {20, 21, 22, 23, 25, 26})
            QTest::addRow("%d", code) << code << false << true;
        for (int code : {24, 27, 28, 40, 41, 42, 43, 44, 52, 80})
            QTest::addRow("%d", code) << code << false << false;
    }

    void kindTestsByID()
    {
        QFETCH(int, code);
        QFETCH(bool, capital);
        QFETCH(bool, holding);
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, code, QStringLiteral("账户"));
        TAccount *list = AcctList(*book.Global());
        QCOMPARE(list->IsCapitalAccount(item->ID()), capital);
        // IsCashAccount is held to the same column as IsCapitalAccount: for all codes listed here
        // the two answers agree.
        QCOMPARE(list->IsCashAccount(item->ID()), capital);
        QCOMPARE(list->IsSecuAttrAccount(item->ID()), holding);
        // The book has one account, so the next ID belongs to none, and both tests must answer no
        // instead of judging by the digits of the ID.
        QVERIFY(!list->IsCapitalAccount(item->ID() + 1));
        QVERIFY(!list->IsSecuAttrAccount(item->ID() + 1));
    }

    // The expected number is one more than the accounts already counted for the type. Codes 43, 52
    // and 80 are counted together: with a 52 and a 43 stored, the next 80 gets number 3. A code
    // without a type name leaves the bare number.
    void nextAcctName_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("first cash") << QList<int>{} << 10 << "现金1";
        QTest::newRow("third cash") << QList<int>{10, 10} << 10 << "现金3";
        QTest::newRow("other kinds do not count") << QList<int>{10, 11} << 11 << "活期2";
        QTest::newRow("lending counts loans and receivables") << QList<int>{52, 43} << 80 << "债权债务3";
        QTest::newRow("receivable counts lending too") << QList<int>{52, 80} << 43 << "债权3";
        QTest::newRow("loan") << QList<int>{43} << 52 << "借款和按揭2";
        QTest::newRow("type without a name") << QList<int>{} << 99 << "1";
    }

    void nextAcctName()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, code);
        QFETCH(QString, name);
        VtTestBook book;
        // The serial keeps the IDs apart when a type repeats: two accounts of type 10 get
        // 110000001 and 110000002. The rows are stored without a name, so the next number can come
        // only from counting types, not from reading the names in use.
        int serial = 0;
        for (int type : stored)
            StoreAccount(book, type * 1000000 + 100000001 + serial++, type);
        QCOMPARE(AcctList(*book.Global())->GetNextAcctName(code), name);
    }

    // Types 43 and 52 share one page. Types 40 and 80 have none of their own and open the cash
    // page, which is also the answer for an unknown account.
    void pageTags_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<TPageTag>("page");
        QTest::newRow("cash") << 10 << ptAcctCashPage;
        QTest::newRow("current") << 11 << ptAcctCurrentPage;
        QTest::newRow("fixed") << 12 << ptAcctFixPage;
        QTest::newRow("foreign") << 13 << ptAcctForeignPage;
        QTest::newRow("securities cash") << 14 << ptAcctSecuCashPage;
        QTest::newRow("stored value") << 15 << ptAcctJuanPage;
        QTest::newRow("securities") << 20 << ptAcctSecurityPage;
        QTest::newRow("fund") << 21 << ptAcctOpenFundPage;
        QTest::newRow("bond") << 22 << ptAcctBondPage;
        QTest::newRow("other investment") << 23 << ptAcctOtherInvePage;
        QTest::newRow("insurance") << 24 << ptAcctInsurePage;
        QTest::newRow("bank product") << 25 << ptAcctBankFinancePage;
        QTest::newRow("gold") << 26 << ptAcctGoldPage;
        QTest::newRow("trust") << 27 << ptAcctTrustPage;
        QTest::newRow("futures") << 28 << ptAcctFuturePage;
        QTest::newRow("inventory") << 40 << ptAcctCashPage;
        QTest::newRow("car") << 41 << ptAcctCarPage;
        QTest::newRow("house") << 42 << ptAcctHousePage;
        QTest::newRow("receivable") << 43 << ptAcctRightDebtPage;
        QTest::newRow("valuables") << 44 << ptAcctValuablePage;
        QTest::newRow("credit card") << 50 << ptAcctCardPage;
        QTest::newRow("loan") << 52 << ptAcctRightDebtPage;
        QTest::newRow("lending") << 80 << ptAcctCashPage;
    }

    void pageTags()
    {
        QFETCH(int, code);
        QFETCH(TPageTag, page);
        VtTestBook book;
        TAcctBasicItem *item = NewAccount(book, code, QStringLiteral("账户"));
        // The function is given no book, just the ID, so it looks the account up in the book that
        // is open; the test book must stay alive until here.
        QCOMPARE(GetAcctPageTag(item->ID()), page);
        QCOMPARE(GetAcctPageTag(item->ID() + 1), ptAcctCashPage);
    }

    // A book made when the type tables wrote 帐 shows the names as a new
    // book does once it is opened; the type IDs and what hangs on them stay.
    void oldTypeNamesReadAsNewOnesAfterOpening()
    {
        // The old names are written over the new ones by SQL, and the upgrade is then called by
        // hand, as this book is already open.
        VtTestBook book;
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        book->ExecSql(QStringLiteral("UPDATE TypeTran SET ShortName='对帐', FullName='对帐' WHERE TypeID=7"));
        book->ExecSql(QStringLiteral("UPDATE TypeTran SET ShortName='借款坏帐', FullName='借款坏帐' WHERE TypeID=49"));
        book->ExecSql(QStringLiteral("UPDATE TypeAcct SET TypeName='帐户组', Comment='几个帐户归为一组' WHERE TypeID=1"));
        QVERIFY(VtUpgradeBook(*book.Global()));
        // Collects the first column of the rows. The queries below join several columns into one
        // text, so that one comparison covers them all. The query is closed before the list is
        // returned.
        auto names = [&](const QString &sql) {
            QStringList out;
            TVtQueryPtr q = book->OpenSql(sql);
            for (q->First(); !q->Eof(); q->Next())
                out << q->Fields(0).AsString();
            book->CloseSql(q);
            return out;
        };
        QCOMPARE(names(QStringLiteral("SELECT ShortName||FullName FROM TypeTran WHERE TypeID IN (7,49) ORDER BY TypeID")),
                 (QStringList{QStringLiteral("对账对账"), QStringLiteral("借款坏账借款坏账")}));
        QCOMPARE(names(QStringLiteral("SELECT TypeName||Comment FROM TypeAcct WHERE TypeID=1")),
                 QStringList{QStringLiteral("账户组几个账户归为一组")});
        // nothing else in the tables writes 帐, as in a new book
        QCOMPARE(names(QStringLiteral("SELECT TypeID FROM TypeTran WHERE ShortName||FullName||TypeGroup LIKE '%帐%'"
                                      " UNION SELECT TypeID FROM TypeAcct WHERE TypeName||Comment LIKE '%帐%'")),
                 QStringList{});
        QVERIFY(AcctList(*book.Global())->FindItemID(cash->ID()));
    }

    // Types 1 and 2 are in the type table with a name and a code but have no account class, while
    // 99 and 0 are not in it and give empty texts.
    void typeTableEdges()
    {
        QVERIFY(!GetAcctItemClass(1));
        QVERIFY(!GetAcctItemClass(2));
        QVERIFY(!GetAcctItemClass(99));
        QCOMPARE(GetAcctTypeName(1), QStringLiteral("账户组"));
        QCOMPARE(GetAcctTypeCode(2), QStringLiteral("Multi"));
        QCOMPARE(GetAcctTypeName(99), QString());
        QCOMPARE(GetAcctTypeCode(0), QString());
        // No book open: no account to look at.
        QCOMPARE(GetAcctPageTag(110000001), ptAcctCashPage);
    }

    // The totals by kind and by category, from ledger lines written straight
    // into the book, in the base currency.
    void totals()
    {
        VtTestBook book;
        // A dollar is worth 7 in the base currency, so the 10 dollars in the current account below
        // count as 70 and the 5 in the foreign account as 35.
        AddDollar(book, "7");
        AddObject(book, 800000001, QStringLiteral("浦发银行"), "10");
        // Turns a signed amount into a ledger line: a positive one becomes the debit, a negative
        // one the credit without its sign. So -80 is written as debit 0 and credit 80.
        auto line = [&](TAcctBasicItem *a, const char *amount, int currId = kCNY, int objeId = 0, const char *units = "0") {
            const Money m = Amount(amount);
            AddLine(book, {a->ID(), Day(2024, 3, 1), m > Money() ? m : Money(), m > Money() ? Money() : -m, currId,
                           objeId, Amount(units)});
        };
        line(NewAccount(book, 10, QStringLiteral("现金")), "100");
        line(NewAccount(book, 11, QStringLiteral("美元活期"), kUSD), "10", kUSD);
        line(NewAccount(book, 12, QStringLiteral("定期")), "1000");
        line(NewAccount(book, 13, QStringLiteral("外汇")), "5", kUSD);
        line(NewAccount(book, 14, QStringLiteral("证券资金")), "200");
        line(NewAccount(book, 15, QStringLiteral("储值卡")), "50");
        line(NewAccount(book, 20, QStringLiteral("股票")), "300", kCNY, 800000001, "30");
        TAccount *list = AcctList(*book.Global());
        // The policies are built by hand because the insurance class has to be set before Add
        // writes the account. The one with the social insurance class gets 300 and the other 500,
        // which keeps the two totals apart.
        for (const char *insureClass : {"", "社会保险"}) {
            auto *policy = new TAcctInsureItem();
            list->TVtCollection::Add(policy);
            policy->SetNameField(QStringLiteral("保单"));
            policy->SetInsureClassField(QString::fromUtf8(insureClass));
            policy->Add();
            line(policy, *insureClass ? "300" : "500");
        }
        line(NewAccount(book, 43, QStringLiteral("借出")), "-80");
        line(NewAccount(book, 50, QStringLiteral("信用卡")), "20");
        line(NewAccount(book, 52, QStringLiteral("房贷")), "-1000");
        line(NewAccount(book, 80, QStringLiteral("借贷")), "-60");
        // The lines of 999 on the inventory and car accounts must not reach the totals: the car
        // total stays zero, and the inventory total comes from the inventory table.
        line(NewAccount(book, 40, QStringLiteral("物品")), "999");
        line(NewAccount(book, 41, QStringLiteral("汽车")), "999");
        StoreInventory(book, 400000001, kCNY, "1000", true);
        StoreInventory(book, 400000002, kUSD, "100", true);
        StoreInventory(book, 400000003, kCNY, "5000", false);

        // From a fresh load, so that nothing cached from the writes counts.
        book.Reopen();
        TAcctBalanceType t;
        t.Cash = Amount("12345"); // cleared first
        AcctList(*book.Global())->CalcBalance(t);
        QCOMPARE(t.Cash, Amount("100"));
        QCOMPARE(t.Current, Amount("70"));
        QCOMPARE(t.Fix, Amount("1000"));
        QCOMPARE(t.Foreign, Amount("35"));
        QCOMPARE(t.SecuCash, Amount("200"));
        QCOMPARE(t.Juan, Amount("50"));
        QCOMPARE(t.Security, Amount("300"));
        QCOMPARE(t.CInsure, Amount("500"));
        QCOMPARE(t.SInsure, Amount("300"));
        QCOMPARE(t.Insure, Amount("800"));
        QCOMPARE(t.Right, Amount("-80"));
        QCOMPARE(t.Card, Amount("20"));
        QCOMPARE(t.Debt, Amount("-1000"));
        QCOMPARE(t.Car, Money());
        // 1000 plus 100 dollars at 7; the item of 5000 is not flagged as an asset.
        QCOMPARE(t.Inventory, Amount("1700"));
        // The four groups are made up as follows: 100 + 70 + 1000 + 200 for cash and bank, 35 +
        // 300 + 800 for investments, 1700 + 50 - 80 for other assets, and 20 - 1000 for debts.
        QCOMPARE(t.acgCashBank, Amount("1370"));
        QCOMPARE(t.acgInvest, Amount("1135"));
        QCOMPARE(t.acgOtherAsset, Amount("1670"));
        QCOMPARE(t.acgDebt, Amount("-980"));
        // A receivable below zero is a debt, a card above zero an asset; the
        // lending account counts in the sums only, and the inventory in the
        // assets.
        QCOMPARE(t.AssetSum, Amount("4275"));
        QCOMPARE(t.DebtSum, Amount("-1140"));
        // The sum of the four groups, without the lending account. NetBalance includes its -60 and
        // so equals the asset sum plus the debt sum: 4275 - 1140 = 3135.
        QCOMPARE(t.TotalBalalance, Amount("3195"));
        QCOMPARE(AcctList(*book.Global())->NetBalance(), Amount("3135"));
    }

    // The dated totals take each account's balance at the end of the day,
    // converted to the base currency at the rate of that day; the inventory
    // is today's.
    void datedTotals()
    {
        VtTestBook book;
        AddDollar(book, "7");
        TAcctBasicItem *cash = NewAccount(book, 10, QStringLiteral("现金"));
        TAcctBasicItem *dollars = NewAccount(book, 11, QStringLiteral("美元活期"), kUSD);
        // Entered at 22:00 on the day asked for, so it counts only if the balance is taken at the
        // end of that day and not at midnight before it.
        AddLine(book, {cash->ID(), Day(2024, 3, 31, 22, 0), Amount("100"), Money()});
        AddLine(book, {cash->ID(), Day(2024, 4, 1), Amount("1000"), Money()});
        AddLine(book, {dollars->ID(), Day(2024, 3, 2), Amount("10"), Money(), kUSD});
        StoreInventory(book, 400000001, kCNY, "1000", true);

        TAcctBalanceType t;
        AcctList(*book.Global())->CalcBalance(Day(2024, 3, 31), t);
        QCOMPARE(t.Cash, Amount("100"));
        QCOMPARE(t.Current, Amount("70"));
        QCOMPARE(t.Inventory, Amount("1000"));
        QCOMPARE(t.AssetSum, Amount("1170"));
        QCOMPARE(t.TotalBalalance, Amount("1170"));
        // One day earlier the cash line is not yet in the balance. The same record is passed
        // again, so the 100 of the first call must also be cleared.
        AcctList(*book.Global())->CalcBalance(Day(2024, 3, 30), t);
        QCOMPARE(t.Cash, Money());
    }

    // A sum over no rows must come out as zero money, not as an error, both for the inventory and
    // for the whole book.
    void inventoryValueWithoutItems()
    {
        VtTestBook book;
        QCOMPARE(AcctList(*book.Global())->GetInventoryValue(), Money());
        QCOMPARE(AcctList(*book.Global())->NetBalance(), Money());
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
VT_TEST_CLASS(TestAccountList)
#include "tst_accountlist.moc"
