/*
 * Measures how long the application has gone without a key press or mouse move and signals when
 * the limit is reached. An application-wide event filter moves the start time forward, while each
 * timer tick compares it with the clock. A latch set on reaching the limit silences later ticks
 * until new input or a rearm clears it.
 */
#include "CInactivityApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QTimer>

#include <algorithm>
#include <climits>

TInactivityApp::TInactivityApp(QObject *owner, quint32 intervalCheck)
    : QObject(owner), FInactivityIntervalCheck(intervalCheck)
{
    FMonotonic.start();
    _IniInactivityTime = Clock();
    _InternalTimer = new QTimer(this);
    // QTimer takes an int, so an interval above INT_MAX is capped instead of turning negative.
    _InternalTimer->setInterval(int(std::min<quint32>(FInactivityIntervalCheck, INT_MAX)));
    connect(_InternalTimer, &QTimer::timeout, this, &TInactivityApp::InternalTimerTick);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TInactivityApp::~TInactivityApp()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

qint64 TInactivityApp::Clock() const
{
    return FClock ? FClock() : FMonotonic.elapsed();
}

void TInactivityApp::SetClock(std::function<qint64()> clock)
{
    FClock = std::move(clock);
    _IniInactivityTime = Clock();
}

void TInactivityApp::SetInactivityMin(int value)
{
    value = std::clamp(value, 0, 59);
    if (value == FInactivityMinutes)
        return;
    FInactivityMinutes = value;
    _TotalInactivity = quint32(FInactivityMinutes * 60 + FInactivitySeconds);
    ResetTimer();
}

void TInactivityApp::SetInactivitySec(int value)
{
    value = std::clamp(value, 0, 59);
    if (value == FInactivitySeconds)
        return;
    FInactivitySeconds = value;
    _TotalInactivity = quint32(FInactivityMinutes * 60 + FInactivitySeconds);
    ResetTimer();
}

void TInactivityApp::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    if (FActive) {
        _InternalTimer->start();
        ResetTimer();
    } else {
        _InternalTimer->stop();
    }
}

void TInactivityApp::ResetTimer()
{
    if (!FActive)
        return;
    _IniInactivityTime = Clock();
    emit OnResetTimer();
}

bool TInactivityApp::eventFilter(QObject *watched, QEvent *event)
{
    // A click without moving the mouse is not activity; a key press or a
    // move is.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseMove) {
        ResetTimer();
        VHooked = false;
    }
    return QObject::eventFilter(watched, event);
}

void TInactivityApp::InternalTimerTick()
{
    if (!FActive || VHooked)
        return;
    const int64_t elapsed = Clock() - _IniInactivityTime;
    // Whole seconds, rounded down: 1999 ms counts as 1. A clock reading before the start time
    // gives 0 rather than a wrapped unsigned value.
    _diffSec = elapsed > 0 ? quint32(std::min<int64_t>(elapsed / 1000, UINT32_MAX)) : 0;
    emit OnInactivityStep();
    // With nobody connected the latch stays open and the count simply goes on.
    if (_diffSec >= _TotalInactivity && isSignalConnected(QMetaMethod::fromSignal(&TInactivityApp::OnInactivityComplete))) {
        // Latched before the signal goes out, so a tick arriving while a slot runs its own event
        // loop cannot announce the limit twice. Restarting the count makes a rearmed watcher wait
        // the full limit again.
        VHooked = true;
        ResetTimer();
        emit OnInactivityComplete();
    }
}
