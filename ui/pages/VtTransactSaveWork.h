// Work that must be written together with the record a transaction dialog
// saves (a plan's new dates after its occurrence was entered by hand).
#pragma once

#include "VtUtils.h"

#include <functional>

class TTransact;
class VtGrid;

// Opens the transaction dialog as VtShowTransactDlg does; the dialog runs
// AInSave inside its save's database transaction, after the record is
// stored and only with the first record it saves, so a failure of either
// leaves neither (and the dialog stays open). A launcher that does not take
// the work (VtTakeTransactSaveWork) saved on its own; the work then runs
// after it, in a transaction of its own.
bool VtShowTransactDlgSaving(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                             int ASenderID, int ARow, std::function<void()> AInSave);
// For a launcher: the work the dialog it opens runs inside its save (empty
// for none). Taking it clears it, so a dialog opened from that one gets none.
std::function<void()> VtTakeTransactSaveWork();
