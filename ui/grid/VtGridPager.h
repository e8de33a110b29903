// A long list read into a grid in pages.
//
// The list is a statement of the book that ends in its ORDER BY (plain
// ascending expressions). Pages are read on either side of the rows held,
// each key in its own direction. The grid first holds one end of it: the last
// PageRows() rows for a list that opens at its end (a journal, newest
// last), the first PageRows() for one that opens at its start (a report read
// from the top). Scrolling the grid to that end's far side (the top row, or
// the bottom row) reads the next page there. Pages are read by a keyset on
// the order's expressions and a unique key (the ledger line's ID), so a page
// costs what its rows cost however long the list is. Whatever works over
// every row (a sort, a find, grouping, print, export) reads the rest first
// through the grid's rest reader (VtGrid::SetRestReader), which Load sets.
// A page that sorts in its statement swaps what pages are read from
// (Reorder): the list read again from its first row, downwards.
//
// The grid holds a bounded window of the list: once a page read on one side
// makes the rows held more than HeldPages() + SparePages() pages, the rows
// furthest on the other side go down to HeldPages() pages in one removal
// (read again when scrolled back to), so a list of a million lines costs a
// few pages of memory however far it is scrolled, and most page reads drop
// nothing. Ctrl+Home
// and Ctrl+End go to the list's ends: the rows held are replaced by the
// list's first (or last) rows, not read page by page towards them.
//
// The pager fills no cell itself: the page's FillRow puts one row of the
// statement into a grid row. The footer row stays last: rows read at the
// bottom go in above it.
#pragma once

#include "VtDB.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

class VtGrid;

class TVtGridPager : public QObject
{
    Q_OBJECT

public:
    // Where the list opens, and so which way further pages are read.
    enum class TOpensAt { End, Start };
    // The side of the rows held a page is read on.
    enum class TSide { Before, After };
    using TFillRow = std::function<void(TVtQuery &AQuery, int ARow)>;
    // One key of the order pages are read by.
    struct TKey
    {
        QString Expr;   // as the statement read from names it (a collation with it)
        QString Column; // the result column holding its value
        bool Desc = false;
    };

    TVtGridPager(VtGrid *AGrid, TOpensAt AOpensAt, TFillRow AFillRow);

    // The statement's rows in place of the grid's data rows (its footer
    // removed too): pages are read until they fill the grid's height, so
    // that it scrolls. AUniqueKey makes the order total.
    void Load(const QString &ASql, const QVariantList &AParams, const QString &AUniqueKey = QStringLiteral("A.ID"));
    // Reads the next page where the list opens (every row left with AAll)
    // and puts it in the grid; false when none was left.
    bool ReadPage(bool AAll = false);
    // The same on the given side of the rows held. A page read above the
    // rows keeps the rows in view (RowsAbove tells the page so it can move
    // its own bookkeeping of the selected row).
    bool ReadPage(TSide ASide, bool AAll);
    // True while rows of the list are not in the grid yet.
    bool HasMore() const { return FMoreBefore || FMoreAfter; }
    bool HasMoreBefore() const { return FMoreBefore; }
    bool HasMoreAfter() const { return FMoreAfter; }
    // The statement as loaded, its order keys selected first (VtPageKey0..,
    // the unique key last) and without its ORDER BY, and its values: a page
    // may reach into it.
    const QString &Sql() const { return FSql; }
    const QVariantList &Params() const { return FParams; }
    // The loaded statement's own keys (VtPageKey0..), the unique key last.
    QList<TKey> ListKeys() const;
    // Reads the list again from ASource, a statement over Sql() with
    // Params() that ends in a WHERE (" AND ..." is appended) and selects the
    // keys' columns, in the order of AKeys (which end in ListKeys(), so the
    // order is total): the grid's rows replaced by its first rows, read
    // downwards until they fill the grid's height, the rest as the grid is
    // scrolled to its bottom.
    void Reorder(const QString &ASource, const QList<TKey> &AKeys);
    // The column whose cells keep each row's unique key (SetObjects); -1:
    // none.
    void SetLineColumn(int ACol) { FLineCol = ACol; }
    int LineColumn() const { return FLineCol; }
    // The way rows are filled from now on.
    void SetFillRow(TFillRow AFillRow) { FFillRow = std::move(AFillRow); }
    // Called with the count of rows just put above those held.
    std::function<void(int ARows)> RowsAbove;
    // Called once whatever works over every row has read the rest (also
    // when none was left): the list's totals must be whole then too.
    std::function<void()> RestRead;

    // Replaces the rows held by the list's first rows (AAtStart) or its last
    // ones, read until they fill the grid's height; the grid is scrolled to
    // that end. Nothing when the grid already holds that end.
    void JumpToEnd(bool AAtStart);
    // The keys (in the order pages are read by) of the first row, in that
    // order, of the list's rows whose unique key is in AUniqueKeys, a
    // statement selecting unique keys with AValues; empty when none.
    QVariantList KeysWhereUnique(const QString &AUniqueKeys, const QVariantList &AValues) const;
    // The keys of the row whose unique key is AUnique; empty when the list
    // has no such row.
    QVariantList KeysOfUnique(const QVariant &AUnique) const;
    // The result column holding the unique key in Sql().
    QString UniqueColumn() const;
    // Replaces the rows held by the list's row at AKeys (the first after it
    // when none is there; the list's last when none is after it) and the
    // pages either side of it, as scrolling would have read them: a page
    // at and after the row, then the page before it. Returns the row's grid
    // row (0: the list is empty); the grid's current cell stands on it.
    int AnchorAt(const QVariantList &AKeys);
    // The count of data rows the grid holds (the footer not counted).
    int RowsHeld() const;
    // The keys of the first row of the list, read on ASide of the rows
    // held (from the list's far end on that side with AFromEnd: its last
    // row before, its first after), that meets ACondition, a condition over
    // the result columns of the statement pages are read from (the list's,
    // or a sort's over it) with AValues; empty when none does.
    QVariantList FirstKeysWhere(const QString &ACondition, const QVariantList &AValues, TSide ASide,
                                bool AFromEnd) const;

    // The rows of a page; tests make it small.
    static int PageRows();
    static void SetPageRows(int ARows);
    // The pages the grid keeps when it drops far rows (work over every row
    // reads them all, and they stay until the list is read again).
    static int HeldPages();
    static void SetHeldPages(int APages);
    // The pages the rows held may grow by beyond HeldPages() before the far
    // ones are dropped (the most held is the sum of the two).
    static int SparePages();
    static void SetSparePages(int APages);
    // A list statement without its closing ORDER BY.
    static QString WithoutOrder(const QString &AListSql);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ReadWhenNoScroll();
    // Reads pages on that side until the rows fill the grid's height (the
    // grid must scroll for its far row to be scrolled to).
    void FillGridHeight(TSide ASide);
    // The statement of the rows beyond AEdge on that side (all of them when
    // AEdge is empty), nearest first; its values go to AParams.
    QString BeyondSql(TSide ASide, const QVariantList &AEdge, QVariantList &AParams, bool AAtEdge = false) const;
    // ReadPage from AEdge (the edge row itself too with AAtEdge).
    bool ReadPageFrom(TSide ASide, const QVariantList &AEdge, bool AAtEdge, bool AAll);
    // Removes the data rows held; the footer stays.
    void RemoveHeldRows();
    // After a page read on ARead's side: once the rows held are more than
    // HeldPages() + SparePages() pages, the rows furthest on the other side
    // beyond HeldPages() pages go, that side's edge moved in.
    void DropFarRows(TSide ARead);

    VtGrid *FGrid;
    TOpensAt FOpensAt;
    TFillRow FFillRow;
    QString FSql;
    QVariantList FParams;
    int FListKeys = 0;   // the statement's own keys, the unique key last
    QString FSource;     // what pages are read from: FSql, or FSql under a sort's keys; ends in a WHERE
    QList<TKey> FKeys;   // the order of FSource, the list's own keys last
    QVariantList FFirst; // the keys of the first row the grid holds
    QVariantList FLast;  // the keys of the last row the grid holds
    int FLineCol = -1;
    bool FMoreBefore = false;
    bool FMoreAfter = false;
    bool FReading = false;
    bool FCheckQueued = false;
};
