// Why a book cannot be opened or read, in the user's words.
//
// SQLite says why in English ("file is not a database", "database disk image
// is malformed") and PRAGMA quick_check answers in lines of its own; the
// user is told in Chinese, and SQLite's words go to the log ("vantrel.book").
#pragma once

#include <QLoggingCategory>
#include <QString>

class TVtDataBase;

// "vantrel.book": what SQLite and the book's own work say, for the log.
Q_DECLARE_LOGGING_CATEGORY(lcBook)

// Why SQLite could not open or read a book: a file that is no database (or
// one under another key), damaged pages, a disk, permission or space fault,
// a file in use. A failure of any other kind (a fault in a statement) keeps
// SQLite's own message. Code is SQLite's result code (extended codes are
// taken by their primary code).
QString VtDatabaseReasonText(int code, const QString &sqliteMessage);
// The reason VtDatabaseReasonText gives a file that is no database under
// the book key: such a file is not taken for a damaged book.
QString VtNotADatabaseText();
// PRAGMA quick_check of an open database: '' when it answers "ok", else what
// it found in words ("数据库完整性检查发现3处错误（涉及第4、7页）"); the
// check's own lines go to the log. A file too damaged for the check to run
// raises, as any read of it does.
QString VtQuickCheck(TVtDataBase &db);
