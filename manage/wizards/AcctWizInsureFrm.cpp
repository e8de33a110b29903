/*
 * Runs two wizards in one form: a single commercial policy, or a set of social insurance accounts
 * for one person. The choice on the kind page decides which step list is used, and VtWizardNext
 * rebuilds that list as answers change, checks the page being left and fills the summary before
 * the finish page. FinishCommercial writes one account with an optional opening cash value and
 * premium plan; FinishSocial writes one account per ticked kind, each with its own balance and
 * monthly plan. Both paths share PostInsureAdjust for opening values and SetPremiumRecord for the
 * record a plan enters.
 */
#include "AcctWizInsureFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtIMCode.h"
#include "VtInstitutionCombo.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtPlanningBase.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTransactInsure.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Describes one kind of social insurance: its caption and the object names of its widgets on the
// detail and plan pages. The texts are plain char pointers; captions hold Chinese text and must be
// read with fromUtf8.
struct TSocialKindInfo
{
    const char *Caption;
    const char *Box, *Balance, *Cash, *Deduct, *Amount;
    bool CashValue; // ticked at start
};

// The position in this table is the kind's index in the parallel widget arrays SocialKind,
// SocialBalance, SocialCashValue, SocialDeduct and SocialDeductAmount. Moving a row means moving
// its constant too: skOther must keep pointing at the last row, which gets the name field. The
// caption is also stored as the insurance type and becomes part of the account name.
const TSocialKindInfo kSocialKinds[TAcctWizInsureForm::SocialKindCount] = {
    {"养老保险", "vclylinsure", "vclylbalance", "vclylcashvalue", "cbxskyl", "jaskyl", true},
    {"工伤保险", "vclgsinsure", "vclgsbalance", "vclgscashvalue", "cbxskgs", "jaskgs", false},
    {"失业保险", "vclsyinsure", "vclsybalance", "vclsycashvalue", "cbxsksy", "jasksy", false},
    {"医疗保险", "vclsickinsure", "vclsickbalance", "vclsickcashvalue", "cbxsksick", "jasksick", true},
    {"生育保险", "vclbabyinsure", "vclbabybalance", "vclbabycashvalue", "cbxskbaby", "jaskbaby", false},
    {"住房公积金", "vclhouseinsure", "vclhousebalance", "vclhousecashvalue", "cbxskhouse", "jaskhouse", true},
    {"其它社保", "vclotherinsure", "vclotherinsurebalance", "vclotherinsurecashvalue", "cbxskother", "jaskother",
     false},
};

// Inserts the page directly in front of the given one. Repeated calls with the same anchor
// therefore keep their call order: adding A and then B before X gives A, B, X.
QWidget *NewPage(TVtTBXTabControl *tabs, QWidget *before, const char *name, const char *caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    tabs->insertTab(tabs->indexOf(before), page, QString::fromUtf8(caption));
    return page;
}



QString Yes(bool value)
{
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

} // namespace

// Extends the base wizard with the kind page, the policy page, three social pages and the premium
// group on the plan page. The builders must run before the connections at the end, since vclskacct
// is created in BuildSocialPages.
TAcctWizInsureForm::TAcctWizInsureForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizInsureForm"));
    SetCaption(QStringLiteral("保险"));

    tstinsuretype = NewPage(pclwizard, tstbaseinfo, "tstinsuretype", "保险类型");
    auto *kinds = new QVBoxLayout(tstinsuretype);
    InsureClasses = new QButtonGroup(this);
    vclinsureclass1 = Named(new QRadioButton(QStringLiteral("商业保险：人身保险"), tstinsuretype), "vclinsureclass1");
    vclinsureclass2 = Named(new QRadioButton(QStringLiteral("商业保险：财产保险"), tstinsuretype), "vclinsureclass2");
    vclinsureclass3 = Named(new QRadioButton(QStringLiteral("商业保险：投资型保险"), tstinsuretype), "vclinsureclass3");
    vclinsureclass4 = Named(new QRadioButton(QStringLiteral("社会保险：公积金、养老保险、医疗保险等"), tstinsuretype),
                            "vclinsureclass4");
    // The button IDs run from 1 to 4 in the order of the list below.
    int id = 1;
    for (QRadioButton *radio : {vclinsureclass1, vclinsureclass2, vclinsureclass3, vclinsureclass4}) {
        InsureClasses->addButton(radio, id++);
        kinds->addWidget(radio);
    }
    // One kind is ticked from the start, so the questions asked by IsSocial and CommercialClass
    // have an answer at once.
    vclinsureclass1->setChecked(true);
    kinds->addStretch(1);

    // Both builders insert in front of the opening balance page, so the policy page comes before
    // the social pages among the tabs. The order the user walks through is set separately by the
    // step lists.
    BuildInsurePage();
    BuildSocialPages();

    // The base's opening balance is reused as the opening cash value, so just its label changes.
    // If the layout or label is not found, the base's caption stays.
    if (auto *open = qobject_cast<QFormLayout *>(tstopenbalance->layout())) {
        if (auto *label = qobject_cast<QLabel *>(open->labelForField(cetopenbalance)))
            label->setText(QStringLiteral("初始现金价值："));
    }

    // The premium plan: the base's plan group and one of its own.
    if (auto *note = tstplan->findChild<QLabel *>(QStringLiteral("lblplannote")))
        note->setText(QStringLiteral("您可以选择一个缴费账户，系统将为您建立一个定期自动执行计划，方便您的记账。"));
    if (auto *label = gbxplandetail->findChild<QLabel *>(QStringLiteral("lblautoacct")))
        label->setText(QStringLiteral("缴费账户："));
    vclalertme->setChecked(true);
    gbxinsureplan = Named(new QGroupBox(QStringLiteral("计划设置"), tstplan), "gbxinsureplan");
    gbxinsureplan->setVisible(false);
    auto *planForm = new QFormLayout(gbxinsureplan);
    vclpayperiodnum = Named(new QSpinBox(gbxinsureplan), "vclpayperiodnum");
    // The lower limit of 1 keeps a plan from being given a frequency of zero.
    vclpayperiodnum->setRange(1, 1200);
    vclpayperiodunit = Named(new QComboBox(gbxinsureplan), "vclpayperiodunit");
    vclpayperiodunit->addItems({QStringLiteral("月"), QStringLiteral("年")});
    planForm->addRow(QStringLiteral("缴费频率："), FieldRow(gbxinsureplan, {vclpayperiodnum, vclpayperiodunit}));
    vclplanamount = Named(new TVtCalcEdit(gbxinsureplan), "vclplanamount");
    planForm->addRow(QStringLiteral("缴费金额："), vclplanamount);
    vclnextplandate = Named(new TVtDateEdit(gbxinsureplan), "vclnextplandate");
    // Tomorrow is the earliest sensible default here: the plan's begin date is set one day before
    // it, which makes it today.
    vclnextplandate->SetDate(TDateTime::Today().AddDays(1));
    planForm->addRow(QStringLiteral("下次缴费日期："), vclnextplandate);
    vclendplandate = Named(new TVtDateEdit(gbxinsureplan), "vclendplandate");
    // A first value only; leaving the policy page sets this date anew from the next payment date.
    vclendplandate->SetDate(TDateTime::Today().AddMonths(12));
    planForm->addRow(QStringLiteral("缴费截止日期："), vclendplandate);
    if (auto *plan = qobject_cast<QVBoxLayout *>(tstplan->layout()))
        plan->insertWidget(plan->indexOf(gbxplandetail) + 1, gbxinsureplan);
    // The premium fields follow the tick for setting up a plan, which is why the group starts
    // hidden.
    connect(vclsetupplan, &QCheckBox::toggled, gbxinsureplan, &QWidget::setVisible);

    // Premiums come from a money account of the policy's currency; social
    // insurance is kept in the base currency.
    disconnect(vclautoacct, &TVtListComboBox::BeforeDropDown, this, nullptr);
    // The disconnect above removes the links from this signal to this form, so the list is filled
    // by this handler alone. The currency is read at each drop-down, because it may be changed on
    // an earlier page after the form was built.
    connect(vclautoacct, &TVtListComboBox::BeforeDropDown, this,
            [this] { FillPayAccounts(vclautoacct, bcbcurrency->IntValue()); });
    connect(vclskacct, &TVtListComboBox::BeforeDropDown, this,
            [this] { FillPayAccounts(vclskacct, SocialCurrency()); });
    // The currency is handed over as a function, so it is asked for when needed instead of being
    // fixed while the form is built.
    WatchPayPicker(vclskacct, [this] { return SocialCurrency(); });
}

// Builds the page for a commercial policy. Its values are read directly from the widgets by the
// summary and by FinishCommercial, so there is no copy to keep in step.
void TAcctWizInsureForm::BuildInsurePage()
{
    tstinsure = NewPage(pclwizard, tstopenbalance, "tstinsure", "保险信息");
    auto *form = new QFormLayout(tstinsure);
    auto contact = [this](const char *name) {
        auto *c = Named(new TVtContactCombo(tstinsure), name);
        return c;
    };
    vclinsureowner = contact("vclinsureowner");
    form->addRow(QStringLiteral("投保人："), vclinsureowner);
    vclinsurer = contact("vclinsurer");
    form->addRow(QStringLiteral("被保险人："), vclinsurer);
    vclbeneficiary = contact("vclbeneficiary");
    form->addRow(QStringLiteral("受益人："), vclbeneficiary);
    vclinsureamount = Named(new TVtCalcEdit(tstinsure), "vclinsureamount");
    // The label is put together from two parts so that the asterisk can be shown or hidden without
    // touching the caption.
    auto *amountLabel = new QWidget(tstinsure);
    auto *amountLayout = new QHBoxLayout(amountLabel);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    auto *amountText = new QLabel(QStringLiteral("保险金额："), amountLabel);
    // A row added with a widget as its label gets no buddy from QFormLayout, so it is set by hand.
    amountText->setBuddy(vclinsureamount);
    lblamountasterisk = Named(new QLabel(QStringLiteral("*"), amountLabel), "lblamountasterisk");
    // Shown for investment policies alone, where the amount must not be zero; VtWizardNext
    // switches it when the kind page is left.
    lblamountasterisk->setVisible(false);
    amountLayout->addWidget(amountText);
    amountLayout->addWidget(lblamountasterisk);
    form->addRow(amountLabel, vclinsureamount);
    vclinsureopendate = Named(new TVtDateEdit(tstinsure), "vclinsureopendate");
    vclinsureopendate->SetDate(TDateTime::Today());
    form->addRow(QStringLiteral("生效日期："), vclinsureopendate);
    vclinsureenddate = Named(new TVtDateEdit(tstinsure), "vclinsureenddate");
    vclinsureenddate->SetDate(TDateTime::Today().AddMonths(12));
    form->addRow(QStringLiteral("终止日期："), vclinsureenddate);
    vclfeeyear = Named(new QSpinBox(tstinsure), "vclfeeyear");
    // 0 is accepted as a number of years.
    vclfeeyear->setRange(0, 100);
    vclfeeyear->setValue(1);
    form->addRow(QStringLiteral("缴费年限："), vclfeeyear);
    vclinsuretype = Named(new QComboBox(tstinsure), "vclinsuretype");
    vclinsuretype->setEditable(true);
    // A kind typed by hand is used for this policy through currentText but is not added to the
    // list.
    vclinsuretype->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("保险类别："), vclinsuretype);
    vclinsureinstitution = Named(new TVtInstitutionCombo(tstinsure, QStringLiteral("保险公司")), "vclinsureinstitution");
    form->addRow(QStringLiteral("保险机构："), vclinsureinstitution);
    vcllifetime = Named(new QCheckBox(QStringLiteral("终生有效"), tstinsure), "vcllifetime");
    vclcashvalue = Named(new QCheckBox(QStringLiteral("具有现金价值"), tstinsure), "vclcashvalue");
    form->addRow(QString(), FieldRow(tstinsure, {vcllifetime, vclcashvalue}));
    auto *note = new QLabel(QStringLiteral("保险具有现金价值，缴纳保费可作为账户余额，不进入日常收支统计。"
                                           "不具有现金价值，缴纳保费视为日常收支，不统计为保险的余额。"),
                            tstinsure);
    note->setWordWrap(true);
    VtSetTextRole(note, QStringLiteral("secondary"));
    form->addRow(note);
    // The end date field follows this tick, see vcllifetimeClick.
    connect(vcllifetime, &QCheckBox::toggled, this, &TAcctWizInsureForm::vcllifetimeClick);
}

// Builds the three social pages. The detail and plan pages loop over the same kinds, so index k
// means the same insurance in every widget array filled here.
void TAcctWizInsureForm::BuildSocialPages()
{
    // 社保信息
    tstsocialbaseinfo = NewPage(pclwizard, tstopenbalance, "tstsocialbaseinfo", "社保信息");
    auto *base = new QFormLayout(tstsocialbaseinfo);
    vclsocialbeneficary = Named(new TVtContactCombo(tstsocialbaseinfo), "vclsocialbeneficary");
    base->addRow(QStringLiteral("参保人：*"), vclsocialbeneficary);
    vclsocialinsurepaper = Named(new QLineEdit(tstsocialbaseinfo), "vclsocialinsurepaper");
    base->addRow(QStringLiteral("社保编号："), vclsocialinsurepaper);
    vclsocialinsurecity = Named(new QComboBox(tstsocialbaseinfo), "vclsocialinsurecity");
    vclsocialinsurecity->setEditable(true);
    base->addRow(QStringLiteral("参保地区："), vclsocialinsurecity);
    vclsocialcomment = Named(new QLineEdit(tstsocialbaseinfo), "vclsocialcomment");
    base->addRow(QStringLiteral("说明："), vclsocialcomment);

    // 社保详情: one row per kind.
    tstsocialinsure = NewPage(pclwizard, tstopenbalance, "tstsocialinsure", "社保详情");
    auto *detail = new QVBoxLayout(tstsocialinsure);
    auto *grid = new QGridLayout;
    for (int k = 0; k < SocialKindCount; ++k) {
        const TSocialKindInfo &info = kSocialKinds[k];
        SocialKind[k] = Named(new QCheckBox(QString::fromUtf8(info.Caption), tstsocialinsure), info.Box);
        // The last kind starts unticked because it needs a name of its own before the page can be
        // left.
        SocialKind[k]->setChecked(k != skOther);
        SocialBalance[k] = Named(new TVtCalcEdit(tstsocialinsure), info.Balance);
        SocialCashValue[k] = Named(new QCheckBox(QStringLiteral("具有现金价值"), tstsocialinsure), info.Cash);
        SocialCashValue[k]->setChecked(info.CashValue);
        auto *balanceLabel = new QLabel(QStringLiteral("余额："), tstsocialinsure);
        balanceLabel->setBuddy(SocialBalance[k]);
        int col = 0;
        grid->addWidget(SocialKind[k], k, col++);
        // Column 1 is kept for the name field, which exists in this row alone. The column still
        // advances in the other rows, so the balance label, balance and cash value tick line up in
        // columns 2, 3 and 4.
        if (k == skOther) {
            vclotherinsurename = Named(new QLineEdit(tstsocialinsure), "vclotherinsurename");
            vclotherinsurename->setPlaceholderText(QStringLiteral("社保名称"));
            grid->addWidget(vclotherinsurename, k, col);
        }
        ++col;
        grid->addWidget(balanceLabel, k, col++);
        grid->addWidget(SocialBalance[k], k, col++);
        grid->addWidget(SocialCashValue[k], k, col++);
    }
    grid->setColumnStretch(1, 1);
    detail->addLayout(grid);
    auto *dateForm = new QFormLayout;
    vclsocialopendate = Named(new TVtDateEdit(tstsocialinsure), "vclsocialopendate");
    vclsocialopendate->SetDate(TDateTime::Today());
    dateForm->addRow(QStringLiteral("余额日期："), vclsocialopendate);
    detail->addLayout(dateForm);
    detail->addStretch(1);

    // 社保计划
    tstsocialplan = NewPage(pclwizard, tstopenbalance, "tstsocialplan", "社保计划");
    auto *plan = new QVBoxLayout(tstsocialplan);
    cbxsetupsocialplan = Named(new QCheckBox(QStringLiteral("建立一个自动扣缴的计划"), tstsocialplan),
                               "cbxsetupsocialplan");
    plan->addWidget(cbxsetupsocialplan);
    gbxsinsure = Named(new QGroupBox(tstsocialplan), "gbxsinsure");
    // Stays hidden until the plan is ticked, through the connection at the end of this method.
    gbxsinsure->setVisible(false);
    auto *box = new QVBoxLayout(gbxsinsure);
    auto *dates = new QFormLayout;
    vclskbegindate = Named(new TVtDateEdit(gbxsinsure), "vclskbegindate");
    vclskbegindate->SetDate(TDateTime::Today().AddDays(1));
    dates->addRow(QStringLiteral("下次缴费日期："), vclskbegindate);
    vclskenddate = Named(new TVtDateEdit(gbxsinsure), "vclskenddate");
    // 30 * 12 is 360 months, so the proposed plan runs for 30 years from today.
    vclskenddate->SetDate(TDateTime::Today().AddMonths(30 * 12));
    dates->addRow(QStringLiteral("缴费截止日期："), vclskenddate);
    vclskacct = Named(new TVtListComboBox(gbxsinsure), "vclskacct");
    dates->addRow(QStringLiteral("缴费账户："), vclskacct);
    box->addLayout(dates);
    auto *deductions = new QGridLayout;
    auto *head1 = new QLabel(QStringLiteral("是否自动扣缴"), gbxsinsure);
    auto *head2 = new QLabel(QStringLiteral("月扣缴金额"), gbxsinsure);
    VtSetTextRole(head1, QStringLiteral("section"));
    VtSetTextRole(head2, QStringLiteral("section"));
    deductions->addWidget(head1, 0, 0);
    deductions->addWidget(head2, 0, 1);
    for (int k = 0; k < SocialKindCount; ++k) {
        const TSocialKindInfo &info = kSocialKinds[k];
        SocialDeduct[k] = Named(new QCheckBox(QString::fromUtf8(info.Caption), gbxsinsure), info.Deduct);
        SocialDeductAmount[k] = Named(new TVtCalcEdit(gbxsinsure), info.Amount);
        // Row 0 holds the headings, so kind k sits in row k + 1.
        deductions->addWidget(SocialDeduct[k], k + 1, 0);
        deductions->addWidget(SocialDeductAmount[k], k + 1, 1);
    }
    box->addLayout(deductions);
    plan->addWidget(gbxsinsure);
    plan->addStretch(1);
    connect(cbxsetupsocialplan, &QCheckBox::toggled, gbxsinsure, &QWidget::setVisible);
}

void TAcctWizInsureForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    // Assigned after the base call so that this type number stands.
    FFormAcctType = 24;
}

void TAcctWizInsureForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // The policy kinds of the book.
    if (vclinsuretype->count() == 0) {
        // The list is filled while it is still empty, so a further call neither doubles the
        // entries nor resets the user's choice.
        QStringList names;
        VtRequireGlobal().FillNameTOList(names, QStringLiteral("SELECT TypeName FROM TypeInsure"));
        vclinsuretype->addItems(names);
        // With no names in the book nothing is selected, and the field stays open for typing.
        vclinsuretype->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    // Matches the default choice on the kind page, which is a commercial policy. The list is
    // replaced as soon as that page is left.
    SetCommercialSteps(true);
}

// Lists the steps for a commercial policy. The opening balance step belongs to policies with cash
// value; without it an empty step takes its place in the list. Called again whenever the kind page
// or the policy page is left, so a changed answer changes the steps that follow.
void TAcctWizInsureForm::SetCommercialSteps(bool AWithOpening)
{
    SetStepList({{"tstaccttype", "账户类型"},
                 {"tstinsuretype", "保险类型"},
                 {"tstbaseinfo", "基本信息"},
                 {"tstinsure", "保险信息"},
                 AWithOpening ? TWizardStep{"tstopenbalance", "开户余额"} : TWizardStep{},
                 {"tstplan", "保险计划"},
                 {"tstfinish", "检查确认"}});
}

// The social path has no basic page and no opening balance step: FinishSocial builds the account
// names from the person and the kind, takes the base currency, and reads the balances from the
// detail page.
void TAcctWizInsureForm::SetSocialSteps()
{
    SetStepList({{"tstaccttype", "账户类型"},
                 {"tstinsuretype", "保险类型"},
                 {"tstsocialbaseinfo", "社保信息"},
                 {"tstsocialinsure", "社保详情"},
                 {"tstsocialplan", "社保计划"},
                 {"tstfinish", "检查确认"}});
}

bool TAcctWizInsureForm::IsSocial() const
{
    return vclinsureclass4->isChecked();
}

// Gives the text stored with the account. Personal insurance is the fallback, so the social choice
// must be ruled out first, as VtWizardFinish does through IsSocial.
QString TAcctWizInsureForm::CommercialClass() const
{
    if (vclinsureclass2->isChecked())
        return QStringLiteral("财产保险");
    if (vclinsureclass3->isChecked())
        return QStringLiteral("投资型保险");
    return QStringLiteral("人身保险");
}

// A lifelong policy gets the latest possible date and a locked field. Clearing the tick proposes
// twelve months from today again; a date typed before the tick is not brought back.
void TAcctWizInsureForm::vcllifetimeClick()
{
    const bool lifetime = vcllifetime->isChecked();
    vclinsureenddate->setEnabled(!lifetime);
    vclinsureenddate->SetDate(lifetime ? MaxDate() : TDateTime::Today().AddMonths(12));
}

// Social accounts are kept in the base currency. Without an open book the answer is 0, and
// FillPayAccounts then offers nothing either.
int TAcctWizInsureForm::SocialCurrency()
{
    TGlobalObject *global = VtGlobalObject();
    return global ? global->Code().SC_BASECURR() : 0;
}

// Refills the picker from the book's accounts. An account is offered if it is a capital account,
// neither hidden nor written off, and fits the given currency. The list is cleared before the book
// is looked up, so no stale accounts remain when there is none.
void TAcctWizInsureForm::FillPayAccounts(TVtListComboBox *ACombo, int ACurrID)
{
    TVtLcListBox *list = ACombo->ListBox();
    list->ClearAll();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TAccount *accounts = AcctList(*global);
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *acct = accounts->Items(i);
        if (!acct->IsCapitalAccount() || acct->Hide() || acct->WriteOff() || !InPayCurrency(acct, ACurrID))
            continue;
        // The account ID is stored as text beside the name. A zero balance is shown as blank, so
        // accounts with money stand out.
        list->AddItems(acct->Name(), QString::number(acct->ID()), acct->Balance().IsZero() ? QString() : VtFormatMoney(acct->Balance()),
                       TVtSpell::PyHeadOfHz(acct->Name()).toUpper());
    }
}

// Title names the page being left. Each branch checks that page and, where the answers affect
// later pages, updates them before they are shown. A refusal shows a hint at the field and clears
// CanContinue; branches with several checks return at once, so no later step is prepared from bad
// input.
void TAcctWizInsureForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    TGlobalObject &global = VtRequireGlobal();
    if (Title == QLatin1String("tstinsuretype")) {
        if (IsSocial()) {
            // Rebuilt each time the kind page is left, so going back and switching between
            // commercial and social replaces the whole path.
            SetSocialSteps();
        } else {
            SetCommercialSteps(true);
            const bool invest = vclinsureclass3->isChecked();
            lblamountasterisk->setVisible(invest);
            // An investment policy starts with cash value ticked. The other kinds leave the tick
            // as it is, and the user can still change it on the policy page.
            if (invest)
                vclcashvalue->setChecked(true);
        }
    } else if (Title == QLatin1String("tstbaseinfo")) {
        CheckNameAndCurrency(CanContinue);
    } else if (Title == QLatin1String("tstopenbalance")) {
        RefuseNegative(cetopenbalance, QStringLiteral("初始现金价值"), CanContinue);
    } else if (Title == QLatin1String("tstsocialbaseinfo")) {
        // The person is required because the social accounts are named after them.
        if (vclsocialbeneficary->IntValue() <= 0) {
            HintError(vclsocialbeneficary, QStringLiteral("请选择社保受益人！"));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstinsure")) {
        // RefuseNegative returns true when it has refused, so the page's remaining work is
        // skipped.
        if (RefuseNegative(vclinsureamount, QStringLiteral("保险金额"), CanContinue))
            return;
        // Checked as Money, the form in which the amount is stored, instead of as the raw double.
        if (vclinsureclass3->isChecked() && Money::FromDouble(vclinsureamount->Value()).IsZero()) {
            HintError(vclinsureamount, QStringLiteral("请输入保险金额！"));
            CanContinue = false;
            return;
        }
        // The cash value tick is final for now, so this decides whether the opening balance step
        // comes next.
        SetCommercialSteps(vclcashvalue->isChecked());
        // Proposes a deadline one year on, counting the first payment day: a next payment on 10
        // March gives 9 March of the following year. A monthly plan then covers twelve payments,
        // from March to February. The date is set again each time the policy page is left.
        vclendplandate->SetDate(vclnextplandate->Date().DateOnly().AddMonths(12).AddDays(-1));
    } else if (Title == QLatin1String("tstplan")) {
        // Without a plan the fields of this page do not count and are not checked.
        if (vclsetupplan->isChecked()) {
            if (RefuseNegative(vclplanamount, QStringLiteral("缴费金额"), CanContinue))
                return;
            if (Money::FromDouble(vclplanamount->Value()).IsZero()) {
                HintError(vclplanamount, QStringLiteral("请输入缴费金额！"));
                CanContinue = false;
                return;
            }
            // A paying account is required for automatic entry only; a plan that merely reminds
            // can do without one.
            if (vclautoenter->isChecked() && vclautoacct->IntValue() < global.Code().SC_AccountLow()) {
                HintError(vclautoacct, QStringLiteral("请选择缴费账户！"));
                CanContinue = false;
                return;
            }
        }
        // The plan page is the last one before the finish on the commercial path, so the summary
        // is built here.
        ShowInsureSummary();
    } else if (Title == QLatin1String("tstsocialinsure")) {
        if (SocialKind[skOther]->isChecked() && vclotherinsurename->text().trimmed().isEmpty()) {
            HintError(vclotherinsurename, QStringLiteral("请输入社保名称！"));
            CanContinue = false;
            return;
        }
        bool any = false;
        for (QCheckBox *box : SocialKind)
            any = any || box->isChecked();
        if (!any) {
            // No single field is at fault when nothing is ticked, so the hint is placed at the
            // first kind.
            HintError(SocialKind[skYl], QStringLiteral("请至少选择一种社保！"));
            CanContinue = false;
            return;
        }
        // Balances of unticked kinds are ignored here, as they are in FinishSocial.
        for (int k = 0; k < SocialKindCount; ++k) {
            if (SocialKind[k]->isChecked()
                && RefuseNegative(SocialBalance[k], QStringLiteral("余额"), CanContinue))
                return;
        }
        // Carries the chosen kinds over to the plan page: a chosen kind starts with its deduction
        // ticked, the others are unticked and locked. This runs each time the detail page is left,
        // so a deduction the user had cleared is ticked again after going back.
        for (int k = 0; k < SocialKindCount; ++k) {
            const bool ticked = SocialKind[k]->isChecked();
            SocialDeduct[k]->setChecked(ticked);
            SocialDeduct[k]->setEnabled(ticked);
            SocialDeductAmount[k]->setEnabled(ticked);
        }
    } else if (Title == QLatin1String("tstsocialplan")) {
        if (cbxsetupsocialplan->isChecked()) {
            for (int k = 0; k < SocialKindCount; ++k) {
                if (SocialDeduct[k]->isChecked()
                    && RefuseNegative(SocialDeductAmount[k], QStringLiteral("每月缴费金额"), CanContinue))
                    return;
            }
            // Unlike the premium plan of a commercial policy, a social plan enters its payments
            // automatically, so an account is required whenever the plan is ticked.
            if (vclskacct->IntValue() < global.Code().SC_AccountLow()) {
                HintError(vclskacct, QStringLiteral("请选择缴费账户！"));
                CanContinue = false;
                return;
            }
            // Equal dates pass. The plan then covers that one day, because AddSocialPlan moves the
            // end one day on.
            if (vclskbegindate->Date().DateOnly() > vclskenddate->Date().DateOnly()) {
                HintError(vclskenddate, QStringLiteral("请正确设置日期！"));
                CanContinue = false;
                return;
            }
        }
        ShowSocialSummary();
    }
}

// Lists the policy for checking before the finish. It reads the same widgets as FinishCommercial
// but uses its own shorter names for the class, so a new class has to be added here as well as in
// CommercialClass.
void TAcctWizInsureForm::ShowInsureSummary()
{
    QString className = QStringLiteral("人身险");
    if (vclinsureclass2->isChecked())
        className = QStringLiteral("财产险");
    else if (vclinsureclass3->isChecked())
        className = QStringLiteral("投资分红险");
    TVtSummary summary;
    AddBaseSummary(summary);
    summary.Text(QStringLiteral("保险类别"), className)
        .Text(QStringLiteral("保险种类"), vclinsuretype->currentText())
        .Text(QStringLiteral("保险机构"), vclinsureinstitution->text())
        .Text(QStringLiteral("投保人"), vclinsureowner->text())
        .Text(QStringLiteral("被保险人"), vclinsurer->text())
        .Text(QStringLiteral("受益人"), vclbeneficiary->text())
        .Amount(QStringLiteral("投保金额"), Money::FromDouble(vclinsureamount->Value()), TVtSummary::OmitZero)
        .Text(QStringLiteral("生效日期"), vclinsureopendate->Date().ToDateText())
        .Text(QStringLiteral("终止日期"), vclinsureenddate->Date().ToDateText())
        .Text(QStringLiteral("缴费年限"), QString::number(vclfeeyear->value()));
    if (vcllifetime->isChecked())
        summary.Text(QStringLiteral("终生有效"), Yes(true));
    // The opening date and premiums paid are shown under the same condition that lets
    // FinishCommercial post them, so a value left over from a skipped step does not appear.
    if (vclcashvalue->isChecked()) {
        summary.Text(QStringLiteral("具有现金价值"), Yes(true))
            .Text(QStringLiteral("缴费日期"), detopen->Date().ToDateText())
            .Amount(QStringLiteral("已缴保费"), Money::FromDouble(cetopenbalance->Value()));
    }
    ShowSummary(summary);
}

// Lists the shared details once, then the balances of the ticked kinds, then those of them with
// cash value. The two loops keep the amounts together instead of mixing them with the cash value
// lines.
void TAcctWizInsureForm::ShowSocialSummary()
{
    TVtSummary summary;
    summary.Text(QStringLiteral("参保人"), vclsocialbeneficary->text())
        .Text(QStringLiteral("社保编号"), vclsocialinsurepaper->text())
        .Text(QStringLiteral("参保地区"), vclsocialinsurecity->currentText())
        .Text(QStringLiteral("说明"), vclsocialcomment->text())
        .Text(QStringLiteral("保险类型"), QStringLiteral("社会保险"))
        .Text(QStringLiteral("记账日期"), vclsocialopendate->Date().ToDateText());
    for (int k = 0; k < SocialKindCount; ++k)
        if (SocialKind[k]->isChecked())
            summary.Amount(QString::fromUtf8(kSocialKinds[k].Caption), Money::FromDouble(SocialBalance[k]->Value()));
    for (int k = 0; k < SocialKindCount; ++k)
        if (SocialKind[k]->isChecked() && SocialCashValue[k]->isChecked())
            summary.Text(QString::fromUtf8(kSocialKinds[k].Caption) + QStringLiteral("具有现金价值"), Yes(true));
    ShowSummary(summary);
}

// Splits on the same test that chose the step list, so the fields written are those of the pages
// the user went through.
void TAcctWizInsureForm::VtWizardFinish()
{
    if (IsSocial())
        FinishSocial();
    else
        FinishCommercial();
}

// Books an opening value on an insurance account. A zero amount succeeds without a posting, so
// callers need not test for it. The account must already have its ID, because the posting refers
// to it. On refusal the reason is left in the given text and the caller is expected to pass the
// failure on.
bool TAcctWizInsureForm::PostInsureAdjust(TAcctInsureItem *AItem, const TDateTime &ADate, Money AAmount,
                                          QString &refusal)
{
    if (AAmount.IsZero())
        return true;
    TInsureAdjustTransact adjust(&VtRequireGlobal());
    adjust.SetAcctIDA(AItem->ID());
    adjust.SetTranDate(ADate.DateOnly());
    // The amount goes into both the debit side and the transaction's own amount; the two are kept
    // equal.
    adjust.SetDebitA(AAmount);
    adjust.SetAmount(AAmount);
    if (!adjust.Add()) {
        refusal = adjust.RulesErrorMsg();
        return false;
    }
    return true;
}

// Copies the policy fields into a new account and leaves the postings to the callback. The
// callback reads the opening value and plan fields from the widgets when it runs, so the form must
// still exist then.
void TAcctWizInsureForm::FinishCommercial()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    auto *item = accounts->Add<TAcctInsureItem>();
    SetBaseFields(item);
    item->SetInsureClassField(CommercialClass());
    item->SetInsureTypeField(vclinsuretype->currentText());
    item->SetInsureInstitutionField(vclinsureinstitution->text());
    item->SetInsureOwnerField(vclinsureowner->text());
    item->SetInsurerField(vclinsurer->text());
    item->SetBeneficiaryField(vclbeneficiary->text());
    item->SetInsureAmountField(Money::FromDouble(vclinsureamount->Value()));
    item->SetInsureOpenDateField(vclinsureopendate->Date().DateOnly());
    item->SetInsureEndDateField(vclinsureenddate->Date().DateOnly());
    item->SetFeeYearField(vclfeeyear->value());
    item->SetLifeTimeField(vcllifetime->isChecked());
    item->SetCashValueField(vclcashvalue->isChecked());
    AddItemProtocol(accounts, item, [this, item](QString &refusal) {
        // The opening cash value belongs to a policy that has one; without
        // it the step was left out and a value typed before does not count.
        if (vclcashvalue->isChecked()
            && !PostInsureAdjust(item, detopen->Date(), Money::FromDouble(cetopenbalance->Value()), refusal))
            return false;
        // A plan with an amount of zero would have nothing to enter, so none is made.
        if (vclsetupplan->isChecked() && !Money::FromDouble(vclplanamount->Value()).IsZero()) {
            // Tested before the plan is built, since the plan stores one amount for both sides and
            // that fits only if the currencies agree.
            if (!PayCurrencyMatches(vclautoacct->IntValue(), item->CurrID(), refusal))
                return false;
            AddInsurePlan(item);
        }
        return true;
    });
}

// Fills the record that the plan enters on each due date. With cash value, a premium of 500 leaves
// the paying account and adds 500 to the policy. Without it, the 500 still leaves the paying
// account but the policy receives 0 and the amount is booked to a category. APayAcct may be 0 for
// a plan that only reminds.
void TAcctWizInsureForm::SetPremiumRecord(TScheduleItemBase *APlan, TAcctInsureItem *AItem, Money AAmount,
                                          int APayAcct)
{
    TTransact *record = APlan->PlanRecord();
    record->SetTranType(ttInsurePay);
    record->SetAcctIDA(AItem->ID());
    record->SetAcctIDB(APayAcct);
    if (AItem->CashValue()) {
        // CParam is 0 with cash value and 1 without, and must agree with the debit set beside it.
        record->SetCParam(0);
        record->SetDebitA(AAmount);
    } else {
        // A premium without cash value is an expense of the insurance category.
        record->SetCParam(1);
        record->SetDebitA(Money());
        record->SetCategoryID(VtRequireGlobal().Code().InexSysID(144));
    }
    // The money paid is the same in both cases; the branch above decides only what the policy
    // gains from it.
    record->SetCreditB(AAmount);
    record->SetAmount(AAmount);
}

// Turns the plan page into a recurring premium for one policy. The schedule is set up first, then
// the plan is created from it, given its record and added, in that order, so that it is added
// complete.
void TAcctWizInsureForm::AddInsurePlan(TAcctInsureItem *AItem)
{
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime next = vclnextplandate->Date().DateOnly();
    const Money amount = Money::FromDouble(vclplanamount->Value());
    TPlanSetup setup;
    // The plan begins one day before the first payment, so the due date itself lies after the
    // begin date.
    setup.BeginDate = next.AddDays(-1);
    setup.EndWay = 2;
    // A plan's end date is the first day it no longer enters: the premium
    // due on the deadline itself is still paid.
    setup.EndDate = vclendplandate->Date().DateOnly().AddDays(1);
    // The due day comes from the next payment date. For 15 April a yearly plan gets month 4 and
    // day 15, a monthly plan just day 15.
    if (vclpayperiodunit->currentText() == QStringLiteral("年")) {
        setup.FreqUnit = pruYear;
        setup.FreqParam1 = QString::number(next.Month());
        setup.FreqParam2 = QString::number(next.Day());
    } else {
        setup.FreqUnit = pruMonth;
        setup.FreqParam1 = QString::number(next.Day());
    }
    // Counts in the unit chosen above: 3 with months means a premium each quarter.
    setup.Frequency = vclpayperiodnum->value();
    // Without the tick, RemindDay keeps the value TPlanSetup starts with.
    if (vclalertme->isChecked())
        setup.RemindDay = vclremindday->value();
    const int payAcct = vclautoacct->IntValue();
    // Automatic entry needs the tick, an amount above zero and a real account together. If one is
    // missing, ExecWay becomes 0 and the record gets 0 as its paying account.
    const bool auto_ = vclautoenter->isChecked() && amount > Money() && payAcct >= global.Code().SC_AccountLow();
    setup.ExecWay = auto_ ? 1 : 0;
    setup.AcctID = AItem->ID();
    TScheduleItemBase *plan = NewFinishPlan(AItem->Name() + QStringLiteral("计划"), setup);
    if (!plan)
        return;
    SetPremiumRecord(plan, AItem, amount, auto_ ? payAcct : 0);
    plan->Add();
}

// Creates one account per ticked kind, all for the same person. The first loop only fills in the
// accounts and notes their amounts; the postings and plans are made later in the callback, once
// the complete list is known.
void TAcctWizInsureForm::FinishSocial()
{
    TGlobalObject &global = VtRequireGlobal();
    TAccount *accounts = AcctList(global);
    const QString person = vclsocialbeneficary->text();
    // Keeps what the callback needs for one kind: the account, its opening balance and its monthly
    // contribution. A Month of zero means no plan.
    struct TKindWrite
    {
        TAcctInsureItem *Item;
        Money Balance;
        Money Month;
    };
    QList<TKindWrite> writes;
    QList<TVtCollectionItem *> items;
    for (int k = 0; k < SocialKindCount; ++k) {
        if (!SocialKind[k]->isChecked())
            continue;
        const QString caption = QString::fromUtf8(kSocialKinds[k].Caption);
        const Money deduct = Money::FromDouble(SocialDeductAmount[k]->Value());
        // The typed amount counts only if both the plan and this kind's deduction are ticked. 300
        // typed with the plan unticked gives 0, and so no plan.
        const Money month = cbxsetupsocialplan->isChecked() && SocialDeduct[k]->isChecked() ? deduct : Money();
        auto *item = accounts->Add<TAcctInsureItem>();
        // The account is named after the person and the kind. The last kind uses the typed name
        // here, while its type field below still stores the general caption.
        item->SetName(VtJoinCaption(person, k == skOther ? vclotherinsurename->text().trimmed() : caption));
        item->SetBeneficiaryField(person);
        item->SetAcctOwnerField(person);
        item->SetInsureOwnerField(person);
        item->SetInsurerField(person);
        item->SetInsureCityField(vclsocialinsurecity->currentText());
        item->SetInsurePaperField(vclsocialinsurepaper->text());
        item->SetCommentField(vclsocialcomment->text());
        item->SetCurrID(global.Code().SC_BASECURR());
        item->SetInsureClassField(QStringLiteral("社会保险"));
        item->SetInsureTypeField(caption);
        item->SetInsureOpenDateField(vclsocialopendate->Date().DateOnly());
        // Social insurance has no end date to ask for, so it gets the same latest date as a
        // lifelong policy.
        item->SetInsureEndDateField(MaxDate());
        item->SetCashValueField(SocialCashValue[k]->isChecked());
        writes << TKindWrite{item, Money::FromDouble(SocialBalance[k]->Value()), month};
        items << item;
    }
    // Must come before the call below, because items.last() needs a list that is not empty.
    if (items.isEmpty())
        return;
    // Every kind in the one transaction: a failure on any leaves none.
    AddItemsProtocol(accounts, items, items.last(), [this, writes](QString &refusal) {
        // The list was captured by value, so it outlives this method's own copy. The account is
        // added before its adjustment and plan, since both refer to its ID. Returning false at any
        // kind ends the loop and reports the refusal.
        for (const TKindWrite &w : writes) {
            w.Item->Add();
            if (!PostInsureAdjust(w.Item, vclsocialopendate->Date(), w.Balance, refusal))
                return false;
            if (!w.Month.IsZero()) {
                // Kinds without a contribution skip this, so they do not depend on a paying
                // account having been chosen.
                if (!PayCurrencyMatches(vclskacct->IntValue(), w.Item->CurrID(), refusal))
                    return false;
                AddSocialPlan(w.Item, w.Month);
            }
        }
        return true;
    });
}

// Makes the monthly contribution plan for one kind. It differs from AddInsurePlan in having a
// fixed rhythm of one month and automatic entry throughout; the caller has already ruled out a
// zero amount and checked the paying account's currency.
void TAcctWizInsureForm::AddSocialPlan(TAcctInsureItem *AItem, Money AMonthAmount)
{
    const TDateTime next = vclskbegindate->Date().DateOnly();
    TPlanSetup setup;
    // Starts a day early for the same reason as a premium plan: a first contribution on the 10th
    // gives a begin date on the 9th.
    setup.BeginDate = next.AddDays(-1);
    setup.EndWay = 2;
    // The contribution due on the last day is still paid (the end is exclusive).
    setup.EndDate = vclskenddate->Date().DateOnly().AddDays(1);
    setup.FreqUnit = pruMonth;
    setup.Frequency = 1;
    // All kinds take their due day from the one shared date, so their contributions fall on the
    // same day of the month.
    setup.FreqParam1 = QString::number(next.Day());
    setup.ExecWay = 1;
    setup.AcctID = AItem->ID();
    TScheduleItemBase *plan = NewFinishPlan(AItem->Name() + QStringLiteral("计划"), setup);
    if (!plan)
        return;
    // Whether the contribution adds to the account or counts as an expense follows from the cash
    // value field that FinishSocial stored on it.
    SetPremiumRecord(plan, AItem, AMonthAmount, vclskacct->IntValue());
    plan->Add();
}
