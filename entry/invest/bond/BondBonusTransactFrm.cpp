/*
 * Narrows the shared income dialog to bonds. Besides three row captions it rewords the two booking
 * choices, so that they speak of interest; the choice itself is handled in the base.
 */
#include "BondBonusTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QRadioButton>

TBondBonusTransactForm::TBondBonusTransactForm(QWidget *parent)
    : TInveKindInexForm(parent, otBond, QStringLiteral("债券账户类型与债券单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("债券账户"));
    SetRowCaption(vclamounta, QStringLiteral("总金额"));
    SetRowCaption(vclobjeida, QStringLiteral("债券"));
    rbtbonus->setText(QStringLiteral("利息计提为利润"));
    rbtcost->setText(QStringLiteral("利息摊薄为成本"));
}
