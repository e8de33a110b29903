// Every input the plug-in harnesses keep (their seeds and each input that
// once found a fault) goes through the same code as under the fuzzer: the
// host's check of a detail XML, the 随手记 page and export readers, the
// records of 记账啦 and 网大账本, the banks' detail-file readers and the page
// reader.
#include "VtFuzzBank.h"
#include "VtFuzzCorpus.h"
#include "VtFuzzDetail.h"
#include "VtFuzzFeidee.h"
#include "VtFuzzHtml.h"
#include "VtFuzzService.h"
#include "VtTest.h"

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data() { vtfuzz::AddCorpusRows({QStringLiteral("detail"), QStringLiteral("bank"), QStringLiteral("html")}); }
    void corpus()
    {
        QFETCH(QString, harness);
        QFETCH(QByteArray, input);
        if (harness == QLatin1String("bank"))
            vtfuzz::RunBank(input);
        else if (harness == QLatin1String("html"))
            vtfuzz::RunHtml(input);
        else
            vtfuzz::RunDetail(input);
    }
    void feidee_data() { vtfuzz::AddCorpusRows({QStringLiteral("feidee")}); }
    void feidee()
    {
        QFETCH(QByteArray, input);
        vtfuzz::RunFeidee(input);
    }
    void service_data() { vtfuzz::AddCorpusRows({QStringLiteral("service")}); }
    void service()
    {
        QFETCH(QByteArray, input);
        vtfuzz::RunServiceRows(input);
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
