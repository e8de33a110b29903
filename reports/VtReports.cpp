#include "ReportCenterFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportOptionFrm.h"
#include "VtClassRegistry.h"
#include "VtEntryServices.h"
#include "VtReportServices.h"

namespace {

// A condition of the filter for the entry layer: "%1" where its column goes.
TVtSqlCondition ForEntry(const TReportSql &ACondition)
{
    return TVtSqlCondition{ACondition.Text, ACondition.Values};
}

// The entry layer's report option, filled from the filter dialog.
bool ShowEntryReportOption(TReportOption &AOption)
{
    TReportFilter filter;
    filter.InitParam();
    if (!ShowReportOptionDlg(filter))
        return false;
    const QString column = QStringLiteral("%1");
    AOption.DateCondition = ForEntry(filter.GenBasicDateStr(column));
    AOption.AmountCondition = ForEntry(filter.GenBasicAmountStr(column));
    AOption.TagCondition = ForEntry(filter.GenBasicTagStr(column));
    AOption.CommentCondition = ForEntry(filter.GenBasicCommentStr(column));
    AOption.AcctCondition = ForEntry(filter.GenAcctStr(column));
    AOption.CateCondition = ForEntry(filter.GenCateStr(column));
    AOption.CurrCondition = ForEntry(filter.GenCurrStr(column));
    AOption.SecuCondition = ForEntry(filter.GenSecuStr(column));
    AOption.PayeeCondition = ForEntry(filter.GenPayeeStr(column));
    return true;
}

} // namespace

void RegisterReportsClasses()
{
    VtFormClasses().RegisterClass<TReportCenterPage>(QStringLiteral("TReportCenterPage"));
    VtFormClasses().RegisterClass<TReportMasterInexPage>(QStringLiteral("TReportMasterInexPage"));
    SetVtShowReportOptionDlg(ShowEntryReportOption);
}
