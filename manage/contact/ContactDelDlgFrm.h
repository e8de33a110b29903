// Deleting a contact: remove it from the list, give its payee entries
// another name, or both, in one database transaction. The replacement may
// be any typed name; it need not be a contact.
#pragma once

#include "ModalFrm.h"

class QComboBox;
class QRadioButton;

class TContactDelDlgForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TContactDelDlgForm(QWidget *parent = nullptr);
    // Takes the contact and offers every contact's name in list order.
    void InitForm(int AContactID);

    int AContactID = 0;
    QString APayeeName;

    QRadioButton *rbtdel = nullptr;
    QRadioButton *rbtdelandreplace = nullptr;
    QRadioButton *rbtreplace = nullptr;
    QComboBox *ccbcontact1 = nullptr;
    QComboBox *ccbcontact2 = nullptr;

protected:
    // Checks, writes, and closes with mrOk when the contact was deleted or
    // mrNo after a rename only.
    void OkClicked() override;
};

// True when the contact was removed from the list.
bool DeleteContactDlg(int AContactID, QWidget *AParent = nullptr);
