/*
 * Implements line edits that carry an embedded button and can drop down a pop-up window to pick a
 * value. A button click or the click key ends in ButtonPressed, which opens the pop-up through
 * PopupDropDown or closes it through ClosePopup. The edit's text is handed to the pop-up before it
 * is shown, and its value comes back as text only on an accepted close. The pop-up sends keys back
 * to the edit and reports its closing through OnCloseUp, which SetPopup wires to ClosePopup.
 * FPopupShown and FClosing hold the state of this cycle and are set and cleared in a fixed order,
 * because hiding and focus changes call back into the edit.
 */
#include "VtTBXControlsEdit.h"

#include "ModalFrm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWindow>

// Works in global coordinates. QRect::bottom() and right() are the last pixel inside, hence the +
// 1 in the comparisons.
QPoint VtPopupPlacement(const QRect &editRect, const QSize &popupSize, const QRect &screen, TPopupAlign align)
{
    const QPoint p = editRect.topLeft();
    int y = p.y() + editRect.height();
    // Flips above the edit when there is no room below: an edit at y 1000, 24 high, with a 200
    // high pop-up on a screen ending at pixel 1079 gives 1224 > 1080, so y becomes 800.
    if (y + popupSize.height() > screen.bottom() + 1)
        y = p.y() - popupSize.height();
    int x;
    if (align == TPopupAlign::epaRight) {
        x = p.x() + editRect.width() - popupSize.width();
        // A right-aligned pop-up that would pass the left screen edge falls back to left
        // alignment; the other branch mirrors this.
        if (x < screen.left())
            x = p.x();
    } else {
        x = p.x();
        if (x + popupSize.width() > screen.right() + 1)
            x = p.x() + editRect.width() - popupSize.width();
    }
    if (x < screen.left())
        x = screen.left();
    // Runs after the left clamp and so wins: a pop-up wider than the screen ends flush right, with
    // its left part cut off.
    if (x + popupSize.width() > screen.right() + 1)
        x = screen.right() + 1 - popupSize.width();
    return QPoint(x, y);
}

void VtShowPopupWindow(QWidget *APopup, QWidget *AOwner, const QPoint &AOrigin)
{
    APopup->move(AOrigin);
    if (AOwner && AOwner->window()->windowHandle()) {
        // winId() forces the native window into existence; before that windowHandle() may be null
        // and there would be nothing to attach the transient parent to. This has to happen before
        // show().
        APopup->winId();
        if (APopup->windowHandle())
            APopup->windowHandle()->setTransientParent(AOwner->window()->windowHandle());
    }
    APopup->show();
}

void VtDrawDropArrow(QPainter &APainter, QWidget *AButton)
{
    QStyleOption option;
    option.initFrom(AButton);
    const QRect r = AButton->rect();
    // A 9x7 box around the button's centre: 4 pixels either side of the centre column, 3 above and
    // below the centre row.
    option.rect = QRect(r.center().x() - 4, r.center().y() - 3, 9, 7);
    AButton->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &APainter, AButton);
}

// ---------------------------------------------------------------- TVtTBXMaskEdit

TVtTBXMaskEdit::TVtTBXMaskEdit(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_Hover);
}

void TVtTBXMaskEdit::SetHotTrack(bool AValue)
{
    FHotTrack = AValue;
    setAttribute(Qt::WA_Hover, AValue);
    update();
}

void TVtTBXMaskEdit::RefuseTypedTextLater()
{
    // A zero timer runs once control is back in the event loop, so the commit and any refusal
    // happen outside the event handler that asked for them. With this as context object, the call
    // is dropped if the edit is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Closed or hidden meanwhile (the dialog was cancelled): nothing to refuse.
        if (!isVisible() || !isEnabled() || isReadOnly())
            return;
        // An empty string from CommitTypedText means there is nothing to refuse.
        const QString error = CommitTypedText();
        if (!error.isEmpty())
            VtRefuseTypedText(this, error);
    });
}

QString VtPickerRefusal(const QString &ATyped, bool AAmbiguous)
{
    return AAmbiguous ? QStringLiteral("“%1”对应多项，请从列表中选择").arg(ATyped)
                      : QStringLiteral("列表中没有“%1”，请从列表中选择").arg(ATyped);
}

void TVtTBXMaskEdit::enterEvent(QEnterEvent *event)
{
    FMouseInside = true;
    QLineEdit::enterEvent(event);
}

void TVtTBXMaskEdit::leaveEvent(QEvent *event)
{
    FMouseInside = false;
    QLineEdit::leaveEvent(event);
}

// ---------------------------------------------------------------- TVtEditButton

TVtEditButton::TVtEditButton(TVtComboEdit *edit) : QToolButton(edit), FEdit(edit)
{
    // Without this a click would move the focus from the edit to its button.
    setFocusPolicy(Qt::NoFocus);
    // A child inherits its parent's cursor, which in a line edit is the text beam.
    setCursor(Qt::ArrowCursor);
    setAutoRaise(true);
    setProperty("vtDropButton", true);
}

void TVtEditButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    if (!FGlyph.isNull() && FKind == TGlyphKind::gkCustom) {
        // The size is taken in logical pixels, so a high-resolution pixmap is centred and drawn at
        // its intended size.
        const QSize size = FGlyph.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint((r.width() - size.width()) / 2, (r.height() - size.height()) / 2), size),
                           FGlyph);
        return;
    }
    if (FKind == TGlyphKind::gkEllipsis) {
        // Three 2x2 dots, the gap (width - 6) / 2 clamped to 1..3.
        const int width = std::max(6, r.width() - 6);
        // For a button 17 wide: width 11, gap 2, total 10, and the dots start at x 3, 7 and 11.
        const int gap = std::clamp((width - 6) / 2, 1, 3);
        const int total = 6 + 2 * gap;
        int x = (r.width() - total) / 2;
        const int y = r.height() / 2 - 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        for (int i = 0; i < 3; ++i, x += 2 + gap)
            painter.drawRect(x, y, 2, 2);
        return;
    }
    if (FKind == TGlyphKind::gkCustom && FGlyph.isNull())
        return;
    // The drop-down arrow: the style's own, also for a default glyph that
    // the program does not carry.
    VtDrawDropArrow(painter, this);
}

void TVtEditButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A press while the pop-up is open accepts its value. IgnoreNextClick then makes the
        // release pass without a clicked signal, which would otherwise open the pop-up again.
        if (FEdit->PopupVisible()) {
            IgnoreNextClick = true;
            FEdit->ClosePopup(true);
        } else if (FEdit->focusPolicy() & Qt::TabFocus && !FEdit->hasFocus()) {
            FEdit->setFocus(Qt::MouseFocusReason);
        }
    }
    QToolButton::mousePressEvent(event);
}

void TVtEditButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool ignore = IgnoreNextClick;
    IgnoreNextClick = false;
    if (ignore) {
        // The base press handler has already put the button down, and the base release handler is
        // skipped here, so the button must be raised by hand.
        setDown(false);
        event->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- TVtTBXPopupWindow

TVtTBXPopupWindow::TVtTBXPopupWindow(TVtComboEdit *editor) : QFrame(editor, Qt::Popup), FEditor(editor)
{
    setFrameShape(QFrame::Box);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    hide();
}

// Only reports the wish to close; the hiding is done by the edit in ClosePopup. Without a handler
// nothing happens.
void TVtTBXPopupWindow::CloseUp(bool Accept)
{
    if (OnCloseUp)
        OnCloseUp(Accept);
}

void TVtTBXPopupWindow::RepaintEditor()
{
    if (FEditor)
        FEditor->repaint();
}

void TVtTBXPopupWindow::ShowAt(const QPoint &AOrigin)
{
    // Input methods compose into the edit, as far as the edit takes them.
    setAttribute(Qt::WA_InputMethodEnabled, FEditor && FEditor->testAttribute(Qt::WA_InputMethodEnabled));
    VtShowPopupWindow(this, FEditor, AOrigin);
}

void TVtTBXPopupWindow::HidePopup()
{
    hide();
}

bool TVtTBXPopupWindow::event(QEvent *event)
{
    // Keys belong to the edit while the pop-up is open, as with a completer.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // If a child of the pop-up has the focus, it gets its keys in the normal way. Otherwise
        // the edit receives them, and true is returned whether or not the edit used the event.
        if (FEditor && !focusWidget()) {
            QCoreApplication::sendEvent(FEditor, event);
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

QVariant TVtTBXPopupWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return FEditor ? FEditor->inputMethodQuery(query) : QFrame::inputMethodQuery(query);
}

void TVtTBXPopupWindow::mousePressEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint())) {
        // A press outside: on the edit's own button it accepts and must not
        // reach the button again, anywhere else it cancels and goes on to
        // the control under the mouse.
        bool onButton = false;
        if (FEditor && FEditor->ComboButton()->isVisible()) {
            const QPoint local = FEditor->ComboButton()->mapFromGlobal(event->globalPosition().toPoint());
            onButton = FEditor->ComboButton()->rect().contains(local);
        }
        // Must be set before the pop-up closes, since Qt reads it when deciding whether to replay
        // the outside press to the widget below.
        setAttribute(Qt::WA_NoMouseReplay, onButton);
        CloseUp(onButton);
        // Covers a CloseUp that left the window open, for example when no handler is set.
        if (isVisible())
            hide();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TVtTBXPopupWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Releasing inside accepts; dragging out and releasing there cancels.
        CloseUp(rect().contains(event->position().toPoint()));
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void TVtTBXPopupWindow::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Closed by the system (another application activated): a cancel.
    if (FEditor && FEditor->PopupVisible())
        CloseUp(false);
}

// ---------------------------------------------------------------- TVtComboEdit

TVtComboEdit::TVtComboEdit(QWidget *parent) : TVtTBXMaskEdit(parent), FButton(new TVtEditButton(this))
{
    connect(FButton, &QToolButton::clicked, this, [this] { EditButtonPressed(); });
    connect(this, &QLineEdit::textChanged, this, [this] { TextWasChanged(); });
    LayoutButton();
}

// As a child widget the pop-up would otherwise be deleted by the base destructor, when the members
// used by ClosePopup are already gone. Clearing the flag and the handler first keeps its hiding
// from calling back.
TVtComboEdit::~TVtComboEdit()
{
    // The pop-up goes first, while this edit is still whole.
    FPopupShown = false;
    if (FPopup) {
        FPopup->OnCloseUp = nullptr;
        delete FPopup.data();
    }
}

// The edit takes ownership: a different earlier pop-up is deleted, with its handler cleared first
// so that its end does not run ClosePopup. Null removes the pop-up.
void TVtComboEdit::SetPopup(TVtTBXPopupWindow *APopup)
{
    if (FPopup && FPopup != APopup) {
        FPopup->OnCloseUp = nullptr;
        delete FPopup;
    }
    FPopup = APopup;
    FPopupShown = false;
    if (APopup)
        APopup->OnCloseUp = [this](bool accept) { ClosePopup(accept); };
}

void TVtComboEdit::SetButtonWidth(int AValue)
{
    if (AValue == FButtonWidth)
        return;
    // The limit counts only for a visible edit, as a hidden one may not have its final size yet.
    if (AValue >= width() && isVisible())
        return;
    FButtonWidth = std::max(0, AValue);
    LayoutButton();
    RebuildGlyph();
}

void TVtComboEdit::SetGlyph(const QPixmap &AValue)
{
    FGlyph = AValue;
    FGlyphKind = TGlyphKind::gkCustom;
    RebuildGlyph();
}

void TVtComboEdit::SetGlyphKind(TGlyphKind AValue)
{
    FGlyphKind = AValue;
    if (AValue == TGlyphKind::gkDropDown)
        SetButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1);
    // Needed even after SetButtonWidth, which returns early without rebuilding when the width is
    // unchanged.
    RebuildGlyph();
}

void TVtComboEdit::RebuildGlyph()
{
    switch (FGlyphKind) {
    case TGlyphKind::gkCustom:
        FButton->SetGlyphKind(TGlyphKind::gkCustom);
        FButton->SetGlyph(FGlyph);
        break;
    case TGlyphKind::gkDefault: {
        const QPixmap glyph = GetDefaultGlyph();
        // With no default glyph available the button falls back to the drop-down arrow.
        FButton->SetGlyphKind(glyph.isNull() ? TGlyphKind::gkDropDown : TGlyphKind::gkCustom);
        FButton->SetGlyph(glyph);
        break;
    }
    case TGlyphKind::gkDropDown:
    case TGlyphKind::gkEllipsis:
        FButton->SetGlyphKind(FGlyphKind);
        FButton->SetGlyph(QPixmap());
        break;
    }
}

void TVtComboEdit::SetDirectInput(bool AValue)
{
    FDirectInput = AValue;
    ApplyReadOnly();
}

void TVtComboEdit::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    ApplyReadOnly();
}

void TVtComboEdit::ApplyReadOnly()
{
    // The line edit is locked by either cause, so both setters come through here.
    // QLineEdit::setReadOnly may switch input methods back on when it unlocks, which is why they
    // are turned off after it.
    QLineEdit::setReadOnly(IsReadOnly() || !FDirectInput);
    if (!FInputMethods)
        setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TVtComboEdit::SetInputMethodsAllowed(bool AValue)
{
    FInputMethods = AValue;
    // Set directly because QLineEdit::setReadOnly leaves the attribute alone when the read-only
    // state does not change.
    setAttribute(Qt::WA_InputMethodEnabled, AValue && !QLineEdit::isReadOnly());
    ApplyReadOnly();
}

QRect TVtComboEdit::ButtonRect() const
{
    const int frame = hasFrame() ? 1 : 0;
    // A framed edit of 120x24 with a 17 wide button gives x 102, y 1, width 17, height 22.
    return QRect(width() - FButtonWidth - frame, frame, FButtonWidth, height() - 2 * frame);
}

void TVtComboEdit::LayoutButton()
{
    const bool shown = FButtonWidth > 1;
    FButton->setVisible(shown);
    if (shown)
        FButton->setGeometry(ButtonRect());
    // The right margin keeps text from running under the button.
    setTextMargins(0, 0, shown ? FButtonWidth : 0, 0);
}

void TVtComboEdit::resizeEvent(QResizeEvent *event)
{
    TVtTBXMaskEdit::resizeEvent(event);
    LayoutButton();
}

void TVtComboEdit::SelectAll()
{
    if (FDirectInput)
        selectAll();
}

void TVtComboEdit::PopupDropDown(bool DisableEdit)
{
    if (!FPopup || IsReadOnly() || FPopupShown)
        return;
    const QRect editRect(mapToGlobal(QPoint(0, 0)), size());
    QScreen *scr = screen();
    const QRect area = scr ? scr->availableGeometry() : QRect(0, 0, 1920, 1080);
    // The size must be final before VtPopupPlacement uses it.
    FPopup->adjustSize();
    const QPoint at = VtPopupPlacement(editRect, FPopup->size(), area, FPopupAlign);
    // Empty text goes over as an invalid QVariant, not as an empty string.
    PassValueToPopup(text().isEmpty() ? QVariant() : QVariant(text()));
    if (focusPolicy() != Qt::NoFocus && isEnabled())
        setFocus(Qt::OtherFocusReason);
    // Set before showing, because the pop-up's grab can send a focus-out event that focusOutEvent
    // ignores only while this flag is set.
    FPopupShown = true;
    ShowPopupAt(at);
    if (DisableEdit) {
        // Locks the line edit without touching FReadOnly; ApplyReadOnly in ClosePopup restores the
        // proper state.
        QLineEdit::setReadOnly(true);
        if (!FInputMethods)
            setAttribute(Qt::WA_InputMethodEnabled, false);
    }
}

void TVtComboEdit::ClosePopup(bool Accept)
{
    if (!FPopup || !FPopupShown || FClosing)
        return;
    // Hiding the window and moving the focus can both lead back here; this flag turns those nested
    // calls into no-ops, so an accept is not overtaken by a cancel.
    FClosing = true;
    QVariant value = ReadPopupValue();
    HidePopupWindow();
    if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible())
        setFocus(Qt::PopupFocusReason);
    ApplyReadOnly();
    update();
    // Cleared before the value is taken, so that TextWasChanged emits Changed for the new text
    // instead of calling PopupTextChanged.
    FPopupShown = false;
    if (Accept && CanTakePopupValue(value) && !IsReadOnly()) {
        TakePopupValue(value);
        if (hasFocus())
            SelectAll();
    }
    FClosing = false;
}

void TVtComboEdit::ShowPopupAt(const QPoint &AOrigin)
{
    if (FPopup)
        FPopup->ShowAt(AOrigin);
}

void TVtComboEdit::HidePopupWindow()
{
    if (FPopup)
        FPopup->HidePopup();
}

void TVtComboEdit::TakePopupValue(const QVariant &AValue)
{
    const QString value = AValue.toString();
    if (text() != value) {
        setText(value);
        // setText clears the modified flag, so it is set again to mark the pick as a user's
        // change.
        setModified(true);
    }
}

void TVtComboEdit::PassValueToPopup(const QVariant &AValue)
{
    if (FPopup)
        FPopup->WriteValue(AValue);
}

QVariant TVtComboEdit::ReadPopupValue()
{
    return FPopup ? FPopup->ReadValue() : QVariant(QString());
}

void TVtComboEdit::TextWasChanged()
{
    if (FPopupShown)
        PopupTextChanged();
    else
        emit Changed();
}

void TVtComboEdit::EditButtonPressed()
{
    // FAlwaysEnable lets a read-only edit still emit ButtonClick, but PopupDropDown refuses to
    // open its pop-up.
    if (!IsReadOnly() || FAlwaysEnable)
        ButtonPressed();
}

void TVtComboEdit::ButtonPressed()
{
    // Emitted first, with or without a pop-up; FPopup is tested only afterwards, so a handler may
    // still install one.
    emit ButtonClick();
    if (!FPopup)
        return;
    if (FPopupShown)
        ClosePopup(true);
    else
        PopupDropDown(true);
}

void TVtComboEdit::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys carry the keypad flag on some platforms; the click key
    // does not.
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    // At width 0 the key is off too; at width 1 the button is hidden but the key still works.
    if (FButtonWidth > 0 && !FClickKey.isEmpty() && pressed == FClickKey) {
        EditButtonPressed();
        event->accept();
        return;
    }
    const int key = event->key();
    // While the pop-up is open, Enter accepts and Escape cancels. The event is consumed, so it
    // does not also trigger a dialog's default or cancel button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && FPopupShown) {
        ClosePopup(key != Qt::Key_Escape);
        event->accept();
        return;
    }
    // Swallowed here so that the shortcuts do nothing in an edit whose text may not be changed.
    if (!CanEditText() && (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))) {
        event->accept();
        return;
    }
    TVtTBXMaskEdit::keyPressEvent(event);
}

void TVtComboEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && FPopup) {
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        // If the focus could not be taken, the press is dropped.
        if (!hasFocus())
            return;
        if (FPopupShown)
            ClosePopup(false);
    }
    TVtTBXMaskEdit::mousePressEvent(event);
}

void TVtComboEdit::focusInEvent(QFocusEvent *event)
{
    TVtTBXMaskEdit::focusInEvent(event);
}

void TVtComboEdit::focusOutEvent(QFocusEvent *event)
{
    // The pop-up's own keyboard grab is no loss of focus.
    if (event->reason() == Qt::PopupFocusReason && FPopupShown)
        return;
    // Any other loss of focus cancels, except during ClosePopup, which moves the focus itself.
    if (FPopupShown && !FClosing)
        ClosePopup(false);
    TVtTBXMaskEdit::focusOutEvent(event);
}

void TVtComboEdit::changeEvent(QEvent *event)
{
    TVtTBXMaskEdit::changeEvent(event);
    // Disabling the edit cancels an open pop-up; ClosePopup then leaves the focus alone because
    // the edit is no longer enabled.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && FPopupShown)
        ClosePopup(false);
}

void TVtComboEdit::contextMenuEvent(QContextMenuEvent *event)
{
    TVtTBXMaskEdit::contextMenuEvent(event);
}
