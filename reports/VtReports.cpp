/*
 * Connects the reports to the layers that can't call them directly: it puts report pages into the
 * form class registry under string names and hands functions to hooks that other layers call
 * later. Registration itself runs no dialog and builds no statement; that happens when a hook is
 * called. A chart request arrives as a TVtSqlStatement, is turned into a TReportSql for a
 * TVtReport builder, and the result is turned back on the way out. The option dialog goes one way
 * only: the user's filter becomes a set of conditions for the caller's own columns.
 */
#include "BaseGridFindFrm.h"
#include "InexFindDetailFrm.h"
#include "InexTranDetailFrm.h"
#include "ReportBalanceFrm.h"
#include "ReportCashBalanceFrm.h"
#include "ReportMasterInvestFrm.h"
#include "ReportDetailInvestFrm.h"
#include "ReportYearInvestFrm.h"
#include "ReportInvestInexFrm.h"
#include "ReportInvestTrendFrm.h"
#include "ReportBudgetInexFrm.h"
#include "ReportFinanceIndexFrm.h"
#include "ReportCenterFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportDetailInexFrm.h"
#include "ReportMarginCostFrm.h"
#include "ReportPayeeInexFrm.h"
#include "ReportYearInexFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportMonthAssetFrm.h"
#include "ReportOptionFrm.h"
#include "TranDetailFrm.h"
#include "VtClassRegistry.h"
#include "VtEntryServices.h"
#include "VtRegisterServices.h"
#include "VtReport.h"
#include "VtReportServices.h"
#include "VtUiServices.h"

namespace {

// A condition of the filter for the entry layer: "%1" where its column goes.
TVtSqlCondition ForEntry(const TReportSql &ACondition)
{
    // Text and values are handed over together and in their order, because the values are bound by
    // position.
    return TVtSqlCondition{ACondition.Text, ACondition.Values};
}

// The entry layer's report option, filled from the filter dialog.
bool ShowEntryReportOption(TReportOption &AOption)
{
    // The filter starts fresh on each call, and nothing is read from AOption. On a cancelled
    // dialog the function returns before the first assignment, so the caller's conditions stay as
    // they were.
    TReportFilter filter;
    filter.InitParam();
    if (!ShowReportOptionDlg(filter))
        return false;
    // The marker is passed where the generators expect a column name, so the conditions come out
    // with "%1" in that place. They are not usable SQL until the caller has put its own column
    // there.
    const QString column = QStringLiteral("%1");
    // Each assignment replaces a whole condition, text and values at once, so no value of an
    // earlier choice is left behind to shift the positions of the new ones.
    AOption.DateCondition = ForEntry(filter.GenBasicDateStr(column));
    AOption.AmountCondition = ForEntry(filter.GenBasicAmountStr(column));
    AOption.TagCondition = ForEntry(filter.GenBasicTagStr(column));
    AOption.CommentCondition = ForEntry(filter.GenBasicCommentStr(column));
    AOption.AcctCondition = ForEntry(filter.GenAcctStr(column));
    AOption.CateCondition = ForEntry(filter.GenCateStr(column));
    AOption.CurrCondition = ForEntry(filter.GenCurrStr(column));
    AOption.SecuCondition = ForEntry(filter.GenSecuStr(column));
    AOption.PayeeCondition = ForEntry(filter.GenPayeeStr(column));
    AOption.PlaceCondition = ForEntry(filter.GenBasicPlaceStr(column));
    AOption.EnterDateCondition = ForEntry(filter.GenEnterDateStr(column));
    return true;
}

// The statement forms of the lower layers carry the same text and values.
TReportSql FromStatement(const TVtSqlStatement &AStatement)
{
    return TReportSql(AStatement.Sql, AStatement.Params);
}

// The way back for a builder's result: the values already include those of the caller's condition,
// placed where the builder put its text, so their order must not change here.
TVtSqlStatement ToStatement(const TReportSql &ASql)
{
    return TVtSqlStatement{ASql.Text, ASql.Values};
}

// The statements the register charts and the detail grid page read.
void RegisterChartStatements()
{
    // This hook takes its arguments in another order than the builder: the end date comes before
    // the start date, and both follow the condition. Both dates have the same type, so exchanging
    // them would still compile and would give the builder a reversed period.
    SetVtSectionBalanceTrendSql([](int AAcctID, TReportSection ASection, const TVtSqlStatement &ACondition,
                                   const TDateTime &AEndDate, const TDateTime &AFromDate) {
        return ToStatement(
            TVtReport::SqlSectionBalanceTrend(AAcctID, AFromDate, AEndDate, ASection, FromStatement(ACondition)));
    });
    SetVtAcctValueCostCompareSql([](int AAcctID, const TVtSqlStatement &ACondition) {
        return ToStatement(TVtReport::SqlAcctValueCostCompare(AAcctID, FromStatement(ACondition)));
    });
    SetVtAcctMarginMonthTrendSql([](int AAcctID, const TVtSqlStatement &ACondition) {
        return ToStatement(TVtReport::SqlAcctMarginMonthTrend(AAcctID, FromStatement(ACondition)));
    });
    // Here the start date comes first, unlike in the balance trend hook above, so the parameter
    // list of one can't be copied to the other.
    SetVtAcctValueTrendSql([](int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate,
                              TReportSection ASection, const TVtSqlStatement &ACondition) {
        return ToStatement(
            TVtReport::SqlAcctSectionValueTrend(AAcctID, AFromDate, AEndDate, ASection, FromStatement(ACondition)));
    });
    // The home page's chart.
    SetVtIncomeRatioSql([](int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                           TReportGroup AGroup, TReportInexRank ARank, TReportSection ASection,
                           const TVtSqlStatement &ACondition) {
        // The account ID and the income-expense attribute are both plain ints, so only their
        // position tells them apart. SqlIncomeRatio takes the account first, whereas SqlInExRatio
        // takes it third, after the category type and the attribute.
        return ToStatement(TVtReport::SqlIncomeRatio(AAcctID, AInexAttr, AFromDate, AEndDate, AGroup, ARank, ASection,
                                                     FromStatement(ACondition)));
    });
    SetVtExpenseRatioSql([](int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                            TReportGroup AGroup, TReportInexRank ARank, TReportSection ASection,
                            const TVtSqlStatement &ACondition) {
        // The signature equals that of the income hook, so the compiler would not notice if the
        // two builders were exchanged.
        return ToStatement(TVtReport::SqlExpenseRatio(AAcctID, AInexAttr, AFromDate, AEndDate, AGroup, ARank,
                                                      ASection, FromStatement(ACondition)));
    });
    SetVtInexCompareSql([](int AAcctID, int AInexAttr, const TDateTime &AFromDate, const TDateTime &AEndDate,
                           const TVtSqlStatement &ACondition) {
        return ToStatement(
            TVtReport::SqlInexCompare(AAcctID, AInexAttr, AFromDate, AEndDate, FromStatement(ACondition)));
    });
    SetVtAssetRatioSql([](const TDateTime &ADate, TReportGroup AGroup, const TVtSqlStatement &ACondition) {
        return ToStatement(TVtReport::SqlAssetRatio(ADate, AGroup, FromStatement(ACondition)));
    });
    SetVtDebtRatioSql([](const TDateTime &ADate, TReportGroup AGroup, const TVtSqlStatement &ACondition) {
        return ToStatement(TVtReport::SqlDebtRatio(ADate, AGroup, FromStatement(ACondition)));
    });
}

} // namespace

void RegisterReportsClasses()
{
    // The template argument is checked by the compiler but the string is not: a lookup has to use
    // exactly this text, so renaming a class means changing both here and wherever the name is
    // used.
    VtFormClasses().RegisterClass<TReportCenterPage>(QStringLiteral("TReportCenterPage"));
    VtFormClasses().RegisterClass<TReportMasterInexPage>(QStringLiteral("TReportMasterInexPage"));
    VtFormClasses().RegisterClass<TReportDetailInexPage>(QStringLiteral("TReportDetailInexPage"));
    VtFormClasses().RegisterClass<TReportYearInexPage>(QStringLiteral("TReportYearInexPage"));
    VtFormClasses().RegisterClass<TReportMarginCostPage>(QStringLiteral("TReportMarginCostPage"));
    VtFormClasses().RegisterClass<TReportCompareInexPage>(QStringLiteral("TReportCompareInexPage"));
    VtFormClasses().RegisterClass<TReportPayeeInexPage>(QStringLiteral("TReportPayeeInexPage"));
    VtFormClasses().RegisterClass<TReportBalancePage>(QStringLiteral("TReportBalancePage"));
    VtFormClasses().RegisterClass<TReportDetailCashTranPage>(QStringLiteral("TReportDetailCashTranPage"));
    VtFormClasses().RegisterClass<TReportMonthAssetPage>(QStringLiteral("TReportMonthAssetPage"));
    VtFormClasses().RegisterClass<TReportCashBalancePage>(QStringLiteral("TReportCashBalancePage"));
    VtFormClasses().RegisterClass<TReportMasterInvestPage>(QStringLiteral("TReportMasterInvestPage"));
    VtFormClasses().RegisterClass<TReportDetailInvestPage>(QStringLiteral("TReportDetailInvestPage"));
    VtFormClasses().RegisterClass<TReportYearInvestPage>(QStringLiteral("TReportYearInvestPage"));
    VtFormClasses().RegisterClass<TReportInvestInexPage>(QStringLiteral("TReportInvestInexPage"));
    VtFormClasses().RegisterClass<TReportInvestTrendPage>(QStringLiteral("TReportInvestTrendPage"));
    VtFormClasses().RegisterClass<TReportBudgetInexPage>(QStringLiteral("TReportBudgetInexPage"));
    VtFormClasses().RegisterClass<TReportFinanceIndexPage>(QStringLiteral("TReportFinanceIndexPage"));
    // The option dialog goes through the adapter above, since it works on a TReportFilter while
    // the hook fills a TReportOption. The two detail dialogs below are handed over as they are.
    SetVtShowReportOptionDlg(ShowEntryReportOption);
    SetVtShowTranDetail(ShowTranDetailDlg);
    SetVtShowInexTranDetail(ShowInexTranDetailDlg);
    SetVtDetailSearchOpener([] { return ShowInexFindDetailDlg(); });
    // The lambdas set here capture nothing, so they can be called long after this function has
    // returned.
    RegisterChartStatements();
}
