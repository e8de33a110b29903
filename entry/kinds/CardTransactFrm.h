// The credit-card money dialogs: a repayment into the card with its interest
// (ttCardPay) and a cash advance out of it with its fee (ttCardCash).
#pragma once

#include "CapitalTransactFrm.h"

class TCardPayTransactForm : public TCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TCardPayTransactForm(QWidget *parent = nullptr);

protected:
    void EvalDebitCreditFromVcl() override;
};

class TCardCashTransactForm : public TCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TCardCashTransactForm(QWidget *parent = nullptr);

protected:
    void SetCreditToVcl() override;
    void EvalDebitCreditFromVcl() override;
};
