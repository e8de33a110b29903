// Transactions in the exchange XML: the fixture book carried whole into a
// fresh book (every figure of the fixture, every category's yearly total,
// the settled advance), a second import under each duplicate rule, what the
// export writes for each record kind, what stays behind (note, attachment
// and plan marks), and a broken element ending the run with nothing kept.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtFixtureFigure.h"
#include "VtTest.h"
#include "VtTranAttach.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

QString Figure(TGlobalObject &g, const vttest::TFixtureFigure &f, const TDateTime &date)
{
    return vttest::FixtureFigureIn(g, f, date).ToString();
}

// Every category's ledger-line total per year, by name and type.
QStringList CategoryYears(TGlobalObject &g)
{
    QStringList out;
    auto q = g.OpenSql(QStringLiteral("SELECT c.CategoryName,c.CateGoryType,substr(b.TranDate,1,4),SUM(b.Debit),SUM(b.Credit)"
                                      " FROM TranBill b JOIN InexCategory c ON b.AcctID=c.CategoryID WHERE b.AcctType=1"
                                      " GROUP BY 1,2,3 ORDER BY 1,2,3"));
    for (q->First(); !q->Eof(); q->Next())
        out << QStringLiteral("%1/%2/%3 %4 %5")
                   .arg(NullToStr(q->Fields(0).Value()), NullToStr(q->Fields(1).Value()), NullToStr(q->Fields(2).Value()),
                        NullToCurr(q->Fields(3).Value()).ToString(), NullToCurr(q->Fields(4).Value()).ToString());
    g.CloseSql(q);
    return out;
}

int RecordCount(TGlobalObject &g)
{
    return NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
}

// The settled advance of 2014-06-18 and the reimbursement of 2014-07-08.
QPair<int, int> Advance(TGlobalObject &g)
{
    const int settledBy = NullToInt(g.SqlOneValue(
        QStringLiteral("SELECT CParam FROM TranRecord WHERE TranType=:T AND substr(TranDate,1,10)='2014-06-18'"),
        QVariantList{int(ttPayForRepaid)}));
    const int reimbursement = NullToInt(g.SqlOneValue(
        QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T AND substr(TranDate,1,10)='2014-07-08'"),
        QVariantList{int(ttReimburse)}));
    return qMakePair(settledBy, reimbursement);
}

const TVtXmlNode *TransactList(TVtXmlDocument &doc)
{
    return doc.Root()->FindChild(QStringLiteral("TransactList"));
}

// A fresh book's accounts named "家用", one of each kind given.
void SameNameAccounts(TGlobalObject &g, const QList<int> &kinds)
{
    QByteArray list;
    for (const int kind : kinds)
        list += "<Account Name=\"家用\" CurrName=\"人民币\" AcctType=\"" + QByteArray::number(kind) + "\" GuidID=\"H"
                + QByteArray::number(kind) + "\" NetBalanceDate=\"1949-10-01\" CreateTime=\"2014-01-01\""
                " UpdateTime=\"2014-01-01\"/>";
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    driver.SetNeedFromXML<TAccountXML>(true);
    driver.ImportFromStream(XmlDoc("<AccountList>" + list + "</AccountList>"));
}

// What the records of the accounts named "家用" spent, by account kind.
QString SpentByKind(TGlobalObject &g)
{
    QStringList out;
    auto q = g.OpenSql(QStringLiteral("SELECT a.AcctType,SUM(r.CreditA) FROM TranRecord r JOIN AcctBasic a"
                                      " ON a.AcctID=r.AcctIDA WHERE a.AcctName='家用' GROUP BY a.AcctType ORDER BY 1"));
    for (q->First(); !q->Eof(); q->Next())
        out << NullToStr(q->Fields(0).Value()) + QLatin1Char(':') + NullToCurr(q->Fields(1).Value()).ToString();
    g.CloseSql(q);
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestXmlTransact : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_fixture;
    QByteArray m_file;

    TGlobalObject &Source() const { return *m_fixture->Global(); }

private slots:
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
        // A foreign-exchange trade: USD 100 sold for CNY 700 in 外汇.
        TGlobalObject &s = Source();
        std::unique_ptr<TTransact> trade = CreateTransact(ttForeign, &s);
        trade->SetTranDate(TDateTime::Encode(2014, 11, 11));
        trade->SetAcctIDA(m_fixture->AcctID(QStringLiteral("外汇")));
        trade->SetCurrIDA(m_fixture->ObjeID(QStringLiteral("USD")));
        trade->SetCreditA(*Money::Parse(QStringLiteral("100")));
        trade->SetCurrIDB(s.CurrencyList()->GetIDByStandardCode(QStringLiteral("CNY")));
        trade->SetDebitB(*Money::Parse(QStringLiteral("700")));
        VtInTrans(s, QStringLiteral("test"), QStringLiteral("trade"), [&] { QVERIFY2(trade->Add(), qPrintable(trade->RulesErrorMsg())); });
        m_file = ExportRecords(s);
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { SetVtGlobalObject(&Source()); }

    void wholeBookIntoAFreshBook()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportRecords(t, m_file, 0), QStringList());
        const TDateTime dates[] = {vttest::FixtureEnd2013(), vttest::FixtureEnd2014(), vttest::FixtureToday()};
        for (const vttest::TFixtureFigure &f : vttest::FixtureFigures())
            for (const TDateTime &d : dates)
                QCOMPARE(QStringLiteral("%1 %2%3 %4 %5").arg(QString::fromUtf8(f.Acct), QString::fromUtf8(f.Curr),
                                                             QString::fromUtf8(f.Obje), XmlDateText(d), Figure(t, f, d)),
                         QStringLiteral("%1 %2%3 %4 %5").arg(QString::fromUtf8(f.Acct), QString::fromUtf8(f.Curr),
                                                             QString::fromUtf8(f.Obje), XmlDateText(d),
                                                             Figure(Source(), f, d)));
        QCOMPARE(CategoryYears(t), CategoryYears(Source()));
        // The trade added to the fixture, in each currency of 外汇.
        for (const char *curr : {"USD", "CNY"}) {
            const vttest::TFixtureFigure f{"外汇", curr, "", "", "", ""};
            QCOMPARE(Figure(t, f, vttest::FixtureToday()), Figure(Source(), f, vttest::FixtureToday()));
        }
        QCOMPARE(Figure(t, {"外汇", "CNY", "", "", "", ""}, vttest::FixtureToday()), QStringLiteral("700"));
        QCOMPARE(RecordCount(t), RecordCount(Source()));
        // The advance names the reimbursement of this book.
        const QPair<int, int> advance = Advance(t);
        QVERIFY(advance.second > 0);
        QCOMPARE(advance.first, advance.second);
        // Split parts come back with their remarks.
        const auto splitRemarks = [](TGlobalObject &g) {
            QStringList remarks;
            g.FillNameTOList(remarks, QStringLiteral("SELECT d.Comment FROM TranDetail d JOIN TranRecord r ON d.TranID=r.TranID"
                                                     " WHERE r.TranType=%1 AND d.Comment<>'' ORDER BY 1")
                                          .arg(int(ttSplit)));
            return remarks;
        };
        QCOMPARE(splitRemarks(t).size(), 2);
        QCOMPARE(splitRemarks(t), splitRemarks(Source()));

        // Again, by each duplicate rule.
        const QByteArray before = BookDigest(t);
        QCOMPARE(ImportRecords(t, m_file, 0), QStringList());
        QCOMPARE(BookDigest(t), before);
        const int records = RecordCount(t);
        const TDateTime started = TDateTime::Now();
        QCOMPARE(ImportRecords(t, m_file, 1), QStringList());
        QCOMPARE(RecordCount(t), records);
        // Every record rewritten now (to the minute: the clock may tick).
        QVERIFY(NullToStr(t.SqlOneValue(QStringLiteral("SELECT MIN(UpdateTime) FROM TranRecord"))).left(16)
                >= XmlDateText(started).left(16));
        for (const vttest::TFixtureFigure &f : vttest::FixtureFigures())
            QCOMPARE(Figure(t, f, vttest::FixtureToday()), Figure(Source(), f, vttest::FixtureToday()));
        QCOMPARE(ImportRecords(t, m_file, 2), QStringList());
        QCOMPARE(RecordCount(t), 2 * records);
        QCOMPARE(NullToInt(t.SqlOneValue(QStringLiteral("SELECT COUNT(DISTINCT GuidID) FROM TranRecord"))),
                 2 * NullToInt(Source().SqlOneValue(QStringLiteral("SELECT COUNT(DISTINCT GuidID) FROM TranRecord"))));
    }

    void exportedRecords()
    {
        TGlobalObject &s = Source();
        // Whole days from the first through the last, none beyond.
        TVtXmlDocument doc;
        doc.LoadFromBytes(ExportRecords(s, [](TObjectXML &d) {
            d.SetFromDate(TDateTime::Encode(2014, 1, 5));
            d.SetEndDate(TDateTime::Encode(2014, 1, 10));
        }), QStringLiteral("range.xml"));
        const TVtXmlNode *list = TransactList(doc);
        QStringList dates;
        for (int i = 0; i < list->ChildCount(); ++i)
            dates << list->Child(i)->Attr(QStringLiteral("TranDate")).left(10);
        QCOMPARE(dates.first(), QStringLiteral("2014-01-05"));
        QCOMPARE(dates.last(), QStringLiteral("2014-01-10"));
        QCOMPARE(dates.size(), NullToInt(s.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE RecordAttr<>2"
                                                                      " AND substr(TranDate,1,10) BETWEEN '2014-01-05'"
                                                                      " AND '2014-01-10'"))));
        // One account listed: only its records as first account.
        const int cash = m_fixture->AcctID(QStringLiteral("现金"));
        doc.LoadFromBytes(ExportRecords(s, [&](TObjectXML &d) {
            d.SetFromDate(TDateTime::Encode(2014, 1, 1));
            d.SetEndDate(TDateTime::Encode(2014, 1, 31));
            d.AcctList().Add(cash);
        }), QStringLiteral("cash.xml"));
        list = TransactList(doc);
        QVERIFY(list->ChildCount() > 0);
        for (int i = 0; i < list->ChildCount(); ++i)
            QCOMPARE(list->Child(i)->Attr(QStringLiteral("AcctIDA")), QStringLiteral("现金"));
        QCOMPARE(list->ChildCount(),
                 NullToInt(s.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE RecordAttr<>2 AND AcctIDA=:A"
                                                        " AND substr(TranDate,1,7)='2014-01'"),
                                         QVariantList{cash})));

        // Each record kind's children and references, in the whole book.
        doc.LoadFromBytes(m_file, QStringLiteral("all.xml"));
        list = TransactList(doc);
        auto find = [&](const char *date, TTranType type) -> const TVtXmlNode * {
            for (int i = 0; i < list->ChildCount(); ++i)
                if (list->Child(i)->Attr(QStringLiteral("TranDate")).startsWith(QLatin1String(date))
                    && GetAttrInt(list->Child(i), QStringLiteral("TranType")) == type)
                    return list->Child(i);
            return nullptr;
        };
        int slaves = 0;
        for (int i = 0; i < list->ChildCount(); ++i) {
            QVERIFY(GetAttrInt(list->Child(i), QStringLiteral("RecordAttr")) != raMultiSlave);
            for (int c = 0; c < list->Child(i)->ChildCount(); ++c)
                slaves += list->Child(i)->Child(c)->Name() == u"MultiSlave";
        }
        QCOMPARE(slaves, NullToInt(s.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE RecordAttr=2"))));
        const TVtXmlNode *split = find("2014-06-06", ttSplit);
        QVERIFY(split);
        QCOMPARE(split->ChildCount(), 2);
        QCOMPARE(split->Child(0)->Name(), QStringLiteral("SplitNode"));
        const TVtXmlNode *card = find("2014-03-08", ttCardPeriod);
        QVERIFY(card);
        QCOMPARE(card->ChildCount(), 1);
        QCOMPARE(card->Child(0)->Attr(QStringLiteral("TotalPeriods")), QStringLiteral("6"));
        const TVtXmlNode *conversion = nullptr;
        for (int i = 0; i < list->ChildCount() && !conversion; ++i)
            if (list->Child(i)->Attr(QStringLiteral("TranDate")).startsWith(QLatin1String("2014-10-10"))
                && list->Child(i)->Attr(QStringLiteral("ObjeIDA")) == u"000009")
                conversion = list->Child(i);
        QVERIFY(conversion);
        QCOMPARE(conversion->Attr(QStringLiteral("ObjeIDAType")), QStringLiteral("2"));
        // A foreign-exchange trade: the currency bought, as a currency.
        int trades = 0;
        for (int i = 0; i < list->ChildCount(); ++i)
            if (GetAttrInt(list->Child(i), QStringLiteral("TranType")) == ttForeign) {
                ++trades;
                QCOMPARE(list->Child(i)->Attr(QStringLiteral("ObjeIDBType")), QStringLiteral("0"));
                QCOMPARE(list->Child(i)->Attr(QStringLiteral("ObjeIDB")), QStringLiteral("人民币"));
            }
        QVERIFY(trades > 0);
        QCOMPARE(trades, NullToInt(s.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranType=:T"),
                                                 QVariantList{int(ttForeign)})));
        // The one inner account section holds every account a record names.
        QVERIFY(doc.Root()->FindChild(QStringLiteral("InnerAccount"))->ChildCount() > 0);
        // No account's password note is in the file.
        QVERIFY(!m_file.contains("PassWord"));
    }

    // The 50th element broken (a date missing, or one that names no day):
    // the run keeps nothing, lists included, and the error names the date.
    void brokenElementKeepsNothing_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("text");
        QTest::newRow("no update time") << "UpdateTime" << "";
        QTest::newRow("february 30") << "TranDate" << "2014-02-30";
        QTest::newRow("month 13") << "TranDate" << "2014-13-01";
        QTest::newRow("month first") << "TranDate" << "11/13/2014";
        QTest::newRow("account number") << "TranDate" << "6222021234567890";
        QTest::newRow("update time at hour 25") << "UpdateTime" << "2014-07-09 25:00:00";
    }
    void brokenElementKeepsNothing()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, text);
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        TVtXmlDocument doc;
        doc.LoadFromBytes(m_file, QStringLiteral("broken.xml"));
        TVtXmlNode *list = TransactList(doc)->Child(49);
        list->SetAttr(attribute, text);
        const QByteArray broken = doc.SaveToBytes();
        SetVtGlobalObject(&t);
        const QByteArray before = BookDigest(t);
        const QString accounts = ListNames(AcctList(t));
        const QString categories = ListNames(t.InexCategoryList());
        const QString error = ErrorOf([&] { ImportRecords(t, broken, 0); });
        QVERIFY2(error.contains(attribute), qPrintable(error));
        QVERIFY2(error.contains(text), qPrintable(error));
        QCOMPARE(BookDigest(t), before);
        QCOMPARE(ListNames(AcctList(t)), accounts);
        QCOMPARE(ListNames(t.InexCategoryList()), categories);
    }

    // Two accounts of one name and different kinds: each record lands on
    // the account it came from, and an export names the kind beside the
    // name; a file without kinds (an older writer's) takes the only account
    // of a name and leaves out, with the reason, a record naming two.
    void sameNameAccountsOfTwoKinds_data()
    {
        QTest::addColumn<QByteArray>("kindFirst");
        QTest::addColumn<QByteArray>("kindSecond");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QString>("spent");
        QTest::addColumn<int>("refused");
        QTest::newRow("kinds given") << QByteArray(" AcctIDAType=\"10\"") << QByteArray(" AcctIDAType=\"11\"")
                                     << QList<int>{10, 11} << QStringLiteral("10:12|11:30") << 0;
        QTest::newRow("kinds given, the other way") << QByteArray(" AcctIDAType=\"11\"") << QByteArray(" AcctIDAType=\"10\"")
                                                    << QList<int>{10, 11} << QStringLiteral("10:30|11:12") << 0;
        QTest::newRow("no kinds, two accounts") << QByteArray() << QByteArray() << QList<int>{10, 11} << QString() << 2;
        QTest::newRow("no kinds, one account") << QByteArray() << QByteArray() << QList<int>{11}
                                               << QStringLiteral("11:42") << 0;
    }
    void sameNameAccountsOfTwoKinds()
    {
        QFETCH(QByteArray, kindFirst);
        QFETCH(QByteArray, kindSecond);
        QFETCH(QList<int>, kinds);
        QFETCH(QString, spent);
        QFETCH(int, refused);
        auto record = [](const char *guid, const char *amount, const QByteArray &kind) {
            return "<Transact TranID=\"1\" GuidID=\"" + QByteArray(guid) + "\" TranDate=\"2014-03-01\" TranType=\"3\""
                   " AcctIDA=\"家用\"" + kind + " CurrIDA=\"人民币\" CreditA=\"" + amount
                   + "\" CategoryName=\"早午晚餐\" CategoryType=\"1\" CreateTime=\"2014-03-01\" UpdateTime=\"2014-03-01\"/>";
        };
        const QByteArray file =
            XmlDoc("<TransactList>" + record("R1", "12", kindFirst) + record("R2", "30", kindSecond) + "</TransactList>");
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        SameNameAccounts(t, kinds);
        TObjectXML driver(&t);
        driver.SetNeedFromXML<TTransactXML>(true);
        driver.ImportFromStream(file);
        QCOMPARE(SpentByKind(t), spent);
        QCOMPARE(driver.Refusals().size(), refused);
        for (const QString &r : driver.Refusals())
            QVERIFY2(r.contains(QStringLiteral("家用")), qPrintable(r));
        if (kinds.size() < 2 || refused)
            return;
        // The book's own export takes each record back to its account.
        TObjectXML exporter(&t);
        exporter.SetNeedToXML<TTransactXML>(true);
        exporter.SetExportInner(false);
        exporter.BuildExport();
        VtTestBook other;
        TGlobalObject &o = *other.Global();
        SameNameAccounts(o, kinds);
        TObjectXML importer(&o);
        importer.SetNeedFromXML<TTransactXML>(true);
        importer.ImportFromStream(exporter.XMLDoc().SaveToBytes());
        QCOMPARE(importer.Refusals(), QStringList());
        QCOMPARE(SpentByKind(o), spent);
    }

    // The note, the attachments and the plan do not travel: a record added
    // from the file has no mark of them and is no plan's occurrence, a copy
    // into the book it came from neither; a record replaced keeps the book's
    // marks, which follow its own rows whatever the file says.
    void whatStaysBehind()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook own(dir.filePath(QStringLiteral("own.vtb")));
        TGlobalObject &s = *own.Global();
        const int lunch = NullToInt(s.SqlOneValue(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T"
                                                                 " AND substr(TranDate,1,10)='2013-01-10'"),
                                                  QVariantList{int(ttExpense)}));
        QVERIFY(lunch > 0);
        VtInTrans(s, QStringLiteral("test"), QStringLiteral("marks"), [&] {
            TFollowUp::Add(lunch, false, TDateTime::Encode(2013, 2, 1), QStringLiteral("发票待报销"), 0, &s);
            TTranAttach::Add(lunch, QStringLiteral("小票.jpg"), QStringLiteral("jpg"), QString(), false, QString(), &s);
            s.ExecSql(QStringLiteral("UPDATE TranRecord SET PlanID=7 WHERE TranID=:T"), QVariantList{lunch});
        });
        const QByteArray file = ExportRecords(s);
        QVERIFY(file.contains("FollowUp=\"-1\""));
        QVERIFY(file.contains("Attached=\"-1\""));
        const auto marked = [](TGlobalObject &g) {
            return NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE FollowUp<>0 OR Attached<>0"
                                                          " OR PlanID<>0")));
        };
        const auto marks = [&](TGlobalObject &g, int tranId) {
            return NullToStr(g.SqlOneValue(QStringLiteral("SELECT FollowUp||'|'||Attached||'|'||PlanID FROM TranRecord"
                                                          " WHERE TranID=:T"),
                                           QVariantList{tranId}));
        };

        // Into a fresh book, and again replacing: the file's marks find no rows.
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        QCOMPARE(ImportRecords(t, file, 0), QStringList());
        QCOMPARE(marked(t), 0);
        QCOMPARE(ImportRecords(t, file, 1), QStringList());
        QCOMPARE(marked(t), 0);

        // Into the book it came from: replaced, the record keeps its own.
        QCOMPARE(ImportRecords(s, file, 1), QStringList());
        QCOMPARE(marks(s, lunch), QStringLiteral("1|1|7"));
        QCOMPARE(marked(s), 1);
        // As copies: one entry of the plan on that day, the original's.
        const int records = RecordCount(s);
        QCOMPARE(ImportRecords(s, file, 2), QStringList());
        QCOMPARE(RecordCount(s), 2 * records);
        QCOMPARE(marks(s, lunch), QStringLiteral("1|1|7"));
        QCOMPARE(marked(s), 1);
        SetVtGlobalObject(&Source());
    }

    // A record the rules refuse is left out with its reason; the rest goes in.
    void refusedRecordsAreListed()
    {
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        const QByteArray file = XmlDoc(
            "<TransactList>"
            "<Transact TranID=\"1\" GuidID=\"T1\" TranDate=\"2014-01-05\" TranType=\"3\" AcctIDA=\"现金\" CreditA=\"10\""
            " CategoryName=\"没有的分类\" CreateTime=\"2014-01-05\" UpdateTime=\"2014-01-05\"/>"
            "<Transact TranID=\"2\" GuidID=\"T2\" TranDate=\"2014-01-05\" TranType=\"999\" CreateTime=\"2014-01-05\""
            " UpdateTime=\"2014-01-05\"/>"
            "</TransactList>");
        SetVtGlobalObject(&t);
        TObjectXML driver(&t);
        driver.SetNeedFromXML<TTransactXML>(true);
        int progress = 0;
        driver.OnTransactProgress = [&](TObjectXMLItem *, int, int) { ++progress; };
        const QByteArray before = BookDigest(t);
        driver.ImportFromStream(file);
        QCOMPARE(driver.Refusals().size(), 2);
        QVERIFY2(driver.Refusals().first().startsWith(QStringLiteral("2014-01-05")), qPrintable(driver.Refusals().first()));
        QCOMPARE(progress, 0);
        QCOMPARE(BookDigest(t), before);
    }
};

VT_TEST_CLASS(TestXmlTransact)
#include "tst_xmltransact.moc"
