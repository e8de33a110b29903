// The stored-value wizard (type 15): prepaid and membership cards.
#pragma once

#include "AcctWizCashFrm.h"

class TAcctWizJuanForm : public TAcctWizCashForm
{
    Q_OBJECT
public:
    explicit TAcctWizJuanForm(QWidget *owner = nullptr);

protected:
    void AddTypes() override;
    TAcctBasicItem *NewAccount(TAccount *AList) override;
};
