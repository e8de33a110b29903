// The account-group wizard (type 1): a name, the bank details and a summary.
#pragma once

#include "AcctWizBaseFrm.h"

class TAcctWizGroupForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizGroupForm(QWidget *owner = nullptr);

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;
};
