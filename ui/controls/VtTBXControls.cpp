/*
 * Custom-painted Qt controls, plus the small bitmaps they and others can fetch by name. The
 * controls follow one pattern: setters and the enter and leave handlers store state and ask for a
 * repaint, and painting then picks image, colour and border from that state through the Current...
 * functions. Changes that affect the wanted size also call updateGeometry(), or a layout would
 * keep the old size. Two of the labels and the picture button draw everything themselves, while
 * the link label lets QLabel paint first and adds its marks on top. Mouse and keyboard activation
 * meet in one method per control, so both paths have the same effects.
 */
#include "VtTBXControls.h"

#include "VtTheme.h"

#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

// Colour keys for LoadPictures: pixels of exactly this colour become transparent. The pressed
// pictures have a key of their own, so the two must not be swapped.
constexpr QRgb kExpandTransparent = 0xFFEFEFEF;     // RGB(239, 239, 239)
constexpr QRgb kExpandDownTransparent = 0xFFE7EFEF; // RGB(231, 239, 239)
constexpr int kImageSize = 16;

// The expand and collapse pictures: a chevron on the transparent colour of
// its set (pointing up when expanded, down when collapsed).
QPixmap DrawExpandPicture(bool expanded, int state)
{
    // Drawn at the screen's pixel density on a clear ground, so the chevron
    // stays sharp when the desktop scales.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap holds device pixels while the drawing below stays in a 16 by 16 grid: at a ratio
    // of 1.5 it is 24 by 24 pixels.
    QPixmap pm(QSize(16, 16) * dpr);
    // Has to be set before the painter opens, since the painter takes its scale from the pixmap.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // State 0 is the resting picture; 1 (hot) and 2 (pressed) share the link colour.
    QPen pen(QColor::fromRgb(state == 0 ? VtThemeColor::Muted : VtThemeColor::Link), 2);
    p.setPen(pen);
    // The pressed chevron moves one unit right and down, so its expanded form runs (5,11), (9,7),
    // (13,11).
    const int shift = state == 2 ? 1 : 0;
    QPolygon chevron;
    if (expanded)
        chevron << QPoint(4 + shift, 10 + shift) << QPoint(8 + shift, 6 + shift) << QPoint(12 + shift, 10 + shift);
    else
        chevron << QPoint(4 + shift, 6 + shift) << QPoint(8 + shift, 10 + shift) << QPoint(12 + shift, 6 + shift);
    p.drawPolyline(chevron);
    return pm;
}

// The check-state glyphs of the check tree: none, unchecked, checked,
// partly checked, drawn by the style like every other check box.
QPixmap DrawCheckStates()
{
    // A strip of four 16-pixel cells, 64 by 16 in all. Cell 0 stays clear and stands for "no check
    // box", which is why the loop starts at 1.
    QPixmap pm(4 * kImageSize, kImageSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyle *style = QApplication::style();
    const QStyle::State states[] = {QStyle::State_Off, QStyle::State_On, QStyle::State_NoChange};
    for (int i = 1; i < 4; ++i) {
        QStyleOptionButton option;
        // One pixel is left free around each glyph: cell 2 gets the rectangle (33, 1) sized 14 by
        // 14.
        option.rect = QRect(i * kImageSize + 1, 1, kImageSize - 2, kImageSize - 2);
        option.state = QStyle::State_Enabled | states[i - 1];
        option.palette = QApplication::palette();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p);
    }
    return pm;
}

// An index outside the list, such as -1, gives a null icon, so callers test isNull() instead of
// checking ranges themselves.
QIcon ImageAt(const QList<QIcon> &images, int index)
{
    if (index < 0 || index >= images.size())
        return QIcon();
    return images.at(index);
}

} // namespace

QPixmap VtBitmapResource(const QString &AName)
{
    // A picture in the resources wins over the drawn one, so adding a PNG of that name replaces
    // the drawing without a code change.
    const QString file = QStringLiteral(":/bitmaps/") + AName + QStringLiteral(".png");
    if (QFile::exists(file))
        return QPixmap(file);
    if (AName == QLatin1String("TD_EXP"))
        return DrawExpandPicture(true, 0);
    if (AName == QLatin1String("TD_EXPHOT"))
        return DrawExpandPicture(true, 1);
    if (AName == QLatin1String("TD_EXPDOWN"))
        return DrawExpandPicture(true, 2);
    if (AName == QLatin1String("TD_COLP"))
        return DrawExpandPicture(false, 0);
    if (AName == QLatin1String("TD_COLPHOT"))
        return DrawExpandPicture(false, 1);
    if (AName == QLatin1String("TD_COLPDOWN"))
        return DrawExpandPicture(false, 2);
    if (AName == QLatin1String("CheckStatesBitmap"))
        return DrawCheckStates();
    // An unknown name gives a null pixmap, not an error; callers have to test for it.
    return QPixmap();
}

QColor VtButtonShadowColor()
{
    return QColor::fromRgb(VtThemeColor::ButtonShadow);
}

// ---------------------------------------------------------------------------
// TVtTBXLinkLabel

TVtTBXLinkLabel::TVtTBXLinkLabel(QWidget *parent)
    : TVtTBXLinkLabel(QString(), parent)
{
}

// The underline colour is read once here; later changes come only through SetUnderlineColor.
TVtTBXLinkLabel::TVtTBXLinkLabel(const QString &ACaption, QWidget *parent)
    : QLabel(parent), FUnderlineColor(VtButtonShadowColor())
{
    // Captions often carry the user's names: never read them as markup.
    setTextFormat(Qt::PlainText);
    setText(ACaption);
    setFocusPolicy(Qt::NoFocus);
}

void TVtTBXLinkLabel::SetUnderline(bool AValue)
{
    FUnderline = AValue;
    // The underline adds a pixel to the size hints, so the layout has to ask for them again.
    updateGeometry();
    update();
}

void TVtTBXLinkLabel::SetUnderlineColor(const QColor &AValue)
{
    FUnderlineColor = AValue;
    update();
}

void TVtTBXLinkLabel::SetDrawRectangle(bool AValue)
{
    FDrawRectangle = AValue;
    // The left margin moves the text clear of the triangle, which takes the first 7 pixels; with
    // the margin at 10, a gap of 3 remains.
    setContentsMargins(AValue ? 10 : 0, 0, 0, 0);
    update();
}

// The text itself is not displayed here: it only matters whether it is empty, which decides if
// hovering gives the label its link look.
void TVtTBXLinkLabel::SetLinkText(const QString &AValue)
{
    FLinkText = AValue;
    UpdateLook();
}

QSize TVtTBXLinkLabel::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    // One more row for the underline, which is drawn on the last row of the contents.
    if (FUnderline)
        s.rheight() += 1;
    return s;
}

QSize TVtTBXLinkLabel::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    if (FUnderline)
        s.rheight() += 1;
    return s;
}

// Underlines the font and shows the hand only while the mouse is over a label that has a link
// text. The font's underline flag belongs to this method: one set from outside is overwritten at
// the next enter or leave.
void TVtTBXLinkLabel::UpdateLook()
{
    QFont f = font();
    const bool link = FHot && !FLinkText.isEmpty();
    f.setUnderline(link);
    setFont(f);
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void TVtTBXLinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    if (FDrawRectangle) {
        const QRect r = rect();
        // The triangle's flat top lies just above the middle: in a label 20 high it spans rows 9
        // to 12.
        const int m = r.top() + r.height() / 2 - 1;
        const int left = r.left();
        QPolygon triangle({QPoint(left, m), QPoint(left + 6, m), QPoint(left + 3, m + 3)});
        const QColor c = palette().color(foregroundRole());
        p.setPen(c);
        p.setBrush(c);
        p.drawPolygon(triangle);
    }
    if (FUnderline) {
        // Measured with the label's own alignment, so the line runs under the words only and
        // follows them when they are centred or right-aligned.
        const QRect text = fontMetrics().boundingRect(contentsRect(), int(alignment()), this->text());
        const int y = contentsRect().bottom();
        p.setPen(FUnderlineColor);
        p.drawLine(text.left(), y, text.right(), y);
    }
}

void TVtTBXLinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && FDropDownMenu) {
        // bottomLeft() is the last pixel row inside the label, so one more puts the menu directly
        // below it: y = 20 for a label 20 high.
        FDropDownMenu->popup(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
        update();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TVtTBXLinkLabel::enterEvent(QEnterEvent *event)
{
    FHot = true;
    UpdateLook();
    QLabel::enterEvent(event);
}

void TVtTBXLinkLabel::leaveEvent(QEvent *event)
{
    FHot = false;
    UpdateLook();
    QLabel::leaveEvent(event);
}

// ---------------------------------------------------------------------------
// TVtNavLabel

TVtNavLabel::TVtNavLabel(QWidget *parent)
    : TVtNavLabel(QString(), parent)
{
}

TVtNavLabel::TVtNavLabel(const QString &ACaption, QWidget *parent)
    : QLabel(ACaption, parent)
{
    // Out of the Tab order by default; the key handling below comes into play once the owner sets
    // another focus policy.
    setFocusPolicy(Qt::NoFocus);
}

void TVtNavLabel::SetShowHotBand(bool AValue)
{
    if (FShowHotBand == AValue)
        return;
    FShowHotBand = AValue;
    update();
}

void TVtNavLabel::SetImages(const QList<QIcon> &AImages)
{
    FImages = AImages;
    updateGeometry();
    update();
}

void TVtNavLabel::SetImageIndex(int AValue)
{
    // An index outside the image list means no icon, which also takes the icon's room out of the
    // size hint.
    FImageIndex = AValue;
    updateGeometry();
    update();
}

// A negative hot index means "no separate hot picture": with 3 and -1 the label shows image 3
// whether hovered or not.
int TVtNavLabel::CurrentImageIndex() const
{
    if (FHot && FHotImageIndex >= 0)
        return FHotImageIndex;
    return FImageIndex;
}

// Disabled comes first, so a disabled label never takes the band's text colour. OnAccent is used
// only together with the band, because it is meant to be read on the highlight colour.
QColor TVtNavLabel::CurrentFontColor() const
{
    if (!isEnabled())
        return QColor::fromRgb(VtThemeColor::Muted);
    if (Lit() && FShowHotBand)
        return QColor::fromRgb(VtThemeColor::OnAccent);
    return palette().color(foregroundRole());
}

QSize TVtNavLabel::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    // Asks for the resting image, not the current one, so hovering never changes the wanted width.
    // A 50 by 14 caption with an icon gives 70 by 20.
    if (!ImageAt(FImages, FImageIndex).isNull())
        s.rwidth() += kImageSize + 4;
    s.setHeight(std::max(s.height(), kImageSize + 4));
    return s;
}

// QLabel's own painting is deliberately not called, or the caption would be drawn twice.
void TVtNavLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    if (Lit() && FShowHotBand && isEnabled())
        p.fillRect(rect(), palette().color(QPalette::Highlight));
    int x = r.left() + 2;
    const QIcon icon = ImageAt(FImages, CurrentImageIndex());
    if (!icon.isNull()) {
        icon.paint(&p, QRect(x, r.top() + (r.height() - kImageSize) / 2, kImageSize, kImageSize), Qt::AlignCenter,
                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The text starts 22 pixels from the left edge with an icon (2 + 16 + 4) and 2 pixels
        // without one.
        x += kImageSize + 4;
    }
    p.setPen(CurrentFontColor());
    p.setFont(font());
    // right() is the last column inside the rectangle, hence the + 1: with columns 0 to 99 and x =
    // 22 the text gets 78 pixels.
    p.drawText(QRect(x, r.top(), r.right() - x + 1, r.height()), int(alignment()) | Qt::TextShowMnemonic, text());
}

void TVtNavLabel::enterEvent(QEnterEvent *event)
{
    FHot = true;
    update();
    QLabel::enterEvent(event);
}

void TVtNavLabel::leaveEvent(QEvent *event)
{
    FHot = false;
    update();
    QLabel::leaveEvent(event);
}

void TVtNavLabel::SetAction(QAction *AAction)
{
    // The old action has to be cut off first, or its later changes would still overwrite this
    // label's text and state.
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = AAction;
    // Taking the action away leaves the last caption, tooltip and enabled state as they are.
    if (!AAction)
        return;
    const auto follow = [this] {
        setText(FAction->text());
        setEnabled(FAction->isEnabled());
        // A tooltip that only repeats the caption is dropped.
        setToolTip(FAction->toolTip() == FAction->text() ? QString() : FAction->toolTip());
    };
    // changed() reports later edits only, so the present state is copied once by hand.
    follow();
    connect(AAction, &QAction::changed, this, follow);
}

// The common end of mouse and keyboard activation. Clicked goes out before the action runs, and
// the action is tested after the signal because a handler may have removed or disabled it.
void TVtNavLabel::Activate()
{
    if (!isEnabled())
        return;
    emit Clicked();
    if (FAction && FAction->isEnabled())
        FAction->trigger();
}

void TVtNavLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label cancels the click, as with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Activate();
}

void TVtNavLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // With a modifier held the key is left to the base class, so combinations such as Ctrl+Enter
    // do not activate the label.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && event->modifiers() == Qt::NoModifier) {
        Activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TVtNavLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
}

void TVtNavLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

// ---------------------------------------------------------------------------
// TVtOptionLabel

TVtOptionLabel::TVtOptionLabel(QWidget *parent)
    : TVtOptionLabel(QString(), parent)
{
}

TVtOptionLabel::TVtOptionLabel(const QString &ACaption, QWidget *parent)
    : QLabel(ACaption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    FHotFontColor = palette().color(QPalette::HighlightedText);
    FCheckedFontColor = palette().color(QPalette::HighlightedText);
}

// Remembers the palette's colours once, at the first paint or hover rather than in the
// constructor, so that colours the owner sets after creating the label count as normal. Palette
// changes after that moment do not alter them.
void TVtOptionLabel::TakeNormalColours()
{
    if (FNormalTaken)
        return;
    FNormalTaken = true;
    FNormalColor = palette().color(backgroundRole());
    FNormalFontColor = palette().color(foregroundRole());
}

// Checked outranks hot, and a checked label ignores hovering altogether: checked without a valid
// checked colour falls back to the normal colour, not the hot one. An invalid colour means "not
// set".
QColor TVtOptionLabel::CurrentColor() const
{
    if (FChecked && FCheckedColor.isValid())
        return FCheckedColor;
    if (!FChecked && FHot && FHotColor.isValid())
        return FHotColor;
    return FNormalTaken ? FNormalColor : palette().color(backgroundRole());
}

// The same order as the background, but decided separately: a state that has only a font colour
// changes the text and leaves the normal background.
QColor TVtOptionLabel::CurrentFontColor() const
{
    if (FChecked && FCheckedFontColor.isValid())
        return FCheckedFontColor;
    if (!FChecked && FHot && FHotFontColor.isValid())
        return FHotFontColor;
    return FNormalTaken ? FNormalFontColor : palette().color(foregroundRole());
}

// Unlike the colours, the hot picture also applies to a checked label. Left and right indices
// point into the same image list.
int TVtOptionLabel::CurrentLeftImage() const
{
    return (FHot && FG1HotImageIndex >= 0) ? FG1HotImageIndex : FImageIndex;
}

int TVtOptionLabel::CurrentRightImage() const
{
    return (FHot && FG2HotImageIndex >= 0) ? FG2HotImageIndex : FG2ImageIndex;
}

void TVtOptionLabel::paintEvent(QPaintEvent *)
{
    TakeNormalColours();
    QPainter p(this);
    const QColor back = CurrentColor();
    // In the normal state without auto-fill nothing is painted behind the text, so the parent's
    // background shows through.
    if (back.isValid() && (FChecked || FHot || autoFillBackground()))
        p.fillRect(rect(), back);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const int top = (height() - kImageSize) / 2;
    const QIcon left = ImageAt(FImages, CurrentLeftImage());
    const QIcon right = ImageAt(FImages, CurrentRightImage());
    if (!left.isNull())
        left.paint(&p, QRect(FG1PadToMargin, top, kImageSize + FG1PadToText, kImageSize),
                   Qt::AlignLeft | Qt::AlignVCenter, mode);
    if (!right.isNull())
        right.paint(&p, QRect(width() - kImageSize - FG2PadToMargin, top, kImageSize, kImageSize), Qt::AlignCenter,
                    mode);
    // The left icon's paddings are taken off both sides, with or without icons, which keeps
    // centred text in the middle. Each icon present then takes 16 more from its side: paddings of
    // 4 and 6 start the text 10 pixels in, or 26 with a left icon.
    const int pad = FG1PadToMargin + FG1PadToText;
    QRect text = contentsRect().adjusted(pad, 0, -pad, 0);
    if (!left.isNull())
        text.setLeft(text.left() + kImageSize);
    if (!right.isNull())
        text.setRight(text.right() - kImageSize);
    p.setPen(CurrentFontColor());
    p.setFont(font());
    p.drawText(text, int(alignment()) | Qt::TextShowMnemonic, this->text());
}

void TVtOptionLabel::enterEvent(QEnterEvent *event)
{
    TakeNormalColours();
    FHot = true;
    setCursor(Qt::PointingHandCursor);
    update();
    QLabel::enterEvent(event);
}

void TVtOptionLabel::leaveEvent(QEvent *event)
{
    FHot = false;
    unsetCursor();
    update();
    QLabel::leaveEvent(event);
}

// ---------------------------------------------------------------------------
// TVtPicButton

TVtPicButton::TVtPicButton(QWidget *parent)
    : QAbstractButton(parent), FHeadingFont(font())
{
    // Also the first size hint, since sizeHint() returns the current size.
    resize(23, 22);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QString());
    // The dialog gets its result before the click's own handlers run.
    connect(this, &QAbstractButton::clicked, this, &TVtPicButton::ApplyModalResult);
}

void TVtPicButton::SetPicture(const QPixmap &AValue)
{
    FPicture = AValue;
    update();
}

void TVtPicButton::SetPictureHot(const QPixmap &AValue)
{
    FPictureHot = AValue;
    update();
}

void TVtPicButton::SetPictureDown(const QPixmap &AValue)
{
    FPictureDown = AValue;
    update();
}

void TVtPicButton::SetPictureDisabled(const QPixmap &AValue)
{
    FPictureDisabled = AValue;
    update();
}

void TVtPicButton::SetHeadingFont(const QFont &AValue)
{
    FHeadingFont = AValue;
    update();
}

void TVtPicButton::SetBorderColor(const QColor &AValue)
{
    FBorderColor = AValue;
    update();
}

void TVtPicButton::SetBorderColorHot(const QColor &AValue)
{
    FBorderColorHot = AValue;
    update();
}

void TVtPicButton::SetBorderColorDown(const QColor &AValue)
{
    FBorderColorDown = AValue;
    update();
}

void TVtPicButton::SetCaption(const QString &AValue)
{
    setText(AValue);
    update();
}

// Zero means the button does not close anything. Otherwise the dialog that contains the button
// ends with this value; in a window that is not a QDialog nothing happens.
void TVtPicButton::ApplyModalResult()
{
    if (FModalResult == 0)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->done(FModalResult);
}

// Disabled outranks pressed, and pressed outranks hot. A state without a picture falls back to the
// normal one: a pressed button with only normal and hot pictures shows the normal one, not the hot
// one.
QPixmap TVtPicButton::CurrentPicture() const
{
    QPixmap pm;
    if (!isEnabled())
        pm = FPictureDisabled;
    else if (isDown())
        pm = FPictureDown;
    else if (FHot)
        pm = FPictureHot;
    else
        pm = FPicture;
    return pm.isNull() ? FPicture : pm;
}

// An invalid colour means no border, which is always so when disabled. Keyboard focus uses the
// pressed colour, even while the mouse is over the button.
QColor TVtPicButton::CurrentBorderColor() const
{
    if (!isEnabled())
        return QColor();
    if (isDown() || hasFocus())
        return FBorderColorDown;
    if (FHot)
        return FBorderColorHot;
    return FBorderColor;
}

// Breaks a caption at the two typed characters \n or at a carriage return with its line feed. Each
// break first becomes U+2029, so one split handles both: "Title\r\nBody" gives "Title" and "Body".
// Lines are trimmed only when there is a break; a single line comes back unchanged.
QStringList TVtPicButton::CaptionLines(const QString &ACaption)
{
    QString text = ACaption;
    const QChar sep(0x2029);
    text.replace(QLatin1String("\\n"), QString(sep));
    // The search goes on from the separator just written, so the loop ends. The minimum keeps the
    // count inside the text when the carriage return is its last character.
    for (int i = text.indexOf(QLatin1Char('\r')); i >= 0; i = text.indexOf(QLatin1Char('\r'), i)) {
        // a carriage return and the character after it (its line feed)
        text.replace(i, std::min<qsizetype>(2, text.size() - i), QString(sep));
    }
    if (!text.contains(sep))
        return {ACaption};
    QStringList lines;
    for (const QString &line : text.split(sep))
        lines.append(line.trimmed());
    return lines;
}

// Works out font and top-left position for each caption line without painting. The first or only
// line takes the heading font, the rest the button's font.
QList<TVtPicButtonLine> TVtPicButton::CaptionLayout() const
{
    QList<TVtPicButtonLine> result;
    const QString caption = text();
    if (caption.isEmpty())
        return result;
    const QPixmap pm = CurrentPicture();
    // Uses the logical width, so a high-density picture does not push the text away: a picture 16
    // units wide puts the text at 4 + 16 + 3 = 23.
    const int x = pm.isNull() ? 2 : 4 + int(pm.deviceIndependentSize().width()) + 3;
    const QStringList lines = CaptionLines(caption);
    const QFontMetrics headingMetrics(FHeadingFont);
    const QFontMetrics bodyMetrics(font());
    if (lines.size() == 1) {
        result.append({lines[0], FHeadingFont, QPoint(x, (height() - headingMetrics.height()) / 2)});
        return result;
    }
    int blockHeight = headingMetrics.height() + 10;
    for (int i = 1; i < lines.size(); ++i)
        blockHeight += bodyMetrics.height() + 2;
    // Centres the block, then lowers it by 2. With a heading 16 high, one body line of 14 and a
    // button of 50, the block is 26 + 16 = 42 and the first line starts at 6.
    int y = (height() - blockHeight) / 2 + 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QFont &f = i == 0 ? FHeadingFont : font();
        result.append({lines[i], f, QPoint(x, y)});
        const QFontMetrics m(f);
        // The step is measured in the line's own font on letters that reach above and below, with
        // a gap of 4 under the heading and 2 under the other lines.
        y += m.boundingRect(QStringLiteral("gh")).height() + (i == 0 ? 4 : 2);
    }
    return result;
}

// The button asks for the size it already has: caption and picture do not widen it, so the owner
// has to size it to fit.
QSize TVtPicButton::sizeHint() const
{
    return size();
}

void TVtPicButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap pm = CurrentPicture();
    if (!pm.isNull()) {
        const QSize logical = pm.deviceIndependentSize().toSize();
        // Alone, the picture is centred; with a caption it stands at 4, the same offset
        // CaptionLayout counts on. Change both together.
        const int x = text().isEmpty() ? (width() - logical.width()) / 2 : 4;
        p.drawPixmap(x, (height() - logical.height()) / 2, pm);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    for (const TVtPicButtonLine &line : CaptionLayout()) {
        p.setFont(line.Font);
        // The layout gives the top of the line but drawText wants the baseline, hence the ascent:
        // top 6 and ascent 12 draw at 18.
        p.drawText(line.Pos.x(), line.Pos.y() + QFontMetrics(line.Font).ascent(), line.Text);
    }
    const QColor border = CurrentBorderColor();
    if (border.isValid()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(border);
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the one-pixel pen on pixel centres; on whole coordinates
        // antialiasing would smear it over two rows.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    // The focus look of every button: the theme's ring inside its edge
    // (a dialog's 更多 fold toggle is reached by Tab).
    if (hasFocus() && isEnabled())
        VtPaintFocusRing(&p, rect());
}

void TVtPicButton::enterEvent(QEnterEvent *event)
{
    FHot = true;
    update();
    // Sent after the hot flag is set, so a handler already finds the button in its new state.
    emit MouseEnter();
    QAbstractButton::enterEvent(event);
}

void TVtPicButton::leaveEvent(QEvent *event)
{
    FHot = false;
    update();
    emit MouseLeave();
    QAbstractButton::leaveEvent(event);
}

// Makes Enter press the focused button. Accepting the key keeps it from travelling on to the
// dialog, which would press its default button.
void TVtPicButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// TVtExpandButton

TVtExpandButton::TVtExpandButton(QWidget *parent)
    : TVtPicButton(parent)
{
    // Gives the button its pictures before SetExpanded is first called.
    LoadPictures();
}

// Changes only the flag and the pictures; no signal goes out, so folding the content is up to the
// caller.
void TVtExpandButton::SetExpanded(bool AValue)
{
    FExpanded = AValue;
    LoadPictures();
    update();
}

// Loads the three pictures of the current fold state. No disabled picture is set, so
// CurrentPicture falls back to the normal one.
void TVtExpandButton::LoadPictures()
{
    auto load = [](const char *name, QRgb transparent) {
        QPixmap pm = VtBitmapResource(QString::fromLatin1(name));
        // A missing picture is passed on as null, since there is nothing to mask, and
        // CurrentPicture copes with it.
        if (!pm.isNull())
            pm.setMask(pm.createMaskFromColor(QColor::fromRgb(transparent), Qt::MaskInColor));
        return pm;
    };
    if (FExpanded) {
        SetPicture(load("TD_EXP", kExpandTransparent));
        SetPictureHot(load("TD_EXPHOT", kExpandTransparent));
        SetPictureDown(load("TD_EXPDOWN", kExpandDownTransparent));
    } else {
        SetPicture(load("TD_COLP", kExpandTransparent));
        SetPictureHot(load("TD_COLPHOT", kExpandTransparent));
        SetPictureDown(load("TD_COLPDOWN", kExpandDownTransparent));
    }
}
