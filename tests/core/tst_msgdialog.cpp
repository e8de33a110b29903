/*
 * Checks message dialogs at two levels. CreateMessageDlgForm builds forms that are inspected and
 * driven directly by key events, clicks and signal spies, mostly without being shown. The
 * convenience calls go through a replaceable message service instead, where a recorder takes the
 * call and answers at once, so no modal loop can block the run. The service and the help handler
 * are global settings, and tests that replace them put the former service back or clear the
 * handler.
 */
#include "VtTest.h"
#include "VtQuestionDefault.h"

#include "VtDialogs.h"
#include "VtWordWrap.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Returns the buttons in child order, which the tests take as the order from left to right. Only
// direct children of the form count, so a button moved into a container widget would drop out of
// the list.
QList<QPushButton *> Buttons(const TMessageForm &form)
{
    return form.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Object names identify the buttons regardless of the language of the captions; the tests also use
// them to find a button to click.
QStringList Names(const QList<QPushButton *> &buttons)
{
    QStringList names;
    for (QPushButton *b : buttons)
        names << b->objectName();
    return names;
}

// The captions are compared as exact text, so an added mnemonic or space would show up as a
// difference.
QStringList Captions(const QList<QPushButton *> &buttons)
{
    QStringList captions;
    for (QPushButton *b : buttons)
        captions << b->text();
    return captions;
}

// Records what reaches the message service and answers with a fixed result.
class RecordingService : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx,
                              int x, int y, const QString &helpFileName) override
    {
        // The parameters carry the same names as the members, so this-> is needed to reach the
        // members.
        this->message = message;
        this->type = type;
        this->buttons = buttons;
        this->helpCtx = helpCtx;
        this->x = x;
        this->y = y;
        this->helpFile = helpFileName;
        // Returning without opening a window lets the caller continue immediately, as if the user
        // had chosen this button.
        return answer;
    }
    QString message, helpFile;
    // The starting values differ from what the tests expect, such as -99 against -1 for the
    // position, so a call that never arrived cannot look like a correct one.
    TMsgDlgType type = mtWarning;
    TMsgDlgButtons buttons;
    int helpCtx = -1, x = -99, y = -99;
    int answer = mrOk;
};

} // namespace

// The button set travels through addColumn and QFETCH, which need a registered metatype. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(TMsgDlgButtons)

class TestMessageDialog : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data()
    {
        QTest::addColumn<TMsgDlgButtons>("buttons");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("defaultButton");
        // Escape answers Cancel where there is such a button. Without one it answers No for a
        // yes/no pair and OK where OK is offered; abort/retry/ignore and a lone Close give it no
        // answer.
        QTest::addColumn<int>("escapeResult"); // -1: Escape does nothing
        // The rows also fix the default button: OK if it is there, otherwise Yes, Retry when
        // neither is present, and none for no/cancel or a lone Close. Only mbDefaultNo moves it to
        // No.
        QTest::newRow("yes no cancel") << TMsgDlgButtons(mbYes | mbNo | mbCancel)
                                       << QStringList{"Yes", "No", "Cancel"} << QStringList{"是", "否", "取消"}
                                       << "Yes" << int(mrCancel);
        // The flags are combined into a set, which keeps no order, so the form must lay the
        // buttons out in its own fixed order.
        QTest::newRow("cancel given before yes") << TMsgDlgButtons(mbCancel | mbYes)
                                                 << QStringList{"Yes", "Cancel"} << QStringList{"是", "取消"}
                                                 << "Yes" << int(mrCancel);
        QTest::newRow("no and cancel: no default") << TMsgDlgButtons(mbNo | mbCancel)
                                                   << QStringList{"No", "Cancel"} << QStringList{"否", "取消"}
                                                   << "" << int(mrCancel);
        QTest::newRow("yes no") << TMsgDlgButtons(mbYes | mbNo) << QStringList{"Yes", "No"}
                                << QStringList{"是", "否"} << "Yes" << int(mrNo);
        // A question whose yes keeps something unusual: 否 is the default.
        QTest::newRow("yes no, no the default") << TMsgDlgButtons(mbYes | mbNo | mbDefaultNo)
                                                << QStringList{"Yes", "No"} << QStringList{"是", "否"} << "No"
                                                << int(mrNo);
        QTest::newRow("ok cancel") << TMsgDlgButtons(mbOK | mbCancel) << QStringList{"OK", "Cancel"}
                                   << QStringList{"确定", "取消"} << "OK" << int(mrCancel);
        QTest::newRow("ok alone") << TMsgDlgButtons(mbOK) << QStringList{"OK"} << QStringList{"确定"} << "OK"
                                  << int(mrOk);
        QTest::newRow("abort retry ignore") << TMsgDlgButtons(mbAbort | mbRetry | mbIgnore)
                                            << QStringList{"Abort", "Retry", "Ignore"}
                                            << QStringList{"放弃", "重试", "忽略"} << "Retry" << -1;
        QTest::newRow("yes and ok") << TMsgDlgButtons(mbYes | mbOK) << QStringList{"Yes", "OK"}
                                    << QStringList{"是", "确定"} << "OK" << int(mrOk);
        QTest::newRow("close alone") << TMsgDlgButtons(mbClose) << QStringList{"Close"} << QStringList{"关闭"} << ""
                                     << -1;
        // With every button present this row pins the whole fixed order and all twelve captions at
        // once. OK wins as default over Yes and Retry.
        QTest::newRow("every button")
            << TMsgDlgButtons(mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll | mbNoToAll
                              | mbYesToAll | mbHelp | mbClose)
            << QStringList{"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll",
                           "Help", "Close"}
            << QStringList{"是", "否", "确定", "取消", "放弃", "重试", "忽略", "所有", "所有否", "所有是", "帮助", "关闭"}
            << "OK" << int(mrCancel);
    }
    void buttons()
    {
        QFETCH(TMsgDlgButtons, buttons);
        QFETCH(QStringList, names);
        QFETCH(QStringList, captions);
        QFETCH(QString, defaultButton);
        QFETCH(int, escapeResult);
        auto form = CreateMessageDlgForm(QStringLiteral("要保存修改吗？"), mtConfirmation, buttons);
        const QList<QPushButton *> list = Buttons(*form);
        QCOMPARE(Names(list), names);
        QCOMPARE(Captions(list), captions);
        QStringList defaults;
        for (QPushButton *b : list) {
            if (b->isDefault())
                defaults << b->objectName();
        }
        // Collecting the defaults in a list also catches two buttons claiming the role. No
        // expected default means an empty list, not a list holding an empty name.
        QCOMPARE(defaults, defaultButton.isEmpty() ? QStringList() : QStringList{defaultButton});

        // One row, one width, at the right under the text.
        const int width = list.first()->width();
        for (int i = 0; i < list.size(); ++i) {
            // Every button must match the first in width and height on the form, and each must
            // start beyond the right edge of the one before, leaving a gap.
            QCOMPARE(list[i]->width(), width);
            QCOMPARE(list[i]->y(), list.first()->y());
            if (i > 0)
                QVERIFY(list[i]->x() > list[i - 1]->x() + width);
        }
        const int left = list.first()->x();
        // Space between the last button and the form's right edge. It may be at most 16 pixels and
        // no larger than the space on the left, which rules out a row pushed to the left.
        const int right = form->width() - (list.last()->x() + width);
        QVERIFY(right <= 16);
        QVERIFY(left >= right);
        QVERIFY(list.first()->y() > form->findChild<QLabel *>(QStringLiteral("Message"))->geometry().bottom());
        QVERIFY(list.first()->geometry().bottom() < form->height());

        // The spy has to exist before the key is sent, because it counts only signals emitted
        // after its creation.
        QSignalSpy finished(form.get(), &QDialog::finished);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        // A negative expectation means the dialog must stay open, so only the absence of the
        // signal is checked and result() is not read.
        if (escapeResult < 0) {
            QCOMPARE(finished.count(), 0);
        } else {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(form->result(), escapeResult);
        }
    }

    // Help is absent from this table because it does not close the dialog;
    // helpShowsTheTopicAndStays covers it.
    void buttonResults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes") << "Yes" << int(mrYes);
        QTest::newRow("No") << "No" << int(mrNo);
        QTest::newRow("OK") << "OK" << int(mrOk);
        QTest::newRow("Cancel") << "Cancel" << int(mrCancel);
        QTest::newRow("Abort") << "Abort" << int(mrAbort);
        QTest::newRow("Retry") << "Retry" << int(mrRetry);
        QTest::newRow("Ignore") << "Ignore" << int(mrIgnore);
        QTest::newRow("All") << "All" << int(mrAll);
        QTest::newRow("NoToAll") << "NoToAll" << int(mrNoToAll);
        QTest::newRow("YesToAll") << "YesToAll" << int(mrYesToAll);
        QTest::newRow("Close") << "Close" << int(mrClose);
    }
    void buttonResults()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        // One form with all buttons serves every row, so each name can be found on it.
        auto form = CreateMessageDlgForm(QStringLiteral("x"), mtWarning,
                                         TMsgDlgButtons(mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore
                                                        | mbAll | mbNoToAll | mbYesToAll | mbHelp | mbClose));
        QSignalSpy finished(form.get(), &QDialog::finished);
        form->findChild<QPushButton *>(name)->click();
        // Exactly one signal: a button wired to close the dialog twice would fail here even with
        // the right result.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(form->result(), result);
    }

    void helpShowsTheTopicAndStays()
    {
        int shownContext = -1;
        QString shownFile;
        // The handler captures two locals by reference, so it must not stay installed beyond this
        // function.
        SetVtHelpHandler([&](int context, const QString &file) {
            shownContext = context;
            shownFile = file;
        });
        auto form = CreateMessageDlgForm(QStringLiteral("x"), mtInformation, TMsgDlgButtons(mbOK | mbHelp));
        form->SetHelpContext(1234);
        form->SetHelpFile(QStringLiteral("help.chm"));
        QSignalSpy finished(form.get(), &QDialog::finished);
        form->findChild<QPushButton *>(QStringLiteral("Help"))->click();
        // The handler is removed before the first check, since a failing QCOMPARE returns at once
        // and would leave it pointing at dead locals. It also sets up the second click, which runs
        // with no handler.
        SetVtHelpHandler(nullptr);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(shownContext, 1234);
        QCOMPARE(shownFile, QStringLiteral("help.chm"));
        // Without a help viewer the button does nothing.
        form->findChild<QPushButton *>(QStringLiteral("Help"))->click();
        QCOMPARE(finished.count(), 0);
    }

    void closingTheWindowCancels()
    {
        auto form = CreateMessageDlgForm(QStringLiteral("x"), mtWarning, TMsgDlgButtons(mbAbort | mbRetry));
        // QDialog routes the closing of a window through reject(). The answer is mrCancel although
        // this form offers no Cancel button.
        form->reject();
        QCOMPARE(form->result(), int(mrCancel));
    }

    void titlesAndIcons_data()
    {
        // The type is stored as an int and cast back in the test, so TMsgDlgType needs no metatype
        // of its own.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("icon");
        QTest::newRow("warning") << int(mtWarning) << "警告" << true;
        QTest::newRow("error") << int(mtError) << "错误" << true;
        QTest::newRow("information") << int(mtInformation) << "提示" << true;
        QTest::newRow("confirmation") << int(mtConfirmation) << "确认" << true;
        // A custom message has neither a title nor an icon of its own: it shows the program's
        // caption.
        QTest::newRow("custom") << int(mtCustom) << VtProgramCaption() << false;
    }
    void titlesAndIcons()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(bool, icon);
        auto form = CreateMessageDlgForm(QStringLiteral("短消息"), TMsgDlgType(type), mbOK);
        QCOMPARE(form->windowTitle(), title);
        QLabel *image = form->findChild<QLabel *>(QStringLiteral("Image"));
        QLabel *message = form->findChild<QLabel *>(QStringLiteral("Message"));
        QVERIFY(message);
        // The label's text goes through VtWithoutJoiners first, so the check is on the message and
        // does not demand that the label stores it unchanged.
        QCOMPARE(VtWithoutJoiners(message->text()), QStringLiteral("短消息"));
        // A form without an icon has no Image label at all; an empty label would fail this.
        QCOMPARE(image != nullptr, icon);
        if (icon) {
            QCOMPARE(image->size(), QSize(32, 32));
            QVERIFY(!image->pixmap().isNull());
            // The text stands right of the icon, which fixes the text
            // block's height at 32 at least.
            QVERIFY(message->x() > image->geometry().right());
            // The x is compared with itself, so what is checked is that icon and text start at the
            // same height.
            QCOMPARE(image->pos(), QPoint(image->x(), message->y()));
        } else {
            // With no icon to make room for, the text must start further left than an icon's
            // width.
            QVERIFY(message->x() < 32);
        }
        // Not shown yet; placed in the middle of the screen.
        QVERIFY(!form->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // One pixel of tolerance covers the integer halving of odd widths and the rounding in
        // QRect::center().
        QVERIFY(qAbs(form->x() + form->width() / 2 - screen.center().x()) <= 1);
    }

    void messageIsPlainText()
    {
        auto form = CreateMessageDlgForm(QStringLiteral("<b>粗体</b> & 1 < 2"), mtError, mbOK);
        QLabel *message = form->findChild<QLabel *>(QStringLiteral("Message"));
        // With automatic format detection Qt would take the b tags for markup and swallow them, so
        // the format has to be plain text explicitly.
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(VtWithoutJoiners(message->text()), QStringLiteral("<b>粗体</b> & 1 < 2"));
    }

    void textWidthStaysInBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        // The sentence has 16 characters, so 125 repetitions reach 2000 exactly. The Latin tail
        // adds words separated by spaces, which wrap differently from the Chinese text.
        QString longText;
        while (longText.size() < 2000)
            longText += QStringLiteral("账户余额不足，无法完成本次转账。");
        longText += QStringLiteral(" and some words that go on and on and on and on and on and on and on");
        QTest::newRow("one word") << QStringLiteral("好") << false;
        QTest::newRow("2000 characters") << longText << true;
    }
    void textWidthStaysInBounds()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        auto form = CreateMessageDlgForm(text, mtWarning, TMsgDlgButtons(mbOK));
        QLabel *message = form->findChild<QLabel *>(QStringLiteral("Message"));
        // Both bounds matter: a single character still gets a block 320 pixels wide, and 2000
        // characters must not widen it beyond 480.
        QVERIFY2(message->width() >= 320 && message->width() <= 480, qPrintable(QString::number(message->width())));
        const QFontMetrics fm(form->font());
        // On fewer than 20 lines each would have to hold more than 100 characters, under 5 pixels
        // apiece at the full width of 480.
        if (wraps)
            QVERIFY(message->height() >= 20 * fm.height());
        // At most 480 for the text and 32 for the icon, which leaves 100 pixels for margins and
        // gaps.
        QVERIFY(form->width() < 480 + 32 + 100);
        // The label's own word wrap needs no more room than it has.
        QVERIFY(message->heightForWidth(message->width()) <= message->height());
        QVERIFY(form->height() > message->geometry().bottom());
    }

    void errorUnitAndProcedureOnOwnLines()
    {
        // The parts are separated by carriage returns, which the form must turn into line feeds
        // for the label to break the lines.
        const QString text = QStringLiteral("数据库已锁定\r单元名称：VtDB\r过程名称：TVtDataBase.Exec");
        auto form = CreateMessageDlgForm(text, mtError, TMsgDlgButtons(mbOK));
        QLabel *message = form->findChild<QLabel *>(QStringLiteral("Message"));
        QCOMPARE(VtWithoutJoiners(message->text()).split(QLatin1Char('\n')),
                 QStringList({"数据库已锁定", "单元名称：VtDB", "过程名称：TVtDataBase.Exec"}));
        const QFontMetrics fm(form->font());
        QVERIFY(message->height() >= 3 * fm.height());
    }

    void ctrlCCopiesTheDialog()
    {
        auto form = CreateMessageDlgForm(QStringLiteral("确定要删除这笔交易吗？"), mtConfirmation,
                                         TMsgDlgButtons(mbYes | mbNo | mbCancel));
        // Emptied first, so text left over from earlier cannot pass for a copy.
        QGuiApplication::clipboard()->clear();
        // Pressed while a button has the focus: the dialog still sees it.
        QTest::keyClick(form->findChild<QPushButton *>(QStringLiteral("No")), Qt::Key_C, Qt::ControlModifier);
        const QString dash = QString(27, QLatin1Char('-'));
        // The copied layout is the title, the message and the captions, each set off by a line of
        // 27 dashes. Each caption is followed by three spaces, the last one too.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 dash + "\n确认\n" + dash + "\n确定要删除这笔交易吗？\n" + dash + "\n是   否   取消   \n" + dash + "\n");
        QCOMPARE(form->GetFormText(), QGuiApplication::clipboard()->text());
        // A plain C or Ctrl+Shift+C copies nothing and closes nothing.
        QGuiApplication::clipboard()->clear();
        QSignalSpy finished(form.get(), &QDialog::finished);
        QTest::keyClick(form.get(), Qt::Key_C);
        // The modifiers must be exactly Ctrl; an additional Shift makes it a different shortcut.
        QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QCOMPARE(finished.count(), 0);
    }

    void plainMessage()
    {
        // The same type and button that ShowPlainMessage passes to the service further down,
        // checked here on the real form.
        auto form = CreateMessageDlgForm(QStringLiteral("备份完成。"), mtCustom, mbOK);
        QCOMPARE(form->windowTitle(), VtProgramCaption());
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("Image")), nullptr);
        QCOMPARE(Captions(Buttons(*form)), QStringList{"确定"});
        QVERIFY(Buttons(*form).first()->isDefault());
        // Return answers with the default button (only a shown dialog has
        // one to press); shown without a modal loop.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Return);
        QCOMPARE(form->result(), int(mrOk));
        QVERIFY(!form->isVisible());

        RecordingService service;
        // The setter hands back the service that was installed before, which is kept for the end
        // of the test.
        TVtMessageService *previous = SetVtMessageService(&service);
        ShowPlainMessage(QStringLiteral("备份完成。"));
        QCOMPARE(service.message, QStringLiteral("备份完成。"));
        QCOMPARE(service.type, mtCustom);
        QCOMPARE(service.buttons, TMsgDlgButtons(mbOK));
        // ShowPlainMessage has no position to give and passes -1 for both coordinates;
        // ShowPlainMessagePos passes the caller's own.
        QCOMPARE(service.x, -1);
        QCOMPARE(service.y, -1);
        ShowPlainMessagePos(QStringLiteral("x"), 10, 20);
        QCOMPARE(service.x, 10);
        QCOMPARE(service.y, 20);
        // Changed from the recorder's usual mrOk, so the next check proves that the service's
        // answer is what the caller receives.
        service.answer = mrNo;
        QCOMPARE(ShowMessageDlg(QStringLiteral("继续？"), mtConfirmation, TMsgDlgButtons(mbYes | mbNo), 77), int(mrNo));
        QCOMPARE(service.helpCtx, 77);
        // The recorder is a local object, so its pointer must not remain registered once the
        // function returns.
        SetVtMessageService(previous);
    }

    void defaultServiceIsInstalledOnlyWhenNoneIsSet()
    {
        RecordingService service;
        TVtMessageService *previous = SetVtMessageService(&service);
        // A service is already in place, so this call must leave it alone; after the reset to null
        // the same call has to install one.
        VtInstallDefaultMessageService();
        QCOMPARE(VtMessageService(), &service);
        SetVtMessageService(nullptr);
        VtInstallDefaultMessageService();
        QVERIFY(VtMessageService() != nullptr);
        QVERIFY(VtMessageService() != &service);
        SetVtMessageService(previous);
    }

    void buttonWidthFitsTheCaption()
    {
        // One short and one longer caption: the three characters of the second need more room than
        // the single one of Yes.
        auto form = CreateMessageDlgForm(QStringLiteral("x"), mtWarning, TMsgDlgButtons(mbYes | mbNoToAll));
        const QFontMetrics fm(form->font());
        // At least 8 pixels beyond the caption, measured in the form's own font, so the check
        // holds on machines with other fonts.
        for (QPushButton *b : Buttons(*form))
            QVERIFY(b->width() >= fm.horizontalAdvance(b->text()) + 8);
        const QList<QPushButton *> list = Buttons(*form);
        QVERIFY(form->width() > list.last()->geometry().right());
    }
};

VT_TEST_CLASS(TestMessageDialog)
#include "tst_msgdialog.moc"
