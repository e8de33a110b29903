// Commands that open what a later layer registers.
//
// A page or dialog command (an action, a button, a link) that runs a hook or
// opens a page, dialog or wizard class of a later layer is gated with the
// question "is it there?". While the answer is no the command is disabled
// and its tooltip says "此功能尚未完成"; once the answer is yes the command
// takes back the enabled state and the tooltip its page gave it. A command
// comes alive by itself: the question is asked again whenever the page
// enables the command, whenever its page is activated or its dialog shown,
// and on VtRecheckCommandGates.
//
// A command that cannot be disabled (a double-click on a row) asks
// VtCommandReady before it runs: with the answer no it tells the user
// "此功能尚未完成" and does nothing. No English class or hook name ever
// reaches the user; the log says which one was missing.
#pragma once

#include "VtUtils.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

using TVtCommandAvailable = std::function<bool()>;

// "此功能尚未完成"
QString VtNotReadyText();

// Gates a QAction or a QWidget (a button, a link label, a check box).
// Gating it again replaces the question.
void VtGateCommand(QObject *command, TVtCommandAvailable available);
// Whether the command's gate is open (true for a command without a gate).
bool VtCommandGateOpen(const QObject *command);
// Asks the gates of root, of its actions and of its descendants (and their
// actions) again.
void VtRecheckCommandGates(QWidget *root);

// The questions the pages ask most.
// The page table names a class for the tag and that class is registered.
bool VtPageAvailable(TPageTag APageTag);
TVtCommandAvailable VtNeedsPage(TPageTag APageTag);
// A form class is registered under that name.
TVtCommandAvailable VtNeedsClass(const QString &AClassName);

// True when available; otherwise logs what (for the developer), tells the
// user "此功能尚未完成" and answers false.
bool VtCommandReady(bool available, const QString &what);
// Tells the user "此功能尚未完成" and logs what was missing.
void VtShowNotReady(const QString &what);
