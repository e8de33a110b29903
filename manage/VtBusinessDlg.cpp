#include "VtBusinessDlg.h"

#include "AccountDlgFrm.h"
#include "AcctWizGroupFrm.h"
#include "AddCurrencyFrm.h"
#include "CurrencyDlgFrm.h"
#include "InexCategoryDelDlgFrm.h"
#include "InexCategoryDlgFrm.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPlanningBase.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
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

// ---------------------------------------------------------------------------
// currencies

TCurrencyItem *AddCurrencyDlg(QWidget *AParent)
{
    TAddCurrencyForm dialog(AParent);
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

TCurrencyItem *EditCurrencyDlg(int ACurrID, QWidget *AParent)
{
    TCurrency *list = VtRequireGlobal().CurrencyList();
    const auto *item = dynamic_cast<const TCurrencyItem *>(list->FindItemID(ACurrID));
    if (!item)
        return nullptr;
    TCurrencyDlgForm dialog(AParent);
    dialog.FActionState = asUpdate;
    dialog.TempObject()->Assign(*item);
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

bool DeleteCurrency(int ACurrID)
{
    TGlobalObject &global = VtRequireGlobal();
    TCurrency *list = global.CurrencyList();
    auto *item = dynamic_cast<TCurrencyItem *>(list->FindItemID(ACurrID));
    if (!item)
        return false;
    const QString name = item->Name();
    if (!list->CanDelCurrency(ACurrID)) {
        ShowPlainMessage(name + QStringLiteral("已经被使用了，不能删除！"));
        return false;
    }
    if (ShowMessageDlg(QStringLiteral("确实要删除") + name + QStringLiteral("吗？"), mtWarning, mbYes | mbNo) != mrYes)
        return false;
    VtInTrans(global, QStringLiteral("VtBusinessDlg"), QStringLiteral("DeleteCurrency"), [&] {
        item->Delete();
        if (TAlertMasterBase *alerts = global.AlertList())
            alerts->DeleteObjectAlertItem(ACurrID, alCurrency);
    });
    // Out of the list once its rows are gone for good.
    list->DeleteByID(ACurrID);
    return true;
}

// ---------------------------------------------------------------------------
// income and expense categories

TInexCategoryItem *AddInexCategoryDlg(QWidget *AParent)
{
    TInexCategoryDlgForm dialog(AParent);
    dialog.FActionState = asAdd;
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

TInexCategoryItem *EditInexCategoryDlg(int ACategoryID, QWidget *AParent)
{
    const auto *item = static_cast<const TInexCategoryItem *>(VtRequireGlobal().InexCategoryList()->FindItemID(ACategoryID));
    if (!item)
        return nullptr;
    TInexCategoryDlgForm dialog(AParent);
    dialog.FActionState = asUpdate;
    dialog.TempObject()->Assign(*item);
    dialog.InitForm();
    VtExecModal(dialog);
    return dialog.FDlResult;
}

bool DeleteInexCategoryDlg(int ACategoryID, QWidget *AParent)
{
    TInexCategoryDelDlgForm dialog(AParent);
    dialog.FDelObjectID = ACategoryID;
    dialog.InitForm();
    return VtExecModal(dialog) == mrOk;
}

bool MergeInexCategoryDlg(int ACategoryID, QWidget *AParent)
{
    TInexCategoryMergeDlgForm dialog(AParent);
    dialog.FMergeObjectID = ACategoryID;
    dialog.InitForm();
    return VtExecModal(dialog) == mrOk;
}
