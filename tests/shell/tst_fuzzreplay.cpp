// Every input the online-reply, RTF and sync-rows harnesses keep (their seeds
// and each input that once found a fault) runs through the feed and quote
// readers, the diary's RTF reader and the sync page's conversion of records
// into transactions as under the fuzzer; the conversion leaves nothing in the
// book.
#include "VtFuzzCorpus.h"
#include "VtFuzzNet.h"
#include "VtFuzzRtf.h"
#include "VtFuzzSync.h"
#include "VtLedger.h"
#include "VtLedgerDigest.h"
#include "VtTestBook.h"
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
    void sync_data() { vtfuzz::AddCorpusRows({QStringLiteral("sync")}); }
    void sync()
    {
        QFETCH(QByteArray, input);
        VtRegisterLedger();
        VtTestBook book;
        vtfuzz::PrepareImportBook(*book.Global());
        const QString before = vttest::LedgerDigest(*book.Global());
        vtfuzz::RunSyncRows(*book.Global(), input);
        QCOMPARE(vttest::LedgerDigest(*book.Global()), before);
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
