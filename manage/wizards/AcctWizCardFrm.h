// The credit-card wizard (type 50): the card's bank data, its limit, bill and
// payment days, an amount already owed, and two thresholds: one that warns
// when the card is overdrawn beyond an amount and one that reminds of each
// payment some days ahead.
#pragma once

#include "AcctWizBaseFrm.h"

class QComboBox;
class TAcctCardItem;

class TAcctWizCardForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizCardForm(QWidget *owner = nullptr);

    QWidget *tstcard = nullptr;
    QComboBox *vclcardtype = nullptr;
    TVtCalcEdit *vcloverlimit = nullptr;
    QLabel *lblpayloanday = nullptr;
    QSpinBox *vclpayloanDay = nullptr;
    QCheckBox *vclpayisdefer = nullptr;
    QSpinBox *vclbillday = nullptr;
    QCheckBox *vcllastinbill = nullptr;
    QCheckBox *vclmonthendbillday = nullptr;
    QCheckBox *vclalertoverlimit = nullptr;
    TVtCalcEdit *vclminvalue = nullptr;
    QSpinBox *vclflag = nullptr;

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;
    // What the finish writes after the card itself: the amount owed and the
    // two thresholds. False with the rule's message when the ledger refuses
    // the amount owed.
    virtual bool WriteCardExtras(TAcctCardItem *ACard, QString &refusal);

private:
    void vclcardtypeDropDown();
    void vclpayisdeferClick();
    void vclmonthendbilldayClick();
};
