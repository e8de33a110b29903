/*
 * Sets the shared income form up for other investments, with its own captions and wording for the
 * choice between booking profit and lowering the cost.
 */
#include "OtherInveInexTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QRadioButton>

TOtherInveInexTransactForm::TOtherInveInexTransactForm(QWidget *parent)
    : TInveKindInexForm(parent, otOtherInve, QStringLiteral("投资账户类型与投资产品币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("投资账户"));
    SetRowCaption(vclamounta, QStringLiteral("收益金额"));
    SetRowCaption(vclobjeida, QStringLiteral("投资产品"));
    rbtbonus->setText(QStringLiteral("收益计提为利润"));
    rbtcost->setText(QStringLiteral("收益摊薄为成本"));
}
