#include "VtChartPrint.h"

#include "ModalFrm.h"
#include "VtPrintPreview.h"
#include "VtTheme.h"

#include <QFontMetrics>
#include <QGraphicsView>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QFont BandFont(int APixels, bool ABold)
{
    QFont font(VtThemePrintFontFamily());
    font.setPixelSize(APixels);
    font.setBold(ABold);
    return font;
}

} // namespace

bool VtPrintChartPage(QPrinter *APrinter, QGraphicsView *AView, const QString &ATitle, const QString &APeriod)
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
    // again. The title and the period head the page, in the printout's
    // font, above it.
    const QFont titleFont = BandFont(20, true);
    const QFont periodFont = BandFont(13, false);
    const int titleHeight = ATitle.isEmpty() ? 0 : QFontMetrics(titleFont).height() + 6;
    const int periodHeight = APeriod.isEmpty() ? 0 : QFontMetrics(periodFont).height() + 6;
    const int band = titleHeight + periodHeight + (titleHeight + periodHeight > 0 ? 6 : 0);
    const QSize page(source.width(), source.height() + band);
    QPicture chart;
    {
        QPainter recorder(&chart);
        recorder.setPen(QColor::fromRgb(VtThemeColor::PrintText));
        const auto centred = [&](const QFont &AFont, int ATop, int AHeight, const QString &AText) {
            recorder.setFont(AFont);
            recorder.drawText(QRect(0, ATop, page.width(), AHeight), Qt::AlignCenter, AText);
        };
        if (titleHeight > 0)
            centred(titleFont, 0, titleHeight, ATitle);
        if (periodHeight > 0)
            centred(periodFont, titleHeight, periodHeight, APeriod);
        AView->render(&recorder, QRectF(QPointF(0, band), QSizeF(source.size())), source, Qt::KeepAspectRatio);
    }
    chart.setBoundingRect(QRect(QPoint(0, 0), page));
    // The painter works in the printer's device pixels over the printable
    // area: one factor, the chart centred.
    const QRectF area = painter.viewport();
    const double scale = std::min(area.width() / page.width(), area.height() / page.height());
    painter.translate(area.left() + (area.width() - page.width() * scale) / 2,
                      area.top() + (area.height() - page.height() * scale) / 2);
    VtPlayPicture(painter, chart, scale, scale);
    return painter.end();
}

void VtPrintChart(QWidget *AParent, QGraphicsView *AView, const QString &ATitle, const QString &APeriod)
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
    VtPrintChartPage(&printer, AView, ATitle, APeriod);
}
