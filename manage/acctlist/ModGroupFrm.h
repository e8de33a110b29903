// Editing an account group's name, description and bank data. The stored
// password note is neither shown nor changed.
#pragma once

#include "ModalFrm.h"

class QLineEdit;
class TVtInstitutionCombo;

class TModGroupForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TModGroupForm(QWidget *parent = nullptr);
    // Takes the group and shows its fields when the group list holds it.
    void InitForm(int AGroupID);

    int GroupID = 0;

    QLineEdit *edtname = nullptr;
    QLineEdit *edtdetail = nullptr;
    TVtInstitutionCombo *edtopenbank = nullptr;
    QLineEdit *edtacctno = nullptr;
    QLineEdit *edtclientno = nullptr;
    QLineEdit *edtcardno = nullptr;
    QLineEdit *edtcontactway = nullptr;
    QLineEdit *edtcontactphone = nullptr;
    QLineEdit *edtfinancememo = nullptr;

protected:
    // Stores the nine texts and the update time in one database transaction
    // and closes with mrOk; a group without a name is refused.
    void OkClicked() override;
};

// True when the group was changed; cancelling gives false.
bool ShowModGroupDlg(int AGroupID, QWidget *AParent = nullptr);
