// The print preview window of the grids: lays a grid out onto pages with a
// title, header and footer texts, page numbers and a closing summary, shows
// them, and prints them on request.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolBar;
class TNicePreview;
class VtGrid;

class TGridPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGridPreviewForm(QWidget *parent = nullptr);
    ~TGridPreviewForm() override;

    TNicePreview *Preview() const { return FPreview; }

    // Clears the preview and lays the grid out onto pages; the grid is
    // remembered so that a page setup can lay it out again.
    void RenderAdvGrid(VtGrid *Grid);

    // A confirmed page setup: the page size from the printer's paper and
    // orientation, the printer's margins converted to screen pixels, and
    // the remembered grid laid out again.
    // The title band above the header row and the page number below the
    // last row keep their room: a top or bottom margin smaller than that
    // band (a printer's 3.5 mm) is widened to it.
    void ApplyPageSetup(const QPrinter *APrinter);
    // Before a page setup dialog: the printer's margins are set to the
    // preview's (a preview's defaults without one), so the dialog starts
    // from them and confirms them unless the user changes them.
    static void OfferMargins(QPrinter *APrinter, const TNicePreview *APreview);
    // The least top and bottom margins in screen pixels: the title and
    // the header line above the first row, the page number below the last.
    static int LeastTopMargin();
    static int LeastBottomMargin();
    // A margin in hundredths of a millimetre as screen pixels.
    static int MarginToPixels(int AHundredthsMm);

    // The printed widths of the columns. Each column is at least as wide as
    // its widest text (ANeeds) and as the grid shows it (AGridWidths). With
    // AFit the columns fill APrintWidth: spread in proportion when there is
    // room; when there is not, the room a column has beyond its text goes
    // first, and only then are the widest columns cut to one common width,
    // so dates, amounts and short headers stay whole (a cut column's text
    // wraps onto more lines when printed).
    static QVector<int> FitColumnWidths(const QVector<int> &AGridWidths, const QVector<int> &ANeeds, int APrintWidth,
                                        bool AFit);

    // "[DATE]" and "[DATETIME]" replaced by today's date "YYYY年MM月DD日" and
    // the current date and time "YYYY年MM月DD日HH:MM".
    static QString ReplaceDateTokens(const QString &AText);

    // The status bar texts.
    QString PageStatusText() const;
    QString ZoomStatusText() const;

    // The printer the window prints to and sets up (high resolution; A4
    // when the system names no printer). The pages are laid out on its paper.
    QPrinter *Printer();
    // Lays the pages out again when the printer's paper or orientation is
    // no longer the pages' (a choice made in the print dialog).
    void FollowPrinterPaper();

    // --- components
    QToolBar *ToolBar = nullptr;
    QAction *atprint = nullptr;
    QAction *atpagesetup = nullptr;
    QAction *atzoomout = nullptr;
    QAction *atzoomin = nullptr;
    QAction *atnormal = nullptr;
    QAction *atdrag = nullptr;
    QComboBox *cbxviewmode = nullptr;
    QAction *atclose = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *lblpage = nullptr;
    QLabel *lblzoom = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PrintClick();
    void PageSetupClick();
    void ViewModeChange(int AIndex);
    void PreviewChange();

    TNicePreview *FPreview = nullptr;
    QPointer<VtGrid> FGrid;
    std::unique_ptr<QPrinter> FPrinter;
};
