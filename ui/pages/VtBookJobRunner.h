// Long work on the open book run beside the window: the work goes to a
// worker thread, the book is closed to edits while it runs
// (TVtBookEditLock), and a small modal window shows the program's progress
// bar moving, with "取消" where the work can stop; the busy cursor stands
// over the program meanwhile. The window answers (it repaints, moves, takes
// "取消") while the work runs. Closing the progress window is cancelling;
// where the work cannot stop it stays until the work ends.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class TVtJobControl;

enum class TVtJobOutcome
{
    Done,
    Failed,
    Cancelled
};

struct TVtBookJobResult
{
    TVtJobOutcome Outcome = TVtJobOutcome::Failed;
    // The message of what the work raised; empty when it only returned false.
    QString Error;
    bool Done() const { return Outcome == TVtJobOutcome::Done; }
};

// Runs Work on a worker thread and waits for it with the progress window
// (titled Caption) over Parent. Work reports through the control and, when
// Cancellable, looks at its Cancelled; it returns false (or raises) when it
// failed and must not touch widgets or the global object (it opens its own
// connection to the book file). While it runs every change through the open
// book's connection fails with Refusal. Work that returns false after a
// cancel counts as cancelled. A book in the middle of a transaction is not
// worked on (Failed, with a message saying so).
TVtBookJobResult VtRunBookJob(QWidget *parent, const QString &caption, const QString &refusal, bool cancellable,
                              const std::function<bool(TVtJobControl &job)> &work);
