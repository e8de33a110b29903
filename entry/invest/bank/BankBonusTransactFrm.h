// The income of a bank wealth product.
#pragma once

#include "InveKindInexFrm.h"

class TBankBonusTransactForm : public TInveKindInexForm
{
    Q_OBJECT

public:
    explicit TBankBonusTransactForm(QWidget *parent = nullptr);
};
