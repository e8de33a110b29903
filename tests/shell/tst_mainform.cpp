/*
 * Drives the program's main window through its public members and checks what it does to the book,
 * the pages, the settings and the files on disk. Helpers make book files in a work folder and name
 * one as the last book; the window opens it while it is being constructed, so settings,
 * preferences, a pinned clock and the scopes that answer dialogs and messages must be in place
 * before that. Data functions supply rows that the test of the same name fetches and runs once per
 * row. The tests share process-wide state such as the preferences object, the page class registry
 * and several replaceable handlers; scopes, guards and the init and cleanup pair put it back
 * between rows.
 */
#include "VtTest.h"

#include "ShellTestKit.h"

#include "AlertUpgradeFrm.h"
#include "CInactivityApp.h"
#include "CommPageUnit.h"
#include "DiaryFrm.h"
#include "DBdamageFrm.h"
#include "FirstFrm.h"
#include "HelpUnit.h"
#include "PassWordFrm.h"
#include "TrayOptionFrm.h"
#include "VtBookDialogs.h"
#include "VtBookJobRunner.h"
#include "VtBookJob.h"
#include "VtClassRegistry.h"
#include "VtDB.h"
#include "VtDbReason.h"
#include "VtCommands.h"
#include "VtFakeHttpServer.h"
#include "VtIdleLock.h"
#include "UpdatePriceUnit.h"
#include "VtMainFrm.h"
#include "VtNet.h"
#include "VtSettings.h"
#include "VtTheme.h"
#include "VtTypeKeys.h"
#include "VtUiServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QTextEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <unistd.h>

using namespace vtshelltest;

namespace {

// A page that remembers what the host handed it.
class TShellProbePage : public TCommPage
{
public:
    // The topic set here is what lets a test recognise the page from outside: CurrentTopicID() and
    // the F1 help handler are both expected to deliver it.
    explicit TShellProbePage(QWidget *parent = nullptr) : TCommPage(parent) { TopicID = QStringLiteral("PROBETOPIC"); }
    // Counts how often the host started or reloaded the page. A page shown once stands at 1, and
    // one returned to by the back command stands at 2, which is how the tests tell a reload from a
    // mere change of the page on show.
    int Activations = 0;

protected:
    void InitializeVar() override { ++Activations; }
};

// The home page stands in for the real one: it says it was shown, as the
// real one does.
class TShellProbeHome : public TShellProbePage
{
public:
    using TShellProbePage::TShellProbePage;

protected:
    void InitializeVar() override
    {
        // The override replaces the counting of the probe page, so it has to call it explicitly;
        // without this the home page would stay at zero activations.
        TShellProbePage::InitializeVar();
        // The window is looked up at the time of the call because a page knows only its owner
        // widget. The pointer is null when no main window exists, hence the check. firstActivation
        // reads the flag back through HasShowHome().
        if (TVtMainForm *main = VtMainForm())
            main->SetHasShowHome(true);
    }
};

// The price-update page likewise.
class TShellProbePrice : public TShellProbePage
{
public:
    using TShellProbePage::TShellProbePage;

protected:
    void InitializeVar() override
    {
        TShellProbePage::InitializeVar();
        // This flag is what priceUpdatePageFirst reads after the first activation, to see that the
        // price page came up while the home page had not yet been shown.
        if (TVtMainForm *main = VtMainForm())
            main->SetHasShowUpdatePrice(true);
    }
};

// Registers a page class under a name for the life of the scope, then puts
// back what was registered before (nothing, for names no page provides).
class TClassScope
{
public:
    // The previous class is looked up in the initialiser list, which runs before the body
    // registers the new one. Done the other way round, the scope would remember its own class and
    // never put the old one back.
    TClassScope(const QString &name, TVtFormClass formClass)
        : m_name(name), m_previous(VtFormClasses().FindClass(name))
    {
        VtFormClasses().RegisterClass(name, std::move(formClass));
    }
    // Registering the remembered value also covers a name that had no class, since an empty
    // factory is then put back. Declare the scope before the window: locals die in reverse order,
    // so the window and its pages are gone before the class changes back.
    ~TClassScope() { VtFormClasses().RegisterClass(m_name, m_previous); }

private:
    QString m_name;
    TVtFormClass m_previous;
};

// Turns a page type into the factory the registry stores. T needs a constructor taking a QWidget
// pointer. The owner becomes the Qt parent, so it deletes the page; with a null owner the caller
// would have to.
template <class T>
TVtFormClass ClassOf()
{
    return [](QWidget *owner) -> QWidget * { return new T(owner); };
}

// Answers the dialogs of the window: the password prompt by the answers
// given ("ok" types the password and confirms, anything else cancels), the
// question on minimising by confirming it, any other dialog by cancelling.
// Records the class of every dialog shown.
class TDialogAnswers
{
public:
    // Answers are used up from the front, one per password prompt, and a prompt that finds the
    // list empty is cancelled. A default-constructed object therefore refuses every password,
    // while {"cancel", "ok"} refuses the first prompt and passes the second. The lambda captures
    // this object, so it must not be copied or moved while it is installed.
    explicit TDialogAnswers(QStringList answers = {}, QString password = QStringLiteral("secret"))
        : m_answers(std::move(answers)), m_password(std::move(password)),
          m_scope([this](QDialog &dialog) { return Answer(dialog); })
    {
    }
    QStringList shown;
    // Counts password prompts alone, so other dialogs recorded in the same list, such as the
    // question on minimising, do not disturb the number.
    int Prompts() const { return int(shown.count(QStringLiteral("TPassWordForm"))); }

private:
    // Returns the modal result the window will see for the dialog. The class name is recorded
    // before any answer is given, so a cancelled dialog appears in the list too.
    int Answer(QDialog &dialog)
    {
        shown << QString::fromLatin1(dialog.metaObject()->className());
        if (auto *prompt = qobject_cast<TPassWordForm *>(&dialog)) {
            const QString answer = m_answers.isEmpty() ? QStringLiteral("cancel") : m_answers.takeFirst();
            // The form is put on screen by hand before its button is clicked, since no modal loop
            // has shown it at this point.
            prompt->show();
            if (answer == QLatin1String("ok")) {
                prompt->vclold->SetHrText(m_password);
                QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
                // The form's own result is passed on rather than a fixed confirmation, so the
                // password typed above really goes through the form's check.
                return prompt->result();
            }
            return int(mrCancel);
        }
        if (auto *tray = qobject_cast<TTrayOptionForm *>(&dialog)) {
            tray->Confirm();
            return tray->result();
        }
        return int(mrCancel);
    }

    QStringList m_answers;
    QString m_password;
    // Declared last so that it is installed after the lists it uses and removed before they are
    // destroyed. No dialog can then reach Answer() with its members half built or already gone.
    TRunnerScope m_scope;
};

// The file beside the test executable. The reminder tests compute their expected text from this
// path with VtMottoText(), so they do not depend on which mottoes it holds.
QString MottoFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/motto.txt");
}

} // namespace

// One object serves the whole run: the redirected home is set up once and emptied before each row.
// Tests leave early when a check fails, so whatever must be undone is undone by destructors, scope
// guards or cleanup(), not by the last lines of a test.
class TestMainForm : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    // The reason why the home folder could not be redirected, empty when it could. It is filled
    // once in initTestCase() and makes init() skip each row, so nothing runs against the folders
    // of the real user.
    QString m_skip;

    // Ends in a slash so that callers can append a file name directly. The folder is deleted by
    // init(), so whatever writes into it has to create it first, as the book helpers do.
    QString Work() const { return m_home.Path() + QStringLiteral("/work/"); }

    // A fresh copy of the template book; with a password when one is given.
    QString MakeBook(const QString &name, const QString &password = QString())
    {
        QDir().mkpath(Work());
        const QString path = Work() + name;
        // QFile::copy() refuses to overwrite, so a book left under the same name must go first.
        // The result is ignored because normally there is nothing to remove.
        QFile::remove(path);
        // The helpers stop the program with qFatal() because the Qt Test macros return without a
        // value and so cannot be used in a function that returns a path.
        if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), path))
            qFatal("cannot copy the template book");
        // QFile::copy() also copies the permissions of the template. If that is installed
        // read-only, the copy would be as well, and neither the password below nor the window
        // could write to it.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (!password.isEmpty()) {
            TVtBook book;
            if (!book.OpenBook(path))
                qFatal("cannot open the new book");
            // The password is written by a separate book object which is closed again before the
            // path is returned, so the window finds the file released when it opens it. The second
            // text is the hint stored beside the password.
            book.SetPassword(password, QStringLiteral("提示"));
            book.CloseBook(false);
        }
        return path;
    }

    // A file that is no book.
    QString MakeCorruptBook(const QString &name)
    {
        QDir().mkpath(Work());
        const QString path = Work() + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the corrupt book");
        // 20000 equal bytes make a file of a plausible size whose content has no database header.
        // The data reaches the disk when the local QFile is destroyed on return, before a caller
        // can hand the path to the window.
        file.write(QByteArray(20000, 'x'));
        return path;
    }

    // The preferences the window takes over (it frees them).
    TVtProgram *Program()
    {
        // Creates the object only when none exists, so a test can call Program() to set a
        // preference and Window() will use that same object. Destroying a window clears the
        // pointer, after which the next call starts from fresh preferences.
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        return VtProgramObject();
    }

    // The constructor already opens the book and may ask questions, so dialog and message scopes,
    // the last-book setting and preferences belong before this call. The caller owns the window;
    // letting the pointer go out of scope runs the whole shutdown.
    std::unique_ptr<TVtMainForm> Window(const QStringList &arguments = {})
    {
        Program();
        return std::make_unique<TVtMainForm>(arguments);
    }

    // The window shown on a book with a password, given at the start; its
    // idle watch reads the clock Now and locks after a minute of it (once
    // it is set going again on that clock).
    std::unique_ptr<TVtMainForm> IdleWindow(qint64 &now)
    {
        // The book has the password "secret", which is also the default password of
        // TDialogAnswers, so that class can unlock it later without being told.
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb"), QStringLiteral("secret")));
        Program()->SetIdleMinutes(1);
        // The lambda is called at once and limits the dialog scope to the construction of the
        // window. Its single "ok" serves the prompt at start; when the lambda returns the scope is
        // gone and the test can install its own answers.
        auto window = [&] {
            TDialogAnswers start({QStringLiteral("ok")});
            return Window();
        }();
        window->show();
        // The clock is read through a reference, so the caller's variable must outlive the window;
        // the tests declare it first. Adding 61 * 1000 to it passes the one-minute limit without
        // waiting. The caller then calls SetActive(true), so that the counting starts from this
        // clock.
        if (window->IdleApp)
            window->IdleApp->SetClock([&now] { return now; });
        return window;
    }

    // Returns the common state of the menus and bars that need a book, and stops the program if
    // one of them differs from the rest. A caller can thus compare a single value with whether the
    // book is open and unlocked.
    static bool BookMenusVisible(TVtMainForm &window)
    {
        // This one action gives the reference state for the others. Actions keep their own visible
        // flag, while the widgets below are asked for isHidden(): a child of a window not yet
        // shown is not visible, though it is not hidden either.
        const bool visible = window.Action(QStringLiteral("actdirectory"))->isVisible();
        // Everything that works on a book goes together.
        const QList<bool> all{
            window.Action(QStringLiteral("actchangepassword"))->isVisible(),
            window.Action(QStringLiteral("actoptimize"))->isVisible(),
            window.Action(QStringLiteral("actbackupfile"))->isVisible(),
            window.Action(QStringLiteral("actprint"))->isVisible(),
            window.mnuImportExport->menuAction()->isVisible(),
            window.mnuEnter->menuAction()->isVisible(),
            window.mnuPlan->menuAction()->isVisible(),
            window.mnuReport->menuAction()->isVisible(),
            window.mnuSetup->menuAction()->isVisible(),
            window.mnuTool->menuAction()->isVisible(),
            !window.tbrMain->isHidden(),
            !window.statusBar()->isHidden(),
            !window.frmdsp->isHidden(),
        };
        for (bool each : all) {
            if (each != visible)
                qFatal("the book's menus are not shown or hidden together");
        }
        // What works without a book stays.
        for (const char *name : {"actnewfile", "actopenfile", "actrestorefile", "actclose"}) {
            if (!window.Action(QString::fromLatin1(name))->isVisible())
                qFatal("%s is hidden", name);
        }
        if (!window.mnuHelp->menuAction()->isVisible())
            qFatal("the Help menu is hidden");
        return visible;
    }

    // Read both for its mere existence and for its contents: the start keeps the list in memory,
    // while opening from the menus or closing the book writes it here.
    static QString MruFile(const THomeRedirect &home) { return home.DataPath() + QStringLiteral("quvelmru.dat"); }

private slots:
    // Runs once, before the first test. The redirection comes first so that nothing set up
    // afterwards can read or write the settings of the real user.
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        // As the program does at start-up.
        RegisterShellBookDialogs();
    }
    void cleanupTestCase() { m_home.Restore(); }
    // Runs before every row of a test, and after its data function. That is why data functions
    // hold bare names and short marks, never files: a file made there would be deleted here before
    // the row runs.
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        QDir(Work()).removeRecursively();
        TDateTime::PinNow(std::nullopt);
    }
    // Also runs when a check failed halfway. The window, a local of the test, has been destroyed
    // by then and took the preferences with it, so the last part matters for tests that asked for
    // preferences and never built a window, or lost one on the way.
    void cleanup()
    {
        if (TDBdamageForm *notice = DBdamageForm())
            delete notice;
        TDateTime::PinNow(std::nullopt);
        if (TVtProgram *program = VtProgramObject()) {
            // The global pointer is cleared before the object is deleted, so nothing that runs
            // during the deletion can find a pointer to a dying object.
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

    // A second start given a book: the window opens it, asking first when
    // another book is open; the same book, by whatever name, is simply shown.
    void secondStartOpensTheNamedBook_data()
    {
        // The rows pair the answer prepared for a question with the number of questions expected.
        // For the book already on show the prepared answer is Yes and the count is 0, so a
        // needless question would show up in the count.
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("link"); // named is made a link of this kind to the book on show
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("questions");
        QTest::newRow("another book, Yes") << "乙账本.vtb" << "" << int(mrYes) << "乙账本.vtb" << 1;
        QTest::newRow("another book, No") << "乙账本.vtb" << "" << int(mrNo) << "甲账本.vtb" << 1;
        QTest::newRow("the book on show") << "甲账本.vtb" << "" << int(mrYes) << "甲账本.vtb" << 0;
        QTest::newRow("the book on show, another spelling") << ".//甲账本.vtb" << "" << int(mrYes) << "甲账本.vtb" << 0;
        QTest::newRow("the book on show, a symbolic link") << "链接.vtb" << "symlink" << int(mrYes) << "甲账本.vtb" << 0;
        QTest::newRow("the book on show, a hard link") << "链接.vtb" << "link" << int(mrYes) << "甲账本.vtb" << 0;
    }
    void secondStartOpensTheNamedBook()
    {
        QFETCH(QString, named);
        QFETCH(QString, link);
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QFETCH(int, questions);
        const QString first = MakeBook(QStringLiteral("甲账本.vtb"));
        MakeBook(QStringLiteral("乙账本.vtb"));
        // The path is joined as text and not cleaned, so ".//甲账本.vtb" stays a different string for
        // the same file. Comparing the two paths as strings would miss that they name one book.
        const QString path = QFileInfo(first).path() + QLatin1Char('/') + named;
        // The two kinds of link need different recognition. A symbolic link can be followed to its
        // target, while a hard link is a second name of equal standing, so comparing resolved
        // paths would not reveal it.
        if (link == QLatin1String("symlink"))
            QVERIFY(QFile::link(first, path));
        else if (link == QLatin1String("link"))
            QCOMPARE(::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()), 0);
        VtSetSettingValue(QStringLiteral("LastedFile"), first);
        auto window = Window();
        QCOMPARE(window->Book()->ActiveBookFile(), first);
        // Installed after the window was built, so the list holds only what OpenRequest() says.
        TAnsweringMessages messages({answer});
        TDialogAnswers dialogs;
        window->OpenRequest(path);
        QCOMPARE(messages.messages.size(), questions);
        if (questions)
            QVERIFY2(messages.messages.first().contains(QStringLiteral("要关闭当前账簿“甲账本”")),
                     qPrintable(messages.messages.first()));
        QVERIFY(window->Book()->Opened());
        // For the links this also shows that the book keeps the name it was opened under: the
        // expected name is that of the first book, not "链接.vtb".
        QCOMPARE(QFileInfo(window->Book()->ActiveBookFile()).fileName(), shown);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-") + QFileInfo(shown).completeBaseName());
        QVERIFY(BookMenusVisible(*window));
    }

    // A second start naming another book while a dialog is open (an entry
    // half typed): the dialog runs its own loop inside the page that opened
    // it, so the book and its pages stay; the user is told to close the
    // dialog first. Closed, the same request asks and opens as usual.
    void aSecondStartLeavesTheBookUnderAnOpenDialog()
    {
        const QString first = MakeBook(QStringLiteral("甲账本.vtb"));
        const QString second = MakeBook(QStringLiteral("乙账本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), first);
        auto window = Window();
        QCOMPARE(window->Book()->ActiveBookFile(), first);
        {
            // Shown with show() instead of exec(), so the modal state exists without a nested loop
            // and the test can go on. The check on activeModalWidget() makes sure the dialog
            // really counts as modal before the request is sent.
            QDialog dialog(window.get());
            dialog.setModal(true);
            dialog.show();
            QVERIFY(QApplication::activeModalWidget());
            TAnsweringMessages messages({int(mrYes)});
            window->OpenRequest(second);
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY2(messages.messages.first().contains(QStringLiteral("请先关闭")), qPrintable(messages.messages.first()));
            // No Yes button means the user got a notice and not a choice. The prepared answer is
            // Yes, so had the usual question been asked, the book would have been swapped and the
            // checks below would fail.
            QVERIFY(!(messages.buttonSets.first() & mbYes));
            QVERIFY(window->Book()->Opened());
            QCOMPARE(window->Book()->ActiveBookFile(), first);
            QVERIFY(dialog.isVisible());
        }
        // The dialog and the first message scope ended with the block above. The same request is
        // made once more, and the second book opens this time, so it was the dialog alone that
        // held it back.
        TAnsweringMessages messages({int(mrYes)});
        window->OpenRequest(second);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages.first().contains(QStringLiteral("要关闭当前账簿“甲账本”")));
        QCOMPARE(window->Book()->ActiveBookFile(), second);
    }

    // While a backup or an optimisation runs beside the window the book
    // stays, however the window is asked to let it go: quitting (the window
    // closed, 退出) is refused with a word, the idle time passing locks
    // nothing until the work has ended, a second start naming the book by
    // any name only shows it, and one naming another book is told to wait.
    void aRunningBookJobKeepsTheBook_data()
    {
        // The column "way" selects the branch inside the timer; "named" matters only for a second
        // start. A prefix up to a colon asks for a link to be made, and the rest is the file name
        // to request.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("named"); // the second start's book, in the book's folder
        QTest::addColumn<QString>("told");  // the start of the message shown; none when empty
        const QString quit = QStringLiteral("正在处理账簿，请等待完成后再退出。");
        QTest::newRow("the window closed") << "close" << "" << quit;
        QTest::newRow("退出") << "actclose" << "" << quit;
        QTest::newRow("the idle time passes") << "idle" << "" << "";
        QTest::newRow("second start, the book's own path") << "second start" << "账本.vtb" << "";
        QTest::newRow("second start, through ./ and //") << "second start" << ".//账本.vtb" << "";
        QTest::newRow("second start, out of a missing folder") << "second start" << "missing/../账本.vtb" << "";
        QTest::newRow("second start, a symbolic link") << "second start" << "symlink:链接.vtb" << "";
        QTest::newRow("second start, a hard link") << "second start" << "link:链接.vtb" << "";
        QTest::newRow("second start, another book") << "second start" << "乙账本.vtb" << "请先关闭";
    }
    void aRunningBookJobKeepsTheBook()
    {
        QFETCH(QString, way);
        QFETCH(QString, named);
        QFETCH(QString, told);
        // Starts at zero and is declared before the window, whose idle watch keeps reading it by
        // reference.
        qint64 now = 0;
        auto window = IdleWindow(now);
        // Restarts the idle count on the test's clock; the watch began on its own clock when the
        // book was opened.
        window->IdleApp->SetActive(true);
        const QString book = window->Book()->ActiveBookFile();
        MakeBook(QStringLiteral("乙账本.vtb"));
        // Takes what follows the last colon: "symlink:链接.vtb" gives "链接.vtb", and a name without a
        // colon is taken whole. For the rows that make no second start the name is empty and the
        // request is not used.
        QString request = Work() + named.section(QLatin1Char(':'), -1);
        if (named.startsWith(QLatin1String("symlink:")))
            QVERIFY(QFile::link(book, request));
        else if (named.startsWith(QLatin1String("link:")))
            QCOMPARE(::link(QFile::encodeName(book).constData(), QFile::encodeName(request).constData()), 0);

        // Yes is prepared on purpose. If one of these ways asked whether to close the book instead
        // of refusing, the answer would let it go and the checks on the active book would fail.
        TAnsweringMessages messages({int(mrYes)});
        // Written by the window's thread and read by the job while both are running, hence atomic.
        std::atomic<bool> release{false};
        // The two results start at the values that would fail, so a timer that never fired cannot
        // pass for success.
        bool running = false;
        bool locked = true;
        // Queued before the job starts, because VtRunBookJob() does not return until the work is
        // done. The timer fires from the event loop that keeps the window alive meanwhile, which
        // puts the attempt in the middle of the job.
        QTimer::singleShot(0, [&] {
            running = VtBookJobRunning();
            if (way == QLatin1String("close")) {
                window->close();
            } else if (way == QLatin1String("actclose")) {
                window->actclose->trigger();
            } else if (way == QLatin1String("idle")) {
                now += 61 * 1000;
                window->IdleApp->CheckNow();
            } else {
                window->OpenRequest(request);
            }
            // Sampled before the job is released, so it tells whether the book was locked during
            // the work and not afterwards.
            locked = window->BookLocked();
            // Must come last and be reached in every branch: the job below spins until it sees
            // this, and without it the test would never end.
            release = true;
        });
        const TVtBookJobResult result =
            VtRunBookJob(window.get(), QStringLiteral("正在备份账簿"), QStringLiteral("正在备份账簿，暂时不能修改账簿。"), true,
                         [&release](TVtJobControl &) {
                             while (!release)
                                 QThread::msleep(2);
                             return true;
                         });
        QVERIFY(result.Done());
        QVERIFY(running);
        QVERIFY(!locked);
        QCOMPARE(messages.messages.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(messages.messages.first().startsWith(told), qPrintable(messages.messages.first()));
        QVERIFY(window->isVisible());
        QVERIFY(window->Book()->Opened());
        QCOMPARE(window->Book()->ActiveBookFile(), book);
        QVERIFY(!window->BookLocked());
        // The idle time that passed while the work ran is not lost: it locks
        // the book once the work has ended.
        if (way == QLatin1String("idle")) {
            // Moves the clock on to 122000 ms before checking again. Now that no job is running,
            // the same check that left the book open above locks it.
            now += 61 * 1000;
            window->IdleApp->CheckNow();
            QVERIFY(window->BookLocked());
        }
    }

    void startOpensTheLastBook()
    {
        // A second book in the same folder that is not named in the settings. It shows that the
        // start follows the setting and does not take whichever book it finds.
        MakeBook(QStringLiteral("甲账本.vtb"));
        const QString book = MakeBook(QStringLiteral("乙账本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        TRecordingMessages messages;
        TDialogAnswers answers;
        {
            // The block ends the window's life before the test does, so the checks after it can
            // look at the state the destructor leaves behind.
            auto window = Window();
            QCOMPARE(answers.shown, QStringList{});
            QCOMPARE(messages.messages, QStringList{});
            QCOMPARE(VtMainForm(), window.get());
            QVERIFY(window->Book()->Opened());
            QCOMPARE(window->Book()->ActiveBookFile(), book);
            QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-乙账本"));
            QVERIFY(!window->BookLocked());
            QVERIFY(BookMenusVisible(*window));
            QVERIFY(!window->Terminated());
            QVERIFY(!window->TrayStart());
            // Added to the recent books in memory only.
            QCOMPARE(window->MruList().Items(), QStringList{book});
            QCOMPARE(window->MRUList.size(), 1);
            // The ampersand makes the number the key of the menu entry, and the text holds the
            // name without folder or extension. The full path is in the tooltip, which tells books
            // of the same name apart.
            QCOMPARE(window->MRUList.at(0)->text(), QStringLiteral("&1 ") + QFileInfo(book).completeBaseName());
            QCOMPARE(window->MRUList.at(0)->toolTip(), book);
            QVERIFY(!QFile::exists(MruFile(m_home)));
            // The page host: history of six, the program's page table, the
            // host of every navigation.
            QCOMPARE(window->frmdsp->KeepCount(), 6);
            // The expected count comes from the program's own table, filled separately, so adding
            // a page to the table does not call for a change here.
            TVtFormList table;
            VtFillPageTable(table);
            QCOMPARE(window->frmdsp->ALLFormList().Count(), table.Count());
            QCOMPARE(VtMainPageDisplay(), window->frmdsp);
            QCOMPARE(VtNetAdmin(), window->NetAdmin());
            QVERIFY(VtGlobalObject());
            // No home page in this program yet: the host stays empty.
            QCOMPARE(window->frmdsp->FormCount(), 0);
        }
        // The window takes everything with it.
        QCOMPARE(VtMainForm(), nullptr);
        // The globals have to be null and not merely unused. Program(), for one, creates new
        // preferences only when it finds no object, so a stale pointer would be handed to the next
        // window.
        QCOMPARE(VtProgramObject(), nullptr);
        QCOMPARE(VtGlobalObject(), nullptr);
        QCOMPARE(VtMainPageDisplay(), nullptr);
        QCOMPARE(VtNetAdmin(), nullptr);
    }

    // The first argument decides; "book" stands for a fresh book's path.
    void startArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("title");
        // What cannot be opened is said in a window, naming the file.
        QTest::addColumn<QString>("message");
        // The common end of the messages. The rows put the name in front of it exactly as given on
        // the command line, so the window must quote the argument and not a path made from it.
        const QString kinds = QStringLiteral("”：只能打开账簿文件（*.vtb）或账簿备份文件（*.vtz）。");
        QTest::newRow("a book") << QStringList{"book"} << true << QStringLiteral("Vantrel-命令行账本") << QString();
        QTest::newRow("lower-case /t is a file name")
            << QStringList{"/t"} << false << QStringLiteral("Vantrel理财") << QStringLiteral("无法打开“/t") + kinds;
        QTest::newRow("another kind of file") << QStringList{"notes.txt"} << false << QStringLiteral("Vantrel理财")
                                              << QStringLiteral("无法打开“notes.txt") + kinds;
        QTest::newRow("extension compared with case") << QStringList{"BOOK.VTB"} << false
                                                       << QStringLiteral("Vantrel理财")
                                                       << QStringLiteral("无法打开“BOOK.VTB") + kinds;
        QTest::newRow("only the first argument counts")
            << QStringList{"notes.txt", "book"} << false << QStringLiteral("Vantrel理财")
            << QStringLiteral("无法打开“notes.txt") + kinds;
    }
    void startArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, opened);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const QString book = MakeBook(QStringLiteral("命令行账本.vtb"));
        // A last book exists as well; only a missing argument opens it.
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("上次.vtb")));
        // The anchors limit the replacement to an entry that is exactly "book"; "notes.txt" stays
        // as it is. The path is filled in here because the folder is emptied between the data
        // function and the test.
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^book$")), book);
        TRecordingMessages messages;
        TDialogAnswers answers;
        auto window = Window(arguments);
        QCOMPARE(window->Book()->Opened(), opened);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(BookMenusVisible(*window), opened);
        QVERIFY(!window->TrayStart());
        QCOMPARE(DBdamageForm(), nullptr);
        QCOMPARE(answers.shown, QStringList{});
        QCOMPARE(messages.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        // Even a start that could open nothing shows the window normally, which the row with "/t"
        // relies on: only the upper-case switch sends the window to the tray.
        window->ShowAtStart();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
    }

    // A backup given at start (a double click on it) picked onto an
    // existing protected book: the book's password is asked before it is
    // replaced, the replaced book is kept as a restore copy, and a refused
    // password leaves the book as it was, said in a window.
    void aBackupGivenAtStartOverAProtectedBook_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("password given") << "ok";
        QTest::newRow("prompt cancelled") << "cancel";
    }
    void aBackupGivenAtStartOverAProtectedBook()
    {
        QFETCH(QString, answer);
        const bool given = answer == QLatin1String("ok");
        // The backup: the book as it was, without a password.
        const QString older = MakeBook(QStringLiteral("旧样子.vtb"));
        {
            TVtDataBase db;
            db.OpenDB(older);
            // The marker row tells the contents of the backup from those of the book it replaces.
            // The block ends the database object before the file is packed.
            db.ExecSql(QStringLiteral("INSERT INTO ProgSystem (ParamName,ParamValue) VALUES ('PROBE','备份里的')"));
        }
        const QString backup = Work() + QStringLiteral("家庭账本备份.vtz");
        QVERIFY(TVtPack::PackBook(older, backup, QString()));
        const QString book = MakeBook(QStringLiteral("家庭账本.vtb"), QStringLiteral("secret"));
        // The whole file is read after the password was set and before the window exists. Both
        // outcomes are measured against these bytes: the refused book must equal them, and so must
        // the restore copy once unpacked.
        const QByteArray before = [&] {
            QFile file(book);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // Sends the restore copies to a folder of their own, so counting the files in it later
        // counts nothing but copies.
        Program()->SetBackupPath(Work() + QStringLiteral("备份"));

        QStringList shown;
        // A runner of its own is needed because this path also goes through a file dialog, which
        // TDialogAnswers would cancel. It records the classes in order, and the test checks that
        // the file is chosen before the password is asked.
        TRunnerScope scope([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->show();
                files->selectFile(book);
                // The call goes through the base class because QFileDialog declares accept()
                // protected, while it is public in QDialog. The call is virtual, so the file
                // dialog's own version still runs.
                static_cast<QDialog *>(files)->accept();
                return files->result();
            }
            if (auto *prompt = qobject_cast<TPassWordForm *>(&dialog)) {
                prompt->show();
                if (!given)
                    return int(mrCancel);
                prompt->vclold->SetHrText(QStringLiteral("secret"));
                QTest::mouseClick(prompt->btnOK, Qt::LeftButton);
                return prompt->result();
            }
            return int(mrCancel);
        });
        TAnsweringMessages messages({int(mrYes)});
        auto window = Window({backup});
        QCOMPARE(shown, (QStringList{"QFileDialog", "TPassWordForm"}));
        // value(0) gives an empty string when no message came, so the check fails with a readable
        // result where first() on an empty list would be undefined.
        QVERIFY2(messages.messages.value(0).contains(QStringLiteral("已经存在，要替换它吗？")),
                 qPrintable(messages.messages.value(0)));
        // Listing a folder that does not exist gives an empty list, so the refused case needs no
        // separate treatment.
        const QStringList copies = QDir(Work() + QStringLiteral("备份")).entryList(QDir::Files);
        QCOMPARE(window->Book()->Opened(), given);
        QCOMPARE(BookMenusVisible(*window), given);
        if (!given) {
            // Two messages: the question whether to replace the book, then the notice that it is
            // protected. In the accepted case the question stands alone.
            QCOMPARE(messages.messages.size(), 2);
            QVERIFY2(messages.messages.at(1).contains(QStringLiteral("设有密码")), qPrintable(messages.messages.at(1)));
            QFile file(book);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            QCOMPARE(copies, QStringList());
            return;
        }
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(window->Book()->ActiveBookFile(), book);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-家庭账本"));
        // Asks the open book for the marker. Finding it proves that the contents came from the
        // backup, which the file name and title alone could not show.
        QCOMPARE(NullToStr(VtGlobalObject()->SqlOneValue(
                     QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName='PROBE'"))),
                 QStringLiteral("备份里的"));
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies.first().endsWith(QStringLiteral("恢复前备份.vtz")), qPrintable(copies.first()));
        // Unpacked under another name and compared byte by byte, so the copy is shown to be the
        // old book in full, password included.
        const QString unpacked = Work() + QStringLiteral("取回.vtb");
        QVERIFY(TVtPack::UnPackBook(Work() + QStringLiteral("备份/") + copies.first(), unpacked, QString()));
        QFile file(unpacked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // No book anywhere: the welcome dialog first.
    void welcomeDialogWhenThereIsNoBook_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("a new book") << true;
        QTest::newRow("nothing chosen") << false;
    }
    void welcomeDialogWhenThereIsNoBook()
    {
        QFETCH(bool, create);
        // Lies in the data folder and not in the work folder. Nothing creates it beforehand, and
        // no last book is set, so the start finds no book and turns to the welcome dialog.
        const QString target = m_home.DataPath() + QStringLiteral("新账本.vtb");
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            if (auto *first = qobject_cast<TFirstForm *>(&dialog)) {
                first->show();
                QTest::mouseClick(first->btnNewBook, Qt::LeftButton);
                return first->result();
            }
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->show();
                if (!create) {
                    // Rejecting the file dialog leaves the window without a book although the New
                    // button was pressed. The row thus covers a choice begun and then given up.
                    files->reject();
                    return files->result();
                }
                files->selectFile(target);
                static_cast<QDialog *>(files)->accept();
                return files->result();
            }
            return int(mrCancel);
        });
        auto window = Window();
        QCOMPARE(shown, (QStringList{"TFirstForm", "QFileDialog"}));
        QCOMPARE(window->Book()->Opened(), create);
        QCOMPARE(BookMenusVisible(*window), create);
        QCOMPARE(window->windowTitle(), create ? QStringLiteral("Vantrel-新账本") : QStringLiteral("Vantrel理财"));
    }

    // Escape on the welcome dialog chooses nothing: no book is made, and the
    // window says what to do with a button for each way on.
    void welcomeClosedLeavesTheWayOn()
    {
        // The book exists on disk but is not named as the last one, so the start still has nothing
        // to open. It is what the button on the notice opens later.
        const QString book = MakeBook(QStringLiteral("旧账本.vtb"));
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            if (auto *first = qobject_cast<TFirstForm *>(&dialog)) {
                first->show();
                QTest::keyClick(first, Qt::Key_Escape);
                return first->result();
            }
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->show();
                files->selectFile(book);
                static_cast<QDialog *>(files)->accept();
                return files->result();
            }
            return int(mrCancel);
        });
        auto window = Window();
        QCOMPARE(shown, QStringList{"TFirstForm"});
        QVERIFY(!window->Book()->Opened());
        // The prepared book lies in the work folder, so a book found here could only have been
        // made by the window itself.
        QCOMPARE(QDir(m_home.DataPath()).entryList({QStringLiteral("*.vtb")}, QDir::Files), QStringList());
        auto *panel = window->findChild<QWidget *>(QStringLiteral("pnlnobook"));
        QVERIFY(panel);
        // The window has not been shown, so isVisible() would be false for both widgets.
        // isVisibleTo() tells whether they would appear if the window were shown, which is what
        // distinguishes the notice from the page host.
        QVERIFY(panel->isVisibleTo(window.get()));
        QVERIFY(!window->frmdsp->isVisibleTo(window.get()));
        auto *newBook = window->findChild<QPushButton *>(QStringLiteral("btnNoBookNew"));
        auto *openBook = window->findChild<QPushButton *>(QStringLiteral("btnNoBookOpen"));
        QVERIFY(newBook && openBook);
        QCOMPARE(newBook->text(), QStringLiteral("新建账簿"));
        QCOMPARE(openBook->text(), QStringLiteral("打开账簿"));
        // "打开账簿" asks for the file and opens it; the notice goes.
        QTest::mouseClick(openBook, Qt::LeftButton);
        QCOMPARE(shown, (QStringList{"TFirstForm", "QFileDialog"}));
        QVERIFY(window->Book()->Opened());
        QVERIFY(BookMenusVisible(*window));
        QVERIFY(!panel->isVisibleTo(window.get()));
    }

    // A protected book asks for its password at start; refusing closes it.
    void protectedBookAtStart_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("opened");
        QTest::newRow("password given") << QStringList{"ok"} << true;
        QTest::newRow("prompt cancelled") << QStringList{"cancel"} << false;
    }
    void protectedBookAtStart()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, opened);
        const QString book = MakeBook(QStringLiteral("加密账本.vtb"), QStringLiteral("secret"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        TDialogAnswers dialogs(answers);
        auto window = Window();
        QCOMPARE(dialogs.shown, QStringList{"TPassWordForm"});
        QCOMPARE(window->Book()->Opened(), opened);
        QCOMPARE(window->Book()->PassVerified(), opened);
        // The global database object exists only while the book is open, so it has to go away with
        // a refused password and not stay behind for code that looks it up.
        QCOMPARE(VtGlobalObject() != nullptr, opened);
        QCOMPARE(BookMenusVisible(*window), opened);
        QCOMPARE(window->windowTitle(), opened ? QStringLiteral("Vantrel-加密账本") : QStringLiteral("Vantrel理财"));
        QVERIFY(!window->BookLocked());
        QCOMPARE(window->MruList().Count(), opened ? 1 : 0);
        // The file stays the active one (a restore or a quit backup uses it).
        QCOMPARE(window->Book()->ActiveBookFile(), book);
    }

    // The idle time passes (the watcher's clock moved on) on a protected
    // book with a dialog open: every window is covered where it stands,
    // with what was typed into it; nothing under a cover takes a key; and
    // every way back asks for the password before the covers go.
    void anIdleTimeoutLocksEveryWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        // Four ways back with two answers each give eight rows. The mark of the way selects the
        // branch in the test; the text after the comma is only for the row's name.
        for (const char *way : {"task bar", "tray", "second start", "cover"}) {
            QTest::addRow("%s, password given", way) << QString::fromLatin1(way) << QStringLiteral("ok");
            QTest::addRow("%s, prompt cancelled", way) << QString::fromLatin1(way) << QStringLiteral("cancel");
        }
    }
    void anIdleTimeoutLocksEveryWindow()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        // Where a tray exists the locked window is hidden there, so there is no task bar entry to
        // bring back and this row has nothing to try.
        if (way == QLatin1String("task bar") && QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a tray exists here; the window waits in it");
        qint64 now = 0;
        auto window = IdleWindow(now);
        QVERIFY(!window->BookLocked());
        QVERIFY(window->IdleApp && window->IdleApp->Active());
        window->IdleApp->SetActive(true);
        // A dialog left open with an amount typed in.
        QDialog dialog(window.get());
        auto *edit = new QLineEdit(&dialog);
        edit->setText(QStringLiteral("12.34"));
        dialog.show();
        edit->setFocus();

        // 61 seconds against a limit of one minute. CheckNow() does at once what the watch would
        // do on its timer, so the test does not wait.
        now += 61 * 1000;
        window->IdleApp->CheckNow();
        QVERIFY(window->BookLocked());
        QVERIFY(!BookMenusVisible(*window));
        QVERIFY(!window->isVisible() || window->isMinimized());
        QVERIFY(window->IdleLock()->CoveredWindows().contains(&dialog));
        QVERIFY(window->IdleLock()->CoveredWindows().contains(window.get()));
        auto *cover = dialog.findChild<QWidget *>(QStringLiteral("VtLockCover"));
        QVERIFY(cover);
        QVERIFY(cover->isVisible());
        // The cover has to fill the whole dialog, because a strip left free would still take the
        // mouse.
        QCOMPARE(cover->geometry(), dialog.rect());
        QVERIFY(dialog.isVisible());
        // The keys are sent straight to the edit and not to whatever has the focus. An unchanged
        // text therefore shows that the lock stops keys on their way to the widget, beyond taking
        // the focus from it.
        QTest::keyClicks(edit, QStringLiteral("99"));
        QCOMPARE(edit->text(), QStringLiteral("12.34"));

        TDialogAnswers dialogs({answer});
        if (way == QLatin1String("task bar")) {
            // Bringing the window back from the task bar is noticed through its change of state,
            // and the prompt follows from the event loop, so this branch waits for it. The other
            // ways ask before their call returns.
            window->showNormal();
            QTRY_COMPARE(dialogs.Prompts(), 1);
        } else if (way == QLatin1String("tray")) {
            window->atMaximize->trigger();
        } else if (way == QLatin1String("second start")) {
            window->RestoreRequest();
        } else {
            QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("btnUnlock")), Qt::LeftButton);
        }
        QCOMPARE(dialogs.Prompts(), 1);
        const bool given = answer == QLatin1String("ok");
        QCOMPARE(window->BookLocked(), !given);
        QCOMPARE(window->IdleLock()->Locked(), !given);
        QCOMPARE(dialog.findChild<QWidget *>(QStringLiteral("VtLockCover")) != nullptr, !given);
        QCOMPARE(BookMenusVisible(*window), given);
        QVERIFY(dialog.isVisible());
        if (given) {
            // The cursor stands at the end of the text, so the key turns 12.34 into 12.345. That
            // proves both that the amount survived and that keys get through again.
            QTest::keyClicks(edit, QStringLiteral("5"));
            QCOMPARE(edit->text(), QStringLiteral("12.345"));
        } else {
            QCOMPARE(edit->text(), QStringLiteral("12.34"));
        }
    }

    // A covered window is not closed while the book is locked, by its own
    // close() nor by the window manager's (the title bar's ×, Alt+F4): the
    // amount typed into a dialog stays, the diary keeps its text and writes
    // nothing into the locked book. Once the password is given both are as
    // they were and close as usual (the diary saving its day).
    void aCoveredWindowIsNotClosed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        // Two windows, two ways of closing and two answers give eight rows.
        for (const char *kind : {"dialog", "diary"})
            for (const char *way : {"close()", "window manager"})
                for (const char *answer : {"ok", "cancel"})
                    QTest::addRow("%s, %s, %s", kind, way, answer)
                        << QString::fromLatin1(kind) << QString::fromLatin1(way) << QString::fromLatin1(answer);
    }
    void aCoveredWindowIsNotClosed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, answer);
        qint64 now = 0;
        auto window = IdleWindow(now);
        window->IdleApp->SetActive(true);
        const QString typed = QStringLiteral("12.34");
        std::unique_ptr<QDialog> dialog;
        // Guarded pointers, because the diary form deletes itself after closing. They turn null
        // then, which lets the lambdas and the guard below ask whether it still exists.
        QPointer<TDiaryForm> diary;
        QPointer<QWidget> target;
        const auto diaryRows = [] {
            return NullToInt(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT count(*) FROM diary")));
        };
        const auto content = [&] {
            return dialog ? dialog->findChild<QLineEdit *>()->text() : diary->Editor->toPlainText();
        };
        // Runs on every way out, including a failed check, and before the dialog and the window
        // are destroyed since it is declared after them. The lock goes first, as a covered window
        // refuses to close. Marking the text unmodified leaves the diary nothing to keep when it
        // is closed.
        const auto cleanUp = qScopeGuard([&] {
            window->IdleLock()->Unlock();
            if (diary) {
                diary->Editor->document()->setModified(false);
                diary->close();
                delete diary.data();
            }
        });
        if (kind == QLatin1String("dialog")) {
            dialog = std::make_unique<QDialog>(window.get());
            auto *edit = new QLineEdit(dialog.get());
            dialog->show();
            edit->setFocus();
            // Typed key by key, as a user would, so the text arrives as a real edit and not as
            // contents set by the program.
            vttest::TypeKeys(edit, typed);
            target = dialog.get();
        } else {
            diary = ShowDiaryForm(TDateTime::Now());
            QVERIFY(diary);
            diary->Editor->setFocus();
            vttest::TypeKeys(diary->Editor, typed);
            target = diary.data();
        }
        QCOMPARE(content(), typed);
        QCOMPARE(diaryRows(), 0);

        now += 61 * 1000;
        window->IdleApp->CheckNow();
        QVERIFY(window->BookLocked());
        QVERIFY(window->IdleLock()->CoveredWindows().contains(target.data()));
        // Tries to close the window and returns whether it gave in. close() reports that itself;
        // the window manager's way is imitated by sending a close event to the native window
        // object, which Qt passes on to the widget, and the event's accepted flag holds the reply.
        const auto closeIt = [&] {
            if (way == QLatin1String("close()"))
                return target->close();
            QCloseEvent event;
            QCoreApplication::sendEvent(target->windowHandle(), &event);
            return event.isAccepted();
        };
        QVERIFY(!closeIt());
        // The pointer is tested first because a window that did close may already have been
        // deleted.
        QVERIFY(target && target->isVisible());
        QCOMPARE(content(), typed);
        // Still no row: neither the lock nor the refused closing wrote the typed text into the
        // book. The diary had unsaved text at this point, so this is where a save behind the lock
        // would show.
        QCOMPARE(diaryRows(), 0);

        TDialogAnswers dialogs({answer});
        QTest::mouseClick(target->findChild<QPushButton *>(QStringLiteral("btnUnlock")), Qt::LeftButton);
        QCOMPARE(dialogs.Prompts(), 1);
        const bool given = answer == QLatin1String("ok");
        QCOMPARE(window->BookLocked(), !given);
        QVERIFY(target && target->isVisible());
        QCOMPARE(content(), typed);
        if (!given) {
            // After a cancelled prompt the second attempt must fail like the first, so a refusal
            // does not wear the cover out.
            QVERIFY(!closeIt());
            QCOMPARE(diaryRows(), 0);
            return;
        }
        QVERIFY(closeIt());
        if (dialog) {
            QVERIFY(!dialog->isVisible());
        } else {
            // Exactly one row, written by the closing itself. The form is deleted later through
            // the event loop, so its disappearance is waited for.
            QCOMPARE(diaryRows(), 1);
            QTRY_VERIFY(!diary);
        }
    }

    // A menu left open in any window (the diary's 文件 or 编辑, the main
    // window's 文件) would stand over the covers and still act: the lock
    // closes it.
    void aMenuOpenAtTheLockIsClosed_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("menu");
        QTest::newRow("the diary's 文件") << "diary" << "文件(&F)";
        QTest::newRow("the diary's 编辑") << "diary" << "编辑(&E)";
        QTest::newRow("the main window's 文件") << "main" << "文件(&F)";
    }
    void aMenuOpenAtTheLockIsClosed()
    {
        QFETCH(QString, owner);
        QFETCH(QString, menu);
        qint64 now = 0;
        auto window = IdleWindow(now);
        window->IdleApp->SetActive(true);
        QPointer<TDiaryForm> diary;
        // Without this a failed check would leave a diary window open over the following rows. The
        // order is that of unlock, drop the change, close, delete; the last is needed when the
        // form has not yet deleted itself.
        const auto cleanUp = qScopeGuard([&] {
            window->IdleLock()->Unlock();
            if (diary) {
                diary->Editor->document()->setModified(false);
                diary->close();
                delete diary.data();
            }
        });
        // Both the main window and the diary are main windows with a menu bar, so a common pointer
        // lets the rest of the test treat them alike.
        QMainWindow *host = window.get();
        if (owner == QLatin1String("diary")) {
            diary = ShowDiaryForm(TDateTime::Now());
            QVERIFY(diary);
            host = diary.data();
        }
        QMenu *open = nullptr;
        // The menu is found by its caption with the mnemonic included, since text() returns the
        // ampersand as well: "文件(&F)".
        for (QAction *action : host->menuBar()->actions())
            if (action->menu() && action->text() == menu)
                open = action->menu();
        QVERIFY2(open, qPrintable(menu));
        // popup() returns at once, whereas exec() would hold the test inside the menu's own loop
        // and the clock could not be moved on.
        open->popup(host->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(open->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), open);

        now += 61 * 1000;
        window->IdleApp->CheckNow();
        QVERIFY(window->BookLocked());
        QVERIFY(!open->isVisible());
        // A popup grabs the mouse and the keyboard for the whole program, so it is not enough that
        // the menu is out of sight; no popup may remain active.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // A second start naming another book while the idle lock holds the
    // book: the password comes first; cancelled, the locked book stays and
    // nothing is asked; given, the request goes on as on an open book (the
    // question, then the other book on Yes).
    void aSecondStartNamingABookUnderTheIdleLock_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("password given") << "ok";
        QTest::newRow("prompt cancelled") << "cancel";
    }
    void aSecondStartNamingABookUnderTheIdleLock()
    {
        QFETCH(QString, answer);
        qint64 now = 0;
        auto window = IdleWindow(now);
        window->IdleApp->SetActive(true);
        // Remembered before the lock, because the cancelled case has to end with exactly this book
        // still active.
        const QString first = window->Book()->ActiveBookFile();
        const QString other = MakeBook(QStringLiteral("乙账本.vtb"));
        now += 61 * 1000;
        window->IdleApp->CheckNow();
        QVERIFY(window->BookLocked());

        // Both scopes are installed together, since one call leads through the password dialog and
        // then the question. In the cancelled case the message list stays empty, which shows that
        // the question does not come before the password.
        TDialogAnswers dialogs({answer});
        TAnsweringMessages messages({int(mrYes)});
        window->OpenRequest(other);
        QCOMPARE(dialogs.Prompts(), 1);
        const bool given = answer == QLatin1String("ok");
        QCOMPARE(window->BookLocked(), !given);
        QCOMPARE(window->IdleLock()->Locked(), !given);
        QVERIFY(window->Book()->Opened());
        if (given) {
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY2(messages.messages.first().contains(QStringLiteral("要关闭当前账簿“账本”")),
                     qPrintable(messages.messages.first()));
            QCOMPARE(window->Book()->ActiveBookFile(), other);
        } else {
            QCOMPARE(messages.messages, QStringList());
            QCOMPARE(window->Book()->ActiveBookFile(), first);
            QVERIFY(!BookMenusVisible(*window));
        }
    }

    // A dialog under the idle lock, whether it was left open or came up
    // while the book was locked (a reminder, a message): covered, it takes
    // no typing, no Enter or Escape and none of its shortcuts; once the
    // password is given (the cover's "解锁" clicked, or Enter on it) it is
    // as it was and takes all of them again: Enter still confirms it.
    void aDialogUnderTheIdleLock_data()
    {
        QTest::addColumn<bool>("openedWhileLocked");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("left open, 解锁 clicked") << false << false;
        QTest::newRow("left open, Enter on 解锁") << false << true;
        QTest::newRow("opened while locked, 解锁 clicked") << true << false;
        QTest::newRow("opened while locked, Enter on 解锁") << true << true;
    }
    void aDialogUnderTheIdleLock()
    {
        QFETCH(bool, openedWhileLocked);
        QFETCH(bool, byKey);
        qint64 now = 0;
        auto window = IdleWindow(now);
        window->IdleApp->SetActive(true);
        QDialog dialog(window.get());
        auto *edit = new QLineEdit(&dialog);
        auto *ok = new QPushButton(QStringLiteral("确定"), &dialog);
        // The default button is what Enter in the edit triggers, so the counter on it reveals an
        // Enter that slipped through the cover.
        ok->setDefault(true);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(ok);
        // Counters instead of flags, so the end of the test can tell one press after unlocking
        // from a press that had been held back and delivered late.
        int pressed = 0, saved = 0;
        connect(ok, &QPushButton::clicked, &dialog, [&pressed] { ++pressed; });
        auto *save = new QAction(&dialog);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        dialog.addAction(save);
        connect(save, &QAction::triggered, &dialog, [&saved] { ++saved; });
        edit->setText(QStringLiteral("12.34"));
        // The dialog's own focus is in the edit as it comes up.
        edit->setFocus();
        // The dialog has to be the active window, not merely visible, because Qt matches a
        // window's shortcuts only there. Otherwise Ctrl+S would do nothing for a reason unrelated
        // to the lock.
        const auto bringUp = [&] {
            dialog.show();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
        };
        if (!openedWhileLocked)
            bringUp();

        now += 61 * 1000;
        window->IdleApp->CheckNow();
        QVERIFY(window->BookLocked());
        if (openedWhileLocked)
            bringUp();
        // Holds for both orders: a dialog that was open is covered when the lock falls, and one
        // shown afterwards is covered as it comes up.
        QVERIFY(window->IdleLock()->CoveredWindows().contains(&dialog));
        auto *cover = dialog.findChild<QWidget *>(QStringLiteral("VtLockCover"));
        QVERIFY(cover && cover->isVisible());
        QCOMPARE(cover->geometry(), dialog.rect());
        // Four attempts on the covered dialog: typing, its shortcut, the default button by Enter,
        // and Escape, which would otherwise reject and hide it. The four checks that follow answer
        // them one by one.
        QTest::keyClicks(edit, QStringLiteral("99"));
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("12.34"));
        QCOMPARE(saved, 0);
        QCOMPARE(pressed, 0);
        QVERIFY(dialog.isVisible());

        TDialogAnswers dialogs({QStringLiteral("ok")});
        auto *unlock = cover->findChild<QPushButton *>(QStringLiteral("btnUnlock"));
        // The cover puts the focus on its unlock button, so a user can press Enter without
        // touching the mouse. The rows by key depend on it.
        QCOMPARE(dialog.focusWidget(), unlock);
        if (byKey)
            QTest::keyClick(unlock, Qt::Key_Return);
        else
            QTest::mouseClick(unlock, Qt::LeftButton);
        QCOMPARE(dialogs.Prompts(), 1);
        QVERIFY(!window->BookLocked());
        QVERIFY(!dialog.findChild<QWidget *>(QStringLiteral("VtLockCover")));
        // The password prompt took the activation, so the dialog must become the active window
        // again before its shortcut can be tried.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("5"));
        QCOMPARE(edit->text(), QStringLiteral("12.345"));
        QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved, 1);
        QTest::keyClick(edit, Qt::Key_Return);
        // Exactly 1: the Enter pressed under the cover was dropped and not kept for later, and the
        // one pressed now reaches the default button.
        QCOMPARE(pressed, 1);
    }

    // The idle watch runs whenever a book is open, also one opened after a
    // refused start, and follows a new idle time at once.
    void theIdleWatchFollowsTheBook()
    {
        const QString book = MakeBook(QStringLiteral("账本.vtb"), QStringLiteral("secret"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        Program()->SetIdleMinutes(5);
        // The first answer refuses the password during the start, so the window comes up without a
        // book; the second serves the OpenBook() call below.
        TDialogAnswers dialogs({QStringLiteral("cancel"), QStringLiteral("ok")});
        auto window = Window();
        QVERIFY(!window->Book()->Opened());
        // Without an open book the watch may not exist at all or may exist and stand still; both
        // are accepted.
        QVERIFY(!window->IdleApp || !window->IdleApp->Active());
        QVERIFY(window->OpenBook(book));
        QVERIFY(window->IdleApp && window->IdleApp->Active());
        QCOMPARE(window->IdleApp->InactivityMin(), 5);
        Program()->SetIdleMinutes(2);
        // A changed preference takes effect with this call, on the watch already running, without
        // opening the book again.
        window->UpdateIdleWatch();
        QCOMPARE(window->IdleApp->InactivityMin(), 2);
        // Zero minutes means no idle lock, so the watch has to stop instead of locking at once.
        Program()->SetIdleMinutes(0);
        window->UpdateIdleWatch();
        QVERIFY(!window->IdleApp->Active());
    }

    // "/T": nothing is asked, and the window goes to the tray (or, where
    // there is none, to the task bar). A protected book stays locked.
    void trayStart_data()
    {
        QTest::addColumn<bool>("protectedBook");
        QTest::newRow("protected book") << true;
        QTest::newRow("book without password") << false;
    }
    void trayStart()
    {
        QFETCH(bool, protectedBook);
        const QString book =
            MakeBook(QStringLiteral("托盘账本.vtb"), protectedBook ? QStringLiteral("secret") : QString());
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        // Gives the program a page to show, so that an empty host further down can only be due to
        // the lock and not to a page nobody provides.
        TClassScope probe(QStringLiteral("TFuncMapPage"), ClassOf<TShellProbePage>());
        // No answers are given, and the recorded list must stay empty to the end of the test: a
        // protected book started in the tray neither asks now nor when a page is requested.
        TDialogAnswers dialogs;
        auto window = Window({QStringLiteral("/T")});
        QCOMPARE(dialogs.shown, QStringList{});
        QVERIFY(window->TrayStart());
        QVERIFY(window->Book()->Opened());
        QCOMPARE(window->BookLocked(), protectedBook);
        QCOMPARE(BookMenusVisible(*window), !protectedBook);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-托盘账本"));
        window->ShowAtStart();
        // A window hidden without a tray icon could not be reached again, so the two systems are
        // checked for different places: hidden with the icon showing, or minimised on the task
        // bar.
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            QVERIFY(!window->isVisible());
            QVERIFY(window->TrayIcon->isVisible());
        } else {
            QVERIFY(window->isMinimized());
        }
        // While locked, no page opens.
        window->ShowPage(ptFuncMapPage);
        QCOMPARE(window->frmdsp->FormCount(), protectedBook ? 0 : 1);
        QCOMPARE(dialogs.shown, QStringList{});
    }

    // The restore request of a second start to a window waiting hidden in
    // the tray.
    void restoreRequestFromTheTray_data()
    {
        QTest::addColumn<bool>("protectedBook");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("passForTray");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<bool>("restored");
        QTest::newRow("locked: password given") << true << false << false << QStringList{"ok"} << 1 << true;
        QTest::newRow("locked: prompt cancelled") << true << false << false << QStringList{"cancel"} << 1 << false;
        // Two reasons to ask meet in this row, a book never unlocked and the preference to ask
        // after the tray. One prompt has to satisfy both.
        QTest::newRow("locked, password after the tray: asked once")
            << true << false << true << QStringList{"ok"} << 1 << true;
        QTest::newRow("verified") << true << true << false << QStringList{} << 0 << true;
        QTest::newRow("verified, password after the tray")
            << true << true << true << QStringList{"ok"} << 1 << true;
        QTest::newRow("verified, password after the tray, cancelled")
            << true << true << true << QStringList{"cancel"} << 1 << false;
        // The preference alone is no reason to ask, as there is no password to ask for.
        QTest::newRow("no password") << false << false << true << QStringList{} << 0 << true;
    }
    void restoreRequestFromTheTray()
    {
        QFETCH(bool, protectedBook);
        QFETCH(bool, verified);
        QFETCH(bool, passForTray);
        QFETCH(QStringList, answers);
        QFETCH(int, prompts);
        QFETCH(bool, restored);
        const QString book =
            MakeBook(QStringLiteral("托盘账本.vtb"), protectedBook ? QStringLiteral("secret") : QString());
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        Program()->SetPassForTray(passForTray);
        auto window = Window({QStringLiteral("/T")});
        window->ShowAtStart();
        window->hide(); // as in the tray
        if (verified) {
            // A tray start asks nothing, so the state of a book unlocked earlier is set by hand.
            // The menus must be brought in line as well, because the start had hidden them and
            // BookMenusVisible() below expects them to match.
            window->Book()->SetPassVerified(true);
            window->SetMenusVisible(true);
        }
        // Installed only now. The start with "/T" shows no dialog, so the answers are still
        // complete when the request arrives.
        TDialogAnswers dialogs(answers);
        window->RestoreRequest();
        QCOMPARE(dialogs.Prompts(), prompts);
        if (restored) {
            QVERIFY(window->isVisible());
            QVERIFY(window->isMaximized());
            QVERIFY(!window->BookLocked());
            QVERIFY(BookMenusVisible(*window));
            QVERIFY(!window->TrayIcon->isVisible());
        } else {
            // Back to the tray (the question on minimising comes first); with
            // no tray to the task bar, without the question.
            QCOMPARE(dialogs.shown.contains(QStringLiteral("TTrayOptionForm")),
                     QSystemTrayIcon::isSystemTrayAvailable());
            // Both refused rows end locked: one book was never unlocked, and the other had been
            // but asks again after the tray.
            QVERIFY(!window->isVisible() || window->isMinimized());
            // Away again with the password asked after the tray: locked.
            QCOMPARE(window->BookLocked(), !verified || passForTray);
        }
    }

    // Restoring the window (a double click on the tray icon): the password
    // is asked when the book is protected and either not yet verified, or
    // the password is asked after the tray and the window is away.
    void restoringAsksForThePassword_data()
    {
        QTest::addColumn<bool>("protectedBook");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("passForTray");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("asked");
        // Three states with five combinations each give 15 rows. Only one combination depends on
        // the state: a verified book with the password asked after the tray, which is asked for
        // when the window is hidden or minimised but not when it stands open.
        for (const char *state : {"hidden", "minimised", "normal"}) {
            const QString name = QString::fromLatin1(state);
            const bool away = name != QLatin1String("normal");
            QTest::addRow("not verified, %s", state) << true << false << false << name << true;
            QTest::addRow("not verified, password after the tray, %s", state) << true << false << true << name << true;
            QTest::addRow("verified, %s", state) << true << true << false << name << false;
            QTest::addRow("verified, password after the tray, %s", state) << true << true << true << name << away;
            QTest::addRow("no password, password after the tray, %s", state) << false << false << true << name << false;
        }
    }
    void restoringAsksForThePassword()
    {
        QFETCH(bool, protectedBook);
        QFETCH(bool, verified);
        QFETCH(bool, passForTray);
        QFETCH(QString, state);
        QFETCH(bool, asked);
        VtSetSettingValue(QStringLiteral("LastedFile"),
                          MakeBook(QStringLiteral("账本.vtb"), protectedBook ? QStringLiteral("secret") : QString()));
        Program()->SetPassForTray(passForTray);
        auto window = Window({QStringLiteral("/T")});
        // The password counts as given from here on, without a dialog. The menus are left alone,
        // since this test looks only at the prompt and the state of the window.
        if (verified)
            window->Book()->SetPassVerified(true);
        if (state == QLatin1String("hidden"))
            window->hide();
        else if (state == QLatin1String("minimised"))
            window->showMinimized();
        else
            window->showNormal();
        // Cancel is prepared for every row. Where no prompt is expected the answer is not used,
        // and the window must be maximised in spite of it.
        TDialogAnswers dialogs({QStringLiteral("cancel")});
        window->atMaximize->trigger();
        QCOMPARE(dialogs.Prompts(), asked ? 1 : 0);
        // A refused password leaves the window where it was.
        QCOMPARE(window->isMaximized(), !asked);
        // Qt counts a minimised window as visible, so after a refusal only the hidden one is
        // expected to be invisible.
        QCOMPARE(window->isVisible(), !asked || state != QLatin1String("hidden"));
    }

    // A visible window is only brought to the front; nothing is asked.
    void restoreRequestToAVisibleWindow()
    {
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb"), QStringLiteral("secret")));
        Program()->SetPassForTray(true);
        // The single "ok" is used up by the prompt at start. The count is taken afterwards, so the
        // comparison shows whether the request itself asked anything, even with the preference to
        // ask after the tray switched on.
        TDialogAnswers dialogs({QStringLiteral("ok")});
        auto window = Window();
        window->show();
        const int before = dialogs.Prompts();
        window->RestoreRequest();
        QCOMPARE(dialogs.Prompts(), before);
        QVERIFY(window->isVisible());
    }

    // Where there is no tray the locked window waits on the task bar;
    // bringing it back asks for the password, and a refusal sends it back.
    void leavingTheTaskBarUnlocks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("password given") << QStringLiteral("ok");
        QTest::newRow("prompt cancelled") << QStringLiteral("cancel");
    }
    void leavingTheTaskBarUnlocks()
    {
        QFETCH(QString, answer);
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a tray exists here; the window waits in it");
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb"), QStringLiteral("secret")));
        auto window = Window({QStringLiteral("/T")});
        window->ShowAtStart();
        QVERIFY(window->isMinimized());
        TDialogAnswers dialogs({answer});
        window->showNormal();
        // The prompt is a reaction to the window's change of state and comes through the event
        // loop, hence the waiting check.
        QTRY_COMPARE(dialogs.Prompts(), 1);
        const bool given = answer == QLatin1String("ok");
        QCOMPARE(window->BookLocked(), !given);
        QCOMPARE(BookMenusVisible(*window), given);
        // After a refusal the window minimises itself again, which also takes a turn of the event
        // loop. After the password it has to stay up.
        QTRY_COMPARE(window->isMinimized(), !given);
    }

    void recentBooks()
    {
        // One book more than the list holds, so that the last opening has to push an entry out.
        QStringList books;
        for (int i = 1; i <= 6; ++i)
            books << MakeBook(QStringLiteral("账本%1.vtb").arg(i));
        VtSetSettingValue(QStringLiteral("LastedFile"), books.at(0));
        TRecordingMessages messages;
        auto window = Window();
        for (int i = 1; i < 6; ++i)
            QVERIFY(window->OpenBook(books.at(i)));
        // Books are opened in the order 0 to 5 and the newest stands first. The list holds five,
        // so the start-up book 0 has dropped off the end.
        const QStringList newest{books.at(5), books.at(4), books.at(3), books.at(2), books.at(1)};
        QCOMPARE(window->MruList().Items(), newest);
        QCOMPARE(window->MRUList.size(), 5);
        for (int i = 0; i < 5; ++i)
        {
            QCOMPARE(window->MRUList.at(i)->text(), QStringLiteral("&%1 ").arg(i + 1) + QFileInfo(newest.at(i)).completeBaseName());
            QCOMPARE(window->MRUList.at(i)->toolTip(), newest.at(i));
        }
        // Written by opening.
        TVtMruList saved;
        saved.LoadFromFile(MruFile(m_home));
        QCOMPARE(saved.Items(), newest);

        // Choosing an entry moves it to the top and opens it.
        window->MRUList.at(2)->trigger();
        QCOMPARE(window->Book()->ActiveBookFile(), books.at(3));
        QCOMPARE(window->MruList().Items().first(), books.at(3));
        QCOMPARE(window->MruList().Count(), 5);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-账本4"));

        // A path that differs only in case is the same entry.
        const QString upper = MakeBook(QStringLiteral("账本4.VTB"));
        QVERIFY(upper.compare(books.at(3), Qt::CaseInsensitive) == 0);
        // The new spelling replaces the old entry, so the list shows the path opened last and does
        // not grow. Looking up the old spelling afterwards still finds place 0, as the search
        // ignores case too.
        QVERIFY(window->OpenBook(upper));
        QCOMPARE(window->MruList().Count(), 5);
        QCOMPARE(window->MruList().Items().first(), upper);
        QCOMPARE(window->MruList().IndexOf(books.at(3)), 0);
        QCOMPARE(messages.messages, QStringList{});
    }

    // The window keeps the open book in the calendar's day: a tick after
    // midnight does the new day's work once and reloads the page on show;
    // not under an open dialog or a database transaction (a later tick
    // does it). A locked book does the work too, as a tray start does, and
    // shows no page.
    void theOpenBookFollowsTheDay_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("open book") << false;
        QTest::newRow("locked book in the tray") << true;
    }
    void theOpenBookFollowsTheDay()
    {
        QFETCH(bool, locked);
        // Ten minutes before midnight. The later pin is ten minutes after it, so only twenty
        // minutes pass but the calendar day changes, and in this case the month as well.
        TDateTime::PinNow(TDateTime::Encode(2015, 1, 31, 23, 50));
        VtSetSettingValue(QStringLiteral("LastedFile"),
                          MakeBook(QStringLiteral("账本.vtb"), locked ? QStringLiteral("secret") : QString()));
        TClassScope probe(QStringLiteral("TFuncMapPage"), ClassOf<TShellProbePage>());
        TRecordingMessages messages;
        auto window = Window(locked ? QStringList{QStringLiteral("/T")} : QStringList{});
        QVERIFY(window->Book()->Opened());
        QCOMPARE(window->BookLocked(), locked);
        QVERIFY(window->DayTimer->isActive());
        window->ShowPage(ptFuncMapPage);
        // There is no current page when the book is locked. The cast of a null pointer gives null,
        // which the next line expects for exactly that row.
        auto *page = dynamic_cast<TShellProbePage *>(CurrentPageForm());
        QCOMPARE(page != nullptr, !locked);
        const int shown = page ? page->Activations : 0;
        // Still the day the book was opened on, so there is nothing to do. A true result means
        // that the new day's work was done by this very call.
        QVERIFY(!window->FollowToday());

        TDateTime::PinNow(TDateTime::Encode(2015, 2, 1, 0, 10));
        {
            // The dialog has no parent; being modal is what holds the work back. It goes at the
            // end of the block, so the next obstacle is tested by itself.
            QDialog dialog;
            dialog.setModal(true);
            dialog.show();
            QVERIFY(!window->FollowToday());
        }
        // The number identifies the transaction: what is handed to BeginTrans() has to go back to
        // CommitTrans().
        int ticket = 0;
        VtGlobalObject()->BeginTrans(ticket);
        QVERIFY(!window->FollowToday());
        VtGlobalObject()->CommitTrans(ticket);
        // Two ticks fell into the new day and were refused. The book's day has not moved, so the
        // work is still due and not skipped.
        QCOMPARE(window->Book()->BookDay(), TDateTime::Encode(2015, 1, 31));

        // The first call without an obstacle does the work and moves the book's day to 1 February.
        // The second one, a few lines on, finds the day up to date and returns false.
        QVERIFY(window->FollowToday());
        QCOMPARE(window->Book()->BookDay(), TDateTime::Encode(2015, 2, 1));
        if (page)
            QCOMPARE(page->Activations, shown + 1);
        QVERIFY(!window->FollowToday());
        window->CloseBookAndSaveMru();
        // Another day begins after the book was closed. Without an open book the tick has nothing
        // to follow and must not reach for one.
        TDateTime::PinNow(TDateTime::Encode(2015, 2, 2, 0, 10));
        QVERIFY(!window->FollowToday());
        QCOMPARE(messages.messages, QStringList{});
    }

    // The start-up book is listed in memory; closing writes the list.
    void closingWritesTheRecentBooks()
    {
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        auto window = Window();
        QVERIFY(!QFile::exists(MruFile(m_home)));
        // Closes the book and writes the list in one step. The file did not exist before this
        // call, so its contents below can only come from here.
        window->CloseBookAndSaveMru();
        QVERIFY(!window->Book()->Opened());
        QCOMPARE(VtGlobalObject(), nullptr);
        TVtMruList saved;
        saved.LoadFromFile(MruFile(m_home));
        QCOMPARE(saved.Items(), QStringList{book});
    }

    void openingAMissingBookChangesNothing()
    {
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        TRecordingMessages messages;
        auto window = Window();
        // The file is checked before the present book is given up, so the refusal leaves the book,
        // the setting, the menus and the list as they were.
        QVERIFY(!window->OpenBook(Work() + QStringLiteral("没有这个账本.vtb")));
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("账簿文件“") + Work() + QStringLiteral("没有这个账本.vtb”不存在。")});
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), book);
        QVERIFY(window->Book()->Opened());
        QCOMPARE(window->Book()->ActiveBookFile(), book);
        QVERIFY(BookMenusVisible(*window));
        QCOMPARE(window->MruList().Items(), QStringList{book});
    }

    // A book another copy of the program holds, or one that cannot be
    // written, is refused with its reason, and the book on show stays open.
    void openingABookThatCannotBeKeptChangesNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("held by another copy") << "held";
        QTest::newRow("read-only file") << "readonly";
    }
    void openingABookThatCannotBeKeptChangesNothing()
    {
        QFETCH(QString, cause);
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        const QString other = MakeBook(QStringLiteral("另一本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        TRecordingMessages messages;
        auto window = Window();
        // The other copy's lock, as its book object holds it.
        QLockFile held(TVtBook::BookLockFile(other));
        // Zero switches off the rule by which QLockFile treats a lock as abandoned after a certain
        // age, so the lock cannot be taken over because of its time stamp.
        held.setStaleLockTime(0);
        QString expected;
        if (cause == QLatin1String("held")) {
            // Zero also means no waiting here: the lock has to be free at this moment or the test
            // stops.
            QVERIFY(held.tryLock(0));
            // Named with the computer and the time the lock was taken.
            expected = QStringLiteral("账簿“%1”已在电脑“%2”上另一个正在运行的程序中打开（%3起）。同一账簿不能同时在两处打开，"
                                      "请先在那里关闭它。")
                           .arg(other, QSysInfo::machineHostName(),
                                QFileInfo(TVtBook::BookLockFile(other)).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        } else {
            QVERIFY(QFile::setPermissions(other, QFile::ReadOwner));
            expected = TVtBook::ReadOnlyBookText(other);
            QVERIFY(expected.contains(QStringLiteral("是只读的")));
        }
        QVERIFY(!window->OpenBook(other));
        QCOMPARE(messages.messages, QStringList{expected});
        QVERIFY(window->Book()->Opened());
        QCOMPARE(window->Book()->ActiveBookFile(), book);
        QCOMPARE(window->MruList().Items(), QStringList{book});
        // A book that could not be opened must not become the last book, or the next start would
        // run into the same refusal.
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), book);
        // The window's own book is no other copy's.
        QCOMPARE(window->Book()->BookInUseText(book), QString());
    }

    // A lock left by a copy on another computer: the window names that
    // computer and the time, warns, and takes the lock over only on 是 (否
    // is the default); on 否 the lock and the book on show stay as they
    // were. The same on every way a book is opened.
    void aLockOfAnotherComputerIsTakenOverOnlyOnYes_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("yes");
        for (const char *way : {"last book at start", "named at start", "from the menus", "second start"}) {
            QTest::addRow("%s, 是", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, 否", way) << QString::fromLatin1(way) << false;
        }
    }
    void aLockOfAnotherComputerIsTakenOverOnlyOnYes()
    {
        QFETCH(QString, way);
        QFETCH(bool, yes);
        const QString shown = MakeBook(QStringLiteral("本机账本.vtb"));
        const QString shared = MakeBook(QStringLiteral("共享账本.vtb"));
        const QString lockFile = TVtBook::BookLockFile(shared);
        // The lock file as the other computer's copy left it.
        const QByteArray foreign = QByteArrayLiteral("4242\nvantrel\n") + QStringLiteral("财务室的电脑").toUtf8() + "\n";
        {
            QFile file(lockFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(foreign), foreign.size());
            // The contents are closed first and the file is opened again to set its time. Writing
            // afterwards would move the time to the present, and the question is expected to show
            // 2024-05-18 09:30.
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime(QDate(2024, 5, 18), QTime(9, 30)), QFileDevice::FileModificationTime));
        }
        const auto lockText = [&] {
            QFile file(lockFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const bool atStart = way.endsWith(QLatin1String("at start"));
        VtSetSettingValue(QStringLiteral("LastedFile"), way == QLatin1String("last book at start") ? shared : shown);
        // The second start asks first whether the book on show may close.
        const int takeOver = way == QLatin1String("second start") ? 1 : 0;
        // The answers must be in the order of the questions. For a second start a Yes to closing
        // the present book is put in front, so the row's own answer always falls to the take-over
        // question.
        QList<int> answers{int(yes ? mrYes : mrNo)};
        if (takeOver)
            answers.prepend(int(mrYes));
        TAnsweringMessages messages(answers);
        TDialogAnswers dialogs;
        // Built later in one of three ways, but only after the message and dialog scopes exist,
        // because two of the ways raise the question during construction.
        std::unique_ptr<TVtMainForm> window;
        if (way == QLatin1String("last book at start")) {
            window = Window();
        } else if (way == QLatin1String("named at start")) {
            window = Window({shared});
        } else {
            window = Window();
            QCOMPARE(window->Book()->ActiveBookFile(), shown);
            QCOMPARE(messages.messages, QStringList{});
            if (way == QLatin1String("from the menus"))
                QCOMPARE(window->OpenBook(shared), yes);
            else
                window->OpenRequest(shared);
        }
        if (takeOver)
            QVERIFY2(messages.messages.first().startsWith(QStringLiteral("要关闭当前账簿")), qPrintable(messages.messages.first()));
        QCOMPARE(messages.messages.size(), takeOver + 1);
        const QString question = messages.messages.at(takeOver);
        QVERIFY2(question.startsWith(QStringLiteral("账簿“%1”已在另一台电脑“财务室的电脑”上打开（2024-05-18 09:30起）。").arg(shared)),
                 qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("两处的修改会互相覆盖")), qPrintable(question));
        QVERIFY2(question.endsWith(QStringLiteral("要在这里打开吗？")), qPrintable(question));
        // No is the default button, so a careless Enter leaves the other computer's lock in place.
        QCOMPARE(messages.buttonSets.at(takeOver), TMsgDlgButtons(mbYes | mbNo | mbDefaultNo));
        QCOMPARE(dialogs.shown, QStringList{});
        if (yes) {
            QVERIFY(window->Book()->Opened());
            QCOMPARE(window->Book()->ActiveBookFile(), shared);
            QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-共享账本"));
            QVERIFY(BookMenusVisible(*window));
            // The lock is this computer's now.
            QVERIFY(lockText().contains(QSysInfo::machineHostName().toUtf8()));
            QCOMPARE(window->Book()->BookInUseText(shared), QString());
            QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), shared);
        } else {
            // The other computer's lock is left as it was.
            QCOMPARE(lockText(), foreign);
            // Refusing at the start leaves no book open, while refusing from a running window
            // keeps the book that was on show.
            QCOMPARE(window->Book()->Opened(), !atStart);
            if (!atStart) {
                QCOMPARE(window->Book()->ActiveBookFile(), shown);
                QVERIFY(BookMenusVisible(*window));
                QCOMPARE(window->MruList().Items(), QStringList{shown});
            } else {
                QVERIFY(!BookMenusVisible(*window));
                QCOMPARE(window->MruList().Count(), 0);
            }
            // A refusal does not write the setting. For the last book at start it therefore goes
            // on naming the shared book, and the next start will ask again.
            QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(),
                     way == QLatin1String("last book at start") ? shared : shown);
        }
    }

    // A refused password from the menus closes the book as at start-up;
    // opening another book shows the menus again.
    void openingAProtectedBookFromTheMenus_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("password given") << QStringLiteral("ok");
        QTest::newRow("prompt cancelled") << QStringLiteral("cancel");
    }
    void openingAProtectedBookFromTheMenus()
    {
        QFETCH(QString, answer);
        const QString plain = MakeBook(QStringLiteral("普通.vtb"));
        const QString locked = MakeBook(QStringLiteral("加密.vtb"), QStringLiteral("secret"));
        VtSetSettingValue(QStringLiteral("LastedFile"), plain);
        auto window = Window();
        TDialogAnswers dialogs({answer});
        const bool given = answer == QLatin1String("ok");
        // The present book is given up before the password is asked, unlike a file that fails to
        // open. After a cancelled prompt no book is open at all.
        QCOMPARE(window->OpenBook(locked), given);
        QCOMPARE(dialogs.Prompts(), 1);
        QCOMPARE(window->Book()->Opened(), given);
        QCOMPARE(BookMenusVisible(*window), given);
        QCOMPARE(window->windowTitle(), given ? QStringLiteral("Vantrel-加密") : QStringLiteral("Vantrel理财"));
        // A refused book does not enter the recent list, so the plain one is still at the top.
        QCOMPARE(window->MruList().Items().first(), given ? locked : plain);
        QVERIFY(window->OpenBook(plain));
        QVERIFY(BookMenusVisible(*window));
    }

    // A verified book does not make the next book verified.
    void theNextBookAsksAgain()
    {
        const QString first = MakeBook(QStringLiteral("一.vtb"), QStringLiteral("secret"));
        const QString second = MakeBook(QStringLiteral("二.vtb"), QStringLiteral("secret"));
        VtSetSettingValue(QStringLiteral("LastedFile"), first);
        // Both books have the same password on purpose. The second prompt shows that having
        // unlocked one book is not carried over to the next.
        TDialogAnswers dialogs({QStringLiteral("ok"), QStringLiteral("cancel")});
        auto window = Window();
        QVERIFY(window->Book()->PassVerified());
        QVERIFY(!window->OpenBook(second));
        QCOMPARE(dialogs.Prompts(), 2);
        QVERIFY(!window->Book()->Opened());
    }

    // A file that is no book, at start: menus hidden and the notice saying
    // so plainly, with the technical reason on its second line, and the
    // restore button; the next start does not take it for the last book.
    void notABookAtStart()
    {
        const QString good = MakeBook(QStringLiteral("好账本.vtb"));
        const QString corrupt = MakeCorruptBook(QStringLiteral("坏账本.vtb"));
        // A good last book is set so that the test can see two things: the bad argument is not
        // replaced by it, and the setting survives for the next start.
        VtSetSettingValue(QStringLiteral("LastedFile"), good);
        TRecordingMessages messages;
        auto window = Window({corrupt});
        QVERIFY(!window->Book()->Opened());
        QVERIFY(!BookMenusVisible(*window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel理财"));
        // The notice is a window of its own reached through a global pointer, not a modal dialog.
        // No runner answers it, and cleanup() deletes it if a failed check leaves it behind.
        TDBdamageForm *notice = DBdamageForm();
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->windowTitle(), QStringLiteral("提示"));
        QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
        // The split must give exactly two parts: the sentence for the user, naming the file, and
        // the technical reason under it.
        const QStringList lines = notice->lblError->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("“") + corrupt + QStringLiteral("”不是账簿文件，或者不能用本软件的密钥打开。"));
        // The technical reason, in Chinese too.
        QCOMPARE(lines.at(1), VtNotADatabaseText());
        QCOMPARE(notice->btnRestore->text(), QStringLiteral("恢复"));
        QCOMPARE(messages.messages, QStringList{});
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), good);
        QCOMPARE(window->MruList().Count(), 0);

        // "恢复" closes the notice and opens the restore dialog for that file.
        QStringList shown;
        // Installed only after the start, so its list begins with the dialog that the restore
        // button opens.
        TRunnerScope scope([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            return int(mrCancel);
        });
        QTest::mouseClick(notice->btnRestore, Qt::LeftButton);
        QCOMPARE(shown, QStringList{"TRestoreSelectForm"});
        // The notice is deleted through the event loop after the click, so the test waits for the
        // global pointer to become null.
        QTRY_COMPARE(DBdamageForm(), nullptr);
        QCOMPARE(window->Book()->ActiveBookFile(), corrupt);
    }

    // The damage text stays for a book whose reason is not "no book".
    void damageTexts_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged pages") << QStringLiteral("账簿文件已损坏：数据库完整性检查发现2处错误（涉及第4页）") << true;
        QTest::newRow("unreadable page") << QStringLiteral("数据库文件的内容已损坏") << true;
        QTest::newRow("not a database") << VtNotADatabaseText() << false;
    }
    void damageTexts()
    {
        QFETCH(QString, reason);
        QFETCH(bool, damaged);
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        // The reason decides, not the file: the book made here is intact in all three rows. The
        // text for a file that is not a database is the one that does not count as damage.
        QCOMPARE(VtBookDamaged(book, reason), damaged);
        // A damaged book keeps the message that was passed in. For the other case the message is
        // replaced by the plain sentence, with the bare reason on a second line.
        const QString text = VtBookFailureText(book, book + QStringLiteral("打开失败。错误原因：") + reason);
        if (damaged)
            QCOMPARE(text, book + QStringLiteral("打开失败。错误原因：") + reason);
        else
            QCOMPARE(text, QStringLiteral("“") + book + QStringLiteral("”不是账簿文件，或者不能用本软件的密钥打开。\n")
                               + reason);
    }

    // Opening a file that does not open as a book, from the menus: the book on
    // show stays open, the last book and the recent list stay, and the
    // message names the case.
    void failedOpenKeepsTheCurrentBook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("headline");
        QTest::newRow("not a book") << "garbage" << QStringLiteral("”不是账簿文件，或者不能用本软件的密钥打开。");
        QTest::newRow("truncated") << "truncated" << QStringLiteral("”不是账簿文件，或者不能用本软件的密钥打开。");
        QTest::newRow("empty") << "empty" << QStringLiteral("”不是账簿文件，或者不能用本软件的密钥打开。");
        QTest::newRow("missing") << "missing" << QStringLiteral("”不存在。");
    }
    void failedOpenKeepsTheCurrentBook()
    {
        QFETCH(QString, kind);
        QFETCH(QString, headline);
        const QString good = MakeBook(QStringLiteral("好账本.vtb"));
        const QString other = MakeBook(QStringLiteral("另一本.vtb"));
        QString bad = Work() + QStringLiteral("坏.vtb");
        if (kind == QLatin1String("garbage")) {
            bad = MakeCorruptBook(QStringLiteral("坏.vtb"));
        } else if (kind == QLatin1String("truncated")) {
            bad = MakeBook(QStringLiteral("坏.vtb"));
            QFile file(bad);
            // Cut to 1000 bytes, the file starts like a real book but lacks most of its content, a
            // different failure from one that never was a book. The headline is the same for both.
            QVERIFY(file.resize(1000));
        } else if (kind == QLatin1String("empty")) {
            // Opening for writing creates the file, and closing it at the end of the branch leaves
            // it with zero bytes.
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        VtSetSettingValue(QStringLiteral("LastedFile"), other);
        auto window = Window();
        // The good book is opened from the menus and not at the start, so that the list is written
        // to disk and the setting names it. The test then has something to compare both with.
        QVERIFY(window->OpenBook(good));
        const QStringList recent = window->MruList().Items();
        const QByteArray savedList = [this] {
            QFile f(MruFile(m_home));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        TRecordingMessages messages;
        // The failure must leave seven things untouched: the open book, the global object, the
        // menus, the title, the setting, the list in memory and the list on disk. No damage notice
        // may appear either, as a message has already told the user.
        QVERIFY(!window->OpenBook(bad));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.at(0).contains(bad + headline), qPrintable(messages.messages.at(0)));
        QVERIFY(window->Book()->Opened());
        QCOMPARE(window->Book()->ActiveBookFile(), good);
        QVERIFY(VtGlobalObject());
        QVERIFY(BookMenusVisible(*window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Vantrel-好账本"));
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), good);
        QCOMPARE(window->MruList().Items(), recent);
        QFile f(MruFile(m_home));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), savedList);
        QCOMPARE(DBdamageForm(), nullptr);
    }

    // From the command line: a backup that is no archive, a missing book.
    void failedStartArguments_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an archive") << "fake.vtz" << QStringLiteral("”不是账簿备份文件，或者已经损坏，无法恢复。");
        QTest::newRow("missing book") << "none.vtb" << QStringLiteral("”不存在。");
    }
    void failedStartArguments()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        const QString good = MakeBook(QStringLiteral("好账本.vtb"));
        VtSetSettingValue(QStringLiteral("LastedFile"), good);
        const QString path = Work() + file;
        // Only the archive is written, with a few words of plain text in it. The other row names a
        // file that is never created.
        if (file.endsWith(QLatin1String(".vtz"))) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a zip archive");
        }
        TRecordingMessages messages;
        TDialogAnswers answers;
        auto window = Window({path});
        QCOMPARE(answers.shown, QStringList{});
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.at(0).contains(path + message), qPrintable(messages.messages.at(0)));
        // A start with an argument that fails does not fall back on the last book, although a good
        // one is set; the setting itself is kept.
        QVERIFY(!window->Book()->Opened());
        QCOMPARE(VtSettingValue(QStringLiteral("LastedFile"), QString()).toString(), good);
    }

    // A failure of another kind is not a damaged book: no notice.
    void otherFailuresShowNoNotice()
    {
        // Refused because of its kind, before its contents could matter. The window must not take
        // that for a damaged book.
        auto window = Window({QStringLiteral("notes.txt")});
        QVERIFY(!window->Book()->Opened());
        QCOMPARE(DBdamageForm(), nullptr);
    }

    // Pages: the four values reach the page, the page on show is the current
    // page, and the history keeps six.
    void pageHistoryOfSix()
    {
        // Two page classes are registered so that neighbouring entries in the history differ in
        // kind, and a step back can be told from a page that merely reloaded.
        TClassScope one(QStringLiteral("TFuncMapPage"), ClassOf<TShellProbePage>());
        TClassScope two(QStringLiteral("TIntrustObjectPage"), ClassOf<TShellProbePage>());
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        TRecordingMessages messages;
        auto window = Window();
        // Even numbers show one page and odd numbers the other. Eight pages against a history of
        // six leave numbers 2 to 7, and the last, number 7, carries 107, "P7" and "L7".
        for (int i = 0; i < 8; ++i)
            window->ShowPage(i % 2 ? ptIntrustObjectPage : ptFuncMapPage, 100 + i, QStringLiteral("P%1").arg(i),
                             QStringLiteral("L%1").arg(i));
        QCOMPARE(window->frmdsp->FormCount(), 6);
        QCOMPARE(window->frmdsp->UseFormList().Count(), 6);
        auto *page = qobject_cast<TCommPage *>(window->frmdsp->ActiveForm());
        QVERIFY(page);
        QCOMPARE(CurrentPageForm(), page);
        QCOMPARE(page->PageTag(), ptIntrustObjectPage);
        QCOMPARE(page->BusinessTag(), 107);
        QCOMPARE(page->ParamTag(), QStringLiteral("P7"));
        QCOMPARE(page->LongParam(), QStringLiteral("L7"));
        QCOMPARE(page->PageAdmin(), window->frmdsp);
        QCOMPARE(window->CurrentTopicID(), QStringLiteral("PROBETOPIC"));
        QCOMPARE(static_cast<TShellProbePage *>(page)->Activations, 1);

        // Back: the page before becomes current again and reloads.
        window->findChild<QAction *>(QStringLiteral("timback"))->trigger();
        auto *previous = dynamic_cast<TShellProbePage *>(window->frmdsp->ActiveForm());
        QCOMPARE(CurrentPageForm(), previous);
        QCOMPARE(previous->BusinessTag(), 106);
        QCOMPARE(previous->Activations, 2);
        // Forward returns to the very page object compared here, so stepping back had not thrown
        // it away.
        window->findChild<QAction *>(QStringLiteral("timforward"))->trigger();
        QCOMPARE(CurrentPageForm(), page);

        // A page this program does not provide yet: its command is disabled
        // and, triggered anyway, shows nothing and keeps what there is.
        QCOMPARE(messages.messages, QStringList{});
        // No class is registered for the page of this command. Triggering a disabled action does
        // nothing in Qt, so the host keeps its six pages.
        QVERIFY(!window->Action(QStringLiteral("actwastebook"))->isEnabled());
        window->Action(QStringLiteral("actwastebook"))->trigger();
        QCOMPARE(messages.messages, QStringList{});
        QCOMPARE(window->frmdsp->FormCount(), 6);
        QCOMPARE(CurrentPageForm(), page);
    }

    // The pages of a book go when the book is closed.
    void anotherBookClearsThePages()
    {
        TClassScope one(QStringLiteral("TFuncMapPage"), ClassOf<TShellProbePage>());
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("甲.vtb")));
        const QString other = MakeBook(QStringLiteral("乙.vtb"));
        auto window = Window();
        window->ShowPage(ptFuncMapPage);
        // Showing the same page twice gives two entries, since each call adds to the history. Both
        // have to go with the book.
        window->ShowPage(ptFuncMapPage);
        QCOMPARE(window->frmdsp->FormCount(), 2);
        QVERIFY(window->OpenBook(other));
        QCOMPARE(window->frmdsp->FormCount(), 0);
        QCOMPARE(window->frmdsp->UseFormList().Count(), 0);
    }

    // The report items open their pages by their names.
    void reportItems()
    {
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        TClassScope balance(QStringLiteral("TReportBalancePage"), ClassOf<TShellProbePage>());
        auto window = Window();
        // Found by its object name, which is independent of the caption checked next. The page tag
        // at the end ties the name to the page it opens.
        auto *item = window->findChild<QAction *>(QStringLiteral("RPBALANCE"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("资产负债表"));
        item->trigger();
        auto *page = qobject_cast<TCommPage *>(window->frmdsp->ActiveForm());
        QVERIFY(page);
        QCOMPARE(page->PageTag(), ptReportBalancePage);
    }

    // First activation: the home page once (when the program has one) and
    // maximised once.
    void firstActivation_data()
    {
        QTest::addColumn<bool>("homePage");
        QTest::newRow("with a home page") << true;
        QTest::newRow("without a home page") << false;
    }
    void firstActivation()
    {
        QFETCH(bool, homePage);
        // Held by a pointer because the class is registered for one row only. It is declared
        // before the window and so outlives it.
        std::unique_ptr<TClassScope> home;
        if (homePage)
            home = std::make_unique<TClassScope>(QStringLiteral("THomePage"), ClassOf<TShellProbeHome>());
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        TRecordingMessages messages;
        auto window = Window();
        QCOMPARE(window->frmdsp->FormCount(), 0);
        window->show();
        // Called directly, so the test does not depend on when the platform reports the window as
        // active.
        window->FormActivate();
        QVERIFY(window->MaxForm());
        QVERIFY(window->isMaximized());
        QCOMPARE(window->frmdsp->FormCount(), homePage ? 1 : 0);
        QCOMPARE(window->HasShowHome(), homePage);
        if (homePage)
            QCOMPARE(CurrentPageForm()->PageTag(), ptHomePage);
        // Once only.
        window->showNormal();
        window->FormActivate();
        QVERIFY(!window->isMaximized());
        QCOMPARE(window->frmdsp->FormCount(), homePage ? 1 : 0);
        QCOMPARE(messages.messages, QStringList{});
    }

    // Online with the price update on: the price-update page comes first,
    // the home page at the next activation.
    void priceUpdatePageFirst_data()
    {
        QTest::addColumn<bool>("shellPage");
        QTest::newRow("stand-in page") << false;
        QTest::newRow("the shell's page") << true;
    }
    void priceUpdatePageFirst()
    {
        QFETCH(bool, shellPage);
        TClassScope home(QStringLiteral("THomePage"), ClassOf<TShellProbeHome>());
        TClassScope price(QStringLiteral("TUpdatePricePage"),
                          shellPage ? ClassOf<TUpdatePricePage>() : ClassOf<TShellProbePrice>());
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"),
                        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200"
                                          "</CodeInfo></ServerInfo><PCSoft Version=\"0.0\" Date=\"2024-03-01\"/>"
                                          "</Root>"));
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        Program()->SetCheckNewPrice(true);
        auto window = Window();
        // The real check would ask the computer for its connection. The probe makes the window
        // count as online wherever the test runs, and the feed then comes from the local server.
        window->NetAdmin()->SetNetAliveProbe([] { return true; });
        window->NetAdmin()->SetFeedServer(server.BaseAddress());
        // The feed is fetched before the window is activated, as the choice of the first page
        // depends on what is known by then.
        QVERIFY(window->NetAdmin()->GetBaseInfo());
        window->show();
        // Three activations give price page, home page and then nothing new, so two pages remain
        // in the host.
        window->FormActivate();
        QCOMPARE(CurrentPageForm()->PageTag(), ptUpdatePricePage);
        QVERIFY(window->HasShowUpdatePrice());
        QVERIFY(!window->HasShowHome());
        window->FormActivate();
        QCOMPARE(CurrentPageForm()->PageTag(), ptHomePage);
        window->FormActivate();
        QCOMPARE(window->frmdsp->FormCount(), 2);
    }

    // Nothing entered for more than three days: the reminder with the motto;
    // then, balloon or not, the alert list when alerts are unseen.
    void idleReminder_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("balloon");
        QTest::addColumn<int>("unseen");
        QTest::newRow("three days") << 3 << false << 0;
        QTest::newRow("four days") << 4 << true << 0;
        QTest::newRow("forty days") << 40 << true << 0;
        QTest::newRow("today") << 0 << false << 0;
        QTest::newRow("nothing entered") << -1 << false << 0;
        QTest::newRow("four days, an unseen alert") << 4 << true << 1;
        QTest::newRow("today, an unseen alert") << 0 << false << 1;
    }
    void idleReminder()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, balloon);
        QFETCH(int, unseen);
        int alertLists = 0;
        // The handler in force is remembered and put back by the guard below, since the command
        // table belongs to the whole process and not to this window.
        const TVtCommandHandler previousList = VtCommand(QStringLiteral("actalert"));
        VtRegisterCommand(QStringLiteral("actalert"), [&alertLists] {
            ++alertLists;
            return false;
        });
        const TVtUnseenAlertCount previousCount = SetVtUnseenAlertCount([unseen] { return unseen; });
        const auto restore = qScopeGuard([&] {
            VtRegisterCommand(QStringLiteral("actalert"), previousList);
            SetVtUnseenAlertCount(previousCount);
        });
        // Half past nine in the morning, while the records are dated 18:00. Four days back means 1
        // May 18:00, which is less than four times 24 hours ago and is still expected to count as
        // four days.
        const TDateTime now = TDateTime::Encode(2024, 5, 5, 9, 30);
        TDateTime::PinNow(now);
        const QString book = MakeBook(QStringLiteral("账本.vtb"));
        if (daysAgo >= 0) {
            // A negative number stands for a book without records, where no row is written and no
            // reminder is due.
            VtTestBookRow(book, TDateTime::Encode(2024, 5, 5, 18, 0).AddDays(-daysAgo));
        }
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        auto window = Window({QStringLiteral("/T")});
        QSignalSpy shown(window.get(), &TVtMainForm::BalloonShown);
        // The start may already have opened the list once. Without the reset that call would be
        // counted as one made by the reminder.
        alertLists = 0; // the list the start-up opened
        window->ShowIdleReminder();
        QCOMPARE(shown.count(), balloon ? 1 : 0);
        QCOMPARE(alertLists, unseen > 0 ? 1 : 0);
        if (balloon) {
            QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Vantrel理财"));
            QCOMPARE(shown.at(0).at(1).toString(), QString::number(daysAgo) + QStringLiteral("天没有记账了！")
                                                        + VtMottoText(MottoFile(), now));
            QVERIFY(shown.at(0).at(1).toString().contains(QStringLiteral("--理财格言--")));
        }
    }

    // The status-bar news of the feed, shown in turn.
    void statusNews()
    {
        VtFakeHttpServer server;
        // Ten characters four times over give 40. The feed appends four more, and the status bar
        // is expected to show just the 40.
        const QString title40 = QStringLiteral("一二三四五六七八九十").repeated(4);
        server.SetReply(
            QStringLiteral("/infodown/"),
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200</CodeInfo></ServerInfo>"
                "<PCSoft Version=\"99.0\" Date=\"2024-03-01\"/>"
                "<AdvertList>"
                "<Advert><ID>7</ID><Title>理财讲座</Title><Content>本周六开讲</Content>"
                "<Url>https://www.vantrel.example/a</Url><ShowWay>0</ShowWay></Advert>"
                "<Advert><ID>8</ID><Title>不显示</Title><ShowWay>1</ShowWay></Advert>"
                "<Advert><ID>123456</ID><Title>编号太长</Title><ShowWay>0</ShowWay></Advert>"
                "</AdvertList><AnnounceList>"
                "<Announce><ID>3</ID><Title>%1超出部分</Title><Content>新版本发布</Content>"
                "<Url>https://www.vantrel.example/n</Url><ShowWay>0</ShowWay></Announce>"
                "</AnnounceList></Root>")
                .arg(title40)
                .toUtf8());
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = Window();
        TNetAdmin *net = window->NetAdmin();
        net->SetNetAliveProbe([] { return true; });
        net->SetFeedServer(server.BaseAddress());
        QVERIFY(net->GetBaseInfo());
        QVERIFY(window->stiNews->isHidden());
        window->show();
        window->FormActivate();
        QVERIFY(window->HasUpdateStatusBar());
        // The new version comes first, then the announcement, then the adverts, although the feed
        // lists the adverts before the announcement. The advert with ShowWay 1 is left out, which
        // makes four lines.
        const QList<TVtNewsLine> lines = window->AdvertStrList();
        // A long ID fits the 64-bit code: shown, and the program goes on.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0).Text, QStringLiteral("Vantrel99.0发布了，请尽快升级！"));
        QCOMPARE(lines.at(0).Code, -1);
        // The code is a prefix followed by the ID: 1111 and 3 for the announcement, 2222 and 7 for
        // the advert.
        QCOMPARE(lines.at(1).Code, 11113);
        QCOMPARE(lines.at(2).Text, QStringLiteral("理财讲座"));
        QCOMPARE(lines.at(2).Code, 22227);
        QCOMPARE(lines.at(3).Text, QStringLiteral("编号太长"));
        // 2222 followed by 123456 is 2222123456, which is above 2147483647, the largest value of a
        // signed 32-bit number.
        QCOMPARE(lines.at(3).Code, Q_INT64_C(2222123456));
        // Nothing shows before the first tick.
        QVERIFY(window->AdvertTimer->isActive());
        QCOMPARE(window->AdvertTimer->interval(), 20000);
        QVERIFY(window->stiNews->isHidden());

        QList<QUrl> opened;
        // Replaced so that a click records the address and starts no browser. The former opener is
        // put back at the end.
        const TVtUrlOpener previous = SetVtUrlOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        // The timer's handler is called by hand in place of waiting 20 seconds for each line.
        window->AdvertTimerTimer();
        QVERIFY(!window->stiNews->isHidden());
        QCOMPARE(window->stiNews->text(), lines.at(0).Text);
        window->AdvertTimerTimer();
        QCOMPARE(window->stiNews->text(), title40);
        QCOMPARE(window->stiNews->toolTip(), QStringLiteral("新版本发布......点击查看详细内容"));
        QTest::mouseClick(window->stiNews, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.vantrel.example/n"))});
        window->AdvertTimerTimer();
        QCOMPARE(window->stiNews->text(), QStringLiteral("理财讲座"));
        QCOMPARE(window->stiNews->toolTip(), QStringLiteral("本周六开讲......点击查看详细内容"));
        window->AdvertTimerTimer();
        QCOMPARE(window->stiNews->text(), QStringLiteral("编号太长"));
        window->AdvertTimerTimer(); // round again
        QCOMPARE(window->stiNews->text(), lines.at(0).Text);
        QCOMPARE(window->CurrentAdvert(), 1);
        SetVtUrlOpener(previous);
    }

    // The feed announces a new version while the window is created.
    // A version no number can hold (or no number at all) is never noticed
    // and never stops the start; nor is a skipped one urged in the status bar.
    void upgradeNoticeAtStart_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("skipVer");
        QTest::addColumn<bool>("noticed");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("urged"); // the status bar's "…发布了，请尽快升级！"
        // Each row lists the version offered, the button pressed on the notice, the version
        // skipped beforehand, and whether the notice appears, the book opens and the status bar
        // urges. No button is named where no notice is expected.
        QTest::newRow("later") << "99.0" << QStringLiteral("later") << 0 << true << true << true;
        QTest::newRow("upgrade started") << "99.0" << QStringLiteral("upgrade") << 0 << true << false << false;
        QTest::newRow("version skipped") << "99.0" << QString() << 99 << false << true << false;
        QTest::newRow("skipped at the notice") << "99.0" << QStringLiteral("skip") << 0 << true << true << false;
        QTest::newRow("1e308") << "1e308" << QString() << 0 << false << true << false;
        QTest::newRow("1e20") << "1e20" << QString() << 0 << false << true << false;
        QTest::newRow("-1e308") << "-1e308" << QString() << 0 << false << true << false;
        QTest::newRow("not a number") << "abc" << QString() << 0 << false << true << false;
    }
    void upgradeNoticeAtStart()
    {
        QFETCH(QString, version);
        QFETCH(QString, button);
        QFETCH(int, skipVer);
        QFETCH(bool, noticed);
        QFETCH(bool, opened);
        QFETCH(bool, urged);
        if (!TNetAdmin().IsNetAlive())
            QSKIP("this computer reports no network connection; the feed is never asked");
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"),
                        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200"
                                       "</CodeInfo></ServerInfo><PCSoft Version=\"%1\" Date=\"2024-03-01\"/>"
                                       "</Root>")
                            .arg(version)
                            .toUtf8());
        // The question goes out while the window is being constructed, so the server cannot be set
        // through the window's NetAdmin() as in the other feed tests. It is passed by the
        // settings.
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), server.BaseAddress());
        VtSetSettingValue(QStringLiteral("Upgrade/Updater"), QStringLiteral("/bin/true"));
        QStringList launched;
        // Records the program that would be started and reports success, so the window behaves as
        // if the upgrade were under way without running anything.
        const TVtProgramLauncher previous = SetVtProgramLauncher([&](const QString &program, const QStringList &) {
            launched << program;
            return true;
        });
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        // Version 99.0 from the feed and 99 units here are equal, so the skipped version is
        // recognised and neither the notice nor the status bar mentions it.
        Program()->SetSkipVer(Money::FromUnits(skipVer));
        QStringList shown;
        TRunnerScope scope([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            if (auto *notice = qobject_cast<TAlertUpgradeForm *>(&dialog)) {
                if (button == QLatin1String("upgrade"))
                    notice->btnUpgradeClick();
                else if (button == QLatin1String("skip"))
                    notice->btnSkipClick();
                else
                    notice->btnLaterClick();
                return notice->result();
            }
            return int(mrCancel);
        });
        auto window = Window();
        SetVtProgramLauncher(previous);
        QCOMPARE(shown, noticed ? QStringList{"TAlertUpgradeForm"} : QStringList{});
        // Starting the upgrade ends the program before a book is opened; with the other buttons
        // the start goes on.
        QCOMPARE(window->Terminated(), !opened);
        QCOMPARE(window->Book() && window->Book()->Opened(), opened);
        QCOMPARE(launched, opened ? QStringList{} : QStringList{"/bin/true"});
        if (opened) {
            window->show();
            window->FormActivate();
            const QList<TVtNewsLine> lines = window->AdvertStrList();
            // The new version, when it is urged, is the first line and has the code -1. An empty
            // list counts as not urged, and its length is tested before the first element is read.
            QCOMPARE(!lines.isEmpty() && lines.at(0).Code == -1, urged);
        }
        VtSetSettingValue(QStringLiteral("Online/FeedServer"), QString());
        VtSetSettingValue(QStringLiteral("Upgrade/Updater"), QString());
    }

    // F1 in the main window, and on a control of the page on show, opens
    // the help of that page's topic.
    void f1OpensThePagesHelp()
    {
        TClassScope probe(QStringLiteral("TFuncMapPage"), ClassOf<TShellProbePage>());
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = Window();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->ShowPage(ptFuncMapPage);
        QCOMPARE(window->frmdsp->FormCount(), 1);
        const QString topic = QStringLiteral("PROBETOPIC");
        QStringList topics;
        // The handler collects the topics and opens no help. It takes the place of the real one
        // until both keys have been sent, then that is put back.
        const TVtHelpTopicHandler previous = SetVtHelpTopicHandler([&](const QString &t) { topics << t; });
        // The first key goes to the window itself, the second to the page with the focus. Two
        // entries at the end mean that each press was handled exactly once, and not by page and
        // window both.
        QTest::keyClick(window.get(), Qt::Key_F1);
        QWidget *onPage = CurrentPageForm();
        QVERIFY(onPage);
        onPage->setFocusPolicy(Qt::StrongFocus);
        onPage->setFocus();
        QTest::keyClick(onPage, Qt::Key_F1);
        SetVtHelpTopicHandler(previous);
        QCOMPARE(topics, (QStringList{topic, topic}));
    }

    // The menu bar and the toolbar with their captions.
    void menusAndToolBar()
    {
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = Window();
        QStringList titles;
        for (QAction *action : window->menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList{"文件(&F)", "记账(&J)", "计划(&G)", "报表(&R)", "设置(&S)", "工具(&L)", "帮助(&H)"}));
        QCOMPARE(window->tbrMain->windowTitle(), QStringLiteral("工具条"));
        QStringList tools;
        for (QAction *action : window->tbrMain->actions()) {
            // Separators have no caption and are passed over, so the list holds only the buttons.
            if (!action->text().isEmpty())
                tools << action->text();
        }
        QCOMPARE(tools.mid(0, 11), (QStringList{"后退", "前进", "财务概览", "收支记账", "我的账户", "控制消费", "投资一览",
                                                "理财计划", "统计分析", "基础设置", "理财资讯"}));
        // Each page of the toolbar has its key, told in its tooltip; back and
        // forward answer the platform's history keys.
        QStringList keys;
        for (QAction *action : window->tbrMain->actions()) {
            // Back and forward are left out because their keys come from the platform and differ
            // between systems. They are compared with Qt's standard keys a few lines below.
            if (!action->shortcut().isEmpty() && action != window->findChild<QAction *>(QStringLiteral("timback"))
                && action != window->findChild<QAction *>(QStringLiteral("timforward")))
                keys << action->toolTip();
        }
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("timback"))->shortcut(), QKeySequence(QKeySequence::Back));
        QCOMPARE(window->findChild<QAction *>(QStringLiteral("timforward"))->shortcut(), QKeySequence(QKeySequence::Forward));
        QCOMPARE(keys, (QStringList{"财务概览（Ctrl+1）", "收支记账（Ctrl+2）", "我的账户（Ctrl+3）", "控制消费（Ctrl+4）",
                                    "投资一览（Ctrl+5）", "理财计划（Ctrl+6）", "统计分析（Ctrl+7）", "基础设置（Ctrl+8）",
                                    "理财资讯（Ctrl+9）"}));
        QVERIFY(!window->timnewalert->isVisible());
        // Holds on any computer: the item has to agree with what the two functions say about the
        // place the program runs from.
        QCOMPARE(window->timusbdisk->isVisible(), IsPortableMode() && IsRemovableDrive());
        const QList<QPair<QString, QString>> captions{
            {"actnewfile", "新建账簿"},     {"actopenfile", "打开账簿"},  {"actdirectory", "打开账簿所在文件夹"},
            {"actchangepassword", "安全设置"}, {"actoptimize", "账簿优化"}, {"actbackupfile", "备份账簿"},
            {"actrestorefile", "恢复账簿"}, {"actprint", "打印当前页面"}, {"actclose", "退出"},
        };
        for (const auto &[name, caption] : captions)
            QCOMPARE(window->Action(name)->text(), caption);
        QVERIFY(!window->Action(QStringLiteral("atCustomHome"))->isVisible());
        QVERIFY(!window->Action(QStringLiteral("atCustomHome"))->isEnabled());
    }

    void mottoText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("motto");
        const QString fixed = QStringLiteral("理财贵在坚持，点点滴滴之中必有收获。");
        // Six lines numbered from 0, so the character on a line equals the day that selects it.
        // The final break ends the last line and does not begin a seventh.
        const QByteArray six = QStringLiteral("零\n一\n二\n三\n四\n五\n").toUtf8();
        QTest::newRow("line of the day, counted from 0") << six << 5 << QStringLiteral("--理财格言--五");
        QTest::newRow("the first of the month") << six << 1 << QStringLiteral("--理财格言--一");
        // Five lines have the numbers 0 to 4, so day 5 lies one past the end and the fixed motto
        // is used. Treating the final break as the start of an empty line would have found a line
        // here.
        QTest::newRow("exactly as many lines as the day: fixed motto")
            << QStringLiteral("零\n一\n二\n三\n四\n").toUtf8() << 5 << fixed;
        QTest::newRow("short file") << six << 30 << fixed;
        QTest::newRow("CR LF lines") << QStringLiteral("零\r\n一\r\n二\r\n").toUtf8() << 2 << QStringLiteral("--理财格言--二");
        QTest::newRow("last line without break") << QStringLiteral("零\n一\n二").toUtf8() << 2
                                                 << QStringLiteral("--理财格言--二");
        // The three bytes of the mark precede the first line. Day 1 has to give the second line as
        // if they were not there.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + six << 1 << QStringLiteral("--理财格言--一");
        QTest::newRow("empty line of the day") << QStringLiteral("零\n\n二\n").toUtf8() << 1
                                               << QStringLiteral("--理财格言--");
        QTest::newRow("empty file") << QByteArray() << 1 << fixed;
    }
    void mottoText()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, day);
        QFETCH(QString, motto);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("motto.txt"));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // Only the day of the month chooses the line; month and year are the same for all rows.
        QCOMPARE(VtMottoText(fileName, TDateTime::Encode(2024, 3, day)), motto);
    }

    void mottoWithoutFile()
    {
        // The folder does not exist either, so the file cannot be opened at all. The result is the
        // fixed motto without the heading that a line from the file gets.
        QCOMPARE(VtMottoText(Work() + QStringLiteral("nowhere/motto.txt"), TDateTime::Encode(2024, 3, 5)),
                 QStringLiteral("理财贵在坚持，点点滴滴之中必有收获。"));
    }

    void idleReminderText_data()
    {
        QTest::addColumn<TDateTime>("lastEntry");
        QTest::addColumn<QString>("start");
        const TDateTime today = TDateTime::Encode(2024, 5, 5);
        QTest::newRow("three days") << today.AddDays(-3) << QString();
        QTest::newRow("four days") << today.AddDays(-4) << QStringLiteral("4天没有记账了！");
        // This row and the next lie two seconds apart, at 1 May 23:59:59 and 2 May 00:00:01. Seen
        // from 5 May 14:00 both are about 3 days and 14 hours back, but the first counts as four
        // days and the second as three, because calendar dates are compared.
        QTest::newRow("four calendar days, late in the day")
            << TDateTime::Encode(2024, 5, 1, 23, 59, 59) << QStringLiteral("4天没有记账了！");
        QTest::newRow("three calendar days, early in the day")
            << TDateTime::Encode(2024, 5, 2, 0, 0, 1) << QString();
        QTest::newRow("today") << TDateTime::Encode(2024, 5, 5, 8, 0) << QString();
        QTest::newRow("in the future") << today.AddDays(10) << QString();
        // The empty date means that nothing was entered, so it gives no text although it lies far
        // in the past. One day later is taken as a real date and counted: 27244 days.
        QTest::newRow("the empty date") << EmptyDate() << QString();
        QTest::newRow("before the empty date") << EmptyDate().AddDays(-1) << QString();
        QTest::newRow("the day after the empty date") << EmptyDate().AddDays(1) << QStringLiteral("27244天没有记账了！");
    }
    void idleReminderText()
    {
        QFETCH(TDateTime, lastEntry);
        QFETCH(QString, start);
        const TDateTime today = TDateTime::Encode(2024, 5, 5, 14, 0);
        const QString text = VtIdleReminderText(lastEntry, today, MottoFile());
        // An empty start in the row means that the whole text must be empty, motto included, and
        // not just that it begins in some other way.
        if (start.isEmpty()) {
            QCOMPARE(text, QString());
        } else {
            QVERIFY2(text.startsWith(start), qPrintable(text));
            QVERIFY(text.endsWith(VtMottoText(MottoFile(), today)));
        }
    }

    // At the window's first size, in the program's own look, every item of
    // the toolbar has room, the portable-mode item shown too, so none need
    // go behind the "»" overflow. (Last: the look stays applied.)
    void toolBarFitsTheFirstSize()
    {
        // Applied to the whole program, since fonts and margins decide how wide the buttons are.
        // It must come before the window is built and measured.
        VtApplyTheme();
        VtSetSettingValue(QStringLiteral("LastedFile"), MakeBook(QStringLiteral("账本.vtb")));
        auto window = Window();
        // Normally shown only in portable mode. It is forced on here so that the width is taken
        // with the longest set of buttons.
        window->timusbdisk->setVisible(true);
        window->show();
        // The size hint is reliable only after the window has been laid out, so the test waits for
        // it to appear and handles the events still pending.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        QToolBar *bar = window->tbrMain;
        // What the toolbar needs for all its items, side by side, is within
        // the window's width.
        // (The test screen may be narrower than the window and shrink it.)
        QVERIFY2(bar->sizeHint().width() <= 1024 - 16, qPrintable(QString::number(bar->sizeHint().width())));
        QStringList items;
        for (QAction *action : bar->actions())
            if (action->isVisible() && !action->isSeparator() && !action->text().isEmpty())
                items << action->text();
        QVERIFY(items.contains(QStringLiteral("帮助")));
        QVERIFY(items.contains(QStringLiteral("便携模式")));
    }

private:
    // Adds one entered record to a book, dated by its entry time.
    static void VtTestBookRow(const QString &book, const TDateTime &updateTime)
    {
        // Uses a database object of its own and closes it before the window opens the same file.
        // The record has the fixed number 1, so the helper suits a book that has no records yet.
        // The one time given serves as both the date and the entry time.
        TGlobalObject global;
        global.OpenDB(book);
        global.ExecSql(QStringLiteral("INSERT INTO TranRecord (TranID, TranDate, UpdateTime) "
                                      "VALUES (:ATranID, :ATranDate, :AUpdateTime)"),
                       QVariantList{1, updateTime.ToSqlText(), updateTime.ToSqlText()});
        global.CloseDB();
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the code that moc
// generates for it has to be included here, after the full definition.
VT_TEST_CLASS(TestMainForm)
#include "tst_mainform.moc"
