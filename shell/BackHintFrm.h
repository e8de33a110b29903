// The hint on show while the automatic quit backup runs: a borderless,
// always-on-top window in the middle of the screen with a turning wheel.
// With a job attached the wheel shows how far the backup is and "取消"
// stops it (the program then ends without that backup).
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TVtJobControl;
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

    // Every 100 ms: the wheel moves on by 11 and starts again from 0 at 100;
    // with a job, it shows the job's progress.
    void TimerTick();
    // The backup the hint follows (null: none); "取消" shows with a job.
    void SetJob(TVtJobControl *job);
    // Asks the job to stop and says so.
    void AskCancel();

    QLabel *lblHint = nullptr;
    QPushButton *btnCancel = nullptr;
    TVtProgressWheel *Wheel = nullptr;
    QTimer *Timer = nullptr;

protected:
    // Escape is "取消" while a job runs.
    void keyPressEvent(QKeyEvent *event) override;

private:
    TVtJobControl *FJob = nullptr;
};

// The hint on show; null when none is.
TBackHintForm *BackHintForm();
