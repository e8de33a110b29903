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

} // namespace vttran
