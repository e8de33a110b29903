// The look of a grid's group rows (bold, on the theme's group background)
// for a heading row a page writes among its own rows without grouping the
// grid: every group row of the program on one background.
#pragma once

class VtGrid;

// Draws the whole row ARow (1-based, as VtGrid counts) as a group row.
void VtSetGroupRowLook(VtGrid *AGrid, int ARow);
