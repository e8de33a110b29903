// Writes one transaction into one row of a caller's grid, column by column,
// by column name: a grid takes only the columns it has, so the same writer
// serves every register and list page. The transaction dialogs call it
// after a save when the caller is an account register, so that the new or
// changed record shows at once without reloading the page.
//
// Column names are compared exactly, letter case included ("TranDate" is not
// "trandate"). Amount, price, quantity and rate columns become money columns
// of the grid (VtGrid::SetMoneyColumn; two places, four for prices,
// quantities and rates, unless the page gave the column its own), so a
// written row looks like the rows the page loaded; debit and credit columns
// show nothing for zero. The other numbers are plain decimals.
#pragma once

#include "VtUtils.h"

class TTransact;
class VtGrid;

class TTranToGrid
{
public:
    // The first row from row 1 whose column 0 is empty; a row is appended
    // and returned when there is none.
    static int GetEmptyRow(VtGrid *AGrid);
    // Writes every known column the grid has, in the order of the column
    // table.
    static void ObjectToGrid(VtGrid *AGrid, const TTransact &AValue, int ARow);
    // The row of a foreign-exchange transaction in a foreign-currency
    // account's register.
    static void ForeignToAcctGrid(TTranSenderType ASenderType, TActionState ActionState, const TTransact &Avalue,
                                  VtGrid *AGrid, int ASenderID, int ARow, const TTransact *OrginValue);
    // The entry point: an add goes to the first empty row (and an empty row
    // is appended after it), an update to ARow. Seen from the account
    // ASenderID; a multi-account transaction shows that account's own amount,
    // and an edited one that no longer touches the account leaves the grid.
    // OrginValue, the transaction before the edit, is not used.
    static void TransactToGrid(TTranSenderType ASenderType, TActionState ActionState, const TTransact &Avalue,
                               VtGrid *AGrid, int ASenderID, int ARow, const TTransact *OrginValue = nullptr);
};
