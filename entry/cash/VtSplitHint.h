// The tooltip of a split in the journal and the account registers: one line
// per category line of the split.
#pragma once

#include <QString>

class TGlobalObject;

// Rich text, one line per split line (never wrapped, also where a tooltip
// would wrap rich text): its number, category, amount, and the person and
// comment when it has them. The user's texts are escaped and kept to one
// line. Empty for a transaction without category lines.
QString VtSplitHint(TGlobalObject &AGlobal, int ATranID);
