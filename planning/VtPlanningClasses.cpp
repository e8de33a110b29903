/*
 * Hooks the planning dialogs and pages into the registries and service slots that other screens
 * call. Pages go in by class name, commands by their text key, and dialogs and figures as
 * callbacks. The callbacks keep no state of their own: each that needs a list asks the global
 * object for it at call time, so they can be set before a book is open. Where the global object or
 * the list is absent they answer with false, zero or an empty result.
 */
#include "VtPlanning.h"
#include "VtPlanningBase.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"

#include "AddPlanFrm.h"
#include "AlertDlgFrm.h"
#include "AlertSetupFrm.h"
#include "BudgetItemFrm.h"
#include "BudgetListDlgFrm.h"
#include "CFPPages.h"
#include "CalendarFrm.h"
#include "ExecAlertFrm.h"
#include "GoalListFrm.h"
#include "PlanCenterFrm.h"
#include "PlanListFrm.h"
#include "VtAlert.h"
#include "VtClassRegistry.h"
#include "VtCommands.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtPlan.h"
#include "VtRegisterServices.h"
#include "VtUiServices.h"

namespace {

// A saved income or expense as a monthly plan on the first of the month:
// the plan dialog opens on it and saves it, or, cancelled, leaves none.
bool CreatePlanFromEntry(const QString &APlanName, const TTransact &AEntry, TTranType APlanType)
{
    TGlobalObject *global = VtGlobalObject();
    auto *plans = global ? dynamic_cast<TSchedule *>(global->PlanList()) : nullptr;
    if (!plans)
        return false;
    // The dialog edits a plan that already stands in the list, so each way out without a save has
    // to take it off again below.
    auto *plan = plans->Add<TScheduleItem>();
    plan->SetName(APlanName);
    plan->SetFreqUnit(pruMonth);
    plan->SetFreqOption(0);
    plan->SetFrequency(1);
    plan->SetFreqParam1(QStringLiteral("1"));
    plan->PlanRecord()->Assign(AEntry);
    bool saved = false;
    // An exception from the dialog counts as a cancel: the caller sees false and the half-made
    // plan is removed.
    try {
        saved = ShowAddPlanDlg(asAdd, *plan, false, APlanType);
    } catch (const std::exception &) {
        saved = false;
    }
    if (!saved)
        plans->RemoveSchedule(plan);
    return saved;
}

} // namespace

void RegisterPlanningClasses()
{
    VtFormClasses().RegisterClass<TPlanListPage>(QStringLiteral("TPlanListPage"));
    VtFormClasses().RegisterClass<TCalendarPage>(QStringLiteral("TCalendarPage"));
    // Callers hand over a general collection item. The cast turns one that is no plan, or a null
    // pointer, into a plain false, and no dialog opens.
    SetVtAddPlanDlg([](TActionState action, TVtCollectionItem *item, bool eventAlert, TTranType type) {
        auto *plan = dynamic_cast<TScheduleItem *>(item);
        return plan ? ShowAddPlanDlg(action, *plan, eventAlert, type) : false;
    });
    SetVtShowExecAlertDlg([](TVtCollectionItem *item) {
        auto *plan = dynamic_cast<TScheduleItem *>(item);
        return plan ? ShowExecAlertDlg(*plan) : false;
    });
    SetVtCreatePlanFromEntry(CreatePlanFromEntry);
    // A new budget from anywhere (the home page's invitation): the wizard.
    VtRegisterCommand(QStringLiteral("actnewbudget"), [] { return VtCreateNewBudget() > 0; });
    // The home page's goal grid and budget panel.
    SetVtGoalSummaries({[] {
        QList<TVtGoalSummary> rows;
        TGlobalObject *global = VtGlobalObject();
        auto *goals = global ? dynamic_cast<TGoal *>(global->List(TGlobalList::GoalList)) : nullptr;
        for (int i = 0; goals && i < goals->Count(); ++i) {
            TGoalItem *goal = goals->GetItem(i);
            TVtGoalSummary row;
            row.ID = goal->ID();
            row.Name = goal->Name();
            row.GoalAmount = goal->GoalAmount();
            row.CalcWay = goal->CalcWay();
            row.FinishAmount = goal->FinishAmount();
            row.EndFlag = goal->EndFlag();
            // The balance is worked out when the caller asks for it, not while the rows are built.
            // The callback holds a plain pointer, so it may be called only while the goal is still
            // in its list.
            row.Balance = [goal] { return goal->GetBalance(); };
            rows << row;
        }
        return rows;
    }});
    SetVtYearBudgetMonth({[](int year, int month, TVtBudgetMonth &sums) {
        TGlobalObject *global = VtGlobalObject();
        auto *budgets = global ? dynamic_cast<TBudget *>(global->List(TGlobalList::BudgetList)) : nullptr;
        TBudgetItem *budget = budgets ? budgets->GetYearBudget(year) : nullptr;
        // False tells the caller that the year has no budget, and sums is then left untouched.
        if (!budget)
            return false;
        budget->CalcMonthSum(month, sums.BudgetIncome, sums.BudgetExpense, sums.ActualIncome, sums.ActualExpense);
        return true;
    }});
    VtFormClasses().RegisterClass<TBudgetItemPage>(QStringLiteral("TBudgetItemPage"));
    // The alert list: it may enter plans, so the page shown reloads after it.
    VtRegisterCommand(QStringLiteral("actalert"), [] {
        ShowAlertDlg();
        return true;
    });
    // The alert setup: the main window's "限额提醒", the alert list's and the
    // registers' "提醒设置".
    SetVtShowAlertSetupDlg(ShowAlertSetupForm);
    // Returns false, unlike the alert list above, because the setup enters no plans and the page
    // shown need not reload.
    VtRegisterCommand(QStringLiteral("actalertsetup"), [] {
        ShowAlertSetupForm();
        return false;
    });
    SetVtUnseenAlertCount([] {
        TGlobalObject *global = VtGlobalObject();
        auto *alerts = global ? dynamic_cast<TAlertMaster *>(global->AlertList()) : nullptr;
        return alerts ? alerts->AlertPool()->UserUnkownCount() : 0;
    });
    VtFormClasses().RegisterClass<TGoalListPage>(QStringLiteral("TGoalListPage"));
    VtFormClasses().RegisterClass<TPlanCenterPage>(QStringLiteral("TPlanCenterPage"));
    RegisterFamilyPlanPages();
}
