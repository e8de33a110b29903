#include "ModGroupFrm.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit *NewEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TModGroupForm::TModGroupForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ModGroupForm"));
    SetFormTitle(QStringLiteral("修改账户组"));
    TopicID = QStringLiteral("ATGROUP");

    QFormLayout *form = NewFormLayout();
    edtname = NewEdit(TitleBar, "edtname");
    form->addRow(VtFormLabel(QStringLiteral("账户名称")), edtname);
    edtdetail = NewEdit(TitleBar, "edtdetail");
    form->addRow(VtFormLabel(QStringLiteral("说    明")), edtdetail);
    edtopenbank = new TVtInstitutionCombo(TitleBar, QStringLiteral("银行机构"));
    edtopenbank->setObjectName(QStringLiteral("edtopenbank"));
    edtopenbank->SetListBoxHeight(240);
    edtopenbank->SetMinListBoxWidth(216);
    form->addRow(VtFormLabel(QStringLiteral("开户银行")), edtopenbank);
    edtacctno = NewEdit(TitleBar, "edtacctno");
    form->addRow(VtFormLabel(QStringLiteral("银行账号")), edtacctno);
    edtclientno = NewEdit(TitleBar, "edtclientno");
    form->addRow(VtFormLabel(QStringLiteral("客 户 号")), edtclientno);
    edtcardno = NewEdit(TitleBar, "edtcardno");
    form->addRow(VtFormLabel(QStringLiteral("卡    号")), edtcardno);
    edtcontactway = NewEdit(TitleBar, "edtcontactway");
    form->addRow(VtFormLabel(QStringLiteral("联系方式")), edtcontactway);
    edtcontactphone = NewEdit(TitleBar, "edtcontactphone");
    form->addRow(VtFormLabel(QStringLiteral("联系电话")), edtcontactphone);
    edtfinancememo = NewEdit(TitleBar, "edtfinancememo");
    form->addRow(VtFormLabel(QStringLiteral("银行备注")), edtfinancememo);

    AddButtonBar();
    // Cancelling answers "no" rather than closing the box.
    disconnect(CancelButton(), &QPushButton::clicked, this, nullptr);
    connect(CancelButton(), &QPushButton::clicked, this, [this] { done(mrNo); });
    setMinimumWidth(420);
}

void TModGroupForm::InitForm(int AGroupID)
{
    GroupID = AGroupID;
    auto *group = static_cast<TAcctGroupItem *>(AcctGroupList(VtRequireGlobal())->FindItemID(GroupID));
    if (!group)
        return;
    edtname->setText(group->Name());
    edtdetail->setText(group->Comment());
    edtopenbank->setText(group->Institution());
    edtacctno->setText(group->AcctNo());
    edtclientno->setText(group->ClientNo());
    edtcardno->setText(group->CardNo());
    edtcontactway->setText(group->ContactWay());
    edtcontactphone->setText(group->ContactPhone());
    edtfinancememo->setText(group->FinanceComment());
}

void TModGroupForm::OkClicked()
{
    TGlobalObject &global = VtRequireGlobal();
    auto *group = static_cast<TAcctGroupItem *>(AcctGroupList(global)->FindItemID(GroupID));
    if (!group)
        return;
    // A group without a name could be neither seen nor picked in any list.
    if (edtname->text().trimmed().isEmpty()) {
        HintError(edtname, QStringLiteral("请输入账户组名称！"));
        return;
    }
    TAcctGroupItem before;
    before.Assign(*group);
    group->SetName(edtname->text());
    group->SetCommentField(edtdetail->text());
    group->SetInstitutionField(edtopenbank->text());
    group->SetAcctNoField(edtacctno->text());
    group->SetClientNoField(edtclientno->text());
    group->SetCardNoField(edtcardno->text());
    group->SetContactWayField(edtcontactway->text());
    group->SetContactPhoneField(edtcontactphone->text());
    group->SetFinanceCommentField(edtfinancememo->text());
    group->SetUpdateTime(TDateTime::Now());
    try {
        VtInTrans(global, QStringLiteral("ModGroupFrm"), QStringLiteral("TModGroupForm.atokExecute"),
                  [&] { group->Update(); });
    } catch (...) {
        // The item keeps what the book keeps.
        group->Assign(before);
        throw;
    }
    accept();
}

bool ShowModGroupDlg(int AGroupID, QWidget *AParent)
{
    TModGroupForm dialog(AParent);
    dialog.InitForm(AGroupID);
    return VtExecModal(dialog) == mrOk;
}
