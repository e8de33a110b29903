// Dividends of a security: the securities held, then the catalogue.
#pragma once

#include "InveInexTransactFrm.h"

class TSecuBonusTransactForm : public TInveInexTransactForm
{
    Q_OBJECT

public:
    explicit TSecuBonusTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
};
