/*
 * Narrows the shared income dialog to wealth products by passing the object type and the
 * currency-mismatch message, then renaming three rows.
 */
#include "BankBonusTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TBankBonusTransactForm::TBankBonusTransactForm(QWidget *parent)
    : TInveKindInexForm(parent, otBankFinance, QStringLiteral("理财账户类型与理财产品币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("理财账户"));
    SetRowCaption(vclamounta, QStringLiteral("收益金额"));
    SetRowCaption(vclobjeida, QStringLiteral("理财产品"));
}
