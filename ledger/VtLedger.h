// Start-up registration of the ledger library with the book core: the
// factories of the account list and the account-group list of the global
// object. The program and the test mains call it once before a book is
// opened; calling it again changes nothing.
#pragma once

void VtRegisterLedger();

#include <QString>

// The distinct texts of TranDetail's tag column, the empty text ('', also
// for a NULL) once when any record has none: one step through the tag index
// per distinct tag, never a walk over every detail row. In the order the
// tags were first written (the order a walk of the table meets them).
QString VtTranTagListSql();
// The same for the places (TranPlace, through its index).
QString VtTranPlaceListSql();
