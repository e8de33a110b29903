/*
 * Asks for the book's password and, when the book wants it renewed, has it set again.
 * ExecutePassWordForm runs the prompt, whose VerifyPass lets the book check the text, counts wrong
 * attempts and ends with mrOk or mrCancel. Only after mrOk, and with the book open, can the
 * renewal dialog follow, which stores through SetPassword. The prompt's edit withholds its text
 * from the input method, and the on-screen keyboard knows nothing of the edit: it emits signals
 * that the prompt connects to it.
 */
#include "PassWordFrm.h"
#include "VtTheme.h"

#include "VtBook.h"
#include "VtClasses.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPassword.h"

#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The keypad's rows, plain and with shift.
const char *const kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
// Each string must be as long as its counterpart in kRows, because UpdateCaptions writes these
// characters onto keys created from the plain rows. The lengths are 12, 12, 11 and 10, which makes
// 45 keys.
const char *const kShiftedRows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
constexpr int kRowCount = 4;
// Attempts after which the prompt shows the hint, and gives up.
constexpr int kHintAttempt = 3;
// The closing message in VerifyPass spells out the number 6, so the two have to change together.
constexpr int kLastAttempt = 6;

} // namespace

// The echo mode does the masking and the character is only what is drawn for each position; text()
// still returns what was typed.
void VtSetPasswordChar(QLineEdit *edit, QChar value)
{
    edit->setEchoMode(QLineEdit::Password);
    VtThemePasswordCharacter(edit, value);
}

// --- THrSecureEdit -----------------------------------------------------------

THrSecureEdit::THrSecureEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("vclold"));
    // Selected text cannot be dragged out of the edit.
    setDragEnabled(false);
    // Asks the input method to treat the text as hidden and sensitive, to offer no predictions and
    // not to capitalise by itself, which would alter a case-sensitive password.
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                        | Qt::ImhNoAutoUppercase);
    VtSetPasswordChar(this, QLatin1Char(' '));
    FLock = true;
}

// Lifts FLock just for the read and sets it again before returning, so that outside HrText and
// SetHrText the edit stays locked. Callers here take the password through this method.
QString THrSecureEdit::HrText()
{
    FLock = false;
    const QString value = text();
    FLock = true;
    return value;
}

void THrSecureEdit::SetHrText(const QString &value)
{
    FLock = false;
    setText(value);
    FLock = true;
}

void THrSecureEdit::SetPasswordChar(QChar value)
{
    VtSetPasswordChar(this, value);
}

// While locked, the queries that would hand over the typed or selected text get an empty string.
// Others, such as the one for the cursor's rectangle, still reach QLineEdit, so the input method
// can place itself.
QVariant THrSecureEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (FLock) {
        switch (query) {
        case Qt::ImSurroundingText:
        case Qt::ImCurrentSelection:
        case Qt::ImTextBeforeCursor:
        case Qt::ImTextAfterCursor:
            return QString();
        default:
            break;
        }
    }
    return QLineEdit::inputMethodQuery(query);
}

// Accepting the event also stops Qt from passing it on to the parent widget.
void THrSecureEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // No menu: nothing to copy, and pasting goes through the keyboard.
    event->accept();
}

// --- TVtSoftKeyboard ----------------------------------------------------------

TVtSoftKeyboard::TVtSoftKeyboard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SoftKeyboard"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto makeKey = [this](const QString &caption) {
        auto *key = new QToolButton(this);
        key->setText(caption);
        // A key must not take the focus when clicked, or the password edit would lose it at every
        // character.
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return key;
    };
    for (int row = 0; row < kRowCount; ++row) {
        const QString chars = QString::fromLatin1(kRows[row]);
        for (int column = 0; column < chars.size(); ++column) {
            QToolButton *key = makeKey(chars.mid(column, 1));
            layout->addWidget(key, row, column);
            // Keys are appended row by row, and UpdateCaptions relies on that order: with 12 keys
            // in the first row, index 12 is "q".
            FKeys << key;
            // The caption is read at the moment of the click, not captured, so the same connection
            // sends "q" or "Q" depending on shift.
            connect(key, &QToolButton::clicked, this, [this, key] { emit KeyClicked(key->text()); });
        }
    }
    btnShift = makeKey(QStringLiteral("Shift"));
    btnShift->setObjectName(QStringLiteral("btnShift"));
    btnShift->setCheckable(true);
    // The last row has 10 characters, so columns 10 and 11 are free for this key; the row above
    // has 11 and leaves column 11 for the backspace.
    layout->addWidget(btnShift, kRowCount - 1, 10, 1, 2);
    connect(btnShift, &QToolButton::toggled, this, &TVtSoftKeyboard::SetShifted);
    btnBackSpace = makeKey(QStringLiteral("←"));
    btnBackSpace->setObjectName(QStringLiteral("btnBackSpace"));
    layout->addWidget(btnBackSpace, kRowCount - 2, 11);
    connect(btnBackSpace, &QToolButton::clicked, this, &TVtSoftKeyboard::BackSpaceClicked);
}

void TVtSoftKeyboard::SetShifted(bool value)
{
    if (FShifted == value)
        return;
    // Set before the button is touched: setChecked() emits toggled, which calls this method again,
    // and the comparison above then ends that second call. Shift stays on until it is toggled
    // again, not just for one character.
    FShifted = value;
    if (btnShift->isChecked() != value)
        btnShift->setChecked(value);
    UpdateCaptions();
}

void TVtSoftKeyboard::UpdateCaptions()
{
    int index = 0;
    for (int row = 0; row < kRowCount; ++row) {
        const QString chars = QString::fromLatin1(FShifted ? kShiftedRows[row] : kRows[row]);
        for (int column = 0; column < chars.size(); ++column)
            FKeys[index++]->setText(chars.mid(column, 1));
    }
}

// Searches the current captions, so "A" is found only while shift is on and "a" only while it is
// off. Returns null when no key shows the character.
QToolButton *TVtSoftKeyboard::KeyFor(QChar character) const
{
    for (QToolButton *key : FKeys) {
        if (key->text() == QString(character))
            return key;
    }
    return nullptr;
}

// --- TPassWordForm --------------------------------------------------------------

TPassWordForm::TPassWordForm(TVtBook &book, QWidget *parent) : TModalForm(parent), FBook(book)
{
    SetFormTitle(QStringLiteral("欢迎使用Vantrel"));
    auto *layout = new QVBoxLayout(TitleBar);

    lblHint = new QLabel(QStringLiteral("您准备打开的账簿受密码保护，您必须输入正确的密码才能打开。"), TitleBar);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    layout->addWidget(lblHint);

    auto *passRow = new QHBoxLayout;
    lblPass = new QLabel(QStringLiteral("账簿密码："), TitleBar);
    lblPass->setObjectName(QStringLiteral("lblPass"));
    vclold = new THrSecureEdit(TitleBar);
    // Replaces the blank that THrSecureEdit sets as its own mask, so that the typed length can be
    // seen.
    vclold->SetPasswordChar(QLatin1Char('*'));
    lblPass->setBuddy(vclold);
    passRow->addWidget(lblPass);
    passRow->addWidget(vclold, 1);
    layout->addLayout(passRow);

    lblBook = new QLabel(FBook.ActiveBookFile(), TitleBar);
    lblBook->setObjectName(QStringLiteral("lblBook"));
    lblBook->setWordWrap(true);
    layout->addWidget(lblBook);

    auto *buttons = new QHBoxLayout;
    btnSoftKey = new QPushButton(QStringLiteral("软键盘"), TitleBar);
    btnSoftKey->setObjectName(QStringLiteral("btnSoftKey"));
    btnOK = new QPushButton(QStringLiteral("确定 "), TitleBar);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), TitleBar);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the password edit, not to a default button.
    for (QPushButton *button : {btnSoftKey, btnOK, btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(btnSoftKey);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    SoftKeyboard = new TVtSoftKeyboard(TitleBar);
    SoftKeyboard->setFixedHeight(SoftKeyboardHeight);
    SoftKeyboard->hide();
    layout->addWidget(SoftKeyboard);

    // Enter in the edit and the OK button lead to the same check.
    connect(vclold, &QLineEdit::returnPressed, this, &TPassWordForm::VerifyPass);
    connect(btnOK, &QPushButton::clicked, this, &TPassWordForm::VerifyPass);
    connect(btnCancel, &QPushButton::clicked, this, &TPassWordForm::reject);
    connect(btnSoftKey, &QPushButton::clicked, this, &TPassWordForm::btnSoftKeyClick);
    // insert() replaces a selection. After a wrong attempt VerifyPass selects the whole text, so
    // the first key clicked starts the password afresh.
    connect(SoftKeyboard, &TVtSoftKeyboard::KeyClicked, vclold, &QLineEdit::insert);
    connect(SoftKeyboard, &TVtSoftKeyboard::BackSpaceClicked, vclold, &QLineEdit::backspace);
}

void TPassWordForm::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    vclold->setFocus();
}

void TPassWordForm::btnSoftKeyClick()
{
    // Taken before the keyboard is shown, so the window grows by exactly the keyboard's fixed
    // height. The button hides itself, which makes this a single step with no way back to the
    // small window.
    const int height = this->height();
    SoftKeyboard->show();
    btnSoftKey->hide();
    resize(width(), height + SoftKeyboardHeight);
    vclold->setFocus();
}

// An empty edit only gets the focus back. A match marks the book as verified and closes with mrOk;
// a counted failure changes the hint label and leaves the text selected for retyping.
void TPassWordForm::VerifyPass()
{
    const QString password = vclold->HrText();
    if (password.isEmpty()) {
        vclold->setFocus();
        return;
    }
    // The text is checked exactly as typed, blanks included: a password
    // that is blanks alone opens its book (earlier versions let one be
    // set).
    if (FBook.VerifyPassword(password)) {
        FBook.SetPassVerified(true);
        done(mrOk);
        return;
    }
    // Blanks alone that are not the password are no attempt: not counted.
    if (password.trimmed().isEmpty()) {
        vclold->selectAll();
        vclold->setFocus();
        return;
    }
    ++passError;
    QString message = QStringLiteral("您已输错") + QString::number(passError)
                      + QStringLiteral("次密码！注意密码区分大小写。");
    // Compared for equality, so the hint belongs to the third message only; the fourth attempt
    // builds a new text without it. A hint that is empty or blank adds nothing.
    if (passError == kHintAttempt) {
        const QString hint = FBook.PassHint();
        if (!hint.trimmed().isEmpty())
            message += QStringLiteral("密码提示：") + hint;
    }
    lblHint->setText(message);
    VtSetTextRole(lblHint, QStringLiteral("error"));
    // The sixth counted failure ends the prompt with mrCancel, the same result a caller gets when
    // the user gives up.
    if (passError >= kLastAttempt) {
        ShowMessageDlg(QStringLiteral("您已累计输错6次密码，请勿再次尝试！"), mtWarning, mbOK);
        done(mrCancel);
        return;
    }
    vclold->selectAll();
    vclold->setFocus();
}

int ExecutePassWordForm(TVtBook &book, const QString &hint)
{
    int result = mrCancel;
    {
        // The inner block destroys the prompt before the renewal dialog opens.
        TPassWordForm form(book);
        if (!hint.isEmpty())
            form.lblHint->setText(hint);
        result = VtExecModal(form);
    }
    if (result == mrOk && book.Opened()) {
        try {
            if (book.PasswordNeedsRenewal())
                ExecutePassRenewForm(book);
        } catch (const std::exception &e) {
            // The password was given; the older digest stays as it was.
            ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        }
    }
    // Still mrOk when the renewal was put off or failed, as it only follows a password already
    // accepted.
    return result;
}

// --- TPassRenewForm -------------------------------------------------------------

TPassRenewForm::TPassRenewForm(TVtBook &book, QWidget *parent) : TModalForm(parent), FBook(book)
{
    SetFormTitle(QStringLiteral("重新设置账簿密码"));
    auto *layout = new QVBoxLayout(TitleBar);
    lblNote = new QLabel(QStringLiteral("这个账簿的密码是用早期版本的方式保存的，那种方式只核对密码的一部分，"
                                        "与密码相似的文字也能打开账簿。请重新设置一次密码（可以与原来的相同），"
                                        "以后打开账簿时将核对完整的密码。重新设置之前，原来的密码保持不变。"),
                         TitleBar);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);
    QFormLayout *form = NewFormLayout();
    vclnew = new QLineEdit(TitleBar);
    vclnew->setObjectName(QStringLiteral("vclnew"));
    VtSetPasswordChar(vclnew, QLatin1Char('*'));
    vclconfirmnew = new QLineEdit(TitleBar);
    vclconfirmnew->setObjectName(QStringLiteral("vclconfirmnew"));
    VtSetPasswordChar(vclconfirmnew, QLatin1Char('*'));
    form->addRow(QStringLiteral("新设密码："), vclnew);
    form->addRow(QStringLiteral("确认新密码："), vclconfirmnew);
    layout->addLayout(form);
    AddButtonBar();
    btnOK = OkButton();
    btnLater = CancelButton();
    btnLater->setText(QStringLiteral("以后再说"));
    vclnew->setFocus();
}

// Empty, blank and differing entries are refused in that order, each with a hint at the edit
// concerned, and the dialog stays open.
void TPassRenewForm::OkClicked()
{
    const QString password = vclnew->text();
    if (password.isEmpty()) {
        HintError(vclnew, QStringLiteral("请输入账簿的密码（可以与原来的相同）！"));
        return;
    }
    if (VtPasswordAllBlank(password)) {
        HintError(vclnew, VtBlankPasswordText());
        return;
    }
    if (password != vclconfirmnew->text()) {
        HintError(vclconfirmnew, QStringLiteral("新设密码与确认新密码两者不一致，请重新输入！"));
        return;
    }
    try {
        // Passes the book's present hint along, so that renewing the password keeps it.
        FBook.SetPassword(password, FBook.PassHint());
    } catch (const std::exception &e) {
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        // A failed store keeps the dialog and the typed text, so the user can try again or choose
        // to do it later.
        return;
    }
    vclnew->clear();
    vclconfirmnew->clear();
    accept();
}

// True only when a new password was stored, since OkClicked accepts after SetPassword has
// returned.
bool ExecutePassRenewForm(TVtBook &book)
{
    TPassRenewForm form(book);
    return VtExecModal(form) == mrOk;
}
