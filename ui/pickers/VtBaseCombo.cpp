/*
 * An edit with a drop button inside it and a pop-up window below or above. A left press focuses
 * the edit, then emits a signal that reaches the virtual DropButtonDown, where a descendant opens
 * its window. The window notes the time whenever it is hidden, and MayOpenDropForm compares that
 * with the present on the same clock.
 */
#include "VtBaseCombo.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {

std::function<qint64()> &TickClock()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 VtDropTickCount()
{
    if (TickClock())
        return TickClock()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed() + 1000000;
}

void VtSetDropTickClock(std::function<qint64()> AClock)
{
    TickClock() = std::move(AClock);
}

int VtDropTop(const QRect &editRect, int dropHeight, const QRect &screen, TDropPosition position)
{
    const int below = editRect.top() + editRect.height() - 2;
    const int above = editRect.top() - dropHeight;
    switch (position) {
    case TDropPosition::dpDown:
        return below;
    case TDropPosition::dpUp:
        return above;
    case TDropPosition::dpAuto:
        break;
    }
    // QRect::bottom() is one less than top plus height, hence the 1. On a screen 768 high with a
    // 200 high window, an edit at 500 gives 700 and drops below; at 600 it gives 800 and goes
    // above, to 400.
    return editRect.top() + dropHeight < screen.bottom() + 1 ? below : above;
}

TDropTreeForm::TDropTreeForm(QWidget *owner) : QFrame(owner, Qt::Popup)
{
    setObjectName(QStringLiteral("DropTreeForm"));
    setFrameShape(QFrame::Box);
    hide();
}

void TDropTreeForm::hideEvent(QHideEvent *event)
{
    // Stamped before OnHidden runs, so a handler that asks sees this hiding.
    FHiddenAt = VtDropTickCount();
    QFrame::hideEvent(event);
    if (OnHidden)
        OnHidden();
}

TDropTreeButton::TDropTreeButton(QWidget *edit) : QToolButton(edit), FFocusControl(edit)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(true);
    setProperty("vtDropButton", true);
}

void TDropTreeButton::mousePressEvent(QMouseEvent *event)
{
    // The button takes no focus itself, so it passes focus to the edit before the press is
    // announced.
    if (FFocusControl && FFocusControl->focusPolicy() != Qt::NoFocus && !FFocusControl->hasFocus())
        FFocusControl->setFocus(Qt::MouseFocusReason);
    QToolButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit MouseButtonDown();
}

void TDropTreeButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    VtDrawDropArrow(painter, this);
}

TVtBaseComboBox::TVtBaseComboBox(QWidget *parent) : TVtTBXMaskEdit(parent), FButton(new TDropTreeButton(this))
{
    resize(200, 25);
    FDropWidth = 200;
    connect(FButton, &TDropTreeButton::MouseButtonDown, this, [this] { DropButtonDown(); });
}

void TVtBaseComboBox::CreateDropForm()
{
    if (FDropForm)
        return;
    FDropForm = new TDropTreeForm(this);
    // The member is already set here, so an override may use DropForm(). The form is a child of
    // the edit and is destroyed with it.
    BuildDropForm(FDropForm);
}

void TVtBaseComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Asked before the base class handles the key, which could change the answer.
    const bool locates = enter && EnterLocates();
    TVtTBXMaskEdit::keyPressEvent(event);
    if (enter) {
        if (locates)
            event->accept();
        else
            event->ignore();
    }
}

void TVtBaseComboBox::resizeEvent(QResizeEvent *event)
{
    TVtTBXMaskEdit::resizeEvent(event);
    const int frame = hasFrame() ? 1 : 0;
    // A framed edit of 200 by 25 puts the button at x 182, 23 high; the text margin keeps text
    // from running under it.
    FButton->setGeometry(width() - 17 - frame, frame, 17, height() - 2 * frame);
    setTextMargins(0, 0, 17, 0);
}

bool TVtBaseComboBox::MayOpenDropForm() const
{
    if (!FDropForm || FDropForm->isVisible())
        return false;
    const qint64 hidden = FDropForm->HiddenAt();
    // A negative time means never hidden, so the window may open at once. Hidden at 1000400, a
    // press at 1000420 is refused, as is one at 1000650; 1000651 opens.
    return hidden < 0 || VtDropTickCount() - hidden > 250;
}
