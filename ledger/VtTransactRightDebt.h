// Loans (receivable and debt accounts): lending and borrowing, repayments
// with their interest, instalments that follow the loan's schedule, bad
// debts, expenses settled against a debt, advances paid for others and their
// reimbursement.
//
// Side A is the loan account. The creating types are multi-account masters:
// their money accounts stand in AcctList/AmountList (a modify writes them
// anew under a new TranID); with an empty AcctList side B is the money side.
#pragma once

#include "VtTransactTransfer.h"

class TRightDebtLendTransact : public TTransferTransact
{
public:
    explicit TRightDebtLendTransact(TGlobalObject *global = nullptr);
};

class TRightDebtBorrowTransact : public TTransferTransact
{
public:
    explicit TRightDebtBorrowTransact(TGlobalObject *global = nullptr);
};

// The instalment of a loan repaid on its schedule (PayMode 1 equal
// instalments, 2 equal principal; any other mode owes nothing), to the cent
// (TCalcInterest::CalcLoanInstalment). An instalment is worked out from its
// date alone: what was owed by the records dated before it, over the months
// left after the instalments dated before it, at the rate in force on it
// (RateAtDate, as the repayment schedule reads it). So a record entered
// late, or a rate change entered early, gives the instalment the book in
// date order gives, and the last one leaves the loan at exactly 0.
struct TLoanInstalment
{
    TDateTime Date;
    Money Principal;
    Money Interest;
};
// +1 for a loan lent, -1 for one borrowed (by the money lent or borrowed,
// else by its first line), 0 while it has no line.
int LoanSide(TGlobalObject &global, const TAcctRightDebtItem &loan);
// What the loan is still owed (lent) or still owes (borrowed) out of a
// balance, never below 0: a balance past zero is money the other party owes
// back, on which a schedule charges nothing. The loan's side comes from the
// money lent or borrowed (its first line when it has none of those); a loan
// with no line yet owes the balance whatever its sign.
Money LoanOwed(TGlobalObject &global, const TAcctRightDebtItem &loan, Money balance);
// Whether the loan was lent or borrowed and nothing is owed on it any more
// after its last record.
bool LoanPaidOff(TGlobalObject &global, TAcctRightDebtItem &loan);
// The instalment due on that date.
TLoanInstalment LoanInstalmentOn(TGlobalObject &global, TAcctRightDebtItem &loan, const TDateTime &date);
// The loan's next instalment: on the first due date (the first pay date
// advanced by whole pay periods) that no instalment answers, with that
// date's figures. Due date k is answered when at least k + 1 instalments
// are dated before due date k + 1, so an instalment paid a few days early
// or late answers its own date, and after one is deleted its date is
// offered again.
TLoanInstalment NextLoanInstalment(TGlobalObject &global, TAcctRightDebtItem &loan);

// Loan instalments stored with their money leg against their type (a
// repayment paying into its money account, a collection paying out of it,
// as an earlier version's plans entered them): each is turned round and the
// balances of its money accounts worked out again. Answers what was put
// right for the user, one line a record; empty when nothing was. Run at a
// book's opening (VtRegisterBookRecordUpgrade).
QString VtMendReversedInstalments(TGlobalObject &global);

// A repayment, gathered or paid: the transfer with a system line of the
// principal moved on the loan and an interest line of Fee, written even at 0.
class TRightDebtRepayTransact : public TTransferTransact
{
public:
    // Whether the system line counts as gain or loss (instalments only).
    bool CapitalAsGainLosss() const { return FCapitalAsGainLosss; }
    void SetCapitalAsGainLosss(bool value) { FCapitalAsGainLosss = value; }

protected:
    TRightDebtRepayTransact(TGlobalObject *global, bool gathering);
    void AddBill() override;
    void AddSysCategoryBill() override;
    // The money moves principal and interest together.
    std::optional<Money> MoneyListAmount() const override;
    // Fills an instalment left empty with the loan's next instalment
    // (NextLoanInstalment): principal, interest (Fee), date and the money
    // amounts. One entered from a plan (PlanID) keeps the plan's date and
    // takes that date's instalment (LoanInstalmentOn).
    void FillNextInstalment();
    // An instalment: added with neither principal nor interest, it takes
    // them from the schedule (DoBeforeAdd runs FillNextInstalment).
    bool FFillsInstalment = false;

private:
    bool FGathering;
    bool FCapitalAsGainLosss = false;
};

class TRightDebtGatherTransact : public TRightDebtRepayTransact
{
public:
    explicit TRightDebtGatherTransact(TGlobalObject *global = nullptr);
};

class TRightDebtPayTransact : public TRightDebtRepayTransact
{
public:
    explicit TRightDebtPayTransact(TGlobalObject *global = nullptr);
};

class TRightDebtPeriodGatherTransact : public TRightDebtGatherTransact
{
public:
    explicit TRightDebtPeriodGatherTransact(TGlobalObject *global = nullptr);

protected:
    void DoBeforeAdd() override;
};

class TRightDebtPeriodPayTransact : public TRightDebtPayTransact
{
public:
    explicit TRightDebtPeriodPayTransact(TGlobalObject *global = nullptr);

protected:
    void DoBeforeAdd() override;
};

// A loan written off: the loan line against debt relief (a debited loan) or
// bad-debt loss (a credited one).
class TRightDebtBadDebtTransact : public TAdjustTransact
{
public:
    explicit TRightDebtBadDebtTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
    void DeleteBill() override;
};

// An income or expense settled against a loan instead of money.
class TRightDebtInexTransact : public TInexTransact
{
public:
    explicit TRightDebtInexTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
    void DeleteBill() override;
};

// Money advanced for someone else; open while CParam is 0, and settled by a
// reimbursement whose TranID the settling dialog writes into CParam.
class TRightDebtPayForRepaidTransact : public TTransferTransact
{
public:
    explicit TRightDebtPayForRepaidTransact(TGlobalObject *global = nullptr);
};

// The reimbursement of advances: CreditA is the sum advanced, Amount the
// money received; the difference goes to CategoryID. Removing it opens its
// advances again.
class TRightDebtReimburseTransact : public TTransferTransact
{
public:
    explicit TRightDebtReimburseTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
    void DeleteRecord() override;
    std::optional<Money> MoneyListAmount() const override;
};
