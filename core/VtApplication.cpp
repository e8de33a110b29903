/*
 * Catches exceptions at Qt's event dispatch and sorts them into errors the program survives and
 * failures that end it. notify passes a model error to a handler that returns, and anything else
 * to one that does not. Fatal signals take a separate path, which uses only a log path stored
 * beforehand. The crash reporter, exit hook and damaged-book notice are callbacks registered from
 * outside; each is tested before use, so an unregistered one is skipped or replaced by a plainer
 * output.
 */
#include "VtApplication.h"

#include "DmUnit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

TVtCrashReporter g_reporter;
std::function<void()> g_beforeExit;
char g_signalLogPath[4096] = {0};

void SignalHandler(int sig)
{
    // Only async-signal-safe calls from here on.
    const int fd = g_signalLogPath[0] ? ::open(g_signalLogPath, O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    if (fd >= 0) {
        char line[128];
        const time_t now = ::time(nullptr);
        struct tm tmv;
        localtime_r(&now, &tmv);
        const size_t n = strftime(line, sizeof line, "%Y-%m-%d %H:%M:%S", &tmv);
        ssize_t ignored = ::write(fd, line, n);
        // SIGBUS is the fall-through, so a signal added to the list in VtInstallSignalHandlers
        // needs its own case here or it is logged as a bus error.
        const char *name = sig == SIGSEGV ? "程序发生致命错误：内存访问违例（SIGSEGV）\n"
                           : sig == SIGABRT ? "程序发生致命错误：程序异常中止（SIGABRT）\n"
                           : sig == SIGFPE  ? "程序发生致命错误：算术运算错误（SIGFPE）\n"
                           : sig == SIGILL  ? "程序发生致命错误：非法指令（SIGILL）\n"
                                            : "程序发生致命错误：总线错误（SIGBUS）\n";
        ignored = ::write(fd, name, strlen(name));
        (void)ignored;
        void *frames[64];
        const int count = backtrace(frames, 64);
        // Writes straight to the descriptor without malloc, unlike backtrace_symbols in
        // VtCallStackText; the heap may be unusable at this point.
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // With the default action back, the raised signal ends the process under its original number
    // instead of entering this handler again.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

TVtApplication::TVtApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TVtApplication::notify(QObject *receiver, QEvent *event)
{
    // EVtError has to be caught before its base std::exception, otherwise every model error would
    // end the program.
    try {
        return QApplication::notify(receiver, event);
    } catch (const EVtError &e) {
        VtHandleModelError(e);
    } catch (const std::exception &e) {
        VtHandleFatalError(VtExceptionMessage(e));
    } catch (...) {
        VtHandleFatalError(QStringLiteral("未知错误"));
    }
    return false;
}

void SetVtCrashReporter(TVtCrashReporter reporter)
{
    g_reporter = std::move(reporter);
}

void SetVtBeforeCrashExit(std::function<void()> hook)
{
    g_beforeExit = std::move(hook);
}

namespace {
std::function<void()> &DamagedBookNotice()
{
    // Built on the first call, so registering a notice does not depend on the initialisation order
    // of globals.
    static std::function<void()> notice;
    return notice;
}
} // namespace

void SetVtDamagedBookNotice(std::function<void()> notice)
{
    DamagedBookNotice() = std::move(notice);
}

void VtHandleModelError(const std::exception &e)
{
    bool damaged = false;
    if (TGlobalObject *global = VtGlobalObject()) {
        try {
            // Rolled back before any message opens; a rollback that throws is swallowed so that
            // the user still hears of the first error.
            if (global->InTrans())
                global->UniDB()->RollBackTrans();
        } catch (const std::exception &) {
        }
        damaged = global->UniDB()->Damaged();
    }
    // A damaged book is the user's news, not the statement that found it.
    if (damaged && DamagedBookNotice()) {
        DamagedBookNotice()();
        return;
    }
    ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK, 0);
}

void VtHandleFatalError(const QString &message)
{
    // Logged first, so the record exists even if the reporter or the hook fails.
    VtWriteErrorLog(message, VtCallStackText());
    if (g_reporter) {
        try {
            g_reporter(message);
        } catch (...) {
        }
    } else {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    if (g_beforeExit) {
        try {
            g_beforeExit();
        } catch (...) {
        }
    }
    // Skips destructors and atexit handlers; whatever must be closed belongs in the hook above.
    std::_Exit(1);
}

QString VtCallStackText()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    // One allocation holds all the strings, hence the single free; when it is null, each frame
    // becomes "?".
    char **symbols = backtrace_symbols(frames, count);
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromLocal8Bit(symbols ? symbols[i] : "?") + QLatin1Char('\n');
    std::free(symbols);
    return text;
}

QString VtErrorLogPath()
{
    QString folder;
    try {
        folder = GetDataPath();
    } catch (const std::exception &) {
        // Never a fixed name in the shared temporary folder.
        try {
            folder = VtPrivateRuntimeDir() + QLatin1Char('/');
        } catch (const std::exception &) {
            // An empty path means no log: VtWriteErrorLog returns early and SignalHandler only
            // re-raises.
            return QString();
        }
    }
    return folder + QStringLiteral("error.log");
}

void VtWriteErrorLog(const QString &message, const QString &stack)
{
    const QString path = VtErrorLogPath();
    if (path.isEmpty())
        return;
    const QString when = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    // The log holds statement texts of the book. A log that cannot be
    // written is lost; the report still shows the error.
    try {
        VtWritePrivateFile(path, (when + message + stack).toUtf8());
    } catch (const std::exception &) {
    }
}

void VtInstallSignalHandlers()
{
    const QByteArray path = VtErrorLogPath().toLocal8Bit();
    // Copies at most 4095 bytes, so the zero-initialised last byte still ends the string. The path
    // is fixed here; a data folder changed later is not followed until this runs again.
    std::strncpy(g_signalLogPath, path.constData(), sizeof g_signalLogPath - 1);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        std::signal(sig, SignalHandler);
}
