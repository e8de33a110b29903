// Figures of the receivables and loans register that need no screen: month
// counts in the unit a person would say them, and the principal outstanding
// after each row of the register.
#pragma once

#include "VtMoney.h"
#include "VtSummary.h"

#include <QList>
#include <QString>

// The unit combos list 月, 季度, 年 in this order.
enum TLoanUnit { luMonth = 0, luQuarter = 1, luYear = 2 };

struct TLoanSpan
{
    int Value = 0;
    TLoanUnit Unit = luYear;
};

// Whole years when the months divide by 12, months when they do not divide
// by 3, quarters otherwise (so 0 reads as 0 years).
TLoanSpan LoanSpanOfMonths(int months);
QString LoanUnitName(TLoanUnit unit);
// The months a typed value stands for in a unit (truncated).
int LoanMonthsOf(double value, TLoanUnit unit);

// One register row's effect on the account: its CreditA and DebitA.
struct TLoanMove
{
    Money CreditA;
    Money DebitA;
};

// The principal after a row, in the receivable column ("应收本金") when it
// is not negative, else in the payable one ("应还本金"); zero shows as blank.
struct TLoanPrincipal
{
    QString Receivable;
    QString Payable;
    // The same amounts for a grid's money cells; zero where the text is blank.
    Money ReceivableValue;
    Money PayableValue;
};

// Walks from the last row up: the balance stands after the last row, and
// each row's credit less debit gives the balance before it.
QList<TLoanPrincipal> RunningPrincipal(Money balance, const QList<TLoanMove> &rows);
// "债权" with the balance when it is not negative, else "债务" with its
// absolute value.
TVtSummary LoanBalanceSummary(Money balance);
