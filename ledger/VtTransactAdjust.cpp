// The foreign-exchange trade inside one account, the balance check and the
// balance adjustment.
#include "VtTransactInternal.h"
#include "VtTransactTransfer.h"

using namespace vttran;

namespace {

// A category the book holds.
bool IsCategory(TGlobalObject &global, int categoryId)
{
    const TVtCode &code = global.Code();
    if (categoryId < code.SC_InExLow() || categoryId > code.SC_InExTop())
        return false;
    const TInexCategory *categories = global.InexCategoryList();
    return categories && categories->ExistCate(categoryId);
}

// The category of a system code; 0 when the book does not hold it.
int SysCategory(TGlobalObject &global, int sysCode)
{
    const int id = global.Code().InexSysID(sysCode);
    return id < global.Code().SC_InExLow() ? 0 : id;
}

bool WrongDirections(const TTransact &t)
{
    const Money zero;
    return (t.DebitA() > zero && t.DebitB() > zero) || (t.CreditA() > zero && t.CreditB() > zero);
}

} // namespace

// --- foreign-exchange trade ----------------------------------------------------------------

TForeignTransact::TForeignTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttForeign);
}

bool TForeignTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    if (GetCurrIDA() == GetCurrIDB()) {
        SetRulesErrorMsg(QStringLiteral("买入与卖出不能为同种货币"));
        return false;
    }
    if (WrongDirections(*this)) {
        SetRulesErrorMsg(QStringLiteral("主账户与对方账户的借贷方向不匹配"));
        return false;
    }
    return true;
}

void TForeignTransact::AddRecord()
{
    SetObjeIDA(GetCurrIDA());
    SetObjeIDB(GetCurrIDB());
    TTransact::AddRecord();
}

void TForeignTransact::UpdateRecord()
{
    SetObjeIDA(GetCurrIDA());
    SetObjeIDB(GetCurrIDB());
    TTransact::UpdateRecord();
}

void TForeignTransact::AddBill()
{
    TTransact::AddBill();
    const int currA = GetCurrIDA();
    const int currB = GetCurrIDB();

    InitBill();
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetDebit(DebitA());
    Bill.SetCredit(CreditA());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();
    SendBalance(AcctIDA(), TranDate(), TranType(), currA, DebitA(), CreditA(), asAdd);

    InitBill();
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(currB);
    Bill.SetDebit(DebitB());
    Bill.SetCredit(CreditB());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();
    // Taking back the exchanged amounts books the second leg as an addition.
    SendBalance(AcctIDA(), TranDate(), TranType(), currB, CreditB(), DebitB(), asDelete);
}

void TForeignTransact::DeleteBill()
{
    TTransact::DeleteBill();
    if (IsMultiAccount())
        return;
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        SendBalance(old.AcctIDA, TranDate(), TranType(), old.CurrIDA, old.DebitA, old.CreditA, asDelete);
        SendBalance(old.AcctIDA, TranDate(), TranType(), old.CurrIDB, old.DebitB, old.CreditB, asDelete);
    } else {
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asDelete);
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDB(), DebitB(), CreditB(), asDelete);
    }
}

// --- balance check ---------------------------------------------------------------------------

TBalanceTransact::TBalanceTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttBalance);
}

bool TBalanceTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    TGlobalObject &global = Global();
    if (!IsCategory(global, CategoryID()))
        return true;
    const int categoryType = global.InexCategoryList()->GetCategoryType(CategoryID());
    const Money zero;
    if (categoryType == 0 && CreditA() > zero) {
        SetRulesErrorMsg(QStringLiteral("收支类型必须为支出类型"));
        return false;
    }
    if (categoryType != 0 && DebitA() > zero) {
        SetRulesErrorMsg(QStringLiteral("收支类型必须为收入类型"));
        return false;
    }
    return true;
}

void TBalanceTransact::AddBill()
{
    TTransact::AddBill();
    TGlobalObject &global = Global();
    const int currA = GetCurrIDA();

    InitBill();
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetDebit(DebitA());
    Bill.SetCredit(CreditA());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();
    SendBalance(AcctIDA(), TranDate(), TranType(), currA, DebitA(), CreditA(), asAdd);

    const bool chosen = IsCategory(global, CategoryID());
    const bool raise = DebitA() > Money();
    const int categoryId = chosen ? CategoryID() : SysCategory(global, raise ? 102 : 103);
    if (categoryId == 0)
        return;
    InitBill();
    Bill.SetAcctID(categoryId);
    Bill.SetRelateAcct(AcctIDA());
    Bill.SetCurrID(currA);
    if (raise)
        Bill.SetCredit(DebitA());
    else
        Bill.SetDebit(CreditA());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(true);
    Bill.SetAcctType(1);
    Bill.Add();
    SendInexAlert();
}

void TBalanceTransact::DeleteBill()
{
    TTransact::DeleteBill();
    if (IsMultiAccount())
        return;
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        SendBalance(old.AcctIDA, old.TranDate, old.TranType, old.CurrIDA, old.DebitA, old.CreditA, asDelete);
    } else {
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asDelete);
    }
}

// --- balance adjustment -----------------------------------------------------------------------

TAdjustTransact::TAdjustTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttAdjust);
}

void TAdjustTransact::AddBill()
{
    TTransact::AddBill();
    TGlobalObject &global = Global();
    const int currA = GetCurrIDA();
    const Money zero;

    InitBill();
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetDebit(DebitA());
    Bill.SetCredit(CreditA());
    // The valuables reports read the account line's Amount as cost.
    if (DebitA() > zero)
        Bill.SetAmount(Amount());
    else if (CreditA() > zero)
        Bill.SetAmount(-Amount());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();
    SendBalance(AcctIDA(), TranDate(), TranType(), currA, DebitA(), CreditA(), asAdd);

    InitBill();
    int categoryId = 0;
    if (IsCategory(global, CategoryID())) {
        // A category of the user's: the counter side of the account, as the
        // adjustment categories take it.
        categoryId = CategoryID();
        Bill.SetDebit(CreditA());
        Bill.SetCredit(DebitA());
        Bill.SetGainLoss(true);
    } else {
        const TAcctBasicItem *account = FindAccount(AcctIDA());
        const int acctType = account ? account->AcctType() : 0;
        const bool up = !DebitA().IsZero();
        if (acctType == 43 || acctType == 52 || acctType == 80) {
            // Receivables and debts: the lending categories on the account's
            // own sides.
            categoryId = SysCategory(global, up ? 932 : 933);
            Bill.SetDebit(DebitA());
            Bill.SetCredit(CreditA());
        } else {
            categoryId = SysCategory(global, up ? 900 : 901);
            Bill.SetDebit(CreditA());
            Bill.SetCredit(DebitA());
        }
        Bill.SetGainLoss(false);
    }
    if (categoryId == 0)
        return;
    Bill.SetAcctID(categoryId);
    Bill.SetRelateAcct(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetCashFlow(IsCapitalAccount(AcctIDA()));
    Bill.SetAcctType(1);
    Bill.Add();
    SendInexAlert();
}

void TAdjustTransact::DeleteBill()
{
    TTransact::DeleteBill();
    if (IsMultiAccount())
        return;
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        SendBalance(old.AcctIDA, TranDate(), TranType(), old.CurrIDA, old.DebitA, old.CreditA, asDelete);
    } else {
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asDelete);
    }
}
