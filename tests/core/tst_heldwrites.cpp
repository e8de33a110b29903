// Writes held back while a transaction is open run before the first
// statement that names their table, before COMMIT, and never after a
// rollback; outside a transaction they run at once.
#include "VtTest.h"
#include "VtTestBook.h"

namespace {

// CountsLog begins with the name Counts, to catch a search that matches parts of names. The single
// row starts at 0, so its value later tells which updates ran and in which order.
const QString kCreate = QStringLiteral("CREATE TABLE Counts (K INTEGER PRIMARY KEY, N INTEGER);"
                                       "CREATE TABLE CountsLog (K INTEGER);"
                                       "CREATE TABLE Other (K INTEGER);"
                                       "INSERT INTO Counts VALUES (1, 0)");

// This read names Counts itself and would set off a held write inside a transaction, so the tests
// call it after the commit.
int N(VtTestBook &book)
{
    return NullToInt(book->SqlOneValue(QStringLiteral("SELECT N FROM Counts WHERE K=1")));
}

} // namespace

class TestHeldWrites : public QObject
{
    Q_OBJECT
private slots:
    void flushRunsBeforeItsTable_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("flushesBefore");
        QTest::newRow("reads the table") << "SELECT N FROM Counts" << 1;
        QTest::newRow("name in other case") << "select n from COUNTS" << 1;
        QTest::newRow("writes the table") << "UPDATE Counts SET N=N*10" << 1;
        QTest::newRow("joins it") << "SELECT * FROM Other o,Counts c WHERE o.K=c.K" << 1;
        QTest::newRow("another table") << "SELECT * FROM Other" << 0;
        QTest::newRow("a longer name") << "SELECT * FROM CountsLog" << 0;
        // Names are looked for in the text of the statement, literals included. A flush too many
        // costs little, while a missed one would let a statement see old data.
        QTest::newRow("the name in a literal") << "SELECT 'Counts' FROM Other" << 1;
    }
    void flushRunsBeforeItsTable()
    {
        QFETCH(QString, statement);
        QFETCH(int, flushesBefore);
        VtTestBook book;
        book->ExecSql(kCreate);
        int t = 0;
        book->BeginTrans(t);
        int flushes = 0;
        TVtDataBase *db = book->UniDB();
        // The held write itself names Counts. It must no longer count as held while it runs, or
        // its own UPDATE would start it again.
        db->HoldWrites({QStringLiteral("Counts")}, [&] {
            ++flushes;
            db->ExecSql(QStringLiteral("UPDATE Counts SET N=N+5 WHERE K=1"));
        });
        book->OpenSql(statement);
        QCOMPARE(flushes, flushesBefore);
        book->CommitTrans(t);
        QCOMPARE(flushes, 1); // once, and COMMIT runs what is still held
        // The UPDATE row shows the order: 0 + 5 and then times 10 gives 50, whereas flushing
        // afterwards would give 0 * 10 + 5 = 5.
        QCOMPARE(N(book), statement.startsWith(QLatin1String("UPDATE")) ? 50 : 5);
    }

    void rollbackDropsWhatIsHeld()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        int flushes = 0;
        int t = 0;
        book->BeginTrans(t);
        book->UniDB()->HoldWrites({QStringLiteral("Counts")}, [&] { ++flushes; });
        book->RollBackTrans(t);
        // A write that survived the rollback would run in this second transaction, either before
        // the UPDATE that names Counts or at its COMMIT.
        book->BeginTrans(t);
        book->ExecSql(QStringLiteral("UPDATE Counts SET N=1"));
        book->CommitTrans(t);
        QCOMPARE(flushes, 0);
        QCOMPARE(N(book), 1);
    }

    void outsideTransactionRunsAtOnce()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        book->UniDB()->HoldWrites({QStringLiteral("Counts")},
                                  [&] { book->ExecSql(QStringLiteral("UPDATE Counts SET N=7 WHERE K=1")); });
        QCOMPARE(N(book), 7);
    }
};

VT_TEST_CLASS(TestHeldWrites)
#include "tst_heldwrites.moc"
