#include "PassWordFrm.h"
#include "VtTheme.h"

#include "VtBook.h"
#include "VtClasses.h"
#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The keypad's rows, plain and with shift.
const char *const kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
const char *const kShiftedRows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
constexpr int kRowCount = 4;
// Attempts after which the prompt shows the hint, and gives up.
constexpr int kHintAttempt = 3;
constexpr int kLastAttempt = 6;

} // namespace

void VtSetPasswordChar(QLineEdit *edit, QChar value)
{
    edit->setEchoMode(QLineEdit::Password);
    VtThemePasswordCharacter(edit, value);
}

// --- THrSecureEdit -----------------------------------------------------------

THrSecureEdit::THrSecureEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("vclold"));
    setDragEnabled(false);
    setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                        | Qt::ImhNoAutoUppercase);
    VtSetPasswordChar(this, QLatin1Char(' '));
    FLock = true;
}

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
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return key;
    };
    for (int row = 0; row < kRowCount; ++row) {
        const QString chars = QString::fromLatin1(kRows[row]);
        for (int column = 0; column < chars.size(); ++column) {
            QToolButton *key = makeKey(chars.mid(column, 1));
            layout->addWidget(key, row, column);
            FKeys << key;
            connect(key, &QToolButton::clicked, this, [this, key] { emit KeyClicked(key->text()); });
        }
    }
    btnShift = makeKey(QStringLiteral("Shift"));
    btnShift->setObjectName(QStringLiteral("btnShift"));
    btnShift->setCheckable(true);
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

    connect(vclold, &QLineEdit::returnPressed, this, &TPassWordForm::VerifyPass);
    connect(btnOK, &QPushButton::clicked, this, &TPassWordForm::VerifyPass);
    connect(btnCancel, &QPushButton::clicked, this, &TPassWordForm::reject);
    connect(btnSoftKey, &QPushButton::clicked, this, &TPassWordForm::btnSoftKeyClick);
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
    const int height = this->height();
    SoftKeyboard->show();
    btnSoftKey->hide();
    resize(width(), height + SoftKeyboardHeight);
    vclold->setFocus();
}

void TPassWordForm::VerifyPass()
{
    const QString password = vclold->HrText();
    if (password.trimmed().isEmpty()) {
        vclold->setFocus();
        return;
    }
    if (FBook.VerifyPassword(password)) {
        FBook.SetPassVerified(true);
        done(mrOk);
        return;
    }
    ++passError;
    QString message = QStringLiteral("您已输错") + QString::number(passError)
                      + QStringLiteral("次密码！注意密码区分大小写。");
    if (passError == kHintAttempt) {
        const QString hint = FBook.PassHint();
        if (!hint.trimmed().isEmpty())
            message += QStringLiteral("密码提示：") + hint;
    }
    lblHint->setText(message);
    VtSetTextRole(lblHint, QStringLiteral("error"));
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
    TPassWordForm form(book);
    if (!hint.isEmpty())
        form.lblHint->setText(hint);
    return VtExecModal(form);
}
