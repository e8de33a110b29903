// Two header rows over a grid: a band's caption stands merged over its
// columns above their own headers; a column in no band shows its header
// across both rows. Bands name their first and last column by column name,
// so they follow the columns through grouping. Drawn over the grid's own
// header (which keeps its clicks and widths), in the header's style.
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
