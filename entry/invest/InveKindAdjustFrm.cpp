/*
 * Narrows the holding adjustment to one kind of object, listing and accepting only objects that
 * fit the account's currency.
 */
#include "InveKindAdjustFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QRadioButton>

TInveKindAdjustForm::TInveKindAdjustForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage)
    : TInveAdjustTransactForm(parent), FCurrencyMessage(ACurrencyMessage)
{
    vclobjeida->SetObjeType(AKind);
    ListObjectsInAccountCurrency(vclobjeida, [this] { return vclacctida->IntValue(); });
}

void TInveKindAdjustForm::HideDirection()
{
    SetRowVisible(rbtincrease->parentWidget(), false);
    // The hidden buttons still hold a choice, so it is fixed at increase.
    rbtincrease->setChecked(true);
}

void TInveKindAdjustForm::Verify(bool &AResult)
{
    TInveAdjustTransactForm::Verify(AResult);
    // The currency is checked only after the inherited checks pass, so a second complaint does not
    // follow theirs.
    if (AResult
        && !CheckObjeCurrency(*this, vclobjeida, vclacctida->IntValue(), vclobjeida->ObjeType(), vclobjeida->IntValue(),
                              FCurrencyMessage))
        AResult = false;
}
