// A page of panels that scroll rather than squeeze.
#pragma once

#include <QString>

class QWidget;

// Fills APanel (a page's pnlbackgroud) with a frameless scroll area and
// returns the widget, named AName, to build the page's content on. The
// content keeps the height its rows ask for, so a window lower than that
// scrolls the page instead of cutting rows below their text; it follows
// the page's width down to its least width.
QWidget *VtNewScrolledContent(QWidget *APanel, const QString &AName);
