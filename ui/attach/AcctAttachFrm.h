// The attachments of an account ("帐户附件", titled "<name>的帐户附件").
#pragma once

#include "AttachFrm.h"

class TAcctAttachForm : public TAttachForm
{
    Q_OBJECT

public:
    explicit TAcctAttachForm(QWidget *parent = nullptr);

    int AddAttach(int SenderID, const QString &FileName, const QString &FileType, const QString &Comment,
                  bool Encrpted, const QString &EncrptPass) override;
    bool UpdateAttach(int ID, const QString &FileName, const QString &FileType, const QString &Comment, bool Encrpted,
                      const QString &EncrptPass) override;
    void DeleteAttach(int ID, int SenderID) override;
    TVtQueryPtr LoadAttach(int SenderID) override;
    // Also titles the dialog with the account's name when it exists.
    void InitForm(int SenderID) override;
    bool HasAttach(int SenderID) override;
};

// Shows the attachments of an account; whether it has any afterwards.
bool ShowAcctAttachDlg(int AcctID);
