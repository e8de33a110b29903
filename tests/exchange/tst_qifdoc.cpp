#include "VtExchangeTestKit.h"
#include "VtQIFDoc.h"
#include "VtSettings.h"
#include "VtTest.h"

using namespace exchangetest;

namespace {

// Every record of a section as "Name:field=value,field=value".
QStringList Records(const TQIFNode *section)
{
    QStringList out;
    for (const TQIFNode *r = section ? section->Child() : nullptr; r; r = r->Next()) {
        QStringList fields;
        for (const TQIFNode *f = r->Child(); f; f = f->Next())
            fields << f->NodeName() + QLatin1Char('=') + f->NodeValue();
        out << r->NodeName() + QLatin1Char(':') + fields.join(QLatin1Char(','));
    }
    return out;
}

} // namespace

class TestQifDoc : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { PrivateSettings(); }

    void sectionNodes()
    {
        TQIFDoc doc;
        doc.LoadFromText(QStringLiteral("!Type:Cat\nNFood\nE\n^\n"));
        QStringList names;
        for (const TQIFNode *n = doc.Child(); n; n = n->Next())
            names << n->NodeName() + QString::number(n->NodeLevel());
        QCOMPARE(names, (QStringList{"CATEGORYNODE1", "ACCTNODE1", "CLASSNODE1", "SPLITNODE1", "NONINVENODE1",
                                     "INVENODE1"}));
        QCOMPARE(doc.NodeName(), QStringLiteral("QIF"));
        QCOMPARE(doc.CategoryNode()->Child()->Child()->NodeLevel(), 3);
        QCOMPARE(Records(doc.CategoryNode()), QStringList{"CategoryItem1:Name=Food,Expense="});
    }

    void sections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("nonInve");
        QTest::newRow("lower-case header yields nothing") << "!type:bank\nD7/9/2014\nT-5\n^" << QStringList{};
        QTest::newRow("blanks around the bank header")
            << "  !Type:Bank  \nD7/9/2014\nT-5\n^" << QStringList{"TranItem1:Date=7/9/2014,Amount=-5"};
        QTest::newRow("two bank sections: the first only")
            << "!Type:Bank\nT1\n^\n!Type:Bank\nT2\n^" << QStringList{"TranItem1:Amount=1"};
        QTest::newRow("memo with ! ends the section")
            << "!Type:Bank\nT1\nMhello!\nT3\n^" << QStringList{"TranItem1:Amount=1"};
        QTest::newRow("memo with ^ ends the record")
            << "!Type:Bank\nT1\nMa^b\nT3\n^" << QStringList{"TranItem1:Amount=1", "TranItem2:Amount=3"};
        QTest::newRow("names count every field line")
            << "!Type:Bank\nD1/1/2014\nT1\nPx\nMy\nZignored\n^\nT2\n^"
            << QStringList{"TranItem1:Date=1/1/2014,Amount=1,Payee=x,Comment=y", "TranItem6:Amount=2"};
        QTest::newRow("blank line after ^ opens an empty record")
            << "!Type:Cash\nT1\n^\n\n!Type:Cat\nNx\n^" << QStringList{"TranItem1:Amount=1", "TranItem2:"};
        QTest::newRow("sections of all five headers in header order")
            << "!Type:CCard\nT3\n^\n!Type:Bank\nT1\n^\n!Type:Oth L\nT5\n^"
            << QStringList{"TranItem1:Amount=1", "TranItem1:Amount=3", "TranItem1:Amount=5"};
    }
    void sections()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, nonInve);
        TQIFDoc doc;
        doc.LoadFromText(text);
        QCOMPARE(Records(doc.NonInveNode()), nonInve);
    }

    void headerMatching()
    {
        TQIFDoc doc;
        // "!Type:Cat" with a trailing blank is not found; "!Account" exactly is.
        doc.LoadFromText(QStringLiteral("!Type:Cat \nNFood\n^\n!Account\nNVisa\nTCCard\nL5,000\n^\n"
                                        "!Type:Invst\nNBuy\nYABC\nQ10\n^"));
        QCOMPARE(Records(doc.CategoryNode()), QStringList{});
        QCOMPARE(Records(doc.AcctNode()), QStringList{"AccountItem1:Name=Visa,Type=CCard,Limit=5,000"});
        QCOMPARE(Records(doc.InveNode()), QStringList{"TranItem1:Action=Buy,Security=ABC,Quantity=10"});
    }

    void qifTextToDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::newRow("m/d'yy") << "1/15'08" << "2008-01-15";
        QTest::newRow("m/d' y") << "1/15' 8" << "2008-01-15";
        QTest::newRow("m/d/yyyy") << "7/9/2014" << "2014-07-09";
        QTest::newRow("mm/dd/yy") << "07/09/14" << "2014-07-09";
        QTest::newRow("yyyy/m/d") << "2014/7/9" << "2014-07-09";
        QTest::newRow("yyyy-mm-dd") << "2014-07-09" << "2014-07-09";
        QTest::newRow("d/m/y is read y/m/d") << "13/01/2014" << "2013-01-20";
        QTest::newRow("after 2020") << "7/9/2021" << "2021-07-09";
        QTest::newRow("far ahead") << "12/31/2099" << "2099-12-31";
        QTest::newRow("day past month end") << "2/30/2014" << "2014-02-28";
        QTest::newRow("letters") << "abc" << "1949-10-01";
        QTest::newRow("impossible") << "13/45/2014" << "2000-01-01";
        QTest::newRow("empty") << "" << "1949-10-01";
    }
    void qifTextToDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QCOMPARE(DateToSqlStr(QifTextToDate(text)), date);
    }

    void qifTextToCurr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("thousands") << "1,234.56" << qint64(12345600);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("negative") << "-30" << qint64(-300000);
        QTest::newRow("tie to even down") << "1.00005" << qint64(10000);
        QTest::newRow("tie to even up") << "1.00015" << qint64(10002);
        QTest::newRow("full-width digits") << QString::fromUtf8("１２.５") << qint64(125000);
        QTest::newRow("junk") << "12x" << qint64(0);
    }
    void qifTextToCurr()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QCOMPARE(QifTextToCurr(text).Raw(), raw);
    }

    void fileEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("payee");
        const QString text = QStringLiteral("!Type:Bank\r\nT-5\r\nP张三\r\n^\r\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << 1 << "张三";
        QTest::newRow("UTF-8 without BOM") << text.toUtf8() << 1 << "张三";
        QTest::newRow("GB18030") << VtEncodeGB18030(text) << 1 << "张三";
        QTest::newRow("UTF-16LE with BOM")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
            << 1 << "张三";
        QTest::newRow("neither UTF-8 nor GB18030") << QByteArray("!Type:Bank\r\nP\x81\x20\r\n^") << -1 << "";
    }
    void fileEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, payee);
        const QString file = m_dir.path() + QStringLiteral("/enc.qif");
        WriteBytes(file, bytes);
        TQIFDoc doc;
        QCOMPARE(doc.LoadFromFile(file), result);
        if (result < 0) {
            QVERIFY(doc.ErrorText().contains(file));
            QVERIFY(!doc.NonInveNode());
            return;
        }
        QCOMPARE(doc.NonInveNode()->Child()->FindSubNode(QStringLiteral("Payee"))->NodeValue(), payee);
    }

    void fileOverTheLimitIsRefused()
    {
        const QString file = m_dir.path() + QStringLiteral("/big.qif");
        WriteBytes(file, "!Type:Bank\r\nM" + QByteArray(1100 * 1024, 'x') + "\r\n^\r\n");
        VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), 1);
        TQIFDoc doc;
        const int result = doc.LoadFromFile(file);
        VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), QVariant());
        QCOMPARE(result, -1);
        QVERIFY2(doc.ErrorText().contains(QStringLiteral("超过导入上限")), qPrintable(doc.ErrorText()));
        QCOMPARE(doc.LoadFromFile(file), 1);
    }

    void unreadableFile()
    {
        TQIFDoc doc;
        QCOMPARE(doc.LoadFromFile(m_dir.path() + QStringLiteral("/missing.qif")), -1);
        QVERIFY(!doc.ErrorText().isEmpty());
        QVERIFY(!doc.CategoryNode());
    }
};

VT_TEST_CLASS(TestQifDoc)
#include "tst_qifdoc.moc"
