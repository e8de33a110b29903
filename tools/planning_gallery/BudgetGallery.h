// The budget and goal screens of planning_gallery.
#pragma once

#include <QString>

// Writes the budget pictures into the folder; the fixture book is open.
void GrabBudgetScreens(const QString &folder);
// Writes the goal pictures into the folder; the fixture book is open.
void GrabGoalScreens(const QString &folder);
// Writes the family-plan pictures into the folder; the fixture book is open.
void GrabFamilyPlanScreens(const QString &folder);
