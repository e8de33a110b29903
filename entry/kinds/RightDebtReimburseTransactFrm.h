// The reimbursement of advances (ttReimburse): money received for the open
// advances of one item name on one loan account. The advances to settle are
// ticked in a grid; a difference between what was advanced and what came
// back goes to a category. After the save the ticked advances carry the
// reimbursement's TranID in CParam, so a new reimbursement no longer lists
// them; deleting the reimbursement opens them again.
#pragma once

#include "RightDebtTransactFrm.h"

class TVtInexCategoryCombo;

class TRightDebtReimburseTransactForm : public TRightDebtCashTransactForm
{
    Q_OBJECT

public:
    explicit TRightDebtReimburseTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    // Columns of the advance grid.
    enum { kColTranID = 0, kColTick = 1, kColDate = 2, kColAmount = 3, kColComment = 4 };

    QLabel *lbldfhead = nullptr;
    VtGrid *GridDf = nullptr;
    TVtCalcEdit *vclbxamount = nullptr;
    TVtInexCategoryCombo *vclinex = nullptr;

    // The advances of the chosen item into the grid.
    void LoadAdvances();

protected:
    void InitUpdate() override;
    bool AddRecord() override;
    bool UpdateRecord() override;
    void vcltraninfoDropDown() override;

    // Total, actual amount and the first money amount := the ticked sum.
    void AdvanceTicked();
    // The first money amount := the actual amount.
    void SetFirstCashAmount(Money AValue);
    // Shows the difference category for a new reimbursement whose actual
    // amount differs from the total.
    void ApplyDifferenceRule();
    void ShowDifference(bool AVisible);
    // The saved reimbursement's TranID into CParam of each ticked advance.
    void MarkSettledAdvances();
    Money TotalValue() const;
};
