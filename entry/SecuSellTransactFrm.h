// The securities sells: a sell (fee from the account's fee schedule or
// typed), a maturity (saved at price 0 too) and waived warrants (no cash
// side, nothing paid).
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

class TSecuMatureTransactForm : public TSecuSellTransactForm
{
    Q_OBJECT

public:
    explicit TSecuMatureTransactForm(QWidget *parent = nullptr);
};

class TRightNoUseTransactForm : public TSecuSellTransactForm
{
    Q_OBJECT

public:
    explicit TRightNoUseTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

protected:
    void CalcFee(bool ARecalc) override;
};
