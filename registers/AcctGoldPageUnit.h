// The register of a gold account: its purchases, sales, gains and
// adjustments (with the linked money account's balance after each), and the
// gold held, its quantity with all its decimals.
#pragma once

#include "AcctInveKindPageUnit.h"

class TAcctGoldPage : public TAcctInveKindPage
{
    Q_OBJECT

public:
    explicit TAcctGoldPage(QWidget *parent = nullptr);
    ~TAcctGoldPage() override;
};
