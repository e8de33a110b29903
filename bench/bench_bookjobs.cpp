// bench_bookjobs: the long work on a large book that runs beside the window:
// "备份账簿" and "优化账簿".
//
// Copies the book given with --book FILE (bench_pages keeps one) into a
// temporary folder, so the given file is never written, opens the copy as
// the program does and times, each from a fresh copy:
//   - the backup: TVtPack::PackOpenBook as the backup dialog's worker runs
//     it (a connection of its own holding the read lock while the file is
//     zipped and encrypted), with the archive's size;
//   - the optimisation as it ran before on the window's connection (quick
//     check, both price histories thinned, VACUUM with SQLite's temporary
//     store in memory);
//   - the optimisation as the dialog's worker runs it now
//     (VtOptimizeBookFile: its own connection, the compacted copy in a
//     temporary file);
//   - the backup and the optimisation again as the program runs them: a
//     TVtBookJob (its worker thread, the open book closed to edits, the
//     window's thread waiting in its event loop), the CPU time being the
//     worker's;
//   - the same run as "优化账簿" runs it (VtRunBookJob: beside the window,
//     the book closed to edits) while the journal shows 所有, its footer
//     being read beside the window when the work starts: every message the
//     program would show (a "database is locked" among them), the largest
//     gap of a 10 ms timer on the window's thread, and how long after the
//     work the footer settles, with the figures of a calm reading.
// For each: the milliseconds (wall clock, and the CPU time of the thread
// that did the work, which a loaded machine disturbs less), the peak resident memory while it
// ran (VmHWM, reset before each step), with the memory before it.
//
// usage: bench_bookjobs --book FILE [--only A,B] | --smoke
// (--only: the steps whose name holds A or B: "backup", "before", "now",
// "job", "footer")
// (--smoke: on a small book of the household's generated rows; the exit
// status is 1 when a step failed)
#include "BenchBook.h"
#include "BenchKit.h"
#include "OptimizeBookFrm.h"
#include "VtBookJob.h"
#include "VtDB.h"
#include "VtDbReason.h"
#include "VtGlobal.h"
#include "VtLedger.h"
#include "VtProgram.h"
#include "VtSettings.h"
#include "VtTranObject.h"
#include "VtBookJobRunner.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "WasteBookFrm.h"
#include "VtTransactDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

using namespace benchbook;

QString FreshCopy(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
        std::exit(1);
    }
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

// WorkerCpu, when given, is the CPU seconds the work's own thread took
// (set by the work), in place of the calling thread's.
void Step(const char *name, const std::function<void()> &work, const QString &sizeOf = QString(),
          const double *workerCpu = nullptr)
{
    malloc_trim(0);
    const double before = double(StatusKiB("VmRSS:")) / 1024.0;
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuSeconds();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double cpuMs = (workerCpu ? *workerCpu : ThreadCpuSeconds() - cpu) * 1000.0;
    const double peak = double(StatusKiB("VmHWM:")) / 1024.0;
    std::printf("%-44s %10.0f %10.0f %12.1f %12.1f", name, ms, cpuMs, before, peak);
    if (!sizeOf.isEmpty())
        std::printf(" %12.1f", double(QFileInfo(sizeOf).size()) / 1048576.0);
    std::printf("\n");
    std::fflush(stdout);
}

// The footer under the journal's grid ("合计…").
QString FooterText(const TWasteBookPage &page)
{
    for (const QLabel *label : page.findChildren<QLabel *>())
        if (label->text().startsWith(QStringLiteral("合计")))
            return label->text();
    return QString();
}

// Pumps the loop until the journal's footer has its figures (at most
// limitMs); the milliseconds it took.
double WaitFooter(const TWasteBookPage &page, double limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (page.SumsWaiting() && clock.elapsed() < limitMs) {
        QEventLoop slice;
        QTimer::singleShot(5, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// "优化账簿" as the dialog runs it, with the journal of 所有 open and its
// footer being read beside the window when the work starts; false when a
// message came, the footer did not settle or its figures differ from a calm
// reading.
bool OptimiseUnderFooter(const QString &book)
{
    TPrintedMessages messages;
    TVtMessageService *previous = SetVtMessageService(&messages);
    auto page = std::make_unique<TWasteBookPage>();
    page->SetAllowSaveGridState(false);
    page->resize(1280, 800);
    page->show();
    page->ActivatePage();
    page->FromDate = EmptyDate();
    page->EndDate = MaxDate();
    // A calm reading first: the figures the footer must come back to.
    QElapsedTimer clock;
    clock.start();
    page->LoadWasteBook();
    const double rows = double(clock.nsecsElapsed()) / 1e6;
    const double calmMs = WaitFooter(*page, 3600000);
    const QString calm = FooterText(*page);
    std::printf("    the journal of 所有: rows after %.0f ms, the footer %.0f ms later: %s\n", rows, calmMs,
                qPrintable(calm));
    // Read again, the footer under way beside the window as the work starts.
    page->LoadWasteBook();
    const bool waitingAtStart = page->SumsWaiting();
    // The window's thread: the largest gap between ticks of 10 ms.
    double last = double(clock.nsecsElapsed()) / 1e6;
    double largest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        largest = std::max(largest, now - last);
        last = now;
    });
    ticker.start();
    const double cpu = ThreadCpuSeconds();
    const double start = double(clock.nsecsElapsed()) / 1e6;
    QString damage;
    const TVtBookJobResult result = VtRunBookJob(
        page.get(), QStringLiteral("正在优化账簿"), QStringLiteral("正在优化账簿，暂时不能修改账簿。"), false,
        [&](TVtJobControl &job) {
            damage = VtOptimizeBookFile(book, VtBookKey(), true, true, &job);
            return damage.isEmpty();
        });
    const double ended = double(clock.nsecsElapsed()) / 1e6;
    const bool waitingAtEnd = page->SumsWaiting();
    const double settled = WaitFooter(*page, 3600000);
    ticker.stop();
    const QString after = FooterText(*page);
    std::printf("    the work %s after %.0f ms (the window's thread used %.0f ms of CPU), the largest gap on the"
                " window's thread %.0f ms; the footer %s when the work started, %s at its end, settled %.0f ms"
                " after it: %s\n",
                result.Done() ? "done" : qPrintable(QStringLiteral("NOT done (") + result.Error + damage + QLatin1Char(')')),
                ended - start, (ThreadCpuSeconds() - cpu) * 1000.0, largest,
                waitingAtStart ? "waiting" : "NOT waiting", waitingAtEnd ? "still waiting" : "already shown", settled,
                after == calm ? "the same figures as the calm reading" : qPrintable(QStringLiteral("DIFFERENT: ") + after));
    std::printf("    messages shown: %d\n", messages.Count);
    std::fflush(stdout);
    page.reset();
    SetVtMessageService(previous);
    return result.Done() && messages.Count == 0 && after == calm;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VtRegisterLedger();
    RegisterUiClasses();
    RegisterEntryClasses();
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QLatin1String("--book"));
    const bool smoke = at < 0 && bench::Smoke(args);
    if (!smoke && (at < 0 || at + 1 >= args.size() || !QFileInfo(args.at(at + 1)).isFile())) {
        std::fprintf(stderr, "usage: bench_bookjobs --book FILE [--only A,B] | --smoke\n");
        return 2;
    }
    const qsizetype onlyAt = args.indexOf(QLatin1String("--only"));
    const QStringList only =
        onlyAt > 0 && onlyAt + 1 < args.size() ? args.at(onlyAt + 1).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    const auto runs = [&only](const char *step) {
        return only.isEmpty() || std::any_of(only.cbegin(), only.cend(), [step](const QString &t) {
                   return QString::fromLatin1(step).contains(t);
               });
    };
    QTemporaryDir dir;
    const QString given = smoke ? SmokeBook(dir.filePath(QStringLiteral("given.vtb"))) : args.at(at + 1);
    bool failed = false;
    const QString book = dir.filePath(QStringLiteral("book.vtb"));
    const QString archive = dir.filePath(QStringLiteral("book.vtz"));
    std::printf("book: %s, %.1f MiB\n\n", qPrintable(given), double(QFileInfo(given).size()) / 1048576.0);
    std::printf("%-44s %10s %10s %12s %12s %12s\n", "step", "ms", "cpu ms", "MiB before", "peak MiB", "file MiB");

    FreshCopy(given, book);
    auto global = OpenBook(book);
    if (runs("backup"))
    Step("backup (PackOpenBook)", [&] {
        TVtJobControl job;
        if (!TVtPack::PackOpenBook(book, archive, QString(), VtBookKey(), &job)) {
            std::fprintf(stderr, "backup failed\n");
            failed = true;
        }
    }, archive);
    QFile::remove(archive);

    if (runs("before"))
    Step("optimisation before (window's connection)", [&] {
        TVtDataBase &db = *global->UniDB();
        if (!VtQuickCheck(db).isEmpty()) {
            std::fprintf(stderr, "damaged\n");
            failed = true;
        }
        db.BeginTrans();
        TPriceHistory::Thin(db, true);
        TPriceHistory::Thin(db, false);
        db.CommitTrans();
        db.ExecSql(QStringLiteral("VACUUM"));
    }, book);
    CloseBook(global);

    if (runs("now")) {
    FreshCopy(given, book);
    global = OpenBook(book);
    Step("optimisation now (VtOptimizeBookFile)", [&] {
        TVtJobControl job;
        const QString damage = VtOptimizeBookFile(book, VtBookKey(), true, true, &job);
        if (!damage.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(damage));
            failed = true;
        }
        std::printf("(progress at the end: %d per mille)\n", job.Permille());
    }, book);
    CloseBook(global);
    }

    if (runs("job")) {
        // The same two through the book job, as the dialogs run them.
        const QString refusal = QStringLiteral("正在处理账簿，暂时不能修改账簿。");
        double workerCpu = 0;
        const auto runJob = [&](const char *what, const TVtBookJob::TWork &work) {
            TVtBookJob job(refusal, [&workerCpu, work](TVtJobControl &control) {
                const double cpu = ThreadCpuSeconds();
                const bool ok = work(control);
                workerCpu = ThreadCpuSeconds() - cpu;
                return ok;
            });
            if (!job.Start() || !job.Wait().Done()) {
                std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(job.Result().Error));
                failed = true;
            }
        };
        FreshCopy(given, book);
        global = OpenBook(book);
        Step("backup as a book job", [&] {
            runJob("backup", [&](TVtJobControl &control) {
                return TVtPack::PackOpenBook(book, archive, QString(), VtBookKey(), &control);
            });
        }, archive, &workerCpu);
        QFile::remove(archive);
        Step("optimisation as a book job", [&] {
            runJob("optimisation", [&](TVtJobControl &control) {
                return VtOptimizeBookFile(book, VtBookKey(), true, true, &control).isEmpty();
            });
        }, book, &workerCpu);
        CloseBook(global);
    }

    if (runs("footer")) {
        FreshCopy(given, book);
        global = OpenBook(book);
        Step("优化账簿 with the journal's footer read", [&] {
            if (!OptimiseUnderFooter(book))
                failed = true;
        }, book);
        CloseBook(global);
    }
    return failed ? 1 : 0;
}
