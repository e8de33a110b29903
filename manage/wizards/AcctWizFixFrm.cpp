/*
 * Opens a deposit of one of seven kinds, books its first payment and, for three of them, can add a
 * monthly plan. The kind picked in the type step is kept in FFixType and decides the steps, the
 * visible rows, the rate looked up and the formulas. Change handlers keep the rate, end date,
 * balance and end amount current while the user edits. VtWizardNext checks the step being left and
 * prepares later ones. VtWizardFinish reads the widgets again, stores what belongs to the kind,
 * then posts the deposit before any plan.
 */
#include "AcctWizFixFrm.h"

#include "VtAccount.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtFinanceInfo.h"
#include "VtGlobal.h"
#include "VtInstitutionCombo.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtPlanningBase.h"
#include "VtTBXTabs.h"
#include "VtTranObjectCurrency.h"
#include "VtUtils.h"
#include "VtTransactTransfer.h"
#include "VtSummary.h"
#include "VtWizard.h"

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

// One selectable deposit kind. Kind becomes the radio button's id and later FFixType, so the
// switches on FFixType depend on these numbers; Name is the object name and Caption the UTF-8 text
// beside the button.
struct TFixKind
{
    int Kind;
    const char *Name;
    const char *Caption;
};

// Kind 6 (demand deposit) is no fixed deposit and is not offered.
const TFixKind kFixKinds[] = {
    {0, "rbtzczq", "整存整取----整笔存入，到期一次性支取本息"},
    {1, "rbtlczq", "零存整取----每月存入固定金额，到期一次性支取本息"},
    {2, "rbtdhlb", "定活两便----事先不约定存期，一次性存入，一次性支取的储蓄存款"},
    {3, "rbtcbqx", "存本取息----整笔存入，约定取息期到期一次性支取本金、分期支取利息"},
    {4, "rbtzclq", "整存零取----整笔存入，固定期限分期支取"},
    {5, "rbtjycx", "教育储蓄----指定银行开户、存入规定数额资金、用于教育目的的专项储蓄"},
    {7, "rbttzck", "通知存款----不约定存期、支取时需提前通知银行、约定支取日期和金额方能支取的存款"},
};

// The rate kind of the reference table by deposit kind; education savings
// earn the lump-sum rate.
QString RateKindName(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("整存整取");
    case 1: return QStringLiteral("零存整取");
    case 2: return QStringLiteral("定活两便");
    case 3: return QStringLiteral("存本取息");
    case 4: return QStringLiteral("整存零取");
    case 5: return QStringLiteral("整存整取");
    case 6: return QStringLiteral("活期存款");
    default: return QStringLiteral("通知存款");
    }
}

TVtCalcEdit *NewAmount(QWidget *parent, const char *name)
{
    auto *edit = new TVtCalcEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}


} // namespace

// Adds two tabs to those of the base form and wires the live figures. The signals are connected
// last, when all the fields exist and hold their defaults, so no handler can run against a missing
// widget.
TAcctWizFixForm::TAcctWizFixForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizFixForm"));
    SetCaption(QStringLiteral("定期存款"));
    if (auto *bank = qobject_cast<QFormLayout *>(tstbank->layout())) {
        if (auto *label = qobject_cast<QLabel *>(bank->labelForField(edtacctno)))
            label->setText(QStringLiteral("存单号："));
    }

    // 定期类型
    tstfixtype = new QWidget(pclwizard);
    tstfixtype->setObjectName(QStringLiteral("tstfixtype"));
    pclwizard->insertTab(pclwizard->indexOf(tstbaseinfo), tstfixtype, QStringLiteral("定期类型"));
    auto *kinds = new QVBoxLayout(tstfixtype);
    FixRadios = new QButtonGroup(this);
    for (const TFixKind &k : kFixKinds) {
        auto *radio = new QRadioButton(QString::fromUtf8(k.Caption), tstfixtype);
        radio->setObjectName(QString::fromLatin1(k.Name));
        // The kind number is the button id, so checkedId() returns the kind directly; the ids run
        // from 0 to 5 and then 7.
        FixRadios->addButton(radio, k.Kind);
        kinds->addWidget(radio);
    }
    FixRadios->button(0)->setChecked(true);
    kinds->addStretch(1);

    // 定期信息
    tstfixinfo = new QWidget(pclwizard);
    tstfixinfo->setObjectName(QStringLiteral("tstfixinfo"));
    pclwizard->insertTab(pclwizard->indexOf(tstpayacct), tstfixinfo, QStringLiteral("定期信息"));
    FInfoForm = new QFormLayout(tstfixinfo);
    // The captions are separate named labels because SetKindLayout rewrites some of them and
    // AddSummary reads their text and hidden state.
    auto label = [this](const char *name, const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, tstfixinfo);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    vclfixamount = NewAmount(tstfixinfo, "vclfixamount");
    lblfixamount = label("lblfixamount", QStringLiteral("月存金额："), vclfixamount);
    FInfoForm->addRow(lblfixamount, vclfixamount);
    vclfixtime = new QSpinBox(tstfixinfo);
    vclfixtime->setObjectName(QStringLiteral("vclfixtime"));
    vclfixtime->setRange(1, 1000);
    vclfixtime->setValue(1);
    vclfixtimeunit = new QComboBox(tstfixinfo);
    vclfixtimeunit->setObjectName(QStringLiteral("vclfixtimeunit"));
    // Fixed order: the months are read by index, the rate and the end date by text.
    vclfixtimeunit->addItems({QStringLiteral("月"), QStringLiteral("年")});
    // Index 1 is 年, so the default term is 1 year, or 12 months, in agreement with the default end
    // date set below.
    vclfixtimeunit->setCurrentIndex(1);
    lblfixmonth = label("lblfixmonth", QStringLiteral("存期："), vclfixtime);
    // The number and its unit share one container, which is the row's field for the form layout;
    // SetKindLayout therefore reaches this row through vclfixtime->parentWidget().
    FInfoForm->addRow(lblfixmonth, FieldRow(tstfixinfo, {vclfixtime, vclfixtimeunit}));
    vclannualrate = NewAmount(tstfixinfo, "vclannualrate");
    VtMakePercentEdit(vclannualrate);
    lblannualrate = label("lblannualrate", QStringLiteral("年利率："), vclannualrate);
    FInfoForm->addRow(lblannualrate, FieldRow(tstfixinfo, {vclannualrate, new QLabel(QStringLiteral("%"), tstfixinfo)}));
    vclfixopendate = new TVtDateEdit(tstfixinfo);
    vclfixopendate->setObjectName(QStringLiteral("vclfixopendate"));
    lblfixopendate = label("lblfixopendate", QStringLiteral("起存日期："), vclfixopendate);
    FInfoForm->addRow(lblfixopendate, vclfixopendate);
    vclfixenddate = new TVtDateEdit(tstfixinfo);
    vclfixenddate->setObjectName(QStringLiteral("vclfixenddate"));
    lblfixenddate = label("lblfixenddate", QStringLiteral("到期日期："), vclfixenddate);
    FInfoForm->addRow(lblfixenddate, vclfixenddate);
    vclendamount = NewAmount(tstfixinfo, "vclendamount");
    lblendamount = label("lblendamount", QStringLiteral("到期本息："), vclendamount);
    FInfoForm->addRow(lblendamount, vclendamount);
    vclcurrentbalance = NewAmount(tstfixinfo, "vclcurrentbalance");
    lblcurrentbalance = label("lblcurrentbalance", QStringLiteral("当前余额："), vclcurrentbalance);
    FInfoForm->addRow(lblcurrentbalance, vclcurrentbalance);
    vcllevyinterest = new QCheckBox(QStringLiteral("扣利息税"), tstfixinfo);
    vcllevyinterest->setObjectName(QStringLiteral("vcllevyinterest"));
    vcllevyrate = NewAmount(tstfixinfo, "vcllevyrate");
    vcllevyrate->SetValue(5);
    FLevyRow = FieldRow(tstfixinfo, {vcllevyinterest, vcllevyrate, new QLabel(QStringLiteral("%"), tstfixinfo)});
    FInfoForm->addRow(QString(), FLevyRow);
    vclfixcontinue = new QCheckBox(QStringLiteral("到期自动续存"), tstfixinfo);
    vclfixcontinue->setObjectName(QStringLiteral("vclfixcontinue"));
    FInfoForm->addRow(QString(), vclfixcontinue);
    vclfixflag = new QComboBox(tstfixinfo);
    vclfixflag->setObjectName(QStringLiteral("vclfixflag"));
    vclfixflag->addItems({QStringLiteral("一天"), QStringLiteral("七天")});
    lblfixflag = label("lblfixflag", QStringLiteral("存款方式："), vclfixflag);
    FInfoForm->addRow(lblfixflag, vclfixflag);
    FInfoForm->setRowVisible(vclfixflag, false);
    FInfoForm->setRowVisible(vclfixcontinue, false);

    const TDateTime today = TDateTime::Today();
    vclfixopendate->SetDate(today);
    vclfixenddate->SetDate(today.AddMonths(12));

    // Live figures: every change of kind, term, dates, amount, rate or
    // currency recomputes the end amount (a rate the lookup writes raises no
    // change, so the lookup recomputes it itself); no handler writes a
    // field that leads back to itself.
    connect(vclfixamount, &TVtCalcEdit::Changed, this, [this] {
        CalcEndAmount();
        CalcCurrentBalance();
    });
    connect(vclannualrate, &TVtCalcEdit::Changed, this, &TAcctWizFixForm::CalcEndAmount);
    connect(vclfixflag, &QComboBox::currentIndexChanged, this, &TAcctWizFixForm::LookupAnnualRate);
    // A new term affects the rate, the end date and, for kind 4, the number of monthly drawings
    // behind the current balance.
    auto termChanged = [this] {
        LookupAnnualRate();
        CalcEndDate();
        CalcCurrentBalance();
    };
    connect(vclfixtimeunit, &QComboBox::currentIndexChanged, this, termChanged);
    connect(vclfixtime, &QSpinBox::valueChanged, this, termChanged);
    // The end date follows the opening date as it follows the term.
    connect(vclfixopendate, &TVtDateEdit::Changed, this, &TAcctWizFixForm::CalcEndDate);
    connect(vclfixenddate, &TVtDateEdit::Changed, this, &TAcctWizFixForm::CalcEndAmount);
    connect(vcllevyinterest, &QCheckBox::toggled, this, &TAcctWizFixForm::CalcEndAmount);
    connect(vcllevyrate, &TVtCalcEdit::Changed, this, &TAcctWizFixForm::CalcEndAmount);
}

void TAcctWizFixForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    FFormAcctType = 12;
}

void TAcctWizFixForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    SetSteps(true);
}

// The order carries data: the kind is settled before the rows of tstfixinfo are shown, and the
// currency before its rate is needed. Without a plan an empty entry takes the place of the plan
// step.
void TAcctWizFixForm::SetSteps(bool AWithPlan)
{
    SetStepList({{"tstaccttype", "账户类型"},
                 {"tstfixtype", "定期类型"},
                 {"tstbaseinfo", "基本信息"},
                 {"tstbank", "银行信息"},
                 {"tstfixinfo", "定期信息"},
                 {"tstpayacct", "资金账户"},
                 AWithPlan ? TWizardStep{"tstplan", "存取计划"} : TWizardStep{},
                 {"tstfinish", "检查确认"}});
}

// Turns the term into months: 3 with 年 gives 3 * 12 = 36, while 3 with 月 stays 3.
int TAcctWizFixForm::GetDepoMonths() const
{
    return vclfixtime->value() * (vclfixtimeunit->currentIndex() != 0 ? 12 : 1);
}

// Fills in the reference rate for the currency, kind and term, replacing one typed by hand. It
// runs on each change of term or notice period and when the type step or a valid base-info step is
// left. Without a global object the rate and the end amount stay as they are.
void TAcctWizFixForm::LookupAnnualRate()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    int months = vclfixtime->value();
    if (vclfixtimeunit->currentText() == QStringLiteral("年"))
        months *= 12;
    const QString code = global->CurrencyList()->GetStandardCodeByID(bcbcurrency->IntValue());
    const QString notice = FFixType == 7 ? vclfixflag->currentText() : QString();
    const Money rate = TFIBankRate::GetRate(code, RateKindName(FFixType), months, notice);
    // A rate written by the program raises no change of its own: the end
    // amount follows it here.
    vclannualrate->SetValue(rate.ToDouble());
    CalcEndAmount();
}

// Adds the term to the opening date in months, so 2 with 年 adds 24. An end date entered by hand
// lasts only until the opening date or the term changes again.
void TAcctWizFixForm::CalcEndDate()
{
    const TDateTime open = vclfixopendate->Date().DateOnly();
    const int term = vclfixtime->value();
    if (vclfixtimeunit->currentText() == QStringLiteral("月"))
        vclfixenddate->SetDate(open.AddMonths(term));
    else if (vclfixtimeunit->currentText() == QStringLiteral("年"))
        vclfixenddate->SetDate(open.AddMonths(term * 12));
}

// Sets what the account holds right after opening, which PostFirstDeposit posts for kinds 1, 4 and
// 5. Kinds 1 and 5 start with one monthly payment. Kind 4 starts with the whole sum to be drawn:
// 500 a month for 1 year gives 500 * 12 = 6000. The other kinds get 0 here and post the amount
// field instead.
void TAcctWizFixForm::CalcCurrentBalance()
{
    const double amount = vclfixamount->Value();
    if (FFixType == 1 || FFixType == 5)
        vclcurrentbalance->SetValue(amount);
    else if (FFixType == 4)
        vclcurrentbalance->SetValue((Money::FromDouble(amount) * int64_t(GetDepoMonths())).ToDouble());
    else
        vclcurrentbalance->SetValue(0);
}

// Works out the maturity figure in three moves: the capital that earns interest, the interest less
// tax, and the sum to show. It writes only vclendamount, which has no change handler here, so the
// handlers can call it without looping.
void TAcctWizFixForm::CalcEndAmount()
{
    const int months = GetDepoMonths();
    const Money amount = Money::FromDouble(vclfixamount->Value());
    Money capital;
    // For kinds 1 and 5 the capital is a single monthly payment; for kind 4 it is the whole sum
    // paid in. Kinds 2 and 7 keep zero capital, as their end amount is neither shown nor stored.
    switch (FFixType) {
    case 0: case 1: case 3: case 5: capital = amount; break;
    case 4: capital = amount * int64_t(months); break;
    default: break;
    }
    // Passing the rate through Money rounds it as VtWizardFinish does when storing it, so the
    // figure shown rests on the stored rate.
    const double rate = Money::FromDouble(vclannualrate->Value()).ToDouble();
    Money interest = TCalcInterest::CalcDepoInterest(TDepoType(FFixType), capital, months, rate,
                                                     vclfixopendate->Date().DateOnly(),
                                                     vclfixenddate->Date().DateOnly(), 0);
    // The tax reduces the interest, not the capital: at 5 percent, interest of 200 becomes (1 -
    // 0.05) * 200 = 190.
    if (vcllevyinterest->isChecked())
        interest = Money::FromDouble((1.0 - vcllevyrate->Value() / 100.0) * interest.ToDouble());
    Money end;
    // Kinds 1 and 5 get every payment back: 100 a month over 12 months with interest of 20 gives
    // 20 + 100 * 12 = 1220. Kind 4 shows the interest alone, because its capital is drawn month by
    // month.
    if (FFixType == 1 || FFixType == 5)
        end = interest + capital * int64_t(months);
    else if (FFixType == 4)
        end = interest;
    else
        end = interest + capital;
    vclendamount->SetValue(end.ToDouble());
}

// Restores a common state first, then applies what differs for the chosen kind. The user can step
// back and choose another kind, and without the reset the hidden rows and captions of the previous
// one would remain. Hiding a row hides its label as well, which AddSummary relies on.
void TAcctWizFixForm::SetKindLayout()
{
    lblfixamount->setText(QStringLiteral("存款金额："));
    lblendamount->setText(QStringLiteral("到期本息："));
    for (QWidget *field : std::initializer_list<QWidget *>{vclfixtime->parentWidget(), vclfixopendate, vclfixenddate,
                                                           vclcurrentbalance, vclendamount,
                                                           vclannualrate->parentWidget()})
        FInfoForm->setRowVisible(field, true);
    vcllevyinterest->setEnabled(true);
    vcllevyrate->setEnabled(true);
    FInfoForm->setRowVisible(vclfixflag, false);
    FInfoForm->setRowVisible(vclfixcontinue, false);
    switch (FFixType) {
    case 0:
        FInfoForm->setRowVisible(vclcurrentbalance, false);
        FInfoForm->setRowVisible(vclfixcontinue, true);
        break;
    case 1:
        lblfixamount->setText(QStringLiteral("月存金额："));
        lblendamount->setText(QStringLiteral("到期金额："));
        break;
    case 2:
    case 7:
        // These two kinds have no agreed term, so the rows that depend on one are hidden. Kind 2
        // also loses the rate, and kind 7 gains the notice period.
        FInfoForm->setRowVisible(vclfixtime->parentWidget(), false);
        FInfoForm->setRowVisible(vclfixenddate, false);
        FInfoForm->setRowVisible(vclcurrentbalance, false);
        FInfoForm->setRowVisible(vclendamount, false);
        if (FFixType == 2)
            FInfoForm->setRowVisible(vclannualrate->parentWidget(), false);
        else
            FInfoForm->setRowVisible(vclfixflag, true);
        break;
    case 3:
        FInfoForm->setRowVisible(vclcurrentbalance, false);
        break;
    case 4:
        lblfixamount->setText(QStringLiteral("月取金额："));
        lblendamount->setText(QStringLiteral("到期利息："));
        break;
    case 5:
        lblfixamount->setText(QStringLiteral("月存金额："));
        lblendamount->setText(QStringLiteral("到期金额："));
        // If the tax was ticked, this also fires the toggle handler, which recomputes the end
        // amount.
        vcllevyinterest->setChecked(false);
        break;
    default:
        break;
    }
}

// Title names the step being left. Each branch checks that step's fields, clearing CanContinue to
// stay on it, or prepares what later steps show.
void TAcctWizFixForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (Title == QLatin1String("tstbaseinfo")) {
        if (edtname->text().trimmed().isEmpty()) {
            HintError(edtname, QStringLiteral("请填写账户名称！"));
            CanContinue = false;
            return;
        }
        if (bcbcurrency->IntValue() < VtRequireGlobal().Code().SC_CurrencyLow()) {
            HintError(bcbcurrency, QStringLiteral("请选择币种！"));
            CanContinue = false;
            return;
        }
        // The rate depends on the currency as well.
        LookupAnnualRate();
    } else if (Title == QLatin1String("tstfixtype")) {
        // checkedId() is -1 when no button is chosen; that falls back to kind 0.
        FFixType = FixRadios->checkedId() < 0 ? 0 : FixRadios->checkedId();
        // Kinds 1, 3 and 4 get the plan step. VtWizardFinish tests the same three kinds, so a
        // change here must be made there too.
        SetSteps(FFixType == 1 || FFixType == 3 || FFixType == 4);
        SetKindLayout();
        LookupAnnualRate();
        // Needed even when the amount has not changed, because the balance formula depends on the
        // kind.
        CalcCurrentBalance();
    } else if (Title == QLatin1String("tstfixinfo")) {
        // The label is read at this moment so that the message names the amount as the chosen kind
        // does: 月存金额： loses its colon and becomes 月存金额. The chain stops at the first refused
        // field. Kind 2 skips the rate, whose row is hidden.
        if (RefuseNegative(vclfixamount, lblfixamount->text().remove(QStringLiteral("：")), CanContinue)
            || (FFixType != 2 && RefuseNegative(vclannualrate, QStringLiteral("年利率"), CanContinue))
            || (vcllevyinterest->isChecked() && RefuseNegative(vcllevyrate, QStringLiteral("利息税率"), CanContinue)))
            return;
        if (Money::FromDouble(vclfixamount->Value()).IsZero()) {
            HintError(vclfixamount, QStringLiteral("请填写金额！"));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstplan")) {
        if (vclsetupplan->isChecked() && vclautoacct->IntValue() < VtRequireGlobal().Code().SC_AccountLow()) {
            HintError(vclautoacct, QStringLiteral("请选择账户！"));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstpayacct")) {
        // The pay-account step is in both step lists, so the summary is built whether or not a
        // plan step follows.
        AddSummary();
    }
}

void TAcctWizFixForm::AddSummary()
{
    TVtSummary summary;
    AddBaseSummary(summary);
    summary.Text(QStringLiteral("开户银行"), bbcopenbank->text())
        .Text(QStringLiteral("存单号"), edtacctno->text())
        .Text(QStringLiteral("客户号"), edtclientno->text())
        .Text(QStringLiteral("联系方式"), edtcontactway->text())
        .Text(QStringLiteral("备注"), edtfinancememo->text());
    AddGroupSummary(summary);
    // Only the rows the kind shows.
    auto shown = [](QLabel *label) { return !label->isHidden(); };
    auto money = [](TVtCalcEdit *edit) { return Money::FromDouble(edit->Value()); };
    // shown() relies on isHidden() because another tab is open at this step: isVisible() would be
    // false for all of these labels, including those of rows the kind uses.
    if (shown(lblfixamount))
        summary.Amount(lblfixamount->text(), money(vclfixamount));
    if (shown(lblfixmonth))
        summary.Text(lblfixmonth->text(), QString::number(vclfixtime->value()) + vclfixtimeunit->currentText());
    if (shown(lblfixflag))
        summary.Text(lblfixflag->text(), vclfixflag->currentText());
    if (shown(lblannualrate))
        summary.Amount(lblannualrate->text(), money(vclannualrate), TVtSummary::ShowZero, 2, QStringLiteral("%"));
    if (shown(lblfixopendate))
        summary.Text(lblfixopendate->text(), vclfixopendate->Date().ToDateText());
    if (shown(lblfixenddate))
        summary.Text(lblfixenddate->text(), vclfixenddate->Date().ToDateText());
    if (shown(lblendamount))
        summary.Amount(lblendamount->text(), money(vclendamount));
    if (shown(lblcurrentbalance))
        summary.Amount(lblcurrentbalance->text(), money(vclcurrentbalance));
    if (vcllevyinterest->isChecked())
        summary.Amount(QStringLiteral("扣利息税"), money(vcllevyrate), TVtSummary::ShowZero, 2, QStringLiteral("%"));
    // This row was added without a label, so the check box itself tells whether the row is hidden.
    if (vclfixcontinue->isChecked() && !vclfixcontinue->isHidden())
        summary.Text(QStringLiteral("自动续存"), QStringLiteral("是"));
    ShowSummary(summary);
}

void TAcctWizFixForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    auto *account = accounts->Add<TAcctFixItem>();
    SetBaseFields(account);
    SetBankFields(account);
    account->SetGroupIDField(bcbacctgroup->IntValue());
    account->SetFixType(FFixType);
    // Only what the chosen kind shows is stored: a field left filled by
    // another kind before 上一步 (a term, an end date, renewal) is not its.
    const bool termed = FFixType != 2 && FFixType != 7;
    // Stored in months whatever unit was chosen: 2 with 年 is stored as 24.
    account->SetFixMonthField(termed ? GetDepoMonths() : 0);
    account->SetFixAmountField(Money::FromDouble(vclfixamount->Value()));
    account->SetAnnualRateField(Money::FromDouble(vclannualrate->Value()));
    account->SetFixOpenDateField(vclfixopendate->Date().DateOnly());
    account->SetFixEndDateField(termed ? vclfixenddate->Date().DateOnly() : EmptyDate());
    account->SetFixEndAmountField(termed ? Money::FromDouble(vclendamount->Value()) : Money());
    account->SetFixContinueField(FFixType == 0 && vclfixcontinue->isChecked());
    // The notice period chosen for a notice deposit stays with it.
    if (FFixType == 7)
        account->SetFixFlagField(vclfixflag->currentText());
    account->SetLevyInterestField(vcllevyinterest->isChecked());
    account->SetLevyRateField(Money::FromDouble(vcllevyrate->Value()));
    AddItemProtocol(accounts, account, [this, account](QString &refusal) {
        // If the first deposit is refused, its message stays in refusal and no plan is created.
        if (!PostFirstDeposit(account, refusal))
            return false;
        // The kind is tested as well as the box, which may still be ticked from a kind chosen
        // before the user stepped back.
        if ((FFixType == 1 || FFixType == 3 || FFixType == 4) && vclsetupplan->isChecked()) {
            if (!PayCurrencyMatches(vclautoacct->IntValue(), account->CurrID(), refusal))
                return false;
            AddDepositPlan(account);
        }
        return true;
    });
}

// Posts the opening payment, dated on the opening day. True also covers a zero amount, where there
// is nothing to post; false comes with the reason in refusal.
bool TAcctWizFixForm::PostFirstDeposit(TAcctFixItem *AAccount, QString &refusal)
{
    TGlobalObject &global = VtRequireGlobal();
    Money amount;
    // For these kinds the amount field holds a monthly figure, so the sum comes from the current
    // balance: kind 4 with 500 a month for 1 year posts 6000, not 500.
    if (FFixType == 1 || FFixType == 4 || FFixType == 5)
        amount = Money::FromDouble(vclcurrentbalance->Value());
    else
        amount = Money::FromDouble(vclfixamount->Value());
    if (amount.IsZero())
        return true;
    const int payAcct = vclcashacct->IntValue();
    if (!PayCurrencyMatches(payAcct, AAccount->CurrID(), refusal))
        return false;
    TFixDepositTransact deposit(&global);
    deposit.SetTranDate(vclfixopendate->Date().DateOnly());
    deposit.SetAcctIDA(AAccount->ID());
    deposit.SetDebitA(amount);
    // Without a pay account the posting has only the deposit side; with one, the same amount is
    // credited to that account.
    if (payAcct >= global.Code().SC_AccountLow()) {
        deposit.SetAcctIDB(payAcct);
        deposit.SetCreditB(amount);
    }
    if (!deposit.Add()) {
        refusal = deposit.RulesErrorMsg();
        return false;
    }
    return true;
}

// Builds a monthly plan running from the opening date to the end date and fills in its record. The
// caller admits only kinds 1, 3 and 4, and the final else below relies on that to mean kind 4.
void TAcctWizFixForm::AddDepositPlan(TAcctFixItem *AAccount)
{
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime open = vclfixopendate->Date().DateOnly();
    TPlanSetup setup;
    setup.BeginDate = open;
    setup.EndWay = 2;
    setup.EndDate = vclfixenddate->Date().DateOnly();
    setup.Frequency = 1;
    setup.FreqUnit = pruMonth;
    setup.FreqOption = 0;
    // The plan follows the opening day of the month: a deposit opened on the 15th gives "15".
    setup.FreqParam1 = QString::number(open.Day());
    setup.AcctID = AAccount->ID();
    const int planAcct = vclautoacct->IntValue();
    // The reminder is tested first and so wins over automatic entry, which also needs a chosen
    // account. If neither applies, ExecWay keeps its TPlanSetup default unless kind 3 sets it
    // below.
    if (vclalertme->isChecked()) {
        setup.RemindDay = vclremindday->value();
        setup.ExecWay = 0;
    } else if (vclautoenter->isChecked() && planAcct >= global.Code().SC_AccountLow()) {
        setup.ExecWay = 1;
    }
    // Interest of a kind-3 deposit is not known ahead: its plan can only remind.
    if (FFixType == 3)
        setup.ExecWay = 0;
    TScheduleItemBase *plan = NewFinishPlan(AAccount->Name() + QStringLiteral("计划"), setup);
    if (!plan)
        return;
    TTransact *record = plan->PlanRecord();
    const Money amount = Money::FromDouble(vclfixamount->Value());
    record->SetAcctIDA(AAccount->ID());
    record->SetAcctIDB(planAcct);
    // Side A is the deposit and side B the plan account. With 500 a month, kind 1 debits 500 to
    // the deposit and credits it to the other account; kind 4 reverses the two sides. Kind 3
    // leaves both amounts at zero.
    if (FFixType == 1) {
        record->SetTranType(ttFixDeposit);
        record->SetDebitA(amount);
        record->SetCreditB(amount);
    } else if (FFixType == 3) {
        record->SetTranType(ttFixWithDraw);
        record->SetCreditA(Money());
        record->SetDebitB(Money());
    } else {
        record->SetTranType(ttFixWithDraw);
        record->SetCreditA(amount);
        record->SetDebitB(amount);
    }
    // Comes last, so that the plan is added with its record already filled in.
    plan->Add();
}
