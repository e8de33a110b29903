// The splash form of the program start. It also creates the preferences
// object, so every later step of the start finds the preferences in place,
// and plays the start sound.
//
// A borderless, always-on-top window of 480 x 270 pixels in the middle of the
// screen: the picture "images/flash.jpg" of the program folder and the
// version. It fades in from alpha 100 in steps of 10 every 50 ms (up to 240)
// and closes itself, freeing the form, once its timer has counted more than
// 1000 ms. The timer is driven by the event loop, so the splash stays up, at
// its first alpha, while the main window is being created. While the book's
// file is checked the splash says so (SetWork) and stays until that ends.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

class TFlashForm : public QWidget
{
    Q_OBJECT
public:
    // FirstArgument: the program's first command-line argument ('' when
    // none); "/T" (exactly) is the tray start, which plays no start sound.
    explicit TFlashForm(const QString &firstArgument, QWidget *parent = nullptr);
    // Clears the splash global.
    ~TFlashForm() override;

    // The next alpha value to apply.
    int BlendValue() const { return FBlendValue; }
    // Milliseconds counted by the timer.
    int Times() const { return FTimes; }
    // The alpha the form shows now (0..255).
    int AlphaBlendValue() const;
    // The start sound the splash asked the preferences to play ('' when
    // none).
    const QString &StartSoundFile() const { return FStartSoundFile; }

    // One tick of the timer (every 50 ms).
    void Timer1Timer();
    // What the start is busy with ('' when nothing): shown on the picture;
    // the splash does not close meanwhile.
    void SetWork(const QString &word);
    // Shows the splash and waits (a short while at most) until it is on the
    // screen and painted, so the user sees it before any work starts.
    void ShowPainted();

    // --- components
    QLabel *imgFlash = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblWork = nullptr;
    QTimer *Timer1 = nullptr;

    static constexpr int FormWidth = 480;
    static constexpr int FormHeight = 270;
    static constexpr int TimerInterval = 50;

private:
    int FBlendValue = 100;
    int FTimes = 0;
    QString FStartSoundFile;
};

// The splash of this run; null once it has closed (or before it exists).
TFlashForm *FlashForm();

// The version label: "版本：" followed by the version number ('' when there
// is none), and " 绿色版" in portable mode.
QString VtFlashVersionText(const QString &version, bool portable);
