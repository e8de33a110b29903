// A new issue: the fee is typed, the schedule is not consulted.
#pragma once

#include "SecuBuyTransactFrm.h"

class TSecuNewTransactForm : public TSecuBuyTransactForm
{
    Q_OBJECT

public:
    explicit TSecuNewTransactForm(QWidget *parent = nullptr);

protected:
    void CalcFee(bool ARecalc) override;
};
