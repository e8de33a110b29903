// The ledger's side of the date protection (VtTranProtectDate.h): checks on
// stored records, and the check every add, modify and delete of a
// transaction runs before it writes.
#pragma once

#include "VtTranProtectDate.h"
#include "VtUtils.h"

class TGlobalObject;
class TTransact;

// Whether a record of that TranID is stored.
bool VtTranStored(int tranId, TGlobalObject *global = nullptr);
// Whether the stored record of that TranID lies inside the protection, so
// that nothing of it may change.
bool VtTranProtected(int tranId, TGlobalObject *global = nullptr);
// The protection for an action on a transaction: an add or a change may not
// bring the record into the protected period, a change or a delete may not
// touch a stored record inside it. False with VtTranProtectMessage as the
// transaction's rules message.
bool VtFitTranProtect(TTransact &tran, TActionState action);
