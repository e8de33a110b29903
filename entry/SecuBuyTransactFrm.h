// The securities buys: a buy (fee from the account's fee schedule or typed),
// a new issue and a rights issue (the fee typed, no schedule).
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

// A new issue: the fee is typed, the schedule is not consulted.
class TSecuNewTransactForm : public TSecuBuyTransactForm
{
    Q_OBJECT

public:
    explicit TSecuNewTransactForm(QWidget *parent = nullptr);

protected:
    void CalcFee(bool ARecalc) override;
};

// A rights issue: as the new issue, from the securities held.
class TSecuMatchTransactForm : public TSecuNewTransactForm
{
    Q_OBJECT

public:
    explicit TSecuMatchTransactForm(QWidget *parent = nullptr);
};
