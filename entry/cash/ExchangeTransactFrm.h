// Currency exchange between two accounts of different currencies
// (ttExchange): the account on side A receives its amount, the account on
// side B ("换出帐户") pays its own.
#pragma once

#include "TransactFrm.h"

class TExchangeTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TExchangeTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtAcctCombo *vclacctidb = nullptr;
    TVtCalcEdit *vclamountb = nullptr;

protected:
    void InitVcl() override;
    void InitUpdate() override;
};
