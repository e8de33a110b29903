// A row of a page: buttons, pickers and captions side by side with the
// theme's spacing, set off from the grid or panel beside it by one spacing
// while it holds anything, and taking no room while it is empty.
//
// The page bases build their rows (the button row above the grid, the
// filter row on top of it, the summary row below it) from it, so a page
// only adds its widgets to the row's layout; a page that builds a row of
// its own takes one too. A row too narrow for its widgets takes a second
// row rather than squeeze them (TVtWrapRow).
#pragma once

#include <QFrame>
#include <QHBoxLayout>

class QBoxLayout;

// A row of controls that wraps rather than squeeze: while its width holds
// every control at its least it lays them out as a QHBoxLayout does; below
// that each run of controls between two stretches starts a row of its own
// (a run after a stretch keeps to the right, as it stood), and a run wider
// than the row goes on in the next one, each control at its own width. Its
// least width is its widest control's. Its height (least and preferred) is
// that of the rows at the width it was last given: a new width that takes
// more or fewer rows lays its parents out again once the layout in hand is
// done (a height for each width would have every box around it take its
// preferred height for its least).
class TVtWrapRow : public QHBoxLayout
{
public:
    explicit TVtWrapRow(QWidget *AParent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &ARect) override;

    // Whether the controls stand in one row at that width (margins
    // included).
    bool OneRow(int AWidth) const;

private:
    // Lays the controls out in rows within ARect (margins taken off) when
    // APlace; returns the height the rows take.
    int Wrap(const QRect &ARect, bool APlace) const;
    // The height the controls take at that width (margins included).
    int RowsHeight(int AWidth) const;

    // The height of the rows at the width last given.
    int FRowsHeight = 0;
};

class TVtPageBar : public QFrame
{
    Q_OBJECT
public:
    // AGapEdge: the side the gap goes on (Qt::BottomEdge for a row above
    // what it belongs to, Qt::TopEdge for one below it).
    explicit TVtPageBar(QWidget *parent = nullptr, Qt::Edge AGapEdge = Qt::BottomEdge);

    QBoxLayout *Row() const;
    // True while a widget of the row is shown or to be shown.
    bool HasContent() const;

protected:
    bool event(QEvent *event) override;

private:
    void UpdateGap();

    Qt::Edge FGapEdge;
};

// A page row named AName (its objectName) on AParent.
TVtPageBar *VtNewPageBar(QWidget *AParent, const char *AName, Qt::Edge AGapEdge = Qt::BottomEdge);
