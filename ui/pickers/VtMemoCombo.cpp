/*
 * Shows the edit's text in a memo laid over the edit and copies each change back while it is open.
 * BuildDropForm creates the memo; DropDown fills, places and shows it, and CloseUp hides it and
 * returns the trimmed text and the focus. FDropDown ties these together: it lets memo changes
 * through to the edit and is switched before the form is shown or hidden, so the callbacks that
 * follow see the new state.
 */
#include "VtMemoCombo.h"

#include <QKeyEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

TVtMemoCombo::TVtMemoCombo(QWidget *parent) : TVtBaseComboBox(parent)
{
    CreateDropForm();
    connect(this, &QLineEdit::textEdited, this, [this] { CheckWidth(); });
}

void TVtMemoCombo::BuildDropForm(TDropTreeForm *AForm)
{
    auto *layout = new QVBoxLayout(AForm);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    FMemo = new QPlainTextEdit(AForm);
    FMemo->setObjectName(QStringLiteral("memoDrop"));
    layout->addWidget(FMemo, 1);
    FCloseButton = new QPushButton(QStringLiteral("关闭（回车或ESC键）"), AForm);
    FCloseButton->setObjectName(QStringLiteral("btnDropClose"));
    FCloseButton->setFlat(true);
    FCloseButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FCloseButton);
    connect(FCloseButton, &QPushButton::clicked, this, [this] { CloseUp(); });
    FMemo->installEventFilter(this);
    connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
        // Without this test, DropDown's own setPlainText would write back to the edit before the
        // memo is open.
        if (FDropDown)
            setText(FMemo->toPlainText());
    });
    AForm->OnHidden = [this] { CloseUp(); };
}

void TVtMemoCombo::DropButtonDown()
{
    if (MayOpenDropForm())
        DropDown();
}

void TVtMemoCombo::DropDown()
{
    const int caret = cursorPosition();
    FMemo->setPlainText(text());
    if (!FDropDown) {
        const int w = qMax(width(), DropWidth());
        DropForm()->resize(w, DropHeight());
        bool accept = true;
        if (OnDropDown)
            OnDropDown(accept);
        if (!accept)
            return;
        emit BeforeDropDown();
        const QPoint p = mapToGlobal(QPoint(0, 0));
        QScreen *scr = screen();
        const QRect area = scr ? scr->geometry() : QRect(0, 0, 1920, 1080);
        const int bottomTop = p.y() + height() - DropHeight();
        int y = p.y();
        switch (DropPosition()) {
        case TDropPosition::dpAuto:
            // With the edit at y 900, 21 high, and a form of 200, the end at 1100 passes a 1080
            // screen, so the form starts at 721 and its bottom meets the edit's.
            y = p.y() + DropHeight() <= area.bottom() + 1 ? p.y() : bottomTop;
            break;
        case TDropPosition::dpDown:
            break;
        case TDropPosition::dpUp:
            y = bottomTop;
            break;
        }
        FDropDown = true;
        VtShowPopupWindow(DropForm(), this, QPoint(p.x(), y));
        FMemo->setFocus(Qt::PopupFocusReason);
    }
    if (!text().isEmpty()) {
        QTextCursor cursor = FMemo->textCursor();
        // setPlainText put the memo's caret at the start; moving it to the edit's old place lets
        // typing go on where it was.
        cursor.setPosition(qMin(caret, FMemo->toPlainText().size()));
        FMemo->setTextCursor(cursor);
    }
}

void TVtMemoCombo::CloseUp()
{
    if (!FDropDown)
        return;
    // Cleared before hide(), whose OnHidden calls CloseUp again and must then return at once.
    FDropDown = false;
    DropForm()->hide();
    QToolTip::hideText();
    setText(FMemo->toPlainText().trimmed());
    setFocus(Qt::PopupFocusReason);
}

bool TVtMemoCombo::TextReachesWidth() const
{
    if (text().isEmpty() || cursorPosition() < 1)
        return false;
    const int before = fontMetrics().horizontalAdvance(text().left(cursorPosition()));
    return before >= width() - DropButton()->width();
}

void TVtMemoCombo::CheckWidth()
{
    if (!FDropDown && TextReachesWidth())
        DropDown();
}

void TVtMemoCombo::keyReleaseEvent(QKeyEvent *event)
{
    TVtBaseComboBox::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return;
    case Qt::Key_Down:
        DropDown();
        return;
    case Qt::Key_F4:
        if (FDropDown)
            CloseUp();
        else
            DropDown();
        return;
    default:
        // Keys that only move the caret, such as End, emit no textEdited, so the width is checked
        // here as well.
        CheckWidth();
    }
}

bool TVtMemoCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FMemo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_F4) {
            CloseUp();
            // Swallowed, so Enter adds no line to the memo.
            return true;
        }
    }
    return TVtBaseComboBox::eventFilter(watched, event);
}
