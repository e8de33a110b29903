/*
 * Sets the shared sell form up for other investments through captions and the FStoresAmount
 * switch; the selling logic is inherited.
 */
#include "OtherInveSellTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TOtherInveSellTransactForm::TOtherInveSellTransactForm(QWidget *parent)
    : TInveKindSellForm(parent, otOtherInve, QStringLiteral("投资账户类型与投资产品单位币种不匹配！"))
{
    FStoresAmount = true;
    SetRowCaption(vclobjeida, QStringLiteral("投资产品"));
    SetRowCaption(vclfee, QStringLiteral("-税费"));
    SetRowCaption(vclamounta, QStringLiteral("=金额合计"));
}
