// What the alert checks ask of the goal and budget lists. Those lists derive
// from these bases and register their factories with the global object
// (TGlobalList::GoalList, TGlobalList::BudgetList); with none registered the
// goal and budget checks raise nothing.
#pragma once

#include "VtClasses.h"
#include "VtMoney.h"

class TGoalItemBase : public TVtCollectionItem
{
public:
    // The goal's current balance in its currency.
    virtual Money GetBalance() = 0;
    // Whether the user ended the goal: an ended goal reminds of nothing.
    virtual bool Ended() const { return false; }
};

class TBudgetItemBase : public TVtCollectionItem
{
public:
    virtual int BudgetYear() const = 0;
    // The actual and the budgeted net total of a month (1..12).
    virtual Money GetActualMonthSum(int month) = 0;
    virtual Money GetBudgetMonthSum(int month) = 0;
};

class TGoalListBase : public TVtCollection
{
};

class TBudgetListBase : public TVtCollection
{
public:
    // The budget of that year, or none.
    TBudgetItemBase *BudgetOfYear(int year) const
    {
        for (int i = 0; i < Count(); ++i)
            if (auto *item = dynamic_cast<TBudgetItemBase *>(Items(i)); item && item->BudgetYear() == year)
                return item;
        return nullptr;
    }
    // The budget of the current year, or none.
    TBudgetItemBase *ThisYearBudget() const { return BudgetOfYear(TDateTime::Today().Year()); }
};
