// A long list read into a grid in pages.
//
// The list is a statement of the book that ends in its ORDER BY (plain
// ascending expressions). The grid first holds one end of it: the last
// PageRows() rows for a list that opens at its end (a journal, newest
// last), the first PageRows() for one that opens at its start (a report read
// from the top). Scrolling the grid to that end's far side (the top row, or
// the bottom row) reads the next page there. Pages are read by a keyset on
// the order's expressions and a unique key (the ledger line's ID), so a page
// costs what its rows cost however long the list is. Whatever works over
// every row (a sort, a find, grouping, print, export) reads the rest first
// through the grid's rest reader (VtGrid::SetRestReader), which Load sets.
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
    using TFillRow = std::function<void(TVtQuery &AQuery, int ARow)>;

    TVtGridPager(VtGrid *AGrid, TOpensAt AOpensAt, TFillRow AFillRow);

    // The statement's rows in place of the grid's data rows (its footer
    // removed too): pages are read until they fill the grid's height, so
    // that it scrolls. AUniqueKey makes the order total.
    void Load(const QString &ASql, const QVariantList &AParams, const QString &AUniqueKey = QStringLiteral("A.ID"));
    // Reads the next page (every row left with AAll) and puts it in the
    // grid; false when none was left. A page read above the rows keeps the
    // rows in view (RowsAbove tells the page so it can move its own
    // bookkeeping of the selected row).
    bool ReadPage(bool AAll = false);
    // True while rows of the list are not in the grid yet.
    bool HasMore() const { return FMore; }
    // The statement as loaded, its order keys selected first and without its
    // ORDER BY, and its values: a page may reach into it.
    const QString &Sql() const { return FSql; }
    const QVariantList &Params() const { return FParams; }
    // The way rows are filled from now on.
    void SetFillRow(TFillRow AFillRow) { FFillRow = std::move(AFillRow); }
    // Called with the count of rows just put above those held.
    std::function<void(int ARows)> RowsAbove;

    // The rows of a page; tests make it small.
    static int PageRows();
    static void SetPageRows(int ARows);
    // A list statement without its closing ORDER BY.
    static QString WithoutOrder(const QString &AListSql);

private:
    void ReadWhenNoScroll();

    VtGrid *FGrid;
    TOpensAt FOpensAt;
    TFillRow FFillRow;
    QString FSql;
    QVariantList FParams;
    QStringList FKeys;   // the order's expressions, the unique key last
    QVariantList FEdge;  // the keys of the row held at the edge pages are read beyond
    bool FMore = false;
    bool FReading = false;
    bool FCheckQueued = false;
};
