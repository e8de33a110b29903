/*
 * Keeps the records of synchronisation batches: one SyncMaster row for a batch and SyncDetail rows
 * that point to it by SyncID. TSyncMaster::Add must run before the updates of a new batch, since
 * it generates the SyncID by which they find the row. Errors are handed to RaiseError or
 * RollBackTrans with the unit and method name.
 */
#include "VtAPI.h"

#include "VtGlobal.h"

namespace {

const QString kUnit = QStringLiteral("VtAPI");

} // namespace

// --- TSyncMaster -----------------------------------------------------------

TSyncMaster::TSyncMaster() : FSyncDate(TDateTime::Now()), FSyncDataDate(EmptyDate()) {}

void TSyncMaster::Add()
{
    try {
        TGlobalObject &global = VtRequireGlobal();
        // The new number stays in the object for later updates. SyncDataDate is not part of the
        // insert; UpdateCountDate fills it.
        FSyncID = global.Code().GenSerialID(QStringLiteral("SyncID"), QStringLiteral("SyncMaster"));
        global.ExecSql(QStringLiteral("INSERT INTO SyncMaster (SyncID,SyncType,SyncSource,SyncDate,SyncCount,Comment) "
                                      "VALUES (:SyncID,:SyncType,:SyncSource,:SyncDate,:SyncCount,:Comment)"),
                       QVariantList{FSyncID, int(FSyncType), FSyncSource, QVariant::fromValue(FSyncDate),
                                    FSyncCount, FComment});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TSyncMaster.Add"));
    }
}

void TSyncMaster::UpdateCount(int count)
{
    try {
        // Changes the stored row only, not FSyncCount. An id without a row updates nothing and is
        // no SQL error.
        VtRequireGlobal().ExecSql(QStringLiteral("UPDATE SyncMaster SET SyncCount=:SyncCount WHERE SyncID=:SyncID"),
                         QVariantList{count, FSyncID});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TSyncMaster.UpdateCount"));
    }
}

void TSyncMaster::UpdateCountDate(int count, const TDateTime &dataDate)
{
    try {
        TGlobalObject &global = VtRequireGlobal();
        const TDateTime stored = NullToDate(global.SqlOneValue(
            QStringLiteral("SELECT SyncDataDate FROM SyncMaster WHERE SyncID=:SyncID"), QVariantList{FSyncID}));
        // The data date only moves forward while the count is written either way: with the 10th
        // stored, the 12th replaces it, but the 8th, or the 10th again, changes the count alone.
        if (dataDate > stored)
            global.ExecSql(QStringLiteral("UPDATE SyncMaster SET SyncCount=:SyncCount,SyncDataDate=:SyncDataDate "
                                          "WHERE SyncID=:SyncID"),
                           QVariantList{count, QVariant::fromValue(dataDate), FSyncID});
        else
            UpdateCount(count);
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TSyncMaster.UpdateCountDate"));
    }
}

void TSyncMaster::Delete(int syncId)
{
    // Both deletes or neither: a batch never loses its row but keeps links.
    TGlobalObject *global = nullptr;
    int ticket = 0;
    // Begun in a try of its own, so that a failure to begin does not reach the rollback below,
    // which needs the ticket of a started transaction.
    try {
        global = &VtRequireGlobal();
        global->BeginTrans(ticket);
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TSyncMaster.Delete"));
    }
    try {
        global->ExecSql(QStringLiteral("DELETE FROM SyncMaster WHERE SyncID=:ID"), QVariantList{syncId});
        global->ExecSql(QStringLiteral("DELETE FROM SyncDetail WHERE SyncID=:ID"), QVariantList{syncId});
        global->CommitTrans(ticket);
    } catch (const std::exception &e) {
        // Gets the same ticket that BeginTrans was given, and the error with its place.
        global->RollBackTrans(ticket, e, kUnit, QStringLiteral("TSyncMaster.Delete"));
    }
}

// --- TSyncDetail -----------------------------------------------------------

void TSyncDetail::Add()
{
    try {
        // Inserts one link without checking here that the batch exists, so the batch's SyncID has
        // to be set beforehand.
        VtRequireGlobal().ExecSql(QStringLiteral("INSERT INTO SyncDetail (SyncID,TranID,SyncWay) VALUES (:SyncID,:TranID,:SyncWay)"),
                         QVariantList{FSyncID, FTranID, FSyncWay});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TSyncDetail.Add"));
    }
}
