// The income (or a charge) of another investment.
#pragma once

#include "InveKindInexFrm.h"

class TOtherInveInexTransactForm : public TInveKindInexForm
{
    Q_OBJECT

public:
    explicit TOtherInveInexTransactForm(QWidget *parent = nullptr);
};
