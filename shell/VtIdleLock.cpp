#include "VtIdleLock.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The input a covered window must not take.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TVtIdleLock::TVtIdleLock(QObject *parent) : QObject(parent) {}

TVtIdleLock::~TVtIdleLock()
{
    Unlock();
}

void TVtIdleLock::Lock()
{
    if (FLocked)
        return;
    FLocked = true;
    // A menu or list left open would stand over the covers and still act
    // (保存 writes a diary, 复制 puts covered text on the clipboard): every
    // pop-up goes now, before the covers come.
    ClosePopups();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const Qt::WindowType kind = window->windowType();
        if (window->isVisible() && kind != Qt::Popup && kind != Qt::ToolTip)
            Cover(window);
    }
    qApp->installEventFilter(this);
}

void TVtIdleLock::Unlock()
{
    if (!FLocked)
        return;
    FLocked = false;
    FPrompting = false;
    qApp->removeEventFilter(this);
    const QList<TCover> covers = FCovers;
    FCovers.clear();
    for (const TCover &cover : covers) {
        delete cover.Panel.data();
        if (cover.Focus)
            cover.Focus->setFocus(Qt::OtherFocusReason);
    }
}

void TVtIdleLock::ClosePopups()
{
    // Closing a menu may close its parent menus or open nothing else; the
    // bound keeps a pop-up that refuses to close from holding the lock up.
    for (int i = 0; i < 64; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            popup->hide();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowType() == Qt::Popup)
            window->hide();
    }
    QToolTip::hideText();
}

QList<QWidget *> TVtIdleLock::CoveredWindows() const
{
    QList<QWidget *> windows;
    for (const TCover &cover : FCovers)
        if (cover.Window)
            windows << cover.Window.data();
    return windows;
}

void TVtIdleLock::Cover(QWidget *window)
{
    if (IsCovered(window) || IsPanel(window))
        return;
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("VtLockCover"));
    panel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(panel);
    auto *text = new QLabel(QStringLiteral("账簿已锁定。"), panel);
    text->setAlignment(Qt::AlignCenter);
    auto *unlock = new QPushButton(QStringLiteral("解锁"), panel);
    unlock->setObjectName(QStringLiteral("btnUnlock"));
    // Taking the focus, an auto-default button would become a dialog's
    // default and, gone with the cover, leave the dialog none: Enter would
    // no longer confirm it. Enter on the button itself is answered below.
    unlock->setAutoDefault(false);
    connect(unlock, &QPushButton::clicked, this, [this] {
        if (OnUnlockRequest)
            OnUnlockRequest();
    });
    layout->addStretch(1);
    layout->addWidget(text);
    layout->addWidget(unlock, 0, Qt::AlignCenter);
    layout->addStretch(1);
    panel->setGeometry(window->rect());
    panel->show();
    panel->raise();
    TCover cover{window, panel, window->focusWidget()};
    FCovers << cover;
    unlock->setFocus(Qt::OtherFocusReason);
}

bool TVtIdleLock::IsCovered(const QWidget *window) const
{
    for (const TCover &cover : FCovers)
        if (cover.Window == window)
            return true;
    return false;
}

bool TVtIdleLock::IsPanel(const QObject *object) const
{
    for (const QObject *at = object; at; at = at->parent())
        for (const TCover &cover : FCovers)
            if (cover.Panel == at)
                return true;
    return false;
}

bool TVtIdleLock::eventFilter(QObject *watched, QEvent *event)
{
    if (!FLocked)
        return false;
    const QEvent::Type type = event->type();
    auto *widget = qobject_cast<QWidget *>(watched);
    if (type == QEvent::Show && widget && widget->isWindow() && !FPrompting && !IsPanel(widget)) {
        // Menus and tips come and go with a click, which a covered window
        // does not take; the tray's menu asks for the password itself.
        const Qt::WindowType kind = widget->windowType();
        if (kind != Qt::Popup && kind != Qt::ToolTip)
            Cover(widget);
        return false;
    }
    // A covered window is not closed (the window manager's ×, Alt+F4, a
    // close() from the program): a dialog would throw away what was typed,
    // the diary would save into the locked book. It stays, as it was, until
    // the password.
    if (type == QEvent::Close && widget && widget->isWindow() && IsCovered(widget)) {
        event->ignore();
        return true;
    }
    if (type == QEvent::Resize && widget) {
        for (const TCover &cover : std::as_const(FCovers))
            if (cover.Window == widget && cover.Panel) {
                cover.Panel->setGeometry(widget->rect());
                cover.Panel->raise();
            }
        return false;
    }
    // A covered window's shortcuts and menus do nothing.
    if (type == QEvent::Shortcut || type == QEvent::ShortcutOverride) {
        const QWidget *focus = QApplication::focusWidget();
        return !focus || IsCovered(focus->window());
    }
    if (IsInput(type) && widget && IsCovered(widget->window()) && !IsPanel(widget))
        return true;
    // Enter on the cover's button unlocks, as a click does.
    if (type == QEvent::KeyPress && widget && IsPanel(widget)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QPushButton *>(widget);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            button->click();
            return true;
        }
    }
    return false;
}
