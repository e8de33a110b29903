// The income (or a charge) of a gold holding.
#pragma once

#include "InveKindInexFrm.h"

class TGoldBonusTransactForm : public TInveKindInexForm
{
    Q_OBJECT

public:
    explicit TGoldBonusTransactForm(QWidget *parent = nullptr);
};
