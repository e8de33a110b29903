// The book password prompt: asked when a protected book opens and when the
// window comes back from the tray. It counts the wrong attempts, shows the
// password hint at the third and gives up at the sixth.
#pragma once

#include "ModalFrm.h"

#include <QLineEdit>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;
class TVtBook;

// A password edit whose text leaves it only through HrText: while locked it
// answers the input method's questions about its text with nothing, offers
// no copy, cut or drag, and shows a mask character for every character.
class THrSecureEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit THrSecureEdit(QWidget *parent = nullptr);

    // The text; the edit is unlocked only for the duration of the call.
    QString HrText();
    void SetHrText(const QString &value);
    bool Locked() const { return FLock; }
    // The character shown for every typed one.
    void SetPasswordChar(QChar value);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool FLock = false;
};

// The on-screen keypad of the password prompt: letters, digits and the
// common signs, a shift key and a back-space key. Its keys never take the
// focus, so the text goes to the edit that has it.
class TVtSoftKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit TVtSoftKeyboard(QWidget *parent = nullptr);

    bool Shifted() const { return FShifted; }
    void SetShifted(bool value);
    // The key that types the character (as the keypad shows it now), or null.
    QToolButton *KeyFor(QChar character) const;

    QToolButton *btnShift = nullptr;
    QToolButton *btnBackSpace = nullptr;

signals:
    void KeyClicked(const QString &text);
    void BackSpaceClicked();

private:
    void UpdateCaptions();

    QList<QToolButton *> FKeys;
    bool FShifted = false;
};

class TPassWordForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TPassWordForm(TVtBook &book, QWidget *parent = nullptr);

    // Wrong attempts so far.
    int PassError() const { return passError; }
    // Checks the typed password (the "确定 " button and Enter).
    void VerifyPass();

    // --- components
    QLabel *lblHint = nullptr;
    QLabel *lblPass = nullptr;
    QLabel *lblBook = nullptr;
    THrSecureEdit *vclold = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSoftKey = nullptr;
    TVtSoftKeyboard *SoftKeyboard = nullptr;

    // The height the keypad adds to the dialog.
    static constexpr int SoftKeyboardHeight = 180;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void btnSoftKeyClick();

private:
    TVtBook &FBook;
    int passError = 0;
};

// The password of an open book stored in the older digest, which matches
// texts that only look like the password: set anew, typed twice, before it
// is stored again. "以后再说" leaves the stored password as it is.
class TPassRenewForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TPassRenewForm(TVtBook &book, QWidget *parent = nullptr);

    // --- components
    QLabel *lblNote = nullptr;
    QLineEdit *vclnew = nullptr;
    QLineEdit *vclconfirmnew = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnLater = nullptr;

protected:
    // Checks both fields and stores the new password.
    void OkClicked() override;

private:
    TVtBook &FBook;
};

// Asks for the password of the book's active book (open, or closed after
// its password was refused). mrOk when it was given (the book is then
// verified), mrCancel otherwise. A hint other than '' replaces the prompt's
// first line. An open book whose password is stored in the older digest is
// then asked to have its password set anew (TPassRenewForm); the answer
// does not change the result.
int ExecutePassWordForm(TVtBook &book, const QString &hint = QString());
// The password set anew (TPassRenewForm) of an open book that needs it;
// true when it was stored.
bool ExecutePassRenewForm(TVtBook &book);

// Shows the character for every character typed into a password edit.
void VtSetPasswordChar(QLineEdit *edit, QChar value);
