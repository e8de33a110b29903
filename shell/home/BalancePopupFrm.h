// The balloons under the home page's balance figures: the accounts of the
// figure's account kinds (neither hidden nor written off) with their
// balances in the base currency, and one new-account control per kind. A row
// click opens the account's register on the home page shown.
#pragma once

#include "ShapeFrm.h"

#include <QList>
#include <QSet>

class VtGrid;
class QAbstractButton;

// A set of account-type codes (0 to 87).
using TAccountTypes = QSet<int>;

// What the balance and the investment balloon share: the kind set, the
// account grid and the loading of both.
class TAcctPopupForm : public TShapeForm
{
    Q_OBJECT

public:
    explicit TAcctPopupForm(QWidget *parent = nullptr);

    // Keeps the content for the kind set it shows; else loads the new set.
    void InitForm(const TAccountTypes &ATypes);
    // Makes the next InitForm load whatever the set (the figures changed).
    void ForgetTypes() { FLoaded = false; }
    void LoadAcct();
    const TAccountTypes &AcctTypes() const { return FAcctTypes; }
    // The new-account controls of the last load, in kind order.
    QList<QWidget *> NewAcctControls() const { return FNewAcctControls; }
    // The tag a kind's new-account control carries: receivables and debts
    // share the wizard of kind 80.
    static int NewAcctTag(int AAcctType);

    VtGrid *gridmain = nullptr;

protected:
    // One new-account control for a kind, k-th in kind order (from 0).
    virtual QWidget *AddNewAcctControl(int AAcctType, int AIndex) = 0;
    // Before the controls are placed: the popup's size for a new load.
    virtual void ResetSize() = 0;
    void NewAcctClicked(QWidget *AControl);

private:
    void RowClicked(int ARow);

    TAccountTypes FAcctTypes;
    bool FLoaded = false;
    QList<QWidget *> FNewAcctControls;
};

class TBalancePopupForm : public TAcctPopupForm
{
    Q_OBJECT

public:
    explicit TBalancePopupForm(QWidget *parent = nullptr);

protected:
    QWidget *AddNewAcctControl(int AAcctType, int AIndex) override;
    void ResetSize() override;

private:
    int FBottomHeight = 41;
};
