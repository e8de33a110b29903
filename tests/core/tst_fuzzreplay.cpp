// Every file the backup harness keeps (its seeds and each input that once
// found a fault) is checked and restored as under the fuzzer: nothing is
// left behind in the folder, whatever the archive holds.
#include "VtFuzzBackup.h"
#include "VtFuzzCorpus.h"
#include "VtTest.h"

#include <QTemporaryDir>

class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data() { vtfuzz::AddCorpusRows({QStringLiteral("backup")}); }
    void corpus()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        vtfuzz::RunBackup(dir.path(), input);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

VT_TEST_CLASS(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
