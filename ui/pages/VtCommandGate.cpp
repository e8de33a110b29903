/*
 * Holds commands disabled, with a "not ready" tooltip, as long as a condition says their function
 * is unavailable. Each gated action or widget owns one gate object, which remembers the enabled
 * state the page wants and puts it back when the condition turns true. The conditions usually ask
 * whether a page or class is registered. A gate is not told when such an answer changes, so
 * VtRecheckCommandGates has to run after registrations that should open gates already set.
 */
#include "VtCommandGate.h"

#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFormDisplay.h"

#include <QAction>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

Q_LOGGING_CATEGORY(lcGate, "vantrel.ui.gate")

namespace {

const char *const kGateName = "vtCommandGate";

// Lives as a child of its command. Wanted is the enabled state the page gave
// the command; the gate only ever holds it down.
class TVtCommandGateObject : public QObject
{
public:
    TVtCommandGateObject(QObject *command, TVtCommandAvailable available)
        : QObject(command), FCommand(command), FAvailable(std::move(available))
    {
        setObjectName(QString::fromLatin1(kGateName));
        if (auto *action = qobject_cast<QAction *>(command)) {
            FWanted = action->isEnabled();
            QObject::connect(action, &QAction::enabledChanged, this, [this](bool enabled) {
                // The gate's own SetEnabled also raises this signal; without the flag it would be
                // recorded as the page's wish.
                if (FBusy)
                    return;
                FWanted = enabled;
                Apply();
            });
        } else if (auto *widget = qobject_cast<QWidget *>(command)) {
            Q_UNUSED(widget);
            // FWanted has to be read before the first Apply, which may disable the command.
            FWanted = OwnEnabled();
            command->installEventFilter(this);
        }
        Apply();
    }

    void SetAvailable(TVtCommandAvailable available)
    {
        FAvailable = std::move(available);
        Apply();
    }

    // An empty condition counts as open, so such a gate never holds its command down.
    bool Open() const { return !FAvailable || FAvailable(); }

    // Brings the command in line with the condition and may be called any number of times. For
    // example, an enabled button behind a closed gate is disabled and gets the "not ready" tip;
    // when the gate opens, its old tip returns and it is enabled again. A button the page had
    // disabled beforehand has FWanted false and stays disabled after the opening.
    void Apply()
    {
        const bool open = Open();
        FBusy = true;
        if (!open) {
            // The tip is saved only on the change from open to closed; a second save would store
            // the "not ready" text as the original.
            if (!FForced) {
                FForced = true;
                FSavedTip = ToolTip();
                SetToolTip(VtNotReadyText());
            }
            if (OwnEnabled())
                SetEnabled(false);
        } else if (FForced) {
            FForced = false;
            SetToolTip(FSavedTip);
            SetEnabled(FWanted);
        }
        FBusy = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FCommand && event->type() == QEvent::EnabledChange && !FBusy) {
            // Only what the page itself set counts, not a parent's state. While
            // the gate holds the command down, the page can only have enabled it.
            if (!FForced || OwnEnabled())
                FWanted = OwnEnabled();
            // If the page enabled the command behind a closed gate, this disables it again, and
            // the wish stays in FWanted for the opening.
            Apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The state set on the command itself (a widget may be disabled through
    // its parent only).
    bool OwnEnabled() const
    {
        if (auto *action = qobject_cast<QAction *>(FCommand.data()))
            return action->isEnabled();
        // isEnabled() would also be false under a disabled parent; recorded as the page's wish,
        // that would keep the widget disabled after the parent is enabled again.
        if (auto *widget = qobject_cast<QWidget *>(FCommand.data()))
            return !widget->testAttribute(Qt::WA_ForceDisabled);
        return false;
    }
    QString ToolTip() const
    {
        if (auto *action = qobject_cast<QAction *>(FCommand.data()))
            return action->toolTip();
        if (auto *widget = qobject_cast<QWidget *>(FCommand.data()))
            return widget->toolTip();
        return QString();
    }
    void SetToolTip(const QString &tip)
    {
        if (auto *action = qobject_cast<QAction *>(FCommand.data()))
            action->setToolTip(tip);
        else if (auto *widget = qobject_cast<QWidget *>(FCommand.data()))
            widget->setToolTip(tip);
    }
    void SetEnabled(bool enabled)
    {
        if (auto *action = qobject_cast<QAction *>(FCommand.data()))
            action->setEnabled(enabled);
        else if (auto *widget = qobject_cast<QWidget *>(FCommand.data()))
            widget->setEnabled(enabled);
    }

    // Turns null when the command is destroyed, and the helpers above then do nothing or return
    // neutral values.
    QPointer<QObject> FCommand;
    TVtCommandAvailable FAvailable;
    QString FSavedTip;
    bool FWanted = true;
    bool FForced = false;
    bool FBusy = false;
};

TVtCommandGateObject *GateOf(const QObject *command)
{
    if (!command)
        return nullptr;
    // Looks at direct children only, so a gate on a button inside a panel is not taken for the
    // panel's own. The cast is dynamic_cast because the gate class has no Q_OBJECT macro.
    for (QObject *child : command->children())
        if (child->objectName() == QLatin1String(kGateName))
            if (auto *gate = dynamic_cast<TVtCommandGateObject *>(child))
                return gate;
    return nullptr;
}

void Recheck(QObject *object)
{
    if (TVtCommandGateObject *gate = GateOf(object))
        gate->Apply();
}

} // namespace

QString VtNotReadyText()
{
    return QStringLiteral("此功能尚未完成");
}

void VtGateCommand(QObject *command, TVtCommandAvailable available)
{
    if (!command)
        return;
    // A command keeps one gate: gating it again replaces the condition, and the saved tip and
    // wanted state survive.
    if (TVtCommandGateObject *gate = GateOf(command))
        gate->SetAvailable(std::move(available));
    else
        new TVtCommandGateObject(command, std::move(available));
}

bool VtCommandGateOpen(const QObject *command)
{
    const TVtCommandGateObject *gate = GateOf(command);
    return !gate || gate->Open();
}

void VtRecheckCommandGates(QWidget *root)
{
    if (!root)
        return;
    const QList<QObject *> gates = root->findChildren<QObject *>(QString::fromLatin1(kGateName));
    Recheck(root);
    for (QObject *object : gates)
        if (auto *gate = dynamic_cast<TVtCommandGateObject *>(object))
            gate->Apply();
}

bool VtPageAvailable(TPageTag APageTag)
{
    static TVtFormList table;
    // Filled on the first call and kept; the registry is asked anew each time, so a class
    // registered later makes its page available.
    if (table.Count() == 0)
        VtFillPageTable(table);
    QString funcName, dllName, title, comment;
    if (table.FindForm(APageTag, funcName, dllName, title, comment) < 0)
        return false;
    return VtFormClasses().IsRegistered(funcName);
}

TVtCommandAvailable VtNeedsPage(TPageTag APageTag)
{
    // Only the tag is captured; the lookup runs each time the gate asks, not when the condition is
    // made.
    return [APageTag] { return VtPageAvailable(APageTag); };
}

TVtCommandAvailable VtNeedsClass(const QString &AClassName)
{
    return [AClassName] { return VtFormClasses().IsRegistered(AClassName); };
}

void VtShowNotReady(const QString &what)
{
    // The name goes to the log only; the user sees the general text.
    qCWarning(lcGate) << "not available:" << what;
    ShowMessageDlg(VtNotReadyText(), mtInformation, mbOK);
}

bool VtCommandReady(bool available, const QString &what)
{
    if (!available)
        VtShowNotReady(what);
    return available;
}
