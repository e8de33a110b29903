#include "VtTest.h"
#include "VtTestBook.h"

#include "VtBookJob.h"
#include "VtBookRead.h"
#include "VtDB.h"
#include "VtProgram.h"
#include "VtSettings.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString kRefusal = QStringLiteral("正在备份账簿，暂时不能修改账簿。");

QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return VtExceptionMessage(e);
    }
    return QStringLiteral("<no error>");
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// A book closed to edits while long work runs on its file, and the backup
// that such work writes.
class TestBookJob : public QObject
{
    Q_OBJECT

private slots:
    // Each way a job on the open book ends, on a real book backed up by the
    // job: done (the archive written); failed with the work's own reason;
    // failed without one; cancelled (no archive left); the book closed while
    // it runs (asked to stop and waited for). While the job runs the book
    // refuses changes and still reads, a second job is refused with a word
    // and what waits for the job's end waits; after it, the book takes
    // changes again and what waited runs. A book in the middle of a
    // transaction gets no job at all.
    void endsOfAJob_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("archive");
        QTest::newRow("done") << "done" << int(TVtJobOutcome::Done) << "" << true;
        QTest::newRow("failed, its own reason") << "reason" << int(TVtJobOutcome::Failed) << "无法读取账簿：" << false;
        QTest::newRow("failed, no reason") << "false" << int(TVtJobOutcome::Failed) << "" << false;
        QTest::newRow("cancelled") << "cancel" << int(TVtJobOutcome::Cancelled) << "" << false;
        QTest::newRow("the book closed meanwhile") << "close" << int(TVtJobOutcome::Cancelled) << "" << false;
        QTest::newRow("the book in a transaction") << "transaction" << int(TVtJobOutcome::Failed) << "账簿正在保存修改"
                                                   << false;
    }
    void endsOfAJob()
    {
        QFETCH(QString, way);
        QFETCH(int, outcome);
        QFETCH(QString, said);
        QFETCH(bool, archive);
        VtTestBook book;
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY)"));
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("book.vtz"));
        const QString bookFile = book.Path();
        const QString key = way == QLatin1String("reason") ? QStringLiteral("not the key") : VtBookKey();
        std::atomic<bool> go{false};
        std::atomic<bool> ran{false};
        TVtBookJob job(kRefusal, [&, bookFile, key](TVtJobControl &control) {
            ran = true;
            control.SetProgress(1, 2);
            while (!go && !control.Cancelled())
                QThread::msleep(2);
            if (way == QLatin1String("false"))
                return false;
            QString reason;
            if (TVtPack::PackOpenBook(bookFile, target, QString(), key, &control, &reason))
                return true;
            if (!reason.isEmpty() && !control.Cancelled())
                throw EVtError(reason);
            return false;
        });
        QObject context;
        bool after = false;
        if (way == QLatin1String("transaction")) {
            book->UniDB()->BeginTrans();
            QVERIFY(!job.Start());
            book->UniDB()->RollBackTrans();
            QVERIFY(!ran);
            QVERIFY(!VtBookJobRunning());
        } else {
            QVERIFY(job.Start());
            QVERIFY(job.Running());
            QVERIFY(VtBookJobRunning());
            // Changes refused with the reason; reading goes on.
            const QString error = ErrorOf([&] { book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)")); });
            QVERIFY2(error.endsWith(kRefusal), qPrintable(error));
            QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))), 0);
            // A second job on the book is refused with a word and never runs.
            bool secondRan = false;
            TVtBookJob second(QStringLiteral("另一件"), [&secondRan](TVtJobControl &) { return secondRan = true; });
            QVERIFY(!second.Start());
            QVERIFY2(second.Result().Error.contains(QStringLiteral("正在处理账簿")), qPrintable(second.Result().Error));
            QCOMPARE(int(second.Wait().Outcome), int(TVtJobOutcome::Failed));
            QVERIFY(!secondRan);
            // What waits for the job's end waits.
            VtAfterBookJob(&context, [&after] { after = true; });
            QTest::qWait(20);
            QVERIFY(!after);
            if (way == QLatin1String("cancel"))
                job.Control().Cancel();
            else if (way == QLatin1String("close"))
                book.Global()->CloseDB();
            else
                go = true;
        }
        const TVtBookJobResult &result = job.Wait();
        QCOMPARE(int(result.Outcome), outcome);
        if (said.isEmpty())
            QVERIFY2(result.Error.isEmpty(), qPrintable(result.Error));
        else
            QVERIFY2(result.Error.contains(said), qPrintable(result.Error));
        QVERIFY(!job.Running());
        QVERIFY(!VtBookJobRunning());
        QCOMPARE(QFile::exists(target), archive);
        // Nothing half-written is left beside the archive.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), archive ? 1 : 0);
        if (archive)
            QVERIFY(TVtPack::IsBackupArchive(target));
        if (way != QLatin1String("transaction"))
            QTRY_VERIFY(after);
        if (way == QLatin1String("close"))
            return;
        book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)"));
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))), 1);
    }

    // A read beside the window holding the book file when a job's own
    // connection needs the file lets go of it at once; read again after the
    // job (VtAfterBookJob) it comes back with what the job wrote.
    void readsBesideWaitForAJob()
    {
        VtTestBook book;
        const QString kSlowCount = QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<(SELECT n FROM Slow)) "
            "SELECT count(*) FROM c");
        book->ExecSql(QStringLiteral("CREATE TABLE Slow (n INTEGER)"));
        book->ExecSql(QStringLiteral("INSERT INTO Slow VALUES (1000000000000)"));
        const QString bookFile = book.Path();
        const QString key = VtBookKey();
        auto first = std::make_unique<TVtBookRead>(bookFile, key, kSlowCount, QVariantList(), [] {});
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        std::atomic<bool> holding{false};
        std::atomic<bool> go{false};
        TVtBookJob job(kRefusal, [&, bookFile, key](TVtJobControl &) {
            TVtDataBase db;
            db.OpenDB(bookFile, key);
            // As a compaction does: the whole file, for the job alone.
            db.ExecSql(QStringLiteral("BEGIN EXCLUSIVE"));
            holding = true;
            while (!go)
                QThread::msleep(2);
            db.ExecSql(QStringLiteral("UPDATE Slow SET n=3"));
            db.ExecSql(QStringLiteral("COMMIT"));
            db.CloseDB();
            return true;
        });
        QVERIFY(job.Start());
        QTRY_VERIFY(holding.load());
        first->Wait();
        QCOMPARE(int(first->End()), int(TVtBookRead::TEnd::Yielded));
        QObject context;
        std::unique_ptr<TVtBookRead> again;
        VtAfterBookJob(&context, [&] {
            again = std::make_unique<TVtBookRead>(bookFile, key, kSlowCount, QVariantList(), [] {});
        });
        QTest::qWait(20);
        QVERIFY(!again);
        go = true;
        QVERIFY(job.Wait().Done());
        QTRY_VERIFY(again != nullptr);
        again->Wait();
        QCOMPARE(int(again->End()), int(TVtBookRead::TEnd::Read));
        const TVtQueryPtr rows = again->TakeRows();
        QVERIFY(rows);
        rows->First();
        QCOMPARE(NullToInt(rows->Fields(0).Value()), 3);
        QCOMPARE(VtBookReadsRunning(), 0);
    }

    // Every way a change reaches the book is refused with the reason while
    // the book is closed to edits; reading, temporary tables and the
    // connection's own settings still work, and writing works again after.
    void editsRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("insert") << "INSERT INTO Probe (ID,Name) VALUES (9,'x')";
        QTest::newRow("update") << "UPDATE Probe SET Name='y'";
        QTest::newRow("delete") << "DELETE FROM Probe";
        QTest::newRow("create table") << "CREATE TABLE Other (ID INTEGER)";
        QTest::newRow("create index") << "CREATE INDEX ProbeName ON Probe(Name)";
        QTest::newRow("drop table") << "DROP TABLE Probe";
        QTest::newRow("alter table") << "ALTER TABLE Probe ADD COLUMN More TEXT";
        QTest::newRow("header pragma") << "PRAGMA user_version=7";
        QTest::newRow("several statements") << "SELECT 1; DELETE FROM Probe";
        QTest::newRow("write through OpenSql") << "open:DELETE FROM Probe";
        QTest::newRow("kept statement") << "kept";
        QTest::newRow("table append") << "table";
    }
    void editsRefused()
    {
        QFETCH(QString, way);
        VtTestBook book;
        TVtDataBase &db = *book->UniDB();
        db.ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Name TEXT)"));
        db.ExecSql(QStringLiteral("INSERT INTO Probe (ID,Name) VALUES (1,'a')"));
        // A statement the connection keeps from before the lock.
        const QString kept = QStringLiteral("UPDATE Probe SET Name=:N WHERE ID=1");
        db.ExecSql(kept, QVariantList{QStringLiteral("b")});
        const int version = NullToInt(db.SqlOneValue(QStringLiteral("PRAGMA user_version")));
        {
            const TVtBookEditLock lock(book.Global(), kRefusal);
            QVERIFY(VtBookJobRunning());
            const QString error = ErrorOf([&] {
                if (way == QLatin1String("kept")) {
                    db.ExecSql(kept, QVariantList{QStringLiteral("c")});
                } else if (way == QLatin1String("table")) {
                    TVtTable &table = book->UniTable();
                    table.SetTableName(QStringLiteral("Probe"));
                    table.Open();
                    table.Append();
                    table.SetFieldValue(QStringLiteral("Name"), QStringLiteral("d"));
                    table.Post();
                } else if (way.startsWith(QLatin1String("open:"))) {
                    db.OpenSql(way.mid(5));
                } else {
                    db.ExecSql(way);
                }
            });
            QVERIFY2(error.endsWith(kRefusal), qPrintable(error));
            // Reading and the connection's own work go on.
            QCOMPARE(db.SqlOneValue(QStringLiteral("SELECT Name FROM Probe WHERE ID=1")).toString(), QStringLiteral("b"));
            QCOMPARE(NullToInt(db.SqlOneValue(QStringLiteral("PRAGMA user_version"))), version);
            db.ExecSql(QStringLiteral("CREATE TEMP TABLE Scratch (ID INTEGER)"));
            db.ExecSql(QStringLiteral("INSERT INTO Scratch VALUES (1)"));
            db.ExecSql(QStringLiteral("PRAGMA cache_size=-1000"));
        }
        QVERIFY(!VtBookJobRunning());
        QCOMPARE(NullToInt(db.SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))), 1);
        db.ExecSql(kept, QVariantList{QStringLiteral("e")});
        db.ExecSql(QStringLiteral("INSERT INTO Probe (ID,Name) VALUES (2,'f')"));
        QCOMPARE(NullToInt(db.SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))), 2);
    }

    // Locks nest: the inner one's end leaves the book closed.
    void nestedLocks()
    {
        VtTestBook book;
        TVtDataBase &db = *book->UniDB();
        db.ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY)"));
        {
            const TVtBookEditLock outer(book.Global(), kRefusal);
            { const TVtBookEditLock inner(book.Global(), QStringLiteral("另一件")); }
            QVERIFY(VtBookJobRunning());
            QVERIFY(ErrorOf([&] { db.ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)")); }).endsWith(kRefusal));
        }
        db.ExecSql(QStringLiteral("INSERT INTO Probe VALUES (1)"));
    }

    // The backup of an open book while it is closed to edits: the archive
    // restores to the book's very bytes, and the progress ends whole.
    void packOpenBookRestoresTheBook()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Name TEXT)"));
        book->ExecSql(QStringLiteral("INSERT INTO Probe (ID,Name) VALUES (1,'备份')"));
        const QString archive = book.Folder() + QStringLiteral("/backups/book.vtz");
        TVtJobControl job;
        {
            const TVtBookEditLock lock(book.Global(), kRefusal);
            QVERIFY(TVtPack::PackOpenBook(book.Path(), archive, QString(), VtBookKey(), &job));
        }
        QCOMPARE(job.Permille(), 1000);
        const QString restored = book.Folder() + QStringLiteral("/restored.vtb");
        QVERIFY(TVtPack::UnPackBook(archive, restored, QString()));
        QCOMPARE(ReadFile(restored), ReadFile(book.Path()));
        TVtDataBase check;
        check.OpenDB(restored);
        QCOMPARE(check.SqlOneValue(QStringLiteral("SELECT Name FROM Probe")).toString(), QStringLiteral("备份"));
    }

    // A cancelled backup writes nothing: no archive, no temporary file, an
    // older archive of that name as it was; the book is untouched.
    void cancelledBackupLeavesNothing_data()
    {
        QTest::addColumn<bool>("older");
        QTest::addColumn<bool>("openBook");
        QTest::newRow("new archive") << false << false;
        QTest::newRow("over an older archive") << true << false;
        QTest::newRow("open book, new archive") << false << true;
    }
    void cancelledBackupLeavesNothing()
    {
        QFETCH(bool, older);
        QFETCH(bool, openBook);
        VtTestBook book;
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY)"));
        QTemporaryDir out;
        const QString archive = out.filePath(QStringLiteral("book.vtz"));
        if (older) {
            QFile f(archive);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an older archive");
        }
        const QByteArray bookBytes = ReadFile(book.Path());
        TVtJobControl job;
        job.Cancel();
        if (openBook)
            QVERIFY(!TVtPack::PackOpenBook(book.Path(), archive, QString(), VtBookKey(), &job));
        else
            QVERIFY(!TVtPack::PackBook(book.Path(), archive, QString(), &job));
        const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, older ? QStringList{QStringLiteral("book.vtz")} : QStringList{});
        if (older)
            QCOMPARE(ReadFile(archive), QByteArray("an older archive"));
        QCOMPARE(ReadFile(book.Path()), bookBytes);
    }

    // A book that does not open under the key is not packed.
    void packOpenBookNeedsTheKey()
    {
        VtTestBook book;
        QTemporaryDir out;
        const QString archive = out.filePath(QStringLiteral("book.vtz"));
        QVERIFY(!TVtPack::PackOpenBook(book.Path(), archive, QString(), QStringLiteral("not the key"), nullptr));
        QVERIFY(!QFile::exists(archive));
    }

    // A backup that was not made says why, in words, with the cause the
    // work met: the book that did not open, a folder that cannot be made,
    // a book gone.
    void aFailedBackupSaysItsOwnReason_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("said");
        QTest::newRow("the book does not open") << "key" << "无法读取账簿：";
        QTest::newRow("the folder cannot be made") << "folder" << "无法建立备份文件夹";
        QTest::newRow("the book is gone") << "gone" << "账簿文件不存在";
    }
    void aFailedBackupSaysItsOwnReason()
    {
        QFETCH(QString, cause);
        QFETCH(QString, said);
        VtTestBook book;
        QTemporaryDir out;
        QString archive = out.filePath(QStringLiteral("book.vtz"));
        QString key = VtBookKey();
        QString bookFile = book.Path();
        if (cause == QLatin1String("key"))
            key = QStringLiteral("not the key");
        if (cause == QLatin1String("folder")) {
            QFile blocker(out.filePath(QStringLiteral("a file")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            archive = blocker.fileName() + QStringLiteral("/backups/book.vtz");
        }
        if (cause == QLatin1String("gone"))
            bookFile = out.filePath(QStringLiteral("gone.vtb"));
        QString reason;
        QVERIFY(!TVtPack::PackOpenBook(bookFile, archive, QString(), key, nullptr, &reason));
        QVERIFY2(reason.contains(said), qPrintable(reason));
        // Words for the user, not the library's.
        QVERIFY2(!reason.contains(QStringLiteral("database")) && !reason.contains(QStringLiteral("SQL")),
                 qPrintable(reason));
    }

    // The partial archives a killed backup left in the backup folder go at
    // the next backup there, once nothing has written them for an hour;
    // other files stay.
    void aKilledBackupsLeftOversGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageSecs");
        QTest::addColumn<bool>("removed");
        QTest::newRow("an old partial archive") << "book2024年01月01日备份.vtz.Ab12Cd" << 7200 << true;
        QTest::newRow("an old one, upper case") << "OLD.VTZ.xY9z8W" << 7200 << true;
        QTest::newRow("one being written now") << "book.vtz.Ab12Cd" << 60 << false;
        QTest::newRow("a whole archive") << "book.vtz" << 7200 << false;
        QTest::newRow("another file of that shape") << "notes.txt.Ab12Cd" << 7200 << false;
        QTest::newRow("a longer suffix") << "book.vtz.Ab12Cde" << 7200 << false;
    }
    void aKilledBackupsLeftOversGo()
    {
        QFETCH(QString, name);
        QFETCH(int, ageSecs);
        QFETCH(bool, removed);
        VtTestBook book;
        QTemporaryDir out;
        const QString left = out.filePath(name);
        QFile f(left);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("partial");
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSecs), QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(TVtPack::PackBook(book.Path(), out.filePath(QStringLiteral("new.vtz")), QString()));
        QCOMPARE(!QFile::exists(left), removed);
        QVERIFY(TVtPack::IsBackupArchive(out.filePath(QStringLiteral("new.vtz"))));
    }

    // Progress never moves back and stays within the whole.
    void progressOnlyMovesOn()
    {
        TVtJobControl job;
        job.SetProgress(300, 1000);
        job.SetProgress(200, 1000);
        QCOMPARE(job.Permille(), 300);
        job.SetProgress(5, 0);
        QCOMPARE(job.Permille(), 300);
        job.SetProgress(3000, 1000);
        QCOMPARE(job.Permille(), 1000);
    }
};

VT_TEST_CLASS(TestBookJob)
#include "tst_bookjob.moc"
