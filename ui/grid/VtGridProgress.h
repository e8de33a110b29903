// Progress cells of a grid: a bar from 0 to 100 in the colour the page
// gives, over the track colour of the theme, with a text on top (the
// budget page's "还差…"/"已超…", a goal's share). The text is the cell's own
// text, so sorting, export and printing see it; position and colour travel
// with the cell through sorting and grouping.
//
// Drawn in the program's one look of progress (VtPaintProgress,
// ui/controls/VtProgressLook.h): a position above 100 draws a full bar (the
// text says by how much it is over), below 0 an empty one; the text white
// over the bar and in the body colour over the track.
#pragma once

#include "VtTheme.h"

#include <QRgb>
#include <QString>

class VtGrid;

// Makes the cell a progress cell (its column draws progress cells from now on).
void VtSetProgressCell(VtGrid *AGrid, int ACol, int ARow, int APosition, QRgb AColor, const QString &AText);
// Makes it a plain cell again, its text cleared.
void VtClearProgressCell(VtGrid *AGrid, int ACol, int ARow);
bool VtIsProgressCell(const VtGrid *AGrid, int ACol, int ARow);
// The position given, -1 for a plain cell.
int VtProgressPosition(const VtGrid *AGrid, int ACol, int ARow);
// The bar's colour; 0 for a plain cell.
QRgb VtProgressColor(const VtGrid *AGrid, int ACol, int ARow);
// The least width of a column with progress cells: a share's text ("100.0%")
// in the grid's font with room for the bar either side; 0 for a column
// without them. The column is widened to it when its first progress cell is
// set, and fitting the columns of a page never leaves it narrower.
int VtProgressLeastWidth(const VtGrid *AGrid, int ACol);
// Widens a shown column with progress cells that is narrower than that.
void VtKeepProgressWidth(VtGrid *AGrid, int ACol);

// The delegate of a column with progress cells; plain cells of the column
// are drawn as by the theme's delegate.
class TVtProgressDelegate : public TVtItemDelegate
{
public:
    explicit TVtProgressDelegate(QAbstractItemView *view);
    // A progress cell is never narrower than VtProgressLeastWidth.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
