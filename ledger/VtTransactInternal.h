// Helpers shared by the source files of the transaction unit; not part of its
// interface.
#pragma once

#include "VtTransact.h"
#include "VtTranObjectCategory.h"

namespace vttran {

// The unit name that every error of the transaction model carries.
inline const QString &Unit()
{
    static const QString unit = QStringLiteral("VtTransact");
    return unit;
}

inline QVariant Cur(Money value)
{
    return QVariant::fromValue(value);
}

inline QVariant Dt(const TDateTime &value)
{
    return QVariant::fromValue(value);
}

inline TGlobalObject &Require(TGlobalObject *global)
{
    if (!global)
        global = VtGlobalObject();
    if (!global)
        throw EVtError(QStringLiteral("没有打开的账本"));
    return *global;
}

} // namespace vttran
