/*
 * Binds a buy entry to one object kind. The constructor sets the kind first; the picker's filter
 * then reads kind and account afresh at each run, so a later change of account counts.
 */
#include "InveKindBuyFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"

TInveKindBuyForm::TInveKindBuyForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage)
    : TInveBuyTransactForm(parent), FCurrencyMessage(ACurrencyMessage)
{
    SetObjeKind(AKind);
    ListObjectsInAccountCurrency(vclobjeida, [this] { return vclacctida->IntValue(); });
}

void TInveKindBuyForm::CalcFee(bool)
{
    SetAmountValue(UnitPrice() * Shares() + EditMoney(vclfee));
}

void TInveKindBuyForm::FillCataloguePrice()
{
    const int obje = vclobjeida->IntValue();
    if (obje <= 0)
        return;
    // A kind for which CataloguePrice has no statement puts 0 here, over a typed price.
    SetEditMoney(vclprice, CataloguePrice(Global(), vclobjeida->ObjeType(), obje));
}

void TInveKindBuyForm::Verify(bool &AResult)
{
    TInveBuyTransactForm::Verify(AResult);
    if (AResult
        && !CheckObjeCurrency(*this, vclobjeida, vclacctida->IntValue(), vclobjeida->ObjeType(), vclobjeida->IntValue(),
                              FCurrencyMessage))
        AResult = false;
}
