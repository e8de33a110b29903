/*
 * Sets an income entry's picker to one kind, filters it by the account's currency and repeats that
 * rule in Verify.
 */
#include "InveKindInexFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TInveKindInexForm::TInveKindInexForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage)
    : TInveInexTransactForm(parent), FCurrencyMessage(ACurrencyMessage)
{
    vclobjeida->SetObjeType(AKind);
    ListObjectsInAccountCurrency(vclobjeida, [this] { return vclacctida->IntValue(); });
}

void TInveKindInexForm::Verify(bool &AResult)
{
    TInveInexTransactForm::Verify(AResult);
    // The check can only turn the answer to false; passing it never lifts a refusal by the base.
    if ((AResult || FCheckCurrencyAlways)
        && !CheckObjeCurrency(*this, vclobjeida, vclacctida->IntValue(), vclobjeida->ObjeType(), vclobjeida->IntValue(),
                              FCurrencyMessage))
        AResult = false;
}
