// The dialogs the book object asks the user through: the welcome dialog and
// the file chooser for opening, creating and restoring books.
#pragma once

#include "VtBook.h"

#include <QString>

// The file chooser: a file dialog with the request's title, filter, folder,
// proposed name and default extension, run through VtExecModal. The chosen
// path, '' when cancelled. Typed names need not exist; the book object checks.
QString ExecuteBookFileDialog(const TVtBookFileRequest &request);
// A filter "description|pattern|..." as the file dialog lists it.
QString VtBookDialogFilter(const QString &filter);

// Hands the welcome dialog and the file chooser to the book object. The
// program's main and the test mains call it once at start-up.
void RegisterShellBookDialogs();

// Loads Qt's own Chinese texts (standard buttons, file dialogs) from Qt's
// translations folder; false when they are not installed.
bool InstallQtChineseTranslations();
