// An in-place editor link of a grid column: a control of the program (an
// account, category or payee picker, an amount or date edit) edits the cells
// of one column. The control shows the cell text on entry and gives its text
// back on leaving; Tab and Enter commit and move to the next cell, Escape
// restores the cell. Columns without a link stay plain text (or read-only
// when the caller says so). A linked column is shown as it was before the
// link (a money column's "8,000.00", VtShowMoneyColumn's figures as money):
// the link edits the cells, the display stays the column's own.
//
//   auto *link = new TVtGridEditLink(grid, 2, [](QWidget *p) { return new TVtCalcEdit(p); });
//   link->OnLeave = [](int col, int row) { ... totals ... };
#pragma once

#include "VtTheme.h"

#include <QPointer>
#include <functional>

class QLineEdit;
class VtGrid;

class TVtGridEditLink : public TVtItemDelegate
{
    Q_OBJECT

public:
    using TFactory = std::function<QLineEdit *(QWidget *parent)>;
    // Links the column ACol of AGrid to controls made by AFactory and lets
    // the grid start editing on a key, a double click or a click in the
    // current cell.
    TVtGridEditLink(VtGrid *AGrid, int ACol, TFactory AFactory);

    // Called with the control just made, before it shows the cell.
    std::function<void(QLineEdit *AEditor, int ARow)> OnEnter;
    // Called after the control's text went back into the cell (grid row).
    std::function<void(int ACol, int ARow)> OnLeave;
    // The control open in the column now, or null.
    QLineEdit *Editor() const { return FEditor; }

    // Lets the cells of a column be typed into (a plain text column) or not
    // (the row number, a key column). The grid's cells start read-only; a
    // link makes its own column's data rows editable when it is made.
    static void SetColumnEditable(VtGrid *AGrid, int ACol, int AFirstRow, int ALastRow, bool AEditable);

    // The delegate that shows the column's cells while no control is open
    // (the one the column had before the link, or one set later); null for
    // the theme's plain look.
    QAbstractItemDelegate *Shown() const { return FShown; }
    void SetShown(QAbstractItemDelegate *AShown) { FShown = AShown; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A tooltip of the shown look (what a shown text stands for).
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VtGrid *FGrid = nullptr;
    int FCol = 0;
    TFactory FFactory;
    mutable QLineEdit *FEditor = nullptr;
    QPointer<QAbstractItemDelegate> FShown;
};
