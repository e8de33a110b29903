// Every input the plug-ins' harnesses keep (their seeds and each input that
// once found a fault) goes through its reader as under the fuzzer: the host's
// check of a detail XML, and the page reader.
#include "VtFuzzCorpus.h"
#include "VtFuzzDetail.h"
#include "VtFuzzHtml.h"
#include "VtTest.h"

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data() { vtfuzz::AddCorpusRows({QStringLiteral("detail"), QStringLiteral("html")}); }
    void corpus()
    {
        QFETCH(QString, harness);
        QFETCH(QByteArray, input);
        if (harness == QLatin1String("html"))
            vtfuzz::RunHtml(input);
        else
            vtfuzz::RunDetail(input);
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
