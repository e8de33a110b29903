// Shared pieces of the budget screen tests: the budget list, a budget stored
// as the model stores it, and ledger lines posted through the transaction
// classes.
#pragma once

#include "VtPlanScreenKit.h"

#include "VtPlanBudget.h"

namespace budgetscreen {

using namespace planscreen;

constexpr int kFood = 240001001;     // 食品酒水, top-level expense
constexpr int kHome = 240001009;     // 居家物业, top-level expense
constexpr int kProperty = 240001013; // 物业管理, under 居家物业
constexpr int kJob = 200001001;      // 职业收入, top-level income

inline TBudget *Budgets(TGlobalObject *global)
{
    return static_cast<TBudget *>(global->List(TGlobalList::BudgetList));
}

// A budget of the year, in the list and stored, with its page view.
inline TBudgetItem *NewBudget(TGlobalObject *global, int year = 2024, int way = 0)
{
    auto *budget = Budgets(global)->Add<TBudgetItem>();
    budget->SetName(QStringLiteral("%1年预算").arg(year));
    budget->SetBudgetYear(year);
    budget->SetFromDate(Day(year, 1, 1));
    budget->SetEndDate(Day(year, 12, 31));
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("NewBudget"), [&] {
        budget->Add();
        budget->SetBudgetWay(way);
    });
    return budget;
}

// An expense (or, with income, an income) of the cash account.
inline void Post(EntryBook &b, int category, const char *amount, const TDateTime &date, bool income = false)
{
    std::unique_ptr<TTransact> t = CreateTransact(income ? ttIncome : ttExpense);
    if (income)
        SetInex(*t, b.cash->ID(), category, amount, "0", date);
    else
        SetInex(*t, b.cash->ID(), category, "0", amount, date);
    VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("Post"), [&] { QVERIFY(t->Add()); });
}

} // namespace budgetscreen
