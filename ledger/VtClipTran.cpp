// The transaction clipboard of a book.
#include "VtClipTran.h"
#include "VtTranAttach.h"
#include "VtTransactInternal.h"

TClipTran::TClipTran(TGlobalObject *global) : FGlobal(global) {}

TGlobalObject &TClipTran::Global() const
{
    return VtRequireGlobal(FGlobal);
}

void TClipTran::Copy(int tranId)
{
    if (tranId <= 0)
        return;
    TGlobalObject &global = Global();
    const TTranType tranType = TTransact::GetTranType(tranId, &global);
    if (tranType == ttNone)
        return; // no transaction has that ID
    std::unique_ptr<TTransact> t = CreateTransact(tranType, &global);
    t->SetTranID(tranId);
    t->LoadOldTranRecord();
    Rec = t->OldTranRecord;
    FActionType = catCopy;
    FHasTran = true;
}

void TClipTran::Cut(int tranId)
{
    Copy(tranId);
    if (tranId > 0 && FHasTran && Rec.TranID == tranId)
        FActionType = catCut;
}

std::unique_ptr<TTransact> TClipTran::LoadSource()
{
    if (!FHasTran)
        return nullptr;
    std::unique_ptr<TTransact> t = CreateTransact(Rec.TranType, &Global());
    t->LoadByID(Rec.TranID);
    // Pasted as a cut already, or deleted meanwhile. A new transaction can
    // take over a freed TranID, so the GUID tells whether it is the source.
    if (t->TranID() == 0 || t->GuidID() != Rec.GuidID)
        return nullptr;
    return t;
}

bool TClipTran::AcceptsTarget(const TTransact &source, int toAcctId) const
{
    TAccount *accounts = AcctList(Global());
    if (!accounts || !accounts->ExistAcct(toAcctId))
        return false;
    const TAcctBasicItem *target = accounts->FindItemID(toAcctId);
    return (target->MultiCurr() || target->CurrID() == source.CurrIDA()) && target->AllowTranType(source.TranType());
}

bool TClipTran::CanPaste(int toAcctId)
{
    if (!FHasTran || toAcctId < Global().Code().SC_AccountLow())
        return false;
    const std::unique_ptr<TTransact> source = LoadSource();
    return source && AcceptsTarget(*source, toAcctId);
}

int TClipTran::Paste(int toAcctId, const TDateTime &date)
{
    std::unique_ptr<TTransact> t = LoadSource();
    if (!t)
        return -1;
    TGlobalObject &global = Global();
    const int target = toAcctId < global.Code().SC_AccountLow() ? t->AcctIDA() : toAcctId;
    if (!AcceptsTarget(*t, target))
        return -1;
    const TDateTime day = date.DateOnly();

    // The rules of the pasted transaction run before anything is deleted: a
    // caller's database transaction would keep a deleted source even when the
    // paste is refused.
    const TDateTime sourceDate = t->TranDate();
    const int sourceAcct = t->AcctIDA();
    t->SetTranDate(day);
    t->SetAcctIDA(target);
    const bool fits = t->FitRules();
    t->SetTranDate(sourceDate);
    t->SetAcctIDA(sourceAcct);
    if (!fits)
        return -1;

    const bool cut = FActionType == catCut;
    const int sourceId = t->TranID();
    // Deleting the source removes its attachment and follow-up rows; a cut
    // parks them under a TranID no transaction has and hands them to the new
    // transaction.
    const int parkedId = -sourceId;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        if (cut) {
            TTranAttach::MoveTo(sourceId, parkedId, &global);
            TFollowUp::MoveTo(sourceId, parkedId, &global);
            if (!t->Delete()) { // a protected source stays where it is
                if (ticket <= 0)
                    throw EVtError(t->RulesErrorMsg());
                global.RollBackTrans(ticket);
                return -1;
            }
        } else {
            // A copy has no attachments or follow-up of its own.
            t->SetAttached(false);
            t->SetFollowUp(false);
        }
        t->SetTranDate(day);
        t->SetAcctIDA(target);
        if (!t->Add()) {
            if (ticket <= 0)
                throw EVtError(t->RulesErrorMsg()); // the caller rolls the deletion back
            global.RollBackTrans(ticket);
            return -1;
        }
        if (cut) {
            TTranAttach::MoveTo(parkedId, t->TranID(), &global);
            TFollowUp::MoveTo(parkedId, t->TranID(), &global);
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, QStringLiteral("TClipTran"), QStringLiteral("Paste"));
    }
    return t->TranID();
}

TClipTran *ClipTran(TGlobalObject &global)
{
    return dynamic_cast<TClipTran *>(global.List(TGlobalList::ClipTran));
}
