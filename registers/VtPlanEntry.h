// Entering a plan's next occurrence by hand, said once for every screen that
// offers it: the registers' plan grids and the plan screens of the planning
// layer.
#pragma once

#include <QString>
#include <functional>

class TScheduleItemBase;
class VtGrid;

// When an occurrence entered by hand finishes a plan. Each path keeps its
// own rule: the due-plans dialog and the plans page finish a plan when the
// new next date reaches its end; the alert list, the planning centre and
// the registers when it passes it. A one-time plan is finished by its one
// occurrence whatever the rule.
enum class TPlanFinishRule { ReachesEnd, PassesEnd };

// Enters the plan's next occurrence: an event reminder through the reminder
// dialog, any other template through the transaction dialog of its type, on
// a copy of the template dated on the occurrence (with AComment as its
// comment when given), so the plan's template keeps its values whatever the
// user changes. The plan's date becomes its last occurrence whatever date
// the user gave the transaction, and the new dates are written in the same
// database transaction as the posting, AInside (the caller's grid work)
// after them: a failure of any leaves none of them, and the plan's dates in
// memory as they were. True when entered; a finished or stopped plan
// (EndFlag) is refused without a dialog.
bool VtEnterPlanOccurrence(TScheduleItemBase &APlan, VtGrid *AGrid, TPlanFinishRule ARule,
                           const std::function<void()> &AInside = {}, const QString &AComment = QString());
