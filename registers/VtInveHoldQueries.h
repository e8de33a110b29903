// The figures the investment registers read per row: the linked money
// account's balance just after a transaction, the realised result of an
// object in an account, and the units of it held on a day.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"

#include <QString>
#include <map>
#include <utility>
#include <vector>

class TGlobalObject;

namespace vtinvehold {

// The account's balance after one transaction: every earlier day, plus the
// same day's lines up to and including that TranID.
Money CalcCashBalanceAt(TGlobalObject &global, int acctId, int tranId, const TDateTime &tranDate);

// The same figure for every row of a register from one read of the
// account's lines: a register asks it once per row, and a statement per row
// costs the square of the rows.
class TCashBalances
{
public:
    TCashBalances(TGlobalObject &global, int acctId);
    Money At(int tranId, const TDateTime &tranDate) const;

private:
    struct TDay
    {
        Money Before;                              // every earlier day
        std::vector<std::pair<int, Money>> Lines;  // by TranID, running sum of the day
    };
    std::map<QString, TDay> FDays;                 // by "YYYY-MM-DD"
    Money FTotal;
};

// The realised result of an object in an investment account, in the
// account's currency: its gain and loss lines as the holdings statement
// counts them (VtObjectGainLinesSql: dividends included, for transactions
// whose record names this account on either side, so the same object held
// in two accounts keeps two results). 0 when the account is not an
// investment account.
Money CalcTransactProfit(TGlobalObject &global, int acctId, int objeId);

// The units of an object held in an account at the end of a day: every
// buy, sell and adjust of it dated on or before that day, later ones not
// counted.
Money HeldQuantityOn(TGlobalObject &global, int acctId, int objeId, const TDateTime &day);

} // namespace vtinvehold
