// The navigation panel on the left of a grid page: titled groups of links
// that open other pages or run the page's actions. The reference-data pages
// and the planning pages each give all their pages one panel through their
// base, so the links are the same on every page of a family.
//
// Links are TVtNavLabel: the mouse and, since the panel gives them the focus
// policy, Tab with Enter or Space reach them. A link under the mouse or with
// the focus carries the hover mark (image HoverMark of the panel's images)
// and loses it again when both go.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QLabel;
class QBoxLayout;
class QVBoxLayout;
class QWidget;
class TBaseGridPage;
class TVtNavLabel;

class TVtNavPanel : public QObject
{
    Q_OBJECT
public:
    static constexpr int HoverMark = 8;

    // Shows the page's left dock and builds into its pnlcommleft.
    explicit TVtNavPanel(TBaseGridPage *APage);

    // A group title; the links added next go under it.
    QLabel *AddGroup(const QString &AName, const QString &ATitle);
    // A link with its object name; LinkClicked says when it is clicked.
    TVtNavLabel *AddLink(const QString &AName, const QString &ACaption);
    // A link that shows and runs the action (enabled with it).
    TVtNavLabel *AddActionLink(const QString &AName, QAction *AAction);
    // A widget under the current group (a tree of groups) that takes the
    // height the links leave.
    void AddWidget(QWidget *AWidget);

    const QList<TVtNavLabel *> &Links() const { return FLinks; }
    TVtNavLabel *Link(const QString &AName) const;

    // Gives a link the look of its images: the hover mark on, or none.
    static void MarkLink(TVtNavLabel *ALabel, bool AHot);

signals:
    void LinkClicked(TVtNavLabel *ALabel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TVtNavLabel *NewLink(const QString &AName, const QString &ACaption);

    QBoxLayout *FOuter = nullptr;
    QVBoxLayout *FLayout = nullptr;
    QList<TVtNavLabel *> FLinks;
};
