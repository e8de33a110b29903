// The bank-product redemption: the principal redeemed (Quantity) comes back
// as the amount received (CreditA and Amount); their difference is the
// gain or loss, shown as an absolute value under the category that carries
// its side (gain 110, loss 142), kept in IParam and CategoryID.
#pragma once

#include "BankCapitalTransactFrm.h"

class TVtInexCategoryCombo;

class TBankWithDrawTransactForm : public TBankCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TBankWithDrawTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    QLabel *lblobjeida = nullptr;
    TVtBankFinanceCombo *vclobjeida = nullptr;
    QLabel *SpTBXLabel1 = nullptr;
    TVtCalcEdit *vclquantity = nullptr;
    QLabel *Label2 = nullptr;
    TVtInexCategoryCombo *vclprolosscategory = nullptr;
    QLabel *Label1 = nullptr;
    TVtCalcEdit *vclproloss = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;

    // The gain and its category follow the amount received and the
    // principal; a gain typed after them stays.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;

private:
    void CalcWithDrawGain();
    // The amount received and the principal the gain was worked out from.
    std::pair<Money, Money> FGainFrom;
};
