#include "ALProgressBar.h"
#include "VtProgressLook.h"

#include <algorithm>

#include <QPainter>
#include <cmath>

QColor VtGradientStep(const QColor &AFrom, const QColor &ATo, int AStep, int ASteps)
{
    if (ASteps <= 1)
        return AFrom;
    auto channel = [&](int c1, int c2) { return c1 + (AStep - 1) * (c2 - c1) / (ASteps - 1); };
    return QColor(channel(AFrom.red(), ATo.red()), channel(AFrom.green(), ATo.green()),
                  channel(AFrom.blue(), ATo.blue()));
}

int VtBarDoneLength(int AMin, int AMax, int APosition, int ALength)
{
    if (APosition <= AMin || AMin == AMax)
        return 0;
    return int(std::lround(double(APosition - AMin) / std::abs(AMax - AMin) * ALength));
}

QString VtPercentText(int APercent)
{
    return QString::number(APercent) + QLatin1Char('%');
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
    const QRect rest(end, ATrack.top(), ATrack.right() + 1 - end, ATrack.height());
    QRect place = ATrack;
    Qt::Alignment align = Qt::AlignCenter;
    bool onBar = false;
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
        APainter->setClipRect(rest);
    }
    APainter->setPen(onBar ? QColor::fromRgb(VtThemeColor::OnAccent) : ATextColor);
    APainter->drawText(place, align, AText);
    APainter->restore();
}

void VtSetProgressLook(TALProgressBar *ABar)
{
    if (!ABar)
        return;
    ABar->SetBarColorStyle(TBarColorStyle::cs1Color);
    ABar->SetBarColor1(QColor::fromRgb(VtThemeColor::ProgressHigh));
    ABar->SetBackgroundColor(QColor::fromRgb(VtThemeColor::WheelRemain));
    ABar->SetShowBorder(false);
    ABar->SetShowPosText(true);
    ABar->SetPercentage(true);
    ABar->SetPosTextPrefix(QString());
    ABar->SetPosTextSuffix(QStringLiteral("%"));
    ABar->SetThemeLook(true);
}

void VtSetProgress(TALProgressBar *ABar, int APercent, bool AOverLimit)
{
    if (!ABar)
        return;
    ABar->SetPosition(std::clamp(APercent, ABar->Min(), ABar->Max()));
    ABar->SetOverrun(AOverLimit);
    ABar->SetShownText(VtPercentText(APercent));
}

TALProgressBar::TALProgressBar(QWidget *parent) : QWidget(parent)
{
    setProperty("vtProgressBar", true);
    FBackground = palette().color(QPalette::Button);
    FBorder1 = palette().color(QPalette::Dark);
    FBorder2 = palette().color(QPalette::Light);
    resize(200, 20);
    SetDirection(FDirection);
}

void TALProgressBar::SetDirection(TProgressDirection AValue)
{
    FDirection = AValue;
    const bool upright = AValue == TProgressDirection::pdBottomToTop || AValue == TProgressDirection::pdTopToBottom;
    setSizePolicy(upright ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred)
                          : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    Rebuild();
}

void TALProgressBar::SetPosition(int AValue)
{
    if (AValue == FPosition || AValue < FMin || AValue > FMax)
        return;
    FPosition = AValue;
    update();
}

QString TALProgressBar::PosText() const
{
    if (!FShownText.isEmpty())
        return FShownText;
    QString number;
    if (FPercentage)
        number = FMax == 0 ? QStringLiteral("0") : QString::number(std::lround(double(FPosition) / FMax * 100));
    else
        number = QString::number(FPosition);
    return FPrefix + number + FSuffix;
}

void TALProgressBar::Rebuild()
{
    FBar = QImage();
    update();
}

void TALProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FBar = QImage();
}

void TALProgressBar::BuildBarImage()
{
    FBar = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&FBar);
    if (!FBitmap.isNull()) {
        painter.drawTiledPixmap(FBar.rect(), FBitmap);
        return;
    }
    const bool vertical = FDirection == TProgressDirection::pdBottomToTop
                          || FDirection == TProgressDirection::pdTopToBottom;
    const bool reversed = FDirection == TProgressDirection::pdRightToLeft
                          || FDirection == TProgressDirection::pdBottomToTop;
    const int length = vertical ? height() : width();
    if (FOverrun) {
        FBar.fill(QColor::fromRgb(VtThemeColor::ProgressOver));
        return;
    }
    if (FStyle == TBarColorStyle::cs1Color || length <= 0) {
        FBar.fill(FColor1);
        return;
    }
    // One gradient step a pixel, from the end where the bar starts.
    auto paintLine = [&](int at, const QColor &c) {
        const int pos = reversed ? length - 1 - at : at;
        painter.setPen(c);
        if (vertical)
            painter.drawLine(0, pos, width() - 1, pos);
        else
            painter.drawLine(pos, 0, pos, height() - 1);
    };
    if (FStyle == TBarColorStyle::cs2Colors) {
        for (int i = 0; i < length; ++i)
            paintLine(i, VtGradientStep(FColor1, FColor2, i + 1, length));
        return;
    }
    const int half = length / 2;
    for (int i = 0; i < half; ++i)
        paintLine(i, VtGradientStep(FColor1, FColor2, i + 1, half));
    for (int i = half; i < length; ++i)
        paintLine(i, VtGradientStep(FColor2, FColor3, i - half + 1, length - half));
}

QSize TALProgressBar::minimumSizeHint() const
{
    const int border = FShowBorder ? 1 : 0;
    const int text = FShowPosText ? fontMetrics().height() + 2 : 8;
    return QSize(16, text + 2 * border);
}

QSize TALProgressBar::sizeHint() const
{
    const QSize least = minimumSizeHint();
    return QSize(std::max(least.width(), 100), least.height() + 2);
}

void TALProgressBar::paintEvent(QPaintEvent *)
{
    if (FThemeLook) {
        QPainter painter(this);
        painter.setFont(font());
        const int share = FMax == FMin ? 0 : int(std::lround(double(FPosition - FMin) * 100 / (FMax - FMin)));
        VtPaintProgress(&painter, rect(), share,
                        FOverrun ? QColor::fromRgb(VtThemeColor::ProgressOver) : FColor1,
                        FShowPosText ? PosText() : QString(), palette().color(QPalette::WindowText));
        return;
    }
    if (FBar.size() != size())
        BuildBarImage();
    QImage image = FBar.copy();
    QPainter painter(&image);
    const bool vertical = FDirection == TProgressDirection::pdBottomToTop
                          || FDirection == TProgressDirection::pdTopToBottom;
    const int border = FShowBorder ? 1 : 0;
    const int length = (vertical ? height() : width()) - 2 * border;
    const int done = VtBarDoneLength(FMin, FMax, FPosition, length);
    const int rest = length - done;
    if (rest > 0) {
        QRect r;
        switch (FDirection) {
        case TProgressDirection::pdLeftToRight: r = QRect(border + done, 0, rest, height()); break;
        case TProgressDirection::pdRightToLeft: r = QRect(border, 0, rest, height()); break;
        case TProgressDirection::pdTopToBottom: r = QRect(0, border + done, width(), rest); break;
        case TProgressDirection::pdBottomToTop: r = QRect(0, border, width(), rest); break;
        }
        painter.fillRect(r, FBackground);
    }
    if (FShowBorder) {
        painter.setPen(FBorder1);
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(FBorder2);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    if (FShowPosText) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(image.rect(), Qt::AlignCenter, PosText());
    }
    painter.end();
    QPainter(this).drawImage(0, 0, image);
}
