/*
 * Sets the shared holding adjustment form up for other investments by passing their object kind,
 * currency mismatch message and row captions.
 */
#include "OtherInveAdjustTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TOtherInveAdjustTransactForm::TOtherInveAdjustTransactForm(QWidget *parent)
    : TInveKindAdjustForm(parent, otOtherInve, QStringLiteral("投资账户类型与投资产品单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("投资账户"));
    SetRowCaption(vclamounta, QStringLiteral("数量"));
    SetRowCaption(vclobjeida, QStringLiteral("投资产品"));
}
