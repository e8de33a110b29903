// A write to the book that did not happen, said as the user needs it: the
// book is read-only, the disk is full, the book file is gone.
//
// TVtDataBase raises EVtWriteFailed for SQLite's read-only, disk-full and
// I/O failures and before any write to a book file that was moved or
// deleted while open. The statement runners and RaiseError pass it on with
// its own message only; the statement, SQLite's words and the unit and
// procedure lines go to the log (category "vantrel.write").
#pragma once

#include "VtError.h"

#include <QLoggingCategory>

class EVtWriteFailed : public EVtError
{
public:
    using EVtError::EVtError;
};

Q_DECLARE_LOGGING_CATEGORY(lcWriteFailure)

// What the user is told when a write did not reach the book because its
// file was moved or deleted while open, or because it is read-only.
QString VtBookMovedText(const QString &fileName);
QString VtBookReadOnlyText(const QString &fileName);
