// A throw-away copy of the template book with the picker records added.
#pragma once

#include "VtLedger.h"
#include "VtPickerRecords.h"
#include "VtTestBook.h"

namespace vtpicker {

struct LedgerBook
{
    VtTestBook book;
    LedgerBook()
    {
        // The account lists come from the ledger's factories.
        VtRegisterLedger();
        book.Reopen();
    }
};

struct PickerBook : LedgerBook, PickerRecords
{
    PickerBook() : PickerRecords(*book.Global()) {}
};

} // namespace vtpicker
