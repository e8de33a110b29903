// The holding adjustment of an other-investment account.
#pragma once

#include "InveKindAdjustFrm.h"

class TOtherInveAdjustTransactForm : public TInveKindAdjustForm
{
    Q_OBJECT

public:
    explicit TOtherInveAdjustTransactForm(QWidget *parent = nullptr);
};
