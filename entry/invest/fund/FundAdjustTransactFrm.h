// The holding adjustment of a fund account: the funds held listed first,
// then the catalogue in the account's currency.
#pragma once

#include "InveKindAdjustFrm.h"

#include <functional>

class TVtOjectCombo;

class TFundAdjustTransactForm : public TInveKindAdjustForm
{
    Q_OBJECT

public:
    explicit TFundAdjustTransactForm(QWidget *parent = nullptr);
};

// The funds an account holds, then the catalogue in its currency name.
void ListHeldFundsThenCatalogue(TVtOjectCombo *ACombo, std::function<int()> AAcct);
