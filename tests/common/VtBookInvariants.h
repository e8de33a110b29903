// What every book must hold whatever was posted, edited or deleted: the lots
// agree with what sells took from them, every spread names a line of its own
// transaction, every ledger line has its record, and every kept balance is
// what the ledger lines add up to.
// Tests call it after the steps they take; it returns one text per fault.
#pragma once

#include "VtAccount.h"
#include "VtGlobal.h"

#include <QStringList>
#include <QtTest>

namespace vttest {

namespace detail {
inline QStringList InvariantRows(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    QStringList rows;
    auto q = global.OpenSql(sql, params);
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList cells;
        for (int i = 0; i < q->FieldCount(); ++i)
            cells << q->Fields(i).Value().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    global.CloseSql(q);
    return rows;
}
} // namespace detail

// Checks the open book of global outside any transaction (the held balance
// rows are written at commit). Recalculating a balance that was right
// changes nothing; one that was wrong is reported (and left recalculated).
inline QStringList BookInvariantFaults(TGlobalObject &global)
{
    using detail::InvariantRows;
    QStringList faults;
    // Every lot's SoldQuantity is the sum of the ObjeCost rows naming it and
    // stays within the lot.
    for (const QString &row : InvariantRows(
             global, QStringLiteral("SELECT B.ID,B.TranID,B.Quantity,B.SoldQuantity,IFNULL((SELECT SUM(C.SoldQuantity)"
                                    " FROM ObjeCost C WHERE C.SoldRowID=B.ID),0) AS Taken FROM TranBill B"
                                    " WHERE B.SoldQuantity<>0 OR EXISTS (SELECT 1 FROM ObjeCost C WHERE C.SoldRowID=B.ID)")))
    {
        const QStringList f = row.split(QLatin1Char('|'));
        const Money quantity = Money::FromDouble(f[2].toDouble());
        const Money sold = Money::FromDouble(f[3].toDouble());
        const Money taken = Money::FromDouble(f[4].toDouble());
        if (sold != taken)
            faults << QStringLiteral("line %1 (#%2) SoldQuantity %3 but ObjeCost takes %4")
                          .arg(f[0], f[1], sold.ToString(), taken.ToString());
        if (sold < Money() || sold > quantity)
            faults << QStringLiteral("line %1 (#%2) SoldQuantity %3 outside 0..%4").arg(f[0], f[1], sold.ToString(),
                                                                                      quantity.ToString());
    }
    for (const QString &row : InvariantRows(
             global, QStringLiteral("SELECT C.TranID,C.SoldRowID FROM ObjeCost C WHERE NOT EXISTS (SELECT 1 FROM"
                                    " TranBill B WHERE B.ID=C.SoldRowID AND B.TranID=C.SoldTranID AND B.Quantity>0)")))
        faults << QStringLiteral("ObjeCost of #%1 names line %2, no lot of its transaction").arg(row.section(QLatin1Char('|'), 0, 0),
                                                                                              row.section(QLatin1Char('|'), 1, 1));
    // Every spread row names a live line of its own transaction (an
    // instalment purchase's schedule rows carry the record's BillID).
    for (const QString &row : InvariantRows(
             global, QStringLiteral("SELECT C.TranID,C.BillID,COUNT(*) FROM TranCost C WHERE C.TranType<>:Card AND NOT EXISTS"
                                    " (SELECT 1 FROM TranBill B WHERE B.ID=C.BillID AND B.TranID=C.TranID)"
                                    " GROUP BY C.TranID,C.BillID"),
             QVariantList{int(ttCardPeriod)}))
        faults << QStringLiteral("TranCost of #%1 names line %2 that is not one of its lines (%3 rows)")
                      .arg(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1, 1),
                           row.section(QLatin1Char('|'), 2, 2));
    // Every ledger line belongs to a stored record: a line without one moves
    // a balance that no register lists and no delete can take back.
    for (const QString &row : InvariantRows(
             global, QStringLiteral("SELECT B.TranID,COUNT(*) FROM TranBill B WHERE NOT EXISTS"
                                    " (SELECT 1 FROM TranRecord R WHERE R.TranID=B.TranID) GROUP BY B.TranID")))
        faults << QStringLiteral("%1 ledger lines of #%2, which is no stored record")
                      .arg(row.section(QLatin1Char('|'), 1, 1), row.section(QLatin1Char('|'), 0, 0));
    // A loan instalment moves its money the way its type says: a repayment
    // out of its money account, a collection into it (the money line of an
    // extra row is on its side A, of a single record on side B).
    for (const QString &row : InvariantRows(
             global, QStringLiteral("SELECT R.TranID,R.TranType,B.Debit,B.Credit FROM TranRecord R JOIN TranBill B"
                                    " ON B.TranID=R.TranID AND B.AcctID=(CASE WHEN R.RecordAttr=:Slave THEN R.AcctIDA"
                                    " ELSE R.AcctIDB END) JOIN AcctBasic M ON M.AcctID=B.AcctID"
                                    " WHERE R.TranType IN (:Pay,:Gather) AND R.RecordAttr IN (:Slave2,:Single)"
                                    " AND ((R.TranType=:Pay2 AND B.Debit>0) OR (R.TranType=:Gather2 AND B.Credit>0))"),
             QVariantList{int(raMultiSlave), int(ttPeriodPay), int(ttPeriodGather), int(raMultiSlave), int(raSingle),
                          int(ttPeriodPay), int(ttPeriodGather)}))
        faults << QStringLiteral("instalment #%1 (type %2) moves its money the wrong way (debit %3, credit %4)")
                      .arg(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1, 1),
                           row.section(QLatin1Char('|'), 2, 2), row.section(QLatin1Char('|'), 3, 3));
    // Every kept balance is what the lines give.
    if (TAccount *accounts = AcctList(global)) {
        for (int i = 0; i < accounts->Count(); ++i) {
            TAcctBasicItem *a = accounts->Items(i);
            const QString sql = QStringLiteral("SELECT CurrID,ObjeID,ROUND(Quantity,4) FROM AcctBalance WHERE AcctID=:A"
                                               " AND ROUND(Quantity,4)<>0 ORDER BY CurrID,ObjeID");
            const QStringList kept = InvariantRows(global, sql, {a->ID()});
            a->ReCalcBalance();
            const QStringList computed = InvariantRows(global, sql, {a->ID()});
            if (kept != computed)
                faults << QStringLiteral("AcctBalance of %1 [%2] but the lines give [%3]")
                              .arg(a->Name(), kept.join(QLatin1Char(' ')), computed.join(QLatin1Char(' ')));
        }
    }
    return faults;
}

// For a test book's teardown: whatever the test did, the book must still hold
// together. Fails the running test function with every fault found; does
// nothing outside a test function (the screenshot programs), inside a
// database transaction, or when the test has failed already.
inline void CheckBookAtTeardown(TGlobalObject *global, const char *book)
{
    if (!global || !QTest::currentTestFunction() || QTest::currentTestFailed() || global->InTrans())
        return;
    // The check recalculates balances: rolled back, so the book stays as the
    // test left it (a test may compare its file afterwards).
    QStringList faults;
    int ticket = 0;
    try {
        global->BeginTrans(ticket);
        faults = BookInvariantFaults(*global);
        global->RollBackTrans(ticket);
    } catch (const std::exception &e) {
        if (global->InTrans())
            global->RollBackTrans(ticket);
        faults << QString::fromUtf8(e.what());
    }
    if (!faults.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 breaks its invariants: %2")
                                    .arg(QString::fromUtf8(book), faults.join(QStringLiteral("; ")))),
                     __FILE__, __LINE__);
}

} // namespace vttest
