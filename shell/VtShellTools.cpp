#include "VtShellTools.h"

#include "AdminRegisterFrm.h"
#include "AdminTranTagFrm.h"
#include "DiaryFrm.h"
#include "VtPlanningBase.h"
#include "VtCommands.h"

void RegisterShellToolDialogs()
{
    VtRegisterCommand(QStringLiteral("actadminregister"), [] { return ExecuteAdminRegisterForm(); });
    VtRegisterCommand(QStringLiteral("acttrantag"), [] { return ExecuteAdminTranTagForm(); });
    // A window of its own: the page on show has nothing to reload.
    VtRegisterCommand(QStringLiteral("actdiary"), [] {
        ShowDiaryForm(TDateTime::Now());
        return false;
    });
    SetVtDiaryOpener([](const TDateTime &ADate) { ShowDiaryForm(ADate); });
}
