// The main window: the frame of the program with its menu bar, toolbar, page
// host and status bar. While it is created it opens the start-up book (asking
// for its password), registers the page table with the page host, checks the
// maker's feed for a new version and, in a tray start, goes to the tray. Every
// navigation of the program ends in its page host.
//
// A book opened without its password (a tray start, or a refused prompt on
// restoring) stays locked: the book's menus, toolbar and pages stay hidden
// and no page opens until the password is given. A refused prompt at opening
// closes the book, at start-up and from the menus alike.
#pragma once

#include "VtBook.h"
#include "VtFormDisplay.h"
#include "VtMruList.h"
#include "VtUtils.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QToolButton;
class TInactivityApp;
class TVtIdleLock;
class TVtJobControl;
class TNetAdmin;

// The page host of the main window; it can also let go of every page, which
// it does when the book they show is closed.
class TVtMainPageDisplay : public TVtPageDisplay
{
    Q_OBJECT
public:
    using TVtPageDisplay::TVtPageDisplay;
    // Frees every hosted page and empties the history.
    void ClearPages();
};

// One line of the status-bar news: its text and its code (-1 the new-version
// line, "1111" followed by the ID an announcement, "2222" followed by the ID
// an advert). The code is 64-bit, so no ID of the feed ends the program.
struct TVtNewsLine
{
    QString Text;
    qint64 Code = 0;
};

// The alert window: on top at the bottom right of the screen, it pages
// through its messages (rich text that may hold a link), fades in and hides
// itself after 10 seconds.
class TVtAlertWindow : public QFrame
{
    Q_OBJECT
public:
    explicit TVtAlertWindow(QWidget *parent = nullptr);
    void AddMessage(const QString &html);
    // Shows the first message and the window.
    void ShowFirst();
    void ShowMessage(int index);
    // Closes the window after its last message, else shows the next one.
    void NextOrClose();
    void CloseWindow();
    int Current() const { return FCurrent; }
    int MessageCount() const { return int(FMessages.size()); }

    QLabel *lblMessage = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnClose = nullptr;
    QTimer *HideTimer = nullptr;

signals:
    void LinkClicked(const QString &link);

private:
    QStringList FMessages;
    int FCurrent = 0;
};

class TVtMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // Arguments: the program's command-line arguments after its own name.
    // Runs the whole start-up; see the top of this file.
    explicit TVtMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    // Closes the book and frees the book object, the feed client and the
    // preferences object.
    ~TVtMainForm() override;

    // The user started an upgrade while the window was created: the program
    // is to end at once (no book was opened).
    bool Terminated() const { return FTerminated; }
    // Shows the window after its creation: normally; in a tray start with a
    // book, not at all (the tray icon stands for it) or, where there is no
    // tray, minimised.
    void ShowAtStart();

    // --- navigation
    // Opens a page: the four values go unchanged to the page host's AddFormEx.
    // Nothing opens while the book is locked.
    void ShowPage(TPageTag APageTag, int ABusinessTag = 0, const QString &AParamTag = QString(),
                  const QString &ALongParam = QString());
    void ShowHome();
    // Whether the page table names a class for the tag that the program
    // provides.
    bool PageAvailable(TPageTag APageTag) const;

    // --- books
    // Opens a book file as the open-book command and the recent-books list
    // do; false when it does not exist, cannot be opened or its password was
    // not given (the book is then closed), and when a diary of the open book
    // could not save its day (the open book stays).
    bool OpenBook(const QString &ABookFile);
    // The book object has just opened a book (the open command, a restore):
    // its password is asked when it has one (refused: the book closes), then
    // the window shows it. False when it was closed.
    bool FollowOpenedBook();
    // Whether a book may be opened as far as other copies of the program
    // go: nobody else holds it; or a copy on another computer does and the
    // user, warned, takes its lock over. Says why when not.
    bool MayOpenHeldBook(const QString &ABookFile);
    // Shows or hides everything that works on a book.
    void SetMenusVisible(bool Visible);
    void CreateNoBookPanel();
    // A book is open and protected, and its password has not been given
    // (at start, or no longer: after the idle time, or while the window is
    // away with the password asked after the tray). The one test of
    // "locked" for every window, command, alert and way back.
    bool BookLocked();
    // Closes the book and writes the recent-books list; errors are ignored.
    void CloseBookAndSaveMru();
    // Writes the recent-books list to its file; raises EVtError when it
    // cannot.
    void SaveMruList();
    const TVtMruList &MruList() const { return FMruList; }

    // --- the command table
    // What a command runs while it is enabled: "page:<page tag>",
    // "dialog:<command>", "own:<command>"; '' while it is disabled (its page
    // class or dialog is not registered, or the book state does not allow it).
    QString CommandTarget(const QString &name);
    // The same for a report item, by its upper-cased component name.
    QString ReportItemTarget(const QString &itemName);
    // Enables every command exactly when CommandTarget names a target.
    void UpdateCommands();
    // Runs a command of the table (nothing when it is disabled).
    void RunCommand(const QString &name);
    // The report items of "报表(R)".
    const QList<QAction *> &ReportItems() const { return FReportItems; }
    void ReportItemClick(const QString &itemName);
    // The first account of the account list with the type, not written off,
    // on the page; the new-account wizard first when there is none.
    void ShowAcctList(int acctType, TPageTag pageTag);
    // The page on show reloads.
    void RefreshActivePage();
    // The account submenu "选择帐户记帐" and the register submenu "登记簿", as
    // they are rebuilt each time they open.
    void FillAccountMenu();
    void FillRegisterMenu();

    // --- quitting
    // The quit sequence by QuitWay, after the diary windows have closed;
    // false when the user cancelled or a diary stayed open (the program
    // keeps running).
    bool QuitSequence();
    // The end of the session (or SIGTERM): the open book's diaries are saved,
    // the book is closed and the recent books written, no question, sound or
    // backup; with quit, the window closes, or, while a modal dialog runs
    // its own event loop, the program ends there (preferences written).
    void EndSession(bool quit);
    // The book was opened and given its password in this run.
    bool OpenedThisSession() const { return FOpenedThisSession; }
    // How long the backup hint stays after the automatic quit backup.
    int FQuitHintMSecs = 1000;
    // The packing of the automatic quit backup, run on a worker thread;
    // empty: TVtBook::PackQuitBackUp. Tests put work here that they control.
    std::function<bool(const QString &book, const QString &backFile, TVtJobControl &job)> FQuitBackUpWork;

    // --- alerts
    void HandleBookAlert(TAlertType AType, int APoolID);
    void UpdateAlertCount();
    // A book left open into a later day does that day's work (TVtBook::
    // FollowToday) and the page on show is read again; not while a dialog
    // or a database transaction is open (the next tick tries again). True
    // when the day's work ran. DayTimer calls it every minute.
    bool FollowToday();
    QTimer *DayTimer = nullptr;
    void StartAlertBlink();
    void StopAlertBlink();
    TVtAlertWindow *AlertWin = nullptr;
    QTimer *BlinkTimer = nullptr;

    // --- skins
    // The skin picker under "换肤".
    void ShowSkinPicker();
    QToolButton *btnSkin = nullptr;
    QWidget *SkinPicker = nullptr;

    // --- tray
    // A left click on the tray icon at a point: the menu opens there once
    // 500 ms have passed without a second click.
    void TrayLeftPress(const QPoint &point);
    void TrayTimerTimer();
    void TrayDoubleClick();
    // The clock of the tray timing in milliseconds (monotonic unless a test
    // puts its own in place).
    std::function<qint64()> TrayClock;
    QMenu *TrayMenu = nullptr;
    QTimer *TrayTimer = nullptr;

    // --- tray start and restore
    // The tray start's reminder: a balloon when nothing was entered for more
    // than three days.
    void ShowIdleReminder();
    // The restore request of a second start: a window hidden in the tray
    // comes back (asking for the password when the book is protected and
    // either the password is asked after the tray or not given yet); then the
    // window comes to the front.
    void RestoreRequest();
    // A second start was given a book: the window comes back as for the
    // restore request, then opens the book as the open command does, asking
    // first when another book is open. The book on show stays when the
    // window stays locked or the question is answered No.
    void OpenRequest(const QString &ABookFile);
    // Minimises, to the tray or to the task bar as the preferences (or the
    // question on minimising) say.
    void atMiniMizeExecute();
    // The same; the question on minimising only when MayAsk.
    void MinimiseWindow(bool mayAsk);
    // Restores and maximises the window, asking for the password first when
    // the book needs it.
    void atMaximizeExecute();
    void StartIdleWatch();
    // Starts the idle watch while a book is open and an idle time is set,
    // stops it otherwise; called whenever a book opens or closes and when
    // the protection settings were saved.
    void UpdateIdleWatch();
    // The idle time has passed: a protected book is locked (every window of
    // the program covered, its password to be given again on every way
    // back: the task bar, the tray, a second start, the cover's "解锁"), and
    // the window goes to the tray or the task bar.
    void IdleTimeout();
    TVtIdleLock *IdleLock() const { return FIdleLock; }

    // --- first activation and status-bar news
    void FormActivate();
    void LoadStatusNews();
    void AdvertTimerTimer();
    void StatusNewsClick();
    const QList<TVtNewsLine> &AdvertStrList() const { return FAdvertStrList; }
    int CurrentAdvert() const { return FCurrentAdvert; }

    // --- state
    bool HasShowHome() const { return FHasShowHome; }
    void SetHasShowHome(bool value) { FHasShowHome = value; }
    bool HasShowUpdatePrice() const { return FHasShowUpdatePrice; }
    void SetHasShowUpdatePrice(bool value) { FHasShowUpdatePrice = value; }
    bool HasUpdateStatusBar() const { return FHasUpdateStatusBar; }
    bool MaxForm() const { return FMaxForm; }
    bool TrayStart() const { return FFirstArgument == QLatin1String("/T"); }
    const QString &CurrentTopicID() const { return FCurrentTopicID; }
    TVtBook *Book() const { return FBook.get(); }
    TNetAdmin *NetAdmin() const { return FNetAdmin; }
    // An action by its name; null when there is none.
    QAction *Action(const QString &name) const { return FActions.value(name); }

    // Fields the tray and the session end use.
    bool WindowDown = false;
    QPoint TrayLeftClickPoint;
    qint64 TrayLeftClickTime = 0;
    TInactivityApp *IdleApp = nullptr;

    // --- components (object names as the design names them)
    TVtMainPageDisplay *frmdsp = nullptr;
    // In the page host's place while no book is open: what to do, with the
    // buttons "新建账簿" (btnNoBookNew) and "打开账簿" (btnNoBookOpen).
    QWidget *pnlnobook = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuImportExport = nullptr;
    QMenu *mnuEnter = nullptr;
    QMenu *mnuSelectAcct = nullptr;
    QMenu *mnuRegister = nullptr;
    QMenu *mnuPlan = nullptr;
    QMenu *mnuReport = nullptr;
    QMenu *mnuSetup = nullptr;
    QMenu *mnuTool = nullptr;
    QMenu *mnuHelp = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *timnewalert = nullptr;
    QAction *timusbdisk = nullptr;
    QToolButton *stiNews = nullptr;
    QSystemTrayIcon *TrayIcon = nullptr;
    QTimer *AdvertTimer = nullptr;
    // The recent books of the File menu, newest first.
    QList<QAction *> MRUList;
    // Actions the window's own code runs.
    QAction *actnewfile = nullptr;
    QAction *actopenfile = nullptr;
    QAction *actrestorefile = nullptr;
    QAction *actclose = nullptr;
    QAction *actprogramupdate = nullptr;
    QAction *atMiniMize = nullptr;
    QAction *atMaximize = nullptr;

signals:
    // A tray balloon was shown (or would have been, where there is no tray).
    void BalloonShown(const QString &title, const QString &text);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RegisterPageTable();
    void FormCreate();
    bool LoadStartBook();
    // Tells (once) that the automatic backup of the last quit failed.
    void TellFailedQuitBackUp();
    // The automatic quit backup of Book (closed) into BackFile, beside the
    // window with the hint's progress and "取消".
    void QuitBackUp(const QString &book, const QString &backFile);
    void SetBookTitle();
    void ClearBookTitle();
    void CloseOpenBook();
    void UpdateMruMenu();
    void MruItemClick(int index);
    void actnewfileExecute();
    void actopenfileExecute();
    void frmdspChanging(QObject *Sender, QWidget *NewForm, bool &Cancel);
    void frmdspAfterAddForm(QObject *Sender, QWidget *NewForm);
    void ShowTrayBalloon(const QString &title, const QString &text);
    bool TrayAvailable() const;
    void ShowRestored();
    void UnlockAfterRestore();
    bool AskPassword();
    // Locks an open protected book whose password was given: the password
    // no longer counts, the book's menus hide, the alert window closes and
    // every window is covered (TVtIdleLock). False when nothing was locked.
    bool LockProtectedBook();
    void ShowNewsLine(int index);
    void QueueFormActivate();

    QAction *AddAction(const QString &name, const QString &caption);
    bool BookUsable();
    bool OwnCommandAvailable(const QString &name);
    static QString WebAddressSetting(const QString &name);
    static QString CalculatorProgram();
    int FirstAccountOfType(const QList<int> &types);
    bool IsAccountId(int id);
    void actnewaccountExecute();
    void actenterloanExecute();
    void actalertExecute();
    void actrestorefileExecute();
    void BringToFront();
    void BookOpened();
    void CreateTray();
    qint64 TrayTicks() const;
    void TrayMenuOpening();
    void BlinkTimerTimer();
    void ShowAlertMessage(int poolId, const QString &detail);
    void MarkOwnMinimise();
    void MinimisedByUser();

    QStringList FArguments;
    QString FFirstArgument;
    std::unique_ptr<TVtBook> FBook;
    TNetAdmin *FNetAdmin = nullptr;
    TVtMruList FMruList;
    QHash<QString, QAction *> FActions;
    QAction *FMruSeparator = nullptr;
    QList<TVtNewsLine> FAdvertStrList;
    int FCurrentAdvert = 0;
    qint64 FShownNewsCode = 0;
    QString FCurrentTopicID;
    bool FHasShowHome = false;
    bool FHasShowUpdatePrice = false;
    bool FHasUpdateStatusBar = false;
    bool FMaxForm = false;
    bool FTerminated = false;
    bool FStartInTray = false;
    bool FUnlocking = false;
    bool FInActivate = false;
    bool FActivatePending = false;
    bool FSkipNextActivation = false;
    bool FOpenedThisSession = false;
    bool FQuitBackUpRunning = false;
    bool FBlinkOn = false;
    QList<QAction *> FReportItems;
    QAction *FBackAction = nullptr;
    QAction *FForwardAction = nullptr;
    QAction *FTrayAlert = nullptr;
    QAction *FTrayExpense = nullptr;
    QAction *FTrayTransfer = nullptr;
    QList<QAction *> FTraySeparators;
    QElapsedTimer FTrayClock;
    bool FOwnMinimise = false;
    TVtIdleLock *FIdleLock = nullptr;
    qint64 FOwnMinimiseAt = 0;
};

// Processes pending events until the time has passed.
void VtWaitPumpingMessages(int milliseconds);

// The main window of the program; null while there is none.
TVtMainForm *VtMainForm();

// The motto of the day: the line of the motto file whose zero-based index is
// the day of the month, after "--理财格言--", when the file has more lines
// than that; otherwise "理财贵在坚持，点点滴滴之中必有收获。".
QString VtMottoText(const QString &mottoFile, const TDateTime &today);
// The tray start's reminder text for the book's latest entry date: the whole
// calendar days since then followed by "天没有记账了!" and the motto, when the
// entry lies between the empty date and today and more than three days back;
// '' otherwise.
QString VtIdleReminderText(const TDateTime &lastEntry, const TDateTime &today, const QString &mottoFile);
