// Accounts and inventory in the exchange XML: how an account is found, the
// newer update time winning, related accounts, the password note, refused
// kinds, a failed run, the fixture's accounts carried whole into a fresh
// book, and inventory items matched by name, make and serial number.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtRelation.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInventory.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

QByteArray Account(const QByteArray &name, int type, const QByteArray &guid, const QByteArray &updated,
                   const QByteArray &extra = QByteArray())
{
    QByteArray e = "<Account Name=\"" + name + "\" CurrName=\"人民币\" AcctType=\"" + QByteArray::number(type)
                   + "\" GuidID=\"" + guid + "\" NetBalanceDate=\"1949-10-01\" CreateTime=\"2014-01-01\"";
    if (!updated.isEmpty())
        e += " UpdateTime=\"" + updated + '"';
    return e + ' ' + extra + "/>";
}

QByteArray Accounts(const QByteArray &elements)
{
    return XmlDoc("<AccountList>" + elements + "</AccountList>");
}

TAcctBasicItem *Find(TGlobalObject &g, const char *name, int type)
{
    return AcctList(g)->FindItemByNameType(QString::fromUtf8(name), type);
}

// The stored row of the account: name, comment, password note, GUID.
QString Row(TGlobalObject &g, int acctId)
{
    return NullToStr(g.SqlOneValue(QStringLiteral("SELECT AcctName||':'||Comment||':'||AcctPassWord||':'||GuidID"
                                                  " FROM AcctBasic WHERE AcctID=:A"),
                                   QVariantList{acctId}));
}

// Every exported account as its attributes (the balance left out), by name
// and kind.
QMap<QString, QString> ExportedAccounts(TGlobalObject &g)
{
    TObjectXML driver(&g);
    driver.SetNeedToXML<TAccountXML>(true);
    driver.SetExportInner(false);
    driver.BuildExport();
    QMap<QString, QString> out;
    const TVtXmlNode *list = driver.XMLDoc().Root()->FindChild(QStringLiteral("AccountList"));
    for (int i = 0; list && i < list->ChildCount(); ++i) {
        QStringList attrs;
        for (const auto &a : list->Child(i)->Attrs())
            // The balance is not read; LoanAssetID is an account ID, which
            // does not travel.
            if (a.first != u"Balance" && a.first != u"LoanAssetID")
                attrs << a.first + QLatin1Char('=') + a.second;
        out.insert(list->Child(i)->Attr(QStringLiteral("Name")) + QLatin1Char('/')
                       + list->Child(i)->Attr(QStringLiteral("AcctType")),
                   attrs.join(QLatin1Char(' ')));
    }
    return out;
}

} // namespace

class TestXmlAccount : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { StartKindTests(); }

    void matching()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        TObjectXML driver;
        driver.SetNeedFromXML<TAccountXML>(true);
        // New, with a password note from a file written elsewhere.
        driver.ImportFromStream(Accounts(Account("测试户", 11, "GA", "2014-06-01", "Comment=\"一\" PassWord=\"pw\"")));
        TAcctBasicItem *a = Find(g, "测试户", 11);
        QVERIFY(a);
        const int id = a->ID();
        QCOMPARE(Row(g, id), QStringLiteral("测试户:一:pw:GA"));
        // Older: the book's stays; equal: rewritten, the absent note kept.
        driver.ImportFromStream(Accounts(Account("测试户", 11, "GA", "2014-05-01", "Comment=\"旧\"")));
        QCOMPARE(Row(g, id), QStringLiteral("测试户:一:pw:GA"));
        driver.ImportFromStream(Accounts(Account("测试户", 11, "GA", "2014-06-01", "Comment=\"同\"")));
        QCOMPARE(Row(g, id), QStringLiteral("测试户:同:pw:GA"));
        QCOMPARE(a->Comment(), QStringLiteral("同"));
        // Name and kind beat a different GUID.
        driver.ImportFromStream(Accounts(Account("测试户", 11, "GB", "2014-07-01", "Comment=\"名\"")));
        QCOMPARE(Row(g, id), QStringLiteral("测试户:名:pw:GB"));
        // The same GUID under another name: the file's name.
        driver.ImportFromStream(Accounts(Account("改名户", 11, "GB", "2014-08-01")));
        QCOMPARE(Row(g, id), QStringLiteral("改名户::pw:GB"));
        QCOMPARE(a->Name(), QStringLiteral("改名户"));
        // One name in two kinds: two accounts.
        driver.ImportFromStream(Accounts(Account("改名户", 10, "GC", "2014-08-01")));
        QVERIFY(Find(g, "改名户", 10));
        QVERIFY(Find(g, "改名户", 10) != a);

        // Two new accounts naming each other, without inner sections; a
        // kind without a class between them is refused and the run goes on.
        driver.ImportFromStream(Accounts(Account("甲户", 11, "G1", "2014-01-01", "RelateName=\"乙户\"")
                                         + Account("怪户", 99, "G9", "2014-01-01")
                                         + Account("乙户", 11, "G2", "2014-01-01", "RelateName=\"甲户\"")));
        TAcctBasicItem *x = Find(g, "甲户", 11);
        TAcctBasicItem *y = Find(g, "乙户", 11);
        QVERIFY(x && y);
        QCOMPARE(x->RelateAcct(), y->ID());
        QCOMPARE(y->RelateAcct(), x->ID());
        QCOMPARE(NullToInt(g.SqlOneValue(QStringLiteral("SELECT RelateAcct FROM AcctBasic WHERE AcctID=:A"),
                                         QVariantList{x->ID()})),
                 y->ID());
        QCOMPARE(driver.Refusals().size(), 1);
        QVERIFY(driver.Refusals().first().contains(QStringLiteral("怪户")));
        QVERIFY(!AcctList(g)->FindItemName(QStringLiteral("怪户")));

        // The same pair through the inner section: the chain stops at the
        // account being imported.
        driver.ImportFromStream(XmlDoc("<AccountList>" + Account("丙户", 11, "G3", "2014-01-01", "RelateName=\"丁户\"")
                                       + "</AccountList><InnerAccount>"
                                       + Account("丁户", 11, "G4", "2014-01-01", "RelateName=\"丙户\"")
                                       + Account("丙户", 11, "G3", "2014-01-01", "RelateName=\"丁户\"")
                                       + "</InnerAccount>"));
        QCOMPARE(Find(g, "丙户", 11)->RelateAcct(), Find(g, "丁户", 11)->ID());
        QCOMPARE(Find(g, "丁户", 11)->RelateAcct(), Find(g, "丙户", 11)->ID());

        // A broken element: the run ends and nothing of it stays.
        const QByteArray before = BookDigest(g);
        const QString names = ListNames(AcctList(g));
        const QString error = ErrorOf([&] {
            driver.ImportFromStream(Accounts(Account("新户", 11, "G5", "2014-01-01")
                                             + Account("改名户", 11, "GB", "2014-09-01", "Comment=\"坏\"")
                                             + Account("坏户", 11, "G6", "")));
        });
        QVERIFY2(error.contains(QStringLiteral("UpdateTime")), qPrintable(error));
        QCOMPARE(BookDigest(g), before);
        QCOMPARE(ListNames(AcctList(g)), names);
        QCOMPARE(a->Comment(), QString());
    }

    // Every account of the fixture, every kind block included, arrives as
    // it left; the password note does not travel.
    void fixtureAccountsRoundTrip()
    {
        vttest::TFixtureBook fixture(m_dir.filePath(QStringLiteral("accounts.vtb")));
        TGlobalObject &s = *fixture.Global();
        QVERIFY(AcctList(s)->FindItemID(fixture.AcctID(QStringLiteral("现金")))->SetPassWord(QStringLiteral("秘密")));
        const QMap<QString, QString> sent = ExportedAccounts(s);
        QCOMPARE(sent.size(), AcctList(s)->Count());
        for (const QString &line : sent)
            QVERIFY2(!line.contains(QStringLiteral("PassWord")), qPrintable(line));
        TObjectXML exporter(&s);
        exporter.SetNeedToXML<TAccountXML>(true);
        exporter.BuildExport();
        const QByteArray file = exporter.XMLDoc().SaveToBytes();

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        TObjectXML importer(&t);
        importer.SetNeedFromXML<TAccountXML>(true);
        importer.ImportFromStream(file);
        QCOMPARE(importer.Refusals(), QStringList());
        const QMap<QString, QString> arrived = ExportedAccounts(t);
        for (auto it = sent.begin(); it != sent.end(); ++it) {
            const QStringList a = arrived.value(it.key()).split(QLatin1Char(' '));
            const QStringList e = it.value().split(QLatin1Char(' '));
            QStringList diff;
            for (int i = 0; i < std::max(a.size(), e.size()); ++i)
                if (a.value(i) != e.value(i))
                    diff << e.value(i) + QStringLiteral(" -> ") + a.value(i);
            QVERIFY2(diff.isEmpty(), qPrintable(it.key() + QLatin1Char(' ') + diff.join(QStringLiteral(", "))));
        }
        QCOMPARE(Row(t, Find(t, "现金", 10)->ID()).section(QLatin1Char(':'), 2, 2), QString());
        SetVtGlobalObject(&s);
    }

    void inventory()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        const int type = 7;
        g.ExecSql(QStringLiteral("INSERT INTO TypeInventory (TypeID,ParentID,TypeName) VALUES (7,0,'乐器')"));
        TInventoryItem piano;
        piano.SetName(QStringLiteral("钢琴"));
        piano.SetMakeModel(QStringLiteral("P-1"));
        piano.SetSerialNumber(QStringLiteral("S1"));
        piano.SetTypeID(type);
        piano.SetTypeID0(type);
        piano.SetCurrentValue(*Money::Parse(QStringLiteral("20000")));
        piano.SetTranRecordID(77);
        piano.Add();
        TObjectXML exporter;
        exporter.SetNeedToXML<TInventoryXML>(true);
        exporter.BuildExport();
        const TVtXmlNode *list = exporter.XMLDoc().Root()->FindChild(QStringLiteral("InventoryList"));
        QCOMPARE(list->ChildCount(), 1);
        QCOMPARE(list->Child(0)->Attrs().size(), 21);
        QCOMPARE(list->Child(0)->Attr(QStringLiteral("CurrCode")), QStringLiteral("CNY"));

        // The same item, changed: updated, keeping its class and purchase.
        TObjectXML importer;
        importer.SetNeedFromXML<TInventoryXML>(true);
        auto item = [](const char *name, const char *model, const char *curr, const char *value) {
            return QByteArray("<Inventory InventoryName=\"") + name + "\" MakeModel=\"" + model
                   + "\" SerialNumber=\"S1\" CurrCode=\"" + curr + "\" CurrentValue=\"" + value
                   + "\" PurchaseDate=\"2014-08-08\" WarrantyExpire=\"1949-10-01\" AsAssetDebt=\"-1\"/>";
        };
        importer.ImportFromStream(XmlDoc("<InventoryList>" + item("钢琴", "P-1", "CNY", "18000")
                                         + item("钢琴", "P-2", "XXX", "5") + "</InventoryList>"));
        auto rows = [&] {
            QStringList out;
            auto q = g.OpenSql(QStringLiteral("SELECT MakeModel,TypeID,TypeID0,CurrID,CurrentValue,TranRecordID"
                                              " FROM ObjeInventory ORDER BY MakeModel"));
            for (q->First(); !q->Eof(); q->Next()) {
                QStringList f;
                for (int i = 0; i < q->FieldCount(); ++i)
                    f << NullToStr(q->Fields(i).Value());
                out << f.join(QLatin1Char('|'));
            }
            g.CloseSql(q);
            return out;
        };
        const int cny = g.CurrencyList()->GetIDByStandardCode(QStringLiteral("CNY"));
        QCOMPARE(rows(), (QStringList{QStringLiteral("P-1|%1|%1|%2|18000|77").arg(type).arg(cny),
                                      QStringLiteral("P-2|0|0|0|5|0")}));
        // A broken item: neither changes.
        const QByteArray before = BookDigest(g);
        QVERIFY(!ErrorOf([&] {
                     importer.ImportFromStream(XmlDoc("<InventoryList>" + item("钢琴", "P-1", "CNY", "1")
                                                      + item("床", "B", "CNY", "x") + "</InventoryList>"));
                 }).isEmpty());
        QCOMPARE(BookDigest(g), before);
    }
};

VT_TEST_CLASS(TestXmlAccount)
#include "tst_xmlaccount.moc"
