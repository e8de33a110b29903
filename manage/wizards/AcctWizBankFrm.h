// The bank-product (type 25), bond (22) and gold (26) wizards: investment
// accounts with their settlement account, members of the family of
// TAcctWizInvestBaseForm.
#pragma once

#include "AcctWizInvestBaseFrm.h"

class TAcctWizBankForm : public TAcctWizInvestBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizBankForm(QWidget *owner = nullptr);
protected:
    TAcctBasicItem *NewInvestAccount(TAccount *AList) override;
};

class TAcctWizBondForm : public TAcctWizInvestBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizBondForm(QWidget *owner = nullptr);
protected:
    TAcctBasicItem *NewInvestAccount(TAccount *AList) override;
};

class TAcctWizGoldForm : public TAcctWizInvestBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizGoldForm(QWidget *owner = nullptr);
protected:
    TAcctBasicItem *NewInvestAccount(TAccount *AList) override;
};
