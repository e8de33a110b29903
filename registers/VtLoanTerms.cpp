/*
 * Converts month counts to and from a spoken unit, and rebuilds the principal after each register
 * row from the closing balance. The functions work on their arguments alone and share no state;
 * the sign of an amount decides whether it counts as receivable or payable.
 */
#include "VtLoanTerms.h"

#include <cmath>

TLoanSpan LoanSpanOfMonths(int months)
{
    if (months % 12 == 0)
        return {months / 12, luYear};
    if (months % 3 != 0)
        return {months, luMonth};
    return {months / 3, luQuarter};
}

QString LoanUnitName(TLoanUnit unit)
{
    switch (unit) {
    case luMonth:
        return QStringLiteral("月");
    case luQuarter:
        return QStringLiteral("季度");
    case luYear:
        return QStringLiteral("年");
    }
    return QString();
}

int LoanMonthsOf(double value, TLoanUnit unit)
{
    // Indexed by the enum value, so the order must follow TLoanUnit. 1.5 quarters is 4.5 and gives
    // 4 months.
    static const int factor[] = {1, 3, 12};
    return int(std::trunc(value * factor[unit]));
}

namespace {

QString Blank0(Money value) { return value.IsZero() ? QString() : value.ToFixed(2); }

} // namespace

QList<TLoanPrincipal> RunningPrincipal(Money balance, const QList<TLoanMove> &rows)
{
    QList<TLoanPrincipal> out(rows.size());
    Money v = balance;
    // With a balance of 700 and a last row of DebitA 200, the row above it gets 500.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (v >= Money()) {
            out[i].Receivable = Blank0(v);
            out[i].ReceivableValue = v;
        } else {
            out[i].Payable = Blank0(-v);
            out[i].PayableValue = -v;
        }
        v = v + rows[i].CreditA - rows[i].DebitA;
    }
    return out;
}

TVtSummary LoanBalanceSummary(Money balance)
{
    return balance >= Money() ? TVtSummary().Amount(QStringLiteral("债权"), balance)
                              : TVtSummary().Amount(QStringLiteral("债务"), -balance);
}
