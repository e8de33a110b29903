// A rights issue: as the new issue, from the securities held.
#pragma once

#include "SecuNewTransactFrm.h"

class TSecuMatchTransactForm : public TSecuNewTransactForm
{
    Q_OBJECT

public:
    explicit TSecuMatchTransactForm(QWidget *parent = nullptr);
};
