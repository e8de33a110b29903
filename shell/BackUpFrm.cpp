/*
 * Builds the backup dialog and carries a backup through from either tab. The OK button lands in
 * OkClicked, which picks LocalBackup or NetBackup by the tab in front; both pack through
 * PackBeside, the local way straight into the chosen file and the cloud way into a temporary
 * archive that later steps upload. CloudPanel is null while the cloud disk is not configured, so
 * its uses are guarded. The derived dialogs change the visible buttons, a caption and the message
 * after a local backup. Success on either path ends in accept().
 */
#include "BackUpFrm.h"

#include "CloudDiskPanel.h"
#include "OptionFrm.h"
#include "VtBook.h"
#include "VtBookJob.h"
#include "VtBookJobRunner.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtNetDisk.h"
#include "VtProgram.h"
#include "VtSettings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The link to the backup options, named so in the sentence that points to it.
const QString kSetAutoCaption = QStringLiteral("设置备份选项");
} // namespace

TBackUpBaseForm::TBackUpBaseForm(TVtBook &book, QWidget *parent) : TModalForm(parent), FBook(book)
{
    SetFormTitle(QStringLiteral("备份账簿"));
    TopicID = QStringLiteral("TBackUp");
    auto *layout = new QVBoxLayout(TitleBar);
    pgcBackup = new QTabWidget(TitleBar);
    pgcBackup->setObjectName(QStringLiteral("pgcBackup"));
    layout->addWidget(pgcBackup);

    tsLocal = new QWidget;
    tsLocal->setObjectName(QStringLiteral("tsLocal"));
    auto *local = new QGridLayout(tsLocal);
    lblNote = new QLabel(QStringLiteral("为防止账簿文件意外损坏，建议您对账簿进行定期备份。"), tsLocal);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    local->addWidget(lblNote, 0, 0, 1, 3);
    auto *fileLabel = new QLabel(QStringLiteral("备份为："), tsLocal);
    vclbackupfile = new QLineEdit(tsLocal);
    vclbackupfile->setObjectName(QStringLiteral("vclbackupfile"));
    vclbackupfile->setMinimumWidth(420);
    fileLabel->setBuddy(vclbackupfile);
    btnbrowse = new QToolButton(tsLocal);
    btnbrowse->setObjectName(QStringLiteral("btnbrowse"));
    btnbrowse->setText(QStringLiteral("..."));
    connect(btnbrowse, &QToolButton::clicked, this, &TBackUpBaseForm::BrowseBackupFile);
    local->addWidget(fileLabel, 1, 0);
    local->addWidget(vclbackupfile, 1, 1);
    local->addWidget(btnbrowse, 1, 2);
    vclLastBackTime = new QLabel(tsLocal);
    vclLastBackTime->setObjectName(QStringLiteral("vclLastBackTime"));
    vclLastBackTime->setWordWrap(true);
    local->addWidget(vclLastBackTime, 2, 0, 1, 3);
    lblsetauto = new QLabel(QStringLiteral("<a href=\"backup\">") + kSetAutoCaption + QStringLiteral("</a>"), tsLocal);
    lblsetauto->setObjectName(QStringLiteral("lblsetauto"));
    lblsetauto->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblsetauto, &QLabel::linkActivated, this, [] { ExecuteOptionForm(1); });
    local->addWidget(lblsetauto, 3, 0, 1, 3);
    local->setRowStretch(4, 1);
    pgcBackup->addTab(tsLocal, QStringLiteral("本地备份"));

    tsQuaipan = new QWidget;
    tsQuaipan->setObjectName(QStringLiteral("tsQuaipan"));
    pgcBackup->addTab(tsQuaipan, QStringLiteral("快盘备份"));
    // Index 1 is the page added just above; TabChanged and OkClicked test the same number, so a
    // page inserted before it would break all three. The tab has to be in place already, because
    // AddToTab looks it up by index.
    CloudPanel = TCloudDiskPanel::AddToTab(this, pgcBackup, 1, QStringLiteral("请输入正确的用户名与密码，点击“备份”"),
                                           QStringLiteral("输入备份密码后将自动为备份文件加密，增强安全性。不输入不加密。"),
                                           true);

    AddButtonBar();
    btnbackup = OkButton();
    btnbackup->setText(QStringLiteral("备份后退出"));
    btnbackup->setObjectName(QStringLiteral("btnbackup"));
    btnnetback = ButtonBar()->addButton(QStringLiteral("备份到网络硬盘"), QDialogButtonBox::ActionRole);
    btnnetback->setObjectName(QStringLiteral("btnnetback"));
    // Keeps the button from becoming the dialog's default when it takes the focus, so Enter does
    // not press it.
    btnnetback->setAutoDefault(false);
    btnnoback = ButtonBar()->addButton(QStringLiteral("不备份退出"), QDialogButtonBox::ActionRole);
    btnnoback->setObjectName(QStringLiteral("btnnoback"));
    btnnoback->setAutoDefault(false);
    btncancel = CancelButton();
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btnnoback->setVisible(false);
    btnnetback->setVisible(CloudPanel != nullptr);
    // Closes with OK directly, past OkClicked, so no backup is started.
    connect(btnnoback, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnnetback, &QPushButton::clicked, this, [this] { pgcBackup->setCurrentIndex(1); });
    // Connected after the pages and buttons exist: adding the first page already emits
    // currentChanged, and TabChanged uses btnnetback, which would still be null then.
    connect(pgcBackup, &QTabWidget::currentChanged, this, &TBackUpBaseForm::TabChanged);

    vclbackupfile->setText(FBook.GetAutoBackUpFileName());
    const QString last = FBook.GetLastBackUpTime();
    if (!last.isEmpty())
        vclLastBackTime->setText(QStringLiteral("上次备份时间：") + last);
    else
        // The sentence names the link below it by its own caption.
        vclLastBackTime->setText(QStringLiteral("您从未备份过，请立即备份。如果您希望软件退出时不显示此窗口并自动备份，请点击")
                                 + QStringLiteral("“") + kSetAutoCaption + QStringLiteral("”。"));
    vclbackupfile->setFocus();
}

void TBackUpBaseForm::BrowseBackupFile()
{
    TVtBookFileRequest request;
    request.Save = true;
    request.Title = QStringLiteral("备份为");
    request.DefaultExt = QStringLiteral("vtz");
    request.Filter = QStringLiteral("Vantrel备份文件*.vtz|*.vtz");
    const QFileInfo current(vclbackupfile->text());
    request.InitialDir = current.absolutePath();
    request.FileName = current.fileName();
    const QString file = ExecuteBookFileDialog(request);
    if (!file.isEmpty())
        vclbackupfile->setText(file);
}

void TBackUpBaseForm::TabChanged()
{
    const bool onCloud = CloudPanel && pgcBackup->currentIndex() == 1;
    btnnetback->setVisible(CloudPanel && !onCloud);
    if (onCloud)
        CloudPanel->Shown();
}

// Both calls are virtual, so the menu dialog's LocalBackup runs from here too.
void TBackUpBaseForm::OkClicked()
{
    if (CloudPanel && pgcBackup->currentIndex() == 1)
        NetBackup();
    else
        LocalBackup();
}

void TBackUpBaseForm::reject()
{
    // Closing the dialog ends the cloud step under way.
    if (CloudPanel)
        CloudPanel->Stop();
    TModalForm::reject();
}

// The work is queued here as steps: ConnectSteps signs in, then come packing, the upload address
// and the upload. Packing stands after the sign-in, so a wrong password costs no packing time.
void TBackUpBaseForm::NetBackup()
{
    if (!CloudPanel || CloudPanel->Busy() || !CloudPanel->CheckUser())
        return;
    TCloudDiskPanel *panel = CloudPanel;
    QList<TCloudStep> steps = panel->ConnectSteps();
    steps << TCloudStep{QString(), nullptr,
                        [this, panel] {
                            const QString archive = panel->TempFile(QStringLiteral("~cm"), QStringLiteral(".ZIP"));
                            if (archive.isEmpty())
                                return PackFailed(panel);
                            const TVtBookJobResult packed =
                                PackBeside(archive, panel->edtbackpassword->text());
                            // Cancelling is not a packing error: false ends the run and the
                            // progress line keeps its last text.
                            if (packed.Outcome == TVtJobOutcome::Cancelled)
                                return false;
                            if (!packed.Done())
                                return PackFailed(panel);
                            // Must be set before the next two steps, which upload the file it
                            // names.
                            panel->QuaiPan->FUpSourceFile = archive;
                            return true;
                        },
                        nullptr};
    steps << TCloudStep{QStringLiteral("正在获取上传地址"), [panel] { panel->QuaiPan->UploadLocate(); }, nullptr,
                        [] { return QStringLiteral("已取得上传地址"); }};
    steps << TCloudStep{QStringLiteral("正在上传备份文件，请稍候！"), [panel] { panel->QuaiPan->UpLoadFile(); },
                        nullptr, [] { return QStringLiteral("已成功上传备份文件"); }};
    panel->Run(steps, [this, panel](bool ok) {
        if (!ok)
            return;
        // The name is stored after a finished upload, so a mistyped one is not kept.
        TCloudDiskPanel::StoreUserName(panel->edtusername->text().trimmed());
        accept();
    });
}

TVtBookJobResult TBackUpBaseForm::PackBeside(const QString &archive, const QString &password)
{
    // The archive is written beside the window: a large book takes a while.
    const QString bookFile = FBook.ActiveBookFile();
    // File name and key are read before the job starts and captured by value, so the job works
    // without touching the dialog or FBook.
    const QString key = VtBookKey();
    return VtRunBookJob(this, QStringLiteral("正在备份账簿"), QStringLiteral("正在备份账簿，暂时不能修改账簿。"), true,
                        [bookFile, archive, password, key](TVtJobControl &job) {
                            // The job's own reason becomes the result's error.
                            QString reason;
                            if (TVtPack::PackOpenBook(bookFile, archive, password, key, &job, &reason))
                                return true;
                            // Cancellation wins over a reason: a pack stopped by the user returns
                            // false instead of raising an error. A failure without a reason also
                            // returns false, and LocalBackup then picks a message itself.
                            if (!reason.isEmpty() && !job.Cancelled())
                                throw EVtError(reason);
                            return false;
                        });
}

bool TBackUpBaseForm::PackFailed(TCloudDiskPanel *panel)
{
    panel->SetHint(QStringLiteral("当对账簿压缩加密时发生错误"));
    return false;
}

// True when the backup was made and the dialog accepted. Every other way out returns false and
// leaves the dialog open, with a balloon at the file edit except after a cancel.
bool TBackUpBaseForm::LocalBackup()
{
    const QString target = vclbackupfile->text().trimmed();
    if (target.isEmpty()) {
        HintError(vclbackupfile, QStringLiteral("请选择备份文件！"));
        return false;
    }
    const TVtBookJobResult packed = PackBeside(target, QString());
    // A cancelled backup leaves nothing behind and the dialog open.
    if (packed.Outcome == TVtJobOutcome::Cancelled)
        return false;
    // The book records the backup here, once the archive is complete; a cancelled or failed one
    // must not count as the last backup.
    if (packed.Done())
        FBook.RecordBackUp(target);
    else {
        // A backup that was not made is never reported as made; the reason
        // shown is the one the work met.
        if (!packed.Error.isEmpty())
            HintError(vclbackupfile, QStringLiteral("备份失败：") + packed.Error);
        else if (!QFileInfo::exists(FBook.ActiveBookFile()))
            HintError(vclbackupfile, QStringLiteral("备份失败：账簿文件“") + QDir::toNativeSeparators(FBook.ActiveBookFile())
                                         + QStringLiteral("”已被移动或删除。"));
        else
            HintError(vclbackupfile, QStringLiteral("备份失败：无法写入备份文件，请检查备份目录。"));
        return false;
    }
    accept();
    return true;
}

TQuitBackupForm::TQuitBackupForm(TVtBook &book, QWidget *parent) : TBackUpBaseForm(book, parent)
{
    // The base hides this button; leaving without a backup is offered at quit alone.
    btnnoback->setVisible(true);
}

TManulBackUpForm::TManulBackUpForm(TVtBook &book, QWidget *parent) : TBackUpBaseForm(book, parent)
{
    btnbackup->setText(QStringLiteral("备份"));
}

// Adds the message to the local path alone; NetBackup is not overridden, so a cloud backup closes
// without it.
bool TManulBackUpForm::LocalBackup()
{
    if (!TBackUpBaseForm::LocalBackup())
        return false;
    ShowMessageDlg(QStringLiteral("备份完成！"), mtInformation, mbOK);
    return true;
}

// OK covers both a made backup and leaving without one, since both end in accept(); the result
// does not tell them apart.
int ExecuteQuitBackupForm(TVtBook &book)
{
    TQuitBackupForm form(book);
    return VtExecModal(form);
}

int ExecuteManulBackUpForm(TVtBook &book)
{
    TManulBackUpForm form(book);
    return VtExecModal(form);
}
