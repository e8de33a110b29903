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
#include "VtApplication.h"
#include "VtBookDialogs.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtLedger.h"
#include "VtPlanning.h"
#include "VtMainFrm.h"
#include "VtProgram.h"
#include "VtSingleInstance.h"
#include "VtTheme.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>

namespace {

// Everything the layers below call upward, in this order, before the main
// window fills its page table.
void RegisterStartUp()
{
    VtInstallDefaultMessageService();
    VtInstallErrorReport();
    VtInstallSignalHandlers();
    VtApplyTheme();
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterShellBookDialogs();
    RegisterShellHelp();
}

} // namespace

int main(int argc, char **argv)
{
    TVtApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString first = arguments.value(0);

    TVtSingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.TryFirstCopy()) {
        // The running copy comes to the front; this start's arguments are
        // not passed on.
        instance.SendRestoreRequest();
        return 0;
    }

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantrel-爱生活爱理财"));
    // The window may wait hidden in the tray while dialogs come and go; the
    // program ends when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    try {
        RegisterStartUp();

        auto *flash = new TFlashForm(first);
        if (first != QLatin1String("/T")) {
            flash->show();
            flash->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }

        auto *mainForm = new TVtMainForm(arguments);
        if (mainForm->Terminated()) {
            delete mainForm;
            return 0;
        }
        mainForm->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(mainForm, &QObject::destroyed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        QObject::connect(&instance, &TVtSingleInstance::RestoreRequested, mainForm, &TVtMainForm::RestoreRequest);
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
