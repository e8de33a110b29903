/*
 * Asks for confirmation and deletes one account: InitForm stores the ID and shows the name, and
 * DeleteItem removes the stored rows before the list entry.
 */
#include "AcctDeleteFrm.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"

#include <QLabel>

TAcctDeleteForm::TAcctDeleteForm(QWidget *parent)
    : TConfirmDeleteForm(QStringLiteral("删除账户"), QStringLiteral("您准备删除以下账户："),
                         QStringLiteral("所有与此账户相关的收支、计划、预算、提醒等都将被同时删除，这种删除是不可恢复的，请谨慎操作！"),
                         QStringLiteral("确信删除此账户"), parent)
{
    setObjectName(QStringLiteral("AcctDeleteForm"));
    lblname->setObjectName(QStringLiteral("lblacctountname"));
}

void TAcctDeleteForm::InitForm(int AAcctID)
{
    FID = AAcctID;
    TAcctBasicItem *item = AcctList(VtRequireGlobal())->FindItemID(FID);
    lblname->setText(item ? item->Name() : QString());
}

bool TAcctDeleteForm::DeleteItem()
{
    TGlobalObject &global = VtRequireGlobal();
    TAccount *accounts = AcctList(global);
    TAcctBasicItem *item = accounts->FindItemID(FID);
    // An account no longer in the list reports failure before any transaction is opened.
    if (!item)
        return false;
    VtInTrans(global, QStringLiteral("AcctDeleteFrm"), QStringLiteral("TAcctDeleteForm.btnokClick"),
              [&] { item->Delete(); });
    // The list lets the item go only once its rows are gone for good.
    accounts->DeleteByID(FID);
    return true;
}

bool ShowAcctDeleteForm(int AAcctID, QWidget *AParent)
{
    TAcctDeleteForm dialog(AParent);
    // Must come before the modal call: DeleteItem works from FID, which is 0 until InitForm sets
    // it.
    dialog.InitForm(AAcctID);
    return VtExecModal(dialog) == mrOk;
}
