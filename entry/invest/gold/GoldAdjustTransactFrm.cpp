/*
 * Sets the shared holding adjustment form up for gold by passing its object kind, currency
 * mismatch message and row captions.
 */
#include "GoldAdjustTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TGoldAdjustTransactForm::TGoldAdjustTransactForm(QWidget *parent)
    : TInveKindAdjustForm(parent, otGold, QStringLiteral("黄金账户类型与黄金单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("黄金账户"));
    SetRowCaption(vclamounta, QStringLiteral("数量"));
    SetRowCaption(vclobjeida, QStringLiteral("黄金"));
}
