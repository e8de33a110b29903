#include "ReportCenterFrm.h"
#include "ReportMasterInexFrm.h"
#include "VtClassRegistry.h"
#include "VtReportServices.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReports)

namespace {

TVtTranDetailOpener &TranDetailOpener()
{
    static TVtTranDetailOpener opener;
    return opener;
}

} // namespace

TVtTranDetailOpener SetVtTranDetailOpener(TVtTranDetailOpener AOpener)
{
    TVtTranDetailOpener previous = TranDetailOpener();
    TranDetailOpener() = std::move(AOpener);
    return previous;
}

bool ShowTranDetail(const TReportSql &ADetailSql)
{
    if (TranDetailOpener())
        return TranDetailOpener()(ADetailSql);
    qCDebug(lcReports) << "no transaction-detail dialog is installed";
    return false;
}

void RegisterReportsClasses()
{
    VtFormClasses().RegisterClass<TReportCenterPage>(QStringLiteral("TReportCenterPage"));
    VtFormClasses().RegisterClass<TReportMasterInexPage>(QStringLiteral("TReportMasterInexPage"));
}
