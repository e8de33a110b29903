#include "VtPlanEntry.h"

#include "VtCommandGate.h"
#include "VtGlobal.h"
#include "VtPlanningBase.h"
#include "VtRegisterServices.h"
#include "VtTransact.h"
#include "VtTransactSaveWork.h"

#include <memory>

bool VtEnterPlanOccurrence(TScheduleItemBase &APlan, VtGrid *AGrid, TPlanFinishRule ARule,
                           const std::function<void()> &AInside, const QString &AComment)
{
    // A finished or stopped plan has no occurrence to enter: whatever path
    // asks (a row's second click, a progress row, a register's plan grid),
    // nothing is entered twice and nothing past the plan's end.
    if (APlan.EndFlag())
        return false;
    const TTransact *plan = APlan.PlanRecord();
    const bool reminder = !plan || plan->TranType() == ttNone;
    if (reminder
        && !VtCommandReady(VtHasRegisterService(TVtRegisterService::ExecAlert), QStringLiteral("ShowExecAlertDlg")))
        return false;
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime last = APlan.LastDate();
    const TDateTime next = APlan.NextDate();
    const bool ended = APlan.EndFlag();
    // The new dates and the caller's grid work; on a failure the plan in
    // memory keeps its dates, as the rolled-back row does.
    auto advance = [&] {
        try {
            APlan.SetLastDate(next);
            APlan.SetNextDate(APlan.GetNextDate(next));
            const bool finished = ARule == TPlanFinishRule::ReachesEnd ? APlan.NextDate() >= APlan.EndDate()
                                                                       : APlan.NextDate() > APlan.EndDate();
            APlan.SetEndFlag(ended || finished || APlan.FreqUnit() == pruOnce);
            APlan.UpdateDate();
            if (AInside)
                AInside();
        } catch (...) {
            APlan.SetLastDate(last);
            APlan.SetNextDate(next);
            APlan.SetEndFlag(ended);
            throw;
        }
    };
    if (reminder) {
        if (!ShowExecAlertDlg(&APlan))
            return false;
        VtInTrans(global, QStringLiteral("VtPlanEntry"), QStringLiteral("VtEnterPlanOccurrence"), advance);
        return true;
    }
    std::unique_ptr<TTransact> occurrence = CreatePlanOccurrence(*plan, APlan.ID(), next, &global);
    if (!AComment.isEmpty())
        occurrence->SetComment(AComment);
    return VtShowTransactDlgSaving(tsPlan, asAdd, *occurrence, AGrid, 0, 0, advance);
}
