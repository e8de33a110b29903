#include "VtBusinessDlg.h"

#include "AccountDlgFrm.h"
#include "AcctWizGroupFrm.h"
#include "VtAccount.h"
#include "VtAcctDisplay.h"

#include <QCheckBox>
#include <QVBoxLayout>

void ShowAddAccountWizard(QStringList &AAddedAccounts, int AAcctType, QWidget *AParent)
{
    TAccountDlgForm dialog(AParent);
    if (!dialog.InitForm(AAcctType))
        return;
    VtExecModal(dialog);
    AAddedAccounts = dialog.FormDsp->AddedAccount();
}

TAcctGroupItem *ShowAddAccountGroupWizard(QWidget *AParent)
{
    TModalForm dialog(AParent);
    dialog.setObjectName(QStringLiteral("AcctGroupWizardDlg"));
    dialog.SetFormTitle(QStringLiteral("账户组"));
    auto *layout = new QVBoxLayout(dialog.TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *wizard = new TAcctWizGroupForm(dialog.TitleBar);
    wizard->SetSingleForm(true);
    wizard->chxnew->setVisible(false);
    layout->addWidget(wizard);
    VtExecModal(dialog);
    return static_cast<TAcctGroupItem *>(wizard->NewItem());
}
