// Screenshots of the cash dialogs (split, transfer in both layouts and with
// a fee, deposit, withdrawal, exchange, foreign currency, reconciliation)
// filled with the fixture book's household (--grab-cash <folder>).
#pragma once

class QApplication;
class QCommandLineParser;

void AddCashDialogOptions(QCommandLineParser &parser);
// Runs what the options ask for; -1 when they ask nothing of these dialogs.
int RunCashDialogGallery(QCommandLineParser &parser, QApplication &app);
