// The register of a bank wealth-management account: its subscriptions,
// redemptions, dividends and adjustments (with the linked money account's
// balance after each), the products held with their balance in the base
// currency, share and expected return, and the bank it is held at.
#pragma once

#include "AcctInveKindPageUnit.h"

class TVtInstitutionCombo;

class TAcctBankFinancePage : public TAcctInveKindPage
{
    Q_OBJECT

public:
    // Holdings columns.
    enum : int {
        bankID = 0, bankName = 1, bankCompany = 2, bankBegin = 3, bankEnd = 4, bankBalance = 5, bankShare = 6,
        bankRate = 7, bankCount = 8
    };
    // Register columns after the object.
    enum : int { colBankAmount = 6, colBankGain = 7, colBankCash = 8, colBankComment = 9, colBankCount = 10 };

    explicit TAcctBankFinancePage(QWidget *parent = nullptr);
    ~TAcctBankFinancePage() override;

    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void ShowAcctDetail() override;
    void ShowHoldList() override;
    // No totals row: the products' balances are summed in "总市值：".
    void ShowHoldTotal() override;

    TVtInstitutionCombo *vclacctinstitution = nullptr;
};
