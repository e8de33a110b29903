/*
 * Runs the security and open fund lists against a test book and checks that the objects in memory
 * agree with the rows behind them. A write touches up to three tables: the kind's own
 * (ObjeSecurity or ObjeOpenFund), the common index ObjeList, and HistSecuPrice, which is keyed by
 * code and kind rather than by ID. Tests build their own book, call the list or item, then compare
 * list state, SQL rows and, for imports, the alerts recorded. IDs are compared as literals, so the
 * order in which a test adds objects matters.
 */
#include "VtCatalogueTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"

using namespace cattest;

namespace {

// The account tables the imports read to test holdings.
void StandInHoldings(VtTestBook &book)
{
    // The account's type and its holdings sit in separate tables joined by AcctID, so a test of
    // what is held in which kind of account needs both.
    StandIn(book, QStringLiteral("AcctBasic"), QStringLiteral("AcctID INTEGER, AcctType INTEGER"));
    StandIn(book, QStringLiteral("AcctBalance"), QStringLiteral("ID INTEGER PRIMARY KEY, AcctID INTEGER, ObjeID INTEGER"));
}

// Makes one account hold one object. Call StandInHoldings first, since it creates both tables.
// Neither insert checks for an existing account, so a second call with the same acctId adds
// another AcctBasic row.
void Hold(VtTestBook &book, int acctId, int acctType, int objeId)
{
    book->ExecSql(QStringLiteral("INSERT INTO AcctBasic (AcctID, AcctType) VALUES (:A, :T)"), QVariantList{acctId, acctType});
    book->ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID, ObjeID) VALUES (:A, :O)"), QVariantList{acctId, objeId});
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each data row. A slot ending in _data only supplies rows to the slot of the same name.
class TestSecurity : public QObject
{
    Q_OBJECT
private slots:
    // A fixed clock keeps the results independent of the day of the run. The quote dates used in
    // the tests all lie before this moment.
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    // Qt Test calls this after a failed test too, so the pinned time doesn't carry over into
    // whatever runs next.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void addWritesThreeRows()
    {
        VtTestBook book;
        TSecurity *list = book->SecurityList();
        // The list's Add creates the item in memory; the item's own Add() further down writes it
        // to the book. The setters have to come between the two for their values to reach the
        // rows.
        auto *item = list->Add<TSecurityItem>();
        item->SetName(QStringLiteral("腾讯控股"));
        item->SetStandardCode(QStringLiteral("00700"));
        item->SetSecuType(QStringLiteral("香港H股"));
        item->SetCurrName(QStringLiteral("港币"));
        item->SetPrice(Amount("301.2"));
        item->SetPriceDate(Day(2024, 3, 1));
        item->Add();
        // Security IDs start at 800000001 in an empty book, and fund IDs at 700000001.
        QCOMPARE(item->ID(), 800000001);
        QCOMPARE(Rows(book, QStringLiteral("SELECT * FROM ObjeSecurity")),
                 QStringList{QStringLiteral("800000001|腾讯控股|00700|香港H股|301.2|2024-03-01 00:00:00|港币")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName FROM ObjeList WHERE ObjeID=800000001")),
                 QStringList{QStringLiteral("1|腾讯控股|00700|2024-03-01 00:00:00|301.2|港币")});
        // The history row carries no object ID, only the code and ObjeType. Two securities with
        // one code therefore share their history, while a fund with that code has its own.
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,PriceDate,Price,ObjeType FROM HistSecuPrice")),
                 QStringList{QStringLiteral("00700|2024-03-01 00:00:00|301.2|1")});

        // After reopening, the list is fetched from the book again, so the values compared come
        // from the stored rows and not from the item filled in above.
        book.Reopen();
        TSecurityItem *loaded = book->SecurityList()->Items(0);
        QCOMPARE(loaded->Name(), QStringLiteral("腾讯控股"));
        QCOMPARE(loaded->SecuType(), QStringLiteral("香港H股"));
        QCOMPARE(loaded->CurrName(), QStringLiteral("港币"));
        QCOMPARE(loaded->Price(), Amount("301.2"));
        QCOMPARE(loaded->PriceDate(), Day(2024, 3, 1));
    }

    void defaults()
    {
        // These items are built without a list or a book, so what is read here comes from
        // construction alone.
        TSecurityItem security;
        QCOMPARE(security.SecuType(), QStringLiteral("沪A股"));
        QCOMPARE(security.ObjeType(), otSecurity);
        TOpenFundItem fund;
        QCOMPARE(fund.ObjectClass(), QStringLiteral("股票型"));
        QCOMPARE(fund.SgRate(), Money());
        QCOMPARE(fund.ShRate(), Money());
        QCOMPARE(fund.ObjeType(), otOpenFund);
    }

    void onlyHeldQuotesAreImported_data()
    {
        // An acctType of 0 is this table's own mark for "not held": the test then skips creating
        // the held item.
        QTest::addColumn<int>("acctType");
        QTest::addColumn<QString>("heldType");
        QTest::addColumn<bool>("imported");
        QTest::newRow("held in a securities account") << 20 << "沪A股" << true;
        QTest::newRow("held in another kind of account") << 21 << "沪A股" << false;
        // Same code and the right kind of account, but the holding is of a 深A股 while the quote is
        // for a 沪A股, so it doesn't count.
        QTest::newRow("held under another type") << 20 << "深A股" << false;
        QTest::newRow("not held") << 0 << "" << false;
    }
    // Creates a security at price 10, optionally adds a second, held item with the same code, then
    // imports a quote of 11 for held securities only. The first item shows whether the quote got
    // through.
    void onlyHeldQuotesAreImported()
    {
        QFETCH(int, acctType);
        QFETCH(QString, heldType);
        QFETCH(bool, imported);
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        StandInHoldings(book);
        TSecurity *list = book->SecurityList();
        // The last argument limits the import to held securities. It is false here so that the
        // security is created although nobody holds it.
        list->Import(QStringLiteral("600000"), QStringLiteral("浦发银行"), QStringLiteral("人民币"), QStringLiteral("沪A股"),
                     Money(10), Day(2024, 1, 10), false);
        if (acctType) {
            // The holding belongs to this second item, yet the checks below look at the first. In
            // the imported row both share code and type, and the first one takes the new name and
            // price, so a holding counts by code and type, not by the ID of the item updated.
            auto *held = list->Add<TSecurityItem>();
            held->SetStandardCode(QStringLiteral("600000"));
            held->SetSecuType(heldType);
            held->SetPriceDate(Day(2024, 1, 1)); // its first history row stays older than the quote
            held->Add();
            Hold(book, 120000001, acctType, held->ID());
        }
        // Taken after the held item is added, so it is 2 when there is one and 1 in the "not held"
        // row. The second import must not change it either way.
        const int before = list->Count();
        list->Import(QStringLiteral("600000"), QStringLiteral("浦发"), QStringLiteral("人民币"), QStringLiteral("沪A股"),
                     Money(11), Day(2024, 1, 11), true);
        TSecurityItem *first = list->Items(0);
        QCOMPARE(list->Count(), before);
        QCOMPARE(first->Name(), imported ? QStringLiteral("浦发") : QStringLiteral("浦发银行"));
        QCOMPARE(first->Price(), imported ? Money(11) : Money(10));
        // Creating the securities raised no alert, so the one expected here belongs to the quote
        // that changed the price from 10 to 11.
        QCOMPARE(alerts.Received().size(), imported ? 1 : 0);
    }

    void importMatchesCodeAndType()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        TSecurity *list = book->SecurityList();
        // An index and a share can have the same code. The security type tells them apart, so the
        // second import must add an item instead of repricing the first.
        list->Import(QStringLiteral("000001"), QStringLiteral("上证指数"), QStringLiteral("人民币"), QStringLiteral("沪指数"),
                     Money(3000), Day(2024, 1, 10), false);
        list->Import(QStringLiteral("000001"), QStringLiteral("平安银行"), QStringLiteral("人民币"), QStringLiteral("深A股"),
                     Money(10), Day(2024, 1, 10), false);
        QCOMPARE(list->Count(), 2);
        QVERIFY(alerts.Received().isEmpty()); // new securities are added, not priced
        // both write under one history key
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM HistSecuPrice WHERE StandardCode='000001' AND ObjeType=1 ORDER BY Price")),
                 QStringList({QStringLiteral("10"), QStringLiteral("3000")}));

        // the same quote again: nothing runs
        list->Import(QStringLiteral("000001"), QStringLiteral("平安银行"), QStringLiteral("人民币"), QStringLiteral("深A股"),
                     Money(10), Day(2024, 1, 10), false);
        QVERIFY(alerts.Received().isEmpty());
        QCOMPARE(list->Count(), 2);

        // a new name alone renames without pricing
        list->Import(QStringLiteral("000001"), QStringLiteral("平安"), QStringLiteral("人民币"), QStringLiteral("深A股"),
                     Money(10), Day(2024, 1, 10), false);
        // Index 1 is the 深A股, added second. The new name must reach the ObjeList row as well as
        // the item.
        QCOMPARE(list->Items(1)->Name(), QStringLiteral("平安"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName FROM ObjeList WHERE ObjeID=:A"), QVariantList{list->Items(1)->ID()}),
                 QStringList{QStringLiteral("平安")});
        QVERIFY(alerts.Received().isEmpty());
    }

    void olderQuoteOnlyFillsInHistory()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        TSecurity *list = book->SecurityList();
        list->Import(QStringLiteral("600036"), QStringLiteral("招商银行"), QStringLiteral("人民币"), QStringLiteral("沪A股"),
                     Money(35), Day(2024, 2, 1), false);
        const int id = list->Items(0)->ID();
        UseInLedger(book, id);
        // This quote is dated 2 January, before the current price of 1 February. The item keeps 35
        // and its date, and 33 goes into the history only.
        list->Import(QStringLiteral("600036"), QStringLiteral("招商银行"), QStringLiteral("人民币"), QStringLiteral("沪A股"),
                     Money(33), Day(2024, 1, 2), false);
        QCOMPARE(list->Items(0)->Price(), Money(35));
        QCOMPARE(list->Items(0)->PriceDate(), Day(2024, 2, 1));
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice ORDER BY PriceDate")),
                 QStringList({QStringLiteral("2024-01-02 00:00:00|33"), QStringLiteral("2024-02-01 00:00:00|35")}));
        // Filling in an old price raises an alert even though the current price stays as it was.
        QCOMPARE(alerts.Received().size(), 1);
    }

    void importFailureRemovesTheNewItem()
    {
        VtTestBook book;
        // Occupies the first security ID with a row of another ObjeType. The new security is given
        // 800000001 all the same, and its insert then clashes, which makes the import and the
        // quick add fail.
        book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID, ObjeType) VALUES (800000001, 4)"));
        TSecurity *list = book->SecurityList();
        // as the callers do: one transaction, rolled back on the error
        int ticket = 0;
        book->BeginTrans(ticket);
        QVERIFY_THROWS_EXCEPTION(EVtError, list->Import(QStringLiteral("600000"), QStringLiteral("浦发银行"), QStringLiteral("人民币"),
                                                        QStringLiteral("沪A股"), Money(10), Day(2024, 1, 10), false));
        book->RollBackTrans(ticket);
        // The rollback restores the tables but can't touch the list in memory. The failing call
        // has to take its new item out again, or the list would show a security with no rows.
        QCOMPARE(list->Count(), 0);
        book->BeginTrans(ticket);
        QVERIFY_THROWS_EXCEPTION(EVtError, list->QuickAdd(QStringLiteral("某股票")));
        book->RollBackTrans(ticket);
        QCOMPARE(list->Count(), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeSecurity")), 0);
    }

    void quickAdd()
    {
        VtTestBook book;
        TSecurity *list = book->SecurityList();
        // QuickAdd knows only a name, so code, type and currency take fixed starting values, and
        // the new ID is returned.
        const int id = list->QuickAdd(QStringLiteral("某某股份"));
        QCOMPARE(id, 800000001);
        QCOMPARE(list->Count(), 1);
        TSecurityItem *item = list->Items(0);
        QCOMPARE(item->StandardCode(), QStringLiteral("其它"));
        // No price is known: none is made up. It follows its trades until a
        // quote comes.
        QVERIFY(item->Unpriced());
        // IFNULL turns a null price into "none" and a null date into an empty string, because
        // joining with a null would make the whole text null. A plain "none" thus proves that both
        // are null. UNION ALL keeps the two equal rows, where UNION would merge them.
        QCOMPARE(Rows(book, QStringLiteral("SELECT IFNULL(Price,'none')||IFNULL(PriceDate,'') FROM ObjeList WHERE ObjeID=800000001 "
                                           "UNION ALL SELECT IFNULL(Price,'none')||IFNULL(PriceDate,'') FROM ObjeSecurity")),
                 (QStringList{QStringLiteral("none"), QStringLiteral("none")}));
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
        QVERIFY(TTranObject::FollowsTrades(list->Global(), id));
        QCOMPARE(item->CurrName(), QStringLiteral("人民币"));
        QCOMPARE(item->SecuType(), QStringLiteral("沪A股"));

        // an existing name (looked up in the book, not the list)
        list->Clear();
        // The ID comes back, but the list stays empty: finding an existing name doesn't load its
        // item.
        QCOMPARE(list->QuickAdd(QStringLiteral("某某股份")), id);
        QCOMPARE(list->Count(), 0);
        // a fund of that name is another kind
        book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID, ObjeType, ObjeName) VALUES (700000005, 2, '某基金')"));
        // The name exists only under ObjeType 2, so a new security is made. Its ID is 800000002
        // although the list is empty, so numbering follows the book and not the list.
        QCOMPARE(list->QuickAdd(QStringLiteral("某基金")), 800000002);
    }

    void deleteKeepsHistoryAnotherSecurityShares()
    {
        VtTestBook book;
        TSecurity *list = book->SecurityList();
        const int a = list->QuickAdd(QStringLiteral("甲"));
        const int b = list->QuickAdd(QStringLiteral("乙")); // both have the code "其它"
        // QuickAdd wrote no history, so these two dates account for exactly the two rows counted
        // next.
        for (int day : {1, 2})
            TPriceHistory::Insert(list->Global(), TPriceHistoryKey{otSecurity, QStringLiteral("其它")}, Day(2024, 1, day),
                                  Money(1));
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice WHERE StandardCode='其它'")), 2);
        // The item is looked up by ID each time, since a deletion can shift the positions in the
        // list.
        list->Items(list->FindIndex(a))->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeSecurity")), 1);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList WHERE ObjeType=1")), 1);
        // Both rows stay because 乙 still uses the code 其它. Only the deletion of the last security
        // with that code clears them.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice WHERE StandardCode='其它'")), 2);
        list->Items(list->FindIndex(b))->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList WHERE ObjeType=1")), 0);
    }

    void deleteLeavesAFundOfTheSameCode()
    {
        VtTestBook book;
        TSecurity *securities = book->SecurityList();
        auto *security = securities->Add<TSecurityItem>();
        security->SetStandardCode(QStringLiteral("510050"));
        security->Add();
        auto *fund = book->OpenFundList()->Add<TOpenFundItem>();
        fund->SetStandardCode(QStringLiteral("510050"));
        fund->Add();
        security->Delete();
        // One row is left, the fund's. Deleting history by code alone would have removed it too.
        // It also shows that a plain Add() writes a history row without a price having been set,
        // unlike QuickAdd.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType FROM HistSecuPrice")), QStringList{QStringLiteral("2")});
        fund->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeOpenFund")), 0);
    }

    void securityTypes()
    {
        // The list starts with an entry to show that GetSecuType appends: 1 existing entry plus 17
        // types gives 18, with the types at positions 1 to 17.
        QStringList types{QStringLiteral("已有")};
        TSecurity::GetSecuType(types);
        QCOMPARE(types.size(), 18);
        QCOMPARE(types.first(), QStringLiteral("已有"));
        QCOMPARE(types.mid(1, 3), QStringList({QStringLiteral("沪A股"), QStringLiteral("沪B股"), QStringLiteral("沪基金")}));
        QCOMPARE(types.last(), QStringLiteral("其它"));
        QCOMPARE(types.at(15), QStringLiteral("香港H股"));
        QCOMPARE(types.at(16), QStringLiteral("NASDAQ股"));
    }

    void tradingCurrencyOfAType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("currId");
        // The type 其它 has no trading currency of its own, which is reported as 0.
        QTest::newRow("其它") << "其它" << 0;
        QTest::newRow("沪B股") << "沪B股" << 50000002;
        QTest::newRow("NASDAQ股") << "NASDAQ股" << 50000002;
        QTest::newRow("香港H股") << "香港H股" << 50000003;
        QTest::newRow("深B股") << "深B股" << 50000003;
        QTest::newRow("沪A股") << "沪A股" << 50000001;
        // Text that is no known type, and empty text, get the same currency as 沪A股 instead of 0.
        QTest::newRow("not a type") << "随便" << 50000001;
        QTest::newRow("empty") << "" << 50000001;
    }
    void tradingCurrencyOfAType()
    {
        QFETCH(QString, type);
        QFETCH(int, currId);
        VtTestBook book;
        // The import order fixes the IDs the data rows expect: USD becomes 50000002 and HKD
        // 50000003. Swapping the two lines would break the rows for the B shares, 香港H股 and
        // NASDAQ股.
        book->CurrencyList()->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        book->CurrencyList()->Import(QStringLiteral("HKD"), QString(), Amount("0.9"), Day(2024, 1, 1));
        QCOMPARE(book->SecurityList()->GetSecuTypeCurr(type), currId);
    }

    void tradingCurrencyMissingFromTheBook()
    {
        VtTestBook book;
        // Without USD in the book the answer is also 0, so a caller can't tell this case from a
        // type that has no currency.
        QCOMPARE(book->SecurityList()->GetSecuTypeCurr(QStringLiteral("NASDAQ股")), 0);
    }

    void renameAndRecode()
    {
        VtTestBook book;
        TSecurity *list = book->SecurityList();
        const int id = list->QuickAdd(QStringLiteral("旧名"));
        // Gives the old code a history row, so that the check after the change of code has
        // something to find.
        TPriceHistory::Insert(list->Global(), TPriceHistoryKey{otSecurity, QStringLiteral("其它")}, Day(2024, 1, 1), Money(1));
        list->UpdateNameCode(id, QStringLiteral("新名"), QStringLiteral("600001"), QStringLiteral("美元"), QStringLiteral("沪B股"));
        // This pointer is used again after ConvertCode, which changes the item in place.
        TSecurityItem *item = list->Items(0);
        QCOMPARE(item->Name(), QStringLiteral("新名"));
        QCOMPARE(item->StandardCode(), QStringLiteral("600001"));
        QCOMPARE(item->CurrName(), QStringLiteral("美元"));
        QCOMPARE(item->SecuType(), QStringLiteral("沪B股"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT SecuName,StandardCode,SecuType,CurrName FROM ObjeSecurity")),
                 QStringList{QStringLiteral("新名|600001|沪B股|美元")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,StandardCode,CurrName FROM ObjeList WHERE ObjeType=1")),
                 QStringList{QStringLiteral("新名|600001|美元")});
        // The price history isn't moved to the new code: the row stays under 其它.
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode FROM HistSecuPrice")), QStringList{QStringLiteral("其它")});

        list->ConvertCode(id, QStringLiteral("900901"));
        QCOMPARE(item->StandardCode(), QStringLiteral("900901"));
        QCOMPARE(item->Name(), QStringLiteral("新名"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode FROM ObjeSecurity")), QStringList{QStringLiteral("900901")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode FROM ObjeList WHERE ObjeType=1")), QStringList{QStringLiteral("900901")});

        // an ID not in the list: the rows change, the list does not
        list->Clear();
        list->ConvertCode(id, QStringLiteral("900902"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode FROM ObjeSecurity")), QStringList{QStringLiteral("900902")});
    }

    // With the table gone, each call that writes to ObjeSecurity must fail, and the error must
    // name the unit and procedure it passed through.
    void writeFailuresNameTheirPlace()
    {
        VtTestBook book;
        StandInLedger(book);
        TSecurity *list = book->SecurityList();
        const int id = list->QuickAdd(QStringLiteral("甲"));
        book->ExecSql(QStringLiteral("DROP TABLE ObjeSecurity"));
        // Returns the error's text, or an empty string if the call didn't throw. An empty string
        // can't end with the expected text, so a missing exception fails the test as well.
        auto message = [](const std::function<void()> &call) {
            try {
                call();
            } catch (const EVtError &e) {
                return e.Message();
            }
            return QString();
        };
        // Only the end is compared. What stands before it depends on the underlying database
        // error.
        QVERIFY(message([&] { list->UpdateNameCode(id, QStringLiteral("乙"), QString(), QString(), QString()); })
                    .endsWith(QStringLiteral("\r单元名称：VtTranObject\r过程名称：TSecurity.UpdateNameCode\r")));
        QVERIFY(message([&] { list->ConvertCode(id, QStringLiteral("1")); })
                    .endsWith(QStringLiteral("\r单元名称：VtTranObject\r过程名称：TSecurity.ConvertCode\r")));
        QVERIFY(message([&] { list->Items(0)->Delete(); })
                    .endsWith(QStringLiteral("\r单元名称：VtTranObject\r过程名称：TSecurityItem.Delete\r")));
    }

    void fundAddLoadAndRename()
    {
        VtTestBook book;
        TOpenFund *list = book->OpenFundList();
        auto *fund = list->Add<TOpenFundItem>();
        fund->SetName(QStringLiteral("华夏成长"));
        fund->SetStandardCode(QStringLiteral("000001"));
        fund->SetSgRate(Amount("1.5"));
        fund->SetShRate(Amount("0.5"));
        fund->SetConductor(QStringLiteral("华夏基金"));
        fund->SetPrice(Amount("1.234"));
        fund->SetPriceDate(Day(2024, 1, 10));
        fund->Add();
        QCOMPARE(fund->ID(), 700000001);
        // Currency and object class were not set above; 人民币 and 股票型 are the item's starting
        // values. Both rates are stored as entered, 1.5 and 0.5.
        QCOMPARE(Rows(book, QStringLiteral("SELECT * FROM ObjeOpenFund")),
                 QStringList{QStringLiteral("700000001|华夏成长|000001|人民币|1.5|0.5|1.234|2024-01-10 00:00:00|股票型|华夏基金")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,PriceDate,Price,ObjeType FROM HistSecuPrice")),
                 QStringList{QStringLiteral("000001|2024-01-10 00:00:00|1.234|2")});

        // the price and its date come from the index row
        book->ExecSql(QStringLiteral("UPDATE ObjeList SET Price=2, PriceDate='2024-02-02 00:00:00' WHERE ObjeID=700000001"));
        book.Reopen();
        TOpenFundItem *loaded = book->OpenFundList()->Items(0);
        QCOMPARE(loaded->Price(), Money(2));
        QCOMPARE(loaded->PriceDate(), Day(2024, 2, 2));
        QCOMPARE(loaded->SgRate(), Amount("1.5"));
        QCOMPARE(loaded->Conductor(), QStringLiteral("华夏基金"));

        // The item loaded before the call is updated in place, so the checks below can go on using
        // it. The two amounts are SgRate and then ShRate.
        book->OpenFundList()->UpdateNameCode(700000001, QStringLiteral("华夏"), QStringLiteral("000002"), QStringLiteral("美元"),
                                             Money(1), Money(2), QStringLiteral("混合型"), QStringLiteral("某人"));
        QCOMPARE(loaded->ObjectClass(), QStringLiteral("混合型"));
        QCOMPARE(loaded->ShRate(), Money(2));
        QCOMPARE(Rows(book, QStringLiteral("SELECT OpenFundName,StandardCode,CurrName,SgRate,ShRate,ObjectClass,Conductor FROM ObjeOpenFund")),
                 QStringList{QStringLiteral("华夏|000002|美元|1|2|混合型|某人")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,StandardCode,CurrName FROM ObjeList WHERE ObjeType=2")),
                 QStringList{QStringLiteral("华夏|000002|美元")});
    }

    void fundImport()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        StandInHoldings(book);
        TOpenFund *list = book->OpenFundList();
        // Fixes the code, date, rates and class, so that the calls below differ only in name,
        // price, conductor and the held-only switch.
        auto import = [&](const char *name, const char *price, const char *conductor, bool onlyHold) {
            list->Import(QStringLiteral("161725"), QString::fromUtf8(name), QStringLiteral("人民币"), Amount(price), Day(2024, 1, 10),
                         Money(1), Money(0), QStringLiteral("LOF"), QString::fromUtf8(conductor), onlyHold);
        };
        import("白酒指数", "1.1", "招商", true); // nobody holds it
        // A held-only import doesn't create a fund the book lacks.
        QCOMPARE(list->Count(), 0);
        import("白酒指数", "1.1", "招商", false);
        QCOMPARE(list->Count(), 1);
        TOpenFundItem *fund = list->Items(0);
        QCOMPARE(fund->ObjectClass(), QStringLiteral("LOF"));
        QCOMPARE(fund->SgRate(), Money(1));

        // The fund is held in an account of type 21, the type that didn't count for securities
        // above. From here on the held-only imports get through.
        Hold(book, 121000001, 21, fund->ID());
        import("白酒指数", "1.1", "招商", true); // the same quote
        QVERIFY(alerts.Received().isEmpty());
        import("白酒指数", "1.1", "招商基金", true); // another manager: a rename only
        // A changed conductor alone is enough to update the fund, but with the price unchanged no
        // alert is raised.
        QCOMPARE(fund->Conductor(), QStringLiteral("招商基金"));
        QVERIFY(alerts.Received().isEmpty());
        import("白酒指数", "1.2", "招商基金", true);
        // The date is still 10 January, and only the price moved, from 1.1 to 1.2. A different
        // price for the same day is taken over and raises the single alert.
        QCOMPARE(fund->Price(), Amount("1.2"));
        QCOMPARE(alerts.Received().size(), 1);
        QCOMPARE(alerts.Received().first().AlertType, alOpenFund);
        QCOMPARE(list->Count(), 1);
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header; its generated code needs the full class definition before it.
VT_TEST_CLASS(TestSecurity)
#include "tst_security.moc"
