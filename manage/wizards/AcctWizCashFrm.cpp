/*
 * Collects a money account's name, currency and opening balance step by step, then creates the
 * account and posts the balance. VtWizardNext checks the step being left, shows the summary and
 * rebuilds the step list to suit the balance entered. VtWizardFinish reads the same widgets again
 * and hands the posting to AddItemProtocol as a callback. Virtual hooks let a derived wizard
 * change the steps, the account item and its extra fields while this flow stays the same.
 */
#include "AcctWizCashFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QLineEdit>

TAcctWizCashForm::TAcctWizCashForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizCashForm"));
    SetCaption(QStringLiteral("增加现金账户"));
}

void TAcctWizCashForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    FFormAcctType = 10;
}

void TAcctWizCashForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    BuildSteps(true);
}

// Clears and refills the whole list, because the pay-account step belongs before the last one;
// calling it again therefore leaves no duplicate steps.
void TAcctWizCashForm::BuildSteps(bool WithPay)
{
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstopenbalance"), QStringLiteral("开户余额"));
    if (WithPay)
        VtWizard->AddPages(QStringLiteral("tstpayacct"), QStringLiteral("资金账户"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

TAcctBasicItem *TAcctWizCashForm::NewAccount(TAccount *AList)
{
    return AList->Add<TAcctCashItem>();
}

void TAcctWizCashForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (Title == QLatin1String("tstbaseinfo")) {
        // Both fields are checked before returning, so a missing name and a missing currency are
        // reported in one pass.
        if (edtname->text().trimmed().isEmpty()) {
            HintError(edtname, FNameMissing);
            CanContinue = false;
        }
        if (bcbcurrency->IntValue() < VtRequireGlobal().Code().SC_CurrencyLow()) {
            HintError(bcbcurrency, FCurrencyMissing);
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstopenbalance")) {
        TVtSummary summary;
        AddBaseSummary(summary);
        AddOpeningSummary(summary);
        AddKindSummary(summary);
        ShowSummary(summary);
        // With no balance to bring in there is no pay account to ask for.
        BuildSteps(Money::FromDouble(cetopenbalance->Value()) != Money());
    }
}

void TAcctWizCashForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    TAcctBasicItem *account = NewAccount(accounts);
    account->SetName(edtname->text().trimmed());
    account->SetCommentField(edtdetail->text());
    account->SetCurrID(bcbcurrency->IntValue());
    account->SetAcctOwnerField(bcccontact->text());
    SetKindFields(account);
    AddItemProtocol(accounts, account, [this, account](QString &refusal) {
        return PostOpeningBalance(account, refusal);
    });
}
