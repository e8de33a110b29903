// The holding adjustment of a bond account.
#pragma once

#include "InveKindAdjustFrm.h"

class TBondAdjustTransactForm : public TInveKindAdjustForm
{
    Q_OBJECT

public:
    explicit TBondAdjustTransactForm(QWidget *parent = nullptr);
};
