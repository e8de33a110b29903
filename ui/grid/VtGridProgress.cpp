/*
 * Keeps a bar's position and colour as item data beside the cell's own text, and draws the cells
 * that carry them through a column delegate. Setting a cell puts the delegate on its column if it
 * is not there yet; a valid position is what then marks a progress cell, for the queries as for
 * sizing and painting. Clearing a cell therefore only has to empty its data: the delegate stays on
 * the column and hands plain cells to its base.
 */
#include "VtGridProgress.h"

#include "VtGrid.h"
#include "VtProgressLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// Grouping roles (Qt::UserRole + 20 to + 25) sit on the same grid's items, so these numbers must
// stay clear of them.
constexpr int kProgressRole = Qt::UserRole + 40;
constexpr int kProgressColorRole = Qt::UserRole + 41;

const QTableWidgetItem *ItemOf(const VtGrid *AGrid, int ACol, int ARow)
{
    return AGrid ? AGrid->CellItem(ACol, ARow) : nullptr;
}

// The text is centred on a track half a padding in from each edge; a
// padding more on either side keeps some bar in sight around it.
int LeastWidth(const QFont &AFont)
{
    return QFontMetrics(AFont).horizontalAdvance(QStringLiteral("100.0%")) + 4 * VtThemeMetric::CellPadding;
}

} // namespace

void VtSetProgressCell(VtGrid *AGrid, int ACol, int ARow, int APosition, QRgb AColor, const QString &AText)
{
    QTableWidgetItem *item = AGrid ? AGrid->CellItem(ACol, ARow) : nullptr;
    if (!item)
        return;
    // The delegate goes on before the width is checked, because the least width of a column
    // without it is 0 and nothing would be widened.
    if (!dynamic_cast<TVtProgressDelegate *>(AGrid->itemDelegateForColumn(ACol))) {
        AGrid->setItemDelegateForColumn(ACol, new TVtProgressDelegate(AGrid));
        VtKeepProgressWidth(AGrid, ACol);
    }
    item->setText(AText);
    item->setTextAlignment(Qt::AlignCenter);
    item->setData(kProgressRole, APosition);
    item->setData(kProgressColorRole, QVariant::fromValue(uint(AColor)));
}

void VtClearProgressCell(VtGrid *AGrid, int ACol, int ARow)
{
    QTableWidgetItem *item = AGrid ? AGrid->CellItem(ACol, ARow) : nullptr;
    if (!item)
        return;
    item->setText(QString());
    item->setData(kProgressRole, QVariant());
    item->setData(kProgressColorRole, QVariant());
}

bool VtIsProgressCell(const VtGrid *AGrid, int ACol, int ARow)
{
    const QTableWidgetItem *item = ItemOf(AGrid, ACol, ARow);
    return item && item->data(kProgressRole).isValid();
}

int VtProgressPosition(const VtGrid *AGrid, int ACol, int ARow)
{
    const QTableWidgetItem *item = ItemOf(AGrid, ACol, ARow);
    // A stored position of -1 reads the same as a plain cell; VtIsProgressCell tells the two
    // apart.
    return item && item->data(kProgressRole).isValid() ? item->data(kProgressRole).toInt() : -1;
}

QRgb VtProgressColor(const VtGrid *AGrid, int ACol, int ARow)
{
    const QTableWidgetItem *item = ItemOf(AGrid, ACol, ARow);
    return item ? QRgb(item->data(kProgressColorRole).toUInt()) : 0;
}

int VtProgressLeastWidth(const VtGrid *AGrid, int ACol)
{
    // The delegate decides, not the cells: a column whose progress cells were all cleared still
    // has a least width.
    if (!AGrid || !dynamic_cast<TVtProgressDelegate *>(AGrid->itemDelegateForColumn(ACol)))
        return 0;
    return LeastWidth(AGrid->font());
}

void VtKeepProgressWidth(VtGrid *AGrid, int ACol)
{
    const int least = VtProgressLeastWidth(AGrid, ACol);
    // A width of 0 is a hidden column and stays so. With a least width of 60, a column of 40 grows
    // to 60 and one of 90 is left alone.
    if (AGrid->ColWidths(ACol) > 0 && AGrid->ColWidths(ACol) < least)
        AGrid->SetColWidths(ACol, least);
}

TVtProgressDelegate::TVtProgressDelegate(QAbstractItemView *view) : TVtItemDelegate(view)
{
}

QSize TVtProgressDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = TVtItemDelegate::sizeHint(option, index);
    if (index.data(kProgressRole).isValid())
        size.setWidth(std::max(size.width(), LeastWidth(option.font)));
    return size;
}

void TVtProgressDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant position = index.data(kProgressRole);
    if (!position.isValid()) {
        TVtItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background and selection, without the text.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Taken before the clearing, since the text is painted later, over the bar.
    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int padding = VtThemeMetric::CellPadding;
    painter->save();
    painter->setFont(opt.font);
    // With a padding of 8, a cell of 100 by 24 gives a track of 92 by 18.
    VtPaintProgress(painter, opt.rect.adjusted(padding / 2, 3, -padding / 2, -3), position.toInt(),
                    QColor::fromRgb(index.data(kProgressColorRole).toUInt()), text, opt.palette.color(QPalette::Text));
    painter->restore();
}
