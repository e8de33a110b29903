// Contacts and categories in the exchange XML: matching, the newer update
// time winning, every card field surviving a round trip, and a failed run
// leaving the lists as they were.
#include "VtExchangeTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

QByteArray Category(const char *name, const char *guid, const char *updated, const char *comment)
{
    QByteArray e = QByteArrayLiteral("<InexCategory Name=\"") + name + "\" CateGoryType=\"1\" InexAttr=\"1\" GuidID=\"" + guid
                   + "\" Comment=\"" + comment + "\" CreateTime=\"2014-01-01\"";
    // A null updated leaves the attribute out altogether, which is how the test gets a category
    // without an update time. The values go in unescaped, so callers must pass text free of
    // quotes, ampersands and angle brackets.
    if (updated)
        e += QByteArrayLiteral(" UpdateTime=\"") + updated + '"';
    return e + "/>";
}

QByteArray Categories(const QByteArray &elements)
{
    return XmlDoc("<InexCategoryList>" + elements + "</InexCategoryList>");
}

// Name, comment and parent of the category of that GUID.
QString CategoryRow(TGlobalObject &global, const QString &guid)
{
    // Top-level categories have parent 0, so their text ends in ":0". In SQL a NULL operand makes
    // the whole || result NULL, so a row with a NULL comment looks the same here as no row.
    return NullToStr(global.SqlOneValue(QStringLiteral("SELECT CategoryName||':'||Comment||':'||ParentID FROM InexCategory"
                                                       " WHERE GuidID=:G"),
                                        QVariantList{guid}));
}

// The contacts' export, attributes joined, one line per contact.
QStringList ContactLines(TObjectXML &driver)
{
    // BuildExport fills the driver's own tree and writes no file, so a caller can go on reading
    // driver.XMLDoc() after taking the lines.
    driver.SetNeedToXML<TContactXML>(true);
    driver.SetExportInner(false);
    driver.BuildExport();
    QStringList lines;
    const TVtXmlNode *list = driver.XMLDoc().Root()->FindChild(QStringLiteral("ContactList"));
    for (int i = 0; list && i < list->ChildCount(); ++i) {
        QStringList attrs;
        for (const auto &a : list->Child(i)->Attrs())
            attrs << a.first + QLatin1Char('=') + a.second;
        lines << attrs.join(QLatin1Char(' '));
    }
    return lines;
}

// Stands in for a later kind whose record names a bond.
class TBondUserXML : public TObjectXMLItem
{
public:
    bool IsBuilt() const override { return true; }
    // Ignores the document and asks the driver for the bond by name, so whatever goes wrong in the
    // bond's record passes up through this kind into the run.
    void XMLImport(TVtXmlDocument &) override { ObjectXML()->ImportInnerObject(QStringLiteral("坏债"), itBond); }
};

} // namespace

// TObjectXML is never handed a book: it works on the current one, which is the test book opened
// last. Each test therefore opens its book before it builds or runs a driver.
class TestXmlDirectory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { StartKindTests(); }

    void categories()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        TObjectXML driver;
        // The selection stays with the driver, so the runs below share it and only the file's
        // content differs.
        driver.SetNeedFromXML<TInexCategoryXML>(true);
        // New: top-level.
        driver.ImportFromStream(Categories(Category("测试类", "G1", "2014-06-01", "一")));
        QCOMPARE(CategoryRow(g, QStringLiteral("G1")), QStringLiteral("测试类:一:0"));
        // Older: the book's stays; equal: rewritten.
        driver.ImportFromStream(Categories(Category("测试类", "G1", "2014-05-01", "旧")));
        // 2014-05-01 is before the stored 2014-06-01, so the comment 一 stays.
        QCOMPARE(CategoryRow(g, QStringLiteral("G1")), QStringLiteral("测试类:一:0"));
        driver.ImportFromStream(Categories(Category("测试类", "G1", "2014-06-01", "同")));
        // The same date on both sides lets the file win, so only a strictly older record is turned
        // away.
        QCOMPARE(CategoryRow(g, QStringLiteral("G1")), QStringLiteral("测试类:同:0"));
        // Matched by GUID alone: the file's name.
        driver.ImportFromStream(Categories(Category("改名类", "G1", "2014-07-01", "改")));
        QCOMPARE(CategoryRow(g, QStringLiteral("G1")), QStringLiteral("改名类:改:0"));
        // CategoryRow reads the table alone. The list in memory has to follow the rename too, or
        // lookups by the old name would still succeed.
        QVERIFY(!g.InexCategoryList()->FindItemByNameType(QStringLiteral("测试类"), 1));
        QVERIFY(g.InexCategoryList()->FindItemByNameType(QStringLiteral("改名类"), 1));
        // Two categories without a GUID are not one.
        driver.ImportFromStream(Categories(Category("无标识甲", "", "2014-07-01", "") + Category("无标识乙", "", "2014-07-01", "")));
        // If an empty GuidID counted as a match, the second element would rename the first
        // category and 无标识甲 would be gone.
        QVERIFY(g.InexCategoryList()->FindItemByNameType(QStringLiteral("无标识甲"), 1));
        QVERIFY(g.InexCategoryList()->FindItemByNameType(QStringLiteral("无标识乙"), 1));

        // No update time: the run ends and nothing changes.
        const QByteArray before = BookDigest(g);
        // The digest is taken of the book and the names of the list in memory. Both are compared,
        // because a rollback of one does not bring back the other by itself.
        const QString names = ListNames(g.InexCategoryList());
        const QString error = ErrorOf([&] {
            // The sound category G2 stands before the broken G3, so a run that kept the elements
            // it had finished would leave 新类 behind.
            driver.ImportFromStream(Categories(Category("新类", "G2", "2014-07-01", "") + Category("坏类", "G3", nullptr, "")));
        });
        QVERIFY2(error.contains(QStringLiteral("UpdateTime")), qPrintable(error));
        QCOMPARE(BookDigest(g), before);
        QCOMPARE(ListNames(g.InexCategoryList()), names);
    }

    void contactsRoundTrip()
    {
        VtTestBook source;
        TGlobalObject &s = *source.Global();
        VtInTrans(s, QStringLiteral("test"), QStringLiteral("setup"), [&] {
            for (const char *name : {"张三", "李四", ""}) {
                auto *c = s.ContactList()->Add<TContactItem>();
                c->SetName(QString::fromUtf8(name));
                c->SetContactType(QStringLiteral("朋友"));
                c->SetFirstPY(QStringLiteral("Z"));
                c->Add();
            }
        });
        // Every text field of 张三's card distinct, the flags on.
        auto info = s.OpenSql(QStringLiteral("PRAGMA table_info(ContactDetail)"));
        // The columns come from the table itself, so a text column added later is filled without
        // touching this test. Misc10, for one, gets 值Misc10.
        QStringList sets;
        for (info->First(); !info->Eof(); info->Next())
            if (NullToStr(info->Value(QStringLiteral("type"))) == u"TEXT")
                sets << QStringLiteral("%1='值%1'").arg(NullToStr(info->Value(QStringLiteral("name"))));
        s.CloseSql(info);
        // These follow the generated assignments on purpose: where a column is set twice in one
        // UPDATE, SQLite uses the rightmost, so a real date replaces any generated BirthDay text.
        sets << QStringLiteral("BirthDay='1980-02-29'") << QStringLiteral("AlertBirthDay=1")
             << QStringLiteral("AlertAnniversary=1") << QStringLiteral("LogoFlag=3");
        s.ExecSql(QStringLiteral("UPDATE ContactDetail SET %1 WHERE ContactID=(SELECT ContactID FROM Contact"
                                 " WHERE ContactName='张三')")
                      .arg(sets.join(QLatin1Char(','))));
        TObjectXML exporter;
        const QStringList lines = ContactLines(exporter);
        QCOMPARE(lines.size(), 2); // the contact without a name is left out
        // A fixed count of attributes per contact: adding or dropping an exported card field has
        // to change this number as well.
        QCOMPARE(exporter.XMLDoc().Root()->FindChild(QStringLiteral("ContactList"))->Child(0)->Attrs().size(), 69);
        // The flag was stored as 1 but is written as -1, the exchange form of true.
        QVERIFY(lines.first().contains(QStringLiteral("BirthDay=1980-02-29 AlertBirthDay=-1")));
        QVERIFY(lines.first().contains(QStringLiteral("Misc10=值Misc10")));
        const QByteArray file = exporter.XMLDoc().SaveToBytes();

        // From here on the target is the current book; the file was already taken from the source
        // as bytes.
        VtTestBook target;
        TObjectXML driver;
        driver.SetNeedFromXML<TContactXML>(true);
        driver.ImportFromStream(file);
        // The second import of the same file has to match the contacts it finds, otherwise the
        // list would read 张三|李四|张三|李四.
        driver.ImportFromStream(file);
        QCOMPARE(ListNames(target->ContactList()), QStringLiteral("张三|李四"));
        TObjectXML check;
        const QStringList arrived = ContactLines(check);
        // Comparing the joined lines checks every exported attribute and its order at once, 张三's
        // filled card as well as 李四's empty one.
        QCOMPARE(arrived, lines);
        // 李四 came after 张三 through the same working contact: an empty card.
        QVERIFY(arrived.last().contains(QStringLiteral("Gender= ")));
        // A flag left over from 张三 would show as -1 here.
        QVERIFY(arrived.last().contains(QStringLiteral("AlertBirthDay=0")));
    }

    // A contact updated before a failing bond comes back as it was, in the
    // book and in the list.
    void failedRunRestoresContacts()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("setup"), [&] {
            auto *c = g.ContactList()->Add<TContactItem>();
            c->SetName(QStringLiteral("王五"));
            c->SetContactType(QStringLiteral("同事"));
            c->Add();
        });
        // Taken after the setup, so 王五 with type 同事 is the state both failed runs must come back
        // to.
        const QByteArray before = BookDigest(g);
        TObjectXML driver;
        driver.SetNeedFromXML<TContactXML>(true);
        driver.SetNeedFromXML<TBondXML>(true);
        driver.SetNeedFromXML<TInexCategoryXML>(true);
        const QString error = ErrorOf([&] {
            driver.ImportFromStream(XmlDoc("<InexCategoryList>" + Category("新分类", "G9", "2014-01-01", "") + "</InexCategoryList>"
                                        "<BondList><Bond Name=\"坏债\" PubDate=\"2014-01-01\"/></BondList>"
                                        "<ContactList><Contact ContactName=\"王五\" ContactType=\"客户\"/>"
                                        "<Contact ContactName=\"赵六\"/></ContactList>"));
        });
        // This run only has to fail; which message it gives is left open, unlike the second run
        // below.
        QVERIFY(!error.isEmpty());
        QCOMPARE(BookDigest(g), before);
        // A later kind whose record brings in a broken bond: the failure
        // comes after the contacts were written.
        VtRegisterXMLKind(18, [] { return new TBondUserXML(); });
        TObjectXML later;
        // The driver makes its items when it is built, so the factory can be withdrawn at once:
        // later keeps its TBondUserXML and drivers built afterwards get none.
        VtRegisterXMLKind(18, nullptr);
        later.SetNeedFromXML<TContactXML>(true);
        later.Items(18)->SetNeedFromXML(true);
        const QString error2 = ErrorOf([&] {
            // The bond sits in InnerBond, where ImportInnerObject looks. By the time slot 18 asks
            // for it, 王五 has been changed to 客户 and 赵六 added.
            later.ImportFromStream(XmlDoc("<ContactList><Contact ContactName=\"王五\" ContactType=\"客户\"/>"
                                       "<Contact ContactName=\"赵六\"/></ContactList>"
                                       "<InnerBond><Bond Name=\"坏债\" PubDate=\"2014-01-01\"/></InnerBond>"));
        });
        // The missing EndDate shows that the run got as far as the bond, so the checks below cover
        // contacts that had really been written.
        QVERIFY2(error2.contains(QStringLiteral("EndDate")), qPrintable(error2));
        QCOMPARE(BookDigest(g), before);
        QCOMPARE(ListNames(g.ContactList()), QStringLiteral("王五"));
        // Reads the item in memory: after the rollback it must say 同事 again, not the 客户 the file
        // had set.
        QCOMPARE(g.ContactList()->Items(0)->ContactType(), QStringLiteral("同事"));
        QVERIFY(!g.InexCategoryList()->FindItemByNameType(QStringLiteral("新分类"), 1));
    }
};

VT_TEST_CLASS(TestXmlDirectory)
#include "tst_xmldirectory.moc"
