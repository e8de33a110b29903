// The reference-table kinds: the net update of reference data (system rows
// replaced, user rows kept, a broken file changing nothing), the book import's
// matching of user rows, fee schedules by account, and the hints.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

// Every reference kind selected.
void SelectAll(TObjectXML &driver)
{
    // Positions 9 to 16 of the driver's kind order, both ends included: eight kinds, one for each
    // row of hints_data(). The bounds are plain numbers, so they must move with the kinds if that
    // order changes.
    for (int i = 9; i <= 16; ++i)
        driver.Items(i)->SetNeedFromXML(true);
}

// Gives one string for each row of the query. Callers join several columns with ':' in the SQL, so
// a whole row compares as one text such as "5:新机构A", and they add ORDER BY when more than one row
// is expected.
QStringList Rows(TGlobalObject &global, const QString &sql)
{
    QStringList rows;
    global.FillNameTOList(rows, sql);
    return rows;
}

} // namespace

// Each test opens its own book, so rows written by one cannot change what another sees.
class TestXmlReference : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { StartKindTests(); }

    // Qt Test runs hints() once for each row here. A list holds a single item, so exactly one hint
    // is expected, written as the kind's title, '|' and the ItemName.
    void hints_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("hint");
        QTest::newRow("fee") << QByteArray("<SecuFeeList><SecuFee ID=\"0\" ItemName=\"权证\" BuyCommRate=\"0.1\"/></SecuFeeList>")
                             << QStringLiteral("证券交易费率|权证");
        QTest::newRow("card") << QByteArray("<BankCardList><BankCard ID=\"7\" ItemName=\"金卡\"/></BankCardList>")
                              << QStringLiteral("银行卡|金卡");
        QTest::newRow("company") << QByteArray("<CompanyList><Company ID=\"7\" ItemName=\"某银行\"/></CompanyList>")
                                 << QStringLiteral("公司机构|某银行");
        QTest::newRow("tax") << QByteArray("<TaxList><Tax ID=\"7\" ItemName=\"工资\" TaxRate=\"3\"/></TaxList>")
                             << QStringLiteral("税种及税率|工资");
        // The only row with dates: a warrant lacking EndDate ends an import with an error, as
        // warrantWithoutDateIsRefused() shows.
        QTest::newRow("warrant") << QByteArray("<SecuRightList><SecuRight ID=\"7\" ItemName=\"认购证\" BeginDate=\"2014-01-01\""
                                               " EndDate=\"2014-12-31\"/></SecuRightList>")
                                 << QStringLiteral("权证资料|认购证");
        QTest::newRow("rate") << QByteArray("<BankRateList><BankRate ID=\"7\" ItemName=\"活期\" YearRate=\"0.35\"/></BankRateList>")
                              << QStringLiteral("存贷款利率|活期");
        QTest::newRow("insure") << QByteArray("<InsureList><Insure ID=\"7\" ItemName=\"寿险\"/></InsureList>")
                                << QStringLiteral("保险产品|寿险");
        QTest::newRow("trust") << QByteArray("<IntrustList><Intrust ID=\"7\" ItemName=\"信托一号\"/></IntrustList>")
                               << QStringLiteral("信托产品|信托一号");
    }
    void hints()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, hint);
        VtTestBook book;
        TObjectXML driver;
        // All eight kinds are selected although the file carries one list. The exact comparison at
        // the end therefore also fails if a kind whose list is absent reports a hint.
        SelectAll(driver);
        QStringList seen;
        // Called back while NetUpdateFromStream() runs. It captures seen by reference, so seen has
        // to outlive the driver's run.
        driver.OnNetUpdateItem = [&](TObjectXMLItem *, const QString &type, const QString &text) {
            seen << type + QLatin1Char('|') + text;
        };
        driver.NetUpdateFromStream(XmlDoc(list), false, false);
        QCOMPARE(seen, QStringList{hint});
    }

    // A net update replaces the system rows and keeps the user's; the same
    // file broken in the middle changes nothing.
    void netUpdateReplacesSystemRows()
    {
        VtTestBook book;
        // One row on each side of the divide: 3 is a system row, while IDs from 1000000000 up
        // belong to the user.
        book->ExecSql(QStringLiteral("INSERT INTO InfoCompany (ID,ItemName,ShortName) VALUES (3,'旧机构','旧'),"
                                     " (1000000001,'我的机构','我')"));
        TObjectXML driver;
        driver.SetNeedFromXML<TCompanyXML>(true);
        const QByteArray good("<CompanyList><Company ID=\"5\" ItemName=\"新机构A\"/><Company ID=\"6\" ItemName=\"新机构B\"/>"
                              "</CompanyList>");
        // ID 5 comes twice, and the duplicate follows a valid row. The failure thus strikes after
        // the list has begun, where a partial update would show up as a changed digest.
        const QByteArray broken("<CompanyList><Company ID=\"5\" ItemName=\"新机构A\"/><Company ID=\"5\" ItemName=\"重复\"/>"
                                "<Company ID=\"6\" ItemName=\"新机构B\"/></CompanyList>");
        // Taken after the INSERT, so it covers both the system row and the user row that the
        // failed run must leave alone.
        const QByteArray before = BookDigest(*book.Global());
        QVERIFY(!ErrorOf([&] { driver.NetUpdateFromStream(XmlDoc(broken), false, false); }).isEmpty());
        QCOMPARE(BookDigest(*book.Global()), before);
        // The same driver runs again after its failure, so this also checks that an error leaves
        // it usable.
        driver.NetUpdateFromStream(XmlDoc(good), false, false);
        // Row 3 is gone, 5 and 6 have come from the file, and 1000000001 is untouched though the
        // file does not mention it.
        QCOMPARE(Rows(*book.Global(), QStringLiteral("SELECT ID||':'||ItemName FROM InfoCompany ORDER BY ID")),
                 (QStringList{QStringLiteral("5:新机构A"), QStringLiteral("6:新机构B"), QStringLiteral("1000000001:我的机构")}));
        // A file without the list keeps the system rows.
        driver.NetUpdateFromStream(XmlDoc(""), false, false);
        // The three are 5, 6 and 1000000001 from the run before, so this check depends on that
        // run's result.
        QCOMPARE(Rows(*book.Global(), QStringLiteral("SELECT Count(*) FROM InfoCompany")), QStringList{QStringLiteral("3")});
    }

    // A book import: user rows match by ItemName; taxes rebuild their system
    // rows.
    void bookImportMatchesUserRows()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("INSERT INTO InfoCompany (ID,ItemName,ShortName) VALUES (3,'系统机构','系'),"
                                     " (1000000004,'我的机构','旧')"));
        book->ExecSql(QStringLiteral("INSERT INTO InfoTax (ID,StandardCode,ItemName,TaxRate) VALUES (1,'G','旧档',5),"
                                     " (1000000002,'U','我的税',1)"));
        TObjectXML driver;
        driver.SetNeedFromXML<TCompanyXML>(true);
        driver.SetNeedFromXML<TTaxXML>(true);
        // The user rows carry IDs that differ from the book's, so only the name can pair them:
        // 1000000077 in the file is 1000000004 in the book.
        driver.ImportFromStream(XmlDoc("<CompanyList><Company ID=\"1000000077\" ItemName=\"我的机构\" ShortName=\"新\"/>"
                                    "<Company ID=\"1000000078\" ItemName=\"别人的机构\"/></CompanyList>"
                                    "<TaxList><Tax ID=\"2\" StandardCode=\"G\" ItemName=\"新档\" TaxRate=\"10\"/>"
                                    "<Tax ID=\"1000000009\" StandardCode=\"U\" ItemName=\"我的税\" TaxRate=\"2\"/></TaxList>"));
        // The matched row keeps its own ID and takes the new ShortName. 别人的机构 matches nothing and
        // gets the next free user ID, 1000000005, not the file's 1000000078. System row 3 stays,
        // unlike in a net update.
        QCOMPARE(Rows(*book.Global(), QStringLiteral("SELECT ID||':'||ItemName||':'||ShortName FROM InfoCompany ORDER BY ID")),
                 (QStringList{QStringLiteral("3:系统机构:系"), QStringLiteral("1000000004:我的机构:新"),
                              QStringLiteral("1000000005:别人的机构:")}));
        // System row 1 gives way to the file's row 2, while the user's tax keeps ID 1000000002 and
        // its rate goes from 1 to 2.
        QCOMPARE(Rows(*book.Global(), QStringLiteral("SELECT ID||':'||ItemName||':'||TaxRate FROM InfoTax ORDER BY ID")),
                 (QStringList{QStringLiteral("2:新档:10"), QStringLiteral("1000000002:我的税:2")}));
    }

    // Fee schedules: each row updates its own schedule's row; an account the
    // book lacks gives the default schedule.
    void feeSchedulesByAccount()
    {
        QTemporaryDir dir;
        // Declared after dir, so it is destroyed first and the book's file is not removed from
        // under it.
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fee.vtb")));
        TGlobalObject &g = *fixture.Global();
        const int stock = fixture.AcctID(QStringLiteral("股票"));
        // Both schedules hold the same ItemName, 0 being the default one, so a match by name alone
        // would confuse the two rows.
        g.ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee (ID,AcctFeeID,ItemName,BuyCommRate) VALUES"
                                 " (1000000001,0,'测试股',0.3), (1000000002,:Acct,'测试股',0.25)"),
                  QVariantList{stock});

        TObjectXML exporter;
        exporter.SetNeedToXML<TSecuFeeXML>(true);
        exporter.SetExportInner(false);
        exporter.BuildExport();
        // Only the user rows, each naming its account.
        const TVtXmlNode *list = exporter.XMLDoc().Root()->FindChild(QStringLiteral("SecuFeeList"));
        QStringList written;
        for (int i = 0; i < list->ChildCount(); ++i) {
            QStringList attrs;
            // Just the first four attributes, in the order written, so their order is checked too;
            // later ones are not compared.
            for (const auto &a : list->Child(i)->Attrs().mid(0, 4))
                attrs << a.first + QLatin1Char('=') + a.second;
            written << attrs.join(QLatin1Char(' '));
        }
        QCOMPARE(written, (QStringList{QStringLiteral("ID=1000000001 AcctName= ItemName=测试股 BuyTaxRate=0"),
                                       QStringLiteral("ID=1000000002 AcctName=股票 ItemName=测试股 BuyTaxRate=0")}));

        TObjectXML driver;
        driver.SetNeedFromXML<TSecuFeeXML>(true);
        // The first row finds 股票's schedule and turns 0.25 into 0.2. The second, with an empty
        // account, updates the default row from 0.3 to 0.1 despite its foreign ID. The third falls
        // back to schedule 0, finds no such item there and is added as 1000000003.
        driver.ImportFromStream(XmlDoc("<SecuFeeList>"
                                    "<SecuFee ID=\"1000000002\" AcctName=\"股票\" ItemName=\"测试股\" BuyCommRate=\"0.2\"/>"
                                    "<SecuFee ID=\"1000000009\" AcctName=\"\" ItemName=\"测试股\" BuyCommRate=\"0.1\"/>"
                                    "<SecuFee ID=\"1000000010\" AcctName=\"没有的账户\" ItemName=\"新品种\" BuyCommRate=\"0.15\"/>"
                                    "</SecuFeeList>"));
        // The %g format prints the rates in short form, and the ID limit leaves the system rows
        // out.
        QCOMPARE(Rows(g, QStringLiteral("SELECT ID||':'||AcctFeeID||':'||ItemName||':'||printf('%g',BuyCommRate)"
                                        " FROM InfoSecurityFee WHERE ID>=1000000000 ORDER BY ID")),
                 (QStringList{QStringLiteral("1000000001:0:测试股:0.1"),
                              QStringLiteral("1000000002:%1:测试股:0.2").arg(stock),
                              QStringLiteral("1000000003:0:新品种:0.15")}));
    }

    // A warrant without its dates ends the run; nothing of it is kept.
    void warrantWithoutDateIsRefused()
    {
        VtTestBook book;
        const QByteArray before = BookDigest(*book.Global());
        TObjectXML driver;
        driver.SetNeedFromXML<TSecuRightXML>(true);
        driver.SetNeedFromXML<TBankRateXML>(true);
        // 甲 is complete and 乙 lacks EndDate, so the error comes after a good record; the digest
        // below shows that 甲 is not kept either.
        const QString error = ErrorOf([&] {
            driver.ImportFromStream(XmlDoc("<SecuRightList><SecuRight ID=\"1000000001\" ItemName=\"甲\" BeginDate=\"2014-01-01\""
                                        " EndDate=\"2014-02-01\"/><SecuRight ID=\"1000000002\" ItemName=\"乙\""
                                        " BeginDate=\"2014-01-01\"/></SecuRightList>"
                                        "<BankRateList><BankRate ID=\"1\" ItemName=\"活期\"/></BankRateList>"));
        });
        // The message must name the missing attribute, so an unrelated failure does not pass for
        // this one.
        QVERIFY2(error.contains(QStringLiteral("EndDate")), qPrintable(error));
        QCOMPARE(BookDigest(*book.Global()), before);
    }
};

// A class with Q_OBJECT in a .cpp file needs the .moc include below, placed after the class.
VT_TEST_CLASS(TestXmlReference)
#include "tst_xmlreference.moc"
