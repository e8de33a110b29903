// The balance adjustment (ttAdjust, "余额调整/开户"): raises or lowers a
// money, receivable or debt account directly, also its opening balance.
// An increase always debits the account (CParam 0), a decrease credits it
// (CParam 1); on a debt account, whose balance is negative, "负债减少" is
// the increase. Also the dialog of ttNone and ttFundTransfer: a stored record
// of such a type is edited in what the dialog shows and keeps the rest.
#pragma once

#include "TransactFrm.h"

class QRadioButton;
class TVtCurrencyCombo;

class TAdjustTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TAdjustTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    QRadioButton *rbtincrease = nullptr;
    QRadioButton *rbtdecrease = nullptr;
    TVtCurrencyCombo *vclcurrida = nullptr;
    // Whether the picked account is multi-currency.
    bool AMultiCurr = false;

protected:
    // The captions of the two options for the picked account's kind.
    virtual void SetOption();

    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    // Also keeps a loan's amount with its opening adjustment.
    bool UpdateRecord() override;

private:
    // True when the record's type has no dialog of its own and this one
    // stands in for it (ttNone, ttFundTransfer).
    bool StandsInForOwnType() const;
    // The shown fields over the stored record (EvalFromVcl of a stored
    // record of such a type).
    void EvalShownFieldsOnly();
    // On picking an account or leaving the account picker.
    void AccountChosen();
    // The currency picker for the picked account: a multi-currency account
    // keeps ACurrID (or a picked currency), any other shows its own.
    void ShowAccountCurrency(int ACurrID);
};
