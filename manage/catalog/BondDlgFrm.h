// "债券": a bond's issue, term, rate, interest dates and par value.
#pragma once

#include "InvestObjectDlgFrm.h"

class QComboBox;
class QSpinBox;

class TBondDlgForm : public TInvestObjectDlgForm
{
    Q_OBJECT
public:
    explicit TBondDlgForm(QWidget *parent = nullptr);

    QComboBox *vclbondtype = nullptr;
    QLineEdit *vclpubber = nullptr;
    TVtDateEdit *cdepubdate = nullptr;
    QSpinBox *vclbondterm = nullptr;
    QComboBox *vcltermunit = nullptr;
    TVtDateEdit *cdeenddate = nullptr;
    TVtCalcEdit *cceannualrate = nullptr;
    QComboBox *vclpayway = nullptr;
    QSpinBox *vclpaymonth1 = nullptr;
    QSpinBox *vclpayday1 = nullptr;
    QSpinBox *vclpaymonth2 = nullptr;
    QSpinBox *vclpayday2 = nullptr;
    TVtCalcEdit *cceparvalue = nullptr;

protected:
    void ShowObject(bool AAdding) override;
    void ReadFields() override;
    bool CheckFields(bool AAdding) override;
    bool DescriptionChanged() const override { return true; }
    void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) override;
    TTranObjectItem *NewListItem() override;

private:
    // The maturity follows the term and its unit.
    void vclbondtermChange();
    // The pay way shows no, one or two pay dates.
    void vclpaywayChange();
    QWidget *NewPayDate(QSpinBox *&AMonth, QSpinBox *&ADay, int AIndex);
    QWidget *FPayDate1 = nullptr;
    QWidget *FPayDate2 = nullptr;
};
