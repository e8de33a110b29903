// Whether a text is drawn whole where a screen shows it: no "…", nothing
// clipped. The text's size in the font it is drawn in is compared with the
// room the widget gives it: a label's contents rectangle (a right-aligned
// amount that does not fit loses its first digits, its sign with them; a
// row lower than its line loses the bottoms of its characters), a
// grid cell's text rectangle as the style lays it out (the grid's delegate
// ends a longer text with "…"), in the frozen columns' view for a frozen
// column, whose edge cuts what runs past it.
#pragma once

#include "VtGrid.h"
#include "VtGridFrozen.h"
#include "VtGridMoneyShown.h"
#include "VtMoney.h"
#include "VtGridProgress.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocument>
#include <QtMath>

namespace vttest {

// The width of the room a label gives its text.
inline int LabelRoom(const QLabel *ALabel)
{
    return ALabel->contentsRect().width() - 2 * ALabel->margin() - std::max(ALabel->indent(), 0);
}

// The height of that room.
inline int LabelRoomHeight(const QLabel *ALabel)
{
    return ALabel->contentsRect().height() - 2 * ALabel->margin();
}

// What a label's text needs: its width (0 for a text that wraps, which
// takes the width it is given) and its height at the room's width, its
// lines as they wrap or as the text breaks them.
inline QSize LabelTextNeed(const QLabel *ALabel)
{
    const QString text = ALabel->text();
    const bool rich = ALabel->textFormat() == Qt::RichText
                      || (ALabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(ALabel->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (ALabel->wordWrap())
            document.setTextWidth(LabelRoom(ALabel));
        return QSize(ALabel->wordWrap() ? 0 : qCeil(document.idealWidth()), qCeil(document.size().height()));
    }
    const QFontMetrics metrics = ALabel->fontMetrics();
    if (ALabel->wordWrap())
        return QSize(0, metrics.boundingRect(QRect(0, 0, std::max(LabelRoom(ALabel), 1), 1 << 20),
                                             Qt::TextWordWrap | Qt::TextExpandTabs, text)
                            .height());
    const QRect lines = metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, text);
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSize(width, lines.height());
}

// Empty when the label's text is drawn whole, else what was cut: a text
// wider than its room, or lines lower than it (rows squeezed together lose
// the bottoms of their characters).
inline QString LabelCut(const QLabel *ALabel)
{
    const QSize need = LabelTextNeed(ALabel);
    if (need.width() <= LabelRoom(ALabel) && need.height() <= LabelRoomHeight(ALabel))
        return QString();
    return QStringLiteral("%1 \"%2\": %3x%4 px in %5x%6")
        .arg(ALabel->objectName(), ALabel->text())
        .arg(need.width())
        .arg(need.height())
        .arg(LabelRoom(ALabel))
        .arg(LabelRoomHeight(ALabel));
}

// A cell's text (data rows from 1), its width in the cell's font and the
// room the cell gives it; empty for an empty or hidden cell.
struct TCellText
{
    QString Text;
    int Width = 0;
    int Room = 0;
};

// The same for AText as that cell would draw it (an amount the cell does
// not hold, in the cell's font and room).
inline TCellText CellTextAs(const VtGrid *AGrid, int ACol, int ARow, const QString &AText)
{
    const QModelIndex index = AGrid->model()->index(ARow - 1, ACol);
    const QString text = AText;
    if (text.isEmpty() || AGrid->isColumnHidden(ACol) || AGrid->isRowHidden(ARow - 1))
        return {};
    const QAbstractItemView *view = AGrid;
    QRect rect = AGrid->visualRect(index);
    if (ACol < VtFrozenColumnCount(AGrid)) {
        if (const auto *frozen = AGrid->findChild<QTableView *>(QStringLiteral("vtFrozenColumns"))) {
            view = frozen;
            // Cut at the view's right edge (rows scroll, the edge stays).
            rect = frozen->visualRect(index);
            rect.setRight(std::min(rect.right(), frozen->viewport()->rect().right()));
        }
    }
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = rect;
    const QVariant font = index.data(Qt::FontRole);
    option.font = font.isValid() ? font.value<QFont>().resolve(AGrid->font()) : AGrid->font();
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    // The whole room the cell gives its text (else the style answers the
    // text's own size where it fits).
    option.showDecorationSelected = true;
    const QRect textRect = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // The style's own margin inside the text rectangle, on either side.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return {text, QFontMetrics(option.font).horizontalAdvance(text), textRect.width() - 2 * margin};
}

inline TCellText CellText(const VtGrid *AGrid, int ACol, int ARow)
{
    return CellTextAs(AGrid, ACol, ARow, AGrid->model()->index(ARow - 1, ACol).data(Qt::DisplayRole).toString());
}

// The tooltip a pause of the mouse over the cell (data rows from 1) shows,
// or none; the caller hides it (QToolTip::hideText).
inline QLabel *ShowCellTip(const VtGrid *AGrid, int ACol, int ARow)
{
    const QRect cell = AGrid->visualRect(AGrid->model()->index(ARow - 1, ACol));
    QHelpEvent help(QEvent::ToolTip, cell.center(), AGrid->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(AGrid->viewport(), &help);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            return qobject_cast<QLabel *>(w);
    return nullptr;
}

// Empty when the cell's text (data rows from 1) is drawn whole, else what
// was cut.
inline QString CellCut(const VtGrid *AGrid, int ACol, int ARow)
{
    const TCellText cell = CellText(AGrid, ACol, ARow);
    if (cell.Width <= cell.Room)
        return QString();
    return QStringLiteral("%1 (column %2, row %3): %4 px in %5")
        .arg(cell.Text)
        .arg(ACol)
        .arg(ARow)
        .arg(cell.Width)
        .arg(cell.Room);
}

// The widest amount under a million a money column of APlaces shows.
inline QString LargestAmountUnderAMillion(int APlaces)
{
    int64_t fraction = 0;
    for (int p = 0, unit = int(Money::Scale / 10); p < APlaces && unit > 0; ++p, unit /= 10)
        fraction += 9 * unit;
    return VtFormatMoney(Money::FromRaw(-(999999 * Money::Scale + fraction)), APlaces);
}

// The width a shown column could give up and still show its header and
// every text of it whole; a money column (which keeps room for any amount
// under a million beside a long note) also that amount, measured as the
// grid measures a cell (its style's size for the text, as the header's
// size hint measures the header).
inline int ColumnSpare(const VtGrid *AGrid, int ACol)
{
    int spare = AGrid->ColWidths(ACol) - AGrid->horizontalHeader()->sectionSizeHint(ACol);
    for (int r = 1; r < AGrid->RowCount(); ++r) {
        const TCellText cell = CellText(AGrid, ACol, r);
        if (!cell.Text.isEmpty())
            spare = std::min(spare, cell.Room - cell.Width);
    }
    int places = AGrid->MoneyColumnDecimals(ACol);
    if (places < 0)
        places = VtShownMoneyDecimals(AGrid, ACol);
    if (places >= 0) {
        QStyleOptionViewItem amount;
        amount.initFrom(AGrid);
        amount.widget = AGrid;
        amount.font = AGrid->font();
        amount.features |= QStyleOptionViewItem::HasDisplay;
        amount.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        amount.text = LargestAmountUnderAMillion(places);
        const QSize need = AGrid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &amount, QSize(), AGrid);
        spare = std::min(spare, AGrid->ColWidths(ACol) - need.width());
    }
    return spare;
}

// Whether a cell holds a figure (an amount, a date, a count, a share): no
// word in it.
inline bool CellIsFigure(const VtGrid *AGrid, int ACol, int ARow)
{
    const QString text = AGrid->Cells(ACol, ARow);
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Every cut cell of the grid, or of its figures only; a progress cell is cut
// when its column is narrower than a progress cell's least width.
inline QStringList CutCells(const VtGrid *AGrid, bool AFiguresOnly = false)
{
    QStringList cut;
    for (int r = 1; r < AGrid->RowCount(); ++r) {
        for (int c = 0; c < AGrid->ColCount(); ++c) {
            if (AFiguresOnly && !CellIsFigure(AGrid, c, r))
                continue;
            if (VtIsProgressCell(AGrid, c, r)) {
                if (AGrid->ColWidths(c) < VtProgressLeastWidth(AGrid, c))
                    cut << AGrid->Cells(c, r);
            } else if (const QString what = CellCut(AGrid, c, r); !what.isEmpty()) {
                cut << what;
            }
        }
    }
    return cut;
}

// The widths of the grid's columns, 0 for a hidden one.
inline QList<int> ColumnWidths(const VtGrid *AGrid)
{
    QList<int> widths;
    for (int c = 0; c < AGrid->ColCount(); ++c)
        widths << AGrid->ColWidths(c);
    return widths;
}

} // namespace vttest
