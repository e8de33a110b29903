/*
 * Binds sixteen page classes to the names they are looked up by, filling the one registry object
 * that VtFormClasses() hands out.
 */
#include "VtRegisters.h"

#include "AcctBankPageUnit.h"
#include "AcctBondPageUnit.h"
#include "AcctCardPageUnit.h"
#include "AcctCashPageUnit.h"
#include "AcctCurrentPageUnit.h"
#include "AcctFixPageUnit.h"
#include "AcctGoldPageUnit.h"
#include "AcctForeignPageUnit.h"
#include "AcctInsurePageUnit.h"
#include "AcctJuanPageUnit.h"
#include "AcctOtherInvePageUnit.h"
#include "AcctSecuCashPageUnit.h"
#include "AcctSecurityPageUnit.h"
#include "AcctOpenFundPageUnit.h"
#include "AcctRightDebtPageUnit.h"
#include "AcctValuablePageUnit.h"
#include "VtClassRegistry.h"

void RegisterRegistersClasses()
{
    // Held by reference so that the entries land in the shared registry; a local copy would be
    // filled and then dropped at return.
    TVtClassRegistry &classes = VtFormClasses();
    // The compiler checks the template argument but not the string. A misspelt name would still
    // build, and the page would then not be found under the name its callers use, so class and
    // text have to be changed together here and in each line below.
    classes.RegisterClass<TAcctCashPage>(QStringLiteral("TAcctCashPage"));
    classes.RegisterClass<TAcctSecuCashPage>(QStringLiteral("TAcctSecuCashPage"));
    classes.RegisterClass<TAcctCurrentPage>(QStringLiteral("TAcctCurrentPage"));
    classes.RegisterClass<TAcctJuanPage>(QStringLiteral("TAcctJuanPage"));
    classes.RegisterClass<TAcctCardPage>(QStringLiteral("TAcctCardPage"));
    classes.RegisterClass<TAcctForeignPage>(QStringLiteral("TAcctForeignPage"));
    classes.RegisterClass<TAcctFixPage>(QStringLiteral("TAcctFixPage"));
    classes.RegisterClass<TAcctInsurePage>(QStringLiteral("TAcctInsurePage"));
    classes.RegisterClass<TAcctSecurityPage>(QStringLiteral("TAcctSecurityPage"));
    classes.RegisterClass<TAcctOpenFundPage>(QStringLiteral("TAcctOpenFundPage"));
    classes.RegisterClass<TAcctBondPage>(QStringLiteral("TAcctBondPage"));
    classes.RegisterClass<TAcctGoldPage>(QStringLiteral("TAcctGoldPage"));
    classes.RegisterClass<TAcctBankFinancePage>(QStringLiteral("TAcctBankFinancePage"));
    classes.RegisterClass<TAcctOtherInvePage>(QStringLiteral("TAcctOtherInvePage"));
    classes.RegisterClass<TAcctValuablePage>(QStringLiteral("TAcctValuablePage"));
    classes.RegisterClass<TAcctRightDebtPage>(QStringLiteral("TAcctRightDebtPage"));
}
