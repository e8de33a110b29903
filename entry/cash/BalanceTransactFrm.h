// The reconciliation of a money account (ttBalance, "对帐"): the user types
// the actual balance on a date, the dialog shows the book balance from the
// ledger, and the difference is booked as income or expense in a chosen
// category (without one, the transaction books its system category).
#pragma once

#include "TransactFrm.h"

class QGroupBox;
class TVtCurrencyCombo;
class TVtInexCategoryCombo;

class TBalanceTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TBalanceTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    // The book balance of an account in a currency at the end of a day.
    void LoadBookBalance(int AAcctID, int ACurrID, const TDateTime &ADate);
    // The book balance before a stored reconciliation (its row ID).
    void LoadBookBalanceBefore(int AAcctID, int AID, int ACurrID, const TDateTime &ADate);
    void RefreshBookBalance();
    void ShowReconcileDifference();

    TVtCalcEdit *vclamountface = nullptr;
    QLabel *lblcurr = nullptr;
    TVtCurrencyCombo *vclcurr = nullptr;
    QGroupBox *grpmargin = nullptr;
    TVtInexCategoryCombo *vclcategoryid = nullptr;
    QLabel *lblmargin = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool PickedMultiCurr() const;
    // The type of the picked category (0 income, 1 expense), -1 for none.
    int PickedCategoryType() const;
    Money Book() const;
    Money Actual() const;
    void SetBook(Money AValue);
    // The date when the date edit was entered.
    TDateTime FOldDate;
};
