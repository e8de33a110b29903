// Every input the online-reply and RTF harnesses keep (their seeds and each
// input that once found a fault) runs through the feed and quote readers and
// the diary's RTF reader as under the fuzzer.
#include "VtFuzzCorpus.h"
#include "VtFuzzNet.h"
#include "VtFuzzRtf.h"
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
    void rtf_data() { vtfuzz::AddCorpusRows({QStringLiteral("rtf")}); }
    void rtf()
    {
        QFETCH(QByteArray, input);
        vtfuzz::RunRtf(input);
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
