// Valuables (accounts of type 44): buying, selling, topping up, revaluing, and
// the income or expense an item brings (rent, upkeep). Side A is the
// valuables account; buying, selling and topping up are multi-account
// masters whose money accounts stand in AcctList/AmountList.
#pragma once

#include "VtTransactTransfer.h"

class TValuableBuyTransact : public TTransferTransact
{
public:
    explicit TValuableBuyTransact(TGlobalObject *global = nullptr);
};

class TValuableSellTransact : public TTransferTransact
{
public:
    explicit TValuableSellTransact(TGlobalObject *global = nullptr);
};

class TValuableAddTransact : public TTransferTransact
{
public:
    explicit TValuableAddTransact(TGlobalObject *global = nullptr);
};

class TValuableAdjustTransact : public TAdjustTransact
{
public:
    explicit TValuableAdjustTransact(TGlobalObject *global = nullptr);
};

// Income or expense of an item (ObjeIDA) received into or paid from the money
// account on side B; the valuables account gets no line.
class TValuableInexTransact : public TTransact
{
public:
    explicit TValuableInexTransact(TGlobalObject *global = nullptr);
    // The base rules, then: a money account on side B, a category, and the
    // money moving the way the category needs.
    bool FitRules() override;

protected:
    void AddBill() override;
    void DeleteBill() override;
};
