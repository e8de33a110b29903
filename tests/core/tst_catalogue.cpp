/*
 * Exercises the objects a book keeps, such as currencies, securities, funds and gold, through
 * their items and lists, with each test that needs a book making a fresh one. The tests change
 * something through an item, a list or the book, then compare the tables with what the objects in
 * memory answer. A stored price is checked in several places that must agree: the index table
 * ObjeList, the table of the kind, the price history, the item in its list and the alert sent out.
 * Later tests cover failures inside a transaction, the bulk price update over several kinds and a
 * change of the base currency.
 */
#include "VtCatalogueTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

using namespace cattest;

namespace {

// One object of a kind that takes typed prices, added through its list as the
// dialogs do: price 10 (a rate of 7 for the currency) dated 2024-01-10.
struct PricedObject
{
    // Read from the item after its Add, because for the kinds other than the currency the number
    // comes from a counter during that call.
    int id = 0;
    QString kindTable;
    QString historySql; // date|price rows of the object's history
    // Holds a bare pointer to the list it was made from, so it may be called only while that list
    // exists. A test that reopens the book has to make a new PricedObject.
    std::function<void(Money, TDateTime)> updatePrice;
    // Searches the list again at each call instead of keeping an item pointer, so a test sees what
    // the list holds after the update.
    std::function<TTranObjectItem *()> item;
    // The initial value is a placeholder: each branch of AddPricedObject replaces it with the
    // alert of its kind.
    TAlertType alertType = alPlan;
};

// Fills in everything a test needs to handle the kinds alike: where the price is stored, how to
// change it and which alert to expect. Any kind without a case of its own ends in the gold branch,
// so a new kind needs a case both in this switch and in the one inside the item function.
PricedObject AddPricedObject(VtTestBook &book, TObjeType kind)
{
    PricedObject o;
    const TDateTime date = Day(2024, 1, 10);
    switch (kind) {
    case otCurrency: {
        TCurrency *list = book->CurrencyList();
        auto *item = list->Add<TCurrencyItem>();
        // The currency gets its number by hand, the one InfoCurrency lists for 美元. The other kinds
        // leave it to Add, which draws it from their counter.
        item->SetID(50000002);
        item->SetName(QStringLiteral("美元"));
        item->SetStandardCode(QStringLiteral("USD"));
        item->SetPrice(Money(7));
        item->SetPriceDate(date);
        item->Add();
        o.kindTable = QStringLiteral("ObjeCurrency");
        o.historySql = QStringLiteral("SELECT PriceDate,Price FROM HistCurrPrice WHERE StandardCode='USD' ORDER BY PriceDate");
        // The number is copied into the closure when the closure is made. This has to stay after
        // Add, or the kinds that draw their number there would capture the one from before it.
        o.updatePrice = [list, id = item->ID()](Money p, TDateTime d) { list->UpdatePrice(id, p, d); };
        o.alertType = alCurrency;
        o.id = item->ID();
        break;
    }
    case otSecurity: {
        TSecurity *list = book->SecurityList();
        auto *item = list->Add<TSecurityItem>();
        item->SetName(QStringLiteral("浦发银行"));
        item->SetStandardCode(QStringLiteral("600000"));
        item->SetPrice(Money(10));
        item->SetPriceDate(date);
        item->Add();
        o.kindTable = QStringLiteral("ObjeSecurity");
        // Securities, funds and gold share HistSecuPrice, so the code alone does not single out an
        // object; ObjeType is needed as well. Currencies have their own table, HistCurrPrice.
        o.historySql = QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice WHERE StandardCode='600000' AND ObjeType=1 ORDER BY PriceDate");
        o.updatePrice = [list, id = item->ID()](Money p, TDateTime d) { list->UpdatePrice(id, p, d); };
        o.alertType = alSecurity;
        o.id = item->ID();
        break;
    }
    case otOpenFund: {
        TOpenFund *list = book->OpenFundList();
        auto *item = list->Add<TOpenFundItem>();
        item->SetName(QStringLiteral("华夏成长"));
        item->SetStandardCode(QStringLiteral("000001"));
        item->SetPrice(Money(10));
        item->SetPriceDate(date);
        item->Add();
        o.kindTable = QStringLiteral("ObjeOpenFund");
        o.historySql = QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice WHERE StandardCode='000001' AND ObjeType=2 ORDER BY PriceDate");
        o.updatePrice = [list, id = item->ID()](Money p, TDateTime d) { list->UpdatePrice(id, p, d); };
        o.alertType = alOpenFund;
        o.id = item->ID();
        break;
    }
    default: {
        TGold *list = book->GoldList();
        auto *item = list->Add<TGoldItem>();
        item->SetName(QStringLiteral("黄金T+D"));
        item->SetPrice(Money(10));
        item->SetPriceDate(date);
        item->Add();
        o.kindTable = QStringLiteral("ObjeGold");
        // The gold item is given no standard code, and its history rows are found under its name
        // in the StandardCode column.
        o.historySql = QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice WHERE StandardCode='黄金T+D' AND ObjeType=7 ORDER BY PriceDate");
        o.updatePrice = [list, id = item->ID()](Money p, TDateTime d) { list->UpdatePrice(id, p, d); };
        o.alertType = alGold;
        o.id = item->ID();
        break;
    }
    }
    // Takes the number by value because o is a local that is returned, but the book by reference,
    // so the book must outlive the PricedObject.
    o.item = [&book, kind, id = o.id]() -> TTranObjectItem * {
        switch (kind) {
        case otCurrency:
            return book->CurrencyList()->Items(book->CurrencyList()->FindIndex(id));
        case otSecurity:
            return book->SecurityList()->Items(book->SecurityList()->FindIndex(id));
        case otOpenFund:
            return book->OpenFundList()->Items(book->OpenFundList()->FindIndex(id));
        default:
            return book->GoldList()->Items(book->GoldList()->FindIndex(id));
        }
    };
    return o;
}

// A free item of each kind that draws its ID from a counter.
std::unique_ptr<TTranObjectItem> NewItem(TObjeType kind)
{
    // The items belong to no list, so Add is tested on its own. Currencies have no case here, and
    // asking for one would give a gold item.
    switch (kind) {
    case otSecurity:
        return std::make_unique<TSecurityItem>();
    case otOpenFund:
        return std::make_unique<TOpenFundItem>();
    case otBond:
        return std::make_unique<TBondItem>();
    case otOtherInve:
        return std::make_unique<TOtherInveItem>();
    case otBankFinance:
        return std::make_unique<TBankFinanceItem>();
    default:
        return std::make_unique<TGoldItem>();
    }
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data, so the two must be renamed together. Since the class is declared in a source
// file, the .moc include at the end has to follow it.
class TestTranObject : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each data row, also when the row fails. The
    // fixed time is static state, so without the reset it would carry over into tests that run
    // later in the same process.
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // A book nobody has touched must already agree with itself about its base currency: the
    // parameter, the currency list, the index and the rate history all hold it. Its rate is 1, so
    // converting 12.34 to the base gives 12.34 back.
    void freshBookHasRenminbiAsBase()
    {
        VtTestBook book;
        book->Code().LoadBaseCurr();
        QCOMPARE(book->Code().SC_BASECURR(), 50000001);
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT ParamFlag FROM ProgSystem WHERE ParamName='BASECURR'"))),
                 QStringLiteral("人民币"));
        TCurrency *currencies = book->CurrencyList();
        QVERIFY(currencies);
        QCOMPARE(currencies->Count(), 1);
        TCurrencyItem *rmb = currencies->Items(0);
        QCOMPARE(rmb->ID(), 50000001);
        QCOMPARE(rmb->Name(), QStringLiteral("人民币"));
        QCOMPARE(rmb->StandardCode(), QStringLiteral("CNY"));
        QCOMPARE(rmb->Price(), Money(1));
        QCOMPARE(currencies->ConvertToBase(50000001, Amount("12.34")), Amount("12.34"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,ObjeName,StandardCode,Price,CurrName FROM ObjeList")),
                 QStringList{QStringLiteral("0|人民币|CNY|1|人民币")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,Price FROM HistCurrPrice")), QStringList{QStringLiteral("CNY|1")});
    }

    void referenceCurrenciesStayBelowTheCounter()
    {
        VtTestBook book;
        QCOMPARE(Rows(book, QStringLiteral("SELECT CurrID,CurrName FROM InfoCurrency WHERE StandardCode IN ('CNY','USD','HKD','XXX') ORDER BY CurrID")),
                 QStringList({QStringLiteral("50000001|人民币"), QStringLiteral("50000002|美元"),
                              QStringLiteral("50000003|港币"), QStringLiteral("50000099|自定义")}));
        // The sum is where the counter for currencies stands in a new book. The highest reference
        // number must lie below it, otherwise a number drawn for a currency of the user's own
        // could be one already reserved in InfoCurrency.
        const int counterStart = Count(book, QStringLiteral("SELECT LowLimit+CurrentID FROM ProgCode WHERE ObjeName='TCURRENCY'"));
        QVERIFY(Count(book, QStringLiteral("SELECT Max(CurrID) FROM InfoCurrency")) < counterStart);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM InfoCurrency WHERE CurrID < 50000001")), 0);
        // The difference is 0 only if each row has a code and no two share one: a single duplicate
        // or a single NULL would make it -1.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(DISTINCT StandardCode) - Count(*) FROM InfoCurrency")), 0);
    }

    // A list is created at the first request for it, and later requests return the same pointer.
    // HasList asks without creating, which is why it has to be called before SecurityList.
    void listsComeFromTheGlobalObject()
    {
        VtTestBook book;
        QVERIFY(!book->HasList(TGlobalList::SecurityList));
        TSecurity *securities = book->SecurityList();
        QVERIFY(securities);
        QCOMPARE(book->SecurityList(), securities);
        QVERIFY(book->OpenFundList() && book->BondList() && book->OtherInveList() && book->GoldList()
                && book->BankFinanceList() && book->ObjeList());
        // The index table of a new book already has the row of 人民币, so a count of 0 shows that the
        // list does not read the table when it is created.
        QCOMPARE(book->ObjeList()->Count(), 0);

        // the loaded kinds read the book when they are created
        auto *item = securities->Add<TSecurityItem>();
        item->SetName(QStringLiteral("平安银行"));
        item->SetStandardCode(QStringLiteral("000001"));
        item->Add();
        // After reopening, the list is requested from the book again instead of through the
        // earlier pointer. Its one item can then only come from what Add stored.
        book.Reopen();
        QCOMPARE(book->SecurityList()->Count(), 1);
        QCOMPARE(book->SecurityList()->Items(0)->Name(), QStringLiteral("平安银行"));
        QCOMPARE(book->ObjeList()->Count(), 0); // the index is never loaded
    }

    void codeLookupsAreExact_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("id");
        // Two items share the code AB1, and the lookup has to return the first, at index 0 with
        // number 11. A miss is index -1 and number 0. Case and trailing blanks count, so neither
        // ab1 nor the code followed by a blank finds anything.
        QTest::newRow("exact, first of two") << "AB1" << 0 << 11;
        QTest::newRow("other code") << "XY" << 2 << 13;
        QTest::newRow("lower case") << "ab1" << -1 << 0;
        QTest::newRow("trailing blank") << "AB1 " << -1 << 0;
        QTest::newRow("empty") << "" << -1 << 0;
    }
    void codeLookupsAreExact()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QFETCH(int, id);
        VtTestBook book;
        // A list of the test's own, whose items are never stored. The loop gives them the numbers
        // 11, 12, 13 and the prices 20, 21, 22, so XY at index 2 has number 13 and price 22.
        // Unknown numbers yield an empty code and a zero price instead of an error.
        TSecurity list(book.Global());
        const QStringList codes{QStringLiteral("AB1"), QStringLiteral("AB1"), QStringLiteral("XY")};
        for (int i = 0; i < codes.size(); ++i) {
            auto *item = list.Add<TSecurityItem>();
            item->SetID(11 + i);
            item->SetStandardCode(codes[i]);
            item->SetPrice(Money(20 + i));
        }
        QCOMPARE(list.ItemIndexByStandardCode(code), index);
        QCOMPARE(list.GetIDByStandardCode(code), id);
        QCOMPARE(list.GetStandardCodeByID(12), QStringLiteral("AB1"));
        QCOMPARE(list.GetStandardCodeByID(99), QString());
        QCOMPARE(list.GetPriceByID(13), Money(22));
        QCOMPARE(list.GetPriceByID(99), Money());
    }

    void currencyOfAnObject()
    {
        VtTestBook book;
        book->CurrencyList()->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        TSecurity list(book.Global());
        auto *dollar = list.Add<TSecurityItem>();
        dollar->SetID(1);
        dollar->SetCurrName(QStringLiteral("美元"));
        auto *yen = list.Add<TSecurityItem>();
        yen->SetID(2);
        yen->SetCurrName(QStringLiteral("日元")); // not a currency of the book
        // The item holds just the name of its currency, which is looked up among the currencies of
        // the book. The result is 0 in two different cases: item 2 has a currency the book lacks,
        // and there is no item 3.
        QCOMPARE(list.GetCurrIDByID(1), 50000002);
        QCOMPARE(list.GetCurrIDByID(2), 0);
        QCOMPARE(list.GetCurrIDByID(3), 0);
    }

    void objectIndex_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("currency") << 50000001 << int(otCurrency) << "人民币";
        QTest::newRow("gold") << 600000001 << int(otGold) << "金条";
        QTest::newRow("no row") << 123456 << int(otNone) << "";
        QTest::newRow("zero") << 0 << int(otNone) << "";
        QTest::newRow("negative") << -5 << int(otNone) << "";
    }
    void objectIndex()
    {
        QFETCH(int, id);
        QFETCH(int, type);
        QFETCH(QString, name);
        VtTestBook book;
        // Added without a list and as the first gold of a new book, so it gets the first number of
        // the gold counter, the one the data row expects.
        TGoldItem gold;
        gold.SetName(QStringLiteral("金条"));
        gold.Add();
        QCOMPARE(gold.ID(), 600000001);
        TObjeList *index = book->ObjeList();
        QCOMPARE(int(index->GetObjectType(id)), type);
        QCOMPARE(index->GetObjectName(id), name);
    }

    void objectTypeOfZeroAsksNothing()
    {
        VtTestBook book;
        // With the table gone, any query on it fails. Zero and negative numbers must therefore be
        // answered before the database is asked, while 5 gets as far as the query and throws.
        book->ExecSql(QStringLiteral("DROP TABLE ObjeList"));
        QCOMPARE(book->ObjeList()->GetObjectType(0), otNone);
        QCOMPARE(book->ObjeList()->GetObjectType(-5), otNone);
        QVERIFY_THROWS_EXCEPTION(EVtError, book->ObjeList()->GetObjectType(5));
    }

    void assignCopiesEveryField()
    {
        // Replaces the time set by init with midnight, because the price date of a new item is
        // compared with the bare day at the end of the test.
        TDateTime::PinNow(TDateTime::Encode(2024, 3, 15));
        TSecurityItem source;
        source.SetID(800000007);
        source.SetName(QStringLiteral("招商银行"));
        source.SetStandardCode(QStringLiteral("600036"));
        source.SetPrice(Amount("35.12"));
        source.SetPriceDate(Day(2024, 2, 1));
        source.SetCurrName(QStringLiteral("港币"));
        source.SetComment(QStringLiteral("备注"));
        source.SetSecuType(QStringLiteral("香港H股"));
        TSecurity list;
        list.Add<TSecurityItem>();
        // Copies the values into the item already at index 0. The owner is not among the copied
        // fields: the source belongs to no list, and the copy must still name this one.
        list.SetItem(0, source);
        TSecurityItem *copy = list.Items(0);
        QCOMPARE(copy->VtCollection(), &list); // the target keeps its owner
        QCOMPARE(copy->ID(), 800000007);
        QCOMPARE(copy->Name(), QStringLiteral("招商银行"));
        QCOMPARE(copy->StandardCode(), QStringLiteral("600036"));
        QCOMPARE(copy->Price(), Amount("35.12"));
        QCOMPARE(copy->PriceDate(), Day(2024, 2, 1));
        QCOMPARE(copy->CurrName(), QStringLiteral("港币"));
        QCOMPARE(copy->Comment(), QStringLiteral("备注"));
        QCOMPARE(copy->SecuType(), QStringLiteral("香港H股"));
        QCOMPARE(copy->ObjeType(), otSecurity);

        // defaults of a new item
        TGoldItem fresh;
        QCOMPARE(fresh.Price(), Money(1));
        QCOMPARE(fresh.PriceDate(), TDateTime::Encode(2024, 3, 15));
        QCOMPARE(fresh.CurrName(), QStringLiteral("人民币"));
        QCOMPARE(fresh.ObjeType(), otGold);
    }

    // Object used or unused by a ledger line x price date older than, equal to
    // or newer than the newest history row (2024-01-10, price 10 / rate 7).
    void priceEntry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("used");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QStringList>("history");

        const TDateTime older = Day(2024, 1, 5);
        const TDateTime same = Day(2024, 1, 10);
        const TDateTime newer = Day(2024, 1, 20);
        // Two separate rules are crossed here. The current price moves when the date is the same
        // as or later than the stored one, whether or not the object is used. The history is
        // written only for a used object: an older or newer date adds a row, and the same day
        // overwrites the row, so 10 on 2024-01-10 becomes 12.5.
        for (int kind : {int(otCurrency), int(otSecurity), int(otOpenFund), int(otGold)}) {
            const QString first = kind == otCurrency ? QStringLiteral("2024-01-10 00:00:00|7")
                                                     : QStringLiteral("2024-01-10 00:00:00|10");
            const QByteArray k = VtEnumName(TObjeType(kind)).toLatin1();
            QTest::newRow(k + ", used, older") << kind << true << older << false
                                               << QStringList{QStringLiteral("2024-01-05 00:00:00|12.5"), first};
            QTest::newRow(k + ", used, same day") << kind << true << same << true
                                                  << QStringList{QStringLiteral("2024-01-10 00:00:00|12.5")};
            QTest::newRow(k + ", used, newer") << kind << true << newer << true
                                               << QStringList{first, QStringLiteral("2024-01-20 00:00:00|12.5")};
            QTest::newRow(k + ", unused, older") << kind << false << older << false << QStringList{first};
            QTest::newRow(k + ", unused, same day") << kind << false << same << true << QStringList{first};
            QTest::newRow(k + ", unused, newer") << kind << false << newer << true << QStringList{first};
        }
    }
    void priceEntry()
    {
        QFETCH(int, kind);
        QFETCH(bool, used);
        QFETCH(TDateTime, date);
        QFETCH(bool, moves);
        QFETCH(QStringList, history);
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        PricedObject o = AddPricedObject(book, TObjeType(kind));
        if (used) {
            // A currency is named in a ledger line by a different argument than the other objects.
            // Passed as an object, it would not be marked as used in the way this row needs.
            if (kind == otCurrency)
                UseInLedger(book, 0, o.id);
            else
                UseInLedger(book, o.id);
        }
        // Read before the update, since an older date must leave exactly this text in place. A
        // typed price of 12.5 dated 2024-01-05 leaves the security at 2024-01-10 and 10.
        const QString before = Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeList WHERE ObjeID=:A"),
                                    QVariantList{o.id}).join(QString());
        o.updatePrice(Amount("12.5"), date);

        const QString expected = moves ? date.ToSqlText() + QStringLiteral("|12.5") : before;
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeList WHERE ObjeID=:A AND ObjeType=:T"),
                      QVariantList{o.id, kind}),
                 QStringList{expected});
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ") + o.kindTable + QStringLiteral(" WHERE ObjeID=:A"),
                      QVariantList{o.id}),
                 QStringList{expected});
        QCOMPARE(Rows(book, o.historySql), history);
        TTranObjectItem *item = o.item();
        QCOMPARE(item->PriceDate().ToSqlText() + QStringLiteral("|") + item->Price().ToString(), expected);

        // One alert goes out in each of the cases, even for an unused object with an older date,
        // where nothing is stored. It carries the typed price and date, not the current ones of
        // the object.
        QCOMPARE(alerts.Received().size(), 1);
        const TAlertMsg &msg = alerts.Received().first();
        QCOMPARE(msg.AlertType, o.alertType);
        QCOMPARE(msg.ObjecID, o.id);
        QCOMPARE(msg.CurrID, 50000001); // every one of these is quoted in 人民币
        QCOMPARE(msg.Amount, Amount("12.5"));
        QCOMPARE(msg.TranDate, date);
    }

    void priceEntryForAnObjectNotInTheListDoesNothing()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        // An unknown number is passed over silently: no error, no history row and no alert.
        // 50000002 is a reference currency in InfoCurrency, but that does not make it a currency
        // of this book.
        book->SecurityList()->UpdatePrice(800000099, Money(3), Day(2024, 1, 1));
        book->OpenFundList()->UpdatePrice(700000099, Money(3), Day(2024, 1, 1));
        book->GoldList()->UpdatePrice(600000099, Money(3), Day(2024, 1, 1));
        book->CurrencyList()->UpdatePrice(50000002, Money(3), Day(2024, 1, 1));
        QVERIFY(alerts.Received().isEmpty());
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
    }

    void priceEntryFailureIsWrapped()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        PricedObject o = AddPricedObject(book, otSecurity);
        // Makes the price update fail partway. The caller owns the transaction, so the caller
        // rolls it back, and UpdatePrice only adds its unit and procedure name to the error.
        book->ExecSql(QStringLiteral("DROP TABLE ObjeSecurity"));
        int ticket = 0;
        book->BeginTrans(ticket);
        try {
            o.updatePrice(Money(11), Day(2024, 2, 1));
            QFAIL("no error");
        } catch (const EVtError &e) {
            book->RollBackTrans(ticket);
            QVERIFY(e.Message().contains(QStringLiteral("\r单元名称：VtSecurity\r过程名称：TSecurity.UpdatePrice")));
        }
        // nothing written, no alert, the item keeps its price
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:A"), QVariantList{o.id}),
                 QStringList{QStringLiteral("10")});
        // The roll-back restores the tables but not objects in memory. The item still has 10 only
        // because a failing update leaves it alone.
        QCOMPARE(o.item()->Price(), Money(10));
        QVERIFY(alerts.Received().isEmpty());
    }

    void failingAddKeepsTheID_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("nextId");
        QTest::addColumn<QString>("procedure");
        // The number in each row is the first one the counter of that kind gives out in a new
        // book. The test blocks exactly this number, so a changed counter start has to be changed
        // here too.
        QTest::newRow("security") << int(otSecurity) << 800000001 << "TSecurityItem.Add";
        QTest::newRow("fund") << int(otOpenFund) << 700000001 << "TOpenFundItem.Add";
        QTest::newRow("bond") << int(otBond) << 550000001 << "TBondItem.Add";
        QTest::newRow("other investment") << int(otOtherInve) << 450000001 << "TOtherInveItem.Add";
        QTest::newRow("bank product") << int(otBankFinance) << 500000001 << "TBankFinanceItem.Add";
        QTest::newRow("gold") << int(otGold) << 600000001 << "TGoldItem.Add";
    }
    void failingAddKeepsTheID()
    {
        QFETCH(int, kind);
        QFETCH(int, nextId);
        QFETCH(QString, procedure);
        VtTestBook book;
        // the index row of the ID the kind draws next is taken already
        book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID, ObjeType, ObjeName) VALUES (:A, 4, 'x')"),
                      QVariantList{nextId});
        auto item = NewItem(TObjeType(kind));
        // An arbitrary number that no counter here would give. Add draws a number of its own, and
        // seeing 77 again after the failure shows that the item was put back as it was.
        item->SetID(77);
        item->SetName(QStringLiteral("新对象"));
        int ticket = 0;
        book->BeginTrans(ticket);
        try {
            item->Add();
            QFAIL("no error");
        } catch (const EVtError &e) {
            book->RollBackTrans(ticket);
            QVERIFY(e.Message().contains(QStringLiteral("\r单元名称：VtTranObject\r过程名称：") + procedure));
        }
        QCOMPARE(item->ID(), 77);
        // the caller's roll-back takes back the rows and the counter
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
        // Asks for a number once more: a counter left advanced by the failed Add would give a
        // later one.
        QCOMPARE(item->NextID(), nextId);
    }

    void holderPricesAreDispatchedByKind()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        PricedObject security = AddPricedObject(book, otSecurity);
        PricedObject fund = AddPricedObject(book, otOpenFund);
        PricedObject gold = AddPricedObject(book, otGold);
        PricedObject dollar = AddPricedObject(book, otCurrency);

        auto holder = [](int id, TObjeType type, const char *name, const char *price, bool geted) {
            THolder h;
            h.ObjeID = id;
            h.ObjeType = int(type);
            h.ObjeName = QString::fromUtf8(name);
            h.Price = Amount(price);
            // Later than the 2024-01-10 of AddPricedObject, so a price that is passed on becomes
            // the current one. With an older date the price would stay, and the checks could not
            // tell a stored holder from a skipped one.
            h.PriceDate = Day(2024, 2, 1);
            h.IsGeted = geted;
            return h;
        };
        QList<THolder> holders{
            holder(security.id, otSecurity, "浦发银行", "11", true),
            holder(fund.id, otOpenFund, "华夏成长", "0", true),        // no price: skipped
            holder(dollar.id, otCurrency, "美元", "7.1", false),       // not fetched: skipped
            holder(gold.id, otGold, "黄金T+D", "450.5", true),
            holder(550000001, otBond, "国债", "101", true),             // nothing written: not counted
            holder(50000001, otCurrency, "人民币", "2", true),          // the base is never re-rated: not counted
        };
        QStringList progress;
        book->OnUpateHolderPrice = [&](TGlobalObject *sender, const QString &name, Money price, int position, int total) {
            QCOMPARE(sender, book.Global());
            progress << QStringLiteral("%1 %2 %3/%4").arg(name, price.ToString()).arg(position).arg(total);
        };
        // Only the security and the gold are counted. The position in the progress call counts
        // written prices, not places in the list: the gold is fourth of the six holders but
        // reported as 2. IsUpdated is set in the caller's own list, for the same two.
        QCOMPARE(book->UpdateHolderPrice(holders), 2);
        QCOMPARE(progress, QStringList({QStringLiteral("浦发银行 11 1/5"), QStringLiteral("黄金T+D 450.5 2/5")}));
        QList<bool> updated;
        for (const THolder &h : holders)
            updated << h.IsUpdated;
        QCOMPARE(updated, QList<bool>({true, false, false, true, false, false}));

        QCOMPARE(book->SecurityList()->GetPriceByID(security.id), Money(11));
        QCOMPARE(book->OpenFundList()->GetPriceByID(fund.id), Money(10));
        QCOMPARE(book->GoldList()->GetPriceByID(gold.id), Amount("450.5"));
        QCOMPARE(book->CurrencyList()->GetPriceByID(dollar.id), Money(7));
        QCOMPARE(book->CurrencyList()->GetPriceByID(50000001), Money(1));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,Price FROM ObjeList WHERE ObjeType IN (1,2,7) ORDER BY ObjeType")),
                 QStringList({QStringLiteral("1|11"), QStringLiteral("2|10"), QStringLiteral("7|450.5")}));
        QCOMPARE(alerts.Received().size(), 2);
    }

    void holderFailureKeepsWhatWasWritten()
    {
        VtTestBook book;
        StandInLedger(book);
        PricedObject security = AddPricedObject(book, otSecurity);
        PricedObject gold = AddPricedObject(book, otGold);
        book->ExecSql(QStringLiteral("DROP TABLE ObjeGold")); // the gold's price cannot be written
        QList<THolder> holders(2);
        holders[0].ObjeID = security.id;
        holders[0].ObjeType = int(otSecurity);
        holders[1].ObjeID = gold.id;
        holders[1].ObjeType = int(otGold);
        holders[1].ObjeName = QStringLiteral("黄金T+D");
        for (THolder &h : holders) {
            h.IsGeted = true;
            h.Price = Money(20);
            h.PriceDate = Day(2024, 2, 1);
        }
        try {
            book->UpdateHolderPrice(holders);
            QFAIL("no error");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TGold.UpdatePrice")));
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TGlobalObject.UpdateHolderPrice\r黄金T+D")));
        }
        // The test opened no transaction, so none may be left open after the error. The first
        // holder keeps its price, which means that one holder's failure does not take back those
        // before it; IsUpdated tells the caller how far the update came.
        QVERIFY(!book->InTrans());
        QVERIFY(holders[0].IsUpdated);
        QVERIFY(!holders[1].IsUpdated);
        // the security's price stays written; the gold's index row is not half-written
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,Price FROM ObjeList WHERE ObjeType IN (1,7) ORDER BY ObjeType")),
                 QStringList({QStringLiteral("1|20"), QStringLiteral("7|10")}));
    }

    void baseCurrencyChangeTakesNameAndCodeFromTheList()
    {
        VtTestBook book;
        StandInLedger(book);
        TCurrency *currencies = book->CurrencyList();
        currencies->Import(QStringLiteral("USD"), QString(), Amount("7.1"), Day(2024, 1, 2));
        // Makes the currency a used one, so that the next price is also written to its history.
        // The check for two history rows further down depends on this.
        UseInLedger(book, 0, 50000002);
        currencies->UpdatePrice(50000002, Amount("7.2"), Day(2024, 1, 3));
        // the list's own name is what the parameter takes, not the table's
        book->ExecSql(QStringLiteral("UPDATE ObjeCurrency SET ChineseName='x', StandardCode='y' WHERE ObjeID=50000002"));

        // An unknown currency is ignored without an error, and the base stays what it was.
        book->Code().ChangeBaseCurr(50000004); // not a currency of the book
        QCOMPARE(book->Code().SC_BASECURR(), 50000001);

        book->Code().ChangeBaseCurr(50000002);
        QCOMPARE(book->Code().SC_BASECURR(), 50000002);
        QCOMPARE(Rows(book, QStringLiteral("SELECT ParamValue,ParamFlag FROM ProgSystem WHERE ParamName='BASECURR'")),
                 QStringList{QStringLiteral("50000002|美元")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM ObjeCurrency WHERE ObjeID=50000002")), QStringList{QStringLiteral("1")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=50000002")), QStringList{QStringLiteral("1")});
        // Both earlier rates, 7.1 and 7.2, become 1, since the new base is worth 1 of itself on
        // each date. The rows are found under USD although the table now says y, so the code too
        // is taken from the list.
        QCOMPARE(Rows(book, QStringLiteral("SELECT Price FROM HistCurrPrice WHERE StandardCode='USD'")),
                 QStringList({QStringLiteral("1"), QStringLiteral("1")}));
        QCOMPARE(currencies->GetPriceByID(50000002), Money(1));
        // the old base is worth 1 / 7.2 of the new one
        QCOMPARE(currencies->GetPriceByID(50000001).ToString(), QStringLiteral("0.1389"));
    }
};

VT_TEST_CLASS(TestTranObject)
#include "tst_catalogue.moc"
