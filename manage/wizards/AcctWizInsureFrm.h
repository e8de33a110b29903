// The insurance wizard (type 24), on two paths chosen on its second step:
// a commercial policy (personal, property or investment-type) with its
// policy data, an optional opening cash value and an optional premium plan;
// or social insurance, one account per ticked kind with its opening balance
// and an optional monthly deduction plan, all made in one transaction.
#pragma once

#include "AcctWizBaseFrm.h"

class QComboBox;
class QFormLayout;
class TAcctInsureItem;

class TAcctWizInsureForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizInsureForm(QWidget *owner = nullptr);

    // The social-insurance kinds in table order.
    enum { skYl, skGs, skSy, skSick, skBaby, skHouse, skOther, SocialKindCount };

    bool IsSocial() const;
    // "人身保险", "财产保险" or "投资型保险" by the chosen radio.
    QString CommercialClass() const;

    QWidget *tstinsuretype = nullptr;
    QButtonGroup *InsureClasses = nullptr; // ids 1..4
    QRadioButton *vclinsureclass1 = nullptr;
    QRadioButton *vclinsureclass2 = nullptr;
    QRadioButton *vclinsureclass3 = nullptr;
    QRadioButton *vclinsureclass4 = nullptr;

    QWidget *tstinsure = nullptr;
    TVtContactCombo *vclinsureowner = nullptr;
    TVtContactCombo *vclinsurer = nullptr;
    TVtContactCombo *vclbeneficiary = nullptr;
    QLabel *lblamountasterisk = nullptr;
    TVtCalcEdit *vclinsureamount = nullptr;
    TVtDateEdit *vclinsureopendate = nullptr;
    TVtDateEdit *vclinsureenddate = nullptr;
    QSpinBox *vclfeeyear = nullptr;
    QComboBox *vclinsuretype = nullptr;
    TVtInstitutionCombo *vclinsureinstitution = nullptr;
    QCheckBox *vcllifetime = nullptr;
    QCheckBox *vclcashvalue = nullptr;

    QGroupBox *gbxinsureplan = nullptr;
    QSpinBox *vclpayperiodnum = nullptr;
    QComboBox *vclpayperiodunit = nullptr;
    TVtCalcEdit *vclplanamount = nullptr;
    TVtDateEdit *vclnextplandate = nullptr;
    TVtDateEdit *vclendplandate = nullptr;

    QWidget *tstsocialbaseinfo = nullptr;
    TVtContactCombo *vclsocialbeneficary = nullptr;
    QLineEdit *vclsocialinsurepaper = nullptr;
    QComboBox *vclsocialinsurecity = nullptr;
    QLineEdit *vclsocialcomment = nullptr;

    QWidget *tstsocialinsure = nullptr;
    QCheckBox *SocialKind[SocialKindCount] = {};
    TVtCalcEdit *SocialBalance[SocialKindCount] = {};
    QCheckBox *SocialCashValue[SocialKindCount] = {};
    QLineEdit *vclotherinsurename = nullptr;
    TVtDateEdit *vclsocialopendate = nullptr;

    QWidget *tstsocialplan = nullptr;
    QCheckBox *cbxsetupsocialplan = nullptr;
    QGroupBox *gbxsinsure = nullptr;
    TVtDateEdit *vclskbegindate = nullptr;
    TVtDateEdit *vclskenddate = nullptr;
    TVtListComboBox *vclskacct = nullptr;
    QCheckBox *SocialDeduct[SocialKindCount] = {};
    TVtCalcEdit *SocialDeductAmount[SocialKindCount] = {};

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

private:
    void BuildInsurePage();
    void BuildSocialPages();
    void SetCommercialSteps(bool AWithOpening);
    void SetSocialSteps();
    void vcllifetimeClick();
    // The money accounts of a currency that premiums may come from.
    void FillPayAccounts(TVtListComboBox *ACombo, int ACurrID);
    // Social insurance accounts are kept in the base currency.
    static int SocialCurrency();
    void ShowInsureSummary();
    void ShowSocialSummary();
    void FinishCommercial();
    void FinishSocial();
    bool PostInsureAdjust(TAcctInsureItem *AItem, const TDateTime &ADate, Money AAmount, QString &refusal);
    void AddInsurePlan(TAcctInsureItem *AItem);
    void AddSocialPlan(TAcctInsureItem *AItem, Money AMonthAmount);
    void SetPremiumRecord(TScheduleItemBase *APlan, TAcctInsureItem *AItem, Money AAmount, int APayAcct);
};
