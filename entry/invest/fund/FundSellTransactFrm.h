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

private:
    // On leaving the fund: the catalogue's net asset value and redemption
    // rate, zeros included.
    void GetFeeRateAndPrice();
};
