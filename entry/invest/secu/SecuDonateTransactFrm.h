// Bonus shares: securities added to a holding at no cost, with no cash side;
// the quantity is typed into the amount field.
#pragma once

#include "TransactFrm.h"

class TVtSecurityCombo;

class TSecuDonateTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TSecuDonateTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtSecurityCombo *vclobjeida = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
};
