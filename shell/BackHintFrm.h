// The hint on show while the automatic quit backup runs: a borderless,
// always-on-top window in the middle of the screen with a turning wheel.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The wheel: an arc that grows with Value (0..100).
class TVtProgressWheel : public QWidget
{
    Q_OBJECT
public:
    explicit TVtProgressWheel(QWidget *parent = nullptr);
    int Value() const { return FValue; }
    void SetValue(int value);
    QSize sizeHint() const override { return QSize(80, 80); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FValue = 0;
};

class TBackHintForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBackHintForm(QWidget *parent = nullptr);
    // Clears the hint global.
    ~TBackHintForm() override;

    // Every 100 ms: the wheel moves on by 11 and starts again from 0 at 100.
    void TimerTick();

    QLabel *lblHint = nullptr;
    TVtProgressWheel *Wheel = nullptr;
    QTimer *Timer = nullptr;
};

// The hint on show; null when none is.
TBackHintForm *BackHintForm();
