// The table of transaction dialogs: which dialog class enters and edits a
// transaction of each type. Dialog classes are created by name through the
// process-wide class registry (VtFormClasses), where RegisterEntryClasses
// puts them; a dialog class that is not registered yet gives an empty class.
#pragma once

#include "VtClassRegistry.h"
#include "VtUtils.h"

#include <QString>

// The name of the dialog class of a type ("TExpenseTransactForm"). Every
// ordinal has one: ttNone, ttFundTransfer and any ordinal outside the type
// take the balance-adjustment dialog.
QString GetTransactFormClassName(TTranType ATranType);
// The dialog class of a type as the registry has it: a function creating the
// dialog with an owner; empty while that class is not registered.
TVtFormClass GetTransactFormClass(TTranType ATranType);
