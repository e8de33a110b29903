// The finance diary "理财日记": one rich-text entry per day of the open book
// (table diary), with a weather word, a calendar to pick the day and the
// entries of a month. A non-modal window without owner; every
// ShowDiaryForm makes another, deleted when it closes.
//
// The entry of the day FDiaryDate is what the editor holds. Opening another
// day first saves the open one when it has text and was changed (autosave),
// so FDiaryDate moves only after the previous day is stored; closing
// autosaves too, and a failure keeps the window open. An emptied entry is
// not autosaved: the stored one stays.
//
// content holds the editor's document as HTML, UTF-8 bytes; a stored value
// in RTF opens as its plain text and is written as HTML at the next save.
// The editor loads no resource named by stored HTML.
#pragma once

#include "VtDateValue.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPrinter;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class TdsCalendar;
class TVtNavLabel;
class VtGrid;

class TDiaryForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TDiaryForm(QWidget *parent = nullptr);
    ~TDiaryForm() override;

    // Sets the calendar to the day and opens it.
    void InitForm(const TDateTime &ADate);
    void OpenDiary(const TDateTime &ADate);
    // Writes the editor's entry as the entry of FDiaryDate (one database
    // transaction: the day's old row goes, the new one comes).
    void SaveDiary();
    // The entries of DiaryYear/DiaryMonth, newest first.
    void LoadMonthDiary();
    // "删除日记": deletes the month list's selected entry and opens today.
    void atdeldiaryExecute();
    // Prints the entry (打印 asks for the printer first).
    void PrintDiary(QPrinter &APrinter);

    TDateTime DiaryDate() const { return FDiaryDate; }
    int DiaryYear = 0;
    int DiaryMonth = 0;

    QTextEdit *Editor = nullptr;
    TdsCalendar *CalendarDiary = nullptr;
    VtGrid *GridDiary = nullptr;
    QLabel *lbllist = nullptr;
    TVtNavLabel *btnprior = nullptr;
    TVtNavLabel *btnnext = nullptr;
    QComboBox *CbxWeather = nullptr;
    QFontComboBox *cbxfontname = nullptr;
    QSpinBox *edtfontsize = nullptr;
    QToolButton *btnfontcolor = nullptr;
    QLabel *status0 = nullptr;
    QLabel *status1 = nullptr;
    QLabel *statushint = nullptr;
    QAction *atsave = nullptr;
    QAction *atprint = nullptr;
    QAction *atbold = nullptr;
    QAction *atitalic = nullptr;
    QAction *atunderline = nullptr;
    QAction *atalignleft = nullptr;
    QAction *ataligncenter = nullptr;
    QAction *atalignright = nullptr;
    QAction *atbullet = nullptr;
    QAction *atcut = nullptr;
    QAction *atcopy = nullptr;
    QAction *atpaste = nullptr;
    QAction *atundo = nullptr;
    QAction *atselectall = nullptr;
    QAction *atfont = nullptr;
    QAction *atcolor = nullptr;
    QAction *atdeldiary = nullptr;

    // The colour 颜色 applies (tests set it; the button asks the user).
    void ApplyColor(const QColor &AColor);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreateMenus();
    // Saves when the editor holds changed text.
    void AutoSave();
    void SetCaption();
    // status1: "修改" while the editor holds unsaved changes.
    void ShowModified();
    // The toolbar and status from the selection's attributes.
    void SelectionChange();
    void UpdateEditActions();
    void MergeFormat(const QTextCharFormat &AFormat);
    void ToggleBullet();
    void ChooseFont();
    void ChooseColor();
    void ShowColor(const QColor &AColor);

    TDateTime FDiaryDate;
    QString FBookFile; // the book the window writes into
    bool FUpdating = false;
    bool FDragging = false;
    QString FFileName;
};

// Opens another diary window on the day.
TDiaryForm *ShowDiaryForm(const TDateTime &ADate);
// The window the last ShowDiaryForm made, null once it is gone.
TDiaryForm *DiaryForm();
