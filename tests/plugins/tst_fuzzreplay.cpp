// Every document the detail-XML harness keeps (its seeds and each input that
// once found a fault) goes through the host's check as under the fuzzer.
#include "VtFuzzCorpus.h"
#include "VtFuzzDetail.h"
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
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
