// The rows of a grid as text, for tests that compare what two grids hold.
#pragma once

#include "VtGrid.h"

#include <QStringList>

namespace vttest {

// Every data row of the grid (AFooter: the footer row too), its cells
// joined by "|".
inline QStringList GridRowTexts(const VtGrid *AGrid, bool AFooter = true)
{
    QStringList texts;
    for (int row = 1; row < AGrid->RowCount(); ++row) {
        if (!AFooter && AGrid->IsFooterRow(row))
            continue;
        QStringList cells;
        for (int col = 0; col < AGrid->ColCount(); ++col)
            cells << AGrid->Cells(col, row);
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

} // namespace vttest
