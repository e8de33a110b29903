// The register of a stored-value card: the money-account register with
// "存款/充值" and "取款/提现".
#pragma once

#include "AcctInexPageUnit.h"

class TAcctJuanPage : public TAcctInexPage
{
    Q_OBJECT

public:
    explicit TAcctJuanPage(QWidget *parent = nullptr);

    QPushButton *btndeposit = nullptr;
    QPushButton *btnwithdraw = nullptr;
};
