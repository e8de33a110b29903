/*
 * Keeps the base's income default and switches on the plan offer.
 */
#include "IncomeTransactFrm.h"

#include <QLabel>

TIncomeTransactForm::TIncomeTransactForm(QWidget *parent) : TDualInexTransactForm(parent)
{
    lblaction->setText(QStringLiteral("收入"));
    ShowNewPlan = true;
    AllowNewCategory(0);
}
