/*
 * Builds a dialog of three independent groups, each with its own button that stores at once. The
 * password and the transaction protection go to the book, which the form holds by reference; the
 * window protection goes to the program's preferences object. The constructor creates the widgets,
 * fills them from those two sources and connects the signals last. A handler that refuses its
 * input returns before storing anything and leaves the dialog open. After a password change the
 * old-password edit is refreshed, so the next change starts from the book's new state.
 */
#include "PassSetFrm.h"
#include "VtPassword.h"

#include "PassWordFrm.h"
#include "VtBook.h"
#include "VtDialogs.h"
#include "VtProgram.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPassSet, "vantrel.passset")

namespace {

// The idle watcher waits at most 59 minutes: no longer wait is offered.
constexpr int kMaxIdleMinutes = 59;
constexpr int kMaxProtectDays = 10000;
// Equals MinProtectDays at present. Should that minimum be raised above this number, the spin box
// would show the minimum instead, since setValue() clamps to the range.
constexpr int kDefaultProtectDays = 30;

// The object name passed in is the member's own name, so each edit can be found by it. The parent
// owns the edit.
QLineEdit *PasswordEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    VtSetPasswordChar(edit, QLatin1Char('*'));
    return edit;
}

} // namespace

TPassSetForm::TPassSetForm(TVtBook &book, QWidget *parent) : TModalForm(parent), FBook(book)
{
    SetFormTitle(QStringLiteral("安全设置"));
    auto *layout = new QVBoxLayout(TitleBar);

    // --- the book password
    gbxPassWord = new QGroupBox(QStringLiteral("账簿密码"), TitleBar);
    gbxPassWord->setObjectName(QStringLiteral("gbxPassWord"));
    auto *passGrid = new QGridLayout(gbxPassWord);
    vclold = PasswordEdit(QStringLiteral("vclold"), gbxPassWord);
    vclnew = PasswordEdit(QStringLiteral("vclnew"), gbxPassWord);
    vclconfirmnew = PasswordEdit(QStringLiteral("vclconfirmnew"), gbxPassWord);
    vclpasshint = new QLineEdit(gbxPassWord);
    vclpasshint->setObjectName(QStringLiteral("vclpasshint"));
    const QList<QPair<QString, QLineEdit *>> rows{{QStringLiteral("原有密码："), vclold},
                                                   {QStringLiteral("新设密码："), vclnew},
                                                   {QStringLiteral("确认新密码："), vclconfirmnew},
                                                   {QStringLiteral("密码提示："), vclpasshint}};
    // The list index doubles as the grid row, so the hint edit lands in row 3, where the change
    // button is then placed in column 2. A row added to the list means moving that button and the
    // note below it.
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows[row].first, gbxPassWord);
        label->setBuddy(rows[row].second);
        passGrid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        passGrid->addWidget(rows[row].second, row, 1);
    }
    btnsavepass = new QPushButton(QStringLiteral("更改密码"), gbxPassWord);
    btnsavepass->setObjectName(QStringLiteral("btnsavepass"));
    passGrid->addWidget(btnsavepass, 3, 2);
    lblNote = new QLabel(QStringLiteral("注意：请妥善保管好您的密码，如果忘记密码，将不能打开账簿。要取消密码，"
                                        "只要将新设密码与确认新密码设为空即可。"),
                         gbxPassWord);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    passGrid->addWidget(lblNote, 4, 0, 1, 3);
    layout->addWidget(gbxPassWord);

    // --- the window protection
    gbxFormProtect = new QGroupBox(QStringLiteral("窗口保护"), TitleBar);
    gbxFormProtect->setObjectName(QStringLiteral("gbxFormProtect"));
    auto *formBox = new QVBoxLayout(gbxFormProtect);
    VclPassForTray = new QCheckBox(QStringLiteral("如果已设置密码，则从通知栏恢复窗口时要求输入密码"), gbxFormProtect);
    VclPassForTray->setObjectName(QStringLiteral("VclPassForTray"));
    formBox->addWidget(VclPassForTray);
    lblIdle = new QLabel(QStringLiteral("当软件空闲以下时间不用时，自动将窗口最小化。如果您设置了密码，当再次使用时，要求您输入密码。"),
                         gbxFormProtect);
    lblIdle->setObjectName(QStringLiteral("lblIdle"));
    lblIdle->setWordWrap(true);
    formBox->addWidget(lblIdle);
    auto *idleRow = new QHBoxLayout;
    vclidleminutes = new QSpinBox(gbxFormProtect);
    vclidleminutes->setObjectName(QStringLiteral("vclidleminutes"));
    // The range is set before any stored value arrives, and 0 stays allowed because it switches
    // the idle protection off.
    vclidleminutes->setRange(0, kMaxIdleMinutes);
    lblIdleUnit = new QLabel(QStringLiteral("分钟。（推荐10分钟；设为0表示不进行离开保护）"), gbxFormProtect);
    lblIdleUnit->setObjectName(QStringLiteral("lblIdleUnit"));
    lblIdleUnit->setWordWrap(true);
    btnformprotect = new QPushButton(QStringLiteral("保存设置"), gbxFormProtect);
    btnformprotect->setObjectName(QStringLiteral("btnformprotect"));
    idleRow->addWidget(vclidleminutes);
    idleRow->addWidget(lblIdleUnit, 1);
    idleRow->addWidget(btnformprotect);
    formBox->addLayout(idleRow);
    layout->addWidget(gbxFormProtect);

    // --- the data protection
    gbxTranProtect = new QGroupBox(QStringLiteral("数据保护"), TitleBar);
    gbxTranProtect->setObjectName(QStringLiteral("gbxTranProtect"));
    auto *tranGrid = new QGridLayout(gbxTranProtect);
    cbxtranprotect = new QCheckBox(QStringLiteral("开启收支数据保护功能"), gbxTranProtect);
    cbxtranprotect->setObjectName(QStringLiteral("cbxtranprotect"));
    tranGrid->addWidget(cbxtranprotect, 0, 0, 1, 3);
    // Both radio buttons have the group box as parent, which makes them exclude each other.
    // Neither is checked here, so an unprotected book starts without a kind and
    // atTRANPROTECTExecute has to ask for one.
    rbnprotectdate = new QRadioButton(QStringLiteral("该日期前的交易不允许修改"), gbxTranProtect);
    rbnprotectdate->setObjectName(QStringLiteral("rbnprotectdate"));
    vclTRANPROTECT = new QDateEdit(gbxTranProtect);
    vclTRANPROTECT->setObjectName(QStringLiteral("vclTRANPROTECT"));
    vclTRANPROTECT->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    vclTRANPROTECT->setCalendarPopup(true);
    vclTRANPROTECT->setDateRange(EmptyDate().Date(), MaxDate().Date());
    vclTRANPROTECT->setDate(TDateTime::Today().Date());
    tranGrid->addWidget(rbnprotectdate, 1, 0);
    tranGrid->addWidget(vclTRANPROTECT, 1, 1);
    rbnprotectdays = new QRadioButton(QStringLiteral("超过"), gbxTranProtect);
    rbnprotectdays->setObjectName(QStringLiteral("rbnprotectdays"));
    setprotectdays = new QSpinBox(gbxTranProtect);
    setprotectdays->setObjectName(QStringLiteral("setprotectdays"));
    // Has to come before the book's number of days is shown. A QSpinBox goes up to 99 by default,
    // so a stored 365 would otherwise be cut to 99, and the next save would write 99 to the book.
    setprotectdays->setRange(MinProtectDays, kMaxProtectDays);
    setprotectdays->setValue(kDefaultProtectDays);
    lblprotectdays = new QLabel(QStringLiteral("天的交易不允许修改"), gbxTranProtect);
    lblprotectdays->setObjectName(QStringLiteral("lblprotectdays"));
    tranGrid->addWidget(rbnprotectdays, 2, 0);
    tranGrid->addWidget(setprotectdays, 2, 1);
    tranGrid->addWidget(lblprotectdays, 2, 2);
    btnTRANPROTECT = new QPushButton(QStringLiteral("保存设置"), gbxTranProtect);
    btnTRANPROTECT->setObjectName(QStringLiteral("btnTRANPROTECT"));
    tranGrid->addWidget(btnTRANPROTECT, 3, 2, Qt::AlignRight);
    layout->addWidget(gbxTranProtect);

    // Window protection from the preferences.
    if (TVtProgram *program = VtProgramObject()) {
        // Without a preferences object the box stays unticked and the minutes stay at 0.
        VclPassForTray->setChecked(program->PassForTray());
        vclidleminutes->setValue(program->IdleMinutes());
    } else {
        qCDebug(lcPassSet) << "no preferences object; the window protection shows its defaults";
    }

    // Needs vclold and vclnew to exist already, as it enables the one and gives the focus to one
    // of the two.
    UpdateOldPassword();

    // Data protection from the book.
    if (!FBook.TranProtected()) {
        cbxtranprotect->setChecked(false);
        // Called by hand because the toggled signal is not connected yet. It would not fire here
        // in any case, since the box is already unticked.
        cbxtranprotectClick(false);
    } else {
        cbxtranprotect->setChecked(true);
        cbxtranprotectClick(true);
        int mode = 0;
        // The call returns the number of days and sets mode. The days count only when mode is not
        // 0; with 0 the book is protected up to a fixed date, which is read separately.
        const int days = FBook.GetTranProtectMode(mode);
        if (mode != 0) {
            rbnprotectdays->setChecked(true);
            setprotectdays->setValue(days);
        } else {
            rbnprotectdate->setChecked(true);
            vclTRANPROTECT->setDate(FBook.TranProtectDate().Date());
        }
    }

    // Connected after the filling above, so that setting the initial state does not run the
    // handlers.
    connect(cbxtranprotect, &QCheckBox::toggled, this, &TPassSetForm::cbxtranprotectClick);
    connect(btnsavepass, &QPushButton::clicked, this, &TPassSetForm::atsavepassExecute);
    connect(btnformprotect, &QPushButton::clicked, this, &TPassSetForm::atformprotectExecute);
    connect(btnTRANPROTECT, &QPushButton::clicked, this, &TPassSetForm::atTRANPROTECTExecute);
}

// Reads the state from the book on each call, so it serves both the constructor and the moment
// after a password was set or removed. The edit is enabled before the focus is given, because a
// disabled widget cannot take it. The tab focus reason makes the edit select its content.
void TPassSetForm::UpdateOldPassword()
{
    const bool protectedBook = FBook.PassWordProtected();
    vclold->setEnabled(protectedBook);
    // The first thing to type: the password the book has, or the new one.
    (protectedBook ? vclold : vclnew)->setFocus(Qt::TabFocusReason);
}

// Only hides or shows the controls. Their values stay, so unticking and ticking the box again
// brings back the date, the days and the chosen kind.
void TPassSetForm::cbxtranprotectClick(bool checked)
{
    for (QWidget *control : std::initializer_list<QWidget *>{rbnprotectdate, vclTRANPROTECT, rbnprotectdays,
                                                              setprotectdays, lblprotectdays})
        control->setVisible(checked);
}

// Checks in order: the old password, if the book has one, then the two new entries against each
// other, then blanks alone. Each failure puts the focus on the edit to correct and leaves the
// book's password as it was.
void TPassSetForm::atsavepassExecute()
{
    if (FBook.PassWordProtected() && !FBook.VerifyPassword(vclold->text())) {
        ShowMessageDlg(QStringLiteral("您的原有密码不正确，请重新输入！"), mtWarning, mbOK);
        vclold->setFocus();
        return;
    }
    if (vclnew->text() != vclconfirmnew->text()) {
        ShowMessageDlg(QStringLiteral("新设密码与确认新密码两者不一致，请重新输入！"), mtWarning, mbOK);
        vclnew->setFocus();
        return;
    }
    // Comes after the comparison, so one look at vclnew covers both edits. Three blanks in each
    // edit match and are still refused here.
    if (VtPasswordAllBlank(vclnew->text())) {
        ShowMessageDlg(VtBlankPasswordText(), mtWarning, mbOK);
        vclnew->setFocus();
        return;
    }
    // Must be read before SetPassword, which changes the state it asks for. An empty new password
    // on a protected book means removal, and the flag picks the message at the end.
    const bool removed = FBook.PassWordProtected() && vclnew->text().isEmpty();
    FBook.SetPassword(vclnew->text(), vclpasshint->text().trimmed());
    // The typed passwords are not kept, and the old-password edit follows
    // the book's new state.
    vclold->clear();
    vclnew->clear();
    vclconfirmnew->clear();
    UpdateOldPassword();
    ShowMessageDlg(removed ? QStringLiteral("已取消账簿密码") : QStringLiteral("账簿密码设置成功！"), mtInformation,
                   mbOK);
}

// Without a preferences object nothing can be stored, so it returns before the success message.
void TPassSetForm::atformprotectExecute()
{
    TVtProgram *program = VtProgramObject();
    if (!program) {
        qCDebug(lcPassSet) << "no preferences object; the window protection is not stored";
        return;
    }
    // The setters are called only for values that differ from the stored ones, while the file is
    // saved in either case.
    if (VclPassForTray->isChecked() != program->PassForTray())
        program->SetPassForTray(VclPassForTray->isChecked());
    // The value is already held to 0 to 59 by the spin box. A stored 75 would have been shown as
    // 59, so it counts as changed here and 59 is written.
    const int minutes = vclidleminutes->value();
    if (minutes != program->IdleMinutes())
        program->SetIdleMinutes(minutes);
    program->SaveIni();
    ShowMessageDlg(QStringLiteral("窗口保护设置成功！"), mtInformation, mbOK);
}

// The check box decides first: unticked, the protection is cancelled whatever the hidden radio
// buttons say. Ticked, exactly one kind is stored, the date or the number of days.
void TPassSetForm::atTRANPROTECTExecute()
{
    if (cbxtranprotect->isChecked()) {
        if (rbnprotectdate->isChecked()) {
            FBook.SaveDateTranProtect(TDateTime::FromQDate(vclTRANPROTECT->date()));
        } else if (rbnprotectdays->isChecked()) {
            // The spin box's range keeps this from falling below MinProtectDays, which the book
            // needs to read the number back as days.
            FBook.SaveDaysTranProtect(setprotectdays->value());
        } else {
            // Protection switched on without a kind would store nothing.
            HintError(rbnprotectdate, QStringLiteral("请选择数据保护的方式！"));
            // Leaves before the success message, with the book's earlier protection unchanged.
            return;
        }
    } else {
        FBook.CancelTranProtect();
    }
    ShowMessageDlg(QStringLiteral("数据保护设置成功保存！"), mtInformation, mbOK);
}

// Returns no result, because each button has already stored its own group; closing the window
// undoes nothing.
void ExecutePassSetForm(TVtBook &book)
{
    TPassSetForm form(book);
    VtExecModal(form);
}
