// The program's link labels, navigation labels, option labels and picture
// buttons.
//
// Images of the labels come from an image list (a list of icons) by index;
// an index outside the list draws nothing. Pictures the program ships as
// bitmap resources are read through VtBitmapResource.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

// A bitmap resource of the program by name ("TD_EXP", "CheckStatesBitmap",
// ...): the file ":/bitmaps/<name>.png" when the program carries one, else
// the picture drawn here. A null pixmap for an unknown name.
QPixmap VtBitmapResource(const QString &AName);

// The colour of shadows and soft lines (the system's button shadow).
QColor VtButtonShadowColor();

// A label that can be underlined, show a small drop-down triangle and drop
// a menu on a left click.
class TVtTBXLinkLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool Underline READ Underline WRITE SetUnderline)
    Q_PROPERTY(QColor UnderlineColor READ UnderlineColor WRITE SetUnderlineColor)
    Q_PROPERTY(bool DrawRectangle READ DrawRectangle WRITE SetDrawRectangle)
    Q_PROPERTY(QString LinkText READ LinkText WRITE SetLinkText)

public:
    explicit TVtTBXLinkLabel(QWidget *parent = nullptr);
    explicit TVtTBXLinkLabel(const QString &ACaption, QWidget *parent = nullptr);

    bool Underline() const { return FUnderline; }
    void SetUnderline(bool AValue);
    QColor UnderlineColor() const { return FUnderlineColor; }
    void SetUnderlineColor(const QColor &AValue);
    // A small filled triangle left of the caption, which starts 10 pixels in.
    bool DrawRectangle() const { return FDrawRectangle; }
    void SetDrawRectangle(bool AValue);
    // The menu dropped under the label by a left click.
    QMenu *DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu *AValue) { FDropDownMenu = AValue; }
    // The control the caption's accelerator focuses.
    QWidget *FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget *AValue) { setBuddy(AValue); }
    // A non-empty link text gives the label the link look under the mouse.
    QString LinkText() const { return FLinkText; }
    void SetLinkText(const QString &AValue);

    bool IsHot() const { return FHot; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void UpdateLook();

    bool FUnderline = false;
    QColor FUnderlineColor;
    bool FDrawRectangle = false;
    QPointer<QMenu> FDropDownMenu;
    QString FLinkText;
    bool FHot = false;
};

// A navigation entry that lights up under the mouse. It says Clicked on a
// left click, and, when its owner gives it a focus policy, on Enter, Return
// or Space while it has the focus (it is lit while focused). Bound to an
// action (SetAction) it shows the action's text, follows its enabled state
// and triggers it when clicked.
class TVtNavLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool ShowHotBand READ ShowHotBand WRITE SetShowHotBand)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int HotImageIndex READ HotImageIndex WRITE SetHotImageIndex)

public:
    explicit TVtNavLabel(QWidget *parent = nullptr);
    explicit TVtNavLabel(const QString &ACaption, QWidget *parent = nullptr);

    bool ShowHotBand() const { return FShowHotBand; }
    void SetShowHotBand(bool AValue);
    void SetImages(const QList<QIcon> &AImages);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    // The image shown while the mouse is over the label; -1 keeps the image.
    int HotImageIndex() const { return FHotImageIndex; }
    void SetHotImageIndex(int AValue) { FHotImageIndex = AValue; }

    bool IsHot() const { return FHot; }
    // The image and font colour in effect now (hot or normal).
    int CurrentImageIndex() const;
    QColor CurrentFontColor() const;
    QSize sizeHint() const override;

    void SetAction(QAction *AAction);
    QAction *Action() const { return FAction; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Hot under the mouse, or focused.
    bool Lit() const { return FHot || hasFocus(); }
    void Activate();

    QPointer<QAction> FAction;
    bool FShowHotBand = true;
    QList<QIcon> FImages;
    int FImageIndex = -1;
    int FHotImageIndex = -1;
    bool FHot = false;
};

// An entry with a left and a right image that can be checked.
class TVtOptionLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TVtOptionLabel(QWidget *parent = nullptr);
    explicit TVtOptionLabel(const QString &ACaption, QWidget *parent = nullptr);

    bool Checked() const { return FChecked; }
    // Does not repaint by itself.
    void SetChecked(bool AValue) { FChecked = AValue; }
    void SetImages(const QList<QIcon> &AImages) { FImages = AImages; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { FImageIndex = AValue; }
    int G1HotImageIndex() const { return FG1HotImageIndex; }
    void SetG1HotImageIndex(int AValue) { FG1HotImageIndex = AValue; }
    int G1PadToMargin() const { return FG1PadToMargin; }
    void SetG1PadToMargin(int AValue) { FG1PadToMargin = AValue; }
    int G1PadToText() const { return FG1PadToText; }
    void SetG1PadToText(int AValue) { FG1PadToText = AValue; }
    int G2ImageIndex() const { return FG2ImageIndex; }
    void SetG2ImageIndex(int AValue) { FG2ImageIndex = AValue; }
    int G2HotImageIndex() const { return FG2HotImageIndex; }
    void SetG2HotImageIndex(int AValue) { FG2HotImageIndex = AValue; }
    int G2PadToMargin() const { return FG2PadToMargin; }
    void SetG2PadToMargin(int AValue) { FG2PadToMargin = AValue; }
    // Colours; an invalid colour is "none" (the label's own colour shows).
    QColor HotColor() const { return FHotColor; }
    void SetHotColor(const QColor &AValue) { FHotColor = AValue; }
    QColor HotFontColor() const { return FHotFontColor; }
    void SetHotFontColor(const QColor &AValue) { FHotFontColor = AValue; }
    QColor CheckedColor() const { return FCheckedColor; }
    void SetCheckedColor(const QColor &AValue) { FCheckedColor = AValue; }
    QColor CheckedFontColor() const { return FCheckedFontColor; }
    void SetCheckedFontColor(const QColor &AValue) { FCheckedFontColor = AValue; }

    bool IsHot() const { return FHot; }
    // What a paint uses now: background and text colour, left and right image.
    QColor CurrentColor() const;
    QColor CurrentFontColor() const;
    int CurrentLeftImage() const;
    int CurrentRightImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void TakeNormalColours();

    bool FChecked = false;
    QList<QIcon> FImages;
    int FImageIndex = -1;
    int FG1HotImageIndex = -1;
    int FG1PadToMargin = 0;
    int FG1PadToText = 0;
    int FG2ImageIndex = -1;
    int FG2HotImageIndex = -1;
    int FG2PadToMargin = 0;
    QColor FHotColor;
    QColor FHotFontColor;
    QColor FCheckedColor;
    QColor FCheckedFontColor;
    bool FHot = false;
    bool FNormalTaken = false;
    QColor FNormalColor;
    QColor FNormalFontColor;
};

// One line of a picture button's caption as it is drawn.
struct TVtPicButtonLine
{
    QString Text;
    QFont Font;
    QPoint Pos; // top-left corner
};

// A flat button drawn from pictures, with an optional caption of one line,
// or of several lines separated by the two characters "\n" (or a carriage
// return and the character after it); the first line is drawn in
// HeadingFont.
class TVtPicButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    explicit TVtPicButton(QWidget *parent = nullptr);

    QPixmap Picture() const { return FPicture; }
    void SetPicture(const QPixmap &AValue);
    QPixmap PictureHot() const { return FPictureHot; }
    void SetPictureHot(const QPixmap &AValue);
    QPixmap PictureDown() const { return FPictureDown; }
    void SetPictureDown(const QPixmap &AValue);
    QPixmap PictureDisabled() const { return FPictureDisabled; }
    void SetPictureDisabled(const QPixmap &AValue);
    QFont HeadingFont() const { return FHeadingFont; }
    void SetHeadingFont(const QFont &AValue);
    // Border colours; an invalid colour draws no border.
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor &AValue);
    QColor BorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(const QColor &AValue);
    QColor BorderColorDown() const { return FBorderColorDown; }
    void SetBorderColorDown(const QColor &AValue);
    // Given to the dialog the button sits on when it is clicked (0: none).
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int AValue) { FModalResult = AValue; }
    QString Caption() const { return text(); }
    void SetCaption(const QString &AValue);

    bool IsHot() const { return FHot; }
    // The picture of the present state.
    QPixmap CurrentPicture() const;
    // The border colour of the present state; invalid when none applies.
    QColor CurrentBorderColor() const;
    // The caption split into its lines, trimmed of spaces.
    static QStringList CaptionLines(const QString &ACaption);
    // The caption's lines with their fonts and places.
    QList<TVtPicButtonLine> CaptionLayout() const;

    QSize sizeHint() const override;

signals:
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ApplyModalResult();

    QPixmap FPicture;
    QPixmap FPictureHot;
    QPixmap FPictureDown;
    QPixmap FPictureDisabled;
    QFont FHeadingFont;
    QColor FBorderColor;
    QColor FBorderColorHot;
    QColor FBorderColorDown;
    int FModalResult = 0;
    bool FHot = false;
};

// A picture button that shows whether something is expanded.
class TVtExpandButton : public TVtPicButton
{
    Q_OBJECT
    Q_PROPERTY(bool Expanded READ Expanded WRITE SetExpanded)

public:
    explicit TVtExpandButton(QWidget *parent = nullptr);

    bool Expanded() const { return FExpanded; }
    // Loads the expanded or collapsed pictures and repaints.
    void SetExpanded(bool AValue);

private:
    void LoadPictures();

    bool FExpanded = false;
};
