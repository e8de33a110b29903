// The sell of another investment: picking the object fills its catalogue
// price; the money received is kept in Amount too.
#pragma once

#include "InveKindSellFrm.h"

class TOtherInveSellTransactForm : public TInveKindSellForm
{
    Q_OBJECT

public:
    explicit TOtherInveSellTransactForm(QWidget *parent = nullptr);

protected:
    void GetPrice() override { FillCataloguePrice(); }
};
