/*
 * Calls the registration functions one after another, from the ledger up to the shell's tools.
 */
#include "VtStartUp.h"

#include "HelpUnit.h"
#include "HomeFrm.h"
#include "SyncCenterUnit.h"
#include "UpdatePriceUnit.h"
#include "VtBookDialogs.h"
#include "VtClassRegistry.h"
#include "VtLedger.h"
#include "VtManage.h"
#include "VtPlanning.h"
#include "VtRegisters.h"
#include "VtReportServices.h"
#include "VtShellTools.h"
#include "VtTransactDlg.h"

void VtRegisterProgramClasses()
{
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterEntryClasses();
    RegisterRegistersClasses();
    RegisterManageClasses();
    RegisterReportsClasses();
    RegisterPlanningClasses();
    RegisterShellBookDialogs();
    RegisterShellHelp();
    RegisterSyncCenterClasses();
    RegisterHomeClasses();
    RegisterOnlineClasses();
    // The tools' commands are handed over as lambdas, so their dialogs open when a command runs,
    // not during registration.
    RegisterShellToolDialogs();
}
