// The fund conversion dialog "基金转换": moves units of one fund held in a
// fund account into another fund, booked as a redemption of the old fund and
// a purchase of the new one through a money account, both or neither.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"

class QGroupBox;
class TFundSellTransact;
class TFundBuyTransact;
class TTransact;
class TVtAcctCombo;
class TVtCalcEdit;
class TVtDateEdit;
class TVtListCombo;
class TVtOpenFundCombo;
class TVtMemoCombo;
class TVtOjectCombo;

class TFundTransferForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TFundTransferForm(QWidget *parent = nullptr);

    // Today's date; with a fund account given, that account and its linked
    // money account.
    void InitForm(int SenderAcct);
    // The accounts and both funds are chosen; the first one missing opens its
    // list and the answer is false. Amounts are left to the transactions' own
    // rules.
    bool VerifyValid();
    // Stores the redemption and the purchase in one database transaction.
    // False when a field is missing, when more units are converted than the
    // fund account holds of the old fund on the day, or when a transaction's
    // rules refuse (the refusal is shown and nothing is stored).
    bool Add();
    void SellFromVcl(TFundSellTransact &T);
    void BuyFromVcl(TFundBuyTransact &T);

    // What the redemption brings into the money account and what the
    // purchase takes from it: price x units -/+ fee, rounded once.
    static Money SellProceeds(Money price, Money quantity, Money fee);
    static Money BuyCost(Money price, Money quantity, Money fee);

    TVtDateEdit *vcltrandate = nullptr;
    TVtAcctCombo *vclacctida = nullptr;
    TVtAcctCombo *vclacctidb = nullptr;
    TVtMemoCombo *vclcomment = nullptr;
    QGroupBox *gbxout = nullptr;
    TVtOjectCombo *vclobjeida = nullptr;
    TVtCalcEdit *vclpricea = nullptr;
    TVtCalcEdit *vclquantitya = nullptr;
    TVtCalcEdit *vclfeea = nullptr;
    QGroupBox *gbxin = nullptr;
    TVtOpenFundCombo *vclobjeidb = nullptr;
    TVtCalcEdit *vclpriceb = nullptr;
    TVtCalcEdit *vclquantityb = nullptr;
    TVtCalcEdit *vclfeeb = nullptr;
    QPushButton *vclconfirm = nullptr;
    QPushButton *vclcancel = nullptr;

protected:
    void OkClicked() override;

private:
    void vclconfirmClick();
    void FillHalf(TTransact &T, TVtListCombo *fund, TVtCalcEdit *price, TVtCalcEdit *quantity, TVtCalcEdit *fee,
                  bool sell);
};

// Opens the conversion for a fund account (0: none chosen); true when a
// conversion was stored.
bool ShowFundTransferDlg(int SenderAcct);
