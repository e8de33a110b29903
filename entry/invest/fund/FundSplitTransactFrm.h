// The fund share split: the shares held before the split (the account's
// lines of the fund up to the dialog's date) times the ratio give the
// shares after it. Stored: the increase in Quantity, the ratio in WParam
// and the shares before in LParam.
#pragma once

#include "FundAdjustTransactFrm.h"

class TFundSplitTransactForm : public TFundAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TFundSplitTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    QLabel *SpTBXLabel1 = nullptr;
    TVtCalcEdit *vclorginquantity = nullptr;
    QLabel *SpTBXLabel2 = nullptr;
    TVtCalcEdit *vclpercent = nullptr;

protected:
    void InitAdd() override;
    void InitUpdate() override;

private:
    void LoadOrginQuantity();
    void CalcSplitQuantity();
};
