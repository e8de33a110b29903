/*
 * Turns the cash wizard into one for a bank account by adding a bank step and storing the bank
 * details and group with the new account. The inherited VtWizardNext and VtWizardFinish still run
 * the flow and reach this code through the virtual hooks.
 */
#include "AcctWizCurrentFrm.h"

#include "VtAccount.h"
#include "VtOjectCombo.h"
#include "VtSummary.h"
#include "VtWizard.h"

TAcctWizCurrentForm::TAcctWizCurrentForm(QWidget *owner) : TAcctWizCashForm(owner)
{
    setObjectName(QStringLiteral("AcctWizCurrentForm"));
    SetCaption(QStringLiteral("活期"));
    FNameMissing = QStringLiteral("请输入账户名称：");
    FCurrencyMissing = QStringLiteral("请选择账户币种：");
}

void TAcctWizCurrentForm::AddTypes()
{
    TAcctWizCashForm::AddTypes();
    // Set after the inherited call, which writes 10 to the same field.
    FFormAcctType = 11;
}

// Replaces the inherited list instead of extending it, so that the bank step can come before the
// opening balance.
void TAcctWizCurrentForm::BuildSteps(bool WithPay)
{
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstbank"), QStringLiteral("银行信息"));
    VtWizard->AddPages(QStringLiteral("tstopenbalance"), QStringLiteral("开户余额"));
    if (WithPay)
        VtWizard->AddPages(QStringLiteral("tstpayacct"), QStringLiteral("资金账户"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

TAcctBasicItem *TAcctWizCurrentForm::NewAccount(TAccount *AList)
{
    return AList->Add<TAcctCurrentItem>();
}

void TAcctWizCurrentForm::AddKindSummary(TVtSummary &ASummary)
{
    AddBankSummary(ASummary);
    AddGroupSummary(ASummary);
}

void TAcctWizCurrentForm::SetKindFields(TAcctBasicItem *AAccount)
{
    SetBankFields(AAccount);
    AAccount->SetGroupIDField(bcbacctgroup->IntValue());
}
