/*
 * Runs the cash account wizard with its own caption, account type and item class, leaving all
 * other steps to the base.
 */
#include "AcctWizJuanFrm.h"

#include "VtAccount.h"

TAcctWizJuanForm::TAcctWizJuanForm(QWidget *owner) : TAcctWizCashForm(owner)
{
    setObjectName(QStringLiteral("AcctWizJuanForm"));
    SetCaption(QStringLiteral("增加储值类账户"));
}

void TAcctWizJuanForm::AddTypes()
{
    TAcctWizCashForm::AddTypes();
    FFormAcctType = 15;
}

TAcctBasicItem *TAcctWizJuanForm::NewAccount(TAccount *AList)
{
    return AList->Add<TAcctJuanItem>();
}
