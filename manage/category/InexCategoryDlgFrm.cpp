/*
 * Edits one income or expense category, new or existing, and saves it to the database and the
 * in-memory list. For an update the caller fills FTempObject and sets FActionState before
 * InitForm, which shows the values and offers the possible parents. On OK, CheckInput tests the
 * controls, SaveInput copies them to FTempObject, and AddItem or UpdateItem writes the result. The
 * category tree has two levels: a parent ID below SC_InExLow means first level, and the forms and
 * checks here keep a sub-category from becoming a parent.
 */
#include "InexCategoryDlgFrm.h"
#include "VtOutsideText.h"

#include "ContactDlgFrm.h"
#include "VtBusinessDlg.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtIMCode.h"
#include "VtListComboBox.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("InexCategoryDlgFrm");

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and assigned in one expression.
template <class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Type 0 is income and any other value reads as expense; the same coding is used by the radio
// buttons and GroupType.
QString TypeText(int AType)
{
    return AType == 0 ? QStringLiteral("收入") : QStringLiteral("支出");
}

TInexCategory &Categories()
{
    return *VtRequireGlobal().InexCategoryList();
}

} // namespace

TInexCategoryDlgForm::TInexCategoryDlgForm(QWidget *parent)
    : TModalForm(parent)
    , FTempObject(std::make_unique<TInexCategoryItem>())
{
    setObjectName(QStringLiteral("InexCategoryDlgForm"));
    SetFormTitle(QStringLiteral("收支分类"));
    TopicID = QStringLiteral("TInexCategory");

    auto *column = new QVBoxLayout(TitleBar);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);

    edtname = Named(new QLineEdit(TitleBar), "edtname");
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(edtname, 1);
    auto *mark = new QLabel(QStringLiteral("*"), TitleBar);
    VtSetTextRole(mark, QStringLiteral("error"));
    nameRow->addWidget(mark);
    auto *nameLabel = new QLabel(VtFormLabel(QStringLiteral("名称")), TitleBar);
    nameLabel->setBuddy(edtname);
    form->addRow(nameLabel, nameRow);

    // The three buttons share one parent widget, so Qt makes them mutually exclusive. Checking
    // rbnchild clears both types, which is why the type of a sub-category has to come from its
    // parent.
    rbnincome = Named(new QRadioButton(QStringLiteral("收入"), TitleBar), "rbnincome");
    rbnexpense = Named(new QRadioButton(QStringLiteral("支出"), TitleBar), "rbnexpense");
    rbnchild = Named(new QRadioButton(VtFormLabel(QStringLiteral("从属一级分类")), TitleBar), "rbnchild");
    rbnexpense->setChecked(true);
    ocbfirst = Named(new TVtListComboBox(TitleBar), "ocbfirst");
    ocbfirst->TVtComboEdit::SetDirectInput(false);
    ocbfirst->SetListBoxHeight(300);
    ocbfirst->SetMinListBoxWidth(216);
    ocbfirst->SetValue(QStringLiteral("0"));
    ocbfirst->ListBox()->SetDrawSecond(true);
    auto *types = new QVBoxLayout;
    auto *topTypes = new QHBoxLayout;
    topTypes->addWidget(rbnincome);
    topTypes->addWidget(rbnexpense);
    topTypes->addStretch(1);
    auto *childRow = new QHBoxLayout;
    childRow->addWidget(rbnchild);
    childRow->addWidget(ocbfirst, 1);
    types->addLayout(topTypes);
    types->addLayout(childRow);
    form->addRow(VtFormLabel(QStringLiteral("类型")), types);
    // Picking a parent makes the category a sub-category of it.
    connect(ocbfirst, &TVtListComboBox::Select, this, [this](int key) {
        if (key > 0 && rbnchild->isEnabled())
            rbnchild->setChecked(true);
    });

    edtcomment = Named(new QLineEdit(TitleBar), "edtcomment");
    form->addRow(VtFormLabel(QStringLiteral("备注")), edtcomment);

    vclexpand = Named(new TVtExpandButton(TitleBar), "vclexpand");
    vclexpand->setText(QStringLiteral("可选项"));
    vclexpand->setToolTip(QStringLiteral("更多选项"));
    vclexpand->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(vclexpand, 0, Qt::AlignLeft);
    connect(vclexpand, &QAbstractButton::clicked, this, [this] { SetExpanded(!FExpanded); });

    gbxoption = Named(new QGroupBox(QStringLiteral("可选项：可以更好的分析您的财务数据"), TitleBar), "gbxoption");
    auto *options = new QVBoxLayout(gbxoption);
    cbxperiod = Named(new QCheckBox(QStringLiteral("固定性收支：该收支每隔一段时间重复发生"), gbxoption), "cbxperiod");
    cbxordinary = Named(new QCheckBox(QStringLiteral("在日常收支报表中进行统计"), gbxoption), "cbxordinary");
    cbxordinary->setChecked(true);
    cbxhide = Named(new QCheckBox(QStringLiteral("在收支选择框中隐藏"), gbxoption), "cbxhide");
    cbxUserdecide = Named(new QCheckBox(QStringLiteral("可控收支"), gbxoption), "cbxUserdecide");
    options->addWidget(cbxperiod);
    options->addWidget(cbxordinary);
    options->addWidget(cbxhide);
    options->addWidget(cbxUserdecide);
    auto *optionForm = new QFormLayout;
    optionForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    vclCashType = Named(new QComboBox(gbxoption), "vclCashType");
    vclCashType->addItems({QStringLiteral("日常活动"), QStringLiteral("投资活动"), QStringLiteral("借贷活动")});
    vclCashType->setCurrentIndex(0);
    optionForm->addRow(VtFormLabel(QStringLiteral("现金流类型")), vclCashType);
    ocbusergroup = Named(new TVtFillOnDropCombo(gbxoption), "ocbusergroup");
    ocbusergroup->setEditable(true);
    // A newly typed group is not added to the drop-down entries by Enter. It stays in the edit
    // text, where SaveInput reads it.
    ocbusergroup->setInsertPolicy(QComboBox::NoInsert);
    ocbusergroup->setMaxVisibleItems(15);
    // The groups already used by the type the category is of, read afresh on
    // each drop-down.
    ocbusergroup->OnFill = [this] {
        QStringList groups;
        VtRequireGlobal().FillNameTOList(
            groups,
            QStringLiteral("SELECT GroupName From InexCategory WHERE InexAttr=1 AND CategoryType=:AType Group by GroupName"),
            QVariantList{GroupType()});
        return groups;
    };
    optionForm->addRow(VtFormLabel(QStringLiteral("所属组")), ocbusergroup);
    options->addLayout(optionForm);
    column->addWidget(gbxoption);
    // Matches the initial false of FExpanded. SetExpanded returns early when the value is
    // unchanged, so the two must start in agreement.
    gbxoption->setVisible(false);

    AddButtonBar();
    setMinimumWidth(420);
    // Each call puts the second widget right after the first, so the pairs form a chain and must
    // stay in this sequence.
    QWidget::setTabOrder(edtname, rbnincome);
    QWidget::setTabOrder(rbnincome, rbnexpense);
    QWidget::setTabOrder(rbnexpense, rbnchild);
    QWidget::setTabOrder(rbnchild, ocbfirst);
    QWidget::setTabOrder(ocbfirst, edtcomment);
    QWidget::setTabOrder(edtcomment, vclexpand);
    QWidget::setTabOrder(vclexpand, cbxperiod);
    QWidget::setTabOrder(cbxperiod, cbxordinary);
    QWidget::setTabOrder(cbxordinary, cbxhide);
    QWidget::setTabOrder(cbxhide, cbxUserdecide);
    QWidget::setTabOrder(cbxUserdecide, vclCashType);
    QWidget::setTabOrder(vclCashType, ocbusergroup);
    rbnexpense->setFocus();
}

TInexCategoryDlgForm::~TInexCategoryDlgForm() = default;

void TInexCategoryDlgForm::SetExpanded(bool AValue)
{
    if (FExpanded == AValue)
        return;
    FExpanded = AValue;
    gbxoption->setVisible(AValue);
    vclexpand->SetExpanded(AValue);
    // Called after the options were shown or hidden, since that changes the height the form needs.
    FitToScreen();
}

// Appends a header with the type's name and below it the first-level categories of that type.
// Returns the number of categories, without the header.
int TInexCategoryDlgForm::AddParentBlock(int AType)
{
    TVtLcListBox *list = ocbfirst->ListBox();
    // The row count before the insertion is the index of the header. If the income block has a
    // header and 4 categories in rows 0 to 4, the expense header is row 5, and that index is
    // listed as not selectable.
    const int header = list->Items().size();
    list->AddItems(TypeText(AType), QStringLiteral("-1"), QString(), QStringLiteral("-1"));
    list->DisableItems << QString::number(header);
    const int low = VtRequireGlobal().Code().SC_InExLow();
    const TInexCategory &categories = Categories();
    int added = 0;
    for (int i = 0; i < categories.Count(); ++i) {
        const TInexCategoryItem *item = categories.Items(i);
        // Sub-categories are left out, because a category placed under one would start a third
        // level.
        if (item->CateGoryType() != AType || item->InexAttr() != 1 || item->ParentID() >= low)
            continue;
        list->AddItems(QStringLiteral(" ") + item->Name(), QString::number(item->ID()), TypeText(AType),
                       TVtSpell::PyHeadOfHz(item->Name()).toUpper());
        ++added;
    }
    list->DisableAll();
    return added;
}

void TInexCategoryDlgForm::InitForm()
{
    TVtLcListBox *list = ocbfirst->ListBox();
    list->ClearAll();
    // The entries are row numbers, so those left from an earlier call would disable the wrong rows
    // of the refilled list.
    list->DisableItems.clear();
    // For a new category both blocks are offered and the controls keep their defaults from the
    // constructor: expense, counted in the daily report, options folded.
    if (FActionState != asUpdate) {
        SetFormTitle(QStringLiteral("增加收支分类"));
        AddParentBlock(0);
        AddParentBlock(1);
        return;
    }
    SetFormTitle(QStringLiteral("修改收支分类"));
    const TInexCategoryItem &item = *FTempObject;
    edtname->setText(item.Name());
    ocbusergroup->setEditText(item.GroupName());
    // The type of an existing category stays: only its own block is offered.
    const bool income = item.CateGoryType() == 0;
    rbnincome->setChecked(income);
    rbnexpense->setChecked(!income);
    rbnincome->setEnabled(income);
    rbnexpense->setEnabled(!income);
    AddParentBlock(item.CateGoryType());
    const TInexCategory &categories = Categories();
    if (item.ParentID() >= VtRequireGlobal().Code().SC_InExLow()) {
        rbnchild->setChecked(true);
        ocbfirst->AssignValue(item.ParentID(), categories.GetNameByID(item.ParentID()));
    }
    // A category with sub-categories stays first-level, so the tree keeps
    // two levels; the parent picker would choose the level too.
    if (auto *stored = static_cast<TInexCategoryItem *>(categories.FindItemID(item.ID())); stored && stored->HasChild()) {
        rbnchild->setEnabled(false);
        ocbfirst->setEnabled(false);
    }
    edtcomment->setText(item.Comment());
    cbxperiod->setChecked(item.Period());
    cbxordinary->setChecked(item.Ordinary());
    cbxhide->setChecked(item.Hide());
    cbxUserdecide->setChecked(item.UserDecide());
    const int cash = vclCashType->findText(item.CashType());
    // The box is not editable, so a stored text it does not offer falls back to the first entry,
    // which SaveInput then reads.
    vclCashType->setCurrentIndex(cash < 0 ? 0 : cash);
    edtname->setFocus();
}

// Gives the type the category would have if saved now. With neither type button checked it is the
// type of the chosen parent, and income while no parent is chosen.
int TInexCategoryDlgForm::GroupType() const
{
    if (rbnincome->isChecked())
        return 0;
    if (rbnexpense->isChecked())
        return 1;
    const int parent = ocbfirst->IntValue();
    return parent > 0 ? Categories().GetCategoryType(parent) : 0;
}

bool TInexCategoryDlgForm::CheckInput(bool AUpdating)
{
    // Compared as stored: what cannot be seen does not make a name another.
    const QString name = VtCleanName(edtname->text());
    if (name.isEmpty()) {
        HintError(edtname, QStringLiteral("名称必须填写！"));
        return false;
    }
    // The value is 0 before a pick and -1 for a header, so neither passes as a parent.
    if (rbnchild->isChecked() && ocbfirst->IntValue() <= 0) {
        HintError(ocbfirst, QStringLiteral("一级分类必须选择！"));
        return false;
    }
    // The parent block of an existing first-level category contains the category itself, so
    // choosing it is possible and has to be refused here.
    if (AUpdating && rbnchild->isChecked() && ocbfirst->IntValue() == FTempObject->ID()) {
        HintError(ocbfirst, QStringLiteral("不能选择自己作为上级分类！"));
        return false;
    }
    // Names are unique over both types and both levels.
    const TInexCategory &categories = Categories();
    // No filter on type or InexAttr: a name is also taken when its category appears in no parent
    // list. An update may match its own entry, and the search ends there.
    for (int i = 0; i < categories.Count(); ++i) {
        const TInexCategoryItem *other = categories.Items(i);
        if (other->Name() != name)
            continue;
        if (!AUpdating || other->ID() != FTempObject->ID()) {
            HintError(edtname, QStringLiteral("已存在相同名称的项目了！"));
            return false;
        }
        break;
    }
    return true;
}

// Expects input that passed CheckInput. It changes just the working copy; the listed item stays as
// it was until the database write has succeeded.
void TInexCategoryDlgForm::SaveInput()
{
    TInexCategoryItem &item = *FTempObject;
    // Stored trimmed: a name with blanks around would pass for another one.
    item.SetName(VtCleanName(edtname->text()));
    if (rbnchild->isChecked()) {
        const TInexCategoryItem *parent = static_cast<TInexCategoryItem *>(Categories().FindItemID(ocbfirst->IntValue()));
        // A sub-category takes the type of its parent, so the two cannot differ. If the parent is
        // no longer found, the type is kept and the category becomes first-level with parent ID 0.
        item.SetCateGoryType(parent ? parent->CateGoryType() : item.CateGoryType());
        item.SetParentID(parent ? parent->ID() : 0);
    } else {
        item.SetCateGoryType(rbnincome->isChecked() ? 0 : 1);
        item.SetParentID(0);
    }
    item.SetGroupName(ocbusergroup->currentText());
    item.SetComment(VtCleanEnteredText(edtcomment->text(), TVtTextKind::Line));
    item.SetOrdinary(cbxordinary->isChecked());
    item.SetPeriod(cbxperiod->isChecked());
    item.SetHide(cbxhide->isChecked());
    item.SetUserDecide(cbxUserdecide->isChecked());
    item.SetCashType(vclCashType->currentText());
}

TInexCategoryItem *TInexCategoryDlgForm::AddItem()
{
    if (!CheckInput(false))
        return nullptr;
    SaveInput();
    TGlobalObject &global = VtRequireGlobal();
    TInexCategory &categories = *global.InexCategoryList();
    // The item joins the list before it is written. If the write throws, it is taken out again and
    // the exception passed on, so the list keeps no category that the database lacks.
    auto *item = categories.Add<TInexCategoryItem>();
    item->Assign(*FTempObject);
    try {
        VtInTrans(global, kUnit, QStringLiteral("TInexCategoryDlgForm.AddItem"), [&] { item->Add(); });
    } catch (...) {
        categories.Delete(item->Index());
        throw;
    }
    return item;
}

TInexCategoryItem *TInexCategoryDlgForm::UpdateItem()
{
    if (!CheckInput(true))
        return nullptr;
    SaveInput();
    TGlobalObject &global = VtRequireGlobal();
    TInexCategory &categories = *global.InexCategoryList();
    auto *item = static_cast<TInexCategoryItem *>(categories.FindItemID(FTempObject->ID()));
    // Null tells OkClicked to leave the dialog open, as after a failed check.
    if (!item)
        return nullptr;
    // The write uses the working copy, and the listed item is assigned afterwards. An exception
    // therefore leaves the list with the former values and needs no undoing, unlike in AddItem.
    VtInTrans(global, kUnit, QStringLiteral("TInexCategoryDlgForm.UpdateItem"), [&] {
        FTempObject->SetUpdateTime(TDateTime::Now());
        FTempObject->Update();
    });
    item->Assign(*FTempObject);
    // A new parent moves the category's place in the list.
    categories.Sort();
    return item;
}

void TInexCategoryDlgForm::OkClicked()
{
    // FDlResult is the added or changed item in the list, for use once the dialog has closed. Null
    // means nothing was saved, and the form stays open for correction.
    FDlResult = FActionState == asUpdate ? UpdateItem() : AddItem();
    if (FDlResult)
        accept();
}
