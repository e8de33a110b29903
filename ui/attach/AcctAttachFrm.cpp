/*
 * Binds the attachment dialog to accounts: the storage overrides forward to a temporary
 * TAcctAttach, and the base class calls them while it lists, adds and deletes.
 */
#include "AcctAttachFrm.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtTranAttach.h"

TAcctAttachForm::TAcctAttachForm(QWidget *parent)
    : TAttachForm(parent)
{
    setObjectName(QStringLiteral("AcctAttachForm"));
    SetFormTitle(QStringLiteral("账户附件"));
}

int TAcctAttachForm::AddAttach(int SenderID, const QString &FileName, const QString &FileType, const QString &Comment,
                               bool Encrpted, const QString &EncrptPass)
{
    return TAcctAttach().Add(SenderID, FileName, FileType, Comment, Encrpted, EncrptPass);
}

bool TAcctAttachForm::UpdateAttach(int ID, const QString &FileName, const QString &FileType, const QString &Comment,
                                   bool Encrpted, const QString &EncrptPass)
{
    return TAcctAttach().Update(ID, FileName, FileType, Comment, Encrpted, EncrptPass);
}

void TAcctAttachForm::DeleteAttach(int ID, int SenderID)
{
    TAcctAttach().Delete(ID, SenderID);
}

TVtQueryPtr TAcctAttachForm::LoadAttach(int SenderID)
{
    return TAcctAttach().LoadAttach(SenderID);
}

void TAcctAttachForm::InitForm(int SenderID)
{
    TAttachForm::InitForm(SenderID);
    // Without an account list, or with an ID not found in it, the general title from the
    // constructor stays.
    if (TAccount *list = AcctList(VtRequireGlobal()))
        if (TVtCollectionItem *item = list->FindItemID(SenderID))
            SetFormTitle(item->Name() + QStringLiteral("的账户附件"));
}

bool TAcctAttachForm::HasAttach(int SenderID)
{
    return TAcctAttach().HasAttach(SenderID);
}

bool ShowAcctAttachDlg(int AcctID)
{
    TAcctAttachForm form;
    // Loading waits until the form is constructed, because a virtual call in the base constructor
    // would not reach the LoadAttach of this class.
    form.InitForm(AcctID);
    VtExecModal(form);
    // Asked after closing, so files added or deleted in the dialog count.
    return form.HasAttach(AcctID);
}
