// The boundary between Qt's event loop and the program's code.
//
// No exception ever unwinds through Qt's event dispatch. A model error
// (EVtError) that reaches the boundary rolls back the open database
// transaction, is shown in the message dialog, and the program goes on. Any
// other exception, and a fatal signal, writes "error.log" into the data folder
// (date-time, message and call stack), shows the error report and ends the
// program.
#pragma once

#include <QApplication>
#include <functional>

class TVtApplication : public QApplication
{
public:
    TVtApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the error report for a message (the error-report dialog registers
// itself here); the program ends when it returns.
using TVtCrashReporter = std::function<void(const QString &message)>;
void SetVtCrashReporter(TVtCrashReporter reporter);
// Runs before the program ends after a crash (closes the book).
void SetVtBeforeCrashExit(std::function<void()> hook);

// The damaged-book notice of the main window. A model error that comes
// from a book found damaged while it is open shows this notice in place of
// the error message (nothing registered: the message as usual).
void SetVtDamagedBookNotice(std::function<void()> notice);

// A model error that reached the event loop: roll back, tell the user, go on.
void VtHandleModelError(const std::exception &e);
// Any other failure: error log, report, end of the program.
[[noreturn]] void VtHandleFatalError(const QString &message);

// The text of the current call stack, one frame per line.
QString VtCallStackText();
// Replaces "error.log" in the data folder (the temporary folder when the data
// folder cannot be had) with the date-time text, the message and the stack.
void VtWriteErrorLog(const QString &message, const QString &stack);
QString VtErrorLogPath();
// Routes fatal signals (segmentation fault, abort, ...) into the error log.
void VtInstallSignalHandlers();
