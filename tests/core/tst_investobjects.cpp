/*
 * Checks that bonds, other investments, bank products and gold keep their own table, the shared
 * index ObjeList and the price history HistSecuPrice in the intended state. Tests add an item
 * through one of the book's lists, change or delete it, and compare the stored rows as text with
 * columns joined by bars. Some reopen the book to see what a fresh load restores. The kinds treat
 * history differently on update: a bond moves its row, other investments and gold write by date,
 * and a bank product leaves the existing row alone.
 */
#include "VtCatalogueTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"

using namespace cattest;

// In the SQL below, ObjeType is 3 for bonds, 5 for other investments, 6 for bank products and 7
// for gold. History rows carry a StandardCode and an ObjeType but no object ID. The code is the ID
// written as text for the first three kinds and the name for gold, which is why renaming matters
// for gold alone.
class TestInvestObjects : public QObject
{
    Q_OBJECT
private slots:
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // The end date is one year after today, at midnight even when the clock stands at 9:30. From
    // 2024-02-29 the same day does not exist a year later, so the date falls back to 2025-02-28.
    void newBondWithDefaults_data()
    {
        QTest::addColumn<TDateTime>("today");
        QTest::addColumn<QString>("endDate");
        QTest::newRow("ordinary day") << TDateTime::Encode(2024, 3, 15, 9, 30) << "2025-03-15 00:00:00";
        QTest::newRow("leap day") << TDateTime::Encode(2024, 2, 29) << "2025-02-28 00:00:00";
    }
    void newBondWithDefaults()
    {
        QFETCH(TDateTime, today);
        QFETCH(QString, endDate);
        // Replaces the time pinned by init. It has to come before the bond is created, because the
        // publication and end dates are taken from the clock at that point.
        TDateTime::PinNow(today);
        VtTestBook book;
        TBond *list = book->BondList();
        auto *bond = list->Add<TBondItem>();
        QCOMPARE(bond->ParValue(), Money(100));
        QCOMPARE(bond->BondTerm(), 1);
        QCOMPARE(bond->TermUnit(), QStringLiteral("年"));
        QCOMPARE(bond->BondType(), QStringLiteral("政府债券"));
        QCOMPARE(bond->PayType(), QStringLiteral("付息式"));
        QCOMPARE(bond->PayWay(), QStringLiteral("一次性"));
        QCOMPARE(bond->CurrID(), 50000001);
        QCOMPARE(bond->PubDate(), TDateTime::Today());
        QCOMPARE(bond->EndDate().ToSqlText(), endDate);
        QCOMPARE(bond->AnnualRate(), Money());
        QVERIFY(!bond->TaxFree());
        QCOMPARE(bond->ObjeType(), otBond);

        bond->SetName(QStringLiteral("24国债01"));
        bond->Add();
        QCOMPARE(bond->ID(), 550000001);
        // The test never sets this name; it matches the default currency ID 50000001.
        QCOMPARE(bond->CurrName(), QStringLiteral("人民币"));
        const QString day = TDateTime::Today().ToSqlText();
        // A new bond is priced at its par value, 100, on its publication date. The index row and
        // the first history row must agree on both.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,ObjeName,StandardCode,PriceDate,Price,CurrName FROM ObjeList WHERE ObjeID=550000001")),
                 QStringList{QStringLiteral("3|24国债01|550000001|") + day + QStringLiteral("|100|人民币")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,PriceDate,Price,ObjeType FROM HistSecuPrice")),
                 QStringList{QStringLiteral("550000001|") + day + QStringLiteral("|100|3")});
        // Selecting every column ties this check to the number and order of columns in ObjeBond,
        // so a change to that table has to be matched here. Adjacent bars are empty columns.
        QCOMPARE(Rows(book, QStringLiteral("SELECT * FROM ObjeBond")),
                 QStringList{QStringLiteral("550000001|24国债01|政府债券|50000001||") + day + QStringLiteral("|1|年|") + endDate
                             + QStringLiteral("|0|一次性|付息式|||||100|0|")});
    }

    // A bond has a single price row, made from its par value and publication date. Changing either
    // and calling Update must replace that row, not add a second one.
    void bondUpdateMovesItsPriceRows()
    {
        VtTestBook book;
        TCurrency *currencies = book->CurrencyList();
        // Gives the dollar the ID 50000002 that the bond switches to below, so its name can be
        // found.
        currencies->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        TBond *list = book->BondList();
        auto *bond = list->Add<TBondItem>();
        bond->SetName(QStringLiteral("美元债"));
        bond->Add();
        bond->SetCurrID(50000002);
        bond->SetParValue(Amount("98.5"));
        bond->SetPubDate(Day(2024, 1, 8));
        bond->SetAnnualRate(Amount("3.25"));
        bond->SetPayWay(QStringLiteral("每年"));
        bond->SetPayMonth1(QStringLiteral("6"));
        bond->SetPayDay1(QStringLiteral("30"));
        bond->SetTaxFree(true);
        bond->SetComment(QStringLiteral("债券备注"));
        bond->Update();
        // Just the currency ID was set, so the name has been refreshed from it by now.
        QCOMPARE(bond->CurrName(), QStringLiteral("美元"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,StandardCode,PriceDate,Price,CurrName FROM ObjeList WHERE ObjeID=550000001")),
                 QStringList{QStringLiteral("美元债|550000001|2024-01-08 00:00:00|98.5|美元")});
        // The row written by Add, 100 on the pinned day, is gone; one row with the new date and
        // par value is left.
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice WHERE StandardCode='550000001' AND ObjeType=3")),
                 QStringList{QStringLiteral("2024-01-08 00:00:00|98.5")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT CurrID,PubDate,AnnualRate,PayWay,PayMonth1,PayDay1,ParValue,TaxFree,Comment FROM ObjeBond")),
                 QStringList{QStringLiteral("50000002|2024-01-08 00:00:00|3.25|每年|6|30|98.5|1|债券备注")});

        // The lists are fetched again after reopening, and the pointers obtained earlier are not
        // used from here on.
        book.Reopen();
        TBond *loaded = book->BondList();
        TBondItem *item = loaded->Items(0);
        QCOMPARE(item->Price(), Amount("98.5")); // price and date from the index row
        QCOMPARE(item->PriceDate(), Day(2024, 1, 8));
        QCOMPARE(item->CurrName(), QStringLiteral("美元"));
        // The index row holds the code 550000001, but a loaded bond leaves the property empty.
        // Code that needs the history key of a bond must therefore use its ID.
        QVERIFY(item->StandardCode().isEmpty());
        QVERIFY(item->TaxFree());
        QCOMPARE(item->Comment(), QStringLiteral("债券备注"));
        // The qualified call bypasses the bond's own Comment and reads the base class's, which
        // stays empty: the two are separate values.
        QVERIFY(item->TTranObjectItem::Comment().isEmpty());
        QCOMPARE(loaded->GetCurrIDByID(550000001), 50000002);
        // An ID that is not in the list gives 0 and not an error.
        QCOMPARE(loaded->GetCurrIDByID(550000009), 0);

        // Deleting the bond has to clear its own row, its index row and its price history.
        item->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeBond")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList WHERE ObjeType=3")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
    }

    // Here the price and its date are set by the caller, and history holds one price per date: a
    // new date adds a row, a date already present has its price replaced. Neither Add nor Update
    // changes the item's currency name when the currency ID differs.
    void otherInvestmentKeepsOneRowPerPriceDate()
    {
        VtTestBook book;
        book->CurrencyList()->Import(QStringLiteral("USD"), QString(), Money(7), Day(2024, 1, 1));
        TOtherInve *list = book->OtherInveList();
        auto *item = list->Add<TOtherInveItem>();
        QCOMPARE(item->QuantityUnit(), QStringLiteral("个"));
        QCOMPARE(item->ObjeClass(), QStringLiteral("其它"));
        QCOMPARE(item->CurrID(), 50000001);
        // With no maturity given, the date starts at the largest one and not at the empty date.
        QCOMPARE(item->OtherInveMature(), MaxDate());
        item->SetName(QStringLiteral("字画"));
        item->SetCurrID(50000002);
        item->SetPrice(Money(5000));
        item->SetPriceDate(Day(2024, 1, 1));
        item->Add();
        QCOMPARE(item->ID(), 450000001);
        QCOMPARE(item->CurrName(), QStringLiteral("人民币")); // the item's own name is not touched
        // The index row gets its currency name from the ID, so it says dollar while the item
        // itself still holds the old name.
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,StandardCode,Price,CurrName FROM ObjeList WHERE ObjeID=450000001")),
                 QStringList{QStringLiteral("5|450000001|5000|美元")});

        const QString history = QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice WHERE StandardCode='450000001' AND ObjeType=5 ORDER BY PriceDate");
        item->SetPrice(Money(5200));
        item->SetPriceDate(Day(2024, 2, 1));
        item->Update();
        QCOMPARE(Rows(book, history), QStringList({QStringLiteral("2024-01-01 00:00:00|5000"), QStringLiteral("2024-02-01 00:00:00|5200")}));
        item->SetPrice(Money(5300));
        item->Update(); // the same day again: that day's price is replaced
        QCOMPARE(Rows(book, history), QStringList({QStringLiteral("2024-01-01 00:00:00|5000"), QStringLiteral("2024-02-01 00:00:00|5300")}));
        // an older date is recorded and becomes current all the same
        item->SetPrice(Money(4900));
        item->SetPriceDate(Day(2023, 12, 1));
        item->Update();
        // Three dates are now on record: 1 January, 1 February and 1 December of the year before.
        QCOMPARE(Rows(book, history).size(), 3);
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeList WHERE ObjeID=450000001")),
                 QStringList{QStringLiteral("2023-12-01 00:00:00|4900")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeOtherInve")),
                 QStringList{QStringLiteral("2023-12-01 00:00:00|4900")});

        book.Reopen();
        TOtherInve *loaded = book->OtherInveList();
        QCOMPARE(loaded->Items(0)->CurrID(), 50000002);
        // The mismatch survives reopening: the ID says dollar and the name does not. Decide the
        // currency by ID, as GetCurrIDByID does.
        QCOMPARE(loaded->Items(0)->CurrName(), QStringLiteral("人民币"));
        QCOMPARE(loaded->GetCurrIDByID(450000001), 50000002);
        QCOMPARE(loaded->Items(0)->Price(), Money(4900));

        // the index row goes whatever kind it carries
        book->ExecSql(QStringLiteral("UPDATE ObjeList SET ObjeType=4 WHERE ObjeID=450000001"));
        loaded->Items(0)->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList WHERE ObjeID=450000001")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeOtherInve")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
    }

    // A bank product is kept at price 1 whatever price is set on it, and its begin date serves as
    // the price date when it is added.
    void bankProductIsPricedAtOne()
    {
        VtTestBook book;
        TBankFinance *list = book->BankFinanceList();
        auto *product = list->Add<TBankFinanceItem>();
        QCOMPARE(product->BeginDate(), EmptyDate());
        QCOMPARE(product->EndDate(), EmptyDate());
        QCOMPARE(product->AdminTerm(), 1);
        QCOMPARE(product->AdminTermUnit(), 0);
        product->SetName(QStringLiteral("稳健理财1号"));
        product->SetCompany(QStringLiteral("某银行"));
        product->SetBeginDate(Day(2024, 1, 5));
        product->SetEndDate(Day(2024, 7, 5));
        product->SetAdminTerm(6);
        product->SetAdminTermUnit(1);
        product->SetMarginRate(Amount("4.5"));
        // The 9 must show up neither in the index nor in the history, where the checks below
        // expect 1.
        product->SetPrice(Money(9)); // not what the book keeps
        product->SetComment(QStringLiteral("保本"));
        product->Add();
        QCOMPARE(product->ID(), 500000001);
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeType,StandardCode,PriceDate,Price,CurrName FROM ObjeList WHERE ObjeID=500000001")),
                 QStringList{QStringLiteral("6|500000001|2024-01-05 00:00:00|1|人民币")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,PriceDate,Price,ObjeType FROM HistSecuPrice")),
                 QStringList{QStringLiteral("500000001|2024-01-05 00:00:00|1|6")});

        // Moving the begin date moves the price date in the index, but the history row keeps the
        // date it was added with, 5 January.
        product->SetBeginDate(Day(2024, 2, 1));
        product->SetMarginRate(Amount("5"));
        product->Update();
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate,Price FROM ObjeList WHERE ObjeID=500000001")),
                 QStringList{QStringLiteral("2024-02-01 00:00:00|1")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT PriceDate FROM HistSecuPrice")), QStringList{QStringLiteral("2024-01-05 00:00:00")});

        book.Reopen();
        TBankFinance *loaded = book->BankFinanceList();
        TBankFinanceItem *item = loaded->Items(0);
        QCOMPARE(item->Price(), Money(1));
        // A loaded product reports today as its price date, although the index row says 1
        // February.
        QCOMPARE(item->PriceDate(), TDateTime::Today());
        QCOMPARE(item->CurrName(), QStringLiteral("人民币"));
        QCOMPARE(item->MarginRate(), Money(5));
        QCOMPARE(item->AdminTermUnit(), 1);
        QCOMPARE(item->Comment(), QStringLiteral("保本"));
        QCOMPARE(loaded->GetCurrIDByID(500000001), 50000001);
        // Both the name and the company must match in full. The right name with another bank finds
        // nothing, and neither does the beginning of the name.
        QCOMPARE(loaded->FindItem(QStringLiteral("稳健理财1号"), QStringLiteral("某银行")), item);
        QCOMPARE(loaded->FindItem(QStringLiteral("稳健理财1号"), QStringLiteral("另一银行")), nullptr);
        QCOMPARE(loaded->FindItem(QStringLiteral("稳健理财"), QStringLiteral("某银行")), nullptr);

        item->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeBankFinance")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList WHERE ObjeType=6")), 0);
        // The history row still had the old date of 5 January, so the delete cannot depend on that
        // date matching the current one.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
    }

    // Gold uses its name as the history code, so a rename changes the key. Prices already recorded
    // stay under the old name and later ones go under the new name.
    void renamedGoldStartsAHistoryOfItsOwn()
    {
        VtTestBook book;
        StandInLedger(book);
        TGold *list = book->GoldList();
        auto *gold = list->Add<TGoldItem>();
        gold->SetName(QStringLiteral("金条"));
        gold->SetPrice(Money(450));
        gold->SetPriceDate(Day(2024, 1, 10));
        gold->Add();
        QCOMPARE(gold->ID(), 600000001);
        // Has to follow Add, because the gold has no stored ID before that.
        UseInLedger(book, gold->ID());

        list->UpdateName(gold->ID(), QStringLiteral("金条9999"));
        // The rename was made through the list by ID, yet the object held here shows it too, so
        // memory and tables change together.
        QCOMPARE(gold->Name(), QStringLiteral("金条9999"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,StandardCode FROM ObjeList WHERE ObjeID=600000001")),
                 QStringList{QStringLiteral("金条9999|金条9999")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName FROM ObjeGold")), QStringList{QStringLiteral("金条9999")});

        list->UpdatePrice(gold->ID(), Money(460), Day(2024, 1, 20));
        // The old price is still filed under the old name; the 460 of 20 January is the first row
        // of the new one.
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,PriceDate,Price FROM HistSecuPrice WHERE ObjeType=7 ORDER BY PriceDate")),
                 QStringList({QStringLiteral("金条|2024-01-10 00:00:00|450"), QStringLiteral("金条9999|2024-01-20 00:00:00|460")}));
        QCOMPARE(gold->Price(), Money(460));

        // an ID not in the list: its rows are renamed, the list is not
        book->ExecSql(QStringLiteral("INSERT INTO ObjeGold (ObjeID, ObjeName) VALUES (600000050, '银条')"));
        // No item object exists for this ID, so the count below stays at 1 while the stored name
        // changes.
        list->UpdateName(600000050, QStringLiteral("白银"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName FROM ObjeGold WHERE ObjeID=600000050")), QStringList{QStringLiteral("白银")});
        QCOMPARE(list->Count(), 1);
    }

    // Update with a changed name opens a new history row even for the same day, because the code
    // differs. With the name unchanged, the price of that day is replaced.
    void goldUpdateRewritesItsRows()
    {
        VtTestBook book;
        TGold *list = book->GoldList();
        auto *gold = list->Add<TGoldItem>();
        gold->SetName(QStringLiteral("金币"));
        gold->SetPrice(Money(500));
        gold->SetPriceDate(Day(2024, 1, 10));
        gold->Add();
        gold->SetName(QStringLiteral("熊猫金币"));
        // Gold is given its currency by name here, where the bond test sets an ID.
        gold->SetCurrName(QStringLiteral("美元"));
        gold->SetPrice(Money(510));
        gold->Update();
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,Price,PriceDate,CurrName FROM ObjeGold")),
                 QStringList{QStringLiteral("熊猫金币|510|2024-01-10 00:00:00|美元")});
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjeName,StandardCode,Price,CurrName FROM ObjeList WHERE ObjeType=7")),
                 QStringList{QStringLiteral("熊猫金币|熊猫金币|510|美元")});
        // Both rows have the same date, so they are ordered by row ID to keep the result stable.
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,Price FROM HistSecuPrice ORDER BY ID")),
                 QStringList({QStringLiteral("金币|500"), QStringLiteral("熊猫金币|510")}));
        // Name and date are as before, so 510 becomes 520 in place and the row count stays at two.
        gold->SetPrice(Money(520));
        gold->Update();
        QCOMPARE(Rows(book, QStringLiteral("SELECT StandardCode,Price FROM HistSecuPrice ORDER BY ID")),
                 QStringList({QStringLiteral("金币|500"), QStringLiteral("熊猫金币|520")}));
    }

    // Import creates a gold the first time it meets a name and updates it after that. The alert
    // comes with a changed price of a known gold, not with the first import or a repeat.
    void goldImport()
    {
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        TGold *list = book->GoldList();
        list->Import(QStringLiteral("AU9999"), QStringLiteral("人民币"), Amount("455.3"), Day(2024, 1, 10));
        QCOMPARE(list->Count(), 1);
        // This pointer stays in use through the later imports, which change this same object and
        // do not replace it.
        TGoldItem *gold = list->Items(0);
        QCOMPARE(gold->Price(), Amount("455.3"));
        QVERIFY(alerts.Received().isEmpty());

        // Price and date equal the stored ones, so the differing currency alone causes no change
        // and no second history row.
        list->Import(QStringLiteral("AU9999"), QStringLiteral("美元"), Amount("455.3"), Day(2024, 1, 10));
        QVERIFY(alerts.Received().isEmpty()); // the same quote: nothing
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 1);

        list->Import(QStringLiteral("AU9999"), QStringLiteral("美元"), Amount("456"), Day(2024, 1, 11));
        QCOMPARE(gold->Price(), Money(456));
        QCOMPARE(gold->CurrName(), QStringLiteral("人民币")); // a known gold keeps its currency
        QCOMPARE(alerts.Received().size(), 1);
        QCOMPARE(alerts.Received().first().AlertType, alGold);
        // The alert carries the gold's own currency, not the dollar passed to this import.
        QCOMPARE(alerts.Received().first().CurrID, 50000001);
        QCOMPARE(list->Count(), 1);
    }

    // An error inside Import must reach the caller, who opened the transaction and has to roll it
    // back. Afterwards neither the list nor the table may contain a half-added gold.
    void goldImportFailureIsPassedOn()
    {
        VtTestBook book;
        TGold *list = book->GoldList();
        // Takes the ID that the first gold would receive, so writing its index row fails. The kind
        // is 4 and not 7, so the row is not itself a gold.
        book->ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID, ObjeType) VALUES (600000001, 4)"));
        int ticket = 0;
        book->BeginTrans(ticket);
        try {
            list->Import(QStringLiteral("AU9999"), QStringLiteral("人民币"), Amount("455.3"), Day(2024, 1, 10));
            QFAIL("a failed add must not pass for success");
        } catch (const EVtError &e) {
            // Rolls back before checking, because a failed QVERIFY leaves the function at once and
            // the transaction would stay open.
            book->RollBackTrans(ticket);
            QVERIFY(e.Message().contains(QStringLiteral("过程名称：TGoldItem.Add")));
        }
        QCOMPARE(list->Count(), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeGold")), 0);
    }

    // Two golds with the same name share one history code. Deleting one must leave that history
    // alone while the other still uses it, and deleting the last one clears it.
    void goldDeleteKeepsHistoryAnotherGoldShares()
    {
        VtTestBook book;
        TGold *list = book->GoldList();
        for (int i = 0; i < 2; ++i) {
            auto *gold = list->Add<TGoldItem>();
            gold->SetName(QStringLiteral("金条"));
            // Different days, 10 and 11 January, give two history rows; the same day would have
            // given one.
            gold->SetPriceDate(Day(2024, 1, 10 + i));
            gold->Add();
        }
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice WHERE ObjeType=7")), 2);
        list->Items(0)->Delete();
        // Both rows stay, including the one written by the deleted gold, since rows are told apart
        // by code and not by owner.
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice WHERE ObjeType=7")), 2);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeList WHERE ObjeType=7")), 1);
        // The second gold is still at index 1, so deleting an item removes its rows but does not
        // take it out of the list.
        list->Items(1)->Delete();
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM HistSecuPrice")), 0);
        QCOMPARE(Count(book, QStringLiteral("SELECT Count(*) FROM ObjeGold")), 0);
    }

    // Each row gives the table to drop and the procedure the error must name. The procedure text
    // also selects which call is made, so a new row needs a suffix that the test recognises.
    void writeFailuresNameTheirPlace_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("bond update") << "ObjeBond" << "TBondItem.Update";
        QTest::newRow("bond delete") << "ObjeBond" << "TBondItem.Delete";
        QTest::newRow("other investment update") << "ObjeOtherInve" << "TOtherInveItem.Update";
        QTest::newRow("other investment delete") << "ObjeOtherInve" << "TOtherInveItem.Delete";
        QTest::newRow("bank product update") << "ObjeBankFinance" << "TBankFinanceItem.Update";
        QTest::newRow("bank product delete") << "ObjeBankFinance" << "TBankFinanceItem.Delete";
        QTest::newRow("gold update") << "ObjeGold" << "TGoldItem.Update";
        QTest::newRow("gold delete") << "ObjeGold" << "TGoldItem.Delete";
        QTest::newRow("gold rename") << "ObjeGold" << "TGold.UpdateName";
        QTest::newRow("gold price") << "ObjeGold" << "TGold.UpdatePrice";
    }
    void writeFailuresNameTheirPlace()
    {
        QFETCH(QString, table);
        QFETCH(QString, procedure);
        AlertRecorder alerts;
        VtTestBook book;
        StandInLedger(book);
        // Held by the base type so that one Add, Update or Delete call serves the four kinds.
        TTranObjectItem *item = nullptr;
        if (table == QLatin1String("ObjeBond"))
            item = book->BondList()->Add<TBondItem>();
        else if (table == QLatin1String("ObjeOtherInve"))
            item = book->OtherInveList()->Add<TOtherInveItem>();
        else if (table == QLatin1String("ObjeBankFinance"))
            item = book->BankFinanceList()->Add<TBankFinanceItem>();
        else
            item = book->GoldList()->Add<TGoldItem>();
        // Must succeed before the table is dropped; otherwise the error would come from Add and
        // name the wrong procedure.
        item->Add();
        book->ExecSql(QStringLiteral("DROP TABLE ") + table);
        try {
            // The order of these tests does not matter: "TGold.UpdateName" does not end in
            // ".Update". Whatever matches none of the suffixes is treated as a delete.
            if (procedure.endsWith(QLatin1String(".UpdateName")))
                book->GoldList()->UpdateName(item->ID(), QStringLiteral("新名"));
            else if (procedure.endsWith(QLatin1String(".UpdatePrice")))
                book->GoldList()->UpdatePrice(item->ID(), Money(9), Day(2030, 1, 1));
            else if (procedure.endsWith(QLatin1String(".Update")))
                item->Update();
            else
                item->Delete();
            QFAIL("no error");
        } catch (const EVtError &e) {
            // Checks the end of the message, so the unit and procedure must come last and exactly
            // in this form, whatever database text stands before them.
            QVERIFY2(e.Message().endsWith(QStringLiteral("\r单元名称：VtTranObject\r过程名称：") + procedure + QStringLiteral("\r")),
                     qPrintable(e.Message()));
        }
        // A price change on gold can raise an alert, but a write that failed must not announce
        // one.
        QVERIFY(alerts.Received().isEmpty());
    }
};

// As the class is declared in this source file, its moc output has to be included after it.
VT_TEST_CLASS(TestInvestObjects)
#include "tst_investobjects.moc"
