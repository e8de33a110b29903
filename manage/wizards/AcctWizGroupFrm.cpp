/*
 * Creates an account group from a name, a description and bank details. It reuses the base
 * wizard's pages, hides the fields that make no sense for a group, and replaces the step list with
 * a shorter one. The name is checked when the basic page is left, the summary is built when the
 * bank page is left, and the finish writes the group to the group list instead of the account
 * list.
 */
#include "AcctWizGroupFrm.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

TAcctWizGroupForm::TAcctWizGroupForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizGroupForm"));
    SetCaption(QStringLiteral("账户组"));
    lblfinishnote->setText(QStringLiteral("如何将账户加入账户组中？点击工具栏“财务状况”，在相应的账户点击右键->属于账户组"));
    lblfinishnote->setVisible(true);
    lblname->setText(QStringLiteral("账户组名称："));
    // A group has no currency and no owner, and belongs to no group.
    for (QWidget *w : {static_cast<QWidget *>(lblcurrency), static_cast<QWidget *>(bcbcurrency),
                       static_cast<QWidget *>(lblcontact), static_cast<QWidget *>(bcccontact),
                       static_cast<QWidget *>(lblacctgroup), static_cast<QWidget *>(bcbacctgroup)}) {
        // Hidden and disabled together, so these fields are neither seen nor open to input.
        w->setVisible(false);
        w->setEnabled(false);
    }
}

void TAcctWizGroupForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    // Follows the base call so that this type number stands.
    FFormAcctType = 1;
}

void TAcctWizGroupForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstbank"), QStringLiteral("银行信息"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

void TAcctWizGroupForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (Title == QLatin1String("tstbaseinfo")) {
        const QString name = edtname->text().trimmed();
        // Names are compared within the group list, trimmed of outer blanks first.
        TAcctGroup *groups = AcctGroupList(VtRequireGlobal());
        if (name.isEmpty()) {
            HintError(edtname, QStringLiteral("请输入账户组名称！"));
            CanContinue = false;
        } else if (groups->FindItemName(name)) {
            HintError(edtname, QStringLiteral("这个名称已经被使用了，请换一个名称！"));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstbank")) {
        // The bank page is the last one before the finish, so its values are final enough to be
        // summarised here.
        TVtSummary summary;
        summary.Text(QStringLiteral("账户名称"), edtname->text()).Text(QStringLiteral("说明"), edtdetail->text());
        AddBankSummary(summary, QStringLiteral("开户备注"));
        ShowSummary(summary);
    }
}

void TAcctWizGroupForm::VtWizardFinish()
{
    TAcctGroup *groups = AcctGroupList(VtRequireGlobal());
    auto *group = groups->Add<TAcctGroupItem>();
    SetGroupFields(group);
    // A group has no opening balance or plan, hence no callback for further postings.
    AddItemProtocol(groups, group, nullptr);
}
