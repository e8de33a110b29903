// The fund purchase: the money paid is typed; the shares and the front-end
// fee follow from the net asset value and the fee rate (percent, kept in
// WParam). The amount itself is never changed by the calculation.
#pragma once

#include "InveKindBuyFrm.h"

class TFundBuyTransactForm : public TInveKindBuyForm
{
    Q_OBJECT

public:
    explicit TFundBuyTransactForm(QWidget *parent = nullptr);

    TVtCalcEdit *vclfeerate = nullptr;
    QLabel *SpTBXLabel1 = nullptr;

protected:
    void InitVcl() override;
    void CalcFee(bool ARecalc) override;
    void LoadFeeDetail() override;
    void EvalFeeDetail() override;
    // On picking another fund: the catalogue's net asset value and purchase
    // rate.
    virtual void GetFeeRateAndPrice();
    void GetPrice() override { GetFeeRateAndPrice(); }
    // The money paid and the rate give the units and the fee.
    QList<Money> PricingExtras() const override;
};
