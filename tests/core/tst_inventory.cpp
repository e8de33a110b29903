/*
 * Exercises inventory items and the list that totals them, against a book created inside each
 * test. Items are filled through setters, written with their own Add, then read back by ID into
 * separate objects, so the values compared have passed through the database. The balance test
 * stores a dollar rate first and lets the list convert and sum the items. The clock is pinned
 * around each test because new items take today's date as a default.
 */
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtTranObjectInventory.h"

namespace {

// The base currency counts in balances with no setup here, while the dollar needs the rows written
// by AddDollar. roundTrip uses kUSD without them, as it checks just that the number is stored.
constexpr int kCNY = 50000001;
constexpr int kUSD = 50000002;

// Writes the dollar to the object list and to the currency table with the same ID, date and rate,
// so the two agree. The rate must be text that Money::Parse accepts, since the result is
// dereferenced directly.
void AddDollar(VtTestBook &book, const QString &rate)
{
    book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName)"
                                 " VALUES (:id,0,'美元','USD','2024-03-01 00:00:00',:p,'美元')"),
                  QVariantList{kUSD, QVariant::fromValue(*Money::Parse(rate))});
    book->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price,PriceDate)"
                                 " VALUES (:id,'美元','USD',:p,'2024-03-01 00:00:00')"),
                  QVariantList{kUSD, QVariant::fromValue(*Money::Parse(rate))});
}

// Two different Adds are at work: the list's Add creates the item, and the item's own Add stores
// it. The properties have to be set between the two, or the stored row would lack them.
TInventoryItem *AddItem(TInventory &list, const QString &name, int currId, const QString &value, bool counted)
{
    auto *item = list.Add<TInventoryItem>();
    item->SetName(name);
    item->SetCurrID(currId);
    item->SetCurrentValue(*Money::Parse(value));
    item->SetAsAssetDebt(counted);
    item->Add();
    return item;
}

} // namespace

// Qt Test runs each private slot as a test, and runs a slot with a matching _data function once
// per data row. init and cleanup surround each of those runs.
class TestInventory : public QObject
{
    Q_OBJECT
private slots:
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // An item made outside a list still starts with the base currency and counts as an asset. Both
    // dates start at today, unlike the empty dates left by loading an ID that does not exist.
    void newItemDefaults()
    {
        VtTestBook book;
        TInventoryItem item;
        QCOMPARE(item.PurchaseDate(), TDateTime::Today());
        QCOMPARE(item.WarrantyExpire(), TDateTime::Today());
        QCOMPARE(item.CurrID(), book->Code().SC_BASECURR());
        QVERIFY(item.AsAssetDebt());
        QCOMPARE(item.ObjeType(), otInventory);
        QCOMPARE(item.TranRecordID(), 0);
        QCOMPARE(item.Quantity(), Money());
        QCOMPARE(item.CurrentValue(), Money());
        QCOMPARE(item.TypeID(), 0);
        QVERIFY(item.Comment().isEmpty());
    }

    // A row is put in the table before the list is first asked for, yet the count is 0: creating
    // the list does not load stored items. The second call must return the same object, so
    // pointers to the list stay usable.
    void listIsCreatedEmpty()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryID,InventoryName) VALUES (400000001,'冰箱')"));
        TInventory *list = book->InventoryList();
        QVERIFY(list);
        QCOMPARE(list->Count(), 0);
        QCOMPARE(book->InventoryList(), list);
    }

    void roundTrip()
    {
        VtTestBook book;
        TInventory *list = book->InventoryList();
        auto *item = list->Add<TInventoryItem>();
        item->SetName(QStringLiteral("冰箱"));
        item->SetTypeID(3);
        item->SetTypeID0(1);
        item->SetTypeID1(3);
        item->SetTypeName(QStringLiteral("电器"));
        item->SetQuantity(Money(2));
        item->SetQuantityUnit(QStringLiteral("台"));
        // No dollar row exists in this book, so storing an item does not depend on its currency
        // being known.
        item->SetCurrID(kUSD);
        item->SetPurchaseCost(*Money::Parse(QStringLiteral("3999.5")));
        item->SetCurrentValue(Money(3000));
        item->SetReplaceValue(Money(4500));
        item->SetPurchaseAt(QStringLiteral("某某电器城"));
        item->SetPurchaseDate(TDateTime::Encode(2023, 6, 18));
        item->SetMakeModel(QStringLiteral("XYZ-500"));
        item->SetSerialNumber(QStringLiteral("SN123"));
        item->SetWarrantyExpire(TDateTime::Encode(2026, 6, 17));
        item->SetWarrantyAt(QStringLiteral("厂家"));
        item->SetWarrantyDetails(QStringLiteral("整机三年"));
        item->SetServicePhone(QStringLiteral("400-000-0000"));
        item->SetServiceWebsite(QStringLiteral("https://example.com"));
        item->SetInsure(QStringLiteral("无"));
        item->SetLocation(QStringLiteral("厨房"));
        item->SetPhotoLocation(QStringLiteral("fridge.jpg"));
        item->SetAsAssetDebt(false);
        item->SetComment(QStringLiteral("备注"));
        item->SetTranRecordID(77);
        item->Add();
        QCOMPARE(item->ID(), 400000001); // the counter TINVENTORY

        TInventoryItem back;
        // Set before the load so that the check below can tell a name left alone from one that was
        // cleared.
        back.SetTypeName(QStringLiteral("保留"));
        back.AssignFromDB(item->ID());
        QCOMPARE(back.ID(), item->ID());
        QCOMPARE(back.Name(), item->Name());
        QCOMPARE(back.TypeID(), 3);
        QCOMPARE(back.TypeID0(), 1);
        QCOMPARE(back.TypeID1(), 3);
        QCOMPARE(back.TypeName(), QStringLiteral("保留")); // not stored
        QCOMPARE(back.Quantity(), Money(2));
        QCOMPARE(back.QuantityUnit(), item->QuantityUnit());
        QCOMPARE(back.CurrID(), kUSD);
        QCOMPARE(back.PurchaseCost(), item->PurchaseCost());
        QCOMPARE(back.CurrentValue(), item->CurrentValue());
        QCOMPARE(back.ReplaceValue(), item->ReplaceValue());
        QCOMPARE(back.PurchaseAt(), item->PurchaseAt());
        QCOMPARE(back.PurchaseDate(), item->PurchaseDate());
        QCOMPARE(back.MakeModel(), item->MakeModel());
        QCOMPARE(back.SerialNumber(), item->SerialNumber());
        QCOMPARE(back.WarrantyExpire(), item->WarrantyExpire());
        QCOMPARE(back.WarrantyAt(), item->WarrantyAt());
        QCOMPARE(back.WarrantyDetails(), item->WarrantyDetails());
        QCOMPARE(back.ServicePhone(), item->ServicePhone());
        QCOMPARE(back.ServiceWebsite(), item->ServiceWebsite());
        QCOMPARE(back.Insure(), item->Insure());
        QCOMPARE(back.Location(), item->Location());
        QCOMPARE(back.PhotoLocation(), item->PhotoLocation());
        QVERIFY(!back.AsAssetDebt());
        QCOMPARE(back.Comment(), item->Comment());
        QCOMPARE(back.TranRecordID(), 77);

        // Assign copies every property
        TInventoryItem copy;
        // Unlike a load from the database, Assign also carries the type name, so the copy ends up
        // with the text preset on back.
        copy.Assign(back);
        QCOMPARE(copy.ID(), back.ID());
        QCOMPARE(copy.SerialNumber(), back.SerialNumber());
        QCOMPARE(copy.WarrantyExpire(), back.WarrantyExpire());
        QCOMPARE(copy.TypeName(), back.TypeName());
        QCOMPARE(copy.TranRecordID(), 77);

        // Update rewrites, Delete removes
        back.SetLocation(QStringLiteral("客厅"));
        // Goes from 77 back to 0 to show that Update writes a zero instead of skipping it.
        back.SetTranRecordID(0);
        back.Update();
        TInventoryItem again;
        again.AssignFromDB(back.ID());
        QCOMPARE(again.Location(), QStringLiteral("客厅"));
        QCOMPARE(again.TranRecordID(), 0);
        // The delete is made through a third object that merely loaded the row, so it works from
        // the ID and not from the object that added it.
        again.Delete();
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT Count(*) FROM ObjeInventory"))), 0);
    }

    // Loading an unknown ID does not throw. It overwrites the old ID and name with empty values,
    // and these differ from the defaults of a new item: currency 0, not counted, empty dates. The
    // type name survives because it is not a stored column.
    void missingItemLoadsEmpty()
    {
        VtTestBook book;
        TInventoryItem item;
        item.SetName(QStringLiteral("旧名"));
        item.SetID(5);
        item.SetTypeName(QStringLiteral("电器"));
        item.AssignFromDB(400000099);
        QCOMPARE(item.ID(), 0);
        QVERIFY(item.Name().isEmpty());
        QCOMPARE(item.CurrID(), 0);
        QVERIFY(!item.AsAssetDebt());
        QCOMPARE(item.PurchaseDate(), EmptyDate());
        QCOMPARE(item.WarrantyExpire(), EmptyDate());
        QCOMPARE(item.TypeName(), QStringLiteral("电器"));
        QCOMPARE(item.ObjeType(), otInventory);
    }

    // With the table gone the insert must fail. The item then has to return to ID 0 and the
    // counter to 0, so a failed add neither looks stored nor uses up a number.
    void failedAddTakesTheNumberBack()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE ObjeInventory"));
        TInventoryItem item;
        item.SetName(QStringLiteral("电视"));
        try {
            item.Add();
            QFAIL("added");
        } catch (const EVtError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("单元名称：VtInventory")));
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TInventoryItem.Add")));
        }
        QCOMPARE(item.ID(), 0);
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT CurrentID FROM ProgCode WHERE ObjeName='TINVENTORY'"))), 0);
    }

    void balance_data()
    {
        QTest::addColumn<QStringList>("items"); // currency/value/counted
        QTest::addColumn<QString>("balance");

        // Amounts convert at the 7.1 set in the test: 1000 + 100 * 7.1 = 1710. With the first item
        // not counted, 710 remains. An unknown currency adds nothing, so 500 of XXX leaves the
        // total at 1000.
        QTest::newRow("empty inventory") << QStringList() << "0";
        QTest::newRow("base currency") << QStringList({"CNY/1000/1", "CNY/250.5/1"}) << "1250.5";
        QTest::newRow("foreign currency at its rate") << QStringList({"CNY/1000/1", "USD/100/1"}) << "1710";
        QTest::newRow("items not in net worth") << QStringList({"CNY/1000/0", "USD/100/1"}) << "710";
        QTest::newRow("currency not in the object list") << QStringList({"CNY/1000/1", "XXX/500/1"}) << "1000";
    }
    void balance()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, balance);
        VtTestBook book;
        AddDollar(book, QStringLiteral("7.1"));
        TInventory *list = book->InventoryList();
        for (const QString &entry : items) {
            const QStringList p = entry.split(QLatin1Char('/'));
            // Any code other than CNY or USD becomes 59999999, an ID with no row in this book.
            const int currId = p[0] == QLatin1String("CNY") ? kCNY : p[0] == QLatin1String("USD") ? kUSD : 59999999;
            AddItem(*list, entry, currId, p[1], p[2] == QLatin1String("1"));
        }
        QCOMPARE(list->Balance(), *Money::Parse(balance));
    }

    // Type 0 has a fixed name, while an unknown type gives an empty string and no error. The row
    // inserted later is found through the same list, so names added after its creation are seen.
    // In a fresh book the next type ID is 1.
    void classNames()
    {
        VtTestBook book;
        TInventory *list = book->InventoryList();
        QCOMPARE(list->GetTypeName(0), QStringLiteral("未分类"));
        QCOMPARE(list->GetTypeName(3), QString());
        book->ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES (:a,0,'家用电器')"),
                      QVariantList{book->Code().TypeInventoryNextID()});
        QCOMPARE(list->GetTypeName(1), QStringLiteral("家用电器"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
VT_TEST_CLASS(TestInventory)
#include "tst_inventory.moc"
