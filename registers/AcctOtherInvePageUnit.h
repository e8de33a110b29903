// The register of an other-investment account: its purchases, sales, gains,
// adjustments and reinvestments (with the linked money account's balance
// after each), and the investments held.
#pragma once

#include "AcctInveKindPageUnit.h"

class TAcctOtherInvePage : public TAcctInveKindPage
{
    Q_OBJECT

public:
    explicit TAcctOtherInvePage(QWidget *parent = nullptr);
    ~TAcctOtherInvePage() override;
};
