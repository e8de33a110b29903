// The plan lines of a statement that read a ledger table whole (a scan of
// TranBill or TranRecord) where an index on the account or the date should
// answer. Values are bound as given (NULL where the list runs short).
#pragma once

#include "VtGlobal.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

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
