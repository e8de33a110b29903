/*
 * Builds and runs the dialogs that create, change, update the finished amount of, and end a
 * financial goal. The wizard's constructor lays out four pages. InitForm then copies the caller's
 * item into FTempObject, loads the controls from it and chooses the steps, so it has to run before
 * the wizard is shown. While the user moves on, WizardNext validates the page being left and adds
 * or drops the account step. WizardFinish moves the controls into FTempObject and writes the goal
 * together with its GoalItem rows. The two smaller forms hold a reference to the caller's item,
 * change it inside the transaction and put the old values back if the save throws.
 */
#include "GoalListDlgFrm.h"

#include "VtAccount.h"
#include "VtBudgetScreens.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtPlanGoal.h"
#include "VtTBXTabs.h"
#include "VtTranObjectCurrency.h"
#include "VtWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("GoalListDlgFrm");
// The index is the way code itself: it is stored in GoalItem.CalcWay, used as the picker's key,
// and tested as 0, 1 or 2 when progress is worked out. Reordering the texts would change the
// meaning of rows already saved.
const char *const kWays[] = {"全部余额", "一定金额", "余额百分比"};

// Returns the same pointer with its concrete type, so that a widget can be created, named and
// assigned to its member in one expression.
template <class T>
T *Named(T *AWidget, const char *AName)
{
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

QComboBox *TextChoice(QWidget *AParent, const char *AName, const QStringList &AItems)
{
    auto *box = Named(new QComboBox(AParent), AName);
    // Being editable lets the user enter a text outside the list. It also lets InitForm show such
    // a stored text again, because setCurrentText on a non-editable box ignores a text that is not
    // among its items.
    box->setEditable(true);
    box->addItems(AItems);
    return box;
}

TVtCalcEdit *AmountEdit(QWidget *AParent, const char *AName)
{
    auto *edit = Named(new TVtCalcEdit(AParent), AName);
    edit->setMaximumWidth(180);
    return edit;
}

} // namespace

QString VtGoalWayText(int AWay)
{
    // A code outside 0 to 2, say 7 from a stored row, falls back to the whole balance instead of
    // indexing past the array.
    return QString::fromUtf8(kWays[AWay >= 0 && AWay <= 2 ? AWay : 0]);
}

int VtGoalWayOfText(const QString &AText)
{
    // The inverse of VtGoalWayText. Surrounding spaces are ignored, so " 一定金额 " still gives 1.
    for (int w = 0; w <= 2; ++w)
        if (AText.trimmed() == QString::fromUtf8(kWays[w]))
            return w;
    return 0;
}

// --- the wizard ---------------------------------------------------------------------

TGoalListDlgForm::TGoalListDlgForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("GoalListDlgForm"));
    TopicID = QStringLiteral("TGoal");
    SetFormTitle(QStringLiteral("新增理财目标"));
    pclwizard = VtWizardPages(this);
    BuildPages();
    // The buttons act on pclwizard, so its pages are built first. Both callbacks reach FTempObject
    // or the step list, which are not ready until InitForm has run.
    VtWizard = VtWizardButtons(
        this, pclwizard, btnback, [this](const QString &title, bool &canContinue) { WizardNext(title, canContinue); },
        [this] { WizardFinish(); });
    resize(600, 460);
}

// Defined here, where VtPlanGoal.h is included, because destroying the unique_ptr needs the
// complete TGoalItem and the header merely forward-declares it.
TGoalListDlgForm::~TGoalListDlgForm() = default;

void TGoalListDlgForm::BuildPages()
{
    // One layout pointer serves the four pages in turn. Each VtWizardSheet call receives it, and
    // the lines after that call add to the page just made, so widgets must stay below their own
    // sheet's call.
    QVBoxLayout *v = nullptr;
    tstwelcome = VtWizardSheet(pclwizard, "tstwelcome", QStringLiteral("欢迎"), QStringLiteral("基本信息"), v);
    auto *form = new QFormLayout;
    edtname = Named(new QLineEdit(tstwelcome), "edtname");
    detbegin = Named(new TVtDateEdit(tstwelcome), "detbegin");
    detend = Named(new TVtDateEdit(tstwelcome), "detend");
    vclcurr = Named(new TVtCurrencyCombo(tstwelcome), "vclcurr");
    vclamount = AmountEdit(tstwelcome, "vclamount");
    form->addRow(VtFormLabel(QStringLiteral("名称")), edtname);
    form->addRow(VtFormLabel(QStringLiteral("开始日期")), detbegin);
    form->addRow(VtFormLabel(QStringLiteral("截至日期")), detend);
    form->addRow(VtFormLabel(QStringLiteral("货币种类")), vclcurr);
    form->addRow(VtFormLabel(QStringLiteral("目标金额")), vclamount);
    v->addLayout(form);
    // Radio buttons exclude each other within one parent. The group box as parent keeps this pair
    // independent of other radio buttons.
    auto *amountType = Named(new QGroupBox(QStringLiteral("目标金额的计算方式："), tstwelcome), "gbxamounttype");
    auto *typeLayout = new QVBoxLayout(amountType);
    rbabsolute = Named(new QRadioButton(QStringLiteral("绝对值：账户余额达到了多少"), amountType), "rbabsolute");
    rbrelative = Named(new QRadioButton(QStringLiteral("相对值：账户余额增长了多少"), amountType), "rbrelative");
    typeLayout->addWidget(rbabsolute);
    typeLayout->addWidget(rbrelative);
    // InitForm leaves the radio buttons alone when adding, so the choice made here, like rbauto
    // below, is what a new goal starts with.
    rbabsolute->setChecked(true);
    v->addWidget(amountType);
    v->addStretch(1);

    tstname = VtWizardSheet(pclwizard, "tstname", QStringLiteral("基本"), QStringLiteral("补充信息"), v);
    auto *nameForm = new QFormLayout;
    cbxtype = TextChoice(tstname, "cbxtype",
                         {QStringLiteral("短期目标"), QStringLiteral("中期目标"), QStringLiteral("长期目标")});
    cbxrank = TextChoice(tstname, "cbxrank", {QStringLiteral("一般"), QStringLiteral("重要"), QStringLiteral("特别重要")});
    nameForm->addRow(QStringLiteral("这个目标属于："), cbxtype);
    nameForm->addRow(QStringLiteral("这个目标的重要性："), cbxrank);
    v->addLayout(nameForm);
    auto *calcWay = Named(new QGroupBox(QStringLiteral("目标进度金额的计算方式："), tstname), "gbxcalcway");
    auto *wayLayout = new QVBoxLayout(calcWay);
    rbauto = Named(new QRadioButton(QStringLiteral("自动计算：根据选定的账户自动计算已完成的金额"), calcWay), "rbauto");
    rbmanual = Named(new QRadioButton(QStringLiteral("手工填制：您需要自己随时修改已完成的目标金额"), calcWay), "rbmanual");
    wayLayout->addWidget(rbauto);
    wayLayout->addWidget(rbmanual);
    rbauto->setChecked(true);
    v->addWidget(calcWay);
    auto *commentForm = new QFormLayout;
    edtcomment = Named(new QLineEdit(tstname), "edtcomment");
    commentForm->addRow(QStringLiteral("目标备注："), edtcomment);
    v->addLayout(commentForm);
    v->addStretch(1);

    tstaccount = VtWizardSheet(pclwizard, "tstaccount", QStringLiteral("账户"),
                               QStringLiteral("默认目标金额的进度计算是根据您的所有净资产，如果不是，请选择："), v);
    chkacct = Named(new QCheckBox(QStringLiteral("根据下列选定的账户计算目标已完成的金额"), tstaccount), "chkacct");
    v->addWidget(chkacct);
    GridAcct = Named(new VtGrid(tstaccount), "GridAcct");
    GridAcct->SetColCount(acCount);
    GridAcct->SetRowCount(1);
    GridAcct->SetHeaders({QStringLiteral("代码"), QStringLiteral("选择"), QStringLiteral("账户名称"), QStringLiteral("币种"),
                          QStringLiteral("方式"), QStringLiteral("一定金额或%")});
    GridAcct->SetSortOnHeaderClick(false);
    // The hidden ID is the row's key: InitForm finds a goal's accounts by it and SaveAccounts
    // writes it to GoalItem.
    GridAcct->setColumnHidden(acID, true);
    GridAcct->SetColWidths(acCheck, 44);
    GridAcct->SetColWidths(acName, 170);
    GridAcct->SetColWidths(acCurr, 70);
    GridAcct->SetColWidths(acWay, 110);
    GridAcct->horizontalHeader()->setStretchLastSection(true);
    GridAcct->SetColumnAlignment(acValue, Qt::AlignRight | Qt::AlignVCenter);
    GridAcct->setTabKeyNavigation(false);
    // The grid stays hidden while the goal counts all accounts. Ticking chkacct, or loading a goal
    // that has its own accounts, shows it.
    GridAcct->setVisible(false);
    v->addWidget(GridAcct, 1);
    WayLink = new TVtGridEditLink(GridAcct, acWay, [](QWidget *p) {
        auto *picker = new TVtListComboBox(p);
        picker->setObjectName(QStringLiteral("vclway"));
        // The way number goes in beside each text as its key, so the picker offers exactly the
        // texts that VtGoalWayOfText can turn back into a code.
        for (int w = 0; w <= 2; ++w)
            picker->ListBox()->AddItems(VtGoalWayText(w), QString::number(w), QString(), QString());
        return picker;
    });
    ValueLink = new TVtGridEditLink(GridAcct, acValue, [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclvalue"));
        return edit;
    });
    // A way typed that is none of the three counts the whole balance.
    WayLink->OnLeave = [this](int ACol, int ARow) {
        GridAcct->SetCells(ACol, ARow, VtGoalWayText(VtGoalWayOfText(GridAcct->Cells(ACol, ARow))));
    };
    // Uses clicked, not toggled, because clicked is not emitted by setChecked. InitForm can
    // therefore tick the box for a stored goal without AccountBoxClicked ticking every account,
    // and WizardNext has to call that method itself after clearing the box.
    connect(chkacct, &QCheckBox::clicked, this, &TGoalListDlgForm::AccountBoxClicked);
    v->addStretch(0);

    tstfinish = VtWizardSheet(pclwizard, "tstfinish", QStringLiteral("完成"), QStringLiteral("恭喜！您成功新建了一个理财目标。"), v);
    auto *note = new QLabel(QStringLiteral("请点击“完成”保存理财目标。以后您可以在“理财目标”页查看它的进度。"), tstfinish);
    note->setWordWrap(true);
    v->addWidget(note);
    v->addStretch(1);
}

void TGoalListDlgForm::FillAccounts()
{
    // Back to the header row alone. Without a global object or an account list the grid stays that
    // way, and SaveAccounts then finds no rows to insert.
    GridAcct->SetRowCount(1);
    TGlobalObject *global = VtGlobalObject();
    TAccount *accounts = global ? AcctList(*global) : nullptr;
    if (!accounts)
        return;
    TCurrency *currencies = global->CurrencyList();
    // A closed account is offered no more, but one the goal counts stays in
    // its grid (ticked with the goal's rows, marked closed): an edit keeps
    // the goal's accounts and its figures.
    QSet<int> counted;
    // A goal without a positive ID has no stored rows to look up. The set then stays empty and
    // each closed account is left out.
    if (FTempObject && FTempObject->ID() > 0) {
        TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT AcctID FROM GoalItem WHERE GoalID=:ID"),
                                        QVariantList{FTempObject->ID()});
        for (q->First(); !q->Eof(); q->Next())
            counted.insert(NullToInt(q->Value(QStringLiteral("AcctID"))));
        global->CloseSql(q);
    }
    for (int i = 0; i < accounts->Count(); ++i) {
        auto *acct = static_cast<TAcctBasicItem *>(accounts->Items(i));
        if (acct->WriteOff() && !counted.contains(acct->ID()))
            continue;
        // The old row count is the index of the new row: with just the header the count is 1, so
        // the first account lands in row 1.
        const int row = GridAcct->RowCount();
        GridAcct->SetRowCount(row + 1);
        GridAcct->SetCells(acID, row, QString::number(acct->ID()));
        GridAcct->AddCheckBox(acCheck, row, false);
        GridAcct->SetCells(acName, row, acct->WriteOff() ? acct->Name() + QStringLiteral("（已注销）") : acct->Name());
        GridAcct->SetCells(acCurr, row, currencies ? currencies->GetNameByID(acct->CurrID()) : QString());
        GridAcct->SetCells(acWay, row, VtGoalWayText(0));
    }
    // Done after the loop, once the row count is final, so that the range from 1 to the last row
    // covers each account added.
    TVtGridEditLink::SetColumnEditable(GridAcct, acWay, 1, GridAcct->RowCount() - 1, true);
    TVtGridEditLink::SetColumnEditable(GridAcct, acValue, 1, GridAcct->RowCount() - 1, true);
}

void TGoalListDlgForm::AssignCurrency(int ACurrID)
{
    TGlobalObject *global = VtGlobalObject();
    vclcurr->AssignValue(ACurrID, global ? global->CurrencyList()->GetNameByID(ACurrID) : QString());
}

// Loads the dialog for one goal. AValue is kept by pointer and not owned, so it must outlive the
// form; WizardFinish writes the result back through it.
void TGoalListDlgForm::InitForm(TActionState AAction, TGoalItem &AValue)
{
    FAaction = AAction;
    FOrginObject = &AValue;
    FTempObject = std::make_unique<TGoalItem>();
    FTempObject->Assign(AValue);
    // Needs FTempObject to be filled already, as it reads the goal's ID to decide which closed
    // accounts to keep. It also has to come before the stored rows are ticked below.
    FillAccounts();

    if (AAction == asAdd) {
        SetFormTitle(QStringLiteral("新增理财目标"));
        const TDateTime today = TDateTime::Today();
        detbegin->SetDate(today);
        // A new goal runs for 36 months by default: one begun on 10 March 2024 is offered 10 March
        // 2027 as its end.
        detend->SetDate(today.AddMonths(36));
        if (TGlobalObject *global = VtGlobalObject())
            AssignCurrency(global->Code().SC_BASECURR());
    } else {
        SetFormTitle(QStringLiteral("修改理财目标"));
        edtname->setText(AValue.Name());
        detbegin->SetDate(AValue.BeginDate());
        detend->SetDate(AValue.EndDate());
        AssignCurrency(AValue.CurrID());
        vclamount->SetValue(AValue.GoalAmount().ToDouble());
        (AValue.AmountType() == 1 ? rbrelative : rbabsolute)->setChecked(true);
        cbxtype->setCurrentText(AValue.GoalType3());
        cbxrank->setCurrentText(AValue.GoalRank());
        (AValue.CalcWay() == 1 ? rbmanual : rbauto)->setChecked(true);
        edtcomment->setText(AValue.Comment());
        if (!AValue.AllAcct()) {
            chkacct->setChecked(true);
            GridAcct->setVisible(true);
            TGlobalObject &global = AValue.Global();
            TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT AcctID,AcctValue,CalcWay FROM GoalItem WHERE GoalID=:ID"),
                                           QVariantList{AValue.ID()});
            for (q->First(); !q->Eof(); q->Next()) {
                const QString acct = NullToStr(q->Value(QStringLiteral("AcctID")));
                // Both IDs are compared as text. A stored account that has no row in the grid
                // matches nothing and is passed over.
                for (int row = 1; row < GridAcct->RowCount(); ++row) {
                    if (GridAcct->Cells(acID, row) != acct)
                        continue;
                    const int way = NullToInt(q->Value(QStringLiteral("CalcWay")));
                    GridAcct->SetCheckBoxState(acCheck, row, true);
                    GridAcct->SetCells(acWay, row, VtGoalWayText(way));
                    // An amount has no meaning when the whole balance counts, so the cell stays
                    // empty for way 0 instead of showing a zero.
                    GridAcct->SetCells(acValue, row,
                                       way == 0 ? QString() : NullToCurr(q->Value(QStringLiteral("AcctValue"))).ToString());
                }
            }
            global.CloseSql(q);
        }
    }
    // The steps depend on the radio buttons, so this follows their loading. A manual goal starts
    // without the account page.
    SetSteps(!rbmanual->isChecked());
    pclwizard->setCurrentWidget(tstwelcome);
    VtWizard->Loaded();
    edtname->setFocus();
}

void TGoalListDlgForm::SetSteps(bool AAccounts)
{
    // The list is rebuilt from scratch because the optional account step sits in the middle and
    // tstfinish must stay last. The strings are the sheets' names, and WizardNext compares its
    // title with the same ones.
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstwelcome"), QString());
    VtWizard->AddPages(QStringLiteral("tstname"), QString());
    if (AAccounts)
        VtWizard->AddPages(QStringLiteral("tstaccount"), QString());
    VtWizard->AddPages(QStringLiteral("tstfinish"), QString());
}

// Ticks or clears all accounts at once and resets each way to the whole balance. Amounts typed
// earlier remain in their cells but do no harm, since SaveAccounts stores zero for way 0.
void TGoalListDlgForm::AccountBoxClicked(bool AChecked)
{
    GridAcct->setVisible(AChecked);
    for (int row = 1; row < GridAcct->RowCount(); ++row) {
        GridAcct->SetCheckBoxState(acCheck, row, AChecked);
        GridAcct->SetCells(acWay, row, VtGoalWayText(0));
    }
}

// Runs when the user leaves the page named by ATitle. Setting ACanContinue to false keeps the
// wizard on that page; for pages without a check of their own the value passed in is left as it
// is.
void TGoalListDlgForm::WizardNext(const QString &ATitle, bool &ACanContinue)
{
    if (!CheckTypedFields()) {
        ACanContinue = false;
        return;
    }
    if (ATitle == QStringLiteral("tstwelcome")) {
        // Blocked first and released only in the last branch, so a check added to the chain blocks
        // by default. Just the first problem found is reported. Equal begin and end dates pass,
        // because only an earlier end is refused.
        ACanContinue = false;
        if (edtname->text().trimmed().isEmpty())
            HintError(edtname, QStringLiteral("请填写目标名称！"));
        else if (detend->Date().DateOnly() < detbegin->Date().DateOnly())
            HintError(detbegin, QStringLiteral("请正确设置日期！"));
        else if (vclcurr->IntValue() <= 0)
            HintError(vclcurr, QStringLiteral("请选择货币种类！"));
        else if (vclamount->Value() <= 0)
            HintError(vclamount, QStringLiteral("请填写目标金额！"));
        else
            ACanContinue = true;
    } else if (ATitle == QStringLiteral("tstname")) {
        // A manual goal takes no progress from accounts. Clearing the box makes CollectFields set
        // AllAcct, and SaveAccounts then removes old rows and inserts none.
        if (rbmanual->isChecked()) {
            chkacct->setChecked(false);
            AccountBoxClicked(false);
        }
        // The choice between automatic and manual is made on this page, so the step list is
        // renewed on leaving it, before the account page could come up.
        SetSteps(!rbmanual->isChecked());
    }
}

// Moves the controls into the working copy alone. The 0 and 1 codes must match those InitForm
// reads back: amount type 1 is relative, calculation way 1 is manual.
void TGoalListDlgForm::CollectFields()
{
    FTempObject->SetName(edtname->text().trimmed());
    FTempObject->SetBeginDate(detbegin->Date().DateOnly());
    FTempObject->SetEndDate(detend->Date().DateOnly());
    FTempObject->SetCurrID(vclcurr->IntValue());
    FTempObject->SetGoalAmount(Money::FromDouble(vclamount->Value()));
    FTempObject->SetAmountType(rbrelative->isChecked() ? 1 : 0);
    FTempObject->SetGoalType3(cbxtype->currentText());
    FTempObject->SetGoalRank(cbxrank->currentText());
    FTempObject->SetCalcWay(rbmanual->isChecked() ? 1 : 0);
    // The box asks for chosen accounts while the field says that all count, hence the negation.
    FTempObject->SetAllAcct(!chkacct->isChecked());
    FTempObject->SetComment(edtcomment->text());
}

// Replaces the goal's rows instead of comparing them. It runs after Add or Update so that the rows
// are written under the ID the item carries by then.
void TGoalListDlgForm::SaveAccounts()
{
    TGlobalObject &global = FTempObject->Global();
    global.ExecSql(QStringLiteral("DELETE FROM GoalItem WHERE GoalID=:ID"), QVariantList{FTempObject->ID()});
    // The return comes after the DELETE on purpose: a goal switched from chosen accounts to all of
    // them must not keep its former rows.
    if (FTempObject->AllAcct())
        return;
    for (int row = 1; row < GridAcct->RowCount(); ++row) {
        bool checked = false;
        if (!GridAcct->GetCheckBoxState(acCheck, row, checked) || !checked)
            continue;
        const int way = VtGoalWayOfText(GridAcct->Cells(acWay, row));
        // An empty or unreadable amount is stored as zero. The figure is money for way 1 and a
        // percentage for way 2, so 30 means 30 units in one case and 30 percent in the other.
        const Money value = way == 0 ? Money() : GridAcct->CellAmount(acValue, row).value_or(Money());
        global.ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES "
                                      "(:GoalID,:AcctID,:AcctValue,:CalcWay)"),
                       QVariantList{FTempObject->ID(), GridAcct->Cells(acID, row).toInt(), ToVariant(value), way});
    }
}

void TGoalListDlgForm::WizardFinish()
{
    TGlobalObject &global = FTempObject->Global();
    TGoalItem saved;
    // Taken before CollectFields so that a failed save can undo whatever the fields, Add or Update
    // changed in the working copy. The user's entries stay in the controls for another attempt.
    saved.Assign(*FTempObject);
    try {
        VtInTrans(global, kUnit, QStringLiteral("TGoalListDlgForm.VtWizardFinish"), [&] {
            CollectFields();
            if (FAaction == asAdd)
                FTempObject->Add();
            else
                FTempObject->Update();
            SaveAccounts();
        });
    } catch (...) {
        FTempObject->Assign(saved);
        // Passed on so that neither the caller's item is overwritten nor the dialog accepted after
        // a failure.
        throw;
    }
    FOrginObject->Assign(*FTempObject);
    accept();
}

int ShowGoalListDlg(TActionState AAction, TGoalItem &AValue)
{
    TGoalListDlgForm form;
    form.InitForm(AAction, AValue);
    return VtExecModal(form);
}

// --- the completed amount -----------------------------------------------------------

TGoalAmountForm::TGoalAmountForm(TGoalItem &AValue, QWidget *parent) : TModalForm(parent), FGoal(AValue)
{
    setObjectName(QStringLiteral("GoalAmountForm"));
    TopicID = QStringLiteral("TGoal");
    SetFormTitle(QStringLiteral("修改已完成的金额"));
    QFormLayout *form = NewFormLayout();
    lblcurrent = Named(new QLabel(VtFormatMoney(AValue.FinishAmount()), TitleBar), "lblcurrent");
    vclamount = AmountEdit(TitleBar, "vclamount");
    // The entry is the new total, not an addition: with 300 shown as current, typing 500 stores
    // 500.
    vclamount->SetValue(0);
    form->addRow(QStringLiteral("目前已完成金额："), lblcurrent);
    form->addRow(QStringLiteral("修改已完成金额为："), vclamount);
    AddButtonBar();
    vclamount->setFocus();
}

void TGoalAmountForm::OkClicked()
{
    if (!CheckTypedFields())
        return;
    // One field changes here, so keeping its old value is enough to undo it. FGoal is the caller's
    // own object and would otherwise show an amount that was not saved.
    const Money before = FGoal.FinishAmount();
    try {
        VtInTrans(FGoal.Global(), kUnit, QStringLiteral("TGoalAmountForm.btnOKClick"), [&] {
            FGoal.SetFinishAmount(Money::FromDouble(vclamount->Value()));
            FGoal.Update();
        });
    } catch (...) {
        FGoal.SetFinishAmount(before);
        throw;
    }
    accept();
}

bool ShowGoalAmountDlg(TGoalItem &AValue)
{
    TGoalAmountForm form(AValue);
    return VtExecModal(form) == mrOk;
}

// --- the end of a goal --------------------------------------------------------------

TGoalEndForm::TGoalEndForm(TGoalItem &AValue, QWidget *parent) : TModalForm(parent), FGoal(AValue)
{
    setObjectName(QStringLiteral("GoalEndForm"));
    TopicID = QStringLiteral("TGoal");
    SetFormTitle(QStringLiteral("结束目标"));
    QFormLayout *form = NewFormLayout();
    chkend = Named(new QCheckBox(QStringLiteral("此理财目标已结束"), TitleBar), "chkend");
    chkend->setChecked(AValue.EndFlag());
    vclamount = AmountEdit(TitleBar, "vclamount");
    // An open automatic goal offers its progress of today.
    const Money done = AValue.EndFlag() || AValue.CalcWay() == 1 ? AValue.FinishAmount() : AValue.GetBalance();
    // Just a proposal that the user may overwrite. The three cases follow the same rule as
    // TGoalListPage::FinishedOf, so the dialog opens with the amount the goal list shows.
    vclamount->SetValue(done.ToDouble());
    edtcomment = Named(new QLineEdit(AValue.FinishComment(), TitleBar), "edtcomment");
    form->addRow(QString(), chkend);
    form->addRow(QStringLiteral("已完成金额："), vclamount);
    form->addRow(QStringLiteral("备注："), edtcomment);
    AddButtonBar();
    resize(420, sizeHint().height());
    chkend->setFocus();
}

void TGoalEndForm::OkClicked()
{
    if (!CheckTypedFields())
        return;
    TGoalItem before;
    // Three fields change together, so the whole item is copied for the way back.
    before.Assign(FGoal);
    try {
        VtInTrans(FGoal.Global(), kUnit, QStringLiteral("TGoalEndForm.btnOKClick"), [&] {
            // Clearing the box re-opens the goal. The amount is stored in that case too, but an
            // open automatic goal is shown by its calculated balance and not by this figure.
            FGoal.SetEndFlag(chkend->isChecked());
            FGoal.SetFinishAmount(Money::FromDouble(vclamount->Value()));
            FGoal.SetFinishComment(edtcomment->text());
            FGoal.Update();
        });
    } catch (...) {
        FGoal.Assign(before);
        throw;
    }
    accept();
}

bool ShowGoalEndDlg(TGoalItem &AValue)
{
    TGoalEndForm form(AValue);
    return VtExecModal(form) == mrOk;
}
