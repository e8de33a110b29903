// The expense dialog of the dialog table (ttExpense): "支出" selected, the
// category picker lists expense categories; a typed new category name
// becomes an expense category.
#pragma once

#include "DualInexTransactFrm.h"

class TExpenseTransactForm : public TDualInexTransactForm
{
    Q_OBJECT

public:
    explicit TExpenseTransactForm(QWidget *parent = nullptr);
};
