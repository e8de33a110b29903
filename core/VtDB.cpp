/*
 * Wraps one encrypted SQLite connection and the objects that read and write through it. A
 * statement's named parameters are rewritten to numbered ones, its text is parsed and prepared
 * once and kept, the values are bound by position, and rows are copied into a TVtQuery in memory
 * so that no statement stays open behind a result. Writes can be held back inside a transaction
 * and are run before a statement that names their tables, or at the commit; work registered for
 * the transaction's end then hears whether it was committed. Failures are turned into plain words,
 * and damage found on the way blocks later writes until the file is opened again.
 */
#include "VtDB.h"
#include "DmUnit.h"
#include "VtBookRead.h"
#include "VtDbReason.h"
#include "VtMoney.h"
#include "VtProgram.h"
#include "VtSettings.h"
#include "VtUtils.h"
#include "VtWriteFailure.h"

#ifndef SQLITE_HAS_CODEC
// Must be defined before the SQLite header is included, which declares sqlite3_key only under this
// macro.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

Q_LOGGING_CATEGORY(lcBook, "vantrel.book")

namespace {

// The collation VTTEXT: texts in the order VtCompareText gives.
int CompareText(void *, int ALength, const void *A, int BLength, const void *B)
{
    // SQLite passes lengths in bytes while a UTF-16 view counts two-byte units, so 6 bytes are 3
    // units. The views copy nothing and are valid only during the call.
    const QStringView a(static_cast<const char16_t *>(A), ALength / 2);
    const QStringView b(static_cast<const char16_t *>(B), BLength / 2);
    return VtCompareText(a, b);
}

// An SQL value as a query hands it (TVtQuery::CellValue).
QVariant SqlArgument(sqlite3_value *AValue)
{
    switch (sqlite3_value_type(AValue)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(AValue)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(AValue));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(AValue)),
                                          sqlite3_value_bytes(AValue)));
    // NULL and blobs both arrive here and become an invalid variant.
    default:
        return QVariant();
    }
}

// VTCONTAINS(text, part): 1 when the text holds the part as a find matches
// a cell (VtTextContains); a null text is an empty cell.
void ContainsText(sqlite3_context *AContext, int, sqlite3_value **AArgs)
{
    const auto text = [](sqlite3_value *AValue) {
        // The text is fetched before its length: this call may convert the value to UTF-16, and
        // sqlite3_value_bytes16 then measures the converted form. The memory belongs to SQLite, so
        // the view must not outlive the function call.
        const auto *data = static_cast<const char16_t *>(sqlite3_value_text16(AValue));
        return data ? QStringView(data, sqlite3_value_bytes16(AValue) / 2) : QStringView();
    };
    const QStringView part = text(AArgs[1]);
    sqlite3_result_int(AContext, VtTextContains(text(AArgs[0]), part) ? 1 : 0);
}

// VTMONEYTEXT(amount, places): the amount as a page puts it into a grid
// (MoneyToStr, zero blank) and a money column of that many places shows it
// (VtMoneyFromText, then VtFormatMoney, as VtGrid::SetCells does); places
// below 0: no money column, the text as put.
void MoneyText(sqlite3_context *AContext, int, sqlite3_value **AArgs)
{
    const QString put = MoneyToStr(NullToCurr(SqlArgument(AArgs[0])), true);
    const int places = sqlite3_value_int(AArgs[1]);
    // Without an amount, because places is negative or the text does not read back as money, the
    // text from MoneyToStr is returned unchanged.
    const std::optional<Money> amount = places >= 0 ? VtMoneyFromText(put) : std::nullopt;
    const QByteArray text = (amount ? VtFormatMoney(*amount, places) : put).toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, since the byte array is gone when this
    // function returns.
    sqlite3_result_text(AContext, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The number of prepared statements kept per connection. When it is reached, Prepare finalizes the
// whole cache and starts again instead of dropping single entries.
constexpr int kCacheLimit = 128;

QString FieldNotFound(const QString &name)
{
    return QStringLiteral("字段'%1'不存在").arg(name);
}

// A digit cannot start a parameter name, so Positional leaves the colon in 12:30 alone.
bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Quotes a table or column name for use in SQL text, where names cannot be bound as parameters. An
// inner quote is doubled, so a"b becomes "a""b".
QString QuoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Tells whether anything is left to run after a statement. Blanks, control characters and
// semicolons count as nothing; a trailing comment counts as text, so such SQL takes the path for
// several statements in ExecSql.
bool OnlyBlanks(const char *tail)
{
    if (!tail)
        return true;
    for (; *tail; ++tail) {
        const unsigned char c = static_cast<unsigned char>(*tail);
        if (c > ' ' && c != ';')
            return false;
    }
    return true;
}

qint64 PragmaNumber(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// A cheap check of a book just opened, before anything reads its tables: a
// file cut short (an interrupted copy, a full disk) is not a whole number of
// pages or has fewer pages than its header counts. '' when it agrees.
QString PageMismatch(sqlite3 *db, const QString &fileName)
{
    const qint64 pageSize = PragmaNumber(db, "PRAGMA page_size");
    const qint64 pageCount = PragmaNumber(db, "PRAGMA page_count");
    const qint64 size = QFileInfo(fileName).size();
    if (pageSize <= 0 || pageCount < 0)
        return QStringLiteral("无法读取账簿文件的页数：%1").arg(fileName);
    // With 4096-byte pages and a header count of 10 the file must be 40960 bytes. A length of
    // 40000 is no whole number of pages; 36864 is, but holds only 9. A file longer than its count
    // is refused as well.
    if (size % pageSize != 0 || size != pageCount * pageSize)
        return QStringLiteral("账簿文件不完整（文件长度%1字节，应为%2页×%3字节），文件可能已损坏：%4")
            .arg(size)
            .arg(pageCount)
            .arg(pageSize)
            .arg(fileName);
    return QString();
}

} // namespace

// --- TVtField / TVtQuery ------------------------------------------------------

QString TVtField::FieldName() const
{
    return m_query->m_names.value(m_column);
}

// A field holds only its query and column, so the value comes from whichever row is current at the
// time of the call; after Next the same field gives the next row's value.
QVariant TVtField::Value() const
{
    return m_query->CurrentValue(m_column);
}

QVariant TVtQuery::CellValue(size_t cell) const
{
    // Each cell is one 64-bit word read according to its type: the integer itself, the bits of a
    // double, or for text and blobs the offset into m_bytes in the upper 32 bits and the length in
    // the lower 32.
    const quint64 word = m_cells[cell];
    switch (m_types[cell]) {
    case SQLITE_INTEGER:
        return QVariant(qint64(word));
    case SQLITE_FLOAT:
        return QVariant(std::bit_cast<double>(word));
    case SQLITE_TEXT: {
        // Empty text is an empty string, not a null one, as SQLite hands it.
        const qsizetype length = qsizetype(word & 0xFFFFFFFFu);
        return QVariant(QString::fromUtf8(length ? m_bytes.data() + (word >> 32) : "", length));
    }
    case SQLITE_BLOB: {
        // SQLite hands an empty blob as a null pointer: a null byte array.
        const qsizetype length = qsizetype(word & 0xFFFFFFFFu);
        return QVariant(length ? QByteArray(m_bytes.data() + (word >> 32), length) : QByteArray());
    }
    default:
        return QVariant();
    }
}

QVariant TVtQuery::CurrentValue(int column) const
{
    // No current row gives an invalid variant, not an error, so reading a field of an empty result
    // acts like reading NULL.
    if (m_rowCount == 0 || m_current < 0 || m_current >= m_rowCount)
        return QVariant();
    if (column < 0 || column >= int(m_names.size()))
        return QVariant();
    return CellValue(size_t(m_current) * size_t(m_names.size()) + size_t(column));
}

QVariant TVtQuery::ValueAt(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= int(m_names.size()))
        return QVariant();
    // Cells lie row after row: with 5 columns, row 2 and column 3 are cell 2 * 5 + 3 = 13.
    return CellValue(size_t(row) * size_t(m_names.size()) + size_t(column));
}

// Copies the row the statement stands on into the three flat arrays. ReadNames must have run
// before, because the number of names decides how many cells are stored per row.
void TVtQuery::AppendRow(sqlite3_stmt *stmt)
{
    const int columns = int(m_names.size());
    for (int c = 0; c < columns; ++c) {
        const int type = sqlite3_column_type(stmt, c);
        quint64 word = 0;
        switch (type) {
        case SQLITE_INTEGER:
            word = quint64(sqlite3_column_int64(stmt, c));
            break;
        case SQLITE_FLOAT:
            word = std::bit_cast<quint64>(sqlite3_column_double(stmt, c));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // Text before its length: SQLite converts the value first.
            const char *data = type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))
                                                   : static_cast<const char *>(sqlite3_column_blob(stmt, c));
            const size_t length = size_t(sqlite3_column_bytes(stmt, c));
            const size_t offset = m_bytes.size();
            // Offset and length share one word at 32 bits each, so the text and blob bytes of one
            // result together may not go beyond 0xFFFFFFFF.
            if (offset + length > 0xFFFFFFFFu)
                throw EVtError(QStringLiteral("查询结果太大"));
            if (length > 0)
                m_bytes.insert(m_bytes.end(), data, data + length);
            // Bytes stored at offset 5 with length 3 give 0x0000000500000003, which CellValue
            // splits again.
            word = (quint64(offset) << 32) | quint64(length);
            break;
        }
        // A NULL stores its type and a zero word, so that the cell arithmetic still holds for the
        // row.
        default:
            break;
        }
        m_types.push_back(quint8(type));
        m_cells.push_back(word);
    }
    ++m_rowCount;
}

// Drops the rows but keeps the column names and the arrays' capacity, so ForEachRow can refill the
// same query for each row without allocating afresh; Close gives the memory back.
void TVtQuery::ClearRows()
{
    m_types.clear();
    m_cells.clear();
    m_bytes.clear();
    m_rowCount = 0;
    First();
}

void TVtQuery::Open(const QVariant &parameters)
{
    if (!m_db)
        throw EVtError(QStringLiteral("查询没有连接到数据库"));
    const QString sql = m_sql;
    Close();
    m_sql = sql;
    // -1 asks for the rows without a limit.
    m_db->RunQuery(m_sql, parameters, *this, -1);
}

void TVtQuery::ExecSQL(const QVariant &parameters)
{
    if (!m_db)
        throw EVtError(QStringLiteral("查询没有连接到数据库"));
    const QString sql = m_sql;
    Close();
    m_sql = sql;
    m_db->ExecSql(m_sql, parameters);
}

void TVtQuery::Close()
{
    m_names.clear();
    m_index.clear();
    // Released, not only emptied: a query object that is reopened keeps no
    // memory of its largest result.
    std::vector<quint8>().swap(m_types);
    std::vector<quint64>().swap(m_cells);
    std::vector<char>().swap(m_bytes);
    m_rowCount = 0;
    m_current = 0;
    m_eof = m_bof = true;
    m_active = false;
}

// On an empty result both ends are reported at once, so a loop from First until Eof runs zero
// times.
void TVtQuery::First()
{
    m_current = 0;
    m_bof = true;
    m_eof = m_rowCount == 0;
}

// Sets the end flag while the last row is still current, so its values can be read although Eof is
// already true.
void TVtQuery::Last()
{
    m_current = m_rowCount == 0 ? 0 : m_rowCount - 1;
    m_eof = true;
    m_bof = m_rowCount == 0;
}

void TVtQuery::Next()
{
    if (m_rowCount == 0) {
        m_eof = true;
        return;
    }
    // Stepping past the last row leaves it current and only raises the end flag. With 3 rows the
    // position goes 0, 1, 2, and the third Next keeps 2 and sets Eof.
    if (m_current + 1 >= m_rowCount) {
        m_eof = true;
    } else {
        ++m_current;
        m_eof = false;
    }
    m_bof = false;
}

void TVtQuery::Prior()
{
    // The mirror of Next: at the first row the position stays and only the beginning flag is set.
    if (m_current <= 0) {
        m_bof = true;
    } else {
        --m_current;
        m_bof = false;
    }
    m_eof = m_rowCount == 0;
}

// Record numbers start at 1. A number outside the result is ignored and the position stays where
// it was.
void TVtQuery::SetRecNo(int recNo)
{
    if (recNo < 1 || recNo > m_rowCount)
        return;
    m_current = recNo - 1;
    m_eof = false;
    m_bof = false;
}

int TVtQuery::FieldIndex(const QString &name) const
{
    // Names are matched without regard to case, through the lower-case keys ReadNames has stored;
    // -1 when there is no such column.
    return m_index.value(name.toLower(), -1);
}

TVtField TVtQuery::FieldByName(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EVtError(FieldNotFound(name));
    return TVtField(this, i);
}

TVtField TVtQuery::Fields(int index) const
{
    if (index < 0 || index >= int(m_names.size()))
        throw EVtError(QStringLiteral("字段索引越界（%1）").arg(index));
    return TVtField(this, index);
}

// --- TVtTable -------------------------------------------------------------------

void TVtTable::SetTableName(const QString &name)
{
    Close();
    m_table = name;
}

// Reads the table's columns and finds its row-id column, if it has one. No rows are loaded: the
// object only composes new rows for Post.
void TVtTable::Open()
{
    Close();
    if (!m_db->Connected())
        throw EVtError(QStringLiteral("数据库未打开"));
    auto q = m_db->OpenSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=:Name"),
                           QVariantList{m_table});
    if (q->IsEmpty())
        throw EVtError(QStringLiteral("数据表'%1'不存在").arg(m_table));
    auto info = m_db->OpenSql(QStringLiteral("PRAGMA table_info(") + QuoteIdent(m_table) + QLatin1Char(')'));
    int pkCount = 0;
    int pkColumn = -1;
    QString pkType;
    for (info->First(); !info->Eof(); info->Next()) {
        m_columns << info->Value(QStringLiteral("name")).toString();
        // pk is the column's place within the primary key, counted from 1, and 0 for columns
        // outside it. A key over two columns therefore gives pkCount 2.
        if (NullToInt(info->Value(QStringLiteral("pk"))) > 0) {
            ++pkCount;
            pkColumn = int(m_columns.size()) - 1;
            pkType = info->Value(QStringLiteral("type")).toString();
        }
    }
    // Only a single key column declared exactly INTEGER is another name for SQLite's row id. For
    // any other key, such as INT or a composite one, the last row id says nothing about the key's
    // value, so m_keyColumn stays -1.
    if (pkCount == 1 && pkType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
        m_keyColumn = pkColumn;
    m_values.assign(size_t(m_columns.size()), QVariant());
    m_assigned.assign(size_t(m_columns.size()), false);
    m_active = true;
}

void TVtTable::Close()
{
    m_columns.clear();
    m_values.clear();
    m_assigned.clear();
    m_keyColumn = -1;
    m_active = false;
    m_editing = false;
}

// Starts a blank row in memory and drops values set since the last Append. Nothing reaches the
// book before Post.
void TVtTable::Append()
{
    if (!m_active)
        throw EVtError(QStringLiteral("数据表未打开"));
    m_values.assign(size_t(m_columns.size()), QVariant());
    m_assigned.assign(size_t(m_columns.size()), false);
    m_editing = true;
}

int TVtTable::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TVtTable::SetFieldValue(int index, const QVariant &value)
{
    if (!m_editing)
        throw EVtError(QStringLiteral("数据表不在编辑状态"));
    if (index < 0 || index >= m_columns.size())
        throw EVtError(QStringLiteral("字段索引越界（%1）").arg(index));
    m_values[size_t(index)] = value;
    // Remembered apart from the value, so that a column set to null is written as NULL while an
    // untouched one is left out and gets the table's default.
    m_assigned[size_t(index)] = true;
}

void TVtTable::SetFieldValue(const QString &name, const QVariant &value)
{
    const int i = ColumnIndex(name);
    if (i < 0)
        throw EVtError(FieldNotFound(name));
    SetFieldValue(i, value);
}

QVariant TVtTable::FieldValue(const QString &name) const
{
    const int i = ColumnIndex(name);
    if (i < 0)
        throw EVtError(FieldNotFound(name));
    return m_values[size_t(i)];
}

// Builds one INSERT from the assigned columns only. With columns id, name and note, of which the
// last two are set, it is INSERT INTO "t" ("name","note") VALUES (:P1,:P2); the values go by
// order, not by the numbers in the marks.
void TVtTable::Post()
{
    if (!m_editing)
        throw EVtError(QStringLiteral("数据表不在编辑状态"));
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_assigned[size_t(i)])
            continue;
        columns << QuoteIdent(m_columns[i]);
        marks << QLatin1Char(':') + QStringLiteral("P%1").arg(i);
        values << m_values[size_t(i)];
    }
    QString sql = QStringLiteral("INSERT INTO ") + QuoteIdent(m_table);
    // SQLite does not accept an empty column list, so a row with nothing assigned needs this form.
    if (columns.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
               + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_db->ExecSql(sql, values);
    // Lets the caller read the new key through FieldValue. It has to follow the insert directly,
    // because the next insert on the connection replaces the last row id.
    if (m_keyColumn >= 0 && !m_assigned[size_t(m_keyColumn)])
        m_values[size_t(m_keyColumn)] = QVariant(qint64(m_db->LastInsertRowId()));
    // Reached only on success: when the insert raises, the row stays in edit and its values are
    // kept.
    m_editing = false;
}

// --- TVtDataBase -------------------------------------------------------------------

TVtDataBase::TVtDataBase() = default;

TVtDataBase::~TVtDataBase()
{
    CloseDB();
}

// Gives the SQL with CRLF line ends to be put before an error message. "a\nb" becomes
// "a\r\nb\r\n", and a newline already at the end adds no blank line.
QString TVtDataBase::StatementText(const QString &sql)
{
    QString text = sql;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty() && text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    QString result;
    for (const QString &line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

QString VtNotADatabaseText()
{
    return QStringLiteral("文件不是数据库，或者是用其他密钥加密的");
}

QString VtDatabaseReasonText(int code, const QString &sqliteMessage)
{
    // The low byte of an extended code is its primary code: 266, a failed read, gives 10,
    // SQLITE_IOERR. So both kinds of code may be passed in.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return VtNotADatabaseText();
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件的内容已损坏");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件");
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件时发生磁盘错误");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有读写数据库文件的权限");
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件是只读的");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库文件正被其他程序使用");
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        return QStringLiteral("文件系统不支持数据库文件的读写方式");
    default:
        return sqliteMessage;
    }
}

namespace {

// Why the connection failed, in the user's words; SQLite's own go to the log.
QString ConnectionReason(sqlite3 *db, const QString &fileName)
{
    // SQLite leaves the handle null when it could not even allocate the connection.
    if (!db)
        return VtDatabaseReasonText(SQLITE_NOMEM, QString());
    const int code = sqlite3_extended_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    qCInfo(lcBook).noquote() << fileName << "not opened, SQLite error" << code << message;
    return VtDatabaseReasonText(code, message);
}

} // namespace

// Words for the connection's most recent error. It must be called before another SQLite call on
// the connection replaces that error, which is why callers fetch the text before they finalize or
// reset the statement.
QString TVtDataBase::ErrorText() const
{
    if (!m_db)
        return QStringLiteral("数据库未打开");
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int code = sqlite3_errcode(m_db) & 0xff;
    // A statement stopped by RefusingAuthorizer fails with SQLITE_AUTH; the user sees the reason
    // given to RefuseEdits instead of SQLite's message.
    if (code == SQLITE_AUTH && !m_refusal.isEmpty())
        return m_refusal;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // The damage is told to the user in words; SQLite's go to the log.
        qCWarning(lcBook).noquote() << m_fileName << "read failed, SQLite error" << sqlite3_extended_errcode(m_db)
                                        << message;
        const QString reason = VtDatabaseReasonText(code, message);
        // Reading the text of a damage error also marks the connection, so later writes are
        // refused by RefuseWhenDamaged.
        NoteDamage(reason);
        return reason;
    }
    return message;
}

namespace {
// Set while a file that is not the open book is being checked: what that
// check finds is its answer, not a notice about the open book.
thread_local int t_checkingFile = 0;

// A counter, not a flag, so that nested checks end correctly; being per thread, a check on a
// worker does not silence a notice from the window's thread.
struct TCheckingFile
{
    TCheckingFile() { ++t_checkingFile; }
    ~TCheckingFile() { --t_checkingFile; }
};
} // namespace

namespace {

QString ShownBookName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

} // namespace

QString VtBookMovedText(const QString &fileName)
{
    return QStringLiteral("账簿文件“%1”已被移动或删除，修改没有保存。请关闭账簿，再从它现在的位置打开。")
        .arg(ShownBookName(fileName));
}

QString VtBookReadOnlyText(const QString &fileName)
{
    return QStringLiteral("账簿文件“%1”是只读的，修改没有保存。").arg(ShownBookName(fileName));
}

namespace {

// The failure of the last statement on Db: a write the book refused
// (read-only, disk full, the file gone or unreadable) as an EVtWriteFailed
// that says so in plain words, with SQLite's message in the log; any other
// failure with Message, SQLite's own words.
[[noreturn]] void RaiseStepError(sqlite3 *db, const QString &fileName, const QString &message)
{
    const int extended = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    // Looks at the path itself, because a deleted or renamed file can stay open and fail with a
    // code that does not say it is gone.
    const bool gone = !fileName.isEmpty() && !QFileInfo::exists(fileName);
    QString plain;
    switch (extended & 0xff) {
    case SQLITE_READONLY:
        // SQLite has a code of its own for writing to a moved file; the path check catches the
        // case where only a general read-only code comes back.
        plain = extended == SQLITE_READONLY_DBMOVED || gone ? VtBookMovedText(fileName) : VtBookReadOnlyText(fileName);
        break;
    case SQLITE_FULL:
        plain = QStringLiteral("磁盘空间已满，修改没有保存到账簿“%1”。请腾出磁盘空间后再试。").arg(ShownBookName(fileName));
        break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        plain = gone ? VtBookMovedText(fileName)
                     : QStringLiteral("读写账簿文件“%1”时发生磁盘错误，修改没有保存。").arg(ShownBookName(fileName));
        break;
    default:
        // Other failures, a broken constraint for example, keep SQLite's message and are not
        // logged as a failed write.
        throw EVtError(message);
    }
    qCWarning(lcWriteFailure).noquote() << fileName << "error" << extended << message;
    throw EVtWriteFailed(plain);
}

// Raises EVtWriteFailed when the book file was moved or deleted while open:
// what would be written then lands in no file the user has.
void RefuseWhenMoved(sqlite3 *db, const QString &fileName)
{
    if (!db || fileName.isEmpty())
        return;
    int moved = 0;
    // A file layer that does not answer this request counts as not moved, and the write goes on.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        qCWarning(lcWriteFailure).noquote() << fileName << "moved or deleted while open";
        throw EVtWriteFailed(VtBookMovedText(fileName));
    }
}

} // namespace

void TVtDataBase::NoteDamage(const QString &message) const
{
    // Only the first damage is reported for each opening of a file; OpenConnection resets the
    // mark.
    if (m_damaged)
        return;
    m_damaged = true;
    // The connection itself is already marked by now; only the notice to the window is left out
    // for a file being checked and for a read beside the window.
    if (t_checkingFile > 0 || m_besideGoOn)
        return;
    // The main window shows the damaged-book notice from these. They are
    // the window's state: a connection on a worker thread (a backup, an
    // optimisation) hands them to the window's thread.
    const QString reason = m_fileName + QStringLiteral("读取失败。错误原因：") + message;
    // Captures the finished text and not this object, because the call may run on the window's
    // thread after the connection is gone.
    const auto mark = [reason] {
        if (TVtProgram *program = VtProgramObject()) {
            program->SetDBdamaged(true);
            program->SetDBdamgeReason(reason);
        }
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, mark, Qt::QueuedConnection);
    else
        mark();
}

// Stops writes and new transactions only; what can still be read from a damaged book stays
// readable.
void TVtDataBase::RefuseWhenDamaged() const
{
    if (m_damaged)
        throw EVtError(QStringLiteral("账簿文件已损坏，不能再写入：%1").arg(m_fileName));
}

QString TVtDataBase::VerifyBookFile(const QString &fileName)
{
    return VerifyBookFile(fileName, VtBookKey());
}

// Opens the file on a connection of its own and returns an empty string when it is in order,
// otherwise the reason. A failure to open is part of the answer, so standard exceptions become
// text instead of leaving the method.
QString TVtDataBase::VerifyBookFile(const QString &fileName, const QString &key)
{
    const TCheckingFile checking;
    try {
        TVtDataBase db;
        db.OpenDB(fileName, key);
        const QString damage = VtQuickCheck(db);
        db.CloseDB();
        if (!damage.isEmpty())
            return QStringLiteral("账簿文件已损坏：") + damage;
        return QString();
    } catch (const std::exception &e) {
        return VtExceptionMessage(e);
    }
}

QString VtQuickCheck(TVtDataBase &db)
{
    // Twenty findings are enough to tell; a badly damaged file has thousands.
    constexpr int kLimit = 20;
    QStringList lines;
    const TVtQueryPtr query = db.OpenSql(QStringLiteral("PRAGMA quick_check(%1)").arg(kLimit));
    for (int row = 0; row < query->RecordCount(); ++row)
        lines << NullToStr(query->ValueAt(row, 0));
    // An intact file gives exactly one row, "ok"; anything else counts as findings.
    if (lines == QStringList{QStringLiteral("ok")})
        return QString();
    qCWarning(lcBook).noquote() << db.FileName() << "quick_check:" << lines.join(QStringLiteral(" | "));
    // The findings, without the heading that names the schema ("*** in
    // database main ***"), and the pages they name.
    static const QRegularExpression pageNumber(QStringLiteral("\\bpage (\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    int findings = 0;
    QList<qint64> pages;
    // One row may carry several lines, so the rows are joined and split again before counting, and
    // the number of findings can differ from the number of rows.
    for (const QString &line : lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("***")))
            continue;
        ++findings;
        for (auto it = pageNumber.globalMatch(line); it.hasNext();) {
            const qint64 page = it.next().captured(1).toLongLong();
            // A page named by several findings is listed once.
            if (!pages.contains(page))
                pages << page;
        }
    }
    // Sorted as numbers, so page 9 comes before page 12.
    std::sort(pages.begin(), pages.end());
    // The check stops at the limit: there may be more.
    QString text = (lines.size() >= kLimit ? QStringLiteral("数据库完整性检查发现至少%1处错误")
                                           : QStringLiteral("数据库完整性检查发现%1处错误"))
                       .arg(findings);
    if (!pages.isEmpty()) {
        QStringList named;
        for (qint64 page : std::as_const(pages))
            named << QString::number(page);
        text += QStringLiteral("（涉及第%1页）").arg(named.join(QStringLiteral("、")));
    }
    return text;
}

// Makes the book file complete on its own by settling journals left beside it. The order matters:
// SQLite first gets the chance to roll an unfinished write back, and only then are leftovers
// removed, since deleting a journal still needed would leave a half-written book. Returns an empty
// string on success, otherwise the reason.
QString TVtDataBase::SettleJournal(const QString &fileName)
{
    const QString journals[] = {fileName + QStringLiteral("-journal"), fileName + QStringLiteral("-wal")};
    auto left = [&]() -> QString {
        for (const QString &journal : journals)
            if (QFileInfo::exists(journal))
                return journal;
        return QString();
    };
    // The usual case: no journal, so the book is not opened at all.
    if (left().isEmpty())
        return QString();
    const TCheckingFile checking;
    if (QFileInfo::exists(fileName)) {
        // The first read rolls a hot journal back and deletes it.
        try {
            TVtDataBase db;
            db.OpenDB(fileName);
            db.CloseDB();
        } catch (const std::exception &e) {
            return QStringLiteral("账簿文件有未完成的写入，无法恢复到一致状态：") + VtExceptionMessage(e);
        }
        // An empty journal or one that SQLite left as not hot holds nothing
        // to play back.
        const QString journal = left();
        // A journal that still has content after the open may hold the only way back to a
        // consistent book, so it is reported and kept.
        if (!journal.isEmpty() && QFileInfo(journal).size() > 0)
            return QStringLiteral("账簿文件有未完成的写入，无法恢复到一致状态：") + journal;
    }
    // A journal without its book (or an empty one) belongs to nothing.
    for (const QString &journal : journals)
        if (QFileInfo::exists(journal) && !QFile::remove(journal))
            return QStringLiteral("无法删除遗留的日志文件：") + journal;
    return QString();
}

void TVtDataBase::OpenDB(const QString &fileName)
{
    OpenDB(fileName, VtBookKey());
}

void TVtDataBase::OpenDB(const QString &fileName, const QString &key)
{
    OpenConnection(fileName, key, false);
}

// An existing file is refused first, because opening with the create flag would otherwise just
// open it.
void TVtDataBase::CreateDB(const QString &fileName, const QString &key)
{
    if (QFileInfo::exists(fileName))
        throw EVtError(QStringLiteral("文件已存在：%1").arg(fileName));
    OpenConnection(fileName, key, true);
}

// Opens or creates the file and sets the connection up completely before it becomes visible in
// m_db. Steps depend on each other: the key comes before the first read, the busy handler before
// the first read that may meet a lock, and the probe before the checks that rely on readable
// pages.
void TVtDataBase::OpenConnection(const QString &fileName, const QString &key, bool create)
{
    // A connection already open is closed first, which also rolls back its transaction and tells
    // the work waiting for its end.
    CloseDB();
    const QFileInfo fi(fileName);
    if (!create) {
        if (!fi.exists() || !fi.isFile())
            throw EVtError(QStringLiteral("账簿文件不存在：%1").arg(fileName));
        // SQLite takes an empty file for a new database and would open it without complaint.
        if (fi.size() == 0)
            throw EVtError(QStringLiteral("不是有效的账簿文件：%1").arg(fileName));
    }
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db, flags, nullptr);
    // Closes the local handle and raises. The message is an argument and so is built while the
    // handle is still open. As m_db is set only at the end, a failed open leaves this object
    // closed.
    auto fail = [&](const QString &message) {
        if (db)
            sqlite3_close_v2(db);
        throw EVtError(message);
    };
    if (rc != SQLITE_OK)
        fail(ConnectionReason(db, fileName));
    const QByteArray k = key.toUtf8();
    // The key has to be set before anything reads the file. Success here does not mean that it is
    // the right key; the probe below finds that out.
    if (sqlite3_key(db, k.constData(), k.size()) != SQLITE_OK)
        fail(ConnectionReason(db, fileName));
    // A book another connection is writing is waited for, here as later.
    sqlite3_busy_handler(db, &TVtDataBase::BusyWait, this);
    // SetReadBeside must be called before opening for this to take effect. query_only refuses
    // changes on this connection, and the handler asks about every 1000 steps of SQLite's virtual
    // machine whether to go on.
    if (m_besideGoOn) {
        sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
        sqlite3_progress_handler(db, 1000, &TVtDataBase::GoOnCheck, this);
    }
    // The cipher notices a wrong key only at the first read.
    sqlite3_stmt *probe = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    qint64 tables = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(probe);
        if (rc == SQLITE_ROW) {
            tables = sqlite3_column_int64(probe, 0);
            rc = SQLITE_OK;
        }
    }
    // Taken before the probe is finalized and the handle closed, while the connection still holds
    // the error.
    QString probeError = rc == SQLITE_OK ? QString() : ConnectionReason(db, fileName);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK)
        fail(probeError);
    // A readable database without a single table is no book; a newly created one has none yet and
    // is let through.
    if (!create && tables == 0)
        fail(QStringLiteral("不是有效的账簿文件：%1").arg(fileName));
    if (!create) {
        const QString cut = PageMismatch(db, fileName);
        if (!cut.isEmpty())
            fail(cut);
    }
    // Every page read from the file is decrypted; keep a generous page cache
    // (about 32 MB) so balances and reports do not decrypt the same pages again.
    // A read beside the window is one statement on a connection of its own
    // that walks the pages once and closes: a big cache would only fill with
    // pages never asked for again, beside the window's own (a page with a
    // footer and a chart held three full caches at a million records), so it
    // keeps a small one (the b-trees' upper pages and the current run).
    sqlite3_exec(db, m_besideGoOn ? "PRAGMA cache_size=-4096" : "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    // A list sorted by its statement comes in the order a grid sorts it:
    // "ORDER BY x COLLATE VTTEXT".
    sqlite3_create_collation_v2(db, "VTTEXT", SQLITE_UTF16_ALIGNED, nullptr, &CompareText, nullptr);
    // A find run by a list's statement matches as a grid's find does.
    sqlite3_create_function_v2(db, "VTCONTAINS", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &ContainsText,
                               nullptr, nullptr, nullptr);
    // Marked deterministic, which allows SQLite to reuse a result for the same arguments within a
    // statement.
    sqlite3_create_function_v2(db, "VTMONEYTEXT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &MoneyText,
                               nullptr, nullptr, nullptr);
    // The hooks keep a bare pointer to this object, so CloseDB takes them off before it closes the
    // connection.
    sqlite3_rollback_hook(db, &TVtDataBase::RollbackHook, this);
    sqlite3_update_hook(db, &TVtDataBase::UpdateHook, this);
    // A refusal set while no book was open, or kept from the one before, applies to the new
    // connection too.
    if (!m_refusal.isEmpty())
        sqlite3_set_authorizer(db, &TVtDataBase::RefusingAuthorizer, this);
    m_db = db;
    m_fileName = fileName;
    m_damaged = false;
    VtNoteOpenBookFile(this, fileName);
}

// A set function turns the connection into a read beside the window: read-only, with a small
// cache, stoppable, and giving way when the file is busy. It is called on the thread running the
// statement, often, so it has to be quick.
void TVtDataBase::SetReadBeside(std::function<bool()> AGoOn)
{
    m_besideGoOn = std::move(AGoOn);
}

// May be called from another thread while a statement runs, provided that the connection is not
// closed meanwhile; the caller must see to that, as TVtBookRead does with its registry's lock.
void TVtDataBase::Interrupt()
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

int TVtDataBase::GoOnCheck(void *self)
{
    // A result other than 0 makes SQLite stop the running statement with SQLITE_INTERRUPT.
    return static_cast<TVtDataBase *>(self)->m_besideGoOn() ? 0 : 1;
}

// SQLite calls this when the file is locked, with the number of earlier calls for the same lock.
// Returning 1 tries again; 0 gives up, and the statement fails as busy.
int TVtDataBase::BusyWait(void *self, int count)
{
    auto *db = static_cast<TVtDataBase *>(self);
    if (db->m_besideGoOn) {
        // A read already asked to stop gives up at once instead of waiting for the lock.
        if (!db->m_besideGoOn())
            return 0;
    } else {
        // A write of this process never waits for a read beside the window:
        // those let go of the file at once and read again after.
        VtYieldBookReads();
    }
    // SQLite's own schedule of waits, up to five seconds in all.
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    // The waits already spent before each step, the running sum of delays: at count 3 the next
    // wait is 10 ms after 1 + 2 + 5 = 8.
    static constexpr int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int steps = int(std::size(delays));
    constexpr int timeout = 5000;
    int delay = 0;
    int prior = 0;
    if (count < steps) {
        delay = delays[count];
        prior = totals[count];
    } else {
        delay = delays[steps - 1];
        // Past the table each wait is 100 ms: count 12 has 228 + 100 = 328 ms behind it.
        prior = totals[steps - 1] + delay * (count - (steps - 1));
    }
    if (prior + delay > timeout) {
        // The last wait is cut to fit the limit. At count 58 the sum is 4928, so 72 ms remain; at
        // count 59 it is 5028, nothing remains, and the wait is given up.
        delay = timeout - prior;
        if (delay <= 0)
            return 0;
    }
    sqlite3_sleep(delay);
    return 1;
}

void TVtDataBase::RefuseEdits(const QString &reason)
{
    // Kept even without a connection, so that OpenConnection can apply it; an empty reason lifts
    // the refusal.
    m_refusal = reason;
    if (!m_db)
        return;
    // Setting an authorizer expires every prepared statement, so the kept
    // ones are checked again before they run next.
    if (reason.isEmpty())
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    else
        sqlite3_set_authorizer(m_db, &TVtDataBase::RefusingAuthorizer, this);
}

// SQLite asks this while it compiles a statement, not while it runs one, so a refused change fails
// in Prepare before anything is touched.
int TVtDataBase::RefusingAuthorizer(void * /*self*/, int action, const char *third, const char *fourth,
                                    const char *database, const char * /*trigger*/)
{
    // Temporary tables live outside the book file, so row changes there remain allowed.
    const bool temp = database && std::strcmp(database, "temp") == 0;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return temp ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        // The pragmas that write the book's header when given a value; the
        // others only read or tune this connection.
        if (third && fourth
            && (sqlite3_stricmp(third, "user_version") == 0 || sqlite3_stricmp(third, "schema_version") == 0
                || sqlite3_stricmp(third, "application_id") == 0 || sqlite3_stricmp(third, "journal_mode") == 0
                || sqlite3_stricmp(third, "auto_vacuum") == 0 || sqlite3_stricmp(third, "page_size") == 0))
            return SQLITE_DENY;
        return SQLITE_OK;
    // Reads, function calls and transaction statements land here, and so do the separate codes for
    // creating and dropping temporary objects.
    default:
        return SQLITE_OK;
    }
}

// Also safe to call when nothing is open, which the destructor and OpenConnection rely on. Work
// registered for the transaction's end runs only after the handle is gone, so it finds no
// connection to use.
void TVtDataBase::CloseDB()
{
    m_query.Close();
    m_table.Close();
    if (!m_db)
        return;
    // Closing with a transaction open rolls it back without calling the hook.
    const bool openTrans = InTrans();
    // Unfinalized statements would keep the connection, and with it the file, alive after
    // sqlite3_close_v2.
    FinalizeCache();
    sqlite3_rollback_hook(m_db, nullptr, nullptr);
    sqlite3_update_hook(m_db, nullptr, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    VtForgetOpenBookFile(this);
    if (openTrans)
        RunTransEnd(false);
    m_transEnd.clear();
    m_transEndKeys.clear();
    // Writes still held back belonged to the transaction that is now rolled back, so they are
    // dropped without being run.
    m_held.clear();
    m_heldTables = 0;
}

void TVtDataBase::FinalizeCache()
{
    for (sqlite3_stmt *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
}

qint64 TVtDataBase::LastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

qint64 TVtDataBase::TotalChanges() const
{
    return m_db ? sqlite3_total_changes(m_db) : 0;
}

// Asks SQLite instead of keeping a flag, because SQLite may end a transaction itself after a
// serious error. False without a connection.
bool TVtDataBase::InTrans() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

// Rewrites :Name parameters to ?1, ?2 and so on and collects the names in order. Each occurrence
// gets a number of its own: "a=:X OR b=:X" becomes "a=?1 OR b=?2" with the names X, X, so the
// caller passes the value twice.
QString TVtDataBase::Positional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size() + 16);
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Literals, quoted names and comments pass unchanged.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    // A doubled quote stands for one quote inside the text, as in 'it''s', and
                    // does not end it. Brackets have no such form.
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When the closing quote is missing, j has reached the end; mid takes what there is
            // and the loop ends, leaving the error for SQLite to report.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline is not part of the comment and is copied by the next turn, so the SQL
            // after it stays on its own line.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && IsIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && IsIdentChar(sql[j]))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += QLatin1Char('?') + QString::number(names->size());
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Returns the rewritten text, its parameter names and the held-back tables it mentions. The
// reference points into the cache, so it holds only until another text is parsed; callers copy
// what they need for longer.
const TVtDataBase::TParsedSql &TVtDataBase::Parsed(const QString &sql)
{
    auto it = m_parsed.find(sql);
    if (it == m_parsed.end()) {
        // Bounds the cache for SQL texts built with changing contents: it is emptied as a whole at
        // 1024 texts.
        if (m_parsed.size() >= 1024)
            m_parsed.clear();
        TParsedSql parsed;
        parsed.Positional = Positional(sql, &parsed.Names);
        for (int i = 0; i < m_heldNames.size(); ++i) {
            const QString &name = m_heldNames.at(i);
            for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
                 at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
                auto word = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
                const qsizetype end = at + name.size();
                // Only a whole word counts, so the table Bill is not found in BillItem. The search
                // also looks into literals and comments; a false hit there merely runs the held
                // writes earlier.
                if ((at == 0 || !word(sql.at(at - 1))) && (end >= sql.size() || !word(sql.at(end)))) {
                    parsed.HeldTables |= quint64(1) << i;
                    break;
                }
            }
        }
        it = m_parsed.insert(sql, std::move(parsed));
    }
    return *it;
}

// The gate through which statements pass before they run: writes held back for a table the
// statement names are carried out first, so the statement sees their effect.
const TVtDataBase::TParsedSql &TVtDataBase::ParsedAfterHeld(const QString &sql)
{
    const TParsedSql *parsed = &Parsed(sql);
    if (!m_keepHeld && (m_heldTables & parsed->HeldTables)) {
        RunHeld(parsed->HeldTables);
        parsed = &Parsed(sql); // the flush's statements may have rehashed the cache
    }
    return *parsed;
}

// Gives each table name a fixed bit in a 64-bit mask, in order of first use: the third name gets 1
// << 2 = 4. Names are told apart by case here.
quint64 TVtDataBase::HeldTableBits(const QStringList &tables)
{
    quint64 bits = 0;
    for (const QString &table : tables) {
        qsizetype i = m_heldNames.indexOf(table, 0);
        if (i < 0) {
            if (m_heldNames.size() >= 64)
                throw EVtError(QStringLiteral("too many held-back tables"));
            m_heldNames << table;
            i = m_heldNames.size() - 1;
            m_parsed.clear(); // the texts parsed so far were not checked for it
        }
        bits |= quint64(1) << i;
    }
    return bits;
}

// Puts a write off until a statement names one of its tables or the transaction commits, so that
// repeated changes can be written together. A rollback discards it. Outside a transaction there is
// no later point to wait for, so it runs at once.
void TVtDataBase::HoldWrites(const QStringList &tables, std::function<void()> flush)
{
    if (!flush)
        return;
    if (!InTrans()) {
        flush();
        return;
    }
    const quint64 bits = HeldTableBits(tables);
    m_held.push_back(THeld{bits, std::move(flush)});
    m_heldTables |= bits;
}

// Reads a value while the held writes stay held, so the result may lack their changes. The former
// setting is put back on both ways out, which keeps nested calls right.
QVariant TVtDataBase::SqlOneValueKeepingHeld(const QString &sql, const QVariant &parameters)
{
    const bool outer = m_keepHeld;
    m_keepHeld = true;
    try {
        QVariant value = SqlOneValue(sql, parameters);
        m_keepHeld = outer;
        return value;
    } catch (...) {
        m_keepHeld = outer;
        throw;
    }
}

void TVtDataBase::RunHeld(quint64 tables)
{
    // Taken out before they run: their own statements name the same tables.
    std::vector<THeld> due;
    std::vector<THeld> kept;
    // All bits set means the commit: every held write runs, even one registered with an empty list
    // of tables.
    const bool all = tables == ~quint64(0);
    // Both lists keep the order of registration, so writes that build on one another run in
    // sequence.
    for (THeld &held : m_held)
        (all || (held.Tables & tables) ? due : kept).push_back(std::move(held));
    m_held.swap(kept);
    // Rebuilt from what remains, because a kept write may share a table bit with one that is due.
    m_heldTables = 0;
    for (const THeld &held : m_held)
        m_heldTables |= held.Tables;
    for (size_t i = 0; i < due.size(); ++i) {
        try {
            due[i].Flush();
        } catch (...) {
            // The ones that have not run stay held for the next statement
            // or the commit; the caller decides about the transaction.
            for (size_t j = i + 1; j < due.size(); ++j) {
                m_heldTables |= due[j].Tables;
                m_held.push_back(std::move(due[j]));
            }
            // The write that raised is not put back; only those after it are held again.
            throw;
        }
    }
}

// Checks the values against the names Positional found. A statement without parameters ignores
// what was passed, and surplus values are allowed; with 3 names and 2 values the error names
// names[2].
QVariantList TVtDataBase::ParameterList(const QVariant &parameters, const QStringList &names,
                                        const QString &prefixOnError)
{
    if (names.isEmpty())
        return QVariantList();
    if (parameters.typeId() != QMetaType::QVariantList)
        throw EVtError(prefixOnError + QStringLiteral("参数必须为Variant数组类型："));
    QVariantList list = parameters.toList();
    if (list.size() < names.size())
        throw EVtError(QStringLiteral("缺少参数值：") + names[list.size()]);
    return list;
}

// Returns a compiled statement, or null with the reason in error. A statement found in m_cache
// stays owned by the cache and must be reset by the caller; any other must be finalized. Release
// does either.
sqlite3_stmt *TVtDataBase::Prepare(const QString &positionalSql, bool cache, QString *error)
{
    if (!m_db) {
        *error = QStringLiteral("数据库未打开");
        return nullptr;
    }
    if (cache) {
        if (sqlite3_stmt *hit = m_cache.value(positionalSql, nullptr))
            return hit;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = positionalSql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &stmt, &tail) != SQLITE_OK) {
        *error = ErrorText();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Text made of blanks or comments compiles without error to no statement at all.
    if (!stmt) {
        *error = QStringLiteral("空的SQL语句");
        return nullptr;
    }
    // Text with more behind the first statement is not cached: the handle covers only the first
    // part. ExecSql recognises such text by its absence from the cache.
    if (cache && OnlyBlanks(tail)) {
        if (m_cache.size() >= kCacheLimit)
            FinalizeCache();
        m_cache.insert(positionalSql, stmt);
    }
    return stmt;
}

// Resetting a kept statement ends its hold on the file, which would otherwise last until its next
// run, and clearing the bindings lets go of copied texts and blobs.
void TVtDataBase::Release(sqlite3_stmt *stmt, bool cached)
{
    if (!stmt)
        return;
    if (cached) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        sqlite3_finalize(stmt);
    }
}

void TVtDataBase::Bind(sqlite3_stmt *stmt, const QVariantList &values)
{
    // This is the highest parameter number, not the number of marks. When a later statement of a
    // text uses only ?3, the count is 3; slots 1 and 2 have no name and take values 0 and 1, which
    // does no harm.
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(stmt, i);
        int index = i - 1;
        if (name && name[0] == '?') {
            // "?N", as Positional writes it: read N without a heap copy (this
            // runs for every value of every statement).
            int number = 0;
            const char *digit = name + 1;
            for (; *digit >= '0' && *digit <= '9' && number < 100000; ++digit)
                number = number * 10 + (*digit - '0');
            // "?12" gives index 11. Anything but digits after the question mark, or a number too
            // long for the bound above, gives -1 and raises below.
            index = *digit == '\0' ? number - 1 : -1;
        }
        if (index < 0 || index >= values.size())
            throw EVtError(QStringLiteral("缺少参数值：%1").arg(i));
        const QVariant &v = values[index];
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt, i);
        } else if (v.metaType() == QMetaType::fromType<Money>()) {
            // Money is stored as a floating-point number.
            rc = sqlite3_bind_double(stmt, i, v.value<Money>().ToDouble());
        } else if (v.metaType() == QMetaType::fromType<TDateTime>()) {
            char text[TDateTime::SqlCharsSize];
            const int length = static_cast<const TDateTime *>(v.constData())->ToSqlChars(text);
            // The buffer is on the stack, so SQLite has to copy it before the block ends.
            rc = sqlite3_bind_text(stmt, i, text, length, SQLITE_TRANSIENT);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, i, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::Char:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, i, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray data = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i, data.constData(), data.size(), SQLITE_TRANSIENT);
                break;
            }
            // Converted through TDateTime, so a plain date is stored in the text form of that
            // class instead of Qt's.
            case QMetaType::QDate:
                rc = sqlite3_bind_text(stmt, i,
                                       TDateTime::FromQDate(v.toDate()).ToSqlText().toUtf8().constData(),
                                       -1, SQLITE_TRANSIENT);
                break;
            case QMetaType::QVariantList:
                throw EVtError(QStringLiteral("参数值不能是数组：%1").arg(i));
            // Other types, strings above all, are bound as UTF-8 text.
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i, text.constData(), text.size(), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw EVtError(ErrorText());
    }
}

// Runs one or more statements and discards the rows they give. Failed writes keep their type,
// EVtWriteFailed, and their plain words; other errors are raised again as EVtError with the
// statement's text in front.
void TVtDataBase::ExecSql(const QString &sql, const QVariant &parameters)
{
    try {
        RefuseWhenDamaged();
        // Inside a transaction BeginTrans has already asked, so the check is not repeated for each
        // statement.
        if (!InTrans())
            RefuseWhenMoved(m_db, m_fileName);
        const TParsedSql &parsed = ParsedAfterHeld(sql);
        const QString positional = parsed.Positional;
        const QVariantList values = ParameterList(parameters, parsed.Names, QString());
        if (!m_db)
            throw EVtError(QStringLiteral("数据库未打开"));
        QString error;
        // Fast path: a single statement, prepared once and kept.
        sqlite3_stmt *stmt = Prepare(positional, true, &error);
        if (!stmt)
            throw EVtError(error);
        // Prepare returns a handle in both cases; whether it was kept tells a single statement
        // from a text with several.
        const bool cached = m_cache.value(positional, nullptr) == stmt;
        if (cached) {
            try {
                Bind(stmt, values);
                int rc;
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                }
                if (rc != SQLITE_DONE)
                    RaiseStepError(m_db, m_fileName, ErrorText());
            } catch (...) {
                // The error text has already been taken, so the reset cannot lose it; without the
                // reset the cached statement would stay in mid-run.
                Release(stmt, true);
                throw;
            }
            Release(stmt, true);
            return;
        }
        // Several statements: run them one after another.
        sqlite3_finalize(stmt);
        const QByteArray utf8 = positional.toUtf8();
        const char *cursor = utf8.constData();
        const char *end = cursor + utf8.size();
        // Each statement is compiled only after the one before has run, so a later one may use a
        // table created earlier in the text. Outside a transaction each commits by itself, and a
        // failure leaves the earlier ones in effect.
        while (cursor < end && !OnlyBlanks(cursor)) {
            sqlite3_stmt *one = nullptr;
            const char *tail = nullptr;
            if (sqlite3_prepare_v2(m_db, cursor, int(end - cursor), &one, &tail) != SQLITE_OK) {
                const QString message = ErrorText();
                sqlite3_finalize(one);
                throw EVtError(message);
            }
            cursor = tail;
            // A comment between statements compiles to nothing.
            if (!one)
                continue;
            try {
                // The parameters are numbered through the whole text, so the full list of values
                // is offered to each statement.
                Bind(one, values);
                int rc;
                while ((rc = sqlite3_step(one)) == SQLITE_ROW) {
                }
                if (rc != SQLITE_DONE)
                    RaiseStepError(m_db, m_fileName, ErrorText());
            } catch (...) {
                sqlite3_finalize(one);
                throw;
            }
            sqlite3_finalize(one);
        }
    } catch (const EVtWriteFailed &) {
        qCWarning(lcWriteFailure).noquote() << "statement:" << sql;
        throw;
    } catch (const std::exception &e) {
        throw EVtError(StatementText(sql) + VtExceptionMessage(e));
    }
}

void TVtDataBase::ReadNames(sqlite3_stmt *stmt, TVtQuery &query)
{
    const int columns = sqlite3_column_count(stmt);
    query.m_names.clear();
    query.m_index.clear();
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        query.m_names << name;
        const QString key = name.toLower();
        // The first of several columns with the same name wins, as with two ID columns of a join;
        // the others are reachable by index only.
        if (!query.m_index.contains(key))
            query.m_index.insert(key, c);
    }
}

// Copies the rows into the query, at most maxRows of them, or without a limit when it is negative.
// The query ends up active on its first row.
void TVtDataBase::Fetch(sqlite3_stmt *stmt, TVtQuery &query, int maxRows)
{
    ReadNames(stmt, query);
    int rc;
    // The limit is tested before stepping, so SqlOneValue does not make SQLite look for a second
    // row.
    while ((maxRows < 0 || query.m_rowCount < maxRows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        query.AppendRow(stmt);
    // A fetch that stopped at its limit is complete, although the last step reported a row; this
    // also gives rc a value when no step was made.
    if (maxRows >= 0 && query.m_rowCount >= maxRows)
        rc = SQLITE_DONE;
    if (rc != SQLITE_DONE)
        RaiseStepError(m_db, m_fileName, ErrorText());
    query.m_active = true;
    query.First();
}

// The common path of reads that keep their rows. The statement is released on success and on
// failure, and a failed query is left closed, not half filled.
void TVtDataBase::RunQuery(const QString &sql, const QVariant &parameters, TVtQuery &into, int maxRows)
{
    const TParsedSql &parsed = ParsedAfterHeld(sql);
    const QString positional = parsed.Positional;
    const QStringList names = parsed.Names; // shared copy: the cache may rehash
    QString error;
    sqlite3_stmt *stmt = Prepare(positional, true, &error);
    if (!stmt)
        throw EVtError(error); // prepare errors come without the statement text
    const bool cached = m_cache.value(positional, nullptr) == stmt;
    try {
        const QString firstName = names.isEmpty() ? QString() : names.first();
        const QVariantList values = ParameterList(parameters, names, firstName);
        Bind(stmt, values);
        into.Close();
        into.m_sql = sql;
        Fetch(stmt, into, maxRows);
    } catch (const EVtWriteFailed &) {
        Release(stmt, cached);
        into.Close();
        qCWarning(lcWriteFailure).noquote() << "statement:" << sql;
        throw;
    } catch (const std::exception &e) {
        // Released before raising, so that a failed read does not go on holding the file.
        Release(stmt, cached);
        into.Close();
        throw EVtError(StatementText(sql) + VtExceptionMessage(e));
    }
    Release(stmt, cached);
}

// The rows are already in memory when this returns, so the result needs no open statement and can
// be read while others run.
TVtQueryPtr TVtDataBase::OpenSql(const QString &sql, const QVariant &parameters)
{
    auto query = std::make_unique<TVtQuery>(this);
    RunQuery(sql, parameters, *query, -1);
    return query;
}

// Hands the rows over one at a time and keeps only the current one in memory, for results too
// large to hold. The row object is reused: what is needed after the call must be copied out.
void TVtDataBase::ForEachRow(const QString &sql, const QVariant &parameters,
                             const std::function<void(TVtQuery &row)> &each)
{
    const TParsedSql &parsed = ParsedAfterHeld(sql);
    const QString positional = parsed.Positional;
    const QStringList names = parsed.Names;
    QString error;
    // A statement of its own, never the cached one: Each may run the same
    // text again while this one is stepping.
    sqlite3_stmt *stmt = Prepare(positional, false, &error);
    if (!stmt)
        throw EVtError(error);
    TVtQuery row(this);
    row.m_sql = sql;
    // Tells an error raised by the callback from one of the statement: the callback's passes on
    // unchanged, while the statement's gets its SQL text put in front.
    bool inEach = false;
    try {
        Bind(stmt, ParameterList(parameters, names, names.isEmpty() ? QString() : names.first()));
        ReadNames(stmt, row);
        row.m_active = true;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            row.ClearRows();
            row.AppendRow(stmt);
            row.First();
            inEach = true;
            each(row);
            inEach = false;
        }
        if (rc != SQLITE_DONE)
            RaiseStepError(m_db, m_fileName, ErrorText());
    } catch (const EVtWriteFailed &) {
        sqlite3_finalize(stmt);
        if (!inEach)
            qCWarning(lcWriteFailure).noquote() << "statement:" << sql;
        throw;
    } catch (const std::exception &e) {
        sqlite3_finalize(stmt);
        if (inEach)
            throw;
        throw EVtError(StatementText(sql) + VtExceptionMessage(e));
    } catch (...) {
        // The callback may throw something not derived from std::exception; the statement has to
        // be finalized then too.
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
}

// The first column of the first row, of which no more than one is fetched. An empty result and a
// NULL value both give a null variant.
QVariant TVtDataBase::SqlOneValue(const QString &sql, const QVariant &parameters)
{
    TVtQuery query(this);
    RunQuery(sql, parameters, query, 1);
    if (query.IsEmpty() || query.FieldCount() == 0)
        return QVariant();
    return query.ValueAt(0, 0);
}

void TVtDataBase::BeginTrans()
{
    // Transactions do not nest: a second begin joins the one that is open, and the first commit or
    // rollback ends it for everyone.
    if (InTrans())
        return;
    if (!m_db)
        throw EVtError(QStringLiteral("数据库未打开"));
    RefuseWhenDamaged();
    RefuseWhenMoved(m_db, m_fileName);
    // A plain BEGIN takes no lock yet, so a busy file shows up at the first statement that uses
    // it.
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseStepError(m_db, m_fileName, ErrorText());
}

void TVtDataBase::CommitTrans()
{
    if (!InTrans())
        return;
    // A loop, because a held write may hold back another one while it runs. They have to be
    // written before COMMIT to belong to this transaction; if one raises, the transaction stays
    // open for the caller to settle.
    while (!m_held.empty())
        RunHeld(~quint64(0));
    // A failed COMMIT raises here, so no registered work is told of a commit that did not happen.
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseStepError(m_db, m_fileName, ErrorText());
    RunTransEnd(true);
}

// Registers work to run once the transaction has ended, with true after a commit and false after a
// rollback. Without a transaction, changes are already stored, so it runs at once with true.
void TVtDataBase::OnTransEnd(std::function<void(bool committed)> work)
{
    if (!work)
        return;
    if (!InTrans()) {
        work(true);
        return;
    }
    m_transEnd.push_back(std::move(work));
}

bool TVtDataBase::ClaimTransEndKey(const void *key, const void *subKey)
{
    // True for the first claim of a pair in a transaction and false for repeats, so a caller can
    // register its work just once. Outside a transaction it is true each time, since work then
    // runs immediately and nothing is remembered.
    return !InTrans() || m_transEndKeys.insert({key, subKey}).second;
}

void TVtDataBase::RunTransEnd(bool committed)
{
    // After a commit the held writes have already run; after a rollback they must not run any
    // more.
    m_held.clear();
    m_heldTables = 0;
    m_transEndKeys.clear();
    // Taken out first: the work may register work for a later transaction.
    std::vector<std::function<void(bool)>> pending;
    pending.swap(m_transEnd);
    for (auto &work : pending)
        work(committed);
}

// SQLite does not allow a hook to use the connection that called it, so work told of a rollback
// must not run statements.
void TVtDataBase::RollbackHook(void *self)
{
    // Called by SQLite inside the statement that rolls back (ours or its own
    // after an error); the work touches memory only.
    static_cast<TVtDataBase *>(self)->RunTransEnd(false);
}

// Adds a listener for row changes; CloseDB leaves the listeners registered, so they also hear of
// changes in the next file opened.
void TVtDataBase::OnRowChange(TRowChangeWork work)
{
    if (work)
        m_rowChange.push_back(std::move(work));
}

// Called within the statement that changes the row, with the kind of change, the table and the row
// id; listeners must not use the connection to change anything. SQLite does not report tables
// created WITHOUT ROWID here.
void TVtDataBase::UpdateHook(void *self, int op, const char * /*database*/, const char *table, long long rowId)
{
    for (const TRowChangeWork &work : static_cast<TVtDataBase *>(self)->m_rowChange)
        work(op, table, rowId);
}

// The registered work is not called from here: the ROLLBACK triggers RollbackHook, which does it.
// Without an open transaction nothing happens, so the call is harmless after SQLite has rolled
// back by itself.
void TVtDataBase::RollBackTrans()
{
    if (!InTrans())
        return;
    char *err = nullptr;
    if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : "ROLLBACK");
        // SQLite allocated the message, so it is freed with its own function, after the copy was
        // made.
        sqlite3_free(err);
        throw EVtError(message);
    }
}

void TVtDataBase::RollBackTrans(const std::exception &e, const QString &unitName, const QString &procName,
                                const QString &message)
{
    // The result of the rollback is ignored on purpose, so that the error reported is the one that
    // led here and not a later one.
    if (InTrans())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    RaiseError(e, unitName, procName, message);
}
