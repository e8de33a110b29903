// Frozen leading columns of a VtGrid: the first columns stay in place while
// the others scroll sideways. A view over the grid's own model, selection
// and delegate lies over the grid's left edge, showing only those columns,
// with the grid's widths, rows, fonts and colours; it scrolls up and down
// with the grid. Clicks on it select and double-click as on the grid. The
// grid's current cell, moved by the keyboard, is kept in view beside them.
#pragma once

class VtGrid;

// Keeps the first ACount columns in place (0: none). Called again after the
// columns or their widths change, it follows them.
void VtFreezeLeadingColumns(VtGrid *AGrid, int ACount);
// How many leading columns are frozen.
int VtFrozenColumnCount(const VtGrid *AGrid);
