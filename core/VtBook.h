// The book object of the main window: which book file is active, choosing
// the book at start-up, creating a book from the empty template, opening and
// closing books (with the global object), backups and restores, the book
// password, the date protection of old records, and the open book's alerts.
//
// The book object asks the user through two hooks that the shell registers
// at start-up (the welcome dialog and the file chooser); with nothing
// registered they answer "nothing chosen" and say so in the debug log
// (category vantrel.book).
//
// The last book and the history of manual backups are program settings
// (VtSettings.h): "LastedFile" and the group "BackUpHistory", one value per
// backup named by its date-time "yyyy-MM-dd hh:mm:ss" (so the settings' sorted
// order is the order of time). Automatic backups are the keys of section
// [AutoBackUp] of "UserHabit.dat", named by the same date-time text.
#pragma once

#include "VtClasses.h"
#include "VtPlanningBase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;
class TGlobalObject;
class TVtBook;
class TVtIniFile;
class TVtJobControl;

// The space left for writing in the file system of a folder, in bytes (-1
// when it cannot be told).
using TVtFreeSpaceProbe = std::function<qint64(const QString &folder)>;
// Replaces how a restore asks for the space left (an empty one puts back the
// file system's own answer); returns the previous.
TVtFreeSpaceProbe SetVtFreeSpaceProbe(TVtFreeSpaceProbe probe);

// What a file chooser is asked to show.
struct TVtBookFileRequest
{
    bool Save = false;   // a save dialog; an open dialog otherwise
    QString Title;
    QString DefaultExt;  // added to a typed name without extension, no dot
    QString Filter;      // "description|pattern" pairs, joined by '|'
    QString InitialDir;
    QString FileName;    // the proposed name
};

// Shows a file chooser; the chosen path, '' when cancelled.
using TVtBookFileDialog = std::function<QString(const TVtBookFileRequest &request)>;
// Installs the file chooser (an empty one removes it); returns the previous.
TVtBookFileDialog SetVtBookFileDialog(TVtBookFileDialog dialog);

// Shows the welcome dialog: 0 new book, 1 open an existing one, -1 closed
// without a choice. BookFile comes back with the name of the new book ('' to
// choose it in a save dialog).
using TVtFirstFormDialog = std::function<int(QString &bookFile)>;
// Installs the welcome dialog (an empty one removes it); returns the previous.
TVtFirstFormDialog SetVtFirstFormDialog(TVtFirstFormDialog dialog);

// Asks for the password of the book object's active book (closed, a book a
// restore is about to replace); true when it was given.
using TVtBookPasswordDialog = std::function<bool(TVtBook &book)>;
// Installs the password prompt (an empty one removes it: a protected book is
// then never replaced by a restore at start-up); returns the previous.
TVtBookPasswordDialog SetVtBookPasswordDialog(TVtBookPasswordDialog dialog);

// Says what an opening book is busy with while its file is checked beside
// the window (a few words; '' when the check is over). The window shows it
// on the splash or wherever it is. Installs the notice (an empty one removes
// it); returns the previous.
using TVtBookCheckNotice = std::function<void(const QString &word)>;
TVtBookCheckNotice SetVtBookCheckNotice(TVtBookCheckNotice notice);

// Who holds a book's lock, as far as its lock file tells.
struct TVtBookHolder
{
    // Another copy of the program has the book open.
    bool Held = false;
    // The computer named in the lock file ('' when the file itself is held
    // through another name, whose lock file lies elsewhere).
    QString Computer;
    // When the lock was taken (invalid when not known).
    QDateTime Since;
    // The holder is a copy on another computer (and nothing on this machine
    // holds the file itself): its lock may be taken over, at the user's word.
    bool OtherComputer = false;
};

class TVtBook : public TPersistent
{
public:
    // Takes the data folder (GetDataPath, which raises when it cannot be had).
    TVtBook();
    // Frees the global object the book created.
    ~TVtBook() override;
    TVtBook(const TVtBook &) = delete;
    TVtBook &operator=(const TVtBook &) = delete;

    // How long an opening waits for the file's check before the window's
    // loop turns and the check notice is given (a small book is checked in
    // less).
    int FCheckQuietMSecs = 150;

    // The book opened last ('' until one is); kept after closing.
    const QString &ActiveBookFile() const { return FActiveBookFile; }
    void SetActiveBookFile(const QString &value) { FActiveBookFile = value; }
    // The data folder, with a trailing "/".
    const QString &BookPath() const { return FBookPath; }
    // The empty template book's file name, in the program's folder.
    const QString &BlankFile() const { return FBlankFile; }
    bool Opened() const { return FOpened; }
    // Set by the shell once the user has given the book password.
    bool PassVerified() const { return FPassVerified; }
    void SetPassVerified(bool value) { FPassVerified = value; }
    // Records up to TranProtectDate may not be changed.
    bool TranProtected() const { return FTranProtected; }
    void SetTranProtected(bool value) { FTranProtected = value; }
    const TDateTime &TranProtectDate() const { return FTranProtectDate; }
    void SetTranProtectDate(const TDateTime &value) { FTranProtectDate = value; }
    // The open book's alerts: (the book, alert type, pool row ID).
    const TOnAlertMessage &OnAlert() const { return FOnAlert; }
    void SetOnAlert(TOnAlertMessage value) { FOnAlert = std::move(value); }

    // Start-up: the program's first argument decides. A ".vtb" file opens,
    // a ".vtz" backup is restored into a file the user picks and opened, any
    // other extension opens nothing (compared with case); no argument or
    // "/T" opens the last book. True when a book was opened.
    bool LoadBookFile();
    // The same with the program's arguments after its own name.
    bool LoadBookFile(const QStringList &arguments);
    // Opens the last book, or asks through the welcome dialog for a new book
    // or an existing one.
    bool OpenLastedFile();
    // The book to open at start-up: the last book opened when it still
    // exists, else the first book of the data folder, else the first one of
    // the folder "data" beside the program ('' when there is none). On a
    // removable drive in portable mode only that "data" folder counts.
    QString GetLastedFile() const;
    // Opens a book file. A file that cannot be opened as a book, or whose
    // check (PRAGMA quick_check) finds damage, sets the preferences' damage
    // flag and reason and gives false (nothing is written to it). What a
    // killed restore of the book left beside it is removed first. "LastedFile" names the file only once it opened. Errors while reading its parameters, entering the due
    // schedules and running the alert scans pass to the caller.
    // The book is locked while it is open (a lock file beside it, see
    // BookLockFile): a book another copy of the program holds raises
    // BookInUseText instead of opening, and a book that cannot be written
    // raises ReadOnlyBookText.
    // The name is kept as an absolute path (ActiveBookFile, "LastedFile").
    bool OpenBook(const QString &fileName);
    // Why a book cannot be kept where it lies: the file is read-only (no
    // write permission, or none of its write bits set), or its folder
    // cannot be written (SQLite writes its journal there). '' otherwise,
    // also for a file that does not exist.
    static QString ReadOnlyBookText(const QString &fileName);
    // Whether two paths name one book file: the same file on disk (symbolic
    // and hard links to it included), or, where one does not exist, the same
    // path once links are resolved. The one rule of "the same book".
    static bool SameBookFile(const QString &a, const QString &b);
    // The lock file of a book: the file's own path (links resolved) followed
    // by ".lock", naming the computer and process that hold it. Beside it
    // the book file itself is locked, so a hard link elsewhere is held too.
    // Both are held while the book is open (also through a restore) and
    // released on closing; the system releases them when the program dies,
    // and the next opening on this machine takes the lock file over.
    static QString BookLockFile(const QString &fileName);
    // Who else holds a book; nobody for the book this object holds itself.
    TVtBookHolder BookHolder(const QString &fileName) const;
    // Why a book with that holder cannot be opened here, naming the computer
    // and the time its lock was taken where they are known; '' when nobody
    // holds it.
    static QString BookHeldText(const QString &fileName, const TVtBookHolder &holder);
    // Why a book cannot be opened here because another running copy of the
    // program holds it; '' when no other copy does (also for the book this
    // object holds itself).
    QString BookInUseText(const QString &fileName) const;
    // Removes the lock of a copy on another computer (BookHolder's
    // OtherComputer), after the user was warned, so that the book opens
    // here. False, with nothing removed, for any other holder.
    bool TakeOverBookLock(const QString &fileName);
    // A book left open into a later day lives in that day: when today is
    // later than the day the open book last did its day's work for (at
    // opening or at an earlier call), reads the date protection again (a
    // rolling one counts back from today) and does what opening the book
    // today does: the due scheduled entries and reminders, then the alert
    // scans; true then. False while the day is the same or earlier (a clock
    // set back: each day's scans run once) or no book is open. Errors pass
    // to the caller, as at opening; the day counts as done all the same.
    // The main window calls it on a timer.
    bool FollowToday();
    // The day the open book last did its day's work for.
    const TDateTime &BookDay() const { return FBookDay; }
    // Whether a file opens as a book, on a connection of its own (the open
    // book is not touched, nothing is written): '' when it does, else the
    // reason ("文件不存在" for a missing file, else the database's message).
    static QString CheckBookFile(const QString &fileName);
    // A copy of the empty template (mode 0600): in the data folder under FileName, or,
    // when FileName is '', under the name chosen in a save dialog. The new
    // file's path, '' when nothing was created. Raises "新建账簿时发生错误："
    // followed by the cause on an error.
    QString NewBook(const QString &fileName);
    // Closes the open book and frees the global object. The flag has no
    // effect. Always true.
    bool CloseBook(bool backUp);
    // Restores a backup into a book file the user picks and opens it; false
    // when cancelled or when the backup cannot be restored (RestoreError
    // says why). An existing book picked is replaced as RestoreBook replaces
    // the active book: a protected one only after its password was given
    // (asked through the password prompt), and kept first as a copy.
    bool OpenBackFile(const QString &backFile);
    // A backup without user password, recorded in the backup history (the
    // newest ten are kept) and as the last backup time. False, with nothing
    // recorded, when the archive cannot be written.
    bool BackUpBook(const QString &bookFile, const QString &backFile);
    // Records a manual backup already written (TVtPack::PackOpenBook on a
    // worker thread) as BackUpBook does.
    void RecordBackUp(const QString &backFile);
    // The backup on quitting: a manual backup, or an automatic one recorded
    // in [AutoBackUp], after which only the newest KeepBackFile automatic
    // backups are kept, unless the book fails its check (PRAGMA
    // quick_check): then none is deleted. A failed automatic backup records and deletes
    // nothing. The outcome of the packing.
    bool QuitBackUpBook(const QString &bookFile, const QString &backFile, bool autoBackUp);
    // The automatic quit backup in its two halves, for a caller that runs the
    // packing beside the window: PackQuitBackUp writes the archive (with Job:
    // its progress, and a cancel that leaves no archive) and checks the book
    // (opened under Key), Damage receiving what the check found; it is safe
    // on a worker thread.
    // RecordQuitBackUp records the archive and keeps the newest backups, as
    // QuitBackUpBook does, on the window's thread.
    static bool PackQuitBackUp(const QString &bookFile, const QString &backFile, const QString &key,
                               TVtJobControl *job, QString &damage);
    void RecordQuitBackUp(const QString &bookFile, const QString &backFile, const QString &damage);
    // Restores a backup over the active book (closing it first), or, with no
    // active book, into the backup's name followed by ".vtb" beside it, and
    // opens the result. The archive is unpacked to a temporary file that
    // replaces the book only when it opens as a book; on failure the previous
    // book is opened again, unchanged, and the result is false.
    // The active book is first kept as a backup of its own (see
    // GetRestoreCopyFileName), recorded in [RestoreBackUp] with its book in
    // [RestoreBackUpBook]: a restore of the wrong backup can be taken back.
    // These copies are not automatic backups and are never deleted by the
    // program. A restore that cannot keep the copy is refused.
    // The active book is locked from the start of the restore to the
    // restored book's opening. A protected active book whose password was
    // not given in this run (RestoreNeedsPassword) is not replaced. With no
    // active book the restored book is new (RestoreTarget) and does not
    // become the book opened at the next start.
    bool RestoreBook(const QString &backFile, const QString &password);
    // The book a restore of the backup writes: the active book, else a new
    // file beside the backup named after the book the backup holds, made
    // unique ("家庭账本(2).vtb").
    QString RestoreTarget(const QString &backFile) const;
    // The active book (open or closed) has a password that was not given in
    // this run: a restore over it is refused until VerifyPassword accepts
    // it and the shell marks it given (SetPassVerified). False for a book
    // that does not open (a damaged book stays restorable).
    bool RestoreNeedsPassword();
    // Why the last restore failed, in words for the user ('' after a
    // success): the backup is missing, damaged or protected by another
    // password, the disk has too little space, or a file cannot be written.
    const QString &RestoreError() const { return FRestoreError; }
    // Whether the last restore failed on the backup's password alone.
    bool RestorePasswordRefused() const { return FRestorePasswordRefused; }
    // The copy of the replaced book the last restore kept ('' when none).
    // Given by value: it may be handed straight back to RestoreBook, which
    // clears it.
    QString RestoreCopy() const { return FRestoreCopy; }
    // "<BackupPath>/<book name>yyyy年MM月dd日hh时mm分ss秒恢复前备份.vtz": the
    // name of the copy a restore keeps of the book it replaces. It does not
    // carry the automatic backups' naming, so their clean-up never counts it.
    QString GetRestoreCopyFileName() const;
    // "<BackupPath>/<book name>yyyy年MM月dd日hh时mm分ss秒备份.vtz".
    QString GetAutoBackUpFileName() const;
    // The last backup's date-time text, '' when never.
    QString GetLastBackUpTime() const;

    // The book has a password. Needs an open book.
    bool PassWordProtected();
    // The typed text is the password (an empty text matches a book without).
    // With the active book closed (its password refused), its file is read.
    // A hash of today's kind under older costs is stored again when the
    // text is right; the older digest (VtPassword.h) is never replaced by
    // the typed text, which may only look alike to it.
    bool VerifyPassword(const QString &password);
    // The active book's password is stored in the older digest: it is to be
    // set anew (typed twice) through SetPassword.
    bool PasswordNeedsRenewal();
    // Stores the password's salted hash ('' removes the password) and the
    // hint, in one transaction. A password of blanks alone raises
    // VtBlankPasswordText and stores nothing.
    // Always true.
    bool SetPassword(const QString &newPassword, const QString &passHint);
    // The password hint of the active book, open or closed ('' when none or
    // when it cannot be read).
    QString PassHint();

    // Protection off. Always true.
    bool CancelTranProtect();
    // Protection of records up to a fixed date. Always true.
    bool SaveDateTranProtect(const TDateTime &protectDate);
    // Protection of the last Days days, rolling. Always true. A number below
    // 30 reads back as the fixed-date kind at the next opening.
    bool SaveDaysTranProtect(int days);
    // The stored kind: Mode -1 none, 0 a fixed date, 1 rolling days (the
    // number of days is the result, 0 otherwise).
    int GetTranProtectMode(int &mode);

    // The first file of the folder whose extension is exactly ".vtb", in the
    // folder's own order; '' when there is none.
    static QString FindFirstBookFile(const QString &folder);
    // The welcome dialog: 0 new book (BookFile its name, '' to choose one),
    // 1 open an existing book, -1 closed without a choice.
    int ShowFirstForm(QString &bookFile);
    // Forwards an alert of the alert model to OnAlert, with the book as sender.
    void DoAlertMessage(TPersistent *sender, TAlertType alertType, int poolId);

private:
    TGlobalObject &Global() const;
    // A parameter of the active book: of the open book, else read from its
    // file ('' when it cannot be read).
    QString StoredParam(const QString &name);
    // Closes the database and frees the global object; the lock stays.
    void CloseDatabase();
    // The date protection as stored: off, up to a fixed date, or the last
    // days counted back from now.
    void ReadTranProtect(TGlobalObject &global);
    // What is due on the day: the scheduled entries, then the alert scans.
    void DoDayWork(TGlobalObject &global);
    // Unpacks the backup into a temporary file beside Target, checks that it
    // is a sound book (PRAGMA quick_check), settles a journal a crash left
    // beside Target and then puts it in Target's place, where it must open
    // and pass the check again.
    // With KeepCopy the book at Target is packed into a copy of its own
    // (FRestoreCopy) once the backup has passed its checks and before the
    // book is replaced; the copy is removed again when the book is not.
    bool RestoreInto(const QString &backFile, const QString &target, const QString &password, bool keepCopy = false);
    // Records FRestoreCopy, the copy of Book a restore kept.
    void RecordRestoreCopy(const QString &book);
    // Deletes the automatic backups of BookFile beyond the newest Keep; the
    // backups of other books are not touched.
    static void PruneAutoBackUps(TVtIniFile &ini, const QString &bookFile, int keep, const QString &backupPath);

    QString FActiveBookFile;
    QString FBookPath;
    QString FBlankFile;
    bool FOpened = false;
    bool FPassVerified = false;
    bool FTranProtected = false;
    TDateTime FTranProtectDate;
    TOnAlertMessage FOnAlert;
    TDateTime FBookDay;
    QString FRestoreError;
    bool FRestorePasswordRefused = false;
    QString FRestoreCopy;
    // The global object this book created; freed when the book closes.
    std::unique_ptr<TGlobalObject> FGlobalObject;
    // Held while a book is open; released when it closes.
    std::unique_ptr<QLockFile> FBookLock;
    // The descriptor holding the lock on the book file itself (-1 for none).
    int FBookFd = -1;
    QString FLockedBook;
    // This object holds the lock of the book file.
    bool HoldsLockOf(const QString &fileName) const;
    // Takes the lock of FileName (releasing one held for another book);
    // raises BookInUseText when another copy holds it. A folder where no
    // lock file can be made leaves the book unlocked.
    void LockBook(const QString &fileName);
    void UnlockBook();
};

// The book object of the main window, for the screens that read its settings
// (the date protection of old records); null while none is set. The main
// window sets it when it creates its book object and clears it before freeing
// it.
void SetVtBookObject(TVtBook *book);
TVtBook *VtBookObject();
