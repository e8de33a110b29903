// The balloon under the home page's "各项投资": the investment accounts with
// their balances, the new-account links in a column on the left.
#pragma once

#include "BalancePopupFrm.h"

class QFrame;

class TInvestPopupForm : public TAcctPopupForm
{
    Q_OBJECT

public:
    explicit TInvestPopupForm(QWidget *parent = nullptr);

    QFrame *pnlleft = nullptr;

protected:
    QWidget *AddNewAcctControl(int AAcctType, int AIndex) override;
    void ResetSize() override;
};
