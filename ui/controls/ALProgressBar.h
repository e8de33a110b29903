// The program's progress bar: a share of Min..Max in the one look of
// progress (VtProgressLook.h): flat, no frame, "NN%" on top, the overrun
// colour only past a limit. A Position outside Min..Max is ignored.
#pragma once

#include <QString>
#include <QWidget>

class TALProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit TALProgressBar(QWidget *parent = nullptr);

    int Min() const { return FMin; }
    void SetMin(int AValue);
    int Max() const { return FMax; }
    void SetMax(int AValue);
    int Position() const { return FPosition; }
    void SetPosition(int AValue);
    // A figure past its limit: the done part in the theme's overrun red.
    bool Overrun() const { return FOverrun; }
    void SetOverrun(bool AValue);
    bool ShowPosText() const { return FShowPosText; }
    void SetShowPosText(bool AValue);
    // A text shown in place of the position's (a figure past the bar's
    // end); empty for the position's own.
    void SetShownText(const QString &AValue);

    // The share of the range done, 0..100.
    int Share() const;
    // The figure drawn now: the shown text, else the share ("45%").
    QString PosText() const;

    // High enough for the figure in the bar's font with a little room
    // around it, so the figure is never cut at any scale.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FShowPosText = true;
    bool FOverrun = false;
    QString FShownText;
};
