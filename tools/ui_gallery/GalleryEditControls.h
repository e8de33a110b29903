// The edit controls in the gallery: a sample expense dialog with a list
// combo, an amount edit, a date edit and a note, and screenshots of it with
// each pop-up open (--grab-edits <folder>).
#pragma once

class QApplication;
class QCommandLineParser;

void AddEditControlOptions(QCommandLineParser &parser);
// Runs what the options ask for; -1 when they ask nothing of the edits.
int RunEditControlGallery(QCommandLineParser &parser, QApplication &app);
