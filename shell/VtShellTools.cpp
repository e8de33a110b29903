#include "VtShellTools.h"

#include "AdminRegisterFrm.h"
#include "AdminTranTagFrm.h"
#include "VtCommands.h"

void RegisterShellToolDialogs()
{
    VtRegisterCommand(QStringLiteral("actadminregister"), [] { return ExecuteAdminRegisterForm(); });
    VtRegisterCommand(QStringLiteral("acttrantag"), [] { return ExecuteAdminTranTagForm(); });
}
