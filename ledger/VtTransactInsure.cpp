// The policy entries: premiums, returns, surrenders, yields and adjustments.
#include "VtTransactInsure.h"
#include "VtTransactInternal.h"

using namespace vttran;

namespace {

constexpr int kPolicyType = 24;

// One side of an entry: its account, currency and money.
struct TSide
{
    int AcctID = 0;
    int CurrID = 0;
    Money Debit;
    Money Credit;
};

TSide SideA(const TTransactRec &s)
{
    return {s.AcctIDA, s.CurrIDA, s.DebitA, s.CreditA};
}

TSide SideB(const TTransactRec &s)
{
    return {s.AcctIDB, s.CurrIDB, s.DebitB, s.CreditB};
}

// The policy account gets a notice in cash-value mode, and in expense mode
// when it moves money.
bool PolicyNotified(int cparam, const TSide &policy)
{
    return cparam == 0 || (cparam == 1 && !(policy.Debit + policy.Credit).IsZero());
}

} // namespace

// --- the common posting -------------------------------------------------------------------

TInsureBaseTransact::TInsureBaseTransact(TGlobalObject *global) : TTransferTransact(global) {}

bool TInsureBaseTransact::PolicyOnA(int acctIdA, int acctIdB) const
{
    return AccountType(acctIdA) == kPolicyType || AccountType(acctIdB) != kPolicyType;
}

bool TInsureBaseTransact::PolicyWithoutCashValue() const
{
    const auto *policy = dynamic_cast<const TAcctInsureItem *>(FindAccount(AcctIDA()));
    return policy && !policy->CashValue();
}

bool TInsureBaseTransact::FitRules()
{
    if (!TTransferTransact::FitRules())
        return false;
    if (PolicyWithoutCashValue() && CategoryID() < Global().Code().SC_InExLow()) {
        SetRulesErrorMsg(QStringLiteral("必须设置收支类别"));
        return false;
    }
    return true;
}

void TInsureBaseTransact::AddSysCategoryBill() {}

void TInsureBaseTransact::AddBill()
{
    TTransactRec current;
    AssignToTransactRec(current);
    const bool policyOnA = PolicyOnA(current.AcctIDA, current.AcctIDB);
    const TSide policy = policyOnA ? SideA(current) : SideB(current);
    const TSide counter = policyOnA ? SideB(current) : SideA(current);
    const bool counterIsAccount = IsAccount(counter.AcctID);
    const bool both = IsAccount(policy.AcctID) && counterIsAccount;
    TGlobalObject &global = Global();
    // A line on a category the book does not hold would be seen by nothing.
    const bool categorySet = CategoryID() >= global.Code().SC_InExLow();

    if (counterIsAccount)
        AddAccountBill(counter.AcctID, policy.AcctID, counter.CurrID, counter.Debit, counter.Credit, both);

    auto addPolicy = [&] {
        AddAccountLine(policy.AcctID, counter.AcctID, policy.CurrID, policy.Debit, policy.Credit, both);
    };
    auto notifyPolicy = [&] {
        SendBalance(policy.AcctID, TranDate(), TranType(), policy.CurrID, policy.Debit, policy.Credit, asAdd);
    };

    if (CParam() == 0) {
        addPolicy();
        if (const int systemCategory = SysCategoryID(global, SystemCategory()))
            AddCategoryLine(systemCategory, policy.AcctID, policy.CurrID, policy.Debit, policy.Credit, both, false);
        notifyPolicy();
        if (TranType() == ttInsureBonus && categorySet)
            AddCategoryBill(CategoryID(), counter.AcctID, counter.CurrID, counter.Credit, counter.Debit, true, true);
    } else if (CParam() == 1) {
        if (PolicyNotified(1, policy)) {
            addPolicy();
            notifyPolicy();
        }
        if (categorySet) {
            if (counterIsAccount)
                AddCategoryBill(CategoryID(), counter.AcctID, counter.CurrID, counter.Credit, counter.Debit, true, true);
            else
                AddCategoryLine(CategoryID(), counter.AcctID, counter.CurrID, counter.Credit, counter.Debit, false, true);
        }
    }
}

void TInsureBaseTransact::DeleteBill()
{
    // Only the lines: the posting notifies no extra account, so a money list
    // a caller filled in (which turns a modify into a multi-account rewrite)
    // must not be taken back either. Then exactly the notices the posting
    // sent: the counter account always, the policy as its mode decided.
    InitBill();
    Bill.Delete();
    const TTransactRec s = ReversalState();
    const bool policyOnA = PolicyOnA(s.AcctIDA, s.AcctIDB);
    const TSide policy = policyOnA ? SideA(s) : SideB(s);
    const TSide counter = policyOnA ? SideB(s) : SideA(s);
    if (IsAccount(counter.AcctID))
        SendBalance(counter.AcctID, s.TranDate, s.TranType, counter.CurrID, counter.Debit, counter.Credit, asDelete);
    if (PolicyNotified(s.CParam, policy))
        SendBalance(policy.AcctID, s.TranDate, s.TranType, policy.CurrID, policy.Debit, policy.Credit, asDelete);
}

// --- the entry types -------------------------------------------------------------------------

TInsurePayTransact::TInsurePayTransact(TGlobalObject *global) : TInsureBaseTransact(global)
{
    SetTranType(ttInsurePay);
    SetSystemCategory(929);
}

TInsureGatherTransact::TInsureGatherTransact(TGlobalObject *global) : TInsureBaseTransact(global)
{
    SetTranType(ttInsureGather);
    SetSystemCategory(930);
}

TInsureCancelTransact::TInsureCancelTransact(TGlobalObject *global) : TInsureBaseTransact(global)
{
    SetTranType(ttInsureCancel);
    SetSystemCategory(931);
}

TInsureBonusTransact::TInsureBonusTransact(TGlobalObject *global) : TInsureBaseTransact(global)
{
    SetTranType(ttInsureBonus);
    if (TGlobalObject *book = global ? global : VtGlobalObject())
        SetCategoryID(SysCategoryID(*book, 110));
}

bool TInsureBonusTransact::FitRules()
{
    if (!TInsureBaseTransact::FitRules())
        return false;
    if (!PolicyWithoutCashValue())
        return true;
    if (const QString refusal = MoneyAccountRefusal(FindAccount(AcctIDB())); !refusal.isEmpty()) {
        SetRulesErrorMsg(refusal);
        return false;
    }
    if (CreditB() > Money()) {
        SetRulesErrorMsg(QStringLiteral("资金账户的借贷方向有错"));
        return false;
    }
    return true;
}

TInsureAdjustTransact::TInsureAdjustTransact(TGlobalObject *global) : TAdjustTransact(global)
{
    SetTranType(ttInsureAdjust);
}
