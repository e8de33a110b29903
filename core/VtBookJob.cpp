#include "VtBookJob.h"

#include "VtDB.h"
#include "VtGlobal.h"

#include <algorithm>
#include <utility>
#include <vector>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

namespace {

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

void Post(const QPointer<QObject> &context, std::function<void()> work)
{
    if (context)
        QMetaObject::invokeMethod(context.data(), std::move(work), Qt::QueuedConnection);
}

} // namespace

void TVtJobControl::SetProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    const int permille = int(std::clamp<qint64>(done * 1000 / total, 0, 1000));
    int old = FPermille.load();
    while (permille > old && !FPermille.compare_exchange_weak(old, permille)) {
    }
}

TVtPageProgress::TVtPageProgress(TVtDataBase &db, TVtJobControl *job, double passes) : FDb(db), FJob(job)
{
    if (!FJob || !FDb.Handle())
        return;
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
    progress->FLast = moved;
    progress->FJob->SetProgress(progress->FGone + moved, progress->FTotal);
    return 0;
}

TVtBookEditLock::TVtBookEditLock(TGlobalObject *global, const QString &reason) : FGlobal(global)
{
    ++RunningJobs();
    if (FGlobal && FGlobal->UniDB()) {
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
