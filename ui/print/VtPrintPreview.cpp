/*
 * Records pages as QPicture objects, shows them in rows at one shared magnification and replays
 * the same pictures on a printer. BeginPage opens a recording and EndPage closes it, after which
 * the page can be painted, clicked and printed. Page size, magnification, last zoom mode and
 * scroll bar values together decide where a page lies; PageRect turns them into viewport pixels
 * for painting, hit testing and anchoring alike. Whatever changes one of the first three has to
 * refresh the scroll ranges before scrolling. Printing runs from PrintAll through VtPrintThrough,
 * which puts a temporary file in front of a file target, to PlayPages.
 */
#include "VtPrintPreview.h"

#include "DmUnit.h"
#include "VtError.h"
#include "VtTheme.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// ZoomMagnification counts in multiples of this gap (60, 90 and 150 are two, three and five of
// them), so a new value has to be carried over there.
constexpr int kPageGap = 30;
constexpr int kShadow = 4;
constexpr int kLineStep = 5;
constexpr int kPageStep = 20;
// A4 paper in millimetres.
constexpr double kA4WidthMm = 210;
constexpr double kA4HeightMm = 297;

} // namespace

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int VtRoundHalfEven(double value)
{
    // The default rounding mode of the floating-point unit rounds halves to even.
    return int(std::nearbyint(value));
}

int VtScreenPixelsPerInch()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int dpi = VtRoundHalfEven(screen->logicalDotsPerInchX());
        if (dpi > 0)
            return dpi;
    }
    // Also reached when the screen reports a resolution that rounds to zero or less, so callers
    // can count on a positive number.
    return 96;
}

TNicePreview::TNicePreview(QWidget *parent)
    : QAbstractScrollArea(parent), FTitle(QStringLiteral("报表"))
{
    ReadPrinterConfig(nullptr); // A4 until a printer says otherwise
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false); // the surround is painted with the pages
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setPageStep(kPageStep);
    verticalScrollBar()->setPageStep(kPageStep);
}

TNicePreview::~TNicePreview()
{
    // The painter still records into the last picture, so it is ended while that picture exists.
    if (FPainter)
        FPainter->end();
}

void TNicePreview::Clear()
{
    // An open recording ends before its picture is destroyed by clearing the list. Page size,
    // magnification and modes survive a Clear.
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
    Pages.clear();
    FPageIndex = -1;
    FPageAnchor = TPageAnchor();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit Change();
}

// The preview keeps ownership of the painter: the pointer dies with EndPage, with Clear or with
// the next BeginPage.
QPainter *TNicePreview::BeginPage()
{
    // One recording at a time: a page left open is finished first, as if EndPage had been called.
    if (FPainter)
        EndPage();
    // Each picture has its own allocation, so a reference taken through Page stays valid while
    // further pages are appended, until Clear.
    Pages.push_back(std::make_unique<QPicture>());
    FPainter = std::make_unique<QPainter>(Pages.back().get());
    return FPainter.get();
}

void TNicePreview::EndPage()
{
    if (!FPainter)
        return;
    FPainter->end();
    FPainter.reset();
    // The picture's extent becomes the page size in force now, however little or much was drawn on
    // it.
    Pages.back()->setBoundingRect(QRect(0, 0, FPageWidth, FPageHeight));
    // The first finished page becomes the current one; later pages leave the selection alone.
    if (FPageIndex < 0)
        FPageIndex = 0;
    UpdateScrollBars();
    viewport()->update();
    emit Change();
}

void TNicePreview::SetPageIndex(int AValue)
{
    // -1 is accepted and means no current page. Setting the current value again emits nothing, so
    // a Change handler may set the page without looping.
    if (AValue < -1 || AValue >= PageCount() || AValue == FPageIndex)
        return;
    FPageIndex = AValue;
    viewport()->update();
    emit Change();
}

void TNicePreview::SetPageSize(int AWidth, int AHeight)
{
    // At least one pixel, because the zoom and painting code divides by both sizes. Pages already
    // recorded are not redrawn for a new size.
    FPageWidth = std::max(AWidth, 1);
    FPageHeight = std::max(AHeight, 1);
    UpdateScrollBars();
    viewport()->update();
}

void TNicePreview::SetMargins(int ALeft, int ATop, int ARight, int ABottom)
{
    // No repaint follows, as nothing painted by this panel depends on the margins.
    FMarginLeft = ALeft;
    FMarginTop = ATop;
    FMarginRight = ARight;
    FMarginBottom = ABottom;
}

// ---------------------------------------------------------------------------
// zoom

double TNicePreview::ZoomMagnification(TZoomMode AMode) const
{
    // Room for a scroll bar is taken off whether or not one shows, so its appearance does not
    // alter the fit.
    const int v = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int h = v;
    const QRect client = contentsRect();
    const double cw = client.width(), ch = client.height();
    switch (AMode) {
    case zmFitToWidth:
        // Leaves one gap on either side of the page: a client width of 1000 with a 16 pixel scroll
        // bar and a 794 pixel page gives 924 / 794, about 1.16.
        return (cw - v - 60) / FPageWidth;
    case zmActualSize:
        return 1.0;
    case zmWholePage:
        return std::min((cw - v - 60) / FPageWidth, (ch - h - 60) / FPageHeight);
    case zmTwoPages:
        // Three gaps go with two pages in a row, and below five gaps with four: one at each end
        // and one between neighbours.
        return (cw - v - 90) / 2 / FPageWidth;
    case zmFourPages:
        return (cw - v - 150) / 4 / FPageWidth;
    case zmCustom:
        break;
    }
    // The custom mode has no size of its own to compute and keeps the present magnification.
    return FMagnification;
}

void TNicePreview::ApplyZoom(TZoomMode AMode)
{
    // Set before the magnification, because PagesPerRow reads the mode while the scroll ranges are
    // computed.
    FLastZoom = AMode;
    SetMagnification(float(ZoomMagnification(AMode)));
    // Needed although SetMagnification does the same: it returns early for an unchanged or refused
    // value, while the new mode may still change the number of pages in a row.
    UpdateScrollBars();
    viewport()->update();
    emit Change();
}

void TNicePreview::ViewFitToWidth()
{
    ApplyZoom(zmFitToWidth);
}

void TNicePreview::ViewActualSize()
{
    ApplyZoom(zmActualSize);
}

void TNicePreview::ViewWholePage()
{
    ApplyZoom(zmWholePage);
}

void TNicePreview::ViewTwoPage()
{
    ApplyZoom(zmTwoPages);
}

void TNicePreview::ViewFourPage()
{
    ApplyZoom(zmFourPages);
}

void TNicePreview::SetMagnification(float AValue)
{
    if (AValue <= 0.1f || AValue >= 5.0f || AValue == FMagnification)
        return;
    // Without a clicked point the zoom holds on to the top middle of the current page. This anchor
    // stays until the next left click or Clear.
    if (FPageAnchor.Page < 0 && FPageIndex >= 0) {
        FPageAnchor.Page = FPageIndex;
        FPageAnchor.Point = QPointF(FPageWidth / 2.0, 0);
    }
    FMagnification = AValue;
    // The ranges come first: a scroll bar clamps its value to its range, so the anchor's position
    // could be cut off by the old one.
    UpdateScrollBars();
    ScrollToAnchor();
    viewport()->update();
    emit Change();
}

void TNicePreview::SetPreviewMode(TPreviewMode AValue)
{
    if (AValue == FPreviewMode)
        return;
    FPreviewMode = AValue;
    switch (AValue) {
    case pmDrag:
        viewport()->setCursor(Qt::OpenHandCursor);
        break;
    case pmZoomIn:
    case pmZoomOut:
        viewport()->setCursor(Qt::CrossCursor);
        break;
    case pmNormal:
        viewport()->unsetCursor();
        break;
    }
    emit Change();
}

// ---------------------------------------------------------------------------
// layout

QSize TNicePreview::ScaledPageSize() const
{
    // At magnification 0.5 a page of 794 by 1123 becomes 397 by 562 (561.5 goes to the even
    // neighbour). The lower limit of 1 keeps a page from vanishing.
    return QSize(std::max(1, VtRoundHalfEven(FPageWidth * double(FMagnification))),
                 std::max(1, VtRoundHalfEven(FPageHeight * double(FMagnification))));
}

int TNicePreview::PagesPerRow() const
{
    // In whole-page mode pages stay in one column, however wide the window is.
    if (FLastZoom == zmWholePage)
        return 1;
    const int w = ScaledPageSize().width();
    // With a viewport of 1700 and pages 794 wide, 1670 / 824 gives 2. A viewport narrower than a
    // page still gets one.
    return std::max(1, (viewport()->width() - kPageGap) / (w + kPageGap));
}

QSize TNicePreview::ContentSize() const
{
    const QSize page = ScaledPageSize();
    // An empty preview is laid out as if it had one page, which also keeps the row division below
    // from dividing by zero.
    const int count = std::max(PageCount(), 1);
    const int perRow = std::min(PagesPerRow(), count);
    // Rounds up, so a partly filled last row counts: 5 pages at 2 per row give 6 / 2 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    return QSize(perRow * (page.width() + kPageGap) + kPageGap, rows * (page.height() + kPageGap) + kPageGap);
}

QRect TNicePreview::PageRect(int AIndex) const
{
    const QSize page = ScaledPageSize();
    const QSize content = ContentSize();
    const int perRow = std::min(PagesPerRow(), std::max(PageCount(), 1));
    // Content narrower than the viewport is centred, otherwise it is shifted by the scroll offset.
    // One page 794 wide makes content of 854; in a viewport of 1000 it starts at 73 and the page
    // at 103.
    const int x0 = content.width() < viewport()->width() ? (viewport()->width() - content.width()) / 2
                                                         : -horizontalScrollBar()->value();
    const int y0 = -verticalScrollBar()->value();
    const int col = AIndex % perRow, row = AIndex / perRow;
    return QRect(x0 + kPageGap + col * (page.width() + kPageGap), y0 + kPageGap + row * (page.height() + kPageGap),
                 page.width(), page.height());
}

int TNicePreview::PageAt(const QPoint &AViewportPos, QPointF *APagePoint) const
{
    for (int i = 0; i < PageCount(); ++i) {
        const QRect r = PageRect(i);
        if (r.contains(AViewportPos)) {
            // Dividing by the magnification turns the offset on screen into page pixels. Between
            // pages the caller's point is left untouched.
            if (APagePoint)
                *APagePoint = QPointF((AViewportPos.x() - r.left()) / double(FMagnification),
                                      (AViewportPos.y() - r.top()) / double(FMagnification));
            return i;
        }
    }
    return -1;
}

void TNicePreview::UpdateScrollBars()
{
    const QSize content = ContentSize();
    // Narrowing a range also pulls the current offset back into it. Call this after a change of
    // page count, page size, magnification, zoom mode or viewport size.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - viewport()->height()));
}

void TNicePreview::ScrollToAnchor()
{
    if (FPageAnchor.Page < 0 || FPageAnchor.Page >= PageCount())
        return;
    // Keep the anchor point in the middle of the view.
    const QRect r = PageRect(FPageAnchor.Page);
    // PageRect has the scroll offset already taken off; adding it back gives a position in the
    // content, independent of the present scrolling.
    const int contentX = r.left() + horizontalScrollBar()->value()
                         + VtRoundHalfEven(FPageAnchor.Point.x() * double(FMagnification));
    const int contentY = r.top() + verticalScrollBar()->value()
                         + VtRoundHalfEven(FPageAnchor.Point.y() * double(FMagnification));
    // Near the edges of the content the scroll bar clamps the value, and the anchor then ends up
    // off the middle.
    horizontalScrollBar()->setValue(contentX - viewport()->width() / 2);
    verticalScrollBar()->setValue(contentY - viewport()->height() / 2);
}

// ---------------------------------------------------------------------------
// painting and input

void TNicePreview::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor::fromRgb(VtThemeColor::PreviewSurround));
    for (int i = 0; i < PageCount(); ++i) {
        const QRect r = PageRect(i);
        // The test includes the shadow, so a page with just its shadow in view is still painted.
        if (!r.adjusted(0, 0, kShadow + 1, kShadow + 1).intersects(viewport()->rect()))
            continue;
        const QColor shadow = QColor::fromRgb(VtThemeColor::PreviewShadow);
        p.fillRect(QRect(r.right() + 1, r.top() + kShadow, kShadow, r.height()), shadow);
        p.fillRect(QRect(r.left() + kShadow, r.bottom() + 1, r.width(), kShadow), shadow);
        p.fillRect(r, QColor::fromRgb(VtThemeColor::Paper));
        // Origin, clip and scale apply to this page alone; the outline and the next page need the
        // viewport's own coordinates.
        p.save();
        p.translate(r.topLeft());
        p.setClipRect(QRect(0, 0, r.width(), r.height()));
        // The factors come from the rounded rectangle rather than the magnification, so the page
        // fills its rectangle to the pixel.
        VtPlayPicture(p, *Pages[size_t(i)], r.width() / double(FPageWidth), r.height() / double(FPageHeight));
        p.restore();
        // The current page is outlined in the accent colour, the others quietly.
        p.setPen(QColor::fromRgb(i == FPageIndex ? VtThemeColor::Link : VtThemeColor::PreviewShadow));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and taller than its size; the
        // adjustment keeps the outline on the paper.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TNicePreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitting modes follow the window's size, while a zoom chosen by clicking stays as it is.
    if (FLastZoom != zmCustom)
        SetMagnification(float(ZoomMagnification(FLastZoom)));
    UpdateScrollBars();
}

void TNicePreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    QPointF point;
    const int page = PageAt(event->position().toPoint(), &point);
    // A click beside the pages stores -1, so the next zoom falls back to the current page's top
    // middle.
    FPageAnchor.Page = page;
    FPageAnchor.Point = point;
    if (page >= 0)
        SetPageIndex(page);
    switch (FPreviewMode) {
    case pmDrag:
        FDragging = true;
        FDragStart = event->position().toPoint();
        // The offsets at the start of the drag are kept, so each move is computed from there and
        // rounding or clamping does not add up.
        FDragOffset = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(Qt::ClosedHandCursor);
        break;
    case pmZoomIn:
        // Leaving the fitting mode keeps the next resize from undoing this step. The anchor set
        // above brings the clicked point towards the middle of the view.
        FLastZoom = zmCustom;
        SetMagnification(float(std::min(double(FMagnification) + 0.1, 5.0)));
        break;
    case pmZoomOut:
        FLastZoom = zmCustom;
        SetMagnification(float(std::max(double(FMagnification) - 0.1, 0.1)));
        break;
    case pmNormal:
        break;
    }
}

void TNicePreview::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    const QPoint delta = event->position().toPoint() - FDragStart;
    // Subtracting makes the paper follow the hand: 40 pixels to the right lower the offset by 40.
    horizontalScrollBar()->setValue(FDragOffset.x() - delta.x());
    verticalScrollBar()->setValue(FDragOffset.y() - delta.y());
}

void TNicePreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (FDragging && event->button() == Qt::LeftButton) {
        FDragging = false;
        viewport()->setCursor(Qt::OpenHandCursor);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TNicePreview::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, which scrolls 120 pixels; turning the wheel up lowers the
    // offset.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - event->angleDelta().y());
    event->accept();
}

void TNicePreview::scrollContentsBy(int, int)
{
    // Page positions are worked out from the scroll bars at paint time, so a repaint is enough.
    viewport()->update();
}

// ---------------------------------------------------------------------------
// printer

void TNicePreview::ReadPrinterConfig(const QPrinter *APrinter)
{
    // No printer to ask: A4 portrait, the paper households here print on.
    double dpiX = 360, dpiY = 360, physWidth = kA4WidthMm / 25.4 * 360, physHeight = kA4HeightMm / 25.4 * 360;
    if (APrinter) {
        dpiX = dpiY = APrinter->resolution();
        // The whole sheet including its unprintable border, already turned to the layout's
        // orientation.
        const QRect full = APrinter->pageLayout().fullRectPixels(APrinter->resolution());
        physWidth = full.width();
        physHeight = full.height();
    }
    const int screen = VtScreenPixelsPerInch();
    // Dots become inches and then screen pixels, so the printer's resolution cancels out: A4 at 96
    // pixels per inch gives 793.7 by 1122.5, rounded to 794 by 1123.
    SetPageSize(VtRoundHalfEven(physWidth / dpiX * screen), VtRoundHalfEven(physHeight / dpiY * screen));
}

// APrint has to begin and end its painter inside the call, because the output file name is
// switched around it.
bool VtPrintThrough(QPrinter &APrinter, const std::function<bool()> &APrint)
{
    const QString target = APrinter.outputFileName();
    if (target.isEmpty())
        return APrint();
    // Asked before anything is printed, so a refused target costs no work.
    const QString refusal = VtOpenBookWriteRefusal(target);
    if (!refusal.isEmpty())
        throw EVtError(refusal);
    QTemporaryFile temp(VtPrivateRuntimeDir() + QStringLiteral("/print-XXXXXX.pdf"));
    if (!temp.open())
        throw EVtError(QStringLiteral("无法写入文件“%1”：%2").arg(target, temp.errorString()));
    // Closed so that the printer can write to it by name; the object still removes the file when
    // it goes out of scope.
    temp.close();
    APrinter.setOutputFileName(temp.fileName());
    bool printed = false;
    try {
        printed = APrint();
    } catch (...) {
        // The printer gets its chosen file name back on failure as on success, so the caller can
        // use it again.
        APrinter.setOutputFileName(target);
        throw;
    }
    APrinter.setOutputFileName(target);
    if (!printed)
        return false;
    // The printer says nothing of a write that failed: a document cut short
    // lacks the end mark the PDF writer puts last.
    QFile whole(temp.fileName());
    if (!whole.open(QIODevice::ReadOnly))
        throw EVtError(QStringLiteral("无法写入文件“%1”：%2").arg(target, whole.errorString()));
    const qint64 size = whole.size();
    QByteArray tail;
    // The last 32 bytes are enough to look for the mark; a shorter file is read from its start,
    // and an empty one leaves the tail empty and fails the check.
    if (size > 0 && whole.seek(std::max<qint64>(0, size - 32)))
        tail = whole.read(32);
    if (!tail.contains("%%EOF"))
        throw EVtError(QStringLiteral("无法写入文件“%1”：打印的内容没有写完整，临时文件夹“%2”的磁盘空间可能不足")
                           .arg(target, QFileInfo(temp.fileName()).absolutePath()));
    // Reading the tail moved the position to the end; the copy needs the document from its start.
    whole.seek(0);
    VtWritePrivateFileBy(target, [&](const TVtPieceWriter &write) {
        while (!whole.atEnd()) {
            // Copied in pieces of 1 MiB, so a large document is not held in memory whole.
            const QByteArray piece = whole.read(1 << 20);
            // An empty piece before the end is a read error; without the throw the loop would go
            // round forever.
            if (piece.isEmpty() && !whole.atEnd())
                throw EVtError(QStringLiteral("无法写入文件“%1”：%2").arg(target, whole.errorString()));
            write(piece);
        }
    });
    return true;
}

void VtPresetPaper(QPrinter &APrinter)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        APrinter.setPageSize(QPageSize(QPageSize::A4));
}

void TNicePreview::PrintAll(QPrinter *APrinter)
{
    if (!APrinter || Pages.empty())
        return;
    APrinter->setDocName(FTitle);
    // Puts the painter's origin at the corner of the sheet, not of the margins, which the centring
    // in PlayPages relies on.
    APrinter->setFullPage(true);
    VtPrintThrough(*APrinter, [&] { return PlayPages(APrinter); });
}

bool TNicePreview::PlayPages(QPrinter *APrinter)
{
    QPainter p;
    if (!p.begin(APrinter))
        return false;
    // One factor for both axes, so a page keeps its proportions on any
    // paper; what the paper has to spare is shared on both sides.
    const QRectF paper = APrinter->paperRect(QPrinter::DevicePixel);
    // A page of 794 by 1123 on paper of 816 by 1056 takes the smaller of 1.028 and 0.940; it
    // becomes about 747 wide, with some 35 left free on either side.
    const double scale = std::min(paper.width() / FPageWidth, paper.height() / FPageHeight);
    const QPointF origin((paper.width() - FPageWidth * scale) / 2, (paper.height() - FPageHeight * scale) / 2);
    for (size_t i = 0; i < Pages.size(); ++i) {
        // Beginning the painter has already opened the first sheet, so a new one is asked for
        // between pages.
        if (i > 0)
            APrinter->newPage();
        p.save();
        p.translate(origin);
        VtPlayPicture(p, *Pages[i], scale, scale);
        p.restore();
    }
    return p.end();
}

void VtPlayPicture(QPainter &APainter, const QPicture &APicture, double AScaleX, double AScaleY)
{
    // A recorded page plays back already scaled from its own resolution to
    // the device's (a high-resolution printer's 1200 dots per inch, a
    // screen's); only what goes beyond that is applied here, or the page
    // would be scaled twice and land far off the paper.
    const QPaintDevice *device = APainter.device();
    const double playX = device ? double(device->logicalDpiX()) / APicture.logicalDpiX() : 1.0;
    const double playY = device ? double(device->logicalDpiY()) / APicture.logicalDpiY() : 1.0;
    // A picture recorded at 96 dots per inch plays 12.5 times larger on a 1200 dot printer; for a
    // wanted factor of 12.5 the scale left is 1. It stays on the painter, so callers save and
    // restore around this call.
    APainter.scale(AScaleX / playX, AScaleY / playY);
    APainter.drawPicture(0, 0, APicture);
}
