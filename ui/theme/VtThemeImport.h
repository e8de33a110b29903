// The theme's roles of the import screens: the rows that will be taken
// (the data rows of a preview, the rows an import wrote), a cell the
// import corrected (a type, account or category it replaced, with the note
// "已被修正") and the mark of a row an import entered.
#pragma once

#include "VtTheme.h"

namespace VtThemeColor {
// A quiet green wash, apart from the grid's stripe and both selections.
constexpr QRgb ImportRange = 0xFFE8F3E4;
// A plain blue text, darker than the link colour so it does not read as one.
constexpr QRgb Corrected = 0xFF1A3FB0;
// The "√" of an entered row: a green of its own, not the loss colour of the
// investment figures, at 5:1 on white and on both selections.
constexpr QRgb Entered = 0xFF00703A;
} // namespace VtThemeColor
