/*
 * A securities buy whose CalcFee skips the fee schedule and adds the fee in the field to price
 * times shares.
 */
#include "SecuNewTransactFrm.h"

#include "VtCalcEdit.h"

TSecuNewTransactForm::TSecuNewTransactForm(QWidget *parent) : TSecuBuyTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("总金额"));
}

void TSecuNewTransactForm::CalcFee(bool)
{
    CalcPrice = Price();
    CalcShares = Shares();
    // Until both price and shares are positive the amount is left unchanged.
    if (CalcPrice > Money() && CalcShares > Money())
        AmountFromTypedFee();
}

