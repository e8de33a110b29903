// Money movements and corrections: transfers between two accounts (deposits,
// withdrawals, card repayments and cash advances, the fixed-deposit
// movements), currency exchange, foreign-exchange trades inside one
// multi-currency account, balance checks and balance adjustments.
//
// Every account line these classes write sends its balance notice (asAdd)
// and is taken back with the same amounts (asDelete) when the transaction is
// deleted or rewritten; a rewrite takes back the stored state (OldTranRecord).
// Every category line raises its alert request. A system-category code the
// book does not hold writes no line.
#pragma once

#include "VtTransact.h"

// ---------------------------------------------------------------------------
// Transfers

// Money from one account to another: side A and side B each get a line when
// they are accounts. The loan, insurance and valuables classes build on its
// rules, posting and reversal.
class TTransferTransact : public TTransact
{
public:
    explicit TTransferTransact(TGlobalObject *global = nullptr);
    // The base rules, then: not the same account in the same currency, and
    // the two sides move in opposite directions.
    bool FitRules() override;

protected:
    // The base posting (system category, extra accounts), then the two sides.
    void AddBill() override;
    // Removes the lines, then takes back the sides' notices.
    void DeleteBill() override;

    // The two side lines with their notices (CashFlow when both sides are
    // accounts).
    void AddTransferBill();
    // The notices that take back the side lines: both sides of a single
    // record; side B of a multi-account record (the base takes back every
    // row's side A).
    void ReverseTransferBill();
    // The state whose lines are being taken back: the stored one while
    // modifying, the object's own while deleting.
    TTransactRec ReversalState() const;
    // The fee or interest line of a system code on the money side (B when it
    // is an account, else A; only a cash-kind account): a debit of Fee when
    // expense, else a credit; with its alert. Nothing for a Fee of 0.
    void AddFeeBill(int sysCode, bool expense);
    // The account-type code of an account; 0 for anything else.
    int AccountType(int acctId) const;
};

class TDepositTransact : public TTransferTransact
{
public:
    explicit TDepositTransact(TGlobalObject *global = nullptr);
};

class TWithDrawTransact : public TTransferTransact
{
public:
    explicit TWithDrawTransact(TGlobalObject *global = nullptr);
};

// A credit-card repayment; its Fee is an expense on the repayment-fee category.
class TCardPayTransact : public TTransferTransact
{
public:
    explicit TCardPayTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
};

// A cash advance from a credit card; its Fee is an expense on the fee category.
class TCardCashTransact : public TTransferTransact
{
public:
    explicit TCardCashTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
};

// Money placed on a fixed deposit.
class TFixDepositTransact : public TTransferTransact
{
public:
    explicit TFixDepositTransact(TGlobalObject *global = nullptr);
};

// A fixed deposit withdrawn before maturity; its Fee is the interest earned.
class TFixWithDrawTransact : public TTransferTransact
{
public:
    explicit TFixWithDrawTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
};

// Maturity of a fixed deposit (CParam 0): the transfer and the interest (Fee)
// on the deposit; the deposit is closed while the balance after its last
// record is 0 (TTransact::FollowClosedMarks). Roll-over (CParam 1): only the
// interest, added to each fixed-deposit side, which is opened.
class TFixExtendTransact : public TTransferTransact
{
public:
    explicit TFixExtendTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
    void DeleteBill() override;

private:
    void AddRollOverBill();
    void AddMaturityBill();
};

// ---------------------------------------------------------------------------
// Currency exchange: money of one currency out of account A, money of another
// currency into account B; posted and taken back like a transfer.

class TExchangeTransact : public TTransferTransact
{
public:
    explicit TExchangeTransact(TGlobalObject *global = nullptr);
    // The base rules, then: side B is another account, in another currency.
    bool FitRules() override;
};

// ---------------------------------------------------------------------------
// Foreign-exchange trade: both legs on account A, the leg in CurrIDA with
// DebitA/CreditA and the leg in CurrIDB with DebitB/CreditB; the record's
// objects are the two currencies.

class TForeignTransact : public TTransact
{
public:
    explicit TForeignTransact(TGlobalObject *global = nullptr);
    bool FitRules() override;

protected:
    void AddRecord() override;
    void UpdateRecord() override;
    void AddBill() override;
    void DeleteBill() override;
};

// ---------------------------------------------------------------------------
// Corrections

// The difference found when an account is reconciled: DebitA raises the
// account, CreditA lowers it, against the chosen category or the balance-check
// gain or loss category.
class TBalanceTransact : public TTransact
{
public:
    explicit TBalanceTransact(TGlobalObject *global = nullptr);
    // The base rules, then: a chosen category has the type the amount needs.
    bool FitRules() override;

protected:
    void AddBill() override;
    void DeleteBill() override;
};

// Sets an account to a new balance: DebitA raises it, CreditA lowers it;
// Amount is the cost that the valuables reports read from the account line.
// Without a chosen category it posts to the adjustment categories (those of
// receivables and debts for account types 43, 52 and 80). The insurance,
// valuables and bad-debt adjustments build on it.
class TAdjustTransact : public TTransact
{
public:
    explicit TAdjustTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
    void DeleteBill() override;
};
