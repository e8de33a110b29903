// Helpers the catalogue tests share: an alert model that records what it is
// handed, stand-ins for the tables of later layers, and row readers.
#pragma once

#include "VtGlobal.h"
#include "VtTestBook.h"
#include "VtTestKit.h"

#include <QStringList>
#include <memory>

namespace cattest {

using vttest::AlertRecorder;
using vttest::StandIn;

// The ledger-line table, empty.
inline void StandInLedger(VtTestBook &book)
{
    StandIn(book, QStringLiteral("TranBill"),
            QStringLiteral("ID INTEGER PRIMARY KEY, AcctID INTEGER, CurrID INTEGER, ObjeID INTEGER"));
}

// A ledger line that uses the object (and the currency).
inline void UseInLedger(VtTestBook &book, int objeId, int currId = 50000001)
{
    book->ExecSql(QStringLiteral("INSERT INTO TranBill (AcctID, CurrID, ObjeID) VALUES (100000001, :C, :O)"),
                  QVariantList{currId, objeId});
}

// Every row of a query, each as its fields' texts joined by "|".
inline QStringList Rows(VtTestBook &book, const QString &sql, const QVariant &params = QVariant())
{
    QStringList rows;
    auto q = book->OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << NullToStr(q->Fields(i).Value());
        rows << fields.join(QLatin1Char('|'));
    }
    book->CloseSql(q);
    return rows;
}

inline int Count(VtTestBook &book, const QString &sql, const QVariant &params = QVariant())
{
    return NullToInt(book->SqlOneValue(sql, params));
}

inline TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

inline Money Amount(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

} // namespace cattest
