// Start-up registration of the ledger library with the book core: the
// factories of the account list and the account-group list of the global
// object. The program and the test mains call it once before a book is
// opened; calling it again changes nothing.
#pragma once

void VtRegisterLedger();
