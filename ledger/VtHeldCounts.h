// The use counts of categories and accounts and the balance rows of money
// accounts, held back while a database transaction is open: a posting
// changes them once per ledger line, the book gets one statement per row
// when the transaction commits, or sooner, before any other statement that
// reads or writes that table. A rollback drops what was held. Outside a
// transaction each change is written at once.
#pragma once

#include "VtGlobal.h"

// UseCount+1 of a category (InexCategory).
void VtHoldCategoryUse(TGlobalObject &global, int categoryId);
// UseCount+1 of an account (AcctBasic).
void VtHoldAccountUse(TGlobalObject &global, int acctId);
// The single AcctBalance row of a plain account set to a new quantity.
void VtHoldPlainBalance(TGlobalObject &global, int acctId, Money quantity);
// The AcctBalance row of a multi-currency account for one currency moved by
// change (the row is made when the account has none for the currency yet);
// returns the row's new quantity.
Money VtHoldCurrencyBalance(TGlobalObject &global, int acctId, int currId, Money change);
