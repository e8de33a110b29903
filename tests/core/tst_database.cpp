/*
 * Exercises the book database from end to end: statements with parameters, result cursors, the
 * shared table and query, blobs, nested transactions and the template every new book is checked
 * against. Each test makes its own VtTestBook and reaches the database through its arrow operator,
 * so no rows pass from one test to another. Where stored data matters, the test reopens the book
 * or reads its file directly instead of relying on the open connection. Failures are expected as
 * EVtError, either turned into text by ErrorOf or checked with QVERIFY_THROWS_EXCEPTION. The _data
 * slots feed rows to the slot of the same name, which runs once for each row.
 */
#include "VtTest.h"
#include "VtTestBook.h"

#include <QCryptographicHash>

namespace {
// Returns the SHA-256 of the whole file, used to show that a failed open left the bytes alone. A
// file that cannot be opened gives an empty array, which never equals a real digest of 32 bytes.
QByteArray FileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs f and turns its failure into text to compare. Only EVtError is caught; another exception
// type passes through and fails the test. The marker for success begins with '<', so callers check
// for "some error" with !startsWith('<').
QString ErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EVtError &e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// ID is SQLite's row id under another name, so an INSERT that leaves it out still gets a number,
// and a repeated value is a key error. Column order matters too: sharedQueryAndTable writes Name
// by its index 4, counted from 0.
const QString kCreate = QStringLiteral(
    "CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Amount REAL, TranDate TEXT, Flag BOOLEAN, Name TEXT, Data BLOB)");
} // namespace

class TestDataBase : public QObject
{
    Q_OBJECT
private slots:
    // Writes one row with a money amount, a date-time, a flag and quoted non-ASCII text, then
    // checks each typed reader against it. The amount is compared by its raw integer, so a
    // rounding slip in the REAL column would show: 1234567 must come back exactly, and three times
    // it is 3703701.
    void roundTripThroughTheKey()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        const TDateTime when = TDateTime::Encode(2014, 7, 1, 9, 30, 5);
        book->ExecSql(QStringLiteral("INSERT INTO Probe (Amount,TranDate,Flag,Name) VALUES (:A,:D,:F,:N)"),
                      QVariantList{QVariant::fromValue(Money::FromRaw(1234567)), QVariant::fromValue(when), true,
                                   QStringLiteral("早餐 \"油条\" 'x'")});
        // Without closing and opening again, the values could come from the connection's cache and
        // would not prove that the encrypted file can be read back.
        book.Reopen();
        auto q = book->OpenSql(QStringLiteral("SELECT * FROM Probe"));
        QCOMPARE(q->RecordCount(), 1);
        // The column was declared as Amount; the lower-case name checks that field lookup ignores
        // case.
        QCOMPARE(q->FieldByName(QStringLiteral("amount")).AsCurrency().Raw(), qint64(1234567));
        QCOMPARE(q->Value(QStringLiteral("TranDate")).toString(), QStringLiteral("2014-07-01 09:30:05"));
        QCOMPARE(q->FieldByName(QStringLiteral("TranDate")).AsDateTime(), when);
        QCOMPARE(q->FieldByName(QStringLiteral("Flag")).AsBoolean(), true);
        QCOMPARE(q->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("早餐 \"油条\" 'x'"));
        // REAL storage: SQL sums amounts directly, the reader rounds back.
        QCOMPARE(NullToCurr(book->SqlOneValue(QStringLiteral("SELECT Amount*3 FROM Probe"))).Raw(), qint64(3703701));
        // CloseSql also clears the caller's handle, which the next check relies on.
        book->CloseSql(q);
        QVERIFY(!q);

        // The book is closed first so that the file read below is complete and no longer in use.
        book.Close();
        QFile f(book.Path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An unencrypted SQLite file begins with this text, so its absence shows that even the
        // header is stored encrypted.
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    // Dates are compared as text. Midnight must be stored with its time part: a bare "2014-07-01"
    // is shorter than "2014-07-01 00:00:00" and sorts before it, so >= would lose the first day of
    // the range.
    void dateRangeIncludesFirstDay()
    {
        // Pages compare date-time columns with literals "YYYY-MM-DD 00:00:00".
        VtTestBook book;
        book->ExecSql(kCreate);
        book->ExecSql(QStringLiteral("INSERT INTO Probe (TranDate) VALUES (:D)"),
                      QVariantList{QVariant::fromValue(TDateTime::Encode(2014, 7, 1))});
        // DateToSqlLiteral has to supply the quotes, as none are added here. The double-quoted
        // "%Y" names no column, so SQLite falls back to reading it as a string.
        const QString sql = QStringLiteral("SELECT count(*) FROM Probe WHERE TranDate>=") +
                            DateToSqlLiteral(TDateTime::Encode(2014, 7, 1)) + QStringLiteral(" AND strftime(\"%Y\",TranDate)='2014'");
        QCOMPARE(NullToInt(book->SqlOneValue(sql)), 1);
    }

    // Tries a wrong key, a text file, an empty file and a missing file. Each must raise an
    // EVtError from OpenDB itself, not from a later query, and must leave the disk as it was.
    void badFilesFailInOpen()
    {
        VtTestBook book;
        book.Close();
        const QByteArray before = FileHash(book.Path());
        // One object takes all four failed opens and then the good one, so a failed open has to
        // leave it unconnected and usable again.
        TVtDataBase db;
        // another key
        QVERIFY(!ErrorOf([&] { db.OpenDB(book.Path(), QStringLiteral("wrong-key-0000000")); }).startsWith('<'));
        QVERIFY(!db.Connected());
        QCOMPARE(FileHash(book.Path()), before);
        // a plain text file
        const QString text = book.Folder() + QStringLiteral("/notes.vtb");
        {
            // The inner scope destroys f, which flushes and closes the file before it is hashed
            // and opened as a book.
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 37 bytes repeated 200 times make 7400, more than SQLite's default page of 4096
            // bytes, so a full first page is there to be rejected.
            f.write(QByteArray("This is not a book, just some words.\n").repeated(200));
        }
        const QByteArray textBefore = FileHash(text);
        QVERIFY(!ErrorOf([&] { db.OpenDB(text); }).startsWith('<'));
        QCOMPARE(FileHash(text), textBefore);
        // an empty file
        const QString empty = book.Folder() + QStringLiteral("/empty.vtb");
        // The temporary QFile creates the file and closes it at the end of the statement. SQLite
        // by itself accepts an empty file as a new database, so OpenDB has to refuse it; the size
        // check shows that nothing was written into it.
        QFile(empty).open(QIODevice::WriteOnly);
        QVERIFY(!ErrorOf([&] { db.OpenDB(empty); }).startsWith('<'));
        QCOMPARE(QFileInfo(empty).size(), qint64(0));
        // a missing file is never created
        const QString missing = book.Folder() + QStringLiteral("/missing.vtb");
        QVERIFY(!ErrorOf([&] { db.OpenDB(missing); }).startsWith('<'));
        QVERIFY(!QFile::exists(missing));
        // the right key still opens it
        db.OpenDB(book.Path());
        QVERIFY(db.Connected());
    }

    // Fixes the exact wording of parameter and SQL errors, which differs between ExecSql and
    // OpenSql. The table stays empty, so the successful queries on it return no rows.
    void parameterErrors()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        const QString sql = QStringLiteral("SELECT * FROM Probe\nWHERE ID=:ID");
        // Error text shows the statement with every line ended by CR LF, the last one included,
        // although the SQL passed in used a bare line feed and had no final line end.
        const QString statement = QStringLiteral("SELECT * FROM Probe\r\nWHERE ID=:ID\r\n");
        // ExecSql: statement text, then the bare message
        QCOMPARE(ErrorOf([&] { book->ExecSql(sql, QVariant(5)); }),
                 statement + QStringLiteral("参数必须为Variant数组类型："));
        // OpenSql: the first parameter's name starts the message
        QCOMPARE(ErrorOf([&] { book->OpenSql(sql, QVariant(5)); }),
                 statement + QStringLiteral("ID参数必须为Variant数组类型："));
        // a missing value is an error, extra values are ignored
        QVERIFY(ErrorOf([&] { book->OpenSql(sql, QVariantList{}); }).startsWith(statement));
        // Only the first value, 1, is bound to :ID; 2 and 3 have no parameter to go to.
        auto q = book->OpenSql(sql, QVariantList{1, 2, 3});
        QCOMPARE(q->RecordCount(), 0);
        // a statement without parameters takes no array
        QCOMPARE(book->OpenSql(QStringLiteral("SELECT 1"))->RecordCount(), 1);
        // prepare errors of OpenSql come without the statement
        const QString prepare = ErrorOf([&] { book->OpenSql(QStringLiteral("SELECT * FROM NoSuchTable")); });
        QVERIFY(prepare.contains(QStringLiteral("no such table")));
        // The table name appears in the message, but the word SELECT would appear only if the
        // statement had been put in front.
        QVERIFY(!prepare.contains(QStringLiteral("SELECT")));
        // ExecSql wraps every failure
        const QString exec = ErrorOf([&] { book->ExecSql(QStringLiteral("DELETE FROM NoSuchTable")); });
        QVERIFY(exec.startsWith(QStringLiteral("DELETE FROM NoSuchTable\r\n")));
        QVERIFY(exec.contains(QStringLiteral("no such table")));
    }

    // Every occurrence of a parameter takes the next value in the list, even when the name
    // repeats. With 0, 3, 3, 6 the first half selects IDs between 0 and 3, giving 1 and 2, and the
    // second half those between 3 and 6, giving 4 and 5. Binding by name would give both halves
    // the same limits.
    void repeatedNamesBindByPosition()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        for (int i = 1; i <= 5; ++i)
            book->ExecSql(QStringLiteral("INSERT INTO Probe (ID,Name) VALUES (:ID,:N)"), QVariantList{i, QString::number(i)});
        // The same name twice takes two values, as the register query does.
        auto q = book->OpenSql(QStringLiteral("SELECT ID FROM Probe WHERE ID>:FromDate AND ID<:ToDate "
                                              "UNION ALL SELECT ID FROM Probe WHERE ID>:FromDate AND ID<:ToDate "
                                              "ORDER BY ID"),
                               QVariantList{0, 3, 3, 6});
        QStringList ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(0).AsString();
        QCOMPARE(ids.join(QLatin1Char(',')), QStringLiteral("1,2,4,5"));
        // Colons inside literals and comments are not parameters.
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT '10:30' -- :x\n || :Y"), QVariantList{QStringLiteral("!")})),
                 QStringLiteral("10:30!"));
        // No row gives null.
        QVERIFY(book->SqlOneValue(QStringLiteral("SELECT ID FROM Probe WHERE ID=-1")).isNull());
        // NullToInt turns the null into 0, so a caller who must tell "no row" from a stored zero
        // has to test isNull first.
        QCOMPARE(NullToInt(book->SqlOneValue(QStringLiteral("SELECT ID FROM Probe WHERE ID=-1"))), 0);
    }

    // Covers cursor movement, computed columns and the name helpers, all on two rows with IDs 1
    // and 2.
    void queryCursor()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        // Both statements in the one string must run; the row count of 2 below depends on it.
        book->ExecSql(QStringLiteral("INSERT INTO Probe (ID) VALUES (1); INSERT INTO Probe (ID) VALUES (2)"));
        auto q = book->OpenSql(QStringLiteral("SELECT ID, ID*10 AS Ten FROM Probe ORDER BY ID"));
        QCOMPARE(q->RecordCount(), 2);
        QVERIFY(!q->Eof());
        // The cursor stands on the first row right after opening, with no call to First: ID 1
        // gives 10.
        QCOMPARE(q->FieldByName(QStringLiteral("TEN")).AsInteger(), 10);
        q->Next();
        // RecNo counts from 1, so one step from the first row gives 2.
        QCOMPARE(q->RecNo(), 2);
        q->Next();
        QVERIFY(q->Eof());
        // Moving past the end sets Eof but leaves the cursor on the last row, so fields still read
        // ID 2 there.
        QCOMPARE(q->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
        QVERIFY_THROWS_EXCEPTION(EVtError, q->FieldByName(QStringLiteral("Nope")));
        QStringList names;
        // The list receives the first column as text, in the order the query returns it.
        book->FillNameTOList(names, QStringLiteral("SELECT ID FROM Probe ORDER BY ID DESC"));
        QCOMPARE(names, QStringList({QStringLiteral("2"), QStringLiteral("1")}));
        QVERIFY(book->InsertedNameExist(QStringLiteral("SELECT ID FROM Probe WHERE ID=:N"), QStringLiteral("2")));
        // The first parameter excludes the record being edited, so its own name does not count as
        // taken. Here row 2 is both excluded and sought, and nothing is found.
        QVERIFY(!book->UpdatedNameExist(QStringLiteral("SELECT ID FROM Probe WHERE ID<>:ID AND ID=:N"), 2, QStringLiteral("2")));
    }

    // Every storage class reads back as SQLite stored it, whatever the
    // column held in the rows before, from any row the cursor is on.
    void valuesReadBackByStorageClass_data()
    {
        // The literal is pasted into SQL as it stands; expected also fixes the exact QVariant
        // type, such as qint64 for every integer.
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("null") << "NULL" << QVariant();
        QTest::newRow("largest integer") << "9223372036854775807" << QVariant(qint64(9223372036854775807LL));
        // Written as a subtraction because in C++ the digits 9223372036854775808 are a positive
        // literal that does not fit in qint64, whatever sign stands before them.
        QTest::newRow("smallest integer") << "-9223372036854775807-1" << QVariant(qint64(-9223372036854775807LL - 1));
        QTest::newRow("zero") << "0" << QVariant(qint64(0));
        QTest::newRow("real") << "0.1" << QVariant(0.1);
        QTest::newRow("negative real") << "-1234.5678" << QVariant(-1234.5678);
        QTest::newRow("text") << "'早餐 \"油条\"'" << QVariant(QStringLiteral("早餐 \"油条\""));
        // An empty string that is not null, unlike QString(); the reader must keep '' apart from
        // NULL.
        QTest::newRow("empty text") << "''" << QVariant(QString::fromUtf8("", 0));
        // The length is given because the bytes contain zeros, which would otherwise end the array
        // early.
        QTest::newRow("blob") << "X'00FF0061'" << QVariant(QByteArray("\x00\xff\x00\x61", 4));
        // An empty blob is expected as a null byte array, yet inside a valid QVariant, so it still
        // differs from SQL NULL.
        QTest::newRow("empty blob") << "X''" << QVariant(QByteArray());
    }
    void valuesReadBackByStorageClass()
    {
        QFETCH(QString, literal);
        QFETCH(QVariant, expected);
        VtTestBook book;
        // The value in the middle row, between rows of other classes, in a
        // column after one of text.
        auto q = book->OpenSql(QStringLiteral("SELECT 'before' AS T, 1.5 AS V UNION ALL SELECT 'at', ") + literal
                               + QStringLiteral(" UNION ALL SELECT 'after', X'0102'"));
        QCOMPARE(q->RecordCount(), 3);
        // The cursor is put on the middle, last and first row in turn, while ValueAt keeps reading
        // the middle row, so the result must not depend on where the cursor is.
        for (int row : {1, 2, 0}) {
            // SetRecNo counts rows from 1, ValueAt counts rows and columns from 0.
            q->SetRecNo(row + 1);
            const QVariant value = q->ValueAt(1, 1);
            // Types are compared separately because QVariant equality converts between numbers, so
            // an integer 0 would equal a real 0.0.
            QCOMPARE(value.typeId(), expected.typeId());
            QCOMPARE(value, expected);
            // Qt treats null and empty strings as equal, and byte arrays likewise, so only these
            // two isNull checks notice the difference.
            QCOMPARE(value.toString().isNull(), expected.toString().isNull());
            QCOMPARE(value.toByteArray().isNull(), expected.toByteArray().isNull());
        }
        q->SetRecNo(2);
        QCOMPARE(q->Value(QStringLiteral("V")), expected);
        QCOMPARE(q->Fields(0).AsString(), QStringLiteral("at"));
        q->Last();
        QCOMPARE(q->Value(QStringLiteral("v")).toByteArray(), QByteArray("\x01\x02", 2));
        q->Prior();
        QCOMPARE(q->Value(QStringLiteral("V")), expected);
        q->First();
        QCOMPARE(q->Value(QStringLiteral("V")), QVariant(1.5));
        // Outside the rows and columns: null.
        QVERIFY(!q->ValueAt(3, 1).isValid());
        QVERIFY(!q->ValueAt(1, 2).isValid());
        // Reopened, the query holds the new result only.
        q->SetSQL(QStringLiteral("SELECT 7 AS V"));
        // Opened again without closing first. The old result had three rows, so a leftover would
        // show as a valid value in row 1 below.
        q->Open();
        QCOMPARE(q->RecordCount(), 1);
        QCOMPARE(q->Value(QStringLiteral("V")), QVariant(qint64(7)));
        QVERIFY(!q->ValueAt(1, 0).isValid());
    }

    // UniTable and UniQuery return references to objects the book keeps, so callers share them and
    // must set the table name or SQL before each use.
    void sharedQueryAndTable()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        TVtTable &table = book->UniTable();
        table.SetTableName(QStringLiteral("Probe"));
        table.Open();
        table.Append();
        table.SetFieldValue(4, QStringLiteral("第一"));
        table.SetFieldValue(QStringLiteral("amount"), QVariant::fromValue(Money(7)));
        table.Post();
        // ID was never set; after Post the table must hold the number SQLite gave the new row.
        const qint64 first = table.FieldValue(QStringLiteral("ID")).toLongLong();
        QVERIFY(first > 0);
        table.Append();
        table.SetFieldValue(QStringLiteral("Name"), QStringLiteral("第二"));
        table.Post();
        // SQLite gives the next row the largest ID plus one, so two posts in a row yield
        // neighbouring numbers.
        QCOMPARE(table.FieldValue(QStringLiteral("ID")).toLongLong(), first + 1);
        table.Close();
        QVERIFY_THROWS_EXCEPTION(EVtError, table.Append());
        // The whole string is a table name that does not exist, so Open must throw. The SELECT
        // further down still finds a row, which shows that the DROP inside the name did not run.
        table.SetTableName(QStringLiteral("Probe\"; DROP TABLE Probe; --"));
        QVERIFY_THROWS_EXCEPTION(EVtError, table.Open());

        TVtQuery &q = book->UniQuery();
        q.SetSQL(QStringLiteral("DELETE FROM Probe WHERE Name=:Name"));
        q.ExecSQL(QVariantList{QStringLiteral("第一")});
        q.SetSQL(QStringLiteral("SELECT Name FROM Probe"));
        q.Open();
        // Two rows were posted and one deleted by name, leaving the second.
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("第二"));
    }

    void blobs()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        // Thirteen bytes are written out and the fourteenth is the literal's own terminator, so
        // the data begins and ends with a zero byte. Storing it as text or stopping at a zero
        // would change it.
        const QByteArray data("\x00\x01rich\xffstream", 14);
        book->ExecSql(QStringLiteral("INSERT INTO Probe (ID,Data) VALUES (1,:D)"), QVariantList{data});
        QCOMPARE(book->SqlOneValue(QStringLiteral("SELECT Data FROM Probe")).toByteArray(), data);
    }
};

// Covers nested transactions. BeginTrans writes a ticket into its argument: 1 for the call that
// really opened the transaction, -1 for a call made while one is open. Only the holder of the real
// ticket ends the transaction, so a method can begin and commit without knowing whether its caller
// already did.
class TestTickets : public QObject
{
    Q_OBJECT
    int Rows(VtTestBook &book) { return NullToInt(book->SqlOneValue(QStringLiteral("SELECT count(*) FROM Probe"))); }
    // Inserting the same id twice breaks the primary key and makes ExecSql throw, which the nested
    // failure test uses on purpose.
    void Insert(VtTestBook &book, int id)
    {
        book->ExecSql(QStringLiteral("INSERT INTO Probe (ID) VALUES (:ID)"), QVariantList{id});
    }

private slots:
    void nestedCommit()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        int outer = 0, inner = 0;
        book->BeginTrans(outer);
        QCOMPARE(outer, 1);
        Insert(book, 1);
        book->BeginTrans(inner);
        QCOMPARE(inner, -1);
        Insert(book, 2);
        book->CommitTrans(inner);
        // Committing the -1 ticket changed nothing: the outer level still decides about both rows.
        QVERIFY(book->InTrans());
        book->CommitTrans(outer);
        QVERIFY(!book->InTrans());
        // Reading after a reopen shows that the commit reached the file.
        book.Reopen();
        QCOMPARE(Rows(book), 2);
    }

    // Follows an error through two levels. The inner roll-back undoes nothing; it adds its unit
    // and procedure names and raises again. The outer roll-back does the real undo and adds its
    // own names, so the final message lists the path from the inside out.
    void nestedFailureRollsBackBothLevels()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        const QChar cr(13);
        int outer = 0;
        QString message;
        book->BeginTrans(outer);
        try {
            Insert(book, 1);
            int inner = 0;
            book->BeginTrans(inner);
            try {
                Insert(book, 2);
                Insert(book, 2); // duplicate key
                book->CommitTrans(inner);
            } catch (const std::exception &e) {
                try {
                    book->RollBackTrans(inner, e, QStringLiteral("VtInner"), QStringLiteral("TInner.Add"));
                } catch (const EVtError &) {
                    // the nested level leaves the transaction open
                    QVERIFY(book->InTrans());
                    // Rows 1 and 2 are still there: the duplicate key undid only its own INSERT.
                    QCOMPARE(Rows(book), 2);
                    // Passes the extended error to the outer handler and skips the outer commit.
                    throw;
                }
            }
            book->CommitTrans(outer);
        } catch (const std::exception &e) {
            try {
                book->RollBackTrans(outer, e, QStringLiteral("VtOuter"), QStringLiteral("TOuter.Save"));
            } catch (const EVtError &err) {
                message = err.Message();
            }
        }
        QVERIFY(!book->InTrans());
        QCOMPARE(Rows(book), 0);
        // Each level adds a CR, its unit line, a CR, its procedure line and a CR. Where two blocks
        // meet, the closing and opening CR stand together, which explains the double cr in the
        // middle.
        QVERIFY(message.contains(cr + QStringLiteral("单元名称：VtInner") + cr + QStringLiteral("过程名称：TInner.Add") + cr + cr
                                 + QStringLiteral("单元名称：VtOuter") + cr + QStringLiteral("过程名称：TOuter.Save") + cr));
    }

    // Checks tickets that do not match an open transaction, so that cleanup code may run without
    // asking first whether anything is open.
    void ticketEdgeCases()
    {
        VtTestBook book;
        book->ExecSql(kCreate);
        // nothing open: commit and plain roll-back do nothing
        book->CommitTrans(1);
        book->RollBackTrans(1);
        // the roll-back with error context always raises, even with nothing open
        const std::runtime_error cause("x");
        QVERIFY_THROWS_EXCEPTION(EVtError, book->RollBackTrans(1, cause, QStringLiteral("U"), QStringLiteral("P")));
        QVERIFY_THROWS_EXCEPTION(EVtError, book->RollBackTrans(-1, cause, QStringLiteral("U"), QStringLiteral("P")));
        // a -1 ticket never rolls back
        int t = 0;
        book->BeginTrans(t);
        Insert(book, 9);
        book->RollBackTrans(-1);
        QVERIFY(book->InTrans());
        // The real ticket still works after the ignored -1, and the count of 0 shows that row 9
        // was undone.
        book->RollBackTrans(t);
        QCOMPARE(Rows(book), 0);
    }

    // Undo work registered for the open transaction runs once, with how the
    // transaction ended, whichever way it ended.
    void transEndWorkRunsOnce_data()
    {
        // Each ending names a branch in the test below; committed is the flag the registered
        // function must receive.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("committed");
        QTest::newRow("commit") << "commit" << true;
        QTest::newRow("rollback") << "rollback" << false;
        QTest::newRow("rollback with error") << "raise" << false;
        // The transaction ends through plain SQL and not through its ticket, so the database must
        // notice by itself that it is over.
        QTest::newRow("statement ROLLBACK") << "sql" << false;
        // Closing with a transaction open loses its changes, so the work is told false.
        QTest::newRow("book closed") << "close" << false;
        // Without BeginTrans the INSERT has already taken effect by itself, so work registered
        // afterwards runs at once, with true.
        QTest::newRow("no transaction") << "none" << true;
    }
    void transEndWorkRunsOnce()
    {
        QFETCH(QString, ending);
        QFETCH(bool, committed);
        VtTestBook book;
        book->ExecSql(kCreate);
        QList<bool> calls;
        int t = 0;
        if (ending != QLatin1String("none"))
            book->BeginTrans(t);
        Insert(book, 1);
        // The function holds a reference to calls, which is destroyed before book because it was
        // declared later. The work must therefore have run by the end of the test.
        book->OnTransEnd([&calls](bool c) { calls << c; });
        if (ending == QLatin1String("commit"))
            book->CommitTrans(t);
        else if (ending == QLatin1String("rollback"))
            book->RollBackTrans(t);
        else if (ending == QLatin1String("raise"))
            QVERIFY_THROWS_EXCEPTION(EVtError, book->RollBackTrans(t, std::runtime_error("x"), QStringLiteral("U"),
                                                                   QStringLiteral("P")));
        else if (ending == QLatin1String("sql"))
            book->ExecSql(QStringLiteral("ROLLBACK"));
        else if (ending == QLatin1String("close"))
            book->CloseDB();
        // Comparing with a list of one element checks both that the work ran exactly once and
        // which flag it got.
        QCOMPARE(calls, QList<bool>{committed});
        // A closed book cannot begin another transaction.
        if (ending == QLatin1String("close"))
            return;
        // the next transaction starts with nothing pending
        book->BeginTrans(t);
        Insert(book, 2);
        book->CommitTrans(t);
        // Still one call: the second commit must not run the earlier work again.
        QCOMPARE(calls.size(), 1);
    }
};

// Checks what every book made from the template starts with: its settings, its counters and the
// number ranges that tell kinds of records apart.
class TestTemplateBook : public QObject
{
    Q_OBJECT
private slots:
    void templateIsAnEncryptedBook()
    {
        // Reads the template itself, not the copy in a test book, to check the stored header.
        QFile f(VtTestBook::TemplatePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
        VtTestBook book;
        QCOMPARE(book->GetDataVersion(), QStringLiteral("1.0"));
        QCOMPARE(NullToInt(book->SqlOneValue(
                     QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:P"), QVariantList{QStringLiteral("FISCALMONTH")})),
                 1);
        QCOMPARE(NullToStr(book->SqlOneValue(
                     QStringLiteral("SELECT ParamFlag FROM ProgSystem WHERE ParamName=:P"), QVariantList{QStringLiteral("BASECURR")})),
                 QStringLiteral("人民币"));
        book->Code().LoadBaseCurr();
        // This ID belongs to the fixed reference currencies; countersStayInTheirRanges expects new
        // ones above 50000100.
        QCOMPARE(book->Code().SC_BASECURR(), 50000001);
        QStringList counters;
        book->FillNameTOList(counters, QStringLiteral("SELECT ObjeName FROM ProgCode ORDER BY ObjeName"));
        // The query sorts by name, so a counter added to the template must be entered here at its
        // alphabetical place.
        QCOMPARE(counters, QStringList({"TACCTATTACH", "TACCTGROUP", "TBANKFINANCE", "TBOND", "TBUDGET", "TCURRENCY",
                                        "TEXPENSE", "TFOLLOWUP", "TGOAL", "TGOLD", "TINCOME", "TINVENTORY", "TOPENFUND",
                                        "TOTHERINVE", "TREGISTER", "TSCHEDULE", "TSECURITY", "TTRANATTACH"}));
    }

    void countersStayInTheirRanges()
    {
        VtTestBook book;
        TVtCode &code = book->Code();
        // Each range includes low and excludes high, and high is mostly the low bound of the range
        // that follows. An ID equal to it would already count as the next kind.
        const struct { const char *name; int low; int high; } ranges[] = {
            {"TCURRENCY", code.SC_CurrencyLow(), code.SC_AccountLow()},
            {"TINCOME", code.SC_IncomeLow(), code.SC_ExpenseLow()},
            {"TEXPENSE", code.SC_ExpenseLow(), code.SC_InExTop()},
            {"TINVENTORY", code.SC_InventoryLow(), code.SC_OtherInveLow()},
            {"TOTHERINVE", code.SC_OtherInveLow(), code.SC_BankFinanceLow()},
            {"TBANKFINANCE", code.SC_BankFinanceLow(), code.SC_BondLow()},
            {"TBOND", code.SC_BondLow(), code.SC_GOLDLow()},
            {"TGOLD", code.SC_GOLDLow(), code.SC_OpenFundLow()},
            {"TOPENFUND", code.SC_OpenFundLow(), code.SC_SecurityLow()},
            {"TSECURITY", code.SC_SecurityLow(), code.SC_FIUserLow()},
            {"TACCTGROUP", code.SC_GroupLow(), code.SC_CurrencyLow()},
        };
        for (const auto &r : ranges) {
            const int id = code.GetNextID(QString::fromLatin1(r.name));
            // The counter's name is the failure message, as the loop would otherwise not show
            // which range was left.
            QVERIFY2(id >= r.low && id < r.high, r.name);
        }
        // Above the fixed currency IDs of the reference table.
        QVERIFY(code.CurrencyNextID() > 50000100);
    }
};

// The .moc file included last holds the generated code for the Q_OBJECT classes. They are defined
// in this source and not in a header, so it has to come after their full definitions.
VT_TEST_CLASS(TestDataBase)
VT_TEST_CLASS(TestTickets)
VT_TEST_CLASS(TestTemplateBook)
#include "tst_database.moc"
