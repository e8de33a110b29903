// Helpers shared by the source files of the account unit; not part of its
// interface.
#pragma once

#include "VtAccount.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

namespace vtacct {

// The unit name that every error of the account model carries.
inline const QString &Unit()
{
    static const QString unit = QStringLiteral("VtAccount");
    return unit;
}

// An enumeration read from the book: the stored ordinal when it is one of
// the type's values, else the fallback.
template <class E>
E EnumOr(const QVariant &stored, E fallback)
{
    if (stored.isNull())
        return fallback;
    return VtEnumFromOrdinal<E>(NullToInt(stored)).value_or(fallback);
}

// The register queries. A register is written once as the half that has the
// account on side A, with "{S}" for the letter of the account's side and "{O}"
// for the other side's ("a.DebitA" is "a.Debit{S}"); TwoSidedRegister adds
// the same half for side B with the letters exchanged, joined by UNION ALL
// and ordered as given. Each half filters on "a.AcctID{S}=:AcctID{S}" and,
// when it is dated, on ":FromDate" and ":ToDate".
QString TwoSidedRegister(const QString &half, const QString &orderBy);
// The base register's half, with extra columns after ShortName and after
// CreditA, and extra joins.
QString BaseRegisterHalf(const QString &afterShortName = QString(), const QString &afterCreditA = QString(),
                         const QString &joins = QString());
// The parameters of a two-sided dated register: both given days whole, so a
// line with a time of day on the last day is inside.
// The condition of one half of a register (BaseRegisterHalf's WHERE).
QString RegisterHalfWhere();
QVariantList DatedRegisterParams(int acctId, const TDateTime &fromDate, const TDateTime &toDate);

// Whether figures at that day are dated ones: a day before today takes the
// rates and prices of its own day, today and later the current ones.
bool DatedFigures(const TDateTime &day);
// The rate of a currency on a day (the current one from today on; 1 for the
// base currency; 0 for a currency not in the list).
Money CurrencyRateOn(TGlobalObject &global, int currId, const TDateTime &day);

} // namespace vtacct
