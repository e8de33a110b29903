#include "FundNewTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

#include <QLabel>

TFundNewTransactForm::TFundNewTransactForm(QWidget *parent) : TFundBuyTransactForm(parent)
{
    SetRowCaption(vclamounta, QStringLiteral("认购金额"));
    SetRowCaption(vclobjeida, QStringLiteral("认购基金"));
    SetRowCaption(vclquantity, QStringLiteral("认购份额"));
    SetRowCaption(vclfee, QStringLiteral("认购费用"));
    SetRowCaption(vclfeerate, QStringLiteral("认购费率%"));
}

void TFundNewTransactForm::GetFeeRateAndPrice()
{
    // Funds are subscribed at a value of 1; the catalogue is not read.
    SetEditMoney(vclprice, Money(1));
}
