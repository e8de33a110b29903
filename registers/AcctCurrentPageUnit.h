// The register of a current (demand-deposit) bank account: the bank-account
// register with "存款" and "取款".
#pragma once

#include "AcctFinancePageUnit.h"

class TAcctCurrentPage : public TAcctFinancePage
{
    Q_OBJECT

public:
    explicit TAcctCurrentPage(QWidget *parent = nullptr);

    QPushButton *btndeposit = nullptr;
    QPushButton *btnwithdraw = nullptr;
};
