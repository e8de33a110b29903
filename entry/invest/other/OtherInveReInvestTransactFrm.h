// The reinvested income of another investment: the income (DebitA and
// Amount, in both modes) buys more of the holding; WParam "0" books it
// first as profit, "1" only lowers the cost.
#pragma once

#include "OtherInveAdjustTransactFrm.h"

class TOtherInveReInvestTransactForm : public TOtherInveAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TOtherInveReInvestTransactForm(QWidget *parent = nullptr);

    void InitForm(TTranSenderType ASenderType, TActionState AAction, TTransact &ATransact, VtGrid *AGrid,
                  int ASenderID, int ARow, bool ATypeChanged) override;
    void EvalFromVcl() override;

    QRadioButton *rbtbonus = nullptr;
    QRadioButton *rbtcost = nullptr;

protected:
    void InitUpdate() override;
};
