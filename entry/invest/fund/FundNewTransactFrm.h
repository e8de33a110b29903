// The fund subscription during the offer period: a purchase at a net asset
// value of 1.
#pragma once

#include "FundBuyTransactFrm.h"

class TFundNewTransactForm : public TFundBuyTransactForm
{
    Q_OBJECT

public:
    explicit TFundNewTransactForm(QWidget *parent = nullptr);

protected:
    void GetFeeRateAndPrice() override;
};
