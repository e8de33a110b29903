/*
 * Gives a top-level widget the outline of a speech balloon and closes it when the user turns
 * elsewhere. CreateShape maps the control to screen coordinates, VtShapeGeometry turns that into
 * an outline and a position, and the stored result serves both the window mask and paintEvent, so
 * the two agree. The geometry uses the popup's size at that moment, so the popup must be sized
 * before it is shaped. While the popup is shown, an application-wide event filter watches for the
 * clicks and keys that end it.
 */
#include "ShapeFrm.h"

#include "VtTheme.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kPointer = 20;   // height and width of the pointer triangle
constexpr int kCorner = 15;    // the body's corner ellipse
constexpr int kBodyGap = kPointer + 2;

// Relies on the enum numbering the capBottom values from capBottomLeft up, after the capTop ones.
// A balloon below its control has its pointer on the upper edge.
bool PointsUp(int AArrow)
{
    return AArrow >= int(capBottomLeft);
}

// simplified() merges body and triangle where they overlap, so the pen draws one contour without
// the inner edges. With a downward pointer the body ends at h - 18 and the triangle starts at h -
// 20, an overlap of 2 pixels.
QPainterPath OutlinePath(const TShapeGeometry &AShape)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(AShape.BodyLeft, AShape.BodyTop, AShape.BodyRight - AShape.BodyLeft,
                               AShape.BodyBottom - AShape.BodyTop),
                        kCorner / 2.0, kCorner / 2.0);
    path.addPolygon(QPolygonF(AShape.Pointer));
    path.closeSubpath();
    return path.simplified();
}

} // namespace

TShapeGeometry VtShapeGeometry(TVtArrowPosition AP, const QSize &APopup, const QRect &AControl)
{
    const int w = APopup.width();
    const int h = APopup.height();
    const int x = AControl.left();
    const int y = AControl.top();
    const int c = w / 2 - 10;
    // For a control at x = 500, 80 wide, and a popup 460 wide this gives 500 + 40 - 230 = 310,
    // which puts both middles at 540.
    const int centred = x + AControl.width() / 2 - w / 2;
    TShapeGeometry s;
    s.BodyLeft = 0;
    s.BodyRight = w;
    if (PointsUp(int(AP))) {
        s.BodyTop = kBodyGap;
        s.BodyBottom = h;
    } else {
        s.BodyTop = 0;
        s.BodyBottom = h - (kPointer - 2);
    }
    switch (AP) {
    case capTopLeft:
        s.Pointer << QPoint(w - 40, h - 20) << QPoint(w - 20, h) << QPoint(w - 20, h - 20);
        // The right edges line up and the balloon extends to the left: with x = 500, a control 80
        // wide and w = 460, the popup starts at 120 and both end at 580.
        s.Pos = QPoint(x + AControl.width() - w, y - h);
        break;
    case capTopRight:
        s.Pointer << QPoint(20, h - 20) << QPoint(20, h) << QPoint(40, h - 20);
        s.Pos = QPoint(x, y - h);
        break;
    case capTopCenter:
        s.Pointer << QPoint(c + 15, h) << QPoint(c, h - 20) << QPoint(c + 30, h - 20);
        s.Pos = QPoint(centred, y - h);
        break;
    case capBottomLeft:
        s.Pointer << QPoint(20, 2) << QPoint(20, 22) << QPoint(40, 22);
        s.Pos = QPoint(x, y + AControl.height());
        break;
    case capBottomCenter:
        s.Pointer << QPoint(c + 15, 2) << QPoint(c, 22) << QPoint(c + 30, 22);
        s.Pos = QPoint(centred, y + AControl.height());
        break;
    case capBottomRight:
        s.Pointer << QPoint(w - 20, 2) << QPoint(w - 20, 22) << QPoint(w - 40, 22);
        s.Pos = QPoint(x + AControl.width() - w, y + AControl.height());
        break;
    }
    return s;
}

TShapeForm::TShapeForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    // Shown beside the main window without taking its focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    pnltop = new QFrame(this);
    pnltop->setObjectName(QStringLiteral("pnltop"));
    pnltop->setFixedHeight(30);
    pnlcenter = new QFrame(this);
    pnlcenter->setObjectName(QStringLiteral("pnlcenter"));
    pnlbottom = new QFrame(this);
    pnlbottom->setObjectName(QStringLiteral("pnlbottom"));
    pnlbottom->setFixedHeight(41);
    layout->addWidget(pnltop);
    layout->addWidget(pnlcenter, 1);
    layout->addWidget(pnlbottom);
    layout->setContentsMargins(4, kBodyGap + 2, 4, 4);
}

TShapeForm::~TShapeForm()
{
    // Qt ignores the removal of a filter that is not installed, so this needs no test for whether
    // the popup is showing.
    qApp->removeEventFilter(this);
}

void TShapeForm::CreateShape(TVtArrowPosition AP, QWidget *AControl, bool AForce)
{
    // A repeated call for the same control keeps the old outline even if the control moved or the
    // popup was resized; such callers need AForce or ForgetShape first. FLastControl is a
    // QPointer, so a destroyed control reads as null and never matches a new one.
    if (!AControl || (!AForce && AControl == FLastControl && FHasShape))
        return;
    const QRect control(AControl->mapToGlobal(QPoint(0, 0)), AControl->size());
    FArrow = int(AP);
    FShape = VtShapeGeometry(AP, size(), control);
    FHasShape = true;
    // The content stays clear of the pointer's side.
    if (PointsUp(FArrow))
        layout()->setContentsMargins(4, kBodyGap + 2, 4, 4);
    else
        layout()->setContentsMargins(4, 4, 4, kPointer);
    // The mask cuts the window itself to the outline, so clicks beside the pointer go to whatever
    // lies beneath. It follows the current size and has to be set again after a resize.
    setMask(QRegion(OutlinePath(FShape).toFillPolygon().toPolygon()));
    move(FShape.Pos);
    update();
    FLastControl = AControl;
}

void TShapeForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Until CreateShape has run there is no geometry, so the whole window is drawn as a plain
    // rounded rectangle.
    const QPainterPath path = FHasShape ? OutlinePath(FShape) : [this] {
        QPainterPath p;
        p.addRoundedRect(QRectF(rect()), kCorner / 2.0, kCorner / 2.0);
        return p;
    }();
    painter.fillPath(path, palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // The half-pixel shift puts the one-pixel pen on pixel centres, which keeps straight edges
    // sharp under antialiasing.
    painter.drawPath(path.translated(0.5, 0.5));
}

void TShapeForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The popup does not take the focus, so keys and outside clicks go to other widgets and can
    // only be seen from the application object. Installing the filter twice does not make it run
    // twice.
    qApp->installEventFilter(this);
}

void TShapeForm::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void TShapeForm::FormDeactivate()
{
    if (FDeactivateClose)
        close();
}

bool TShapeForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // The press is not consumed, so the clicked widget still gets it after the balloon closes.
    // Watched objects that are not widgets give null in the cast and are passed over.
    case QEvent::MouseButtonPress: {
        // A click outside the balloon.
        auto *w = qobject_cast<QWidget *>(watched);
        // A menu the balloon opened is part of it.
        if (w && w->window() != this && !qobject_cast<QMenu *>(w->window()))
            FormDeactivate();
        break;
    }
    case QEvent::KeyPress:
        // Escape is swallowed only if it really closed the popup; with CloseAfterDeactivate off it
        // goes on to its receiver.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && isVisible()) {
            FormDeactivate();
            if (!isVisible())
                return true;
        }
        break;
    case QEvent::ApplicationDeactivate:
        FormDeactivate();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
