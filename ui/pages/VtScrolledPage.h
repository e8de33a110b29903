// Pages that scroll rather than squeeze.
#pragma once

#include <QScrollArea>
#include <QString>

class QWidget;

// Fills APanel (a page's pnlbackgroud) with a frameless scroll area and
// returns the widget, named AName, to build the page's content on. The
// content keeps the height its rows ask for, so a window lower than that
// scrolls the page instead of cutting rows below their text; it follows
// the page's width down to its least width.
QWidget *VtNewScrolledContent(QWidget *APanel, const QString &AName);

// A panel of a page (a task panel, a navigation list, a summary, an info
// panel) in a frameless scroll area that scrolls it when the page gives it
// less room than its rows need: up and down, and sideways too when
// AScroll has Qt::Horizontal. The area asks the panel's own size, with a
// scroll bar's room beside it while that shows; in a direction it scrolls
// its least size is none, so the page never squeezes the panel's rows; in
// one it does not scroll, the panel's least size is its own. A panel the
// page hides hides the area.
class TVtPanelScroller : public QScrollArea
{
    Q_OBJECT
public:
    TVtPanelScroller(QWidget *APanel, QWidget *AParent, Qt::Orientations AScroll);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The room the area adds to the panel's size: its frame and the scroll
    // bars that show.
    QSize Around() const;

    Qt::Orientations FScroll;
};

// Puts APanel into a panel scroller on AParent, named AName.
TVtPanelScroller *VtNewPanelScroller(QWidget *AParent, QWidget *APanel, const QString &AName,
                                     Qt::Orientations AScroll = Qt::Vertical);
