// The securities holding adjustment.
#pragma once

#include "InveAdjustTransactFrm.h"

class TSecuAdjustTransactForm : public TInveAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TSecuAdjustTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
};

// The security's currency must be that of the account; checked when both
// are chosen. False after showing the balloon under the security.
bool CheckSecurityCurrency(TModalForm &AForm, QWidget *AObjeField, int AAcctID, int AObjeID);
