/*
 * Tests the password edit, the prompt that guards a book, and the renewal dialog that follows it
 * when the book still holds an older digest. Tests of the whole prompt store a password, reopen
 * the book so that it counts as unverified, and call ExecutePassWordForm while a TRunnerScope
 * handler types and clicks. PlayPromptSteps turns step strings into that input and notes the label
 * after each one. The dialog's result, its error count and the book's PassVerified() are then
 * compared, and they have to agree. The layout and keypad tests use a form of their own without
 * that call.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "PassWordFrm.h"
#include "VtBook.h"
#include "VtGlobal.h"
#include "VtPassword.h"
#include "VtTypeKeys.h"
#include "VtHintballoon.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace vtshelltest;

namespace {

// Shown until the first wrong password. Blank input leaves it standing, which is how the cases
// below tell an uncounted try from a counted one.
const QString kFirstHint = QStringLiteral("您准备打开的账簿受密码保护，您必须输入正确的密码才能打开。");
const QString kGiveUp = QStringLiteral("您已累计输错6次密码，请勿再次尝试！");

// Builds the label expected after the given number of failures. Wrong(3, hint) is the sentence
// with 3 in it, followed by "密码提示：" and the hint; without a hint the second part is left out
// altogether.
QString Wrong(int count, const QString &hint = QString())
{
    QString text = QStringLiteral("您已输错%1次密码！注意密码区分大小写。").arg(count);
    if (!hint.isEmpty())
        text += QStringLiteral("密码提示：") + hint;
    return text;
}

// Plays the prompt's steps: "ok:<text>" types and presses 确定, "enter:<text>"
// types and presses Enter, "cancel" presses 取消, "esc" presses Escape. After
// each step the hint it leaves is added to seen (when given).
void PlayPromptSteps(TPassWordForm &form, const QStringList &steps, QStringList *seen = nullptr)
{
    for (const QString &step : steps) {
        // A form that has been accepted, cancelled or given up takes no more input. The remaining
        // steps are dropped and add nothing to seen, so a list of labels can be shorter than its
        // steps.
        if (!form.isVisible())
            break;
        // The text after the prefix is used as it stands, blanks included: "ok:  lead " types two
        // blanks, the word and one blank, and "ok:" types nothing.
        if (step.startsWith(QLatin1String("ok:"))) {
            form.vclold->SetHrText(step.mid(3));
            QTest::mouseClick(form.btnOK, Qt::LeftButton);
        } else if (step.startsWith(QLatin1String("enter:"))) {
            form.vclold->SetHrText(step.mid(6));
            QTest::keyClick(form.vclold, Qt::Key_Return);
        } else if (step == QLatin1String("cancel")) {
            QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        } else if (step == QLatin1String("esc")) {
            QTest::keyClick(&form, Qt::Key_Escape);
        }
        // Also read after the step that closed the form, since the label keeps its text. A right
        // password at the first try therefore still yields one entry.
        if (seen)
            *seen << form.lblHint->text();
    }
}

} // namespace

class TestSecureEdit : public QObject
{
    Q_OBJECT
private slots:
    // The text leaves the edit through HrText only; the edit is locked again
    // after every access.
    void textLeavesOnlyThroughHrText()
    {
        THrSecureEdit edit;
        QVERIFY(edit.Locked());
        QCOMPARE(edit.echoMode(), QLineEdit::Password);
        edit.SetHrText(QStringLiteral("Secret 1"));
        // Checked after writing and again after reading, as each access has to unlock the edit for
        // itself and lock it afterwards.
        QVERIFY(edit.Locked());
        QCOMPARE(edit.HrText(), QStringLiteral("Secret 1"));
        QVERIFY(edit.Locked());
        // With everything selected, a leak through the selection query would show. Without it the
        // empty answer would prove nothing.
        edit.selectAll();
        // These are the queries by which an input method asks for the text around the cursor.
        // toString() turns an invalid answer into an empty string, so refusing to answer passes as
        // well.
        for (Qt::InputMethodQuery query :
             {Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor})
            QCOMPARE(edit.inputMethodQuery(query).toString(), QString());
        // Dragging the selection out would be one more way for the text to leave the edit.
        QVERIFY(!edit.dragEnabled());
    }
};

// The prompt against a real book whose password is set per case.
class TestPassWordForm : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    // Empty when the home was redirected; otherwise the text with which init skips each test.
    QString m_skip;
    // Declared after m_home, so the book is destroyed before the redirection it was opened under.
    std::unique_ptr<TOpenBook> m_open;

    // Goes through m_open at each call, so the tests can keep using it after Reopen() without
    // holding an old reference.
    TVtBook &Book() { return *m_open->book; }

private slots:
    // A skip in initTestCase would end every later class of a whole-suite
    // run as well, so each test skips by itself.
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        // No book of an earlier test may be left, or its password could decide the outcome of this
        // one.
        m_home.Clear();
        m_open = std::make_unique<TOpenBook>(m_home);
        QVERIFY(m_open->opened);
    }
    void cleanup()
    {
        // Closed before the book, so that no balloon of this test is still up when the next one
        // begins.
        TVtHintBalloonControl::CloseHintBalloons();
        m_open.reset();
    }

    void layout()
    {
        Book().SetPassword(QStringLiteral("secret"), QString());
        TPassWordForm form(Book());
        QCOMPARE(form.windowTitle(), QStringLiteral("欢迎使用Vantrel"));
        QCOMPARE(form.lblHint->text(), kFirstHint);
        QCOMPARE(form.lblPass->text(), QStringLiteral("账簿密码："));
        QCOMPARE(form.lblBook->text(), m_open->path);
        // The blank at the end belongs to the caption and is compared with it.
        QCOMPARE(form.btnOK->text(), QStringLiteral("确定 "));
        QCOMPARE(form.btnCancel->text(), QStringLiteral("取消"));
        QCOMPARE(form.btnSoftKey->text(), QStringLiteral("软键盘"));
        QVERIFY(form.SoftKeyboard->isHidden());
        QCOMPARE(form.vclold->HrText(), QString());
        QCOMPARE(form.PassError(), 0);
        // The focus is asked for after showing, so it is the field in which a user would really
        // start typing.
        form.show();
        QCOMPARE(form.focusWidget(), form.vclold);
    }

    // password and hint: what the book holds. steps: "ok:<text>" types the
    // text and presses "确定 ", "enter:<text>" types it and presses Enter,
    // "cancel" presses "取消", "esc" presses Escape. labels: the hint label
    // after each step.
    void attempts_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("boxes");

        const QString pw = QStringLiteral("secret");
        const QString hint = QStringLiteral("我的生日");
        QTest::newRow("right at once") << pw << hint << QStringList{"ok:secret"} << int(mrOk) << 0
                                       << QStringList{kFirstHint} << QStringList{};
        QTest::newRow("by Enter") << pw << hint << QStringList{"enter:secret"} << int(mrOk) << 0
                                  << QStringList{kFirstHint} << QStringList{};
        // Against a password with letters in it, input of blanks or of nothing is no attempt: the
        // label stays as it was and the error count stays 0.
        QTest::newRow("blank input not counted")
            << pw << hint << QStringList{"ok:   ", "ok:", "enter: ", "ok:secret"} << int(mrOk) << 0
            << QStringList{kFirstHint, kFirstHint, kFirstHint, kFirstHint} << QStringList{};
        // The label still reads one failure after the right password, since success closes the
        // form without changing it.
        QTest::newRow("case matters") << pw << hint << QStringList{"ok:SECRET", "ok:secret"} << int(mrOk) << 1
                                      << QStringList{Wrong(1), Wrong(1)} << QStringList{};
        // Neither side is trimmed: for the password "  lead" both "lead" and "  lead " are wrong
        // and are counted.
        QTest::newRow("leading blanks compared untrimmed")
            << QStringLiteral("  lead") << hint << QStringList{"ok:lead", "ok:  lead ", "cancel"} << int(mrCancel) << 2
            << QStringList{Wrong(1), Wrong(2), Wrong(2)} << QStringList{};
        QTest::newRow("leading blanks typed") << QStringLiteral("  lead") << hint << QStringList{"ok:  lead"}
                                              << int(mrOk) << 0 << QStringList{kFirstHint} << QStringList{};
        // The hint comes with the third failure and is gone again at the fourth. Five failures
        // still leave a try, and the right password is then accepted.
        QTest::newRow("hint at the third failure only")
            << pw << hint << QStringList{"ok:a", "ok:b", "enter:c", "ok:d", "ok:e", "ok:secret"} << int(mrOk) << 5
            << QStringList{Wrong(1), Wrong(2), Wrong(3, hint), Wrong(4), Wrong(5), Wrong(5)} << QStringList{};
        QTest::newRow("no hint stored") << pw << QString() << QStringList{"ok:a", "ok:b", "ok:c", "cancel"}
                                        << int(mrCancel) << 3 << QStringList{Wrong(1), Wrong(2), Wrong(3), Wrong(3)} << QStringList{};
        // A hint of blanks counts as no hint, so the third label does not end in an empty "密码提示：".
        QTest::newRow("blank hint") << pw << QStringLiteral("   ") << QStringList{"ok:a", "ok:b", "ok:c", "cancel"}
                                    << int(mrCancel) << 3 << QStringList{Wrong(1), Wrong(2), Wrong(3), Wrong(3)}
                                    << QStringList{};
        // The sixth failure closes the form with mrCancel and one message box. The right password
        // that follows is not typed any more: seven steps, six labels.
        QTest::newRow("sixth failure gives up")
            << pw << hint << QStringList{"ok:1", "ok:2", "ok:3", "ok:4", "ok:5", "ok:6", "ok:secret"} << int(mrCancel)
            << 6 << QStringList{Wrong(1), Wrong(2), Wrong(3, hint), Wrong(4), Wrong(5), Wrong(6)}
            << QStringList{kGiveUp};
        // A blank try neither counts nor clears the label, so the hint of the third failure is
        // still there after it.
        QTest::newRow("blanks between failures") << pw << hint
                                                 << QStringList{"ok:1", "ok:  ", "ok:2", "ok:", "ok:3", "cancel"}
                                                 << int(mrCancel) << 3
                                                 << QStringList{Wrong(1), Wrong(1), Wrong(2), Wrong(2),
                                                                Wrong(3, hint), Wrong(3, hint)}
                                                 << QStringList{};
        QTest::newRow("cancel") << pw << hint << QStringList{"ok:x", "cancel"} << int(mrCancel) << 1
                                << QStringList{Wrong(1), Wrong(1)} << QStringList{};
        QTest::newRow("escape") << pw << hint << QStringList{"esc"} << int(mrCancel) << 0
                                << QStringList{kFirstHint} << QStringList{};
    }
    void attempts()
    {
        QFETCH(QString, password);
        QFETCH(QString, hint);
        QFETCH(QStringList, steps);
        QFETCH(int, result);
        QFETCH(int, errors);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, boxes);
        // Setting the password leaves this book usable; the prompt is met by
        // the book opened afresh with it.
        Book().SetPassword(password, hint);
        QVERIFY(Book().PassVerified());
        QVERIFY(m_open->Reopen());
        // The state the prompt is for. Without reopening, the book would still be verified and the
        // check after the run could not fail.
        QVERIFY(!Book().PassVerified());

        TRecordingMessages messages;
        QStringList seen;
        // Starts at a number no case expects, so a handler that did not reach the form cannot pass
        // as one that saw 0 errors.
        int errorsSeen = -1;
        int shown = 0;
        TRunnerScope scope([&](QDialog &dialog) {
            ++shown;
            auto *form = qobject_cast<TPassWordForm *>(&dialog);
            if (!form)
                return int(mrNone);
            form->show();
            PlayPromptSteps(*form, steps, &seen);
            errorsSeen = form->PassError();
            return form->result();
        });
        QCOMPARE(ExecutePassWordForm(Book()), result);
        // A password set by SetPassword() brings up the prompt alone. The renewal dialog would
        // make this 2.
        QCOMPARE(shown, 1);
        // Only mrOk may open the book; cancelling and giving up must both leave it unverified.
        QCOMPARE(Book().PassVerified(), result == mrOk);
        QCOMPARE(errorsSeen, errors);
        QCOMPARE(seen, labels);
        QCOMPARE(messages.messages, boxes);
    }

    // A book whose password is blanks alone (an earlier version let one be
    // set) opens with exactly those blanks; other blanks are no attempt.
    void aPasswordOfBlanksOpensItsBook_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("errors");
        QTest::newRow("three spaces typed") << "   " << QStringList{"ok:   "} << int(mrOk) << 0;
        QTest::newRow("by Enter") << "   " << QStringList{"enter:   "} << int(mrOk) << 0;
        // One blank and four blanks are neither the password nor an error; exactly three open the
        // book.
        QTest::newRow("other blanks first, not counted")
            << "   " << QStringList{"ok: ", "ok:    ", "ok:   "} << int(mrOk) << 0;
        QTest::newRow("a wrong text is counted") << "   " << QStringList{"ok:x", "ok:   "} << int(mrOk) << 1;
        // Nothing typed is not three blanks, and it is not counted either.
        QTest::newRow("nothing typed") << "   " << QStringList{"ok:", "cancel"} << int(mrCancel) << 0;
    }
    void aPasswordOfBlanksOpensItsBook()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, steps);
        QFETCH(int, result);
        QFETCH(int, errors);
        // An UPDATE changes only a row that exists, so an ordinary password is set first and its
        // stored value then replaced by the hash of the blanks.
        Book().SetPassword(QStringLiteral("x"), QString());
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:V WHERE ParamName='PassWord'"),
                                  QVariantList{VtPasswordHash(stored)});
        // The statement went past the book object, which has to be opened again to take up the new
        // value.
        QVERIFY(m_open->Reopen());
        QVERIFY(Book().PassWordProtected());
        // Stays at -1 if the handler did not get the expected form, which no case accepts.
        int errorsSeen = -1;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TPassWordForm *>(&dialog);
            if (!form)
                return int(mrNone);
            form->show();
            PlayPromptSteps(*form, steps);
            errorsSeen = form->PassError();
            return form->result();
        });
        QCOMPARE(ExecutePassWordForm(Book()), result);
        QCOMPARE(errorsSeen, errors);
        QCOMPARE(Book().PassVerified(), result == mrOk);
    }

    // A book whose password is stored in the older digest (which look-alike
    // texts match too): once the prompt is passed, the password is to be set
    // anew, typed twice, before anything is stored; until then the digest
    // stays, and what opened the book is never stored in its place.
    // typed: at the prompt; steps: in the renewal ("set:<new>|<confirm>"
    // presses 确定, "later" presses 以后再说); balloons: its refusals.
    void anOlderDigestIsSetAnew_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("balloons");
        QTest::addColumn<QString>("after"); // the password from then on; '' the digest stays
        const QString owner = QStringLiteral("correct-horse-battery");
        const QString lookAlike = QStringLiteral("wrong-horse-battery");
        QTest::newRow("the owner sets the same password")
            << owner << QStringList{"set:correct-horse-battery|correct-horse-battery"} << QStringList{} << owner;
        QTest::newRow("a new password") << owner << QStringList{"set:新的密码 1|新的密码 1"} << QStringList{}
                                        << QStringLiteral("新的密码 1");
        QTest::newRow("later: the digest stays") << owner << QStringList{"later"} << QStringList{} << "";
        // A text that merely matches the digest passes the prompt too. Putting the renewal off
        // must then leave the digest in place, so that the owner's password still works.
        QTest::newRow("a look-alike opened it, later") << lookAlike << QStringList{"later"} << QStringList{} << "";
        // The refusal leaves the renewal open for a second try, which is accepted; only the first
        // try adds a balloon.
        QTest::newRow("unequal, then equal")
            << owner << QStringList{"set:abc|abd", "set:abc|abc"}
            << QStringList{QStringLiteral("新设密码与确认新密码两者不一致，请重新输入！")} << "abc";
        QTest::newRow("blanks refused") << owner << QStringList{"set:   |   ", "later"}
                                        << QStringList{VtBlankPasswordText()} << "";
        QTest::newRow("nothing typed refused") << owner << QStringList{"set:|", "later"}
                                               << QStringList{QStringLiteral("请输入账簿的密码（可以与原来的相同）！")} << "";
    }
    void anOlderDigestIsSetAnew()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, balloons);
        QFETCH(QString, after);
        const QString owner = QStringLiteral("correct-horse-battery");
        // Kept for comparing: the stored value must be exactly this string after the prompt, and
        // to the end when the renewal is put off.
        const QString digest = PasswordDigest(owner);
        // Creates the password and the hint by the usual way before the stored value is replaced.
        // The hint must survive the renewal.
        Book().SetPassword(QStringLiteral("x"), QStringLiteral("马"));
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:V WHERE ParamName='PassWord'"),
                                  QVariantList{digest});
        QVERIFY(m_open->Reopen());
        QStringList shown, hints;
        TRunnerScope scope([&](QDialog &dialog) {
            // Class names in order of appearance, so the check below sees both that the renewal
            // came and that it came after the prompt.
            shown << QString::fromLatin1(dialog.metaObject()->className());
            if (auto *prompt = qobject_cast<TPassWordForm *>(&dialog)) {
                prompt->show();
                prompt->vclold->SetHrText(typed);
                // The check that follows this click sits in a lambda of its own, because QCOMPARE
                // leaves with a plain return on failure and the handler has to return an int.
                QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
                // Nothing is stored before the password is set anew.
                [&] { QCOMPARE(NullToStr(m_open->Param(QStringLiteral("PassWord"))), digest); }();
                return prompt->result();
            }
            auto *renew = qobject_cast<TPassRenewForm *>(&dialog);
            if (!renew)
                return int(mrNone);
            renew->show();
            for (const QString &step : std::as_const(steps)) {
                // An accepted renewal closes the form, and later steps would have nothing to act
                // on.
                if (!renew->isVisible())
                    break;
                if (step == QLatin1String("later")) {
                    QTest::mouseClick(renew->btnLater, Qt::LeftButton);
                    continue;
                }
                // Cuts off "set:" and splits the rest: "abc|abd" gives the new password and its
                // confirmation, and "|" gives two empty texts.
                const QStringList parts = step.mid(4).split(QLatin1Char('|'));
                // The keys typed below are added to what is in the field, and a refused try may
                // have left its text there.
                renew->vclnew->clear();
                renew->vclconfirmnew->clear();
                vttest::TypeKeys(renew->vclnew, parts.value(0));
                vttest::TypeKeys(renew->vclconfirmnew, parts.value(1));
                QTest::mouseClick(renew->btnOK, Qt::LeftButton);
                // The mark is cleared once its text is noted; otherwise the next step would record
                // the same refusal again.
                if (renew->ErrorBalloon() && renew->ErrorField()) {
                    hints << renew->ErrorBalloon()->Settings().value(QStringLiteral("Text"));
                    renew->ClearErrorMark();
                }
            }
            return renew->result();
        });
        // Putting the renewal off still opens the book: passing the prompt is what decides the
        // result.
        QCOMPARE(ExecutePassWordForm(Book()), int(mrOk));
        QCOMPARE(shown, (QStringList{"TPassWordForm", "TPassRenewForm"}));
        QCOMPARE(hints, balloons);
        QVERIFY(Book().PassVerified());
        QCOMPARE(Book().PassHint(), QStringLiteral("马"));
        // From here on the stored state counts, not what the open book remembers of the dialogs.
        QVERIFY(m_open->Reopen());
        if (after.isEmpty()) {
            QCOMPARE(NullToStr(m_open->Param(QStringLiteral("PassWord"))), digest);
            QVERIFY(Book().VerifyPassword(owner));
            // The digest is still there, so the renewal remains due.
            QVERIFY(Book().PasswordNeedsRenewal());
        } else {
            QVERIFY(!Book().PasswordNeedsRenewal());
            QVERIFY(Book().VerifyPassword(after));
            // The new password must have taken over completely. If the owner kept the same one,
            // the look-alike no longer opens the book; if it was changed, the former password no
            // longer does.
            QVERIFY(!Book().VerifyPassword(after == owner ? QStringLiteral("wrong-horse-battery") : owner));
        }
    }

    // The keypad opens below the password and types into it, with shift and
    // back-space.
    void keypadTypesIntoThePassword_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters and digits") << QStringList{"a", "b", "1"} << "ab1";
        // Shift stays down until it is pressed again: "A" and "!" are both typed between the two
        // presses, and "b" is small again.
        QTest::newRow("shift") << QStringList{"a", "Shift", "A", "!", "Shift", "b"} << "aA!b";
        QTest::newRow("back-space") << QStringList{"a", "b", "←", "c"} << "ac";
        // Back-space in an empty field does nothing and does not disturb the next key.
        QTest::newRow("back-space on nothing") << QStringList{"←", "z"} << "z";
    }
    void keypadTypesIntoThePassword()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, typed);
        Book().SetPassword(QStringLiteral("aA!b"), QString());
        TPassWordForm form(Book());
        form.show();
        // Taken before the keypad opens, as the form has to grow by exactly the keypad's height.
        const int height = form.height();
        QTest::mouseClick(form.btnSoftKey, Qt::LeftButton);
        QVERIFY(!form.SoftKeyboard->isHidden());
        QVERIFY(form.btnSoftKey->isHidden());
        QCOMPARE(form.height(), height + TPassWordForm::SoftKeyboardHeight);
        for (const QString &key : std::as_const(keys)) {
            // Looked up anew for each key, after the clicks before it: "A" is asked for only once
            // Shift has been pressed.
            QToolButton *button = key == QLatin1String("Shift") ? form.SoftKeyboard->btnShift
                                  : key == QStringLiteral("←")  ? form.SoftKeyboard->btnBackSpace
                                                                : form.SoftKeyboard->KeyFor(key.front());
            // Stops with the name of the key if no button was found, before the pointer is used.
            QVERIFY2(button, qPrintable(key));
            // A button that took the focus would draw it away from the password field at every
            // key.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(form.vclold->HrText(), typed);
        // What the keypad typed is checked like typed text.
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
        // Of the rows only "shift" types the stored password "aA!b" and closes the form with mrOk.
        // The others are a first wrong try, which leaves the form open and its result at mrNone.
        QCOMPARE(form.result(), typed == QLatin1String("aA!b") ? int(mrOk) : int(mrNone));
    }
};

// Both classes of this file are registered here, and the one moc include below serves them
// together.
VT_TEST_CLASS(TestSecureEdit)
VT_TEST_CLASS(TestPassWordForm)
#include "tst_password.moc"
