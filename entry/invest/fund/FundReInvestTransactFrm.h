// The reinvested fund dividend: the dividend (DebitA) buys shares at the
// net asset value. Booked first as profit (WParam "0", Amount the dividend)
// or only lowering the cost (WParam "1", Amount 0).
#pragma once

#include "FundAdjustTransactFrm.h"

class TFundReInvestTransactForm : public TFundAdjustTransactForm
{
    Q_OBJECT

public:
    explicit TFundReInvestTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    QLabel *lblprice = nullptr;
    TVtCalcEdit *vclprice = nullptr;
    QRadioButton *rbtbonus = nullptr;
    QRadioButton *rbtcost = nullptr;

protected:
    void InitAdd() override;
    void InitUpdate() override;

private:
    void ShowMode(const QString &AWParam);
};
