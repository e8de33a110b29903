/*
 * Common part of the add-account wizards: it builds the step pages, drives them through a
 * TVtTBXWizard and saves the finished account. Next runs VtWizardNext, which checks the page or
 * passes control to the wizard of another type through the hosting TVtAcctDisplay; a page change
 * then renews heading, progress, focus and window size. Saving goes through AddItemsProtocol,
 * which keeps the account list in step with the database transaction. The chosen currency is
 * shared state: it decides which paying accounts are offered, kept and accepted.
 */
#include "AcctWizBaseFrm.h"

#include "VtCommandGate.h"

#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtAcctDisplay.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtHintballoon.h"
#include "VtInstitutionCombo.h"
#include "VtIMCode.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtPlanningBase.h"
#include "VtScrolledPage.h"
#include "VtSummaryLines.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectCurrency.h"
#include "VtTransactTransfer.h"
#include "VtUiServices.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace {

const char *const kUnit = "AcctWizBaseFrm";

// One radio of the type page. TypeID ties it to its TypeAcct row and to FFormAcctType of the
// wizard, and Topic is what HelpExecute opens. Row indexes kRowHeadings and the grids of
// BuildTypePage without a check, so it must stay within 0..3.
struct TTypeRadio
{
    int TypeID;
    const char *Name;
    const char *Caption;
    int Row; // 0 现金与银行, 1 投资与理财, 2 资产与债务, 3 账户组多户卡
    const char *Topic;
};

// The type page: the radios in page order under their row headings.
const TTypeRadio kTypeRadios[] = {
    {10, "rbntypecash", "现金", 0, "ATCASH"},
    {11, "rbntypecurrent", "活期", 0, "ATCURRENT"},
    {50, "rbntypecard", "信用卡", 0, "ATCARD"},
    {12, "rbntypefix", "定期", 0, "ATFIX"},
    {20, "rbntypesecurity", "股票", 1, "ATSECURITY"},
    {21, "rbntypeopenfund", "开放式基金", 1, "ATOPENFUND"},
    {22, "rbntypebond", "债券", 1, "ATBOND"},
    {13, "rbntypeforeign", "外汇交易", 1, "ATFOREIGN"},
    {24, "rbntypeinsure", "保险（商业、社保）", 1, "ATINSURE"},
    {25, "rbntypebank", "银行理财产品", 1, "ATBANKFINANCE"},
    {26, "rbntypegold", "黄金", 1, "ATGOLD"},
    {23, "rbntypeotherinve", "其它投资", 1, "ATOTHERINVE"},
    {44, "rbntypeasset", "重大资产", 2, "ATVALUABLE"},
    {15, "rbntypejuan", "储值类", 2, "ATJUAN"},
    {80, "rbntyperight", "借款和贷款", 2, "ATRIGHTDEBT"},
    {2, "rbntypemulti", "多户卡、一卡通、双币卡、一本通", 3, "ATMULTI"},
    {1, "rbntypegroup", "账户组", 3, "ATGROUP"},
};

// Indexed by TTypeRadio::Row; a new heading also needs the loop bound and the array sizes in
// BuildTypePage raised.
const char *const kRowHeadings[] = {"现金与银行", "投资与理财", "资产与债务", "账户组多户卡"};

// The object name is the key of a step: the step list refers to a sheet by it and VtWizardNext
// finds the page with it. Names are ASCII and read as Latin-1, while captions hold Chinese text
// and must be read as UTF-8.
QWidget *NewSheet(TVtTBXTabControl *tabs, const char *name, const char *caption)
{
    auto *sheet = new QWidget(tabs);
    sheet->setObjectName(QString::fromLatin1(name));
    tabs->addTab(sheet, QString::fromUtf8(caption));
    return sheet;
}

QLineEdit *NewEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLabel *NewNote(QWidget *parent, const QString &text)
{
    auto *note = new QLabel(text, parent);
    note->setWordWrap(true);
    VtSetTextRole(note, QStringLiteral("secondary"));
    return note;
}

} // namespace

TAcctWizBaseForm::TAcctWizBaseForm(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("AcctWizBaseForm"));
    // Null when the owner is not the panel. Type switching, the automatic first step in FormShow
    // and the list of added accounts are all skipped then.
    FAcctDisplay = qobject_cast<TVtAcctDisplay *>(owner);
    HintBalloon = new TVtHintBalloonControl(this);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    lbltophint = new QLabel(QStringLiteral("新建账户"), top);
    lbltophint->setObjectName(QStringLiteral("lbltophint"));
    lbltophint->setAlignment(Qt::AlignCenter);
    lbltophint->setWordWrap(true);
    VtSetTextRole(lbltophint, QStringLiteral("section"));
    progresstop = new QProgressBar(top);
    progresstop->setObjectName(QStringLiteral("progresstop"));
    progresstop->setRange(0, 100);
    progresstop->setValue(0);
    progresstop->setTextVisible(false);
    topLayout->addWidget(lbltophint);
    topLayout->addWidget(progresstop);
    layout->addWidget(top);

    pclwizard = new TVtTBXTabControl(this);
    pclwizard->setObjectName(QStringLiteral("pclwizard"));
    // With the tabs hidden the user moves only by the wizard's buttons, so no page is reached past
    // the checks of VtWizardNext.
    pclwizard->tabBar()->setVisible(false);
    // A step taller than the screen leaves room for (a repayment method
    // unfolded on a small screen) scrolls its own rows; the heading and the
    // buttons below stay whole where they are.
    layout->addWidget(VtNewPanelScroller(this, pclwizard, QStringLiteral("pclwizardscroll")), 1);
    // The type page is built first because it must be tab 0: the constructor and AfterItemAdded
    // return to it by that index. All sheets have to exist before the wizard gets the pages and
    // their names further down.
    BuildTypePage();
    BuildPages();

    // 帮助 at the left, the wizard's buttons in their one order at the right.
    auto *bottom = new QHBoxLayout;
    btnhelp = new QPushButton(QStringLiteral("帮助"), this);
    btnhelp->setObjectName(QStringLiteral("btnhelp"));
    // A push button in a dialog is auto-default otherwise, and Enter could open the help instead
    // of moving on.
    btnhelp->setAutoDefault(false);
    auto *bar = new QDialogButtonBox(this);
    bottom->addWidget(btnhelp);
    bottom->addWidget(bar, 1);
    layout->addLayout(bottom);
    connect(btnhelp, &QPushButton::clicked, this, &TAcctWizBaseForm::HelpExecute);

    VtWizard = new TVtTBXWizard(this);
    VtWizard->setObjectName(QStringLiteral("VtWizard"));
    VtWizard->SetPages(pclwizard);
    const TVtTBXWizard::TButtons buttons = VtWizard->SetButtonBar(bar);
    btnback = buttons.Back;
    btnnext = buttons.Next;
    btncancel = buttons.Cancel;
    // The error list is emptied for each press, because HintError gives the focus only to the
    // first error in it. The direction is set before the handler runs, since PageChanged reads it
    // when the page turns.
    VtWizard->OnNext = [this](QObject *, int index, const QString &title, bool &canContinue) {
        FShownErrors.clear();
        TVtHintBalloonControl::CloseHintBalloons();
        FMovingForward = true;
        VtWizardNext(index, title, canContinue);
    };
    // Moving back clears the flag, which lets PageChanged restore the plain heading when step 0 is
    // reached.
    VtWizard->OnBack = [this](QObject *, int index, const QString &title, bool &canContinue) {
        FMovingForward = false;
        VtWizardBack(index, title, canContinue);
    };
    VtWizard->OnCancel = [this](QObject *) { VtWizardCancel(); };
    VtWizard->OnFinish = [this](QObject *) {
        FShownErrors.clear();
        TVtHintBalloonControl::CloseHintBalloons();
        VtWizardFinish();
    };

    // The first steps until the kind sets its own.
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("选择账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstopenbalance"), QStringLiteral("开户余额"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
    pclwizard->setCurrentIndex(0);
    VtWizard->Loaded();
    // Connected after the steps are set up and tab 0 is chosen, so PageChanged does not run, and
    // fit a window, while the form is still being built.
    connect(pclwizard, &QTabWidget::currentChanged, this, &TAcctWizBaseForm::PageChanged);

    LoadTypeRadios();
    detopen->SetDate(TDateTime::Today());
    WatchPayPicker(vclcashacct);
    WatchPayPicker(vclautoacct);
    resize(650, 500);
}

TAcctWizBaseForm::~TAcctWizBaseForm() = default;

// Makes a radio for each entry of kTypeRadios, laid out in one grid per heading. The radios come
// from the table in the code, not from the database; LoadTypeRadios later adds the tag, the hint
// and the availability, so it has to run after this.
void TAcctWizBaseForm::BuildTypePage()
{
    tstaccttype = NewSheet(pclwizard, "tstaccttype", "账户类型");
    auto *layout = new QVBoxLayout(tstaccttype);
    TypeRadios = new QButtonGroup(this);
    TypeRadios->setExclusive(true);
    QGridLayout *rows[4] = {};
    for (int r = 0; r < 4; ++r) {
        auto *heading = new QLabel(QString::fromUtf8(kRowHeadings[r]), tstaccttype);
        VtSetTextRole(heading, QStringLiteral("section"));
        layout->addWidget(heading);
        auto *box = new QWidget(tstaccttype);
        rows[r] = new QGridLayout(box);
        rows[r]->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
    }
    int counts[4] = {};
    for (const TTypeRadio &t : kTypeRadios) {
        auto *radio = new QRadioButton(QString::fromUtf8(t.Caption), rows[t.Row]->parentWidget());
        radio->setObjectName(QString::fromLatin1(t.Name));
        // Tag 0 means that no TypeAcct row has been matched to this radio yet; TypeRadio searches
        // by the tag.
        radio->setProperty("Tag", 0);
        const int n = counts[t.Row]++;
        // The long caption of the multi-account card takes a row's width.
        const int span = t.TypeID == 2 ? 2 : 1;
        rows[t.Row]->addWidget(radio, n / 4, n % 4, 1, span);
        // The wide card takes n = 0 and covers columns 0 and 1. Its count goes from 1 to 2, so 账户组
        // after it lands in column 2 instead of on top of the card.
        if (span > 1)
            counts[t.Row] += span - 1;
        TypeRadios->addButton(radio);
        FRadios.insert(t.TypeID, radio);
    }
    // The header tells what the chosen type is for (pointing at a type
    // shows its own in a tooltip): it follows the choice, not the mouse.
    connect(TypeRadios, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *radio, bool checked) {
        // The signal comes for the radio that is released as well as for the one chosen, hence the
        // test of checked. The hint is read at that moment because LoadTypeRadios sets it only
        // after this connection is made.
        const QString hint = radio->property("Hint").toString();
        if (checked && !hint.isEmpty())
            lbltophint->setText(hint);
    });
    layout->addStretch(1);
}

// Builds every shared sheet, whether or not the kind of account uses it; the step list decides by
// object name which ones the user visits. The controls therefore exist in all kinds, and the
// summary and field helpers can read them without null checks.
void TAcctWizBaseForm::BuildPages()
{
    // 基本信息
    tstbaseinfo = NewSheet(pclwizard, "tstbaseinfo", "基本信息");
    auto *base = new QFormLayout(tstbaseinfo);
    edtname = NewEdit(tstbaseinfo, "edtname");
    lblname = new QLabel(QStringLiteral("账户名称：*"), tstbaseinfo);
    lblname->setObjectName(QStringLiteral("lblname"));
    lblname->setBuddy(edtname);
    base->addRow(lblname, edtname);
    bcbcurrency = new TVtCurrencyCombo(tstbaseinfo);
    bcbcurrency->setObjectName(QStringLiteral("bcbcurrency"));
    bcbcurrency->SetEditorEnabled(false);
    lblcurrency = new QLabel(QStringLiteral("币种：*"), tstbaseinfo);
    lblcurrency->setObjectName(QStringLiteral("lblcurrency"));
    lblcurrency->setBuddy(bcbcurrency);
    base->addRow(lblcurrency, bcbcurrency);
    bcccontact = new TVtContactCombo(tstbaseinfo);
    bcccontact->setObjectName(QStringLiteral("bcccontact"));
    bcccontact->SetFilter(true);
    // The same kind under which VtWizardNext adds a typed owner, so the two words must stay equal
    // for a new owner to be offered here later.
    bcccontact->SetFilterKind(QStringLiteral("家庭成员"));
    lblcontact = new QLabel(QStringLiteral("所有人："), tstbaseinfo);
    lblcontact->setObjectName(QStringLiteral("lblcontact"));
    lblcontact->setBuddy(bcccontact);
    base->addRow(lblcontact, bcccontact);
    edtdetail = NewEdit(tstbaseinfo, "edtdetail");
    base->addRow(QStringLiteral("说明："), edtdetail);

    // 初始余额
    tstopenbalance = NewSheet(pclwizard, "tstopenbalance", "初始余额");
    auto *open = new QFormLayout(tstopenbalance);
    detopen = new TVtDateEdit(tstopenbalance);
    detopen->setObjectName(QStringLiteral("detopen"));
    open->addRow(QStringLiteral("余额日期："), detopen);
    cetopenbalance = new TVtCalcEdit(tstopenbalance);
    cetopenbalance->setObjectName(QStringLiteral("cetopenbalance"));
    open->addRow(QStringLiteral("账户余额："), cetopenbalance);
    QLabel *openNote = NewNote(tstopenbalance, QStringLiteral("账户日期与余额是您开始记录该账户收支流水时的日期与余额。"));
    openNote->setObjectName(QStringLiteral("lblopennote"));
    open->addRow(openNote);

    // 银行信息
    tstbank = NewSheet(pclwizard, "tstbank", "银行信息");
    auto *bank = new QFormLayout(tstbank);
    bbcopenbank = new TVtInstitutionCombo(tstbank, QStringLiteral("银行机构"));
    bbcopenbank->setObjectName(QStringLiteral("bbcopenbank"));
    bank->addRow(QStringLiteral("开户银行："), bbcopenbank);
    edtacctno = NewEdit(tstbank, "edtacctno");
    bank->addRow(QStringLiteral("银行账号："), edtacctno);
    edtclientno = NewEdit(tstbank, "edtclientno");
    bank->addRow(QStringLiteral("客户号："), edtclientno);
    edtcardno = NewEdit(tstbank, "edtcardno");
    bank->addRow(QStringLiteral("卡号："), edtcardno);
    edtcontactway = NewEdit(tstbank, "edtcontactway");
    bank->addRow(QStringLiteral("联系方式："), edtcontactway);
    edtcontactphone = NewEdit(tstbank, "edtcontactphone");
    bank->addRow(QStringLiteral("联系电话："), edtcontactphone);
    edtfinancememo = NewEdit(tstbank, "edtfinancememo");
    bank->addRow(QStringLiteral("备注："), edtfinancememo);
    bcbacctgroup = new TVtAcctGroupCombo(tstbank);
    bcbacctgroup->setObjectName(QStringLiteral("bcbacctgroup"));
    bcbacctgroup->SetEditorEnabled(false);
    bcbacctgroup->SetShowNewButton(true);
    bcbacctgroup->SetShowFindEdit(true);
    lblacctgroup = new QLabel(QStringLiteral("所属账户组/多户卡："), tstbank);
    lblacctgroup->setBuddy(bcbacctgroup);
    bank->addRow(lblacctgroup, bcbacctgroup);

    // 支付帐户
    tstpayacct = NewSheet(pclwizard, "tstpayacct", "支付账户");
    auto *pay = new QVBoxLayout(tstpayacct);
    auto *payQuestion = new QLabel(QStringLiteral("账户余额是从哪个账户来的？"), tstpayacct);
    payQuestion->setObjectName(QStringLiteral("lblpayquestion"));
    pay->addWidget(payQuestion);
    vclcashacct = new TVtListComboBox(tstpayacct);
    vclcashacct->setObjectName(QStringLiteral("vclcashacct"));
    // Filled at each opening instead of once, because the currency can be changed on an earlier
    // step and accounts can be added in the meantime.
    connect(vclcashacct, &TVtListComboBox::BeforeDropDown, this, [this] { FillCapitalAccounts(vclcashacct); });
    pay->addWidget(vclcashacct);
    // Only accounts of the new account's currency are offered: with none,
    // the step says so and what happens without one.
    lblpayempty = new QLabel(tstpayacct);
    lblpayempty->setObjectName(QStringLiteral("lblpayempty"));
    lblpayempty->setWordWrap(true);
    lblpayempty->setVisible(false);
    pay->addWidget(lblpayempty);
    QLabel *payNote = NewNote(tstpayacct, QStringLiteral("如果该账户是在使用本软件记账前开立的，这时的登记是资产整理，您不需要选择此项。"
                                                         "如果此账户是在已使用本软件记账后开立的，请选择此项。"));
    payNote->setObjectName(QStringLiteral("lblpaynote"));
    pay->addWidget(payNote);
    pay->addStretch(1);

    // 建立计划
    tstplan = NewSheet(pclwizard, "tstplan", "建立计划");
    auto *plan = new QVBoxLayout(tstplan);
    QLabel *planNote = NewNote(tstplan, QStringLiteral("定期计划将定期提醒或自动记账，以方便您的使用本软件。"));
    planNote->setObjectName(QStringLiteral("lblplannote"));
    plan->addWidget(planNote);
    vclsetupplan = new QCheckBox(QStringLiteral("建立一个定期执行的计划"), tstplan);
    vclsetupplan->setObjectName(QStringLiteral("vclsetupplan"));
    plan->addWidget(vclsetupplan);
    gbxplandetail = new QGroupBox(QStringLiteral("计划设置"), tstplan);
    gbxplandetail->setObjectName(QStringLiteral("gbxplandetail"));
    // The connection below reacts to changes only, so the hidden state that goes with an unticked
    // box has to be set by hand.
    gbxplandetail->setVisible(false);
    auto *planBox = new QVBoxLayout(gbxplandetail);
    auto *autoAcctLabel = new QLabel(QStringLiteral("每次存取款将自动记入以下账户"), gbxplandetail);
    autoAcctLabel->setObjectName(QStringLiteral("lblautoacct"));
    planBox->addWidget(autoAcctLabel);
    vclautoacct = new TVtListComboBox(gbxplandetail);
    vclautoacct->setObjectName(QStringLiteral("vclautoacct"));
    connect(vclautoacct, &TVtListComboBox::BeforeDropDown, this, [this] { FillCapitalAccounts(vclautoacct); });
    planBox->addWidget(vclautoacct);
    vclautoenter = new QRadioButton(QStringLiteral("到期自动记账"), gbxplandetail);
    vclautoenter->setObjectName(QStringLiteral("vclautoenter"));
    vclautoenter->setChecked(true);
    planBox->addWidget(vclautoenter);
    auto *remind = new QHBoxLayout;
    // This radio sits in a nested layout but has the same parent as vclautoenter. Qt makes radios
    // of one parent exclusive, so the two exclude each other without a button group; a parent of
    // its own here would break that.
    vclalertme = new QRadioButton(QStringLiteral("提前"), gbxplandetail);
    vclalertme->setObjectName(QStringLiteral("vclalertme"));
    vclremindday = new QSpinBox(gbxplandetail);
    vclremindday->setObjectName(QStringLiteral("vclremindday"));
    vclremindday->setValue(1);
    remind->addWidget(vclalertme);
    remind->addWidget(vclremindday);
    remind->addWidget(new QLabel(QStringLiteral("天提醒我"), gbxplandetail));
    remind->addStretch(1);
    planBox->addLayout(remind);
    plan->addWidget(gbxplandetail);
    plan->addStretch(1);
    connect(vclsetupplan, &QCheckBox::toggled, gbxplandetail, &QWidget::setVisible);

    // 检查确认
    tstfinish = NewSheet(pclwizard, "tstfinish", "检查确认");
    auto *finish = new QVBoxLayout(tstfinish);
    memofinish = new QPlainTextEdit(tstfinish);
    memofinish->setObjectName(QStringLiteral("memofinish"));
    // Only displays the summary, yet it is also the control on which AddItemsProtocol shows the
    // refusal of a save.
    memofinish->setReadOnly(true);
    memofinish->setTabChangesFocus(true);
    finish->addWidget(memofinish, 1);
    finish->addWidget(NewNote(tstfinish, QStringLiteral("请检查以上信息，需要修改请按“上一步”，确认无误请按“完成”保存。")));
    lblfinishnote = new QLabel(tstfinish);
    lblfinishnote->setObjectName(QStringLiteral("lblfinishnote"));
    lblfinishnote->setWordWrap(true);
    VtSetTextRole(lblfinishnote, QStringLiteral("section"));
    lblfinishnote->setVisible(false);
    finish->addWidget(lblfinishnote);
    // Read once the save is committed: ticked, the wizard starts over at the type page; otherwise
    // the dialog closes.
    chxnew = new QCheckBox(QStringLiteral("继续增加新账户"), tstfinish);
    chxnew->setObjectName(QStringLiteral("chxnew"));
    finish->addWidget(chxnew);
}

// Joins the TypeAcct rows to the radios built before. A row whose type has no radio is passed
// over, and a radio whose type has no row keeps tag 0 and gets no hint. Without the global object
// nothing is loaded.
void TAcctWizBaseForm::LoadTypeRadios()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT * FROM TypeAcct"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int typeId = q->FieldByName(QStringLiteral("TypeID")).AsInteger();
        QRadioButton *radio = FRadios.value(typeId);
        if (!radio)
            continue;
        radio->setProperty("Tag", typeId);
        const QString hint = q->FieldByName(QStringLiteral("Comment")).AsString();
        radio->setProperty("Hint", hint);
        radio->setToolTip(hint);
        // A type whose wizard is not built yet cannot be picked.
        VtGateCommand(radio, VtNeedsClass(q->FieldByName(QStringLiteral("CreateClass")).AsString()));
    }
}

// Searches by the tag, not by the key of FRadios, so a type that is on the page but has no
// TypeAcct row gives null. Callers must test the result.
QRadioButton *TAcctWizBaseForm::TypeRadio(int ATypeID) const
{
    for (QRadioButton *radio : FRadios) {
        if (radio->property("Tag").toInt() == ATypeID)
            return radio;
    }
    return nullptr;
}

// With no radio checked the answer is 10, the cash type.
int TAcctWizBaseForm::SelectedType() const
{
    QAbstractButton *checked = TypeRadios->checkedButton();
    return checked ? checked->property("Tag").toInt() : 10;
}

// A spontaneous show comes from the window system, for instance when a minimized window is
// restored. It must not run FormShow, which resets the chosen type and may press Next by itself.
void TAcctWizBaseForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Runs each time the panel brings this wizard to the front. The types, the steps and the proposed
// values are set up on the first show only, so what was typed survives a visit to another type.
// The radio, the default button and the focus are renewed every time, because another wizard may
// have held them in between.
void TAcctWizBaseForm::FormShow()
{
    if (!HasShow) {
        AddTypes();
        setProperty("Tag", FFormAcctType);
        AddPages();
        HasShow = true;
    }
    // Has to precede the GoNext below. VtWizardNext compares the checked radio with FFormAcctType,
    // and a radio left on another type would send the dialog to that type's wizard instead of
    // moving on.
    if (QRadioButton *radio = TypeRadio(FFormAcctType))
        radio->setChecked(true);
    // Enter presses this wizard's Next, not that of a wizard hidden before it.
    btnnext->setDefault(true);
    VtWizard->UpdateWizardButtons();
    FocusFirstField();
    // Arrived here by switching types: the type was chosen already.
    if (!FSingleForm && FAcctDisplay && FAcctDisplay->UseFormList().Count() > 1) {
        VtWizard->GoNext();
        // The wizard shown before is hidden after this one shows, and its
        // focused type button hands the focus on as it goes: the first field
        // takes it back once the switch is over, so a typed name lands there.
        QTimer::singleShot(0, this, [this] {
            // The call is delayed, so the user may have switched again: a wizard hidden by then
            // must not take the focus. Passing this as context drops the call if the wizard is
            // destroyed first.
            if (isVisible())
                FocusFirstField();
        });
    }
}

// Proposes the base currency and the next account name for this type. AfterItemAdded calls it
// again for a further account, so the name just used is replaced; the description, owner and bank
// fields are not touched here.
void TAcctWizBaseForm::AddPages()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const int baseCurr = global->Code().SC_BASECURR();
    bcbcurrency->AssignObject(global->CurrencyList(), baseCurr);
    edtname->setText(AcctList(*global)->GetNextAcctName(FFormAcctType));
}

// Checks the page being left; Title is the object name of its sheet, not the visible caption. A
// refusal sets CanContinue to false, and otherwise the value stays as it came, so an override can
// call this and add checks of its own. Fields that refuse their text are looked at first and end
// the method, so the later checks work on readable values only.
void TAcctWizBaseForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    Q_UNUSED(Index);
    // Enter moves on without leaving the field: a half-typed date or amount
    // is refused here, never read as today or as nothing.
    QString error;
    if (QWidget *page = findChild<QWidget *>(Title)) {
        if (QWidget *field = VtFirstRefusedField(page, &error)) {
            HintError(field, error);
            CanContinue = false;
            return;
        }
    }
    if (Title == QLatin1String("tstaccttype")) {
        // In the wizard of type 10 with 活期 chosen, t is 11, so this step is stopped and the panel
        // is asked for form 11. In single-form mode, or without a panel, the radio is ignored and
        // the wizard goes on with its own type.
        const int t = SelectedType();
        if (t != FFormAcctType && FAcctDisplay && !FSingleForm) {
            // The dialog now shows the wizard of that type, which moves on
            // by itself; this one stays on its type page.
            CanContinue = false;
            FAcctDisplay->ShowFormEx(t);
        }
    } else if (Title == QLatin1String("tstbaseinfo")) {
        TGlobalObject &global = VtRequireGlobal();
        // Compared in trimmed form, which is also how SetBaseFields stores the name; spaces around
        // a name do not make it a new one.
        if (AcctList(global)->FindItemName(edtname->text().trimmed())) {
            HintError(edtname, QStringLiteral("这个账户名称已经被使用了，请换一个名称！"));
            CanContinue = false;
        }
        // The owner becomes a household member whatever the name check says.
        const QString owner = bcccontact->text();
        // This is a transaction of its own, done on leaving the page. Cancelling the wizard
        // afterwards does not take the contact back.
        VtInTrans(global, QString::fromLatin1(kUnit), QStringLiteral("TAcctWizBaseForm.VtWizardNext"),
                  [&] { global.ContactList()->QuickAdd(owner, QStringLiteral("家庭成员")); });
    }
}

// Leaves CanContinue as it came, so a half-filled page does not keep the user from going back.
void TAcctWizBaseForm::VtWizardBack(int Index, const QString &Title, bool &CanContinue)
{
    Q_UNUSED(Index);
    Q_UNUSED(Title);
    Q_UNUSED(CanContinue);
}

void TAcctWizBaseForm::VtWizardCancel()
{
    CloseWizard();
}

// Puts the focus on the first usable field of the current page. The focus chain is a ring through
// the whole window, so the walk stops when it is back at the page, and widgets outside the page
// are stepped over.
void TAcctWizBaseForm::FocusFirstField()
{
    QWidget *page = pclwizard->currentWidget();
    if (!page)
        return;
    // The type page: the chosen type (arrow keys move between the types).
    if (page == tstaccttype) {
        if (QAbstractButton *checked = TypeRadios->checkedButton()) {
            checked->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        // Visibility is tested relative to the page, because the page itself may not be on screen
        // yet; isVisible would then reject all its fields. Rows hidden within the page are still
        // skipped.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(page))
            continue;
        w->setFocus(Qt::TabFocusReason);
        // The field may hold the focus already (the page switch hands it on
        // without a reason), so its text is selected here: typing replaces
        // the proposed value as after a Tab.
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            spin->selectAll();
        return;
    }
}

// Brings everything around the page into line with the new step. A negative step number ends it
// before anything is touched. FMovingForward must already be set, as it decides whether step 0
// gets its plain heading back.
void TAcctWizBaseForm::PageChanged()
{
    const int k = VtWizard->ActiveStep();
    const int n = int(VtWizard->PageSteps().size());
    if (k < 0)
        return;
    // Done at each page change because the currency may just have been changed: a paying account
    // chosen before that would no longer fit.
    ClearForeignPayAccounts();
    // Each step starts at its first field, so typing goes there.
    FocusFirstField();
    FitWindow();
    const QString comment = k < VtWizard->PageComments().size() ? VtWizard->PageComments().at(k) : QString();
    if (!FMovingForward && k == 0) {
        lbltophint->setText(QStringLiteral("选择账户类型"));
        progresstop->setValue(0);
        return;
    }
    lbltophint->setText(QStringLiteral("第") + QString::number(k) + QStringLiteral("步：") + comment);
    // Step k of the n - 1 after the type page: full on the last step only.
    const int divisor = n - 1;
    // With four steps the divisor is 3, so steps 1, 2 and 3 show 33, 66 and 100. A list of one
    // step would divide by zero and is shown as full instead.
    const int percent = divisor > 0 ? k * 100 / divisor : 100;
    progresstop->setValue(std::clamp(percent, 0, 100));
    if (pclwizard->currentWidget() == tstpayacct)
        ShowPayAccountsNote();
}

QString TAcctWizBaseForm::PayEmptyNote(const QString &ACurrency) const
{
    return QStringLiteral("没有%1的资金账户，可以不选，期初余额将直接记入新账户。").arg(ACurrency);
}

// The list is filled before it is counted, so the note reflects the currency as it is now. The
// same sentence serves as the list's empty text, and the opened picker agrees with the page.
void TAcctWizBaseForm::ShowPayAccountsNote()
{
    FillCapitalAccounts(vclcashacct);
    const QString note = PayEmptyNote(bcbcurrency->text().trimmed());
    const bool none = vclcashacct->ListBox()->count() == 0;
    lblpayempty->setText(note);
    lblpayempty->setVisible(none);
    vclcashacct->ListBox()->SetEmptyText(note);
}

// A page that needs 650 x 560 while the form has 650 x 500 asks for a growth of 0 x 60. The
// layouts are settled first, since a stale size hint would give the wrong difference. A wizard
// that is its own window has no host to enlarge and is left alone.
void TAcctWizBaseForm::FitWindow()
{
    // The host panel does not pass the step's size up, so the window grows
    // by what this form lacks, once the rows just shown have reached it.
    QWidget *top = window();
    if (top == this)
        return;
    VtSettleLayouts(top);
    VtGrowWindow(top, sizeHint() - size());
}

// The base class handles the event first, so the layout has taken in the change before it is
// measured. Hidden wizards are left out: several share one panel, and one out of sight must not
// resize the window.
bool TAcctWizBaseForm::event(QEvent *AEvent)
{
    const bool handled = QWidget::event(AEvent);
    // Rows a step shows or hides (a repayment method chosen, a plan ticked)
    // come up as a layout request once their sizes have travelled up to
    // this form: each such step refits the window then.
    if (AEvent->type() == QEvent::LayoutRequest && isVisible())
        FitWindow();
    return handled;
}

// Offers the capital accounts held in the currency of this wizard. The list is emptied before
// anything else, so without the global object it stays empty rather than stale. The account ID is
// stored as the value of the row; that is what PostOpeningBalance reads back as a number.
void TAcctWizBaseForm::FillCapitalAccounts(TVtListComboBox *ACombo)
{
    TVtLcListBox *list = ACombo->ListBox();
    list->ClearAll();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const int currId = bcbcurrency->IntValue();
    TAccount *accounts = AcctList(*global);
    for (int i = 0; i < accounts->Count(); ++i) {
        TAcctBasicItem *acct = accounts->Items(i);
        if (!InPayCurrency(acct, currId) || !accounts->IsCapitalAccount(acct->ID()))
            continue;
        list->AddItems(acct->Name(), QString::number(acct->ID()), QString(), TVtSpell::PyHeadOfHz(acct->Name()).toUpper());
    }
}

// An empty function stands for the currency of the wizard itself. It has to be tested, since
// calling an empty std::function throws.
int TAcctWizBaseForm::PayCurrency(const std::function<int()> &ACurrency) const
{
    return ACurrency ? ACurrency() : bcbcurrency->IntValue();
}

// A null account does not match. An ID that is no longer found in the list is therefore treated
// like one of a foreign currency, and both callers rely on this.
bool TAcctWizBaseForm::InPayCurrency(const TAcctBasicItem *AAccount, int ACurrID)
{
    return AAccount && AAccount->CurrID() == ACurrID;
}

// Suppose a paying account in one currency is picked, then the user goes back and chooses another
// currency: the next page change empties the picker. Each picker may name its own currency source.
// IDs below SC_AccountLow mean that no account is chosen and need no clearing.
void TAcctWizBaseForm::ClearForeignPayAccounts()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TAccount *accounts = AcctList(*global);
    for (const TPayPicker &picker : std::as_const(FPayPickers)) {
        if (!picker.Widget)
            continue;
        const int id = picker.Value();
        if (id < global->Code().SC_AccountLow())
            continue;
        if (!InPayCurrency(accounts->FindItemID(id), PayCurrency(picker.Currency)))
            picker.Clear();
    }
}

// The check at saving time, independent of the clearing done at page changes. No paying account,
// an ID below SC_AccountLow, counts as a match. The refusal text is written only when the result
// is false.
bool TAcctWizBaseForm::PayCurrencyMatches(int APayAcct, int ACurrID, QString &refusal) const
{
    TGlobalObject &global = VtRequireGlobal();
    if (APayAcct < global.Code().SC_AccountLow() || InPayCurrency(AcctList(global)->FindItemID(APayAcct), ACurrID))
        return true;
    refusal = QStringLiteral("付款账户的币种与新账户不同");
    return false;
}

// Looks up the type of this wizard, not the radio currently chosen. If the type is not in the
// table, FHelpTopicID keeps the topic it had.
void TAcctWizBaseForm::HelpExecute()
{
    for (const TTypeRadio &t : kTypeRadios) {
        if (t.TypeID == FFormAcctType) {
            FHelpTopicID = QString::fromLatin1(t.Topic);
            break;
        }
    }
    ShowHelpTopic(FHelpTopicID);
}

// Marks the field and shows the balloon at it. Several errors may be reported in one press of Next
// or Finish; each gets its mark, but only the first takes the focus, so the user starts at the
// first problem. A null control is ignored and not counted.
void TAcctWizBaseForm::HintError(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    FShownErrors << AHintStr;
    VtSetErrorMark(AControl, true);
    if (FShownErrors.size() == 1)
        AControl->setFocus(Qt::OtherFocusReason);
    HintBalloon->ShowFieldHintBalloon(bmtError, QStringLiteral("错误"), AHintStr, AControl);
    // The mark goes with the next key typed into the field.
    struct TClearOnKey : QObject
    {
        using QObject::QObject;
        // Returns false so that the key still reaches the field. The filter is taken off at once
        // because deleteLater acts only when control is back in the event loop, and deleting the
        // object inside its own handler would not be allowed.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress) {
                if (auto *w = qobject_cast<QWidget *>(parent()))
                    VtSetErrorMark(w, false);
                watched->removeEventFilter(this);
                deleteLater();
            }
            return false;
        }
    };
    // The control is the parent, which gives the filter the widget whose mark it clears and
    // destroys it with that widget if no key is ever pressed.
    auto *clearer = new TClearOnKey(AControl);
    AControl->installEventFilter(clearer);
    // In a composite control the keys go to its focus proxy, so a filter on the outer widget alone
    // would not see them.
    if (QWidget *proxy = AControl->focusProxy())
        proxy->installEventFilter(clearer);
}

void TAcctWizBaseForm::HintInfo(QWidget *AControl, const QString &AHintStr)
{
    if (AControl)
        HintBalloon->ShowFieldHintBalloon(bmtInfo, QStringLiteral("提示"), AHintStr, AControl);
}

// Called after the commit, so the item has its final place in the list. Its ID is noted for the
// panel unless the wizard runs in single-form mode. Then the wizard either closes or starts over
// for another account of the same dialog.
void TAcctWizBaseForm::AfterItemAdded(TVtCollectionItem *AItem, bool AContinue)
{
    FNewItem = AItem;
    if (FAcctDisplay && !FSingleForm)
        FAcctDisplay->AddedAccount() << QString::number(AItem->ID());
    if (AContinue) {
        // Must precede the jump to tab 0: PageChanged runs inside that call and shows the heading
        // of the type page only when the direction is not forward.
        FMovingForward = false;
        pclwizard->setCurrentIndex(0);
        AddPages();
        chxnew->setChecked(false);
        VtWizard->UpdateWizardButtons();
    } else {
        CloseWizard();
    }
}

// A wizard inside a dialog closes the whole dialog; one that is its own window closes itself.
void TAcctWizBaseForm::CloseWizard()
{
    if (QWidget *dialog = window(); dialog && dialog != this)
        dialog->close();
    else
        close();
}

// The form for a single account. The item writes itself first, because further writes such as the
// opening balance refer to its ID. An empty AFurtherWrites counts as success. The item must
// already be in AList, from which a failed save removes it.
void TAcctWizBaseForm::AddItemProtocol(TVtCollection *AList, TVtCollectionItem *AItem,
                                       const std::function<bool(QString &refusal)> &AFurtherWrites)
{
    AddItemsProtocol(AList, {AItem}, AItem, [AItem, &AFurtherWrites](QString &refusal) {
        AItem->Add();
        return !AFurtherWrites || AFurtherWrites(refusal);
    });
}

// Saves items that are already in AList within one transaction. AWrites does the writing and
// returns false, with a text in refusal, to give everything up. A refusal or an exception before
// the commit rolls the database back and takes the items out of the list, so neither side keeps an
// account the other lacks. AReported is the item passed on to AfterItemAdded.
void TAcctWizBaseForm::AddItemsProtocol(TVtCollection *AList, const QList<TVtCollectionItem *> &AItems,
                                        TVtCollectionItem *AReported,
                                        const std::function<bool(QString &refusal)> &AWrites)
{
    TGlobalObject &global = VtRequireGlobal();
    // Items are found by pointer, and an item not in the list is skipped. The inner loop ends
    // right after Delete, because the indexes behind it have shifted.
    auto takeOut = [AList, &AItems] {
        for (TVtCollectionItem *item : AItems) {
            for (int i = 0; i < AList->Count(); ++i) {
                if (AList->Items(i) == item) {
                    AList->Delete(i);
                    break;
                }
            }
        }
    };
    int ticket = 0;
    // Separates the two kinds of failure. If AfterItemAdded throws, the accounts are already
    // stored, so nothing may be rolled back or removed from the list; the error is only reported.
    bool committed = false;
    try {
        global.BeginTrans(ticket);
        QString refusal;
        if (!AWrites(refusal)) {
            // A refused opening transaction: nothing of the accounts stays.
            global.RollBackTrans(ticket);
            takeOut();
            // The wizard stays open on its last page with the reason shown, and the user can go
            // back, correct the entry and finish again.
            HintError(memofinish, refusal);
            return;
        }
        global.CommitTrans(ticket);
        committed = true;
        AfterItemAdded(AReported, chxnew->isChecked());
    } catch (const std::exception &e) {
        if (!committed) {
            global.RollBackTrans(ticket);
            takeOut();
        }
        RaiseError(e, QString::fromLatin1(kUnit), QStringLiteral("TAcctWizBaseForm.VtWizardFinish"));
    }
}

// Books the opening balance of an account that already has its ID. Zero needs no transaction and
// succeeds. It opens no transaction of the database itself: on false the caller has to roll back,
// as AddItemsProtocol does when its writes are refused.
bool TAcctWizBaseForm::PostOpeningBalance(TAcctBasicItem *AAccount, QString &refusal)
{
    const Money balance = Money::FromDouble(cetopenbalance->Value());
    if (balance.IsZero())
        return true;
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime date = detopen->Date().DateOnly();
    const int payAcct = vclcashacct->IntValue();
    if (!PayCurrencyMatches(payAcct, AAccount->CurrID(), refusal))
        return false;
    std::unique_ptr<TTransact> tran;
    // With a balance of 1000 and no paying account, an adjustment debits 1000 to the new account.
    // With one, a transfer debits 1000 to the new account and credits 1000 to the paying one, so
    // the total over both stays the same.
    if (payAcct < global.Code().SC_AccountLow()) {
        auto adjust = std::make_unique<TAdjustTransact>(&global);
        adjust->SetAcctIDA(AAccount->ID());
        adjust->SetTranDate(date);
        adjust->SetDebitA(balance);
        tran = std::move(adjust);
    } else {
        auto transfer = std::make_unique<TTransferTransact>(&global);
        transfer->SetAcctIDA(AAccount->ID());
        transfer->SetDebitA(balance);
        transfer->SetAcctIDB(payAcct);
        transfer->SetCreditB(balance);
        transfer->SetTranDate(date);
        tran = std::move(transfer);
    }
    // The transaction checks its own rules; their message becomes the refusal text that the user
    // sees on the last page.
    if (!tran->Add()) {
        refusal = tran->RulesErrorMsg();
        return false;
    }
    return true;
}

// This and the next three append lines to a summary, so the order of the calls is the order on the
// last page. They take the text from the controls as displayed, not from an account, since none
// needs to exist yet.
void TAcctWizBaseForm::AddBaseSummary(TVtSummary &ASummary) const
{
    ASummary.Text(QStringLiteral("账户名称"), edtname->text())
        .Text(QStringLiteral("币种"), bcbcurrency->text())
        .Text(QStringLiteral("所有人"), bcccontact->text())
        .Text(QStringLiteral("说明"), edtdetail->text());
}

void TAcctWizBaseForm::AddOpeningSummary(TVtSummary &ASummary) const
{
    ASummary.Text(QStringLiteral("初始日期"), detopen->Date().ToDateText())
        .Amount(QStringLiteral("初始余额"), Money::FromDouble(cetopenbalance->Value()));
}

void TAcctWizBaseForm::AddBankSummary(TVtSummary &ASummary, const QString &ARemarkLabel) const
{
    ASummary.Text(QStringLiteral("开户银行"), bbcopenbank->text())
        .Text(QStringLiteral("银行账号"), edtacctno->text())
        .Text(QStringLiteral("客户号"), edtclientno->text())
        .Text(QStringLiteral("卡号"), edtcardno->text())
        .Text(QStringLiteral("联系方式"), edtcontactway->text())
        .Text(QStringLiteral("联系电话"), edtcontactphone->text())
        .Text(ARemarkLabel, edtfinancememo->text());
}

void TAcctWizBaseForm::AddGroupSummary(TVtSummary &ASummary) const
{
    ASummary.Text(QStringLiteral("所属账户组/多户卡"), bcbacctgroup->text());
}

// Replaces the whole text, so coming back to the last page does not double the lines.
void TAcctWizBaseForm::ShowSummary(const TVtSummary &ASummary)
{
    memofinish->setPlainText(VtSummaryLines(ASummary));
}

void TAcctWizBaseForm::SetBankFields(TAcctBasicItem *AAccount) const
{
    AAccount->SetInstitutionField(bbcopenbank->text());
    AAccount->SetAcctNoField(edtacctno->text());
    AAccount->SetCardNoField(edtcardno->text());
    AAccount->SetClientNoField(edtclientno->text());
    AAccount->SetContactWayField(edtcontactway->text());
    AAccount->SetContactPhoneField(edtcontactphone->text());
    AAccount->SetFinanceCommentField(edtfinancememo->text());
}

// Both checks run even if the first fails, so the user sees both errors at once. CanContinue is
// only ever lowered, which keeps an earlier refusal in force. A positive AMinCurrency replaces the
// usual lower bound SC_CurrencyLow; zero or less leaves that bound in place.
void TAcctWizBaseForm::CheckNameAndCurrency(bool &CanContinue, int AMinCurrency)
{
    TGlobalObject &global = VtRequireGlobal();
    if (edtname->text().trimmed().isEmpty()) {
        HintError(edtname, QStringLiteral("请输入账户名称！"));
        CanContinue = false;
    }
    const int curr = bcbcurrency->IntValue();
    const int low = AMinCurrency > 0 ? AMinCurrency : global.Code().SC_CurrencyLow();
    // A currency locked by a fixed ID may be one this book never had.
    if (curr < low || !global.CurrencyList()->FindItemID(curr)) {
        HintError(bcbcurrency, QStringLiteral("请选择币种！"));
        CanContinue = false;
    }
}

// Returns true when the value was refused, the reverse of CanContinue. Zero passes. The comparison
// is made on Money, the form in which PostOpeningBalance also takes its amount. AWhat begins the
// message: 余额 gives 余额不能为负数！
bool TAcctWizBaseForm::RefuseNegative(TVtCalcEdit *AEdit, const QString &AWhat, bool &CanContinue)
{
    if (Money::FromDouble(AEdit->Value()) >= Money())
        return false;
    HintError(AEdit, AWhat + QStringLiteral("不能为负数！"));
    CanContinue = false;
    return true;
}

// The name is trimmed just as in the checks of VtWizardNext and CheckNameAndCurrency, so the
// stored name is the one that was checked.
void TAcctWizBaseForm::SetBaseFields(TAcctBasicItem *AAccount) const
{
    AAccount->SetName(edtname->text().trimmed());
    AAccount->SetCommentField(edtdetail->text());
    AAccount->SetCurrID(bcbcurrency->IntValue());
    AAccount->SetAcctOwnerField(bcccontact->text());
}

// Covers the name, description and bank fields for a group item. Currency and owner are not set
// here, unlike in SetBaseFields.
void TAcctWizBaseForm::SetGroupFields(TAcctGroupItem *AGroup) const
{
    AGroup->SetName(edtname->text().trimmed());
    AGroup->SetCommentField(edtdetail->text());
    AGroup->SetInstitutionField(bbcopenbank->text());
    AGroup->SetAcctNoField(edtacctno->text());
    AGroup->SetCardNoField(edtcardno->text());
    AGroup->SetClientNoField(edtclientno->text());
    AGroup->SetContactWayField(edtcontactway->text());
    AGroup->SetContactPhoneField(edtcontactphone->text());
    AGroup->SetFinanceCommentField(edtfinancememo->text());
}

// Adds a plan for the account in ASetup and returns it, or null when there is no plan list or the
// list yields no usable item; callers must expect null. An item of another class is taken out
// again, so no plan without a setup stays behind.
TScheduleItemBase *TAcctWizBaseForm::NewFinishPlan(const QString &AName, const TPlanSetup &ASetup)
{
    TGlobalObject &global = VtRequireGlobal();
    TScheduleBase *plans = global.PlanList();
    TVtCollectionItem *item = plans ? plans->AddSchedule(AName, ASetup.AcctID) : nullptr;
    auto *plan = dynamic_cast<TScheduleItemBase *>(item);
    if (!plan) {
        if (item)
            plans->RemoveSchedule(item);
        return nullptr;
    }
    plan->Setup(ASetup);
    // The list in memory does not follow a rollback by itself, so the plan is removed when the
    // transaction ends uncommitted. The callback keeps bare pointers: the plan has to stay in the
    // list until then.
    global.OnTransEnd([plans, plan](bool committed) {
        if (!committed)
            plans->RemoveSchedule(plan);
    });
    return plan;
}

// Without an alert list the call does nothing, so an account can be finished where alerts are not
// available.
void TAcctWizBaseForm::AddFinishAlert(int AObjectID, TAlertType AType, int ACurrID, Money AMin, Money AMax)
{
    if (TAlertMasterBase *alerts = VtRequireGlobal().AlertList())
        alerts->AddAlertItem(AObjectID, AType, ACurrID, AMin, AMax, QString(), 0, QString());
}

// Replaces all steps with the given ones, in that order. An entry with a null Sheet is left out,
// which lets a caller write an optional step as a condition inside the list. Sheet must be the
// object name of a page, as VtWizardNext searches by it.
void TAcctWizBaseForm::SetStepList(std::initializer_list<TWizardStep> ASteps)
{
    VtWizard->ClearPages();
    for (const TWizardStep &step : ASteps)
        if (step.Sheet)
            VtWizard->AddPages(QString::fromLatin1(step.Sheet), QString::fromUtf8(step.Comment));
}

// Puts several controls on one form row. Adding a widget to the layout makes it a child of the
// row, so the parts live and die with it, whatever parent they had. The stretch at the end keeps
// them together at the left.
QWidget *TAcctWizBaseForm::FieldRow(QWidget *AParent, std::initializer_list<QWidget *> AParts)
{
    auto *row = new QWidget(AParent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : AParts)
        layout->addWidget(w);
    layout->addStretch(1);
    return row;
}
