// Deleting one account with everything that hangs on it (its transactions,
// schedules, alerts, goal and budget rows, attachments and balances), after
// the user has ticked the confirmation.
#pragma once

#include "ConfirmDeleteFrm.h"

class TAcctDeleteForm : public TConfirmDeleteForm
{
    Q_OBJECT
public:
    explicit TAcctDeleteForm(QWidget *parent = nullptr);
    // Takes the account; the name shows empty when the list lacks it.
    void InitForm(int AAcctID);

    int FID = 0;

protected:
    bool DeleteItem() override;
};

// True when the account was deleted. The register pages reach it through
// their hook (SetVtShowAcctDeleteDlg), under the hook's own name.
bool ShowAcctDeleteForm(int AAcctID, QWidget *AParent = nullptr);
