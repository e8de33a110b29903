// The one look of the program: the Fusion style, a palette, a CJK
// application font and one application style sheet holding the colours of
// the program's controls. The program and the gallery call VtApplyTheme once
// at start-up, after the application object exists.
#pragma once

#include <QColor>
#include <QString>

namespace VtThemeColor {
// The background of notices: the warning bar of a page and the balloons.
constexpr QRgb InfoBackground = 0xFFFFFFE1; // RGB(255, 255, 225)
// Grid rows: odd data rows, even data rows, the selected row.
constexpr QRgb GridBandOdd = 0xFFF7F7FF;   // RGB(247, 247, 255)
constexpr QRgb GridBandEven = 0xFFFFFFFF;
constexpr QRgb GridActiveRow = 0xFFFFF3C6;
// The band of a list's current item.
constexpr QRgb ListBand = 0xFFFFF0C2; // RGB(255, 240, 194)
// Calendar: a hot title, the header row, the selected day.
constexpr QRgb CalendarHot = 0xFF00A9EA; // RGB(0, 169, 234)
constexpr QRgb CalendarSelectedDay = 0xFFFBE694; // RGB(251, 230, 148)
} // namespace VtThemeColor

// The family of the application font: "Noto Sans CJK SC" when installed,
// else "WenQuanYi Micro Hei", else the core's default user-interface font.
QString VtThemeFontFamily();
// The point size of the application font.
constexpr int VtThemeFontSize = 9;
// The application style sheet.
QString VtThemeStyleSheet();
// Applies style, palette, font and style sheet to the running application.
void VtApplyTheme();
