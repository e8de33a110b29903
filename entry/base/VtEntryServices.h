// What the transaction entry layer needs of the layers above it, as hooks
// that those layers fill in at start-up: the household-item and account
// dialogs of the management layer, the report-option and transaction-detail
// dialogs of the reports layer, the plan dialog of the planning layer, and
// the writing of a saved transaction into a register grid.
//
// Every call is safe while nothing is registered: it does nothing (or
// answers "nothing", false, 0) and says so in the debug log (category
// "vantrel.entry"). Each setter returns the handler it replaces; an empty
// handler removes the registration.
#pragma once

#include "VtUtils.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QTreeWidget;
class TInventoryItem;
class TTransact;
class VtGrid;

// What a command can ask before it offers itself: whether the layer above
// registered the hook it runs (the page and dialog bases disable a command
// while its hook is missing; see VtCommandGate.h).
enum class TVtEntryService { AddInventory, AddInventoryForAccount, EditInventory, DeleteInventory, InventoryClass,
                             FillTypeTree, ReportOption, TranDetail, CreatePlanFromEntry };
bool VtHasEntryService(TVtEntryService AService);

// ---------------------------------------------------------------------------
// Account and master-data management

// The add dialog of a household item, opened with a proposed name: the new
// item, null when cancelled.
using TVtAddInventoryDlg = std::function<TInventoryItem *(const QString &AName)>;
TVtAddInventoryDlg SetVtAddInventoryDlg(TVtAddInventoryDlg handler);
TInventoryItem *AddInventoryDlg(const QString &AName);

// The dialog that adds a household item and chooses its account: the
// account's ID, 0 when nothing was added.
using TVtAddInventoryForAccountDlg = std::function<int()>;
TVtAddInventoryForAccountDlg SetVtAddInventoryForAccountDlg(TVtAddInventoryForAccountDlg handler);
int AddInventoryForAccountDlg();

// The edit dialog of a household item: the changed item, null when cancelled.
using TVtEditInventoryDlg = std::function<TInventoryItem *(int AInventoryID)>;
TVtEditInventoryDlg SetVtEditInventoryDlg(TVtEditInventoryDlg handler);
TInventoryItem *EditInventoryDlg(int AInventoryID);

// Asks and deletes a household item: true when it was deleted.
using TVtDeleteInventory = std::function<bool(int AInventoryID)>;
TVtDeleteInventory SetVtDeleteInventory(TVtDeleteInventory handler);
bool DeleteInventory(int AInventoryID);

// The household-item class dialog (0 add, 1 change, 2 delete): true when a
// class changed.
using TVtInventoryClassDlg = std::function<bool(int AMode)>;
TVtInventoryClassDlg SetVtInventoryClassDlg(TVtInventoryClassDlg handler);
bool InventoryClassDlg(int AMode);

// Fills a tree from one of the book's type tables (top rows, then their
// children; each node keeps its type ID in Qt::UserRole). The table name is one the program
// names in its own code; the handler refuses any other.
using TVtFillTypeTree = std::function<void(QTreeWidget *ATree, const QString &ATableName)>;
TVtFillTypeTree SetVtFillTypeTree(TVtFillTypeTree handler);
void FillTypeTree(QTreeWidget *ATree, const QString &ATableName);

// The add-account wizard opened on the page of that account type (10 from
// the investment book, 44 from the valuables register); AAdded receives the
// IDs of the accounts added, as texts. It runs the one wizard hook of the
// pickers (SetVtAddAccountWizard in VtOjectCombo.h).
void ShowAddAccountWizard(QStringList &AAdded, int AWizardPage);

// ---------------------------------------------------------------------------
// Reports

// One SQL condition as the report-option dialog builds it: a text beginning
// with " AND " in which "%1" stands for the column the caller names and
// every value is a ":Name" placeholder, plus the values bound to those
// placeholders in order. No text the user typed is ever part of Text.
struct TVtSqlCondition
{
    QString Text;
    QVariantList Params;
    bool IsEmpty() const { return Text.isEmpty(); }
};

// The filter chosen in the report-option dialog: one condition per kind of
// column, empty where the option does not restrict it.
class TReportOption
{
public:
    // No restriction at all.
    void InitParam();

    // The condition for a column of the caller's query; the column is a name
    // the caller's own code gives.
    TVtSqlCondition GenBasicDateStr(const QString &AColumn) const { return ForColumn(DateCondition, AColumn); }
    TVtSqlCondition GenBasicAmountStr(const QString &AColumn) const { return ForColumn(AmountCondition, AColumn); }
    TVtSqlCondition GenBasicTagStr(const QString &AColumn) const { return ForColumn(TagCondition, AColumn); }
    TVtSqlCondition GenBasicCommentStr(const QString &AColumn) const { return ForColumn(CommentCondition, AColumn); }
    TVtSqlCondition GenAcctStr(const QString &AColumn) const { return ForColumn(AcctCondition, AColumn); }
    TVtSqlCondition GenCateStr(const QString &AColumn) const { return ForColumn(CateCondition, AColumn); }
    TVtSqlCondition GenCurrStr(const QString &AColumn) const { return ForColumn(CurrCondition, AColumn); }
    TVtSqlCondition GenSecuStr(const QString &AColumn) const { return ForColumn(SecuCondition, AColumn); }
    TVtSqlCondition GenPayeeStr(const QString &AColumn) const { return ForColumn(PayeeCondition, AColumn); }
    TVtSqlCondition GenBasicPlaceStr(const QString &AColumn) const { return ForColumn(PlaceCondition, AColumn); }
    // The day a record was entered (its creation time), not its own date.
    TVtSqlCondition GenEnterDateStr(const QString &AColumn) const { return ForColumn(EnterDateCondition, AColumn); }

    // Set by the dialog.
    TVtSqlCondition DateCondition;
    TVtSqlCondition AmountCondition;
    TVtSqlCondition TagCondition;
    TVtSqlCondition CommentCondition;
    TVtSqlCondition AcctCondition;
    TVtSqlCondition CateCondition;
    TVtSqlCondition CurrCondition;
    TVtSqlCondition SecuCondition;
    TVtSqlCondition PayeeCondition;
    TVtSqlCondition PlaceCondition;
    TVtSqlCondition EnterDateCondition;

private:
    static TVtSqlCondition ForColumn(const TVtSqlCondition &ACondition, const QString &AColumn);
};

// The report-option dialog: true when closed with OK (the option then holds
// the chosen filter).
using TVtShowReportOptionDlg = std::function<bool(TReportOption &AOption)>;
TVtShowReportOptionDlg SetVtShowReportOptionDlg(TVtShowReportOptionDlg handler);
bool ShowReportOptionDlg(TReportOption &AOption);

// The transaction-detail dialog over the ledger lines a query selects (its
// values bound to its placeholders): true when data changed.
using TVtShowTranDetail = std::function<bool(const QString &ADetailSql, const QVariantList &AParams)>;
TVtShowTranDetail SetVtShowTranDetail(TVtShowTranDetail handler);
bool ShowTranDetail(const QString &ADetailSql, const QVariantList &AParams = QVariantList());

// ---------------------------------------------------------------------------
// Planning

// Turns a saved income or expense into a monthly plan: the plan's name, the
// saved entry and ttIncome or ttExpense; the planning layer adds a schedule
// with those values and opens its plan dialog, which saves the plan (or,
// cancelled, leaves none). True when a plan was saved.
using TVtCreatePlanFromEntry =
    std::function<bool(const QString &APlanName, const TTransact &AEntry, TTranType APlanType)>;
TVtCreatePlanFromEntry SetVtCreatePlanFromEntry(TVtCreatePlanFromEntry handler);
bool VtCreatePlanFromEntry(const QString &APlanName, const TTransact &AEntry, TTranType APlanType);

// ---------------------------------------------------------------------------
// Register grids

// Writes a saved transaction into a register's grid as the register shows
// it from its own account: for asAdd into the first empty row, for asUpdate
// into ARow. AOrigin is the caller's object still holding its values from
// before the save; AValue the saved values. With no handler set, ui's
// TTranToGrid fills the grid (a handler replaces it, e.g. in tests).
using TVtTranToGrid = std::function<void(TTranSenderType ASenderType, TActionState AAction, const TTransact &AOrigin,
                                         int ARow, int ASenderID, VtGrid *AGrid, const TTransact &AValue)>;
TVtTranToGrid SetVtTranToGrid(TVtTranToGrid handler);
void VtTransactToGrid(TTranSenderType ASenderType, TActionState AAction, const TTransact &AOrigin, int ARow,
                      int ASenderID, VtGrid *AGrid, const TTransact &AValue);

// ---------------------------------------------------------------------------
// Account menus

// The submenu of the account menus (the journal's and the registers')
// that lists accounts of a kind; empty for a kind without a submenu of its
// own.
QString VtAcctKindCaption(int AAcctType);
