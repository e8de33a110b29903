// The income dialog of the dialog table (ttIncome): "收入" selected; a
// typed new category name becomes an income category.
#pragma once

#include "DualInexTransactFrm.h"

class TIncomeTransactForm : public TDualInexTransactForm
{
    Q_OBJECT

public:
    explicit TIncomeTransactForm(QWidget *parent = nullptr);
};
