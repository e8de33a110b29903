/*
 * Decides whether a new version deserves a notice, shows that notice and carries out the user's
 * choice. Version texts become Money values, so an offered version can be compared with the
 * skipped one. Starting the upgrade tries the configured updater first and falls back to a web
 * page; the form closes on either result and stays open when both fail. A replaceable launcher
 * stands between this code and the process start, and a guarded pointer keeps a second notice from
 * opening over the first.
 */
#include "AlertUpgradeFrm.h"

#include "AboutFrm.h"
#include "HelpUnit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtProgram.h"
#include "VtSettings.h"
#include "VtUtils.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcUpgrade, "vantrel.upgrade")

namespace {

const QString kUpdaterKey = QStringLiteral("Upgrade/Updater");

// Holds the replacement launcher, empty until SetVtProgramLauncher stores one. Being a local
// static, it is created on first use and does not depend on the initialisation order of other
// files.
TVtProgramLauncher &Launcher()
{
    static TVtProgramLauncher launcher;
    return launcher;
}

bool LaunchProgram(const QString &program, const QStringList &arguments)
{
    if (Launcher())
        return Launcher()(program, arguments);
    // Started detached, so the updater can outlive this program; its working directory is its own
    // folder.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

// The notice while it is shown.
QPointer<TAlertUpgradeForm> g_AlertUpgradeForm;

} // namespace

// Gives no value for a number that is not finite, reaches the entry limit or makes the conversion
// throw, so callers must check before use.
std::optional<Money> VtVersionNumber(const QString &versionText)
{
    const double value = TextToFloat(versionText);
    // Tested before the conversion, so that FromDouble gets no infinity, NaN or oversized number.
    if (!std::isfinite(value) || std::fabs(value) >= double(Money::EntryLimitUnits))
        return std::nullopt;
    try {
        return Money::FromDouble(value);
    } catch (const std::exception &e) {
        qCWarning(lcUpgrade).noquote() << "version" << versionText << "not readable:" << VtExceptionMessage(e);
        return std::nullopt;
    }
}

// The comparison is strict: with 3.5 skipped, an offer of 3.5 stays quiet and 3.6 is announced. An
// unreadable version brings no notice.
bool VtUpgradeNoticeWanted(const QString &softNewVer, Money skipVer)
{
    const std::optional<Money> offered = VtVersionNumber(softNewVer);
    return offered && skipVer < *offered;
}

// Returns the launcher held before, so a caller can put it back later. Storing an empty one
// restores the detached start.
TVtProgramLauncher SetVtProgramLauncher(TVtProgramLauncher launcher)
{
    TVtProgramLauncher previous = std::move(Launcher());
    Launcher() = std::move(launcher);
    return previous;
}

// Returns an empty string both when nothing is set and when the setting is unusable; the second
// case is also logged. A relative path is refused because its meaning would change with the
// working directory.
QString VtUpdaterProgram()
{
    const QString path = VtSettingValue(kUpdaterKey, QString()).toString().trimmed();
    if (path.isEmpty())
        return QString();
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable()) {
        qCWarning(lcUpgrade).noquote() << "the updater setting does not name an executable file by an absolute path:"
                                       << path;
        return QString();
    }
    return file.absoluteFilePath();
}

// The result names the step that worked. A missing updater and one that fails to start both lead
// on to the page.
TVtUpgradeStart VtStartUpgrade(const QString &pageUrl)
{
    const QString updater = VtUpdaterProgram();
    if (!updater.isEmpty()) {
        if (LaunchProgram(updater, {}))
            return usUpdaterStarted;
        qCWarning(lcUpgrade).noquote() << "the updater did not start:" << updater;
    }
    const QString page = pageUrl.isEmpty() ? VtMakerUpgradePage() : pageUrl;
    return VtOpenWebAddress(page) ? usPageOpened : usNothing;
}

// An empty page address is replaced here once, so the detail link and the upgrade button use the
// same page.
TAlertUpgradeForm::TAlertUpgradeForm(const QString &softNewVer, const QString &pageUrl, QWidget *parent)
    : TModalForm(parent), FSoftNewVer(softNewVer), FPageUrl(pageUrl.isEmpty() ? VtMakerUpgradePage() : pageUrl)
{
    SetFormTitle(QStringLiteral("升级提示"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *layout = new QVBoxLayout(TitleBar);

    lblContent = new QLabel(QStringLiteral("Vantrel理财") + FSoftNewVer
                                + QStringLiteral("版本发布了，建议您尽快升级到最新版本！"),
                            TitleBar);
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setWordWrap(true);
    // Plain text shows the version as it stands, even if it contains characters that would read as
    // markup.
    lblContent->setTextFormat(Qt::PlainText);
    layout->addWidget(lblContent);

    lblDetail = new QLabel(QStringLiteral("<a href=\"detail\">查看详细升级内容</a>"), TitleBar);
    lblDetail->setObjectName(QStringLiteral("lblDetail"));
    lblDetail->setTextFormat(Qt::RichText);
    lblDetail->setOpenExternalLinks(false);
    lblDetail->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The link opens the page the notice was given, never the label's text.
    connect(lblDetail, &QLabel::linkActivated, this, [this] { VtOpenWebAddress(FPageUrl); });
    layout->addWidget(lblDetail);

    auto *buttons = new QHBoxLayout;
    btnUpgrade = new QPushButton(QStringLiteral("开始升级"), TitleBar);
    btnUpgrade->setObjectName(QStringLiteral("btnUpgrade"));
    btnLater = new QPushButton(QStringLiteral("稍后提醒我"), TitleBar);
    btnLater->setObjectName(QStringLiteral("btnLater"));
    btnSkip = new QPushButton(QStringLiteral("跳过此版本"), TitleBar);
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    buttons->addStretch(1);
    buttons->addWidget(btnUpgrade);
    buttons->addWidget(btnLater);
    buttons->addWidget(btnSkip);
    layout->addLayout(buttons);

    connect(btnUpgrade, &QPushButton::clicked, this, &TAlertUpgradeForm::btnUpgradeClick);
    connect(btnLater, &QPushButton::clicked, this, &TAlertUpgradeForm::btnLaterClick);
    connect(btnSkip, &QPushButton::clicked, this, &TAlertUpgradeForm::btnSkipClick);
}

// FUpgradeStarted is set when the updater runs, not when a page opens, so the caller can tell the
// two apart.
void TAlertUpgradeForm::btnUpgradeClick()
{
    switch (VtStartUpgrade(FPageUrl)) {
    case usUpdaterStarted:
        FUpgradeStarted = true;
        done(mrOk);
        return;
    case usPageOpened:
        done(mrCancel);
        return;
    case usNothing:
        break;
    }
    // Reached when neither way worked; the notice stays open, so the user can still postpone or
    // skip.
    ShowMessageDlg(QStringLiteral("无法开始升级：没有设置升级程序，下载页面的地址也不可用。"), mtWarning, mbOK);
}

void TAlertUpgradeForm::btnLaterClick()
{
    done(mrCancel);
}

// Closes the notice in all cases. If the version is unreadable or there is no program object,
// nothing is stored and the log says so.
void TAlertUpgradeForm::btnSkipClick()
{
    const std::optional<Money> version = VtVersionNumber(FSoftNewVer);
    if (!version)
        qCWarning(lcUpgrade).noquote() << "version" << FSoftNewVer << "not readable; nothing skipped";
    else if (TVtProgram *program = VtProgramObject())
        program->SetSkipVer(*version);
    else
        qCDebug(lcUpgrade) << "no preferences object; the skipped version is not stored";
    done(mrIgnore);
}

// Returns true if the updater was started from this notice, and false at once if another notice is
// still open.
bool ExecuteAlertUpgradeForm(const QString &softNewVer, const QString &pageUrl)
{
    if (g_AlertUpgradeForm) {
        qCDebug(lcUpgrade) << "the upgrade notice is shown already";
        return false;
    }
    TAlertUpgradeForm form(softNewVer, pageUrl);
    // The modal call runs an event loop in which this function may be entered again; the pointer
    // is what the check above sees then. As a QPointer it also clears itself if the form is
    // destroyed early.
    g_AlertUpgradeForm = &form;
    VtExecModal(form);
    g_AlertUpgradeForm = nullptr;
    return form.UpgradeStarted();
}
