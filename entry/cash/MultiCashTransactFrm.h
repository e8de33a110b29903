// The base of the dialogs that move money between one owning account on
// side A (a valuable, a loan, a receivable) and money accounts on the other
// side, possibly several at once: a single money-account picker, or behind
// "从多个帐户支付" a grid of money accounts and amounts. Either becomes the
// parallel lists AcctList and AmountList of a multi-account master record
// (amounts as typed, in user units: the transaction scales them).
// It has no dialog of its own; its descendants are the dialogs.
#pragma once

#include "TransactFrm.h"

class QCheckBox;
class TVtGridEditLink;

class TMultiCashTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TMultiCashTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    // Data rows of the account grid under its header row.
    static constexpr int kGridRows = 11;

    QLabel *lblacctidb = nullptr;
    TVtAcctCombo *vclacctidb = nullptr;
    QCheckBox *cbxmultiacct = nullptr;
    QWidget *pnlacctlist = nullptr;
    QLabel *lblgridhead = nullptr;
    QLabel *lblsum = nullptr;
    VtGrid *gridmain = nullptr;
    TVtGridEditLink *controllink1 = nullptr;
    TVtGridEditLink *controllink2 = nullptr;

    bool MultiLayout() const;

protected:
    void InitAdd() override;
    void InitUpdate() override;

    // The grid (true) or the single picker.
    void ShowLayout(bool AMulti);
    // Column 0 of each data row := the row's account ID when its name is an
    // account and its amount is not 0, else 0 (grid layout only).
    void MarkAccountRows();
    // Every named row of the grid names one money account, as its picker
    // would take it (the cell then shows the whole name), and holds an
    // amount or nothing; else the refusal under the grid and false (grid
    // layout only).
    bool CheckRowNames();
    // The working copy's AcctList and AmountList from the picker or the
    // marked rows.
    void FillAccountLists();
    // An amount cell left: the amount edit := the sum of the amount cells,
    // unless the caller's type has its total entered apart.
    void UpdateRunningTotal();
};
