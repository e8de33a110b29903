/*
 * Carries out the plan commands and fills the grid of coming occurrences for the pages and dialogs
 * that show plans. Skipping, stopping and resuming go through PlanInTrans, which keeps the plan
 * object in step with the database when the work fails. A caller's AInside callback runs after the
 * plan's own change but within the transaction, so an exception from it undoes the command too.
 * Questions are asked before a transaction starts, and failures leave as exceptions; a false
 * result from stopping or deleting means the user declined.
 */
#include "VtPlanActions.h"

#include "AddPlanFrm.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlan.h"
#include "VtTransact.h"
#include "VtTheme.h"
#include <algorithm>
#include <vector>

namespace {

const QString kUnit = QStringLiteral("VtPlanActions");

TSchedule *Plans()
{
    // Null when the global plan list is not a TSchedule; callers test for it.
    return dynamic_cast<TSchedule *>(VtRequireGlobal().PlanList());
}

// Runs the work in one database transaction; on a failure the plan's dates
// and flag are put back as they were before, and the error goes on.
template <class Work>
void PlanInTrans(TScheduleItem &APlan, const QString &AProc, Work &&AWork)
{
    // A database rollback does not touch the object in memory, so these four values are saved by
    // hand. Work that changes another field of the plan would need that field saved and restored
    // here as well.
    const TDateTime last = APlan.LastDate();
    const TDateTime next = APlan.NextDate();
    const bool ended = APlan.EndFlag();
    const int ignored = APlan.IgnoreTime();
    try {
        VtInTrans(VtRequireGlobal(), kUnit, AProc, AWork);
    } catch (...) {
        APlan.SetLastDate(last);
        APlan.SetNextDate(next);
        APlan.SetEndFlag(ended);
        APlan.SetIgnoreTime(ignored);
        throw;
    }
}

bool Confirmed(const QString &AQuestion)
{
    // Only OK counts as consent; any other way out of the question is a no.
    return ShowMessageDlg(AQuestion, mtConfirmation, mbOK | mbCancel) == mrOk;
}

} // namespace

Money VtPlanSideAmount(const TTransact &ATemplate)
{
    // Adds debit and credit so that whichever one is filled gives the amount. Account side A comes
    // first: a credit of 50 there gives 50. Only if side A sums to zero is side B used, and the
    // result is zero when both are empty.
    const Money a = ATemplate.DebitA() + ATemplate.CreditA();
    return a != Money() ? a : ATemplate.DebitB() + ATemplate.CreditB();
}

VtGrid *VtNewPlanGrid(QWidget *AParent, const char *AName, const QStringList &AHeaders, const QList<int> &AWidths)
{
    auto *grid = new VtGrid(AParent);
    grid->setObjectName(QString::fromLatin1(AName));
    grid->SetColCount(int(AHeaders.size()));
    grid->SetHeaders(AHeaders);
    for (int c = 0; c < AWidths.size(); ++c)
        grid->SetColWidths(c, AWidths.at(c));
    // Sorting by header is off, so rows stay in the order they were filled, and Tab leaves the
    // grid instead of walking its cells.
    grid->SetSortOnHeaderClick(false);
    grid->setTabKeyNavigation(false);
    return grid;
}

int VtFillComingPlans(VtGrid *AGrid, const TComingPlanColumns &ACols)
{
    AGrid->ClearRows();
    TSchedule *plans = Plans();
    const TDateTime now = TDateTime::Now();
    // Only the far end is bounded: occurrences already overdue are listed too.
    const TDateTime limit = now.AddMonths(1);
    struct TOccurrence
    {
        TDateTime Day;
        // Borrowed from the plan list, and used only until the grid is filled.
        const TScheduleItem *Plan;
        Money Amount;
    };
    std::vector<TOccurrence> coming;
    for (int i = 0; plans && i < plans->Count(); ++i) {
        const TScheduleItem *plan = plans->GetItem(i);
        if (plan->EndFlag())
            continue;
        const Money amount = VtPlanSideAmount(*plan->PlanRecord());
        // An occurrence counts only before the plan's end.
        for (TDateTime day = plan->NextDate(); day <= limit && day < plan->EndDate();) {
            // A weekly plan next due on 1 March, with a limit of 1 April, gives 1, 8, 15, 22 and
            // 29 March. With an end date of 22 March it gives only the first three.
            coming.push_back({day, plan, amount});
            const TDateTime next = plan->GetNextDate(day);
            // A next date that does not move forward would make this loop endless, so the plan's
            // listing stops there.
            if (next <= day)
                break;
            day = next;
        }
    }
    // The month ahead in date order, whichever plan each day comes from.
    std::stable_sort(coming.begin(), coming.end(),
                     [](const TOccurrence &a, const TOccurrence &b) { return a.Day.DayNumber() < b.Day.DayNumber(); });
    // One row more for the header. Occurrences on the same day keep the order of the plan list, as
    // the sort is stable.
    AGrid->SetRowCount(int(coming.size()) + 1);
    int row = 0;
    for (const TOccurrence &o : coming) {
        ++row;
        // The ID leads VtComingPlanButton back to the plan; a plan with several occurrences
        // repeats it on each of their rows.
        AGrid->SetCells(ACols.ID, row, QString::number(o.Plan->ID()));
        AGrid->SetCells(ACols.Name, row, o.Plan->Name());
        // A zero amount leaves the cell blank instead of showing a zero.
        if (o.Amount != Money())
            AGrid->SetMoneyCell(ACols.Amount, row, o.Amount);
        AGrid->SetCells(ACols.Next, row, DateToSqlStr(o.Day));
        if (o.Day < now)
            AGrid->SetFontColor(ACols.Next, row, QColor::fromRgb(VtThemeColor::Negative));
    }
    return row;
}

void VtShowComingPlans(VtGrid *AGrid, QWidget *AInvitation, const TComingPlanColumns &ACols)
{
    const int rows = VtFillComingPlans(AGrid, ACols);
    // Exactly one of the two is visible: the grid when it has rows, otherwise the invitation.
    AGrid->setVisible(rows > 0);
    AInvitation->setVisible(rows == 0);
    if (rows > 0)
        AGrid->SelectRow(1);
}

bool VtComingPlanButton(VtGrid *AGrid, QWidget *AInvitation, const TComingPlanColumns &ACols, int ACol, int ARow)
{
    // Rejects the header and rows beyond the end. True is returned only when a command ran and the
    // grid was filled again, so row numbers from before the call no longer hold.
    if (ARow <= 0 || ARow >= AGrid->RowCount())
        return false;
    TScheduleItem *plan = VtFindPlan(AGrid->Cells(ACols.ID, ARow).toInt());
    if (!plan)
        return false;
    if (ACol == ACols.Execute) {
        if (!VtExecutePlan(*plan, AGrid, TPlanFinishRule::PassesEnd))
            return false;
    } else if (ACol == ACols.Ignore) {
        VtSkipPlan(*plan);
    } else {
        return false;
    }
    // The whole grid is refilled, since one command can shift several of the plan's occurrences.
    VtShowComingPlans(AGrid, AInvitation, ACols);
    return true;
}

TScheduleItem *VtFindPlan(int APlanId)
{
    TSchedule *plans = Plans();
    // A blank or non-numeric ID cell converts to 0 and so finds no plan.
    if (!plans || APlanId <= 0)
        return nullptr;
    return dynamic_cast<TScheduleItem *>(plans->FindPlan(APlanId));
}

TScheduleItem *VtAddPlan(bool AEventAlert, TTranType ATranType)
{
    TSchedule *plans = Plans();
    if (!plans)
        return nullptr;
    // The item joins the list before the dialog fills it in, so each path that does not save must
    // take it out again. A plan that is returned stays in the list.
    auto *plan = plans->Add<TScheduleItem>();
    bool saved = false;
    try {
        saved = ShowAddPlanDlg(asAdd, *plan, AEventAlert, ATranType);
    } catch (const std::exception &) {
        // The failure was shown where it happened; the unsaved item goes.
        saved = false;
    }
    if (!saved) {
        plans->RemoveSchedule(plan);
        return nullptr;
    }
    return plan;
}

bool VtEditPlan(TScheduleItem &APlan)
{
    // A template without a transaction type marks an event reminder, and the dialog opens in that
    // form.
    return ShowAddPlanDlg(asUpdate, APlan, APlan.PlanRecord()->TranType() == ttNone, ttExpense);
}

bool VtExecutePlan(TScheduleItem &APlan, VtGrid *AGrid, TPlanFinishRule ARule, const std::function<void()> &AInside)
{
    return VtEnterPlanOccurrence(APlan, AGrid, ARule, AInside);
}

void VtSkipPlan(TScheduleItem &APlan, const std::function<void()> &AInside)
{
    PlanInTrans(APlan, QStringLiteral("VtSkipPlan"), [&] {
        APlan.Ignore();
        if (AInside)
            AInside();
    });
}

bool VtStopPlan(TScheduleItem &APlan, const std::function<void()> &AInside, bool AAsk)
{
    // With AAsk false the plan is stopped without a question.
    if (AAsk && !Confirmed(QStringLiteral("确实要中止此计划吗？")))
        return false;
    PlanInTrans(APlan, QStringLiteral("VtStopPlan"), [&] {
        APlan.Pause();
        if (AInside)
            AInside();
    });
    return true;
}

void VtResumePlan(TScheduleItem &APlan, const std::function<void()> &AInside)
{
    PlanInTrans(APlan, QStringLiteral("VtResumePlan"), [&] {
        APlan.Resume();
        if (AInside)
            AInside();
    });
}

bool VtDeletePlan(TScheduleItem &APlan, const std::function<void()> &AInside, const QString &AQuestion)
{
    if (!Confirmed(AQuestion.isEmpty() ? QStringLiteral("确实要删除此计划吗？") : AQuestion))
        return false;
    // The plan leaves the list only after the transaction has succeeded, so a failed deletion
    // leaves it listed. AInside can still find it there. Once true is returned, the caller must no
    // longer use APlan.
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("VtDeletePlan"), [&] {
        APlan.Delete();
        if (AInside)
            AInside();
    });
    if (TSchedule *plans = Plans())
        plans->RemoveSchedule(&APlan);
    return true;
}
