// The valuables entries: buying, selling, topping up, revaluing, and an
// item's income or expense.
#include "VtTransactValuable.h"
#include "VtTransactInternal.h"

using namespace vttran;

// Buying and topping up are set up alike except for their type, while selling takes the other
// category code and the opposite side. None of the three overrides the posting, so their lines
// come from TTransferTransact.
TValuableBuyTransact::TValuableBuyTransact(TGlobalObject *global) : TTransferTransact(global)
{
    MakeMultiMaster(*this, ttValuableBuy, 942, ewCredit);
}

TValuableSellTransact::TValuableSellTransact(TGlobalObject *global) : TTransferTransact(global)
{
    MakeMultiMaster(*this, ttValuableSell, 943, ewDebit);
}

TValuableAddTransact::TValuableAddTransact(TGlobalObject *global) : TTransferTransact(global)
{
    MakeMultiMaster(*this, ttValuableAdd, 942, ewCredit);
}

TValuableAdjustTransact::TValuableAdjustTransact(TGlobalObject *global) : TAdjustTransact(global)
{
    SetTranType(ttValuableAdjust);
}

// --- income and expense of an item ------------------------------------------------------------

TValuableInexTransact::TValuableInexTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttValuableInex);
}

bool TValuableInexTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    // An empty text means that the account is accepted; otherwise the text itself becomes the
    // error shown.
    if (const QString refusal = MoneyAccountRefusal(FindAccount(AcctIDB())); !refusal.isEmpty()) {
        SetRulesErrorMsg(refusal);
        return false;
    }
    TGlobalObject &global = Global();
    if (CategoryID() < global.Code().SC_InExLow()) {
        SetRulesErrorMsg(QStringLiteral("必须设置收支类别"));
        return false;
    }
    const TInexCategory *categories = global.InexCategoryList();
    // Category type 0 is income, and so is everything when there is no category list. AddBill
    // repeats this test and must stay in step with it, or an entry accepted as income could be
    // posted as an expense.
    const bool income = !categories || categories->GetCategoryType(CategoryID()) == 0;
    // Only a positive amount on the wrong side is refused: income with 50 in CreditB fails, while
    // an entry with both amounts at 0 passes.
    if ((income && CreditB() > Money()) || (!income && DebitB() > Money())) {
        SetRulesErrorMsg(QStringLiteral("收支类别与金额借贷方向不匹配"));
        return false;
    }
    return true;
}

void TValuableInexTransact::AddBill()
{
    const TInexCategory *categories = Global().InexCategoryList();
    const bool income = !categories || categories->GetCategoryType(CategoryID()) == 0;
    const int currB = GetCurrIDB();
    // Income of 200 gives the money account a debit of 200 and the category a credit of 200; an
    // expense of 200 gives a credit on the account and a debit on the category.
    const Money received = income ? DebitB() : Money();
    const Money paid = income ? Money() : CreditB();
    AddAccountLine(AcctIDB(), AcctIDA(), currB, received, paid, true);
    if (IsAccount(AcctIDB()))
        SendBalance(AcctIDB(), TranDate(), TranType(), currB, DebitB(), CreditB(), asAdd);
    // The amounts are swapped against the account line so that the two balance, and the line
    // carries the item's ID.
    AddCategoryLine(CategoryID(), AcctIDB(), currB, paid, received, true, true, ObjeIDA());
    SendInexAlert();
}

void TValuableInexTransact::DeleteBill()
{
    // Only the lines, and only the money account's notice: the posting
    // notified neither the valuables account nor any account of a money list.
    InitBill();
    Bill.Delete();
    // A modify takes back the stored account, date and amounts, since the object already holds the
    // new ones; a delete uses the object's own.
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        if (IsAccount(old.AcctIDB))
            SendBalance(old.AcctIDB, old.TranDate, old.TranType, old.CurrIDB, old.DebitB, old.CreditB, asDelete);
    } else if (IsAccount(AcctIDB())) {
        SendBalance(AcctIDB(), TranDate(), TranType(), GetCurrIDB(), DebitB(), CreditB(), asDelete);
    }
}
