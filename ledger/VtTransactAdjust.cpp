// The foreign-exchange trade inside one account, the balance check and the
// balance adjustment.
#include "VtTransactInternal.h"
#include "VtTransactTransfer.h"

using namespace vttran;

// --- foreign-exchange trade ----------------------------------------------------------------

TForeignTransact::TForeignTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttForeign);
}

// The base check runs first, so a failure there returns before this class sets a message of its
// own.
bool TForeignTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    if (GetCurrIDA() == GetCurrIDB()) {
        SetRulesErrorMsg(QStringLiteral("买入与卖出不能为同种货币"));
        return false;
    }
    if (SidesMismatch(*this)) {
        SetRulesErrorMsg(QStringLiteral("主账户与对方账户的借贷方向不匹配"));
        return false;
    }
    return true;
}

// The object ids mirror the two currencies and must be set before the base call, which then works
// with them already in place.
void TForeignTransact::AddRecord()
{
    SetObjeIDA(GetCurrIDA());
    SetObjeIDB(GetCurrIDB());
    TTransact::AddRecord();
}

// Copied again because an edit may have changed either currency.
void TForeignTransact::UpdateRecord()
{
    SetObjeIDA(GetCurrIDA());
    SetObjeIDB(GetCurrIDB());
    TTransact::UpdateRecord();
}

// Both legs go to AcctIDA, one in each currency. If 700 of A buys 100 of B, the first leg credits
// 700 and the second debits 100.
void TForeignTransact::AddBill()
{
    TTransact::AddBill();
    AddAccountBill(AcctIDA(), 0, GetCurrIDA(), DebitA(), CreditA(), true);
    const int currB = GetCurrIDB();
    AddAccountLine(AcctIDA(), 0, currB, DebitB(), CreditB(), true);
    // Taking back the exchanged amounts books the second leg as an addition.
    SendBalance(AcctIDA(), TranDate(), TranType(), currB, CreditB(), DebitB(), asDelete);
}

void TForeignTransact::DeleteBill()
{
    TTransact::DeleteBill();
    if (IsMultiAccount())
        return;
    ReverseSideA(false);
    // The second leg, on the same account, in the other currency.
    if (ActionState() == asUpdate) {
        // The current fields may already hold the edited values, so account, currency and amounts
        // come from the old record. If 100 was changed to 120, taking back 120 would leave the
        // balance 20 off.
        const TTransactRec &old = OldTranRecord;
        SendBalance(old.AcctIDA, TranDate(), TranType(), old.CurrIDB, old.DebitB, old.CreditB, asDelete);
    } else {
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
    // A record without a book category passes, since AddBill then picks a system category itself.
    if (!IsBookCategory(global, CategoryID()))
        return true;
    const int categoryType = global.InexCategoryList()->GetCategoryType(CategoryID());
    const Money zero;
    // A credit lowers the account and needs an expense category, so type 0, the income side, is
    // refused; the next test is the mirror case for a debit.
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
    AddAccountBill(AcctIDA(), 0, currA, DebitA(), CreditA(), true);
    const bool raise = DebitA() > Money();
    const int categoryId =
        IsBookCategory(global, CategoryID()) ? CategoryID() : SysCategoryID(global, raise ? 102 : 103);
    // Without a category only the account side stays posted.
    if (categoryId == 0)
        return;
    // The category takes the side opposite the account: a debit of 50 here becomes a category
    // credit of 50.
    if (raise)
        AddCategoryBill(categoryId, AcctIDA(), currA, Money(), DebitA(), true, true);
    else
        AddCategoryBill(categoryId, AcctIDA(), currA, CreditA(), Money(), true, true);
}

void TBalanceTransact::DeleteBill()
{
    TTransact::DeleteBill();
    ReverseSideA(true);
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
    // The valuables reports read the account line's Amount as cost.
    const Money cost = DebitA() > zero ? Amount() : CreditA() > zero ? -Amount() : zero;
    // The cost carries the sign of the movement: an Amount of 30 gives 30 on a debit, -30 on a
    // credit.
    AddAccountBill(AcctIDA(), 0, currA, DebitA(), CreditA(), true, cost);

    int categoryId = 0;
    // The adjustment categories take the counter side of the account, as a
    // category of the user's does; those of receivables and debts take the
    // account's own sides.
    Money debit = CreditA();
    Money credit = DebitA();
    bool gainLoss = true;
    if (IsBookCategory(global, CategoryID())) {
        categoryId = CategoryID();
    } else {
        // An account that isn't found counts as type 0 and so falls to the general pair 900/901.
        const TAcctBasicItem *account = FindAccount(AcctIDA());
        const int acctType = account ? account->AcctType() : 0;
        const bool up = !DebitA().IsZero();
        gainLoss = false;
        if (acctType == 43 || acctType == 52 || acctType == 80) {
            categoryId = SysCategoryID(global, up ? 932 : 933);
            // Undoes the crossing above: a debit of 80 on these account types reaches category 932
            // as a debit of 80, while other types get a credit of 80 in 900.
            std::swap(debit, credit);
        } else {
            categoryId = SysCategoryID(global, up ? 900 : 901);
        }
    }
    if (categoryId != 0)
        AddCategoryBill(categoryId, AcctIDA(), currA, debit, credit, IsCapitalAccount(AcctIDA()), gainLoss);
}

void TAdjustTransact::DeleteBill()
{
    TTransact::DeleteBill();
    // AddBill posts to one account only, so there is no second leg to take back as in the foreign
    // trade.
    ReverseSideA(false);
}
