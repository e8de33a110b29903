/*
 * Narrows the shared adjustment dialog to bonds, passing their object type and mismatch message;
 * the amount row counts bonds.
 */
#include "BondAdjustTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TBondAdjustTransactForm::TBondAdjustTransactForm(QWidget *parent)
    : TInveKindAdjustForm(parent, otBond, QStringLiteral("债券账户类型与债券单位币种不匹配！"))
{
    SetRowCaption(vclamounta, QStringLiteral("持有张数"));
    SetRowCaption(vclobjeida, QStringLiteral("债券"));
}
