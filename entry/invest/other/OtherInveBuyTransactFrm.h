// The buy of another investment (a share in a business, a collection...):
// picking the object fills its catalogue price.
#pragma once

#include "InveKindBuyFrm.h"

class TOtherInveBuyTransactForm : public TInveKindBuyForm
{
    Q_OBJECT

public:
    explicit TOtherInveBuyTransactForm(QWidget *parent = nullptr);

protected:
    void GetPrice() override { FillCataloguePrice(); }
};
