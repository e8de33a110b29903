// Push buttons drawn in grid cells: each button column shows its button on
// one row only, the selected one, and the buttons follow the selection. A
// click on a button (press and release on it, the row already selected) or
// Space on its cell says which column and row it was; a press that selects
// a row presses nothing.
//
// The grid keeps its own delegate for the other columns; a button column
// takes a delegate of this piece (drawn by the style, so it looks like every
// other push button). Rows and columns are numbered as VtGrid numbers them.
#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QRect>

class VtGrid;
class TVtGridButtonDelegate;

class TVtGridButtons : public QObject
{
    Q_OBJECT

public:
    // Owned by the grid.
    explicit TVtGridButtons(VtGrid *AGrid);
    ~TVtGridButtons() override;

    // Makes ACol a button column with that caption.
    void AddButton(int ACol, const QString &ACaption);
    bool IsButtonColumn(int ACol) const { return FCaptions.contains(ACol); }
    QString Caption(int ACol) const { return FCaptions.value(ACol); }
    // The row showing the buttons (0: none). It follows the grid's current
    // row; set it by hand when the grid has no current row yet.
    int ButtonRow() const;
    void SetButtonRow(int ARow);
    // Where a button is drawn, in the grid's viewport; empty when the cell
    // shows none.
    QRect ButtonRect(int ACol, int ARow) const;
    VtGrid *Grid() const { return FGrid; }

signals:
    void ButtonClick(int ACol, int ARow);

private:
    friend class TVtGridButtonDelegate;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void Clicked(int ACol, int ARow);

    VtGrid *FGrid;
    QHash<int, QString> FCaptions;
    QHash<int, TVtGridButtonDelegate *> FDelegates;
    QPersistentModelIndex FButtonRow;
    // The button under a press that may become a click.
    QPersistentModelIndex FPressed;
};
