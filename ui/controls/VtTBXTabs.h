// The tab control of every page and dialog with tabs. It paints its pane
// background itself, into a bitmap kept while the pane keeps its size, and
// draws the pane's border only when DrawTabBorder is set.
#pragma once

#include <QPixmap>
#include <QTabWidget>

class QPainter;

enum TVtPaintStage : int { pstPrePaint, pstPostPaint };

class TVtTBXTabControl : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(bool DrawTabBorder READ DrawTabBorder WRITE SetDrawTabBorder)

public:
    explicit TVtTBXTabControl(QWidget *parent = nullptr);

    // A hidden tab bar takes no room: the least size is the pages' (Qt
    // would count the bar's height all the same).
    QSize minimumSizeHint() const override;

    bool DrawTabBorder() const { return FDrawTabBorder; }
    // Repaints the pane.
    void SetDrawTabBorder(bool AValue);

    // The pane's background as painted last.
    const QPixmap &BackgroundBitmap() const { return FBackground; }
    // Paints the pane background into a painter's rectangle (see the class).
    void DrawBackground(QPainter *APainter, const QRect &ARect);

signals:
    // Runs before (pstPrePaint) and after (pstPostPaint) the default pane is
    // painted into the background bitmap; clearing APaintDefault before
    // painting suppresses the default pane. While a handler is connected the
    // bitmap is painted anew every time.
    void DrawBackgroundEvent(QPainter *APainter, const QRect &ARect, TVtPaintStage AStage, bool &APaintDefault);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect PaneRect() const;

    bool FDrawTabBorder = false;
    QPixmap FBackground;
};
