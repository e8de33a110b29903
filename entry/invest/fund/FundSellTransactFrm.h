// The fund redemption: the catalogue's net asset value and redemption rate
// (percent, kept in WParam) give the fee; the amount is the proceeds less
// the fee. The lots are chosen as in every sell.
#pragma once

#include "InveKindSellFrm.h"

class TFundSellTransactForm : public TInveKindSellForm
{
    Q_OBJECT

public:
    explicit TFundSellTransactForm(QWidget *parent = nullptr);

    TVtCalcEdit *vclfeerate = nullptr;
    QLabel *SpTBXLabel1 = nullptr;

protected:
    void InitVcl() override;
    void CalcFee(bool ARecalc) override;
    void LoadFeeDetail() override;
    void EvalFeeDetail() override;
    // On picking another fund.
    void GetPrice() override { GetFeeRateAndPrice(); }
    // The redemption rate gives the fee.
    QList<Money> PricingExtras() const override;

private:
    // The catalogue's net asset value and redemption rate, zeros included.
    void GetFeeRateAndPrice();
};
