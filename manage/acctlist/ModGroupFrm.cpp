/*
 * Shows an account group's texts in a form and writes the edited ones back to the list item and
 * the database. ShowModGroupDlg creates the form, InitForm fills it from the item, and OkClicked
 * stores the result. Between these steps the form keeps only the group's ID and finds the item
 * again each time. OkClicked changes the shared list item before the database write, so it holds a
 * copy to restore if the write fails.
 */
#include "ModGroupFrm.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TModGroupForm::TModGroupForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ModGroupForm"));
    SetFormTitle(QStringLiteral("修改账户组"));
    TopicID = QStringLiteral("ATGROUP");

    QFormLayout *form = NewFormLayout();
    // The fields in their order (the Tab order too); the bank picker stands
    // third.
    const struct
    {
        // Address of the member that receives the new edit, so one loop can create and store them;
        // null marks the row of the bank picker.
        QLineEdit **Edit;
        const char *Name;
        const char *Label;
    } fields[] = {
        {&edtname, "edtname", "账户名称"},           {&edtdetail, "edtdetail", "说明"},
        {nullptr, nullptr, "开户银行"},              {&edtacctno, "edtacctno", "银行账号"},
        {&edtclientno, "edtclientno", "客户号"},   {&edtcardno, "edtcardno", "卡号"},
        {&edtcontactway, "edtcontactway", "联系方式"}, {&edtcontactphone, "edtcontactphone", "联系电话"},
        {&edtfinancememo, "edtfinancememo", "银行备注"},
    };
    for (const auto &f : fields) {
        QWidget *field = nullptr;
        if (f.Edit) {
            *f.Edit = new QLineEdit(TitleBar);
            (*f.Edit)->setObjectName(QString::fromLatin1(f.Name));
            field = *f.Edit;
        } else {
            edtopenbank = new TVtInstitutionCombo(TitleBar, QStringLiteral("银行机构"));
            edtopenbank->setObjectName(QStringLiteral("edtopenbank"));
            edtopenbank->SetListBoxHeight(240);
            edtopenbank->SetMinListBoxWidth(216);
            field = edtopenbank;
        }
        // The captions are Chinese and need fromUtf8; the object names are plain ASCII, for which
        // fromLatin1 is enough.
        form->addRow(VtFormLabel(QString::fromUtf8(f.Label)), field);
    }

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
    // Found again by ID, so no pointer to a list item has to stay valid while the dialog is open.
    auto *group = static_cast<TAcctGroupItem *>(AcctGroupList(global)->FindItemID(GroupID));
    if (!group)
        return;
    // A group without a name could be neither seen nor picked in any list.
    if (edtname->text().trimmed().isEmpty()) {
        HintError(edtname, QStringLiteral("请输入账户组名称！"));
        return;
    }
    // The setters below work on the item in the list itself, which other code sees too. This copy
    // is the only record of the old values.
    TAcctGroupItem before;
    before.Assign(*group);
    // The check above trims, but the text is passed on as typed: a name of two blanks is refused,
    // while " A " goes to SetName with its blanks.
    group->SetName(edtname->text());
    group->SetCommentField(edtdetail->text());
    group->SetInstitutionField(edtopenbank->text());
    group->SetAcctNoField(edtacctno->text());
    group->SetClientNoField(edtclientno->text());
    group->SetCardNoField(edtcardno->text());
    group->SetContactWayField(edtcontactway->text());
    group->SetContactPhoneField(edtcontactphone->text());
    group->SetFinanceCommentField(edtfinancememo->text());
    // Set before Update so that it is written along with the texts, and inside the span that
    // Assign(before) undoes.
    group->SetUpdateTime(TDateTime::Now());
    try {
        VtInTrans(global, QStringLiteral("ModGroupFrm"), QStringLiteral("TModGroupForm.atokExecute"),
                  [&] { group->Update(); });
    } catch (...) {
        // The item keeps what the book keeps.
        group->Assign(before);
        // Raising the error again skips accept(), so the dialog stays open with the typed texts.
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
