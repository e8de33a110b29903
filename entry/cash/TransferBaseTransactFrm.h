// The base of the dialogs that move money between two money accounts: the
// receiving side A ("转入帐户") and the paying side B ("转出帐户"), each with
// its currency when the accounts differ in currency or hold several, an
// exchange rate with a clickable direction label, and transfers where one
// side is left empty (a one-sided deposit or outflow).
//
// What is written: DebitA (A receives), CreditB (B pays; the A amount when
// the two currencies are equal), CurrIDA/CurrIDB, Price (the rate) and
// CParam (0 when the direction label reads A-currency/B-currency, else 1).
#pragma once

#include "TransactFrm.h"

#include <QLabel>
#include <functional>

class TAcctBasicItem;
class TVtCurrencyCombo;

// A label that reports a left click (the rate's direction).
class TVtClickLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TTransferBaseTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TTransferBaseTransactForm(QWidget *parent = nullptr);

    // The family's own checks; the base's account check is not used.
    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtAcctCombo *vclacctidb = nullptr;
    TVtCalcEdit *vclamountb = nullptr;
    TVtCalcEdit *vclprice = nullptr;
    TVtClickLabel *vclpriceway = nullptr;
    TVtCurrencyCombo *vclcurrida = nullptr;
    TVtCurrencyCombo *vclcurridb = nullptr;
    QLabel *lblacctida = nullptr;
    QLabel *lblacctidb = nullptr;
    QLabel *lblamounta = nullptr;
    QLabel *lblamountb = nullptr;
    QLabel *lblprice = nullptr;

    // The state of the sides, as the layout last read it.
    bool AMultiCurr = false;
    bool BMultiCurr = false;
    int ACurrID = 0;
    int BCurrID = 0;
    QString ACurrName;
    QString BCurrName;

    // Whether the exchange layout (currencies, B amount, rate) is shown.
    bool ExchangeLayout() const { return FExchangeLayout; }

    // Reads the picked accounts and shows the single-currency or the
    // exchange layout.
    void ChooseTransferLayout();
    // A picker was chosen from or left: the layout again only when an
    // account changed, so leaving one keeps the currencies shown.
    void AccountsPicked();
    // The currencies from their pickers, then the direction label A/B and
    // the rate A amount / B amount.
    void RecomputeRate();
    // The direction label X/Y becomes Y/X with the currency list's rate.
    void vclpricewayClick();

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;

    void SingleCurrencyLayout();
    void ExchangeCurrencyLayout();
    // Captions a descendant gives its fields.
    void SetCaptions(const QString &AAcctA, const QString &AAcctB, const QString &AAmountA, const QString &AAmountB,
                     const QString &APrice);
    // The A amount's caption in the single-currency layout.
    QString SingleAmountCaption;

    TAcctBasicItem *AccountOf(int AID) const;
    QString CurrencyName(int ACurrID) const;
    static Money RoundedRate(Money AAmountA, Money AAmountB);

private:
    void SetRateRowVisible(bool AVisible);
    void SetExchangeRowsVisible(bool AVisible);
    Money Amount(TVtCalcEdit *AEdit) const;
    bool FExchangeLayout = false;
    // The accounts the layout was last chosen for (-1: none yet).
    int FLayoutAcctA = -1;
    int FLayoutAcctB = -1;
    QWidget *FRowA = nullptr;
    QWidget *FRowB = nullptr;
    QWidget *FRowPrice = nullptr;
};
