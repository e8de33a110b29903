// A progress bar filled with one colour, a two- or three-colour gradient or
// a tiled picture, growing in one of four directions, with an optional frame
// and position text. A Position outside Min..Max is ignored.
#pragma once

#include "VtTheme.h"
#include <QColor>
#include <QPixmap>
#include <QWidget>

enum class TBarColorStyle { cs1Color, cs2Colors, cs3Colors };
enum class TProgressDirection { pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom };

// Gradient step k (1..n) of n from c1 to c2, each channel
// c1 + (k - 1) * (c2 - c1) / (n - 1) in integers.
QColor VtGradientStep(const QColor &AFrom, const QColor &ATo, int AStep, int ASteps);
// The done length of a usable length: (Position - Min) / |Max - Min| * L
// rounded; 0 when Position <= Min or Min = Max.
int VtBarDoneLength(int AMin, int AMax, int APosition, int ALength);

class TALProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit TALProgressBar(QWidget *parent = nullptr);

    QColor BackgroundColor() const { return FBackground; }
    void SetBackgroundColor(const QColor &AValue) { FBackground = AValue; Rebuild(); }
    QPixmap BarBitmap() const { return FBitmap; }
    void SetBarBitmap(const QPixmap &AValue) { FBitmap = AValue; Rebuild(); }
    QColor BarColor1() const { return FColor1; }
    void SetBarColor1(const QColor &AValue) { FColor1 = AValue; Rebuild(); }
    QColor BarColor2() const { return FColor2; }
    void SetBarColor2(const QColor &AValue) { FColor2 = AValue; Rebuild(); }
    QColor BarColor3() const { return FColor3; }
    void SetBarColor3(const QColor &AValue) { FColor3 = AValue; Rebuild(); }
    TBarColorStyle BarColorStyle() const { return FStyle; }
    void SetBarColorStyle(TBarColorStyle AValue) { FStyle = AValue; Rebuild(); }
    QColor BorderColor1() const { return FBorder1; }
    void SetBorderColor1(const QColor &AValue) { FBorder1 = AValue; Rebuild(); }
    QColor BorderColor2() const { return FBorder2; }
    void SetBorderColor2(const QColor &AValue) { FBorder2 = AValue; Rebuild(); }
    TProgressDirection Direction() const { return FDirection; }
    // A bar across keeps the height of its text; one upright, the width.
    void SetDirection(TProgressDirection AValue);
    int Min() const { return FMin; }
    void SetMin(int AValue) { FMin = AValue; Rebuild(); }
    int Max() const { return FMax; }
    void SetMax(int AValue) { FMax = AValue; Rebuild(); }
    int Position() const { return FPosition; }
    void SetPosition(int AValue);
    bool Percentage() const { return FPercentage; }
    void SetPercentage(bool AValue) { FPercentage = AValue; Rebuild(); }
    QString PosTextPrefix() const { return FPrefix; }
    void SetPosTextPrefix(const QString &AValue) { FPrefix = AValue; Rebuild(); }
    QString PosTextSuffix() const { return FSuffix; }
    void SetPosTextSuffix(const QString &AValue) { FSuffix = AValue; Rebuild(); }
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool AValue) { FShowBorder = AValue; Rebuild(); }
    // A figure past its limit: the done part in the theme's overrun red.
    bool Overrun() const { return FOverrun; }
    void SetOverrun(bool AValue) { FOverrun = AValue; Rebuild(); }
    bool ShowPosText() const { return FShowPosText; }
    void SetShowPosText(bool AValue) { FShowPosText = AValue; Rebuild(); }
    // Drawn in the program's one look of progress (VtProgressLook.h), left
    // to right, whatever the colours and frame say.
    bool ThemeLook() const { return FThemeLook; }
    void SetThemeLook(bool AValue) { FThemeLook = AValue; Rebuild(); }
    // A text shown in place of the position's (a figure past the bar's
    // end); empty for the position's own.
    void SetShownText(const QString &AValue) { FShownText = AValue; Rebuild(); }

    // The position text drawn now.
    QString PosText() const;

    // High enough for the position text in the bar's font (its frame and a
    // little room around), so the figure is never cut at any scale.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Rebuild();
    void BuildBarImage();

    QColor FBackground;
    QPixmap FBitmap;
    QColor FColor1 = QColor::fromRgb(VtThemeColor::ProgressLow);
    QColor FColor2 = QColor::fromRgb(VtThemeColor::ProgressMiddle);
    QColor FColor3 = QColor::fromRgb(VtThemeColor::ProgressHigh);
    TBarColorStyle FStyle = TBarColorStyle::cs3Colors;
    QColor FBorder1;
    QColor FBorder2;
    TProgressDirection FDirection = TProgressDirection::pdLeftToRight;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FPercentage = false;
    QString FPrefix;
    QString FSuffix;
    bool FShowBorder = true;
    bool FShowPosText = true;
    bool FOverrun = false;
    bool FThemeLook = false;
    QString FShownText;
    QImage FBar;
};
