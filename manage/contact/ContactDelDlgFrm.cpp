/*
 * Asks what should happen to a contact and to the records that carry its name, then carries out
 * the choice. InitForm has to run before the dialog is shown, because it supplies the ID and the
 * old name that OkClicked works with. OkClicked checks the replacement name, writes renaming and
 * deletion together, and only then updates the in-memory list. Its closing code tells
 * DeleteContactDlg whether the contact was removed.
 */
#include "ContactDelDlgFrm.h"

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTranObjectContact.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Editable, so a name outside the list can be typed; NoInsert keeps such a name from being added
// to the entries.
QComboBox *NewNameCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

TContactDelDlgForm::TContactDelDlgForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ContactDelDlgForm"));
    SetFormTitle(QStringLiteral("删除人员"));
    TopicID = QStringLiteral("TContact");

    auto *column = new QVBoxLayout(TitleBar);
    column->setContentsMargins(0, 0, 0, 0);
    rbtdel = new QRadioButton(QStringLiteral("仅从列表中删除该人员。（不会影响相关的收支记录）"), TitleBar);
    rbtdel->setObjectName(QStringLiteral("rbtdel"));
    // The preselected choice is the one that leaves the records untouched.
    rbtdel->setChecked(true);
    rbtdelandreplace = new QRadioButton(QStringLiteral("从列表中删除该人员，并把收支记录中该人员名称修改为："), TitleBar);
    rbtdelandreplace->setObjectName(QStringLiteral("rbtdelandreplace"));
    ccbcontact1 = NewNameCombo(TitleBar, QStringLiteral("ccbcontact1"));
    rbtreplace = new QRadioButton(QStringLiteral("不从列表中删除该人员，仅把收支记录中该人员名称替换为："), TitleBar);
    rbtreplace->setObjectName(QStringLiteral("rbtreplace"));
    ccbcontact2 = NewNameCombo(TitleBar, QStringLiteral("ccbcontact2"));
    column->addWidget(rbtdel);
    column->addSpacing(8);
    column->addWidget(rbtdelandreplace);
    column->addWidget(ccbcontact1);
    column->addSpacing(8);
    column->addWidget(rbtreplace);
    column->addWidget(ccbcontact2);
    AddButtonBar();
    setMinimumWidth(460);
}

void TContactDelDlgForm::InitForm(int AContactID_)
{
    // The parameter's trailing underscore keeps it apart from the member AContactID, which
    // OkClicked uses later.
    AContactID = AContactID_;
    TContact *list = VtRequireGlobal(VtGlobalObject()).ContactList();
    if (auto *item = list ? static_cast<TContactItem *>(list->FindItemID(AContactID)) : nullptr)
        APayeeName = item->Name();
    SetFormTitle(APayeeName);
    QStringList names;
    for (int i = 0; list && i < list->Count(); ++i)
        names << list->Items(i)->Name();
    ccbcontact1->addItems(names);
    ccbcontact2->addItems(names);
    // Qt selects the first entry when items are added to an empty combo box. Resetting to -1 makes
    // sure OK cannot rename to a name nobody picked.
    ccbcontact1->setCurrentIndex(-1);
    ccbcontact2->setCurrentIndex(-1);
}

void TContactDelDlgForm::OkClicked()
{
    // Stays empty for a plain deletion, and that is what skips the renaming further down.
    QString newName;
    if (rbtdelandreplace->isChecked()) {
        newName = ccbcontact1->currentText().trimmed();
        if (newName.isEmpty()) {
            HintError(ccbcontact1, QStringLiteral("请选择要替换成的人员！"));
            return;
        }
        if (newName == APayeeName) {
            HintError(ccbcontact1, QStringLiteral("不能选择将要被删除的人员！"));
            return;
        }
    } else if (rbtreplace->isChecked()) {
        newName = ccbcontact2->currentText().trimmed();
        if (newName.isEmpty()) {
            HintError(ccbcontact2, QStringLiteral("请选择要替换成的人员！"));
            return;
        }
        if (newName == APayeeName) {
            HintError(ccbcontact2, QStringLiteral("请正确选择要替换成的人员！"));
            return;
        }
    }
    // True for both deleting choices, so only the third one keeps the contact.
    const bool deleting = !rbtreplace->isChecked();
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    TContact *list = global.ContactList();
    auto *item = list ? static_cast<TContactItem *>(list->FindItemID(AContactID)) : nullptr;
    // A contact gone from the list (deleted elsewhere meanwhile) has nothing
    // to delete, and its empty name must not rename every entry without a
    // payee: say so and change nothing.
    if (!item) {
        ShowPlainMessage(QStringLiteral("该人员已不在列表中，没有删除或修改任何内容。"));
        done(mrCancel);
        return;
    }
    // Renaming and deletion succeed or fail together, so no records are renamed for a deletion
    // that did not happen.
    VtInTrans(global, QStringLiteral("ContactDelDlgFrm"), QStringLiteral("atokExecute"), [&] {
        if (!newName.isEmpty())
            list->RenameTranDetail(APayeeName, newName);
        if (deleting)
            item->Delete();
    });
    // The list follows only once the rows are gone for good.
    if (deleting)
        list->DeleteByID(AContactID);
    done(deleting ? mrOk : mrNo);
}

// False covers a rename without deletion as well as a cancel, so it does not prove that the
// records are unchanged.
bool DeleteContactDlg(int AContactID, QWidget *AParent)
{
    TContactDelDlgForm dialog(AParent);
    dialog.InitForm(AContactID);
    return VtExecModal(dialog) == mrOk;
}
