// Column widths by what the columns hold. A grid's owner gives its columns
// widths (a design, or widths stored when the page last closed); fitting
// keeps their proportions while every column is wide enough for its header
// and its cells, and moves the width a column does not need to the columns
// that would cut their text. Where the room runs out, words give way before
// figures: a column of amounts, dates, counts or shares (no cell of it holds
// a word) is never cut, the grid widening and scrolling sideways instead; a
// column of names or notes is cut (with its ellipsis) only while no other
// column holds more than it needs.
#pragma once

#include <QVector>
#include <functional>

class QObject;
class VtGrid;

// What one column needs: the width of its widest text as its delegate draws
// it (header, cells, bold totals, icons, check boxes, a progress bar's least
// width, a cell's button), and whether a cell of it holds a word. For a
// column of amounts (VtGrid::SetMoneyColumn, VtShowMoneyColumn; figures,
// whatever caption a total row puts in it) also the width of the widest
// amount under a million it could show, which it keeps beside a long note
// (VtShareColumnWidths), so a larger amount further down a long list, or
// entered later, is not cut.
// A column of words whose total row holds a figure (a margin under the
// notes) keeps Totals, the width of that figure, as a money column keeps its
// amounts: a total is never cut.
struct TVtColumnNeed
{
    int Width = 0;
    bool Words = false;
    bool Money = false;
    int Least = 0;
    int Totals = 0;
};

// Measured over the shown rows (the first and the last few hundred of a long
// list). A cell merged across columns has the room of its block, except where
// the block runs past the frozen columns (VtFreezeLeadingColumns): the
// frozen part must hold it.
TVtColumnNeed VtColumnNeed(const VtGrid *AGrid, int ACol);

// How the widths meet the room: widened to its last pixel, or each by a
// single-precision factor and truncated (as the grid pages fit the widths
// they store, so that, fitted again, they stay as they are); and whether
// columns wider together than the room come back to it when every text fits
// in it, or keep their total (widths the user chose and the page stored).
struct TVtColumnFit
{
    bool WholePixels = true;
    bool BackToRoom = true;
};

// The widths of the columns: AWidths as the owner gave them (0 for a hidden
// column, which stays 0) are first widened to fill ARoom when they are
// narrower together; then every column gets what it needs, taken from the
// columns with width to spare in proportion to their spare width. When the
// texts need more than ARoom, a column of words asks no more than its
// share or half the room (a long note, cut with its ellipsis, whole in its
// tooltip), and while it is so cut every money column keeps its Least and
// the width AWidths gave it. Columns
// wider together than ARoom come back to it when their texts fit in it (as
// AFit says); else they keep their total (the grid scrolls), which grows
// only as far as the figures need.
QVector<int> VtShareColumnWidths(const QVector<int> &AWidths, const QVector<TVtColumnNeed> &ANeeds, int ARoom,
                                 TVtColumnFit AFit = {});

// Fits AGrid's columns to ARoom from their present widths (as above).
void VtFitColumns(VtGrid *AGrid, int ARoom);

// Keeps AGrid's columns fitted: now, and again whenever its width or its
// contents change, from the widths its owner gave them (widths the owner
// sets later are its new widths; those a fit gave are not). Once the user
// drags a column the grid keeps the widths the user left, until this is
// called again. ARoom answers the room to fill; by default the width of the
// grid's viewport. The fit fills the room itself: the grid's last section is
// no longer stretched. Nothing of it runs once the grid's destructor starts.
void VtKeepColumnsFitted(VtGrid *AGrid, std::function<int()> ARoom = {}, TVtColumnFit AFit = {});
// Fits a kept grid now rather than at the next turn of the event loop (a
// page that has just filled it or set its widths).
void VtRefitColumns(VtGrid *AGrid);

// Calls AWidthChanged whenever the width of AGrid's viewport changes (the
// grid laid out at its real size after its first show, the window resized, a
// vertical scroll bar shown or hidden), for pages whose columns are a share
// of that width. It stops when the grid goes, or AContext (from the start of
// AContext's destructor: the function is the context's).
void VtOnViewportWidth(VtGrid *AGrid, QObject *AContext, std::function<void()> AWidthChanged);
