// A digest of what a book stores of its transactions, for tests that check
// a refused write left the book as it was.
#pragma once

#include "VtDB.h"
#include "VtGlobal.h"

#include <QString>

namespace vttest {

// Everything the ledger stores of the transactions of a book, as one text
// (every row of the record, line, spread, lot, link and balance tables in
// row order): two equal digests mean no write reached the book's entries.
inline QString LedgerDigest(TGlobalObject &global)
{
    QString digest;
    for (const char *table : {"TranRecord", "TranDetail", "TranBill", "TranCost", "ObjeCost", "TranAttach",
                              "TranFollowUp", "AcctBalance", "PlanList"}) {
        digest += QLatin1String(table) + QLatin1Char('\n');
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM ") + QLatin1String(table)
                                       + QStringLiteral(" ORDER BY rowid"));
        for (q->First(); !q->Eof(); q->Next()) {
            for (int i = 0; i < q->FieldCount(); ++i)
                digest += q->Fields(i).Value().toString() + QLatin1Char('|');
            digest += QLatin1Char('\n');
        }
        global.CloseSql(q);
    }
    return digest;
}

} // namespace vttest
