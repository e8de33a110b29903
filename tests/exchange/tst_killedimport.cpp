// An import killed with SIGKILL at any moment loses nothing, for a QIF file
// and for an exchange XML file: the book opens sound and holds none or all
// of the file's records, its balances are the ones its lines give, and the
// same file imports again. A few kills at moments spread over one import's
// length; bench_importkill does a hundred on a larger file.
#include "VtKilledImport.h"
#include "VtLedger.h"
#include "VtTest.h"
#include "VtTestBook.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

class TestKilledImport : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    QString FBase, FQif, FXml;
    static constexpr int Count = 1500;

    QString Child() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/vt_import_child"); }

    // Starts the child on a fresh copy of the base book and kills it after
    // the given time (never when negative); the copy's path.
    QString RunAndKill(const QString &name, const QString &file, qint64 killAfterMs, int *exitCode = nullptr)
    {
        const QString book = FDir.filePath(name);
        QFile::remove(book);
        if (!QFile::copy(FBase, book))
            qFatal("cannot copy the book");
        QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
        QProcess child;
        child.start(Child(), {book, file});
        if (!child.waitForStarted() || !child.waitForReadyRead(30000))
            qFatal("the import child did not start");
        if (killAfterMs >= 0 && !child.waitForFinished(int(killAfterMs)))
            child.kill();
        child.waitForFinished(120000);
        if (exitCode)
            *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        return book;
    }

private slots:
    void initTestCase()
    {
        VtRegisterLedger();
    VtRegisterExchange();
        QVERIFY(QFile::exists(Child()));
        VtTestBook book;
        vttest::KilledImportAccount(*book.Global());
        book.Close();
        FBase = FDir.filePath(QStringLiteral("base.vtb"));
        QVERIFY(QFile::copy(book.Path(), FBase));
        FQif = FDir.filePath(QStringLiteral("kill.qif"));
        TQifAPI::SaveToFile(FQif, {vttest::KilledImportQif(Count)});
        FXml = FDir.filePath(QStringLiteral("kill.xml"));
        vttest::WriteKilledImportXml(FBase, FQif, FXml);
    }

    void killedAnywhere_data()
    {
        QTest::addColumn<bool>("xml");
        QTest::newRow("qif") << false;
        QTest::newRow("exchange xml") << true;
    }

    void killedAnywhere()
    {
        QFETCH(bool, xml);
        const QString file = xml ? FXml : FQif;
        QElapsedTimer timer;
        timer.start();
        int exitCode = 0;
        const QString whole = RunAndKill(QStringLiteral("whole.vtb"), file, -1, &exitCode);
        const qint64 length = timer.elapsed();
        QCOMPARE(exitCode, 0);
        // The whole QIF run holds the file once and the next adds it again;
        // the whole XML run holds it once and the next adds nothing.
        QCOMPARE(vttest::KilledImportFaults(whole, file, xml ? 0 : Count, Count), QString());
        // At the start, through the run, and at its very end.
        for (const double at : {0.0, 0.2, 0.45, 0.7, 0.9, 1.0}) {
            const QString book = RunAndKill(QStringLiteral("killed.vtb"), file, qint64(length * at));
            QCOMPARE(vttest::KilledImportFaults(book, file, 0, Count), QString());
        }
    }
};

VT_TEST_CLASS(TestKilledImport)
#include "tst_killedimport.moc"
