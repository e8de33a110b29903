/*
 * Records a bond purchase whose clean price and accrued interest are typed apart. UnitPrice joins
 * them for the calculation and the record, InitUpdate separates them again with the interest kept
 * in WParam, and the small helpers at the top give the sell dialog the same field and text format.
 */
#include "BondBuyTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TVtCalcEdit *NewBondInterestEdit(QWidget *AParent)
{
    auto *edit = new TVtCalcEdit(AParent);
    edit->setObjectName(QStringLiteral("vclinterest"));
    return edit;
}

Money BondInterestOf(const QString &AWParam)
{
    return Money::FromDouble(TextToFloat(AWParam));
}

QString BondInterestText(Money AInterest)
{
    return AInterest.ToFixed(2);
}

TBondBuyTransactForm::TBondBuyTransactForm(QWidget *parent)
    : TInveKindBuyForm(parent, otBond, QStringLiteral("债券账户类型与债券单位币种不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("债券账户"));
    SetRowCaption(vclobjeida, QStringLiteral("债券"));
    SetRowCaption(vclprice, QStringLiteral("净价"));
    SetRowCaption(vclquantity, QStringLiteral("*数量（张）"));
    SetRowCaption(vclamounta, QStringLiteral("=金额"));
    vclinterest = NewBondInterestEdit(pnlmain);
    // Takes the row right after the price, so the form reads as price, interest, quantity, amount.
    AddMainRow(QStringLiteral("应计利息"), vclinterest, MainRowOf(vclprice) + 1);
    SpTBXLabel1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclinterest));
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));
}

QList<Money> TBondBuyTransactForm::PricingExtras() const
{
    return {EditMoney(vclinterest)};
}

Money TBondBuyTransactForm::UnitPrice() const
{
    return Price() + EditMoney(vclinterest);
}

void TBondBuyTransactForm::InitVcl()
{
    TInveKindBuyForm::InitVcl();
    vclinterest->Clear();
}

void TBondBuyTransactForm::InitUpdate()
{
    TInveKindBuyForm::InitUpdate();
    const Money interest = BondInterestOf(FTempObject->WParam());
    // The base has just loaded the record, whose Price includes interest. A stored 102.75 with
    // interest 1.25 shows as 101.50 and 1.25.
    SetEditMoney(vclprice, FTempObject->Price() - interest);
    SetEditMoney(vclinterest, interest);
}

void TBondBuyTransactForm::EvalFromVcl()
{
    TInveKindBuyForm::EvalFromVcl();
    // Must follow the base call, so that the full price is what stays in the record; InitUpdate
    // relies on it when subtracting.
    FTempObject->SetPrice(UnitPrice());
    FTempObject->SetWParam(BondInterestText(EditMoney(vclinterest)));
}
