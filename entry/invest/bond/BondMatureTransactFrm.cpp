/*
 * Narrows the shared sell dialog to maturing bonds; FStoresAmount is switched on and three rows
 * are renamed, with the price row left as the base has it.
 */
#include "BondMatureTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TBondMatureTransactForm::TBondMatureTransactForm(QWidget *parent)
    : TInveKindSellForm(parent, otBond, QStringLiteral("债券账户类型与债券单位币种不匹配！"))
{
    FStoresAmount = true;
    SetRowCaption(vclacctida, QStringLiteral("债券账户"));
    SetRowCaption(vclobjeida, QStringLiteral("债券"));
    SetRowCaption(vclamounta, QStringLiteral("金额"));
}
