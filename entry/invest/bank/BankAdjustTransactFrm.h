// The adjustment of a bank wealth product: the typed amount is both the
// principal (Quantity) and the cost (Amount).
#pragma once

#include "InveKindAdjustFrm.h"

class TBankAdjustTransactForm : public TInveKindAdjustForm
{
    Q_OBJECT

public:
    explicit TBankAdjustTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;
};
