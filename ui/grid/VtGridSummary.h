// Summary rows that close the groups of a grouped grid: after the last data
// row of every group a row with the group's sums, in the group rows' look.
// They are group rows to the grid (IsGroupRow is true, sorting keeps them in
// place, UnGroup removes them); VtIsGroupSummaryRow tells them from the row
// that opens a group.
#pragma once

#include "VtGrid.h"

#include <QList>
#include <QString>

// ASums as VtGrid::Group takes them (Col, WeightCol, Decimals, SourceCol),
// but numbered as the grid stands now, grouped. ACaption goes into
// ACaptionCol. A sum whose rows are all blank stays blank. Does nothing on a
// grid that is not grouped, or that has summary rows already.
void VtAddGroupSummaryRows(VtGrid *AGrid, const QList<VtGrid::TVtGroupSum> &ASums, int ACaptionCol,
                           const QString &ACaption);
bool VtIsGroupSummaryRow(const VtGrid *AGrid, int ARow);
// A group's opening row (a group row that is no summary row).
bool VtIsGroupHeadRow(const VtGrid *AGrid, int ARow);
