/*
 * Adds the securities side to the sell dialog: it lists securities, works out the fee and the net
 * amount, and keeps the fee's breakdown with the record. CalcFee either takes the typed fee or
 * asks the account's schedule for one, and both paths end in price x shares less fee. The
 * breakdown travels in WParam, read by LoadFeeDetail and written by EvalFeeDetail.
 */
#include "SecuSellTransactFrm.h"

#include "VtAccount.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

#include <QPushButton>

TSecuSellTransactForm::TSecuSellTransactForm(QWidget *parent) : TInveSellTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("证券账户"));
    SetRowCaption(vclobjeida, QStringLiteral("证券"));
    SetAcctTypeFilter(20);
    FeeDetail.Create(pnlexpand, [this](const QString &caption, QWidget *field) { AddExpandRow(caption, field); });
    FeeDetail.Bind(vclfee, this, [this] { FollowFields(); });
}

TTranObject *TSecuSellTransactForm::GetObjectCatalogue() const
{
    return Global().SecurityList();
}

void TSecuSellTransactForm::CalcFee(bool ARecalc)
{
    CalcAcctID = vclacctida->IntValue();
    CalcInveCode = ObjeCode(vclobjeida->IntValue());
    CalcPrice = Price();
    CalcShares = Shares();
    if (!ARecalc) {
        // The typed fee is the one the total now holds: typing the
        // schedule's figure back recomputes it again.
        CalcFees = EditMoney(vclfee);
        // A sell subtracts the fee: 100 shares at 10 with a fee of 5 bring in 995.
        CalcAmount = CalcPrice * CalcShares - CalcFees;
        SetAmountValue(CalcAmount);
        return;
    }
    // The schedule needs both an account and a security code; until both are there, the fee and
    // the amount on screen stay untouched.
    if (CalcAcctID < Global().Code().SC_AccountLow() || CalcInveCode.isEmpty())
        return;
    TSecuFeeAmount fees;
    TAcctSecurityItem::CalcStockFee(CalcAcctID, CalcInveCode, CalcPrice, CalcShares, fees, &Global());
    FeeDetail.Fill(fees, false);
    // The fee is what its lines add up to as they are shown.
    CalcFees = FeeDetail.Sum();
    SetEditMoney(vclfee, CalcFees);
    CalcAmount = CalcPrice * CalcShares - CalcFees;
    SetAmountValue(CalcAmount);
}

void TSecuSellTransactForm::LoadFeeDetail()
{
    FeeDetail.Load(FTempObject->WParam());
}

void TSecuSellTransactForm::EvalFeeDetail()
{
    // The total goes to the detail first, because Text is taken from whatever the detail holds at
    // that moment.
    FeeDetail.TakeWholeFee(EditMoney(vclfee));
    FTempObject->SetWParam(FeeDetail.Text());
}

void TSecuSellTransactForm::Verify(bool &AResult)
{
    TInveSellTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // A price of zero or less is refused for ttSecuSell only; other transaction types shown in
    // this dialog may go without one.
    if (FTransact->TranType() == ttSecuSell && Price() <= Money()) {
        HintError(vclprice, QStringLiteral("请设置价格"));
        AResult = false;
    }
}
