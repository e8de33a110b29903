// The idle watcher: counts the whole seconds since the last key press or
// mouse move anywhere in the application and says when a limit is reached.
// It measures on the monotonic clock, so changes of the wall clock (daylight
// saving, a corrected system time) neither shorten nor lengthen the wait.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>

class QTimer;

class TInactivityApp : public QObject
{
    Q_OBJECT
public:
    // Limit 0 minutes 0 seconds, inactive. The timer ticks every
    // intervalCheck milliseconds (taken once, here); the watcher looks at
    // every event of the application from now on.
    explicit TInactivityApp(QObject *owner = nullptr, quint32 intervalCheck = 1000);
    ~TInactivityApp() override;

    quint32 InactivityIntervalCheck() const { return FInactivityIntervalCheck; }
    void SetInactivityIntervalCheck(quint32 value) { FInactivityIntervalCheck = value; }
    int InactivityMin() const { return FInactivityMinutes; }
    // Clamped to 0..59; a changed limit restarts the count.
    void SetInactivityMin(int value);
    int InactivitySec() const { return FInactivitySeconds; }
    void SetInactivitySec(int value);
    bool Active() const { return FActive; }
    // Starts or stops the timer; switching on restarts the count.
    void SetActive(bool value);

    // The clock the watcher reads, in milliseconds of any fixed origin; the
    // monotonic clock unless a test puts its own in place (an empty function
    // restores the monotonic one).
    void SetClock(std::function<qint64()> clock);
    // Runs one check now, as the timer does.
    void CheckNow() { InternalTimerTick(); }

    // Whole seconds counted at the last tick.
    quint32 DiffSec() const { return _diffSec; }
    // The limit was reached and no key or mouse move came since.
    bool Hooked() const { return VHooked; }
    // The limit reached was not acted on (the owner could not yet): it is
    // said again once the limit passes anew, without waiting for a key
    // press or mouse move.
    void Rearm() { VHooked = false; }

signals:
    // The limit was reached; not again until a key press or mouse move.
    void OnInactivityComplete();
    // The count started again.
    void OnResetTimer();
    // Every tick while counting.
    void OnInactivityStep();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ResetTimer();
    void InternalTimerTick();

    quint32 FInactivityIntervalCheck = 1000;
    int FInactivityMinutes = 0;
    int FInactivitySeconds = 0;
    bool FActive = false;
    QTimer *_InternalTimer = nullptr;
    qint64 Clock() const;
    QElapsedTimer FMonotonic;
    std::function<qint64()> FClock;
    qint64 _IniInactivityTime = 0;
    quint32 _TotalInactivity = 0;
    quint32 _diffSec = 0;
    bool VHooked = false;
};
