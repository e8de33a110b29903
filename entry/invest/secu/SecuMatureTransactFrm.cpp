/*
 * The securities sell form with another caption for the amount.
 */
#include "SecuMatureTransactFrm.h"

#include "VtCalcEdit.h"

TSecuMatureTransactForm::TSecuMatureTransactForm(QWidget *parent) : TSecuSellTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("总金额"));
}

