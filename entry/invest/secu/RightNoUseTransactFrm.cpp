/*
 * Reuses the securities sell form to give up warrants without any money moving. The money fields
 * are hidden, CalcFee holds fee and amount at zero, and EvalFromVcl clears the second account and
 * its sums.
 */
#include "RightNoUseTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QPushButton>

TRightNoUseTransactForm::TRightNoUseTransactForm(QWidget *parent) : TSecuSellTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("总金额"));
    SetRowCaption(vclobjeida, QStringLiteral("权证代码"));
    SetRowCaption(vclquantity->parentWidget(), QStringLiteral("放弃数量"));
    btnInveLots->setText(QStringLiteral("选择放弃的批次"));
    SetHeldWarrantList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });
    // The fields are hidden but still exist, since CalcFee goes on writing to the fee field.
    for (QWidget *field : {static_cast<QWidget *>(vclacctidb), static_cast<QWidget *>(vclprice),
                           static_cast<QWidget *>(vclfee), static_cast<QWidget *>(vclamounta)})
        SetRowVisible(field, false);
}

// The base version is not called, so no fee schedule is applied whatever the price.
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

// The clearing comes after the base call, which would otherwise have the last word on these
// values.
void TRightNoUseTransactForm::EvalFromVcl()
{
    TSecuSellTransactForm::EvalFromVcl();
    FTempObject->SetAcctIDB(0);
    FTempObject->SetDebitB(Money());
    FTempObject->SetCreditB(Money());
}
