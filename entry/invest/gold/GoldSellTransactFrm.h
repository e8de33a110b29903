// The gold sell, by weight with four decimals; picking the gold fills its
// catalogue price. Amount is left to the lot matching.
#pragma once

#include "InveKindSellFrm.h"

class TGoldSellTransactForm : public TInveKindSellForm
{
    Q_OBJECT

public:
    explicit TGoldSellTransactForm(QWidget *parent = nullptr);

protected:
    void GetPrice() override { FillCataloguePrice(); }
};
