// Every input the QIF, exchange XML, text, sheet-reader, .xlsx-parts, formula, conversion, import and template harnesses
// keep (their seeds and each input that once found a fault) runs through the
// same code as under the fuzzer, so a mended fault stays mended in every test
// run. A QIF, XML or import input never leaves anything in the book: each is
// rolled back.
#include "VtExchangeTestKit.h"
#include "VtFuzzCorpus.h"
#include "VtFuzzImport.h"
#include "VtFuzzQif.h"
#include "VtFuzzSheet.h"
#include "VtFuzzTemplate.h"
#include "VtFuzzText.h"
#include "VtFuzzXlsxParts.h"
#include "VtFuzzXml.h"
#include "VtLedger.h"
#include "VtLedgerDigest.h"
#include "VtTest.h"
#include "VtTestBook.h"
#include "VtXMLKinds.h"

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VtRegisterLedger();
        VtRegisterPlanning();
        VtRegisterExchange();
    }

    void corpus_data()
    {
        vtfuzz::AddCorpusRows({QStringLiteral("qif"), QStringLiteral("xml"), QStringLiteral("text"), QStringLiteral("csv"),
                               QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("formula"),
                               QStringLiteral("convert"), QStringLiteral("template"), QStringLiteral("import"),
                               QStringLiteral("xlsxparts")});
    }
    void corpus()
    {
        QFETCH(QString, harness);
        QFETCH(QByteArray, input);
        if (harness == u"qif") {
            VtTestBook book;
            const QString before = vttest::LedgerDigest(*book.Global());
            vtfuzz::RunQif(*book.Global(), input);
            QCOMPARE(vttest::LedgerDigest(*book.Global()), before);
        } else if (harness == u"xml") {
            VtTestBook book;
            const QByteArray before = exchangetest::BookDigest(*book.Global());
            vtfuzz::RunXmlImport(*book.Global(), input);
            QCOMPARE(exchangetest::BookDigest(*book.Global()), before);
        } else if (harness == u"csv") {
            vtfuzz::RunCsv(input);
        } else if (harness == u"xls") {
            vtfuzz::RunXls(input);
        } else if (harness == u"xlsx") {
            vtfuzz::RunXlsx(input);
        } else if (harness == u"formula") {
            vtfuzz::RunFormula(input);
        } else if (harness == u"convert") {
            vtfuzz::RunConvert(input);
        } else if (harness == u"import") {
            VtTestBook book;
            vtfuzz::PrepareImportBook(*book.Global());
            const QByteArray before = exchangetest::BookDigest(*book.Global());
            vtfuzz::RunCommImport(*book.Global(), input);
            QCOMPARE(exchangetest::BookDigest(*book.Global()), before);
        } else if (harness == u"xlsxparts") {
            vtfuzz::RunXlsxParts(input);
        } else if (harness == u"template") {
            vtfuzz::RunTemplate(input);
        } else {
            vtfuzz::RunText(input);
        }
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
