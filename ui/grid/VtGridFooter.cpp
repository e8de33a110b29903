// The floating footer of VtGrid: a copy of the footer row drawn over the
// bottom of the rows while the row itself is out of view.
#include "VtGrid.h"
#include "VtTheme.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

// A child of the grid (not of its viewport, so scrolling the rows never
// moves it) lying over the bottom of the viewport. It paints the footer's
// own cells through the grid's delegate, so the copy is the row.
class VtGridFloatingFooter : public QWidget
{
public:
    explicit VtGridFloatingFooter(VtGrid *grid) : QWidget(grid), FGrid(grid)
    {
        setObjectName(QStringLiteral("vtFloatingFooter"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        FGrid->PaintFloatingFooter(p, height());
    }
    // A click on the totals selects nothing (the rows under it are hidden);
    // the wheel still scrolls the rows.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }

private:
    VtGrid *FGrid;
};

void VtGrid::SetFloatingFooter(bool AValue)
{
    if (FFloatingFooter == AValue)
        return;
    FFloatingFooter = AValue;
    if (!FFooterView) {
        FFooterView = new VtGridFloatingFooter(this);
        // Everything that moves rows or columns under the copy, or changes
        // what it shows, asks for one placement on the next turn.
        // The copy is the connections' context: the grid's destructor
        // deletes it first, so a model or scroll bar that still signals
        // while the grid is torn down never reaches a half-destroyed grid.
        const auto sync = [this] { ScheduleFooterSync(); };
        QWidget *ctx = FFooterView;
        VtOnModelContentChange(model(), ctx, sync);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, ctx, sync);
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, ctx, sync);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, ctx, sync);
        connect(horizontalHeader(), &QHeaderView::sectionResized, ctx, sync);
        connect(verticalHeader(), &QHeaderView::sectionResized, ctx, sync);
    }
    SyncFloatingFooter();
}

bool VtGrid::FooterFloats() const
{
    if (!FFloatingFooter)
        return false;
    const int footer = FooterRow();
    if (footer <= 0 || isRowHidden(footer - 1))
        return false;
    const int height = rowHeight(footer - 1);
    const int room = viewport()->height();
    // A view too low for a row above the copy shows the rows as they are.
    if (height <= 0 || room < 2 * height)
        return false;
    return rowViewportPosition(footer - 1) + height > room;
}

void VtGrid::ScheduleFooterSync()
{
    if (!FFloatingFooter || FFooterSyncPending)
        return;
    FFooterSyncPending = true;
    QMetaObject::invokeMethod(FFooterView ? static_cast<QObject *>(FFooterView) : this,
                              [this] { SyncFloatingFooter(); }, Qt::QueuedConnection);
}

void VtGrid::SyncFloatingFooter()
{
    FFooterSyncPending = false;
    if (!FFooterView)
        return;
    if (!FooterFloats()) {
        FFooterView->hide();
        return;
    }
    const QRect area = viewport()->geometry();
    const int height = rowHeight(FooterRow() - 1);
    FFooterView->setGeometry(area.x(), area.bottom() + 1 - height, area.width(), height);
    FFooterView->raise();
    FFooterView->show();
    FFooterView->update();
}

void VtGrid::PaintFloatingFooter(QPainter &APainter, int AHeight) const
{
    const int width = viewport()->width();
    APainter.fillRect(QRect(0, 0, width, AHeight), palette().brush(QPalette::Base));
    const int footer = FooterRow();
    if (footer <= 0 || !FooterFloats())
        return;
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const int x = columnViewportPosition(c);
        const int w = columnWidth(c);
        if (x + w <= 0 || x >= width)
            continue;
        const QModelIndex index = model()->index(footer - 1, c);
        QStyleOptionViewItem option = base;
        option.rect = QRect(x, 0, w, AHeight);
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        // As the table paints a cell: the row's band, then the cell.
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &APainter, this);
        itemDelegateForIndex(index)->paint(&APainter, option, index);
    }
    // A rule over the copy parts it from the rows it lies on.
    APainter.setPen(QColor::fromRgb(VtThemeColor::HeaderRule));
    APainter.drawLine(0, 0, width - 1, 0);
}

void VtGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableWidget::scrollTo(index, hint);
    if (!FFloatingFooter || !index.isValid() || IsFooterRow(index.row() + 1))
        return;
    // The current row must not end up under the floating copy: scroll on
    // until it stands above it, or until the footer's own row is in view.
    QScrollBar *bar = verticalScrollBar();
    const int footerHeight = rowHeight(FooterRow() - 1);
    while (FooterFloats() && bar->value() < bar->maximum()) {
        const QRect cell = visualRect(index);
        const int over = cell.bottom() + 1 - (viewport()->height() - footerHeight);
        if (over <= 0)
            break;
        bar->setValue(bar->value() + (verticalScrollMode() == ScrollPerItem ? 1 : over));
    }
}

void VtGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    ScheduleFooterSync();
}
