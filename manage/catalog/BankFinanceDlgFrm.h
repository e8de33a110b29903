// "银行理财产品": a bank's wealth-management product, its term and expected
// yield.
#pragma once

#include "InvestObjectDlgFrm.h"

class QComboBox;
class QSpinBox;
class TVtInstitutionCombo;

class TBankFinanceDlgForm : public TInvestObjectDlgForm
{
    Q_OBJECT
public:
    explicit TBankFinanceDlgForm(QWidget *parent = nullptr);

    TVtInstitutionCombo *vclcompany = nullptr;
    TVtDateEdit *vclbegindate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QSpinBox *vcladminterm = nullptr;
    QComboBox *vcladmintermunit = nullptr;
    TVtCalcEdit *vclmarginrate = nullptr;
    QLineEdit *vclcontractno = nullptr;

protected:
    void ShowObject(bool AAdding) override;
    void ReadFields() override;
    bool CheckFields(bool AAdding) override;
    bool DescriptionChanged() const override { return true; }
    void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) override;
    TTranObjectItem *NewListItem() override;

private:
    // The maturity follows the investment date, the term and its unit.
    void TermChanged();
};
