// Whether a dialog fits a small screen (1366 x 768 at 100 %, less a 40 px
// taskbar) without scrolling: the height it asks for before any scrolling
// (its layout's hint and minimum, its word-wrapped texts at the width it
// would take) with the window's title bar.
#pragma once

#include <QDialog>
#include <QLayout>
#include <QStyle>

#include <algorithm>

constexpr int kVtSmallScreenWidth = 1366;
constexpr int kVtSmallScreenHeight = 768;
constexpr int kVtTaskbarHeight = 40;

inline int VtDialogNeededHeight(QDialog &ADialog)
{
    ADialog.ensurePolished();
    QLayout *layout = ADialog.layout();
    if (!layout)
        return ADialog.sizeHint().height();
    layout->activate();
    const int width = std::max(layout->totalSizeHint().width(), layout->totalMinimumSize().width());
    int height = std::max(layout->totalSizeHint().height(), layout->totalMinimumSize().height());
    if (layout->hasHeightForWidth())
        height = std::max(height, layout->totalHeightForWidth(width));
    return height + ADialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ADialog);
}

// Empty when the dialog fits; else what is too big, for the failure message.
inline QString VtDialogMisfit(QDialog &ADialog)
{
    // Shown, the dialog's own frame counts too.
    const int height = std::max(VtDialogNeededHeight(ADialog), ADialog.isVisible() ? ADialog.frameGeometry().height() : 0);
    if (height > kVtSmallScreenHeight - kVtTaskbarHeight)
        return QStringLiteral("%1 px tall").arg(height);
    const int width = std::max(ADialog.frameGeometry().width(), ADialog.sizeHint().width());
    if (width > kVtSmallScreenWidth)
        return QStringLiteral("%1 px wide").arg(width);
    return QString();
}
