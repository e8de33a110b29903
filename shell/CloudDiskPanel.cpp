/*
 * Runs a queue of cloud steps behind the sign-in fields and shows their progress. The dialog takes
 * ConnectSteps, appends its own steps and hands the list to Run; Next then works through it, doing
 * synchronous steps in its loop and leaving after starting an asynchronous one. The client's
 * StepDone signal brings control back until End reports the result to the callback. FBusy marks a
 * run from Run to End and guards both against a second start and against late signals. FCurrent
 * keeps the step under way for its closing text.
 */
#include "CloudDiskPanel.h"
#include "VtWordWrap.h"

#include "ALProgressBar.h"
#include "HelpUnit.h"
#include "ModalFrm.h"
#include "VtHttp.h"
#include "VtNetDisk.h"
#include "VtSettings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
const QString kUserNameKey = QStringLiteral("Cloud/UserName");
} // namespace

TCloudDiskPanel::TCloudDiskPanel(TModalForm *form, const QString &firstHint, const QString &optionNote, bool signUp,
                                 QWidget *parent)
    : QWidget(parent), FForm(form)
{
    Http = new TVtHttpClient(this);
    QuaiPan = new TQuaiPan(Http, this);
    connect(QuaiPan, &TQuaiPan::StepDone, this, &TCloudDiskPanel::StepDone);

    auto *layout = new QVBoxLayout(this);
    grpUser = new QGroupBox(QStringLiteral("快盘用户名与密码"), this);
    grpUser->setObjectName(QStringLiteral("grpUser"));
    auto *userLayout = new QFormLayout(grpUser);
    edtusername = new QLineEdit(grpUser);
    edtusername->setObjectName(QStringLiteral("edtusername"));
    edtpassword = new QLineEdit(grpUser);
    edtpassword->setObjectName(QStringLiteral("edtpassword"));
    edtpassword->setEchoMode(QLineEdit::Password);
    userLayout->addRow(QStringLiteral("用户名："), edtusername);
    userLayout->addRow(QStringLiteral("密码："), edtpassword);
    if (signUp) {
        const QString page = TQuaiPanConfig::FromSettings().SignUpPage;
        lblsignup = new QLabel(grpUser);
        lblsignup->setObjectName(QStringLiteral("lblsignup"));
        if (VtIsWebAddress(page)) {
            lblsignup->setText(QStringLiteral("<a href=\"signup\">没有快盘账号？立即注册</a>"));
            lblsignup->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
            connect(lblsignup, &QLabel::linkActivated, this, [page] { VtOpenWebAddress(page); });
        } else {
            // Without an address the link has nowhere to go.
            lblsignup->setText(QStringLiteral("没有快盘账号？立即注册"));
            lblsignup->setEnabled(false);
        }
        userLayout->addRow(QString(), lblsignup);
    }
    layout->addWidget(grpUser);

    MiddleLayout = new QVBoxLayout;
    layout->addLayout(MiddleLayout, 1);

    lblprogresshint = new QLabel(firstHint, this);
    lblprogresshint->setObjectName(QStringLiteral("lblprogresshint"));
    lblprogresshint->setWordWrap(true);
    layout->addWidget(lblprogresshint);
    auto *progressRow = new QHBoxLayout;
    pgbupload = new TALProgressBar(this);
    pgbupload->setObjectName(QStringLiteral("pgbupload"));
    pgbupload->SetMin(0);
    pgbupload->SetMax(1000);
    pgbupload->SetPosition(0);
    btnstop = new QPushButton(QStringLiteral("中断"), this);
    btnstop->setObjectName(QStringLiteral("btnstop"));
    btnstop->setAutoDefault(false);
    progressRow->addWidget(pgbupload, 1);
    progressRow->addWidget(btnstop);
    layout->addLayout(progressRow);
    pgbupload->setVisible(false);
    btnstop->setVisible(false);
    connect(btnstop, &QPushButton::clicked, this, &TCloudDiskPanel::Stop);
    // Example: 50 of 200 MB sets 250. A total of 0 sets 0, and the bounds hold a count that runs
    // past the total.
    connect(QuaiPan, &TQuaiPan::TransferProgress, this, [this](qint64 done, qint64 total) {
        // The bar counts in thousandths: a backup may pass the range of int.
        pgbupload->SetPosition(total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0);
    });

    grpOption = new QGroupBox(QStringLiteral("选项"), this);
    grpOption->setObjectName(QStringLiteral("grpOption"));
    auto *optionLayout = new QFormLayout(grpOption);
    edtbackpassword = new QLineEdit(grpOption);
    edtbackpassword->setObjectName(QStringLiteral("edtbackpassword"));
    edtbackpassword->setEchoMode(QLineEdit::Password);
    optionLayout->addRow(QStringLiteral("备份密码："), edtbackpassword);
    auto *note = new QLabel(optionNote, grpOption);
    note->setObjectName(QStringLiteral("lblOptionNote"));
    note->setWordWrap(true);
    optionLayout->addRow(QString(), note);
    layout->addWidget(grpOption);
}

TCloudDiskPanel::~TCloudDiskPanel()
{
    // No step may report into a half-destroyed dialog.
    disconnect(QuaiPan, nullptr, this, nullptr);
    // The client is a child of the panel and still alive here. Aborting after the disconnect means
    // End and the run's callback are not reached.
    QuaiPan->Abort();
}

bool TCloudDiskPanel::Configured()
{
    return TQuaiPanConfig::FromSettings().Complete();
}

// The page at index must exist already and have no layout yet, since one is set on it here. A null
// result tells the dialog to do without the cloud.
TCloudDiskPanel *TCloudDiskPanel::AddToTab(TModalForm *form, QTabWidget *tabs, int index, const QString &firstHint,
                                           const QString &optionNote, bool signUp)
{
    if (!Configured()) {
        // Not configured: no cloud tab, and nothing is sent.
        tabs->setTabVisible(index, false);
        tabs->tabBar()->setVisible(false);
        return nullptr;
    }
    QWidget *tab = tabs->widget(index);
    auto *layout = new QVBoxLayout(tab);
    auto *panel = new TCloudDiskPanel(form, firstHint, optionNote, signUp, tab);
    layout->addWidget(panel);
    // The stop button sits in the panel, outside the button bar, so it stays usable while the bar
    // is disabled.
    connect(panel, &TCloudDiskPanel::RunningChanged, form, [form, tabs](bool running) {
        // While a step runs only "中断" acts.
        if (form->ButtonBar())
            form->ButtonBar()->setEnabled(!running);
        tabs->tabBar()->setEnabled(!running);
    });
    return panel;
}

void TCloudDiskPanel::Shown()
{
    if (edtusername->text().isEmpty())
        edtusername->setText(StoredUserName());
    (edtusername->text().isEmpty() ? edtusername : edtpassword)->setFocus();
}

// A name of spaces counts as empty, but spaces in the password are accepted as typed.
bool TCloudDiskPanel::CheckUser()
{
    if (edtusername->text().trimmed().isEmpty()) {
        FForm->HintError(edtusername, QStringLiteral("请输入快盘用户名"));
        return false;
    }
    if (edtpassword->text().isEmpty()) {
        FForm->HintError(edtpassword, QStringLiteral("请输入快盘密码"));
        return false;
    }
    return true;
}

// Builds the list without starting anything. The fields are read when the first step runs; Run has
// disabled them by then, so the user cannot change them in between.
QList<TCloudStep> TCloudDiskPanel::ConnectSteps()
{
    TQuaiPan *pan = QuaiPan;
    QList<TCloudStep> steps;
    steps << TCloudStep{QString(), nullptr,
                        [this, pan] {
                            pan->SetUser(edtusername->text().trimmed(), edtpassword->text());
                            if (pan->InitParam())
                                return true;
                            // Next writes no text for a failed synchronous step, so the step sets
                            // its own.
                            SetHint(pan->ErrorMsg());
                            return false;
                        },
                        nullptr};
    steps << TCloudStep{QStringLiteral("正在获取临时密钥"), [pan] { pan->RequestToken(); }, nullptr,
                        [] { return QStringLiteral("已取得临时密钥"); }};
    steps << TCloudStep{QStringLiteral("正在获取用户授权"), [pan] { pan->WBAuthorize(); }, nullptr,
                        [] { return QStringLiteral("已取得用户授权"); }};
    steps << TCloudStep{QStringLiteral("正在获取正式密钥"), [pan] { pan->AccessToken(); }, nullptr,
                        [] { return QStringLiteral("已取得正式密钥"); }};
    // The pause is a step like the others and has to end in StepDone, or the run would stand
    // still.
    steps << TCloudStep{QStringLiteral("正在获取用户信息"), [this, pan] { pan->DelayTime(StepDelayMs); }, nullptr,
                        nullptr};
    // The closing text is a function because the free space is not known until the account has
    // answered.
    steps << TCloudStep{QString(), [pan] { pan->AccountInfo(); }, nullptr, [pan] {
                            return QStringLiteral("用户目前可用空间") + QString::number(pan->QuotaLeft() / 1048576)
                                + QStringLiteral("M");
                        }};
    steps << TCloudStep{QString(), [this, pan] { pan->DelayTime(StepDelayMs); }, nullptr, nullptr};
    steps << TCloudStep{QStringLiteral("正在获取备份文件列表"), [pan] { pan->FileDataInfo(); }, nullptr,
                        [] { return QStringLiteral("已取得备份文件列表"); }};
    return steps;
}

// A call during a run is dropped, and its callback is not called. An empty list succeeds at once.
void TCloudDiskPanel::Run(const QList<TCloudStep> &steps, std::function<void(bool)> done)
{
    if (FBusy)
        return;
    FSteps = steps;
    FDone = std::move(done);
    // Must be true before Next, whose loop runs while it holds.
    FBusy = true;
    pgbupload->SetPosition(0);
    pgbupload->setVisible(true);
    btnstop->setVisible(true);
    btnstop->setEnabled(true);
    grpUser->setEnabled(false);
    grpOption->setEnabled(false);
    emit RunningChanged(true);
    Next();
}

void TCloudDiskPanel::Next()
{
    while (FBusy) {
        if (FSteps.isEmpty()) {
            End(true);
            return;
        }
        FCurrent = FSteps.takeFirst();
        if (!FCurrent.Before.isEmpty())
            SetHint(FCurrent.Before);
        if (FCurrent.Async) {
            pgbupload->SetPosition(0);
            FCurrent.Async();
            return; // StepDone goes on
        }
        if (FCurrent.Sync && !FCurrent.Sync()) {
            End(false);
            return;
        }
        if (FCurrent.After)
            SetHint(FCurrent.After());
    }
}

void TCloudDiskPanel::StepDone(bool ok)
{
    // A signal that arrives after the run ended must not start Next or End again.
    if (!FBusy)
        return;
    if (!ok) {
        // The message goes up before End, whose callback may close the dialog.
        SetHint(QuaiPan->ErrorMsg());
        End(false);
        return;
    }
    if (FCurrent.After)
        SetHint(FCurrent.After());
    Next();
}

void TCloudDiskPanel::End(bool ok)
{
    // Cleared first, so that the callback may start a new run with Run.
    FBusy = false;
    FSteps.clear();
    // The bar and the button stay visible after the first run; just the button is disabled.
    btnstop->setEnabled(false);
    grpUser->setEnabled(true);
    grpOption->setEnabled(true);
    emit RunningChanged(false);
    // The callback may close the dialog: it comes last.
    const std::function<void(bool)> done = std::move(FDone);
    // A moved-from function has no defined content, so it is emptied explicitly. This happens
    // before the call, because the callback may store a new one through Run.
    FDone = nullptr;
    if (done)
        done(ok);
}

// Does not end the run itself: the aborted step reports failure through StepDone, which calls End.
void TCloudDiskPanel::Stop()
{
    if (FBusy)
        QuaiPan->Abort();
}

void TCloudDiskPanel::SetHint(const QString &text)
{
    lblprogresshint->setText(text);
    emit HintChanged(text);
}

QString TCloudDiskPanel::Hint() const
{
    return VtWithoutJoiners(lblprogresshint->text());
}

// Empty until the first TempFile call has created the folder.
QString TCloudDiskPanel::TempFolder() const
{
    return FTempDir && FTempDir->isValid() ? FTempDir->path() : QString();
}

QString TCloudDiskPanel::TempFile(const QString &prefix, const QString &suffix)
{
    // Created on first use and shared by later calls. A folder that could not be made is kept too,
    // so later calls also return an empty string.
    if (!FTempDir)
        FTempDir = std::make_unique<QTemporaryDir>();
    if (!FTempDir->isValid())
        return QString();
    // Builds the path without creating the file. The counter gives, say, ~cm1.ZIP and then
    // ~cm2.ZIP, so a second archive does not overwrite the first.
    return FTempDir->filePath(prefix + QString::number(++FTempCount) + suffix);
}

QString TCloudDiskPanel::StoredUserName()
{
    return VtSettingValue(kUserNameKey, QString()).toString();
}

void TCloudDiskPanel::StoreUserName(const QString &name)
{
    VtSetSettingValue(kUserNameKey, name);
}
