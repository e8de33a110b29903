// The closed mark that a surrender or a maturity sets.
//
// A surrender that empties a policy, or a maturity that empties a fixed
// deposit, closes the account. Whether it is empty depends on every record
// of the account, whatever order they were entered in: a premium entered
// after the surrender, or an early withdrawal entered after the maturity,
// changes the balance after the last record. So the mark is worked out again
// after every write that touches such an account, from the balance after its
// last record, and a closed account never holds money unnoticed.
//
// Once set, the mark is an end like a hand write-off: no writer puts new
// money into the account (FitOpenAccounts). It goes away only when the user
// reopens the account, or changes or deletes the record that ended it; then
// it is worked out again from the balance. A hand write-off of an account
// that held money left closing adjustments; that mark is the user's and
// stays whatever happens to the records.
#include "VtTransactInternal.h"
#include "VtTransactImport.h"

using namespace vttran;

namespace {

constexpr int kFixDepositType = 12;
constexpr int kPolicyType = 24;

// The account whose closed mark the record sets, as its posting picks it:
// the policy of a surrender, the fixed deposit of a maturity (not of a
// roll-over); 0 for any other record.
int ClosedAccount(const TAccount &accounts, const TTransactRec &r)
{
    if (r.RecordAttr == raMultiSlave)
        return 0;
    if (r.TranType == ttInsureCancel) {
        if (accounts.GetAcctType(r.AcctIDA) == kPolicyType)
            return r.AcctIDA;
        return accounts.GetAcctType(r.AcctIDB) == kPolicyType ? r.AcctIDB : 0;
    }
    if (r.TranType == ttFixExtend && r.CParam != 1) {
        if (accounts.ExistAcct(r.AcctIDA))
            return accounts.GetAcctType(r.AcctIDA) == kFixDepositType ? r.AcctIDA : 0;
        return accounts.GetAcctType(r.AcctIDB) == kFixDepositType ? r.AcctIDB : 0;
    }
    return 0;
}

// Whether a stored record sets the account's closed mark.
bool HasClosingRecord(TGlobalObject &global, const TAccount &accounts, int acctId)
{
    auto q = global.OpenSql(QStringLiteral("SELECT TranType,AcctIDA,AcctIDB,CParam,RecordAttr FROM TranRecord"
                                           " WHERE (AcctIDA=:A OR AcctIDB=:B) AND TranType IN (:Surrender,:Maturity)"),
                            QVariantList{acctId, acctId, int(ttInsureCancel), int(ttFixExtend)});
    bool found = false;
    for (q->First(); !q->Eof() && !found; q->Next()) {
        TTransactRec r;
        r.TranType = TTranType(NullToInt(q->Fields(0).Value()));
        r.AcctIDA = NullToInt(q->Fields(1).Value());
        r.AcctIDB = NullToInt(q->Fields(2).Value());
        r.CParam = NullToInt(q->Fields(3).Value());
        r.RecordAttr = TRecordAttr(NullToInt(q->Fields(4).Value()));
        found = ClosedAccount(accounts, r) == acctId;
    }
    global.CloseSql(q);
    return found;
}

} // namespace

void TTransact::FollowClosedMarks(const TTransactRec &before)
{
    // A write-off's own adjustments come and go with the mark it sets.
    if (FLParam == TAcctBasicItem::WriteOffTag() || before.LParam == TAcctBasicItem::WriteOffTag())
        return;
    TGlobalObject &global = Global();
    TAccount *accounts = ::AcctList(global);
    if (!accounts)
        return;
    QSet<int> touched = FNoticed;
    touched << FAcctIDA << FAcctIDB << before.AcctIDA << before.AcctIDB;
    TTransactRec now;
    AssignToTransactRec(now);
    const int closedBefore = ClosedAccount(*accounts, before);
    const int closedNow = FActionState == asDelete ? 0 : ClosedAccount(*accounts, now);
    for (int acctId : std::as_const(touched)) {
        const int type = accounts->GetAcctType(acctId);
        if (type != kPolicyType && type != kFixDepositType)
            continue;
        TAcctBasicItem *account = accounts->FindItemID(acctId);
        if (!account || account->HasClosingAdjustments())
            continue;
        // An ended account opens again only when the record that ended it
        // is changed or deleted; correcting an older record of it leaves it
        // ended.
        if (account->WriteOff() && acctId != closedBefore && acctId != closedNow)
            continue;
        const bool closing = HasClosingRecord(global, *accounts, acctId);
        if (!closing && !account->WriteOff())
            continue;
        const bool closed = closing && account->Balance().IsZero();
        if (account->WriteOff() != closed)
            account->SetWriteOff(closed);
    }
}

bool TTransact::FitOpenAccounts()
{
    // The closing adjustments pass. However the account ended (closed by
    // hand, emptied by its surrender, payout or maturity), no writer puts new
    // money into it; only an account an exchange file brings in closed with
    // its history takes that history.
    if (FLParam == TAcctBasicItem::WriteOffTag())
        return true;
    QList<int> named{FAcctIDA, FAcctIDB};
    for (const QString &id : std::as_const(AcctList))
        named << id.toInt();
    QList<const TAcctBasicItem *> closed;
    for (int id : std::as_const(named)) {
        const TAcctBasicItem *account = FindAccount(id);
        if (account && account->WriteOff() && !closed.contains(account) && !TKeepImportGuid::AdmitsClosed(id))
            closed << account;
    }
    if (closed.isEmpty())
        return true;
    // A stored record keeps the closed accounts it already named: editing or
    // correcting what an account held before it was closed stays possible.
    if (FActionState == asUpdate && FTranID > 0) {
        QSet<int> stored;
        auto q = Global().OpenSql(QStringLiteral("SELECT AcctIDA,AcctIDB FROM TranRecord WHERE TranID=:TranID"
                                                 " OR BillID IN (SELECT BillID FROM TranRecord"
                                                 " WHERE TranID=:Owner AND BillID<>0)"),
                                  QVariantList{FTranID, FTranID});
        for (q->First(); !q->Eof(); q->Next())
            stored << NullToInt(q->Fields(0).Value()) << NullToInt(q->Fields(1).Value());
        Global().CloseSql(q);
        closed.removeIf([&](const TAcctBasicItem *account) { return stored.contains(account->ID()); });
        if (closed.isEmpty())
            return true;
    }
    FRulesErrorMsg = QStringLiteral("账户“") + closed.first()->Name()
                     + QStringLiteral("”已注销，不能再记入新的交易；如需记账，请先在账户列表中取消注销");
    return false;
}
