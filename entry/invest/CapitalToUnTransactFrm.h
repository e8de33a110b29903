// The base of the investment dialogs that move money: side A is the asset
// account (a holding), side B the money account that pays or receives.
//
// The cash-side amount and its currency show only when the two accounts
// differ in currency or the money account holds several currencies;
// otherwise the cash side takes amount A. FISBuy says on which side the
// amounts are booked: true, money leaves B and the asset on A grows; false,
// the asset on A shrinks and B receives.
#pragma once

#include "TransactFrm.h"

class TAcctBasicItem;
class TVtCurrencyCombo;
class TVtListCombo;

class TCapitalToUnTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TCapitalToUnTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    QLabel *lblacctidb = nullptr;
    TVtAcctCombo *vclacctidb = nullptr;
    QLabel *lblamountb = nullptr;
    TVtCalcEdit *vclamountb = nullptr;
    TVtCurrencyCombo *vclcapitalcurrid = nullptr;

    bool ISBuy() const { return FISBuy; }

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;

    void ShowCapitalCurrency(int ACurrID, bool AEnabled);
    void HideCapitalCurrency();
    // After every change of either account: shows the cash side when the
    // money account is multi-currency or its currency differs from A's.
    void CheckCapitalCurrency();

    // The booking of the cash side into the working copy, by FISBuy.
    void EvalCapitalSide();
    // Puts A's related money account into the cash-side picker (when it is
    // an account) and checks the currencies.
    void PresetRelatedAccount();

    // The account picked in a picker, or null.
    TAcctBasicItem *PickedAcct(TVtAcctCombo *ACombo) const;
    // Changes the caption of a field's row ("：" added).
    void SetRowCaption(QWidget *AField, const QString &ACaption);
    // Money at the edge of a number edit.
    static Money EditMoney(TVtCalcEdit *AEdit);
    static void SetEditMoney(TVtCalcEdit *AEdit, Money AValue);
    // A four-decimal price edit shown as ",0.####".
    TVtCalcEdit *NewPriceEdit(const char *AName);
    TVtCalcEdit *NewNumberEdit(const char *AName);

    // The steps of the ordered checks: a picker with nothing picked opens its
    // list; a failed condition shows its error balloon under the field. Each
    // clears AResult and answers false on a refusal.
    static bool RequirePick(bool APicked, TVtListCombo *ACombo, bool &AResult);
    bool RequireField(bool ACondition, QWidget *AField, const QString &AText, bool &AResult);

    bool FISBuy = true;
    bool FAlwaysCurrVisible = false;
};
