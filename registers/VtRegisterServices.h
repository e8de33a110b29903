// What the account registers need of the layers above them, as hooks that
// those layers fill in at start-up: the account-delete dialog and the
// catalogue edit dialogs of the management layer, the income/expense detail
// dialog and the chart statements of the reports layer, and the reminder and
// alert-settings dialogs of the planning layer. (The plan dialog is ui's
// VtShowAddPlanDlg; the add-account wizard, the household-item dialog and the
// transaction detail are the entry layer's hooks.)
//
// Every call is safe while nothing is registered: it does nothing (or
// answers false, 0 or an empty statement) and says so in the debug log
// (category "vantrel.registers"). Each setter returns the handler it
// replaces; an empty handler removes the registration.
#pragma once

#include "VtDateUtils.h"
#include "VtUiServices.h"
#include "VtUtils.h"

#include <QString>
#include <functional>

class TVtCollectionItem;

// What the income and expense detail dialog lists.
#define VT_ENUM_TShowDetailWay(X) X(sdwInex) X(sdwPayee) X(sdwTranTag) X(sdwTranPlace)
VT_DECLARE_ENUM(TShowDetailWay, VT_ENUM_TShowDetailWay)

// What a command can ask before it offers itself: whether the layer above
// registered the hook it runs (see VtCommandGate.h).
enum class TVtRegisterService { AcctDelete, ExecAlert, AlertSetup, InexTranDetail };
bool VtHasRegisterService(TVtRegisterService AService);
// Whether the edit dialog of the catalogue object of that account type (20
// securities, 21 open funds, 22 bonds, 23 other, 25 bank products, 26 gold)
// is registered.
bool VtHasEditObjectDlg(int AAcctType);

// ---------------------------------------------------------------------------
// Account and master-data management

// Asks and deletes an account: true when it was deleted.
using TVtShowAcctDeleteDlg = std::function<bool(int AAcctID)>;
TVtShowAcctDeleteDlg SetVtShowAcctDeleteDlg(TVtShowAcctDeleteDlg handler);
bool ShowAcctDeleteDlg(int AAcctID);

// The edit dialog of one catalogue object (security, open fund, bond, other
// investment, bank product, gold): non-zero when it was saved.
using TVtEditObjectDlg = std::function<int(int AObjeID)>;
TVtEditObjectDlg SetVtEditSecurityDlg(TVtEditObjectDlg handler);
TVtEditObjectDlg SetVtEditOpenFundDlg(TVtEditObjectDlg handler);
TVtEditObjectDlg SetVtEditBondDlg(TVtEditObjectDlg handler);
TVtEditObjectDlg SetVtEditOtherInveDlg(TVtEditObjectDlg handler);
TVtEditObjectDlg SetVtEditBankFinanceDlg(TVtEditObjectDlg handler);
TVtEditObjectDlg SetVtEditGoldDlg(TVtEditObjectDlg handler);
int EditSecurityDlg(int AObjeID);
int EditOpenFundDlg(int AObjeID);
int EditBondDlg(int AObjeID);
int EditOtherInveDlg(int AObjeID);
int EditBankFinanceDlg(int AObjeID);
int EditGoldDlg(int AObjeID);

// ---------------------------------------------------------------------------
// Reports

// The income and expense detail dialog of one category (or payee, tag,
// place) over a period: true when data changed.
using TVtShowInexTranDetail =
    std::function<bool(const QString &AObjeName, int ACategoryID, TDateRange ARange, TShowDetailWay AShowWay)>;
TVtShowInexTranDetail SetVtShowInexTranDetail(TVtShowInexTranDetail handler);
bool ShowInexTranDetail(const QString &AObjeName, int ACategoryID, TDateRange ARange, TShowDetailWay AShowWay);

// The account's balance in the base currency at the end of each section
// from AFromDate to AEndDate: rows with AYear, AMonth and SumAmount.
// ACondition is a filter with its own values (empty for none).
using TVtSectionBalanceTrendSql =
    std::function<TVtSqlStatement(int AAcctID, TReportSection ASection, const TVtSqlStatement &ACondition,
                                  const TDateTime &AEndDate, const TDateTime &AFromDate)>;
TVtSectionBalanceTrendSql SetVtSectionBalanceTrendSql(TVtSectionBalanceTrendSql builder);
// An empty statement while no builder is registered.
TVtSqlStatement SqlSectionBalanceTrend(int AAcctID, TReportSection ASection, const TVtSqlStatement &ACondition,
                                       const TDateTime &AEndDate, const TDateTime &AFromDate);

// Per object held in the account: ObjeName, CurrentValue, Cost.
using TVtAcctSql = std::function<TVtSqlStatement(int AAcctID, const TVtSqlStatement &ACondition)>;
TVtAcctSql SetVtAcctValueCostCompareSql(TVtAcctSql builder);
TVtSqlStatement SqlAcctValueCostCompare(int AAcctID, const TVtSqlStatement &ACondition);

// The monthly income minus expense of the account's transactions.
TVtAcctSql SetVtAcctMarginMonthTrendSql(TVtAcctSql builder);
TVtSqlStatement SqlAcctMarginMonthTrend(int AAcctID, const TVtSqlStatement &ACondition);

// ---------------------------------------------------------------------------
// Planning and alerts

// The reminder dialog of a plan (an event reminder, or a plan whose
// transaction is not entered through a transaction dialog): true when it was
// closed with OK. APlan is the planning layer's plan item.
using TVtShowExecAlertDlg = std::function<bool(TVtCollectionItem *APlan)>;
TVtShowExecAlertDlg SetVtShowExecAlertDlg(TVtShowExecAlertDlg handler);
bool ShowExecAlertDlg(TVtCollectionItem *APlan);

// The alert settings dialog.
using TVtShowAlertSetupDlg = std::function<void()>;
TVtShowAlertSetupDlg SetVtShowAlertSetupDlg(TVtShowAlertSetupDlg handler);
void ShowAlertSetupDlg();
