// The sync dialogs of the two plug-ins: Syncora's three services and
// Quilmor's five banks.
#pragma once

#include "VtSyncMainForm.h"

// 711 x 520, centred; text buttons; an unknown service opens no form.
TSyncPlugInDesign VtSyncoraDesign();
// Maximised; picture buttons; every bank without a form of its own, and any
// unknown name, gets the 中国农业银行 form.
TSyncPlugInDesign VtQuilmorDesign();
