/*
 * Places a speech-bubble window beside an anchor, fills it through a content callback and closes
 * it on a click, a timeout or the loss of its parent window. TVtHintBalloonControl packs texts and
 * sizes into a quoted settings string. ShowHintBalloon appends the room measured around the
 * anchor, runs the callback, which reads the settings and sizes MainPanel, and only then derives
 * the window's bounds from that size. The geometry and layout functions work on plain sizes and
 * rectangles, without widgets. Living balloons stand in one list shared by all controls, which
 * CloseHintBalloons empties.
 */
#include "VtHintballoon.h"

#include "VtTheme.h"
#include "VtWordWrap.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// The constructor adds a balloon and the destructor removes it, so the list holds no deleted ones.
// Being a local static, it is built on first use.
QList<TVtHintBalloon *> &LivingBalloons()
{
    static QList<TVtHintBalloon *> balloons;
    return balloons;
}

bool IsTopPosition(TVtHintBalloonArrowPosition position)
{
    return position == bapTopLeft || position == bapTopRight;
}

// The position names the side of the anchor on which the panel lies. A panel exactly as large as
// the room still fits; a negative room holds none.
bool RoomHolds(const TVtBalloonRoom &room, TVtHintBalloonArrowPosition position, const QSize &panel)
{
    switch (position) {
    case bapTopLeft:
        return panel.width() <= room.Left && panel.height() <= room.Top;
    case bapTopRight:
        return panel.width() <= room.Right && panel.height() <= room.Top;
    case bapBottomLeft:
        return panel.width() <= room.Left && panel.height() <= room.Bottom;
    case bapBottomRight:
        return panel.width() <= room.Right && panel.height() <= room.Bottom;
    }
    return false;
}

// Gives the anchor corner the arrow points at. An anchor at (100, 50) sized 20 by 10 gives (120,
// 60) for bapBottomRight, where QRect's own right and bottom would give (119, 59).
QPoint AnchorCorner(const QRect &anchor, TVtHintBalloonArrowPosition position)
{
    // Corners as the far edges, not Qt's inclusive right()/bottom().
    const int right = anchor.x() + anchor.width();
    const int bottom = anchor.y() + anchor.height();
    switch (position) {
    case bapTopLeft:
        return QPoint(anchor.x(), anchor.y());
    case bapTopRight:
        return QPoint(right, anchor.y());
    case bapBottomLeft:
        return QPoint(anchor.x(), bottom);
    case bapBottomRight:
        return QPoint(right, bottom);
    }
    return anchor.topLeft();
}

// Quotes one entry and doubles the quotes inside it, so that quotes and semicolons in a text do
// not end the entry early: it's becomes 'it''s'.
QString QuoteSetting(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QPixmap BalloonIcon(const QString &name)
{
    QString icon;
    // Case is ignored, so the upper-case names from BalloonIconName match. Any other name, the
    // empty one included, ends in a null pixmap, which the layout takes as no icon.
    for (const char *kind : {"info", "error", "warning"})
        if (name.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
            icon = QString::fromLatin1(kind);
    if (icon.isEmpty())
        return QPixmap();
    const int size = VtThemeMetric::SmallIcon;
    return VtIcon(icon).pixmap(QSize(size, size), qApp->devicePixelRatio());
}

} // namespace

// --- geometry ----------------------------------------------------------------------------

TVtBalloonRoom CalcBalloonRoom(const QRect &anchor, const QRect &screen)
{
    const int hx = anchor.width() / 2;
    const int hy = anchor.height() / 2;
    const int ax = anchor.x() + hx;
    const int ay = anchor.y() + hy;
    TVtBalloonRoom room;
    // The balloon reaches back over the anchor by VtBalloonArrowDistance, so the widths gain that
    // distance, while the heights lose the arrow's height. Results can be negative when the anchor
    // is at or beyond a screen edge.
    room.Left = ax - screen.x() + VtBalloonArrowDistance - hx - VtBalloonScreenMargin;
    room.Top = ay - screen.y() - hy - VtBalloonArrowHeight - VtBalloonScreenMargin;
    room.Right = screen.x() + screen.width() + VtBalloonArrowDistance - ax - hx - VtBalloonScreenMargin;
    room.Bottom = screen.y() + screen.height() - (ay + hy + VtBalloonArrowHeight + VtBalloonScreenMargin);

    // The largest area; on ties the first in this order.
    const struct
    {
        TVtHintBalloonArrowPosition position;
        int width;
        int height;
    } areas[] = {{bapTopLeft, room.Left, room.Top},
                 {bapBottomLeft, room.Left, room.Bottom},
                 {bapTopRight, room.Right, room.Top},
                 {bapBottomRight, room.Right, room.Bottom}};
    qint64 best = 0;
    // The first area is taken whatever its size, so Largest and MaxSize are set even when no side
    // has room. The product is 64-bit to keep it from overflowing.
    bool first = true;
    for (const auto &area : areas) {
        const qint64 size = qint64(area.width) * area.height;
        if (first || size > best) {
            best = size;
            first = false;
            room.Largest = area.position;
            room.MaxSize = QSize(area.width, area.height);
        }
    }
    return room;
}

TVtBalloonGeometry CalcBalloonGeometry(const QRect &anchor, const TVtBalloonRoom &room, const QSize &panel,
                                       TVtHintBalloonArrowPosition requested)
{
    TVtBalloonGeometry geometry;
    // Used when no position holds the panel.
    geometry.Position = room.Largest;
    for (int i = 0; i < 4; ++i) {
        // Tries the requested position first, then the next enum values, wrapping after 3: a
        // request of 2 gives the order 2, 3, 0, 1. This relies on the four values being 0 to 3.
        const auto position = TVtHintBalloonArrowPosition((int(requested) + i) % 4);
        if (RoomHolds(room, position, panel)) {
            geometry.Position = position;
            break;
        }
    }
    const QPoint corner = AnchorCorner(anchor, geometry.Position);
    geometry.Corner = corner;

    int width = panel.width() + 1;
    int height;
    if (IsTopPosition(geometry.Position)) {
        geometry.PanelTop = 0;
        height = panel.height() + VtBalloonArrowHeight - 1;
    } else {
        // The same 22 at which BalloonShape starts the body below an upward arrow; the two have to
        // change together.
        geometry.PanelTop = 22;
        height = 22 + panel.height() + 1;
    }
    // The arrow's base reaches 40 pixels in from the side, so a tiny or empty panel still gets a
    // window that can hold it.
    width = qMax(width, 41);
    height = qMax(height, 22);

    int left = 0;
    int top = 0;
    switch (geometry.Position) {
    case bapTopLeft:
        // The window's right edge lies VtBalloonArrowDistance past the corner. Its bottom edge,
        // where the arrow's tip is, touches the corner's height.
        left = corner.x() + VtBalloonArrowDistance - width;
        top = corner.y() - height;
        break;
    case bapTopRight:
        left = corner.x() - VtBalloonArrowDistance;
        top = corner.y() - height;
        break;
    case bapBottomRight:
        left = corner.x() - VtBalloonArrowDistance;
        // BalloonShape draws the upward tip at y 2, so the window starts two pixels higher: for a
        // corner at 300 the window's top is 298 and the tip is at 300.
        top = corner.y() - 2;
        break;
    case bapBottomLeft:
        left = corner.x() + VtBalloonArrowDistance - width;
        top = corner.y() - 2;
        break;
    }
    geometry.Bounds = QRect(left, top, width, height);
    return geometry;
}

// Gives the outline in window coordinates. The window mask, the fill and the border all come from
// it, so a change here moves them together.
QPainterPath BalloonShape(TVtHintBalloonArrowPosition position, const QSize &windowSize)
{
    const qreal w = windowSize.width();
    const qreal h = windowSize.height();
    QPainterPath body;
    QPolygonF arrow;
    switch (position) {
    case bapTopLeft:
        // The body ends at h - 18 and the arrow's base lies at h - 20, so the two overlap and join
        // without a gap.
        body.addRoundedRect(QRectF(0, 0, w, h - 18), VtBalloonCornerRadius, VtBalloonCornerRadius);
        arrow << QPointF(w - 40, h - 20) << QPointF(w - 20, h) << QPointF(w - 20, h - 20);
        break;
    case bapTopRight:
        body.addRoundedRect(QRectF(0, 0, w, h - 18), VtBalloonCornerRadius, VtBalloonCornerRadius);
        arrow << QPointF(20, h - 20) << QPointF(20, h) << QPointF(40, h - 20);
        break;
    case bapBottomRight:
        body.addRoundedRect(QRectF(0, 22, w, h - 22), VtBalloonCornerRadius, VtBalloonCornerRadius);
        arrow << QPointF(20, 2) << QPointF(20, 22) << QPointF(40, 22);
        break;
    case bapBottomLeft:
        body.addRoundedRect(QRectF(0, 22, w, h - 22), VtBalloonCornerRadius, VtBalloonCornerRadius);
        arrow << QPointF(w - 20, 2) << QPointF(w - 20, 22) << QPointF(w - 40, 22);
        break;
    }
    // Repeating the first point closes the triangle. Uniting it with the body leaves one outline,
    // so the border runs around the arrow and not across its base.
    arrow << arrow.first();
    QPainterPath triangle;
    triangle.addPolygon(arrow);
    return body.united(triangle).simplified();
}

// Finds the panel size in steps: wrap at the best width, widen if too tall, narrow if too wide,
// widen again for a long title, and fall back to scrolling when the room is still exceeded. Each
// step builds on the panel left by the one before, so their order matters. measureText may return
// a width above the one asked for, when a word does not break.
TVtTextBalloonLayout LayoutTextBalloon(const QSize &iconSize, const QSize &titleSize,
                                       const std::function<QSize(int width)> &measureText, int bestWidth,
                                       const QSize &maxSize)
{
    TVtTextBalloonLayout layout;
    const bool hasIcon = iconSize.isValid() && !iconSize.isEmpty();
    const bool hasTitle = titleSize.isValid() && !titleSize.isEmpty();
    if (hasIcon)
        layout.Icon = QRect(QPoint(10, 10), iconSize);
    // The title starts 8 pixels after the icon: a 16-pixel icon at 10 puts it at 34. Without an
    // icon it takes the margin of 10.
    if (hasTitle)
        layout.Title = QRect(QPoint(hasIcon ? layout.Icon.x() + layout.Icon.width() + 8 : 10, 12), titleSize);
    int lower = 0;
    if (hasIcon)
        lower = layout.Icon.y() + layout.Icon.height();
    if (hasTitle)
        lower = qMax(lower, layout.Title.y() + layout.Title.height());
    // The text starts below the lower of icon and title. An icon ending at 26 and a title ending
    // at 27 put it at 35.
    const int textTop = (hasIcon || hasTitle) ? lower + 8 : 10;

    // A short message still gets a balloon wide enough to read as one (a
    // sliver under a field is easily missed), as far as the room allows; a
    // longer one wraps at that width too, so the panel's width is its
    // text's and never a column of a few characters in a wide box.
    constexpr int kMinPanelWidth = 240;
    // A best width of 100 becomes 240 when the room is 500 wide, and 180 when the room is only
    // 180.
    bestWidth = qMax(bestWidth, qMin(kMinPanelWidth, maxSize.width()));

    // Wraps the text at a width and makes the panel hold it.
    auto setTextWidth = [&](int width) {
        const QSize size = measureText(qMax(width, 1));
        layout.Text = QRect(10, textTop, size.width(), size.height());
        layout.Panel = QSize(layout.Text.x() + layout.Text.width() + 10, layout.Text.y() + layout.Text.height() + 10);
    };
    // 20 is the margin of 10 on both sides, which setTextWidth adds back to the panel.
    setTextWidth(bestWidth - 20);

    const int maxW = maxSize.width();
    const int maxH = maxSize.height();
    if (layout.Panel.height() > maxH) {
        // Too tall: as wide as the room allows, then back toward the best
        // width while the height still fits.
        setTextWidth(maxW - layout.Text.x() - 10);
        int previous = layout.Text.width();
        bool narrowed = false;
        // Not entered if the text is too tall even at the full width; that case is left to the
        // scroll box below.
        while (layout.Panel.height() <= maxH && layout.Text.width() > bestWidth) {
            previous = layout.Text.width();
            setTextWidth(previous - 10);
            narrowed = true;
            if (layout.Text.width() >= previous)
                break; // an unbreakable word: no narrower
        }
        // The last step went too far, so the text returns to the last width that fitted: if 340
        // fits and 330 is too tall, it is measured at 340 again.
        if (narrowed && layout.Panel.height() > maxH)
            setTextWidth(previous);
    }
    // Narrowing makes the text taller, so it stops once the height limit is reached. It also stops
    // when the measured width no longer shrinks, without which an unbreakable word would loop
    // forever.
    while (layout.Panel.width() > maxW && layout.Panel.height() < maxH) {
        const int previous = layout.Text.width();
        setTextWidth(previous - 10);
        if (layout.Text.width() >= previous)
            break;
    }
    // The title does not wrap, so the panel grows to hold it. A title at 34 that is 300 wide gives
    // a panel of 344 and a text width of 324, and the height is measured anew.
    if (hasTitle && layout.Title.x() + layout.Title.width() + 10 > layout.Panel.width()) {
        const int panelWidth = layout.Title.x() + layout.Title.width() + 10;
        const int textWidth = panelWidth - layout.Text.x() - 10;
        layout.Text.setSize(QSize(textWidth, measureText(qMax(textWidth, 1)).height()));
        layout.Panel = QSize(panelWidth, layout.Text.y() + layout.Text.height() + 10);
    }

    // A short text measures narrower than the width it was given, so the minimum is applied to the
    // panel as well. The inner qMax keeps this from shrinking it: a panel of 90 in a room of 60
    // stays 90.
    if (layout.Panel.width() < kMinPanelWidth)
        layout.Panel.setWidth(qMin(kMinPanelWidth, qMax(maxW, layout.Panel.width())));

    if (layout.Panel.width() > maxW || layout.Panel.height() > maxH) {
        // Still too large: a scroll box takes the content.
        layout.Scroll = true;
        // Adds 20 pixels for the vertical scroll bar. Where the room does not allow them, they are
        // taken from the text, which is then wrapped and measured again.
        int width = layout.Panel.width() + 20;
        if (width > maxW) {
            width = maxW;
            const int textWidth = qMax(layout.Text.width() - 20, 1);
            layout.Text.setSize(QSize(textWidth, measureText(textWidth).height()));
        }
        const int height = qMin(layout.Panel.height(), maxH);
        // The room can be negative, and a size must not be.
        layout.Panel = QSize(qMax(width, 0), qMax(height, 0));
        // The scrolled content ends with the text, so the lower margin has to be part of the
        // text's own height.
        if (layout.Panel.height() < layout.Text.y() + layout.Text.height() + 10)
            layout.Text.setHeight(layout.Text.height() + 10);
        int contentWidth = layout.Text.x() + layout.Text.width();
        if (hasTitle)
            contentWidth = qMax(contentWidth, layout.Title.x() + layout.Title.width());
        layout.ScrollContent = QSize(contentWidth, layout.Text.y() + layout.Text.height());
    }
    return layout;
}

// Title with A;B and Text with it's give 'Title=A;B';'Text=it''s'. VtParseBalloonProperty reads
// this form back.
QString VtBalloonPropertyText(const QList<QPair<QString, QString>> &pairs)
{
    QStringList items;
    for (const auto &pair : pairs)
        items << QuoteSetting(pair.first + QLatin1Char('=') + pair.second);
    return items.join(QLatin1Char(';'));
}

// Reads entries split by semicolons, each quoted or bare. Within quotes a semicolon is plain text
// and a doubled quote stands for one; a quote left open takes in the rest of the string.
QMap<QString, QString> VtParseBalloonProperty(const QString &text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('\'')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
                    current += c;
                    // Skips the second quote of the pair, which would otherwise end the quoted
                    // part.
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(';')) {
            items << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any || !current.isEmpty())
        items << current;

    QMap<QString, QString> settings;
    for (const QString &item : std::as_const(items)) {
        // Only the first equals sign splits, so a=b=c gives the value b=c. An entry without one is
        // dropped.
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // A later entry replaces an earlier one of the same name, so the limits that
        // ShowHintBalloon appends win over those in the caller's settings.
        settings.insert(item.left(eq), item.mid(eq + 1));
    }
    return settings;
}

// --- balloon window ------------------------------------------------------------------

TVtHintBalloon::TVtHintBalloon(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TVtHintBalloon"));
    // Keeps the keyboard focus in the field the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setFrameShape(QFrame::NoFrame);
    MainPanel->setAutoFillBackground(true);
    MainPanel->move(0, 0);
    MainPanel->installEventFilter(this);
    LivingBalloons().append(this);
}

TVtHintBalloon::~TVtHintBalloon()
{
    // A balloon deleted directly has not been through OnFormClick, so the application filter is
    // taken off here too.
    qApp->removeEventFilter(this);
    LivingBalloons().removeAll(this);
}

QList<TVtHintBalloon *> TVtHintBalloon::Balloons()
{
    return LivingBalloons();
}

void TVtHintBalloon::ShowHintBalloon(const TVtHintBalloonCreateContentProcess &createContent, int left, int top,
                                     QWidget *sourceControl, int duration,
                                     TVtHintBalloonArrowPosition arrowPosition,
                                     TVtHintBalloonAnimationType animationType, unsigned animationSpeed)
{
    // With a source control, left and top are ignored and its whole rectangle is the anchor;
    // otherwise the anchor is a point of zero size.
    QRect anchor;
    if (sourceControl)
        anchor = QRect(sourceControl->mapToGlobal(QPoint(0, 0)), sourceControl->size());
    else
        anchor = QRect(left, top, 0, 0);
    // An anchor whose centre is off every screen falls back to the control's screen, then the
    // primary one, then a fixed rectangle.
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen && sourceControl)
        screen = sourceControl->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

    const TVtBalloonRoom room = CalcBalloonRoom(anchor, screenRect);
    QString settings = FCustomProperty;
    if (!settings.isEmpty())
        settings += QLatin1Char(';');
    // Has to come before the callback, which reads these limits to size its content.
    settings += VtBalloonPropertyText({{QStringLiteral("MainPanelMaxWidth"), QString::number(room.MaxSize.width())},
                                       {QStringLiteral("MainPanelMaxHeight"), QString::number(room.MaxSize.height())}});
    FCustomProperty = settings;

    // The callback must leave MainPanel at its final size, because the geometry is taken from it
    // right afterwards.
    if (createContent)
        createContent(this);

    FGeometry = CalcBalloonGeometry(anchor, room, MainPanel->size(), arrowPosition);
    MainPanel->move(0, FGeometry.PanelTop);
    setGeometry(FGeometry.Bounds);
    setMask(QRegion(BalloonShape(FGeometry.Position, FGeometry.Bounds.size()).toFillPolygon().toPolygon()));
    // The panel is a child and covers the window's own painting, so its mask is drawn in by the
    // border's width to leave the border visible.
    QPainterPath panelShape;
    panelShape.addRoundedRect(QRectF(MainPanel->rect()).adjusted(BorderWidth(), BorderWidth(), -BorderWidth(),
                                                                  -BorderWidth()),
                              VtBalloonCornerRadius, VtBalloonCornerRadius);
    MainPanel->setMask(QRegion(panelShape.toFillPolygon().toPolygon()));

    // Closes when the user works elsewhere: a click outside, another
    // application, or the window it points into going away.
    qApp->installEventFilter(this);
    // Armed from the next turn of the event loop, so the click that made the
    // balloon does not close it on its way up to the parent widgets.
    QTimer::singleShot(0, this, [this] { FArmed = true; });
    if (parentWidget())
        parentWidget()->installEventFilter(this);

    // Here animationSpeed is the length of the fade in milliseconds. The opacity drops to 0 before
    // show, so the balloon does not flash up first.
    if (animationType == batBlend && animationSpeed != 0) {
        setWindowOpacity(0.0);
        auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(int(animationSpeed));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    show();
    raise();
    update();

    // With a duration of 0 or less there is no timer, and the balloon stays until something else
    // closes it.
    if (duration > 0) {
        FCloseTimer = new QTimer(this);
        FCloseTimer->setObjectName(QStringLiteral("CloseTimer"));
        FCloseTimer->setSingleShot(true);
        FCloseTimer->setInterval(duration);
        connect(FCloseTimer, &QTimer::timeout, this, &TVtHintBalloon::OnFormClick);
        FCloseTimer->start();
    }
}

void TVtHintBalloon::OnFormClick()
{
    // One click can arrive here several times, through the application filter, the filter on the
    // content and mousePressEvent; only the first has an effect.
    if (FReleased)
        return;
    FReleased = true;
    qApp->removeEventFilter(this);
    hide();
    // The call often comes from the balloon's own event handling, where an immediate delete would
    // pull the object from under the running code.
    deleteLater();
}

void TVtHintBalloon::LetClicksThrough()
{
    // The window handle exists only once the native window has been created, so a call before the
    // balloon is shown sets just the widget attribute.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window system routes the click past the window to the one below.
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowTransparentForInput);
}

void TVtHintBalloon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPainterPath shape = BalloonShape(FGeometry.Position, size());
    painter.fillPath(shape, MainPanel->palette().color(QPalette::Window));
    painter.setPen(QPen(QColor::fromRgb(VtThemeColor::BalloonBorder), 1));
    // One pixel smaller than the window, so that the right and bottom border lines fall inside it.
    painter.drawPath(BalloonShape(FGeometry.Position, size() - QSize(1, 1)));
}

void TVtHintBalloon::mousePressEvent(QMouseEvent *)
{
    OnFormClick();
}

bool TVtHintBalloon::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A click on the balloon or its content closes it, and so does a
        // click anywhere else once the balloon is up.
        if (watched->isWidgetType()) {
            // The application filter also sees presses delivered to window objects that are not
            // widgets; those are passed over, as the cast would be wrong for them.
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == this || isAncestorOf(widget) || FArmed)
                OnFormClick();
        }
        break;
    case QEvent::ApplicationDeactivate:
        OnFormClick();
        break;
    case QEvent::Hide:
    case QEvent::Close:
        // Hide and Close of every widget pass through here, so only the parent's count.
        if (watched == parentWidget())
            OnFormClick();
        break;
    default:
        break;
    }
    // The event is not consumed, so the click that closes the balloon still reaches the control
    // under it.
    return QWidget::eventFilter(watched, event);
}

// --- content builders --------------------------------------------------------------

void VtTextBalloonContent(TVtHintBalloon *balloon)
{
    const QMap<QString, QString> settings = balloon->Settings();
    QFrame *panel = balloon->MainPanel;
    VtThemeNotice(panel);
    // Read after the theming, so that any font set there is the one measured and shown.
    const QFont font = panel->font();
    QFont bold = font;
    bold.setBold(true);

    const QPixmap icon = BalloonIcon(settings.value(QStringLiteral("IconeResName")));
    const QString title = settings.value(QStringLiteral("Title"));
    // Measured as the label will show it: its lines end between words.
    const QString text = VtKeepWordsWhole(settings.value(QStringLiteral("Text")));
    const int bestWidth = settings.value(QStringLiteral("MainPanelBestWidth")).toInt();
    const QSize maxSize(settings.value(QStringLiteral("MainPanelMaxWidth")).toInt(),
                        settings.value(QStringLiteral("MainPanelMaxHeight")).toInt());

    const QFontMetrics textMetrics(font);
    const QFontMetrics titleMetrics(bold);
    // An empty title gives an invalid size, which the layout reads as no title and leaves no space
    // for.
    const QSize titleSize = title.isEmpty() ? QSize() : titleMetrics.size(0, title);
    // The height of 1 << 20 is only a bound large enough not to limit the wrapped text.
    const auto measure = [&](int width) {
        return textMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, text).size();
    };
    // The icon's size is passed in logical pixels: at a device ratio of 2, a pixmap 32 pixels wide
    // counts as 16.
    const TVtTextBalloonLayout layout =
        LayoutTextBalloon(icon.isNull() ? QSize() : icon.deviceIndependentSize().toSize(), titleSize, measure,
                          bestWidth, maxSize);

    QWidget *host = panel;
    if (layout.Scroll) {
        auto *box = new QScrollArea(panel);
        box->setObjectName(QStringLiteral("ScrollBox"));
        box->setFrameShape(QFrame::NoFrame);
        box->setGeometry(QRect(QPoint(0, 0), layout.Panel));
        box->viewport()->setAutoFillBackground(false);
        // Created without a parent, because setWidget makes the scroll area its owner.
        host = new QWidget;
        host->setObjectName(QStringLiteral("ScrollContent"));
        host->resize(layout.ScrollContent);
        box->setWidget(host);
        box->viewport()->installEventFilter(balloon);
        host->installEventFilter(balloon);
    }
    if (!icon.isNull()) {
        auto *image = new QLabel(host);
        image->setObjectName(QStringLiteral("Icon"));
        image->setPixmap(icon);
        image->setGeometry(layout.Icon);
        image->installEventFilter(balloon);
    }
    if (!title.isEmpty()) {
        auto *label = new QLabel(title, host);
        label->setObjectName(QStringLiteral("Title"));
        label->setFont(bold);
        // Plain text keeps markup in a message from being interpreted, and so keeps the label in
        // line with the measured size.
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(layout.Title);
        label->installEventFilter(balloon);
    }
    auto *label = new QLabel(text, host);
    label->setObjectName(QStringLiteral("Text"));
    // Set on the label itself: under the application style sheet a child
    // does not take its font from the panel.
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(layout.Text);
    label->installEventFilter(balloon);
    // This is the size ShowHintBalloon reads next to place the window.
    panel->resize(layout.Panel);
}

void VtPictureBalloonContent(TVtHintBalloon *balloon)
{
    const QMap<QString, QString> settings = balloon->Settings();
    QFrame *panel = balloon->MainPanel;
    VtThemeNotice(panel, VtThemeColor::PictureBackdrop);
    const int maxW = settings.value(QStringLiteral("MainPanelMaxWidth")).toInt();
    const int maxH = settings.value(QStringLiteral("MainPanelMaxHeight")).toInt();

    QPixmap picture(settings.value(QStringLiteral("ImageFileName")));
    // Height is limited first, then width, each keeping the proportions. A picture of 1000 by 500
    // in a room of 300 by 250 becomes 500 by 250, then 300 by 150.
    if (!picture.isNull() && maxH > 0 && picture.height() > maxH)
        picture = picture.scaled(qRound(double(picture.width()) * maxH / picture.height()), maxH,
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!picture.isNull() && maxW > 0 && picture.width() > maxW)
        picture = picture.scaled(maxW, qRound(double(picture.height()) * maxW / picture.width()),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Picture"));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(picture);
    image->setGeometry(QRect(QPoint(0, 0), picture.size()));
    image->installEventFilter(balloon);
    // A file that does not load gives a null pixmap, and so a panel of 0 by 0.
    panel->resize(picture.size());
}

// --- balloon component -------------------------------------------------------------

TVtHintBalloonControl::TVtHintBalloonControl(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("HintBalloon"));
}

namespace {
QString BalloonIconName(TVtHintBalloonMsgType type)
{
    switch (type) {
    case bmtInfo: return QStringLiteral("INFO");
    case bmtError: return QStringLiteral("ERROR");
    case bmtWarning: return QStringLiteral("WARNING");
    // Without a type the name stays empty and no icon is shown.
    case bmtNone: break;
    }
    return QString();
}
} // namespace

TVtHintBalloon *TVtHintBalloonControl::ShowFieldHintBalloon(TVtHintBalloonMsgType blnMsgType,
                                                            const QString &blnTitle, const QString &blnText,
                                                            QWidget *blnField)
{
    if (!blnField)
        return nullptr;
    constexpr int kMinWidth = 240;
    constexpr int kMaxWidth = 360;
    // A field 100 wide asks for 240, one 500 wide for 360.
    const int width = std::clamp(blnField->width(), kMinWidth, kMaxWidth);
    // The arrow points at the field's lower edge, a little in from its left
    // end, so the balloon hangs below the field and leaves its label free.
    const QPoint tip = blnField->mapToGlobal(QPoint(std::min(blnField->width() / 2, 24), blnField->height()));
    const QString settings = VtBalloonPropertyText({{QStringLiteral("IconeResName"), BalloonIconName(blnMsgType)},
                                                    {QStringLiteral("Title"), blnTitle},
                                                    {QStringLiteral("Text"), blnText},
                                                    {QStringLiteral("MainPanelBestWidth"), QString::number(width)}});
    // No source is passed, since the whole field would then become the anchor instead of the tip.
    // The field's window goes in as owner, so the balloon still closes with it. The tip is 24
    // pixels in, or half the width of a field narrower than 48.
    return Show(VtTextBalloonContent, settings, tip.x(), tip.y(), nullptr, bapBottomRight, blnField->window());
}

TVtHintBalloon *TVtHintBalloonControl::ShowTextHintBalloon(TVtHintBalloonMsgType blnMsgType,
                                                           const QString &blnTitle, const QString &blnText,
                                                           int blnBestWidth, int blnLeft, int blnTop,
                                                           QWidget *blnSourceControl,
                                                           TVtHintBalloonArrowPosition blnArrowPosition)
{
    const QString icon = BalloonIconName(blnMsgType);
    const QString settings = VtBalloonPropertyText({{QStringLiteral("IconeResName"), icon},
                                                    {QStringLiteral("Title"), blnTitle},
                                                    {QStringLiteral("Text"), blnText},
                                                    {QStringLiteral("MainPanelBestWidth"), QString::number(blnBestWidth)}});
    return Show(VtTextBalloonContent, settings, blnLeft, blnTop, blnSourceControl, blnArrowPosition);
}

TVtHintBalloon *TVtHintBalloonControl::ShowPictureHintBalloon(const QString &blnImageFilename, int blnLeft,
                                                              int blnTop, QWidget *blnSourceControl,
                                                              TVtHintBalloonArrowPosition blnArrowPosition)
{
    const QString settings = VtBalloonPropertyText({{QStringLiteral("ImageFileName"), blnImageFilename}});
    return Show(VtPictureBalloonContent, settings, blnLeft, blnTop, blnSourceControl, blnArrowPosition);
}

TVtHintBalloon *TVtHintBalloonControl::ShowCustomHintBalloon(
    const TVtHintBalloonCreateContentProcess &blnCreateContentProcess, const QString &BlncustomProperty,
    int blnLeft, int blnTop, QWidget *blnSourceControl, TVtHintBalloonArrowPosition blnArrowPosition)
{
    // The settings pass through as given, so they have to be in the form VtParseBalloonProperty
    // reads.
    return Show(blnCreateContentProcess, BlncustomProperty, blnLeft, blnTop, blnSourceControl, blnArrowPosition);
}

TVtHintBalloon *TVtHintBalloonControl::Show(const TVtHintBalloonCreateContentProcess &content,
                                            const QString &settings, int left, int top, QWidget *source,
                                            TVtHintBalloonArrowPosition arrow, QWidget *owner)
{
    // The parent is the owner if given, else the source's window, else none; without one, no
    // hiding window closes the balloon. The balloon deletes itself on closing, so the returned
    // pointer is good only until then.
    auto *balloon = new TVtHintBalloon(owner ? owner : source ? source->window() : nullptr);
    balloon->SetCustomProperty(settings);
    balloon->ShowHintBalloon(content, left, top, source, FDuration, arrow, FAnimationType, FAnimationSpeed);
    FLastBalloon = balloon;
    return balloon;
}

int TVtHintBalloonControl::CloseHintBalloons()
{
    // A copy, because each destructor removes its balloon from the shared list during the loop.
    // Balloons of other controls go too, as do those already hidden and waiting for deleteLater,
    // and all of them count in the result.
    const QList<TVtHintBalloon *> balloons = LivingBalloons();
    for (TVtHintBalloon *balloon : balloons)
        delete balloon;
    return int(balloons.size());
}
