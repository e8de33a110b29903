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

} // namespace vtacct
