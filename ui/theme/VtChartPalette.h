// The theme's chart roles: the categorical colours of chart series and pie
// slices, in the order charts hand them out (VtChartColor). Income's blue
// and expense's orange come first, so a chart of the two reads as their
// series do anywhere else; no pure red or green, which speak of gains and
// losses.
#pragma once

#include "VtTheme.h"

namespace VtThemeColor {
inline constexpr QRgb ChartPalette[] = {Income,     Expense,    0xFF3F9B78, 0xFF8A6CC0, 0xFFD0A62E,
                                        0xFF4FA7CC, 0xFFC2608E, 0xFF8C7456, 0xFF6F8597, 0xFF9CB54A};
} // namespace VtThemeColor
