// Printing a chart: the chart as shown, on one page of the paper in use.
#pragma once

#include <QString>

class QGraphicsView;
class QPrinter;
class QWidget;

// Prints the view on one page: scaled with one factor, so it keeps its
// proportions, as large as the printable area allows and centred in it; a
// printout into a file is written as VtPrintThrough writes it (raising as
// it does). False when the printer cannot
// be painted on.
// ATitle and APeriod, where given, print centred above the chart, as the
// page shows them beside it (a chart's name, the months or dates it
// covers), so the paper says what it is.
bool VtPrintChartPage(QPrinter *APrinter, QGraphicsView *AView, const QString &ATitle = QString(),
                      const QString &APeriod = QString());

// "打印" of a chart: the print dialog on a high-resolution printer, its
// orientation preset to the chart's (landscape for a chart wider than
// tall), then the page.
void VtPrintChart(QWidget *AParent, QGraphicsView *AView, const QString &ATitle = QString(),
                  const QString &APeriod = QString());
