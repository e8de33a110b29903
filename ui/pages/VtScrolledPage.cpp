#include "VtScrolledPage.h"

#include <QEvent>
#include <QFrame>
#include <QScrollBar>
#include <QVBoxLayout>

QWidget *VtNewScrolledContent(QWidget *APanel, const QString &AName)
{
    auto *outer = new QVBoxLayout(APanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroller = new QScrollArea(APanel);
    scroller->setObjectName(AName + QStringLiteral("scroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    outer->addWidget(scroller);
    auto *content = new QWidget;
    content->setObjectName(AName);
    scroller->setWidget(content);
    return content;
}

TVtPanelScroller::TVtPanelScroller(QWidget *APanel, QWidget *AParent, Qt::Orientations AScroll)
    : QScrollArea(AParent), FScroll(AScroll)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The area itself is no stop of Tab (it would show nothing there): a
    // control of its panel that takes the focus is scrolled into view.
    setFocusPolicy(Qt::NoFocus);
    if (!(AScroll & Qt::Horizontal))
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!(AScroll & Qt::Vertical))
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A side panel is as wide as it asks, beside what takes the page's
    // width.
    if (!(AScroll & Qt::Horizontal))
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setWidget(APanel);
    // The panel keeps the look of what it lies on.
    APanel->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // A panel that grows or shrinks, and a bar coming or going, change the
    // size the area asks.
    APanel->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

QSize TVtPanelScroller::Around() const
{
    const int frame = 2 * frameWidth();
    const QScrollBar *down = verticalScrollBar();
    const QScrollBar *across = horizontalScrollBar();
    return QSize(frame + (down->isVisibleTo(this) ? down->sizeHint().width() : 0),
                 frame + (across->isVisibleTo(this) ? across->sizeHint().height() : 0));
}

QSize TVtPanelScroller::sizeHint() const
{
    const QWidget *panel = widget();
    if (!panel)
        return QScrollArea::sizeHint();
    return panel->sizeHint().expandedTo(panel->minimumSizeHint()).expandedTo(panel->minimumSize()) + Around();
}

QSize TVtPanelScroller::minimumSizeHint() const
{
    const QWidget *panel = widget();
    if (!panel)
        return QScrollArea::minimumSizeHint();
    const QSize least = panel->minimumSizeHint().expandedTo(panel->minimumSize()) + Around();
    return QSize(FScroll & Qt::Horizontal ? 0 : least.width(), FScroll & Qt::Vertical ? 0 : least.height());
}

bool TVtPanelScroller::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    const QEvent::Type type = AEvent->type();
    // A page that hides its panel hides the area with it.
    if (AWatched == widget() && (type == QEvent::HideToParent || type == QEvent::ShowToParent))
        setVisible(type == QEvent::ShowToParent);
    if ((AWatched == widget() && type == QEvent::LayoutRequest)
        || ((AWatched == verticalScrollBar() || AWatched == horizontalScrollBar())
            && (type == QEvent::Show || type == QEvent::Hide)))
        updateGeometry();
    return QScrollArea::eventFilter(AWatched, AEvent);
}

TVtPanelScroller *VtNewPanelScroller(QWidget *AParent, QWidget *APanel, const QString &AName,
                                     Qt::Orientations AScroll)
{
    auto *scroller = new TVtPanelScroller(APanel, AParent, AScroll);
    scroller->setObjectName(AName);
    return scroller;
}
