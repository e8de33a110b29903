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
    // After the base's own triggers (connected first).
    connect(vclprice, &QLineEdit::editingFinished, this, [this] { CalcFee(true); });
    connect(vclquantity, &QLineEdit::editingFinished, this, [this] { CalcFee(true); });
    connect(vclfee, &QLineEdit::editingFinished, this, [this] { CalcFee(false); });
    connect(vclobjeida, &TVtListCombo::Select, this, [this](int) { GetPrice(); });
}

void TInveKindBuyForm::CalcFee(bool)
{
    CalcAcctID = vclacctida->IntValue();
    CalcObjeID = vclobjeida->IntValue();
    CalcPrice = Price();
    CalcShares = Shares();
    SetAmountValue(UnitPrice() * Shares() + EditMoney(vclfee));
}

void TInveKindBuyForm::FillCataloguePrice()
{
    const int obje = vclobjeida->IntValue();
    if (obje <= 0)
        return;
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
