// The early redemption of bonds: booked as a bond sell.
#pragma once

#include "BondSellTransactFrm.h"

class TBondWithDrawTransactForm : public TBondSellTransactForm
{
    Q_OBJECT

public:
    explicit TBondWithDrawTransactForm(QWidget *parent = nullptr);
};
