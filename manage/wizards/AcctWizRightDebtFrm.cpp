/*
 * Collects the terms of a loan, borrowed or lent, works out its repayment schedule and writes the
 * account with its opening entries. Edits on the pages run CalcEveryAmount, which copies the
 * inputs into ACapital, ATotalMonth, APayInterval and AAnnualRate; Instalments reads these fields,
 * so they must be current before paid principal is computed or posted. FCalculating keeps the
 * calculating handlers from setting each other off. VtWizardNext checks a page as it is left and
 * decides whether the plan step is needed. VtWizardFinish fills the item, and PostWrites posts the
 * principal, the instalments already paid and the plan.
 */
#include "AcctWizRightDebtFrm.h"

#include "VtAccount.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtPlanningBase.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObjectContact.h"
#include "VtTransactRightDebt.h"
#include "VtTransactTransfer.h"
#include "VtSummary.h"
#include "VtWizard.h"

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

#include <algorithm>
#include <cmath>

namespace {

const char *const kUnit = "AcctWizRightDebtFrm";



// The order of the units is tied to the factor table in MonthsOf; current is an index into it.
QComboBox *TermUnits(QWidget *parent, const char *name, int current)
{
    auto *units = new QComboBox(parent);
    units->setObjectName(QString::fromLatin1(name));
    units->addItems({QStringLiteral("月"), QStringLiteral("季度"), QStringLiteral("年")});
    units->setCurrentIndex(current);
    return units;
}

// Turns a number and its unit into months: 2 with 季度 gives 2 * 3 = 6. Without a selected unit
// (index -1) the number is taken as months.
int MonthsOf(const QSpinBox *num, const QComboBox *unit)
{
    static const int factor[] = {1, 3, 12};
    const int i = unit->currentIndex();
    return num->value() * (i >= 0 && i < 3 ? factor[i] : 1);
}

// Used for the rate as well as for sums, so the annual rate also passes through Money before it is
// calculated with.
Money Amount(TVtCalcEdit *edit)
{
    return Money::FromDouble(edit->Value());
}

} // namespace

TAcctWizRightDebtForm::TAcctWizRightDebtForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizRightDebtForm"));
    SetCaption(QStringLiteral("借款与贷款"));

    // 基本信息: the nature of the loan and the asset it bought.
    lblcontact->setText(QStringLiteral("债务人："));
    auto *base = qobject_cast<QFormLayout *>(tstbaseinfo->layout());
    vcldebtattr = Named(new QRadioButton(QStringLiteral("借入款"), tstbaseinfo), "vcldebtattr");
    vclrightattr = Named(new QRadioButton(QStringLiteral("借出款"), tstbaseinfo), "vclrightattr");
    // Set before AttrChanged is connected, so the handler does not run here; the captions given in
    // this constructor are already those of a borrowed loan.
    vcldebtattr->setChecked(true);
    base->addRow(QStringLiteral("借款性质："), FieldRow(tstbaseinfo, {vcldebtattr, vclrightattr}));
    vclloanassetid = Named(new TVtAcctCombo(tstbaseinfo), "vclloanassetid");
    vclloanassetid->SetEditorEnabled(false);
    vclloanassetid->OnFilterAccount = [](TAcctBasicItem *acct, bool &allow) { allow = acct->AcctType() == 44; };
    lblloanassetid = Named(new QLabel(QStringLiteral("相关资产："), tstbaseinfo), "lblloanassetid");
    lblloanassetid->setBuddy(vclloanassetid);
    base->addRow(lblloanassetid, vclloanassetid);

    // 借款情况
    tstrightdebt = Named(new QWidget(pclwizard), "tstrightdebt");
    pclwizard->insertTab(pclwizard->indexOf(tstopenbalance), tstrightdebt, QStringLiteral("借款情况"));
    auto *loan = new QFormLayout(tstrightdebt);
    vclloanamount = Named(new TVtCalcEdit(tstrightdebt), "vclloanamount");
    loan->addRow(QStringLiteral("借款金额：*"), vclloanamount);
    vclloantimenum = Named(new QSpinBox(tstrightdebt), "vclloantimenum");
    // The minimum of 1 keeps the term from being zero or negative, which the month divisions
    // further down rely on.
    vclloantimenum->setRange(1, 1200);
    vclloantimeunit = TermUnits(tstrightdebt, "vclloantimeunit", 2);
    loan->addRow(QStringLiteral("借款时间：*"), FieldRow(tstrightdebt, {vclloantimenum, vclloantimeunit}));
    vclloanopendate = Named(new TVtDateEdit(tstrightdebt), "vclloanopendate");
    vclloanopendate->SetDate(TDateTime::Today());
    loan->addRow(QStringLiteral("借贷发生日："), vclloanopendate);
    vclloanenddate = Named(new TVtDateEdit(tstrightdebt), "vclloanenddate");
    // Agrees with the starting term: the number begins at its minimum 1 and the unit at 年, which
    // is 12 months. UpdateLoanEndDate takes over once the signals are connected.
    vclloanenddate->SetDate(TDateTime::Today().AddMonths(12));
    loan->addRow(QStringLiteral("到期日期："), vclloanenddate);
    vclparty = Named(new TVtContactCombo(tstrightdebt), "vclparty");
    lblparty = Named(new QLabel(QStringLiteral("借自："), tstrightdebt), "lblparty");
    lblparty->setBuddy(vclparty);
    loan->addRow(lblparty, vclparty);
    vclwarrantor = Named(new TVtContactCombo(tstrightdebt), "vclwarrantor");
    loan->addRow(QStringLiteral("担保人："), vclwarrantor);
    vclloanannualrate = Named(new TVtCalcEdit(tstrightdebt), "vclloanannualrate");
    VtMakePercentEdit(vclloanannualrate);
    loan->addRow(QStringLiteral("年利率%："), vclloanannualrate);
    auto *cashNote = new QLabel(QStringLiteral("如需要将借款金额记入资金账户请选择相应资金账户"
                                               "（在开始用本软件记账前发生的借款不需选择）："),
                                tstrightdebt);
    cashNote->setWordWrap(true);
    loan->addRow(cashNote);
    vclloancashacct = Named(new TVtAcctCombo(tstrightdebt), "vclloancashacct");
    vclloancashacct->SetEditorEnabled(false);
    // The principal is posted as it is: only money accounts of the loan's currency.
    vclloancashacct->OnFilterAccount = [this](TAcctBasicItem *acct, bool &allow) {
        // The currency is read when the filter runs, not when it is set, so a currency chosen
        // later on the first page counts.
        allow = acct->IsCashAccount() && InPayCurrency(acct, bcbcurrency->IntValue());
    };
    WatchPayPicker(vclloancashacct);
    loan->addRow(QString(), vclloancashacct);

    // 还款方式
    tstpaymode = Named(new QWidget(pclwizard), "tstpaymode");
    // Inserted at the place of tstopenbalance, which the loan page has already pushed back by one,
    // so this page lands between the two.
    pclwizard->insertTab(pclwizard->indexOf(tstopenbalance), tstpaymode, QStringLiteral("还款方式"));
    auto *mode = new QVBoxLayout(tstpaymode);
    auto *modeForm = new QFormLayout;
    vclpaymode = Named(new QComboBox(tstpaymode), "vclpaymode");
    // The index is the repayment mode itself: PayMode returns it, the code tests it as 0, 1 or 2,
    // and it is stored in the account. Reordering the entries would change the meaning of saved
    // loans.
    vclpaymode->addItems({QStringLiteral("不定"), QStringLiteral("等额本息"), QStringLiteral("等额本金")});
    modeForm->addRow(QStringLiteral("选择还款方法："), vclpaymode);
    mode->addLayout(modeForm);
    // Said at the choice, not first on the summary: 不定 makes no schedule.
    lblnoschedule = Named(new QLabel(QStringLiteral("“不定”不生成还款计划：每次还款时请自己记一笔。"), tstpaymode),
                          "lblnoschedule");
    lblnoschedule->setWordWrap(true);
    VtSetTextRole(lblnoschedule, QStringLiteral("secondary"));
    mode->addWidget(lblnoschedule);
    gbxpayway = Named(new QGroupBox(QStringLiteral("还款方式"), tstpaymode), "gbxpayway");
    auto *way = new QFormLayout(gbxpayway);
    vclpayperiodnum = Named(new QSpinBox(gbxpayway), "vclpayperiodnum");
    vclpayperiodnum->setRange(1, 1200);
    vclpayperiodunit = TermUnits(gbxpayway, "vclpayperiodunit", 0);
    way->addRow(QStringLiteral("还款频率："), FieldRow(gbxpayway, {vclpayperiodnum, vclpayperiodunit}));
    vcleveryamount = Named(new TVtCalcEdit(gbxpayway), "vcleveryamount");
    way->addRow(QStringLiteral("每期还款额："), vcleveryamount);
    vclballoonend = Named(new TVtCalcEdit(gbxpayway), "vclballoonend");
    way->addRow(QStringLiteral("最后一次归还的本金（气球贷款）："), vclballoonend);
    vclfirstpaydate = Named(new TVtDateEdit(gbxpayway), "vclfirstpaydate");
    way->addRow(QStringLiteral("首次还款日："), vclfirstpaydate);
    mode->addWidget(gbxpayway);
    gbxhaspay = Named(new QGroupBox(QStringLiteral("已还情况"), tstpaymode), "gbxhaspay");
    auto *paid = new QFormLayout(gbxhaspay);
    vclpaytime = Named(new QSpinBox(gbxhaspay), "vclpaytime");
    // The range is just a wide limit; CheckSchedule compares the count with the real number of
    // instalments.
    vclpaytime->setRange(0, 12000);
    paid->addRow(QStringLiteral("已还期数："), vclpaytime);
    vclpayedamount = Named(new TVtCalcEdit(gbxhaspay), "vclpayedamount");
    paid->addRow(QStringLiteral("已还本金："), vclpayedamount);
    vclleftamount = Named(new TVtCalcEdit(gbxhaspay), "vclleftamount");
    paid->addRow(QStringLiteral("剩余本金："), vclleftamount);
    mode->addWidget(gbxhaspay);
    mode->addStretch(1);
    // The mode starts at 不定 and its signal is not connected yet, so the hidden state must be set
    // by hand to match.
    gbxpayway->setVisible(false);
    gbxhaspay->setVisible(false);

    if (auto *note = tstplan->findChild<QLabel *>(QStringLiteral("lblplannote")))
        note->setText(QStringLiteral("还款计划将定期提醒或自动记账，以方便您的使用本软件。"));

    // One button is enough: the two exclude each other, so choosing the other one toggles this one
    // too.
    connect(vcldebtattr, &QRadioButton::toggled, this, &TAcctWizRightDebtForm::AttrChanged);
    connect(vclpaymode, &QComboBox::currentIndexChanged, this, [this] {
        const bool schedule = PayMode() > 0;
        gbxpayway->setVisible(schedule);
        gbxhaspay->setVisible(schedule);
        lblnoschedule->setVisible(!schedule);
        // A new mode needs another formula, so the instalment and the paid principal are worked
        // out again at once.
        CalcEveryAmount();
    });
    // The end date follows the start and the term.
    connect(vclloanopendate, &TVtDateEdit::Changed, this, &TAcctWizRightDebtForm::UpdateLoanEndDate);
    connect(vclloantimenum, &QSpinBox::valueChanged, this, &TAcctWizRightDebtForm::UpdateLoanEndDate);
    connect(vclloantimeunit, &QComboBox::currentIndexChanged, this, &TAcctWizRightDebtForm::UpdateLoanEndDate);
    // Every input of the schedule keeps the instalment and the paid
    // principal current.
    for (TVtCalcEdit *edit : {vclloanamount, vclloanannualrate, vclballoonend})
        connect(edit, &TVtCalcEdit::Changed, this, &TAcctWizRightDebtForm::CalcEveryAmount);
    // The term feeds two handlers, the end date above and the instalment here.
    connect(vclloantimenum, &QSpinBox::valueChanged, this, &TAcctWizRightDebtForm::CalcEveryAmount);
    connect(vclloantimeunit, &QComboBox::currentIndexChanged, this, &TAcctWizRightDebtForm::CalcEveryAmount);
    connect(vclpayperiodnum, &QSpinBox::valueChanged, this, &TAcctWizRightDebtForm::CalcEveryAmount);
    connect(vclpayperiodunit, &QComboBox::currentIndexChanged, this, &TAcctWizRightDebtForm::CalcEveryAmount);
    // The count sets the paid principal, but a typed principal does not set the count; the next
    // connection changes the remaining principal alone.
    connect(vclpaytime, &QSpinBox::valueChanged, this, &TAcctWizRightDebtForm::CalcPaidPrincipal);
    connect(vclpayedamount, &TVtCalcEdit::Changed, this, &TAcctWizRightDebtForm::PaidAmountChanged);
}

void TAcctWizRightDebtForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    FFormAcctType = 80;
}

void TAcctWizRightDebtForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // The mode starts at 不定, which has no plan, so the plan step is left out until the repayment
    // page has been checked.
    SetSteps(false);
}

// Sets the whole step list again, with an empty step in the plan's place when there is nothing to
// plan. VtWizardNext calls it when leaving the repayment page, so going back and changing the mode
// also changes the steps.
void TAcctWizRightDebtForm::SetSteps(bool AWithPlan)
{
    SetStepList({{"tstaccttype", "账户类型"},
                 {"tstbaseinfo", "基本信息"},
                 {"tstrightdebt", "借款情况"},
                 {"tstpaymode", "还款方式"},
                 AWithPlan ? TWizardStep{"tstplan", "还款计划"} : TWizardStep{},
                 {"tstfinish", "检查确认"}});
}

bool TAcctWizRightDebtForm::Lent() const
{
    return vclrightattr->isChecked();
}

// A combo without a selection reports -1, which is treated as 不定.
int TAcctWizRightDebtForm::PayMode() const
{
    return std::max(0, vclpaymode->currentIndex());
}

int TAcctWizRightDebtForm::LoanMonthsOf() const
{
    return MonthsOf(vclloantimenum, vclloantimeunit);
}

int TAcctWizRightDebtForm::PayPeriodMonthsOf() const
{
    return MonthsOf(vclpayperiodnum, vclpayperiodunit);
}

// Number of instalments, the term divided by the period, rounded to the nearest whole with halves
// going to the even number. 14 months by 4 gives q = 3 and r2 = 4, an exact half with q odd, so 4;
// 10 by 4 gives q = 2 with the same half, so it stays 2. A period of zero or less gives 0.
int TAcctWizRightDebtForm::TotalTimesOf(int ALoanMonths, int APayPeriod)
{
    if (APayPeriod <= 0)
        return 0;
    // Exact halves only arise from whole numbers: compare twice the remainder.
    const int q = ALoanMonths / APayPeriod;
    // Doubling the remainder keeps the comparison in whole numbers: 12 by 5 leaves 2, and 4 is
    // less than 5, so the result is rounded down to 2.
    const int r2 = 2 * (ALoanMonths % APayPeriod);
    if (r2 > APayPeriod || (r2 == APayPeriod && q % 2 == 1))
        return q + 1;
    return q;
}

// Switches the captions and shows the related asset for borrowed money alone. A selection made
// earlier survives in the hidden combo, which is why the summary and VtWizardFinish test Lent
// before using it.
void TAcctWizRightDebtForm::AttrChanged()
{
    const bool borrowed = vcldebtattr->isChecked();
    lblcontact->setText(borrowed ? QStringLiteral("债务人：") : QStringLiteral("债权人："));
    lblparty->setText(borrowed ? QStringLiteral("借自：") : QStringLiteral("借给："));
    lblloanassetid->setVisible(borrowed);
    vclloanassetid->setVisible(borrowed);
}

// Runs on a change of start date or term and overwrites the end date, so a date typed by hand
// lasts until the next such change.
void TAcctWizRightDebtForm::UpdateLoanEndDate()
{
    vclloanenddate->SetDate(vclloanopendate->Date().DateOnly().AddMonths(LoanMonthsOf()));
}

// Refreshes the four schedule fields and the instalment from the pages. In mode 0 the fields are
// still updated but the instalment is left as it stands. In the other modes a hand-entered
// instalment is replaced as soon as an input changes.
void TAcctWizRightDebtForm::CalcEveryAmount()
{
    if (FCalculating)
        return;
    FCalculating = true;
    const Money balloon = Amount(vclballoonend);
    APayInterval = PayPeriodMonthsOf();
    // A balloon takes the last month for itself and its sum is not spread over the instalments:
    // 100000 over 12 months with a balloon of 10000 gives a capital of 90000 over 11 months.
    ATotalMonth = LoanMonthsOf() - (balloon > Money() ? 1 : 0);
    ACapital = Amount(vclloanamount) - balloon;
    AAnnualRate = Amount(vclloanannualrate);
    const double rate = AAnnualRate.ToDouble();
    if (PayMode() == 1)
        vcleveryamount->SetValue(TCalcInterest::CalcSameBxMonthAvg(ACapital, ATotalMonth, APayInterval, rate).ToDouble());
    else if (PayMode() == 2)
        vcleveryamount->SetValue(
            TCalcInterest::CalcSameBjMonthCapital(ACapital, ATotalMonth, APayInterval, rate).ToDouble());
    // Released before the call below, since CalcPaidPrincipal returns at once while the flag is
    // set.
    FCalculating = false;
    CalcPaidPrincipal();
}

// The first ACount instalments of the schedule, from the fields CalcEveryAmount last stored. The
// result can be shorter than ACount, as mid stops at the end of the list, so callers go by its
// size.
QList<TCalcInterest::TBxPayment> TAcctWizRightDebtForm::Instalments(int ACount) const
{
    // Zero paid instalments need no calculation, and a negative length would make mid return the
    // whole list.
    if (ACount < 1)
        return {};
    return TCalcInterest::CalcLoanInstalments(PayMode(), ACapital, ATotalMonth, APayInterval, AAnnualRate.ToDouble())
        .mid(0, ACount);
}

// Adds up the principal parts of the paid instalments, without their interest, and overwrites both
// fields. If the first three instalments carry 1000 of principal each, a loan of 12000 shows 3000
// paid and 9000 left.
void TAcctWizRightDebtForm::CalcPaidPrincipal()
{
    if (FCalculating)
        return;
    FCalculating = true;
    // The full loan amount and not ACapital: a balloon is still owed and belongs to the remaining
    // principal.
    const Money amount = Amount(vclloanamount);
    Money paid;
    for (const TCalcInterest::TBxPayment &instalment : Instalments(vclpaytime->value()))
        paid += instalment.Capital;
    vclleftamount->SetValue((amount - paid).ToDouble());
    // This field's change signal leads to PaidAmountChanged, which the flag holds back until both
    // values are set.
    vclpayedamount->SetValue(paid.ToDouble());
    FCalculating = false;
}

// Takes a typed paid principal as it is and adjusts the remainder, leaving the number of
// instalments alone. The typed sum may thus exceed the scheduled one, and PostWrites posts the
// difference.
void TAcctWizRightDebtForm::PaidAmountChanged()
{
    if (FCalculating)
        return;
    FCalculating = true;
    vclleftamount->SetValue((Amount(vclloanamount) - Amount(vclpayedamount)).ToDouble());
    FCalculating = false;
}

// AN counts from 1, which is the first repayment date itself; with a quarterly period the fourth
// instalment falls (4 - 1) * 3 = 9 months later.
TDateTime TAcctWizRightDebtForm::InstalmentDate(int AN) const
{
    // Counted from the first date each time, so a short month does not move
    // the later ones.
    return VtMonthlyDate(vclfirstpaydate->Date().DateOnly(), (AN - 1) * PayPeriodMonthsOf());
}

void TAcctWizRightDebtForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    TGlobalObject &global = VtRequireGlobal();
    if (Title == QLatin1String("tstbaseinfo")) {
        CheckNameAndCurrency(CanContinue);
    } else if (Title == QLatin1String("tstrightdebt")) {
        // The first refusal ends the test, so the user sees one message at a time; a zero rate
        // passes, a zero amount is caught next.
        if (RefuseNegative(vclloanamount, QStringLiteral("借款金额"), CanContinue)
            || RefuseNegative(vclloanannualrate, QStringLiteral("年利率"), CanContinue))
            return;
        if (Amount(vclloanamount).IsZero()) {
            HintError(vclloanamount, QStringLiteral("请输入借款金额！"));
            CanContinue = false;
            return;
        }
        // The parties become contacts whatever happens to the account.
        const QString party = vclparty->text();
        const QString warrantor = vclwarrantor->text();
        // Both names go in within one transaction.
        VtInTrans(global, QString::fromLatin1(kUnit), QStringLiteral("TAcctWizRightDebtForm.VtWizardNext"), [&] {
            global.ContactList()->QuickAdd(party, QStringLiteral("未分类"));
            global.ContactList()->QuickAdd(warrantor, QStringLiteral("未分类"));
        });
        // Set afresh whenever this page is left with valid input, so a first date typed on the
        // next page is replaced after going back and forward again.
        vclfirstpaydate->SetDate(vclloanopendate->Date().DateOnly().AddMonths(1));
        // Brings the schedule fields up to date before the repayment page uses them, even if no
        // change signal came.
        CalcEveryAmount();
    } else if (Title == QLatin1String("tstpaymode")) {
        if (PayMode() == 0) {
            // No schedule: no plan step and nothing paid back yet.
            SetSteps(false);
            ShowLoanSummary();
            return;
        }
        // Comes before LeftTimesOf, because it refuses a paid count above the total and so rules
        // out a negative number of instalments left.
        if (!CheckSchedule()) {
            CanContinue = false;
            return;
        }
        // Every instalment paid already: nothing left to plan.
        if (LeftTimesOf() == 0) {
            SetSteps(false);
            ShowLoanSummary();
            return;
        }
        // No summary yet: the plan page follows and builds it when it is left. The two branches
        // above show it themselves because they go straight to the last step.
        SetSteps(true);
    } else if (Title == QLatin1String("tstplan")) {
        // An account number below SC_AccountLow counts as no choice. Checking it here means
        // AddRightDebtPlan has a money account to name.
        if (vclsetupplan->isChecked() && vclautoacct->IntValue() < global.Code().SC_AccountLow()) {
            HintError(vclautoacct, QStringLiteral("请选择资金账户！（以后可随时调整）"));
            CanContinue = false;
            return;
        }
        ShowLoanSummary();
    }
}

// Counts over the full term, the balloon's month included. The value may be negative while the
// paid count is still unchecked.
int TAcctWizRightDebtForm::LeftTimesOf() const
{
    return TotalTimesOf(LoanMonthsOf(), PayPeriodMonthsOf()) - vclpaytime->value();
}

// Checks the repayment page from top to bottom and stops at the first failure with a hint on the
// field concerned. Later tests build on earlier ones: the date tests, for example, need a period
// and a count already known to be sensible.
bool TAcctWizRightDebtForm::CheckSchedule()
{
    const Money amount = Amount(vclloanamount);
    const Money balloon = Amount(vclballoonend);
    // Needed as the output argument of RefuseNegative; the method answers through its own return
    // value.
    bool ok = true;
    if (RefuseNegative(vclballoonend, QStringLiteral("最后一次归还的本金"), ok))
        return false;
    // A balloon of the whole amount leaves nothing to pay by instalments and
    // one above it a negative instalment.
    if (balloon >= amount) {
        HintError(vclballoonend, QStringLiteral("最后一次归还的本金应小于借款金额！"));
        return false;
    }
    // The schedule runs over the term less the balloon's month: shorter
    // than one repayment period, it has no instalment at all.
    const int interval = PayPeriodMonthsOf();
    // The same reduction as for ATotalMonth. A 12-month loan repaid yearly has 12 / 12 = 1
    // instalment, but with a balloon 11 / 12 = 0 and is refused.
    const int scheduled = LoanMonthsOf() - (balloon > Money() ? 1 : 0);
    if (interval <= 0 || scheduled / interval < 1) {
        // The hint goes to the balloon when there is one, otherwise to the frequency. The casts
        // give both branches of the choice a common type.
        HintError(balloon.IsZero() ? static_cast<QWidget *>(vclpayperiodnum) : static_cast<QWidget *>(vclballoonend),
                  balloon.IsZero() ? QStringLiteral("借款时间短于还款频率，无法分期还款！")
                                   : QStringLiteral("借款时间须比还款频率至少多一个月，才能留下最后一次归还的本金！"));
        return false;
    }
    if (RefuseNegative(vcleveryamount, QStringLiteral("每期还款额"), ok))
        return false;
    // The instalment can be edited by hand, so it is tested here and not assumed to match the
    // calculation.
    if (Amount(vcleveryamount).IsZero()) {
        HintError(vcleveryamount, QStringLiteral("请输入每期还款金额！"));
        return false;
    }
    const int paidCount = vclpaytime->value();
    const int total = TotalTimesOf(LoanMonthsOf(), PayPeriodMonthsOf());
    if (paidCount > total) {
        HintError(vclpaytime, QStringLiteral("已还期数不能超过总期数（%1期）！").arg(total));
        return false;
    }
    if (RefuseNegative(vclpayedamount, QStringLiteral("已还本金"), ok))
        return false;
    if (Amount(vclpayedamount) > amount) {
        HintError(vclpayedamount, QStringLiteral("已还本金不能超过借款金额！"));
        return false;
    }
    // The dates matter only once something counts as paid, because PostWrites then enters
    // transactions on them.
    if (paidCount > 0 && vclloanopendate->Date().DateOnly() > vclfirstpaydate->Date().DateOnly()) {
        HintError(vclfirstpaydate, QStringLiteral("首次还款日应在借款日以后！"));
        return false;
    }
    // What was paid already lies in the past: an instalment due after today
    // is not paid yet.
    if (paidCount > 0 && InstalmentDate(paidCount).DateOnly() > TDateTime::Today()) {
        HintError(vclpaytime, QStringLiteral("第%1期的还款日%2还没有到，不能算作已还，请减少已还期数或改早首次还款日！")
                                  .arg(paidCount)
                                  .arg(InstalmentDate(paidCount).ToDateText()));
        return false;
    }
    return true;
}

void TAcctWizRightDebtForm::ShowLoanSummary()
{
    TVtSummary summary;
    AddBaseSummary(summary);
    summary.Amount(QStringLiteral("初始本金"), Amount(vclloanamount))
        .Text(QStringLiteral("借贷期"), QString::number(vclloantimenum->value()) + vclloantimeunit->currentText())
        .Text(QStringLiteral("借贷发生日"), vclloanopendate->Date().ToDateText())
        .Text(QStringLiteral("债权债务人"), vclparty->text())
        .Text(QStringLiteral("担保人"), vclwarrantor->text());
    // Follows the page, where the related asset is hidden for a lent loan.
    if (!Lent())
        summary.Text(QStringLiteral("相关资产"), vclloanassetid->text());
    summary.Amount(QStringLiteral("年利率"), Amount(vclloanannualrate), TVtSummary::ShowZero, 2, QStringLiteral("%"))
        .Text(QStringLiteral("还款方式"), vclpaymode->currentText()
                                          + (PayMode() > 0 ? QString() : QStringLiteral("（不生成还款计划）")));
    // In mode 0 the schedule fields may hold leftovers from a mode tried earlier, so they are kept
    // out of the summary.
    if (PayMode() > 0) {
        summary.Text(QStringLiteral("还款频率"), QString::number(vclpayperiodnum->value()) + vclpayperiodunit->currentText())
            .Amount(QStringLiteral("每期还款额"), Amount(vcleveryamount))
            .Amount(QStringLiteral("最后一次归还的本金"), Amount(vclballoonend), TVtSummary::OmitZero)
            .Text(QStringLiteral("首次还款"), vclfirstpaydate->Date().ToDateText())
            .Text(QStringLiteral("已还期数"), QString::number(vclpaytime->value()))
            .Amount(QStringLiteral("已还本金"), Amount(vclpayedamount))
            .Amount(QStringLiteral("剩余本金"), Amount(vclleftamount));
    }
    ShowSummary(summary);
}

void TAcctWizRightDebtForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    // The class of the new item depends on the direction; the casts bring both to the shared base,
    // through which the rest of the method fills it.
    TAcctRightDebtItem *item = Lent() ? static_cast<TAcctRightDebtItem *>(accounts->Add<TAcctRightItem>())
                                      : static_cast<TAcctRightDebtItem *>(accounts->Add<TAcctDebtItem>());
    SetBaseFields(item);
    const TDateTime open = vclloanopendate->Date().DateOnly();
    const int months = LoanMonthsOf();
    // 0 marks a lent loan and 1 a borrowed one, the same values PostWrites passes to SetCParam.
    item->SetRightDebtAttrField(Lent() ? 0 : 1);
    item->SetLoanOpenDateField(open);
    item->SetLoanMonthsField(months);
    item->SetLoanEndDateField(open.AddMonths(months));
    item->SetPartyField(vclparty->text());
    item->SetWarrantorField(vclwarrantor->text());
    item->SetLoanAmountField(Amount(vclloanamount));
    item->SetLoanAnnualRate(Amount(vclloanannualrate));
    item->SetPayModeField(PayMode());
    // Without a schedule none of these fields is set, even if the hidden controls hold values.
    if (PayMode() > 0) {
        const int period = PayPeriodMonthsOf();
        const int total = TotalTimesOf(months, period);
        item->SetPayPeriodField(period);
        item->SetTotalTimes(total);
        item->SetEveryAmount(Amount(vcleveryamount));
        item->SetBalloonEndField(Amount(vclballoonend));
        // With 12 instalments in total and 3 paid, 9 are left. CheckSchedule has made sure that
        // the count does not exceed the total.
        item->SetLeftTimes(total - vclpaytime->value());
        item->SetLeftAmount(Amount(vclleftamount));
        item->SetFirstPayDateField(vclfirstpaydate->Date().DateOnly());
    }
    if (!Lent())
        item->SetLoanAssetIDField(std::max(0, vclloanassetid->IntValue()));
    // The postings are handed over as a callback, which reports a failure by returning false with
    // the reason in refusal.
    AddItemProtocol(accounts, item, [this, item](QString &refusal) { return PostWrites(item, refusal); });
}

// Completes a transaction whose loan side the caller has filled in. A real money account adds one
// entry to both lists, which pair account and amount by position; with 0 or another number below
// SC_AccountLow the loan side is posted alone. On failure the ledger's rule message becomes the
// refusal.
bool TAcctWizRightDebtForm::PostTransact(TTransact &ATran, int ACashAcct, Money ACash, QString &refusal)
{
    if (ACashAcct >= VtRequireGlobal().Code().SC_AccountLow()) {
        ATran.AcctList << QString::number(ACashAcct);
        ATran.AmountList << ACash.ToString();
    }
    if (!ATran.Add()) {
        refusal = ATran.RulesErrorMsg();
        return false;
    }
    return true;
}

// Makes the entries behind the new account in order of time: principal, paid instalments, any
// further repayment, then the plan. The first failure returns false and skips the rest.
bool TAcctWizRightDebtForm::PostWrites(TAcctRightDebtItem *AItem, QString &refusal)
{
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime open = vclloanopendate->Date().DateOnly();
    const Money amount = Amount(vclloanamount);
    const int cashAcct = vclloancashacct->IntValue();
    const bool withCash = cashAcct >= global.Code().SC_AccountLow();
    const int acctId = AItem->ID();
    // Both currency checks come before the first posting, so a wrong account is refused before any
    // entry is made.
    if (!PayCurrencyMatches(cashAcct, AItem->CurrID(), refusal))
        return false;
    // Mode and remaining count are tested again because the plan checkbox can still be ticked
    // while its page is not among the steps.
    const bool withPlan = vclsetupplan->isChecked() && PayMode() > 0 && LeftTimesOf() > 0;
    if (withPlan && !PayCurrencyMatches(vclautoacct->IntValue(), AItem->CurrID(), refusal))
        return false;

    // The principal.
    if (!amount.IsZero()) {
        if (!withCash) {
            // Without a money account the principal enters as an adjustment of the loan account
            // alone, on the opening date.
            TAdjustTransact adjust(&global);
            adjust.SetAcctIDA(acctId);
            adjust.SetTranDate(open);
            if (Lent()) {
                // A lent loan is debited, being money owed to the user, and a borrowed one
                // credited; the same holds for the two branches with a money account.
                adjust.SetDebitA(amount);
                adjust.SetCParam(0);
            } else {
                adjust.SetCreditA(amount);
                adjust.SetCParam(1);
            }
            if (!PostTransact(adjust, 0, amount, refusal))
                return false;
        } else if (Lent()) {
            TRightDebtLendTransact lend(&global);
            lend.SetTranDate(open);
            lend.SetAcctIDA(acctId);
            lend.SetDebitA(amount);
            if (!PostTransact(lend, cashAcct, amount, refusal))
                return false;
        } else {
            TRightDebtBorrowTransact borrow(&global);
            borrow.SetTranDate(open);
            borrow.SetAcctIDA(acctId);
            borrow.SetCreditA(amount);
            if (!PostTransact(borrow, cashAcct, amount, refusal))
                return false;
        }
    }
    if (PayMode() == 0)
        return true; // no schedule: nothing paid back, no plan

    // The instalments already paid, each on its date.
    const int paidCount = vclpaytime->value();
    Money posted;
    // The same list CalcPaidPrincipal added up, calculated again from the stored fields because
    // the entries also need the interest.
    const QList<TCalcInterest::TBxPayment> instalments = Instalments(paidCount);
    // Counts from 1 to suit InstalmentDate, hence the i - 1 for the list.
    for (int i = 1; i <= instalments.size(); ++i) {
        const Money principal = instalments.at(i - 1).Capital;
        const Money interest = instalments.at(i - 1).Interest;
        std::unique_ptr<TTransact> tran;
        if (Lent()) {
            // Repayments run against the opening entry: collecting credits a lent loan, paying
            // debits a borrowed one, so the balance shrinks in both cases.
            tran = std::make_unique<TRightDebtPeriodGatherTransact>(&global);
            tran->SetCreditA(principal);
        } else {
            tran = std::make_unique<TRightDebtPeriodPayTransact>(&global);
            tran->SetDebitA(principal);
        }
        tran->SetFee(interest);
        tran->SetTranDate(InstalmentDate(i));
        tran->SetAcctIDA(acctId);
        // The money account moves by principal and interest while the loan moves by principal
        // alone: 1000 and 50 change the loan by 1000, the fee is 50 and the money side 1050.
        if (!PostTransact(*tran, cashAcct, principal + interest, refusal))
            return false;
        posted += principal;
    }
    // What was paid beyond the schedule, in whole units, on the last date.
    const Money paid = Amount(vclpayedamount);
    // With 3000 posted and 5000 entered as paid, a further 2000 is posted. Comparing whole units
    // lets small differences pass: 3000.60 against 3000.00 adds nothing. Once an entry is made, it
    // carries the exact difference, fractions included.
    if (posted.Trunc() < paid.Trunc()) {
        const Money rest = paid - posted;
        std::unique_ptr<TTransact> tran;
        if (Lent()) {
            tran = std::make_unique<TRightDebtGatherTransact>(&global);
            tran->SetCreditA(rest);
        } else {
            tran = std::make_unique<TRightDebtPayTransact>(&global);
            tran->SetDebitA(rest);
        }
        // With no instalment paid the count is 0, which InstalmentDate would place one period
        // before the first date; max keeps it at the first.
        tran->SetTranDate(InstalmentDate(std::max(1, paidCount)));
        tran->SetAcctIDA(acctId);
        if (!PostTransact(*tran, cashAcct, rest, refusal))
            return false;
    }
    // The plan takes over with the instalment after the last paid one.
    if (withPlan)
        AddRightDebtPlan(AItem, InstalmentDate(paidCount + 1));
    return true;
}

// Builds the plan for the remaining instalments, starting with the one due on ANextDate. The
// caller has made sure that at least one is left.
void TAcctWizRightDebtForm::AddRightDebtPlan(TAcctRightDebtItem *AItem, const TDateTime &ANextDate)
{
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime next = ANextDate.DateOnly();
    TPlanSetup setup;
    setup.BeginDate = next.AddDays(-1);
    setup.EndWay = 2;
    // A plan's end date is the first day it no longer enters, and the last
    // instalment falls on the loan's end date (or later, when the first
    // repayment came late): the plan ends the day after both.
    const TDateTime lastInstalment = InstalmentDate(TotalTimesOf(LoanMonthsOf(), PayPeriodMonthsOf()));
    setup.EndDate = std::max(vclloanenddate->Date().DateOnly(), lastInstalment.DateOnly()).AddDays(1);
    setup.FreqOption = 0;
    // Compared by its text, so the wording must stay the same as in TermUnits.
    if (vclpayperiodunit->currentText() == QStringLiteral("年")) {
        setup.FreqUnit = pruYear;
        setup.Frequency = vclpayperiodnum->value();
        // A yearly plan needs month and day to fix its date; the monthly one below needs the day
        // alone.
        setup.FreqParam1 = QString::number(next.Month());
        setup.FreqParam2 = QString::number(next.Day());
    } else {
        setup.FreqUnit = pruMonth;
        // Quarters have no unit of their own here and are given in months, so 2 quarters become a
        // frequency of 6.
        setup.Frequency = PayPeriodMonthsOf();
        setup.FreqParam1 = QString::number(next.Day());
    }
    const int planAcct = vclautoacct->IntValue();
    // A reminder takes precedence over automatic entry. If neither applies, ExecWay keeps the
    // value TPlanSetup started with.
    if (vclalertme->isChecked()) {
        setup.RemindDay = vclremindday->value();
        setup.ExecWay = 0;
    } else if (vclautoenter->isChecked() && planAcct >= global.Code().SC_AccountLow()) {
        setup.ExecWay = 1;
    }
    setup.AcctID = AItem->ID();
    TScheduleItemBase *plan = NewFinishPlan(edtname->text().trimmed() + QStringLiteral("计划"), setup);
    if (!plan)
        return;
    // The record names the loan and the money account and leaves principal
    // and interest empty: each occurrence is then the schedule's instalment
    // of its own day, worked out by the ledger from the balance and the rate
    // on that day (an instalment entered empty takes the schedule's). The
    // money amount is the instalment as the plan lists show it.
    const Money every = Amount(vcleveryamount);
    TTransact *record = plan->PlanRecord();
    // The same direction as in PostWrites: collecting for a lent loan, paying for a borrowed one.
    record->SetTranType(Lent() ? ttPeriodGather : ttPeriodPay);
    record->SetTranDate(setup.BeginDate);
    record->SetAcctIDA(AItem->ID());
    record->SetRecordAttr(raMultiMaster);
    // One account and one amount, paired by position as in PostTransact.
    record->AcctList = QStringList{QString::number(planAcct)};
    record->AmountList = QStringList{every.ToString()};
    // Comes last, when the record inside the plan is complete.
    plan->Add();
}
