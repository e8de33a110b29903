#include "RestoreSelectFrm.h"

#include "CloudDiskPanel.h"
#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtGrid.h"
#include "VtProgram.h"
#include "VtNetDisk.h"
#include "VtSettings.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

TVtBackupEntry Entry(const QString &path)
{
    const QFileInfo info(path);
    TVtBackupEntry entry;
    entry.Path = path;
    entry.Created = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    entry.Size = info.size();
    return entry;
}

} // namespace

QList<TVtBackupEntry> VtBackupList()
{
    QList<TVtBackupEntry> list;
    QStringList seen;
    const auto add = [&](const QString &path) {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        list << Entry(path);
    };
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                           QStringLiteral("Vantrel"));
        settings.beginGroup(QStringLiteral("BackUpHistory"));
        for (const QString &key : settings.childKeys())
            add(settings.value(key).toString());
        settings.endGroup();
    }
    if (const TVtProgram *program = VtProgramObject()) {
        TVtIniFile *ini = program->UserHabit();
        for (const QString &key : ini->ReadSection(QStringLiteral("AutoBackUp")))
            add(ini->ReadString(QStringLiteral("AutoBackUp"), key, QString()));
    }
    return list;
}

TRestoreSelectForm::TRestoreSelectForm(TVtBook &book, QWidget *parent) : TModalForm(parent), FBook(book)
{
    SetFormTitle(QStringLiteral("恢复账簿"));
    TopicID = QStringLiteral("TRestore");
    auto *layout = new QVBoxLayout(TitleBar);
    pgcRestore = new QTabWidget(TitleBar);
    pgcRestore->setObjectName(QStringLiteral("pgcRestore"));
    layout->addWidget(pgcRestore);

    auto *local = new QWidget;
    local->setObjectName(QStringLiteral("tsLocal"));
    auto *localLayout = new QVBoxLayout(local);
    lblHint = new QLabel(QStringLiteral("将备份账簿恢复到当前打开的账簿："), local);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    localLayout->addWidget(lblHint);
    GridBack = new VtGrid(local);
    GridBack->setObjectName(QStringLiteral("GridBack"));
    GridBack->SetHeaders({QStringLiteral("备份日期"), QStringLiteral("文件大小"), QStringLiteral("文件名称")});
    GridBack->SetColWidths(0, 130);
    GridBack->SetColWidths(1, 90);
    GridBack->SetColWidths(2, 560);
    GridBack->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBack->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBack->setMinimumSize(800, 240);
    localLayout->addWidget(GridBack, 1);
    pgcRestore->addTab(local, QStringLiteral("本地恢复"));
    auto *cloud = new QWidget;
    cloud->setObjectName(QStringLiteral("tsQuaipan"));
    pgcRestore->addTab(cloud, QStringLiteral("网盘恢复"));
    CloudPanel = TCloudDiskPanel::AddToTab(this, pgcRestore, 1,
                                           QStringLiteral("请输入正确的用户名与密码，点击“取得备份信息”"),
                                           QStringLiteral("如果您的快盘备份有密码，请输入备份密码。"), false);
    if (CloudPanel) {
        auto *infoRow = new QHBoxLayout;
        btnGetInfo = new QPushButton(QStringLiteral("取得备份信息"), CloudPanel);
        btnGetInfo->setObjectName(QStringLiteral("btnGetInfo"));
        btnGetInfo->setAutoDefault(false);
        infoRow->addWidget(btnGetInfo);
        infoRow->addStretch(1);
        CloudPanel->MiddleLayout->addLayout(infoRow);
        GridFile = new VtGrid(CloudPanel);
        GridFile->setObjectName(QStringLiteral("GridFile"));
        GridFile->SetHeaders({QStringLiteral("备份日期"), QStringLiteral("文件名称"), QStringLiteral("操作")});
        GridFile->SetColWidths(0, 170);
        GridFile->SetColWidths(1, 130);
        GridFile->SetColWidths(2, 90);
        GridFile->setMinimumWidth(430);
        GridFile->setSelectionBehavior(QAbstractItemView::SelectRows);
        GridFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
        GridFile->setMinimumHeight(150);
        GridFile->SetRowCount(1);
        CloudPanel->MiddleLayout->addWidget(GridFile, 1);
        connect(btnGetInfo, &QPushButton::clicked, this, &TRestoreSelectForm::btnGetInfoClick);
        connect(CloudPanel, &TCloudDiskPanel::RunningChanged, this, [this](bool running) {
            btnGetInfo->setEnabled(!running);
            GridFile->setEnabled(!running);
        });
    }

    AddButtonBar();
    btnRestore = OkButton();
    btnRestore->setText(QStringLiteral("恢复"));
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnOther = ButtonBar()->addButton(QStringLiteral("选择其它备份"), QDialogButtonBox::ActionRole);
    btnOther->setObjectName(QStringLiteral("btnOther"));
    btnOther->setAutoDefault(false);
    btnNetRestore = ButtonBar()->addButton(QStringLiteral("从快盘恢复"), QDialogButtonBox::ActionRole);
    btnNetRestore->setObjectName(QStringLiteral("btnNetRestore"));
    btnNetRestore->setAutoDefault(false);
    btnNetRestore->setVisible(CloudPanel != nullptr);
    btnCancel = CancelButton();
    connect(btnOther, &QPushButton::clicked, this, &TRestoreSelectForm::btnOtherClick);
    connect(btnNetRestore, &QPushButton::clicked, this, [this] { pgcRestore->setCurrentIndex(1); });
    connect(pgcRestore, &QTabWidget::currentChanged, this, &TRestoreSelectForm::TabChanged);

    const QList<TVtBackupEntry> entries = VtBackupList();
    GridBack->SetRowCount(int(entries.size()) + 1);
    for (int i = 0; i < entries.size(); ++i) {
        const TVtBackupEntry &entry = entries.at(i);
        GridBack->SetCells(0, i + 1, entry.Created.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        GridBack->SetCells(1, i + 1, VtFileSizeText(entry.Size));
        GridBack->SetCells(2, i + 1, entry.Path);
    }
    const auto take = [this](int row) {
        if (row >= 1 && row < GridBack->RowCount())
            FBackFile = GridBack->Cells(2, row);
    };
    connect(GridBack, &VtGrid::RowChanged, this, take);
    connect(GridBack, &VtGrid::ClickCell, this, [take](int row, int) { take(row); });
    connect(GridBack, &VtGrid::DblClickCell, this, [this, take](int row, int) {
        take(row);
        if (row >= 1)
            btnRestoreClick();
    });
    if (!entries.isEmpty()) {
        GridBack->SelectRow(1);
        FBackFile = entries.first().Path;
    }
    GridBack->setFocus();
}

void TRestoreSelectForm::TabChanged()
{
    const bool onCloud = CloudPanel && pgcRestore->currentIndex() == 1;
    // The bar's restore buttons belong to the local tab; each cloud row has
    // its own.
    btnRestore->setVisible(!onCloud);
    btnOther->setVisible(!onCloud);
    btnNetRestore->setVisible(CloudPanel && !onCloud);
    if (onCloud)
        CloudPanel->Shown();
}

void TRestoreSelectForm::reject()
{
    // Closing the dialog ends the cloud step under way.
    if (CloudPanel)
        CloudPanel->Stop();
    TModalForm::reject();
}

void TRestoreSelectForm::btnGetInfoClick()
{
    if (!CloudPanel || CloudPanel->Busy() || !CloudPanel->CheckUser())
        return;
    GridFile->SetRowCount(1);
    CloudPanel->Run(CloudPanel->ConnectSteps(), [this](bool ok) {
        if (!ok)
            return;
        FillCloudList();
        CloudPanel->SetHint(QStringLiteral("请选择相应的备份文件，点击恢复按钮恢复"));
    });
}

void TRestoreSelectForm::FillCloudList()
{
    const QList<TQuaiPanFile> files = CloudPanel->QuaiPan->Files();
    GridFile->SetRowCount(int(files.size()) + 1);
    for (int i = 0; i < files.size(); ++i) {
        const int row = i + 1;
        GridFile->SetCells(0, row, files.at(i).ModifyTime);
        GridFile->SetCells(1, row, files.at(i).Name);
        auto *button = new QPushButton(QStringLiteral("恢复"), GridFile);
        button->setObjectName(QStringLiteral("btnRestoreRow%1").arg(row));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, row] { RestoreCloudRow(row); });
        GridFile->setCellWidget(row - 1, 2, button);
    }
    if (!files.isEmpty())
        GridFile->SelectRow(int(files.size()));
}

void TRestoreSelectForm::RestoreCloudRow(int row)
{
    if (!CloudPanel || CloudPanel->Busy() || row < 1 || row >= GridFile->RowCount())
        return;
    TCloudDiskPanel *panel = CloudPanel;
    const QString date = GridFile->Cells(0, row);
    const QString name = GridFile->Cells(1, row);
    // The download's name is the dialog's own, never the service's.
    const QString download = panel->TempFile(QStringLiteral("restore"), QStringLiteral(".ZIP"));
    QList<TCloudStep> steps;
    steps << TCloudStep{QStringLiteral("正在从网盘下载") + date + QStringLiteral("备份文件"),
                        [panel, name, download] { panel->QuaiPan->DownFile(name, download); }, nullptr, nullptr};
    steps << TCloudStep{QStringLiteral("正在从网盘恢复") + date + QStringLiteral("备份文件"), nullptr,
                        [this, panel, date, download] {
                            if (ShowMessageDlg(QStringLiteral("您的财务数据将从快盘恢复，当前打开的账簿数据将被覆盖。确认要这样操作吗？"),
                                               mtConfirmation, mbYes | mbNo)
                                != mrYes)
                                return false;
                            if (!FBook.RestoreBook(download, panel->edtbackpassword->text())) {
                                panel->SetHint(QStringLiteral("恢复失败，请检查是否输入了正确的备份密码"));
                                return false;
                            }
                            FBackFile = download;
                            panel->SetHint(QStringLiteral("已从网盘恢复") + date + QStringLiteral("备份文件"));
                            return true;
                        },
                        nullptr};
    panel->Run(steps, [this](bool ok) {
        if (ok)
            accept();
    });
}

int TRestoreSelectForm::AskAndRestore(const QString &backFile)
{
    if (ShowMessageDlg(QStringLiteral("您的财务数据将从备份文件") + backFile
                           + QStringLiteral("恢复，当前打开的账簿数据将被覆盖。确认要这样操作吗？"),
                       mtConfirmation, mbYes | mbNo)
        != mrYes)
        return -1;
    return FBook.RestoreBook(backFile, QString()) ? 1 : 0;
}

void TRestoreSelectForm::btnRestoreClick()
{
    if (FBackFile.isEmpty())
        return;
    const int outcome = AskAndRestore(FBackFile);
    if (outcome > 0)
        accept();
    else if (outcome == 0)
        ShowMessageDlg(QStringLiteral("恢复账簿时发生错误！"), mtError, mbOK);
}

void TRestoreSelectForm::btnOtherClick()
{
    TVtBookFileRequest request;
    request.Title = QStringLiteral("选择其它备份");
    request.DefaultExt = QStringLiteral("vtz");
    request.Filter = QStringLiteral("账簿备份文件(*.vtz)|*.vtz");
    request.InitialDir = FBook.BookPath();
    const QString file = ExecuteBookFileDialog(request);
    if (file.isEmpty())
        return;
    if (!TVtPack::IsBackupArchive(file)) {
        ShowMessageDlg(QStringLiteral("“") + file + QStringLiteral("”不是账簿备份文件，或者已经损坏，无法恢复。"),
                       mtError, mbOK);
        return;
    }
    FBackFile = file;
    if (AskAndRestore(file) > 0)
        accept();
}

bool ExecuteRestoreSelectForm(TVtBook &book)
{
    TRestoreSelectForm form(book);
    return VtExecModal(form) == mrOk;
}
