// The register of a cash account (and of every account kind that has no
// register page of its own): the money-account register with "存款" and
// "取款".
#pragma once

#include "AcctInexPageUnit.h"

class TAcctCashPage : public TAcctInexPage
{
    Q_OBJECT

public:
    explicit TAcctCashPage(QWidget *parent = nullptr);

    QPushButton *btndeposit = nullptr;
    QPushButton *btnwithdraw = nullptr;
};
