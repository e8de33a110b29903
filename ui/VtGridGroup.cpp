// Grouping of VtGrid: header rows over runs of equal values, the grouped
// column taken out while grouped.
#include "VtGrid.h"

namespace {
// Marks a group header row (on its column-0 item) and keeps each data row's
// grouped value (on its column-0 item) for the ungrouping.
constexpr int kGroupRowRole = Qt::UserRole + 20;
constexpr int kGroupValueRole = Qt::UserRole + 21;
} // namespace

bool VtGrid::IsGroupRow(int ARow) const
{
    if (FGroupColumn < 0 || ARow < 1 || ARow >= RowCount())
        return false;
    const QTableWidgetItem *it = item(ARow - 1, 0);
    return it && it->data(kGroupRowRole).toBool();
}

void VtGrid::Group(int ACol)
{
    UnGroup();
    if (ACol < 0 || ACol >= columnCount())
        return;
    SplitAllCells();
    FSearchActive = false;

    // What the column was, to put it back on UnGroup.
    FGroupTitle = horizontalHeaderItem(ACol) ? horizontalHeaderItem(ACol)->text() : QString();
    FGroupName = ColumnName(ACol);
    FGroupHidden = isColumnHidden(ACol);
    FGroupWidth = columnWidth(ACol);
    FGroupHasAlign = FAlignments.contains(ACol);
    FGroupAlign = FAlignments.value(ACol);

    QStringList values;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *it = item(r, ACol);
        values << (it ? it->text() : QString());
    }
    removeColumn(ACol);
    QHash<int, Qt::Alignment> shifted;
    for (auto it = FAlignments.cbegin(); it != FAlignments.cend(); ++it) {
        if (it.key() != ACol)
            shifted[it.key() > ACol ? it.key() - 1 : it.key()] = it.value();
    }
    FAlignments = shifted;
    FGroupColumn = ACol;
    if (columnCount() == 0)
        return;

    // Walk from the bottom so the row numbers above stay valid.
    int row = rowCount() - 1;
    while (row >= 0) {
        int first = row;
        while (first > 0 && values.at(first - 1) == values.at(row))
            --first;
        for (int r = first; r <= row; ++r) {
            QTableWidgetItem *it = item(r, 0);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, 0, it);
            }
            it->setData(kGroupValueRole, values.at(r));
        }
        insertRow(first);
        auto *mark = new QTableWidgetItem;
        mark->setData(kGroupRowRole, true);
        mark->setFlags(mark->flags() & ~Qt::ItemIsEditable);
        setItem(first, 0, mark);
        const int captionCol = std::min(ACol, columnCount() - 1);
        SetCells(captionCol, first + 1, values.at(row));
        SetCellBold(captionCol, first + 1, true);
        row = first - 1;
    }
    // The captions run across the row.
    const int captionCol = std::min(ACol, columnCount() - 1);
    for (int r = 1; r < RowCount(); ++r) {
        if (IsGroupRow(r))
            MergeCells(captionCol, r, columnCount() - captionCol, 1);
    }
}

void VtGrid::UnGroup()
{
    if (FGroupColumn < 0)
        return;
    const int col = std::min(FGroupColumn, columnCount());
    FGroupColumn = -1;
    SplitAllCells();
    FSearchActive = false;
    for (int r = rowCount() - 1; r >= 0; --r) {
        const QTableWidgetItem *it = item(r, 0);
        if (it && it->data(kGroupRowRole).toBool())
            removeRow(r);
    }
    QHash<int, Qt::Alignment> shifted;
    for (auto it = FAlignments.cbegin(); it != FAlignments.cend(); ++it)
        shifted[it.key() >= col ? it.key() + 1 : it.key()] = it.value();
    FAlignments = shifted;
    insertColumn(col);
    EnsureHeaderItem(col);
    horizontalHeaderItem(col)->setText(FGroupTitle);
    SetColumnName(col, FGroupName);
    if (FGroupHasAlign)
        SetColumnAlignment(col, FGroupAlign);
    setColumnWidth(col, FGroupWidth);
    setColumnHidden(col, FGroupHidden);
    for (int r = 0; r < rowCount(); ++r) {
        // Column 0 moved right by one if the grouped column was column 0.
        QTableWidgetItem *keeper = item(r, col == 0 ? 1 : 0);
        const QString value = keeper ? keeper->data(kGroupValueRole).toString() : QString();
        SetCells(col, r + 1, value);
    }
}
