// The register of a bond account: its trades with clean price and accrued
// interest, and the bonds held, valued at par, with their type, rate, term
// and maturity.
#pragma once

#include "AcctInveKindPageUnit.h"

class TAcctBondPage : public TAcctInveKindPage
{
    Q_OBJECT

public:
    // Holdings columns.
    enum : int {
        bondID = 0, bondName = 1, bondType = 2, bondQty = 3, bondCost = 4, bondPar = 5, bondRate = 6, bondTerm = 7,
        bondEnd = 8, bondCount = 9
    };
    // Register columns after the object.
    enum : int {
        colClean = 6, colAccrued = 7, colBondQty = 8, colBondFee = 9, colBondAmount = 10, colBondGain = 11,
        colBondComment = 12, colBondCount = 13
    };

    explicit TAcctBondPage(QWidget *parent = nullptr);
    ~TAcctBondPage() override;

    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void ShowHoldList() override;
    void ShowHoldTotal() override;

    // The accrued interest a bond trade keeps in WParam, to four decimals.
    static Money AccruedInterest(const QString &AWParam);
};
