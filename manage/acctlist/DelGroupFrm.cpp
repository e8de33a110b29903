/*
 * Confirms and carries out the deletion of one account group, first in the database and then in
 * the list in memory. ShowDelGroupDlg passes the ID through InitForm and runs the dialog;
 * DeleteItem does the work when the base form calls it.
 */
#include "DelGroupFrm.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QLabel>

TDelGroupForm::TDelGroupForm(QWidget *parent)
    : TConfirmDeleteForm(QStringLiteral("删除账户组"), QStringLiteral("您准备删除以下账户组："),
                         QStringLiteral("组下的所有账户将取消与其关联关系，但不会被删除。"),
                         QStringLiteral("确信删除此账户组"), parent)
{
    setObjectName(QStringLiteral("DelGroupForm"));
    lblname->setObjectName(QStringLiteral("lblgroupname"));
}

void TDelGroupForm::InitForm(int AGroupID)
{
    FID = AGroupID;
    TVtCollectionItem *group = AcctGroupList(VtRequireGlobal())->FindItemID(FID);
    lblname->setText(group ? group->Name() : QString());
}

bool TDelGroupForm::DeleteItem()
{
    TGlobalObject &global = VtRequireGlobal();
    TAcctGroup *groups = AcctGroupList(global);
    // Looked up again by ID: the group may have left the list since InitForm.
    auto *group = static_cast<TAcctGroupItem *>(groups->FindItemID(FID));
    if (!group)
        return false;
    VtInTrans(global, QStringLiteral("DelGroupFrm"), QStringLiteral("TDelGroupForm.btnokClick"),
              [&] { group->Delete(); });
    // Reached only after the transaction succeeded; if it throws, the list keeps the group.
    groups->DeleteByID(FID);
    return true;
}

bool ShowDelGroupDlg(int AGroupID, QWidget *AParent)
{
    TDelGroupForm dialog(AParent);
    dialog.InitForm(AGroupID);
    return VtExecModal(dialog) == mrOk;
}
