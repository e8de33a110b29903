// The restore dialog: the backups that still exist (manual ones from the
// history first, then the automatic ones), "恢复" into the active book, and
// "选择其它备份" for an archive elsewhere; on the cloud tab the backups of the
// cloud disk, each with its own "恢复". The cloud tab and the button that
// leads to it show only while the cloud disk is configured.
#pragma once

#include "ModalFrm.h"

#include <QDateTime>
#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class TCloudDiskPanel;
class TVtBook;
class VtGrid;

// One row of the restore list.
struct TVtBackupEntry
{
    QString Path;
    // When the backup was made: its recorded date-time, else the file's
    // creation time, else its last modification.
    QDateTime Created;
    qint64 Size = 0;
    // The book it holds, without folder or extension ('' when the archive
    // cannot be read).
    QString BookName;
    // Not a backup of the open book (or one that cannot be told).
    bool OtherBook = false;
};

// The backups the restore list shows, newest first: the manual ones of the
// history, the automatic ones of [AutoBackUp] and the copies restores kept
// of the books they replaced ([RestoreBackUp]); only files that exist.
// OpenBook, the active book file, decides which are another book's: the
// book recorded with the backup, else the name of the book in the archive.
QList<TVtBackupEntry> VtBackupList(const QString &openBook = QString());
// The entry of a backup file outside the lists (dated by the file).
TVtBackupEntry VtBackupEntryOf(const QString &path, const QString &openBook);
// The question asked before a restore: the open book with its last change,
// the backup with its date, and whether it is another book's. With no
// active book (OpenBook ''), the new book NewBook the restore makes and
// where.
QString VtRestoreQuestion(const QString &openBook, const TVtBackupEntry &backup, const QString &newBook = QString());
// Before a restore over a protected book whose password was not given in
// this run: asks for it. False when it was not given.
bool VtRestorePasswordGiven(TVtBook &book);

class TRestoreSelectForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TRestoreSelectForm(TVtBook &book, QWidget *parent = nullptr);

    const QString &BackFile() const { return FBackFile; }
    // "恢复": asks, then restores BackFile into the active book.
    void btnRestoreClick();
    // "选择其它备份": an archive chosen in a file dialog, asked and restored.
    void btnOtherClick();
    // "取得备份信息": signs in and lists the cloud backups, oldest first.
    void btnGetInfoClick();
    // A cloud row's "恢复": downloads that backup, asks, and restores it with
    // the typed backup password.
    void RestoreCloudRow(int row);

    void reject() override;

    // --- components
    QTabWidget *pgcRestore = nullptr;
    QLabel *lblHint = nullptr;
    VtGrid *GridBack = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnOther = nullptr;
    // "从快盘恢复": to the cloud tab.
    QPushButton *btnNetRestore = nullptr;
    // The cloud tab (none while the cloud disk is not configured).
    TCloudDiskPanel *CloudPanel = nullptr;
    QPushButton *btnGetInfo = nullptr;
    VtGrid *GridFile = nullptr;

protected:
    void OkClicked() override { btnRestoreClick(); }

private:
    void TabChanged();
    void FillCloudList();
    // Asks, restores and, when the restore is refused, says why. True when
    // restored.
    bool AskAndRestore(const TVtBackupEntry &backup);
    // The question before a restore (the local and the cloud one alike), 否
    // the default for another book's backup; true on 是. A protected book
    // whose password was not given is asked for it first. Archive is the
    // file the restore reads (the backup's own path when '').
    bool ConfirmRestore(const TVtBackupEntry &backup, const QString &archive = QString());

    TVtBook &FBook;
    QString FBackFile;
    QList<TVtBackupEntry> FEntries;
};

// True when a backup was restored into the active book file.
bool ExecuteRestoreSelectForm(TVtBook &book);
