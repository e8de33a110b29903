/*
 * Collects backup files into dated entries, lists them in a grid and restores the chosen one
 * through the book object. The path of a local choice lives in FBackFile, and the local ways of
 * restoring meet in AskAndRestore, which passes ConfirmRestore before it calls RestoreBook. A
 * cloud row takes a longer route: one step downloads the archive, the next builds an entry from
 * the downloaded file and goes through the same ConfirmRestore. That check asks for the book's
 * password first and puts the yes/no question second. The dialog is accepted only after a restore
 * reported success, and ExecuteRestoreSelectForm passes that on.
 */
#include "RestoreSelectFrm.h"

#include "CloudDiskPanel.h"
#include "PassWordFrm.h"
#include "VtBook.h"
#include "VtBookDialogs.h"
#include "VtDialogs.h"
#include "VtGrid.h"
#include "VtProgram.h"
#include "VtQuestionDefault.h"
#include "VtNetDisk.h"
#include "VtSettings.h"

#include <QDialogButtonBox>
#include <QDir>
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
#include <algorithm>

namespace {

const QString kDateText = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Not every file system records a creation time; birthTime() is then invalid and the last
// modification stands in for it.
QDateTime FileTime(const QFileInfo &info)
{
    return info.birthTime().isValid() ? info.birthTime() : info.lastModified();
}

// A backup's key is its date-time text, followed by ".n" where two were
// made within a second.
QDateTime RecordedTime(const QString &key)
{
    // The pattern is 19 characters long, so "2024-03-05 10:20:30.2" is cut to "2024-03-05
    // 10:20:30" before parsing. A key of another shape gives an invalid time, and Entry then dates
    // the backup by its file.
    return QDateTime::fromString(key.left(kDateText.size()), kDateText);
}

// Builds one list row from the file and from what was recorded about it. An invalid recorded time
// and an empty recordedBook both mean that nothing was recorded; the file's own time and the name
// inside the archive are used instead.
TVtBackupEntry Entry(const QString &path, const QDateTime &recorded, const QString &recordedBook,
                     const QString &openBook)
{
    const QFileInfo info(path);
    TVtBackupEntry entry;
    entry.Path = path;
    entry.Created = recorded.isValid() ? recorded : FileTime(info);
    entry.Size = info.size();
    // The archive holds the book under its file name, readable without the
    // archive password.
    QString name;
    // Filled by FirstEntry but not used further: entry.Size is the size of the archive on disk,
    // not of the book in it.
    qint64 size = -1;
    if (TVtPack::FirstEntry(path, name, size))
        entry.BookName = FileNameNoExt(QFileInfo(name).fileName());
    // With no open book there is nothing to compare with, so OtherBook keeps its default of false.
    if (openBook.isEmpty())
        return entry;
    // A recorded book is compared by its absolute path, so the same file name in another folder
    // counts as another book. The record also supplies the display name when the archive yields
    // none.
    if (!recordedBook.isEmpty()) {
        entry.OtherBook = QFileInfo(recordedBook).absoluteFilePath() != QFileInfo(openBook).absoluteFilePath();
        if (entry.BookName.isEmpty())
            entry.BookName = FileNameNoExt(recordedBook);
    } else {
        // Without a record only the file names are compared, extension included and folders
        // ignored. An archive whose book name could not be read counts as another book's, which
        // later brings the warning and the default of No.
        entry.OtherBook = name.isEmpty() || QFileInfo(name).fileName() != QFileInfo(openBook).fileName();
    }
    return entry;
}

} // namespace

// Gathers the entries from two stores, the user's settings and the program's habit file, through
// one lambda, so the existence check and the building of entries are the same for both.
QList<TVtBackupEntry> VtBackupList(const QString &openBook)
{
    QList<TVtBackupEntry> list;
    const auto add = [&](const QString &path, const QString &key, const QString &book) {
        // Records outlive their files; a path that is empty, gone or a folder is left out of the
        // list.
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        list << Entry(path, RecordedTime(key), book, openBook);
    };
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantrel"),
                           QStringLiteral("Vantrel"));
        // These keys are date-times and the values are paths. No book is recorded here, so Entry
        // has to judge by the archive's content.
        settings.beginGroup(QStringLiteral("BackUpHistory"));
        for (const QString &key : settings.childKeys())
            add(settings.value(key).toString(), key, QString());
        settings.endGroup();
    }
    // Without a program object the list holds just the backups from the settings.
    if (const TVtProgram *program = VtProgramObject()) {
        TVtIniFile *ini = program->UserHabit();
        // The automatic backups, then the copies restores kept of the books
        // they replaced; each with its book where one was recorded.
        for (const QString &section : {QStringLiteral("AutoBackUp"), QStringLiteral("RestoreBackUp")}) {
            // The book is looked up under the same key in a sister section: a key of [AutoBackUp]
            // has its book in [AutoBackUpBook]. A missing record reads as '' and falls back to the
            // archive's name.
            for (const QString &key : ini->ReadSection(section))
                add(ini->ReadString(section, key, QString()), key,
                    ini->ReadString(section + QStringLiteral("Book"), key, QString()));
        }
    }
    // The sort is stable, so backups with the same time keep the order in which they were
    // gathered: history, automatic, then restore copies.
    std::stable_sort(list.begin(), list.end(),
                     [](const TVtBackupEntry &a, const TVtBackupEntry &b) { return a.Created > b.Created; });
    return list;
}

TVtBackupEntry VtBackupEntryOf(const QString &path, const QString &openBook)
{
    return Entry(path, QDateTime(), QString(), openBook);
}

// Composes the text from the entry alone and opens no archive, so a caller may change Path and
// Created beforehand to alter what the user reads, as the cloud restore does.
QString VtRestoreQuestion(const QString &openBook, const TVtBackupEntry &backup, const QString &newBook)
{
    // The several-argument form of arg() fills all the places in one pass, so a path that itself
    // contains "%2" is not substituted again.
    if (openBook.isEmpty()) {
        // Nothing is replaced: a new book is made from the backup.
        QString text = QStringLiteral("将从备份文件%1新建一个账簿“%2”，保存为“%3”，不会覆盖已有的账簿。\n")
                           .arg(backup.Path, FileNameNoExt(QFileInfo(newBook).fileName()),
                                QDir::toNativeSeparators(newBook));
        text += QStringLiteral("备份：%1，备份于%2。\n")
                    .arg(backup.BookName.isEmpty() ? QStringLiteral("无法识别的账簿")
                                                   : QStringLiteral("“%1”的备份").arg(backup.BookName),
                         backup.Created.toString(kDateText));
        return text + QStringLiteral("确认要这样操作吗？");
    }
    QString text = QStringLiteral("您的财务数据将从备份文件") + backup.Path
                   + QStringLiteral("恢复，当前打开的账簿数据将被覆盖。\n");
    const QString book = FileNameNoExt(QFileInfo(openBook).fileName());
    if (!openBook.isEmpty())
        text += QStringLiteral("当前账簿：“%1”，最后修改于%2。\n")
                    .arg(book, QFileInfo(openBook).lastModified().toString(kDateText));
    text += QStringLiteral("备份：%1，备份于%2。\n")
                .arg(backup.BookName.isEmpty() ? QStringLiteral("无法识别的账簿")
                                               : QStringLiteral("“%1”的备份").arg(backup.BookName),
                     backup.Created.toString(kDateText));
    // The warning has two wordings: with no readable book name the backup merely cannot be
    // confirmed as this book's, while with a name the other book is named.
    if (!openBook.isEmpty() && backup.OtherBook)
        text += backup.BookName.isEmpty()
                    ? QStringLiteral("注意：无法确认这是当前账簿“%1”的备份！\n").arg(book)
                    : QStringLiteral("注意：这不是当前账簿“%1”的备份，而是另一个账簿“%2”的备份！\n")
                          .arg(book, backup.BookName);
    if (!openBook.isEmpty())
        text += QStringLiteral("恢复前，当前账簿会先另存为一份“恢复前备份”，需要时可以从它恢复回来。\n");
    return text + QStringLiteral("确认要这样操作吗？");
}

// Builds both tabs and the button bar, then fills the local grid and preselects a row. The cloud
// widgets are made only if the panel exists, so btnGetInfo and GridFile stay null without it, and
// code that uses them has to check CloudPanel first.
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
    GridBack->SetHeaders({QStringLiteral("备份日期"), QStringLiteral("账簿"), QStringLiteral("文件大小"),
                          QStringLiteral("文件名称")});
    GridBack->SetColWidths(0, 150);
    GridBack->SetColWidths(1, 170);
    GridBack->SetColWidths(2, 90);
    GridBack->SetColWidths(3, 440);
    GridBack->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBack->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBack->setMinimumSize(860, 240);
    // A long path keeps its end in view: the backup's own name and time.
    GridBack->setTextElideMode(Qt::ElideLeft);
    localLayout->addWidget(GridBack, 1);
    pgcRestore->addTab(local, QStringLiteral("本地恢复"));
    auto *cloud = new QWidget;
    cloud->setObjectName(QStringLiteral("tsQuaipan"));
    pgcRestore->addTab(cloud, QStringLiteral("网盘恢复"));
    // The 1 is the index of the cloud page just added after the local one; TabChanged and the
    // btnNetRestore handler rely on the same index.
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
        // One row means the header alone: row 0 holds the captions, and the backups start at row
        // 1.
        GridFile->SetRowCount(1);
        CloudPanel->MiddleLayout->addWidget(GridFile, 1);
        connect(btnGetInfo, &QPushButton::clicked, this, &TRestoreSelectForm::btnGetInfoClick);
        // While a run is under way, neither the list button nor the row buttons inside the grid
        // can start another.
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
    // Connected only now because adding the first tab already emits currentChanged, and TabChanged
    // uses the buttons created just above.
    connect(pgcRestore, &QTabWidget::currentChanged, this, &TRestoreSelectForm::TabChanged);

    // Newest first; the row first selected is the newest backup of the open
    // book, never another book's.
    FEntries = VtBackupList(FBook.ActiveBookFile());
    GridBack->SetRowCount(int(FEntries.size()) + 1);
    // 0 means that no suitable row was found yet, which works because row 0 is the header. If
    // entry 0 is another book's and entry 1 is this book's, first becomes 2, and the path is read
    // back from FEntries.at(1).
    int first = 0;
    for (int i = 0; i < FEntries.size(); ++i) {
        const TVtBackupEntry &entry = FEntries.at(i);
        GridBack->SetCells(0, i + 1, entry.Created.toString(kDateText));
        QString book = entry.BookName.isEmpty() ? QStringLiteral("（无法识别）") : entry.BookName;
        if (entry.OtherBook && !entry.BookName.isEmpty())
            book += QStringLiteral("（其它账簿）");
        GridBack->SetCells(1, i + 1, book);
        GridBack->SetCells(2, i + 1, VtFileSizeText(entry.Size));
        GridBack->SetCells(3, i + 1, entry.Path);
        if (first == 0 && !entry.OtherBook)
            first = i + 1;
    }
    // Column 3 holds the full path, so the grid itself supplies the choice; changing that column's
    // text would change what gets restored. The header row and rows outside the grid leave
    // FBackFile as it was.
    const auto take = [this](int row) {
        if (row >= 1 && row < GridBack->RowCount())
            FBackFile = GridBack->Cells(3, row);
    };
    connect(GridBack, &VtGrid::RowChanged, this, take);
    connect(GridBack, &VtGrid::ClickCell, this, [take](int row, int) { take(row); });
    // The row is taken before the restore starts, so the restore works on the row that was
    // double-clicked. A double click on the header does nothing.
    connect(GridBack, &VtGrid::DblClickCell, this, [this, take](int row, int) {
        take(row);
        if (row >= 1)
            btnRestoreClick();
    });
    if (first > 0) {
        GridBack->SelectRow(first);
        // Set directly, so the choice does not depend on whether SelectRow emits RowChanged. When
        // each backup is another book's, nothing is preselected here.
        FBackFile = FEntries.at(first - 1).Path;
    }
    GridBack->setFocus();
}

// Runs on each change of tab and derives the buttons' visibility from the current page, without
// keeping any state of its own.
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

// The panel is stopped before the base class closes the form, because the steps of a run hold
// pointers to this dialog and to the panel.
void TRestoreSelectForm::reject()
{
    // Closing the dialog ends the cloud step under way.
    if (CloudPanel)
        CloudPanel->Stop();
    TModalForm::reject();
}

void TRestoreSelectForm::btnGetInfoClick()
{
    // The order matters: the panel must exist before it is asked, and the user's entries are
    // checked only when no run is active.
    if (!CloudPanel || CloudPanel->Busy() || !CloudPanel->CheckUser())
        return;
    // The old rows go before the connection starts, so a failed sign-in leaves an empty list
    // rather than files from an earlier one.
    GridFile->SetRowCount(1);
    CloudPanel->Run(CloudPanel->ConnectSteps(), [this](bool ok) {
        if (!ok)
            return;
        FillCloudList();
        CloudPanel->SetHint(QStringLiteral("请选择相应的备份文件，点击恢复按钮恢复"));
    });
}

// Copies the panel's file list into the grid and gives each row its own button. Called only after
// a successful connection, when CloudPanel is known to exist.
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
        // The row number is captured by value; RestoreCloudRow reads the name and date from the
        // grid at the time of the click.
        connect(button, &QPushButton::clicked, this, [this, row] { RestoreCloudRow(row); });
        // Cell widgets are placed by a row number that leaves out the header, so grid row 1 is
        // widget row 0.
        GridFile->setCellWidget(row - 1, 2, button);
    }
    // The last row is selected: with 3 files that is row 3, the newest in a list that runs from
    // the oldest.
    if (!files.isEmpty())
        GridFile->SelectRow(int(files.size()));
}

// Queues a download step and a restore step and returns; the work happens inside the panel's run.
// Date, name and download path are copied first, because the lambdas run after this method has
// returned.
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
                        [this, panel, date, name, download] {
                            // Asked as a local backup is, once the archive is here to
                            // tell whose book it holds; named and dated as the cloud
                            // list shows it rather than by the download's own file.
                            TVtBackupEntry backup = VtBackupEntryOf(download, FBook.ActiveBookFile());
                            // Only the displayed path changes. The real file is passed to
                            // ConfirmRestore separately, so the restore target is still worked out
                            // from the archive on disk.
                            backup.Path = name;
                            // If the listed text does not match the date pattern, the entry keeps
                            // the time of the downloaded file.
                            if (const QDateTime listed = QDateTime::fromString(date, kDateText); listed.isValid())
                                backup.Created = listed;
                            if (!ConfirmRestore(backup, download))
                                return false;
                            // Uses the backup password as it stands in the panel at this moment,
                            // after the download and the question, not as it was when the row was
                            // clicked.
                            if (!FBook.RestoreBook(download, panel->edtbackpassword->text())) {
                                // Any other reason is said as it is (a full disk is no
                                // wrong password), with the backup named as the list
                                // names it rather than by the download's own name.
                                panel->SetHint(FBook.RestorePasswordRefused()
                                                   ? QStringLiteral("恢复失败，请检查是否输入了正确的备份密码")
                                                   : QStringLiteral("恢复失败：")
                                                         + QString(FBook.RestoreError()).replace(download, name));
                                return false;
                            }
                            // BackFile() then names the archive that was really restored, not the
                            // cloud name shown in the question.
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

// True at once when the book needs no password; otherwise only mrOk from the prompt counts, so
// closing the prompt refuses the restore.
bool VtRestorePasswordGiven(TVtBook &book)
{
    if (!book.RestoreNeedsPassword())
        return true;
    return ExecutePassWordForm(book, QStringLiteral("要被备份替换的账簿受密码保护，您必须输入它的密码才能恢复。")) == mrOk;
}

bool TRestoreSelectForm::ConfirmRestore(const TVtBackupEntry &backup, const QString &archive)
{
    // Only whoever knows the book's password replaces it.
    if (!VtRestorePasswordGiven(FBook))
        return false;
    // Another book's backup replaces this book with a different one: Enter
    // alone does not do it.
    TMsgDlgButtons buttons = mbYes | mbNo;
    if (backup.OtherBook)
        buttons |= mbDefaultNo;
    // The target is worked out from the file that will be read. It shows up in the question only
    // when no book is open, since VtRestoreQuestion otherwise leaves newBook unused.
    const QString target = FBook.RestoreTarget(archive.isEmpty() ? backup.Path : archive);
    return ShowMessageDlg(VtRestoreQuestion(FBook.ActiveBookFile(), backup, target), mtConfirmation, buttons) == mrYes;
}

// False covers both a user who declined and a restore that failed, but only the failure shows a
// message. Callers keep the dialog open in either case, so another backup can be tried.
bool TRestoreSelectForm::AskAndRestore(const TVtBackupEntry &backup)
{
    if (!ConfirmRestore(backup))
        return false;
    if (FBook.RestoreBook(backup.Path, QString()))
        return true;
    // The book stays as it was; the user is told why, whichever way the
    // backup was chosen.
    const QString reason = FBook.RestoreError();
    // The general sentence is used only when the book gives no reason of its own.
    ShowMessageDlg(reason.isEmpty() ? QStringLiteral("恢复账簿时发生错误！") : reason, mtError, mbOK);
    return false;
}

void TRestoreSelectForm::btnRestoreClick()
{
    if (FBackFile.isEmpty())
        return;
    // A listed entry is preferred because it carries the recorded time and book, which an entry
    // rebuilt from the path would lack. The first match ends the method even when the restore was
    // declined, so the user is not asked a second time below.
    for (const TVtBackupEntry &entry : std::as_const(FEntries)) {
        if (entry.Path == FBackFile) {
            if (AskAndRestore(entry))
                accept();
            return;
        }
    }
    // Reached for a path outside the list, such as a file picked with btnOtherClick whose restore
    // did not go through; pressing the restore button tries it again.
    if (AskAndRestore(VtBackupEntryOf(FBackFile, FBook.ActiveBookFile())))
        accept();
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
    // A file that is gone is said so by the restore itself.
    if (QFileInfo::exists(file) && !TVtPack::IsBackupArchive(file)) {
        ShowMessageDlg(QStringLiteral("“") + file + QStringLiteral("”不是账簿备份文件，或者已经损坏，无法恢复。"),
                       mtError, mbOK);
        return;
    }
    // Set only once the file has passed the check, so a cancelled or rejected choice leaves the
    // earlier selection in force.
    FBackFile = file;
    if (AskAndRestore(VtBackupEntryOf(file, FBook.ActiveBookFile())))
        accept();
}

// The form lives on the stack and is gone when the call returns; only the result is kept.
bool ExecuteRestoreSelectForm(TVtBook &book)
{
    TRestoreSelectForm form(book);
    return VtExecModal(form) == mrOk;
}
