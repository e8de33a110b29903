// Item roles the grid's grouping keeps on a row's column-0 item; shared by
// the grouping and the summary rows, never by pages.
#pragma once

#include "VtGrid.h"

#include <Qt>

namespace vtgridroles {
// A group row: the header row opening a group, or the summary row closing one.
constexpr int kGroupRowRole = Qt::UserRole + 20;
// A data row's grouped value and cell value, for the ungrouping.
constexpr int kGroupValueRole = Qt::UserRole + 21;
constexpr int kGroupObjectRole = Qt::UserRole + 22;
// The footer row (on every one of its items).
constexpr int kFooterRole = Qt::UserRole + 23;
// A gathered data row's place before the gathering.
constexpr int kGroupOrderRole = Qt::UserRole + 24;
// A group row that closes its group with the group's sums.
constexpr int kGroupSummaryRole = Qt::UserRole + 25;

// What a data row adds to a group's sum: its amount (times its row's rate
// where the sum is weighted) at the places the sum shows, rounded as the
// grid shows an amount, so that every sum is the sum of the figures shown
// above it.
Money GroupSumAmount(const VtGrid &AGrid, const VtGrid::TVtGroupSum &ASum, int ARow);
} // namespace vtgridroles
