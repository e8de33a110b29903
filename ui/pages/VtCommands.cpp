/*
 * Holds one process-wide table of command handlers and one alert-count callback, each in a
 * function-local static created on first use, so registration works even from another file's
 * static initialiser.
 */
#include "VtCommands.h"

#include <QHash>

namespace {

QHash<QString, TVtCommandHandler> &Commands()
{
    static QHash<QString, TVtCommandHandler> commands;
    return commands;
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

namespace {

TVtUnseenAlertCount &UnseenCount()
{
    static TVtUnseenAlertCount count;
    return count;
}

} // namespace

TVtUnseenAlertCount SetVtUnseenAlertCount(TVtUnseenAlertCount count)
{
    // Moved out before the new one goes in, so the caller gets the old callback whole and can
    // install it again.
    TVtUnseenAlertCount previous = std::move(UnseenCount());
    UnseenCount() = std::move(count);
    return previous;
}

TVtUnseenAlertCount VtUnseenAlertCount()
{
    return UnseenCount();
}
