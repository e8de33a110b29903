/*
 * Ties each family plan page class to a text name in the registry that VtFormClasses() returns, so
 * that a page can be picked by string.
 */
#include "CFPPages.h"

#include "VtClassRegistry.h"

void RegisterFamilyPlanPages()
{
    // The compiler does not check these strings against the classes, so a misspelt one still
    // builds.
    VtFormClasses().RegisterClass<TCFPFamilyPage>(QStringLiteral("TCFPFamilyPage"));
    VtFormClasses().RegisterClass<TCFPSalaryPage>(QStringLiteral("TCFPSalaryPage"));
    VtFormClasses().RegisterClass<TCFPOtherIncomePage>(QStringLiteral("TCFPOtherIncomePage"));
    VtFormClasses().RegisterClass<TCFPLiveExpensePage>(QStringLiteral("TCFPLiveExpensePage"));
    VtFormClasses().RegisterClass<TCFPOtherExpensePage>(QStringLiteral("TCFPOtherExpensePage"));
    VtFormClasses().RegisterClass<TCFPEducationExpensePage>(QStringLiteral("TCFPEducationExpensePage"));
    VtFormClasses().RegisterClass<TCFPBaseParamPage>(QStringLiteral("TCFPBaseParamPage"));
    VtFormClasses().RegisterClass<TCFPCashForecastPage>(QStringLiteral("TCFPCashForecastPage"));
    VtFormClasses().RegisterClass<TCFPAssetForecastPage>(QStringLiteral("TCFPAssetForecastPage"));
}
