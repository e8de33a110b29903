#include "VtPageBar.h"

#include "VtTheme.h"

#include <QEvent>
#include <QHBoxLayout>

TVtPageBar::TVtPageBar(QWidget *parent, Qt::Edge AGapEdge) : QFrame(parent), FGapEdge(AGapEdge)
{
    setFrameShape(QFrame::NoFrame);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VtThemeMetric::Spacing);
}

QBoxLayout *TVtPageBar::Row() const
{
    return static_cast<QBoxLayout *>(layout());
}

bool TVtPageBar::HasContent() const
{
    const QLayout *row = layout();
    for (int i = 0; row && i < row->count(); ++i) {
        const QWidget *w = row->itemAt(i)->widget();
        // A widget not yet shown counts as long as nobody hid it.
        if (w && !w->isHidden())
            return true;
    }
    return false;
}

bool TVtPageBar::event(QEvent *event)
{
    // Widgets come, go, show and hide through the row's layout, which asks
    // for a new layout each time.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded
        || event->type() == QEvent::ChildRemoved)
        UpdateGap();
    return QFrame::event(event);
}

void TVtPageBar::UpdateGap()
{
    const int gap = HasContent() ? VtThemeMetric::Spacing : 0;
    setContentsMargins(0, FGapEdge == Qt::TopEdge ? gap : 0, 0, FGapEdge == Qt::BottomEdge ? gap : 0);
}

TVtPageBar *VtNewPageBar(QWidget *AParent, const char *AName, Qt::Edge AGapEdge)
{
    auto *bar = new TVtPageBar(AParent, AGapEdge);
    bar->setObjectName(QString::fromLatin1(AName));
    return bar;
}
