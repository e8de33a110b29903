/*
 * Records an exchange as a debit on the receiving account and a credit on the paying one. The
 * pickers have fixed roles, receiver in vclacctida and payer in vclacctidb, while a stored record
 * may hold its sides either way round. InitUpdate therefore brings the sides into picker order,
 * and EvalFromVcl swaps them back where needed.
 */
#include "ExchangeTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"
#include "VtTheme.h"

TExchangeTransactForm::TExchangeTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclacctidb = new TVtAcctCombo(pnlmain);
    vclacctidb->setObjectName(QStringLiteral("vclacctidb"));
    vclamountb = new TVtCalcEdit(pnlmain);
    vclamountb->setObjectName(QStringLiteral("vclamountb"));
    VtSetTextRole(vclamountb, QStringLiteral("money"));
    // The row is read once before inserting: the payer's two rows take this index and the next,
    // and push the receiving account below them.
    const int row = MainRowOf(vclacctida);
    AddMainRow(QStringLiteral("换出账户"), vclacctidb, row);
    AddMainRow(QStringLiteral("换出金额"), vclamountb, row + 1);
}

void TExchangeTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    vclacctidb->ClearValue();
}

void TExchangeTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    TTransact &t = *FTempObject;
    TAccount *accounts = AcctList(Global());
    auto show = [&](TVtAcctCombo *picker, int acctId) {
        if (IsAccountID(acctId))
            picker->AssignObject(accounts, acctId);
        else
            picker->ClearValue();
    };
    // The receiving side is the one that holds the debit.
    if (!t.DebitA().IsZero()) {
        SetAmountValue(t.DebitA());
        vclamountb->SetValue(t.CreditB().ToDouble());
        show(vclacctida, t.AcctIDA());
        show(vclacctidb, t.AcctIDB());
    } else {
        // Here side A paid, so the sides cross: a credit A of 100 and a debit B of 700 show as 700
        // received and 100 paid.
        SetAmountValue(t.DebitB());
        show(vclacctida, t.AcctIDB());
        vclamountb->SetValue(t.CreditA().ToDouble());
        show(vclacctidb, t.AcctIDA());
    }
}

void TExchangeTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // The payer must be picked before the currencies are compared, as that step reads both
    // accounts from the list.
    const int a = vclacctida->IntValue();
    const int b = vclacctidb->IntValue();
    QString error;
    if (!IsAccountID(b))
        error = QStringLiteral("请选择转出账户");
    else if (a == b)
        error = QStringLiteral("同账户之间不能相互转账");
    else if (AcctList(Global())->FindItemID(a)->CurrID() == AcctList(Global())->FindItemID(b)->CurrID())
        error = QStringLiteral("同币种账户之间不能相互兑换");
    if (!error.isEmpty()) {
        HintError(vclacctidb, error);
        AResult = false;
    }
}

void TExchangeTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetAcctIDB(vclacctidb->IntValue());
    // Both columns of both sides are written, so no figure of a stored or previously swapped
    // record stays behind.
    t.SetDebitA(AmountValue());
    t.SetCreditA(Money());
    t.SetDebitB(Money());
    t.SetCreditB(Money::FromDouble(vclamountb->Value()));
    // A new record is saved from the caller's side when its account pays; a
    // stored one keeps the sides it was stored with, whichever register
    // opened it, so saving it unchanged writes what was stored.
    const bool storedFromPayer = FActionState == asUpdate && FOrginObject->DebitA().IsZero()
                                 && !FOrginObject->CreditA().IsZero();
    if (FActionState == asUpdate ? storedFromPayer : t.AcctIDB() == FSenderID)
        SwapAcctSides(t);
}
