// Two header rows over a grid: a band's caption stands merged over its
// columns above their own headers; a column in no band shows its header
// across both rows. Bands name their first and last column by column name,
// so they follow the columns through grouping. Drawn over the grid's own
// header (which keeps its clicks and widths), in the header's style; print
// and export lay the same two rows out through VtHeaderBandRuns.
#pragma once

#include <QList>
#include <QString>

class VtGrid;

struct TVtHeaderBand
{
    QString FirstCol;
    QString LastCol;
    QString Caption;
};

// Sets the bands (an empty list goes back to one header row).
void VtSetHeaderBands(VtGrid *AGrid, const QList<TVtHeaderBand> &ABands);
// The caption above a column ("" for a column in no band).
QString VtHeaderBandOf(const VtGrid *AGrid, int ACol);

// A run of the columns a printout or an export shows: Count columns from
// the First-th of them under one band (Band >= 0, its Caption), or a single
// column in no band (Band -1, no caption).
struct TVtHeaderBandRun
{
    int First = 0;
    int Count = 0;
    int Band = -1;
    QString Caption;
};

// The runs over AShownCols (grid columns, in the order they are printed):
// neighbouring columns of one band form one run. Empty when the grid has no
// bands, so the caller keeps one header row.
QList<TVtHeaderBandRun> VtHeaderBandRuns(const VtGrid *AGrid, const QList<int> &AShownCols);
