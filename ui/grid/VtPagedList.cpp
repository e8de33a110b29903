#include "VtPagedList.h"

#include "VtBusyCursor.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QPersistentModelIndex>

#include <algorithm>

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
    FGrid->SetFindBeyond([this](const QString &AText, int ACol, bool ABackward, bool AFromEnd) {
        return FindBeyond(AText, ACol, ABackward, AFromEnd);
    });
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
    if (const int held = HeldRowOf(keys)) {
        SelectRow(held);
        return true;
    }
    return AnchorAt(keys) > 0;
}

void TVtPagedList::SelectRow(int ARow)
{
    // Scrolled into view near the top, the rows held may take a page above
    // it: the row is followed to where it stands then.
    const QPersistentModelIndex row(FGrid->model()->index(ARow - 1, 0));
    FGrid->SelectRow(ARow);
    if (row.isValid())
        FGrid->ScrollToRow(row.row() + 1);
    const int now = row.isValid() ? row.row() + 1 : ARow;
    if (now != ARow)
        FGrid->SelectRow(now);
    if (RowSelected)
        RowSelected(now);
}

int TVtPagedList::HeldRowOf(const QVariantList &AKeys) const
{
    const int col = FPager->LineColumn();
    if (col < 0 || AKeys.isEmpty())
        return 0;
    const int held = RowsHeld();
    for (int r = 1; r <= held; ++r)
        if (FGrid->Objects(col, r) == AKeys.last())
            return r;
    return 0;
}

int TVtPagedList::FindBeyond(const QString &AText, int ACol, bool ABackward, bool AFromEnd)
{
    // A grid holding the whole list searches it itself.
    if (!HasMore())
        return AFromEnd ? -1 : 0;
    if (!(ABackward ? HasMoreBefore() : HasMoreAfter()) && !AFromEnd)
        return 0;
    if (!FCellText)
        return -1;
    // An amount is shown in digits, separators, a point and a sign only: a
    // text with anything else is in no money column, whose cells the
    // statement then need not work out.
    const bool amountLike = std::all_of(AText.cbegin(), AText.cend(), [](QChar ACh) {
        return ACh.isDigit() || ACh == QLatin1Char(',') || ACh == QLatin1Char('.') || ACh == QLatin1Char('-');
    });
    // A text of characters without case (Chinese, digits, signs) is found
    // alike with case or without: SQLite's own instr then, without a call
    // into the program for every cell.
    const bool caseless = std::all_of(AText.cbegin(), AText.cend(), [](QChar ACh) {
        return ACh.toCaseFolded() == ACh && ACh.toUpper() == ACh && ACh.toLower() == ACh;
    });
    // The columns searched: the one chosen, or every shown one.
    QStringList matches;
    QVariantList values;
    for (int c = 0; c < FGrid->ColCount(); ++c) {
        if ((ACol >= 0 && c != ACol) || FGrid->ColWidths(c) <= 0)
            continue;
        if (!amountLike && FGrid->MoneyColumnDecimals(c) >= 0)
            continue;
        const QString text = FCellText(c);
        if (text.isEmpty())
            return -1;
        matches << (caseless ? QStringLiteral("instr(") + text + QStringLiteral(",:VtFind)>0")
                             : QStringLiteral("VTCONTAINS(") + text + QStringLiteral(",:VtFind)"));
        values << AText;
    }
    if (matches.isEmpty())
        return 0;
    VtBusyUntilIdle();
    const QVariantList keys = FPager->FirstKeysWhere(matches.join(QStringLiteral(" OR ")), values,
                                                     ABackward ? TSide::Before : TSide::After, AFromEnd);
    if (keys.isEmpty())
        return 0;
    if (const int held = HeldRowOf(keys))
        return held;
    return FPager->AnchorAt(keys);
}
