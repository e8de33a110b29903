// What the book core, the ledger and the page framework call in the planning
// and alert model. The planning layer derives its lists from these bases and
// registers their factories with the global object at start-up; until it does,
// the global object's getters return no list and the callers do nothing (and
// say so in the debug log).
#pragma once

#include "VtClasses.h"
#include "VtMoney.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class TTransact;

// The alert event: (sender, alert type, pool row ID).
using TOnAlertMessage = std::function<void(TPersistent *sender, TAlertType type, int poolId)>;

// The list of alert switches with its thresholds and its pool of raised alerts.
class TAlertMasterBase : public TVtCollection
{
public:
    // The single entry point through which prices, postings and balances
    // report a value. True when an alert was stored.
    virtual bool HandleAlertMessage(const TAlertMsg &alertMsg) = 0;
    // The scans at book opening; each returns the number of alerts raised.
    virtual int AlertPayCard() = 0;
    virtual int AlertBirthDay() = 0;
    virtual int AlertFollowUp() = 0;
    // Deferral of a raised alert to next month.
    virtual bool AlertCanBeDefer(int poolId) = 0;
    virtual bool DeferAlert(int poolId) = 0;
    // Deletes a threshold and its stored row; nothing when no threshold has that ID.
    virtual void DeleteAlertItem(int id) = 0;
    // Sets, replaces or (both limits 0) removes the threshold of one object,
    // kind and currency, and switches the kind on, in a transaction of its
    // own or the caller's; a rollback of either takes it back. A model
    // without thresholds keeps none.
    virtual void AddAlertItem(int objectId, TAlertType alertType, int currId, Money minValue, Money maxValue,
                              const QString &flag, int valueType, const QString &comment)
    {
        (void)objectId;
        (void)alertType;
        (void)currId;
        (void)minValue;
        (void)maxValue;
        (void)flag;
        (void)valueType;
        (void)comment;
    }
    // Deletes every threshold of one kind set for an object (a deleted
    // currency's rate alerts), rows and items; the caller holds the database
    // transaction. A model without thresholds has nothing to delete.
    virtual void DeleteObjectAlertItem(int objectId, TAlertType alertType)
    {
        (void)objectId;
        (void)alertType;
    }
    // The monthly limit set for an income or expense category (the first
    // threshold of kind alInex for the object): true and the amount in
    // ALimit when there is one. A model without thresholds of that kind has
    // none.
    virtual bool InexLimit(int objeId, Money &ALimit) const
    {
        (void)objeId;
        (void)ALimit;
        return false;
    }

    // Fired for each raised alert unless today is the book's pause day.
    TOnAlertMessage OnAlertMessage;
};

// The recurrence and handling of a new plan as the layers below planning set
// it up (the account wizards); the plan computes its first and next dates
// from them when it is stored.
struct TPlanSetup
{
    TPlanFreqUnit FreqUnit = pruMonth;
    int Frequency = 1;
    int FreqOption = 0;
    QString FreqParam1 = QStringLiteral("1");
    QString FreqParam2 = QStringLiteral("1");
    TDateTime BeginDate;
    // 0 open, 1 after RepeatTime occurrences, 2 on EndDate (exclusive).
    int EndWay = 0;
    int RepeatTime = 1;
    TDateTime EndDate;
    // 0 remind, 1 enter by itself.
    int ExecWay = 0;
    int RemindDay = 0;
    QString Sender = QStringLiteral("SYS");
    int AcctID = 0;
};

// One scheduled transaction as the registers read and advance it. The
// planning layer's plan item derives from it.
class TScheduleItemBase : public TVtCollectionItem
{
public:
    // Takes the recurrence and handling of a plan not yet stored. A plan
    // model that makes no plans of its own ignores it.
    virtual void Setup(const TPlanSetup &setup) { (void)setup; }
    // The account of the plan's side A.
    virtual int AcctID() const = 0;
    virtual const TDateTime &NextDate() const = 0;
    virtual void SetNextDate(const TDateTime &value) = 0;
    virtual const TDateTime &LastDate() const = 0;
    virtual void SetLastDate(const TDateTime &value) = 0;
    // Exclusive: an occurrence counts only while it is earlier.
    virtual const TDateTime &EndDate() const = 0;
    virtual bool EndFlag() const = 0;
    virtual void SetEndFlag(bool value) = 0;
    virtual TPlanFreqUnit FreqUnit() const = 0;
    // The template transaction the plan enters (type ttNone for a reminder).
    virtual TTransact *PlanRecord() const = 0;
    // The occurrence that follows the day.
    virtual TDateTime GetNextDate(const TDateTime &thisDay) const = 0;
    // Writes the last date, the next date and the ended flag of the plan;
    // the caller holds the database transaction.
    virtual void UpdateDate() = 0;
    // Whether the plan's template names the account on either side or in
    // its money list.
    virtual bool NamesAccount(int acctId) const
    {
        (void)acctId;
        return false;
    }
    // A stopped plan with occurrences left, and its restart; the caller
    // holds the database transaction. A model without stops has none.
    virtual bool CanResumed() const { return false; }
    virtual void Resume() {}
};

// The list of scheduled transactions.
class TScheduleBase : public TVtCollection
{
public:
    // Enters the scheduled transactions that are due; once per book opening,
    // before the alert scans. A plan whose entry fails is rolled back and
    // named in a message; the other plans are still entered.
    virtual void AutoExecuteAll() = 0;

    // Appends a new schedule, not yet stored, with that name and with the
    // account as side A of its plan record; the list owns it. Null when the
    // list makes no schedules of its own.
    virtual TVtCollectionItem *AddSchedule(const QString &name, int acctIdA)
    {
        (void)name;
        (void)acctIdA;
        return nullptr;
    }
    // The plan at that position, null for an item that is not a plan.
    TScheduleItemBase *PlanItem(int index) const { return dynamic_cast<TScheduleItemBase *>(Items(index)); }
    // The plan of that ID, or null.
    TScheduleItemBase *FindPlan(int planId) const
    {
        for (int i = 0; i < Count(); ++i)
            if (TScheduleItemBase *plan = PlanItem(i); plan && plan->ID() == planId)
                return plan;
        return nullptr;
    }
    // Takes a schedule out of the list and frees it; the book is not
    // touched. Nothing for an item the list does not hold.
    void RemoveSchedule(TVtCollectionItem *item)
    {
        for (int i = 0; i < Count(); ++i)
            if (Items(i) == item) {
                Delete(i);
                return;
            }
    }
};

// The budgeted amount of an income or expense category for a month (1..12)
// of this year's budget, as a positive figure; zero when there is none. The
// budget model registers it at start-up; with none registered every
// category has no budget. The setter returns the handler it replaces.
using TVtCategoryMonthBudget = std::function<Money(int categoryId, int month)>;
inline TVtCategoryMonthBudget &VtCategoryMonthBudgetHandler()
{
    static TVtCategoryMonthBudget handler;
    return handler;
}
inline TVtCategoryMonthBudget SetVtCategoryMonthBudget(TVtCategoryMonthBudget handler)
{
    TVtCategoryMonthBudget previous = std::move(VtCategoryMonthBudgetHandler());
    VtCategoryMonthBudgetHandler() = std::move(handler);
    return previous;
}
inline Money VtCategoryMonthBudget(int categoryId, int month)
{
    if (month < 1 || month > 12 || !VtCategoryMonthBudgetHandler())
        return Money();
    return VtCategoryMonthBudgetHandler()(categoryId, month);
}

// The finance diary opened on a day (the calendar page's "写理财日记" and
// "查看当天日记"). The shell registers it at start-up; while none is
// registered there is no diary to open and VtShowDiary answers false. The
// setter returns the opener it replaces.
using TVtDiaryOpener = std::function<void(const TDateTime &date)>;
inline TVtDiaryOpener &VtDiaryOpenerHandler()
{
    static TVtDiaryOpener opener;
    return opener;
}
inline TVtDiaryOpener SetVtDiaryOpener(TVtDiaryOpener opener)
{
    TVtDiaryOpener previous = std::move(VtDiaryOpenerHandler());
    VtDiaryOpenerHandler() = std::move(opener);
    return previous;
}
inline bool VtHasDiaryOpener()
{
    return bool(VtDiaryOpenerHandler());
}
inline bool VtShowDiary(const TDateTime &date)
{
    if (!VtDiaryOpenerHandler())
        return false;
    VtDiaryOpenerHandler()(date);
    return true;
}

// The hooks below hold one value per type; each setter returns the value it
// replaces, so tests can put a stand-in and restore the original.
template <typename T> T &VtPlanningHookSlot()
{
    static T hook;
    return hook;
}
template <typename T> T VtPlanningReplaceHook(T hook)
{
    T previous = std::move(VtPlanningHookSlot<T>());
    VtPlanningHookSlot<T>() = std::move(hook);
    return previous;
}

// What the home page reads of the planning models; the planning layer
// registers both at start-up, and while a hook is empty the home page shows
// the panel's empty state.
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
    return VtPlanningReplaceHook(std::move(source));
}
inline const TVtGoalSummaries &VtGoalSummaries()
{
    return VtPlanningHookSlot<TVtGoalSummaries>();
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
    return VtPlanningReplaceHook(std::move(source));
}
inline const TVtYearBudgetMonth &VtYearBudgetMonth()
{
    return VtPlanningHookSlot<TVtYearBudgetMonth>();
}
