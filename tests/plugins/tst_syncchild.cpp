// A plug-in that crashes or hangs inside GetAcctDetail takes the program
// down with it, but not the book: the run writes nothing before the
// plug-in's texts are back and checked.
#include "VtFixtureBook.h"
#include "VtLedger.h"
#include "VtPlugInTestKit.h"
#include "VtTest.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>

using namespace plugintest;

namespace {

// A digest of every row of every table, in a fixed order.
QByteArray BookDigest(TGlobalObject &global)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    TVtQueryPtr tables =
        global.OpenSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (tables->First(); !tables->Eof(); tables->Next()) {
        const QString table = NullToStr(tables->Value(QStringLiteral("name")));
        hash.addData(table.toUtf8());
        // Table names come from the book's own catalogue, quoted as names.
        TVtQueryPtr rows = global.OpenSql(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            for (int i = 0; i < rows->FieldCount(); ++i)
                hash.addData((NullToStr(rows->Fields(i).Value()) + QLatin1Char('\x1f')).toUtf8());
            hash.addData("\x1e");
        }
    }
    return hash.result();
}

QString ChildProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/vt_sync_child");
}

} // namespace

class TestSyncChild : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void bookSurvives_data()
    {
        QTest::addColumn<QString>("plugin");
        QTest::newRow("crash") << "crash";
        QTest::newRow("hang") << "hang";
    }
    void bookSurvives()
    {
        QFETCH(QString, plugin);
        // The household's book with runs in its import log.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fixture.vtb"));
        QByteArray before;
        {
            vttest::TFixtureBook book(path);
            AddBatch(*book.Global(), iwBank, QStringLiteral("中国银行"), QStringLiteral("2014-12-20 10:00:00"),
                     QStringLiteral("2014-12-10"), 3);
            AddBatch(*book.Global(), iwNet, QStringLiteral("随手记"), QStringLiteral("2014-12-21 10:00:00"),
                     QStringLiteral("2014-12-11"), 5);
            before = BookDigest(*book.Global());
        }

        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(ChildProgram(), {path, TestPlugIn(plugin), QString::number(int(iwBank))});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        if (plugin == QLatin1String("hang")) {
            // The plug-in says when it is inside the call; then the user
            // ends the program.
            QByteArray out;
            QElapsedTimer timer;
            timer.start();
            while (!out.contains("VT-TEST-PLUGIN-HANGS") && timer.elapsed() < 60000) {
                child.waitForReadyRead(1000);
                out += child.readAllStandardOutput();
            }
            QVERIFY2(out.contains("VT-TEST-PLUGIN-HANGS"), out.constData());
            QCOMPARE(child.state(), QProcess::Running);
            child.kill();
            QVERIFY(child.waitForFinished(10000));
        } else {
            QVERIFY(child.waitForFinished(60000));
            // A crash ends the program by its signal; under AddressSanitizer
            // the sanitizer catches the signal, reports it and exits with a
            // failure code instead. Either way the run did not finish.
            QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0,
                     qPrintable(QStringLiteral("exit code %1").arg(child.exitCode())));
        }
        QVERIFY(!child.readAllStandardOutput().contains("VT-SYNC-RESULT"));

        TGlobalObject after;
        after.OpenDB(path);
        QCOMPARE(NullToStr(after.SqlOneValue(QStringLiteral("PRAGMA integrity_check"))), QStringLiteral("ok"));
        QCOMPARE(BookDigest(after), before);
    }

    // The child program itself reports a run that ends.
    void childRuns()
    {
        VtTestBook book;
        book.Close();
        QProcess child;
        child.start(ChildProgram(), {book.Path(), TestPlugIn(QStringLiteral("nullresult")), QString::number(int(iwBank))});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY(child.readAllStandardOutput().contains(QByteArray("VT-SYNC-RESULT ") + QByteArray::number(int(srEmpty))));
    }
};

VT_TEST_CLASS(TestSyncChild)
#include "tst_syncchild.moc"
