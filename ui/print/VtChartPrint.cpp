#include "VtChartPrint.h"

#include "ModalFrm.h"
#include "VtPrintPreview.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>

bool VtPrintChartPage(QPrinter *APrinter, QGraphicsView *AView)
{
    if (!APrinter || !AView)
        return false;
    VtKeepPrintFilePrivate(*APrinter);
    QPainter painter;
    if (!painter.begin(APrinter))
        return false;
    const QRect source = AView->viewport()->rect();
    if (source.isEmpty())
        return painter.end();
    // The chart is recorded as the screen shows it and played back scaled:
    // drawn straight onto a printer of 1200 dots per inch, its texts (sized
    // in points) would take the printer's resolution and then the scale
    // again.
    QPicture chart;
    {
        QPainter recorder(&chart);
        AView->render(&recorder, QRectF(QPointF(0, 0), QSizeF(source.size())), source, Qt::KeepAspectRatio);
    }
    chart.setBoundingRect(QRect(QPoint(0, 0), source.size()));
    // The painter works in the printer's device pixels over the printable
    // area: one factor, the chart centred.
    const QRectF area = painter.viewport();
    const double scale = std::min(area.width() / source.width(), area.height() / source.height());
    painter.translate(area.left() + (area.width() - source.width() * scale) / 2,
                      area.top() + (area.height() - source.height() * scale) / 2);
    VtPlayPicture(painter, chart, scale, scale);
    return painter.end();
}

void VtPrintChart(QWidget *AParent, QGraphicsView *AView)
{
    if (!AView)
        return;
    QPrinter printer(QPrinter::HighResolution);
    VtPresetPaper(printer);
    const QSize size = AView->viewport()->size();
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, AParent);
    if (VtExecModal(dialog) != QDialog::Accepted)
        return;
    VtPrintChartPage(&printer, AView);
}
