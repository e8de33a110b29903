// Files attached to transactions and accounts, and the follow-up note of a
// transaction. The classes hold no state: each call reads or writes the rows
// and keeps the markers of the transaction record (Attached, FollowUp,
// TranIcon) in step with them. None opens a database transaction of its own:
// the callers run them inside theirs.
//
// An attachment's password (EncrptPass) is stored as given, inside the
// encrypted book, and never logged.
#pragma once

#include "VtGlobal.h"

class TTranAttach : public TPersistent
{
public:
    // Adds a row and sets the record's Attached marker; the new row's ID.
    static int Add(int tranId, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                   const QString &encrptPass, TGlobalObject *global = nullptr);
    // Rewrites a row; true also when no row has that ID.
    static bool Update(int id, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                       const QString &encrptPass, TGlobalObject *global = nullptr);
    // Deletes a row; the marker is cleared when the transaction has no row left.
    static bool Delete(int id, int tranId, TGlobalObject *global = nullptr);
    // The transaction's rows; the caller closes the query.
    static TVtQueryPtr LoadAttach(int tranId, TGlobalObject *global = nullptr);
    // The record's Attached marker.
    static bool HasAttach(int tranId, TGlobalObject *global = nullptr);
    // Moves every attachment row of one transaction to another.
    static void MoveTo(int fromTranId, int toTranId, TGlobalObject *global = nullptr);
};

class TFollowUp : public TPersistent
{
public:
    // Adds the follow-up (AlertedDay today) and sets the record's FollowUp
    // marker and icon; the new row's ID.
    static int Add(int tranId, bool alertFollowUp, const TDateTime &alertDate, const QString &notes, int imageIndex,
                   TGlobalObject *global = nullptr);
    // Rewrites the transaction's follow-up (AlertedDay today) and sets the
    // icon, also when the transaction has no follow-up row.
    static bool Update(int tranId, bool alertFollowUp, const TDateTime &alertDate, const QString &notes, int imageIndex,
                       TGlobalObject *global = nullptr);
    // Deletes the follow-up and clears the marker; the icon stays.
    static bool Delete(int tranId, TGlobalObject *global = nullptr);
    // The record joined with its follow-up; the caller closes the query.
    static TVtQueryPtr LoadFollowUp(int tranId, TGlobalObject *global = nullptr);
    // The record's FollowUp marker.
    static bool HasFollowUp(int tranId, TGlobalObject *global = nullptr);
    // Moves the follow-up row of one transaction to another.
    static void MoveTo(int fromTranId, int toTranId, TGlobalObject *global = nullptr);
};

// Files attached to an account (table AcctAttach).
class TAcctAttach : public TPersistent
{
public:
    explicit TAcctAttach(TGlobalObject *global = nullptr) : FGlobal(global) {}

    // The new row's ID.
    int Add(int acctId, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
            const QString &encrptPass);
    // True also when no row has that ID.
    bool Update(int id, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                const QString &encrptPass);
    // The account ID is not needed; true also when no row has that ID.
    bool Delete(int id, int acctId);
    // The account's rows; the caller closes the query.
    TVtQueryPtr LoadAttach(int acctId);
    bool HasAttach(int acctId);

private:
    TGlobalObject *FGlobal;
};
