#include "VtPagedList.h"

#include "VtGlobal.h"
#include "VtGrid.h"

TVtPagedList::TVtPagedList(VtGrid *AGrid, TOpensAt AOpensAt, TFillRow AFillRow)
    : QObject(AGrid), FGrid(AGrid), FPager(new TVtGridPager(AGrid, AOpensAt, std::move(AFillRow))),
      FTotals(new TVtGridTotals(FPager))
{
    FPager->RowsAbove = [this](int ARows) {
        if (RowsAbove)
            RowsAbove(ARows);
    };
}

void TVtPagedList::Load(const QString &ASql, const QVariantList &AParams, const QString &AUniqueKey)
{
    // The footer of the list before is never shown over this one. (A chart
    // is started again by its page, which may load it apart from the rows.)
    FTotals->Cancel();
    FPager->Load(ASql, AParams, AUniqueKey);
}

int TVtPagedList::RowsHeld() const
{
    return FPager->RowsHeld();
}

void TVtPagedList::StartTotals(const QString &ASql, const QVariantList &AParams, TShow AShow,
                               std::function<void()> AWaiting)
{
    FTotals->Start(ASql, AParams, std::move(AShow), std::move(AWaiting));
}

void TVtPagedList::CancelTotals()
{
    FTotals->Cancel();
}

void TVtPagedList::StartChart(const QString &ASql, const QVariantList &AParams, TShow AShow,
                              std::function<void()> AWaiting)
{
    if (!FChart)
        FChart = new TVtGridTotals(FPager);
    FChart->Start(ASql, AParams, std::move(AShow), std::move(AWaiting));
}

bool TVtPagedList::ListHolds(const QString &AColumn, const QVariant &AValue) const
{
    if (Sql().isEmpty())
        return false;
    // The condition reaches into the list's statement: the row is found by
    // its column, not by reading the list.
    return !VtRequireGlobal()
                .SqlOneValue(QStringLiteral("SELECT 1 FROM (") + Sql() + QStringLiteral(") WHERE ") + AColumn
                                 + QStringLiteral("=:VtValue LIMIT 1"),
                             Params() + QVariantList{AValue})
                .isNull();
}

QVariantList TVtPagedList::KeysOf(const QString &AColumn, const QVariant &AValue) const
{
    if (Sql().isEmpty())
        return {};
    // The unique keys of the rows with that value (a record may list several
    // lines), the first of them in the order the rows are read in.
    return FPager->KeysWhereUnique(QStringLiteral("SELECT ") + FPager->UniqueColumn() + QStringLiteral(" FROM (")
                                       + Sql() + QStringLiteral(") WHERE ") + AColumn
                                       + QStringLiteral("=:VtValue"),
                                   Params() + QVariantList{AValue});
}

QVariantList TVtPagedList::KeysOfRow(int ARow) const
{
    const int col = FPager->LineColumn();
    if (col < 0 || ARow < 1 || ARow > RowsHeld())
        return {};
    const QVariant unique = FGrid->Objects(col, ARow);
    return unique.isValid() ? FPager->KeysOfUnique(unique) : QVariantList();
}

int TVtPagedList::AnchorAt(const QVariantList &AKeys)
{
    const int row = FPager->AnchorAt(AKeys);
    if (row > 0)
        SelectRow(row);
    return row;
}

bool TVtPagedList::Reselect(const QString &AColumn, const QVariant &AValue, const QVariantList &AFallBack)
{
    const QVariantList keys = KeysOf(AColumn, AValue);
    if (keys.isEmpty()) {
        if (!AFallBack.isEmpty())
            AnchorAt(AFallBack);
        return false;
    }
    // Held already: selected where it is, nothing read.
    const int col = FPager->LineColumn();
    if (col >= 0) {
        const int held = RowsHeld();
        for (int r = 1; r <= held; ++r) {
            if (FGrid->Objects(col, r) == keys.last()) {
                SelectRow(r);
                return true;
            }
        }
    }
    return AnchorAt(keys) > 0;
}

void TVtPagedList::SelectRow(int ARow)
{
    FGrid->SelectRow(ARow);
    FGrid->ScrollToRow(ARow);
    if (RowSelected)
        RowSelected(ARow);
}
