#include "VtShellTools.h"

#include "AdminRegisterFrm.h"
#include "AdminTranTagFrm.h"
#include "DiaryFrm.h"
#include "InfoUpdateUnit.h"
#include "MoneyCalcFrm.h"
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
    // The calculator asks for the savings sheet by its command's page name,
    // which no sheet has: it opens on its first tab, the savings.
    VtRegisterCommand(QStringLiteral("actfinancecalc"), [] {
        ShowMoneyCalcForm(QStringLiteral("TsSaving"));
        return false;
    });
    RegisterInfoUpdateDialog();
}
