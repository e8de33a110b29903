// The print preview panel: a list of recorded pages shown scaled, with zoom
// modes, scrolling and dragging, and printed on request.
//
// Sizes are screen pixels at the screen's resolution. A page is a QPicture
// of the page size; BeginPage gives a painter that records onto a new page.
#pragma once

#include <functional>

#include <QAbstractScrollArea>
#include <QPicture>
#include <QPoint>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

enum TPreviewMode : int { pmNormal, pmDrag, pmZoomIn, pmZoomOut };
enum TZoomMode : int { zmFitToWidth, zmActualSize, zmWholePage, zmTwoPages, zmFourPages, zmCustom };

// The nearest integer, halves to the even neighbour.
int VtRoundHalfEven(double value);
// The screen's pixels per inch (96 when there is no screen).
int VtScreenPixelsPerInch();
// Prints through Print, which paints every page on the printer and gives
// whether its painter began and ended. A printer set to print into a file
// (the print dialog's PDF) prints into a temporary file of the owner's
// first, and the chosen file is written from it through
// VtWritePrivateFileBy once the document is whole: the file is the owner's
// alone, a path that reaches the open book is refused, and a full disk or
// a size limit raises with the reason and leaves an older file as it was.
// A printer that prints on paper gets Print as it is. Raises EVtError when
// the printout cannot be had; false when Print says it did not print.
bool VtPrintThrough(QPrinter &APrinter, const std::function<bool()> &APrint);
// Plays a recorded picture onto a painter, scaled by the factors given from
// the picture's pixels to the painter's units, on a device of any resolution.
void VtPlayPicture(QPainter &APainter, const QPicture &APicture, double AScaleX, double AScaleY);
// A new printer's paper: A4, unless the system's default printer has a
// paper of its own.
void VtPresetPaper(QPrinter &APrinter);

class TNicePreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TNicePreview(QWidget *parent = nullptr);
    ~TNicePreview() override;

    // Removes every page; no current page, scroll offsets back to 0.
    void Clear();
    // Appends a blank page of the current page size and returns a painter
    // recording onto it (valid until EndPage).
    QPainter *BeginPage();
    // Closes the recording and repaints.
    void EndPage();

    void ViewFitToWidth();
    void ViewActualSize();
    void ViewWholePage();
    void ViewTwoPage();
    void ViewFourPage();

    // Takes the page size from a printer: its paper in its orientation,
    // converted to screen pixels. Without a printer (null) A4 portrait; a
    // new panel starts so.
    void ReadPrinterConfig(const QPrinter *APrinter);
    // Prints every page as a job named after the title: each page scaled
    // with one factor to the printer's paper, centred, on any printer
    // resolution. Nothing happens without pages. Into a file through
    // VtPrintThrough (raises as it does).
    void PrintAll(QPrinter *APrinter);

    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int AValue);
    int PageCount() const { return int(Pages.size()); }
    const QPicture &Page(int AIndex) const { return *Pages.at(size_t(AIndex)); }

    float Magnification() const { return FMagnification; }
    // Ignored for values of 0.1 or less, of 5 or more, and for the current value.
    void SetMagnification(float AValue);
    TPreviewMode PreviewMode() const { return FPreviewMode; }
    void SetPreviewMode(TPreviewMode AValue);
    TZoomMode LastZoom() const { return FLastZoom; }

    int PageWidth() const { return FPageWidth; }
    int PageHeight() const { return FPageHeight; }
    void SetPageSize(int AWidth, int AHeight);
    // Every margin of a new preview, in screen pixels (an inch).
    static constexpr int kDefaultMargin = 96;
    int MarginLeft() const { return FMarginLeft; }
    int MarginTop() const { return FMarginTop; }
    int MarginRight() const { return FMarginRight; }
    int MarginBottom() const { return FMarginBottom; }
    void SetMargins(int ALeft, int ATop, int ARight, int ABottom);

    QString Title() const { return FTitle; }
    void SetTitle(const QString &AValue) { FTitle = AValue; }
    QString HeaderLeft() const { return FHeaderLeft; }
    void SetHeaderLeft(const QString &AValue) { FHeaderLeft = AValue; }
    QString HeaderRight() const { return FHeaderRight; }
    void SetHeaderRight(const QString &AValue) { FHeaderRight = AValue; }
    QString FooterLeft() const { return FFooterLeft; }
    void SetFooterLeft(const QString &AValue) { FFooterLeft = AValue; }
    QString EndSummary() const { return FEndSummary; }
    void SetEndSummary(const QString &AValue) { FEndSummary = AValue; }
    bool FitToPage() const { return FFitToPage; }
    void SetFitToPage(bool AValue) { FFitToPage = AValue; }

    // Where page I lies in the scrolled content, at the current magnification.
    QRect PageRect(int AIndex) const;
    // The page under a viewport point and the point on it in page pixels;
    // -1 when the point lies on no page.
    int PageAt(const QPoint &AViewportPos, QPointF *APagePoint = nullptr) const;

signals:
    // The page, the zoom or the mode changed.
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The pages on the printer; whether the painter began and ended.
    bool PlayPages(QPrinter *APrinter);

    struct TPageAnchor
    {
        int Page = -1;
        QPointF Point;
    };

    void ApplyZoom(TZoomMode AMode);
    double ZoomMagnification(TZoomMode AMode) const;
    int PagesPerRow() const;
    QSize ScaledPageSize() const;
    QSize ContentSize() const;
    void UpdateScrollBars();
    void ScrollToAnchor();

    std::vector<std::unique_ptr<QPicture>> Pages;
    std::unique_ptr<QPainter> FPainter;
    int FPageIndex = -1;
    int FPageWidth = 794; // A4 at 96 pixels per inch
    int FPageHeight = 1123;
    int FMarginLeft = kDefaultMargin;
    int FMarginTop = kDefaultMargin;
    int FMarginRight = kDefaultMargin;
    int FMarginBottom = kDefaultMargin;
    QString FTitle;
    QString FHeaderLeft;
    QString FHeaderRight;
    QString FFooterLeft;
    QString FEndSummary;
    bool FFitToPage = true;
    float FMagnification = 1.0f;
    TPageAnchor FPageAnchor;
    TPreviewMode FPreviewMode = pmNormal;
    TZoomMode FLastZoom = zmFitToWidth;
    bool FDragging = false;
    QPoint FDragStart;
    QPoint FDragOffset;
};
