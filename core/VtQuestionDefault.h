// A question whose "是" keeps something unusual (saving a sale of more than
// is held) makes "否" its default: mbDefaultNo added to its buttons
// (mbYes | mbNo | mbDefaultNo) is no button of its own; the message dialog
// reads it, and a message service sees it among the buttons it is given.
#pragma once

#include "VtDialogs.h"

inline constexpr TMsgDlgBtn mbDefaultNo = TMsgDlgBtn(0x1000);
