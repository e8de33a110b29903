/*
 * Builds one set of plan actions and offers it both as entries of a row menu and as push buttons.
 * Create has to run before the other methods, which work on the actions it stored. The buttons
 * decide nothing themselves: a click triggers the action, and the action's changed signal carries
 * its enabled state back. Update therefore sets the actions alone, and menu and buttons follow the
 * selected plan together.
 */
#include "VtPlanCommands.h"

#include "VtPlan.h"
#include "VtTheme.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

QAction *NewAction(QObject *owner, const char *name, const QString &text)
{
    auto *a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (auto *widget = qobject_cast<QWidget *>(owner))
        widget->addAction(a);
    return a;
}

} // namespace

void TVtPlanCommands::Create(QObject *AOwner, bool AResume, const char *ANewPlanName)
{
    atnewplan = NewAction(AOwner, ANewPlanName, QStringLiteral("新增计划"));
    atnewalert = NewAction(AOwner, "atnewalert", QStringLiteral("新增提醒"));
    atexecute = NewAction(AOwner, "atexecute", QStringLiteral("执行"));
    atignore = NewAction(AOwner, "atignore", QStringLiteral("跳过"));
    atpause = NewAction(AOwner, "atpause", QStringLiteral("终止"));
    if (AResume)
        atresume = NewAction(AOwner, "atresume", QStringLiteral("恢复"));
    atupdate = NewAction(AOwner, "atupdate", QStringLiteral("修改"));
    atdelete = NewAction(AOwner, "atdelete", QStringLiteral("删除"));
    atnewplan->setIcon(VtIcon(QStringLiteral("new")));
    atupdate->setIcon(VtIcon(QStringLiteral("edit")));
    atdelete->setIcon(VtIcon(QStringLiteral("delete")));
}

void TVtPlanCommands::AddToMenu(QMenu *AMenu, QAction *ABefore) const
{
    AMenu->insertActions(ABefore, {atnewplan, atnewalert});
    AMenu->insertSeparator(ABefore);
    AMenu->insertActions(ABefore, {atexecute, atignore, atpause});
    if (atresume)
        AMenu->insertAction(ABefore, atresume);
    AMenu->insertSeparator(ABefore);
    AMenu->insertActions(ABefore, {atupdate, atdelete});
    // With a null ABefore the entries close the menu, so no separator trails them.
    if (ABefore)
        AMenu->insertSeparator(ABefore);
}

int TVtPlanCommands::AddButtons(QBoxLayout *ALayout, int AAt, QWidget *AParent) const
{
    const QList<QList<QAction *>> groups{{atnewplan, atnewalert},
                                         {atexecute, atignore, atpause, atresume},
                                         {atupdate, atdelete}};
    for (int g = 0; g < groups.size(); ++g) {
        // A spacing takes a layout index too. From AAt 0 without a resume action the buttons land
        // at 0, 1, 3, 4, 5, 7 and 8, the gaps at 2 and 6, and 9 is returned.
        if (g > 0)
            ALayout->insertSpacing(AAt++, 2 * VtThemeMetric::Spacing);
        for (QAction *action : groups.at(g)) {
            if (!action)
                continue;
            auto *button = new QPushButton(action->text(), AParent);
            // The name loses its "at" and its capitals, so atnewplan and atNewPlan both give
            // btnnewplan.
            button->setObjectName(QStringLiteral("btn") + action->objectName().mid(2).toLower());
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
            // The button copies the state only when the action changes, so it has to be connected
            // before Update first disables something.
            QObject::connect(action, &QAction::changed, button,
                             [button, action] { button->setEnabled(action->isEnabled()); });
            ALayout->insertWidget(AAt++, button);
        }
    }
    return AAt;
}

void TVtPlanCommands::Update(const TScheduleItem *APlan) const
{
    atupdate->setEnabled(APlan != nullptr);
    atdelete->setEnabled(APlan != nullptr);
    const bool running = APlan && !APlan->EndFlag();
    atexecute->setEnabled(running && APlan->PlanRecord()->TranType() != ttNone);
    atignore->setEnabled(running);
    atpause->setEnabled(running);
    if (atresume)
        atresume->setEnabled(APlan && APlan->EndFlag() && APlan->CanResumed());
}
