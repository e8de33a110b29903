#include "VtCommands.h"

#include <QHash>

namespace {

QHash<QString, TVtCommandHandler> &Commands()
{
    static QHash<QString, TVtCommandHandler> commands;
    return commands;
}

TVtAddAccountWizard &Wizard()
{
    static TVtAddAccountWizard wizard;
    return wizard;
}

} // namespace

void VtRegisterCommand(const QString &name, TVtCommandHandler handler)
{
    if (handler)
        Commands().insert(name, std::move(handler));
    else
        Commands().remove(name);
}

TVtCommandHandler VtCommand(const QString &name)
{
    return Commands().value(name);
}

bool VtCommandRegistered(const QString &name)
{
    return Commands().contains(name);
}

TVtAddAccountWizard SetVtAddAccountWizard(TVtAddAccountWizard wizard)
{
    TVtAddAccountWizard previous = std::move(Wizard());
    Wizard() = std::move(wizard);
    return previous;
}

TVtAddAccountWizard VtAddAccountWizard()
{
    return Wizard();
}

namespace {

TVtUnseenAlertCount &UnseenCount()
{
    static TVtUnseenAlertCount count;
    return count;
}

} // namespace

TVtUnseenAlertCount SetVtUnseenAlertCount(TVtUnseenAlertCount count)
{
    TVtUnseenAlertCount previous = std::move(UnseenCount());
    UnseenCount() = std::move(count);
    return previous;
}

TVtUnseenAlertCount VtUnseenAlertCount()
{
    return UnseenCount();
}
