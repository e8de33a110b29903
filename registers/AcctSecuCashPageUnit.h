// The register of the cash side of a securities account: the cash register
// with the link "投资帐户" to the investment accounts tied to it.
#pragma once

#include "AcctCashPageUnit.h"

class TAcctSecuCashPage : public TAcctCashPage
{
    Q_OBJECT

public:
    explicit TAcctSecuCashPage(QWidget *parent = nullptr);

    // One tied account opens its register; several fill the menu under the
    // link; none does nothing.
    void atsecuacctExecute();

    QAction *atsecuacct = nullptr;
    QToolButton *lblsecuacct = nullptr;
    QMenu *pmpsecuacct = nullptr;
};
