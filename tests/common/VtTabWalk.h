// Walking a screen by Tab as a user does: the widgets Tab stops at, one
// round from a start, and the stops at which nothing on the screen shows
// where the focus is.
#pragma once

#include <QApplication>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace vttest {

// The widgets Tab reaches from AStart (included), pressing Tab in the
// focused widget each time, until it comes round again (at most AMax).
inline QList<QWidget *> TabRound(QWidget *AStart, int AMax = 200)
{
    QList<QWidget *> reached;
    AStart->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < AMax; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || reached.contains(focused))
            break;
        reached << focused;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return reached;
}

// The stops of AStops at which the picture of AWindow is the same, round
// the stop, as with the focus nowhere: the user cannot see where Tab went.
inline QStringList StopsShowingNothing(QWidget *AWindow, const QList<QWidget *> &AStops)
{
    const auto around = [AWindow](QWidget *w) {
        return QRect(w->mapTo(AWindow, QPoint(0, 0)), w->size()).adjusted(-2, -2, 2, 2).intersected(AWindow->rect());
    };
    QStringList blind;
    for (QWidget *stop : AStops) {
        stop->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = AWindow->grab(around(stop)).toImage();
        stop->clearFocus();
        QApplication::processEvents();
        const QImage plain = AWindow->grab(around(stop)).toImage();
        if (focused == plain)
            blind << stop->objectName() + QLatin1Char('/') + QString::fromLatin1(stop->metaObject()->className());
    }
    return blind;
}

} // namespace vttest
