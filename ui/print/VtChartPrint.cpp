#include "VtChartPrint.h"

#include "ModalFrm.h"
#include "VtPrintPreview.h"
#include "VtTheme.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsView>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QXYSeries>

#include <functional>
#include <vector>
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

// Every text of a chart in the printout's family while it is recorded, and
// back to the screen's after. The screen's CJK font shares the glyphs of
// ideographs with the Kangxi radicals, and a PDF names a shared glyph by
// the radical: a reader would find "⽇" for "日" in the axes, labels and
// legend. Only the family changes; sizes and weights stay, so the chart
// lays out as shown.
class TPrintFamily
{
public:
    explicit TPrintFamily(QGraphicsView *AView)
    {
        auto *view = qobject_cast<QChartView *>(AView);
        QChart *chart = view ? view->chart() : nullptr;
        if (!chart)
            return;
        Take(chart->titleFont(), [chart](const QFont &f) { chart->setTitleFont(f); });
        if (QLegend *legend = chart->legend())
            Take(legend->font(), [legend](const QFont &f) { legend->setFont(f); });
        for (QAbstractAxis *axis : chart->axes()) {
            Take(axis->labelsFont(), [axis](const QFont &f) { axis->setLabelsFont(f); });
            Take(axis->titleFont(), [axis](const QFont &f) { axis->setTitleFont(f); });
        }
        for (QAbstractSeries *series : chart->series()) {
            if (auto *pie = qobject_cast<QPieSeries *>(series)) {
                for (QPieSlice *slice : pie->slices())
                    Take(slice->labelFont(), [slice](const QFont &f) { slice->setLabelFont(f); });
            } else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
                for (QBarSet *set : bars->barSets())
                    Take(set->labelFont(), [set](const QFont &f) { set->setLabelFont(f); });
            } else if (auto *xy = qobject_cast<QXYSeries *>(series)) {
                Take(xy->pointLabelsFont(), [xy](const QFont &f) { xy->setPointLabelsFont(f); });
            }
        }
        FChart = chart;
        Settle();
    }
    ~TPrintFamily()
    {
        for (auto it = FRestore.rbegin(); it != FRestore.rend(); ++it)
            (*it)();
        Settle();
    }
    TPrintFamily(const TPrintFamily &) = delete;
    TPrintFamily &operator=(const TPrintFamily &) = delete;

private:
    void Take(const QFont &AFont, const std::function<void(const QFont &)> &ASet)
    {
        if (AFont.family() == FFamily && AFont.families().isEmpty())
            return;
        QFont printed = AFont;
        printed.setFamilies({FFamily});
        printed.setFamily(FFamily);
        ASet(printed);
        FRestore.push_back([AFont, ASet] { ASet(AFont); });
    }
    // The chart's items take the new fonts now, not at the next event.
    void Settle()
    {
        if (FChart && FChart->layout())
            FChart->layout()->activate();
    }

    QString FFamily = VtThemePrintFontFamily();
    QChart *FChart = nullptr;
    std::vector<std::function<void()>> FRestore;
};

} // namespace

namespace {

bool PaintChartPage(QPrinter *APrinter, QGraphicsView *AView, const QString &ATitle, const QString &APeriod)
{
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
        const TPrintFamily printed(AView);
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

} // namespace

bool VtPrintChartPage(QPrinter *APrinter, QGraphicsView *AView, const QString &ATitle, const QString &APeriod)
{
    if (!APrinter || !AView)
        return false;
    return VtPrintThrough(*APrinter, [&] { return PaintChartPage(APrinter, AView, ATitle, APeriod); });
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
