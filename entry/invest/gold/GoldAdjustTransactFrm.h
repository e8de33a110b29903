// The holding adjustment of a gold account (weight with four decimals).
#pragma once

#include "InveKindAdjustFrm.h"

class TGoldAdjustTransactForm : public TInveKindAdjustForm
{
    Q_OBJECT

public:
    explicit TGoldAdjustTransactForm(QWidget *parent = nullptr);
};
