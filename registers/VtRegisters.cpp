#include "VtRegisters.h"

#include "AcctCashPageUnit.h"
#include "AcctCurrentPageUnit.h"
#include "AcctJuanPageUnit.h"
#include "AcctSecuCashPageUnit.h"
#include "VtClassRegistry.h"

void RegisterRegistersClasses()
{
    TVtClassRegistry &classes = VtFormClasses();
    classes.RegisterClass<TAcctCashPage>(QStringLiteral("TAcctCashPage"));
    classes.RegisterClass<TAcctSecuCashPage>(QStringLiteral("TAcctSecuCashPage"));
    classes.RegisterClass<TAcctCurrentPage>(QStringLiteral("TAcctCurrentPage"));
    classes.RegisterClass<TAcctJuanPage>(QStringLiteral("TAcctJuanPage"));
}
