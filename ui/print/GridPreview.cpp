#include "GridPreview.h"

#include "ModalFrm.h"
#include "VtDateValue.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtPrintPreview.h"
#include "VtTheme.h"

#include <QComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// A font of the program's CJK family at a point size, as pixels at the
// screen's resolution so that the recorded pages scale with the painter.
// "宋体" (the body text) and "黑体" (the title) both map onto it.
// The room between a printed cell's text and its column's edges.
constexpr int kCellPadding = 5;

QFont PreviewFont(int pointSize, bool bold)
{
    QFont font(VtThemePrintFontFamily());
    font.setPixelSize((pointSize * VtScreenPixelsPerInch() + 36) / 72);
    font.setBold(bold);
    return font;
}

QString DateText(const QDate &d)
{
    return QStringLiteral("%1年%2月%3日")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Whether a text fits on one line in a width.
bool TextFits(const QFont &AFont, const QString &AText, int AWidth)
{
    return AText.isEmpty() || QFontMetrics(AFont).horizontalAdvance(AText) <= AWidth;
}

// Lays a text out in lines no wider than AWidth: broken between words where
// it has them, inside a word (a long number, a run of Chinese) where a word
// alone is too wide. The height of the lines.
qreal WrapText(QTextLayout &ALayout, const QFont &AFont, const QString &AText, int AWidth, Qt::Alignment AAlign)
{
    ALayout.setText(AText);
    ALayout.setFont(AFont);
    QTextOption option(AAlign);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ALayout.setTextOption(option);
    ALayout.beginLayout();
    qreal height = 0;
    for (QTextLine line = ALayout.createLine(); line.isValid(); line = ALayout.createLine()) {
        line.setLineWidth(std::max(AWidth, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    ALayout.endLayout();
    return height;
}

int CeilInt(qreal AValue)
{
    return int(std::ceil(AValue));
}

// Draws a text with its top-left corner at (x, y).
void TextOut(QPainter *p, int x, int y, const QString &text)
{
    p->drawText(x, y + p->fontMetrics().ascent(), text);
}

} // namespace

TGridPreviewForm::TGridPreviewForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GridPreviewForm"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addAction = [this](const char *name, const QString &caption) {
        QAction *a = ToolBar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    atprint = addAction("atprint", QStringLiteral("打印"));
    atpagesetup = addAction("atpagesetup", QStringLiteral("页面设置"));
    ToolBar->addSeparator();
    atzoomout = addAction("atzoomout", QStringLiteral("缩小"));
    atzoomin = addAction("atzoomin", QStringLiteral("放大"));
    atnormal = addAction("atnormal", QStringLiteral("默认"));
    atdrag = addAction("atdrag", QStringLiteral("拖放"));
    ToolBar->addSeparator();
    auto *modeLabel = new QLabel(QStringLiteral("预览方式："), ToolBar);
    ToolBar->addWidget(modeLabel);
    cbxviewmode = new QComboBox(ToolBar);
    cbxviewmode->setObjectName(QStringLiteral("cbxviewmode"));
    cbxviewmode->addItems({QStringLiteral("页宽"), QStringLiteral("实际尺寸"), QStringLiteral("整页"),
                           QStringLiteral("双页"), QStringLiteral("四页")});
    ToolBar->addWidget(cbxviewmode);
    ToolBar->addSeparator();
    atclose = addAction("atclose", QStringLiteral("关闭"));
    layout->addWidget(ToolBar);

    FPreview = new TNicePreview(this);
    FPreview->setObjectName(QStringLiteral("Preview"));
    FPreview->setFrameShape(QFrame::NoFrame);
    layout->addWidget(FPreview, 1);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    lblpage = new QLabel(StatusBar);
    lblpage->setObjectName(QStringLiteral("lblpage"));
    lblzoom = new QLabel(StatusBar);
    lblzoom->setObjectName(QStringLiteral("lblzoom"));
    StatusBar->addWidget(lblpage);
    StatusBar->addWidget(lblzoom);
    layout->addWidget(StatusBar);

    connect(atprint, &QAction::triggered, this, &TGridPreviewForm::PrintClick);
    connect(atpagesetup, &QAction::triggered, this, &TGridPreviewForm::PageSetupClick);
    connect(atzoomout, &QAction::triggered, this, [this]() { FPreview->SetPreviewMode(pmZoomOut); });
    connect(atzoomin, &QAction::triggered, this, [this]() { FPreview->SetPreviewMode(pmZoomIn); });
    connect(atnormal, &QAction::triggered, this, [this]() { FPreview->SetPreviewMode(pmNormal); });
    connect(atdrag, &QAction::triggered, this, [this]() { FPreview->SetPreviewMode(pmDrag); });
    connect(cbxviewmode, &QComboBox::activated, this, &TGridPreviewForm::ViewModeChange);
    connect(atclose, &QAction::triggered, this, &QDialog::reject);
    connect(FPreview, &TNicePreview::Change, this, &TGridPreviewForm::PreviewChange);
    FPreview->ReadPrinterConfig(Printer()); // the paper the printout will have
    PreviewChange();
}

TGridPreviewForm::~TGridPreviewForm() = default;

QPrinter *TGridPreviewForm::Printer()
{
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        VtPresetPaper(*FPrinter);
    }
    return FPrinter.get();
}

void TGridPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FPreview->setFocus();
}

QString TGridPreviewForm::PageStatusText() const
{
    const int page = FPreview->PageIndex() < 0 ? 1 : FPreview->PageIndex() + 1;
    return QStringLiteral("第 ") + QString::number(page) + QStringLiteral("页/总计")
           + QString::number(FPreview->PageCount()) + QStringLiteral("页");
}

QString TGridPreviewForm::ZoomStatusText() const
{
    return QStringLiteral("缩放：") + QString::number(VtRoundHalfEven(double(FPreview->Magnification()) * 100))
           + QStringLiteral("%");
}

void TGridPreviewForm::PreviewChange()
{
    lblpage->setText(PageStatusText());
    lblzoom->setText(ZoomStatusText());
}

void TGridPreviewForm::ViewModeChange(int AIndex)
{
    switch (AIndex) {
    case 0:
        FPreview->ViewFitToWidth();
        break;
    case 1:
        FPreview->ViewActualSize();
        break;
    case 2:
        FPreview->ViewWholePage();
        break;
    case 3:
        FPreview->ViewTwoPage();
        break;
    case 4:
        FPreview->ViewFourPage();
        break;
    default:
        break;
    }
}

void TGridPreviewForm::PrintClick()
{
    QPrintDialog dialog(Printer(), this);
    if (VtExecModal(dialog) != QDialog::Accepted)
        return;
    FollowPrinterPaper();
    FPreview->PrintAll(Printer());
}

void TGridPreviewForm::FollowPrinterPaper()
{
    // A paper or orientation chosen in the print dialog lays the pages out
    // again on it, so what prints is what the preview shows.
    const QSize before(FPreview->PageWidth(), FPreview->PageHeight());
    FPreview->ReadPrinterConfig(Printer());
    if (QSize(FPreview->PageWidth(), FPreview->PageHeight()) != before && FGrid)
        RenderAdvGrid(FGrid);
}

void TGridPreviewForm::PageSetupClick()
{
    OfferMargins(Printer(), FPreview);
    QPageSetupDialog dialog(Printer(), this);
    if (VtExecModal(dialog) == QDialog::Accepted)
        ApplyPageSetup(Printer());
}

int TGridPreviewForm::MarginToPixels(int AHundredthsMm)
{
    // pixels per millimetre in fixed point (x 10000)
    const int p = VtRoundHalfEven(VtScreenPixelsPerInch() / 25.4 * 10000);
    return int(std::trunc(double(AHundredthsMm) * p / 100 / 10000));
}

void TGridPreviewForm::ApplyPageSetup(const QPrinter *APrinter)
{
    // Printing to a file is always possible: the paper and orientation
    // chosen count also where no printer is installed.
    FPreview->ReadPrinterConfig(APrinter);
    if (APrinter) {
        const QMarginsF mm = APrinter->pageLayout().margins(QPageLayout::Millimeter);
        // A margin confirmed as it was offered keeps its pixels (the round
        // trip through the printer's units may lose a hair of it).
        const double mmPerPixel = 25.4 / VtScreenPixelsPerInch();
        auto px = [mmPerPixel](double v, int AWas) {
            return std::abs(v - AWas * mmPerPixel) < 0.05 ? AWas : MarginToPixels(VtRoundHalfEven(v * 100));
        };
        FPreview->SetMargins(px(mm.left(), FPreview->MarginLeft()),
                             std::max(px(mm.top(), FPreview->MarginTop()), LeastTopMargin()),
                             px(mm.right(), FPreview->MarginRight()),
                             std::max(px(mm.bottom(), FPreview->MarginBottom()), LeastBottomMargin()));
    }
    if (FGrid)
        RenderAdvGrid(FGrid);
}

void TGridPreviewForm::OfferMargins(QPrinter *APrinter, const TNicePreview *APreview)
{
    if (!APrinter)
        return;
    const double mmPerPixel = 25.4 / VtScreenPixelsPerInch();
    const int d = TNicePreview::kDefaultMargin;
    const QMarginsF px = APreview ? QMarginsF(APreview->MarginLeft(), APreview->MarginTop(), APreview->MarginRight(),
                                              APreview->MarginBottom())
                                  : QMarginsF(d, d, d, d);
    APrinter->setPageMargins(px * mmPerPixel, QPageLayout::Millimeter);
}

// The title is drawn halfway down the top margin, 5 below that: the margin
// that keeps its foot 5 above the first row (the column header).
int TGridPreviewForm::LeastTopMargin()
{
    return 2 * (5 + QFontMetrics(PreviewFont(12, false)).height() + 5);
}

int TGridPreviewForm::LeastBottomMargin()
{
    return 5 + QFontMetrics(PreviewFont(9, false)).height() + 5;
}

QVector<int> TGridPreviewForm::FitColumnWidths(const QVector<int> &AGridWidths, const QVector<int> &ANeeds,
                                               int APrintWidth, bool AFit)
{
    const int n = int(AGridWidths.size());
    QVector<int> base(n), need(n);
    long long total = 0, needTotal = 0;
    for (int i = 0; i < n; ++i) {
        need[i] = std::max(0, ANeeds.value(i));
        base[i] = std::max(AGridWidths[i], need[i]);
        total += base[i];
        needTotal += need[i];
    }
    if (!AFit || n == 0 || total <= 0 || APrintWidth <= 0)
        return base;
    QVector<int> widths(n);
    if (total <= APrintWidth) {
        // Room to spare: every column grows in proportion.
        for (int i = 0; i < n; ++i)
            widths[i] = int(std::trunc(double(base[i]) / double(total) * APrintWidth));
        return widths;
    }
    if (needTotal <= APrintWidth) {
        // The room beyond the texts shrinks in proportion; every text whole.
        const long long spare = total - needTotal;
        const long long keep = APrintWidth - needTotal;
        for (int i = 0; i < n; ++i)
            widths[i] = need[i] + int(spare > 0 ? (base[i] - need[i]) * keep / spare : 0);
        return widths;
    }
    // Even the texts do not fit: the widest columns are cut to one common
    // width, the narrow ones keep their texts whole.
    QVector<int> sorted = need;
    std::sort(sorted.begin(), sorted.end());
    long long before = 0; // the sum of the columns narrower than the cap
    int cap = 0;
    for (int i = 0; i < n; ++i) {
        const long long rest = n - i;
        const long long candidate = (APrintWidth - before) / rest;
        if (candidate <= sorted[i]) {
            cap = int(std::max<long long>(candidate, 0));
            break;
        }
        before += sorted[i];
        cap = sorted[i];
    }
    for (int i = 0; i < n; ++i)
        widths[i] = std::min(need[i], cap);
    return widths;
}

QString TGridPreviewForm::ReplaceDateTokens(const QString &AText)
{
    QString text = AText;
    // A text with both tokens gets both replaced.
    if (text.contains(QLatin1String("[DATE]")))
        text.replace(QLatin1String("[DATE]"), DateText(TDateTime::Today().Date()));
    if (text.contains(QLatin1String("[DATETIME]"))) {
        const TDateTime now = TDateTime::Now();
        text.replace(QLatin1String("[DATETIME]"),
                     DateText(now.Date()) + now.Time().toString(QStringLiteral("HH:mm")));
    }
    return text;
}

void TGridPreviewForm::RenderAdvGrid(VtGrid *Grid)
{
    FGrid = Grid;
    TNicePreview *pv = FPreview;
    pv->Clear();
    if (!Grid)
        return;

    const int pageWidth = pv->PageWidth(), pageHeight = pv->PageHeight();
    const int ml = pv->MarginLeft(), mt = pv->MarginTop(), mr = pv->MarginRight(), mb = pv->MarginBottom();
    const int printWidth = pageWidth - ml - mr;
    const int printHeight = pageHeight - mt - mb;

    struct TPrintColumn
    {
        int Col;
        int Width;
    };
    const QFont song = PreviewFont(9, false);
    const QFont songBold = PreviewFont(9, true);
    const QFont hei = PreviewFont(12, false);
    const QFontMetrics songMetrics(song);
    const QFontMetrics songBoldMetrics(songBold);
    const QFontMetrics heiMetrics(hei);

    QVector<TPrintColumn> columns;
    QVector<int> gridWidths, needs;
    for (int c = 0; c < Grid->ColCount(); ++c) {
        const int width = Grid->ColWidths(c);
        if (width < 6)
            continue;
        columns.append(TPrintColumn{c, width});
        gridWidths.append(width);
        // The widest text of the column as printed: the header and bold
        // cells (a total row) measured in bold, as they print.
        // A cell merged over several columns (a group's caption, a total
        // row's one text) prints across them and asks nothing of its first.
        int need = songBoldMetrics.horizontalAdvance(Grid->Cells(c, 0));
        for (int r = 1; r < Grid->RowCount(); ++r)
            if (Grid->RowVisible(r) && Grid->CellSpan(c, r).width() == 1 && !Grid->IsCoveredCell(c, r))
                need = std::max(need, (Grid->CellBold(c, r) ? songBoldMetrics : songMetrics)
                                          .horizontalAdvance(Grid->Cells(c, r)));
        needs.append(need + 2 * kCellPadding + 1);
    }
    const QVector<int> widths = FitColumnWidths(gridWidths, needs, printWidth, pv->FitToPage());
    for (int i = 0; i < columns.size(); ++i)
        columns[i].Width = widths.value(i);

    const int textHeight = songMetrics.height();
    const int rowHeight = textHeight + 8;

    const QString headerLeft = ReplaceDateTokens(pv->HeaderLeft());
    const QString headerRight = ReplaceDateTokens(pv->HeaderRight());
    const QString footerLeft = ReplaceDateTokens(pv->FooterLeft());

    QPainter *p = nullptr;
    int pageNo = 0;
    int y = mt;
    int rowsOnPage = 0;

    auto startPage = [&](bool decorated) {
        if (p)
            pv->EndPage();
        p = pv->BeginPage();
        ++pageNo;
        y = mt;
        rowsOnPage = 0;
        p->setPen(QColor::fromRgb(VtThemeColor::PrintText));
        // A clip from the start: a recorded page played back restores the
        // cells' clips to this one (played onto a painter without a clip, a
        // restore would keep the last cell's clip).
        p->setClipRect(QRect(0, 0, pageWidth, pageHeight));
        if (!decorated)
            return;
        p->setFont(hei);
        const QString title = pv->Title();
        TextOut(p, ml + (printWidth - heiMetrics.horizontalAdvance(title)) / 2, mt / 2 + 5, title);
        p->setFont(song);
        const int headerTop = mt - textHeight - 5;
        if (!headerLeft.isEmpty())
            TextOut(p, ml, headerTop, headerLeft);
        if (!headerRight.isEmpty())
            TextOut(p, pageWidth - mr - songMetrics.horizontalAdvance(headerRight), headerTop, headerRight);
        const int footerTop = pageHeight - mb + 5;
        TextOut(p, pageWidth - mr - songMetrics.horizontalAdvance(QStringLiteral("-10-")), footerTop,
                QStringLiteral("-") + QString::number(pageNo) + QStringLiteral("-"));
        if (!footerLeft.isEmpty())
            TextOut(p, ml, footerTop, footerLeft);
    };

    // The printed cells of a row: where each starts and how wide it is (a
    // merged cell spans the printed columns it covers), and the font,
    // alignment and text it prints with.
    struct TPrintCell
    {
        int Col;
        int Left;
        int Width;
        QFont Font;
        Qt::Alignment Align;
        QString Text;
    };
    auto rowCells = [&](int r) {
        QVector<TPrintCell> cells;
        int x = ml;
        for (int i = 0; i < columns.size(); ++i) {
            const TPrintColumn &col = columns.at(i);
            x += col.Width;
            if (r > 0 && Grid->IsCoveredCell(col.Col, r))
                continue; // printed by the merged cell it lies under
            const int span = r > 0 ? Grid->CellSpan(col.Col, r).width() : 1;
            int width = col.Width;
            for (int k = i + 1; k < columns.size() && columns.at(k).Col < col.Col + span; ++k)
                width += columns.at(k).Width;
            // totals print bold, an entry that no longer counts struck out
            QFont font = r == 0 ? songBold : song;
            if (r > 0 && (Grid->CellBold(col.Col, r) || Grid->CellStrikeOut(col.Col, r))) {
                font.setBold(Grid->CellBold(col.Col, r));
                font.setStrikeOut(Grid->CellStrikeOut(col.Col, r));
            }
            // The cell's own alignment where it has one, else its column's.
            const QTableWidgetItem *item = r > 0 ? Grid->CellItem(col.Col, r) : nullptr;
            const QVariant own = item ? item->data(Qt::TextAlignmentRole) : QVariant();
            const Qt::Alignment given = own.isValid() ? Qt::Alignment(own.toInt()) : Grid->ColumnAlignment(col.Col);
            cells.append(TPrintCell{col.Col, x - col.Width, width, font, given & Qt::AlignHorizontal_Mask,
                                    Grid->Cells(col.Col, r)});
        }
        return cells;
    };
    int tableWidth = 0;
    for (const TPrintColumn &col : columns)
        tableWidth += col.Width;
    // A row is one line high unless a text wider than its cell wraps: then
    // as high as its longest text's lines.
    auto rowHeightOf = [&](const QVector<TPrintCell> &cells) {
        int height = rowHeight;
        for (const TPrintCell &cell : cells) {
            const int room = cell.Width - 2 * kCellPadding;
            if (!TextFits(cell.Font, cell.Text, room)) {
                QTextLayout layout;
                height = std::max(height, CeilInt(WrapText(layout, cell.Font, cell.Text, room, cell.Align)) + 8);
            }
        }
        // never more than a page holds
        return std::min(height, std::max(rowHeight, printHeight - 2 * rowHeight));
    };

    // One row of cells: the text in the grid's alignment and colour, a light
    // rule below (a dark one under the header), no boxes.
    auto drawRow = [&](int r, const QVector<TPrintCell> &cells, int height) {
        for (const TPrintCell &c : cells) {
            const QRect cell(c.Left, y, c.Width, height);
            p->save();
            p->setClipRect(cell);
            p->setFont(c.Font);
            const QColor colour = r > 0 ? Grid->FontColor(c.Col, r) : QColor();
            p->setPen(colour.isValid() ? colour : QColor::fromRgb(VtThemeColor::PrintText));
            const int room = c.Width - 2 * kCellPadding;
            if (TextFits(c.Font, c.Text, room)) {
                p->drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0), int(c.Align | Qt::AlignVCenter), c.Text);
            } else {
                // Wrapped into the cell, the lines centred in the row.
                QTextLayout layout;
                const qreal textHeight = WrapText(layout, c.Font, c.Text, room, c.Align);
                layout.draw(p, QPointF(cell.left() + kCellPadding, cell.top() + (height - textHeight) / 2));
            }
            p->restore();
        }
        p->setPen(QPen(QColor::fromRgb(r == 0 ? VtThemeColor::PrintText : VtThemeColor::PrintRule), 1));
        p->drawLine(ml, y + height - 1, ml + tableWidth - 1, y + height - 1);
        y += height;
        ++rowsOnPage;
    };

    // Header bands as the grid shows them: each caption centred over its
    // columns above their own headers, ruled below.
    QList<int> shownCols;
    for (const TPrintColumn &col : columns)
        shownCols << col.Col;
    const QList<TVtHeaderBandRun> bands = VtHeaderBandRuns(Grid, shownCols);
    const QVector<TPrintCell> headCells = rowCells(0);
    const int headHeight = rowHeightOf(headCells);
    auto drawHead = [&] {
        if (!bands.isEmpty()) {
            p->setFont(songBold);
            int x = ml;
            int run = 0;
            for (int i = 0; i < columns.size(); ++i) {
                while (run < bands.size() && bands.at(run).First + bands.at(run).Count <= i)
                    ++run;
                const TVtHeaderBandRun &band = bands.at(run);
                if (band.Band >= 0 && band.First == i) {
                    int width = 0;
                    for (int k = i; k < i + band.Count; ++k)
                        width += columns.at(k).Width;
                    const QRect cell(x, y, width, rowHeight);
                    p->save();
                    p->setClipRect(cell);
                    p->setPen(QColor::fromRgb(VtThemeColor::PrintText));
                    p->drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0), int(Qt::AlignCenter), band.Caption);
                    p->restore();
                    p->setPen(QPen(QColor::fromRgb(VtThemeColor::PrintRule), 1));
                    p->drawLine(x + 2, y + rowHeight - 1, x + width - 3, y + rowHeight - 1);
                }
                x += columns.at(i).Width;
            }
            y += rowHeight;
        }
        drawRow(0, headCells, headHeight);
    };

    startPage(true);
    drawHead();
    for (int r = 1; r < Grid->RowCount(); ++r) {
        if (!Grid->RowVisible(r))
            continue; // filtered out
        // A new page when the row does not fit in what remains; the header
        // rows head every page.
        const QVector<TPrintCell> cells = rowCells(r);
        const int height = rowHeightOf(cells);
        if (rowsOnPage > 1 && y + height > mt + printHeight) {
            startPage(true);
            drawHead();
        }
        drawRow(r, cells, height);
    }
    if (!pv->EndSummary().isEmpty()) {
        if (mt + printHeight - y < rowHeight)
            startPage(false);
        p->setFont(songBold);
        p->setPen(QColor::fromRgb(VtThemeColor::PrintText));
        TextOut(p, ml + kCellPadding, y + 5, pv->EndSummary());
    }
    pv->EndPage();
}
