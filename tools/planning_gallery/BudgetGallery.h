// The budget screens of planning_gallery.
#pragma once

#include <QString>

// Writes the budget pictures into the folder; the fixture book is open.
void GrabBudgetScreens(const QString &folder);
