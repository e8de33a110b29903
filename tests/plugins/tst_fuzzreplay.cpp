// Every document the detail-XML harness keeps (its seeds and each input that
// once found a fault) goes through the host's check as under the fuzzer, and
// every input of the 随手记 harness through its page and export readers.
#include "VtFuzzCorpus.h"
#include "VtFuzzDetail.h"
#include "VtFuzzFeidee.h"
#include "VtTest.h"

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data() { vtfuzz::AddCorpusRows({QStringLiteral("detail")}); }
    void corpus()
    {
        QFETCH(QByteArray, input);
        vtfuzz::RunDetail(input);
    }
    void feidee_data() { vtfuzz::AddCorpusRows({QStringLiteral("feidee")}); }
    void feidee()
    {
        QFETCH(QByteArray, input);
        vtfuzz::RunFeidee(input);
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
