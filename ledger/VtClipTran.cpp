// The transaction clipboard of a book.
#include "VtClipTran.h"
#include "VtTransactParts.h"
#include "VtTransactInvest.h"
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
    // The parts a record keeps outside its own row come along, so that a
    // paste is a whole copy.
    VtLoadOwnParts(*t);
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
    if (!source || !AcceptsTarget(*source, toAcctId))
        return false;
    // A transfer pasted onto its own other side would move money from an
    // account to itself, which its rules refuse.
    return !(source->TranType() == ttTransfer && toAcctId == source->AcctIDB()
             && source->CurrIDA() == source->CurrIDB());
}

int TClipTran::Paste(int toAcctId, const TDateTime &date)
{
    FErrorMsg.clear();
    std::unique_ptr<TTransact> t = LoadSource();
    if (!t) {
        FErrorMsg = QStringLiteral("要粘贴的交易已不存在！");
        return -1;
    }
    TGlobalObject &global = Global();
    const int target = toAcctId < global.Code().SC_AccountLow() ? t->AcctIDA() : toAcctId;
    if (!AcceptsTarget(*t, target)) {
        FErrorMsg = QStringLiteral("该账户不能粘贴这笔交易！");
        return -1;
    }
    const TDateTime day = date.DateOnly();
    auto *instalments = dynamic_cast<TCardPeriodTransact *>(t.get());
    const TDateTime firstDate = instalments ? instalments->TranCP.FirstDate : TDateTime();
    if (instalments) {
        const QDate from = t->TranDate().Date();
        const QDate to = day.Date();
        instalments->TranCP.FirstDate =
            firstDate.AddMonths((to.year() - from.year()) * 12 + to.month() - from.month());
    }

    // The rules of the pasted transaction run before anything is deleted: a
    // caller's database transaction would keep a deleted source even when the
    // paste is refused.
    const bool cut = FActionType == catCut;
    const TDateTime sourceDate = t->TranDate();
    const int sourceAcct = t->AcctIDA();
    t->SetTranDate(day);
    t->SetAcctIDA(target);
    // A sell that took lots picked by hand takes them again: a move takes
    // them over from its source, which its rules leave out; a copy takes
    // them once more, so they must still hold that much besides.
    auto *sell = dynamic_cast<TInveSellBuyTransact *>(t.get());
    if (cut && sell)
        sell->ReplaceRecord(t->TranID());
    bool fits = t->FitRules();
    if (fits && sell) {
        // A sell, redemption or decreasing adjustment takes no more than the
        // holding has on its new date, as its dialog asks of a typed one;
        // a move leaves its source's lines out.
        QString fault = sell->OverHeldFault(cut ? t->TranID() : 0);
        if (fault.isEmpty() && !cut)
            fault = sell->SoldLotsFault(0);
        if (!fault.isEmpty()) {
            t->SetRulesErrorMsg(fault);
            fits = false;
        }
    }
    // Its cost and gain are what its own date gives, not its source's.
    if (fits && sell)
        sell->WorkOutGain(cut ? t->TranID() : 0);
    t->SetTranDate(sourceDate);
    t->SetAcctIDA(sourceAcct);
    if (!fits) {
        FErrorMsg = t->RulesErrorMsg();
        return -1;
    }

    const int sourceId = t->TranID();
    // A cut moves the record: the new one is added first and takes over
    // everything that hangs on the source (note, attachments, spread, sync
    // links and GUID, the household item it bought, the advances it
    // settled); then the source is deleted.
    const std::unique_ptr<TTransact> source = cut ? LoadSource() : nullptr;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        if (!cut) {
            // A copy is a record of its own: nothing hangs on it, it is no
            // plan's occurrence and settles nothing.
            t->SetAttached(false);
            t->SetFollowUp(false);
            t->SetPlanID(0);
            if (t->TranType() == ttPayForRepaid)
                t->SetCParam(0);
        }
        t->SetTranDate(day);
        t->SetAcctIDA(target);
        if (!t->Add()) {
            if (ticket <= 0)
                throw EVtError(t->RulesErrorMsg());
            global.RollBackTrans(ticket);
            FErrorMsg = t->RulesErrorMsg();
            return -1;
        }
        if (cut) {
            TakeOverTransactRows(global, sourceId, t->TranID());
            if (!source->Delete()) { // a protected source stays where it is
                if (ticket <= 0)
                    throw EVtError(source->RulesErrorMsg());
                global.RollBackTrans(ticket);
                FErrorMsg = source->RulesErrorMsg();
                return -1;
            }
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
