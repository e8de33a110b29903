// The attachments of a transaction ("交易附件").
#pragma once

#include "AttachFrm.h"

class TTranAttachForm : public TAttachForm
{
    Q_OBJECT

public:
    explicit TTranAttachForm(QWidget *parent = nullptr);

    int AddAttach(int SenderID, const QString &FileName, const QString &FileType, const QString &Comment,
                  bool Encrpted, const QString &EncrptPass) override;
    bool UpdateAttach(int ID, const QString &FileName, const QString &FileType, const QString &Comment, bool Encrpted,
                      const QString &EncrptPass) override;
    void DeleteAttach(int ID, int SenderID) override;
    TVtQueryPtr LoadAttach(int SenderID) override;
    bool HasAttach(int SenderID) override;
};

// Shows the attachments of a transaction; whether it has any afterwards.
bool ShowTranAttachDlg(int ATranID);
