/*
 * Runs the wizard that creates a yearly budget or edits an existing one, and writes the result to
 * the BudgetList, BudgetAcct and BudgetItem tables. InitForm must run before the dialog is shown:
 * it makes a working copy of the caller's budget and picks the steps. WizardNext checks each page
 * as it is left, and WizardFinish hands over to the manual, copy or automatic path, or to a plain
 * update. Those paths first store the budget itself, because its ID keys the account and category
 * rows. The caller's object is changed only after the database work has succeeded, so a cancelled
 * or failed run leaves it as it was.
 */
#include "BudgetListDlgFrm.h"

#include "VtAccount.h"
#include "VtBudgetScreens.h"
#include "VtCheckList.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtIMCode.h"
#include "VtListComboBox.h"
#include "VtPlanBudget.h"
#include "VtReportSql.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"
#include "VtWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kUnit = QStringLiteral("BudgetListDlgFrm");
// InexAttr of the ordinary income and expense categories; 2 and above are
// the cash-flow categories that postings write by themselves.
constexpr int kActualInexAttr = 1;

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// expression.
template <class T>
T *Named(T *AWidget, const char *AName)
{
    AWidget->setObjectName(QString::fromLatin1(AName));
    return AWidget;
}

} // namespace

// The end day itself is not counted, and times of day are dropped. 30.4375 is 365.25 / 12, the
// average month in days, so 365 days give about 11.99 months and 30 days about 0.99. An equal or
// reversed range gives 0, which SearchRangeValid takes as invalid.
float VtBudgetMonthCount(const TDateTime &AFrom, const TDateTime &ATo)
{
    const int64_t days = ATo.DateOnly().DayNumber() - AFrom.DateOnly().DayNumber();
    if (days <= 0)
        return 0.0f;
    return float(double(days) / 30.4375);
}

// Spreads a total over a fractional number of months. For example, 12000 over 365 days is about
// 1000.68 a month: 1000.68 to the cent, 1001 to the unit, 1000 to the ten or hundred. No months
// gives zero instead of a division by zero.
Money VtBudgetMonthAmount(Money ATotal, float AMonths, TBudgetRounding ARounding)
{
    if (AMonths <= 0.0f)
        return Money();
    // Rounded once, from the quotient itself: a detour through four decimals
    // would round 1000.68497 up to 1000.69.
    const double month = ATotal.ToDouble() / double(AMonths);
    double step = 1.0;
    switch (ARounding) {
    case TBudgetRounding::Cent:
        // Cents return here and never reach the step rounding below. std::round takes halves away
        // from zero, while the larger steps send them to the even neighbour: with a step of ten,
        // 25 becomes 20 and 35 becomes 40.
        return Money::FromDouble(std::round(month * 100.0) / 100.0);
    case TBudgetRounding::Unit:
        step = 1.0;
        break;
    case TBudgetRounding::Ten:
        step = 10.0;
        break;
    case TBudgetRounding::Hundred:
        step = 100.0;
        break;
    }
    // nearbyint rounds ties to the even neighbour in the default mode.
    return Money::FromDouble(std::nearbyint(month / step) * step);
}

// The pages are built before the buttons are attached. The form is not ready for use after this:
// the working copy and the list of steps come from InitForm.
TBudgetListDlgForm::TBudgetListDlgForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("BudgetListDlgForm"));
    TopicID = QStringLiteral("TBUDGET");
    SetFormTitle(QStringLiteral("新增预算"));
    pclwizard = VtWizardPages(this);
    BuildPages();
    VtWizard = VtWizardButtons(
        this, pclwizard, btnback, [this](const QString &title, bool &canContinue) { WizardNext(title, canContinue); },
        [this] { WizardFinish(); });
    resize(560, 420);
}

TBudgetListDlgForm::~TBudgetListDlgForm() = default;

// Creates every page whatever the mode; which ones are visited is decided later through AddPages.
// The names given to the sheets here are the ones AddPages and WizardNext use, so a renamed page
// must be changed in all of these places.
void TBudgetListDlgForm::BuildPages()
{
    QVBoxLayout *v = nullptr;
    tstname = VtWizardSheet(pclwizard, "tstname", QStringLiteral("基本"),
                       QStringLiteral("预算是控制收支的重要方式，以下向导将帮助您创建新预算或修改已创建的预算"), v);
    auto *form = new QFormLayout;
    edtname = Named(new QLineEdit(tstname), "edtname");
    speyear = Named(new QSpinBox(tstname), "speyear");
    speyear->setRange(1950, 2999);
    speyear->setMaximumWidth(120);
    edtcomment = Named(new QLineEdit(tstname), "edtcomment");
    form->addRow(VtFormLabel(QStringLiteral("名称")), edtname);
    form->addRow(VtFormLabel(QStringLiteral("预算年度")), speyear);
    form->addRow(VtFormLabel(QStringLiteral("备注")), edtcomment);
    v->addLayout(form);
    v->addStretch(1);

    tstacct = VtWizardSheet(pclwizard, "tstacct", QStringLiteral("账户"),
                       QStringLiteral("默认全部账户进入预算范围。如果只是部分账户加入到预算中，请选择“部分账户”。"), v);
    chkpartacct = Named(new QCheckBox(QStringLiteral("部分账户"), tstacct), "chkpartacct");
    lstacct = Named(new TVtCheckListBox(tstacct), "lstacct");
    lstacct->setVisible(false);
    v->addWidget(chkpartacct);
    v->addWidget(lstacct, 1);
    v->addStretch(0);
    // Also serves InitForm: ticking the box for a budget with chosen accounts makes the list
    // appear without further code.
    connect(chkpartacct, &QCheckBox::toggled, lstacct, &QWidget::setVisible);

    tstway = VtWizardSheet(pclwizard, "tstway", QStringLiteral("方式"), QStringLiteral("请选择预算的创建方式"), v);
    auto *ways = new QButtonGroup(tstway);
    rbauto = Named(new QRadioButton(QStringLiteral("根据已记账的数据自动生成预算，这是生成预算最简便快速的方式。"),
                                    tstway),
                   "rbauto");
    rbmanual = Named(new QRadioButton(QStringLiteral("创建一个预算空表，然后您自己填写预算金额。"), tstway),
                     "rbmanual");
    rbcopy = Named(new QRadioButton(QStringLiteral("从以往年度预算表复制，然后您再进行修改。"), tstway), "rbcopy");
    for (QRadioButton *radio : {rbauto, rbmanual, rbcopy}) {
        ways->addButton(radio);
        v->addWidget(radio);
    }
    // The automatic way is the default, matching the final branch of WizardFinish.
    rbauto->setChecked(true);
    vclbudget = Named(new TVtListComboBox(tstway), "vclbudget");
    vclbudget->setToolTip(QStringLiteral("输入拼音首字母"));
    vclbudget->setPlaceholderText(QStringLiteral("输入拼音首字母"));
    vclbudget->setEnabled(false);
    auto *copyRow = new QHBoxLayout;
    copyRow->addSpacing(24);
    copyRow->addWidget(vclbudget, 1);
    v->addLayout(copyRow);
    v->addStretch(1);
    connect(rbcopy, &QRadioButton::toggled, vclbudget, &QWidget::setEnabled);
    // The picker is filled when it is about to open, so it shows the budget list as it stands at
    // that moment.
    connect(vclbudget, &TVtListComboBox::BeforeDropDown, this, &TBudgetListDlgForm::FillBudgetPicker);

    tstauto = VtWizardSheet(pclwizard, "tstauto", QStringLiteral("自动"),
                       QStringLiteral("系统将搜索以往的记账数据，根据实际收支生成建议性的预算。"), v);
    auto *range = Named(new QGroupBox(QStringLiteral("搜索日期"), tstauto), "gbxrange");
    auto *rangeForm = new QFormLayout(range);
    detfrom = Named(new TVtDateEdit(range), "detfrom");
    detto = Named(new TVtDateEdit(range), "detto");
    rangeForm->addRow(VtFormLabel(QStringLiteral("开始日期")), detfrom);
    rangeForm->addRow(VtFormLabel(QStringLiteral("截止日期")), detto);
    v->addWidget(range);
    auto *rounding = Named(new QGroupBox(QStringLiteral("四舍五入到"), tstauto), "gbxround");
    auto *roundRow = new QHBoxLayout(rounding);
    rbcent = Named(new QRadioButton(QStringLiteral("分"), rounding), "rbcent");
    rbunit = Named(new QRadioButton(QStringLiteral("元"), rounding), "rbunit");
    rbten = Named(new QRadioButton(QStringLiteral("十元"), rounding), "rbten");
    rbhundred = Named(new QRadioButton(QStringLiteral("百元"), rounding), "rbhundred");
    for (QRadioButton *radio : {rbcent, rbunit, rbten, rbhundred})
        roundRow->addWidget(radio);
    roundRow->addStretch(1);
    // Whole units are preselected, the same choice Rounding falls back to. These buttons have
    // their own group box as parent, so they do not interfere with the choice of the creation way.
    rbunit->setChecked(true);
    v->addWidget(rounding);
    v->addStretch(1);

    tstfinish = VtWizardSheet(pclwizard, "tstfinish", QStringLiteral("完成"), QStringLiteral("恭喜！预算成功创建。"), v);
    auto *note = new QLabel(QStringLiteral("请点击“完成”创建新的预算。下一步，您可以从预算表删除不需要的收支项目，"
                                           "也可以增加预算表尚未包括的项目。"),
                            tstfinish);
    note->setWordWrap(true);
    v->addWidget(note);
    v->addStretch(1);
}

// Keeps a pointer to AValue, so the caller's object must outlive the dialog. Edits go to
// FTempObject, and AValue is overwritten only at the end of WizardFinish.
void TBudgetListDlgForm::InitForm(TActionState AAction, TBudgetItem &AValue)
{
    FAaction = AAction;
    FOrginObject = &AValue;
    FTempObject = std::make_unique<TBudgetItem>();
    FTempObject->Assign(AValue);

    const TDateTime today = TDateTime::Today();
    speyear->setValue(today.Year());
    detfrom->SetDate(today.AddMonths(-12));
    detto->SetDate(today);
    lstacct->clear();
    // SecondItems runs parallel to the rows: entry i holds the account ID of row i as text. Both
    // are emptied together, since a leftover entry would shift the IDs against the names.
    lstacct->SecondItems().clear();
    if (TGlobalObject *global = VtGlobalObject()) {
        if (TAccount *accounts = AcctList(*global)) {
            for (int i = 0; i < accounts->Count(); ++i) {
                TVtCollectionItem *acct = accounts->Items(i);
                const int row = lstacct->AddItem(acct->Name());
                lstacct->SecondItems() << QString::number(acct->ID());
                // Every account starts ticked, so choosing part of them means unticking the
                // unwanted ones.
                lstacct->SetChecked(row, true);
            }
        }
    }

    VtWizard->ClearPages();
    if (AAction == asAdd) {
        SetFormTitle(QStringLiteral("新增预算"));
        // Starts without the automatic page; leaving the way page rebuilds the steps from the
        // button then chosen.
        SetSteps(false);
    } else {
        SetFormTitle(QStringLiteral("修改预算"));
        // An existing budget gets only the name and account pages, because editing does not
        // generate category rows again.
        VtWizard->AddPages(QStringLiteral("tstname"), QString());
        VtWizard->AddPages(QStringLiteral("tstacct"), QString());
        edtname->setText(AValue.Name());
        speyear->setValue(AValue.BudgetYear());
        edtcomment->setText(AValue.Comment());
        // 1 means the budget covers chosen accounts only, listed in BudgetAcct. With another value
        // the list stays hidden and fully ticked.
        if (AValue.AcctWay() == 1) {
            chkpartacct->setChecked(true);
            QSet<int> chosen;
            if (TGlobalObject *global = VtGlobalObject()) {
                TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT AcctID FROM BudgetAcct WHERE BudgetID=:BudgetID"),
                                                QVariantList{AValue.ID()});
                for (q->First(); !q->Eof(); q->Next())
                    chosen.insert(NullToInt(q->Fields(0).Value()));
                global->CloseSql(q);
            }
            // Sets every row, ticked or not, because all of them were ticked above.
            for (int i = 0; i < lstacct->count(); ++i)
                lstacct->SetChecked(i, chosen.contains(lstacct->SecondItems().value(i).toInt()));
        }
    }
    pclwizard->setCurrentWidget(tstname);
    VtWizard->Loaded();
    edtname->setFocus();
}

// Replaces the whole step list, so it can be called again when the user goes back and picks
// another way. The automatic page must come before the finishing page.
void TBudgetListDlgForm::SetSteps(bool AAuto)
{
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstname"), QString());
    VtWizard->AddPages(QStringLiteral("tstacct"), QString());
    VtWizard->AddPages(QStringLiteral("tstway"), QString());
    if (AAuto)
        VtWizard->AddPages(QStringLiteral("tstauto"), QString());
    VtWizard->AddPages(QStringLiteral("tstfinish"), QString());
}

// Clears first because it runs again at each opening. Each entry carries the budget ID as its
// value, which WizardFinish reads as the copy source, and the upper-case pinyin initials of its
// name for typing.
void TBudgetListDlgForm::FillBudgetPicker()
{
    TVtLcListBox *list = vclbudget->ListBox();
    list->ClearAll();
    TBudget *budgets = VtBudgetList();
    if (!budgets)
        return;
    for (int i = 0; i < budgets->Count(); ++i) {
        const TBudgetItem *b = budgets->GetItem(i);
        // The fresh item of this run has no row yet.
        if (b == FOrginObject || b->ID() <= 0)
            continue;
        list->AddItems(b->Name(), QString::number(b->ID()), QString(), TVtSpell::PyHeadOfHz(b->Name()).toUpper());
    }
}

// The end must be at least one day after the start; the same day on both sides gives zero months,
// by which AutoBudget could not divide.
bool TBudgetListDlgForm::SearchRangeValid() const
{
    return VtBudgetMonthCount(detfrom->Date(), detto->Date()) > 0.0f;
}

// Refuses a step by setting ACanContinue to false and leaves it untouched otherwise. ATitle is
// compared with the page's object name, not its visible caption.
void TBudgetListDlgForm::WizardNext(const QString &ATitle, bool &ACanContinue)
{
    if (!CheckTypedFields()) {
        ACanContinue = false;
        return;
    }
    if (ATitle == QStringLiteral("tstname")) {
        if (edtname->text().trimmed().isEmpty()) {
            HintError(edtname, QStringLiteral("请填写名称！"));
            ACanContinue = false;
            return;
        }
        // One budget per year, checked for new budgets only: when editing with the year unchanged,
        // the budget's own row would be counted and block the step.
        if (FAaction == asAdd
            && NullToInt(VtRequireGlobal(VtGlobalObject())
                             .SqlOneValue(QStringLiteral("SELECT Count(*) FROM BudgetList WHERE BudgetYear=:AYear"),
                                          QVariantList{speyear->value()}))
                   > 0) {
            HintError(speyear, QStringLiteral("该年度已经有预算了！"));
            ACanContinue = false;
        }
    } else if (ATitle == QStringLiteral("tstway")) {
        // Only here is the creation way known, so the automatic page is added or dropped before
        // the wizard moves on.
        SetSteps(rbauto->isChecked());
        // Copying needs a source. With none picked, the list is opened and the wizard stays on
        // this page.
        if (rbcopy->isChecked() && vclbudget->IntValue() <= 0) {
            vclbudget->setFocus();
            if (!vclbudget->DropDowned())
                vclbudget->DropDown();
            ACanContinue = false;
        }
    } else if (ATitle == QStringLiteral("tstauto")) {
        if (!SearchRangeValid()) {
            HintError(detto, QStringLiteral("请正确设置搜索日期！"));
            ACanContinue = false;
        }
    }
}

// Moves the typed values into the working copy. The period is derived from the year: 2024 gives 1
// January 2024 to 31 December 2024.
void TBudgetListDlgForm::CollectFields()
{
    const int year = speyear->value();
    FTempObject->SetName(edtname->text().trimmed());
    FTempObject->SetBudgetYear(year);
    FTempObject->SetFromDate(TDateTime::Encode(year, 1, 1));
    FTempObject->SetEndDate(TDateTime::Encode(year, 12, 31));
    FTempObject->SetComment(edtcomment->text());
    FTempObject->SetAcctWay(chkpartacct->isChecked() ? 1 : 0);
}

// Needs the budget's ID, so for a new budget it must follow Add. The old rows are deleted first,
// which lets one routine serve both new and edited budgets and leaves no rows when the budget
// covers all accounts.
void TBudgetListDlgForm::AddAccount()
{
    TGlobalObject &global = FTempObject->Global();
    global.ExecSql(QStringLiteral("DELETE FROM BudgetAcct WHERE BudgetID=:BudgetID"), QVariantList{FTempObject->ID()});
    if (FTempObject->AcctWay() != 1)
        return;
    for (int i = 0; i < lstacct->count(); ++i)
        if (lstacct->Checked(i))
            global.ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (:BudgetID,:AcctID)"),
                           QVariantList{FTempObject->ID(), lstacct->SecondItems().value(i).toInt()});
}

// Gives the new budget a row for each income or expense category through
// VtAppendBudgetCategoryRow; list items of another type are skipped by the cast.
void TBudgetListDlgForm::ManualBudget()
{
    CollectFields();
    FTempObject->Add();
    AddAccount();
    TGlobalObject &global = FTempObject->Global();
    TInexCategory *categories = global.InexCategoryList();
    for (int i = 0; i < categories->Count(); ++i)
        if (auto *category = dynamic_cast<TInexCategoryItem *>(categories->Items(i)))
            VtAppendBudgetCategoryRow(global, FTempObject->ID(), *category);
}

TBudgetRounding TBudgetListDlgForm::Rounding() const
{
    if (rbcent->isChecked())
        return TBudgetRounding::Cent;
    if (rbten->isChecked())
        return TBudgetRounding::Ten;
    if (rbhundred->isChecked())
        return TBudgetRounding::Hundred;
    return TBudgetRounding::Unit;
}

// Proposes the same amount for every month: the category's total over the searched days, divided
// by their length in months and rounded. The searched range only supplies the average; the
// budget's own year comes from the first page.
void TBudgetListDlgForm::AutoBudget()
{
    const float months = VtBudgetMonthCount(detfrom->Date(), detto->Date());
    CollectFields();
    FTempObject->Add();
    AddAccount();
    TGlobalObject &global = FTempObject->Global();
    // Rows are gathered here first so that the query is closed before the inserts begin.
    struct TRow
    {
        int Category;
        int Type;
        QString Group;
        Money Order;
        Money Total;
    };
    QList<TRow> rows;
    TVtQueryPtr q = global.OpenSql(VtBudgetActualSql(true),
                                   QVariantList{VtSqlDay(detfrom->Date()), VtSqlDay(detto->Date())});
    for (q->First(); !q->Eof(); q->Next()) {
        // Household income and spending only (the nature of "实际收支"):
        // balance adjustments, transfers and the cash flows of trades are
        // not budgeted; nor is a category whose refunds outweigh it.
        const Money total = NullToCurr(q->Value(QStringLiteral("TotalAmount")));
        if (NullToInt(q->Value(QStringLiteral("InexAttr"))) != kActualInexAttr || total <= Money())
            continue;
        rows << TRow{NullToInt(q->Value(QStringLiteral("ItemID"))), NullToInt(q->Value(QStringLiteral("CategoryType"))),
                     NullToStr(q->Value(QStringLiteral("GroupName"))), NullToCurr(q->Value(QStringLiteral("ListOrder"))),
                     total};
    }
    global.CloseSql(q);

    const TBudgetRounding rounding = Rounding();
    for (const TRow &row : rows) {
        Money a = VtBudgetMonthAmount(row.Total, months, rounding);
        // The totals kept above are positive for both kinds, while planned expenses are stored
        // negative. A total of 12000 over 365 days, rounded to units, becomes -1001 a month for an
        // expense.
        if (row.Type == 1)
            a = -a;
        // The order of this list must follow the placeholders of the INSERT below: eight leading
        // values, twelve months, four quarters, two half-years and the year.
        QVariantList values{FTempObject->ID(), row.Category, row.Group, ToVariant(row.Order), ToVariant(EmptyDate()),
                            ToVariant(a), ToVariant(a), QStringLiteral("每月")};
        for (int m = 0; m < 12; ++m)
            values << ToVariant(a);
        // Longer periods are multiples of the rounded month, not rounded on their own, so the
        // views agree: -1001 a month gives -3003 a quarter, -6006 a half-year and -12012 a year.
        for (int k = 0; k < 4; ++k)
            values << ToVariant(a * 3);
        values << ToVariant(a * 6) << ToVariant(a * 6) << ToVariant(a * 12);
        global.ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,BudgetGroup,OrderNo,AlertBeginDate,"
                                      "Amount,MonthAvg,Period,Month1,Month2,Month3,Month4,Month5,Month6,Month7,Month8,"
                                      "Month9,Month10,Month11,Month12,Quarter1,Quarter2,Quarter3,Quarter4,HalfYear1,"
                                      "HalfYear2,YearSum) VALUES (:BudgetID,:CategoryID,:BudgetGroup,:OrderNo,"
                                      ":AlertBeginDate,:Amount,:MonthAvg,:Period,:M1,:M2,:M3,:M4,:M5,:M6,:M7,:M8,:M9,"
                                      ":M10,:M11,:M12,:Q1,:Q2,:Q3,:Q4,:H1,:H2,:YearSum)"),
                       values);
    }
}

// The order matters: the source's properties are taken over first, then CollectFields puts the
// typed name, year, comment and account choice on top. The accounts also come from the wizard's
// list, not from the source.
void TBudgetListDlgForm::CopyBudget(int ASourceID)
{
    TGlobalObject &global = FTempObject->Global();
    if (TBudgetItem *source = VtFindBudget(ASourceID))
        FTempObject->Assign(*source);
    CollectFields();
    FTempObject->Add();
    AddAccount();
    // Every column after ID and BudgetID, by position.
    QStringList columns;
    // The condition is never true, so no rows are read; the query only supplies the column names.
    // A column added to the table is therefore copied too, as long as ID and BudgetID stay the
    // first two.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM BudgetItem WHERE 1=0"));
    columns = q->FieldNames();
    global.CloseSql(q);
    const QString rest = columns.mid(2).join(QLatin1Char(','));
    // The same column list is used for both the target and the SELECT, so each value lands in its
    // own column; only the budget ID is replaced.
    global.ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,") + rest + QStringLiteral(") SELECT :NewID,") + rest
                       + QStringLiteral(" FROM BudgetItem WHERE BudgetID=:OldID ORDER BY ID"),
                   QVariantList{FTempObject->ID(), ASourceID});
}

// An edited budget takes the first branch, whatever the creation buttons say. The search range is
// checked again here, before anything is written, because AutoBudget depends on it.
void TBudgetListDlgForm::WizardFinish()
{
    TGlobalObject &global = FTempObject->Global();
    if (FAaction == asAdd && rbauto->isChecked() && !SearchRangeValid()) {
        HintError(detto, QStringLiteral("请正确设置搜索日期！"));
        return;
    }
    const int source = vclbudget->IntValue();
    // Add and the collecting steps change the working copy before the work is known to succeed.
    // After a failure this snapshot puts it back, so another press of the finish button starts
    // from the same state.
    TBudgetItem saved;
    saved.Assign(*FTempObject);
    try {
        VtInTrans(global, kUnit, QStringLiteral("TBudgetListDlgForm.VtWizardFinish"), [&] {
            if (FAaction != asAdd) {
                CollectFields();
                FTempObject->Update();
                AddAccount();
            } else if (rbmanual->isChecked()) {
                ManualBudget();
            } else if (rbcopy->isChecked()) {
                CopyBudget(source);
            } else {
                AutoBudget();
            }
        });
    } catch (...) {
        FTempObject->Assign(saved);
        throw;
    }
    // Reached only when the database work did not throw; until then the caller's object still
    // holds its old values.
    FOrginObject->Assign(*FTempObject);
    accept();
}

// Returns the modal result; mrOk means the budget was stored and AValue updated.
int ShowBudgetListDlg(TActionState AAction, TBudgetItem &AValue)
{
    TBudgetListDlgForm form;
    form.InitForm(AAction, AValue);
    return VtExecModal(form);
}

// The new item joins the shared budget list before the wizard opens, since the wizard fills it in
// place. It stays there only after mrOk; a cancel or an exception takes it out again, so the list
// keeps no entry without a stored budget.
int VtCreateNewBudget()
{
    TBudget *budgets = VtBudgetList();
    if (!budgets)
        return -1;
    auto *item = budgets->Add<TBudgetItem>();
    // Finds the item by its address instead of a remembered index, which could be out of date once
    // the dialog has run. The pointer must not be used after this call.
    const auto removeItem = [budgets, item] {
        for (int i = budgets->Count() - 1; i >= 0; --i)
            if (budgets->Items(i) == item) {
                budgets->Delete(i);
                return;
            }
    };
    int result = mrCancel;
    try {
        result = ShowBudgetListDlg(asAdd, *item);
    } catch (...) {
        removeItem();
        throw;
    }
    if (result == mrOk)
        return item->ID();
    removeItem();
    return -1;
}
