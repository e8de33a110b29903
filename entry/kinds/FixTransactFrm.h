// The fixed-deposit dialogs: placing money on a deposit (ttFixDeposit),
// withdrawing it early with its interest (ttFixWithDraw), and maturity or
// roll-over (ttFixExtend), where "续存" keeps the principal on the deposit
// and adds only the interest to it.
#pragma once

#include "CapitalTransactFrm.h"

class QCheckBox;

class TFixDepositTransactForm : public TCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TFixDepositTransactForm(QWidget *parent = nullptr);
};

class TFixWithDrawTransactForm : public TCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TFixWithDrawTransactForm(QWidget *parent = nullptr);

protected:
    void EvalDebitCreditFromVcl() override;
};

class TFixExtendTransactForm : public TCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TFixExtendTransactForm(QWidget *parent = nullptr);

    QCheckBox *vclextended = nullptr;

protected:
    void InitAdd() override;
    void InitUpdate() override;
    void EvalDebitCreditFromVcl() override;

    // The amount := the picked deposit's balance, on adding, on picking
    // another deposit and while no principal is given.
    void PresetMaturityAmount();
    void WorkOutFigures() override;
    void RememberFigureInputs() override;
    // The deposit the amount was last preset for (or opened with).
    int FPresetDeposit = 0;
    // "续存" hides side B and clears it; unticked shows it again.
    void ApplyExtended(bool AExtended);
};
