// The import batch log: every run that brings transactions into the book from
// outside (a QIF file, the import wizard, a bank or web-service download) is
// one SyncMaster row, and every transaction it created one SyncDetail row
// linking it to the batch. The importers run these writes inside their own
// database transaction.
#pragma once

#include "VtClasses.h"

class TSyncMaster : public TPersistent
{
public:
    TSyncMaster();

    int SyncID() const { return FSyncID; }
    void SetSyncID(int value) { FSyncID = value; }
    TDataEnterWay SyncType() const { return FSyncType; }
    void SetSyncType(TDataEnterWay value) { FSyncType = value; }
    const QString &SyncSource() const { return FSyncSource; }
    void SetSyncSource(const QString &value) { FSyncSource = value; }
    const TDateTime &SyncDate() const { return FSyncDate; }
    void SetSyncDate(const TDateTime &value) { FSyncDate = value; }
    int SyncCount() const { return FSyncCount; }
    void SetSyncCount(int value) { FSyncCount = value; }
    // The latest data date taken so far from this source; Add does not write it.
    const TDateTime &SyncDataDate() const { return FSyncDataDate; }
    void SetSyncDataDate(const TDateTime &value) { FSyncDataDate = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }

    // Numbers the batch MAX(SyncID)+1 (1 for the first) and writes its row.
    void Add();
    // Writes the number of transactions the batch created.
    void UpdateCount(int count);
    // Writes the count, and the data date too when it is later than the one
    // stored for the batch.
    void UpdateCountDate(int count, const TDateTime &dataDate);
    // Removes a batch and its links (the transactions stay).
    void Delete(int syncId);

private:
    int FSyncID = 0;
    TDataEnterWay FSyncType = iwComm;
    QString FSyncSource;
    TDateTime FSyncDate;
    int FSyncCount = 0;
    TDateTime FSyncDataDate;
    QString FComment;
};

class TSyncDetail : public TPersistent
{
public:
    int SyncID() const { return FSyncID; }
    void SetSyncID(int value) { FSyncID = value; }
    int TranID() const { return FTranID; }
    void SetTranID(int value) { FTranID = value; }
    // How the transaction came: 0 added, 1 changed.
    int SyncWay() const { return FSyncWay; }
    void SetSyncWay(int value) { FSyncWay = value; }

    // Links the transaction to its batch.
    void Add();

private:
    int FSyncID = 0;
    int FTranID = 0;
    int FSyncWay = 0;
};
