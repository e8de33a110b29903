// The interest of a bond, booked as profit or lowering the cost.
#pragma once

#include "InveKindInexFrm.h"

class TBondBonusTransactForm : public TInveKindInexForm
{
    Q_OBJECT

public:
    explicit TBondBonusTransactForm(QWidget *parent = nullptr);
};
