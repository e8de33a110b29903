// The plan commands of the due-plans dialog and the plans page: one set of
// actions with their captions, the row menu's order, the buttons beside the
// grid and the rule that enables them for the selected plan.
#pragma once

#include <QString>

class QAction;
class QBoxLayout;
class QMenu;
class QObject;
class QWidget;
class TScheduleItem;

struct TVtPlanCommands
{
    // Makes the actions, owned by AOwner; "恢复" only when AResume. The new
    // plan action carries ANewPlanName (the page's design names it
    // atNewPlan).
    void Create(QObject *AOwner, bool AResume, const char *ANewPlanName = "atnewplan");
    // The row menu: new plan and reminder, the occurrence, the plan; before
    // the action ABefore (null: at the end), with separators.
    void AddToMenu(QMenu *AMenu, QAction *ABefore) const;
    // One button per action (btn + the action's name without "at"), inserted
    // into the layout from AAt on, in the menu's groups; the index after them.
    int AddButtons(QBoxLayout *ALayout, int AAt, QWidget *AParent) const;
    // Nothing selected: all but new disabled. A plan: edit and delete; execute,
    // skip and stop while it runs; resume only for a stopped plan with
    // occurrences left; execute never for an event reminder.
    void Update(const TScheduleItem *APlan) const;

    QAction *atnewplan = nullptr;
    QAction *atnewalert = nullptr;
    QAction *atexecute = nullptr;
    QAction *atignore = nullptr;
    QAction *atpause = nullptr;
    QAction *atresume = nullptr;
    QAction *atupdate = nullptr;
    QAction *atdelete = nullptr;
};
