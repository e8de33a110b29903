#include "CFPPages.h"

#include "VtClassRegistry.h"

void RegisterFamilyPlanPages()
{
    VtFormClasses().RegisterClass<TCFPFamilyPage>(QStringLiteral("TCFPFamilyPage"));
}
