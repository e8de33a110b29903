// A row of a page: buttons, pickers and captions side by side with the
// theme's spacing, set off from the grid or panel beside it by one spacing
// while it holds anything, and taking no room while it is empty.
//
// The page bases build their rows (the button row above the grid, the
// filter row on top of it, the summary row below it) from it, so a page
// only adds its widgets to the row's layout; a page that builds a row of
// its own takes one too.
#pragma once

#include <QFrame>

class QBoxLayout;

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
