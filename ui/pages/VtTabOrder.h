// Tab walks a screen as it is laid out: the widgets that take Tab focus, in
// the order of the layouts that place them (a row left to right, a column
// top to bottom, a grid row by row), panels inside panels in place. A side
// panel on the left is walked before what lies right of it; the pages of a
// tab control follow its tab strip; the panel of a scroll area its place.
#pragma once

class QWidget;

// Sets the Tab order of ARoot's widgets as laid out. Widgets placed by
// geometry rather than a layout follow their layout-placed siblings, top
// to bottom, then left to right. Call again after widgets are added.
void VtTabOrderAsLaidOut(QWidget *ARoot);
