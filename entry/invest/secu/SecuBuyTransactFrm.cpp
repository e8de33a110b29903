/*
 * Adapts the buy form to securities and works out the fee and the total. CalcFee either asks the
 * account's fee schedule and spreads the result over the FeeDetail lines, or keeps the typed fee
 * and only adds up the amount. The lines are stored as text in WParam and loaded from there.
 * Verify adds a currency check once the base checks have passed.
 */
#include "SecuBuyTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

TSecuBuyTransactForm::TSecuBuyTransactForm(QWidget *parent) : TInveBuyTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("证券账户"));
    SetRowCaption(vclobjeida, QStringLiteral("买入证券"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    vclobjeida->OnFilterObject = [this](TTranObjectItem *item, bool &allow) { allow = SameCurrencyAsAccount(item); };
    FeeDetail.Create(pnlexpand, [this](const QString &caption, QWidget *field) { AddExpandRow(caption, field); });
    FeeDetail.Bind(vclfee, this, [this] { FollowFields(); });
}

bool TSecuBuyTransactForm::SameCurrencyAsAccount(TTranObjectItem *AItem) const
{
    return SecurityInAccountCurrency(Global(), vclacctida->IntValue(), AItem->CurrName());
}

// A typed fee of 5 on 1000 shares at 10 gives 10005.
void TSecuBuyTransactForm::AmountFromTypedFee()
{
    SetAmountValue(EditMoney(vclfee) + Price() * Shares());
}

void TSecuBuyTransactForm::CalcFee(bool ARecalc)
{
    // The inputs are remembered before the check below, so they are up to date even when nothing
    // is calculated.
    CalcAcctID = vclacctida->IntValue();
    CalcObjeID = vclobjeida->IntValue();
    CalcPrice = Price();
    CalcShares = Shares();
    const TVtCode &code = Global().Code();
    // The security id must lie from SC_SecurityLow up to but not including SC_FIUserLow. If any
    // input is missing or not positive, the fee and amount stay as they are.
    if (CalcAcctID < code.SC_AccountLow() || CalcObjeID < code.SC_SecurityLow() || CalcObjeID >= code.SC_FIUserLow()
        || CalcPrice <= Money() || CalcShares <= Money())
        return;
    if (!ARecalc) {
        AmountFromTypedFee();
        return;
    }
    TSecuFeeAmount fees;
    TAcctSecurityItem::CalcStockFee(CalcAcctID, Global().SecurityList()->GetStandardCodeByID(CalcObjeID), CalcPrice,
                                    CalcShares, fees, &Global());
    FeeDetail.Fill(fees, true);
    // The fee is what its lines add up to as they are shown.
    CalcFees = FeeDetail.Sum();
    SetEditMoney(vclfee, CalcFees);
    SetAmountValue(CalcPrice * CalcShares + CalcFees);
}

void TSecuBuyTransactForm::LoadFeeDetail()
{
    FeeDetail.Load(FTempObject->WParam());
}

void TSecuBuyTransactForm::EvalFeeDetail()
{
    // The detail takes in the fee from the field before its text is made, so that WParam is
    // written from the fee being saved.
    FeeDetail.TakeWholeFee(EditMoney(vclfee));
    FTempObject->SetWParam(FeeDetail.Text());
}

// Unlike the free function of the same name, this check also fails when no account is picked.
bool TSecuBuyTransactForm::CheckSecurityCurrency()
{
    TAcctBasicItem *account = PickedAcct(vclacctida);
    const int objeCurr = Global().SecurityList()->GetCurrIDByID(vclobjeida->IntValue());
    if (!account || objeCurr != account->CurrID()) {
        HintError(vclobjeida, QStringLiteral("股票账户类型与股票类型不匹配！"));
        return false;
    }
    return true;
}

void TSecuBuyTransactForm::Verify(bool &AResult)
{
    TInveBuyTransactForm::Verify(AResult);
    if (AResult && !CheckSecurityCurrency())
        AResult = false;
}
