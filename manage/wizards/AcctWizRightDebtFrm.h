// The receivable and loan wizard (type 80): money lent (a receivable, type
// 43) or borrowed (a loan, type 52) with its terms; the principal posted
// against a money account or as an opening adjustment, the instalments
// already paid under an equal-instalment or equal-principal schedule posted
// back, and an optional repayment plan.
#pragma once

#include "AcctWizBaseFrm.h"
#include "VtCalc.h"

class QComboBox;
class TAcctRightDebtItem;
class TTransact;
class TVtAcctCombo;

class TAcctWizRightDebtForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizRightDebtForm(QWidget *owner = nullptr);

    QRadioButton *vcldebtattr = nullptr;  // 借入款
    QRadioButton *vclrightattr = nullptr; // 借出款
    QLabel *lblloanassetid = nullptr;
    TVtAcctCombo *vclloanassetid = nullptr;

    QWidget *tstrightdebt = nullptr;
    TVtCalcEdit *vclloanamount = nullptr;
    QSpinBox *vclloantimenum = nullptr;
    QComboBox *vclloantimeunit = nullptr;
    TVtDateEdit *vclloanopendate = nullptr;
    TVtDateEdit *vclloanenddate = nullptr;
    QLabel *lblparty = nullptr;
    TVtContactCombo *vclparty = nullptr;
    TVtContactCombo *vclwarrantor = nullptr;
    TVtCalcEdit *vclloanannualrate = nullptr;
    TVtAcctCombo *vclloancashacct = nullptr;

    QWidget *tstpaymode = nullptr;
    QComboBox *vclpaymode = nullptr;
    QLabel *lblnoschedule = nullptr;
    QGroupBox *gbxpayway = nullptr;
    QSpinBox *vclpayperiodnum = nullptr;
    QComboBox *vclpayperiodunit = nullptr;
    TVtCalcEdit *vcleveryamount = nullptr;
    TVtCalcEdit *vclballoonend = nullptr;
    TVtDateEdit *vclfirstpaydate = nullptr;
    QGroupBox *gbxhaspay = nullptr;
    QSpinBox *vclpaytime = nullptr;
    TVtCalcEdit *vclpayedamount = nullptr;
    TVtCalcEdit *vclleftamount = nullptr;

    int LoanMonthsOf() const;
    int PayPeriodMonthsOf() const;
    // LoanMonths ÷ PayPeriod to the nearest whole number, a half going to
    // the even neighbour (30 months every 12 give 2).
    static int TotalTimesOf(int ALoanMonths, int APayPeriod);

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

private:
    bool Lent() const;
    int PayMode() const;
    void SetSteps(bool AWithPlan);
    void AttrChanged();
    void UpdateLoanEndDate();
    void CalcEveryAmount();
    void CalcPaidPrincipal();
    void PaidAmountChanged();
    void ShowLoanSummary();
    // The first ACount instalments of the schedule (no more than it has), to
    // the cent: the figures the ledger books instalment by instalment.
    QList<TCalcInterest::TBxPayment> Instalments(int ACount) const;
    TDateTime InstalmentDate(int AN) const;
    // The checks of the repayment step, each refusal a balloon under its
    // field: false when one refused.
    bool CheckSchedule();
    // The instalments not yet paid.
    int LeftTimesOf() const;
    bool PostWrites(TAcctRightDebtItem *AItem, QString &refusal);
    bool PostTransact(TTransact &ATran, int ACashAcct, Money ACash, QString &refusal);
    void AddRightDebtPlan(TAcctRightDebtItem *AItem, const TDateTime &ANextDate);

    // The schedule's inputs as CalcEveryAmount last set them.
    int APayInterval = 1;
    int ATotalMonth = 0;
    Money ACapital;
    Money AAnnualRate;
    bool FCalculating = false;
};
