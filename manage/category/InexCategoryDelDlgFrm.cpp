/*
 * Lets the user delete an income or expense category or merge its records into another one. The
 * caller sets the ID field and then calls InitForm, which looks the category up, fills the target
 * list and words the message by the state of the category. OkClicked relies on what InitForm left
 * in DelType or AllowMerge, and does its database work inside VtInTrans. A target of -1 means none
 * was chosen, and each dialog decides for itself whether that is acceptable.
 */
#include "InexCategoryDelDlgFrm.h"

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("InexCategoryDelDlgFrm");

} // namespace

TInexCategoryTargetForm::TInexCategoryTargetForm(const QString &ATitle, const QString &AReplaceLabel, QWidget *parent)
    : TModalForm(parent)
{
    SetFormTitle(ATitle);
    TopicID = QStringLiteral("TInexCategory");
    auto *column = new QVBoxLayout(TitleBar);
    lblcomment = new QLabel(TitleBar);
    lblcomment->setObjectName(QStringLiteral("lblcomment"));
    lblcomment->setWordWrap(true);
    column->addWidget(lblcomment);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    ocbfirst = new QComboBox(TitleBar);
    ocbfirst->setObjectName(QStringLiteral("ocbfirst"));
    ocbfirst->setMaxVisibleItems(20);
    lblReplace = new QLabel(VtFormLabel(AReplaceLabel), TitleBar);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    lblReplace->setBuddy(ocbfirst);
    form->addRow(lblReplace, ocbfirst);
    column->addSpacing(8);
    column->addLayout(form);
    AddButtonBar();
    setMinimumWidth(440);
}

TInexCategoryItem *TInexCategoryTargetForm::TakeCategory(int AID)
{
    const TInexCategory &categories = *VtRequireGlobal().InexCategoryList();
    auto *category = static_cast<TInexCategoryItem *>(categories.FindItemID(AID));
    // Cleared before the lookup result is tested, so an unknown ID leaves an empty list and not
    // the targets of an earlier call.
    ocbfirst->clear();
    if (!category)
        return nullptr;
    const int low = VtRequireGlobal().Code().SC_InExLow();
    for (int i = 0; i < categories.Count(); ++i) {
        const TInexCategoryItem *item = categories.Items(i);
        // A target must be of the same type, so income never moves to expense. The category itself
        // is skipped, as it cannot replace itself.
        if (item->CateGoryType() != category->CateGoryType() || item->InexAttr() != 1 || item->ID() == AID)
            continue;
        // Each entry carries its ID: a name alone would do only while names
        // stay unique.
        ocbfirst->addItem((item->ParentID() >= low ? QStringLiteral("  ") : QString()) + item->Name(), item->ID());
    }
    // QComboBox selects the first entry by itself when an empty list is filled. Without this reset
    // ChosenID would return that category as a target the user never picked.
    ocbfirst->setCurrentIndex(-1);
    ocbfirst->setFocus();
    return category;
}

void TInexCategoryTargetForm::HideTargets()
{
    lblReplace->setVisible(false);
    ocbfirst->setVisible(false);
}

int TInexCategoryTargetForm::ChosenID() const
{
    return ocbfirst->currentIndex() < 0 ? -1 : ocbfirst->currentData().toInt();
}

// ---------------------------------------------------------------------------

TInexCategoryDelDlgForm::TInexCategoryDelDlgForm(QWidget *parent)
    : TInexCategoryTargetForm(QStringLiteral("删除收支分类"), QStringLiteral("替换成"), parent)
{
    setObjectName(QStringLiteral("InexCategoryDelDlgForm"));
}

void TInexCategoryDelDlgForm::InitForm()
{
    DelObject = TakeCategory(FDelObjectID);
    if (!DelObject)
        return;
    TInexCategory &categories = *VtRequireGlobal().InexCategoryList();
    QString role;
    // The built-in role is tested first, so a system category that also has records gets type 0,
    // where a replacement is compulsory, and not type 1, where it is optional.
    if (categories.IsSystemCategory(FDelObjectID, role))
        DelType = 0;
    else if (categories.HasBeenUsed(FDelObjectID))
        DelType = 1;
    else
        DelType = 2;
    const QString name = DelObject->Name();
    switch (DelType) {
    case 0:
        lblcomment->setText(name + QStringLiteral("是系统收支，它的作用：") + role + QStringLiteral("。你需要选择一个用来替换它。"));
        break;
    case 1:
        lblcomment->setText(name + QStringLiteral("已经有账务了。您可以把相应的收支记录替换成另外的收支分类，"
                                                  "如果你不选择，系统将把所有有关此项分类的账务删除掉！"));
        break;
    default:
        lblcomment->setText(QStringLiteral("确实要删除") + name + QStringLiteral("吗？"));
        HideTargets();
        // TakeCategory gave the focus to the list that is now hidden, so it moves to the button.
        OkButton()->setFocus();
        break;
    }
}

namespace {
// The question before a category's records go, with what goes: whole
// records, and splits that only lose the category's lines.
QString DeleteQuestion(TGlobalObject &global, int categoryId)
{
    const TCategoryTranCount count = CountCategoryTransacts(global, categoryId);
    // With 3 records and 2 splits the text names 3 records to delete and adds that 2 splits lose
    // just their lines of this category. With no splits the second clause is left out.
    QString text = QStringLiteral("确认要删除该项目的所有账务吗？\n将删除%1笔记录").arg(count.Records);
    if (count.Splits > 0)
        text += QStringLiteral("；%1笔拆分记录只去掉该项目的明细，其余明细保留").arg(count.Splits);
    return text + QStringLiteral("。");
}
} // namespace

void TInexCategoryDelDlgForm::OkClicked()
{
    if (!DelObject)
        return;
    // An unused category has nothing to move, so its target is -1 whatever the hidden list holds.
    const int replaceId = DelType == 2 ? -1 : ChosenID();
    if (DelType == 0 && replaceId < 0) {
        HintError(ocbfirst, QStringLiteral("您必须选择要替换的收支分类！"));
        return;
    }
    TGlobalObject &global = VtRequireGlobal();
    // The records are counted and the question asked only when a used category goes without a
    // replacement. Any answer but yes leaves the dialog open with nothing changed.
    if (DelType == 1 && replaceId < 0
        && ShowMessageDlg(DeleteQuestion(global, FDelObjectID), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    TInexCategory &categories = *global.InexCategoryList();
    // Runs before the in-memory list is touched: if the deletion throws, the lines below are
    // skipped and the category stays listed.
    VtInTrans(global, kUnit, QStringLiteral("TInexCategoryDelDlgForm.atokExecute"),
              [&] { categories.DeleteCategory(FDelObjectID, replaceId); });
    // Out of the list once its rows are gone for good.
    DelObject = nullptr;
    categories.DeleteByID(FDelObjectID);
    accept();
}

// ---------------------------------------------------------------------------

TInexCategoryMergeDlgForm::TInexCategoryMergeDlgForm(QWidget *parent)
    : TInexCategoryTargetForm(QStringLiteral("合并收支分类"), QStringLiteral("合并到"), parent)
{
    setObjectName(QStringLiteral("InexCategoryMergeDlgForm"));
}

void TInexCategoryMergeDlgForm::InitForm()
{
    MergeObject = TakeCategory(FMergeObjectID);
    if (!MergeObject)
        return;
    // A category without records has nothing to merge. If the lookup above fails, the flag keeps
    // its initial false.
    AllowMerge = VtRequireGlobal().InexCategoryList()->HasBeenUsed(FMergeObjectID);
    const QString name = MergeObject->Name();
    if (AllowMerge) {
        lblcomment->setText(QStringLiteral("需要合并到哪一个收支分类？（注意：合并后不删除") + name
                            + QStringLiteral("，仅将相应的收支记录合并）"));
    } else {
        lblcomment->setText(name + QStringLiteral("还没有相应收支，不能进行合并！"));
        HideTargets();
        OkButton()->setFocus();
    }
}

void TInexCategoryMergeDlgForm::OkClicked()
{
    // Without permission to merge, OK merely closes the dialog and no target is asked for.
    // Otherwise a missing target keeps it open with a hint.
    if (AllowMerge) {
        const int targetId = ChosenID();
        if (targetId < 0) {
            HintError(ocbfirst, QStringLiteral("您必须选择要合并到的收支分类！"));
            return;
        }
        TGlobalObject &global = VtRequireGlobal();
        VtInTrans(global, kUnit, QStringLiteral("TInexCategoryMergeDlgForm.atokExecute"),
                  [&] { global.InexCategoryList()->MergeCategory(FMergeObjectID, targetId); });
    }
    accept();
}
