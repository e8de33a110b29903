// The book database: one SQLCipher connection per open book.
//
// SQL texts carry named parameters (":Name") as the model writes them. Before a
// statement is prepared, every occurrence is rewritten, in order, to its own
// positional placeholder, so element i of the value array goes to the i-th
// parameter of the statement even when a name repeats (SQLite itself would
// merge repeated names into one parameter).
//
// Values are bound by their type: Money as a REAL decimal, TDateTime and QDate
// as "YYYY-MM-DD HH:MM:SS" text, Boolean as 0/1, text as UTF-8, QByteArray as
// a blob. Values read back are null, qint64, double, QString or QByteArray.
#pragma once

#include "VtUtils.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class TVtDataBase;
class TVtQuery;

// One column of a query's current row.
class TVtField
{
public:
    TVtField(const TVtQuery *query, int column) : m_query(query), m_column(column) {}

    QString FieldName() const;
    // The value of the current row; null when the query has no current row.
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    QString AsString() const { return NullToStr(Value()); }
    int AsInteger() const { return NullToInt(Value()); }
    Money AsCurrency() const { return NullToCurr(Value()); }
    double AsFloat() const { return NullToFloat(Value()); }
    bool AsBoolean() const { return NullToBool(Value()); }
    TDateTime AsDateTime() const { return NullToDateTime(Value()); }

private:
    const TVtQuery *m_query;
    int m_column;
};

// The rows of one SELECT, read whole when the query opens, with a cursor over
// them. Queries opened through OpenSql belong to the caller. The rows are
// kept packed (see m_cells) and a value is made when it is read, so a
// register of tens of thousands of rows stays a few megabytes.
class TVtQuery
{
public:
    explicit TVtQuery(TVtDataBase *db = nullptr) : m_db(db) {}

    // The shared query of the database object: set a text, then open it or
    // execute it with the parameter values.
    void SetSQL(const QString &sql) { Close(); m_sql = sql; }
    const QString &SQL() const { return m_sql; }
    void Open(const QVariant &parameters = QVariant());
    void ExecSQL(const QVariant &parameters = QVariant());
    void Close();
    bool Active() const { return m_active; }

    int RecordCount() const { return m_rowCount; }
    bool IsEmpty() const { return m_rowCount == 0; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    void First();
    void Last();
    void Next();
    void Prior();
    // 1-based position of the current row, 0 when there is none.
    int RecNo() const { return m_rowCount == 0 ? 0 : m_current + 1; }
    void SetRecNo(int recNo);

    int FieldCount() const { return int(m_names.size()); }
    const QStringList &FieldNames() const { return m_names; }
    // Case-insensitive lookup; raises EVtError when the query has no such field.
    TVtField FieldByName(const QString &name) const;
    // -1 when the query has no such field.
    int FieldIndex(const QString &name) const;
    TVtField Fields(int index) const;
    QVariant Value(const QString &name) const { return FieldByName(name).Value(); }
    QVariant ValueAt(int row, int column) const;

private:
    friend class TVtDataBase;
    friend class TVtField;
    QVariant CurrentValue(int column) const;
    QVariant CellValue(size_t cell) const;
    // Appends the current row of a stepped statement.
    void AppendRow(sqlite3_stmt *stmt);
    // Drops the rows and keeps the room they took.
    void ClearRows();

    TVtDataBase *m_db;
    QString m_sql;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-cased name -> first column of that name
    // Row r, column c is cell r * FieldCount() + c: its SQLite type in
    // m_types and in m_cells the integer, the double's bits, or where its
    // text (UTF-8) or blob lies in m_bytes (offset in the high 32 bits,
    // length in the low 32).
    std::vector<quint8> m_types;
    std::vector<quint64> m_cells;
    std::vector<char> m_bytes;
    int m_rowCount = 0;
    int m_current = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_active = false;
};

using TVtQueryPtr = std::unique_ptr<TVtQuery>;

// Appends rows to one table field by field; a posted row gets its
// database-assigned key when the table has an INTEGER PRIMARY KEY.
class TVtTable
{
public:
    explicit TVtTable(TVtDataBase *db) : m_db(db) {}

    void SetTableName(const QString &name);
    const QString &TableName() const { return m_table; }
    // Reads the table's columns; raises when the table does not exist.
    void Open();
    void Close();
    bool Active() const { return m_active; }
    int FieldCount() const { return int(m_columns.size()); }
    QString FieldName(int index) const { return m_columns.value(index); }

    // Starts a new row; every field is null until set.
    void Append();
    void SetFieldValue(int index, const QVariant &value);
    void SetFieldValue(const QString &name, const QVariant &value);
    // The value of a field of the row being built, or of the row posted last
    // (with its assigned key).
    QVariant FieldValue(const QString &name) const;
    // Inserts the row.
    void Post();

private:
    int ColumnIndex(const QString &name) const;

    TVtDataBase *m_db;
    QString m_table;
    QStringList m_columns;
    int m_keyColumn = -1;
    std::vector<QVariant> m_values;
    std::vector<bool> m_assigned;
    bool m_active = false;
    bool m_editing = false;
};

class TVtDataBase
{
public:
    TVtDataBase();
    ~TVtDataBase();
    TVtDataBase(const TVtDataBase &) = delete;
    TVtDataBase &operator=(const TVtDataBase &) = delete;

    // Opens an existing book file under the book key (VtBookKey()). A missing
    // file is never created; a wrong key or a file that is not a book fails
    // here, at the first read after keying, and writes nothing.
    void OpenDB(const QString &fileName);
    void OpenDB(const QString &fileName, const QString &key);
    // Creates a new, empty encrypted database file (build tools and tests).
    void CreateDB(const QString &fileName, const QString &key);
    void CloseDB();
    bool Connected() const { return m_db != nullptr; }
    // A statement of the open book failed with SQLite's corruption codes
    // (SQLITE_CORRUPT, SQLITE_NOTADB): the preferences' damage flag and
    // reason are set, and from then on nothing is written to the book
    // (ExecSql and BeginTrans refuse) until it is opened again.
    bool Damaged() const { return m_damaged; }
    // Checks a book file that is not open: '' when it opens under the book
    // key, its size agrees with its pages and PRAGMA quick_check answers
    // "ok"; the reason otherwise. Writes nothing but what SQLite itself does
    // to roll back a journal a crash left.
    static QString VerifyBookFile(const QString &fileName);
    static QString VerifyBookFile(const QString &fileName, const QString &key);
    // Before a book file is replaced: a "-journal" or "-wal" file that a
    // crash left beside it would be played back onto the new file at its
    // next opening. Opening the old file once rolls it back (SQLite deletes
    // it); a journal without its book is removed. '' when nothing is left
    // beside the file, the reason otherwise.
    static QString SettleJournal(const QString &fileName);
    const QString &FileName() const { return m_fileName; }
    // While Reason is not empty the connection changes nothing in the book:
    // every statement that would insert, update or delete rows of the book,
    // or change its tables, fails with Reason as its message (temporary
    // tables stay writable, reading is untouched). Long work that another
    // connection does on the file (a backup, compacting) closes the book to
    // edits so; an empty Reason opens it again.
    void RefuseEdits(const QString &reason);
    const QString &EditsRefused() const { return m_refusal; }
    // Makes this connection, opened after, a read beside the window
    // (TVtBookRead): it changes nothing in the book (query_only), a damage
    // it meets is its caller's to tell, not noted for the open book, and a
    // statement or a wait for a busy file goes on only while AGoOn says so.
    // Any other connection that finds the file busy first makes every such
    // read let go of it (VtYieldBookReads), then waits up to five seconds.
    void SetReadBeside(std::function<bool()> AGoOn);
    // Interrupts the statement running on the connection; from any thread.
    void Interrupt();

    // Runs one statement (or several separated by ";"). Any failure raises a
    // message made of the statement text, each line followed by CR LF, then
    // the database's own message.
    void ExecSql(const QString &sql, const QVariant &parameters = QVariant());
    // A new open query owned by the caller. A statement that cannot be
    // prepared raises the database's message alone; failures after that carry
    // the statement text in front.
    TVtQueryPtr OpenSql(const QString &sql, const QVariant &parameters = QVariant());
    // The first column of the first row, null when there is no row.
    QVariant SqlOneValue(const QString &sql, const QVariant &parameters = QVariant());
    // Steps through the rows of a SELECT as the database reads them, for a
    // result larger than memory should hold: Each gets a query whose one row
    // is the current one. Each may run other statements (not ones that
    // change the tables read). Errors of the statement carry its text; an
    // error Each throws ends the walk and is passed on as it is.
    void ForEachRow(const QString &sql, const QVariant &parameters, const std::function<void(TVtQuery &row)> &each);

    void BeginTrans();
    void CommitTrans();
    void RollBackTrans();
    // Rolls back when a transaction is open, then raises through RaiseError.
    [[noreturn]] void RollBackTrans(const std::exception &e, const QString &unitName,
                                    const QString &procName, const QString &message);
    bool InTrans() const;
    // Work to run once the open transaction ends, with whether it was
    // committed: in-memory figures (balances, counters, orders) that moved
    // together with rows undo themselves when a rollback takes the rows
    // back. Every way a transaction ends counts: COMMIT, ROLLBACK, a
    // rollback SQLite makes on its own after an error, closing the book.
    // Outside a transaction a statement commits at once, so the work runs
    // at once with true. The work must not use the database.
    void OnTransEnd(std::function<void(bool committed)> work);
    // True the first time a key (a pair of addresses) is claimed in the open
    // transaction, false afterwards until the transaction ends; true outside
    // a transaction. Undo work that only the first change of a figure needs
    // (its value from before the transaction) registers once with it.
    bool ClaimTransEndKey(const void *key, const void *subKey);
    // Work called for every row a statement inserts, updates or deletes, for
    // as long as this object lives (SQLite's update hook: op is SQLITE_INSERT,
    // SQLITE_UPDATE or SQLITE_DELETE, then the table and the rowid). SQLite
    // does not report the rows of a DELETE without WHERE that empties a whole
    // table. The work must not use the database.
    using TRowChangeWork = std::function<void(int op, const char *table, qint64 rowId)>;
    void OnRowChange(TRowChangeWork work);
    // Writes to rows of the named tables that a model holds back in memory
    // while the transaction is open (counts and figures written once instead
    // of once per line). The flush runs once: before the next statement that
    // names one of the tables (so every reader and writer sees the rows as if
    // nothing had been held) and before COMMIT. A rollback drops it; the
    // holder drops its own figures through OnTransEnd. Outside a transaction
    // the flush runs at once.
    void HoldWrites(const QStringList &tables, std::function<void()> flush);
    // SqlOneValue for a holder of held writes reading a row that none of the
    // held writes touches: the held writes stay held.
    QVariant SqlOneValueKeepingHeld(const QString &sql, const QVariant &parameters = QVariant());

    TVtQuery &Query() { return m_query; }
    TVtTable &Table() { return m_table; }
    sqlite3 *Handle() const { return m_db; }
    qint64 LastInsertRowId() const;
    // Rows inserted, changed or deleted through this connection since it
    // opened (a difference tells whether a step wrote anything).
    qint64 TotalChanges() const;

    // The statement as the error messages show it: each line followed by CR LF.
    static QString StatementText(const QString &sql);

private:
    friend class TVtQuery;
    friend class TVtTable;

    void OpenConnection(const QString &fileName, const QString &key, bool create);
    // Rewrites named parameters to positional ones; names in order of appearance.
    static QString Positional(const QString &sql, QStringList *names);
    // The same, remembered per statement text (the model repeats its texts).
    struct TParsedSql
    {
        QString Positional;
        QStringList Names;
        quint64 HeldTables = 0; // the held-back tables the text names, one bit each
    };
    const TParsedSql &Parsed(const QString &sql);
    // The parsed text, after running the held writes of the tables it names.
    const TParsedSql &ParsedAfterHeld(const QString &sql);
    quint64 HeldTableBits(const QStringList &tables);
    void RunHeld(quint64 tables);
    sqlite3_stmt *Prepare(const QString &positionalSql, bool cache, QString *error);
    void Release(sqlite3_stmt *stmt, bool cached);
    void FinalizeCache();
    void Bind(sqlite3_stmt *stmt, const QVariantList &values);
    static QVariantList ParameterList(const QVariant &parameters, const QStringList &names,
                                      const QString &prefixOnError);
    void Fetch(sqlite3_stmt *stmt, TVtQuery &query, int maxRows);
    static void ReadNames(sqlite3_stmt *stmt, TVtQuery &query);
    void RunQuery(const QString &sql, const QVariant &parameters, TVtQuery &into, int maxRows);
    // SQLite's message of the last failure; notes a damaged book.
    QString ErrorText() const;
    void NoteDamage(const QString &message) const;
    void RefuseWhenDamaged() const;
    void RunTransEnd(bool committed);
    static void RollbackHook(void *self);
    static void UpdateHook(void *self, int op, const char *database, const char *table, long long rowId);
    static int BusyWait(void *self, int count);
    static int GoOnCheck(void *self);
    static int RefusingAuthorizer(void *self, int action, const char *third, const char *fourth, const char *database,
                                  const char *trigger);

    sqlite3 *m_db = nullptr;
    mutable bool m_damaged = false;
    std::vector<std::function<void(bool)>> m_transEnd;
    std::set<std::pair<const void *, const void *>> m_transEndKeys; // of ClaimTransEndKey
    std::vector<TRowChangeWork> m_rowChange;
    struct THeld
    {
        quint64 Tables;
        std::function<void()> Flush;
    };
    std::vector<THeld> m_held;
    quint64 m_heldTables = 0;   // union of m_held's tables
    bool m_keepHeld = false;    // the statement running reads around the held writes
    QStringList m_heldNames;    // bit i of a mask is m_heldNames[i]
    QString m_fileName;
    QString m_refusal; // of RefuseEdits
    std::function<bool()> m_besideGoOn; // of SetReadBeside
    QHash<QString, sqlite3_stmt *> m_cache;
    QHash<QString, TParsedSql> m_parsed;
    TVtQuery m_query{this};
    TVtTable m_table{this};
};
