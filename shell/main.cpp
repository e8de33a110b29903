// The program. One copy runs per user and program file: a later start tells
// the running copy to come back to the front and ends. The first copy shows
// the splash (which creates the preferences), registers what the layers below
// need, creates the main window and runs the event loop.
//
// The first argument "/T" (exactly so) is the start at log-in: no splash, no
// start sound, no password question, the window goes to the tray. Any other
// argument is a book (".vtb") or a backup (".vtz") to open.

#include "DmUnit.h"
#include "ExceptionFrm.h"
#include "FlashFrm.h"
#include "HelpUnit.h"
#include "HomeFrm.h"
#include "VtApplication.h"
#include "VtBookDialogs.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtReportServices.h"
#include "VtMainFrm.h"
#include "VtManage.h"
#include "VtProgram.h"
#include "VtRegisters.h"
#include "VtSettings.h"
#include "VtSingleInstance.h"
#include "VtStartUp.h"
#include "SyncCenterUnit.h"
#include "VtTheme.h"
#include "VtTransactDlg.h"
#include "VtXMLKinds.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Everything the layers below call upward, in this order, before the main
// window fills its page table.
void RegisterStartUp()
{
    VtInstallDefaultMessageService();
    VtInstallErrorReport();
    VtInstallSignalHandlers();
    VtKeepQtDialogSettingsPrivate();
    VtApplyTheme();
    VtRegisterProgramClasses();
    VtRegisterExchange();
}

// SIGTERM and SIGHUP (the end of a desktop session, a system shutdown, kill)
// reach the event loop through this pair: the handler only writes a byte.
int g_endSignalPipe[2] = {-1, -1};

void EndSignalHandler(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_endSignalPipe[1], &byte, 1);
}

// The end of the session: the book is closed and the recent books written,
// no dialog, no sound, no backup; then the program ends.
void WatchEndSignals(QObject *owner, const std::function<void()> &endSession)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_endSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_endSignalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, endSession] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_endSignalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        endSession();
    });
    struct sigaction action = {};
    action.sa_handler = EndSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing the program or a library writes (the book's lock, Qt's own
    // settings, a temporary file) is readable by other users.
    VtKeepNewFilesPrivate();
    // Quiet by default: the program's own debug and info lines appear only
    // when QT_LOGGING_RULES (which takes precedence) turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*.debug=false\nvantrel.*.info=false"));
    // The sync plug-ins bring a web engine that needs the OpenGL contexts
    // shared; the plug-in host shares them before the first plug-in loads,
    // so a run that loads none never loads the OpenGL driver.
    TVtApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString first = arguments.value(0);

    TVtSingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.TryFirstCopy()) {
        // The running copy comes to the front, and opens the book this start
        // was given; no other argument is passed on.
        if (first.endsWith(QLatin1String(".vtb"), Qt::CaseInsensitive) && QFileInfo(first).isFile())
            instance.SendOpenRequest(first);
        else
            instance.SendRestoreRequest();
        return 0;
    }

    // The program's name heads plain messages; it is not a display name,
    // which Qt would append to every window title.
    SetVtProgramCaption(QStringLiteral("Vantrel-爱生活爱理财"));
    // The window may wait hidden in the tray while dialogs come and go; the
    // program ends when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    // Before the main window exists (the welcome dialog, the password prompt)
    // nothing is written yet: the program simply ends.
    QPointer<TVtMainForm> form;
    WatchEndSignals(&app, [&form] {
        if (form)
            form->EndSession(true);
        else
            std::_Exit(0);
    });
    try {
        InstallQtChineseTranslations();
        RegisterStartUp();

        auto *flash = new TFlashForm(first);
        if (first != QLatin1String("/T"))
            flash->ShowPainted();

        auto *mainForm = new TVtMainForm(arguments);
        if (mainForm->Terminated()) {
            delete mainForm;
            return 0;
        }
        mainForm->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(mainForm, &QObject::destroyed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        QObject::connect(&instance, &TVtSingleInstance::RestoreRequested, mainForm, &TVtMainForm::RestoreRequest);
        QObject::connect(&instance, &TVtSingleInstance::OpenRequested, mainForm, &TVtMainForm::OpenRequest);
        form = mainForm;
        // The desktop session ends: save now, the session may end.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, mainForm,
                         [form](QSessionManager &) {
                             if (form)
                                 form->EndSession(false);
                         });
        mainForm->ShowAtStart();
        status = TVtApplication::exec();
    } catch (const std::exception &e) {
        SetVtBeforeCrashExit({});
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        status = 1;
    }
    // Left over only when the main window was never made.
    if (TVtProgram *program = VtProgramObject()) {
        SetVtProgramObject(nullptr);
        delete program;
    }
    return status;
}
