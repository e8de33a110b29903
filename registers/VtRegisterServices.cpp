/*
 * Keeps one std::function per service in file-level variables and routes each public call to
 * whatever is registered there. A Set function swaps its variable through std::exchange and hands
 * back the previous handler, so a caller can install its own for a while and restore the old one
 * afterwards. The calls that return a value all go through Forward, and the two Has functions test
 * the same variables. Nothing locks these variables, so registering and calling belong on one
 * thread.
 */
#include "VtRegisterServices.h"

#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcRegisters, "vantrel.registers")

namespace {

// The registered handlers; several services share a signature, so each has
// its own variable.
TVtShowAcctDeleteDlg g_acctDelete;
// The six edit hooks have the same type, so a mix-up between them still compiles. Each variable
// has to stay paired with its own setter, its own Edit call and its own case in
// VtHasEditObjectDlg.
TVtEditObjectDlg g_editSecurity;
TVtEditObjectDlg g_editOpenFund;
TVtEditObjectDlg g_editBond;
TVtEditObjectDlg g_editOtherInve;
TVtEditObjectDlg g_editBankFinance;
TVtEditObjectDlg g_editGold;
TVtShowInexTranDetail g_inexDetail;
TVtSectionBalanceTrendSql g_balanceTrend;
TVtAcctSql g_valueCostCompare;
TVtAcctSql g_marginMonthTrend;
TVtShowExecAlertDlg g_execAlert;
TVtShowAlertSetupDlg g_alertSetup;

// Hands a call to the registered handler; with none, logs it and answers
// the fallback.
template <class Handler, class Result, class... Args>
Result Forward(const Handler &handler, const char *service, Result fallback, Args &&...args)
{
    // Calling an empty std::function throws std::bad_function_call, so this test must come first.
    // Result is deduced from the fallback argument alone: false makes the call return bool, 0
    // makes it int, TVtSqlStatement{} makes it a statement.
    if (handler)
        return handler(std::forward<Args>(args)...);
    qCDebug(lcRegisters) << "nothing registered for" << service << "; nothing done";
    return fallback;
}

} // namespace

bool VtHasRegisterService(TVtRegisterService AService)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new service without a case. A value outside the enumeration falls through to false.
    switch (AService) {
    case TVtRegisterService::AcctDelete: return bool(g_acctDelete);
    case TVtRegisterService::ExecAlert: return bool(g_execAlert);
    case TVtRegisterService::AlertSetup: return bool(g_alertSetup);
    case TVtRegisterService::InexTranDetail: return bool(g_inexDetail);
    }
    return false;
}

bool VtHasEditObjectDlg(int AAcctType)
{
    // Type 24 has no case and answers false like every unlisted number. A listed type also answers
    // false while its hook is empty, so 22 is true only once a bond handler is set.
    switch (AAcctType) {
    case 20: return bool(g_editSecurity);
    case 21: return bool(g_editOpenFund);
    case 22: return bool(g_editBond);
    case 23: return bool(g_editOtherInve);
    case 25: return bool(g_editBankFinance);
    case 26: return bool(g_editGold);
    default: return false;
    }
}

TVtShowAcctDeleteDlg SetVtShowAcctDeleteDlg(TVtShowAcctDeleteDlg handler)
{
    return std::exchange(g_acctDelete, std::move(handler));
}

bool ShowAcctDeleteDlg(int AAcctID)
{
    // False stands both for an account that was not deleted and for no handler, so a caller that
    // must tell them apart asks VtHasRegisterService first.
    return Forward(g_acctDelete, "ShowAcctDeleteDlg", false, AAcctID);
}

TVtEditObjectDlg SetVtEditSecurityDlg(TVtEditObjectDlg handler)
{
    return std::exchange(g_editSecurity, std::move(handler));
}

TVtEditObjectDlg SetVtEditOpenFundDlg(TVtEditObjectDlg handler)
{
    return std::exchange(g_editOpenFund, std::move(handler));
}

TVtEditObjectDlg SetVtEditBondDlg(TVtEditObjectDlg handler)
{
    return std::exchange(g_editBond, std::move(handler));
}

TVtEditObjectDlg SetVtEditOtherInveDlg(TVtEditObjectDlg handler)
{
    return std::exchange(g_editOtherInve, std::move(handler));
}

TVtEditObjectDlg SetVtEditBankFinanceDlg(TVtEditObjectDlg handler)
{
    return std::exchange(g_editBankFinance, std::move(handler));
}

TVtEditObjectDlg SetVtEditGoldDlg(TVtEditObjectDlg handler)
{
    return std::exchange(g_editGold, std::move(handler));
}

int EditSecurityDlg(int AObjeID)
{
    return Forward(g_editSecurity, "EditSecurityDlg", 0, AObjeID);
}

int EditOpenFundDlg(int AObjeID)
{
    return Forward(g_editOpenFund, "EditOpenFundDlg", 0, AObjeID);
}

int EditBondDlg(int AObjeID)
{
    return Forward(g_editBond, "EditBondDlg", 0, AObjeID);
}

int EditOtherInveDlg(int AObjeID)
{
    return Forward(g_editOtherInve, "EditOtherInveDlg", 0, AObjeID);
}

int EditBankFinanceDlg(int AObjeID)
{
    return Forward(g_editBankFinance, "EditBankFinanceDlg", 0, AObjeID);
}

int EditGoldDlg(int AObjeID)
{
    return Forward(g_editGold, "EditGoldDlg", 0, AObjeID);
}

TVtShowInexTranDetail SetVtShowInexTranDetail(TVtShowInexTranDetail handler)
{
    return std::exchange(g_inexDetail, std::move(handler));
}

bool ShowInexTranDetail(const QString &AObjeName, int ACategoryID, TDateRange ARange, TShowDetailWay AShowWay)
{
    return Forward(g_inexDetail, "ShowInexTranDetail", false, AObjeName, ACategoryID, ARange, AShowWay);
}

TVtSectionBalanceTrendSql SetVtSectionBalanceTrendSql(TVtSectionBalanceTrendSql builder)
{
    return std::exchange(g_balanceTrend, std::move(builder));
}

TVtSqlStatement SqlSectionBalanceTrend(int AAcctID, TReportSection ASection, const TVtSqlStatement &ACondition,
                                       const TDateTime &AEndDate, const TDateTime &AFromDate)
{
    // The end date comes before the start date, here and in the builder's signature. Both are
    // TDateTime, so swapped arguments would compile unnoticed.
    return Forward(g_balanceTrend, "SqlSectionBalanceTrend", TVtSqlStatement{}, AAcctID, ASection, ACondition,
                   AEndDate, AFromDate);
}

TVtAcctSql SetVtAcctValueCostCompareSql(TVtAcctSql builder)
{
    return std::exchange(g_valueCostCompare, std::move(builder));
}

TVtSqlStatement SqlAcctValueCostCompare(int AAcctID, const TVtSqlStatement &ACondition)
{
    return Forward(g_valueCostCompare, "SqlAcctValueCostCompare", TVtSqlStatement{}, AAcctID, ACondition);
}

TVtAcctSql SetVtAcctMarginMonthTrendSql(TVtAcctSql builder)
{
    return std::exchange(g_marginMonthTrend, std::move(builder));
}

TVtSqlStatement SqlAcctMarginMonthTrend(int AAcctID, const TVtSqlStatement &ACondition)
{
    return Forward(g_marginMonthTrend, "SqlAcctMarginMonthTrend", TVtSqlStatement{}, AAcctID, ACondition);
}

TVtShowExecAlertDlg SetVtShowExecAlertDlg(TVtShowExecAlertDlg handler)
{
    return std::exchange(g_execAlert, std::move(handler));
}

bool ShowExecAlertDlg(TVtCollectionItem *APlan)
{
    return Forward(g_execAlert, "ShowExecAlertDlg", false, APlan);
}

TVtShowAlertSetupDlg SetVtShowAlertSetupDlg(TVtShowAlertSetupDlg handler)
{
    return std::exchange(g_alertSetup, std::move(handler));
}

void ShowAlertSetupDlg()
{
    // Forward needs a fallback value to return, which a void handler does not have, so its test
    // and log message are written out here.
    if (g_alertSetup)
        g_alertSetup();
    else
        qCDebug(lcRegisters) << "nothing registered for ShowAlertSetupDlg; nothing done";
}
