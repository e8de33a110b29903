/*
 * Checks the new-version notice: when it is wanted, what its three buttons do, where its detail
 * link leads, and that the updater really runs. For the button and link tests TOutsideScope swaps
 * the program-wide URL opener and launcher for recorders, so nothing leaves the test. A button
 * case writes the updater setting, lets a TRunnerScope callback press the button, then compares
 * the answer, the recorded calls, the messages and the skipped version. updaterRunsDetached
 * replaces only the opener and starts a real script. Each test has its own TVtProgram and an
 * emptied work folder in a redirected home.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "AboutFrm.h"
#include "AlertUpgradeFrm.h"
#include "HelpUnit.h"
#include "VtSettings.h"

#include <QLabel>
#include <QPushButton>
#include <unistd.h>

using namespace vtshelltest;

namespace {

const QString kUpdaterKey = QStringLiteral("Upgrade/Updater");
// Expected in full where there is neither a usable updater nor a web page to open; the notice then
// stays on screen.
const QString kCannotStart = QStringLiteral("无法开始升级：没有设置升级程序，下载页面的地址也不可用。");

// Records what would be opened and started instead of doing it; the
// launcher answers as told.
class TOutsideScope
{
public:
    // Each setter returns the handler it replaces, which the destructor puts back. The lambdas
    // capture this, so the object must stay where it was built and must not be copied.
    TOutsideScope()
        : m_previousOpener(SetVtUrlOpener([this](const QUrl &url) {
              opened << url.toString();
              return true;
          })),
          m_previousLauncher(SetVtProgramLauncher([this](const QString &program, const QStringList &arguments) {
              started << program;
              startedArguments << arguments;
              // Read at the time of the call, so a test can change it after building the scope.
              // The attempt is recorded before the answer, so a failed start still shows up in
              // started.
              return launcherStarts;
          }))
    {
    }
    ~TOutsideScope()
    {
        SetVtUrlOpener(std::move(m_previousOpener));
        SetVtProgramLauncher(std::move(m_previousLauncher));
    }
    // The recording members stand before the saved handlers on purpose: members are initialised in
    // declaration order, so these exist by the time the lambdas that fill them are installed.
    QStringList opened;
    QStringList started;
    QList<QStringList> startedArguments;
    bool launcherStarts = true;

private:
    TVtUrlOpener m_previousOpener;
    TVtProgramLauncher m_previousLauncher;
};

} // namespace

// The new-version notice against real preferences and program settings.
class TestAlertUpgradeForm : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    QString m_skip;
    std::unique_ptr<TVtProgram> m_program;

    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }
    // An updater program: "exec" an executable file, "plain" a file that is
    // not executable, "missing" a path to nothing, "relative" a bare name,
    // "none" no setting.
    QString Updater(const QString &kind) const
    {
        if (kind == QLatin1String("none"))
            return QString();
        if (kind == QLatin1String("relative"))
            return QStringLiteral("upgrader");
        // The space and the Chinese characters check that the path reaches the launcher as one
        // program name, neither split nor garbled.
        const QString path = Work() + QStringLiteral("升级 程序");
        if (kind == QLatin1String("missing"))
            return path;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("#!/bin/sh\nexit 0\n");
        file.close();
        // Both written kinds have the same content and differ only in the execute bit, so "plain"
        // can be turned down for nothing else.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (kind == QLatin1String("exec"))
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(path, permissions);
        return path;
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
        m_home.Clear();
        // Emptied for every data row, since an earlier "exec" row writes to the very path that
        // "missing" expects to find empty.
        QDir(Work()).removeRecursively();
        QDir().mkpath(Work());
        m_program = std::make_unique<TVtProgram>();
        SetVtProgramObject(m_program.get());
    }
    void cleanup()
    {
        // Takes back the updater a row has set, so the next test starts without one. It is written
        // only when the home was redirected, as otherwise it would reach settings outside the
        // test's home.
        if (m_skip.isEmpty())
            VtSetSettingValue(kUpdaterKey, QString());
        SetVtProgramObject(nullptr);
        m_program.reset();
    }

    void layout()
    {
        TAlertUpgradeForm form(QStringLiteral("3.6"), QString());
        QCOMPARE(form.windowTitle(), QStringLiteral("升级提示"));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(form.lblContent->text(), QStringLiteral("Vantrel理财3.6版本发布了，建议您尽快升级到最新版本！"));
        QCOMPARE(form.btnUpgrade->text(), QStringLiteral("开始升级"));
        QCOMPARE(form.btnLater->text(), QStringLiteral("稍后提醒我"));
        QCOMPARE(form.btnSkip->text(), QStringLiteral("跳过此版本"));
        QVERIFY(form.lblDetail->text().contains(QStringLiteral("查看详细升级内容")));
        QCOMPARE(form.PageUrl(), VtMakerUpgradePage());
        // The maker's page is the fallback for an empty page, so it has to pass the same address
        // check as a page that is given.
        QVERIFY(VtIsWebAddress(VtMakerUpgradePage()));
    }

    // The feed's version against the one the user skipped.
    void noticeWanted_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("skip");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("equal") << "3.5" << "3.5" << false;
        QTest::newRow("higher") << "3.6" << "3.5" << true;
        QTest::newRow("lower") << "3.4" << "3.5" << false;
        // Versions are compared as Money, which keeps four decimals: 3.50001 becomes 3.5000 and
        // equals the skipped version, while 3.5001 in the next row is higher by one unit of the
        // last place.
        QTest::newRow("beyond four decimals") << "3.50001" << "3.5" << false;
        QTest::newRow("in the fourth decimal") << "3.5001" << "3.5" << true;
        // A feed version that is no number, or one too large for an amount, gives no notice
        // instead of counting as the highest version.
        QTest::newRow("not a number") << "abc" << "1" << false;
        QTest::newRow("beyond any amount") << "1e308" << "1" << false;
        QTest::newRow("beyond the entry limit") << "1e20" << "1" << false;
        QTest::newRow("infinite") << "1e400" << "1" << false;
        QTest::newRow("full-width digits") << "３.６" << "3.5" << true;
        // With an empty skip the preference keeps the value a new program starts with, which 1.1
        // must exceed.
        QTest::newRow("nothing skipped yet") << "1.1" << "" << true;
    }
    void noticeWanted()
    {
        QFETCH(QString, feed);
        QFETCH(QString, skip);
        QFETCH(bool, wanted);
        // The parsed value is used without a test, so the skip column must be empty or hold a
        // number Money::Parse accepts.
        if (!skip.isEmpty())
            m_program->SetSkipVer(*Money::Parse(skip));
        QCOMPARE(VtUpgradeNoticeWanted(feed, m_program->SkipVer()), wanted);
    }

    // version and page: what the notice is given; updater: the setting (see
    // Updater); starts: whether the launcher manages to start it; button:
    // "upgrade", "later" or "skip". result: the creator's answer; started,
    // opened and messages: what happened; skipVer: the preference after
    // ("" unchanged); open: the notice is still shown.
    void buttons_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("updater");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("skipVer");
        QTest::addColumn<bool>("open");
        const QString page = QStringLiteral("https://www.vantrel.example/v3.6");
        const QString maker = VtMakerUpgradePage();
        QTest::newRow("skip") << "3.5" << page << "exec" << true << "skip" << false << false << QStringList{}
                              << QStringList{} << "3.5" << false;
        // The skipped version is stored as Money too, so 4.12345 ends up as 4.1234, not 4.1235.
        QTest::newRow("skip a long number") << "4.12345" << page << "none" << true << "skip" << false << false
                                            << QStringList{} << QStringList{} << "4.1234" << false;
        QTest::newRow("later") << "3.5" << page << "exec" << true << "later" << false << false << QStringList{}
                               << QStringList{} << "" << false;
        // The only outcome with a true answer is a started updater; the page is then left
        // unopened. Opening the page instead, as in the next row, answers false.
        QTest::newRow("updater") << "3.6" << page << "exec" << true << "upgrade" << true << true << QStringList{}
                                 << QStringList{} << "" << false;
        QTest::newRow("no updater") << "3.6" << page << "none" << true << "upgrade" << false << false
                                    << QStringList{page} << QStringList{} << "" << false;
        QTest::newRow("no updater, the maker's page") << "3.6" << "" << "none" << true << "upgrade" << false << false
                                                      << QStringList{maker} << QStringList{} << "" << false;
        // A bare name is not looked up or tried: the launcher is never called and the page opens.
        QTest::newRow("updater by a bare name") << "3.6" << page << "relative" << true << "upgrade" << false << false
                                                << QStringList{page} << QStringList{} << "" << false;
        QTest::newRow("updater not executable") << "3.6" << page << "plain" << true << "upgrade" << false << false
                                                << QStringList{page} << QStringList{} << "" << false;
        QTest::newRow("updater missing") << "3.6" << page << "missing" << true << "upgrade" << false << false
                                         << QStringList{page} << QStringList{} << "" << false;
        // Here started is true although the result is false: the launcher was called, refused, and
        // the page was opened in its place.
        QTest::newRow("updater does not start") << "3.6" << page << "exec" << false << "upgrade" << false << true
                                                << QStringList{page} << QStringList{} << "" << false;
        QTest::newRow("file page never opened") << "3.6" << "file:///etc/passwd" << "none" << true << "upgrade"
                                                << false << false << QStringList{} << QStringList{kCannotStart} << ""
                                                << true;
        QTest::newRow("script page never opened") << "3.6" << "javascript:alert(1)" << "none" << true << "upgrade"
                                                  << false << false << QStringList{} << QStringList{kCannotStart}
                                                  << "" << true;
        // The page is no web address, but with an updater that starts it does not matter, so no
        // message appears.
        QTest::newRow("updater beats a bad page") << "3.6" << "ftp://x.example/" << "exec" << true << "upgrade"
                                                  << true << true << QStringList{} << QStringList{} << "" << false;
    }
    void buttons()
    {
        QFETCH(QString, version);
        QFETCH(QString, page);
        QFETCH(QString, updater);
        QFETCH(bool, starts);
        QFETCH(QString, button);
        QFETCH(bool, result);
        QFETCH(bool, started);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, messages);
        QFETCH(QString, skipVer);
        QFETCH(bool, open);
        const QString program = Updater(updater);
        VtSetSettingValue(kUpdaterKey, program);
        // Taken before the button is pressed, as the value to compare with in rows whose skipVer
        // is "".
        const Money skipBefore = m_program->SkipVer();

        TOutsideScope outside;
        outside.launcherStarts = starts;
        TRecordingMessages boxes;
        bool stillOpen = false;
        int shown = 0;
        TRunnerScope scope([&](QDialog &dialog) {
            ++shown;
            auto *form = qobject_cast<TAlertUpgradeForm *>(&dialog);
            if (!form)
                return int(mrNone);
            form->show();
            QPushButton *pressed = button == QLatin1String("skip")    ? form->btnSkip
                                   : button == QLatin1String("later") ? form->btnLater
                                                                      : form->btnUpgrade;
            QTest::mouseClick(pressed, Qt::LeftButton);
            // A notice still visible after the click has refused to go on. It is noted first and
            // then rejected, so that the callback can return a result and ExecuteAlertUpgradeForm
            // can end.
            stillOpen = form->isVisible();
            if (stillOpen)
                form->reject();
            return form->result();
        });
        QCOMPARE(ExecuteAlertUpgradeForm(version, page), result);
        // Holds for the rows with a message as well: messages go to boxes, not through the dialog
        // runner.
        QCOMPARE(shown, 1);
        QCOMPARE(outside.started, started ? QStringList{program} : QStringList{});
        // front() needs an entry, so the arguments are looked at only where a start is expected.
        // The updater gets none.
        if (started)
            QCOMPARE(outside.startedArguments.front(), QStringList{});
        QCOMPARE(outside.opened, opened);
        QCOMPARE(boxes.messages, messages);
        QCOMPARE(stillOpen, open);
        QCOMPARE(m_program->SkipVer(), skipVer.isEmpty() ? skipBefore : *Money::Parse(skipVer));
    }

    void detailLink_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("given page") << "https://www.vantrel.example/v3.6" << QStringList{"https://www.vantrel.example/v3.6"};
        QTest::newRow("the maker's page") << "" << QStringList{VtMakerUpgradePage()};
        // The detail link is bound by the same rule as the upgrade button: an address that is not
        // a web page is not opened.
        QTest::newRow("not a web address") << "file:///etc/passwd" << QStringList{};
    }
    void detailLink()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, opened);
        TOutsideScope outside;
        TAlertUpgradeForm form(QStringLiteral("3.6"), page);
        // Whatever the label's own link says, the notice's page opens.
        emit form.lblDetail->linkActivated(QStringLiteral("file:///bin/sh"));
        QCOMPARE(outside.opened, opened);
        QVERIFY(form.isHidden());
        QVERIFY(outside.started.isEmpty());
    }

    // The program's own launcher starts the updater as a process of the
    // user, detached from the program.
    void updaterRunsDetached()
    {
        // The script writes this file by a relative name, so it appears here only if the launcher
        // runs the script in its own folder. It is written under another name and then moved, so
        // that the polling below never reads half of it.
        const QString marker = Work() + QStringLiteral("ran");
        const QString path = Work() + QStringLiteral("updater.sh");
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Started with no arguments in its own folder, it leaves the user it
        // ran as in a file there.
        script.write("#!/bin/sh\nid -u > ran.tmp && mv ran.tmp ran\n");
        script.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        VtSetSettingValue(kUpdaterKey, path);
        QCOMPARE(VtUpdaterProgram(), path);

        QStringList opened;
        // Only the opener is replaced. A TOutsideScope would swap the launcher too, and the script
        // would never run.
        const TVtUrlOpener previous = SetVtUrlOpener([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        const TVtUpgradeStart start = VtStartUpgrade(QStringLiteral("https://www.vantrel.example/"));
        // Put back before any check: a failing QCOMPARE returns from the function at once and
        // would leave an opener that refers to the destroyed list.
        SetVtUrlOpener(previous);
        QCOMPARE(int(start), int(usUpdaterStarted));
        QVERIFY(opened.isEmpty());
        auto ranAs = [&marker] {
            QFile file(marker);
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        };
        // A detached process gives no signal when it ends, so the file is polled. ranAs answers
        // empty until it exists, and then the user id, which must be the test's own.
        QTRY_COMPARE(ranAs(), QByteArray::number(getuid()));
    }
};

VT_TEST_CLASS(TestAlertUpgradeForm)
#include "tst_upgrade.moc"
