// Grouping of VtGrid: header rows over runs of equal values, with sums, the
// grouped column taken out while grouped; and the footer row.
#include "VtGrid.h"
#include "VtGridGroupLook.h"
#include "VtGridRoles.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <QBrush>

#include <algorithm>

namespace {
using namespace vtgridroles;
// The cell value of VtGrid::Objects (kept equal to VtGrid.cpp's role).
constexpr int kObjectRole = Qt::UserRole + 1;
} // namespace

// Group calls this once per data row and sum and adds up the results, so a group's total is the
// sum of already rounded amounts and agrees with the figures shown. ARow counts from 1, and a
// negative SourceCol or WeightCol means none.
Money vtgridroles::GroupSumAmount(const VtGrid &AGrid, const VtGrid::TVtGroupSum &ASum, int ARow)
{
    Money value = AGrid.CellMoney(ASum.SourceCol >= 0 ? ASum.SourceCol : ASum.Col, ARow);
    if (ASum.WeightCol >= 0)
        value = value * AGrid.CellMoney(ASum.WeightCol, ARow);
    // The money type keeps four places; fewer shown round half away from
    // zero, as VtFormatMoney does.
    int64_t step = 1;
    // Two decimals give a step of 100 in the four-place raw value; four or more give 1, which
    // needs no rounding.
    for (int places = std::clamp(ASum.Decimals, 0, 4); places < 4; ++places)
        step *= 10;
    if (step == 1)
        return value;
    const int64_t raw = value.Raw();
    // Division truncates toward zero, so the remainder has the sign of the amount and each sign
    // needs its own test. With a step of 100, raw 12350 gives q 123 and r 50, hence 124 and 12400;
    // raw -12350 gives -12400.
    int64_t q = raw / step;
    const int64_t r = raw % step;
    if (2 * r >= step)
        ++q;
    else if (2 * r <= -step)
        --q;
    return Money::FromRaw(q * step);
}

// Gives each cell of the row the bold face and the header colour that MarkFooter gives the footer.
void VtSetGroupRowLook(VtGrid *AGrid, int ARow)
{
    for (int c = 0; c < AGrid->ColCount(); ++c) {
        AGrid->SetCellBold(c, ARow, true);
        AGrid->SetCellColor(c, ARow, QColor::fromRgb(VtThemeColor::HeaderBackground));
    }
}

// The mark sits on the item of column 0 alone. Rows count from 1 here and from 0 in item(), hence
// the shift. While FGroupColumn is negative the answer is false whatever the items hold.
bool VtGrid::IsGroupRow(int ARow) const
{
    if (FGroupColumn < 0 || ARow < 1 || ARow >= RowCount())
        return false;
    const QTableWidgetItem *it = item(ARow - 1, 0);
    return it && it->data(kGroupRowRole).toBool();
}

// Walks up to the nearest group row, so a group row answers itself. 0 means no group: an ungrouped
// grid, a row out of range, or the footer, which stands below the last group without belonging to
// it.
int VtGrid::GroupRowOf(int ARow) const
{
    if (FGroupColumn < 0 || ARow < 1 || ARow >= RowCount() || IsFooterRow(ARow))
        return 0;
    for (int r = ARow; r >= 1; --r)
        if (IsGroupRow(r))
            return r;
    return 0;
}

// Only the last row can be the footer, and one marked cell is enough, so the row is still
// recognised when a column without the mark has been inserted. Counts from 1; 0 means there is
// none.
int VtGrid::FooterRow() const
{
    const int last = rowCount() - 1;
    if (last < 0)
        return 0;
    for (int c = 0; c < columnCount(); ++c) {
        const QTableWidgetItem *it = item(last, c);
        if (it && it->data(kFooterRole).toBool())
            return last + 1;
    }
    return 0;
}

// Takes the row counted from 0, unlike FooterRow, whose result callers must lower by one.
void VtGrid::MarkFooter(int AViewRow)
{
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem *it = CellItem(c, AViewRow + 1);
        it->setData(kFooterRole, true);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
        it->setBackground(QColor::fromRgb(VtThemeColor::HeaderBackground));
    }
}

// Calling it again returns the existing footer and adds no second one. After the insertion
// rowCount() is the new last row counted from 1.
int VtGrid::AddFooterRow()
{
    if (const int row = FooterRow())
        return row;
    insertRow(rowCount());
    MarkFooter(rowCount() - 1);
    return rowCount();
}

void VtGrid::Group(int ACol, const QList<TVtGroupSum> &ASums, int ACaptionCol, bool AGather)
{
    // Groups gather the whole list, not the part read so far.
    ReadAllRows();
    // An earlier grouping is undone first, so ACol, ACaptionCol and the columns in ASums all count
    // the full set of columns, and the range check below sees that set.
    UnGroup();
    if (ACol < 0 || ACol >= columnCount())
        return;
    SplitAllCells();
    FSearchActive = false;

    // Gathering: a stable sort of the data rows by the grouped text, in the
    // order the column sort uses; each row remembers where it stood.
    std::vector<int> origin;
    if (AGather) {
        // The footer is left out of the sort and so stays last.
        const int rows = rowCount() - (FooterRow() > 0 ? 1 : 0);
        origin.resize(size_t(std::max(rows, 0)));
        QStringList keys;
        for (int r = 0; r < rows; ++r) {
            origin[size_t(r)] = r;
            const QTableWidgetItem *it = item(r, ACol);
            keys << (it ? it->text() : QString());
        }
        // Sorts row numbers, not rows: origin[new place] is the old row. Texts B, A, B give 1, 0,
        // 2. Stability keeps equal texts in their former order.
        std::stable_sort(origin.begin(), origin.end(),
                         [&](int a, int b) { return VtCompareText(keys.at(a), keys.at(b)) < 0; });
        PermuteRows(origin);
    }
    FGroupGathered = AGather;

    // What the column was, to put it back on UnGroup.
    FGroupTitle = horizontalHeaderItem(ACol) ? horizontalHeaderItem(ACol)->text() : QString();
    FGroupName = ColumnName(ACol);
    FGroupHidden = isColumnHidden(ACol);
    FGroupWidth = columnWidth(ACol);
    FGroupHasAlign = FAlignments.contains(ACol);
    FGroupAlign = FAlignments.value(ACol);
    FGroupMoneyDecimals = MoneyColumnDecimals(ACol);

    const bool hasFooter = FooterRow() > 0;
    const int dataRows = rowCount() - (hasFooter ? 1 : 0);
    // Read after the sort, so the indexes match the rows as they now stand. The footer's text is
    // included as the last entry and is put back on its keeper below.
    QStringList values;
    QList<QVariant> objects;
    for (int r = 0; r < rowCount(); ++r) {
        const QTableWidgetItem *it = item(r, ACol);
        values << (it ? it->text() : QString());
        objects << (it ? it->data(kObjectRole) : QVariant());
    }
    // The sums are read before the column goes, in the caller's numbering.
    // A cell left blank counts as nothing: a group whose rows are all blank
    // in a summed column shows a blank there too, not a made-up zero.
    std::vector<Money> amounts(size_t(std::max(dataRows, 0)) * size_t(ASums.size()));
    std::vector<char> filled(amounts.size(), 0);
    for (int r = 0; r < dataRows; ++r) {
        for (int s = 0; s < ASums.size(); ++s) {
            const int source = ASums[s].SourceCol >= 0 ? ASums[s].SourceCol : ASums[s].Col;
            filled[size_t(r) * size_t(ASums.size()) + size_t(s)] = !Cells(source, r + 1).trimmed().isEmpty();
            amounts[size_t(r) * size_t(ASums.size()) + size_t(s)] = GroupSumAmount(*this, ASums[s], r + 1);
        }
    }
    // With column 2 taken out, 3 becomes 2 and 1 stays 1. ACol itself would map to its right
    // neighbour, so sums on it are skipped wherever this is used.
    const auto shifted = [ACol](int c) { return c > ACol ? c - 1 : c; };

    removeColumn(ACol);
    QHash<int, Qt::Alignment> aligns;
    for (auto it = FAlignments.cbegin(); it != FAlignments.cend(); ++it) {
        if (it.key() != ACol)
            aligns[shifted(it.key())] = it.value();
    }
    FAlignments = aligns;
    FGroupColumn = ACol;
    if (columnCount() == 0)
        return;

    // Without a usable caption column the caption goes to the column that moved into the grouped
    // one's place, or to the last column when the grouped one was last.
    const int captionCol = std::min(ACaptionCol >= 0 && ACaptionCol != ACol ? shifted(ACaptionCol) : ACol,
                                    columnCount() - 1);
    // The caption may spread up to the first summed column on its right: caption in 0, sums in 3
    // and 5, gives a span of 3.
    int captionEnd = columnCount();
    for (const TVtGroupSum &sum : ASums) {
        if (sum.Col != ACol && shifted(sum.Col) > captionCol)
            captionEnd = std::min(captionEnd, shifted(sum.Col));
    }
    FGroupCaptionCol = captionCol;
    FGroupCaptionSpan = captionEnd - captionCol;

    // Walk from the bottom so the row numbers above stay valid.
    int row = dataRows - 1;
    // Each pass takes one run of equal neighbours and puts a group row above it. A, A, B becomes
    // group A, A, A, group B, B. Without gathering, equal values that stand apart form separate
    // groups.
    while (row >= 0) {
        int first = row;
        while (first > 0 && values.at(first - 1) == values.at(row))
            --first;
        std::vector<Money> totals(size_t(ASums.size()));
        std::vector<char> anyFilled(size_t(ASums.size()), 0);
        for (int r = first; r <= row; ++r) {
            QTableWidgetItem *it = item(r, 0);
            if (!it) {
                it = new QTableWidgetItem;
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(r, 0, it);
            }
            // Column 0 carries what the removed column held, and the row's former place; UnGroup
            // rebuilds the column from these roles.
            it->setData(kGroupValueRole, values.at(r));
            it->setData(kGroupObjectRole, objects.at(r));
            if (AGather)
                it->setData(kGroupOrderRole, origin[size_t(r)]);
            for (int s = 0; s < ASums.size(); ++s) {
                totals[size_t(s)] += amounts[size_t(r) * size_t(ASums.size()) + size_t(s)];
                anyFilled[size_t(s)] |= filled[size_t(r) * size_t(ASums.size()) + size_t(s)];
            }
        }
        insertRow(first);
        auto *mark = new QTableWidgetItem;
        mark->setData(kGroupRowRole, true);
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(first, 0, mark);
        SetCells(captionCol, first + 1, values.at(row));
        for (int s = 0; s < ASums.size(); ++s) {
            if (ASums[s].Col != ACol && anyFilled[size_t(s)])
                SetMoneyCell(shifted(ASums[s].Col), first + 1, totals[size_t(s)], ASums[s].Decimals);
        }
        VtSetGroupRowLook(this, first + 1);
        row = first - 1;
    }
    // The footer kept its items; its new cells take its look.
    if (hasFooter) {
        // The inserted group rows have pushed the footer down, so its place is taken from
        // rowCount() again.
        MarkFooter(rowCount() - 1);
        QTableWidgetItem *keeper = item(rowCount() - 1, 0);
        keeper->setData(kGroupValueRole, values.constLast());
        keeper->setData(kGroupObjectRole, objects.constLast());
    }
    MergeGroupCaptions();
}

void VtGrid::MergeGroupCaptions()
{
    if (FGroupColumn < 0 || FGroupCaptionSpan < 2)
        return;
    for (int r = 1; r < RowCount(); ++r) {
        if (IsGroupRow(r))
            MergeCells(FGroupCaptionCol, r, FGroupCaptionSpan, 1);
    }
}

// Does nothing on an ungrouped grid, so Group can call it unconditionally. The group rows go
// first, then the column comes back with its stored settings, then its texts, and last the former
// row order.
void VtGrid::UnGroup()
{
    if (FGroupColumn < 0)
        return;
    const int col = std::min(FGroupColumn, columnCount());
    FGroupColumn = -1;
    FGroupCaptionCol = -1;
    FGroupCaptionSpan = 1;
    SplitAllCells();
    FSearchActive = false;
    // From the bottom, so a removal shifts no row still to be visited. The role is read directly
    // because IsGroupRow already answers false with FGroupColumn at -1.
    for (int r = rowCount() - 1; r >= 0; --r) {
        const QTableWidgetItem *it = item(r, 0);
        if (it && it->data(kGroupRowRole).toBool())
            removeRow(r);
    }
    QHash<int, Qt::Alignment> shifted;
    // The reverse of the shift in Group: with column 2 coming back, 2 becomes 3 and 1 stays.
    for (auto it = FAlignments.cbegin(); it != FAlignments.cend(); ++it)
        shifted[it.key() >= col ? it.key() + 1 : it.key()] = it.value();
    FAlignments = shifted;
    // Taken once the group rows are gone, so the number still holds when the footer's cell in the
    // restored column is marked below.
    const int footer = FooterRow();
    insertColumn(col);
    EnsureHeaderItem(col);
    horizontalHeaderItem(col)->setText(FGroupTitle);
    SetColumnName(col, FGroupName);
    SetMoneyColumn(col, FGroupMoneyDecimals);
    if (FGroupHasAlign)
        SetColumnAlignment(col, FGroupAlign);
    // The column's own width back: no width the user chose.
    FSettingWidths = true;
    setColumnWidth(col, FGroupWidth);
    setColumnHidden(col, FGroupHidden);
    FSettingWidths = false;
    for (int r = 0; r < rowCount(); ++r) {
        // Column 0 moved right by one if the grouped column was column 0.
        QTableWidgetItem *keeper = item(r, col == 0 ? 1 : 0);
        const QString value = keeper ? keeper->data(kGroupValueRole).toString() : QString();
        const QVariant object = keeper ? keeper->data(kGroupObjectRole) : QVariant();
        SetCells(col, r + 1, value);
        if (object.isValid())
            SetObjects(col, r + 1, object);
    }
    if (footer > 0)
        MarkFooter(footer - 1);
    if (FGroupGathered) {
        FGroupGathered = false;
        const int rows = rowCount() - (footer > 0 ? 1 : 0);
        std::vector<int> order(size_t(std::max(rows, 0)));
        for (int r = 0; r < rows; ++r) {
            const QTableWidgetItem *keeper = item(r, col == 0 ? 1 : 0);
            const int was = keeper ? keeper->data(kGroupOrderRole).toInt() : r;
            // Turns the remembered places into the form PermuteRows takes, old row by new place.
            // Rows gathered as 1, 0, 2 give order 1, 0, 2, which puts the first row back in second
            // place.
            order[size_t(std::clamp(was, 0, rows - 1))] = r;
        }
        PermuteRows(order);
    }
}
