// A record's parts kept outside its own row.
#pragma once

class TTransact;

// Loads what a loaded record keeps outside its row (a split's lines, an
// instalment purchase's terms, the lots a sell picked by hand), so that a
// change written back through Modify or a copy added through Add is the whole
// record.
void VtLoadOwnParts(TTransact &t);
