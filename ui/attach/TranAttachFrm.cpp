/*
 * Binds the attachment dialog to transactions by forwarding the storage operations to static
 * functions of TTranAttach. InitForm is not overridden, so the base loads the list and the title
 * stays the one set in the constructor.
 */
#include "TranAttachFrm.h"

#include "VtTranAttach.h"

TTranAttachForm::TTranAttachForm(QWidget *parent)
    : TAttachForm(parent)
{
    setObjectName(QStringLiteral("TranAttachForm"));
    SetFormTitle(QStringLiteral("交易附件"));
}

int TTranAttachForm::AddAttach(int SenderID, const QString &FileName, const QString &FileType, const QString &Comment,
                               bool Encrpted, const QString &EncrptPass)
{
    return TTranAttach::Add(SenderID, FileName, FileType, Comment, Encrpted, EncrptPass);
}

bool TTranAttachForm::UpdateAttach(int ID, const QString &FileName, const QString &FileType, const QString &Comment,
                                   bool Encrpted, const QString &EncrptPass)
{
    return TTranAttach::Update(ID, FileName, FileType, Comment, Encrpted, EncrptPass);
}

void TTranAttachForm::DeleteAttach(int ID, int SenderID)
{
    TTranAttach::Delete(ID, SenderID);
}

TVtQueryPtr TTranAttachForm::LoadAttach(int SenderID)
{
    // Reached from the base's LoadList, at InitForm and again after each deletion.
    return TTranAttach::LoadAttach(SenderID);
}

bool TTranAttachForm::HasAttach(int SenderID)
{
    return TTranAttach::HasAttach(SenderID);
}

bool ShowTranAttachDlg(int ATranID)
{
    TTranAttachForm form;
    form.InitForm(ATranID);
    VtExecModal(form);
    // The dialog's own result is ignored; storage is asked again after it closes.
    return form.HasAttach(ATranID);
}
