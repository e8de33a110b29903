// The finance diary "理财日记": one rich-text entry per day of the open book
// (table diary), with a weather word, a calendar to pick the day and the
// entries of a month. A non-modal window without owner, deleted when it
// closes. A day is written by one window: asking for a day a window of the
// book already shows brings that window forward, and a save that would
// replace an entry stored meanwhile by another window asks first.
//
// The entry of the day FDiaryDate is what the editor holds. Every way of
// leaving the day saves it first when it has text and was changed
// (autosave): opening another day, deleting another day's entry, closing
// the window, the book closing (VtSaveDiaries) and the program ending
// (VtCloseDiaries). FDiaryDate moves only after the previous day is stored,
// and a failed save keeps the day and the window. An emptied entry is not
// autosaved: the stored one stays.
//
// The window writes only into the book it was opened on. Once that book is
// closed, whatever needs it (a day, the month list, a save) offers to open
// it again through the main window; closing with unsaved text offers the
// same or says the text will be lost, and closes only when told to.
//
// content holds the editor's document as HTML, UTF-8 bytes; a stored value
// in RTF opens as its plain text and is written as HTML at the next save.
// The editor loads no resource named by stored HTML.
#pragma once

#include <optional>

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
    // Opens the day, the open one saved first; false when the day stays
    // (its save failed, or its book is closed and was not opened again).
    bool OpenDiary(const TDateTime &ADate);
    // Writes the editor's entry as the entry of FDiaryDate (one database
    // transaction: the day's old row goes, the new one comes). When the
    // stored entry changed since this window loaded it, the user is asked
    // first; false when the user kept the stored one (nothing written, the
    // editor keeps its text).
    bool SaveDiary();
    // The entries of DiaryYear/DiaryMonth, newest first.
    void LoadMonthDiary();
    // "删除日记": deletes the month list's selected entry and opens today.
    void atdeldiaryExecute();
    // Prints the entry (打印 asks for the printer first).
    void PrintDiary(QPrinter &APrinter);

    TDateTime DiaryDate() const { return FDiaryDate; }
    // The book the window writes into.
    const QString &BookFile() const { return FBookFile; }
    // Whether that book is the one open now.
    bool BookOpen() const;
    // The editor holds changed text that autosave would store.
    bool HasUnsavedText() const;
    // Autosave before the day is left; false when it must not be left (the
    // save failed and said why, or the book is closed and the user kept the
    // window). AClosing: the window is closing, so a closed book may also
    // be given up, after the user agreed to lose the text.
    bool SaveBeforeLeaving(bool AClosing);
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
    // Escape closes the window (saving as closing does) when no control
    // took the key for itself.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreateMenus();
    // True when the window's book is open, after offering to open it
    // again when it is not.
    bool RequireBook();
    // "这篇日记所在的账簿“…”已经关闭", the start of every word about it.
    QString ClosedBookText() const;
    // A main window can open the window's book again: it is there and so
    // is the file.
    bool CanReopenBook() const;
    // Opens the window's book again through the main window; false when it
    // cannot or the book did not open.
    bool ReopenBook();
    // The save of 保存: errors are said, not thrown.
    void SaveNow();
    // The month list moved by AMonths (上月, 下月).
    void MoveMonth(int AMonths);
    // Opens the day the calendar marks when it is not the open one; a day
    // that cannot be left is marked again.
    void FollowCalendar();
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
    bool FFollowing = false;
    QString FBookFile; // the book the window writes into
    // The day's stored entry as the window loaded or last saved it
    // (content and weather; none while the day had no row).
    std::optional<QByteArray> FLoadedEntry;
    std::optional<QByteArray> StoredEntry() const;
    bool FUpdating = false;
    bool FDragging = false;
    QString FFileName;
};

// Opens a diary window on the day; a window of the open book already on
// that day is brought forward instead.
TDiaryForm *ShowDiaryForm(const TDateTime &ADate);
// The window the last ShowDiaryForm made, null once it is gone.
TDiaryForm *DiaryForm();
// Before the open book closes: every diary window of that book saves its
// day. False when one could not (it said why); the book should stay open.
bool VtSaveDiaries();
// The program ends: every diary window closes, saving its day or asking
// about a closed book. False when one stays open.
bool VtCloseDiaries();
