// The dialogs behind the main window's commands, registered by the layer that
// owns each dialog. The main window enables a command exactly when what it
// runs is there: a page class registered in the class registry, or a dialog
// registered here under the command's name. Registering a dialog brings its
// menu item to life without any change to the main window.
//
// Names are the main window's action names ("actXmlExport", "actalert",
// "acttrantag", ...), and these of commands without an action of their own:
//   "trayexpense", "traytransfer"  the tray's quick entries (记收支, 记转账)
//   "actcustomhome"                 the home-page customisation (atCustomHome)
#pragma once

#include <QString>
#include <QList>
#include <functional>

// Runs a command's dialog; true when it changed the book's data (the page on
// show then reloads).
using TVtCommandHandler = std::function<bool()>;
// Registers (an empty handler removes) the dialog of a command.
void VtRegisterCommand(const QString &name, TVtCommandHandler handler);
// The registered dialog of a command; empty when there is none.
TVtCommandHandler VtCommand(const QString &name);
bool VtCommandRegistered(const QString &name);

// The new-account wizard is the pickers' hook (SetVtAddAccountWizard,
// VtAddAccountWizard in VtOjectCombo.h): one wizard for every caller.

// How many alerts of the open book the user has not seen yet (the alert
// model's count); the main window's new-alert item shows while above 0.
using TVtUnseenAlertCount = std::function<int()>;
// Installs the count (an empty one removes it); returns the previous one.
TVtUnseenAlertCount SetVtUnseenAlertCount(TVtUnseenAlertCount count);
TVtUnseenAlertCount VtUnseenAlertCount();
