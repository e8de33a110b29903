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

// --- income and expense categories
class TInexCategoryItem;
// "增加收支分类" (also behind the category picker's "新建", its name filled
// with AName): the added category of the global list, or null when nothing
// was added.
TInexCategoryItem *AddInexCategoryDlg(QWidget *AParent = nullptr, const QString &AName = QString());
// "修改收支分类": the changed list item, or null when cancelled (or there is
// no such category).
TInexCategoryItem *EditInexCategoryDlg(int ACategoryID, QWidget *AParent = nullptr);
// "删除收支分类" / "合并收支分类": true when the dialog closed with OK. They
// do not ask whether the category may go at all; the caller refuses built-in
// categories, those with sub-categories and the two protected ones first.
bool DeleteInexCategoryDlg(int ACategoryID, QWidget *AParent = nullptr);
bool MergeInexCategoryDlg(int ACategoryID, QWidget *AParent = nullptr);

// --- investment objects
// Per kind: "增加…" (also behind the kind's picker "新建", its name filled
// with AName) gives the new list
// item or null; "修改…" the changed list item or null when cancelled (or no
// such object); the delete asks, refuses a used object with a message and
// removes the rows, price history, thresholds and list item in one
// transaction. The edit launchers are named apart from the registers' hook
// callers (EditSecurityDlg ...), which they are registered into.
class TSecurityItem;
class TOpenFundItem;
class TBondItem;
class TOtherInveItem;
class TGoldItem;
class TBankFinanceItem;
TSecurityItem *AddSecurityDlg(QWidget *AParent = nullptr, const QString &AName = QString());
// The same opened from a record dialog's picker: the price may be left
// blank, and the object then takes its first buy's price.
TSecurityItem *AddSecurityInPickerDlg(QWidget *AParent, const QString &AName);
TSecurityItem *ShowEditSecurityDlg(int AObjectID, QWidget *AParent = nullptr);
bool DeleteSecurity(int AObjectID);
TOpenFundItem *AddOpenFundDlg(QWidget *AParent = nullptr, const QString &AName = QString());
TOpenFundItem *AddOpenFundInPickerDlg(QWidget *AParent, const QString &AName);
TOpenFundItem *ShowEditOpenFundDlg(int AObjectID, QWidget *AParent = nullptr);
bool DeleteOpenFund(int AObjectID);
TBondItem *AddBondDlg(QWidget *AParent = nullptr, const QString &AName = QString());
TBondItem *ShowEditBondDlg(int AObjectID, QWidget *AParent = nullptr);
bool DeleteBond(int AObjectID);
TOtherInveItem *AddOtherInveDlg(QWidget *AParent = nullptr, const QString &AName = QString());
TOtherInveItem *ShowEditOtherInveDlg(int AObjectID, QWidget *AParent = nullptr);
bool DeleteOtherInve(int AObjectID);
TGoldItem *AddGoldDlg(QWidget *AParent = nullptr, const QString &AName = QString());
TGoldItem *ShowEditGoldDlg(int AObjectID, QWidget *AParent = nullptr);
bool DeleteGold(int AObjectID);
TBankFinanceItem *AddBankFinanceDlg(QWidget *AParent = nullptr, const QString &AName = QString());
TBankFinanceItem *ShowEditBankFinanceDlg(int AObjectID, QWidget *AParent = nullptr);
bool DeleteBankFinance(int AObjectID);
