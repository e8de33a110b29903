// The insurance dialogs (policies, accounts of type 24). A policy either has
// a cash value or not: with one, the change of the cash value is booked on
// the policy and the money in Amount; without, the money is booked on a
// category (CParam 1). Premiums, refunds and surrenders, yields (which stay
// in a policy with a cash value when no money account is given), and the
// correction of a policy's value.
#pragma once

#include "AdjustTransactFrm.h"
#include "CapitalToUnTransactFrm.h"

class TAcctInsureItem;
class TVtInexCategoryCombo;

class TInsureBaseTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    explicit TInsureBaseTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtInexCategoryCombo *vclcategoryid = nullptr;
    TVtCalcEdit *vclcashvalue = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;

    // The cash value or the category, by the picked policy.
    virtual void SwitchControls();
    void ShowCashValue(bool ACashValue);
    // The picked policy, and whether it has a cash value.
    TAcctInsureItem *PickedPolicy() const;
    bool PolicyHasCashValue() const;

    // The cash value follows the amount until one is typed by hand.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;

    // The system category the category picker starts on.
    int FSysCategoryCode = 0;

private:
    // The amount the cash value last followed (or the record opened with).
    Money FCashValueFrom;
};

// A premium paid in (ttInsurePay).
class TInsurePayTransactForm : public TInsureBaseTransactForm
{
    Q_OBJECT

public:
    explicit TInsurePayTransactForm(QWidget *parent = nullptr);
};

// Money returned by the policy (ttInsureGather).
class TInsureGatherTransactForm : public TInsurePayTransactForm
{
    Q_OBJECT

public:
    explicit TInsureGatherTransactForm(QWidget *parent = nullptr);
};

// A surrender (ttInsureCancel).
class TInsureCancelTransactForm : public TInsureGatherTransactForm
{
    Q_OBJECT

public:
    explicit TInsureCancelTransactForm(QWidget *parent = nullptr);
};

// A yield of the policy (ttInsureBonus): always against a category.
class TInsureBonusTransactForm : public TInsureBaseTransactForm
{
    Q_OBJECT

public:
    explicit TInsureBonusTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

protected:
    void SwitchControls() override;
};

// A correction of the policy's value (ttInsureAdjust): the balance
// adjustment with Amount kept.
class TInsureAdjustTransactForm : public TAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TInsureAdjustTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

protected:
    void InitAdd() override;
    void InitUpdate() override;
};
