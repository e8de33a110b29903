// The fixed-deposit wizard (type 12): one of seven deposit kinds, a deposit
// page that adapts to the kind and computes the rate, the end date, the
// amount due at maturity and the current balance while the user types, the
// first deposit, and for the kinds with monthly payments a plan that reminds
// of or posts each monthly deposit or withdrawal.
#pragma once

#include "AcctWizBaseFrm.h"

class QComboBox;
class QFormLayout;
class TAcctFixItem;

class TAcctWizFixForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizFixForm(QWidget *owner = nullptr);

    // The kind chosen when the kind page was left (TDepoType ordinal).
    int FixType() const { return FFixType; }

    QWidget *tstfixtype = nullptr;
    QButtonGroup *FixRadios = nullptr; // radio id = deposit kind

    QWidget *tstfixinfo = nullptr;
    QLabel *lblfixamount = nullptr;
    TVtCalcEdit *vclfixamount = nullptr;
    QLabel *lblfixmonth = nullptr;
    QSpinBox *vclfixtime = nullptr;
    QComboBox *vclfixtimeunit = nullptr;
    QLabel *lblannualrate = nullptr;
    TVtCalcEdit *vclannualrate = nullptr;
    QLabel *lblfixopendate = nullptr;
    TVtDateEdit *vclfixopendate = nullptr;
    QLabel *lblfixenddate = nullptr;
    TVtDateEdit *vclfixenddate = nullptr;
    QLabel *lblendamount = nullptr;
    TVtCalcEdit *vclendamount = nullptr;
    QLabel *lblcurrentbalance = nullptr;
    TVtCalcEdit *vclcurrentbalance = nullptr;
    QCheckBox *vcllevyinterest = nullptr;
    TVtCalcEdit *vcllevyrate = nullptr;
    QCheckBox *vclfixcontinue = nullptr;
    QLabel *lblfixflag = nullptr;
    QComboBox *vclfixflag = nullptr;

    // The term in months: the term × 12 when the unit is "年".
    int GetDepoMonths() const;

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

private:
    void LookupAnnualRate();
    void CalcEndDate();
    void CalcCurrentBalance();
    void CalcEndAmount();
    void SetSteps(bool AWithPlan);
    void SetKindLayout();
    void AddSummary();
    bool PostFirstDeposit(TAcctFixItem *AAccount, QString &refusal);
    void AddDepositPlan(TAcctFixItem *AAccount);

    QFormLayout *FInfoForm = nullptr;
    QWidget *FLevyRow = nullptr;
    int FFixType = 0;
};
