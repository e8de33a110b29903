/*
 * Entry dialogs for selling securities, for their maturity and for waiving warrants. The
 * constructors adapt the inherited rows, and CalcFee turns account, security, price and quantity
 * into the fee and amount on screen. The fee breakdown is kept in the transaction's WParam, which
 * LoadFeeDetail reads and EvalFeeDetail writes. The waiver reuses the sell but holds its fee and
 * amount at zero.
 */
#include "SecuSellTransactFrm.h"

#include "InveHeldList.h"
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
    SetRowCaption(vclacctida, QStringLiteral("证券帐户"));
    SetRowCaption(vclobjeida, QStringLiteral("证　券"));
    SetAcctTypeFilter(20);
    FeeDetail.Create(pnlexpand, [this](const QString &caption, QWidget *field) { AddExpandRow(caption, field); });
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
    // Without a recalculation the fee in the editor stands and only the amount follows: price 10,
    // quantity 100 and fee 5 give 995.
    if (!ARecalc) {
        SetAmountValue(CalcPrice * CalcShares - EditMoney(vclfee));
        return;
    }
    // With no account or security chosen there is nothing to look a fee up for, so the fee and
    // amount on screen stay as they are.
    if (CalcAcctID < Global().Code().SC_AccountLow() || CalcInveCode.isEmpty())
        return;
    TSecuFeeAmount fees;
    TAcctSecurityItem::CalcStockFee(CalcAcctID, CalcInveCode, CalcPrice, CalcShares, fees, &Global());
    SetEditMoney(vclfee, fees.SellFee);
    CalcFees = fees.SellFee;
    FeeDetail.Fill(fees, false);
    CalcAmount = CalcPrice * CalcShares - fees.SellFee;
    SetAmountValue(CalcAmount);
}

void TSecuSellTransactForm::LoadFeeDetail()
{
    FeeDetail.Load(FTempObject->WParam());
}

void TSecuSellTransactForm::EvalFeeDetail()
{
    FTempObject->SetWParam(FeeDetail.Text());
}

void TSecuSellTransactForm::Verify(bool &AResult)
{
    TInveSellTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // Only the plain sell demands a price above zero; a transaction of another type passes with
    // price 0.
    if (FTransact->TranType() == ttSecuSell && Price() <= Money()) {
        HintError(vclprice, QStringLiteral("请设置价格"));
        AResult = false;
    }
}

// ---------------------------------------------------------------- maturity

TSecuMatureTransactForm::TSecuMatureTransactForm(QWidget *parent) : TSecuSellTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("总 金 额"));
}

// ---------------------------------------------------------------- waived warrants

TRightNoUseTransactForm::TRightNoUseTransactForm(QWidget *parent) : TSecuSellTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("总 金 额"));
    SetRowCaption(vclobjeida, QStringLiteral("权证代码"));
    SetRowCaption(vclquantity->parentWidget(), QStringLiteral("放弃数量"));
    btnInveLots->setText(QStringLiteral("选择放弃的批次"));
    // The callback reads the account and the edit state when the list asks for them, not once at
    // construction.
    SetHeldWarrantList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });
    for (QWidget *field : {static_cast<QWidget *>(vclacctidb), static_cast<QWidget *>(vclprice),
                           static_cast<QWidget *>(vclfee), static_cast<QWidget *>(vclamounta)})
        SetRowVisible(field, false);
}

// The recalculation flag is ignored: whatever the price and quantity, fee and amount are zero and
// the breakdown is emptied.
void TRightNoUseTransactForm::CalcFee(bool)
{
    CalcAcctID = vclacctida->IntValue();
    CalcInveCode = ObjeCode(vclobjeida->IntValue());
    CalcPrice = Price();
    CalcShares = Shares();
    SetEditMoney(vclfee, Money());
    FeeDetail.Clear();
    SetAmountValue(Money());
}

void TRightNoUseTransactForm::EvalFromVcl()
{
    TSecuSellTransactForm::EvalFromVcl();
    // Set after the inherited evaluation so that these values are the ones left in the record: no
    // second account and nothing on side B.
    FTempObject->SetAcctIDB(0);
    FTempObject->SetDebitB(Money());
    FTempObject->SetCreditB(Money());
}
