// A column of amounts the user edits and a later step reads back as typed:
// each cell keeps its plain text ("8000", "-12.5"), which Cells() and the
// cell editor give, while the grid shows it as a money column does
// ("8,000.00"), right-aligned under a right-aligned title, a negative one in
// the negative colour. Texts that are not numbers show as they are. Use
// SetMoneyColumn instead wherever nothing re-reads the cell texts.
#pragma once

#include <QString>

class VtGrid;

void VtShowMoneyColumn(VtGrid *AGrid, int ACol, int ADecimals = 2);

// What such a column shows for a cell text; the text itself when it is no
// number.
QString VtShownMoneyText(const QString &AText, int ADecimals = 2);

// The places the column shows, -1 when it is no such column.
int VtShownMoneyDecimals(const VtGrid *AGrid, int ACol);
