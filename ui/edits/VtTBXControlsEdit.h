// The program's edits: the masked edit, the edit with a button at its right
// end that opens a pop-up window under itself, the button, and the base of
// the pop-up windows (calculator, calendar).
//
// Model of a pop-up: the edit keeps the focus and the caret while its pop-up
// is open. The pop-up is a Qt::Popup window (transient for the edit's
// window) that hands every key and input-method event to its edit, so the
// edit decides: Enter and Escape act on the pop-up only and never reach the
// dialog. A press outside the pop-up closes it without accepting, except a
// press on the edit's own button, which accepts and is not replayed (so it
// does not reopen the pop-up).
//
// Look: the theme styles these edits through their class names and the
// dynamic property "vtDropButton" of the button; nothing here sets colours.
#pragma once

#include <QFrame>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVariant>
#include <functional>

class QPainter;

class TVtComboEdit;

enum class TPopupAlign { epaRight, epaLeft };
enum class TGlyphKind { gkCustom, gkDefault, gkDropDown, gkEllipsis };

// Where a pop-up of the given size opens for an edit occupying editRect (in
// screen coordinates) on a screen whose available area is screen: below the
// edit, or above it when it would pass the screen's bottom; lined up with the
// edit's right (epaRight) or left (epaLeft) edge, then kept inside the
// screen's left and right edges.
QPoint VtPopupPlacement(const QRect &editRect, const QSize &popupSize, const QRect &screen, TPopupAlign align);

// Shows a pop-up window at a screen point, transient for the window of its
// owner (Wayland places pop-ups only so).
void VtShowPopupWindow(QWidget *APopup, QWidget *AOwner, const QPoint &AOrigin);
// The style's drop-down arrow, centred in a button.
void VtDrawDropArrow(QPainter &APainter, QWidget *AButton);

// A line edit whose frame the theme paints, hot under the mouse and while
// focused.
class TVtTBXMaskEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE SetHotTrack)

public:
    explicit TVtTBXMaskEdit(QWidget *parent = nullptr);

    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool AValue);
    bool MouseInside() const { return FMouseInside; }
    // Repaints the frame.
    void InvalidateFrame() { update(); }

    // Takes the typed text into the control's value (a picked record, a
    // number, a date) and returns why it cannot; empty when it can or when
    // the text is empty. A typed text is never shown and then dropped: the
    // control refuses it on leaving (RefuseTypedTextLater) and every dialog
    // asks all its fields again before it saves (TModalForm::CheckTypedFields).
    virtual QString CommitTypedText() { return QString(); }

protected:
    // After the focus has left: a text the control cannot take is refused
    // with the field's error balloon, once the focus change has settled.
    void RefuseTypedTextLater();
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool FHotTrack = true;
    bool FMouseInside = false;
};

// What a picker says of a typed text it cannot take: no row has it, or
// several rows match it equally well.
QString VtPickerRefusal(const QString &ATyped, bool AAmbiguous);

// The button of a TVtComboEdit; never takes the focus.
class TVtEditButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TVtEditButton(TVtComboEdit *edit);

    void SetGlyphKind(TGlyphKind AKind) { FKind = AKind; update(); }
    void SetGlyph(const QPixmap &AGlyph) { FGlyph = AGlyph; update(); }
    // Set by a press that closed the pop-up: the click that follows does
    // nothing.
    bool IgnoreNextClick = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TVtComboEdit *FEdit;
    TGlyphKind FKind = TGlyphKind::gkCustom;
    QPixmap FGlyph;
};

// Base of the pop-up windows of the edits.
class TVtTBXPopupWindow : public QFrame
{
    Q_OBJECT

public:
    explicit TVtTBXPopupWindow(TVtComboEdit *editor);

    TVtComboEdit *Editor() const { return FEditor; }
    // (Accept) set by the editor: ClosePopup.
    std::function<void(bool)> OnCloseUp;

    virtual QVariant ReadValue() { return QVariant(); }
    virtual void WriteValue(const QVariant &AValue) { Q_UNUSED(AValue); }
    virtual void CloseUp(bool Accept);
    // The text the editor paints while the pop-up is shown.
    virtual QString GetPopupText() const { return QString(); }
    // Repaints the editor's text at once.
    void RepaintEditor();

    // Places the window at a screen point without changing its size and
    // shows it; Hide hides it.
    void ShowAt(const QPoint &AOrigin);
    void HidePopup();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TVtComboEdit *FEditor;
};

// An edit with a button at its right end that opens a pop-up window.
class TVtComboEdit : public TVtTBXMaskEdit
{
    Q_OBJECT
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(QString ButtonHint READ ButtonHint WRITE SetButtonHint)
    Q_PROPERTY(bool DirectInput READ DirectInput WRITE SetDirectInput)
    Q_PROPERTY(bool ReadOnly READ IsReadOnly WRITE SetReadOnly)

public:
    explicit TVtComboEdit(QWidget *parent = nullptr);
    ~TVtComboEdit() override;

    TVtEditButton *ComboButton() const { return FButton; }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int AValue);
    QString ButtonHint() const { return FButton->toolTip(); }
    void SetButtonHint(const QString &AValue) { FButton->setToolTip(AValue); }
    QPixmap Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap &AValue);
    TGlyphKind GlyphKind() const { return FGlyphKind; }
    void SetGlyphKind(TGlyphKind AValue);
    QKeySequence ClickKey() const { return FClickKey; }
    void SetClickKey(const QKeySequence &AValue) { FClickKey = AValue; }
    bool DirectInput() const { return FDirectInput; }
    void SetDirectInput(bool AValue);
    void SetReadOnly(bool AValue);
    TPopupAlign PopupAlign() const { return FPopupAlign; }
    void SetPopupAlign(TPopupAlign AValue) { FPopupAlign = AValue; }
    // The button works on a read-only edit.
    bool AlwaysEnable() const { return FAlwaysEnable; }
    void SetAlwaysEnable(bool AValue) { FAlwaysEnable = AValue; }
    // Number and date edits switch input methods off: a Chinese input method
    // in full-width mode would commit full-width digits.
    void SetInputMethodsAllowed(bool AValue);

    TVtTBXPopupWindow *Popup() const { return FPopup; }
    bool PopupVisible() const { return FPopupShown; }

    // Opens the pop-up; DisableEdit makes the edit read-only while it is open.
    virtual void PopupDropDown(bool DisableEdit);
    // Closes the pop-up, taking its value when Accept.
    void ClosePopup(bool Accept);
    // Presses the button in code.
    void DoClick() { EditButtonPressed(); }
    void SelectAll();
    virtual bool IsReadOnly() const { return FReadOnly; }

signals:
    // The button was pressed (first thing on every press).
    void ButtonClick();
    // The text changed while no pop-up is shown.
    void Changed();

protected:
    // The pop-up of a descendant: created in its constructor.
    void SetPopup(TVtTBXPopupWindow *APopup);
    virtual QPixmap GetDefaultGlyph() const { return QPixmap(); }
    virtual void ShowPopupAt(const QPoint &AOrigin);
    virtual void HidePopupWindow();
    virtual bool CanTakePopupValue(QVariant &AValue) { Q_UNUSED(AValue); return true; }
    virtual void TakePopupValue(const QVariant &AValue);
    virtual void PassValueToPopup(const QVariant &AValue);
    virtual QVariant ReadPopupValue();
    virtual void PopupTextChanged() {}
    // Fires Changed unless a pop-up is shown.
    virtual void TextWasChanged();

    void EditButtonPressed();
    virtual void ButtonPressed();
    void ApplyReadOnly();
    QRect ButtonRect() const;

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Whether the user may change the text (cut, paste, typing).
    bool CanEditText() const { return FDirectInput && !IsReadOnly(); }
    bool ClosingPopup() const { return FClosing; }

private:
    void LayoutButton();
    void RebuildGlyph();

    TVtEditButton *FButton;
    QPointer<TVtTBXPopupWindow> FPopup;
    int FButtonWidth = 17;
    QPixmap FGlyph;
    TGlyphKind FGlyphKind = TGlyphKind::gkCustom;
    QKeySequence FClickKey = QKeySequence(Qt::ALT | Qt::Key_Down);
    bool FDirectInput = true;
    bool FReadOnly = false;
    bool FAlwaysEnable = false;
    bool FInputMethods = true;
    TPopupAlign FPopupAlign = TPopupAlign::epaRight;
    bool FPopupShown = false;
    bool FClosing = false;
};
