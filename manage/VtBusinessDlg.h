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

// --- currencies
class TCurrencyItem;
// "增加货币": the added currency's list item, or null when nothing was added.
TCurrencyItem *AddCurrencyDlg(QWidget *AParent = nullptr);
// "修改货币" on the currency of that ID: the updated list item, or null when
// the dialog was cancelled (or the book has no such currency).
TCurrencyItem *EditCurrencyDlg(int ACurrID, QWidget *AParent = nullptr);
// Deletes a currency nothing uses after the user's Yes, with its rate
// alerts, in one transaction; true when it was deleted. A used currency is
// refused with a message.
bool DeleteCurrency(int ACurrID);
