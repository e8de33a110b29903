// The securities (type 20), open-end fund (21) and other-investment (23)
// wizards: investment accounts with their settlement account, members of
// the family of TAcctWizInvestBaseForm. The securities wizard adds the
// market, the broker and the holder codes; the market fixes the currency.
#pragma once

#include "AcctWizInvestBaseFrm.h"

class QComboBox;

class TAcctWizSecurityForm : public TAcctWizInvestBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizSecurityForm(QWidget *owner = nullptr);

    QComboBox *vclsecutype = nullptr;
    QLineEdit *vclholdercode1 = nullptr;
    QLineEdit *vclholdercode2 = nullptr;

protected:
    TAcctBasicItem *NewInvestAccount(TAccount *AList) override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void SetKindFields(TAcctBasicItem *AAccount) override;
    void AddKindSummary(TVtSummary &ASummary) const override;

private:
    // The market decides the currency; "其它" leaves it to the user.
    void vclsecutypeSelect();
};

class TAcctWizOpenFundForm : public TAcctWizInvestBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizOpenFundForm(QWidget *owner = nullptr);
protected:
    TAcctBasicItem *NewInvestAccount(TAccount *AList) override;
};

class TAcctWizOtherInveForm : public TAcctWizInvestBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizOtherInveForm(QWidget *owner = nullptr);
protected:
    TAcctBasicItem *NewInvestAccount(TAccount *AList) override;
};
