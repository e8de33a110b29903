// The line writers that the transaction classes share: an account line with
// its balance notice, a category line with its alert request, and the notice
// that takes side A's line back.
#include "VtTransactInternal.h"

// Writes the line and sends no balance notice. A caller that uses it directly has to see to the
// notice itself or call AddAccountBill. Account lines carry type 0 and category lines type 1.
void TTransact::AddAccountLine(int acctId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                               Money amount)
{
    InitBill();
    Bill.SetAcctID(acctId);
    Bill.SetRelateAcct(relateAcct);
    Bill.SetCurrID(currId);
    Bill.SetDebit(debit);
    Bill.SetCredit(credit);
    Bill.SetAmount(amount);
    Bill.SetCashFlow(cashFlow);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();
}

// The notice repeats the figures of the line just written. Deleting must later send the same ones
// with asDelete, as TakeBackSideA does for side A.
void TTransact::AddAccountBill(int acctId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                               Money amount)
{
    AddAccountLine(acctId, relateAcct, currId, debit, credit, cashFlow, amount);
    SendBalance(acctId, TranDate(), TranType(), currId, debit, credit, asAdd);
}

// No alert is requested here, so a caller can write several lines first and ask for the alert
// once, or not at all.
void TTransact::AddCategoryLine(int categoryId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                                bool gainLoss, int objeId)
{
    InitBill();
    Bill.SetAcctID(categoryId);
    Bill.SetRelateAcct(relateAcct);
    Bill.SetCurrID(currId);
    Bill.SetDebit(debit);
    Bill.SetCredit(credit);
    Bill.SetObjeID(objeId);
    Bill.SetCashFlow(cashFlow);
    Bill.SetGainLoss(gainLoss);
    Bill.SetAcctType(1);
    Bill.Add();
}

// Passes no object ID, so the line gets the declared default.
void TTransact::AddCategoryBill(int categoryId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                                bool gainLoss)
{
    AddCategoryLine(categoryId, relateAcct, currId, debit, credit, cashFlow, gainLoss);
    SendInexAlert();
}

// A record over several accounts is skipped here. Callers that must take side A back in any case
// call TakeBackSideA themselves.
void TTransact::ReverseSideA(bool storedDateType)
{
    if (!IsMultiAccount())
        TakeBackSideA(storedDateType);
}

void TTransact::TakeBackSideA(bool storedDateType)
{
    // An update takes back the stored account, currency and amounts, since the live ones may have
    // been edited. The flag decides whether the stored date and type go along; outside an update
    // it has no effect.
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        SendBalance(old.AcctIDA, storedDateType ? old.TranDate : TranDate(), storedDateType ? old.TranType : TranType(),
                    old.CurrIDA, old.DebitA, old.CreditA, asDelete);
    } else {
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asDelete);
    }
}
