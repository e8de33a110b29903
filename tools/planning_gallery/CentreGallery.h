// The alert setup and the planning centre of planning_gallery.
#pragma once

#include <QString>

// Writes the alert setup pictures into the folder (alertsetup-*.png); the
// fixture book is open.
void GrabAlertSetup(const QString &folder);
// Writes the planning centre (plancentre.png); the fixture book is open.
void GrabPlanCentre(const QString &folder);
