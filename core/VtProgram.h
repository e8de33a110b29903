// What the shell and the book need outside any book: the user's preferences
// in "UserHabit.dat", sounds, and the backup archive of a book file.
#pragma once

#include "VtIniFile.h"
#include "VtMoney.h"

#include <QString>
#include <QThread>
#include <memory>

// The per-user preferences over "UserHabit.dat" in the data folder.
//
// Every getter reads the in-memory INI with its default; every setter writes
// the in-memory INI. The file on disk is written by SaveIni and when the
// object is destroyed. Other parts of the program keep their own sections in
// the same file through UserHabit().
class TVtProgram
{
public:
    // Opens "UserHabit.dat" in the data folder (GetDataPath). Raises EVtError
    // when the data folder cannot be had or the file cannot be read.
    TVtProgram();
    // Writes the file; a write error is logged (a destructor cannot raise).
    virtual ~TVtProgram();
    TVtProgram(const TVtProgram &) = delete;
    TVtProgram &operator=(const TVtProgram &) = delete;

    TVtIniFile *UserHabit() const { return FUserHabit.get(); }
    // Writes the INI file to disk; raises EVtError when it cannot.
    void SaveIni();
    // Plays a sound file on a short-lived thread of its own; the caller does
    // not wait. A file found nowhere, or no audio output, plays nothing.
    void PlayMusic(const QString &fileName);

    // Not stored: grid pages save their column widths while it is on.
    bool AutoSaveGridColWidth() const { return FAutoSaveGridColWidth; }
    void SetAutoSaveGridColWidth(bool value) { FAutoSaveGridColWidth = value; }
    // Set when a book cannot be opened, with the failure text.
    bool DBdamaged() const { return FDBdamaged; }
    void SetDBdamaged(bool value) { FDBdamaged = value; }
    QString DBdamgeReason() const { return FDBdamgeReason; }
    void SetDBdamgeReason(const QString &value) { FDBdamgeReason = value; }

    // [Comm]
    QString ImeName() const;
    void SetImeName(const QString &value);
    bool SoundStart() const;
    void SetSoundStart(bool value);
    QString SoundStartFile() const;
    void SetSoundStartFile(const QString &value);
    bool SoundQuit() const;
    void SetSoundQuit(bool value);
    QString SoundQuitFile() const;
    void SetSoundQuitFile(const QString &value);
    bool SoundAlert() const;
    void SetSoundAlert(bool value);
    QString SoundAlertFile() const;
    void SetSoundAlertFile(const QString &value);

    // [Tray]
    bool AutoRun() const;
    // Also creates (on) or removes (off) the desktop's autostart entry
    // "vantrel.desktop", which starts the program with "/T" at log-in.
    // Raises EVtError when the entry cannot be written.
    void SetAutoRun(bool value);
    bool MiniInTaskBar() const;
    void SetMiniInTaskBar(bool value);
    bool PassForTray() const;
    void SetPassForTray(bool value);
    int IdleMinutes() const;
    void SetIdleMinutes(int value);

    // [BackUp]
    QString BackupPath() const;
    void SetBackupPath(const QString &value);
    int KeepBackFile() const;
    void SetKeepBackFile(int value);
    // 0 show the backup dialog, 1 back up automatically, 2 no backup.
    int QuitWay() const;
    void SetQuitWay(int value);

    // [OnLine]
    bool CheckNetBaseInfo() const;
    void SetCheckNetBaseInfo(bool value);
    bool CheckNewPlug() const;
    void SetCheckNewPlug(bool value);
    bool CheckNewPrice() const;
    void SetCheckNewPrice(bool value);
    bool ShowNews() const;
    void SetShowNews(bool value);
    // The version the user chose to skip, stored as the plain number.
    Money SkipVer() const;
    void SetSkipVer(Money value);

    // [Skin]
    int SkinMode() const;
    void SetSkinMode(int value);
    // "Office2003" when the section exists without the key, else "Office蓝".
    QString SkinName() const;
    void SetSkinName(const QString &value);

    // The autostart entry that SetAutoRun writes: "vantrel.desktop" in the
    // "autostart" folder of the user's configuration folder
    // ($XDG_CONFIG_HOME, else ~/.config).
    static QString AutoRunEntryPath();

private:
    std::unique_ptr<TVtIniFile> FUserHabit;
    QString FDataPath;
    bool FAutoSaveGridColWidth = true;
    bool FDBdamaged = false;
    QString FDBdamgeReason;
};

// The program's one preferences object (created at start-up, freed at the
// end); null while there is none. Not owned here.
TVtProgram *VtProgramObject();
void SetVtProgramObject(TVtProgram *program);

// Plays one sound file on its own thread, at lower than normal priority, and
// frees itself when done. Created suspended: start() it.
class TThreadSound : public QThread
{
public:
    explicit TThreadSound(const QString &fileName);

    // The file to play: the name itself when such a file exists, else the
    // file of that name (without its folder) in the folder "Sound" beside the
    // program; '' when neither exists.
    static QString SoundFilePath(const QString &fileName);

protected:
    void run() override;

private:
    QString FFileName;
};

// Book backups: a zip archive holding the book file as its one entry,
// protected by the archive password. New archives use AES-256 encryption;
// archives with the traditional zip encryption are read as well.
class TVtJobControl;

class TVtPack
{
public:
    // Zips BookFile into BackFile (creating BackFile's folder when missing).
    // False on any error; an existing BackFile is replaced only by a complete
    // archive. With Job, the writing reports its progress there and stops
    // when the job is cancelled (false, and no BackFile is left by it). Safe
    // on any thread. Reason (when given) receives why it failed, in words
    // for the user ('' when cancelled).
    static bool PackBook(const QString &bookFile, const QString &backFile, const QString &password,
                         TVtJobControl *job = nullptr, QString *reason = nullptr);
    // PackBook of a book that may be open (in this program or another): a
    // connection of its own, under Key, holds the book's read lock while the
    // file is read, so no writer changes it under the archive and a journal
    // a crash left is rolled back first. False when the book does not open
    // under Key. Safe on a worker thread. Reason as for PackBook.
    static bool PackOpenBook(const QString &bookFile, const QString &backFile, const QString &password,
                             const QString &key, TVtJobControl *job = nullptr, QString *reason = nullptr);
    // Why an archive was not unpacked.
    enum class TUnpackFault
    {
        None,
        Missing,       // no file under that name
        Damaged,       // not an archive, cut short, a damaged byte, no book inside
        WrongPassword, // protected with another password than the one given
        WriteFailed    // the book could not be written (a full disk among others)
    };
    // Restores the archive's first entry, whatever its name, over BookFile.
    // The entry is written to a temporary file beside BookFile that replaces
    // it only when complete. False, with BookFile untouched, for a wrong
    // password (one attempt, nobody is asked), a missing or damaged archive,
    // an archive without entries or an entry shorter than 10241 bytes, and
    // for an entry that inflates to another size than it declares (damaged:
    // the unpacking stops as soon as it passes that size); Fault (when
    // given) then says which.
    static bool UnPackBook(const QString &backFile, const QString &bookFile, const QString &password,
                           TUnpackFault *fault = nullptr);
    // Whether the file is a zip archive whose first entry may be a book (no
    // password is tried).
    static bool IsBackupArchive(const QString &backFile);
    // The name and unpacked size of the archive's first entry, read without
    // a password (the name is the backed-up book's file name). False when
    // the file is no archive with an entry; Size is -1 when not recorded.
    static bool FirstEntry(const QString &backFile, QString &name, qint64 &size);
    // The archive password: the fixed archive password when Password is
    // empty, else Password followed by the fixed suffix, cut to 18
    // characters only while Password itself has no more than 18 (so two long
    // passwords sharing their start key different archives). Both fixed
    // values are settings (never logged or shown).
    static QString ArchivePassword(const QString &password);
    // The key archives were written with before: the first 18 characters of
    // Password and suffix. UnPackBook falls back to it.
    static QString LegacyArchivePassword(const QString &password);
    // Entries shorter than this are never restored.
    static constexpr qint64 MinBookSize = 10241;

private:
    static bool UnPackWith(const QString &backFile, const QString &bookFile, const QString &key, TUnpackFault &fault);
};
