// The base of the dialogs that destroy something for good (an account, an
// account group): what is about to go, its name in the error colour, what
// the deletion takes with it, and a tick the user must set before "删除"
// can be pressed. A descendant gives the texts and does the deletion.
#pragma once

#include "ModalFrm.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TConfirmDeleteForm : public TModalForm
{
    Q_OBJECT
public:
    // ATitle is the caption, AIntro the line above the name, AWarning what
    // the deletion takes with it, AConfirm the tick's caption.
    TConfirmDeleteForm(const QString &ATitle, const QString &AIntro, const QString &AWarning,
                       const QString &AConfirm, QWidget *parent = nullptr);

    QLabel *lblname = nullptr;
    QLabel *lblwarning = nullptr;
    QCheckBox *cbxconfirm = nullptr;
    QPushButton *btnok = nullptr;
    QPushButton *btncancel = nullptr;

    // "删除" is enabled exactly while the tick is set.
    void cbxconfirmClick();

protected:
    // Deletes the item inside one database transaction and closes with
    // mrOk; closes with mrCancel when the item is no longer there. A failure
    // rolls back and is raised again, the dialog staying open.
    void OkClicked() override;
    // The deletion; false when the ID is no longer in its list.
    virtual bool DeleteItem() = 0;
};
