/*
 * Drives the minimise question through ExecuteTrayOptionForm and checks what comes back: the
 * dialog's result, the two values in the arguments, and what the preferences hold afterwards. Each
 * test gets a new TVtProgram over a redirected home, and the stored values are read through that
 * same object. In confirm a TRunnerScope callback plays the user: it gets the dialog, notes its
 * opening state, acts on it and returns its result. The layout test builds the form directly and
 * never runs it.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "TrayOptionFrm.h"
#include "VtIniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace vtshelltest;

// The minimise question against real preferences.
class TestTrayOptionForm : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    QString m_skip;
    // Owned here, while SetVtProgramObject holds only the raw pointer. That pointer has to be
    // cleared before this one is reset, or it would dangle.
    std::unique_ptr<TVtProgram> m_program;

    // [Tray] "AlertTray" as the preferences hold it; "" when never written.
    QString StoredAlertTray() const
    {
        TVtIniFile *ini = m_program->UserHabit();
        // Asked first, because ReadBool falls back to true and a key never written would look like
        // a stored "true".
        if (!ini->ValueExists(QStringLiteral("Tray"), QStringLiteral("AlertTray")))
            return QString();
        return ini->ReadBool(QStringLiteral("Tray"), QStringLiteral("AlertTray"), true) ? QStringLiteral("true")
                                                                                        : QStringLiteral("false");
    }
    QString StoredTaskBar() const
    {
        TVtIniFile *ini = m_program->UserHabit();
        if (!ini->ValueExists(QStringLiteral("Tray"), QStringLiteral("MiniInTaskBar")))
            return QString();
        // "true" means the task bar, option 1; "false" means the tray, option 0.
        return m_program->MiniInTaskBar() ? QStringLiteral("true") : QStringLiteral("false");
    }

private slots:
    // A skip in initTestCase would end every later class of a whole-suite
    // run as well, so each test skips by itself.
    void initTestCase() { m_skip = m_home.Redirect(); }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        // Must come before the program is built, so that it starts on empty preferences; the rows
        // expecting "" depend on that.
        m_home.Clear();
        m_program = std::make_unique<TVtProgram>();
        SetVtProgramObject(m_program.get());
    }
    void cleanup()
    {
        SetVtProgramObject(nullptr);
        m_program.reset();
    }

    void layout()
    {
        TTrayOptionForm form(0, true);
        QCOMPARE(form.windowTitle(), QStringLiteral("最小化提示"));
        QCOMPARE(form.TopicID, QStringLiteral("TTrayOption"));
        QCOMPARE(form.rbnTray->text(), QStringLiteral("程序最小化到右下角的通知托盘"));
        QCOMPARE(form.rbnTaskBar->text(), QStringLiteral("程序最小化到任务栏"));
        QCOMPARE(form.cbxNoAlert->text(), QStringLiteral("知道了，下次不要再提醒我了。"));
        QCOMPARE(form.btnOK->text(), QStringLiteral("确认"));
        QCOMPARE(form.tmrAutoConfirm->interval(), 5000);
        // The countdown runs from construction on: the form has not been shown here.
        QVERIFY(form.tmrAutoConfirm->isActive());
    }

    // Both values in, the user's action, both values back and what the
    // preferences then hold ("" for not written). action: "ok" presses
    // "确认", "esc" closes the dialog, "timer" waits for the timer.
    void confirm_data()
    {
        // 0 is the tray and 1 the task bar, matching the button ids in MiniOptionGroup. alertTray
        // is the reverse of the tick.
        QTest::addColumn<int>("miniOption");
        QTest::addColumn<bool>("alertTray");
        QTest::addColumn<int>("choose");    // -1 leaves the radio group as it is
        QTest::addColumn<int>("tick");      // -1 leaves the check box as it is
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("miniOut");
        QTest::addColumn<bool>("alertOut");
        QTest::addColumn<QString>("taskBarStored");
        QTest::addColumn<QString>("alertStored");
        QTest::newRow("kept as it was") << 0 << true << -1 << -1 << "ok" << 0 << true << "" << "";
        // Each key is written only when its own value changes: here the option goes from 0 to 1,
        // so MiniInTaskBar is stored while AlertTray stays unwritten.
        QTest::newRow("to the task bar") << 0 << true << 1 << -1 << "ok" << 1 << true << "true" << "";
        QTest::newRow("back to the tray") << 1 << true << 0 << -1 << "ok" << 0 << true << "false" << "";
        QTest::newRow("do not ask again") << 0 << true << -1 << 1 << "ok" << 0 << false << "" << "false";
        QTest::newRow("ask again") << 1 << false << -1 << 0 << "ok" << 1 << true << "" << "true";
        QTest::newRow("both") << 0 << true << 1 << 1 << "ok" << 1 << false << "true" << "false";
        // Both controls are changed, yet 0 and true come back and nothing is stored.
        QTest::newRow("closed without confirming") << 0 << true << 1 << 1 << "esc" << 0 << true << "" << "";
        QTest::newRow("left alone") << 1 << false << -1 << -1 << "timer" << 1 << false << "" << "";
        // The timer confirms whatever is set at that moment, as the button would: 1 and false come
        // back and both are stored.
        QTest::newRow("left alone after a change") << 0 << true << 1 << 1 << "timer" << 1 << false << "true"
                                                   << "false";
    }
    void confirm()
    {
        QFETCH(int, miniOption);
        QFETCH(bool, alertTray);
        QFETCH(int, choose);
        QFETCH(int, tick);
        QFETCH(QString, action);
        QFETCH(int, miniOut);
        QFETCH(bool, alertOut);
        QFETCH(QString, taskBarStored);
        QFETCH(QString, alertStored);

        // -2 is a value checkedId cannot give here, as it answers -1 for no choice, so a callback
        // that never ran fails the comparison.
        int checkedIn = -2;
        bool tickedIn = false;
        int result = -1;
        TRunnerScope scope([&](QDialog &dialog) {
            auto *form = qobject_cast<TTrayOptionForm *>(&dialog);
            if (!form)
                return int(mrNone);
            checkedIn = form->MiniOptionGroup->checkedId();
            tickedIn = form->cbxNoAlert->isChecked();
            form->show();
            if (choose >= 0)
                form->MiniOptionGroup->button(choose)->setChecked(true);
            if (tick >= 0)
                form->cbxNoAlert->setChecked(tick == 1);
            if (action == QLatin1String("ok")) {
                QTest::mouseClick(form->btnOK, Qt::LeftButton);
            } else if (action == QLatin1String("esc")) {
                QTest::keyClick(form, Qt::Key_Escape);
            } else {
                // A short wait stands in for the five seconds.
                form->tmrAutoConfirm->setInterval(10);
                // The timer can fire only once events are processed, so a spy made after
                // setInterval still catches the signal. The 5000 is an upper limit; wait returns
                // as soon as the dialog finishes.
                QSignalSpy finished(form, &QDialog::finished);
                finished.wait(5000);
            }
            result = form->result();
            return result;
        });
        // The call overwrites both arguments, so the inputs are kept for checking how the dialog
        // opened.
        const int miniIn = miniOption;
        const bool alertIn = alertTray;
        ExecuteTrayOptionForm(miniOption, alertTray);
        // The dialog opens on the values passed in.
        QCOMPARE(checkedIn, miniIn);
        QCOMPARE(tickedIn, !alertIn);
        QCOMPARE(result, action == QLatin1String("esc") ? int(mrCancel) : int(mrOk));
        QCOMPARE(miniOption, miniOut);
        QCOMPARE(alertTray, alertOut);
        QCOMPARE(StoredTaskBar(), taskBarStored);
        QCOMPARE(StoredAlertTray(), alertStored);
    }
};

VT_TEST_CLASS(TestTrayOptionForm)
#include "tst_trayoption.moc"
