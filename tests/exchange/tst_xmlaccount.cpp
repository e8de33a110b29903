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

// A chain of n cash accounts, each naming the next as its related account,
// as the exporter writes it: the list holds the first `listed` of them, the
// inner section every account a list element or an inner one names.
QByteArray Chain(int n, int listed)
{
    auto element = [](int i, int n) {
        const QByteArray next = i + 1 < n ? "RelateName=\"链" + QByteArray::number(i + 1) + "\" RelateType=\"10\""
                                          : QByteArray("RelateName=\"\" RelateType=\"-1\"");
        return Account("链" + QByteArray::number(i), 10, "C" + QByteArray::number(i), "2014-01-01", next);
    };
    QByteArray list, inner;
    for (int i = 0; i < n; ++i) {
        if (i < listed)
            list += element(i, n);
        if (i > 0)
            inner += element(i, n);
    }
    return XmlDoc("<AccountList>" + list + "</AccountList><InnerAccount>" + inner + "</InnerAccount>");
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

    // A chain of related accounts longer than any call stack would take,
    // within the file limits: every account arrives once, every link is set,
    // whether the list holds the head alone or every account.
    void longRelatedChain_data()
    {
        QTest::addColumn<int>("listed");
        QTest::newRow("head only") << 1;
        QTest::newRow("every account") << 30000;
    }
    void longRelatedChain()
    {
        QFETCH(int, listed);
        const int n = 30000;
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        const int before = AcctList(g)->Count();
        TObjectXML driver(&g);
        driver.SetNeedFromXML<TAccountXML>(true);
        const QByteArray file = Chain(n, listed);
        QVERIFY(file.size() < VtExchangeMaxBytes());
        driver.ImportFromStream(file);
        QCOMPARE(driver.Refusals(), QStringList());
        QCOMPARE(AcctList(g)->Count(), before + n);
        // Each account names the next, in the book as in the list.
        const int broken = NullToInt(g.SqlOneValue(
            QStringLiteral("SELECT COUNT(*) FROM AcctBasic a LEFT JOIN AcctBasic r ON r.AcctID=a.RelateAcct"
                           " WHERE a.AcctName LIKE '链%' AND a.AcctName<>:Last"
                           " AND (r.AcctName IS NULL OR r.AcctName<>'链'||(CAST(substr(a.AcctName,2) AS INTEGER)+1))"),
            QVariantList{QStringLiteral("链%1").arg(n - 1)}));
        QCOMPARE(broken, 0);
        QCOMPARE(Find(g, "链0", 10)->RelateAcct(), Find(g, "链1", 10)->ID());
        QCOMPARE(Find(g, "链29999", 10)->RelateAcct(), 0);
    }

    // A related account is found by its name and kind: of two accounts of
    // one name, the one of the kind the file names; a file without the kind
    // takes the only account of that name and refuses to guess between two.
    void relatedAccountByKind_data()
    {
        QTest::addColumn<QByteArray>("relateType");
        QTest::addColumn<int>("relatedKind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("kind given") << QByteArray(" RelateType=\"11\"") << 11 << false;
        QTest::newRow("other kind given") << QByteArray(" RelateType=\"10\"") << 10 << false;
        QTest::newRow("no kind, two accounts") << QByteArray() << 0 << true;
    }
    void relatedAccountByKind()
    {
        QFETCH(QByteArray, relateType);
        QFETCH(int, relatedKind);
        QFETCH(bool, refused);
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        TObjectXML driver(&g);
        driver.SetNeedFromXML<TAccountXML>(true);
        driver.ImportFromStream(Accounts(Account("同名", 10, "S1", "2014-01-01") + Account("同名", 11, "S2", "2014-01-01")
                                         + Account("主户", 12, "S3", "2014-01-01",
                                                   "RelateName=\"同名\"" + relateType
                                                       + " FixOpenDate=\"2014-01-01\" FixEndDate=\"2015-01-01\"")));
        const TAcctBasicItem *main = Find(g, "主户", 12);
        QVERIFY(main);
        QCOMPARE(main->RelateAcct(), relatedKind ? Find(g, "同名", relatedKind)->ID() : 0);
        QCOMPARE(driver.Refusals().size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(driver.Refusals().first().contains(QStringLiteral("同名")), qPrintable(driver.Refusals().first()));
    }

    // A loan's rate history arrives with its dates; a file without it (an
    // older writer's) leaves the book's history as it was.
    void loanRateHistory()
    {
        VtTestBook book;
        TGlobalObject &g = *book.Global();
        TObjectXML driver(&g);
        driver.SetNeedFromXML<TAccountXML>(true);
        const QByteArray loan = " LoanOpenDate=\"2013-05-10\" LoanEndDate=\"2033-05-10\" LoanAmount=\"300000\""
                                " LoanAnnualRate=\"5.4\"";
        auto rates = [&] {
            QStringList out;
            auto q = g.OpenSql(QStringLiteral("SELECT substr(r.ChangeDate,1,10),r.AnnualRate FROM AcctRightDebtRate r"
                                              " JOIN AcctBasic a ON a.AcctID=r.AcctID WHERE a.AcctName='房贷'"
                                              " ORDER BY r.ChangeDate"));
            for (q->First(); !q->Eof(); q->Next())
                out << NullToStr(q->Fields(0).Value()) + QLatin1Char(' ') + NullToCurr(q->Fields(1).Value()).ToString();
            g.CloseSql(q);
            return out;
        };
        const QByteArray withHistory = "<Account Name=\"房贷\" CurrName=\"人民币\" AcctType=\"80\" GuidID=\"L1\""
                                       " NetBalanceDate=\"1949-10-01\" CreateTime=\"2013-05-10\" UpdateTime=\"2014-07-01\""
                                       + loan
                                       + "><RateList><Rate ChangeDate=\"2013-05-10\" AnnualRate=\"6\"/>"
                                         "<Rate ChangeDate=\"2014-07-01\" AnnualRate=\"5.4\"/></RateList></Account>";
        driver.ImportFromStream(Accounts(withHistory));
        const QStringList history{QStringLiteral("2013-05-10 6"), QStringLiteral("2014-07-01 5.4")};
        QCOMPARE(rates(), history);
        // Older file, same account: the history stays.
        driver.ImportFromStream(Accounts(Account("房贷", 80, "L1", "2014-07-01", loan)));
        QCOMPARE(rates(), history);
        // Older file, new account: its current rate from its opening day.
        driver.ImportFromStream(Accounts(Account("车贷", 80, "L2", "2014-07-01", loan)));
        QCOMPARE(NullToStr(g.SqlOneValue(QStringLiteral("SELECT substr(r.ChangeDate,1,10)||' '||r.AnnualRate FROM"
                                                        " AcctRightDebtRate r JOIN AcctBasic a ON a.AcctID=r.AcctID"
                                                        " WHERE a.AcctName='车贷'"))),
                 QStringLiteral("2013-05-10 5.4"));
        // An unreadable rate: the run ends and nothing of it stays.
        const QByteArray digest = BookDigest(g);
        QVERIFY(!ErrorOf([&] {
                     QByteArray bad = withHistory;
                     bad.replace("AnnualRate=\"6\"", "AnnualRate=\"6厘\"");
                     driver.ImportFromStream(Accounts(bad.replace("UpdateTime=\"2014-07-01\"", "UpdateTime=\"2014-08-01\"")));
                 }).isEmpty());
        QCOMPARE(BookDigest(g), digest);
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
