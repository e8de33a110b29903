/*
 * Runs the modal dialogs in which one entry of the family plan, such as a member, a salary or a
 * stage of schooling, is created or edited. Each Show function has RunItemForm build a form, bind
 * it to the caller's item and run it, and returns true only when the dialog ends with OK. For an
 * update the record is first loaded into the item by its ID and copied from there into the
 * controls. OK checks the input and then copies the controls back through the item's setters; a
 * refused input keeps the dialog open. The forms only point to the item, which must outlive them,
 * and they issue no write statement of their own.
 */
#include "CFPItemDlgFrm.h"

#include "VtCFP.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtDialogs.h"
#include "VtDB.h"
#include "VtGlobal.h"
#include "VtTheme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Returns the same pointer in its own type, so a widget can be created, named and assigned in one
// expression.
template <class T>
T *Named(T *AWidget, const char *AName)
{
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

// Money and rates are typed as numbers and kept to four decimals.
Money Typed(TVtCalcEdit *AEdit)
{
    // The CheckInput methods test this Money, not the raw double, so an entry below the fourth
    // decimal, such as 0.00001, already counts as zero.
    return Money::FromDouble(AEdit->Value());
}

void Show(TVtCalcEdit *AEdit, Money AValue)
{
    AEdit->SetValue(AValue.ToDouble());
}

// A number edit with a small text beside it ("年", "百分之").
QWidget *Beside(QWidget *AParent, const QList<QWidget *> &AParts)
{
    // The parts are handed over to the row, including labels that callers create without a parent,
    // so all of them are destroyed with it.
    auto *row = new QWidget(AParent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *part : AParts) {
        part->setParent(row);
        layout->addWidget(part);
    }
    // The trailing stretch keeps the parts together at the left instead of spreading them over the
    // row.
    layout->addStretch(1);
    return row;
}

QSpinBox *YearsEdit(QWidget *AParent, const char *AName, int AValue)
{
    auto *spin = Named(new QSpinBox(AParent), AName);
    // The range comes before the value because a spin box clamps to the range in force. A stored
    // figure above 100 would be shown as 100.
    spin->setRange(0, 100);
    spin->setValue(AValue);
    return spin;
}

// Radio buttons that sit in rows of their own exclude each other.
void Exclusive(QObject *AOwner, const QList<QRadioButton *> &AButtons)
{
    // By default Qt makes radio buttons exclusive only among children of one parent, and Beside
    // gives each row a parent of its own. The group spans those rows; it belongs to AOwner and
    // does not own the buttons.
    auto *group = new QButtonGroup(AOwner);
    for (QRadioButton *button : AButtons)
        group->addButton(button);
}

const QString kDateOrder = QStringLiteral("请正确设置开始与结束日期！");

} // namespace

// --- the shared frame -------------------------------------------------------------

TCFPItemForm::TCFPItemForm(QWidget *parent) : TModalForm(parent)
{
    TopicID = QStringLiteral("TCFP");
    auto *outer = new QVBoxLayout(TitleBar);
    outer->setSpacing(VtThemeMetric::Spacing);
    lblhint = Named(new QLabel(TitleBar), "lblhint");
    lblhint->setWordWrap(true);
    // The line takes no room until SetHint gives it a text; the schooling form never does.
    lblhint->setVisible(false);
    outer->addWidget(lblhint);
    // The body is a row so that AddKinds can later put its box to the left of the fields.
    FBody = new QHBoxLayout;
    FBody->setSpacing(2 * VtThemeMetric::Spacing);
    FFields = new QFormLayout;
    FFields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FBody->addLayout(FFields, 1);
    outer->addLayout(FBody, 1);
}

void TCFPItemForm::InitForm(TActionState AState, int AUniID, TCFPItem &AItem)
{
    // The order matters: Prepare may already need the item, as the other-expense form does for its
    // query, and LoadItem may need the lists that Prepare fills. In any state but asUpdate nothing
    // is loaded and the constructor's defaults remain.
    FState = AState;
    FUniID = AUniID;
    FItem = &AItem;
    Prepare();
    if (FState == asUpdate)
        LoadItem();
}

void TCFPItemForm::OkClicked()
{
    // CheckInput runs only after the typed fields have passed, so it can rely on their result.
    if (!CheckTypedFields() || !CheckInput())
        return;
    // Saving comes before accept, so the item is already filled when the modal call returns.
    // Cancelling never gets here and leaves the item without the typed values.
    SaveItem();
    accept();
}

bool TCFPItemForm::Refuse(QWidget *AControl, const QString &AMessage)
{
    // The constant false lets a check report the problem and fail in one return statement.
    HintError(AControl, AMessage);
    return false;
}

void TCFPItemForm::SetHint(const QString &AText)
{
    lblhint->setText(AText);
    lblhint->setVisible(true);
}

void TCFPItemForm::AddKinds(const char *AName, const QStringList &AKinds)
{
    auto *box = Named(new QGroupBox(TitleBar), AName);
    auto *column = new QVBoxLayout(box);
    // Each button's ID is its position in AKinds, and that number is what the forms store as the
    // kind. The order of the captions is therefore part of the data: an entry put in the middle
    // would change the meaning of records already stored. New kinds belong at the end.
    KindGroup = new QButtonGroup(this);
    for (int i = 0; i < AKinds.size(); ++i) {
        auto *radio = new QRadioButton(AKinds[i], box);
        radio->setObjectName(QStringLiteral("rbkind%1").arg(i));
        KindGroup->addButton(radio, i);
        column->addWidget(radio);
    }
    column->addStretch(1);
    // The first kind is the default, so AKinds must not be empty: button(0) would be null.
    KindGroup->button(0)->setChecked(true);
    FBody->insertWidget(0, box);
}

int TCFPItemForm::Kind() const
{
    // A form without kinds reports 0. checkedId gives -1 when nothing is checked, which is raised
    // to 0 as well.
    return KindGroup ? std::max(0, KindGroup->checkedId()) : 0;
}

void TCFPItemForm::SetKind(int AIndex)
{
    // For an unknown number button() returns null and the present choice stays, which in a fresh
    // form is kind 0.
    if (QAbstractButton *button = KindGroup ? KindGroup->button(AIndex) : nullptr)
        button->setChecked(true);
}

void TCFPItemForm::AddRow(const QString &ACaption, QWidget *AField)
{
    // A row without caption keeps to the fields' column.
    FFields->addRow(ACaption.isEmpty() ? QString() : VtFormLabel(ACaption), AField);
}

QLineEdit *TCFPItemForm::AddText(const QString &ACaption, const char *AName)
{
    auto *edit = Named(new QLineEdit(TitleBar), AName);
    AddRow(ACaption, edit);
    return edit;
}

TVtCalcEdit *TCFPItemForm::AddAmount(const QString &ACaption, const char *AName)
{
    auto *edit = Named(new TVtCalcEdit(TitleBar), AName);
    edit->setMaximumWidth(180);
    // Without a caption no row is made; the caller then has to place the edit itself, as the forms
    // do through Beside.
    if (!ACaption.isEmpty())
        AddRow(ACaption, edit);
    return edit;
}

TVtDateEdit *TCFPItemForm::AddDate(const QString &ACaption, const char *AName)
{
    auto *edit = Named(new TVtDateEdit(TitleBar), AName);
    // Two date fields of a new form both start at today and so pass the begin and end check, which
    // refuses only a begin later than the end.
    edit->SetDate(TDateTime::Today());
    edit->setMaximumWidth(180);
    AddRow(ACaption, edit);
    return edit;
}

QComboBox *TCFPItemForm::AddChoice(const QString &ACaption, const char *AName, const QStringList &AItems, bool AEditable)
{
    auto *box = Named(new QComboBox(TitleBar), AName);
    box->setEditable(AEditable);
    box->addItems(AItems);
    // An empty list has no entry to choose, hence -1. The member box of the other-expense form
    // starts that way and is filled later.
    box->setCurrentIndex(AItems.isEmpty() ? -1 : 0);
    if (!ACaption.isEmpty())
        AddRow(ACaption, box);
    return box;
}

QCheckBox *TCFPItemForm::AddCheck(const QString &ACaption, const char *AName, bool AChecked)
{
    // The caption belongs to the check box itself, so the row below gets an empty one.
    auto *box = Named(new QCheckBox(ACaption, TitleBar), AName);
    box->setChecked(AChecked);
    AddRow(QString(), box);
    return box;
}

// --- a child or elder -------------------------------------------------------------

TAddChildForm::TAddChildForm(QWidget *parent) : TCFPItemForm(parent)
{
    setObjectName(QStringLiteral("AddChildForm"));
    SetFormTitle(QStringLiteral("增加老人或子女"));
    SetHint(QStringLiteral("如果您计划生一个孩子，请输入计划要孩子的大致日期"));
    edtname = AddText(QStringLiteral("姓名："), "edtname");
    cbxrelation = AddChoice(QStringLiteral("与本人关系："), "cbxrelation",
                            {QStringLiteral("子女"), QStringLiteral("父母"), QStringLiteral("其他")});
    detbirthday = AddDate(QStringLiteral("生日："), "detbirthday");
    cbxgender = AddChoice(QStringLiteral("性别："), "cbxgender", {QStringLiteral("男"), QStringLiteral("女")});
    chkinplanner = AddCheck(QStringLiteral("包含在规划中"), "chkinplanner", true);
    AddButtonBar();
    // The width is fixed, but the height comes from the size hint, so this must follow the last
    // added row. The other forms do the same.
    resize(380, sizeHint().height());
}

TFamilyItem &TAddChildForm::Item() const
{
    // The cast is unchecked. It holds because ShowAddChildDlg accepts only a TFamilyItem for this
    // form, and FItem is set only once InitForm has run. The Item methods of the other forms rest
    // on the same pairing.
    return static_cast<TFamilyItem &>(*FItem);
}

void TAddChildForm::LoadItem()
{
    TFamilyItem &item = Item();
    // The record is read into the caller's own item, so the item changes even if the dialog is
    // cancelled afterwards.
    item.LoadDBByUniID(FUniID);
    edtname->setText(item.MemberName());
    cbxrelation->setCurrentText(item.FamilyRelation());
    detbirthday->SetDate(item.Birthday());
    cbxgender->setCurrentText(item.Gender());
    chkinplanner->setChecked(item.InPlanner());
}

void TAddChildForm::SaveItem()
{
    TFamilyItem &item = Item();
    item.SetMemberName(edtname->text());
    // Relation and gender are stored as the texts on display. Changing a list entry thus changes
    // what is stored, and older records would no longer match it when loaded.
    item.SetFamilyRelation(cbxrelation->currentText());
    item.SetBirthday(detbirthday->Date());
    item.SetGender(cbxgender->currentText());
    item.SetInPlanner(chkinplanner->isChecked());
}

bool TAddChildForm::CheckInput()
{
    // Without a name OK does nothing: the empty field says enough.
    if (edtname->text().isEmpty()) {
        edtname->setFocus();
        return false;
    }
    return true;
}

// --- a salary -----------------------------------------------------------------------

TAddSalaryForm::TAddSalaryForm(QWidget *parent) : TCFPItemForm(parent)
{
    setObjectName(QStringLiteral("AddSalaryForm"));
    SetFormTitle(QStringLiteral("增加工资"));
    SetHint(QStringLiteral("请输入相关工资信息："));
    // These texts are also the search keys: LoadItem and SaveItem compare them with FamilyRelation
    // in CFPFamily, so they must equal the stored relations exactly.
    cbxwho = AddChoice(QStringLiteral("谁的工资？"), "cbxwho", {QStringLiteral("自己"), QStringLiteral("配偶")});
    edtname = AddText(QStringLiteral("该工资的名称："), "edtname");
    vclamount = AddAmount(QStringLiteral("年工资额："), "vclamount");
    vclgrowrate = AddAmount(QStringLiteral("工资年增长率（%）："), "vclgrowrate");
    detbegin = AddDate(QStringLiteral("工资开始年月："), "detbegin");
    detend = AddDate(QStringLiteral("工资结束年月："), "detend");
    cbxemploy = AddChoice(QStringLiteral("工资性质："), "cbxemploy", {QStringLiteral("被雇佣"), QStringLiteral("自经营")});
    chksocial = AddCheck(QStringLiteral("此工资交社保"), "chksocial", true);
    chkinplanner = AddCheck(QStringLiteral("包含此项工资在计划中"), "chkinplanner", true);
    AddButtonBar();
    resize(420, sizeHint().height());
}

TCFPIncomeItem &TAddSalaryForm::Item() const
{
    return static_cast<TCFPIncomeItem &>(*FItem);
}

void TAddSalaryForm::LoadItem()
{
    TCFPIncomeItem &item = Item();
    item.LoadDBByUniID(FUniID);
    // The item knows only the earner's member ID, so the relation has to be looked up. If it is
    // not among the entries, the box keeps its first one.
    const QString who = NullToStr(item.Global().SqlOneValue(
        QStringLiteral("SELECT FamilyRelation FROM CFPFamily WHERE ID=:AID"), QVariantList{item.MemberID()}));
    if (cbxwho->findText(who) >= 0)
        cbxwho->setCurrentText(who);
    edtname->setText(item.IncomeName());
    Show(vclamount, item.AnnualAmount());
    Show(vclgrowrate, item.GrowRate());
    detbegin->SetDate(item.BeginDate());
    detend->SetDate(item.EndDate());
    // Only type 1 selects the second entry; any other value is shown as the first.
    cbxemploy->setCurrentIndex(item.EmployType() == 1 ? 1 : 0);
    chksocial->setChecked(item.SocialInsure());
    chkinplanner->setChecked(item.InPlanner());
}

void TAddSalaryForm::SaveItem()
{
    TCFPIncomeItem &item = Item();
    // The earner's member ID; 0 while the household has no such member.
    item.SetMemberID(NullToInt(item.Global().SqlOneValue(
        QStringLiteral("SELECT ID FROM CFPFamily WHERE  FamilyRelation=:AFR"), QVariantList{cbxwho->currentText()})));
    item.SetIncomeName(edtname->text());
    item.SetAnnualAmount(Typed(vclamount));
    item.SetGrowRate(Typed(vclgrowrate));
    item.SetBeginDate(detbegin->Date());
    item.SetEndDate(detend->Date());
    // The position in the list is the stored code, 0 for the first entry and 1 for the second, so
    // the entries must keep their order.
    item.SetEmployType(cbxemploy->currentIndex());
    item.SetSocialInsure(chksocial->isChecked());
    item.SetInPlanner(chkinplanner->isChecked());
}

bool TAddSalaryForm::CheckInput()
{
    // The checks stop at the first failure, so the user sees one message at a time, in the order
    // of the fields.
    if (edtname->text().isEmpty())
        return Refuse(edtname, QStringLiteral("请输入工资名称！"));
    if (Typed(vclamount).IsZero())
        return Refuse(vclamount, QStringLiteral("请输入年工资额！"));
    // Equal dates are accepted; only a begin after the end is refused.
    if (detbegin->Date() > detend->Date())
        return Refuse(detend, kDateOrder);
    return true;
}

// --- an other income ------------------------------------------------------------

TAddOtherIncomeForm::TAddOtherIncomeForm(QWidget *parent) : TCFPItemForm(parent)
{
    setObjectName(QStringLiteral("AddOtherIncomeForm"));
    SetFormTitle(QStringLiteral("其它收入"));
    SetHint(QStringLiteral("请在左侧选择其它收入类型，在右侧输入相应的其它收入信息："));
    // The position is stored as the income type, counted from 0: "兼职" is 0 and "其它" is 9.
    AddKinds("grpkind", {QStringLiteral("兼职"), QStringLiteral("礼物"), QStringLiteral("遗产继承"),
                         QStringLiteral("信托基金"), QStringLiteral("版权稿酬"), QStringLiteral("赡养费"),
                         QStringLiteral("抚养费"), QStringLiteral("单位退休金"), QStringLiteral("社保"),
                         QStringLiteral("其它")});
    edtname = AddText(QStringLiteral("描述："), "edtname");
    detbegin = AddDate(QStringLiteral("开始日期："), "detbegin");
    rbonce = Named(new QRadioButton(QStringLiteral("一次性"), TitleBar), "rbonce");
    rbyears = Named(new QRadioButton(QStringLiteral("多年"), TitleBar), "rbyears");
    // The years start at 0, which CheckInput refuses for an income over several years, so the user
    // has to enter a length.
    speyears = YearsEdit(TitleBar, "speyears", 0);
    Exclusive(this, {rbonce, rbyears});
    rbonce->setChecked(true);
    AddRow(QStringLiteral("收入周期："), Beside(TitleBar, {rbonce, rbyears, speyears, new QLabel(QStringLiteral("年"))}));
    vclamount = AddAmount(QStringLiteral("金额："), "vclamount");
    vclgrowrate = AddAmount(QStringLiteral("年增长率："), "vclgrowrate");
    vcltaxrate = AddAmount(QStringLiteral("税率："), "vcltaxrate");
    AddButtonBar();
    resize(520, sizeHint().height());
}

TCFPIncomeItem &TAddOtherIncomeForm::Item() const
{
    return static_cast<TCFPIncomeItem &>(*FItem);
}

void TAddOtherIncomeForm::LoadItem()
{
    TCFPIncomeItem &item = Item();
    item.LoadDBByUniID(FUniID);
    // The kind comes from the stored income type, which SaveItem took from the same button
    // numbers.
    SetKind(item.IncomeType());
    edtname->setText(item.IncomeName());
    detbegin->SetDate(item.BeginDate());
    (item.Period() == 0 ? rbonce : rbyears)->setChecked(true);
    // There is no separate field for one-off or several years: the button above is chosen from the
    // period alone, with 0 meaning one-off.
    speyears->setValue(item.Period());
    Show(vclamount, item.AnnualAmount());
    Show(vclgrowrate, item.GrowRate());
    Show(vcltaxrate, item.TaxRate());
}

void TAddOtherIncomeForm::SaveItem()
{
    TCFPIncomeItem &item = Item();
    item.SetIncomeType(Kind());
    item.SetIncomeName(edtname->text());
    item.SetBeginDate(detbegin->Date());
    // A one-off income is saved as period 0 whatever the years edit still shows. With 3 typed and
    // the one-off button chosen afterwards, 0 is stored.
    item.SetPeriod(rbonce->isChecked() ? 0 : speyears->value());
    item.SetAnnualAmount(Typed(vclamount));
    item.SetGrowRate(Typed(vclgrowrate));
    item.SetTaxRate(Typed(vcltaxrate));
}

bool TAddOtherIncomeForm::CheckInput()
{
    if (edtname->text().isEmpty())
        return Refuse(edtname, QStringLiteral("请输入描述！"));
    // Zero years must not pass here: the record would be saved with period 0 and come back as a
    // one-off income.
    if (rbyears->isChecked() && speyears->value() == 0)
        return Refuse(speyears, QStringLiteral("请收入周期！"));
    if (Typed(vclamount).IsZero())
        return Refuse(vclamount, QStringLiteral("请输入金额！"));
    return true;
}

// --- a salary change ---------------------------------------------------------------

TAddSalaryEventForm::TAddSalaryEventForm(QWidget *parent) : TCFPItemForm(parent)
{
    setObjectName(QStringLiteral("AddSalaryEventForm"));
    SetFormTitle(QStringLiteral("工资调整"));
    SetHint(QStringLiteral("请在左侧选择工资调整类型，在右侧输入相应的调整信息："));
    // The positions become the event type, from 0 for "换工作" to 5 for "增加工作时间".
    AddKinds("grpkind", {QStringLiteral("换工作"), QStringLiteral("升职"), QStringLiteral("分红"),
                         QStringLiteral("离职"), QStringLiteral("减少工作时间"), QStringLiteral("增加工作时间")});
    edtname = AddText(QStringLiteral("描述："), "edtname");
    detbegin = AddDate(QStringLiteral("开始日期："), "detbegin");
    detend = AddDate(QStringLiteral("结束日期："), "detend");
    rbamount = Named(new QRadioButton(QStringLiteral("金额增加"), TitleBar), "rbamount");
    // The empty caption keeps AddAmount from making a row, so the edit can share one with its
    // radio button.
    vclamount = AddAmount(QString(), "vclamount");
    AddRow(QString(), Beside(TitleBar, {rbamount, vclamount}));
    rbpercent = Named(new QRadioButton(TitleBar), "rbpercent");
    // The button has no text of its own because the direction box follows it directly; this name
    // gives assistive tools something to read.
    rbpercent->setAccessibleName(QStringLiteral("百分比"));
    cbxincdec = AddChoice(QString(), "cbxincdec", {QStringLiteral("增加"), QStringLiteral("减少")});
    vclpercent = AddAmount(QString(), "vclpercent");
    AddRow(QString(), Beside(TitleBar, {rbpercent, cbxincdec, new QLabel(QStringLiteral("百分之")), vclpercent}));
    // The two buttons sit in different rows and so have different parents; without the group both
    // could be checked at once.
    Exclusive(this, {rbamount, rbpercent});
    rbamount->setChecked(true);
    vclgrowth = AddAmount(QStringLiteral("年增长率%："), "vclgrowth");
    AddButtonBar();
    resize(560, sizeHint().height());
}

TCFPIncomeEventItem &TAddSalaryEventForm::Item() const
{
    return static_cast<TCFPIncomeEventItem &>(*FItem);
}

void TAddSalaryEventForm::LoadItem()
{
    TCFPIncomeEventItem &item = Item();
    item.LoadDbByUniID(FUniID);
    SetKind(item.EventType());
    edtname->setText(item.EventName());
    detbegin->SetDate(item.BeginDate());
    detend->SetDate(item.EndDate());
    // Type 0 is a sum and anything else a percentage. This is the reverse of the other-expense
    // form, so the two must not be mixed up.
    if (item.AmountType() != 0) {
        rbpercent->setChecked(true);
        cbxincdec->setCurrentIndex(item.Amount() < Money() ? 1 : 0);
        // The stored percentage carries the direction in its sign. The box shows the direction and
        // the edit the bare size: -10 appears as "减少" with 10.
        Show(vclpercent, item.Amount() < Money() ? -item.Amount() : item.Amount());
    } else {
        rbamount->setChecked(true);
        Show(vclamount, item.Amount());
    }
    Show(vclgrowth, item.AnnualGrowth());
}

void TAddSalaryEventForm::SaveItem()
{
    TCFPIncomeEventItem &item = Item();
    item.SetEventType(Kind());
    item.SetEventName(edtname->text());
    item.SetBeginDate(detbegin->Date());
    item.SetEndDate(detend->Date());
    if (rbamount->isChecked()) {
        item.SetAmountType(0);
        // A sum keeps the sign it was typed with; the direction box counts only for a percentage.
        item.SetAmount(Typed(vclamount));
    } else {
        Money percent = Typed(vclpercent);
        // A typed minus is dropped, because the direction box alone decides the sign. Typing -5
        // saves -5 with "减少" and 5 with "增加", and LoadItem turns both back into the same choice.
        if (percent < Money())
            percent = -percent;
        item.SetAmountType(1);
        item.SetAmount(cbxincdec->currentIndex() == 1 ? -percent : percent);
    }
    item.SetAnnualGrowth(Typed(vclgrowth));
}

bool TAddSalaryEventForm::CheckInput()
{
    if (edtname->text().isEmpty())
        return Refuse(edtname, QStringLiteral("请输入描述！"));
    if (detbegin->Date() > detend->Date())
        return Refuse(detend, kDateOrder);
    // Only the edit of the chosen way is checked; the other may stay at zero, since SaveItem
    // ignores it.
    if (rbamount->isChecked() && Typed(vclamount).IsZero())
        return Refuse(vclamount, QStringLiteral("请输入增加的金额！"));
    if (rbpercent->isChecked() && Typed(vclpercent).IsZero())
        return Refuse(vclpercent, QStringLiteral("请输入变动的百分比！"));
    return true;
}

// --- an other-expense change ---------------------------------------------------------

TAddOtherExpenseForm::TAddOtherExpenseForm(QWidget *parent) : TCFPItemForm(parent)
{
    setObjectName(QStringLiteral("AddOtherExpenseForm"));
    SetFormTitle(QStringLiteral("其它支出"));
    SetHint(QStringLiteral("未来您可能会遇到诸如孩子出生、退休等事情，这将使你的日常支出情况发生变化，"
                           "请预估一下这些支出情况："));
    edtname = AddText(QStringLiteral("描述："), "edtname");
    // The list stays empty here because the members are queried through the item, which is not
    // bound until InitForm runs. Prepare fills it.
    cbxmember = AddChoice(QStringLiteral("支出调整涉及的人员："), "cbxmember", {});
    detbegin = AddDate(QStringLiteral("开始日期："), "detbegin");
    detend = AddDate(QStringLiteral("结束日期："), "detend");
    cbxincdec = AddChoice(QStringLiteral("日常支出将"), "cbxincdec", {QStringLiteral("增加"), QStringLiteral("减少")});
    rbpercent = Named(new QRadioButton(QStringLiteral("百分之"), TitleBar), "rbpercent");
    vclpercent = AddAmount(QString(), "vclpercent");
    AddRow(QString(), Beside(TitleBar, {rbpercent, vclpercent}));
    rbyearly = Named(new QRadioButton(QStringLiteral("每年"), TitleBar), "rbyearly");
    vclamount = AddAmount(QString(), "vclamount");
    AddRow(QString(), Beside(TitleBar, {rbyearly, vclamount}));
    Exclusive(this, {rbpercent, rbyearly});
    rbpercent->setChecked(true);
    AddButtonBar();
    resize(460, sizeHint().height());
}

TCFPAdjustExpenseItem &TAddOtherExpenseForm::Item() const
{
    return static_cast<TCFPAdjustExpenseItem &>(*FItem);
}

void TAddOtherExpenseForm::Prepare()
{
    // Every member of the household, each entry with the member's ID; the
    // first chosen.
    cbxmember->clear();
    // InitForm calls this for new and existing entries alike, and before LoadItem, which searches
    // the list for the stored member.
    TGlobalObject &global = FItem->Global();
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM CFPFamily"));
    for (q->First(); !q->Eof(); q->Next())
        cbxmember->addItem(NullToStr(q->Value(QStringLiteral("MemberName"))), NullToInt(q->Value(QStringLiteral("ID"))));
    // The query is closed only after the loop; the names and IDs have been copied into the box by
    // then.
    global.CloseSql(q);
    // A household without members leaves nothing selected, a case SaveItem tests for.
    cbxmember->setCurrentIndex(cbxmember->count() > 0 ? 0 : -1);
}

void TAddOtherExpenseForm::LoadItem()
{
    TCFPAdjustExpenseItem &item = Item();
    item.LoadDbByUniID(FUniID);
    edtname->setText(item.AdjustName());
    // A member ID that is not in the list gives -1 and an empty box. If the user leaves it so,
    // SaveItem keeps the item's old ID.
    cbxmember->setCurrentIndex(cbxmember->findData(item.MemberID()));
    detbegin->SetDate(item.BeginDate());
    detend->SetDate(item.EndDate());
    // Only 1 means an increase; any other stored value is shown as a decrease.
    cbxincdec->setCurrentIndex(item.IncDecType() == 1 ? 0 : 1);
    // Here 0 is the percentage and anything else the yearly sum, the opposite of the salary-change
    // form.
    if (item.AmountType() != 0) {
        rbyearly->setChecked(true);
        Show(vclamount, item.Amount());
    } else {
        rbpercent->setChecked(true);
        Show(vclpercent, item.Amount());
    }
}

void TAddOtherExpenseForm::SaveItem()
{
    TCFPAdjustExpenseItem &item = Item();
    item.SetAdjustName(edtname->text());
    // Without a selection there is no ID to take, so the one in the item is left as it is.
    if (cbxmember->currentIndex() >= 0)
        item.SetMemberID(cbxmember->currentData().toInt());
    item.SetBeginDate(detbegin->Date());
    item.SetEndDate(detend->Date());
    // The direction is stored apart from the amount, which keeps the sign it was typed with. A
    // decrease of 10 percent becomes direction -1, amount type 0 and amount 10.
    item.SetIncDecType(cbxincdec->currentIndex() == 0 ? 1 : -1);
    item.SetAmountType(rbpercent->isChecked() ? 0 : 1);
    item.SetAmount(Typed(rbpercent->isChecked() ? vclpercent : vclamount));
}

bool TAddOtherExpenseForm::CheckInput()
{
    if (edtname->text().isEmpty())
        return Refuse(edtname, QStringLiteral("请输入描述！"));
    if (detbegin->Date() > detend->Date())
        return Refuse(detbegin, QStringLiteral("请正确输入日期！"));
    // Each amount is required only while its own button is checked, matching the one edit that
    // SaveItem reads.
    if (rbpercent->isChecked() && Typed(vclpercent).IsZero())
        return Refuse(vclpercent, QStringLiteral("请输入百分比！"));
    if (rbyearly->isChecked() && Typed(vclamount).IsZero())
        return Refuse(vclamount, QStringLiteral("请输入金额！"));
    return true;
}

// --- a stage of schooling -----------------------------------------------------------

TAddEducationExpenseForm::TAddEducationExpenseForm(QWidget *parent) : TCFPItemForm(parent)
{
    setObjectName(QStringLiteral("AddEducationExpenseForm"));
    SetFormTitle(QStringLiteral("教育支出"));
    // The box is editable, so the listed stages are only suggestions and a name of the user's own
    // is accepted too.
    cbxname = AddChoice(QStringLiteral("学制名称："), "cbxname",
                        {QStringLiteral("幼儿园"), QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
                         QStringLiteral("大学"), QStringLiteral("研究生"), QStringLiteral("博士")},
                        true);
    // AddChoice has selected the first stage; this clears it, so a new entry starts without a name
    // and CheckInput insists on one.
    cbxname->setCurrentIndex(-1);
    cbxname->setObjectName(QStringLiteral("cbxname"));
    // The inner line edit exists only because the box was made editable; for a fixed list the
    // pointer would be null.
    cbxname->lineEdit()->setObjectName(QStringLiteral("edtname"));
    detbegin = AddDate(QStringLiteral("开始日期："), "detbegin");
    speyears = YearsEdit(TitleBar, "speyears", 4);
    AddRow(QStringLiteral("学制（年）："), speyears);
    vclamount = AddAmount(QStringLiteral("费用（年）："), "vclamount");
    vclinflation = AddAmount(QStringLiteral("年增长率："), "vclinflation");
    AddButtonBar();
    resize(380, sizeHint().height());
}

TCFPEducationExpenseItem &TAddEducationExpenseForm::Item() const
{
    return static_cast<TCFPEducationExpenseItem &>(*FItem);
}

void TAddEducationExpenseForm::LoadItem()
{
    TCFPEducationExpenseItem &item = Item();
    item.LoadFromDBByUniID(FUniID);
    // In an editable box this sets the text itself, so a name outside the suggestions comes back
    // unchanged.
    cbxname->setCurrentText(item.EducationName());
    detbegin->SetDate(item.BeginDate());
    speyears->setValue(item.SchoolLength());
    Show(vclamount, item.AnnualAmount());
    Show(vclinflation, item.Inflation());
}

void TAddEducationExpenseForm::SaveItem()
{
    TCFPEducationExpenseItem &item = Item();
    item.SetEducationName(cbxname->currentText());
    item.SetBeginDate(detbegin->Date());
    item.SetSchoolLength(speyears->value());
    item.SetAnnualAmount(Typed(vclamount));
    item.SetInflation(Typed(vclinflation));
    // The end date has no field of its own and is worked out from the values just set, so this
    // line must stay after both setters. A begin on 1 September 2026 with 4 years ends on 1
    // September 2030; 0 years ends on the day it begins.
    item.SetEndDate(TVtDateTime::IncYear(item.BeginDate(), item.SchoolLength()));
}

bool TAddEducationExpenseForm::CheckInput()
{
    // The name is the only thing required here; the years and the yearly cost are accepted as
    // entered, zero included.
    if (cbxname->currentText().isEmpty())
        return Refuse(cbxname, QStringLiteral("请输入名称！"));
    return true;
}

// --- the creators ------------------------------------------------------------------

namespace {

// Ties a form to its item type at compile time, which the unchecked casts in the Item methods
// depend on. The form lives only for this call, so its pointer to AItem cannot outlast the
// caller's reference.
template <class Form, class Item>
bool RunItemForm(TActionState AState, int AUniID, Item &AItem)
{
    Form form;
    // Binding has to come before the dialog is run, since OK writes through the item pointer.
    form.InitForm(AState, AUniID, AItem);
    return VtExecModal(form) == mrOk;
}

} // namespace

// False means the dialog did not end with OK. For an update the item then already holds the loaded
// record, so a caller should not take it as untouched.
bool ShowAddChildDlg(TActionState AState, int AUniID, TFamilyItem &AItem)
{
    return RunItemForm<TAddChildForm>(AState, AUniID, AItem);
}

// AUniID is used only when AState is asUpdate. This form leaves the income type, the period and
// the tax rate of the item alone, so for a new salary they keep what the caller put there.
bool ShowAddSalaryDlg(TActionState AState, int AUniID, TCFPIncomeItem &AItem)
{
    return RunItemForm<TAddSalaryForm>(AState, AUniID, AItem);
}

// Takes the same item type as the salary dialog but fills other fields: type, period and tax rate
// instead of earner, end date and employment. The caller has to choose the dialog that fits the
// record.
bool ShowAddOtherIncomeDlg(TActionState AState, int AUniID, TCFPIncomeItem &AItem)
{
    return RunItemForm<TAddOtherIncomeForm>(AState, AUniID, AItem);
}

bool ShowAddSalaryEventDlg(TActionState AState, int AUniID, TCFPIncomeEventItem &AItem)
{
    return RunItemForm<TAddSalaryEventForm>(AState, AUniID, AItem);
}

bool ShowAddOtherExpenseDlg(TActionState AState, int AUniID, TCFPAdjustExpenseItem &AItem)
{
    return RunItemForm<TAddOtherExpenseForm>(AState, AUniID, AItem);
}

bool ShowAddEducationExpenseDlg(TActionState AState, int AUniID, TCFPEducationExpenseItem &AItem)
{
    return RunItemForm<TAddEducationExpenseForm>(AState, AUniID, AItem);
}
