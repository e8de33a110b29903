// The buy base: an object bought into the asset account, paid from the
// money account. Quantity x price + fee = the total amount.
//
// The fee is recomputed (CalcFee(true)) only when the account, the object,
// the price or the quantity differ from the inputs of the last calculation
// (the Calc... fields, in money units), so tabbing through a stored record
// leaves its fee alone; a typed fee other than the last one used (0
// included) is kept and the total follows it (CalcFee(false)).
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

    // Leaving the fee field (or a fee typed another way): a fee other than
    // CalcFees recomputes the total with it.
    void vclfeeExit();

private:
    void vclacctidaExit();
    void vclobjeidaExit();
    void vclpriceExit();
    void vclquantityExit();
};
