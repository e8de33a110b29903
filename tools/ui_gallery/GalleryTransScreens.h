// The transaction screens in the gallery, over a small book written through
// the ledger classes (three months of incomes, expenses and a split, an
// attachment, a flagged note): a detail grid page with its icons and hint,
// the attachment dialog previewing a picture, the note dialog, and the
// income pie, the income/expense bars and a month-end trend
// (--grab-trans <folder>).
#pragma once

#include <QStringList>

class QApplication;
struct TVtGalleryArgs;
class QString;

// The option that draws this set ("name=folder|what"), for VtGalleryArgs.
QString TransScreenOption();
// Runs what the options ask for; -1 when they ask nothing of these screens.
int RunTransScreenGallery(const TVtGalleryArgs &args, QApplication &app);
// Saves the pictures into the folder; the names not saved go to failed.
void GrabTransScreens(const QString &folder, QStringList &failed);
