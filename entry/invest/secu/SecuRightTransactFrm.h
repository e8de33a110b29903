// Warrant exercise (all three warrant types): warrants of the account given
// up for the underlying security, bought ("认购") or sold ("认沽") at the
// exercise price; always booked on the buy side. The warrant is ObjeIDA, the
// underlying ObjeIDB, the ratio IParam.
#pragma once

#include "CapitalToUnTransactFrm.h"

class QRadioButton;
class TVtOjectCombo;
class TVtSecurityCombo;

class TSecuRightTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    explicit TSecuRightTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtOjectCombo *vclRightID = nullptr;
    TVtCalcEdit *vclquantity = nullptr;
    TVtCalcEdit *vcltraninfo = nullptr;
    TVtSecurityCombo *vclrightObjeID = nullptr;
    TVtCalcEdit *vclprice = nullptr;
    TVtCalcEdit *vclbuyquantity = nullptr;
    TVtCalcEdit *vclfee = nullptr;
    QRadioButton *rbnbuy = nullptr;
    QRadioButton *rbnsell = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    // Underlying units := warrants x ratio; amount := units x price + fee.
    void CalcRightAmount();

    int CalcAcctID = 0;
    int CalcStockCode = 0;
    Money CalcPrice;
    Money CalcShares;

private:
    bool IsSecurity(int AObjeID) const;
};
