#include "VtPlanning.h"

#include "VtAccount.h"
#include "VtAlert.h"
#include "VtCFP.h"
#include "VtGlobal.h"
#include "VtPlan.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtTranLabels.h"
#include "VtTranObjectCategory.h"

#include <QSet>

namespace {

// A plan deleted with what it names: its rows go now, the loaded plan once
// the deletion commits, so a deletion that rolls back leaves it in force.
void DropPlan(TGlobalObject &global, TSchedule *plans, TScheduleItem *plan)
{
    plan->Delete();
    global.OnTransEnd([plans, id = plan->ID(), alive = plans->Alive()](bool committed) {
        if (committed && *alive)
            plans->DeleteByID(id);
    });
}

// An account's thresholds and raised alerts, and the plans whose template
// names it, removed with the account. The thresholds stop working at once,
// so deleting the account's records raises no alert about it.
void CleanAccountPlanning(TGlobalObject &global, int acctId, int acctType)
{
    if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList())) {
        TAlert *thresholds = alerts->AlertSet();
        for (int i = thresholds->Count() - 1; i >= 0; --i) {
            const TAlertItem *item = thresholds->GetItem(i);
            const bool own = item->AlertType() == alBalance || (acctType == 50 && item->AlertType() == alOverDraft);
            if (item->ObjectID() == acctId && own)
                alerts->DeleteAlertItem(item->ID());
        }
        alerts->DeleteObjectPoolItems(acctId, {alBalance, alOverDraft});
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
        if (names)
            DropPlan(global, plans, plan);
    }
}

// A category's thresholds, raised alerts and plans, with its delete. With a
// replacement a threshold moves to it where it has none of that kind (else
// it goes) and the loaded templates take it (the rows are moved by the
// category list); without one the plans go whole.
void CleanCategoryPlanning(TGlobalObject &global, int categoryId, int replaceId)
{
    if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList())) {
        TAlert *thresholds = alerts->AlertSet();
        for (int i = thresholds->Count() - 1; i >= 0; --i) {
            TAlertItem *item = thresholds->GetItem(i);
            if (item->ObjectID() != categoryId)
                continue;
            if (replaceId > 0 && !thresholds->AlertObject(replaceId, item->AlertType())) {
                item->RestoreOnRollback(global);
                item->SetObjectID(replaceId);
                item->Update();
            } else {
                alerts->DeleteAlertItem(item->ID());
            }
        }
        alerts->DeleteObjectPoolItems(categoryId, {alInex});
    }
    auto *plans = dynamic_cast<TSchedule *>(global.PlanList());
    if (!plans)
        return;
    for (int i = plans->Count() - 1; i >= 0; --i) {
        TScheduleItem *plan = plans->GetItem(i);
        TTransact *t = plan->PlanRecord();
        if (t->CategoryID() != categoryId)
            continue;
        if (replaceId <= 0) {
            DropPlan(global, plans, plan);
            continue;
        }
        t->SetCategoryID(replaceId);
        global.OnTransEnd([t, categoryId, life = plan->LifeToken()](bool committed) {
            if (!committed && !life.expired())
                t->SetCategoryID(categoryId);
        });
    }
}

// The loaded plans take a renamed payee or tag (their rows were rewritten
// with the records), so the next occurrence enters the new name; a rollback
// gives the old one back. A list not loaded yet reads the rows as they end.
void FollowTranLabel(TGlobalObject &global, TVtTranLabel kind, const QString &oldText, const QString &newText)
{
    if (kind == tlPlace || !global.HasList(TGlobalList::PlanList))
        return;
    auto *plans = dynamic_cast<TSchedule *>(global.PlanList());
    if (!plans)
        return;
    const auto get = [kind](const TTransact &t) { return kind == tlPayee ? t.Payee() : t.TranTag(); };
    const auto set = [kind](TTransact &t, const QString &text) {
        if (kind == tlPayee)
            t.SetPayee(text);
        else
            t.SetTranTag(text);
    };
    for (int i = 0; i < plans->Count(); ++i) {
        TScheduleItem *plan = plans->GetItem(i);
        TTransact *t = plan->PlanRecord();
        if (!t || get(*t) != oldText)
            continue;
        set(*t, newText);
        global.OnTransEnd([t, set, oldText, life = plan->LifeToken()](bool committed) {
            if (!committed && !life.expired())
                set(*t, oldText);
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
    // Loan plans of an earlier version's loan wizard take this version's
    // form when the book is opened, and are named.
    VtRegisterBookRecordUpgrade(QStringLiteral("loan plans"), VtConvertOldLoanPlans);
    TAcctBasicItem::RegisterPlanCleaner(CleanAccountPlanning);
    TInexCategory::RegisterPlanCleaner(CleanCategoryPlanning);
    TInexCategory::RegisterBudgetFollower({VtBudgetsFollowMove, VtBudgetsFollowMerge});
    SetVtTranLabelFollower(FollowTranLabel);
    // Goals keep their own currency (progress is converted into it), so a
    // new base changes none of their figures; the rest is in the base.
    TVtCode::RegisterBaseCurrencyFollower([](TGlobalObject &global, int oldBase, int newBase, double oldBaseRate) {
        VtBudgetsToNewBase(global, oldBase, newBase, oldBaseRate);
        if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList()))
            alerts->ThresholdsToNewBase(newBase, oldBaseRate);
        CFPToNewBase(global, oldBaseRate);
    });
    SetVtCategoryMonthBudget([](int categoryId, int month) {
        TGlobalObject *global = VtGlobalObject();
        return global ? VtBudgetCategoryMonth(*global, categoryId, month) : Money();
    });
}
