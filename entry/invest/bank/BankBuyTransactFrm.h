// The bank-product buy: the money paid is the principal (Quantity).
#pragma once

#include "BankCapitalTransactFrm.h"

class TBankBuyTransactForm : public TBankCapitalTransactForm
{
    Q_OBJECT

public:
    explicit TBankBuyTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    TVtBankFinanceCombo *vclobjeid = nullptr;
    QLabel *SpTBXLabel1 = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;

private:
    // The cash side's currency is where the entry starts, when it shows.
    void FocusCurrencyFirst();
};
