// Long work on a book file done beside the window (a backup, compacting the
// file, the automatic backup on quitting, the check of a book about to
// open), all through one TVtBookJob: the worker thread reports how far it is
// and asks whether it is to stop through a TVtJobControl, and while work on
// the open book runs the book is closed to edits (TVtBookEditLock). The
// worker never touches the global object or its connection: SQLite
// connections are not shared between threads, so the work opens a
// connection of its own to the file. The progress window over a job is ui's
// VtRunBookJob; the quit backup's hint is the main window's.
#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include <atomic>

class QThread;
class TGlobalObject;
class TVtDataBase;

// Shared by the window's thread and the worker.
class TVtJobControl
{
public:
    // How far the work is, as Done of Total (clamped to 0..1000 per mille;
    // never moves back).
    void SetProgress(qint64 done, qint64 total);
    int Permille() const { return FPermille.load(); }
    // Asked by the window (the user's "取消"); the work looks at Cancelled and
    // stops, leaving nothing behind.
    void Cancel() { FCancelled.store(true); }
    bool Cancelled() const { return FCancelled.load(); }

private:
    std::atomic<int> FPermille{0};
    std::atomic<bool> FCancelled{false};
};

// Follows the pages a connection reads from and writes to its files into
// Job for as long as it lives (on the connection's thread): Passes passes
// over the book's pages make the whole of the work (a check reads each page
// once). Nothing with a null Job.
class TVtPageProgress
{
public:
    TVtPageProgress(TVtDataBase &db, TVtJobControl *job, double passes);
    ~TVtPageProgress();
    TVtPageProgress(const TVtPageProgress &) = delete;
    TVtPageProgress &operator=(const TVtPageProgress &) = delete;

private:
    static int Tell(void *self);
    TVtDataBase &FDb;
    TVtJobControl *FJob;
    qint64 FTotal = 0;
    qint64 FGone = 0; // the counts of attached files (a temporary one) that went
    qint64 FLast = 0;
};

// Closes the open book to edits for its lifetime: every statement of the
// global object's connection that would change the book fails with Reason
// (TVtDataBase::RefuseEdits). While one lives, VtBookJobRunning is true.
class TVtBookEditLock
{
public:
    TVtBookEditLock(TGlobalObject *global, const QString &reason);
    ~TVtBookEditLock();
    TVtBookEditLock(const TVtBookEditLock &) = delete;
    TVtBookEditLock &operator=(const TVtBookEditLock &) = delete;

private:
    TGlobalObject *FGlobal;
    QString FPrevious;
};

// True while long work on the book runs (a TVtBookEditLock lives): quitting
// and the idle lock wait for it.
bool VtBookJobRunning();
// Runs Work on Context's thread (from its event loop) once no long work on
// the book runs: at the next turn of the loop when none runs now. Nothing
// when Context is gone by then. What let go of the book for the work (a read
// beside the window) starts again here, never while the work holds the file.
void VtAfterBookJob(QObject *context, std::function<void()> work);

enum class TVtJobOutcome
{
    Done,
    Failed,
    Cancelled
};

struct TVtBookJobResult
{
    TVtJobOutcome Outcome = TVtJobOutcome::Failed;
    // Why the job failed in the work's own words (what it raised), or why it
    // did not start; empty when the work only returned false.
    QString Error;
    bool Done() const { return Outcome == TVtJobOutcome::Done; }
};

// One long job on a book file, on a worker thread of its own. Made and
// waited for on the window's thread. Work reports through the control, looks
// at its Cancelled where it can stop, and returns false (or raises) when it
// failed; work that returns false after a cancel counts as cancelled.
//
// With a Refusal the job works on the open book: from its start to its end
// every change through the open book's connection fails with Refusal
// (VtBookJobRunning is true meanwhile), a second such job is not started,
// nor one while the book is in the middle of a transaction. Reads beside the
// window let go of the file when the job's connection needs it (their busy
// handler, VtYieldBookReads) and read again once the job has ended
// (VtAfterBookJob). Without a Refusal the job works on a file not open as
// the book (the automatic backup of the book just closed, the check of a
// book about to open): nothing is closed to edits.
//
// The job ends before the book it works on closes (VtEndBookJobs: asked to
// stop, waited for), and its destructor asks it to stop and waits: no
// worker outlives its job.
class TVtBookJob
{
public:
    using TWork = std::function<bool(TVtJobControl &job)>;

    TVtBookJob(const QString &refusal, TWork work);
    ~TVtBookJob();
    TVtBookJob(const TVtBookJob &) = delete;
    TVtBookJob &operator=(const TVtBookJob &) = delete;

    // Starts the worker. False when the job may not run now (Result says
    // why, in words): another job holds the book, the book is in the middle
    // of a transaction.
    bool Start();
    TVtJobControl &Control() { return FControl; }
    // The worker is still at work.
    bool Running() const;
    // Waits up to MSecs for the worker, the window's loop standing still;
    // true when it has ended (then Finish as with Wait).
    bool WaitQuietly(int msecs);
    // Waits for the worker's end, the calling thread's event loop turning
    // meanwhile with Flags (painting, timers, the progress window's "取消"),
    // then ends the book's refusal and tells what waits for the job's end.
    const TVtBookJobResult &Wait(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    const TVtBookJobResult &Result() const { return FResult; }

private:
    friend void VtEndBookJobs(TGlobalObject *global);
    // After the worker has ended: the outcome, the book open to edits again.
    void Finish();

    QString FRefusal;
    TWork FWork;
    TVtJobControl FControl;
    TVtBookJobResult FResult;
    std::optional<TVtBookEditLock> FEditLock;
    TGlobalObject *FGlobal = nullptr;
    std::unique_ptr<QThread> FThread;
    bool FOk = false;
    QString FError;
    bool FFinished = false;
};

// Ends every job on Global's book (every job at all when null): each is
// asked to stop and waited for, and its book opens to edits again. Before
// the book closes and when the program ends.
void VtEndBookJobs(TGlobalObject *global = nullptr);
