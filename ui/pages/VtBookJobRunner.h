// The progress window over long work on the open book (a core TVtBookJob):
// the job runs on its worker thread with the book closed to edits, and a
// small modal window shows the program's progress bar moving, with "取消"
// where the work can stop; the busy cursor stands over the program
// meanwhile. The window answers (it repaints, moves, takes "取消") while the
// work runs. Closing the progress window is cancelling; where the work
// cannot stop it stays until the work ends.
#pragma once

#include "VtBookJob.h"

#include <QString>

#include <functional>

class QWidget;

// Runs Work as a book job and waits for it with the progress window (titled
// Caption) over Parent. Work reports through the control and, when
// Cancellable, looks at its Cancelled; it returns false (or raises) when it
// failed and must not touch widgets or the global object (it opens its own
// connection to the book file). While it runs every change through the open
// book's connection fails with Refusal. Work that returns false after a
// cancel counts as cancelled. Work that may not start now (another job runs,
// the book is in the middle of a transaction) is Failed with a message
// saying so, and no window shows.
TVtBookJobResult VtRunBookJob(QWidget *parent, const QString &caption, const QString &refusal, bool cancellable,
                              const std::function<bool(TVtJobControl &job)> &work);
