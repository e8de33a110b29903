/*
 * Drives TPassSetForm as a user would and checks what the dialog shows, what it stores and what it
 * says. Before each test init empties the redirected home, pins the clock and opens a new book,
 * and cleanup undoes this in reverse. A test first writes its starting state through Book() or
 * Program(), because the form reads that state while it is being built. It then uses the form
 * directly, or calls ExecutePassSetForm with a TRunnerScope handler that plays the user. What was
 * saved is read back from the book, its stored parameters and UserHabit.dat.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "PassSetFrm.h"
#include "VtPassword.h"
#include "VtHintballoon.h"
#include "VtIniFile.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace vtshelltest;

namespace {

// Texts of the message boxes, compared as whole strings. A change of wording in the form has to be
// made here too, down to the punctuation.
const QString kPassSaved = QStringLiteral("账簿密码设置成功！");
const QString kPassRemoved = QStringLiteral("已取消账簿密码");
const QString kWrongOld = QStringLiteral("您的原有密码不正确，请重新输入！");
const QString kUnequal = QStringLiteral("新设密码与确认新密码两者不一致，请重新输入！");
const QString kFormSaved = QStringLiteral("窗口保护设置成功！");
const QString kTranSaved = QStringLiteral("数据保护设置成功保存！");

// The book takes its protection date as a TDateTime, while the date edit is compared as a QDate.
TDateTime Day(int year, int month, int day)
{
    return TDateTime::Encode(year, month, day);
}

// The five controls that follow the data-protection check box.
QList<QWidget *> ProtectControls(const TPassSetForm &form)
{
    // Callers treat all five alike, as controls shown and hidden together, so the order has no
    // meaning. A control added to that group in the form belongs in this list too.
    return {form.rbnprotectdate, form.vclTRANPROTECT, form.rbnprotectdays, form.setprotectdays,
            form.lblprotectdays};
}

} // namespace

// The security settings against a real book and real preferences.
class TestPassSetForm : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    // What Redirect() returned: empty when the home was redirected, otherwise the reason with
    // which init skips each test.
    QString m_skip;
    // Declared after m_home and so destroyed before it: the book is gone before the redirection it
    // was opened under. It is filled by init and empty between tests.
    std::unique_ptr<TOpenBook> m_open;

    // Valid only between init and cleanup, as m_open is null outside them. It goes through m_open
    // at each call, so no reference is kept across a Reopen().
    TVtBook &Book() { return *m_open->book; }
    TVtProgram &Program() { return *m_open->program; }

private slots:
    // A skip in initTestCase would end every later class of a whole-suite
    // run as well, so each test skips by itself.
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        // Emptied before the book is opened, so that neither a book nor preferences saved by an
        // earlier test can supply a value this test expects to be at its start.
        m_home.Clear();
        // Protection by days counts back from today, so the clock must stand still: 45 days before
        // 2024-05-20 is 2024-04-05, the date the data protection cases expect. It is pinned before
        // the book opens, so the book does not see the real date.
        TDateTime::PinNow(TDateTime::Encode(2024, 5, 20, 13, 45, 10));
        m_open = std::make_unique<TOpenBook>(m_home);
        // QtTest does not run the test function when a check in init fails, so the tests use
        // m_open without checking it again.
        QVERIFY(m_open->opened);
    }
    void cleanup()
    {
        // A balloon raised by one test must not still be up in the next, where it could be taken
        // for that test's own.
        TVtHintBalloonControl::CloseHintBalloons();
        m_open.reset();
        TDateTime::PinNow(std::nullopt);
    }

    void layout()
    {
        TPassSetForm form(Book());
        QCOMPARE(form.gbxPassWord->title(), QStringLiteral("账簿密码"));
        QCOMPARE(form.gbxFormProtect->title(), QStringLiteral("窗口保护"));
        QCOMPARE(form.gbxTranProtect->title(), QStringLiteral("数据保护"));
        // The three passwords are masked; the hint is not, since it is a reminder meant to be
        // read.
        for (QLineEdit *edit : {form.vclold, form.vclnew, form.vclconfirmnew})
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(form.vclpasshint->echoMode(), QLineEdit::Normal);
        QCOMPARE(form.btnsavepass->text(), QStringLiteral("更改密码"));
        QCOMPARE(form.VclPassForTray->text(), QStringLiteral("如果已设置密码，则从通知栏恢复窗口时要求输入密码"));
        QCOMPARE(form.vclidleminutes->minimum(), 0);
        QCOMPARE(form.vclidleminutes->maximum(), 59); // the idle watcher waits no longer
        QCOMPARE(form.lblIdleUnit->text(), QStringLiteral("分钟。（推荐10分钟；设为0表示不进行离开保护）"));
        QCOMPARE(form.btnformprotect->text(), QStringLiteral("保存设置"));
        QCOMPARE(form.cbxtranprotect->text(), QStringLiteral("开启收支数据保护功能"));
        QCOMPARE(form.rbnprotectdate->text(), QStringLiteral("该日期前的交易不允许修改"));
        QCOMPARE(form.rbnprotectdays->text(), QStringLiteral("超过"));
        QCOMPARE(form.lblprotectdays->text(), QStringLiteral("天的交易不允许修改"));
        QCOMPARE(form.setprotectdays->maximum(), 10000);
        // Tied to the form's own constant. The cases further down also count on its value being
        // 30, so a new minimum means changing them as well.
        QCOMPARE(form.setprotectdays->minimum(), TPassSetForm::MinProtectDays);
        QCOMPARE(form.btnTRANPROTECT->text(), QStringLiteral("保存设置"));
    }

    // password: the book's password ('' none); protect: "none", "date" (up
    // to 2024-01-31) or "days" (45); tray and idle: the preferences.
    void initialState_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("protect");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<int>("idle");
        QTest::addColumn<int>("idleShown");
        QTest::newRow("plain book") << "" << "none" << false << 0 << 0;
        QTest::newRow("password, by date") << "pw" << "date" << true << 10 << 10;
        QTest::newRow("password, by days") << "pw" << "days" << false << 59 << 59;
        // The preference itself may hold 500; the spin box ends at 59 and shows that instead.
        // Hence the separate column for the value shown.
        QTest::newRow("idle above the range") << "" << "days" << true << 500 << 59;
    }
    void initialState()
    {
        QFETCH(QString, password);
        QFETCH(QString, protect);
        QFETCH(bool, tray);
        QFETCH(int, idle);
        QFETCH(int, idleShown);
        Book().SetPassword(password, QString());
        if (protect == QLatin1String("date"))
            Book().SaveDateTranProtect(Day(2024, 1, 31));
        else if (protect == QLatin1String("days"))
            Book().SaveDaysTranProtect(45);
        Program().SetPassForTray(tray);
        Program().SetIdleMinutes(idle);

        // Built only now, after the book and the preferences are set. The form is not shown in
        // this test, so what is checked below was loaded by its construction.
        TPassSetForm form(Book());
        QCOMPARE(form.vclold->isEnabled(), !password.isEmpty());
        QCOMPARE(form.VclPassForTray->isChecked(), tray);
        QCOMPARE(form.vclidleminutes->value(), idleShown);
        const bool on = protect != QLatin1String("none");
        QCOMPARE(form.cbxtranprotect->isChecked(), on);
        // isHidden() and not isVisible(): a child of a window that is not shown is invisible in
        // any case, so isVisible() would say nothing about the check box's effect.
        for (QWidget *control : ProtectControls(form))
            QCOMPARE(control->isHidden(), !on);
        QCOMPARE(form.rbnprotectdate->isChecked(), protect == QLatin1String("date"));
        QCOMPARE(form.rbnprotectdays->isChecked(), protect == QLatin1String("days"));
        if (protect == QLatin1String("date"))
            QCOMPARE(form.vclTRANPROTECT->date(), QDate(2024, 1, 31));
        // Without protection by days the field shows its lowest value, 30, also when a date is
        // stored.
        if (protect == QLatin1String("days"))
            QCOMPARE(form.setprotectdays->value(), 45);
        else
            QCOMPARE(form.setprotectdays->value(), 30);
    }

    void checkBoxShowsTheProtectionKinds()
    {
        TPassSetForm form(Book());
        for (QWidget *control : ProtectControls(form))
            QVERIFY(control->isHidden());
        // setChecked() emits toggled() as a click would, so the form's reaction runs without the
        // form being on screen.
        form.cbxtranprotect->setChecked(true);
        for (QWidget *control : ProtectControls(form))
            QVERIFY(!control->isHidden());
        form.cbxtranprotect->setChecked(false);
        for (QWidget *control : ProtectControls(form))
            QVERIFY(control->isHidden());
    }

    // stored: the book's password before ('' none, hint "旧提示"); old, new,
    // confirm, hint: typed. message: the message box; after: the password
    // the book then takes ('' none); hintAfter: the stored hint.
    void changePassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("newPass");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("hintAfter");
        // The hint is stored trimmed, "  生日  " becoming "生日", whereas passwords keep their blanks,
        // as the last row shows with " a ".
        QTest::newRow("first password needs no old one")
            << "" << "" << "abc" << "abc" << "  生日  " << kPassSaved << "abc" << "生日";
        QTest::newRow("changed") << "old1" << "old1" << "new 1" << "new 1" << "" << kPassSaved << "new 1" << "";
        // Two empty new passwords remove the existing one. The hint typed along with them is still
        // stored.
        QTest::newRow("removed") << "old1" << "old1" << "" << "" << "提示" << kPassRemoved << "" << "提示";
        // With no password to remove, the same empty input is reported as a plain save. The stored
        // hint is replaced by the empty one all the same.
        QTest::newRow("none set, none given") << "" << "" << "" << "" << "" << kPassSaved << "" << "";
        QTest::newRow("wrong old password") << "old1" << "old2" << "n" << "n" << "新" << kWrongOld << "old1"
                                            << "旧提示";
        QTest::newRow("old password left empty") << "old1" << "" << "n" << "n" << "新" << kWrongOld << "old1"
                                                 << "旧提示";
        // The old password is compared untrimmed, so "old1 " does not pass for "old1". In all the
        // refused rows the stored hint stays, although a new one was typed.
        QTest::newRow("old password with a blank") << "old1" << "old1 " << "n" << "n" << "新" << kWrongOld
                                                   << "old1" << "旧提示";
        QTest::newRow("unequal new passwords") << "old1" << "old1" << "n1" << "n2" << "新" << kUnequal << "old1"
                                               << "旧提示";
        QTest::newRow("unequal by case") << "" << "" << "Abc" << "abc" << "新" << kUnequal << "" << "旧提示";
        QTest::newRow("unequal by a blank") << "" << "" << "abc" << "abc " << "新" << kUnequal << "" << "旧提示";
        // Blanks alone could never be typed back as meant: refused, with why.
        const QString blank = VtBlankPasswordText();
        QTest::newRow("three spaces as the first password")
            << "" << "" << "   " << "   " << "新" << blank << "" << "旧提示";
        QTest::newRow("blanks in place of a password") << "old1" << "old1" << " \t " << " \t " << "新" << blank
                                                       << "old1" << "旧提示";
        QTest::newRow("ideographic spaces") << "" << "" << QStringLiteral("\u3000") << QStringLiteral("\u3000")
                                            << "新" << blank << "" << "旧提示";
        QTest::newRow("spaces around a letter are a password")
            << "" << "" << " a " << " a " << "" << kPassSaved << " a " << "";
    }
    void changePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, old);
        QFETCH(QString, newPass);
        QFETCH(QString, confirm);
        QFETCH(QString, hint);
        QFETCH(QString, message);
        QFETCH(QString, after);
        QFETCH(QString, hintAfter);
        // Every case starts with the same stored hint, so a refused change can be told from one
        // that stored the typed hint.
        Book().SetPassword(stored, QStringLiteral("旧提示"));

        // Created before the dialog runs, so that its message boxes are recorded as texts. The
        // variables the handler fills are declared before scope as well, since the handler refers
        // to them for as long as scope lives.
        TRecordingMessages messages;
        QStringList left;
        bool oldEnabled = false;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TPassSetForm *>(&dialog);
            // Another dialog than the expected one is left at mrNone and fills nothing, so the
            // checks after the run fail. The cast to int gives both returns one type, which the
            // lambda's deduced return type needs.
            if (!form)
                return int(mrNone);
            form->show();
            form->vclold->setText(old);
            form->vclnew->setText(newPass);
            form->vclconfirmnew->setText(confirm);
            form->vclpasshint->setText(hint);
            QTest::mouseClick(form->btnsavepass, Qt::LeftButton);
            // Read straight after the click and before the dialog is closed, to see which fields
            // saving has cleared.
            for (QLineEdit *edit : {form->vclold, form->vclnew, form->vclconfirmnew})
                left << edit->text();
            oldEnabled = form->vclold->isEnabled();
            // Saving does not end the dialog, so the handler closes it and hands the result back
            // to ExecutePassSetForm.
            form->reject();
            return form->result();
        });
        ExecutePassSetForm(Book());
        // Exactly one message per click: a refusal must not be followed by a success message, nor
        // one refusal by another.
        QCOMPARE(messages.messages, QStringList{message});
        if (message == kPassSaved || message == kPassRemoved) {
            // The typed passwords are gone; the old one is asked while the
            // book has one.
            QCOMPARE(left, QStringList({"", "", ""}));
            QCOMPARE(oldEnabled, !after.isEmpty());
        } else {
            // After a refusal the typed texts are still there to be corrected.
            QCOMPARE(left, QStringList({old, newPass, confirm}));
        }
        QCOMPARE(Book().PassWordProtected(), !after.isEmpty());
        // Protected alone would not tell which password is set. After a refusal this shows that
        // the old one still opens the book.
        if (!after.isEmpty())
            QVERIFY(Book().VerifyPassword(after));
        QCOMPARE(NullToStr(m_open->Param(QStringLiteral("PASSHINT"))), hintAfter);
    }

    // Setting a password keeps the open book usable: it is not locked as a
    // book opened without its password, and the dialog starts at the
    // password to type first.
    void settingAPasswordKeepsTheBookOpen()
    {
        TRecordingMessages messages;
        // Cleared on purpose, so that PassVerified() being true further down can only come from
        // saving the password.
        Book().SetPassVerified(false);
        {
            TPassSetForm form(Book());
            // focusWidget() names the child that last asked for the focus, even in a window that
            // is not shown. Without a password the old field is disabled, so the new one comes
            // first.
            QCOMPARE(form.focusWidget(), form.vclnew);
            form.vclnew->setText(QStringLiteral("one"));
            form.vclconfirmnew->setText(QStringLiteral("one"));
            form.atsavepassExecute();
            // Now the book has a password, and the next change has to begin with it.
            QCOMPARE(form.focusWidget(), form.vclold);
        }
        QVERIFY(Book().PassWordProtected());
        QVERIFY(Book().PassVerified());
        // A dialog built anew must start at the old password as well, not just the one in which
        // the password was set.
        TPassSetForm again(Book());
        QCOMPARE(again.focusWidget(), again.vclold);
    }

    // A second change in the same dialog asks for the password set by the
    // first.
    void secondChangeAsksForTheNewPassword()
    {
        TRecordingMessages messages;
        TPassSetForm form(Book());
        QVERIFY(!form.vclold->isEnabled());
        form.vclnew->setText(QStringLiteral("one"));
        form.vclconfirmnew->setText(QStringLiteral("one"));
        form.atsavepassExecute();
        QVERIFY(form.vclold->isEnabled());
        // The old password is left empty here although the book has had "one" since the first
        // save. This try must be refused.
        form.vclnew->setText(QStringLiteral("two"));
        form.vclconfirmnew->setText(QStringLiteral("two"));
        form.atsavepassExecute();
        form.vclold->setText(QStringLiteral("one"));
        form.vclnew->setText(QStringLiteral("two"));
        form.vclconfirmnew->setText(QStringLiteral("two"));
        form.atsavepassExecute();
        // The refusal in the middle proves that the form follows the password it has just stored,
        // not the state in which it was opened.
        QCOMPARE(messages.messages, QStringList({kPassSaved, kWrongOld, kPassSaved}));
        QVERIFY(Book().VerifyPassword(QStringLiteral("two")));
    }

    // Before: the preferences; typed: the dialog's values; the preferences
    // are then stored and written to the file.
    void windowProtection_data()
    {
        QTest::addColumn<bool>("trayBefore");
        QTest::addColumn<int>("idleBefore");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<int>("idle");
        QTest::addColumn<int>("idleStored");
        QTest::newRow("both changed") << false << 0 << true << 10 << 10;
        // Saving without a change still confirms and still leaves both values in the file.
        QTest::newRow("unchanged") << true << 10 << true << 10 << 10;
        QTest::newRow("switched off") << true << 30 << false << 0 << 0;
        QTest::newRow("above the range") << false << 5 << false << 500 << 59;
        // The stored 500 was shown as 59, so pressing the button writes 59 back: a value above the
        // range is corrected by the first save.
        QTest::newRow("stored above the range") << false << 500 << false << 500 << 59;
    }
    void windowProtection()
    {
        QFETCH(bool, trayBefore);
        QFETCH(int, idleBefore);
        QFETCH(bool, tray);
        QFETCH(int, idle);
        QFETCH(int, idleStored);
        Program().SetPassForTray(trayBefore);
        Program().SetIdleMinutes(idleBefore);

        TRecordingMessages messages;
        TPassSetForm form(Book());
        form.VclPassForTray->setChecked(tray);
        // The spin box cuts the value to its range of 0 to 59 before the form sees it; 500 arrives
        // as 59.
        form.vclidleminutes->setValue(idle);
        QTest::mouseClick(form.btnformprotect, Qt::LeftButton);
        QCOMPARE(messages.messages, QStringList{kFormSaved});
        QCOMPARE(Program().PassForTray(), tray);
        QCOMPARE(Program().IdleMinutes(), idleStored);
        // Opened after the click through an object of its own, so it shows what reached the file
        // and not what Program() holds in memory.
        const TVtIniFile onDisk(m_home.DataPath() + QStringLiteral("UserHabit.dat"));
        // The defaults are values no case expects, the opposite of tray here and -1 below. A
        // missing entry therefore fails the test and cannot pass as a stored one.
        QCOMPARE(onDisk.ReadBool(QStringLiteral("Tray"), QStringLiteral("PassForTray"), !tray), tray);
        QCOMPARE(onDisk.ReadInteger(QStringLiteral("Tray"), QStringLiteral("IdleMinutes"), -1), idleStored);
    }

    // before: the protection stored first ("none", "date" 2024-01-31, "days"
    // 45); on, kind ("date", "days", "none"), date and days: the dialog's
    // values. value and flag: what the book then holds; protectedAfter and
    // protectDate: what the book object reports, before and after reopening.
    void dataProtection_data()
    {
        // value is one number for three states, as the rows show: 0 is no protection, 1 is
        // protection up to a date, and 30 or more is the number of days.
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("protectedAfter");
        QTest::addColumn<QDate>("protectDate");
        const QDate none;
        // A kind and a date are still set in the dialog; the cleared check box wins over both.
        QTest::newRow("switched off") << "date" << false << "date" << QDate(2024, 3, 31) << 45 << kTranSaved << 0
                                      << false << none;
        QTest::newRow("by date") << "none" << true << "date" << QDate(2024, 3, 31) << 45 << kTranSaved << 1 << true
                                 << QDate(2024, 3, 31);
        QTest::newRow("by days") << "none" << true << "days" << QDate(2024, 3, 31) << 45 << kTranSaved << 45
                                 << true << QDate(2024, 4, 5);
        QTest::newRow("days to date") << "days" << true << "date" << QDate(2023, 12, 31) << 45 << kTranSaved << 1
                                      << true << QDate(2023, 12, 31);
        // 100 days back from 2024-05-20 is 2024-02-10, counted over the 29 days of February 2024.
        // The date typed in the other field has no effect.
        QTest::newRow("date to days") << "date" << true << "days" << QDate(2024, 3, 31) << 100 << kTranSaved
                                      << 100 << true << QDate(2024, 2, 10);
        // Fewer days than the book keeps as days are not offered.
        QTest::newRow("days below the least") << "none" << true << "days" << QDate(2024, 3, 31) << 3 << kTranSaved
                                              << 30 << true << QDate(2024, 4, 20);
        // With an empty message the refusal is expected in a balloon and not in a message box.
        QTest::newRow("no kind chosen") << "none" << true << "none" << QDate(2024, 3, 31) << 45 << "" << 0 << false
                                        << none;
        // The 60 in the field is not saved either: the book keeps its 45 days and thus 2024-04-05.
        QTest::newRow("no kind chosen keeps the old") << "days" << true << "none" << QDate(2024, 3, 31) << 60 << ""
                                                      << 45 << true << QDate(2024, 4, 5);
    }
    void dataProtection()
    {
        QFETCH(QString, before);
        QFETCH(bool, on);
        QFETCH(QString, kind);
        QFETCH(QDate, date);
        QFETCH(int, days);
        QFETCH(QString, message);
        QFETCH(int, value);
        QFETCH(bool, protectedAfter);
        QFETCH(QDate, protectDate);
        if (before == QLatin1String("date"))
            Book().SaveDateTranProtect(Day(2024, 1, 31));
        else if (before == QLatin1String("days"))
            Book().SaveDaysTranProtect(45);

        TRecordingMessages messages;
        QString balloon;
        bool stayedOpen = false;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TPassSetForm *>(&dialog);
            if (!form)
                return int(mrNone);
            form->show();
            form->cbxtranprotect->setChecked(on);
            if (kind == QLatin1String("none")) {
                // Neither kind ticked.
                form->rbnprotectdate->setAutoExclusive(false);
                form->rbnprotectdays->setAutoExclusive(false);
                // Exclusive radio buttons do not let the ticked one be cleared, so exclusivity has
                // to be off before these calls take effect.
                form->rbnprotectdate->setChecked(false);
                form->rbnprotectdays->setChecked(false);
            } else {
                (kind == QLatin1String("date") ? form->rbnprotectdate : form->rbnprotectdays)->setChecked(true);
            }
            // Both fields are filled whichever kind is chosen, so a form that saved the wrong one
            // would be noticed.
            form->vclTRANPROTECT->setDate(date);
            form->setprotectdays->setValue(days);
            QTest::mouseClick(form->btnTRANPROTECT, Qt::LeftButton);
            // No balloon leaves the text empty, which is what the saving cases expect.
            if (TVtHintBalloon *shown = form->HintBalloon->LastBalloon())
                balloon = shown->Settings().value(QStringLiteral("Text"));
            // Has to be read before reject(), which hides the form.
            stayedOpen = form->isVisible();
            form->reject();
            return form->result();
        });
        ExecutePassSetForm(Book());
        QVERIFY(stayedOpen);
        QCOMPARE(messages.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(balloon, message.isEmpty() ? QStringLiteral("请选择数据保护的方式！") : QString());
        QCOMPARE(NullToInt(m_open->Param(QStringLiteral("TRANPROTECT"))), value);
        // The first pass asks the book object that was open during the save, the second asks it
        // after reopening, when the values must come from storage. Both must agree.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(Book().TranProtected(), protectedAfter);
            if (protectedAfter)
                QCOMPARE(Book().TranProtectDate().Date(), protectDate);
            QVERIFY(m_open->Reopen());
        }
    }
};

// The class is defined in a .cpp file, so the moc output is included after it, where the complete
// class is known.
VT_TEST_CLASS(TestPassSetForm)
#include "tst_passset.moc"
