/*
 * Runs the wizard that records a large asset, with an extra page asking whether a loan paid for
 * it. The constructor builds that page, AddPages puts the pages in order, and VtWizardNext checks
 * the inputs and fills the summary when the loan page is left. VtWizardFinish creates the account
 * from the same widgets. In the check, the summary and the finish alike, the radio button decides
 * whether the picked loan counts.
 */
#include "AcctWizValuableFrm.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTBXTabs.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TAcctWizValuableForm::TAcctWizValuableForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizValuableForm"));
    SetCaption(QStringLiteral("重大资产"));

    tstloan = new QWidget(pclwizard);
    tstloan->setObjectName(QStringLiteral("tstloan"));
    pclwizard->insertTab(pclwizard->indexOf(tstfinish), tstloan, QStringLiteral("贷款"));
    auto *layout = new QVBoxLayout(tstloan);
    layout->addWidget(new QLabel(QStringLiteral("本项资产是否通过借款购买："), tstloan));
    vclradiorelatedebt = new QRadioButton(QStringLiteral("有借款，且账簿中已有相应的借款账户。"), tstloan);
    vclradiorelatedebt->setObjectName(QStringLiteral("vclradiorelatedebt"));
    vclradionodebt = new QRadioButton(QStringLiteral("没有借款，或借款已经还清。"), tstloan);
    vclradionodebt->setObjectName(QStringLiteral("vclradionodebt"));
    // Radio buttons under one parent exclude each other, so the two answers need no button group.
    // Starting on this one lets an asset without a loan pass the page untouched.
    vclradionodebt->setChecked(true);
    layout->addWidget(vclradiorelatedebt);
    layout->addWidget(vclradionodebt);
    auto *form = new QFormLayout;
    vclassetdebtid = new TVtAcctCombo(tstloan);
    vclassetdebtid->setObjectName(QStringLiteral("vclassetdebtid"));
    vclassetdebtid->SetEditorEnabled(false);
    // Only a loan taken can have bought the asset.
    vclassetdebtid->OnFilterAccount = [](TAcctBasicItem *acct, bool &allow) { allow = acct->AcctType() == 52; };
    auto *debtLabel = new QLabel(QStringLiteral("对应的借款："), tstloan);
    debtLabel->setBuddy(vclassetdebtid);
    form->addRow(debtLabel, vclassetdebtid);
    layout->addLayout(form);
    layout->addStretch(1);
}

void TAcctWizValuableForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    // Set after the base call, so that this type number stands whatever the base has put there.
    FFormAcctType = 44;
}

void TAcctWizValuableForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // The list is built anew to place the loan page before the confirmation. The first argument of
    // each call is the name that VtWizardNext compares with Title, so the two must change
    // together.
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstloan"), QStringLiteral("借款情况"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

void TAcctWizValuableForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (Title == QLatin1String("tstbaseinfo")) {
        CheckNameAndCurrency(CanContinue);
    } else if (Title == QLatin1String("tstloan")) {
        // An id below SC_AccountLow counts as no account picked. With the other answer the picker
        // is not looked at.
        if (vclradiorelatedebt->isChecked() && vclassetdebtid->IntValue() < VtRequireGlobal().Code().SC_AccountLow()) {
            HintError(vclassetdebtid, QStringLiteral("请选择负债账户！"));
            CanContinue = false;
            return;
        }
        // This is the last page with inputs, so the summary is put together here, and again each
        // time the user comes back and leaves the page.
        TVtSummary summary;
        AddBaseSummary(summary);
        if (vclradiorelatedebt->isChecked())
            summary.Text(QStringLiteral("债务账户"), vclassetdebtid->text());
        ShowSummary(summary);
    }
}

void TAcctWizValuableForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    auto *account = accounts->Add<TAcctValuableItem>();
    SetBaseFields(account);
    // The picker may still show a loan after the user said there is none.
    if (vclradiorelatedebt->isChecked())
        account->SetRelateAcctField(vclassetdebtid->IntValue());
    AddItemProtocol(accounts, account, nullptr);
}
