// What the two exports of a sync plug-in do; each library's exports call
// these with its own dialog design.
#pragma once

#include "VtSyncMainForm.h"

// The handshake reply for the token, else an empty text (never null).
const char16_t *VtSyncVerifySecu(const char16_t *token);

// GetAcctDetail: runs the sync dialog through VtExecModal, keeps the vendor
// and XML it ends with in the library's result storage (replacing those of
// the previous call), points *vendor at the stored vendor and returns the
// stored XML. Every error is shown in the library's own message and gives an
// empty text with the vendor passed in; nothing is thrown.
const char16_t *VtSyncGetAcctDetail(TSyncPlugInDesign (*design)(), const char16_t **vendor, double fromDate,
                                    double endDate);
