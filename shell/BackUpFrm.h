// The backup dialogs: the base with its local and cloud tabs, the dialog
// asked at quit and the one of the menu "备份账簿". The cloud tab and the
// button that leads to it show only while the cloud disk is configured.
#pragma once

#include "ModalFrm.h"
#include "VtBookJobRunner.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCloudDiskPanel;
class TVtBook;

class TBackUpBaseForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TBackUpBaseForm(TVtBook &book, QWidget *parent = nullptr);

    // "备份后退出" on the local tab: a manual backup of the active book into
    // the file of the edit, written beside the window with its progress;
    // closes with OK when it was made. A cancelled backup leaves no file
    // and the dialog open.
    virtual bool LocalBackup();
    // "备份后退出" on the cloud tab: signs in, packs the book with the backup
    // password and uploads it; closes with OK once it is on the disk.
    virtual void NetBackup();

    void reject() override;

    // --- components
    QTabWidget *pgcBackup = nullptr;
    QWidget *tsLocal = nullptr;
    QWidget *tsQuaipan = nullptr;
    QLabel *lblNote = nullptr;
    QLineEdit *vclbackupfile = nullptr;
    QToolButton *btnbrowse = nullptr;
    QLabel *vclLastBackTime = nullptr;
    QLabel *lblsetauto = nullptr;
    QPushButton *btnbackup = nullptr;
    QPushButton *btnnoback = nullptr;
    QPushButton *btncancel = nullptr;
    // "备份到网络硬盘": to the cloud tab.
    QPushButton *btnnetback = nullptr;
    // The cloud tab's controls (none while the cloud disk is not configured).
    TCloudDiskPanel *CloudPanel = nullptr;

protected:
    void OkClicked() override;

    TVtBook &FBook;

private:
    void BrowseBackupFile();
    void TabChanged();
    // Packs the open book into Archive beside the window, with the progress
    // window and "取消"; the book is closed to edits meanwhile.
    TVtBookJobResult PackBeside(const QString &archive, const QString &password);
    static bool PackFailed(TCloudDiskPanel *panel);
};

// Asked at quit: "不备份退出" closes with OK without a backup.
class TQuitBackupForm : public TBackUpBaseForm
{
    Q_OBJECT
public:
    explicit TQuitBackupForm(TVtBook &book, QWidget *parent = nullptr);
};

// The menu's backup: the button reads "备份" and a made backup says so.
class TManulBackUpForm : public TBackUpBaseForm
{
    Q_OBJECT
public:
    explicit TManulBackUpForm(TVtBook &book, QWidget *parent = nullptr);
    bool LocalBackup() override;
};

// Each shows its dialog modally and returns the modal result (cancel: do
// not quit).
int ExecuteQuitBackupForm(TVtBook &book);
int ExecuteManulBackUpForm(TVtBook &book);
