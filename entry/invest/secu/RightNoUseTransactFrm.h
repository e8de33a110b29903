// Waived warrants: given up with no cash side; nothing is paid.
#pragma once

#include "SecuSellTransactFrm.h"

class TRightNoUseTransactForm : public TSecuSellTransactForm
{
    Q_OBJECT

public:
    explicit TRightNoUseTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

protected:
    void CalcFee(bool ARecalc) override;
};
