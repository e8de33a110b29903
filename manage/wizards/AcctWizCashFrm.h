// The cash wizard (type 10): a money account with an optional opening
// balance, posted as an adjustment or as a transfer from a pay account. The
// stored-value and current-account wizards are the same family and change
// only what the hooks below give.
#pragma once

#include "AcctWizBaseFrm.h"

class TAccount;

class TAcctWizCashForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizCashForm(QWidget *owner = nullptr);

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

    // The kind's steps; the pay-account step only WithPay.
    virtual void BuildSteps(bool WithPay);
    // Adds the kind's account item to the list.
    virtual TAcctBasicItem *NewAccount(TAccount *AList);
    // The summary lines after those of every money account.
    virtual void AddKindSummary(TVtSummary &ASummary) { Q_UNUSED(ASummary); }
    // The kind's own fields of the new account.
    virtual void SetKindFields(TAcctBasicItem *AAccount) { Q_UNUSED(AAccount); }

    QString FNameMissing = QStringLiteral("账户名称必填！");
    QString FCurrencyMissing = QStringLiteral("币种必填！");
};
