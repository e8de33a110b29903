// Every reply the online-reply harness keeps (its seeds and each input that
// once found a fault) runs through the feed and quote readers as under the
// fuzzer.
#include "VtFuzzCorpus.h"
#include "VtFuzzNet.h"
#include "VtTest.h"

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data() { vtfuzz::AddCorpusRows({QStringLiteral("net")}); }
    void corpus()
    {
        QFETCH(QByteArray, input);
        vtfuzz::RunNet(input);
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
