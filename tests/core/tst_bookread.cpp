#include "VtTest.h"
#include "VtTestBook.h"

#include "VtBookRead.h"
#include "VtDB.h"
#include "VtSettings.h"

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Counts up to the number in Slow: as long as the test wants a read to hold
// the book file (a huge number is a read that never ends by itself).
const QString kSlowCount = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<(SELECT n FROM Slow)) "
    "SELECT count(*) FROM c");

void MakeTables(VtTestBook &ABook, qint64 ASlow)
{
    ABook->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Amount REAL)"));
    ABook->ExecSql(QStringLiteral("CREATE TABLE Slow (n INTEGER)"));
    ABook->ExecSql(QStringLiteral("INSERT INTO Slow VALUES (:N)"), QVariantList{ASlow});
    for (int i = 1; i <= 5; ++i)
        ABook->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (:I,:A)"), QVariantList{i, i * 1.5});
}

std::unique_ptr<TVtBookRead> StartRead(VtTestBook &ABook, const QString &ASql, std::atomic<int> *AEnded = nullptr)
{
    return std::make_unique<TVtBookRead>(ABook.Path(), VtBookKey(), ASql, QVariantList(), [AEnded] {
        if (AEnded)
            ++*AEnded;
    });
}

} // namespace

// A statement of the book read beside the window on a connection of its
// own: what it reads, how it ends, and that it never holds up a write.
class TestBookRead : public QObject
{
    Q_OBJECT

private slots:
    // Each way a read ends: its rows; a failing statement with the reason;
    // a write through the read's own connection refused; stopped by its
    // owner; let go for a writer. Each says it ended once and leaves no
    // thread with the file open.
    void endsEachWay_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("found");
        QTest::newRow("read") << "SELECT COUNT(*),SUM(Amount) FROM Probe" << "" << int(TVtBookRead::TEnd::Read)
                              << "5|22.5";
        QTest::newRow("failed") << "SELECT Nothing FROM Probe" << "" << int(TVtBookRead::TEnd::Failed)
                                << "no such column";
        QTest::newRow("write refused") << "DELETE FROM Probe" << "" << int(TVtBookRead::TEnd::Failed) << "只读";
        QTest::newRow("stopped") << kSlowCount << "stop" << int(TVtBookRead::TEnd::Stopped) << "";
        QTest::newRow("let go") << kSlowCount << "yield" << int(TVtBookRead::TEnd::Yielded) << "";
        QTest::newRow("book closed") << kSlowCount << "end" << int(TVtBookRead::TEnd::Stopped) << "";
    }
    void endsEachWay()
    {
        QFETCH(QString, sql);
        QFETCH(QString, how);
        QFETCH(int, end);
        QFETCH(QString, found);
        VtTestBook book;
        MakeTables(book, 1000000000000LL);
        std::atomic<int> ended{0};
        const std::unique_ptr<TVtBookRead> read = StartRead(book, sql, &ended);
        if (!how.isEmpty()) {
            QTRY_COMPARE(VtBookReadsHolding(), 1);
            if (how == QLatin1String("stop"))
                read->Stop();
            else if (how == QLatin1String("yield"))
                VtYieldBookReads();
            else
                VtEndBookReads();
        }
        read->Wait();
        QCOMPARE(int(read->End()), end);
        QCOMPARE(ended.load(), 1);
        QCOMPARE(VtBookReadsRunning(), 0);
        if (end == int(TVtBookRead::TEnd::Read)) {
            const TVtQueryPtr rows = read->TakeRows();
            QVERIFY(rows);
            rows->First();
            QCOMPARE(NullToStr(rows->Fields(0).Value()) + QLatin1Char('|') + NullToStr(rows->Fields(1).Value()), found);
        } else if (end == int(TVtBookRead::TEnd::Failed)) {
            QVERIFY2(read->Error().contains(found, Qt::CaseInsensitive), qPrintable(read->Error()));
            QVERIFY(!read->TakeRows());
        } else {
            QVERIFY(!read->TakeRows());
        }
        // Nothing the read did changed the book.
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM Probe"))), 5);
    }

    // Several statements read one after the other on the one connection:
    // each one's rows by its place; one failing fails the read, with its
    // reason, whichever place it has.
    void readsSeveralInOrder_data()
    {
        QTest::addColumn<QStringList>("sqls");
        QTest::addColumn<QStringList>("found"); // empty: the read fails
        QTest::newRow("three") << QStringList{QStringLiteral("SELECT COUNT(*) FROM Probe"),
                                              QStringLiteral("SELECT SUM(Amount) FROM Probe WHERE ID>3"),
                                              QStringLiteral("SELECT n FROM Slow")}
                               << QStringList{QStringLiteral("5"), QStringLiteral("13.5"), QStringLiteral("7")};
        QTest::newRow("the last fails") << QStringList{QStringLiteral("SELECT COUNT(*) FROM Probe"),
                                                       QStringLiteral("SELECT Nothing FROM Probe")}
                                        << QStringList();
        QTest::newRow("the first fails") << QStringList{QStringLiteral("SELECT Nothing FROM Probe"),
                                                        QStringLiteral("SELECT COUNT(*) FROM Probe")}
                                         << QStringList();
    }
    void readsSeveralInOrder()
    {
        QFETCH(QStringList, sqls);
        QFETCH(QStringList, found);
        VtTestBook book;
        MakeTables(book, 7);
        std::vector<TVtBookStatement> statements;
        for (const QString &sql : sqls)
            statements.push_back({sql, {}});
        TVtBookRead read(book.Path(), VtBookKey(), std::move(statements), nullptr);
        read.Wait();
        if (found.isEmpty()) {
            QCOMPARE(int(read.End()), int(TVtBookRead::TEnd::Failed));
            QVERIFY2(read.Error().contains(QStringLiteral("no such column"), Qt::CaseInsensitive),
                     qPrintable(read.Error()));
            return;
        }
        QCOMPARE(int(read.End()), int(TVtBookRead::TEnd::Read));
        QStringList values;
        for (int i = 0; i < sqls.size(); ++i) {
            const TVtQueryPtr rows = read.TakeRows(size_t(i));
            QVERIFY(rows);
            rows->First();
            values << NullToStr(rows->Fields(0).Value());
        }
        QCOMPARE(values, found);
        QVERIFY(!read.TakeRows(size_t(sqls.size())));
    }

    // A read beside the window walks its pages once: its connection keeps a
    // page cache a fraction of the window's, or a page with a footer and a
    // chart holds three full caches of a large book at once.
    void readBesideKeepsASmallPageCache()
    {
        VtTestBook book;
        MakeTables(book, 1);
        const std::unique_ptr<TVtBookRead> read = StartRead(book, QStringLiteral("PRAGMA cache_size"));
        read->Wait();
        QCOMPARE(int(read->End()), int(TVtBookRead::TEnd::Read));
        const TVtQueryPtr rows = read->TakeRows();
        QVERIFY(rows);
        rows->First();
        // Negative: KiB; the window's own connection as it is opened.
        const qint64 beside = -rows->Fields(0).Value().toLongLong();
        const qint64 window = -book->SqlOneValue(QStringLiteral("PRAGMA cache_size")).toLongLong();
        QVERIFY2(beside > 0 && beside * 4 <= window,
                 qPrintable(QStringLiteral("%1 KiB beside, %2 KiB window").arg(beside).arg(window)));
    }

    // A write of the window's connection while a read beside it holds the
    // file (the book keeps a rollback journal: a commit waits for every
    // reader): the read lets go at once, the write is stored, nothing fails.
    // Within a transaction and without one.
    void writeTakesTheFileFromARead_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("one statement") << false;
        QTest::newRow("a transaction of several") << true;
    }
    void writeTakesTheFileFromARead()
    {
        QFETCH(bool, inTransaction);
        VtTestBook book;
        MakeTables(book, 1000000000000LL);
        const std::unique_ptr<TVtBookRead> read = StartRead(book, kSlowCount);
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        if (inTransaction) {
            int ticket = 0;
            book->BeginTrans(ticket);
            book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (6,1)"));
            book->ExecSql(QStringLiteral("UPDATE Slow SET n=3"));
            book->CommitTrans(ticket);
        } else {
            book->ExecSql(QStringLiteral("INSERT INTO Probe VALUES (6,1)"));
        }
        read->Wait();
        QCOMPARE(read->End(), TVtBookRead::TEnd::Yielded);
        book.Reopen();
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM Probe"))), 6);
    }

    // Closing the book ends every read first: no thread is left reading
    // the file once the connection has closed.
    void closingTheBookEndsTheReads()
    {
        VtTestBook book;
        MakeTables(book, 1000000000000LL);
        const std::unique_ptr<TVtBookRead> first = StartRead(book, kSlowCount);
        const std::unique_ptr<TVtBookRead> second = StartRead(book, kSlowCount);
        QTRY_COMPARE(VtBookReadsHolding(), 2);
        book.Close();
        QCOMPARE(VtBookReadsRunning(), 0);
        QCOMPARE(first->End(), TVtBookRead::TEnd::Stopped);
        QCOMPARE(second->End(), TVtBookRead::TEnd::Stopped);
    }
};

VT_TEST_CLASS(TestBookRead)

#include "tst_bookread.moc"
