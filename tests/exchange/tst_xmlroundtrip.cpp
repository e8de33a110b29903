// A whole book through the exchange file into a fresh book and out again:
// every kind the format carries comes back as it left (the second file
// equals the first but for what names a book's own rows), and the loan's
// rate history keeps its dates.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtXML.h"

using namespace exchangetest;

namespace {

void SelectAll(TObjectXML &driver, bool toXml)
{
    for (int i = 0; i < driver.Count(); ++i)
        toXml ? driver.Items(i)->SetNeedToXML(true) : driver.Items(i)->SetNeedFromXML(true);
}

QByteArray ExportAll(TGlobalObject &g)
{
    SetVtGlobalObject(&g);
    TObjectXML driver(&g);
    SelectAll(driver, true);
    BuildExportStreamedToo(driver);
    return driver.XMLDoc().SaveToBytes();
}

// Attributes that name a row of the book that wrote the file (IDs, which
// never travel), the moment of the export, and the use counts, which each
// book keeps by its own postings.
bool BookOwn(const QString &element, const QString &attr)
{
    static const QStringList ids{QStringLiteral("TranID"),      QStringLiteral("DetailID"),   QStringLiteral("BillID"),
                                 QStringLiteral("PlanID"),      QStringLiteral("LoanAssetID"), QStringLiteral("ExportTime"),
                                 QStringLiteral("UseCount")};
    // A settled advance names its reimbursement's TranID.
    return ids.contains(attr) || (element == u"Transact" && attr == u"CParam");
}

// An element and its children as one line each, attributes sorted.
void Lines(const TVtXmlNode *n, const QString &indent, QStringList &out)
{
    QStringList attrs;
    for (const auto &a : n->Attrs())
        if (!BookOwn(n->Name(), a.first))
            attrs << a.first + QLatin1Char('=') + a.second;
    attrs.sort();
    out << indent + n->Name() + QLatin1Char(' ') + attrs.join(QLatin1Char(' '));
    QStringList children;
    for (int i = 0; i < n->ChildCount(); ++i) {
        QStringList lines;
        Lines(n->Child(i), indent + QStringLiteral("  "), lines);
        children << lines.join(QLatin1Char('\n'));
    }
    // The rows of a child list come in the book's ID order.
    children.sort();
    out << children;
}

// Each section of the file as lines: the lists in their order, the inner
// sections (ordered by the writing book's IDs) sorted.
QMap<QString, QStringList> Sections(const QByteArray &file)
{
    TVtXmlDocument doc;
    doc.LoadFromBytes(file, QStringLiteral("roundtrip.xml"));
    QMap<QString, QStringList> out;
    const TVtXmlNode *root = doc.Root();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const TVtXmlNode *section = root->Child(i);
        QStringList rows;
        for (int r = 0; r < section->ChildCount(); ++r) {
            QStringList lines;
            Lines(section->Child(r), QString(), lines);
            rows << lines.join(QLatin1Char('\n'));
        }
        if (section->Name().startsWith(u"Inner"))
            rows.sort();
        out.insert(section->Name(), rows);
    }
    return out;
}

QStringList Rates(TGlobalObject &g)
{
    QStringList out;
    auto q = g.OpenSql(QStringLiteral("SELECT a.AcctName,r.ChangeDate,r.AnnualRate FROM AcctRightDebtRate r"
                                      " JOIN AcctBasic a ON a.AcctID=r.AcctID ORDER BY a.AcctName,r.ChangeDate"));
    for (q->First(); !q->Eof(); q->Next())
        out << QStringLiteral("%1 %2 %3").arg(NullToStr(q->Fields(0).Value()),
                                               NullToDateTime(q->Fields(1).Value()).ToDateText(),
                                               NullToCurr(q->Fields(2).Value()).ToString());
    g.CloseSql(q);
    return out;
}

} // namespace

class TestXmlRoundTrip : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { StartKindTests(); }

    void wholeBookComesBackAsItLeft()
    {
        vttest::TFixtureBook fixture(m_dir.filePath(QStringLiteral("fixture.vtb")));
        TGlobalObject &s = *fixture.Global();
        const QByteArray first = ExportAll(s);

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        SetVtGlobalObject(&t);
        TObjectXML importer(&t);
        SelectAll(importer, false);
        importer.ImportFromStream(first);
        QCOMPARE(importer.Refusals(), QStringList());
        const QByteArray second = ExportAll(t);

        const QMap<QString, QStringList> sent = Sections(first);
        const QMap<QString, QStringList> back = Sections(second);
        QCOMPARE(back.keys(), sent.keys());
        for (auto it = sent.begin(); it != sent.end(); ++it) {
            const QStringList &a = it.value();
            const QStringList &b = back.value(it.key());
            for (int i = 0; i < std::max(a.size(), b.size()); ++i)
                QVERIFY2(a.value(i) == b.value(i), qPrintable(QStringLiteral("%1 #%2\nsent: %3\nback: %4")
                                                                  .arg(it.key())
                                                                  .arg(i)
                                                                  .arg(a.value(i), b.value(i))));
        }

        // The loan's 6.0 % from its opening and 5.4 % from 2014-07-01.
        const QStringList rates = Rates(s);
        QVERIFY2(rates.contains(QStringLiteral("房贷 2013-05-10 6")) && rates.contains(QStringLiteral("房贷 2014-07-01 5.4")),
                 qPrintable(rates.join(QLatin1Char('\n'))));
        QCOMPARE(Rates(t), rates);
        SetVtGlobalObject(&s);
    }
};

VT_TEST_CLASS(TestXmlRoundTrip)
#include "tst_xmlroundtrip.moc"
