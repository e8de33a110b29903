// The securities buy: the fee from the account's fee schedule or typed.
#pragma once

#include "InveBuyTransactFrm.h"
#include "SecuFeeDetail.h"

class TSecuBuyTransactForm : public TInveBuyTransactForm
{
    Q_OBJECT

public:
    explicit TSecuBuyTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;

    TSecuFeeDetail FeeDetail;

protected:
    void CalcFee(bool ARecalc) override;
    void LoadFeeDetail() override;
    void EvalFeeDetail() override;
    // The catalogue admits securities in the currency of the account.
    bool SameCurrencyAsAccount(TTranObjectItem *AItem) const;
    // The security's currency must be that of account A.
    bool CheckSecurityCurrency();
    // amount A := fee + price x quantity.
    void AmountFromTypedFee();
};
