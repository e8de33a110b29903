#include "VtPlanning.h"

#include "VtAccount.h"
#include "VtAlert.h"
#include "VtGlobal.h"
#include "VtPlan.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"

#include <QSet>

namespace {

// An account's thresholds and the plans whose template names it, removed
// with the account. Both leave their loaded lists only when the deletion
// commits, so a deletion that rolls back leaves them in force.
void CleanAccountPlanning(TGlobalObject &global, int acctId, int acctType)
{
    if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList())) {
        TAlert *thresholds = alerts->AlertSet();
        for (int i = thresholds->Count() - 1; i >= 0; --i) {
            TAlertItem *item = thresholds->GetItem(i);
            const bool own = item->AlertType() == alBalance || (acctType == 50 && item->AlertType() == alOverDraft);
            if (item->ObjectID() != acctId || !own)
                continue;
            item->Delete();
            global.OnTransEnd([thresholds, id = item->ID(), alive = alerts->Alive()](bool committed) {
                if (committed && *alive)
                    thresholds->DeleteByID(id);
            });
        }
    }
    auto *plans = dynamic_cast<TSchedule *>(global.PlanList());
    if (!plans)
        return;
    // A plan names the account on either side of its template, among the
    // accounts of a multi-account template, or as the account it was made for.
    QSet<int> cashPlans;
    {
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT PlanID,AcctID FROM PlanRecordCash"));
        for (q->First(); !q->Eof(); q->Next())
            if (TextToInt(NullToStr(q->Value(QStringLiteral("AcctID"))).trimmed()) == acctId)
                cashPlans.insert(NullToInt(q->Value(QStringLiteral("PlanID"))));
        global.CloseSql(q);
    }
    for (int i = plans->Count() - 1; i >= 0; --i) {
        TScheduleItem *plan = plans->GetItem(i);
        const TTransact *t = plan->PlanRecord();
        bool names = t->AcctIDA() == acctId || t->AcctIDB() == acctId || plan->AcctID() == acctId
                     || cashPlans.contains(plan->ID());
        for (int k = 0; !names && k < t->AcctList.size(); ++k)
            names = TextToInt(t->AcctList.at(k).trimmed()) == acctId;
        if (!names)
            continue;
        plan->Delete();
        global.OnTransEnd([plans, id = plan->ID(), alive = plans->Alive()](bool committed) {
            if (committed && *alive)
                plans->DeleteByID(id);
        });
    }
}

} // namespace

void VtRegisterPlanning()
{
    TGlobalObject::RegisterListFactory(TGlobalList::PlanList, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<TSchedule>(&global);
        list->LoadFromDB();
        return list;
    });
    TGlobalObject::RegisterListFactory(TGlobalList::AlertList, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<TAlertMaster>(&global);
        list->LoadFromDB();
        return list;
    });
    TGlobalObject::RegisterListFactory(TGlobalList::BudgetList, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<TBudget>(&global);
        list->LoadFromDB();
        return list;
    });
    TGlobalObject::RegisterListFactory(TGlobalList::GoalList, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<TGoal>(&global);
        list->LoadFromDB();
        return list;
    });
    TAcctBasicItem::RegisterPlanCleaner(CleanAccountPlanning);
    SetVtCategoryMonthBudget([](int categoryId, int month) {
        TGlobalObject *global = VtGlobalObject();
        return global ? VtBudgetCategoryMonth(*global, categoryId, month) : Money();
    });
}
