#include "RestoreSelectFrm.h"

#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtGrid.h"
#include "VtProgram.h"
#include "VtSettings.h"

#include "VtDialogButtons.h"

#include <QFileInfo>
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

QString VtBackupSizeText(qint64 bytes)
{
    QString digits = QString::number(bytes / 1024);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral("KB");
}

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
    // The cloud tab comes with the cloud-disk client.
    auto *cloud = new QWidget;
    cloud->setObjectName(QStringLiteral("tsQuaipan"));
    pgcRestore->addTab(cloud, QStringLiteral("网盘恢复"));
    pgcRestore->setTabVisible(1, false);
    pgcRestore->tabBar()->setVisible(false);

    btnOther = new QPushButton(QStringLiteral("选择其它备份"), TitleBar);
    btnOther->setObjectName(QStringLiteral("btnOther"));
    const auto buttons = VtAddButtonRow(this, layout, TitleBar,
                                        {{QStringLiteral("恢复"), QStringLiteral("btnRestore")},
                                         {QStringLiteral("取消"), QStringLiteral("btnCancel")}},
                                        btnOther);
    btnRestore = buttons[0];
    btnCancel = buttons[1];
    connect(btnRestore, &QPushButton::clicked, this, &TRestoreSelectForm::btnRestoreClick);
    connect(btnOther, &QPushButton::clicked, this, &TRestoreSelectForm::btnOtherClick);

    const QList<TVtBackupEntry> entries = VtBackupList();
    GridBack->SetRowCount(int(entries.size()) + 1);
    for (int i = 0; i < entries.size(); ++i) {
        const TVtBackupEntry &entry = entries.at(i);
        GridBack->SetCells(0, i + 1, entry.Created.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
        GridBack->SetCells(1, i + 1, VtBackupSizeText(entry.Size));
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
