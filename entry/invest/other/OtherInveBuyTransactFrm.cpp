/*
 * Sets the shared buy form up for other investments through the object kind, mismatch message and
 * captions; the buying logic is inherited.
 */
#include "OtherInveBuyTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TOtherInveBuyTransactForm::TOtherInveBuyTransactForm(QWidget *parent)
    : TInveKindBuyForm(parent, otOtherInve, QStringLiteral("投资账户类型与投资产品单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("投资账户"));
    SetRowCaption(vclobjeida, QStringLiteral("投资产品"));
    SetRowCaption(vclamounta, QStringLiteral("=金额合计"));
}
