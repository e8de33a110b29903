// A register's rows read in pages (TVtGridPager): the newest rows first, the
// rest as the grid is scrolled, a bounded window of rows held; with the
// register's running balance and the totals of its whole list.
//
// A register row shows the account's balance after it: the last row of the
// list the account's current balance, each row above it the balance of the
// row below less what that row moved. With only some rows held, a row read
// next to a held row takes its balance from that neighbour, and the first
// row read into an empty grid (the list opened, its start jumped to) from a
// statement: the current balance less what every line of the list after it
// moved (read by the account's date index), not from rows the grid holds.
//
// The rows held, the totals beside the window and finding a record again
// are the shared paged list's (ui/grid/VtPagedList.h); this object adds the
// balance column. The list statement ends in its ORDER BY; it is read by
// that order made total by the line's ID, which each row keeps in its line
// column's object.
#pragma once

#include "VtDB.h"
#include "VtMoney.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

class VtGrid;
class TVtGridPager;
class TVtPagedList;

class TVtRegisterPager : public QObject
{
    Q_OBJECT

public:
    struct TCols
    {
        int TranID = 0;  // the record's ID as text
        int In = 0;      // money into the account
        int Out = 0;     // money out of it
        int Balance = 0; // the balance after the row
        int Line = 1;    // a column whose object can keep the row's line ID
    };
    using TFillRow = std::function<void(TVtQuery &AQuery, int ARow)>;
    // AMoved: what a line of the statement moved into the account, as an
    // expression of its result columns.
    TVtRegisterPager(VtGrid *AGrid, const TCols &ACols, const QString &AMoved, TFillRow AFillRow);

    // The statement's rows in place of the grid's, its last rows first.
    // ALinesSql: the same lines in the same order with the same values, only
    // the columns sums need (ID, TranDate, DebitA, CreditA ...), what
    // balances and totals read. ACurrent: the account's balance now, the
    // balance after the list's last row.
    void Load(const QString &AListSql, const QString &ALinesSql, const QVariantList &AParams, Money ACurrent);
    // The lines' statement without its order, and its values.
    const QString &Lines() const { return FLines; }
    const QVariantList &Params() const { return FParams; }
    // The balance column of every row held again (after rows were taken
    // out or moved, the current balance changed).
    void UpdateBalances(Money ACurrent);
    // The list's money in and out, whatever rows are held: at once while the
    // grid holds the list whole, else beside the window (AWaiting now, AShow
    // when the sums have come).
    void SumList(std::function<void(Money AIn, Money AOut)> AShow, std::function<void()> AWaiting);
    bool SumsWaiting() const;

    // Selects the record's row: where it is held, else after the rows held
    // were anchored at it (a page around it, never the whole list). False
    // when the list does not hold the record.
    bool ShowTran(int ATranID);

    // True while rows of the list are not in the grid.
    bool HasMore() const;
    bool Loaded() const { return !FSql.isEmpty(); }
    TVtGridPager *Pager() const;
    TVtPagedList *List() const { return FList; }
    // Called with the count of rows put above those held.
    std::function<void(int ARows)> RowsAbove;
    // Called with the grid row ShowTran selected.
    std::function<void(int ARow)> RowSelected;
    // A kind whose lines move its balance otherwise than by In less Out (a
    // card: other currencies converted, instalment charges) says how: what
    // a held row moved, and what the list's lines meeting ACondition (a
    // condition on the list's result columns, its values AValues, after
    // the list's own) moved.
    std::function<Money(int ARow)> RowMoved;
    std::function<Money(const QString &ACondition, const QVariantList &AValues)> MovedWhere;

private:
    void Fill(TVtQuery &AQuery, int ARow);
    bool HoldsTran(int ARow) const;
    Money MovedBy(int ARow) const;
    // The current balance less what the list's lines after that place
    // moved.
    Money BalanceAt(const QVariantList &AKeys) const;

    VtGrid *FGrid;
    TCols FCols;
    QString FMoved;
    TFillRow FFillRow;
    TVtPagedList *FList;
    QString FSql;
    QString FLines;
    QStringList FLineKeys;
    QVariantList FParams;
    Money FCurrent;
};
