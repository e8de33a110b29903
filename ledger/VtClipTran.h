// The book's transaction clipboard: a register copies or cuts a transaction
// and pastes it into the same or another account on another date. It keeps
// the stored state of the transaction, not the object, and reloads the
// transaction from the book when it pastes: a copy of a deleted transaction
// cannot be pasted, and a cut pastes once.
#pragma once

#include "VtTransact.h"

#define VT_ENUM_TClipActType(X) X(catCut) X(catCopy)
VT_DECLARE_ENUM(TClipActType, VT_ENUM_TClipActType)

class TClipTran : public TPersistent
{
public:
    // A clipboard of the given book; with none, it works on the open book.
    explicit TClipTran(TGlobalObject *global = nullptr);

    // Stores the state of that transaction as a copy; IDs of 0 or less are
    // ignored.
    void Copy(int tranId);
    // As Copy, marked as a cut; nothing is removed before the paste.
    void Cut(int tranId);
    // Whether a paste into that account would be accepted: the stored
    // transaction still exists, and the account takes its currency and type.
    bool CanPaste(int toAcctId);
    // Adds the transaction again on that account (its own account when the ID
    // is no account) and on that day; a cut removes the source in the same
    // database transaction and moves its attachments and follow-up to the new
    // one. The new TranID, or -1 with nothing written and ErrorMsg saying
    // why. A split pastes with its lines, an instalment purchase with its
    // terms (the first instalment moved by as many months as the purchase).
    int Paste(int toAcctId, const TDateTime &date);
    // Why the last paste was refused; empty after one that succeeded.
    const QString &ErrorMsg() const { return FErrorMsg; }

    bool HasTran() const { return FHasTran; }
    TClipActType ActionType() const { return FActionType; }
    // The stored state of the copied or cut transaction.
    TTransactRec Rec;

private:
    // The stored transaction loaded from the book; null when it is gone.
    std::unique_ptr<TTransact> LoadSource();
    bool AcceptsTarget(const TTransact &source, int toAcctId) const;
    TGlobalObject &Global() const;

    TGlobalObject *FGlobal;
    bool FHasTran = false;
    TClipActType FActionType = catCopy;
    QString FErrorMsg;
};

// The clipboard of the book, created on first use once the ledger is
// registered (VtRegisterLedger); null before.
TClipTran *ClipTran(TGlobalObject &global);
