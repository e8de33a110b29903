/*
 * Sets the shared sell form up for gold through its object kind, mismatch message and captions;
 * the selling logic is inherited.
 */
#include "GoldSellTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TGoldSellTransactForm::TGoldSellTransactForm(QWidget *parent)
    : TInveKindSellForm(parent, otGold, QStringLiteral("黄金账户类型与黄金单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("黄金账户"));
    SetRowCaption(vclobjeida, QStringLiteral("黄金"));
    SetRowCaption(vclamounta, QStringLiteral("=金额合计"));
}
