// The pickers and small controls in the gallery, over a small book copied
// from the template: the record pickers, a tree and a memo drop-down, a
// month calendar and a planner, a progress ring and bar, and screenshots
// with each drop-down open (--grab-pickers <folder>).
#pragma once

class QApplication;
struct TVtGalleryArgs;
class QString;

// The option that draws this set ("name=folder|what"), for VtGalleryArgs.
QString PickerOption();
// Runs what the options ask for; -1 when they ask nothing of the pickers.
int RunPickerGallery(const TVtGalleryArgs &args, QApplication &app);
