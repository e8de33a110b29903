// Screenshots of the cash dialogs (split, transfer in both layouts and with
// a fee, deposit, withdrawal, exchange, foreign currency, reconciliation)
// filled with the fixture book's household (--grab-cash <folder>).
#pragma once

class QApplication;
struct TVtGalleryArgs;
class QString;

// The option that draws this set ("name=folder|what"), for VtGalleryArgs.
QString CashDialogOption();
// Runs what the options ask for; -1 when they ask nothing of these dialogs.
int RunCashDialogGallery(const TVtGalleryArgs &args, QApplication &app);
