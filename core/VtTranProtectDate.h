// The date protection of old records, one rule for every writer: a record
// dated before the protection date of the book object (VtBookObject) may not
// be added, changed or deleted while protection is on.
#pragma once

#include "VtDateValue.h"

#include <QString>

// Whether a record of that date lies inside the protection; false while no
// book object is set or protection is off.
bool VtTranDateProtected(const TDateTime &tranDate);
// Whether protection is on at all (a writer may skip reading stored dates).
bool VtTranProtectOn();
// What a refused write says.
QString VtTranProtectMessage();
