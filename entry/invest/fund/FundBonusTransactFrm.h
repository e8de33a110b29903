// The cash dividend of a fund; the fund's currency is checked whatever the
// other checks said.
#pragma once

#include "InveKindInexFrm.h"

class TFundBonusTransactForm : public TInveKindInexForm
{
    Q_OBJECT

public:
    explicit TFundBonusTransactForm(QWidget *parent = nullptr);
};
