/*
 * Builds the tabbed options dialog and moves the preferences between its widgets and the shared
 * program object. The constructor creates every page and then fills in the stored values; pressing
 * OK checks the input first, passes on the values that differ and saves them once at the end. The
 * fiscal month, base currency and column width buttons do not wait for OK: when one succeeds, the
 * dialog closes as cancelled and the program is ended through a replaceable exit action. Without a
 * program object the widgets keep their initial state and OK just closes; without an open book the
 * two book settings are disabled. The tab order matters, because the input checks and callers
 * address pages by index.
 */
#include "OptionFrm.h"

#include "BaseGridPageUnit.h"
#include "SetBaseCurrFrm.h"
#include "SetFiscalMonthFrm.h"
#include "VtBookDialogs.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtMainFrm.h"
#include "VtProgram.h"
#include "VtTheme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Always the first entry of the input method box, so index 0 stands for "no choice". An empty
// stored name is shown as this entry, and OK then passes this text on as the name.
const QString kNoIme = QStringLiteral("不自动切换输入法");

// The name becomes the object name and must be plain Latin-1; the caption may be any text. The
// parent owns the box, but the caller still has to put it into a layout.
QCheckBox *Check(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Gives out a reference, so assigning to the result replaces the exit action for every options
// dialog of the process. An empty function may be assigned too: EndForRestart tests for it before
// calling.
std::function<void()> &TOptionForm::RestartExit()
{
    // Set up once, on the first call, but the main window is looked up each time the action runs.
    // With no main window there is no session to end, so the event loop is told to quit instead.
    static std::function<void()> exit = [] {
        if (TVtMainForm *main = VtMainForm())
            main->EndSession(true);
        else
            QCoreApplication::quit();
    };
    return exit;
}

// Builds one line of the sound box and hands the new check box and line edit back through the
// reference parameters, which are the form's own members. The name is a suffix: "Start" gives
// cbxSoundStart, edtSoundStart, btnBrowseStart and btnPlayStart.
QWidget *TOptionForm::SoundRow(QWidget *parent, QCheckBox *&check, QLineEdit *&edit, const QString &caption,
                               const QString &name)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    check = new QCheckBox(caption, row);
    check->setObjectName(QStringLiteral("cbxSound") + name);
    edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("edtSound") + name);
    auto *browse = new QToolButton(row);
    browse->setObjectName(QStringLiteral("btnBrowse") + name);
    browse->setText(QStringLiteral("..."));
    auto *play = new QToolButton(row);
    play->setObjectName(QStringLiteral("btnPlay") + name);
    play->setText(QStringLiteral("播放"));
    layout->addWidget(check);
    layout->addWidget(edit, 1);
    layout->addWidget(browse);
    layout->addWidget(play);
    // The handlers below run long after this method has returned, so they keep the pointer by
    // value and read the field's text at the time of the click.
    QLineEdit *target = edit;
    connect(browse, &QToolButton::clicked, this, [target] {
        TVtBookFileRequest request;
        request.Title = QStringLiteral("选择声音文件");
        request.Filter = QStringLiteral("wav文件|*.wav");
        request.DefaultExt = QStringLiteral("wav");
        const QString file = ExecuteBookFileDialog(request);
        // A cancelled choice comes back empty and must not wipe the path already there.
        if (!file.isEmpty())
            target->setText(file);
    });
    // Plays what the field says now, before anything is stored and whether or not the sound is
    // ticked. A text for which no sound file path is found does nothing.
    connect(play, &QToolButton::clicked, this, [target] {
        if (TVtProgram *program = VtProgramObject())
            if (!TThreadSound::SoundFilePath(target->text()).isEmpty())
                program->PlayMusic(target->text());
    });
    return row;
}

TOptionForm::TOptionForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("选项设置"));
    TopicID = QStringLiteral("TOption");
    auto *layout = new QVBoxLayout(TitleBar);
    pgcOption = new QTabWidget(TitleBar);
    pgcOption->setObjectName(QStringLiteral("pgcOption"));
    layout->addWidget(pgcOption);

    // --- 常规
    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *imeBox = new QGroupBox(QStringLiteral("输入法"), general);
    auto *imeLayout = new QVBoxLayout(imeBox);
    VclIMEName = new QComboBox(imeBox);
    VclIMEName->setObjectName(QStringLiteral("VclIMEName"));
    VclIMEName->addItem(kNoIme);
    imeLayout->addWidget(VclIMEName);
    // The desktop switches input methods here, not the program: the choice is
    // shown as stored but cannot be changed, and the box says why.
    VclIMEName->setEnabled(false);
    auto *imeNote = new QLabel(QStringLiteral("在本平台上输入法由系统桌面切换，此设置不起作用。"), imeBox);
    imeNote->setObjectName(QStringLiteral("lblImeNote"));
    imeNote->setWordWrap(true);
    VtSetTextRole(imeNote, QStringLiteral("secondary"));
    imeLayout->addWidget(imeNote);
    generalLayout->addWidget(imeBox);
    auto *soundBox = new QGroupBox(QStringLiteral("声效"), general);
    auto *soundLayout = new QVBoxLayout(soundBox);
    soundLayout->addWidget(SoundRow(soundBox, cbxSoundStart, edtSoundStart, QStringLiteral("启动"), QStringLiteral("Start")));
    soundLayout->addWidget(SoundRow(soundBox, cbxSoundQuit, edtSoundQuit, QStringLiteral("退出"), QStringLiteral("Quit")));
    soundLayout->addWidget(SoundRow(soundBox, cbxSoundAlert, edtSoundAlert, QStringLiteral("提醒"), QStringLiteral("Alert")));
    generalLayout->addWidget(soundBox);
    generalLayout->addStretch(1);
    // The page was created without a parent; addTab gives it to the tab widget, which owns it from
    // here on. The other pages are handed over the same way. This one must stay at index 0, as
    // btnOKClick turns to it when a sound file is missing.
    pgcOption->addTab(general, QStringLiteral("常规"));

    // --- 备份
    auto *backup = new QWidget;
    auto *backupLayout = new QVBoxLayout(backup);
    auto *wayBox = new QGroupBox(QStringLiteral("备份方式"), backup);
    auto *wayLayout = new QHBoxLayout(wayBox);
    auto *pathLabel = new QLabel(QStringLiteral("备份目录："), wayBox);
    edtBackupPath = new QLineEdit(wayBox);
    edtBackupPath->setObjectName(QStringLiteral("edtBackupPath"));
    pathLabel->setBuddy(edtBackupPath);
    auto *pathBrowse = new QToolButton(wayBox);
    pathBrowse->setObjectName(QStringLiteral("btnBackupPath"));
    pathBrowse->setText(QStringLiteral("..."));
    connect(pathBrowse, &QToolButton::clicked, this, [this] {
        QFileDialog dialog(this, QStringLiteral("请选择备份目录："), edtBackupPath->text());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Cancelling leaves the path as it was; the field itself is only an edit until OK.
        if (VtExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            edtBackupPath->setText(dialog.selectedFiles().first());
    });
    wayLayout->addWidget(pathLabel);
    wayLayout->addWidget(edtBackupPath, 1);
    wayLayout->addWidget(pathBrowse);
    backupLayout->addWidget(wayBox);
    auto *quitBox = new QGroupBox(QStringLiteral("退出软件时"), backup);
    auto *quitLayout = new QGridLayout(quitBox);
    // The position in this array is the stored quit way: 0 asks with the backup dialog, 1 backs up
    // by itself and keeps the latest few, 2 makes no backup. Reordering the captions would change
    // the meaning of settings already stored.
    const char *quitCaptions[] = {"总是弹出备份对话框", "自动备份，不弹出备份对话框，保留最近",
                                  "不备份，不弹出备份对话框（不推荐）"};
    auto *quitGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbnQuitWay[i] = new QRadioButton(QString::fromUtf8(quitCaptions[i]), quitBox);
        rbnQuitWay[i]->setObjectName(QStringLiteral("rbnQuitWay%1").arg(i));
        quitGroup->addButton(rbnQuitWay[i], i);
    }
    spnKeepBackFile = new QSpinBox(quitBox);
    spnKeepBackFile->setObjectName(QStringLiteral("spnKeepBackFile"));
    // A stored count outside the range is pulled to the nearest end when loaded, and OK then
    // stores that: 0 shows as 1, 250 as 100.
    spnKeepBackFile->setRange(1, 100);
    auto *keepLabel = new QLabel(QStringLiteral("次备份文件。（推荐）"), quitBox);
    quitLayout->addWidget(rbnQuitWay[0], 0, 0, 1, 3);
    quitLayout->addWidget(rbnQuitWay[1], 1, 0);
    // The spin box stands in the middle of a sentence, between the caption of choice 1 and
    // keepLabel. The stretch on the empty column 3 takes the spare width, so the three pieces stay
    // together.
    quitLayout->addWidget(spnKeepBackFile, 1, 1);
    quitLayout->addWidget(keepLabel, 1, 2);
    quitLayout->addWidget(rbnQuitWay[2], 2, 0, 1, 3);
    quitLayout->setColumnStretch(3, 1);
    backupLayout->addWidget(quitBox);
    backupLayout->addStretch(1);
    // Must stay at index 1, where btnOKClick turns when the backup path is blank.
    pgcOption->addTab(backup, QStringLiteral("备份"));

    // --- 通知栏
    auto *tray = new QWidget;
    auto *trayLayout = new QVBoxLayout(tray);
    auto *visualBox = new QGroupBox(QStringLiteral("可视化"), tray);
    auto *visualLayout = new QVBoxLayout(visualBox);
    cbxMiniInTaskBar = Check(QStringLiteral("当点击标题栏最小化按钮时，程序最小化到任务栏"), "cbxMiniInTaskBar", visualBox);
    cbxAutoRun = Check(QStringLiteral("开机自动启动到通知栏"), "cbxAutoRun", visualBox);
    visualLayout->addWidget(cbxMiniInTaskBar);
    visualLayout->addWidget(cbxAutoRun);
    trayLayout->addWidget(visualBox);
    trayLayout->addStretch(1);
    // Must stay at index 2, where btnOKClick turns when the automatic start cannot be set.
    pgcOption->addTab(tray, QStringLiteral("通知栏"));

    // --- 在线服务
    auto *online = new QWidget;
    auto *onlineLayout = new QVBoxLayout(online);
    auto *serviceBox = new QGroupBox(QStringLiteral("服务"), online);
    auto *serviceLayout = new QVBoxLayout(serviceBox);
    cbxCheckNetBaseInfo = Check(QStringLiteral("自动检测版本信息"), "cbxCheckNetBaseInfo", serviceBox);
    cbxCheckNewPlug = Check(QStringLiteral("自动检查新插件"), "cbxCheckNewPlug", serviceBox);
    cbxCheckNewPrice = Check(QStringLiteral("自动更新持仓行情"), "cbxCheckNewPrice", serviceBox);
    cbxShowNews = Check(QStringLiteral("显示理财资讯"), "cbxShowNews", serviceBox);
    for (QCheckBox *box : {cbxCheckNetBaseInfo, cbxCheckNewPlug, cbxCheckNewPrice, cbxShowNews})
        serviceLayout->addWidget(box);
    onlineLayout->addWidget(serviceBox);
    onlineLayout->addStretch(1);
    pgcOption->addTab(online, QStringLiteral("在线服务"));
    // Prices and news come with the version check.
    for (QCheckBox *box : {cbxCheckNewPrice, cbxShowNews})
        connect(box, &QCheckBox::clicked, this, [this](bool checked) {
            // Unticking leaves the version check alone, as it can be wanted by itself. setChecked
            // emits toggled but not clicked, so the handler below does not run and the other box
            // keeps its state: ticking news does not also tick prices.
            if (checked)
                cbxCheckNetBaseInfo->setChecked(true);
        });
    // Both dependent boxes follow this one in either direction when the user clicks it, whatever
    // they were before. The plug-in check is independent.
    connect(cbxCheckNetBaseInfo, &QCheckBox::clicked, this, [this](bool checked) {
        cbxCheckNewPrice->setChecked(checked);
        cbxShowNews->setChecked(checked);
    });

    // --- 高级设置
    auto *advanced = new QWidget;
    auto *advancedLayout = new QVBoxLayout(advanced);
    auto *fiscalBox = new QGroupBox(QStringLiteral("财务年度首月"), advanced);
    auto *fiscalLayout = new QHBoxLayout(fiscalBox);
    btnFiscalMonth = new QPushButton(QStringLiteral("设置财务年度首月"), fiscalBox);
    btnFiscalMonth->setObjectName(QStringLiteral("btnFiscalMonth"));
    lblFiscalMonth = new QLabel(fiscalBox);
    lblFiscalMonth->setObjectName(QStringLiteral("lblFiscalMonth"));
    fiscalLayout->addWidget(btnFiscalMonth);
    fiscalLayout->addWidget(lblFiscalMonth, 1);
    advancedLayout->addWidget(fiscalBox);
    auto *currBox = new QGroupBox(QStringLiteral("本币"), advanced);
    auto *currLayout = new QHBoxLayout(currBox);
    btnBaseCurr = new QPushButton(QStringLiteral("设置本币"), currBox);
    btnBaseCurr->setObjectName(QStringLiteral("btnBaseCurr"));
    lblBaseCurr = new QLabel(currBox);
    lblBaseCurr->setObjectName(QStringLiteral("lblBaseCurr"));
    currLayout->addWidget(btnBaseCurr);
    currLayout->addWidget(lblBaseCurr, 1);
    advancedLayout->addWidget(currBox);
    auto *resetBox = new QGroupBox(QStringLiteral("恢复默认"), advanced);
    auto *resetLayout = new QHBoxLayout(resetBox);
    btnResetGrid = new QPushButton(QStringLiteral("恢复表格列宽配置"), resetBox);
    btnResetGrid->setObjectName(QStringLiteral("btnResetGrid"));
    resetLayout->addWidget(btnResetGrid);
    resetLayout->addWidget(new QLabel(QStringLiteral("当发生表格列宽错乱时可以恢复成默认"), resetBox), 1);
    advancedLayout->addWidget(resetBox);
    advancedLayout->addStretch(1);
    pgcOption->addTab(advanced, QStringLiteral("高级设置"));
    connect(btnFiscalMonth, &QPushButton::clicked, this, &TOptionForm::btnFiscalMonthClick);
    connect(btnBaseCurr, &QPushButton::clicked, this, &TOptionForm::btnBaseCurrClick);
    connect(btnResetGrid, &QPushButton::clicked, this, &TOptionForm::btnResetGridClick);

    AddButtonBar();
    btnOK = OkButton();
    btnOK->setText(QStringLiteral("确定"));
    btnCancel = CancelButton();

    // The preferences.
    if (const TVtProgram *program = VtProgramObject()) {
        const QString ime = program->ImeName();
        // A stored name missing from the list is added, since otherwise the box would fall back to
        // kNoIme and OK would overwrite the user's choice with it.
        if (!ime.isEmpty() && ime != kNoIme && VclIMEName->findText(ime) < 0)
            VclIMEName->addItem(ime); // kept as chosen, though not offered here
        // findText gives -1 for a name not in the list, such as an empty one; qMax turns that into
        // 0, the kNoIme entry.
        VclIMEName->setCurrentIndex(qMax(0, VclIMEName->findText(ime)));
        cbxSoundStart->setChecked(program->SoundStart());
        cbxSoundQuit->setChecked(program->SoundQuit());
        cbxSoundAlert->setChecked(program->SoundAlert());
        edtSoundStart->setText(program->SoundStartFile());
        edtSoundQuit->setText(program->SoundQuitFile());
        edtSoundAlert->setText(program->SoundAlertFile());
        edtBackupPath->setText(program->BackupPath());
        // Guards the array index against an odd stored value: 7 selects choice 2, -1 selects
        // choice 0.
        rbnQuitWay[qBound(0, program->QuitWay(), 2)]->setChecked(true);
        spnKeepBackFile->setValue(program->KeepBackFile());
        cbxMiniInTaskBar->setChecked(program->MiniInTaskBar());
        cbxAutoRun->setChecked(program->AutoRun());
        // Loading goes through setChecked, which emits no clicked, so the links between these
        // boxes stay quiet and each shows exactly what is stored.
        cbxCheckNetBaseInfo->setChecked(program->CheckNetBaseInfo());
        cbxCheckNewPlug->setChecked(program->CheckNewPlug());
        cbxCheckNewPrice->setChecked(program->CheckNewPrice());
        cbxShowNews->setChecked(program->ShowNews());
    }
    UpdateBookLabels();
}

// Needs the two buttons and labels to exist, so the constructor calls it last. The fiscal month
// and base currency belong to the open book, hence nothing to set without one.
void TOptionForm::UpdateBookLabels()
{
    TGlobalObject *global = VtGlobalObject();
    const bool book = global != nullptr;
    btnFiscalMonth->setEnabled(book);
    btnBaseCurr->setEnabled(book);
    if (!book) {
        lblFiscalMonth->setText(QStringLiteral("没有打开的账簿"));
        lblBaseCurr->setText(QStringLiteral("没有打开的账簿"));
        return;
    }
    lblFiscalMonth->setText(QStringLiteral("目前财务年度的首月是") + QString::number(VtDateTime()->FiscalMonth())
                            + QStringLiteral("月份"));
    QString name;
    // A failing query must not keep the whole dialog from opening: the error text takes the place
    // of the currency name.
    try {
        name = NullToStr(global->SqlOneValue(QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:ID"),
                                             QVariantList{global->Code().SC_BASECURR()}));
    } catch (const std::exception &e) {
        name = VtExceptionMessage(e);
    }
    lblBaseCurr->setText(QStringLiteral("目前本币是") + name);
}

// Zero or below opens the first page with the tab bar, for the full dialog. A positive index shows
// that page alone with the bar hidden; one past the end is cut to the last page, so 9 shows page 4
// of the five.
void TOptionForm::ShowTab(int index)
{
    pgcOption->setCurrentIndex(qBound(0, index, pgcOption->count() - 1));
    pgcOption->tabBar()->setVisible(index <= 0);
}

// Both input checks come before the first setter, so a rejected input leaves the preferences
// untouched and the dialog open.
void TOptionForm::btnOKClick()
{
    const QList<QPair<QCheckBox *, QLineEdit *>> sounds = {
        {cbxSoundStart, edtSoundStart}, {cbxSoundQuit, edtSoundQuit}, {cbxSoundAlert, edtSoundAlert}};
    for (const auto &sound : sounds) {
        // Only a ticked sound needs a file, and only blankness is tested here, not whether the
        // file exists.
        if (sound.first->isChecked() && sound.second->text().trimmed().isEmpty()) {
            // The page is brought to the front first, so that the field the hint points at is
            // visible.
            pgcOption->setCurrentIndex(0);
            HintError(sound.second, QStringLiteral("请选择声音文件！"));
            return;
        }
    }
    if (edtBackupPath->text().trimmed().isEmpty()) {
        pgcOption->setCurrentIndex(1);
        HintError(edtBackupPath, QStringLiteral("请选择备份目录！"));
        return;
    }
    TVtProgram *program = VtProgramObject();
    if (!program) {
        accept();
        return;
    }
    // Only what changed is written.
    const auto store = [](auto current, auto wanted, auto setter) {
        if (current != wanted)
            setter(wanted);
    };
    store(program->ImeName(), VclIMEName->currentText(), [program](const QString &v) { program->SetImeName(v); });
    store(program->SoundStart(), cbxSoundStart->isChecked(), [program](bool v) { program->SetSoundStart(v); });
    store(program->SoundQuit(), cbxSoundQuit->isChecked(), [program](bool v) { program->SetSoundQuit(v); });
    store(program->SoundAlert(), cbxSoundAlert->isChecked(), [program](bool v) { program->SetSoundAlert(v); });
    store(program->SoundStartFile(), edtSoundStart->text(), [program](const QString &v) { program->SetSoundStartFile(v); });
    store(program->SoundQuitFile(), edtSoundQuit->text(), [program](const QString &v) { program->SetSoundQuitFile(v); });
    store(program->SoundAlertFile(), edtSoundAlert->text(), [program](const QString &v) { program->SetSoundAlertFile(v); });
    int quitWay = 0;
    for (int i = 0; i < 3; ++i)
        if (rbnQuitWay[i]->isChecked())
            quitWay = i;
    store(program->QuitWay(), quitWay, [program](int v) { program->SetQuitWay(v); });
    store(program->KeepBackFile(), spnKeepBackFile->value(), [program](int v) { program->SetKeepBackFile(v); });
    // The path is trimmed before the comparison as well, so added blanks alone do not count as a
    // change. The sound paths above are passed on as typed.
    store(program->BackupPath(), edtBackupPath->text().trimmed(), [program](const QString &v) { program->SetBackupPath(v); });
    store(program->MiniInTaskBar(), cbxMiniInTaskBar->isChecked(), [program](bool v) { program->SetMiniInTaskBar(v); });
    // Kept apart from store because this setter can raise. The error is then shown at the box and
    // the dialog stays open; the settings above have been passed on by then, while the online ones
    // and SaveIni wait for a later OK.
    if (program->AutoRun() != cbxAutoRun->isChecked()) {
        try {
            program->SetAutoRun(cbxAutoRun->isChecked());
        } catch (const std::exception &e) {
            pgcOption->setCurrentIndex(2);
            HintError(cbxAutoRun, VtExceptionMessage(e));
            return;
        }
    }
    store(program->CheckNetBaseInfo(), cbxCheckNetBaseInfo->isChecked(), [program](bool v) { program->SetCheckNetBaseInfo(v); });
    store(program->CheckNewPlug(), cbxCheckNewPlug->isChecked(), [program](bool v) { program->SetCheckNewPlug(v); });
    store(program->CheckNewPrice(), cbxCheckNewPrice->isChecked(), [program](bool v) { program->SetCheckNewPrice(v); });
    store(program->ShowNews(), cbxShowNews->isChecked(), [program](bool v) { program->SetShowNews(v); });
    program->SaveIni();
    accept();
}

// The message waits for the user, then the dialog is closed as cancelled before the exit action
// runs. Edits pending on the other pages are therefore dropped, not stored.
void TOptionForm::EndForRestart(const QString &message)
{
    ShowMessageDlg(message, mtInformation, mbOK);
    reject();
    // Calling an empty std::function would throw, so an action that was cleared simply leaves the
    // program running.
    if (RestartExit())
        RestartExit()();
}

// The labels are not refreshed after a change, as the program ends; if the inner dialog reports no
// change, this one stays open as it was.
void TOptionForm::btnFiscalMonthClick()
{
    if (ExecuteSetFiscalMonthForm())
        EndForRestart(QStringLiteral("财务年度首月设置成功，请在程序自动关闭后手工重启！"));
}

void TOptionForm::btnBaseCurrClick()
{
    if (ExecuteSetBaseCurrForm())
        EndForRestart(QStringLiteral("本币设置成功，请在程序自动关闭后手动重启！"));
}

// The auto-save flag is cleared before the width file is deleted. QFile::remove also gives false
// when there is no such file, so with no stored widths no message appears and the program runs on.
void TOptionForm::btnResetGridClick()
{
    if (TVtProgram *program = VtProgramObject())
        program->SetAutoSaveGridColWidth(false);
    if (QFile::remove(TBaseGridPage::GridColWidthFileName()))
        EndForRestart(QStringLiteral("恢复默认表格列宽成功，请在程序自动关闭后手动重启！"));
}

// The form lives on the stack for the length of the modal run, so a restart begun by one of its
// buttons happens while it still exists. Whether the user confirmed or cancelled is not reported
// to the caller.
void ExecuteOptionForm(int tabIndex)
{
    TOptionForm form;
    form.ShowTab(tabIndex);
    VtExecModal(form);
}
