// The exchange export is written to its file as the book is read. Its bytes
// are those of the document built whole in memory: the fixture book's
// export (numeric references, nested elements, empty lists) equals the
// committed file written before the export streamed, and a book of many
// pieces gives the same file both ways (the kinds' tests compare both ways
// on their own books through the test kit). An export that fails half-way
// keeps the older file.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtTranObjectCategory.h"
#include "VtXML.h"

#include <QDir>
#include <QFile>

using namespace exchangetest;

namespace {

// The position of the transactions in kind order.
constexpr int kTransactSlot = 23;

// Stands in for the transactions: writes many records, each with a child,
// then fails, as a database error half-way through a large export would.
class TFailingRecordsXML : public TTransactXML
{
public:
    static constexpr int kRecords = 3000;
    bool IsBuilt() const override { return true; }
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TVtXmlNode *list = AddList(doc, rootName);
        for (int i = 0; i < kRecords; ++i) {
            TVtXmlNode *n = list->AddChild(ObjectName());
            SetAttrInt(n, QStringLiteral("TranID"), i);
            SetAttrStr(n, QStringLiteral("Comment"), QStringLiteral("第%1笔记录😀").arg(i));
            SetAttrInt(n->AddChild(QStringLiteral("SplitNode")), QStringLiteral("Part"), i);
        }
        throw EVtError(QStringLiteral("读取收支流水时出错"));
    }
};

void SelectAll(TObjectXML &driver)
{
    for (int i = 0; i < driver.Count(); ++i)
        driver.Items(i)->SetNeedToXML(true);
}

// The first position where two files part, with the text around it.
QString Difference(const QByteArray &a, const QByteArray &b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("sizes %1 and %2, first difference at byte %3:\n%4\n%5")
        .arg(a.size())
        .arg(b.size())
        .arg(at)
        .arg(QString::fromLatin1(a.mid(std::max<qsizetype>(0, at - 80), 160)),
             QString::fromLatin1(b.mid(std::max<qsizetype>(0, at - 80), 160)));
}

} // namespace

class TestXmlStreamExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString Path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Every kind of the open book, written to a file.
    QByteArray ExportFile(TGlobalObject &g, const QString &name)
    {
        SetVtGlobalObject(&g);
        TObjectXML driver(&g);
        SelectAll(driver);
        driver.SetFileName(Path(name));
        driver.ExportToFile();
        return ReadBytes(driver.FileName());
    }

private slots:
    void initTestCase() { StartKindTests(); }

    void fixtureBookExportIsUnchanged()
    {
        vttest::TFixtureBook fixture(Path(QStringLiteral("fixture.vtb")));
        const QByteArray written = MaskedExport(ExportFile(*fixture.Global(), QStringLiteral("fixture.xml")));
        const QByteArray expected = ReadBytes(QStringLiteral(VT_EXCHANGE_DATA "/fixture-export.xml"));
        // The file is the same whether the document is streamed or built
        // whole (the kinds' tests check the same of their own books).
        {
            SetVtGlobalObject(fixture.Global());
            TObjectXML driver(fixture.Global());
            SelectAll(driver);
            BuildExportStreamedToo(driver);
        }
        if (written != expected) {
            WriteBytes(Path(QStringLiteral("fixture-export.xml")), written);
            QFAIL(qPrintable(QStringLiteral("written to %1; %2")
                                 .arg(Path(QStringLiteral("fixture-export.xml")), Difference(expected, written))));
        }
    }

    // The records of a book larger than one piece of the file: a store
    // given back object by object keeps no trace of the object before.
    void manyRecordsStreamAsBuiltWhole()
    {
        vttest::TFixtureBook fixture(Path(QStringLiteral("many.vtb")));
        TGlobalObject &g = *fixture.Global();
        fixture.CheckAtClose = false;
        // Every record eight times more under new IDs, so the file runs to
        // many pieces.
        QStringList columns;
        auto info = g.OpenSql(QStringLiteral("PRAGMA table_info(TranRecord)"));
        for (info->First(); !info->Eof(); info->Next())
            if (const QString name = NullToStr(info->Value(QStringLiteral("name"))); name != u"TranID")
                columns << name;
        g.CloseSql(info);
        const int last = NullToInt(g.SqlOneValue(QStringLiteral("SELECT MAX(TranID) FROM TranRecord")));
        for (int copy = 1; copy <= 8; ++copy)
            g.ExecSql(QStringLiteral("INSERT INTO TranRecord (%1) SELECT %1 FROM TranRecord WHERE TranID<=:Last")
                          .arg(columns.join(QLatin1Char(','))),
                      QVariantList{last});
        const int records = NullToInt(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord")));
        QVERIFY(records >= 9 * 100);
        SetVtGlobalObject(&g);
        TObjectXML driver(&g);
        SelectAll(driver);
        // The records' progress moves while they are read (every thousand).
        QList<std::pair<qint64, qint64>> progress;
        driver.OnKindProgress = [&](TObjectXML *, qint64 total, qint64 done) { progress.append({total, done}); };
        BuildExportStreamedToo(driver);
        const TVtXmlNode *list = driver.XMLDoc().Root()->FindChild(QStringLiteral("TransactList"));
        QVERIFY(list && list->ChildCount() >= 9 * 100);
        const qint64 exported = list->ChildCount();
        // Once in the streamed export, once in the one built whole; each
        // first says the records are being counted (the bar busy).
        QCOMPARE(progress,
                 (QList<std::pair<qint64, qint64>>{{0, 0}, {exported, 1000}, {0, 0}, {exported, 1000}}));
    }

    // The records are counted beside the window before the first is
    // written; 取消 pressed while the count is still out ends the export
    // there: no file (an older one stays whole), nothing left beside it, and
    // the next export writes the file.
    void cancelBeforeTheCountLeavesNoFile_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("no file before") << false;
        QTest::newRow("an older file kept") << true;
    }
    void cancelBeforeTheCountLeavesNoFile()
    {
        QFETCH(bool, olderFile);
        vttest::TFixtureBook fixture(Path(QStringLiteral("cancel-%1.vtb").arg(int(olderFile))));
        TGlobalObject &g = *fixture.Global();
        const QString file = Path(QStringLiteral("cancel.xml"));
        QFile::remove(file);
        if (olderFile)
            WriteBytes(file, "older");
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        SetVtGlobalObject(&g);
        TObjectXML driver(&g);
        SelectAll(driver);
        driver.SetFileName(file);
        QList<std::pair<qint64, qint64>> progress;
        QList<std::pair<qint64, qint64>> atCancel;
        bool cancelled = false;
        driver.OnKindProgress = [&](TObjectXML *, qint64 total, qint64 done) { progress.append({total, done}); };
        driver.OnPumpEvents = [&] {
            // The first events let through while the records are counted.
            if (!cancelled && !progress.isEmpty()) {
                atCancel = progress;
                cancelled = true;
                driver.CancelExport();
            }
        };
        QVERIFY(!driver.ExportToFile());
        QVERIFY(cancelled);
        QCOMPARE(atCancel, (QList<std::pair<qint64, qint64>>{{0, 0}}));
        QCOMPARE(progress, atCancel);
        if (olderFile)
            QCOMPARE(ReadBytes(file), QByteArray("older"));
        else
            QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        driver.OnPumpEvents = nullptr;
        QVERIFY(driver.ExportToFile());
        QVERIFY(ReadBytes(file).contains("<TransactList>"));
        QFile::remove(file);
    }

    void failedExportHalfWayKeepsTheOlderFile()
    {
        VtTestBook book;
        VtRegisterXMLKind(kTransactSlot, [] { return new TFailingRecordsXML(); });
        const QString file = Path(QStringLiteral("kept.xml"));
        WriteBytes(file, "older");
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        QString error;
        {
            TObjectXML driver(book.Global());
            driver.SetNeedToXML<TCurrencyXML>(true);
            driver.SetNeedToXML<TTransactXML>(true);
            driver.SetFileName(file);
            error = ErrorOf([&] { driver.ExportToFile(); });
            // The driver is whole again: the next export writes the file.
            driver.SetNeedToXML<TTransactXML>(false);
            driver.ExportToFile();
            QVERIFY(ReadBytes(file).contains("<CurrencyList><Currency "));
            WriteBytes(file, "older");
        }
        VtRegisterTransactXML();
        QVERIFY2(error.contains(QStringLiteral("读取收支流水时出错")), qPrintable(error));
        QCOMPARE(ReadBytes(file), QByteArray("older"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }
};

VT_TEST_CLASS(TestXmlStreamExport)
#include "tst_xmlstreamexport.moc"
