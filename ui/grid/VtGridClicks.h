// The click model shared by the grid pages and the grid dialogs.
//
// A click on a data row is a second click when, since the row was selected,
// a navigation key went up or the row was clicked already; the times are the
// grid tick counts (VtTickCount). The start values (selection 1, key 2,
// click 0) make the first click on the row selected at start a second click.
#pragma once

#include "VtGrid.h"

class TVtGridClickModel
{
public:
    // The selected row changed.
    void RowChanged() { FSelectDate = VtTickCount(); }
    // A navigation key (page up/down, end, home, arrows) went up.
    void KeyUp() { FKeyDate = VtTickCount(); }
    // A click that only counts as the last click (a right click).
    void NoteClick() { FClickDate = VtTickCount(); }
    // A click on a data row: records it and answers whether it is a second
    // click.
    bool Click()
    {
        FNowDate = VtTickCount();
        const bool second = Between(FKeyDate) || Between(FClickDate);
        FClickDate = FNowDate;
        return second;
    }

private:
    bool Between(quint32 time) const { return time >= FSelectDate && time <= FNowDate; }

    quint32 FSelectDate = 1;
    quint32 FKeyDate = 2;
    quint32 FClickDate = 0;
    quint32 FNowDate = 0;
};
