// The colours of the plan calendar's day cells and legend: an entered
// occurrence or transaction, planned income, planned expense, and a past
// occurrence not entered. Roles of the one theme, kept apart from VtTheme.h
// so that only the calendar's users read them.
#pragma once

#include "VtTheme.h"

namespace VtThemeColor {
constexpr QRgb PlanEntered = 0xFF8C8C8C;   // silver, readable on the month's background
constexpr QRgb PlanIncome = GoodNews;    // green
constexpr QRgb PlanExpense = BadNews;    // red
constexpr QRgb PlanOverdue = 0xFF7A1FA2;   // purple
constexpr QRgb PlanMore = Link;            // "更多..."
} // namespace VtThemeColor
