// What the dialog picture programs share: waiting for the screen to settle,
// saving a window's picture, typing into and picking in controls by their
// names, and opening a type's dialog on a new entry to fill and draw it.
#pragma once

#include "ModalFrm.h"
#include "VtGalleryGrab.h"
#include "VtGalleryArgs.h"
#include "VtDialogs.h"
#include "TransactFrm.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtTheme.h"
#include "VtListCombo.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace entrygallery {

inline QStringList gFailed;
inline QString gDir;

inline void Settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void Save(QWidget *window, const QString &name)
{
    // A dialog at the size it fits itself to once filled (scrolling on a
    // small screen), as the user sees it.
    if (auto *form = qobject_cast<TModalForm *>(window); form && form->isVisible())
        form->FitToScreen();
    else
        window->adjustSize();
    Settle();
    if (!VtGrabWithBalloons(window).save(QDir(gDir).filePath(name + QStringLiteral(".png"))))
        gFailed << name;
}

// The whole screen with the window standing where it stands: where a dialog
// that grew after its show lies, and whether its buttons are on the screen.
inline void SaveScreen(QWidget *window, const QString &name)
{
    Settle();
    QScreen *screen = window->screen();
    if (!screen || !screen->grabWindow(0).save(QDir(gDir).filePath(name + QStringLiteral(".png"))))
        gFailed << name;
}

// Types a text as if left by Tab (the dialog's exit handlers run).
inline void Type(QWidget &form, const char *name, const QString &text)
{
    auto *edit = form.findChild<QLineEdit *>(QString::fromLatin1(name));
    if (!edit) {
        gFailed << QString::fromLatin1(name);
        return;
    }
    edit->setText(text);
    emit edit->editingFinished();
}

inline void Pick(QWidget &form, const char *name, int id, const QString &text)
{
    auto *combo = form.findChild<TVtListCombo *>(QString::fromLatin1(name));
    if (!combo) {
        gFailed << QString::fromLatin1(name);
        return;
    }
    combo->AssignValue(id, text);
    emit combo->Select(id);
    emit combo->editingFinished();
}

inline void Click(QWidget &form, const char *name)
{
    if (auto *button = form.findChild<QAbstractButton *>(QString::fromLatin1(name)))
        button->click();
    else
        gFailed << QString::fromLatin1(name);
}

using Fill = std::function<void(TTransactForm &)>;

// Opens the dialog of a type on an entry (a new one of the account, or the
// one given for an edit), fills it and saves its picture; nothing is saved
// to the book.
inline void Shoot(TTranType type, int acctId, const QString &name, const Fill &fill, TTransact *stored = nullptr)
{
    std::unique_ptr<TTransact> t = CreateTransact(type);
    t->SetTranDate(TDateTime::Now());
    t->SetAcctIDA(acctId);
    TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &dialog) {
        auto *form = qobject_cast<TTransactForm *>(&dialog);
        if (!form)
            return int(mrCancel);
        form->move(80, 60);
        form->show();
        QApplication::setActiveWindow(form);
        Settle();
        fill(*form);
        Save(form, name);
        TVtHintBalloonControl::CloseHintBalloons();
        return int(mrCancel);
    });
    ShowTransactDlg(tstNone, stored ? asUpdate : asAdd, stored ? *stored : *t, nullptr, 0, 0);
    SetVtDialogRunner(previous);
}

// The program's set-up (theme, ledger, dialog classes) and the picture
// folder from the command line; ADescription is what --help says the
// program draws.
inline void StartGallery(const QString &ADescription)
{
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    VtApplyTheme();
    VtRegisterLedger();
    RegisterEntryClasses();
    gDir = VtGalleryArgs(*QCoreApplication::instance(), ADescription).Folder;
}

// The names not drawn, and the exit code.
inline int Finish()
{
    if (!gFailed.isEmpty()) {
        qWarning("not drawn: %s", qPrintable(gFailed.join(QStringLiteral(", "))));
        return 1;
    }
    return 0;
}

} // namespace entrygallery
