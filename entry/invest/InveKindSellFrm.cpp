/*
 * Prices and checks a sell for the kind given at construction. FKind chooses the account filter,
 * the catalogue and the price lookup, so the three agree. CalcFee leaves its inputs and result in
 * the Calc fields and writes the total to the amount field, which EvalFromVcl copies into the
 * object where FStoresAmount is set.
 */
#include "InveKindSellFrm.h"

#include "InveHeldList.h"
#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

TInveKindSellForm::TInveKindSellForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage)
    : TInveSellTransactForm(parent), FKind(AKind), FCurrencyMessage(ACurrencyMessage)
{
    SetAcctTypeFilter(InveAcctTypeOfKind(AKind));
}

TTranObject *TInveKindSellForm::GetObjectCatalogue() const
{
    return InveCatalogueOfKind(Global(), FKind);
}

void TInveKindSellForm::CalcFee(bool)
{
    CalcAcctID = vclacctida->IntValue();
    CalcInveCode = ObjeCode(vclobjeida->IntValue());
    CalcPrice = Price();
    CalcShares = Shares();
    CalcFees = EditMoney(vclfee);
    // CalcFees must be read first. A unit price of 2, 100 units and a fee of 5 give 195. CalcPrice
    // keeps the field's price even where UnitPrice is overridden.
    CalcAmount = UnitPrice() * Shares() - CalcFees;
    SetAmountValue(CalcAmount);
}

void TInveKindSellForm::FillCataloguePrice()
{
    const int obje = vclobjeida->IntValue();
    if (obje > 0)
        SetEditMoney(vclprice, CataloguePrice(Global(), FKind, obje));
}

void TInveKindSellForm::Verify(bool &AResult)
{
    TInveSellTransactForm::Verify(AResult);
    if (!AResult)
        return;
    const auto priceSet = [&] {
        return RequireField(Price() > Money(), vclprice, QStringLiteral("请设置价格"), AResult);
    };
    const auto sameCurrency = [&] {
        if (CheckObjeCurrency(*this, vclobjeida, vclacctida->IntValue(), FKind, vclobjeida->IntValue(),
                              FCurrencyMessage))
            return true;
        AResult = false;
        return false;
    };
    // The && stops at the first failure, so the second check does not run after it.
    if (FPriceFirst)
        priceSet() && sameCurrency();
    else
        sameCurrency() && priceSet();
}

void TInveKindSellForm::EvalFromVcl()
{
    TInveSellTransactForm::EvalFromVcl();
    if (FStoresAmount)
        FTempObject->SetAmount(AmountValue());
}
