// The securities sell: the fee from the account's fee schedule or typed.
#pragma once

#include "InveSellTransactFrm.h"
#include "SecuFeeDetail.h"

class TSecuSellTransactForm : public TInveSellTransactForm
{
    Q_OBJECT

public:
    explicit TSecuSellTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;

    TSecuFeeDetail FeeDetail;

protected:
    void CalcFee(bool ARecalc) override;
    void LoadFeeDetail() override;
    void EvalFeeDetail() override;
    TTranObject *GetObjectCatalogue() const override;
};
