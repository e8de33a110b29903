// What the bank-product buy and redemption share: a bank-product account
// (type 25) against its money account, a product picker, the related money
// account taken with the account, and the product required once the base's
// checks pass.
#pragma once

#include "CapitalToUnTransactFrm.h"

class TVtBankFinanceCombo;

class TBankCapitalTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    void Verify(bool &AResult) override;

protected:
    TBankCapitalTransactForm(QWidget *parent, const char *AProductName, const QString &AProductCaption);

    void InitAdd() override;
    void InitUpdate() override;
    // The product picked, in the bank-product ID range, else 0.
    int PickedProduct() const;

    TVtBankFinanceCombo *FProduct = nullptr;
    QLabel *FProductLabel = nullptr;
};
