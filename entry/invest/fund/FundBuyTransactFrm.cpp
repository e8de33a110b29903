/*
 * Records a fund purchase starting from the money paid. Picking a fund brings in its catalogue
 * price and rate, CalcFee turns paid amount, price and rate into shares and fee, and the fee
 * detail methods load and store the fee with its rate.
 */
#include "FundBuyTransactFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TFundBuyTransactForm::TFundBuyTransactForm(QWidget *parent)
    : TInveKindBuyForm(parent, otOpenFund, QStringLiteral("基金账户类型与基金类型不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("基金账户"));
    SetRowCaption(vclamounta, QStringLiteral("申购金额"));
    SetRowCaption(vclobjeida, QStringLiteral("买入基金"));
    SetRowCaption(vclprice, QStringLiteral("单位净值"));
    SetRowCaption(vclquantity, QStringLiteral("申购份额"));
    SetRowCaption(vclfee, QStringLiteral("申购费用"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    vclfeerate = NewPriceEdit("vclfeerate");
    AddMainRow(QStringLiteral("申购费率%"), vclfeerate, MainRowOf(vclfee));
    SpTBXLabel1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclfeerate));
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));
}

QList<Money> TFundBuyTransactForm::PricingExtras() const
{
    return {AmountValue(), EditMoney(vclfeerate)};
}

void TFundBuyTransactForm::InitVcl()
{
    TInveKindBuyForm::InitVcl();
    vclfeerate->Clear();
}

void TFundBuyTransactForm::CalcFee(bool)
{
    // Cleared first, so that a zero price leaves no stale share count, and the division below is
    // never reached with it.
    SetEditMoney(vclquantity, Money());
    const Money price = Price();
    if (price.IsZero())
        return;
    const Money paid = AmountValue();
    const Money rate = EditMoney(vclfeerate);
    const Money hundred(100);
    Money shares;
    if (!rate.IsZero()) {
        // The fee is charged on the net purchase: paid = net + net x rate.
        shares = (paid - paid * rate / hundred / (rate / hundred + Money(1))) / price;
        // Uses the shares before rounding, so the fee does not pick up their rounding error. It
        // replaces a fee typed earlier.
        SetEditMoney(vclfee, RoundToCents(price * shares * rate / hundred));
    } else {
        // Without a rate the typed fee is simply deducted: (1015 - 15) / 2 = 500 shares.
        shares = (paid - EditMoney(vclfee)) / price;
    }
    SetEditMoney(vclquantity, RoundToCents(shares));
}

void TFundBuyTransactForm::GetFeeRateAndPrice()
{
    const int fund = vclobjeida->IntValue();
    if (fund <= 0)
        return;
    auto q = Global().OpenSql(QStringLiteral("SELECT Price,SgRate FROM ObjeOpenFund WHERE ObjeID=:ObjeID"),
                              QVariantList{fund});
    q->First();
    if (!q->Eof()) {
        const Money price = NullToCurr(q->Fields(0).Value());
        const Money rate = NullToCurr(q->Fields(1).Value());
        // A zero in the catalogue counts as not known and leaves the field as it is.
        if (!price.IsZero())
            SetEditMoney(vclprice, price);
        if (!rate.IsZero())
            SetEditMoney(vclfeerate, rate);
    }
    Global().CloseSql(q);
}

void TFundBuyTransactForm::LoadFeeDetail()
{
    LoadFundFeeRate(*FTempObject, vclfee, vclfeerate);
}

void TFundBuyTransactForm::EvalFeeDetail()
{
    EvalFundFeeRate(*FTempObject, vclfee, vclfeerate);
}
