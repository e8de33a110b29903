// The gold buy, by weight with four decimals; picking the gold fills its
// catalogue price.
#pragma once

#include "InveKindBuyFrm.h"

class TGoldBuyTransactForm : public TInveKindBuyForm
{
    Q_OBJECT

public:
    explicit TGoldBuyTransactForm(QWidget *parent = nullptr);

protected:
    void GetPrice() override { FillCataloguePrice(); }
};
