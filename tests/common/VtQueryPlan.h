// What the database plans for the ledger statements: the plan lines of a
// statement that read a ledger table whole (a scan of TranBill or
// TranRecord) where an index on the account or the date should answer, and
// a recorder of the statements a page or a method runs, for the same check.
#pragma once

#include "VtGlobal.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include <sqlcipher/sqlite3.h>

// Values are bound as given (NULL where the list runs short).
inline QStringList VtLedgerScans(TGlobalObject &AGlobal, const QString &ASql, const QVariantList &AParams = {})
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (TABLE )?(TranBill|TranRecord)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList bad;
    TVtQueryPtr q = AGlobal.OpenSql(QStringLiteral("EXPLAIN QUERY PLAN ") + ASql,
                                     AParams.isEmpty() ? QVariant() : QVariant(AParams));
    int lines = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString detail = NullToStr(q->Value(QStringLiteral("detail")));
        ++lines;
        if (scan.match(detail).hasMatch())
            bad << detail;
    }
    AGlobal.CloseSql(q);
    if (lines == 0)
        bad << QStringLiteral("no plan");
    return bad;
}

// The plan lines of a statement, parameters left unbound (as a recorded
// statement comes).
inline QStringList VtPlanLines(TGlobalObject &AGlobal, const QString &ASql)
{
    QStringList lines;
    sqlite3 *db = AGlobal.UniDB()->Handle();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + ASql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        lines << QStringLiteral("cannot prepare: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return lines;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

// The plan lines that walk a ledger table whole: a scan of TranBill or
// TranRecord, or a search bounded only by an open range on a leading
// column other than the date (such as "AcctID>?", which every line of the
// book meets) or the object. A statement of a date window must read only that window.
inline QStringList VtLedgerWalks(const QStringList &APlan)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (TABLE )?(TranBill|TranRecord)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression search(
        QStringLiteral("^SEARCH (TABLE )?(TranBill|TranRecord)\\b.*USING .*\\(([^()]*)\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList bad;
    for (const QString &line : APlan) {
        if (line.startsWith(QLatin1String("cannot prepare")) || scan.match(line).hasMatch()) {
            bad << line;
            continue;
        }
        // The lines that carry an object ("ObjeID>?") are the holdings'
        // own: no plain income, expense or transfer line has one.
        const QRegularExpressionMatch m = search.match(line);
        if (m.hasMatch() && !m.captured(3).contains(QLatin1Char('=')) && !m.captured(3).contains(QLatin1String("TranDate"))
            && m.captured(3) != QLatin1String("ObjeID>?"))
            bad << line;
    }
    return bad;
}

// The plan lines that read the ledger lines' own rows: a scan of TranBill,
// or a search of it that no covering index answers. A statement that only
// adds up lines gets every column from the index, so a window larger than
// the page cache costs no fetch of scattered table pages.
inline QStringList VtLedgerRowReads(const QStringList &APlan)
{
    static const QRegularExpression bill(QStringLiteral("^(SCAN|SEARCH) (TABLE )?TranBill\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList bad;
    for (const QString &line : APlan)
        if (line.startsWith(QLatin1String("cannot prepare"))
            || (bill.match(line).hasMatch() && !line.contains(QLatin1String("COVERING INDEX"))))
            bad << line;
    return bad;
}

// The statements the connection runs while the recorder lives, each once,
// in the order first run.
class VtStatementRecorder
{
public:
    explicit VtStatementRecorder(TGlobalObject &AGlobal) : m_db(AGlobal.UniDB()->Handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &VtStatementRecorder::Trace, this);
    }
    ~VtStatementRecorder() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    VtStatementRecorder(const VtStatementRecorder &) = delete;
    VtStatementRecorder &operator=(const VtStatementRecorder &) = delete;

    QStringList Statements() const { return m_statements; }

private:
    static int Trace(unsigned, void *self, void *stmt, void *)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(stmt));
        auto *recorder = static_cast<VtStatementRecorder *>(self);
        if (sql && !recorder->m_statements.contains(QString::fromUtf8(sql)))
            recorder->m_statements << QString::fromUtf8(sql);
        return 0;
    }

    sqlite3 *m_db;
    QStringList m_statements;
};

// Of the recorded statements, those that read a date window of the ledger
// ("TranDate>=" bound by a value) and walk it whole: each with its plan.
inline QStringList VtWindowWalks(TGlobalObject &AGlobal, const QStringList &AStatements, int *AChecked = nullptr)
{
    static const QRegularExpression window(QStringLiteral("\\bTranDate\\s*>=?\\s*[:?]"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ledger(QStringLiteral("\\bTran(Bill|Record)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList bad;
    int checked = 0;
    for (const QString &sql : AStatements) {
        if (!window.match(sql).hasMatch() || !ledger.match(sql).hasMatch() || sql.startsWith(QLatin1String("EXPLAIN")))
            continue;
        ++checked;
        const QStringList plan = VtPlanLines(AGlobal, sql);
        const QStringList walks = VtLedgerWalks(plan);
        if (!walks.isEmpty())
            bad << sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "));
    }
    if (AChecked)
        *AChecked = checked;
    return bad;
}

// Of the recorded statements, those that read a ledger table and walk it
// whole (VtLedgerWalks), whatever their window: each with its plan. The
// count of statements checked into AChecked.
inline QStringList VtLedgerStatementWalks(TGlobalObject &AGlobal, const QStringList &AStatements, int &AChecked)
{
    static const QRegularExpression ledger(QStringLiteral("\\bTran(Bill|Record)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList bad;
    AChecked = 0;
    for (const QString &sql : AStatements) {
        if (!ledger.match(sql).hasMatch() || sql.startsWith(QLatin1String("EXPLAIN")))
            continue;
        ++AChecked;
        const QStringList plan = VtPlanLines(AGlobal, sql);
        if (!VtLedgerWalks(plan).isEmpty())
            bad << sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "));
    }
    return bad;
}

// Runs AWork under a recorder and gives VtWindowWalks of what it ran; the
// count of statements checked into AChecked, what it ran into AStatements.
// Of the recorded statements that list ledger lines in date order ("ORDER
// BY A.TranDate"), those whose plan does not read the lines (TranBill A)
// through the date index, each with its plan: a filter that leads the plan
// through another table (the accounts of a kind) reads every account's
// lines and sorts the whole list, where the date index gives them in order.
inline QStringList VtDateOrderLosses(TGlobalObject &AGlobal, const QStringList &AStatements, int *AChecked = nullptr)
{
    static const QRegularExpression ordered(QStringLiteral("ORDER BY\\s+A\\.TranDate\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byDate(QStringLiteral("TranBill AS A USING (COVERING )?INDEX TranBill_Date\\b"));
    QStringList bad;
    int checked = 0;
    for (const QString &sql : AStatements) {
        if (!ordered.match(sql).hasMatch() || sql.startsWith(QLatin1String("EXPLAIN")))
            continue;
        ++checked;
        const QStringList plan = VtPlanLines(AGlobal, sql);
        bool found = false;
        for (const QString &line : plan)
            found = found || byDate.match(line).hasMatch();
        if (!found)
            bad << sql + QLatin1Char('\n') + plan.join(QLatin1Char('\n'));
    }
    if (AChecked)
        *AChecked = checked;
    return bad;
}

inline QStringList VtWindowWalksOf(TGlobalObject &AGlobal, const std::function<void()> &AWork, int &AChecked,
                                   QStringList &AStatements)
{
    {
        VtStatementRecorder recorder(AGlobal);
        AWork();
        AStatements = recorder.Statements();
    }
    return VtWindowWalks(AGlobal, AStatements, &AChecked);
}
