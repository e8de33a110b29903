/*
 * Records a bond sale with clean price and accrued interest typed apart, sharing the interest
 * helpers with the buy dialog. UnitPrice adds the two, EvalFeeDetail writes the sum and the
 * interest text together, and InitUpdate reverses that.
 */
#include "BondSellTransactFrm.h"

#include "BondBuyTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QLabel>

TBondSellTransactForm::TBondSellTransactForm(QWidget *parent)
    : TInveKindSellForm(parent, otBond, QStringLiteral("债券账户类型与债券单位币种不匹配！"))
{
    FStoresAmount = true;
    SetRowCaption(vclacctida, QStringLiteral("债券账户"));
    SetRowCaption(vclobjeida, QStringLiteral("债券"));
    SetRowCaption(vclprice, QStringLiteral("净价"));
    // The quantity field sits inside a container here, and that container is what the row holds,
    // so the caption is set through the parent.
    SetRowCaption(vclquantity->parentWidget(), QStringLiteral("*数量（张）"));
    SetRowCaption(vclamounta, QStringLiteral("=金额"));
    vclinterest = NewBondInterestEdit(pnlmain);
    AddMainRow(QStringLiteral("应计利息"), vclinterest, MainRowOf(vclprice) + 1);
    SpTBXLabel1 = qobject_cast<QLabel *>(MainLayout->labelForField(vclinterest));
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));
}

Money TBondSellTransactForm::UnitPrice() const
{
    return Price() + EditMoney(vclinterest);
}

void TBondSellTransactForm::InitVcl()
{
    TInveKindSellForm::InitVcl();
    vclinterest->Clear();
}

void TBondSellTransactForm::InitUpdate()
{
    TInveKindSellForm::InitUpdate();
    const Money interest = BondInterestOf(FTempObject->WParam());
    // Undoes the sum made in EvalFeeDetail: Price 99.80 with interest 0.80 shows as 99.00 clean.
    SetEditMoney(vclprice, FTempObject->Price() - interest);
    SetEditMoney(vclinterest, interest);
}

QList<Money> TBondSellTransactForm::PricingExtras() const
{
    return {EditMoney(vclinterest)};
}

void TBondSellTransactForm::EvalFeeDetail()
{
    TTransact &t = *FTempObject;
    t.SetFee(EditMoney(vclfee));
    // Price and WParam must be written as a pair, or a later edit would subtract the wrong
    // interest.
    t.SetPrice(UnitPrice());
    t.SetWParam(BondInterestText(EditMoney(vclinterest)));
}
