// Deposit (ttDeposit) and withdrawal (ttWithDraw): transfers between a cash
// register and another money account. On add, the caller's account is put
// on the side that its kind takes: a deposit pays out of cash (side B) into
// the other account (side A), a withdrawal the other way.
#pragma once

#include "TransferBaseTransactFrm.h"

class TDepositTransactForm : public TTransferBaseTransactForm
{
    Q_OBJECT

public:
    explicit TDepositTransactForm(QWidget *parent = nullptr);

protected:
    void InitAdd() override;
    // Puts the caller's account on side A when ACashOnA matches whether it
    // is a cash account, else on side B.
    void PresetSide(bool ACashOnA);
};

class TWithDrawTransactForm : public TDepositTransactForm
{
    Q_OBJECT

public:
    explicit TWithDrawTransactForm(QWidget *parent = nullptr);

protected:
    void InitAdd() override;
};
