// The one way a transaction is entered or edited by hand: the launcher picks
// the dialog class of the transaction's type (VtVclFormRelation), lets the
// dialog take its copies of the caller's object, shows it modally and
// reports whether a record was saved.
#pragma once

#include "VtUtils.h"

class TTransact;
class VtGrid;

// The caller kind, the action (asAdd, asUpdate; any other opens an inert
// dialog), the caller's object (it stays the caller's; after a save it holds
// the saved values), the caller's grid (register callers), the account ID
// of a register caller or the book ID of a tstRegister caller, and the grid
// row of the edited record. True when at least one record was saved.
//
// A type whose dialog this program does not have yet is refused with
// "暂不能录入此类交易：" and the type's caption; the result is then false.
bool ShowTransactDlg(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                     int ASenderID, int ARow);
// The same for a change of type of a stored record: sets the object's type
// to ANewType first (also when the user then cancels), then opens the new
// type's dialog, which deletes the record under its old type and adds it
// anew.
bool ShowTransactDlgNewType(TTranType ANewType, TTranSenderType ASenderType, TActionState AAction,
                            TTransact &ATransact, VtGrid *AGrid, int ASenderID, int ARow);

// Registers the dialog classes of the entry layer and hands the launcher to
// the page framework. main and the test mains call it at start-up.
void RegisterEntryClasses();
