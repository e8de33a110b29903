// The current-account wizard (type 11): a bank account with its bank page.
#pragma once

#include "AcctWizCashFrm.h"

class TAcctWizCurrentForm : public TAcctWizCashForm
{
    Q_OBJECT
public:
    explicit TAcctWizCurrentForm(QWidget *owner = nullptr);

protected:
    void AddTypes() override;
    void BuildSteps(bool WithPay) override;
    TAcctBasicItem *NewAccount(TAccount *AList) override;
    void AddKindSummary(TVtSummary &ASummary) override;
    void SetKindFields(TAcctBasicItem *AAccount) override;
};
