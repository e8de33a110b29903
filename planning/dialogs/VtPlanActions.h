// What the plan screens do to one plan (the due-plans dialog, the plans
// page, the calendar and the alert list): create, edit, enter the next
// occurrence by hand, skip, stop and delete. Each change runs in one
// database transaction of its own; the caller's work on its grid runs
// inside it (AInside), so a failure leaves both as they were.
#pragma once

#include "VtMoney.h"
#include "VtPlanEntry.h"
#include "VtUtils.h"

#include <QList>
#include <QStringList>
#include <functional>

class TScheduleItem;
class TTransact;
class QWidget;
class VtGrid;


// Appends a new plan to the plan list and opens the plan dialog on it (a
// plan with an embedded ATranType, or an event reminder); the saved plan,
// or null when the dialog was cancelled or failed (the item is gone again).
TScheduleItem *VtAddPlan(bool AEventAlert, TTranType ATranType = ttExpense);
// Opens the plan dialog on a stored plan; true when it was saved.
bool VtEditPlan(TScheduleItem &APlan);
// Enters the next occurrence by hand (VtEnterPlanOccurrence): the posting,
// the plan's new dates and AInside in one database transaction. True when
// entered; false at once for a finished or stopped plan.
bool VtExecutePlan(TScheduleItem &APlan, VtGrid *AGrid, TPlanFinishRule ARule,
                   const std::function<void()> &AInside = {});
// Skips the next occurrence.
void VtSkipPlan(TScheduleItem &APlan, const std::function<void()> &AInside = {});
// Stops the plan, after "确实要中止此计划吗？" when AAsk; false when not
// confirmed.
bool VtStopPlan(TScheduleItem &APlan, const std::function<void()> &AInside = {}, bool AAsk = true);
// Restarts a stopped plan that has occurrences left.
void VtResumePlan(TScheduleItem &APlan, const std::function<void()> &AInside = {});
// Deletes the plan after the question (by default "确实要删除此计划吗？");
// the item leaves the plan list (and is freed) once the deletion committed.
// False when not confirmed.
bool VtDeletePlan(TScheduleItem &APlan, const std::function<void()> &AInside = {},
                  const QString &AQuestion = QString());
// The amount a plan's row shows: its template's side A, else side B.
Money VtPlanSideAmount(const TTransact &ATemplate);
// The coming month of the alert list and the planning centre: the
// occurrences from now to a month ahead of every running plan, in list
// order, one row per occurrence with the plan's ID, name, amount (blank for
// 0) and date, a past date in the negative colour, and the buttons "执行"
// and "跳过". An occurrence counts only before the plan's end.
struct TComingPlanColumns
{
    int ID, Name, Amount, Next, Execute, Ignore;
};
// A read-only list grid of the plan screens: headers, widths (0 hides a
// column), no sorting; Tab goes on to the next control, arrows walk the
// cells and Space presses a row's button.
VtGrid *VtNewPlanGrid(QWidget *AParent, const char *AName, const QStringList &AHeaders, const QList<int> &AWidths);
// Fills the grid; the number of rows.
int VtFillComingPlans(VtGrid *AGrid, const TComingPlanColumns &ACols);
// Fills the grid and shows it, or the invitation in its place when there is
// no row; the first row selected.
void VtShowComingPlans(VtGrid *AGrid, QWidget *AInvitation, const TComingPlanColumns &ACols);
// A button of a row pressed: enters (finishing by TPlanFinishRule::PassesEnd)
// or skips the plan's next occurrence, whichever of its rows was clicked,
// then fills the grid again. False when nothing changed.
bool VtComingPlanButton(VtGrid *AGrid, QWidget *AInvitation, const TComingPlanColumns &ACols, int ACol, int ARow);
// The plan of that ID in the open book's plan list, or null.
TScheduleItem *VtFindPlan(int APlanId);
