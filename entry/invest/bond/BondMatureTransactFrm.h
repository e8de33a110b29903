// The maturity of bonds: redeemed at the price typed, less the fee; the
// money received is kept in Amount too.
#pragma once

#include "InveKindSellFrm.h"

class TBondMatureTransactForm : public TInveKindSellForm
{
    Q_OBJECT

public:
    explicit TBondMatureTransactForm(QWidget *parent = nullptr);
};
