// A list longer than the rows a grid holds, as one object: the rows held
// (TVtGridPager, a bounded window of pages), the footer's totals and a
// chart's figures over the same list (TVtGridTotals each, worked out beside
// the window while the list is longer than the rows held, with their
// waiting state), and finding a record of the list again after an edit.
//
// Every page that lists a long statement in pages (the journal, the income
// and expense book, the detail reports, the registers) goes through this
// object, so the rule for what is held, summed, waited for and selected is
// the same on each: a page decides what its statement is and how a row is
// filled, never how the rows of a long list are kept.
//
// Finding a record again (Reselect) never reads the list whole: the record's
// own keys are read by a statement over the list's statement, and the rows
// held are replaced by a page around it (AnchorAt), the record selected and
// scrolled into view. A record the list no longer holds is not selected:
// the rows are anchored where the place given to fall back on stands (the
// first row at or after it in the list's order, else the list's last row).
#pragma once

#include "VtGridPager.h"
#include "VtGridTotals.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>

#include <functional>

class VtGrid;

class TVtPagedList : public QObject
{
    Q_OBJECT

public:
    using TOpensAt = TVtGridPager::TOpensAt;
    using TSide = TVtGridPager::TSide;
    using TFillRow = TVtGridPager::TFillRow;
    using TShow = TVtGridTotals::TShow;

    TVtPagedList(VtGrid *AGrid, TOpensAt AOpensAt, TFillRow AFillRow = {});

    VtGrid *Grid() const { return FGrid; }
    TVtGridPager *Pager() const { return FPager; }

    // --- the rows held
    // The statement's rows in place of the grid's (TVtGridPager::Load); the
    // footer's totals of the list before are dropped unshown.
    void Load(const QString &ASql, const QVariantList &AParams, const QString &AUniqueKey = QStringLiteral("A.ID"));
    void SetFillRow(TFillRow AFillRow) { FPager->SetFillRow(std::move(AFillRow)); }
    void SetLineColumn(int ACol) { FPager->SetLineColumn(ACol); }
    bool ReadPage(TSide ASide, bool AAll) { return FPager->ReadPage(ASide, AAll); }
    bool HasMore() const { return FPager->HasMore(); }
    bool HasMoreBefore() const { return FPager->HasMoreBefore(); }
    bool HasMoreAfter() const { return FPager->HasMoreAfter(); }
    // The statement as loaded (TVtGridPager::Sql) and its values; empty
    // before the first Load.
    const QString &Sql() const { return FPager->Sql(); }
    const QVariantList &Params() const { return FPager->Params(); }
    // The count of data rows the grid holds now (the footer not counted).
    int RowsHeld() const;

    // --- the footer
    // The footer's aggregate over the list (TVtGridTotals::Start).
    void StartTotals(const QString &ASql, const QVariantList &AParams, TShow AShow, std::function<void()> AWaiting);
    void CancelTotals();
    bool TotalsWaiting() const { return FTotals->Waiting(); }

    // --- a chart over the list
    // The chart's rows over the list, like the footer: beside the window
    // while the list is longer than the rows held, AWaiting called then so
    // the chart says it is being worked out, never that it is empty.
    void StartChart(const QString &ASql, const QVariantList &AParams, TShow AShow, std::function<void()> AWaiting);
    bool ChartWaiting() const { return FChart && FChart->Waiting(); }

    // --- finding a record again
    // True when a row of the list has AValue in its result column AColumn
    // (a statement over the list's, not the rows held).
    bool ListHolds(const QString &AColumn, const QVariant &AValue) const;
    // The keys (in the order pages are read by) of the first row of the
    // list, in its order, whose result column AColumn is AValue; empty when
    // none.
    QVariantList KeysOf(const QString &AColumn, const QVariant &AValue) const;
    // The keys of the grid row ARow, by the unique key the row keeps
    // (SetLineColumn); empty when it keeps none. Taken before an edit, it is
    // the place to fall back on when the record leaves the list.
    QVariantList KeysOfRow(int ARow) const;
    // Replaces the rows held by a page around the row of the list at AKeys
    // (or, when that row is gone, the first row after it; the last row when
    // none is after it): that row selected and scrolled into view. Returns
    // its grid row; 0 when the list is empty.
    int AnchorAt(const QVariantList &AKeys);
    // Selects the first row of the list whose result column AColumn is
    // AValue: at once when the grid holds it, else after anchoring the rows
    // held at it. True when the list holds such a row. When it does not and
    // AFallBack holds keys, the rows are anchored at that place (the row
    // selected is not the record: false is returned).
    bool Reselect(const QString &AColumn, const QVariant &AValue, const QVariantList &AFallBack = {});

    // --- a find
    // The SQL of a column's text as the grid shows it, over the result
    // columns of the list's statement (Sql()); empty for a column whose
    // text the statement cannot give exactly (a find in it reads the rest
    // of the list and searches the grid). With it, the grid's find runs by
    // the list's statement: the next row matching beyond the rows held
    // (VTCONTAINS, the grid's own rule; SQLite's instr for a text without
    // case, the same match) is found there and the rows held
    // anchored at it; a find with no match reads nothing. A money column's
    // cells are amounts as it shows them (or blank): a text with more than
    // digits, separators, a point and a sign is not looked for there.
    void SetCellText(std::function<QString(int ACol)> ACellText) { FCellText = std::move(ACellText); }
    // The grid's find beyond the rows held (VtGrid::SetFindBeyond).
    int FindBeyond(const QString &AText, int ACol, bool ABackward, bool AFromEnd);

    // Called with the grid row selected by AnchorAt / Reselect, so the page
    // keeps its own record of the selected row.
    std::function<void(int ARow)> RowSelected;
    // Called with the count of rows just put above those held.
    std::function<void(int ARows)> RowsAbove;

private:
    void SelectRow(int ARow);
    // The grid row holding the row of the list at AKeys; 0 when not held.
    int HeldRowOf(const QVariantList &AKeys) const;

    std::function<QString(int ACol)> FCellText;

    VtGrid *FGrid;
    TVtGridPager *FPager;
    TVtGridTotals *FTotals;
    TVtGridTotals *FChart = nullptr;
};
