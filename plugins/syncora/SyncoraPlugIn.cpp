// Syncora: the plug-in of the web bookkeeping services.
#include "VtPlugInApi.h"
#include "VtSyncDesigns.h"
#include "VtSyncPlugIn.h"
#include "SyncoraForms.h"

VT_PLUGIN_EXPORT const char16_t *VerifySecu(const char16_t *token)
{
    return VtSyncVerifySecu(token);
}

VT_PLUGIN_EXPORT const char16_t *GetAcctDetail(const char16_t **vendor, double fromDate, double endDate)
{
    // Registration runs on every call and comes first, so the forms are in the vendor table before
    // the vendor argument is passed on.
    RegisterSyncoraForms();
    return VtSyncGetAcctDetail(&VtSyncoraDesign, vendor, fromDate, endDate);
}
