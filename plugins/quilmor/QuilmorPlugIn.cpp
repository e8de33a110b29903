// Quilmor: the plug-in of the banks' web banking and detail files. Its bank
// pictures are resources of this library (quilmor.qrc).
#include "BankForms.h"
#include "VtPlugInApi.h"
#include "VtSyncDesigns.h"
#include "VtSyncPlugIn.h"

VT_PLUGIN_EXPORT const char16_t *VerifySecu(const char16_t *token)
{
    return VtSyncVerifySecu(token);
}

VT_PLUGIN_EXPORT const char16_t *GetAcctDetail(const char16_t **vendor, double fromDate, double endDate)
{
    // The library's own vendor table, filled before its dialog opens.
    VtRegisterQuilmorForms();
    return VtSyncGetAcctDetail(&VtQuilmorDesign, vendor, fromDate, endDate);
}
