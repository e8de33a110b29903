// The lock of a protected book's windows while its password is asked again
// (after the idle time, or while the window is away with the password asked
// after the tray): every window of the program stays where it is, with what
// was typed into it, but is covered by a plain panel ("VtLockCover") that
// shows nothing of the book; nothing under a cover takes a click, a key, a
// shortcut or a close until the lock ends. Menus and other pop-ups open at
// the lock are closed. A window that appears while the lock holds is
// covered too, except while the password is being asked (SetPrompting): the
// prompt and its messages are the way out.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class TVtIdleLock : public QObject
{
    Q_OBJECT
public:
    explicit TVtIdleLock(QObject *parent = nullptr);
    ~TVtIdleLock() override;

    // Closes the pop-ups, covers every visible window of the program and
    // holds back their input and their closing.
    void Lock();
    // Takes the covers away (the windows are as they were) and gives the
    // focus back to where it was.
    void Unlock();
    bool Locked() const { return FLocked; }
    // While true, windows that appear (the password prompt, its messages)
    // are left uncovered and take input.
    void SetPrompting(bool value) { FPrompting = value; }
    // The windows under a cover.
    QList<QWidget *> CoveredWindows() const;
    // The cover's "解锁" button: the password is to be asked.
    std::function<void()> OnUnlockRequest;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TCover
    {
        QPointer<QWidget> Window;
        QPointer<QWidget> Panel;
        QPointer<QWidget> Focus;
    };
    void Cover(QWidget *window);
    // Closes every open menu, drop-down list and tip.
    static void ClosePopups();
    bool IsCovered(const QWidget *window) const;
    bool IsPanel(const QObject *object) const;

    QList<TCover> FCovers;
    bool FLocked = false;
    bool FPrompting = false;
};
