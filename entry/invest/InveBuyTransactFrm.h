// The buy base: an object bought into the asset account, paid from the
// money account. Quantity x price + fee = the total amount.
//
// The figures follow the fields in WorkOutFigures: the fee is recomputed
// (CalcFee(true)) only when the account, the object, the price, the
// quantity or the kind's extras differ from the inputs of the last
// calculation (the Calc... fields, in money units), so tabbing through a
// stored record leaves its fee alone; a typed fee other than the last one
// used (0 included) is kept and the total follows it (CalcFee(false)).
#pragma once

#include "CapitalToUnTransactFrm.h"
#include "VtTranObject.h"

class TVtInvestCombo;

class TInveBuyTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    explicit TInveBuyTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtInvestCombo *vclobjeida = nullptr;
    TVtCalcEdit *vclprice = nullptr;
    TVtCalcEdit *vclquantity = nullptr;
    TVtCalcEdit *vclfee = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    // The next entry after "保存并继续" starts without this one's figures.
    void ClearForNextEntry() override;

    // Recomputes the fee (when ARecalc) and the total amount.
    virtual void CalcFee(bool ARecalc);
    // On picking another object: a kind's catalogue price (and rate) into
    // the fields; nothing in the base.
    virtual void GetPrice() {}
    // What a kind adds to the fields the fee and the total are worked out
    // from (a bond's accrued interest, a fund's money paid and rate).
    virtual QList<Money> PricingExtras() const { return {}; }
    // Another account presets its money account and checks the currencies,
    // another object its catalogue price; then the fee and the total.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;
    virtual void LoadFeeDetail();
    virtual void EvalFeeDetail();

    // The object kind the dialog trades (the picker's and the account
    // filter's).
    void SetObjeKind(TObjeType AType);
    // The catalogue of the picker's kind.
    TTranObject *ObjeCatalogue() const;
    // The account types admitted for the object kind (none: all).
    int AcctTypeOfKind() const;

    Money Price() const { return EditMoney(vclprice); }
    Money Shares() const { return EditMoney(vclquantity); }

    int CalcAcctID = 0;
    int CalcObjeID = 0;
    Money CalcPrice;
    Money CalcShares;
    // The fee the total was last computed with.
    Money CalcFees;
    QList<Money> CalcExtras;

private:
    // The account and object as last seen (their presets follow them).
    int FSeenAcct = 0;
    int FSeenObje = 0;
};
