// The add-account dialog: hosts one wizard per account type and shows the
// wizard of the type the user picks; its title follows the wizard shown.
#pragma once

#include "ModalFrm.h"

class TVtAcctDisplay;

class TAccountDlgForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAccountDlgForm(QWidget *parent = nullptr);
    ~TAccountDlgForm() override;

    // Shows the wizard of the account type (low seven bits); false (the
    // user was told "此功能尚未完成") when the type has no registered wizard.
    bool InitForm(int AAcctType);

    TVtAcctDisplay *FormDsp = nullptr;
};
