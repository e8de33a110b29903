// The valuables wizard (type 44): a house, a car or another large asset,
// optionally linked to the loan account it was bought with. The asset's value
// comes in later through valuables transactions, so nothing is posted here.
#pragma once

#include "AcctWizBaseFrm.h"

class TVtAcctCombo;

class TAcctWizValuableForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizValuableForm(QWidget *owner = nullptr);

    QWidget *tstloan = nullptr;
    QRadioButton *vclradiorelatedebt = nullptr;
    QRadioButton *vclradionodebt = nullptr;
    TVtAcctCombo *vclassetdebtid = nullptr;

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;
};
