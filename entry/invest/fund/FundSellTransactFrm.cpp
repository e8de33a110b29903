/*
 * Turns the shared sell form into a fund redemption by adding a fee rate row. Picking a fund
 * copies its price and rate from ObjeOpenFund into the fields, CalcFee turns the rate into the
 * fee, and the base form carries on from there. The rate is read from and written back to
 * FTempObject together with the fee.
 */
#include "FundSellTransactFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TFundSellTransactForm::TFundSellTransactForm(QWidget *parent)
    : TInveKindSellForm(parent, otOpenFund, QStringLiteral("基金账户类型与基金类型不匹配！"))
{
    FPriceFirst = true;
    SetRowCaption(vclacctida, QStringLiteral("基金账户"));
    SetRowCaption(vclamounta, QStringLiteral("赎回金额"));
    SetRowCaption(vclobjeida, QStringLiteral("基金"));
    SetRowCaption(vclprice, QStringLiteral("净值"));
    SetRowCaption(vclquantity->parentWidget(), QStringLiteral("份额"));
    SetRowCaption(vclfee, QStringLiteral("赎回费用"));
    vclfeerate = NewPriceEdit("vclfeerate");
    AddMainRow(QStringLiteral("赎回费率%"), vclfeerate, MainRowOf(vclfee));
    SpTBXLabel1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclfeerate));
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));
}

void TFundSellTransactForm::InitVcl()
{
    TInveKindSellForm::InitVcl();
    vclfeerate->Clear();
}

// With no fund picked, or none found under that id, the price and rate already in the fields stay
// as they are.
void TFundSellTransactForm::GetFeeRateAndPrice()
{
    const int fund = vclobjeida->IntValue();
    if (fund <= 0)
        return;
    auto q = Global().OpenSql(QStringLiteral("SELECT Price,ShRate FROM ObjeOpenFund WHERE ObjeID=:ObjeID"),
                              QVariantList{fund});
    q->First();
    if (!q->Eof()) {
        SetEditMoney(vclprice, NullToCurr(q->Fields(0).Value()));
        SetEditMoney(vclfeerate, NullToCurr(q->Fields(1).Value()));
    }
    Global().CloseSql(q);
}

QList<Money> TFundSellTransactForm::PricingExtras() const
{
    return {EditMoney(vclfeerate)};
}

// The rate is a percentage: 1000 shares at 1.5 with rate 0.5 give a fee of 7.5. A zero rate leaves
// the fee field alone, so a typed fee survives. The base runs last because it has to work with the
// new fee.
void TFundSellTransactForm::CalcFee(bool ARecalc)
{
    const Money rate = EditMoney(vclfeerate);
    if (!rate.IsZero())
        SetEditMoney(vclfee, Price() * Shares() * rate / Money(100));
    TInveKindSellForm::CalcFee(ARecalc);
}

void TFundSellTransactForm::LoadFeeDetail()
{
    LoadFundFeeRate(*FTempObject, vclfee, vclfeerate);
}

void TFundSellTransactForm::EvalFeeDetail()
{
    EvalFundFeeRate(*FTempObject, vclfee, vclfeerate);
}
