// Walking a screen by Tab as a user does: the widgets Tab stops at, one
// round from a start, the stops at which nothing on the screen shows where
// the focus is, and whether the round reads the screen as laid out.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace vttest {

// The widgets Tab reaches from AStart (included), pressing Tab in the
// focused widget each time, until it comes round again (at most AMax
// presses). A widget that keeps the focus over several presses (an entry
// grid walking its cells, the cell's editor inside it) is one stop.
inline QList<QWidget *> TabRound(QWidget *AStart, int AMax = 200)
{
    QList<QWidget *> reached;
    AStart->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < AMax; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            break;
        QWidget *known = nullptr;
        for (QWidget *stop : std::as_const(reached))
            if (stop == focused || stop->isAncestorOf(focused))
                known = stop;
        if (known && known != reached.last())
            break;
        if (!known)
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

// A stop as a message names it: its object name, else a button's text.
inline QString StopName(const QWidget *AStop)
{
    if (!AStop->objectName().isEmpty())
        return AStop->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(AStop))
        return button->text();
    return QString::fromLatin1(AStop->metaObject()->className());
}

// What is wrong with ARound as a walk of ARoot as laid out, read from its
// first stop in ARegions' first region: the stops of each region (a panel,
// or a widget that is a stop itself) one region after the other, a region's
// own stops top to bottom and, on one row, left to right; a stop in no
// region is wrong. Empty when nothing is.
inline QString OutOfReadingOrder(QWidget *ARoot, QList<QWidget *> ARound, const QList<QWidget *> &ARegions)
{
    const auto region = [&ARegions](const QWidget *w) {
        for (int i = 0; i < ARegions.size(); ++i)
            if (ARegions.at(i) == w || ARegions.at(i)->isAncestorOf(w))
                return i;
        return int(ARegions.size());
    };
    QStringList names;
    for (const QWidget *w : std::as_const(ARound))
        names << StopName(w);
    const QString walk = QStringLiteral(" in ") + names.join(QStringLiteral(" → "));
    for (const QWidget *w : std::as_const(ARound))
        if (region(w) == ARegions.size())
            return StopName(w) + QStringLiteral(" lies in none of the regions") + walk;
    int first = 0;
    while (first < ARound.size()
           && !(region(ARound.at(first)) == 0
                && region(ARound.at((first + ARound.size() - 1) % ARound.size())) != 0))
        ++first;
    if (first == ARound.size())
        return QStringLiteral("no round starts in the first region") + walk;
    std::rotate(ARound.begin(), ARound.begin() + first, ARound.end());
    for (int i = 1; i < ARound.size(); ++i) {
        const QWidget *before = ARound.at(i - 1);
        const QWidget *after = ARound.at(i);
        const QString step = StopName(before) + QStringLiteral(" → ") + StopName(after) + walk;
        if (region(after) < region(before))
            return QStringLiteral("back to an earlier region: ") + step;
        if (region(after) > region(before))
            continue;
        const QRect a(before->mapTo(ARoot, QPoint(0, 0)), before->size());
        const QRect b(after->mapTo(ARoot, QPoint(0, 0)), after->size());
        const bool sameRow = b.center().y() >= a.top() && b.center().y() <= a.bottom();
        if (sameRow ? b.left() <= a.left() : b.center().y() <= a.center().y())
            return QStringLiteral("against the reading order: ") + step;
    }
    return QString();
}

} // namespace vttest
