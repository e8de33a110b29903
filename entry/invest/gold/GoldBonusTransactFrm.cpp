/*
 * Sets the shared income form up for gold, with its own captions and wording for the choice
 * between booking profit and lowering the cost.
 */
#include "GoldBonusTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QRadioButton>

TGoldBonusTransactForm::TGoldBonusTransactForm(QWidget *parent)
    : TInveKindInexForm(parent, otGold, QStringLiteral("黄金账户类型与黄金单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("黄金账户"));
    SetRowCaption(vclamounta, QStringLiteral("金额"));
    SetRowCaption(vclobjeida, QStringLiteral("黄金"));
    rbtbonus->setText(QStringLiteral("收益计提为利润"));
    rbtcost->setText(QStringLiteral("收益摊薄为成本"));
}
