// What the page framework needs of the main window, as hooks the shell fills
// in at start-up. (The online state that the error report reads is the core's
// SetVtNetConnectedProbe.) Every call is safe while nothing
// is registered: it does nothing (or answers "no") and says so in the debug
// log (category "vantrel.ui").
#pragma once

#include "VtDateValue.h"
#include "VtUtils.h"

#include <QString>
#include <QVariantList>
#include <functional>

class QObject;
class QWidget;
class TCommPage;
class TTransact;
class TVtCollectionItem;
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
// The help topic of the page shown last (added or shown again).
QString VtCurrentTopicID();
// A page's help topic: its kind's ("vtHelpTopic") where it shows one kind
// of a shared class, else its TopicID.
QString VtPageTopicID(const TCommPage *page);

// A transaction dialog saved a new transaction or changed one: tells the
// current page at once (before the dialog commits), with the transaction ID.
void VtNotifyRecordAdded(int tranId);
void VtNotifyRecordChanged(int tranId);

// ---------------------------------------------------------------------------
// Help

using TVtHelpTopicHandler = std::function<void(const QString &Topic)>;
// Installs the handler that opens the program's help at a topic; returns the
// previous one.
TVtHelpTopicHandler SetVtHelpTopicHandler(TVtHelpTopicHandler handler);
// Opens the help at a topic.
void ShowHelpTopic(const QString &Topic);

// ---------------------------------------------------------------------------
// Transaction dialogs (registered by the transaction-entry layer)

// Opens the dialog of the transaction's type on the object: the caller kind,
// the action, the caller's transaction (it keeps and frees it), the caller's
// grid, the caller's ID (account or register) and the grid row. True when a
// record was saved.
using TVtTransactDlgLauncher =
    std::function<bool(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                       int ASenderID, int ARow)>;
// The same after setting the transaction's type to ANewType, with the
// dialog of the new type told that the type was changed.
using TVtTransactDlgNewTypeLauncher =
    std::function<bool(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact,
                       VtGrid *AGrid, int ASenderID, int ARow)>;
// Install the launchers; each returns the previous one.
TVtTransactDlgLauncher SetVtTransactDlgLauncher(TVtTransactDlgLauncher launcher);
TVtTransactDlgNewTypeLauncher SetVtTransactDlgNewTypeLauncher(TVtTransactDlgNewTypeLauncher launcher);
// False (nothing saved) while no launcher is registered.
bool VtShowTransactDlg(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                       int ASenderID, int ARow);
bool VtShowTransactDlgNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                              TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow);
// Before a stored record is opened from a row a page shows: true, after
// telling the user "该记录已被删除", when the record is no longer stored
// (deleted elsewhere since the page was loaded); the caller then reloads
// instead of opening an empty dialog.
bool VtSayTranGone(int ATranID);

// ---------------------------------------------------------------------------
// The plan editor (registered by the planning layer's dialogs)

// Opens the plan editor "定期收支" on a schedule item of the global object's
// plan list in the given mode; true when the user saved it.
using TVtAddPlanDlg =
    std::function<bool(TActionState APlanAction, TVtCollectionItem *AValue, bool AEventAlert, TTranType ATranType)>;
TVtAddPlanDlg SetVtAddPlanDlg(TVtAddPlanDlg dialog);
// Whether a plan editor is registered (commands that need it are disabled
// while none is).
bool VtHasAddPlanDlg();
// False while none is registered.
bool VtShowAddPlanDlg(TActionState APlanAction, TVtCollectionItem *AValue, bool AEventAlert, TTranType ATranType);

// ---------------------------------------------------------------------------
// The reference-data update dialog (registered by the shell's online services)

// Opens the dialog that updates the book's reference data from the maker's
// service; the caller does nothing with its outcome.
using TVtInfoUpdateDlg = std::function<void()>;
TVtInfoUpdateDlg SetVtInfoUpdateDlg(TVtInfoUpdateDlg dialog);
// Whether one is registered ("联网更新" is disabled while none is).
bool VtHasInfoUpdateDlg();
// Nothing while none is registered.
void VtShowInfoUpdateDlg();

// ---------------------------------------------------------------------------
// Report statements (registered by the reports layer)

// A statement and the values of its parameters, bound by position.
struct TVtSqlStatement
{
    QString Sql;
    QVariantList Params;
};

// The one-column, one-row statement of an investment account's market value
// at the date part of AEndDate. ACondition is a filter with its own values
// (empty for none).
using TVtAcctValueTrendSql = std::function<TVtSqlStatement(int AAcctID, const TDateTime &AFromDate,
                                                           const TDateTime &AEndDate, TReportSection ASection,
                                                           const TVtSqlStatement &ACondition)>;
TVtAcctValueTrendSql SetVtAcctValueTrendSql(TVtAcctValueTrendSql builder);
// The registered builder; empty while none is.
const TVtAcctValueTrendSql &VtAcctValueTrendSql();

// The summary statements the home page charts: income and expense shares
// (the reports' SqlIncomeRatio, SqlExpenseRatio), income against expense
// (SqlInexCompare) and asset and debt shares at a date (SqlAssetRatio,
// SqlDebtRatio), with the reports' own arguments. Each getter answers an
// empty function while none is registered.
using TVtInexRatioSql = std::function<TVtSqlStatement(
    int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate, TReportGroup AReportGroup,
    TReportInexRank AInexRank, TReportSection ASectionAvg, const TVtSqlStatement &ACondition)>;
using TVtInexCompareSql = std::function<TVtSqlStatement(int AAcctID, int AInexAttr, const TDateTime &AFromDate,
                                                        const TDateTime &AEndDate, const TVtSqlStatement &ACondition)>;
using TVtBalanceRatioSql =
    std::function<TVtSqlStatement(const TDateTime &ADate, TReportGroup AReportGroup, const TVtSqlStatement &ACondition)>;
TVtInexRatioSql SetVtIncomeRatioSql(TVtInexRatioSql builder);
TVtInexRatioSql SetVtExpenseRatioSql(TVtInexRatioSql builder);
TVtInexCompareSql SetVtInexCompareSql(TVtInexCompareSql builder);
TVtBalanceRatioSql SetVtAssetRatioSql(TVtBalanceRatioSql builder);
TVtBalanceRatioSql SetVtDebtRatioSql(TVtBalanceRatioSql builder);
const TVtInexRatioSql &VtIncomeRatioSql();
const TVtInexRatioSql &VtExpenseRatioSql();
const TVtInexCompareSql &VtInexCompareSql();
const TVtBalanceRatioSql &VtAssetRatioSql();
const TVtBalanceRatioSql &VtDebtRatioSql();
