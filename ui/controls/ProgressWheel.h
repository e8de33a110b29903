// A progress ring: the done part of the range is a sector of a ring,
// clockwise from StartAngle (degrees from 12 o'clock), with the percentage
// in the middle over an inner disc. Position is clamped to Min..Max. The
// ring is never smaller than its inner disc holding its text whole
// (minimumSizeHint, from the font), so a layout short of room cannot shrink
// the percentage over the ring.
#pragma once

#include "VtTheme.h"
#include <QColor>
#include <QWidget>
#include <functional>

enum class TProgressAlign { paCenter, paLeftOrTop, paRightOrBottom };
enum class TGradientMode { gmNone, gmPosition, gmAngle };

// The square area of the ring in a control of the given size.
QRect VtWheelArea(const QSize &ASize, TProgressAlign AAlign);
// The text of a position: (Position - Min) * 100 div (Max - Min) and "%".
QString VtWheelText(int AMin, int AMax, int APosition);
// The colour at fraction f between two colours, each channel rounded.
QColor VtBlendColor(const QColor &AFrom, const QColor &ATo, double AFraction);

class TProgressWheel : public QWidget
{
    Q_OBJECT

public:
    explicit TProgressWheel(QWidget *parent = nullptr);

    TProgressAlign ProgressAlign() const { return FAlign; }
    void SetProgressAlign(TProgressAlign AValue) { FAlign = AValue; update(); }
    QColor ColorDoneMin() const { return FDoneMin; }
    void SetColorDoneMin(const QColor &AValue) { FDoneMin = AValue; update(); }
    QColor ColorDoneMax() const { return FDoneMax; }
    void SetColorDoneMax(const QColor &AValue) { FDoneMax = AValue; update(); }
    QColor ColorRemain() const { return FRemain; }
    void SetColorRemain(const QColor &AValue) { FRemain = AValue; update(); }
    QColor ColorInner() const { return FInner; }
    void SetColorInner(const QColor &AValue) { FInner = AValue; update(); }
    // The background; an invalid colour draws none.
    QColor Color() const { return FColor; }
    void SetColor(const QColor &AValue) { FColor = AValue; update(); }
    int StartAngle() const { return FStartAngle; }
    void SetStartAngle(int AValue);
    int Min() const { return FMin; }
    void SetMin(int AValue);
    int Max() const { return FMax; }
    void SetMax(int AValue);
    int Position() const { return FPosition; }
    void SetPosition(int AValue);
    int InnerSize() const { return FInnerSize; }
    void SetInnerSize(int AValue);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool AValue);
    TGradientMode GradientMode() const { return FGradientMode; }
    void SetGradientMode(TGradientMode AValue) { FGradientMode = AValue; update(); }

    // The text drawn now (after OnText).
    QString Text() const;
    // May change the text.
    std::function<void(QString &)> OnText;

    // The least square whose inner disc (the whole ring without one) holds
    // the text drawn now and the text of a full ring; none without text.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TProgressAlign FAlign = TProgressAlign::paCenter;
    QColor FDoneMin = QColor::fromRgb(VtThemeColor::WheelDoneStart);
    QColor FDoneMax = QColor::fromRgb(VtThemeColor::WheelDoneEnd);
    QColor FRemain = QColor::fromRgb(VtThemeColor::WheelRemain);
    QColor FInner = QColor::fromRgb(VtThemeColor::WheelInner);
    QColor FColor;
    int FStartAngle = 0;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FInnerSize = 75;
    bool FShowText = true;
    TGradientMode FGradientMode = TGradientMode::gmNone;
};
