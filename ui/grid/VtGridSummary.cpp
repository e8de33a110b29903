/*
 * Walks a grouped grid from the bottom up, sums the data rows under each group's opening row and
 * inserts a bold, coloured row with the sums below them. Two marks on the new row's column-0 item
 * make it a group row and a closing one, and the two queries tell the kinds of group row apart by
 * the second mark.
 */
#include "VtGridSummary.h"

#include "VtGridRoles.h"
#include "VtTheme.h"

#include <vector>

using namespace vtgridroles;

bool VtIsGroupSummaryRow(const VtGrid *AGrid, int ARow)
{
    if (!AGrid->IsGroupRow(ARow))
        return false;
    const QTableWidgetItem *it = AGrid->CellItem(0, ARow);
    return it && it->data(kGroupSummaryRole).toBool();
}

bool VtIsGroupHeadRow(const VtGrid *AGrid, int ARow)
{
    return AGrid->IsGroupRow(ARow) && !VtIsGroupSummaryRow(AGrid, ARow);
}

void VtAddGroupSummaryRows(VtGrid *AGrid, const QList<VtGrid::TVtGroupSum> &ASums, int ACaptionCol,
                           const QString &ACaption)
{
    if (AGrid->GroupColumn() < 0)
        return;
    // One summary row found is enough to stop, so a second call adds no second set.
    for (int r = 1; r < AGrid->RowCount(); ++r)
        if (VtIsGroupSummaryRow(AGrid, r))
            return;
    // From the bottom, so the rows above keep their numbers.
    int end = AGrid->FooterRow() > 0 ? AGrid->FooterRow() : AGrid->RowCount(); // one past the group
    // With opening rows at 1 and 4 and the footer at 7, rows 5 and 6 are summed into a new row 7,
    // then rows 2 and 3 into a new row 4.
    for (int r = end - 1; r >= 1; --r) {
        if (!AGrid->IsGroupRow(r))
            continue;
        std::vector<Money> totals(size_t(ASums.size()));
        // Tells a sum of zero, which is shown, from a column with only blank cells.
        std::vector<char> filled(size_t(ASums.size()), 0);
        for (int d = r + 1; d < end; ++d) {
            for (int s = 0; s < ASums.size(); ++s) {
                const VtGrid::TVtGroupSum &sum = ASums.at(s);
                const int source = sum.SourceCol >= 0 ? sum.SourceCol : sum.Col;
                if (AGrid->Cells(source, d).trimmed().isEmpty())
                    continue;
                filled[size_t(s)] = 1;
                totals[size_t(s)] += GroupSumAmount(*AGrid, sum, d);
            }
        }
        AGrid->InsertRows(end, 1);
        QTableWidgetItem *mark = AGrid->CellItem(0, end);
        mark->setData(kGroupRowRole, true);
        mark->setData(kGroupSummaryRole, true);
        if (ACaptionCol >= 0)
            AGrid->SetCells(ACaptionCol, end, ACaption);
        for (int s = 0; s < ASums.size(); ++s)
            if (filled[size_t(s)])
                AGrid->SetMoneyCell(ASums.at(s).Col, end, totals[size_t(s)], ASums.at(s).Decimals);
        for (int c = 0; c < AGrid->ColCount(); ++c) {
            AGrid->SetCellBold(c, end, true);
            AGrid->SetCellColor(c, end, QColor::fromRgb(VtThemeColor::HeaderBackground));
        }
        // This opening row is one past the last data row of the group above.
        end = r;
    }
}
