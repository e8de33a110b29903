// manage_gallery <folder>: writes the pictures of the account wizards and the
// account list page into the folder, on the fixture book in a temporary home.

#include "AccountDlgFrm.h"
#include "AcctGridListFrm.h"
#include "AcctWizBaseFrm.h"
#include "ModalFrm.h"
#include "VtAcctDisplay.h"
#include "VtBusinessDlg.h"
#include "VtCalcEdit.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtManage.h"
#include "VtPlanning.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QString g_folder;

// The window with the balloons standing over it.
void Save(QWidget *window, const QString &name)
{
    QCoreApplication::processEvents();
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (TVtHintBalloon *balloon : TVtHintBalloon::Balloons())
        painter.drawPixmap(window->mapFromGlobal(balloon->geometry().topLeft()), balloon->grab());
    painter.end();
    picture.save(g_folder + QLatin1Char('/') + name);
}

TAcctWizBaseForm *Wizard(QDialog &dialog)
{
    return qobject_cast<TAcctWizBaseForm *>(static_cast<TAccountDlgForm &>(dialog).FormDsp->ActiveForm());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/cfg")).toLocal8Bit());
    QApplication app(argc, argv);
    g_folder = app.arguments().value(1, QStringLiteral("."));
    QDir().mkpath(g_folder);
    VtInstallDefaultMessageService();
    VtApplyTheme();
    VtRegisterLedger();
    VtRegisterPlanning();
    RegisterUiClasses();
    RegisterManageClasses();
    vttest::TFixtureBook book(home.path() + QStringLiteral("/家庭账本.vtb"));

    // The cash wizard: type page, a refused base page, the summary.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        TAcctWizBaseForm *w = Wizard(dialog);
        Save(&dialog, QStringLiteral("acctwizard-type.png"));
        w->btnnext->click();
        w->edtname->clear();
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-cash-error.png"));
        TVtHintBalloonControl::CloseHintBalloons();
        w->edtname->setText(QStringLiteral("零用钱"));
        w->edtdetail->setText(QStringLiteral("钱包里的日常开销"));
        w->btnnext->click();
        w->cetopenbalance->SetValue(500);
        w->btnnext->click();
        w->btnnext->click();
        Save(&dialog, QStringLiteral("acctwizard-cash-summary.png"));
        return int(mrCancel);
    });
    QStringList added;
    ShowAddAccountWizard(added, 10);

    // The current account's bank page.
    SetVtDialogRunner([](QDialog &dialog) {
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        TAcctWizBaseForm *w = Wizard(dialog);
        w->btnnext->click();
        w->edtname->setText(QStringLiteral("招行储蓄卡"));
        w->btnnext->click();
        w->edtacctno->setText(QStringLiteral("6225 8801 2345 6789"));
        w->edtcontactphone->setText(QStringLiteral("95555"));
        Save(&dialog, QStringLiteral("acctwizard-current-bank.png"));
        return int(mrCancel);
    });
    ShowAddAccountWizard(added, 11);

    // The account list page in both modes.
    TAcctGridListPage accounts;
    accounts.resize(1100, 720);
    accounts.show();
    accounts.ActivatePage();
    Save(&accounts, QStringLiteral("acctlist-accounts.png"));
    TAcctGridListPage groups;
    groups.resize(1100, 720);
    groups.SetBusinessTag(book.GroupID(QStringLiteral("家庭银行")));
    groups.show();
    groups.ActivatePage();
    Save(&groups, QStringLiteral("acctlist-groups.png"));
    return 0;
}
