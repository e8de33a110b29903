/*
 * Paints a tab widget's pane from a pixmap kept between paints. paintEvent takes the pane's
 * rectangle from PaneRect and hands it to DrawBackground, which builds the pixmap anew when there
 * is none, when its size differs or when a DrawBackgroundEvent handler is connected, and then
 * copies it to the screen. SetDrawTabBorder drops the pixmap, so the repaint it asks for has to
 * build a new one.
 */
#include "VtTBXTabs.h"

#include <QMetaMethod>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TVtTBXTabControl::TVtTBXTabControl(QWidget *parent)
    : QTabWidget(parent)
{
}

QSize TVtTBXTabControl::minimumSizeHint() const
{
    QSize least = QTabWidget::minimumSizeHint();
    // isHidden, unlike !isVisible, is false for a bar whose window has not been shown yet, so its
    // height still counts then.
    if (!tabBar()->isHidden())
        return least;
    const QSize bar = tabBar()->minimumSizeHint();
    if (tabPosition() == North || tabPosition() == South)
        least.rheight() -= bar.height();
    else
        least.rwidth() -= bar.width();
    return least;
}

void TVtTBXTabControl::SetDrawTabBorder(bool AValue)
{
    if (FDrawTabBorder == AValue)
        return;
    FDrawTabBorder = AValue;
    FBackground = QPixmap(); // the cached pane shows the old border
    update();
}

QRect TVtTBXTabControl::PaneRect() const
{
    QStyleOptionTabWidgetFrame opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_TabWidgetTabPane, &opt, this);
}

void TVtTBXTabControl::DrawBackground(QPainter *APainter, const QRect &ARect)
{
    if (!APainter || ARect.isEmpty())
        return;
    const bool handler = isSignalConnected(QMetaMethod::fromSignal(&TVtTBXTabControl::DrawBackgroundEvent));
    // Sizes are compared in logical pixels: at a pixel ratio of 2 a 300 by 200 pane is kept as 600
    // by 400 and still matches.
    if (FBackground.isNull() || FBackground.deviceIndependentSize().toSize() != ARect.size() || handler) {
        // Drawn at the screen's pixel density, so the pane stays sharp when scaled.
        const qreal dpr = devicePixelRatioF();
        QPixmap bitmap(ARect.size() * dpr);
        bitmap.setDevicePixelRatio(dpr);
        bitmap.fill(palette().color(QPalette::Base));
        QPainter p(&bitmap);
        const QRect local(QPoint(0, 0), ARect.size());
        bool paintDefault = true;
        emit DrawBackgroundEvent(&p, local, pstPrePaint, paintDefault);
        if (paintDefault && FDrawTabBorder) {
            // The style draws the frame with its tab edge towards the tabs,
            // whichever side they are on.
            QStyleOptionTabWidgetFrame opt;
            initStyleOption(&opt);
            opt.rect = local;
            style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
        }
        emit DrawBackgroundEvent(&p, local, pstPostPaint, paintDefault);
        p.end();
        FBackground = bitmap;
    }
    APainter->drawPixmap(ARect.topLeft(), FBackground);
}

void TVtTBXTabControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawBackground(&p, PaneRect());
}
