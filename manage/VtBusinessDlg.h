// The launchers of the management dialogs that other layers call.
#pragma once

#include <QStringList>

class QWidget;
class TAcctGroupItem;

// Runs the add-account dialog on the wizard of AAcctType and replaces the
// content of AAddedAccounts with the IDs (decimal text) of every account and
// group created while it was open, in order. The dialog is freed also when
// showing it raises (the caller's list is then untouched).
void ShowAddAccountWizard(QStringList &AAddedAccounts, int AAcctType, QWidget *AParent = nullptr);
// Runs the account-group wizard alone; the new group, or null when none was made.
TAcctGroupItem *ShowAddAccountGroupWizard(QWidget *AParent = nullptr);
