// The fixed tables that tie the account-type code (AcctBasic.AcctType) to its
// account class, its Chinese caption, its English code word and the register
// page of its accounts. None of the functions touches the book.
#pragma once

#include "VtAccount.h"

// A class reference of the account model: builds a new, free account item of
// a concrete kind with that kind's defaults.
using TAcctItemClass = TAcctBasicItem *(*)();

template <class T>
TAcctItemClass AcctItemClass()
{
    return []() -> TAcctBasicItem * { return new T(); };
}

// The item class of a type code; none for the group and multi-account-card
// entries (1, 2) and for codes outside the table.
TAcctItemClass GetAcctItemClass(int acctType);
// The caption ("现金") and the code word ("Cash") of a type code; empty for
// codes outside the table.
QString GetAcctTypeName(int acctType);
QString GetAcctTypeCode(int acctType);
// The register page of an account of the open book's account list;
// ptAcctCashPage for an ID that no account has.
TPageTag GetAcctPageTag(int acctId);
