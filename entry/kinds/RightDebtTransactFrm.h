// The receivable and debt dialogs (accounts of type 43, 52 and 80): lending
// and borrowing, collecting and repaying with interest, instalments on the
// loan's schedule, bad debts, an expense settled by a debt and advances paid
// for others. Side A is the loan account; the money side is the
// multi-account list of the cash base. The item name (WParam) says what a
// loan or advance is for.
#pragma once

#include "AdjustTransactFrm.h"
#include "InexTransactFrm.h"
#include "MultiCashTransactFrm.h"
#include "VtTransactRightDebt.h"

#include <optional>

// The loan side of the money dialogs: the loan accounts on side A and the
// item-name list.
class TRightDebtCashTransactForm : public TMultiCashTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtCashTransactForm(QWidget *parent = nullptr);

    TVtListComboBox *vcltraninfo = nullptr;

protected:
    void InitVcl() override;
    // Fills the item names of the picked account on the first drop-down.
    virtual void vcltraninfoDropDown();
    // Side A lists receivable, debt and lending accounts only (by type).
    void FilterLoanTypes();
    // Captions of the single money picker, the grid head and the check box.
    void SetCashCaptions(const QString &ACash, const QString &AGridHead, const QString &AMulti = QString());
    void SetRowCaption(QWidget *AField, const QString &ACaption);

    // Whether the item-name list fills itself on its first drop-down.
    bool FFillNames = true;
    // The single money picker's name ("支付账户", "收款账户").
    QString FCashName;
};

// Money lent (ttLend): the loan is debited.
class TRightDebtLendTransactForm : public TRightDebtCashTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtLendTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

protected:
    void InitUpdate() override;
};

// Money borrowed (ttBorrow): the loan is credited.
class TRightDebtBorrowTransactForm : public TRightDebtCashTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtBorrowTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

protected:
    void InitUpdate() override;
};

// Principal collected with its interest (ttGather); the money accounts
// receive principal and interest. With several money accounts the principal
// is what they receive less the interest, and a save whose principal and
// interest are not what they receive is refused. A collection or repayment
// always moves money: a save without a money account is refused at the
// picker.
class TRightDebtGatherTransactForm : public TRightDebtCashTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtGatherTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtCalcEdit *vclfee = nullptr;
    QLabel *lblbxsum = nullptr;

protected:
    void InitUpdate() override;
    // A principal above what is still owed on the loan (after its other
    // records) is asked about before the save: the loan would end past zero.
    bool ConfirmSave() override;
    // The sum label := principal + interest.
    void RefreshSum();
    Money Interest() const;
    // With the grid of money accounts: the principal := their total less
    // the interest (never below 0), unless the principal is entered apart.
    void FollowCashGrid();
    // The total of the grid's amounts; none while no cell holds one.
    std::optional<Money> CashGridTotal() const;

    // Principal paid (the loan debited) instead of collected.
    bool FPaying = false;
    // The principal follows the grid's total (not so for instalments).
    bool FPrincipalFromGrid = true;
};

// Principal repaid with its interest (ttPay).
class TRightDebtPayTransactForm : public TRightDebtGatherTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtPayTransactForm(QWidget *parent = nullptr);
};

// An instalment collected on the loan's schedule (ttPeriodGather): a new one
// starts on the loan's next instalment, worked out from its own date; one
// entered from a plan on the plan's date with that date's figures. The
// figures always follow the date and the loan shown (whichever is changed
// last), until principal or interest is typed by hand: then the user's
// figures stand.
class TRightDebtPeriodGatherTransactForm : public TRightDebtGatherTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtPeriodGatherTransactForm(QWidget *parent = nullptr);

protected:
    void InitAdd() override;
    // The date or the loan changed since the figures were worked out:
    // ReworkInstalment.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;
    // After "保存并继续": the instalment after the one saved.
    void ClearForNextEntry() override;
    // The loan's next instalment (NextLoanInstalment): principal, interest,
    // date and the money amounts.
    void PresetInstalment();
    // The date or the loan changed: the instalment of the date shown on the
    // loan shown (LoanInstalmentOn). A loan picked while the date is still
    // the dialog's own brings its next instalment, date and all.
    void ReworkInstalment();
    // Principal, interest and (AWithDate) the date into the edits; the money
    // amounts follow.
    void ShowInstalment(const TLoanInstalment &AInstalment, bool AWithDate);
    TAcctRightDebtItem *ShownLoan() const;

    // The dialog itself is writing its fields.
    bool FShowing = false;
    // Principal or interest typed by hand.
    bool FFiguresTyped = false;
    // The date typed by hand, or the plan's.
    bool FDateGiven = false;
    // The loan and the date the figures shown were worked out for.
    int FFiguresLoan = 0;
    TDateTime FFiguresDate;
};

// An instalment repaid on the loan's schedule (ttPeriodPay).
class TRightDebtPeriodPayTransactForm : public TRightDebtPeriodGatherTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtPeriodPayTransactForm(QWidget *parent = nullptr);
};

// A loan written off (ttBadDebt): a debt that need not be repaid (increase)
// or a claim that cannot be collected (decrease).
class TRightDebtBadDebtTransactForm : public TAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtBadDebtTransactForm(QWidget *parent = nullptr);

protected:
    void SetOption() override;
};

// An income or expense settled against a loan instead of money
// (ttRightDebtInex).
class TRightDebtInexTransactForm : public TInexTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtInexTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;
};

// Money advanced for someone else (ttPayForRepaid): a lend with a required
// item name, under which it is reimbursed later. CParam holds the settling
// reimbursement and survives an edit.
class TRightDebtPayForRepaidTransactForm : public TRightDebtLendTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtPayForRepaidTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

protected:
    void InitUpdate() override;

    int FCparam = 0;
};
