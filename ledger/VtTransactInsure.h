// Insurance policies (accounts of type 24): premiums paid in, money returned,
// surrenders, yields and corrections of the policy's value.
//
// CParam selects how a policy entry posts: 0 (cash-value mode) moves the
// money into or out of the policy account, 1 (expense mode) books it on
// CategoryID; any other value posts only the counter account's line. Each
// entry takes back exactly the notices its posting sent.
#pragma once

#include "VtTransactTransfer.h"

// The policy entries post everything themselves; the system category of the
// type repeats the policy's amounts in cash-value mode.
class TInsureBaseTransact : public TTransferTransact
{
public:
    explicit TInsureBaseTransact(TGlobalObject *global = nullptr);
    // The transfer rules, then: a policy without a cash value needs a
    // category.
    bool FitRules() override;

protected:
    void AddBill() override;
    void DeleteBill() override;
    // The posting writes its own category lines.
    void AddSysCategoryBill() override;

    // The policy (type 24) of a pair of sides: A when it is a policy, else B
    // when that is one, else A.
    bool PolicyOnA(int acctIdA, int acctIdB) const;
    // A policy on side A without a cash value.
    bool PolicyWithoutCashValue() const;
};

class TInsurePayTransact : public TInsureBaseTransact
{
public:
    explicit TInsurePayTransact(TGlobalObject *global = nullptr);
};

class TInsureGatherTransact : public TInsureBaseTransact
{
public:
    explicit TInsureGatherTransact(TGlobalObject *global = nullptr);
};

// A surrender: the policy is closed while the balance after its last record
// is 0 (TTransact::FollowClosedMarks, after every write of the policy).
class TInsureCancelTransact : public TInsureBaseTransact
{
public:
    explicit TInsureCancelTransact(TGlobalObject *global = nullptr);
};

// A yield of a policy; CategoryID starts on the investment-yield category.
class TInsureBonusTransact : public TInsureBaseTransact
{
public:
    explicit TInsureBonusTransact(TGlobalObject *global = nullptr);
    // The policy rules, then for a policy without a cash value: the yield
    // goes into a money account on side B.
    bool FitRules() override;
};

// A correction of the policy's value: the balance adjustment.
class TInsureAdjustTransact : public TAdjustTransact
{
public:
    explicit TInsureAdjustTransact(TGlobalObject *global = nullptr);
};
