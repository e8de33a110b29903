// A window's picture with the balloons standing over it. A balloon is a
// window of its own (a tool tip), so a plain grab of the dialog misses it;
// here each shown balloon is drawn at its place, through its own outline
// (nothing of the window under its corners is painted over), and the
// picture grows to hold a balloon that reaches past the window's edge.
#pragma once

#include "VtHintballoon.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QList>
#include <QWidget>

// AAlso: other windows of its own standing over it (an open pop-up), drawn
// at their places before the balloons. The picture has the window's device
// pixel ratio, so a grab at 150 % is a picture at 150 %.
inline QPixmap VtGrabWithBalloons(QWidget *AWindow, const QList<QWidget *> &AAlso = {})
{
    const QPoint origin = AWindow->mapToGlobal(QPoint(0, 0));
    QRect area(origin, AWindow->size());
    QList<QWidget *> over;
    for (QWidget *window : AAlso)
        if (window && window->isVisible())
            over << window;
    const QList<TVtHintBalloon *> balloons = TVtHintBalloon::Balloons();
    for (TVtHintBalloon *balloon : balloons)
        if (balloon->isVisible())
            over << balloon;
    for (QWidget *window : std::as_const(over))
        area |= window->geometry();
    const qreal dpr = AWindow->devicePixelRatioF();
    QPixmap shot(area.size() * dpr);
    shot.setDevicePixelRatio(dpr);
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    painter.drawPixmap(origin - area.topLeft(), AWindow->grab());
    for (QWidget *window : std::as_const(over)) {
        const QPoint at = window->pos() - area.topLeft();
        painter.save();
        painter.setClipRegion(window->mask().isEmpty() ? QRegion(QRect(at, window->size()))
                                                       : window->mask().translated(at));
        painter.drawPixmap(at, window->grab());
        painter.restore();
    }
    return shot;
}

// Shows a window and lets its layouts run: a balloon is placed from the
// place of the field it points at, so a check pressed before the window
// stood where the user sees it would put its balloon at the screen's corner.
inline void VtShowLaidOut(QWidget *AWindow)
{
    AWindow->show();
    QCoreApplication::processEvents();
}
