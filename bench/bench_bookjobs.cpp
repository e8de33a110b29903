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
//     worker's.
// For each: the milliseconds (wall clock, and the CPU time of the thread
// that did the work, which a loaded machine disturbs less), the peak
// resident memory while it ran (VmHWM, reset before each step), with the
// memory before it.
//
// usage: bench_bookjobs --book FILE | --smoke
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

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <malloc.h>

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

// A small household book at path (a smoke run's): the generated rows of
// kSmokeCount transactions over this year.
QString SmallBook(const QString &path)
{
    CopyTemplate(TemplateBook(), path);
    auto global = OpenBook(path);
    QList<Account> accounts = MakeAccounts();
    AddAccounts(*global, accounts);
    const QList<Tran> trans = Generate(bench::kSmokeCount, 7, LoadCategories(*global), QDate::currentDate().year(), 1);
    double cpu = 0;
    PostRaw(*global, trans, accounts, cpu);
    CloseBook(global);
    return path;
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VtRegisterLedger();
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QLatin1String("--book"));
    const bool smoke = at < 0 && bench::Smoke(args);
    if (!smoke && (at < 0 || at + 1 >= args.size() || !QFileInfo(args.at(at + 1)).isFile())) {
        std::fprintf(stderr, "usage: bench_bookjobs --book FILE | --smoke\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString given = smoke ? SmallBook(dir.filePath(QStringLiteral("given.vtb"))) : args.at(at + 1);
    bool failed = false;
    const QString book = dir.filePath(QStringLiteral("book.vtb"));
    const QString archive = dir.filePath(QStringLiteral("book.vtz"));
    std::printf("book: %s, %.1f MiB\n\n", qPrintable(given), double(QFileInfo(given).size()) / 1048576.0);
    std::printf("%-44s %10s %10s %12s %12s %12s\n", "step", "ms", "cpu ms", "MiB before", "peak MiB", "file MiB");

    FreshCopy(given, book);
    auto global = OpenBook(book);
    Step("backup (PackOpenBook)", [&] {
        TVtJobControl job;
        if (!TVtPack::PackOpenBook(book, archive, QString(), VtBookKey(), &job)) {
            std::fprintf(stderr, "backup failed\n");
            failed = true;
        }
    }, archive);
    QFile::remove(archive);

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
    return failed ? 1 : 0;
}
