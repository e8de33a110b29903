/*
 * Runs long work on a worker thread while the window stays alive, and keeps the open book from
 * changing meanwhile. Starting a job that has a refusal text takes an edit lock on the book, then
 * the thread runs the work, which reports progress and sees a cancel through the shared control
 * object. Whoever waits for the thread then finishes the job on the waiting side: outcome set,
 * lock released, and work that was put off until then posted to the event loop. The job list and
 * the lock count are plain statics without a mutex, so they belong to the window's thread.
 */
#include "VtBookJob.h"

#include "VtDB.h"
#include "VtError.h"
#include "VtGlobal.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

#ifndef SQLITE_HAS_CODEC
// Has to come before the SQLCipher header, which declares its key functions only under this macro.
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace {

// Counts edit locks, not threads: a job with an empty refusal text takes no lock and does not show
// here.
int &RunningJobs()
{
    static int running = 0;
    return running;
}

// What waits for the long work's end (window's thread only).
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> &AfterJob()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
    return waiting;
}

// The jobs started and not yet finished (window's thread only).
std::vector<TVtBookJob *> &Jobs()
{
    static std::vector<TVtBookJob *> jobs;
    return jobs;
}

void Post(const QPointer<QObject> &context, std::function<void()> work)
{
    // Queued, so the work runs later from the context's event loop, never inside the caller; a
    // context already destroyed drops it.
    if (context)
        QMetaObject::invokeMethod(context.data(), std::move(work), Qt::QueuedConnection);
}

} // namespace

void TVtJobControl::SetProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    const int permille = int(std::clamp<qint64>(done * 1000 / total, 0, 1000));
    // Progress only rises. A failed exchange reloads the old value, and the loop ends once another
    // thread has stored as much or more. 512 of 2048 gives 250.
    int old = FPermille.load();
    while (permille > old && !FPermille.compare_exchange_weak(old, permille)) {
    }
}

TVtPageProgress::TVtPageProgress(TVtDataBase &db, TVtJobControl *job, double passes) : FDb(db), FJob(job)
{
    if (!FJob || !FDb.Handle())
        return;
    // Read before the handler is installed. 1000 pages with 2 passes make a total of 2000.
    FTotal = qint64(NullToInt(FDb.SqlOneValue(QStringLiteral("PRAGMA page_count"))) * passes);
    sqlite3_progress_handler(FDb.Handle(), 4096, &TVtPageProgress::Tell, this);
}

TVtPageProgress::~TVtPageProgress()
{
    if (FJob && FDb.Handle())
        sqlite3_progress_handler(FDb.Handle(), 0, nullptr, nullptr);
}

int TVtPageProgress::Tell(void *self)
{
    auto *progress = static_cast<TVtPageProgress *>(self);
    qint64 moved = 0;
    for (int op : {SQLITE_DBSTATUS_CACHE_MISS, SQLITE_DBSTATUS_CACHE_WRITE}) {
        int current = 0;
        int highest = 0;
        sqlite3_db_status(progress->FDb.Handle(), op, &current, &highest, 0);
        moved += current;
    }
    // A detached file's counts leave the sums: what they were stays done.
    if (moved < progress->FLast)
        progress->FGone += progress->FLast - moved;
    // If the sum falls from 300 to 120, FGone grows by 180 and the reported 180 + 120 stays at
    // 300.
    progress->FLast = moved;
    progress->FJob->SetProgress(progress->FGone + moved, progress->FTotal);
    // Any other value would make SQLite interrupt the running statement.
    return 0;
}

TVtBookEditLock::TVtBookEditLock(TGlobalObject *global, const QString &reason) : FGlobal(global)
{
    ++RunningJobs();
    if (FGlobal && FGlobal->UniDB()) {
        // Kept so that an inner lock, when it ends, puts back the outer one's reason.
        FPrevious = FGlobal->UniDB()->EditsRefused();
        FGlobal->UniDB()->RefuseEdits(reason);
    }
}

TVtBookEditLock::~TVtBookEditLock()
{
    --RunningJobs();
    if (FGlobal && FGlobal->UniDB())
        FGlobal->UniDB()->RefuseEdits(FPrevious);
    if (RunningJobs() > 0)
        return;
    // Taken out of the shared list first, so that the list is already empty when the work is
    // posted.
    auto waiting = std::move(AfterJob());
    AfterJob().clear();
    for (auto &[context, work] : waiting)
        Post(context, std::move(work));
}

bool VtBookJobRunning()
{
    return RunningJobs() > 0;
}

void VtAfterBookJob(QObject *context, std::function<void()> work)
{
    if (RunningJobs() > 0)
        AfterJob().emplace_back(QPointer<QObject>(context), std::move(work));
    else
        Post(QPointer<QObject>(context), std::move(work));
}

TVtBookJob::TVtBookJob(const QString &refusal, TWork work) : FRefusal(refusal), FWork(std::move(work)) {}

TVtBookJob::~TVtBookJob()
{
    // The thread's function uses this object, so it must have ended before the members go.
    if (FThread && !FFinished) {
        FControl.Cancel();
        FThread->wait();
    }
    Finish();
}

bool TVtBookJob::Start()
{
    if (FThread)
        return !FFinished;
    if (!FRefusal.isEmpty()) {
        // One job on the book at a time: a second would find the file held
        // (a compaction) or be refused by the first one's lock.
        if (VtBookJobRunning()) {
            FResult.Error = QStringLiteral("正在处理账簿，请等待完成后再试。");
            return false;
        }
        FGlobal = VtGlobalObject();
        // The window's pending changes are not in the file yet.
        if (FGlobal && FGlobal->UniDB() && FGlobal->UniDB()->InTrans()) {
            FResult.Error = QStringLiteral("账簿正在保存修改，请稍后再试。");
            return false;
        }
        // Taken before the thread starts, so no edit can slip in between the check above and the
        // work.
        FEditLock.emplace(FGlobal, FRefusal);
    }
    FThread.reset(QThread::create([this] {
        // An exception leaving the thread's function would end the program. The outcome fields are
        // read only after the thread was waited for, so they need no lock.
        try {
            FOk = FWork(FControl);
        } catch (const std::exception &e) {
            FOk = false;
            FError = VtExceptionMessage(e);
        } catch (...) {
            FOk = false;
            FError = QStringLiteral("未知错误");
        }
    }));
    Jobs().push_back(this);
    FThread->start();
    return true;
}

bool TVtBookJob::Running() const
{
    // Turns false as soon as the thread ends, though the edit lock stays until the job is finished
    // by a wait.
    return FThread && !FFinished && !FThread->isFinished();
}

bool TVtBookJob::WaitQuietly(int msecs)
{
    if (!FThread || FFinished)
        return true;
    // Blocks without turning the event loop; on a timeout the job goes on and may be waited for
    // again.
    if (!FThread->wait(QDeadlineTimer(qMax(0, msecs))))
        return false;
    Finish();
    return true;
}

const TVtBookJobResult &TVtBookJob::Wait(QEventLoop::ProcessEventsFlags flags)
{
    if (!FThread || FFinished)
        return FResult;
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(FThread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        // A finished signal sent before the loop runs is not lost: the
        // thread's end is looked at first.
        if (!FThread->isFinished())
            loop.exec(flags);
    }
    // The finished signal comes shortly before the thread has really ended; without an application
    // object this is the whole wait.
    FThread->wait();
    Finish();
    return FResult;
}

void TVtBookJob::Finish()
{
    if (FFinished || !FThread)
        return;
    FFinished = true;
    auto &jobs = Jobs();
    jobs.erase(std::remove(jobs.begin(), jobs.end(), this), jobs.end());
    // Success is looked at first: work that completed despite a late cancel counts as done.
    if (FOk)
        FResult.Outcome = TVtJobOutcome::Done;
    else if (FControl.Cancelled())
        FResult.Outcome = TVtJobOutcome::Cancelled;
    else
        FResult.Outcome = TVtJobOutcome::Failed;
    FResult.Error = FError;
    // The book takes changes again and what waited for the job's end runs.
    FEditLock.reset();
}

void VtEndBookJobs(TGlobalObject *global)
{
    // A copy, because finishing a job erases it from the shared list.
    const std::vector<TVtBookJob *> jobs = Jobs();
    for (TVtBookJob *job : jobs) {
        // Null ends all jobs; otherwise just those locking this object's book. Call it while the
        // global object still exists, since releasing the lock reaches into its database.
        if (global && (job->FGlobal != global || !job->FEditLock))
            continue;
        job->FControl.Cancel();
        job->FThread->wait();
        job->Finish();
    }
}
