#include "BackUpFrm.h"

#include "OptionFrm.h"
#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"

#include "VtDialogButtons.h"

#include <QFileInfo>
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

    // The cloud tab comes with the cloud-disk client.
    tsQuaipan = new QWidget;
    tsQuaipan->setObjectName(QStringLiteral("tsQuaipan"));
    pgcBackup->addTab(tsQuaipan, QStringLiteral("快盘备份"));
    pgcBackup->setTabVisible(1, false);
    pgcBackup->tabBar()->setVisible(false);

    const auto buttons = VtAddButtonRow(this, layout, TitleBar,
                                        {{QStringLiteral("备份后退出"), QStringLiteral("btnbackup")},
                                         {QStringLiteral("不备份退出"), QStringLiteral("btnnoback")},
                                         {QStringLiteral("取消"), QStringLiteral("btncancel")}});
    btnbackup = buttons[0];
    btnnoback = buttons[1];
    btncancel = buttons[2];
    btnnoback->setVisible(false);
    connect(btnbackup, &QPushButton::clicked, this, [this] { LocalBackup(); });
    connect(btnnoback, &QPushButton::clicked, this, [this] { accept(); });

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

bool TBackUpBaseForm::LocalBackup()
{
    const QString target = vclbackupfile->text().trimmed();
    if (target.isEmpty()) {
        HintError(vclbackupfile, QStringLiteral("请选择备份文件！"));
        return false;
    }
    if (!FBook.QuitBackUpBook(FBook.ActiveBookFile(), target, false)) {
        // A backup that was not made is never reported as made.
        HintError(vclbackupfile, QStringLiteral("备份失败：无法写入备份文件，请检查备份目录。"));
        return false;
    }
    accept();
    return true;
}

TQuitBackupForm::TQuitBackupForm(TVtBook &book, QWidget *parent) : TBackUpBaseForm(book, parent)
{
    btnnoback->setVisible(true);
}

TManulBackUpForm::TManulBackUpForm(TVtBook &book, QWidget *parent) : TBackUpBaseForm(book, parent)
{
    btnbackup->setText(QStringLiteral("备份"));
}

bool TManulBackUpForm::LocalBackup()
{
    if (!TBackUpBaseForm::LocalBackup())
        return false;
    ShowMessageDlg(QStringLiteral("备份完成！"), mtInformation, mbOK);
    return true;
}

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
