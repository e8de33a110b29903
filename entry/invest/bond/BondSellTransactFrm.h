// The bond sell (and, through its descendant, the early redemption): the
// clean price and the accrued interest apart in the form, their sum as
// Price, the interest text in WParam, the money received also in Amount.
#pragma once

#include "InveKindSellFrm.h"

class TBondSellTransactForm : public TInveKindSellForm
{
    Q_OBJECT

public:
    explicit TBondSellTransactForm(QWidget *parent = nullptr);

    QLabel *SpTBXLabel1 = nullptr;
    TVtCalcEdit *vclinterest = nullptr;

protected:
    void InitVcl() override;
    void InitUpdate() override;
    // The sum and the interest text go in with the fee, so that the gain
    // preview prices the sell as it is saved.
    void EvalFeeDetail() override;
    Money UnitPrice() const override;
    // The accrued interest prices the sell as the price does.
    QList<Money> PricingExtras() const override;
};
