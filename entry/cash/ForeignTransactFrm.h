// A foreign-exchange trade inside one foreign-exchange account (ttForeign):
// one currency bought with another at a rate, with the quote pair it was
// read in. Side B has no account.
#pragma once

#include "TransactFrm.h"

class TVtCurrencyCombo;

class TForeignTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TForeignTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtCurrencyCombo *vclcurrida = nullptr;
    TVtCurrencyCombo *vclcurridb = nullptr;
    TVtCalcEdit *vclamountb = nullptr;
    TVtCalcEdit *vclprice = nullptr;
    TVtListComboBox *vclWparam = nullptr;

protected:
    void InitUpdate() override;

private:
    // The two quote pairs of the picked currencies (none until both are).
    void vclWparamDropDown();
};
