// The dialogs the book object asks the user through: the welcome dialog and
// the file chooser for opening, creating and restoring books.
#pragma once

#include "VtBook.h"

#include <QList>
#include <QString>
#include <QUrl>

// The file chooser: a file dialog with the request's title, filter, folder,
// proposed name and default extension, run through VtExecModal. The chosen
// path, '' when cancelled. Typed names need not exist; the book object checks.
QString ExecuteBookFileDialog(const TVtBookFileRequest &request);
// A file's size as every dialog of the program writes it, in whole
// kilobytes, cut, grouped in thousands: "228KB", "1,536KB" (the file
// chooser's list, the backup list, the book's size before and after
// optimising).
QString VtFileSizeText(qint64 ABytes);
// What the file chooser's 类型 column says of the program's own files:
// "账簿文件" for a book (.vtb), "账簿备份文件" for a backup (.vtz); '' for
// any other file, which keeps the desktop's word.
QString VtBookFileKindText(const QString &AFileName);
// The chooser's side list: the computer, the home folder and AInitialDir,
// leaving out any folder under the system's temporary folder.
QList<QUrl> VtBookSidebarUrls(const QString &AInitialDir);
// A filter "description|pattern|..." as the file dialog lists it.
QString VtBookDialogFilter(const QString &filter);

// Hands the welcome dialog, the file chooser and the password prompt of a
// book a restore replaces to the book object. The
// program's main and the test mains call it once at start-up.
void RegisterShellBookDialogs();

// Loads Qt's own Chinese texts (standard buttons, file dialogs) from Qt's
// translations folder; false when they are not installed.
bool InstallQtChineseTranslations();
