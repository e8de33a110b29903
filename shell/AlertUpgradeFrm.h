// The new-version notice and the start of an upgrade.
//
// An upgrade runs the updater program named in the settings ("Upgrade/
// Updater": an absolute path to an executable file; none by default), as the
// user's own process with no raised rights. Without one, the download page
// opens in the browser instead, and only when it is an http or https address.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"

#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

class TAlertUpgradeForm : public TModalForm
{
    Q_OBJECT
public:
    // SoftNewVer: the new version's text as the feed gives it; PageUrl: the
    // page with the new version's details and download ('' for the maker's
    // upgrade page).
    TAlertUpgradeForm(const QString &softNewVer, const QString &pageUrl, QWidget *parent = nullptr);

    // The updater was started by "开始升级".
    bool UpgradeStarted() const { return FUpgradeStarted; }
    const QString &PageUrl() const { return FPageUrl; }

    void btnUpgradeClick();
    void btnLaterClick();
    void btnSkipClick();

    // --- components
    QLabel *lblContent = nullptr;
    QPushButton *btnUpgrade = nullptr;
    QPushButton *btnLater = nullptr;
    QPushButton *btnSkip = nullptr;
    QLabel *lblDetail = nullptr;

private:
    QString FSoftNewVer;
    QString FPageUrl;
    bool FUpgradeStarted = false;
};

// Shows the notice for a new version. True when the user started the
// updater: the program should then end so that the updater can replace it.
bool ExecuteAlertUpgradeForm(const QString &softNewVer, const QString &pageUrl = QString());

// A version text as the number the preferences keep (SkipVer): the tolerant
// number reader's value rounded to four decimals ("3.5" gives 3.5; a text
// that is no number gives 0). Nothing for a number no amount can hold
// ("1e308", "1e20"): the feed that says it cannot be read.
std::optional<Money> VtVersionNumber(const QString &versionText);
// The notice is wanted for a version above the one the user chose to skip;
// never for a version that cannot be read.
bool VtUpgradeNoticeWanted(const QString &softNewVer, Money skipVer);

// Starts a program; true when it was started.
using TVtProgramLauncher = std::function<bool(const QString &program, const QStringList &arguments)>;
// Installs the launcher (an empty one restores the detached start of a
// process); returns the previous one.
TVtProgramLauncher SetVtProgramLauncher(TVtProgramLauncher launcher);

// The updater of the settings, '' when none is set or the setting does not
// name an executable file by an absolute path.
QString VtUpdaterProgram();

enum TVtUpgradeStart : int { usNothing, usUpdaterStarted, usPageOpened };
// Starts an upgrade: the updater when one is set and starts, else the page
// (the maker's upgrade page when PageUrl is '') when it is a web address.
TVtUpgradeStart VtStartUpgrade(const QString &pageUrl = QString());
