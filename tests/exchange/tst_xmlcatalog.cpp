// The catalogue kinds: a round trip from the fixture book into a fresh book,
// the matching rules, the quote and rate net updates with their hints.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

// The rows of a catalogue table without their IDs, a currency ID as the
// currency's code, sorted.
QStringList CatalogRows(TGlobalObject &global, const QString &table, bool hasCurrId)
{
    // Each book gives out its own IDs, so a CurrID cannot be compared between two books; the join
    // puts the currency's code beside it as XCurr. The join is a LEFT one, so a row whose CurrID
    // matches no currency still counts as a row.
    const QString sql = hasCurrId ? QStringLiteral("SELECT t.*, c.StandardCode AS XCurr FROM %1 t LEFT JOIN ObjeCurrency c"
                                                   " ON t.CurrID=c.ObjeID")
                                  : QStringLiteral("SELECT * FROM %1");
    QStringList rows;
    auto q = global.OpenSql(sql.arg(table));
    // First() must come before the Eof() test, and Next() runs after each row; the loop body is
    // skipped for an empty table, which gives an empty list.
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList f;
        for (int i = 0; i < q->FieldCount(); ++i) {
            const QString name = q->Fields(i).FieldName();
            // t.* still brings both ID columns, so they are dropped here. Every other column is
            // kept as name=value, so a difference in a single field shows in a failed comparison
            // together with its column name.
            if (name != u"ObjeID" && name != u"CurrID")
                f << name + QLatin1Char('=') + NullToStr(q->Fields(i).Value());
        }
        rows << f.join(QLatin1Char('|'));
    }
    global.CloseSql(q);
    // The query has no ORDER BY and the IDs are gone from the text, so sorting is what makes two
    // books with the same rows compare equal whatever order the rows were added in.
    rows.sort();
    return rows;
}

// One line per security as type:code:name:price, in ObjeID order. %g drops trailing zeros, so a
// price of 11 reads "11" and the expected strings need no fixed number of decimals.
QStringList Securities(TGlobalObject &global)
{
    QStringList rows;
    global.FillNameTOList(rows, QStringLiteral("SELECT SecuType||':'||StandardCode||':'||SecuName||':'||printf('%g',Price) FROM ObjeSecurity"
                                               " ORDER BY ObjeID"));
    return rows;
}

} // namespace

// initTestCase runs first and fills the shared members; the later tests only read them and open
// books of their own, so no test depends on what another did to a book. Qt Test calls the private
// slots in their declared order and pairs quotesAndHints with the rows of quotesAndHints_data.
class TestXmlCatalog : public QObject
{
    Q_OBJECT

private:
    // Holds the fixture books and the exported file. QTemporaryDir removes the directory when the
    // test object goes, so the file named by m_file is there for as long as the tests run.
    QTemporaryDir m_dir;
    QString m_file;                       // the fixture's catalogues without currencies
    QHash<QString, QStringList> m_source; // the fixture's rows by table
    QString m_currencies;                 // the fixture's currency export

    // These tables must match the six kinds ticked in initTestCase and again in
    // crossBookRoundTrip. A table added here without its kind would have rows in m_source that
    // never reach the target book.
    static const QStringList &Tables()
    {
        static const QStringList tables{QStringLiteral("ObjeSecurity"), QStringLiteral("ObjeOpenFund"),
                                        QStringLiteral("ObjeGold"),     QStringLiteral("ObjeBond"),
                                        QStringLiteral("ObjeBankFinance"), QStringLiteral("ObjeOtherInve")};
        return tables;
    }
    // Chooses the query in CatalogRows. For a table with no CurrID column the join could not run;
    // for one that has it, answering false would drop the column without putting the code in its
    // place, and a wrong currency would go unnoticed.
    static bool HasCurrId(const QString &table)
    {
        return table == u"ObjeBond" || table == u"ObjeBankFinance" || table == u"ObjeOtherInve";
    }

private slots:
    void initTestCase()
    {
        StartKindTests();
        vttest::TFixtureBook fixture(m_dir.filePath(QStringLiteral("fixture.vtb")));
        TGlobalObject &g = *fixture.Global();
        // An other investment in US dollars.
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("setup"), [&] {
            auto *o = g.OtherInveList()->Add<TOtherInveItem>();
            o->SetName(QStringLiteral("美国房产"));
            // The ID is looked up in the fixture book by code. A currency other than the base one
            // is needed here, because a fresh book has no US dollars and the import then has to
            // bring them along.
            o->SetCurrID(fixture.ObjeID(QStringLiteral("USD")));
            o->SetPrice(Money::FromDouble(120000));
            o->SetPriceDate(TDateTime::Encode(2014, 9, 1));
            o->Add();
        });
        // Taken after the transaction above, so the added investment is part of the rows the round
        // trip has to reproduce.
        for (const QString &table : Tables())
            m_source[table] = CatalogRows(g, table, HasCurrId(table));

        // The currency kind is left unticked on purpose: the currencies in this file can then only
        // be those that the ticked objects refer to.
        TObjectXML driver;
        driver.SetNeedToXML<TSecurityXML>(true);
        driver.SetNeedToXML<TOpenFundXML>(true);
        driver.SetNeedToXML<TGoldXML>(true);
        driver.SetNeedToXML<TBondXML>(true);
        driver.SetNeedToXML<TBankFinanceXML>(true);
        driver.SetNeedToXML<TOtherInveXML>(true);
        m_file = m_dir.filePath(QStringLiteral("catalogues.xml"));
        driver.SetFileName(m_file);
        driver.ExportToFile();

        // A second driver exports the currency kind alone, with the inner export off. Its document
        // is built in memory and kept as text, so no second file is written.
        TObjectXML currencies;
        currencies.SetNeedToXML<TCurrencyXML>(true);
        currencies.SetExportInner(false);
        currencies.BuildExport();
        m_currencies = QString::fromUtf8(currencies.XMLDoc().SaveToBytes());
    }

    void bookExportListsUserObjectsAndEveryCurrency()
    {
        // Latin-1 turns each byte into one character, which is enough here because the strings
        // searched for are plain ASCII. Chinese names in the file would not be readable in this
        // text.
        const QString text = QString::fromLatin1(ReadBytes(m_file));
        QVERIFY(text.contains(QStringLiteral("StandardCode=\"600001\"")));
        QVERIFY(m_currencies.contains(QStringLiteral("StandardCode=\"CNY\"")));
        QVERIFY(m_currencies.contains(QStringLiteral("StandardCode=\"USD\"")));
        // The bond, bank product and other investments brought their currencies.
        QVERIFY(text.contains(QStringLiteral("<InnerCurrency><Currency StandardCode=\"CNY\"")));
        QVERIFY(text.contains(QStringLiteral("StandardCode=\"USD\"")));
    }

    void crossBookRoundTrip()
    {
        VtTestBook target;
        // A precondition of the checks below: if the fresh book already had US dollars, finding
        // them after the import would prove nothing.
        QVERIFY(!target->CurrencyList()->FindItemName(QStringLiteral("美元")));
        TObjectXML driver;
        for (TObjectXMLItem *kind : {driver.SecurityXML(), driver.OpenFundXML(), driver.GoldXML(), driver.BondXML(),
                                     driver.BankFinanceXML(), driver.OtherInveXML()})
            kind->SetNeedFromXML(true);
        driver.SetFileName(m_file);
        driver.ImporFromFile();
        for (const QString &table : Tables())
            QCOMPARE(CatalogRows(*target.Global(), table, HasCurrId(table)), m_source.value(table));
        // 稳健美元 and 美国房产 arrived in US dollars through InnerCurrency.
        const int usd = target->CurrencyList()->GetIDByStandardCode(QStringLiteral("USD"));
        // Without this check a missing currency and a product without a currency might both give
        // 0, and the comparisons below would pass for the wrong reason.
        QVERIFY(usd > 0);
        // A bank product is looked up by name and company together, since two banks may sell
        // products of the same name, as the matching test shows.
        auto *product = target->BankFinanceList()->FindItem(QStringLiteral("稳健美元"), QStringLiteral("中国银行"));
        QVERIFY(product);
        QCOMPARE(product->CurrID(), usd);
        QCOMPARE(static_cast<TOtherInveItem *>(target->OtherInveList()->FindItemName(QStringLiteral("美国房产")))->CurrID(),
                 usd);
        // A second import finds every object again.
        const QByteArray once = BookDigest(*target.Global());
        // The same driver and file run again on the book that now holds everything. An object that
        // was not recognised would be added a second time, and its table would then have more rows
        // than the source.
        driver.ImporFromFile();
        for (const QString &table : Tables())
            QCOMPARE(CatalogRows(*target.Global(), table, HasCurrId(table)).size(), m_source.value(table).size());
        QVERIFY(!once.isEmpty());
    }

    // A security is matched by code and type, a bank product by name and company. Of six
    // securities two remain: 600001 exists once as a share and once as a bond, the last row
    // updates the share from 甲 at 10 to 甲新 at 11, and the rows priced 0, -1 or not at all add
    // nothing.
    void matching()
    {
        VtTestBook book;
        TObjectXML driver;
        driver.SetNeedFromXML<TSecurityXML>(true);
        driver.SetNeedFromXML<TBankFinanceXML>(true);
        driver.ImportFromStream(XmlDoc(
            "<SecurityList>"
            "<Security StandardCode=\"600001\" Name=\"甲\" SecuType=\"上海A股\" CurrName=\"人民币\" Price=\"10\" PriceDate=\"2014-01-02\"/>"
            "<Security StandardCode=\"600001\" Name=\"甲债\" SecuType=\"上海债券\" CurrName=\"人民币\" Price=\"100\" PriceDate=\"2014-01-02\"/>"
            "<Security StandardCode=\"600003\" Name=\"零\" SecuType=\"上海A股\" Price=\"0\" PriceDate=\"2014-01-02\"/>"
            "<Security StandardCode=\"600004\" Name=\"负\" SecuType=\"上海A股\" Price=\"-1\" PriceDate=\"2014-01-02\"/>"
            "<Security StandardCode=\"600005\" Name=\"无\" SecuType=\"上海A股\" PriceDate=\"2014-01-02\"/>"
            "<Security StandardCode=\"600001\" Name=\"甲新\" SecuType=\"上海A股\" CurrName=\"人民币\" Price=\"11\" PriceDate=\"2014-01-03\"/>"
            "</SecurityList><BankFinanceList>"
            "<BankFinance Name=\"稳健\" Company=\"甲行\" BeginDate=\"2014-01-01\" EndDate=\"2015-01-01\" MarginRate=\"4\"/>"
            "<BankFinance Name=\"稳健\" Company=\"乙行\" BeginDate=\"2014-01-01\" EndDate=\"2015-01-01\" MarginRate=\"5\"/>"
            "<BankFinance Name=\"稳健\" Company=\"甲行\" BeginDate=\"2014-01-01\" EndDate=\"2015-01-01\" MarginRate=\"6\"/>"
            "</BankFinanceList>"));
        // The rows come in ObjeID order, so the updated share standing before the bond also shows
        // that it kept its ID and was not deleted and added again.
        QCOMPARE(Securities(*book.Global()),
                 (QStringList{QStringLiteral("上海A股:600001:甲新:11"), QStringLiteral("上海债券:600001:甲债:100")}));
        QStringList products;
        book->FillNameTOList(products, QStringLiteral("SELECT Company||':'||printf('%g',MarginRate) FROM ObjeBankFinance ORDER BY ObjeID"));
        // The third product has the name and company of the first, so its margin goes from 4 to 6,
        // while 乙行 with the same name stays at 5.
        QCOMPARE(products, (QStringList{QStringLiteral("甲行:6"), QStringLiteral("乙行:5")}));
    }

    // Each row gives a list to feed in, the hints expected for the quotes taken and the notes for
    // those refused. Both are written as type|text, the form in which the callbacks of
    // quotesAndHints record them, and their order counts.
    void quotesAndHints_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QStringList>("notes"); // the rows not taken, with why
        QTest::newRow("securities")
            << QByteArray("<SecurityList><Security StandardCode=\"600001\" Name=\"华夏股份\" SecuType=\"上海A股\" Price=\"24.35\""
                          " PriceDate=\"2015-01-14\"/><Security StandardCode=\"600009\" Name=\"不要\" SecuType=\"上海A股\""
                          " Price=\"0\" PriceDate=\"2015-01-14\"/></SecurityList>")
            << QStringList{QStringLiteral("股票收盘价|华夏股份600001收盘价24.35")}
            << QStringList{QStringLiteral("股票收盘价|不要600009收盘价0：价格不是正数，未采用")};
        QTest::newRow("funds") << QByteArray("<OpenFundList><OpenFund StandardCode=\"000011\" Name=\"成长优选\" Price=\"1.3\""
                                             " PriceDate=\"2015-01-14\"/></OpenFundList>")
                               << QStringList{QStringLiteral("开放式基金净值|成长优选000011净值1.3")} << QStringList{};
        QTest::newRow("gold") << QByteArray("<GoldList><Gold Name=\"黄金9999\" Price=\"240\" PriceDate=\"2015-01-14\"/>"
                                            "<Gold Name=\"白银\" Price=\"-2\" PriceDate=\"2015-01-14\"/></GoldList>")
                              << QStringList{QStringLiteral("黄金价格|黄金9999价格240")}
                              << QStringList{QStringLiteral("黄金价格|白银价格-2：价格不是正数，未采用")};
        // Three outcomes in one list: USD is in the book and takes the rate, CNY is the base
        // currency and gives a hint although its stored price stays 1, and JPY is not in the book
        // and gives a note instead.
        QTest::newRow("currencies")
            << QByteArray("<CurrencyList><Currency StandardCode=\"USD\" Price=\"6.5\" PriceDate=\"2015-01-14\"/>"
                          "<Currency StandardCode=\"CNY\" Price=\"2\" PriceDate=\"2015-01-14\"/>"
                          "<Currency StandardCode=\"JPY\" Price=\"0.05\" PriceDate=\"2015-01-14\"/></CurrencyList>")
            << QStringList{QStringLiteral("汇率牌价|USD汇率6.5"), QStringLiteral("汇率牌价|CNY汇率2")}
            << QStringList{QStringLiteral("汇率牌价|JPY汇率0.05：本账簿没有这个币种，未采用")};
    }
    void quotesAndHints()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, hints);
        QFETCH(QStringList, notes);
        VtTestBook book;
        // US dollars have to be there beforehand, since a rate update adds no currency. The
        // starting rate of 6.2 differs from the 6.5 in the data, so the update can be seen.
        VtInTrans(*book.Global(), QStringLiteral("test"), QStringLiteral("setup"), [&] {
            book->CurrencyList()->Import(QStringLiteral("USD"), QString(), Money::FromDouble(6.2),
                                         TDateTime::Encode(2014, 1, 1));
        });
        TObjectXML driver;
        // Every built kind is ticked, so one test body serves all data rows; the kinds whose list
        // is absent from the document must add no hint or note.
        for (int i = 0; i < driver.Count(); ++i)
            if (driver.Items(i)->IsBuilt())
                driver.Items(i)->SetNeedFromXML(true);
        QStringList seen;
        driver.OnNetUpdateItem = [&](TObjectXMLItem *, const QString &type, const QString &hint) {
            seen << type + QLatin1Char('|') + hint;
        };
        // Counted after the setup and before the update, so it includes US dollars and any
        // currency added by the update would show.
        const int currencies = book->CurrencyList()->Count();
        QStringList noted;
        driver.OnNetUpdateNote = [&](TObjectXMLItem *, const QString &type, const QString &note) {
            noted << type + QLatin1Char('|') + note;
        };
        driver.NetUpdateFromStream(XmlDoc(list), false, false);
        QCOMPARE(seen, hints);
        QCOMPARE(noted, notes);
        // A rate net update creates no currency and leaves the base at 1.
        QCOMPARE(book->CurrencyList()->Count(), currencies);
        // Checked for every data row, but it matters most for the currencies row, where the list
        // offers a rate of 2 for CNY.
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeCurrency WHERE StandardCode='CNY'"))),
                 QStringLiteral("1"));
        // Only this data row carries a USD rate; in the others the price is still the 6.2 from the
        // setup.
        if (QByteArray(QTest::currentDataTag()) == "currencies") {
            QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeCurrency WHERE StandardCode='USD'"))),
                     QStringLiteral("6.5"));
            // No transaction uses US dollars: no history row.
            QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT Count(*) FROM HistCurrPrice WHERE StandardCode='USD'"
                                                                " AND PriceDate>'2014-06-01'"))),
                     0);
        }
    }

    void heldQuotesOnly()
    {
        vttest::TFixtureBook fixture(m_dir.filePath(QStringLiteral("held.vtb")));
        TObjectXML driver;
        driver.SetNeedFromXML<TSecurityXML>(true);
        // The first flag is true here and false in quotesAndHints: with it, 600001, which the
        // fixture book has, takes the price 30, while 600777, which it does not have, is not
        // added.
        driver.NetUpdateFromStream(
            XmlDoc("<SecurityList><Security StandardCode=\"600001\" Name=\"华夏股份\" SecuType=\"沪A股\" CurrName=\"人民币\""
                " Price=\"30\" PriceDate=\"2015-01-14\"/><Security StandardCode=\"600002\" Name=\"东方电子\""
                " SecuType=\"沪A股\" CurrName=\"人民币\" Price=\"30\" PriceDate=\"2015-01-14\"/>"
                "<Security StandardCode=\"600777\" Name=\"新股\" SecuType=\"沪A股\" Price=\"30\" PriceDate=\"2015-01-14\"/>"
                "</SecurityList>"),
            true, false);
        QStringList rows = Securities(*fixture.Global());
        QVERIFY(rows.contains(QStringLiteral("沪A股:600001:华夏股份:30")));
        // The joined text is searched for the bare code, so the security would be found under any
        // type, name or price.
        QVERIFY(!rows.join(QLatin1Char(',')).contains(QStringLiteral("600777")));
        // US dollars are used by transactions: the rate goes into the history.
        TObjectXML rates;
        rates.SetNeedFromXML<TCurrencyXML>(true);
        rates.NetUpdateFromStream(XmlDoc("<CurrencyList><Currency StandardCode=\"USD\" Price=\"7.1\""
                                         " PriceDate=\"2015-01-14\"/></CurrencyList>"),
                                  false, false);
        // LIKE with a trailing % matches the day whatever time of day is stored after it. This is
        // the counterpart of the count of 0 in quotesAndHints, where no transaction uses the
        // currency.
        QCOMPARE(NullToStr(fixture.Global()->SqlOneValue(QStringLiteral("SELECT printf('%g',Price) FROM HistCurrPrice"
                                                               " WHERE StandardCode='USD' AND PriceDate LIKE '2015-01-14%'"))),
                 QStringLiteral("7.1"));
    }

    void unknownCurrencyEndsTheImport()
    {
        VtTestBook book;
        const QByteArray before = BookDigest(*book.Global());
        TObjectXML driver;
        driver.SetNeedFromXML<TCurrencyXML>(true);
        // USD stands before XYZ in the list, so a valid currency comes first and the failure
        // second; the test is about the first one being undone too.
        const QString error = ErrorOf([&] {
            driver.ImportFromStream(XmlDoc("<CurrencyList><Currency StandardCode=\"USD\" Name=\"美元\" Price=\"6.5\""
                                        " PriceDate=\"2015-01-14\"/><Currency StandardCode=\"XYZ\" Name=\"某币\""
                                        " Price=\"1\" PriceDate=\"2015-01-14\"/></CurrencyList>"));
        });
        QVERIFY2(error.contains(QStringLiteral("不支持XYZ货币的导入")), qPrintable(error));
        QCOMPARE(BookDigest(*book.Global()), before);
        // The digest covers the stored book, this line the currency list in memory. Both have to
        // be back to the state before, or the list would offer a US dollar that the book does not
        // have.
        QCOMPARE(ListNames(book->CurrencyList()), QStringLiteral("人民币"));
        // A known currency keeps its rate when the file's is not above 0.
        driver.ImportFromStream(XmlDoc("<CurrencyList><Currency StandardCode=\"USD\" Name=\"美元\" Price=\"6.5\""
                                       " PriceDate=\"2015-01-14\"/><Currency StandardCode=\"USD\" Price=\"0\""
                                       " PriceDate=\"2015-01-15\"/></CurrencyList>"));
        // The failed import left no US dollars, so the first row of this one creates them at 6.5;
        // the second row, a day later with a rate of 0, must not overwrite that.
        QCOMPARE(static_cast<TCurrencyItem *>(book->CurrencyList()->FindItemName(QStringLiteral("美元")))->Price(),
                 Money::FromDouble(6.5));
    }

    // A stop during the securities loop and an error in a bond leave the
    // book and its lists as they were.
    void stopAndErrorLeaveListsAsBefore()
    {
        VtTestBook book;
        VtInTrans(*book.Global(), QStringLiteral("test"), QStringLiteral("setup"), [&] {
            // The existing security shares its code and type with the first one in the import, so
            // the import has to change an object already in the list as well as add new ones.
            book->SecurityList()->Import(QStringLiteral("600001"), QStringLiteral("甲"), QStringLiteral("人民币"),
                                         QStringLiteral("上海A股"), Money::FromDouble(5), TDateTime::Encode(2014, 1, 1), false);
        });
        const QByteArray before = BookDigest(*book.Global());
        const QString names = ListNames(book->SecurityList());
        TObjectXML driver;
        driver.SetNeedFromXML<TSecurityXML>(true);
        driver.SetNeedFromXML<TBondXML>(true);
        int seen = 0;
        // The stop comes on the second call, not the first, so the import is already under way
        // when the flag is cleared.
        driver.OnPumpEvents = [&] {
            if (++seen == 2)
                driver.SetCanContinueImport(false);
        };
        // The first security changes the existing one from 甲 at 5 to 甲改 at 9, the other two are
        // new. Undoing the import therefore means restoring old values as well as removing added
        // objects.
        const QByteArray securities("<SecurityList><Security StandardCode=\"600001\" Name=\"甲改\" SecuType=\"上海A股\""
                                    " Price=\"9\" PriceDate=\"2015-01-14\"/><Security StandardCode=\"600002\" Name=\"乙\""
                                    " SecuType=\"上海A股\" Price=\"9\" PriceDate=\"2015-01-14\"/><Security"
                                    " StandardCode=\"600003\" Name=\"丙\" SecuType=\"上海A股\" Price=\"9\""
                                    " PriceDate=\"2015-01-14\"/></SecurityList>");
        // A stop is not an error: the call returns normally and Stopped() tells that the import
        // was cut short.
        driver.ImportFromStream(XmlDoc(securities));
        QVERIFY(driver.Stopped());
        QCOMPARE(BookDigest(*book.Global()), before);
        QCOMPARE(ListNames(book->SecurityList()), names);
        // Reads the object in memory, not the table: the price must be 5 again, not the 9 from the
        // file.
        QCOMPARE(book->SecurityList()->Items(0)->Price(), Money::FromDouble(5));

        driver.OnPumpEvents = nullptr;
        // The callback left the flag at false, so it is set again before the driver is reused;
        // otherwise the second part could end as another stop and never reach the bad bond.
        driver.SetCanContinueImport(true);
        const QString error = ErrorOf([&] {
            driver.ImportFromStream(XmlDoc(securities + "<BondList><Bond Name=\"国债\" PubDate=\"2014-01-01\" EndDate=\"2017-01-01\"/>"
                                                     "<Bond Name=\"坏债\" PubDate=\"2014-01-01\"/></BondList>"));
        });
        // 坏债 has no EndDate, and the error has to name the missing attribute.
        QVERIFY(error.contains(QStringLiteral("EndDate")));
        QCOMPARE(BookDigest(*book.Global()), before);
        QCOMPARE(ListNames(book->SecurityList()), names);
        QCOMPARE(book->SecurityList()->Items(0)->Name(), QStringLiteral("甲"));
        // 国债 was complete and came before the bad bond, yet it must be gone as well: the import is
        // taken whole or not at all.
        QCOMPARE(book->BondList()->Count(), 0);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc file has to be included after it, or the
// test's meta-object would be missing at link time.
VT_TEST_CLASS(TestXmlCatalog)
#include "tst_xmlcatalog.moc"
