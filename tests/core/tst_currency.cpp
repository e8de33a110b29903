/*
 * Checks currency rates in two ways. The conversion tests fill a free TCurrency list in memory and
 * compare exact four-decimal results, including ties, missing currencies and zero rates. The other
 * tests use the book's own list and follow a rate through Import, NetUpdate, UpdatePrice, renaming
 * and Delete into ObjeCurrency, ObjeList and HistCurrPrice, which have to agree with the item in
 * memory. Alerts are caught by an AlertRecorder, created before the book in the tests that use
 * one. The clock is pinned around each test.
 */
#include "VtCatalogueTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"

using namespace cattest;

namespace {

// A free currency list with the given (ID, code, name, rate) items; the base
// currency is 50000001 as in every new book.
struct Rate
{
    int id;
    const char *code;
    const char *name;
    // Kept as text so that the decimal value reaches Amount as written; 7.1234 has no exact form
    // as a double.
    const char *rate;
};

// Adds the items in the order given and does not look for duplicates, so a list may hold the same
// code twice, which the "last match wins" row needs. Nothing is written to the database, because
// the items' own Add is not called.
void Fill(TCurrency &list, std::initializer_list<Rate> rates)
{
    for (const Rate &r : rates) {
        auto *item = list.Add<TCurrencyItem>();
        item->SetID(r.id);
        item->SetStandardCode(QString::fromUtf8(r.code));
        item->SetName(QString::fromUtf8(r.name));
        item->SetPrice(Amount(r.rate));
    }
}

} // namespace

// The slots init and cleanup are special to Qt Test: they run around each test function and around
// each of its data rows, and are not tests themselves.
class TestCurrency : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the current time at 15 March 2024, 09:30, so results cannot change with the day on
    // which the tests run.
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    // Gives the clock back even when a test has failed, so a pinned time does not leak into later
    // tests in the same process.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void convertToBase_data()
    {
        QTest::addColumn<int>("currId");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // The list below gives the base currency a rate of 1.5, which has to be ignored. Using it
        // would give 185.1851 after rounding instead of the unchanged 123.4567.
        QTest::newRow("base, even with another rate in memory") << 50000001 << "123.4567" << "123.4567";
        QTest::newRow("dollar") << 50000002 << "100" << "712.34";
        QTest::newRow("rounded once, tie to even (down)") << 50000003 << "0.0001" << "0";      // 0.00005
        // 0.0003 x 0.5 lies halfway between 0.0001 and 0.0002, and the tie goes to the even last
        // digit. In the row above, the tie lies between 0 and 0.0001 and goes to 0.
        QTest::newRow("rounded once, tie to even (up)") << 50000003 << "0.0003" << "0.0002";   // 0.00015
        QTest::newRow("negative amount") << 50000002 << "-1" << "-7.1234";
        // A missing currency gives 0 and not the unconverted amount, so a caller cannot tell it
        // from a true zero.
        QTest::newRow("not in the list") << 50000009 << "100" << "0";
    }
    void convertToBase()
    {
        QFETCH(int, currId);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        VtTestBook book;
        TCurrency list(book.Global());
        Fill(list, {{50000001, "CNY", "人民币", "1.5"}, {50000002, "USD", "美元", "7.1234"}, {50000003, "HKD", "港币", "0.5"}});
        // Parse returns something that has to be dereferenced without a check here, so the amounts
        // in the rows must be valid numbers.
        QCOMPARE(list.ConvertToBase(currId, *Money::Parse(amount)).ToString(), expected);
    }

    void convertCurrency_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // Equal IDs return the amount before any rate is needed. That is why an unlisted currency
        // works here but gives 0 in the later rows where the two sides differ.
        QTest::newRow("same currency, not in the list") << 50000009 << 50000009 << "123.4567" << "123.4567";
        QTest::newRow("dollar to yuan") << 50000002 << 50000001 << "10" << "71.234";
        // The result is 100 x 1 / 7.1234 = 14.03824..., rounded once at the end. Rounding the
        // quotient 1 / 7.1234 to 0.1404 first would give 14.04.
        QTest::newRow("yuan to dollar, one rounding") << 50000001 << 50000002 << "100" << "14.0382";
        // Both rates are against the base, so the amount is multiplied by one and divided by the
        // other: 1 x 7.1234 / 0.9 = 7.91488..., which rounds to 7.9149.
        QTest::newRow("dollar to hong kong") << 50000002 << 50000003 << "1" << "7.9149";
        // 1 x 0.0001 / 2 = 0.00005 and 3 x 0.0001 / 2 = 0.00015: ties to even
        QTest::newRow("tie down") << 50000004 << 50000005 << "1" << "0";
        QTest::newRow("tie up") << 50000004 << 50000005 << "3" << "0.0002";
        QTest::newRow("to a currency not in the list") << 50000002 << 50000009 << "10" << "0";
        QTest::newRow("from a currency not in the list") << 50000009 << 50000002 << "10" << "0";
        // The target's rate is the divisor, so a rate of 0 has to be caught before the division;
        // the result is then 0.
        QTest::newRow("to a currency of rate 0") << 50000002 << 50000006 << "10" << "0";
    }
    void convertCurrency()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        VtTestBook book;
        TCurrency list(book.Global());
        Fill(list, {{50000001, "CNY", "人民币", "1"}, {50000002, "USD", "美元", "7.1234"}, {50000003, "HKD", "港币", "0.9"},
                    {50000004, "EUR", "欧元", "0.0001"}, {50000005, "JPY", "日元", "2"}, {50000006, "GBP", "英镑", "0"}});
        QCOMPARE(list.ConvertCurrency(from, to, *Money::Parse(amount)).ToString(), expected);
    }

    void exchangeRate_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Selects what the two texts are compared with: 0 is the code, 1 the name and 2 the ID
        // written as digits. Other values match nothing.
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code against itself") << "USD" << "USD" << 0 << "1";
        QTest::newRow("by code") << "USD" << "HKD" << 0 << "7.9149";
        QTest::newRow("by name") << "美元" << "人民币" << 1 << "7.1234";
        // The rate is A's divided by B's: 0.9 / 7.1234 = 0.12634..., rounded to 0.1263.
        QTest::newRow("by ID text") << "50000003" << "50000002" << 2 << "0.1263";
        // EUR is in the list twice, at 7.5 and then at 8. The search has to go on after the first
        // match, so 8 / 1 = 8 is expected; stopping early would give 7.5.
        QTest::newRow("last match wins") << "EUR" << "CNY" << 0 << "8";
        QTest::newRow("unknown A") << "ZZZ" << "CNY" << 0 << "0";
        QTest::newRow("unknown B") << "USD" << "ZZZ" << 0 << "0";
        QTest::newRow("B of rate 0") << "USD" << "GBP" << 0 << "0";
        // With way 1 the texts are compared with names alone, so valid codes find nothing and the
        // rate is 0.
        QTest::newRow("code does not match a name") << "USD" << "CNY" << 1 << "0";
        QTest::newRow("way 3") << "USD" << "CNY" << 3 << "0";
        // A way outside 0 to 2, on either side, gives 0 and raises no error.
        QTest::newRow("way -1") << "USD" << "CNY" << -1 << "0";
    }
    void exchangeRate()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, way);
        QFETCH(QString, expected);
        VtTestBook book;
        TCurrency list(book.Global());
        Fill(list, {{50000001, "CNY", "人民币", "1"}, {50000002, "USD", "美元", "7.1234"}, {50000003, "HKD", "港币", "0.9"},
                    {50000004, "EUR", "欧元", "7.5"}, {50000006, "GBP", "英镑", "0"}, {50000007, "EUR", "欧元", "8"}});
        QCOMPARE(list.ExchangeRate(a, b, way).ToString(), expected);
    }

    void exchangeRateByIdNeedsNumbers()
    {
        VtTestBook book;
        TCurrency list(book.Global());
        // With an empty list the texts are never turned into numbers, so even "x" raises no error
        // and the result is a zero amount.
        QCOMPARE(list.ExchangeRate(QStringLiteral("x"), QStringLiteral("y"), 2), Money()); // nothing to test against
        Fill(list, {{50000001, "CNY", "人民币", "1"}});
        // One item is enough to force the conversion, and "USD" is not a number. Callers using way
        // 2 must therefore pass digits.
        QVERIFY_THROWS_EXCEPTION(EVtError, list.ExchangeRate(QStringLiteral("USD"), QStringLiteral("50000001"), 2));
    }

    void baseCurrencyIsNeverRerated()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        // The base is put in use and the date below is later than its stored one, so an ordinary
        // currency would take the new rate and get a history row. Only the base rule can hold it
        // back.
        UseInLedger(book, 0, 50000001);
        TCurrency *list = book->CurrencyList();
        // The three calls are the separate ways in for a rate: by ID, by code, and by import of a
        // code already in the list. Each has to guard the base itself or pass through code that
        // does.
        list->UpdatePrice(50000001, Amount("2.5"), Day(2030, 1, 1));
        list->NetUpdate(QStringLiteral("CNY"), Amount("2.5"), Day(2030, 1, 1));
        list->Import(QStringLiteral("CNY"), QStringLiteral("人民币"), Amount("2.5"), Day(2030, 1, 1));
        // Item 0 is the base currency, which a new book already holds. Its rate stays 1, because
        // the other rates are expressed in it.
        QCOMPARE(list->Items(0)->Price(), Money(1));
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price,PriceDate FROM ObjeCurrency")),
                 QStringList{QStringLiteral("1|2000-01-01 00:00:00")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM ObjeList")), QStringList{QStringLiteral("1")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM HistCurrPrice")), QStringList{QStringLiteral("1")});
        QVERIFY(alerts.Received().isEmpty());
    }

    // A rate brought in by its code follows the price-entry rule: a newer
    // or same-day rate becomes current; an older one only fills in the
    // history of a used currency and leaves the current rate, so the home
    // page and today's balance sheet read one rate.
    void netUpdateFollowsThePriceEntryRule_data()
    {
        // Decides whether a history row may be written; the date, compared with 2024-01-10,
        // decides whether the current rate moves.
        QTest::addColumn<bool>("used");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("current"); // date|rate after the update
        // history before: 2024-01-10 at 7 (written by Add)
        QTest::newRow("used, newer: inserted") << true << Day(2024, 1, 20)
                                               << QStringList({QStringLiteral("2024-01-10 00:00:00|7"),
                                                               QStringLiteral("2024-01-20 00:00:00|7.3")})
                                               << "2024-01-20 00:00:00|7.3";
        // The same day must replace the existing history row. Inserting instead would leave two
        // rates for 2024-01-10.
        QTest::newRow("used, same day: replaced") << true << Day(2024, 1, 10)
                                                  << QStringList{QStringLiteral("2024-01-10 00:00:00|7.3")}
                                                  << "2024-01-10 00:00:00|7.3";
        // An older rate goes into the history before the existing row, and the current rate stays
        // at 7 of 10 January.
        QTest::newRow("used, older: history only") << true << Day(2024, 1, 5)
                                                   << QStringList({QStringLiteral("2024-01-05 00:00:00|7.3"),
                                                                   QStringLiteral("2024-01-10 00:00:00|7")})
                                                   << "2024-01-10 00:00:00|7";
        // The current rate moves to 7.3, but the history still ends at 7, because an unused
        // currency gets no further history rows.
        QTest::newRow("unused, newer: no history") << false << Day(2024, 1, 20)
                                                   << QStringList{QStringLiteral("2024-01-10 00:00:00|7")}
                                                   << "2024-01-20 00:00:00|7.3";
        QTest::newRow("unused, older: nothing moves") << false << Day(2024, 1, 5)
                                                      << QStringList{QStringLiteral("2024-01-10 00:00:00|7")}
                                                      << "2024-01-10 00:00:00|7";
    }
    void netUpdateFollowsThePriceEntryRule()
    {
        QFETCH(bool, used);
        QFETCH(TDateTime, date);
        QFETCH(QStringList, history);
        QFETCH(QString, current);
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        TCurrency *list = book->CurrencyList();
        // The first import adds the currency with its starting rate and one history row. It raises
        // no alert, so the single alert counted at the end belongs to NetUpdate.
        list->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 10));
        if (used)
            UseInLedger(book, 0, 50000002);
        list->NetUpdate(QStringLiteral("USD"), Amount("7.3"), date);
        // The current rate is stored twice, in ObjeList and in ObjeCurrency, and both must show
        // the same date and rate.
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeList WHERE ObjeID=50000002")), QStringList{current});
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeCurrency WHERE ObjeID=50000002")), QStringList{current});
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM HistCurrPrice WHERE StandardCode='USD' ORDER BY PriceDate")),
                 history);
        TCurrencyItem *dollar = list->Items(list->FindIndex(50000002));
        // Joins the item's date and rate in the form that Rows gives for two columns, so memory is
        // held against the same expected text as the tables.
        QCOMPARE(dollar->PriceDate().ToSqlText() + QStringLiteral("|") + dollar->Price().ToString(), current);
        // The alert is raised whatever was written.
        QCOMPARE(alerts.Received().size(), 1);
        QCOMPARE(alerts.Received().first().AlertType, alCurrency);
        // The alert names the currency whose rate came in and, as its CurrID, the base currency in
        // which that rate is expressed.
        QCOMPARE(alerts.Received().first().ObjecID, 50000002);
        QCOMPARE(alerts.Received().first().CurrID, 50000001);
    }

    void netUpdateOfAnUnknownCodeDoesNothing()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        book->CurrencyList()->NetUpdate(QStringLiteral("USD"), Money(7), Day(2024, 1, 1));
        // The one row is the base currency: NetUpdate never adds a currency, which is left to
        // Import.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeCurrency")), 1);
        QVERIFY(alerts.Received().isEmpty());
    }

    void importOfAnUnsupportedCode()
    {
        AlertRecorder alerts;
        VtTestBook book;
        TCurrency *list = book->CurrencyList();
        // The message text is checked as well as the type, so the error is caught by hand. QFAIL
        // ends the test if Import returns normally.
        try {
            list->Import(QStringLiteral("ZZZ"), QStringLiteral("某币"), Money(3), Day(2024, 1, 1));
            QFAIL("no error");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("不支持ZZZ货币的导入"));
        }
        // The error has to come before anything is written: the list and the three tables still
        // hold just their one entry for the base currency.
        QCOMPARE(list->Count(), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeCurrency")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistCurrPrice")), 1);
        QVERIFY(alerts.Received().isEmpty());
    }

    void importAddsFromTheReferenceList()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        TCurrency *list = book->CurrencyList();
        list->Import(QStringLiteral("HKD"), QStringLiteral("香港元"), Amount("0.91"), Day(2024, 1, 1));
        QCOMPARE(list->Count(), 2);
        // This pointer is used again after the second import, which works because that import
        // changes the existing item and does not replace it.
        TCurrencyItem *hkd = list->Items(1);
        QCOMPARE(hkd->ID(), 50000003);
        QCOMPARE(hkd->Name(), QStringLiteral("港币")); // the reference name, not the file's
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeID,ChineseName,StandardCode,Price,PriceDate FROM ObjeCurrency WHERE StandardCode='HKD'")),
                 QStringList{QStringLiteral("50000003|港币|HKD|0.91|2024-01-01 00:00:00")});
        // The currency is also listed as a general object of type 0, with the name of the base
        // currency in CurrName.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName FROM ObjeList WHERE ObjeID=50000003")),
                 QStringList{QStringLiteral("0|港币|HKD|2024-01-01 00:00:00|0.91|人民币")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM HistCurrPrice WHERE StandardCode='HKD'")),
                 QStringList{QStringLiteral("2024-01-01 00:00:00|0.91")});
        QVERIFY(alerts.Received().isEmpty()); // adding raises no alert

        // a code already in the list: a net update, the name stays
        list->Import(QStringLiteral("HKD"), QStringLiteral("另一个名字"), Amount("0.92"), Day(2024, 1, 2));
        // The second import found HKD by its code, so no item was added; the name passed with it
        // is ignored.
        QCOMPARE(list->Count(), 2);
        QCOMPARE(hkd->Name(), QStringLiteral("港币"));
        QCOMPARE(hkd->Price(), Amount("0.92"));
        QCOMPARE(alerts.Received().size(), 1);

        // Reopening makes the list load again, so the next two checks read stored values. Pointers
        // taken from the old list must not be used after this.
        book.Reopen();
        QCOMPARE(book->CurrencyList()->GetNameByID(50000003), QStringLiteral("港币"));
        QCOMPARE(book->CurrencyList()->GetPriceByID(50000003), Amount("0.92"));
    }

    void importFailureLeavesTheListAsItWas()
    {
        VtTestBook book;
        TCurrency *list = book->CurrencyList();
        // Occupies the ID that USD gets from the reference list, so the import runs into a row
        // that is already there and fails while writing.
        book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID, ObjeType) VALUES (50000002, 4)"));
        QVERIFY_THROWS_EXCEPTION(EVtError, list->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1)));
        // The failed currency must not remain as an item in memory, or the list would offer one
        // that has no complete set of rows.
        QCOMPARE(list->Count(), 1);
        QVERIFY(!list->HasItemID(50000002));
    }

    void canDelCurrency_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("canDelete");
        QTest::newRow("nothing uses it") << "" << "" << true;
        for (const char *table : {"TranBill", "AcctBasic", "BudgetList", "GoalList", "ObjeOtherInve", "ObjeBankFinance",
                                  "ObjeBond", "ObjeInventory"})
            QTest::newRow(table) << table << "CurrID" << false;
        QTest::newRow("plan, first currency") << "PlanRecord" << "CurrIDA" << false;
        // Plans hold two currencies. The first column of this row is not set, so a check that
        // looked at CurrIDA alone would wrongly allow the deletion.
        QTest::newRow("plan, second currency only") << "PlanRecord" << "CurrIDB" << false;
    }
    void canDelCurrency()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, canDelete);
        VtTestBook book;
        // Five tables are made here with just the columns the check needs. ObjeOtherInve,
        // ObjeBankFinance and ObjeBond are filled below without being made, so a new book must
        // already have them.
        for (const char *t : {"TranBill", "AcctBasic", "BudgetList", "GoalList", "ObjeInventory"})
            StandIn(book, QString::fromLatin1(t), QStringLiteral("ID INTEGER, CurrID INTEGER"));
        StandIn(book, QStringLiteral("PlanRecord"), QStringLiteral("ID INTEGER, CurrIDA INTEGER, CurrIDB INTEGER"));
        // another currency in use everywhere does not count
        for (const char *t : {"TranBill", "AcctBasic", "BudgetList", "GoalList", "ObjeOtherInve", "ObjeBankFinance",
                              "ObjeBond", "ObjeInventory"})
            book->ExecSql(QStringLiteral("INSERT INTO %1 (CurrID) VALUES (50000003)").arg(QLatin1String(t)));
        book->ExecSql(QStringLiteral("INSERT INTO PlanRecord (CurrIDA, CurrIDB) VALUES (50000003, 50000003)"));
        // The first row has no table name and adds nothing, leaving just the uses of 50000003. The
        // other rows add one use of 50000002 in the table and column under test.
        if (!table.isEmpty())
            book->ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (50000002)").arg(table, column));
        // The currency was never added to the list, so the answer rests on the ID found in the
        // tables.
        QCOMPARE(book->CurrencyList()->CanDelCurrency(50000002), canDelete);
    }

    // A threshold kept in the currency uses it; the currency's own rate
    // threshold (whatever currency it is kept in) goes with it.
    void canDelCurrencyWithThresholds_data()
    {
        QTest::addColumn<int>("objectId");
        QTest::addColumn<int>("alertType");
        QTest::addColumn<int>("currId");
        QTest::addColumn<bool>("canDelete");
        QTest::newRow("an account's balance kept in it") << 10000001 << int(alBalance) << 50000002 << false;
        // CurrID matches the currency to be deleted, but so does ObjectID with the rate alert
        // type, so this threshold does not block. An account's threshold with the same CurrID
        // does.
        QTest::newRow("its own rate, kept in it") << 50000002 << int(alCurrency) << 50000002 << true;
        QTest::newRow("its own rate, kept in the base") << 50000002 << int(alCurrency) << 50000001 << true;
        // The type is a rate alert too, but it watches 50000003. Skipping rate alerts by type
        // alone would miss this use of 50000002.
        QTest::newRow("another currency's rate, kept in it") << 50000003 << int(alCurrency) << 50000002 << false;
    }
    void canDelCurrencyWithThresholds()
    {
        QFETCH(int, objectId);
        QFETCH(int, alertType);
        QFETCH(int, currId);
        QFETCH(bool, canDelete);
        VtTestBook book;
        book->ExecSql(QStringLiteral("INSERT INTO AlertSetItem (ID, ObjectID, AlertType, CurrID) VALUES (1, :O, :T, :C)"),
                      QVariantList{objectId, alertType, currId});
        QCOMPARE(book->CurrencyList()->CanDelCurrency(50000002), canDelete);
    }

    void canDelCurrencyAsksInItsOrder()
    {
        VtTestBook book;
        // a use in the first table answers before a missing later table is read
        StandIn(book, QStringLiteral("TranBill"), QStringLiteral("CurrID INTEGER"));
        book->ExecSql(QStringLiteral("INSERT INTO TranBill (CurrID) VALUES (50000002)"));
        // Removes a table that is read after TranBill, so reaching it shows up as an error.
        book->ExecSql(QStringLiteral("DROP TABLE IF EXISTS AcctBasic"));
        QVERIFY(!book->CurrencyList()->CanDelCurrency(50000002));
        // TranBill has no row for 50000003, so the check goes on to the missing table and throws.
        // An error is passed on and not taken as permission to delete.
        QVERIFY_THROWS_EXCEPTION(EVtError, book->CurrencyList()->CanDelCurrency(50000003));
    }

    void existCurr_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("exists");
        QTest::newRow("base") << 50000001 << true;
        QTest::newRow("not in the list") << 50000002 << false;
        // The test puts an item with this ID into the list, so a lookup alone would say true. The
        // ID also has to lie in the currency range, which starts above 50000000.
        QTest::newRow("below the range, in the list") << 50000000 << false;
        QTest::newRow("zero") << 0 << false;
    }
    void existCurr()
    {
        QFETCH(int, id);
        QFETCH(bool, exists);
        VtTestBook book;
        TCurrency *list = book->CurrencyList();
        list->Add<TCurrencyItem>()->SetID(50000000);
        QCOMPARE(list->ExistCurr(id), exists);
    }

    void renameKeepsTheHistoryCode()
    {
        VtTestBook book;
        TCurrency *list = book->CurrencyList();
        list->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        // A new name and a new code are written to the item, to ObjeCurrency and to ObjeList, and
        // the three are checked in turn below.
        list->UpdateNameCode(50000002, QStringLiteral("美金"), QStringLiteral("USX"));
        QCOMPARE(list->GetNameByID(50000002), QStringLiteral("美金"));
        QCOMPARE(list->GetStandardCodeByID(50000002), QStringLiteral("USX"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ChineseName,StandardCode FROM ObjeCurrency WHERE ObjeID=50000002")),
                 QStringList{QStringLiteral("美金|USX")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,StandardCode FROM ObjeList WHERE ObjeID=50000002")),
                 QStringList{QStringLiteral("美金|USX")});
        // History rows carry the code and not the currency's ID, and the rename leaves them under
        // the old one. Leaving out CNY hides the base currency's own row.
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode FROM HistCurrPrice WHERE StandardCode<>'CNY'")),
                 QStringList{QStringLiteral("USD")});

        // an ID not in the list: the rows are rewritten, the list is not touched
        book->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID, ChineseName, StandardCode) VALUES (50000004, '欧元', 'EUR')"));
        list->UpdateNameCode(50000004, QStringLiteral("欧罗"), QStringLiteral("EUR"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=50000004")),
                 QStringList{QStringLiteral("欧罗")});
        // The list holds the base and the renamed dollar. Updating the row of 50000004 must not
        // bring that currency into it.
        QCOMPARE(list->Count(), 2);
    }

    void writeFailuresNameTheirPlace_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("labels");
        QTest::newRow("update name") << "UpdateNameCode" << "单元名称：VtCurrency\r过程名称：TCurrency.UpdateNameCode";
        QTest::newRow("update price") << "UpdatePrice" << "单元名称：VtCurrency\r过程名称：TCurrency.UpdatePrice";
        // The message has to end with the name of NetUpdate itself, whatever other method does the
        // writing for it.
        QTest::newRow("net update") << "NetUpdate" << "单元名称：VtCurrency\r过程名称：TCurrency.NetUpdate";
        QTest::newRow("delete") << "Delete" << "单元名称：VtCurrency\r过程名称：TCurrencyItem.Delete";
    }
    void writeFailuresNameTheirPlace()
    {
        QFETCH(QString, operation);
        QFETCH(QString, labels);
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        TCurrency *list = book->CurrencyList();
        list->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        // Dropped after the import, which needs the table itself. From here on each of the four
        // operations fails on ObjeCurrency.
        book->ExecSql(QStringLiteral("DROP TABLE ObjeCurrency"));
        // Runs the one operation named by the row; an unmatched name falls through to Delete, so a
        // new row needs its own branch. Item 1 is the dollar, after the base at 0.
        try {
            if (operation == QLatin1String("UpdateNameCode"))
                list->UpdateNameCode(50000002, QStringLiteral("美金"), QStringLiteral("USD"));
            else if (operation == QLatin1String("UpdatePrice"))
                list->UpdatePrice(50000002, Money(8), Day(2024, 2, 1));
            else if (operation == QLatin1String("NetUpdate"))
                list->NetUpdate(QStringLiteral("USD"), Money(8), Day(2024, 2, 1));
            else
                list->Items(1)->Delete();
            QFAIL("no error");
        } catch (const EVtError &e) {
            // The text in front of the labels comes from the failure itself, so just the ending is
            // compared. The leading \r makes sure that the labels start on a line of their own.
            QVERIFY2(e.Message().endsWith(QStringLiteral("\r") + labels + QStringLiteral("\r")), qPrintable(e.Message()));
        }
        QVERIFY(alerts.Received().isEmpty()); // a failed price write raises no alert
    }

    void deleteRemovesTheCurrencysRows()
    {
        VtTestBook book;
        // Three rules to tell apart: type 0 for the dollar, which has to go; type 1 with the same
        // number, which has to stay; and type 0 for another currency, which has to stay as well.
        book->ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleType,RuleDest) VALUES (0, 50000002),(1, 50000002),(0, 50000003)"));
        TCurrency *list = book->CurrencyList();
        list->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        list->Import(QStringLiteral("HKD"), QString(), Amount("0.9"), Day(2024, 1, 1));
        list->Items(1)->Delete();
        QCOMPARE(list->Count(), 3); // the caller takes the item out of the list
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeID FROM ObjeCurrency ORDER BY ObjeID")),
                 QStringList({QStringLiteral("50000001"), QStringLiteral("50000003")}));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeID FROM ObjeList ORDER BY ObjeID")),
                 QStringList({QStringLiteral("50000001"), QStringLiteral("50000003")}));
        // The dollar's history goes with it, found by its code, while the rows of CNY and HKD
        // remain.
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode FROM HistCurrPrice ORDER BY StandardCode")),
                 QStringList({QStringLiteral("CNY"), QStringLiteral("HKD")}));
        // RuleDest alone does not identify a currency: the rule 1/50000002 survives because
        // deletion matches type 0 together with the ID.
        QCOMPARE(Rows(book, QStringLiteral("SELECT RuleType||'/'||RuleDest FROM SyncNetRule ORDER BY 1")),
                 QStringList({QStringLiteral("0/50000003"), QStringLiteral("1/50000002")}));
    }

    void deleteKeepsHistoryAnotherCurrencyShares()
    {
        VtTestBook book;
        TCurrency *list = book->CurrencyList();
        list->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        list->Import(QStringLiteral("HKD"), QString(), Amount("0.9"), Day(2024, 1, 1));
        list->UpdateNameCode(50000003, QStringLiteral("港币"), QStringLiteral("USD")); // two currencies, one code
        list->Items(1)->Delete();
        // The one row left is the dollar's rate from its import. It must stay while 50000003 still
        // carries the code USD, even though that currency's own rate was stored under HKD.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistCurrPrice WHERE StandardCode='USD'")), 1);
        // Still index 2, because Delete leaves items in the list. The dollar deleted first must no
        // longer count as a user of the code, so this deletion is the last one and clears the
        // history.
        list->Items(2)->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistCurrPrice WHERE StandardCode='USD'")), 0);
    }
};

VT_TEST_CLASS(TestCurrency)
#include "tst_currency.moc"
