/*
 * Turns the base's income default into expense; the filters are set here because setChecked emits
 * no clicked.
 */
#include "ExpenseTransactFrm.h"

#include "VtOjectCombo.h"

#include <QRadioButton>

TExpenseTransactForm::TExpenseTransactForm(QWidget *parent) : TDualInexTransactForm(parent)
{
    rbnexpense->setChecked(true);
    vclcategoryid->SetShowExpense(true);
    vclcategoryid->SetShowIncome(false);
    ShowNewPlan = true;
    AllowNewCategory(1);
}
