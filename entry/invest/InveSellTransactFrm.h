// The sell base: an object held in the asset account sold, the proceeds to
// the money account. Quantity x price - fee = the total amount; the gain or
// loss is booked to a category (gain 110, loss 142 by default) or, with no
// category, lowers the cost of what is still held.
//
// The cost method (CostType, stored as CParam) is chosen in the lot dialog,
// which the sell owns from its first use. A hand choice of lots (method 5)
// confirmed there is kept here: the gain preview and the save use it, and
// only the save records it (for a new sell once its TranID is drawn, for a
// stored one just before it is modified), inside the save's database
// transaction, so a cancelled dialog leaves the lots as they were. Another
// quantity, object or account keeps the choice: while it no longer fits, no
// gain is shown and the save points at the lot button. The gain shown is the
// total amount (the money the sell books) less the cost.
#pragma once

#include "CapitalToUnTransactFrm.h"
#include "VtTransactInvest.h"

class QPushButton;
class QRadioButton;
class TInveLotsForm;
class TTranObject;
class TVtInexCategoryCombo;
class TVtOjectCombo;

class TInveSellTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    explicit TInveSellTransactForm(QWidget *parent = nullptr);
    ~TInveSellTransactForm() override;

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtOjectCombo *vclobjeida = nullptr;
    TVtCalcEdit *vclprice = nullptr;
    TVtCalcEdit *vclquantity = nullptr;
    TVtCalcEdit *vclfee = nullptr;
    QPushButton *btnInveLots = nullptr;
    // The gain group: its three rows.
    QLabel *lblyktitle = nullptr;
    TVtCalcEdit *vclproloss = nullptr;
    QLabel *Label2 = nullptr;
    TVtInexCategoryCombo *vclprolosscategory = nullptr;
    QWidget *gbxgainloss = nullptr;
    QRadioButton *btngain = nullptr;
    QRadioButton *btnloss = nullptr;
    QRadioButton *btncost = nullptr;

    // The lot dialog, once used.
    TInveLotsForm *LotsForm() const { return FLotsForm; }
    int CurrentCostType() const { return CostType; }
    // "选择卖出批次".
    void atInveLotsExecute();

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    // The next entry after "保存并继续" starts without this sell's figures
    // and without its choice of lots.
    void ClearForNextEntry() override;

    // More than is held at the sell's date is asked about.
    bool ConfirmSave() override;
    // A hand choice of lots is never dropped unseen: the one confirmed in
    // this dialog, or the one a stored sell holds, must add up to what it
    // sells now and still be there at its turn in its account and object,
    // else the save points at "选择卖出批次" to pick again.
    bool CheckHeldPicks();
    // Why the hand choice (confirmed here, else the one the stored sell
    // holds) does not fit the working copy; empty when it does or there is
    // none.
    QString PicksFault() const;

    virtual void CheckSellableLots();
    // Records a confirmed hand choice of lots (see the class note); in every
    // case CParam := CostType.
    virtual void SaveLotsCost();
    // Recomputes the fee (when ARecalc) and the total amount, and remembers
    // what it worked them out from (the Calc... fields).
    virtual void CalcFee(bool ARecalc);
    virtual void LoadFeeDetail();
    virtual void EvalFeeDetail();
    // The gain preview.
    virtual void ShowSellResult();
    // The catalogue whose names and codes the object picker shows.
    virtual TTranObject *GetObjectCatalogue() const;
    // On picking another object: a kind's catalogue price (and rate) into
    // the fields; nothing in the base.
    virtual void GetPrice() {}
    // What a kind adds to the fields the fee and the total are worked out
    // from (a bond's accrued interest, a fund's redemption rate).
    virtual QList<Money> PricingExtras() const { return {}; }

    // The one place the sell's figures follow its fields: another account,
    // object or date checks the lots again (and another object presets its
    // price); the fee and the total follow account, object, price, quantity
    // and the kind's extras, the total also a fee typed; the gain preview
    // follows everything it is worked out from (account, object, date, unit
    // price, quantity, fee, the cost method), so a gain typed by hand after
    // them stays the user's.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;

    // The fields into the working copy, without recording lots.
    void EvalSellFields();
    void ShowGainGroup(bool AVisible);
    void SetLotsActionVisible(bool AVisible);
    // The account type the account picker admits (0: every type).
    void SetAcctTypeFilter(int AAcctType) { FAcctType = AAcctType; }
    // The object's code and name in the catalogue (else in the object index).
    QString ObjeCode(int AObjeID) const;
    QString ObjeName(int AObjeID) const;

    Money Price() const { return EditMoney(vclprice); }
    Money Shares() const { return EditMoney(vclquantity); }

    bool NeedHandleCost = false;
    int CalcAcctID = 0;
    int CalcObjeID = 0;
    QString CalcInveCode;
    Money CalcPrice;
    Money CalcShares;
    Money CalcFees;
    Money CalcAmount;
    QList<Money> CalcExtras;
    int CostType = 0;

private:
    void btngainClick();
    void btnlossClick();
    void btncostClick();
    void vclprolosscategorySelect();
    void vclprolossExit();
    void SetGainTitle(bool AGain);
    void SetLossSign(bool AGain);
    // "保存并继续": the next entry picks its own lots.
    void DropConfirmedLots();
    TInveLotsForm &EnsureLotsForm();
    void PrepareLots();

    // What the gain preview is worked out from, as the working copy holds
    // it.
    struct TGainInputs
    {
        int Acct = 0;
        int Obje = 0;
        TDateTime Date;
        Money Price;
        Money Shares;
        Money Fee;
        Money Amount; // the money the sell books: the gain is it less the cost
        int CostType = 0;
        bool Picked = false;
        bool operator==(const TGainInputs &) const = default;
    };
    TGainInputs GainInputs() const;
    // The fields the lots and the presets follow, as last seen.
    struct TSoldWhat
    {
        int Acct = 0;
        int Obje = 0;
        TDateTime Date;
        Money Shares;
        bool operator==(const TSoldWhat &) const = default;
    };
    TSoldWhat SoldWhat() const;

    // Shows a gain worked out to four decimals (the preview's, or the stored
    // one) in the two-decimal field; saved as it is while the field still
    // shows it, so gain + cost is the proceeds to the last decimal.
    void ShowGain(Money AGain);
    // The gain the field stands for.
    Money FieldGain() const;

    TInveLotsForm *FLotsForm = nullptr;
    QList<TSoldLot> FConfirmedLots;
    // The exact gain behind the field and the figure the field showed for it.
    std::optional<std::pair<Money, Money>> FExactGain;
    int FAcctType = 0;
    TSoldWhat FSoldSeen;
    TGainInputs FGainInputs;
};
