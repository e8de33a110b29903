/*
 * Draws a round progress indicator in layers: a full disc in the remaining colour, a pie for the
 * part done, an optional inner disc that leaves a ring of both, and the text last. The setters for
 * range and position keep FMin below FMax and FPosition between them, which the division in
 * paintEvent relies on. Changes that can alter the room the text needs also call updateGeometry,
 * since minimumSizeHint works from text, font and inner disc.
 */
#include "ProgressWheel.h"

#include <QConicalGradient>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

// The largest square that fits, so the alignment moves it along the longer side only: in 200 x 100
// it starts at x 0, 50 or 100.
QRect VtWheelArea(const QSize &ASize, TProgressAlign AAlign)
{
    const int side = qMin(ASize.width(), ASize.height());
    int x = 0;
    int y = 0;
    switch (AAlign) {
    case TProgressAlign::paCenter:
        x = (ASize.width() - side) / 2;
        y = (ASize.height() - side) / 2;
        break;
    case TProgressAlign::paLeftOrTop:
        break;
    case TProgressAlign::paRightOrBottom:
        x = ASize.width() - side;
        y = ASize.height() - side;
        break;
    }
    return QRect(x, y, side, side);
}

QString VtWheelText(int AMin, int AMax, int APosition)
{
    if (AMax == AMin)
        return QStringLiteral("0%");
    // Integer division cuts off: 2 in 0..3 reads 66%, and a position short of AMax never reads
    // 100%.
    return QString::number((APosition - AMin) * 100 / (AMax - AMin)) + QLatin1Char('%');
}

QColor VtBlendColor(const QColor &AFrom, const QColor &ATo, double AFraction)
{
    // Each channel is blended on its own, 0 towards 200 at 0.25 giving 50; alpha is not carried
    // over.
    auto mix = [AFraction](int a, int b) { return int(std::lround(a + (b - a) * AFraction)); };
    return QColor(mix(AFrom.red(), ATo.red()), mix(AFrom.green(), ATo.green()), mix(AFrom.blue(), ATo.blue()));
}

TProgressWheel::TProgressWheel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setProperty("vtProgressWheel", true);
    resize(100, 100);
}

void TProgressWheel::SetStartAngle(int AValue)
{
    FStartAngle = qBound(0, AValue, 359);
    update();
}

void TProgressWheel::SetInnerSize(int AValue)
{
    FInnerSize = qBound(0, AValue, 99);
    updateGeometry();
    update();
}

void TProgressWheel::SetShowText(bool AValue)
{
    FShowText = AValue;
    updateGeometry();
    update();
}

void TProgressWheel::SetMin(int AValue)
{
    // To move 0..100 to 200..300, call SetMax first: SetMin(200) alone would stop at 99.
    FMin = AValue >= FMax ? FMax - 1 : AValue;
    FPosition = qBound(FMin, FPosition, FMax);
    updateGeometry();
    update();
}

void TProgressWheel::SetMax(int AValue)
{
    FMax = AValue <= FMin ? FMin + 1 : AValue;
    FPosition = qBound(FMin, FPosition, FMax);
    updateGeometry();
    update();
}

void TProgressWheel::SetPosition(int AValue)
{
    const int value = qBound(FMin, AValue, FMax);
    if (value == FPosition)
        return;
    FPosition = value;
    // (a wider percentage may need a larger ring)
    updateGeometry();
    update();
}

QString TProgressWheel::Text() const
{
    QString text = VtWheelText(FMin, FMax, FPosition);
    if (OnText)
        OnText(text);
    return text;
}

namespace {

// How far the text is raised above the ring's centre in a control of the
// given height (paintEvent and the least size share it).
int TextRaise(int AInnerSize, int AHeight)
{
    return AInnerSize * AHeight / 6000;
}

} // namespace

QSize TProgressWheel::minimumSizeHint() const
{
    if (!FShowText)
        return QSize();
    // Measured at full as well as now, so the ring need not grow as "9%" becomes "100%".
    QString full = VtWheelText(FMin, FMax, FMax);
    if (OnText)
        OnText(full);
    const QFontMetricsF metrics(font());
    const qreal halfWidth = std::max(metrics.horizontalAdvance(Text()), metrics.horizontalAdvance(full)) / 2;
    const qreal halfHeight = metrics.height() / 2;
    // The text's box, centred and raised as it is drawn, within the inner
    // disc (the whole ring when it has none), a pixel clear of its rim.
    const qreal disc = FInnerSize > 0 ? FInnerSize / 100.0 : 1.0;
    // A first guess without the raise: the box's half diagonal must fit the disc's radius. A half
    // box of 12 x 8 with inner size 60 gives 49, and the loop grows it to 52 for the pixel of
    // clearance. It ends because each step adds far more to the radius (inner size / 200) than to
    // the raise (inner size / 6000).
    int side = int(std::ceil(2 * std::hypot(halfWidth, halfHeight) / disc));
    while (side * disc / 2 < std::hypot(halfWidth, halfHeight + TextRaise(FInnerSize, side)) + 1)
        ++side;
    return QSize(side, side);
}

void TProgressWheel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void TProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (FColor.isValid())
        painter.fillRect(rect(), FColor);
    const QRectF area = VtWheelArea(size(), FAlign);
    painter.setPen(Qt::NoPen);
    painter.setBrush(FRemain);
    painter.drawEllipse(area);
    if (FPosition > FMin) {
        const double fraction = double(FPosition - FMin) / double(FMax - FMin);
        QBrush brush(FDoneMax);
        if (FGradientMode == TGradientMode::gmPosition) {
            brush = QBrush(VtBlendColor(FDoneMin, FDoneMax, fraction));
        } else if (FGradientMode == TGradientMode::gmAngle) {
            // Qt's conical positions run counter-clockwise from the given
            // angle: clockwise progress t sits at position 1 - t.
            QConicalGradient gradient(area.center(), 90 - FStartAngle);
            // So t = 0.25 lies at position 0.75, a quarter of the way from FDoneMin to FDoneMax.
            gradient.setColorAt(0, FDoneMax);
            gradient.setColorAt(1, FDoneMin);
            brush = QBrush(gradient);
        }
        painter.setBrush(brush);
        if (FPosition >= FMax) {
            painter.drawEllipse(area);
        } else {
            // Qt's angles: 1/16 degree, counter-clockwise from 3 o'clock.
            const int start = (90 - FStartAngle) * 16;
            // Negative runs clockwise: a quarter done from start angle 0 is -1440, from 12 to 3
            // o'clock.
            const int span = -int(std::lround(fraction * 360.0 * 16));
            painter.drawPie(area, start, span);
        }
    }
    if (FInnerSize > 0) {
        // The margin on each side: an area 100 wide with inner size 60 gives 20, leaving a disc 60
        // wide.
        const double margin = area.width() * (100 - FInnerSize) / 200.0;
        painter.setBrush(FInner);
        painter.drawEllipse(area.adjusted(margin, margin, -margin, -margin));
    }
    if (FShowText) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const int up = TextRaise(FInnerSize, height());
        painter.drawText(rect().translated(0, -up), Qt::AlignCenter, Text());
    }
}
