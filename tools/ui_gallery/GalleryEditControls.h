// The edit controls in the gallery: a sample expense dialog with a list
// combo, an amount edit, a date edit and a note, and screenshots of it with
// each pop-up open (--grab-edits <folder>).
#pragma once

class QApplication;
class QCommandLineParser;
class QPixmap;
class QWidget;

void AddEditControlOptions(QCommandLineParser &parser);
// Runs what the options ask for; -1 when they ask nothing of the edits.
int RunEditControlGallery(QCommandLineParser &parser, QApplication &app);

// The screen as it shows a window and any pop-up of it: the real screen
// where the platform can give it, else the windows drawn over each other.
QPixmap GrabScreen(QWidget *dialog, QWidget *popup);
