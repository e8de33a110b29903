/*
 * Adapts the shared adjustment dialog to wealth products: the cost row is hidden and the typed
 * amount serves as the cost too.
 */
#include "BankAdjustTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

TBankAdjustTransactForm::TBankAdjustTransactForm(QWidget *parent)
    : TInveKindAdjustForm(parent, otBankFinance, QStringLiteral("理财产品账户类型与理财产品币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("理财账户"));
    SetRowCaption(vclamounta, QStringLiteral("金额"));
    SetRowCaption(vclobjeida, QStringLiteral("理财产品"));
    vclamounta->SetDecimalPlaces(2);
    vclamounta->SetDisplayFormat(QStringLiteral(",0.00"));
    SetRowVisible(vclcost, false);
}

void TBankAdjustTransactForm::EvalFromVcl()
{
    TInveKindAdjustForm::EvalFromVcl();
    // The base must have run first, since Quantity is read back from the record it fills.
    FTempObject->SetAmount(FTempObject->Quantity());
}
