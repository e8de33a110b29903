// bench_session: the program's own start and end on a large book, as a user
// meets them.
//
// Runs the program's start in this process as main() does (the splash
// painted first, then the main window, which opens the book given with
// --book FILE, checks its file beside the splash and shows the home page),
// with a profile of its own in a temporary folder (nothing of the user's
// settings is read or written). Then quits as the user does with the
// default way of quitting, the automatic backup beside the window; then
// starts again and quits pressing "取消" on the backup's hint.
//
// A timer on the window's thread ticks every 10 ms from the start to the
// end: the largest gap between two ticks is the longest the window did not
// answer (it paints and takes input only when its loop turns). The ticks
// also read what the splash and the backup's hint show.
//
// Prints, for the opening: the milliseconds from the start of main to the
// splash painted; the file's check (PRAGMA quick_check, run alone first:
// wall clock and CPU time); the main window's making (the book's opening
// with its check beside the splash), how long the splash said it was
// checking and the largest gap meanwhile, the largest gap of the whole
// opening; the time until the program is idle and its resident memory then.
// For the end with the backup: the time to the window's close (the hint's
// closing pause apart), the largest gap, the process's CPU time, the peak
// resident memory (VmHWM, reset first), the progress the hint showed and the
// archive's size. For the cancelled backup: the time from "取消" to the end
// and what it left in the backup folder.
//
// The book is opened and written (the opening's day work, the settings): pass
// a copy. --book FILE runs on that file; --smoke on a small generated book.
//
// usage: bench_session --book FILE [--cancel-after MS] | --smoke
#include "BackHintFrm.h"
#include "BenchBook.h"
#include "BenchKit.h"
#include "DmUnit.h"
#include "ExceptionFrm.h"
#include "FlashFrm.h"
#include "VtApplication.h"
#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtDB.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtMainFrm.h"
#include "VtProgram.h"
#include "VtSettings.h"
#include "VtStartUp.h"
#include "VtTheme.h"
#include "VtXMLKinds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <set>

#include <sqlcipher/sqlite3.h>

namespace {

using namespace benchbook;

// The clock of the whole run, started first thing in main.
QElapsedTimer &RunClock()
{
    static QElapsedTimer clock;
    return clock;
}

double NowMs()
{
    return double(RunClock().nsecsElapsed()) / 1e6;
}

// The CPU time of the whole process (every thread), in milliseconds.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Ticks on the window's thread every 10 ms: the largest gap between ticks
// since the last Mark, and what the splash and the backup's hint show.
class TTicker
{
public:
    TTicker()
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
        FLast = NowMs();
        FTimer.start();
    }

    // Starts a new phase: the gaps and sightings are counted afresh.
    void Mark()
    {
        Tick();
        FLargest = 0;
        FLargestEnd = NowMs();
        FCheckFrom = FCheckTo = -1;
        FCheckGap = 0;
        FHintFrom = -1;
        FProgress.clear();
    }
    // The largest gap since Mark, counting the time since the last tick.
    double Largest() const { return std::max(FLargest, NowMs() - FLast); }
    // When the largest gap since Mark ended (ms of the run).
    double LargestEnd() const { return FLargestEnd; }
    // While the splash said the file was being checked: from, to (ms of the
    // run; -1 when never seen) and the largest gap meanwhile.
    double CheckFrom() const { return FCheckFrom; }
    double CheckTo() const { return FCheckTo; }
    double CheckGap() const { return FCheckGap; }
    // The backup's hint: when first seen, and the progress values it showed.
    double HintFrom() const { return FHintFrom; }
    const std::set<int> &Progress() const { return FProgress; }
    // Work done at a tick (the cancel's click); cleared after it ran.
    std::function<void(TBackHintForm &)> OnHint;

private:
    void Tick()
    {
        const double now = NowMs();
        const double gap = now - FLast;
        if (gap > FLargest) {
            FLargest = gap;
            FLargestEnd = now;
        }
        FLast = now;
        if (TFlashForm *flash = FlashForm()) {
            if (flash->lblWork && !flash->lblWork->text().isEmpty() && flash->lblWork->isVisible()) {
                if (FCheckFrom < 0)
                    FCheckFrom = now;
                else
                    FCheckGap = std::max(FCheckGap, gap);
                FCheckTo = now;
            }
        }
        if (TBackHintForm *hint = BackHintForm(); hint && hint->isVisible()) {
            if (FHintFrom < 0)
                FHintFrom = now;
            if (hint->Wheel)
                FProgress.insert(hint->Wheel->Value());
            if (OnHint) {
                const auto work = std::move(OnHint);
                OnHint = {};
                work(*hint);
            }
        }
    }

    QTimer FTimer;
    double FLast = 0;
    double FLargest = 0;
    double FLargestEnd = 0;
    double FCheckFrom = -1;
    double FCheckTo = -1;
    double FCheckGap = 0;
    double FHintFrom = -1;
    std::set<int> FProgress;
};

// The statements of the window's connection while the log lives, each with
// the time it ended and took: where a gap of the window goes.
class TStatementTimes
{
public:
    struct TRun
    {
        double EndMs;
        double Ms;
        QString Text;
    };
    TStatementTimes()
    {
        if (TGlobalObject *global = VtGlobalObject(); global && global->UniDB() && global->UniDB()->Handle())
            FDb = global->UniDB()->Handle();
        if (FDb)
            sqlite3_trace_v2(FDb, SQLITE_TRACE_PROFILE, &TStatementTimes::Trace, this);
    }
    ~TStatementTimes()
    {
        if (FDb)
            sqlite3_trace_v2(FDb, 0, nullptr, nullptr);
    }
    TStatementTimes(const TStatementTimes &) = delete;
    TStatementTimes &operator=(const TStatementTimes &) = delete;

    // What ran between from and to (ms of the run): the statements' time
    // summed, and the three slowest texts.
    void PrintWithin(double from, double to) const
    {
        double sum = 0;
        QHash<QString, std::pair<double, int>> byText;
        for (const TRun &run : FRuns) {
            if (run.EndMs < from || run.EndMs - run.Ms > to)
                continue;
            sum += run.Ms;
            auto &entry = byText[run.Text];
            entry.first += run.Ms;
            ++entry.second;
        }
        QList<std::pair<double, QString>> slowest;
        for (auto it = byText.cbegin(); it != byText.cend(); ++it)
            slowest.append({it.value().first, QStringLiteral("%1 ms in %2 runs: %3")
                                                  .arg(it.value().first, 0, 'f', 0)
                                                  .arg(it.value().second)
                                                  .arg(it.key().left(200))});
        std::sort(slowest.begin(), slowest.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("    in the largest gap (%.0f ms): %.0f ms of statements on the window's connection\n", to - from,
                    sum);
        for (int i = 0; i < std::min<qsizetype>(3, slowest.size()); ++i)
            std::printf("      %s\n", qPrintable(slowest.at(i).second));
    }

private:
    static int Trace(unsigned, void *self, void *p, void *x)
    {
        const char *text = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
        if (text)
            static_cast<TStatementTimes *>(self)->FRuns.append(
                {NowMs(), double(*static_cast<qint64 *>(x)) / 1e6, QString::fromUtf8(text).simplified()});
        return 0;
    }

    sqlite3 *FDb = nullptr;
    QList<TRun> FRuns;
};

// Closes any modal window the program opens meanwhile (a dialog at the
// start), saying which: the bench must not wait for a user.
void WatchModals(QObject *owner)
{
    auto *watch = new QTimer(owner);
    watch->setInterval(500);
    QObject::connect(watch, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || BackHintForm() == modal)
            return;
        std::printf("    closed a window the start opened: %s\n", modal->metaObject()->className());
        std::fflush(stdout);
        modal->close();
    });
    watch->start();
}

// Pumps the loop until the process is idle: for three seconds its resident
// memory moved less than 1 MiB and it used less than 0.15 s of CPU (the
// ticker's own ticks included); at most limitMs.
bool WaitIdle(double limitMs)
{
    QList<std::pair<long, double>> samples;
    const double until = NowMs() + limitMs;
    while (NowMs() < until) {
        QEventLoop slice;
        QTimer::singleShot(500, &slice, &QEventLoop::quit);
        slice.exec();
        samples << std::pair{StatusKiB("VmRSS:"), ProcessCpuMs()};
        if (samples.size() > 6) {
            const auto recent = samples.mid(samples.size() - 7);
            const auto [low, high] = std::minmax_element(recent.cbegin(), recent.cend());
            if (high->first - low->first < 1024 && recent.last().second - recent.first().second < 150)
                return true;
        }
    }
    return false;
}

// The program's start as main() does it, on the book: the splash painted,
// then the main window.
std::unique_ptr<TVtMainForm> Open(const QString &book, TTicker &ticker, bool first)
{
    ticker.Mark();
    const double start = first ? 0 : NowMs();
    auto *flash = new TFlashForm(book);
    flash->ShowPainted();
    const double painted = NowMs();
    std::printf("opening: the splash painted after %.0f ms (largest gap %.0f ms)\n", painted - start,
                ticker.Largest());
    ticker.Mark();
    const double cpu = ProcessCpuMs();
    auto window = std::make_unique<TVtMainForm>(QStringList{book});
    const double made = NowMs();
    const double opening = ticker.Largest();
    if (ticker.CheckFrom() >= 0)
        std::printf("    the splash said it was checking the file from %.0f to %.0f ms after it was painted,"
                    " the largest gap meanwhile %.0f ms\n",
                    ticker.CheckFrom() - painted, ticker.CheckTo() - painted, ticker.CheckGap());
    else
        std::printf("    the splash never said it was checking the file (the check took less than %d ms)\n",
                    window->Book() ? window->Book()->FCheckQuietMSecs : 0);
    std::printf("    the main window made (the book opened) %.0f ms after the splash painted (CPU of every"
                " thread %.0f ms), the largest gap %.0f ms; the book is %s\n",
                made - painted, ProcessCpuMs() - cpu, opening,
                window->Book() && window->Book()->Opened() ? "open" : "NOT open");
    ticker.Mark();
    TStatementTimes statements;
    window->ShowAtStart();
    const double shown = NowMs();
    std::printf("    the window shown %.0f ms later (largest gap %.0f ms)\n", shown - made, ticker.Largest());
    ticker.Mark();
    const bool idle = WaitIdle(600000);
    std::printf("    %s %.0f ms after the start, largest gap meanwhile %.0f ms: %.1f MiB resident (%.1f MiB"
                " anonymous, %.1f MiB mapped files), peak %.1f MiB\n",
                idle ? "idle" : "NOT idle", NowMs() - start, ticker.Largest(), double(StatusKiB("VmRSS:")) / 1024,
                double(StatusKiB("RssAnon:")) / 1024, double(StatusKiB("RssFile:")) / 1024,
                double(StatusKiB("VmHWM:")) / 1024);
    statements.PrintWithin(ticker.LargestEnd() - ticker.Largest(), ticker.LargestEnd());
    std::fflush(stdout);
    return window;
}

// The archives in the backup folder, and what an unfinished one leaves.
QStringList BackupFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.vtz"), QStringLiteral("*.vtz.*")}, QDir::Files, QDir::Name);
}

// Quits with the automatic backup; with cancelAfterMs >= 0, presses "取消"
// that long after the hint showed. True when the run went as expected.
bool Close(std::unique_ptr<TVtMainForm> window, TTicker &ticker, const QString &backups, double cancelAfterMs)
{
    TVtProgram *program = VtProgramObject();
    program->SetQuitWay(1);
    program->SetBackupPath(backups);
    const QStringList before = BackupFiles(backups);
    const double pause = window->FQuitHintMSecs;
    malloc_trim(0);
    ResetPeak();
    const double memory = double(StatusKiB("VmRSS:")) / 1024;
    ticker.Mark();
    double clicked = -1;
    bool cancelled = false;
    // Pressed once the hint has been on show so long (it lives as long as
    // the close: the ticker calls it again until then).
    std::function<void(TBackHintForm &)> press;
    if (cancelAfterMs >= 0) {
        press = [&, cancelAfterMs](TBackHintForm &hint) {
            if (NowMs() - ticker.HintFrom() < cancelAfterMs) {
                ticker.OnHint = press;
                return;
            }
            clicked = NowMs();
            hint.btnCancel->click();
            // What the hint says once the work has ended: cancelled, or
            // (the backup was done before the press) nothing new.
            ticker.OnHint = [&](TBackHintForm &shown) {
                if (shown.lblHint->text().contains(QStringLiteral("已取消")))
                    cancelled = true;
                else
                    ticker.OnHint = press;
            };
        };
        ticker.OnHint = press;
    }
    const double start = NowMs();
    const double cpu = ProcessCpuMs();
    const bool closed = window->close();
    const double end = NowMs();
    const double largest = ticker.Largest();
    const double peak = double(StatusKiB("VmHWM:")) / 1024;
    const bool bookClosed = window->Book() && !window->Book()->Opened();
    window.reset();
    QStringList made = BackupFiles(backups);
    for (const QString &file : before)
        made.removeAll(file);
    std::printf("closing%s: %s after %.0f ms (%.0f ms of it the hint's closing pause), CPU of every thread %.0f ms;"
                " the hint showed %.0f ms after the close began with %d progress values (%d to %d)\n",
                cancelAfterMs >= 0 ? ", backup cancelled" : " with the automatic backup",
                closed && bookClosed ? "closed" : "NOT closed", end - start, pause, ProcessCpuMs() - cpu,
                ticker.HintFrom() - start, int(ticker.Progress().size()),
                ticker.Progress().empty() ? 0 : *ticker.Progress().begin(),
                ticker.Progress().empty() ? 0 : *ticker.Progress().rbegin());
    std::printf("    largest gap on the window's thread %.0f ms; memory %.1f MiB before, peak %.1f MiB\n", largest, memory,
                peak);
    bool ok = closed && bookClosed;
    if (cancelAfterMs >= 0) {
        std::printf("    取消 pressed %.0f ms after the hint showed; the end %.0f ms later (the pause included);"
                    " the hint said %s; left in the backup folder: %s\n",
                    clicked - ticker.HintFrom(), end - clicked,
                    cancelled ? "it was cancelled" : "nothing of a cancel (the backup had ended)",
                    made.isEmpty() ? "nothing" : qPrintable(made.join(QStringLiteral(", "))));
        // A cancelled backup leaves nothing; one done before the press is kept.
        ok = ok && clicked >= 0 && (cancelled ? made.isEmpty() : made.size() == 1);
        for (const QString &file : made)
            QFile::remove(backups + QLatin1Char('/') + file);
    } else {
        for (const QString &file : made)
            std::printf("    archive %s: %.1f MiB\n", qPrintable(file),
                        double(QFileInfo(backups + QLatin1Char('/') + file).size()) / 1048576.0);
        ok = ok && made.size() == 1 && made.first().endsWith(QLatin1String(".vtz"));
        for (const QString &file : made)
            QFile::remove(backups + QLatin1Char('/') + file);
    }
    std::printf("\n");
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    RunClock().start();
    // A profile of its own: the settings, the recent books and the backups
    // of this run stay in a temporary folder.
    QTemporaryDir profile;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = profile.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    VtKeepNewFilesPrivate();
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*.debug=false\nvantrel.*.info=false"));
    TVtApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QLatin1String("--book"));
    const bool smoke = at < 0 && bench::Smoke(args);
    if (!smoke && (at < 0 || at + 1 >= args.size() || !QFileInfo(args.at(at + 1)).isFile())) {
        std::fprintf(stderr, "usage: bench_session --book FILE [--cancel-after MS] | --smoke\n");
        return 2;
    }
    const qsizetype cancelAt = args.indexOf(QLatin1String("--cancel-after"));
    // A smoke run's backup is done in a blink: pressed at once.
    const double cancelAfter =
        cancelAt > 0 && cancelAt + 1 < args.size() ? args.at(cancelAt + 1).toDouble() : (smoke ? 0 : 1000);

    TTicker ticker;
    TPrintedMessages messages;
    try {
        // As main() registers what the layers below need (the messages
        // answered here instead of shown).
        InstallQtChineseTranslations();
        VtInstallErrorReport();
        SetVtMessageService(&messages);
        VtKeepQtDialogSettingsPrivate();
        VtApplyTheme();
        VtRegisterProgramClasses();
        VtRegisterExchange();
        WatchModals(&app);
        const QString book =
            smoke ? SmokeBook(profile.filePath(QStringLiteral("家庭账本.vtb"))) : QFileInfo(args.at(at + 1)).absoluteFilePath();
        std::printf("book: %s, %.1f MiB; platform %s\n\n", qPrintable(book), double(QFileInfo(book).size()) / 1048576.0,
                    qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);

        const QString backups = profile.filePath(QStringLiteral("backups"));
        QDir().mkpath(backups);
        bool ok = Close(Open(book, ticker, true), ticker, backups, -1);
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        ok = Close(Open(book, ticker, false), ticker, backups, cancelAfter) && ok;
        // The check alone, on the window's thread here (the program runs it
        // on a thread beside the splash): what the splash stands for. After
        // the runs, so that the first start is timed from the start of main.
        {
            QElapsedTimer wall;
            wall.start();
            const double cpu = ThreadCpuSeconds();
            const QString damage = TVtDataBase::VerifyBookFile(book);
            std::printf("the file's check alone (PRAGMA quick_check): %.0f ms, CPU %.0f ms%s\n\n",
                        double(wall.nsecsElapsed()) / 1e6, (ThreadCpuSeconds() - cpu) * 1000.0,
                        damage.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + damage + QLatin1Char(')')));
        }

        ok = ok && messages.Count == 0;
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
        SetVtMessageService(nullptr);
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        SetVtMessageService(nullptr);
        std::fprintf(stderr, "bench_session: %s\n", qPrintable(VtExceptionMessage(e)));
        return 1;
    }
}
