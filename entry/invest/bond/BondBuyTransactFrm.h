// The bond buy: bonds trade at a clean price plus the interest accrued per
// bond. The form keeps the two apart; the record stores their sum as Price
// and the interest text in WParam, and editing splits them back.
#pragma once

#include "InveKindBuyFrm.h"

class TBondBuyTransactForm : public TInveKindBuyForm
{
    Q_OBJECT

public:
    explicit TBondBuyTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    QLabel *SpTBXLabel1 = nullptr;
    TVtCalcEdit *vclinterest = nullptr;

protected:
    void InitVcl() override;
    void InitUpdate() override;
    Money UnitPrice() const override;
    // The accrued interest prices the buy as the price does.
    QList<Money> PricingExtras() const override;
};

// The accrued-interest field of the bond dialogs, after the price.
TVtCalcEdit *NewBondInterestEdit(QWidget *AParent);
// The interest kept in WParam (a tolerant parse to four decimals), and the
// text stored for the field (two decimals, as shown).
Money BondInterestOf(const QString &AWParam);
QString BondInterestText(Money AInterest);
