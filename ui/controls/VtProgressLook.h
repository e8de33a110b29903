// The one look of progress in the program, painted by VtPaintProgress
// alone: the grids' progress cells (VtGridProgress.h), the program's bar
// (TALProgressBar) and, through the theme's style, every QProgressBar. The
// done part flat in the progress colour (the overrun colour past a limit)
// over the track colour, no frame, the figure on top, white over the done
// part and in the text colour over the rest; a share reads "NN%".
#pragma once

#include <QString>

class QColor;
class QPainter;
class QRect;
class TALProgressBar;

// "45%", "120%": a share as every progress figure reads.
QString VtPercentText(int APercent);
// The share 0..100 of AMin..AMax that APosition has done (clamped to the
// range; 0 for an empty range).
int VtProgressShare(int AMin, int AMax, int APosition);
// The colour of the done part: the progress colour, or the overrun colour
// for a figure past its limit that is bad news.
QColor VtProgressBarColor(bool AOverLimit);
// Paints progress on ATrack: APosition of 100 done (a position above 100
// fills it, below 0 leaves it empty), AText on top: centred, white on the
// done part or in ATextColor on the rest, moved beside the bar's end rather
// than across it.
void VtPaintProgress(QPainter *APainter, const QRect &ATrack, int APosition, const QColor &ABar, const QString &AText,
                     const QColor &ATextColor);
// Shows APercent of a limit on a bar: full past 100 and its figure the
// real per cent ("201%"), in the over-limit colour when AOverLimit (a
// figure past 100 that is bad news).
void VtSetProgress(TALProgressBar *ABar, int APercent, bool AOverLimit);
