#include "VtGridFrozen.h"

#include "VtGrid.h"
#include "VtTheme.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

class FrozenView : public QTableView
{
public:
    FrozenView(VtGrid *AGrid) : QTableView(AGrid), FGrid(AGrid)
    {
        setObjectName(QStringLiteral("vtFrozenColumns"));
        setModel(AGrid->model());
        setSelectionModel(AGrid->selectionModel());
        setItemDelegate(AGrid->itemDelegate());
        VtThemeItemView(this);
        setAlternatingRowColors(AGrid->alternatingRowColors());
        setShowGrid(false);
        setFrameShape(QFrame::NoFrame);
        setSelectionBehavior(AGrid->selectionBehavior());
        setSelectionMode(AGrid->selectionMode());
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFocusPolicy(Qt::NoFocus);
        setWordWrap(false);
        verticalHeader()->setVisible(false);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The grid's narrowest columns (a marker column) as narrow here: the
        // style's least section width would push the next column right and
        // cut its text at the view's edge.
        horizontalHeader()->setMinimumSectionSize(AGrid->horizontalHeader()->minimumSectionSize());
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setMinimumHeight(AGrid->horizontalHeader()->minimumHeight());
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(AGrid->verticalScrollMode());
        AGrid->viewport()->stackUnder(this);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, AGrid->verticalScrollBar(), &QScrollBar::setValue);
        connect(AGrid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(AGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Sync(); });
        connect(AGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place(); });
        connect(AGrid->verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int size) { setRowHeight(row, size); });
        connect(AGrid->model(), &QAbstractItemModel::columnsInserted, this, [this] { Sync(); });
        connect(AGrid->model(), &QAbstractItemModel::columnsRemoved, this, [this] { Sync(); });
        connect(AGrid->model(), &QAbstractItemModel::rowsInserted, this, [this] { Sync(); });
        connect(this, &QTableView::doubleClicked, AGrid,
                [AGrid](const QModelIndex &index) { emit AGrid->DblClickCell(index.row() + 1, index.column()); });
        connect(AGrid, &VtGrid::Resized, this, [this] { Sync(); });
        // Runs after the grid's own scroll to the new current cell.
        connect(AGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) { KeepBeside(current); });
    }

    int Count = 0;

    void Sync()
    {
        const int cols = FGrid->columnCount();
        for (int c = 0; c < cols; ++c) {
            const bool frozen = c < Count;
            setColumnHidden(c, !frozen || FGrid->isColumnHidden(c));
            if (frozen)
                setColumnWidth(c, FGrid->columnWidth(c));
        }
        for (int r = 0; r < FGrid->rowCount(); ++r)
            setRowHeight(r, FGrid->rowHeight(r));
        Place();
    }

    // The view's place over the grid, as wide as the frozen columns and
    // whatever column scrolled partly under them: its sliver beside the
    // frozen columns would show the ends of figures cut off, so the last
    // frozen column reaches over it until the column has scrolled away.
    void Place()
    {
        int width = 0;
        int last = -1;
        for (int c = 0; c < Count && c < FGrid->columnCount(); ++c)
            if (!FGrid->isColumnHidden(c) && FGrid->columnWidth(c) > 0) {
                width += FGrid->columnWidth(c);
                last = c;
            }
        int covered = width;
        for (int c = Count; c < FGrid->columnCount() && last >= 0; ++c) {
            if (FGrid->isColumnHidden(c) || FGrid->columnWidth(c) <= 0)
                continue;
            const int left = FGrid->columnViewportPosition(c);
            if (left >= width)
                break;
            covered = std::max(covered, left + FGrid->columnWidth(c));
        }
        if (last >= 0)
            setColumnWidth(last, FGrid->columnWidth(last) + covered - width);
        const int frame = FGrid->frameWidth();
        setGeometry(FGrid->verticalHeader()->width() + frame, frame, covered,
                    FGrid->viewport()->height() + FGrid->horizontalHeader()->height());
        setVisible(Count > 0 && width > 0);
    }

private:
    // The grid scrolls a cell to its viewport's left edge, which the frozen
    // columns cover: the keyboard's current cell is scrolled on to the
    // right of them.
    void KeepBeside(const QModelIndex &AIndex)
    {
        if (isHidden() || !AIndex.isValid() || AIndex.column() < Count || FGrid->isColumnHidden(AIndex.column()))
            return;
        QScrollBar *bar = FGrid->horizontalScrollBar();
        const bool byItem = FGrid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem;
        for (;;) {
            const int covered = width() - FGrid->columnViewportPosition(AIndex.column());
            if (covered <= 0 || bar->value() <= bar->minimum())
                return;
            const int before = bar->value();
            bar->setValue(before - (byItem ? 1 : covered));
            if (bar->value() == before)
                return;
        }
    }

    VtGrid *FGrid;
};

FrozenView *FindView(const VtGrid *AGrid)
{
    return AGrid->findChild<FrozenView *>(QStringLiteral("vtFrozenColumns"), Qt::FindDirectChildrenOnly);
}

} // namespace

void VtFreezeLeadingColumns(VtGrid *AGrid, int ACount)
{
    FrozenView *view = FindView(AGrid);
    if (!view) {
        if (ACount <= 0)
            return;
        view = new FrozenView(AGrid);
    }
    view->Count = ACount;
    view->Sync();
}

int VtFrozenColumnCount(const VtGrid *AGrid)
{
    const FrozenView *view = FindView(AGrid);
    return view && !view->isHidden() ? view->Count : 0;
}
