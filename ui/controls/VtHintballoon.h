// Balloons: a borderless top-most window with rounded corners and an arrow
// that points at a control (or a screen point) and holds an icon, a bold
// title and a word-wrapped text, a picture, or content of the caller's own.
// Dialogs report a failed check this way and stay open; pages use it for
// notices.
//
// The geometry (room around the anchor, the side the balloon opens on, the
// window rectangle and its outline) and the fitting of the text content are
// pure functions, so their arithmetic is tested without a screen.
#pragma once

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QTimer;

enum TVtHintBalloonMsgType : int { bmtInfo, bmtError, bmtWarning, bmtNone };
enum TVtHintBalloonArrowPosition : int { bapTopLeft, bapTopRight, bapBottomLeft, bapBottomRight };
enum TVtHintBalloonAnimationType : int {
    batNone,
    batBlend,
    batCenter,
    batSlideLeftToRight,
    batSlideRightToLeft,
    batSlideTopToBottom,
    batSlideBottomToTop,
    batWipeLeftToRight,
    batWipeRightToLeft,
    batWipeTopToBottom,
    batWipeBottomToTop
};

class TVtHintBalloon;
// Fills the balloon's MainPanel (and sizes it) from the balloon's settings.
using TVtHintBalloonCreateContentProcess = std::function<void(TVtHintBalloon *balloon)>;

// ---------------------------------------------------------------------------
// Geometry

// Fixed sizes of every balloon.
constexpr int VtBalloonArrowHeight = 20;
constexpr int VtBalloonArrowWidth = 20;
constexpr int VtBalloonArrowDistance = 20;
constexpr int VtBalloonScreenMargin = 10;
constexpr int VtBalloonCornerRadius = 7;

// The room around an anchor rectangle on a screen, in pixels (may be
// negative near an edge), and the side with the largest area: that area is
// the largest the content may become.
struct TVtBalloonRoom
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    TVtHintBalloonArrowPosition Largest = bapTopLeft;
    QSize MaxSize; // (width, height) of the largest area
};

// The anchor is the source control's rectangle in screen coordinates, or an
// empty rectangle at the point the balloon points at. Its centre is
// (left + width/2, top + height/2); half sizes truncate.
TVtBalloonRoom CalcBalloonRoom(const QRect &anchor, const QRect &screen);

struct TVtBalloonGeometry
{
    TVtHintBalloonArrowPosition Position = bapTopLeft; // the side taken
    QPoint Corner;   // where the arrow tip lies (a corner of the anchor)
    QRect Bounds;    // the window in screen coordinates
    int PanelTop = 0; // the content panel's top inside the window
};

// Tries the requested side first, then the next ones in the order top-left,
// top-right, bottom-left, bottom-right (wrapping); the first whose room holds
// the panel wins, else the side of the largest area.
TVtBalloonGeometry CalcBalloonGeometry(const QRect &anchor, const TVtBalloonRoom &room, const QSize &panel,
                                       TVtHintBalloonArrowPosition requested);

// The window's outline: a rounded rectangle joined with the arrow triangle.
QPainterPath BalloonShape(TVtHintBalloonArrowPosition position, const QSize &windowSize);

// The text content: where the icon, the title and the text go inside the
// panel, and whether they need a scroll box because they do not fit the room.
// measureText(width) gives the size of the text wrapped at that width (its
// width may come out smaller, or larger for a word that cannot be broken).
struct TVtTextBalloonLayout
{
    QRect Icon;
    QRect Title;
    QRect Text;
    QSize Panel;
    bool Scroll = false;
    QSize ScrollContent; // the scrolled area's size when Scroll
};
TVtTextBalloonLayout LayoutTextBalloon(const QSize &iconSize, const QSize &titleSize,
                                       const std::function<QSize(int width)> &measureText, int bestWidth,
                                       const QSize &maxSize);

// The settings text of a balloon: 'Name=Value' pairs separated by ";", each
// quoted with single quotes (a quote inside doubled), read back to a map.
QString VtBalloonPropertyText(const QList<QPair<QString, QString>> &pairs);
QMap<QString, QString> VtParseBalloonProperty(const QString &text);

// ---------------------------------------------------------------------------
// The balloon window

class TVtHintBalloon : public QWidget
{
    Q_OBJECT
public:
    // parent: the window of the control the balloon points at (it dies with
    // that window); the balloon is a top-level window all the same.
    explicit TVtHintBalloon(QWidget *parent = nullptr);
    ~TVtHintBalloon() override;

    // Builds the content through createContent, places the balloon, shows it
    // and starts the close timer when duration > 0. Without a source control,
    // (left, top) in screen coordinates is the point it points at.
    void ShowHintBalloon(const TVtHintBalloonCreateContentProcess &createContent, int left, int top,
                         QWidget *sourceControl, int duration, TVtHintBalloonArrowPosition arrowPosition,
                         TVtHintBalloonAnimationType animationType, unsigned animationSpeed);

    QString CustomProperty() const { return FCustomProperty; }
    void SetCustomProperty(const QString &value) { FCustomProperty = value; }
    // The settings parsed from CustomProperty.
    QMap<QString, QString> Settings() const { return VtParseBalloonProperty(FCustomProperty); }
    int BorderWidth() const { return 1; }
    TVtBalloonGeometry Geometry() const { return FGeometry; }
    QTimer *CloseTimer() const { return FCloseTimer; }

    // Releases the balloon (it frees itself).
    void OnFormClick();
    // A balloon that only tells (a record saved) takes no click: a click on
    // it goes to the control under it, and closes it as a click anywhere
    // else does.
    void LetClicksThrough();

    // The balloons alive now, oldest first.
    static QList<TVtHintBalloon *> Balloons();

    QFrame *MainPanel = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString FCustomProperty;
    TVtBalloonGeometry FGeometry;
    QTimer *FCloseTimer = nullptr;
    bool FReleased = false;
    bool FArmed = false;
};

// The two content builders of the program.
void VtTextBalloonContent(TVtHintBalloon *balloon);
void VtPictureBalloonContent(TVtHintBalloon *balloon);

// The balloon component every page and dialog carries: shows balloons with
// its own duration and animation settings.
class TVtHintBalloonControl : public QObject
{
    Q_OBJECT
public:
    explicit TVtHintBalloonControl(QObject *parent = nullptr);

    // Milliseconds until a balloon closes by itself; 0 keeps it until it is
    // clicked or the user works elsewhere.
    int Duration() const { return FDuration; }
    void SetDuration(int value) { FDuration = value; }
    TVtHintBalloonAnimationType AnimationType() const { return FAnimationType; }
    void SetAnimationType(TVtHintBalloonAnimationType value) { FAnimationType = value; }
    unsigned AnimationSpeed() const { return FAnimationSpeed; }
    void SetAnimationSpeed(unsigned value) { FAnimationSpeed = value; }

    TVtHintBalloon *ShowTextHintBalloon(TVtHintBalloonMsgType blnMsgType, const QString &blnTitle,
                                        const QString &blnText, int blnBestWidth, int blnLeft, int blnTop,
                                        QWidget *blnSourceControl, TVtHintBalloonArrowPosition blnArrowPosition);
    TVtHintBalloon *ShowPictureHintBalloon(const QString &blnImageFilename, int blnLeft, int blnTop,
                                           QWidget *blnSourceControl,
                                           TVtHintBalloonArrowPosition blnArrowPosition);
    TVtHintBalloon *ShowCustomHintBalloon(const TVtHintBalloonCreateContentProcess &blnCreateContentProcess,
                                          const QString &BlncustomProperty, int blnLeft, int blnTop,
                                          QWidget *blnSourceControl,
                                          TVtHintBalloonArrowPosition blnArrowPosition);

    // The balloon of a field: opens below the field (above it only when the
    // screen has no room below), its arrow near the field's left end, the
    // text 240 to 360 px wide.
    TVtHintBalloon *ShowFieldHintBalloon(TVtHintBalloonMsgType blnMsgType, const QString &blnTitle,
                                         const QString &blnText, QWidget *blnField);

    // The balloon shown last, while it lives.
    TVtHintBalloon *LastBalloon() const { return FLastBalloon; }

    // Frees every balloon of the program; returns how many.
    static int CloseHintBalloons();

private:
    TVtHintBalloon *Show(const TVtHintBalloonCreateContentProcess &content, const QString &settings, int left,
                         int top, QWidget *source, TVtHintBalloonArrowPosition arrow, QWidget *owner = nullptr);

    int FDuration = 0;
    TVtHintBalloonAnimationType FAnimationType = batBlend;
    unsigned FAnimationSpeed = 300;
    QPointer<TVtHintBalloon> FLastBalloon;
};
