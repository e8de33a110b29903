/*
 * Draws a flat progress bar with its percentage on top. The setters store a value and ask for a
 * repaint; paintEvent then reduces range and position to a share of 0..100 and hands it, with
 * colour and text, to VtPaintProgress, which knows nothing of the widget. VtSetProgress fills
 * position, overrun state and text from one percentage, so a figure past the range still reads
 * true over a full bar.
 */
#include "ALProgressBar.h"
#include "VtProgressLook.h"
#include "VtTheme.h"

#include <algorithm>

#include <QPainter>
#include <cmath>

QString VtPercentText(int APercent)
{
    return QString::number(APercent) + QLatin1Char('%');
}

int VtProgressShare(int AMin, int AMax, int APosition)
{
    // An empty or reversed range counts as nothing done, which also spares the division a zero and
    // std::clamp reversed bounds. Otherwise the share is rounded: 2 in 0..3 gives 67.
    if (AMax <= AMin)
        return 0;
    return int(std::lround(double(std::clamp(APosition, AMin, AMax) - AMin) * 100 / (AMax - AMin)));
}

void VtPaintProgress(QPainter *APainter, const QRect &ATrack, int APosition, const QColor &ABar, const QString &AText,
                     const QColor &ATextColor)
{
    if (ATrack.width() <= 0 || ATrack.height() <= 0)
        return;
    QRect bar = ATrack;
    bar.setWidth(ATrack.width() * std::clamp(APosition, 0, 100) / 100);
    APainter->save();
    APainter->fillRect(ATrack, QColor::fromRgb(VtThemeColor::WheelRemain));
    if (bar.width() > 0)
        APainter->fillRect(bar, ABar);
    // The figure stands wholly on the bar (white) or wholly on the rest of
    // the track (the body colour), never across the bar's end, where half a
    // digit would stand dark on the bar: centred where it fits there, else
    // moved beside the end.
    const int pad = 3;
    const int width = APainter->fontMetrics().horizontalAdvance(AText);
    const int end = ATrack.left() + bar.width();
    const int centreLeft = ATrack.center().x() - width / 2;
    const QRect done(ATrack.left(), ATrack.top(), bar.width(), ATrack.height());
    // right() is the last pixel inside, hence the + 1: done and rest meet at end without gap or
    // overlap.
    const QRect rest(end, ATrack.top(), ATrack.right() + 1 - end, ATrack.height());
    QRect place = ATrack;
    Qt::Alignment align = Qt::AlignCenter;
    bool onBar = false;
    // On a track 100 wide from 0, text 24 wide starts at 37 when centred. At 80 % it fits on the
    // bar (37 + 24 + 3 <= 80); at 50 % it would cross the end, so it starts at 53 instead.
    if (centreLeft + width + pad <= end) {
        onBar = true;
    } else if (centreLeft - pad >= end) {
        onBar = false;
    } else if (rest.width() >= width + 2 * pad) {
        place = rest.adjusted(pad, 0, 0, 0);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (done.width() >= width + 2 * pad) {
        place = done.adjusted(0, 0, -pad, 0);
        align = Qt::AlignRight | Qt::AlignVCenter;
        onBar = true;
    } else {
        // Too narrow for either: the figure on the track, split in colour.
        APainter->setClipRect(done);
        APainter->setPen(QColor::fromRgb(VtThemeColor::OnAccent));
        APainter->drawText(ATrack, Qt::AlignCenter, AText);
        // The shared drawText below adds the same centred text on this side in ATextColor;
        // restore() lifts the clip.
        APainter->setClipRect(rest);
    }
    APainter->setPen(onBar ? QColor::fromRgb(VtThemeColor::OnAccent) : ATextColor);
    APainter->drawText(place, align, AText);
    APainter->restore();
}

QColor VtProgressBarColor(bool AOverLimit)
{
    return QColor::fromRgb(AOverLimit ? VtThemeColor::ProgressOver : VtThemeColor::ProgressHigh);
}

void VtSetProgress(TALProgressBar *ABar, int APercent, bool AOverLimit)
{
    if (!ABar)
        return;
    // SetPosition drops values outside the range, so 130 on a 0..100 bar is clamped to 100 while
    // the text says "130%". That text stays through later SetPosition calls until it is replaced.
    ABar->SetPosition(std::clamp(APercent, ABar->Min(), ABar->Max()));
    ABar->SetOverrun(AOverLimit);
    ABar->SetShownText(VtPercentText(APercent));
}

TALProgressBar::TALProgressBar(QWidget *parent) : QWidget(parent)
{
    setProperty("vtProgressBar", true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TALProgressBar::SetMin(int AValue)
{
    FMin = AValue;
    update();
}

void TALProgressBar::SetMax(int AValue)
{
    FMax = AValue;
    update();
}

void TALProgressBar::SetPosition(int AValue)
{
    // Judged against the current range: for 300 of 500, SetMax(500) has to come first.
    if (AValue == FPosition || AValue < FMin || AValue > FMax)
        return;
    FPosition = AValue;
    update();
}

void TALProgressBar::SetOverrun(bool AValue)
{
    FOverrun = AValue;
    update();
}

void TALProgressBar::SetShowPosText(bool AValue)
{
    FShowPosText = AValue;
    update();
}

void TALProgressBar::SetShownText(const QString &AValue)
{
    FShownText = AValue;
    update();
}

int TALProgressBar::Share() const
{
    return VtProgressShare(FMin, FMax, FPosition);
}

QString TALProgressBar::PosText() const
{
    return FShownText.isEmpty() ? VtPercentText(Share()) : FShownText;
}

QSize TALProgressBar::minimumSizeHint() const
{
    return QSize(16, fontMetrics().height() + 2);
}

QSize TALProgressBar::sizeHint() const
{
    const QSize least = minimumSizeHint();
    return QSize(std::max(least.width(), 100), least.height() + 2);
}

void TALProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    VtPaintProgress(&painter, rect(), Share(), VtProgressBarColor(FOverrun), FShowPosText ? PosText() : QString(),
                    palette().color(QPalette::WindowText));
}
