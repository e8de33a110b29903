// The base of the dialogs that move money between a special account on
// side A (a fixed deposit or a credit card) and a money account on side B,
// with an optional interest or fee. One field, the entry way, says whether
// side A is debited (money goes in) or credited (money comes out).
//
// The money amount of side B shows only when the two accounts differ in
// currency; otherwise side B moves amount A. The checks here only warn:
// the transaction's own rules decide, and their message is the one shown.
#pragma once

#include "TransactFrm.h"

class TAcctBasicItem;

class TCapitalTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TCapitalTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    // True when either picker is empty or both accounts keep one currency.
    bool SameCurrency() const;
    TEnterWay EnterWay() const { return FEnterWay; }

    QLabel *lblacctidb = nullptr;
    TVtAcctCombo *vclacctidb = nullptr;
    QLabel *lblamountb = nullptr;
    TVtCalcEdit *vclamountb = nullptr;

protected:
    void InitVcl() override;
    void InitUpdate() override;

    // The stored amounts into the controls, by the entry way, then the
    // pickers and the side B amount.
    virtual void SetDebitToVcl();
    virtual void SetCreditToVcl();
    virtual void SetDebitANDCreditToVcl();
    // The controls into the four amounts, by the entry way, then side B.
    virtual void EvalDebitFromVcl();
    virtual void EvalCreditFromVcl();
    virtual void EvalDebitCreditFromVcl();

    // Side B amount and label shown exactly when the currencies differ.
    void CheckCurrency();
    // What side B moves: amount A in one currency, else the side B amount.
    Money MoneyAmount() const;
    // Changes the caption of a field's row ("：" added).
    void SetRowCaption(QWidget *AField, const QString &ACaption);
    // Side A lists the accounts of one type only.
    void FilterSideA(int AAcctType);
    // The interest or fee edit of the descendants that have one.
    TVtCalcEdit *AddFeeEdit(const QString &ACaption);
    TAcctBasicItem *AccountOf(int AID) const;
    // True when a record has the dialog's own kind of account (FilterSideA)
    // on side B and not on side A: it was handed over turned round.
    bool OwnAccountOnSideB(const TTransact &ATransact) const;

    TEnterWay FEnterWay = ewDebit;
    // The account type side A lists (FilterSideA); 0 for any.
    int FSideAType = 0;
    // The accounts and currencies of the record as opened (side A the
    // deposit or the card).
    struct TStoredSides
    {
        int AcctA = 0;
        int CurrA = 0;
        int AcctB = 0;
        int CurrB = 0;
    };
    TStoredSides FStoredSides;
    TVtCalcEdit *vclfee = nullptr;
};
