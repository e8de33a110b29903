// Long work on the open book done beside the window (a backup, compacting
// the file): the worker thread reports how far it is and asks whether it is
// to stop through a TVtJobControl, and while it runs the book is closed to
// edits (TVtBookEditLock). The worker never touches the global object or its
// connection: SQLite connections are not shared between threads, so work on
// the book file opens a connection of its own. The window's side (the
// progress window, the wait) is ui's VtRunBookJob.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include <QString>

#include <atomic>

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
