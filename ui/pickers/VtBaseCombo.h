// The base of the pickers and drop-downs: an edit with a drop button and a
// drop-down window (a Qt::Popup frame) that may hold focusable controls of
// its own, such as a find box.
//
// A press on the drop button while the window is open closes the window
// (Qt closes a pop-up on any press outside it); the press then reaching the
// button must not reopen it, so the button opens the window only when more
// than 250 ms have passed since it was last hidden. The clock is
// injectable for tests (VtSetDropTickClock).
#pragma once

#include "VtTBXControlsEdit.h"

#include <QFrame>
#include <QToolButton>
#include <functional>

enum class TDropPosition { dpAuto, dpDown, dpUp };

// Milliseconds of a monotonic clock; tests replace it (an empty function
// puts the real clock back).
qint64 VtDropTickCount();
void VtSetDropTickClock(std::function<qint64()> AClock);

// The top of a drop-down window of the given height for an edit occupying
// editRect on a screen of the given area: below the edit (overlapping its
// bottom two pixels) or above it.
int VtDropTop(const QRect &editRect, int dropHeight, const QRect &screen, TDropPosition position);

class TDropTreeForm : public QFrame
{
    Q_OBJECT

public:
    explicit TDropTreeForm(QWidget *owner);
    // When it was last hidden (VtDropTickCount), -1 before that.
    qint64 HiddenAt() const { return FHiddenAt; }
    // Called when the window is hidden by the system or a press outside it.
    std::function<void()> OnHidden;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    qint64 FHiddenAt = -1;
};

class TDropTreeButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TDropTreeButton(QWidget *edit);
    QWidget *FocusControl() const { return FFocusControl; }

signals:
    void MouseButtonDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *FFocusControl;
};

class TVtBaseComboBox : public TVtTBXMaskEdit
{
    Q_OBJECT

public:
    explicit TVtBaseComboBox(QWidget *parent = nullptr);

    int DropWidth() const { return FDropWidth; }
    void SetDropWidth(int AValue) { FDropWidth = AValue; }
    int DropHeight() const { return FDropHeight; }
    void SetDropHeight(int AValue) { FDropHeight = AValue; }
    TDropPosition DropPosition() const { return FDropPosition; }
    void SetDropPosition(TDropPosition AValue) { FDropPosition = AValue; }
    bool EditorEnabled() const { return !isReadOnly(); }
    void SetEditorEnabled(bool AValue) { setReadOnly(!AValue); }
    TDropTreeForm *DropForm() const { return FDropForm; }
    TDropTreeButton *DropButton() const { return FButton; }

    // (accept): a handler may refuse an opening.
    std::function<void(bool &)> OnDropDown;

signals:
    // After closing; canceled tells how.
    void DropUp(bool canceled);

protected:
    virtual void DropButtonDown() {}
    // The drop button opens the window only when it is closed and more
    // than 250 ms have passed since it was last hidden.
    bool MayOpenDropForm() const;
    virtual void BuildDropForm(TDropTreeForm *AForm) { Q_UNUSED(AForm); }
    // Builds the drop-down form's content; descendants call it once from
    // their constructor (a virtual call does not reach them from here).
    void CreateDropForm();
    void resizeEvent(QResizeEvent *event) override;
    // Enter stays with the edit while it has work there (EnterLocates);
    // with nothing to locate it goes on to the dialog, which it confirms.
    void keyPressEvent(QKeyEvent *event) override;
    virtual bool EnterLocates() { return false; }

private:
    TDropTreeForm *FDropForm = nullptr;
    TDropTreeButton *FButton;
    int FDropWidth = 200;
    int FDropHeight = 200;
    TDropPosition FDropPosition = TDropPosition::dpAuto;
};
