#include "VtTabOrder.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

struct TWalk
{
    QList<QWidget *> Stops;
    QSet<QWidget *> Seen;
};

void WalkWidget(QWidget *AWidget, TWalk &AWalk);
void WalkChildren(QWidget *AWidget, TWalk &AWalk);

void WalkLayout(QLayout *ALayout, TWalk &AWalk)
{
    for (int i = 0; i < ALayout->count(); ++i) {
        QLayoutItem *item = ALayout->itemAt(i);
        if (QWidget *w = item->widget())
            WalkWidget(w, AWalk);
        else if (QLayout *inner = item->layout())
            WalkLayout(inner, AWalk);
    }
}

void WalkChildren(QWidget *AWidget, TWalk &AWalk)
{
    if (QLayout *layout = AWidget->layout())
        WalkLayout(layout, AWalk);
    // Children placed by geometry: top to bottom, then left to right.
    QList<QWidget *> placed;
    for (QObject *child : AWidget->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && !AWalk.Seen.contains(w))
            placed << w;
    std::stable_sort(placed.begin(), placed.end(), [](const QWidget *a, const QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (QWidget *w : std::as_const(placed))
        WalkWidget(w, AWalk);
}

void WalkWidget(QWidget *AWidget, TWalk &AWalk)
{
    if (!AWidget || AWidget->isWindow() || AWalk.Seen.contains(AWidget))
        return;
    AWalk.Seen.insert(AWidget);
    // A widget whose focus goes to another (a picker's edit) is one stop.
    QWidget *target = AWidget->focusProxy() ? AWidget->focusProxy() : AWidget;
    if (target->focusPolicy() & Qt::TabFocus)
        AWalk.Stops << AWidget;
    AWalk.Seen.insert(target);
    // What a composite widget holds lies where the widget says, not where
    // its children happen to be created.
    if (auto *tabs = qobject_cast<QTabWidget *>(AWidget)) {
        WalkWidget(tabs->tabBar(), AWalk);
        for (int i = 0; i < tabs->count(); ++i)
            WalkWidget(tabs->widget(i), AWalk);
        return;
    }
    if (auto *stack = qobject_cast<QStackedWidget *>(AWidget)) {
        for (int i = 0; i < stack->count(); ++i)
            WalkWidget(stack->widget(i), AWalk);
        return;
    }
    if (auto *split = qobject_cast<QSplitter *>(AWidget)) {
        for (int i = 0; i < split->count(); ++i)
            WalkWidget(split->widget(i), AWalk);
        return;
    }
    if (auto *scroll = qobject_cast<QScrollArea *>(AWidget)) {
        WalkWidget(scroll->widget(), AWalk);
        return;
    }
    // A grid, a list or a chart keeps its own parts (viewport, editors).
    if (qobject_cast<QAbstractScrollArea *>(AWidget))
        return;
    WalkChildren(AWidget, AWalk);
}

} // namespace

void VtTabOrderAsLaidOut(QWidget *ARoot)
{
    if (!ARoot)
        return;
    TWalk walk;
    walk.Seen.insert(ARoot);
    WalkChildren(ARoot, walk);
    for (int i = 1; i < walk.Stops.size(); ++i)
        QWidget::setTabOrder(walk.Stops.at(i - 1), walk.Stops.at(i));
}
