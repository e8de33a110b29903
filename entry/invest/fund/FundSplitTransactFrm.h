// The fund share split: the shares held before the split (the account's
// lines of the fund up to the dialog's date) times the ratio give the
// shares after it. Stored: the increase in Quantity, the ratio in WParam
// and the shares before in LParam. The ledger works the increase out again
// from the ratio whenever a record on or before the split's day changes the
// shares held then.
#pragma once

#include "FundAdjustTransactFrm.h"

class TFundSplitTransactForm : public TFundAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TFundSplitTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;
    // A split only adds units: shares after it fewer than before are
    // refused (a split record takes no lot, so it cannot carry a decrease).
    void Verify(bool &AResult) override;

    QLabel *SpTBXLabel1 = nullptr;
    TVtCalcEdit *vclorginquantity = nullptr;
    QLabel *SpTBXLabel2 = nullptr;
    TVtCalcEdit *vclpercent = nullptr;

protected:
    void InitAdd() override;
    void InitUpdate() override;
    // 原有份额 follows the account, the fund and the date (the holding on
    // the split's day); 拆分后份额 follows 原有份额 and the ratio, unless it
    // was typed by hand after them.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;

private:
    struct TSplitInputs
    {
        int Acct = 0;
        int Fund = 0;
        TDateTime Date;
        Money Before;
        Money Ratio;
        Money After;
    };
    TSplitInputs SplitInputs() const;
    TSplitInputs FSplitSeen;

    void LoadOrginQuantity();
    void CalcSplitQuantity();
};
