// The click model shared by the grid pages and the grid dialogs.
//
// A click on a data row is a second click when, since the row was selected,
// a navigation key went up or the row was clicked already. What counts is
// the order of these events, so each is stamped from one running count, not
// a clock: two events in the same millisecond (a fast machine, events
// replayed) would otherwise tie, and a click on a newly picked row would be
// taken for a second click and open the record. The start values
// (selection 1, key 2, click 0) make the first click on the row selected at
// start a second click.
#pragma once

#include "VtGrid.h"

class TVtGridClickModel
{
public:
    // The selected row changed.
    void RowChanged() { FSelectDate = Next(); }
    // A navigation key (page up/down, end, home, arrows) went up.
    void KeyUp() { FKeyDate = Next(); }
    // A click that only counts as the last click (a right click).
    void NoteClick() { FClickDate = Next(); }
    // A click on a data row: records it and answers whether it is a second
    // click.
    bool Click()
    {
        FNowDate = Next();
        const bool second = Between(FKeyDate) || Between(FClickDate);
        FClickDate = FNowDate;
        return second;
    }

private:
    bool Between(quint64 time) const { return time >= FSelectDate && time <= FNowDate; }
    // Grids live on the GUI thread alone.
    static quint64 Next()
    {
        static quint64 count = 2;
        return ++count;
    }

    quint64 FSelectDate = 1;
    quint64 FKeyDate = 2;
    quint64 FClickDate = 0;
    quint64 FNowDate = 0;
};
