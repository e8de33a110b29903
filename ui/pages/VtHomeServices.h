// What the home page (shell) asks of the layers above it: the entry tools
// (batch entry from templates, the quick-link options) and the planning
// models (the open goals, this year's budget month). Each layer registers
// its part at start-up; while a hook is empty the home page shows the command
// disabled or the panel's empty state. Every setter returns the hook it
// replaces, so tests can put a stand-in and restore the original.
#pragma once

#include "VtMoney.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace vthome_detail {
template <typename T> T &Slot()
{
    static T hook;
    return hook;
}
template <typename T> T Replace(T hook)
{
    T previous = std::move(Slot<T>());
    Slot<T>() = std::move(hook);
    return previous;
}
} // namespace vthome_detail

// Batch entry from templates for a register (business tag); true when it
// saved anything.
struct TVtBatchEntryDlg
{
    std::function<bool(int ABook)> Run;
};
inline TVtBatchEntryDlg SetVtBatchEntryDlg(TVtBatchEntryDlg dialog)
{
    return vthome_detail::Replace(std::move(dialog));
}
inline const TVtBatchEntryDlg &VtBatchEntryDlg()
{
    return vthome_detail::Slot<TVtBatchEntryDlg>();
}

// The quick-link option dialogs: transaction links of a book, account links
// of a page; each true when the links changed.
struct TVtFastLinkOptionDlgs
{
    std::function<bool(int ABookID)> Transactions;
    std::function<bool(int APageID)> Accounts;
};
inline TVtFastLinkOptionDlgs SetVtFastLinkOptionDlgs(TVtFastLinkOptionDlgs dialogs)
{
    return vthome_detail::Replace(std::move(dialogs));
}
inline const TVtFastLinkOptionDlgs &VtFastLinkOptionDlgs()
{
    return vthome_detail::Slot<TVtFastLinkOptionDlgs>();
}

// One goal of the goal list, as the home page's goal grid reads it. The
// balance reached is asked only for a goal valued from its accounts (it walks
// the ledger).
struct TVtGoalSummary
{
    int ID = 0;
    QString Name;
    Money GoalAmount;
    int CalcWay = 0;
    Money FinishAmount;
    bool EndFlag = false;
    std::function<Money()> Balance;
};
// The goals of the open book in list order.
struct TVtGoalSummaries
{
    std::function<QList<TVtGoalSummary>()> Read;
};
inline TVtGoalSummaries SetVtGoalSummaries(TVtGoalSummaries source)
{
    return vthome_detail::Replace(std::move(source));
}
inline const TVtGoalSummaries &VtGoalSummaries()
{
    return vthome_detail::Slot<TVtGoalSummaries>();
}

// A month of a year's budget: budgeted and actual income and expense.
struct TVtBudgetMonth
{
    Money BudgetIncome;
    Money BudgetExpense;
    Money ActualIncome;
    Money ActualExpense;
};
// False when the year has no budget.
struct TVtYearBudgetMonth
{
    std::function<bool(int AYear, int AMonth, TVtBudgetMonth &ASums)> Read;
};
inline TVtYearBudgetMonth SetVtYearBudgetMonth(TVtYearBudgetMonth source)
{
    return vthome_detail::Replace(std::move(source));
}
inline const TVtYearBudgetMonth &VtYearBudgetMonth()
{
    return vthome_detail::Slot<TVtYearBudgetMonth>();
}
