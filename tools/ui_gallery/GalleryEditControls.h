// The edit controls in the gallery: a sample expense dialog with a list
// combo, an amount edit, a date edit and a note, and screenshots of it with
// each pop-up open (--grab-edits <folder>).
#pragma once

class QApplication;
struct TVtGalleryArgs;
class QString;
class QPixmap;
class QWidget;

// The option that draws this set ("name=folder|what"), for VtGalleryArgs.
QString EditControlOption();
// Runs what the options ask for; -1 when they ask nothing of the edits.
int RunEditControlGallery(const TVtGalleryArgs &args, QApplication &app);

// A window and any pop-up of it, drawn over each other where they stand,
// with a margin of the preview's surround.
QPixmap GrabScreen(QWidget *dialog, QWidget *popup);
