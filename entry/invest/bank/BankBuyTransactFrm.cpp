/*
 * Records money paid into a wealth product. The constructor names the shared picker and restricts
 * it by the account's currency, the Init methods reset it and place the focus, and EvalFromVcl
 * adds product and principal to what the base wrote.
 */
#include "BankBuyTransactFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"
#include "VtTransact.h"

#include <QLabel>

TBankBuyTransactForm::TBankBuyTransactForm(QWidget *parent)
    : TBankCapitalTransactForm(parent, "vclobjeid", QStringLiteral("理财产品"))
{
    // Both names point at one widget: the base works through FProduct, this class through
    // vclobjeid.
    vclobjeid = FProduct;
    SpTBXLabel1 = FProductLabel;
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));
    SetRowCaption(vclacctida, QStringLiteral("理财账户"));
    SetRowCaption(vclamounta, QStringLiteral("金额合计"));
    ListObjectsInAccountCurrency(vclobjeid, [this] { return vclacctida->IntValue(); });
}

void TBankBuyTransactForm::InitVcl()
{
    FISBuy = true;
    TBankCapitalTransactForm::InitVcl();
    vclobjeid->ClearValue();
}

void TBankBuyTransactForm::FocusCurrencyFirst()
{
    // isHidden is true only for an explicit hide, so this also works before the dialog is on
    // screen, when isVisible would still be false.
    if (!vclcapitalcurrid->isHidden() && vclcapitalcurrid->isEnabled())
        vclcapitalcurrid->setFocus();
}

void TBankBuyTransactForm::InitAdd()
{
    TBankCapitalTransactForm::InitAdd();
    FocusCurrencyFirst();
}

void TBankBuyTransactForm::InitUpdate()
{
    TBankCapitalTransactForm::InitUpdate();
    FocusCurrencyFirst();
}

void TBankBuyTransactForm::EvalFromVcl()
{
    TBankCapitalTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetObjeIDA(vclobjeid->IntValue());
    t.SetQuantity(AmountValue());
}
