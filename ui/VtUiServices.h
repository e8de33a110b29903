// What the page framework needs of the main window, as hooks the shell fills
// in at start-up. (The online state that the error report reads is the core's
// SetVtNetConnectedProbe.) Every call is safe while nothing
// is registered: it does nothing (or answers "no") and says so in the debug
// log (category "vantrel.ui").
#pragma once

#include "VtUtils.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;
class TCommPage;
class TTransact;
class TVtPageDisplay;
class VtGrid;

// ---------------------------------------------------------------------------
// The main window's page host

// Registers the main window's page host (null to forget it) and gives it the
// main window's two handlers below. The shell adds behaviour of its own
// through the host's OnChange.
void SetVtMainPageDisplay(TVtPageDisplay *host);
TVtPageDisplay *VtMainPageDisplay();

// Before a hosted page becomes active: runs its ActivatePage, then makes it
// the current page. Never cancels.
void VtMainPageChanging(QObject *Sender, QWidget *NewForm, bool &Cancel);
// After a page was added to the host: takes any stand-alone form out, hands
// the page the host and the navigation values in progress, and takes its
// TopicID as the current help topic.
void VtMainPageAfterAddForm(QObject *Sender, QWidget *NewForm);

// The content page on show (the page activated last), or null.
TCommPage *CurrentPageForm();
// The help topic of the page added last.
QString VtCurrentTopicID();

// A transaction dialog saved a new transaction or changed one: tells the
// current page at once (before the dialog commits), with the transaction ID.
void VtNotifyRecordAdded(int tranId);
void VtNotifyRecordChanged(int tranId);

// The transaction dialogs, which the entry layer registers at start-up, so
// that grids and finders of the lower layers open them: the caller kind, the
// action, the caller's transaction (it receives the saved values), the
// caller's grid (register callers only), the caller's ID and the grid row;
// true when at least one record was saved. The second opens the dialog of a
// new type for a stored record and sets the transaction's type first.
using TVtTransactDialog =
    std::function<bool(TTranSenderType, TActionState, TTransact &, VtGrid *, int senderId, int row)>;
using TVtTransactDialogNewType =
    std::function<bool(TTranType, TTranSenderType, TActionState, TTransact &, VtGrid *, int senderId, int row)>;
// Installs both (empty ones remove them).
void SetVtTransactDialogs(TVtTransactDialog show, TVtTransactDialogNewType showNewType);
// False, with a line in the debug log, while nothing is registered.
bool VtShowTransactDialog(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                          int ASenderID, int ARow);
bool VtShowTransactDialogNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                                 TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow);

// ---------------------------------------------------------------------------
// Help

using TVtHelpTopicHandler = std::function<void(const QString &Topic)>;
// Installs the handler that opens the program's help at a topic; returns the
// previous one.
TVtHelpTopicHandler SetVtHelpTopicHandler(TVtHelpTopicHandler handler);
// Opens the help at a topic.
void ShowHelpTopic(const QString &Topic);
