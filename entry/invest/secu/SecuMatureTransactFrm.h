// A maturity: a sell that may be saved at price 0.
#pragma once

#include "SecuSellTransactFrm.h"

class TSecuMatureTransactForm : public TSecuSellTransactForm
{
    Q_OBJECT

public:
    explicit TSecuMatureTransactForm(QWidget *parent = nullptr);
};
