/*
 * Shows one insurance policy as a register page: its transactions with a running cash value, its
 * editable data, the list of policies and pie charts. The constructor wires the commands and
 * builds the policy fields once, through small lambdas that tie each control to a getter and a
 * setter of the policy. InitializeVar then picks the page's policy into FAcctObject, and the Show
 * and Load methods read from it and return early without one. An edit writes to the policy and
 * activates the page again, so the controls are refilled from the stored values.
 */
#include "AcctInsurePageUnit.h"

#include "VtChart.h"

#include "VtInstitutionCombo.h"

#include "VtAccount.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtOjectCombo.h"
#include "VtRegisterData.h"
#include "VtRegisterSchedule.h"
#include "VtRegisterServices.h"
#include "VtRegisterWidgets.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QToolButton>

namespace {

// The cast is unchecked, so the item handed in must really be an insurance account. The page sees
// to that in InitializeVar, which stores nothing else in FAcctObject.
const TAcctInsureItem &Pol(const TAcctBasicItem &a)
{
    return static_cast<const TAcctInsureItem &>(a);
}
// The writable twin for the setter lambdas; the same precondition holds.
TAcctInsureItem &Pol(TAcctBasicItem &a)
{
    return static_cast<TAcctInsureItem &>(a);
}

} // namespace

// The base constructor has to run first: the button panel, the list grid, its two buttons and the
// chart option menu used below are taken as already there.
TAcctInsurePage::TAcctInsurePage(QWidget *parent) : TAcctEnterListPage(parent)
{
    setObjectName(QStringLiteral("AcctInsurePage"));
    setProperty("vtHelpTopic", QStringLiteral("ATINSURE"));
    // ShowAcctList writes the account ID into this column. It is hidden by a zero width further
    // down but must stay in the grid.
    FAcctListIDCol = polAcctID;

    // The type is captured by value because the triggered handler runs long after this constructor
    // has returned.
    const auto entry = [this](const char *name, const QString &caption, TTranType type) {
        QAction *action = NewAction(name, caption);
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        return action;
    };
    QAction *pay = entry("atinsurepay", QStringLiteral("缴纳保费"), ttInsurePay);
    QAction *gather = entry("atinsuregather", QStringLiteral("保险返还"), ttInsureGather);
    QAction *cancel = entry("atinsurecancel", QStringLiteral("退保"), ttInsureCancel);
    atadjust = entry("atadjust", QStringLiteral("价值调整"), ttInsureAdjust);
    atInsureBonus = entry("atInsureBonus", QStringLiteral("保险收益"), ttInsureBonus);
    // Not always available: ShowAcctDetail enables it only while the policy has a cash value.
    atincome = entry("atincome", QStringLiteral("收支"), ttIncome);
    attransfer = entry("attransfer", QStringLiteral("资金划转"), ttTransfer);
    // The cast relies on the panel having a box layout; insertWidget by position needs one.
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    // Inserting at a position pushes the widgets already in the row to the right. With 0, 1, 2 and
    // then 3 for the menu button, the four new buttons stand in that order before the older ones.
    const auto button = [this, buttons](const char *name, QAction *action, int at) {
        auto *b = new QPushButton(action->text(), pnlbutton);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        buttons->insertWidget(at, b);
        return b;
    };
    btnassetbuy = button("btnassetbuy", pay, 0);
    btnassetsell = button("btnassetsell", gather, 1);
    btnassetinex = button("btnassetinex", cancel, 2);
    btnother = new QPushButton(QStringLiteral("其它"), pnlbutton);
    btnother->setObjectName(QStringLiteral("btnother"));
    auto *more = new QMenu(btnother);
    more->addAction(atadjust);
    more->addAction(atInsureBonus);
    btnother->setMenu(more);
    buttons->insertWidget(3, btnother);
    for (QAction *a : {pay, gather, cancel, atInsureBonus})
        AddTaskLink(TaskCommon, a);

    atnewinsure = NewAction("atnewinsure", QStringLiteral("新投保险"));
    atdeleteInsure = NewAction("atdeleteInsure", QStringLiteral("删除保单"));
    // The base's list buttons take their captions from the actions, so a text is changed in one
    // place only.
    btnAddToList->setText(atnewinsure->text());
    btnDelFromList->setText(atdeleteInsure->text());
    connect(btnAddToList, &QPushButton::clicked, atnewinsure, &QAction::trigger);
    connect(btnDelFromList, &QPushButton::clicked, atdeleteInsure, &QAction::trigger);
    connect(atnewinsure, &QAction::triggered, this, &TAcctInsurePage::NewPolicy);
    connect(atdeleteInsure, &QAction::triggered, this, &TAcctInsurePage::DeletePolicy);
    // The 24 is the same account kind that NewPolicy and DeletePolicy pass on; change all of them
    // together.
    GateListCommands(atnewinsure, 24, atdeleteInsure);
    atInsureSchedule = NewAction("atInsureSchedule", QStringLiteral("保险计划"));
    connect(atInsureSchedule, &QAction::triggered, this, [this] { ShowDetailTab(tstschedule, true); });
    AddTaskLink(TaskInfo, atInsureSchedule);

    GridAcctList->SetColCount(polCount);
    // Headers go by position, so their order has to match the pol column constants that
    // ShowAcctList writes with.
    GridAcctList->SetHeaders({QString(), QStringLiteral("账户编号"), QStringLiteral("账户名称"),
                              QStringLiteral("保险机构"), QStringLiteral("保险类别"), QStringLiteral("险种"),
                              QStringLiteral("投保人"), QStringLiteral("币种"), QStringLiteral("投保金额"),
                              QStringLiteral("已缴保费"), QStringLiteral("现金价值")});
    // Zero width hides a column without removing it, so the column numbers after it stay valid.
    GridAcctList->SetColWidths(polNo, 0);
    GridAcctList->SetColWidths(polAcctID, 0);
    // The premiums column is treated as money here although ShowAcctList fills it with ready-made
    // text.
    for (int c : {polAmount, polPremiums, polValue})
        GridAcctList->SetMoneyColumn(c);
    GridAcctList->SetEmptyText(QStringLiteral("还没有保单，点击“新投保险”开始"));

    Schedule = new TVtSchedulePanel(this, true);
    chtacct = VtNewAcctChart(this);
    // Each menu item keeps its own copy of the name, since the list being walked is gone when the
    // item is chosen.
    for (const QString &name : VtInsureChartNames()) {
        QAction *item = simacctchartoption->addAction(name);
        connect(item, &QAction::triggered, this, [this, name] { DrawAcctChart(name); });
    }
    BuildPolicyFields();
}

TAcctInsurePage::~TAcctInsurePage() = default;

// Null when the page has no account or one of another kind, so the loading and showing methods
// test the result before using it.
TAcctInsureItem *TAcctInsurePage::Policy() const
{
    return dynamic_cast<TAcctInsureItem *>(FAcctObject);
}

// Runs once, from the constructor, when no policy is known yet. It therefore only creates and
// binds controls; ShowAcctDetail puts the values in.
void TAcctInsurePage::BuildPolicyFields()
{
    // Every policy edit is followed by the page shown again, once the
    // focus-out that wrote it has been handled.
    const auto again = [this] { VtAfterEvent(this, [this] { ActivatePage(); }); };
    // Makes a plain text row from a pair of member pointers. The inner lambdas copy the pointers,
    // as they are called on later edits when these parameters no longer exist.
    const auto text = [this, again](const char *name, const QString &label, const QString &question,
                                    QString (TAcctInsureItem::*getter)() const,
                                    bool (TAcctInsureItem::*setter)(const QString &)) {
        return VtAddTextEdit(
            this, name, label, question, [getter](const TAcctBasicItem &a) { return (Pol(a).*getter)(); },
            [setter](TAcctBasicItem &a, const QString &v) { (Pol(a).*setter)(v); }, again);
    };
    // The counterpart of text for controls that are created beforehand, such as combos: it adds
    // the row itself and then binds the same kind of getter and setter.
    const auto bind = [this, again](QWidget *control, const QString &label, const QString &question,
                                    QString (TAcctInsureItem::*getter)() const,
                                    bool (TAcctInsureItem::*setter)(const QString &)) {
        VtAddDetailRow(this, label, control);
        VtBindTextEdit(
            this, control, question, [getter](const TAcctBasicItem &a) { return (Pol(a).*getter)(); },
            [setter](TAcctBasicItem &a, const QString &v) { (Pol(a).*setter)(v); }, again);
    };
    vclacctinsureinstitution = VtNewInstitutionCombo(pnlacctdetail, "vclacctinsureinstitution", QStringLiteral("保险公司"));
    bind(vclacctinsureinstitution, QStringLiteral("保险机构"), QStringLiteral("确实要修改保险机构吗？"),
         &TAcctInsureItem::InsureInstitution, &TAcctInsureItem::SetInsureInstitution);
    vclacctinsurepaper = text("vclacctinsurepaper", QStringLiteral("社保编号"), QStringLiteral("确实要修改社保编号吗？"),
                              &TAcctInsureItem::InsurePaper, &TAcctInsureItem::SetInsurePaper);
    vclacctinsurecity = text("vclacctinsurecity", QStringLiteral("社保地区"), QStringLiteral("确实要修改社保地区吗？"),
                             &TAcctInsureItem::InsureCity, &TAcctInsureItem::SetInsureCity);
    vclacctinsuretype = new QComboBox(pnlacctdetail);
    vclacctinsuretype->setObjectName(QStringLiteral("vclacctinsuretype"));
    // Editable, so a kind that is not in the list can be typed; NoInsert keeps such a text out of
    // the drop-down list.
    vclacctinsuretype->setEditable(true);
    vclacctinsuretype->setInsertPolicy(QComboBox::NoInsert);
    bind(vclacctinsuretype, QStringLiteral("保险种类"), QStringLiteral("确实要修改保险种类吗？"),
         &TAcctInsureItem::InsureType, &TAcctInsureItem::SetInsureType);
    // Captures by reference, which is fine only because it is called within this method and never
    // stored.
    const auto person = [&](const char *name, const QString &label, const QString &question,
                            QString (TAcctInsureItem::*getter)() const,
                            bool (TAcctInsureItem::*setter)(const QString &)) {
        auto *combo = new TVtContactCombo(pnlacctdetail);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setPlaceholderText(QStringLiteral("输入拼音首字母"));
        bind(combo, label, question, getter, setter);
        return combo;
    };
    vclacctinsureowner = person("vclacctinsureowner", QStringLiteral("投保人"), QStringLiteral("确实要修改投保人吗？"),
                                &TAcctInsureItem::InsureOwner, &TAcctInsureItem::SetInsureOwner);
    vclacctinsurer = person("vclacctinsurer", QStringLiteral("被保险人"), QStringLiteral("确实要修改被保险人吗？"),
                            &TAcctInsureItem::Insurer, &TAcctInsureItem::SetInsurer);
    vclacctbeneficiary = person("vclacctbeneficiary", QStringLiteral("受益人"),
                                QStringLiteral("确实要修改受益人吗？"), &TAcctInsureItem::Beneficiary,
                                &TAcctInsureItem::SetBeneficiary);
    vclacctinsureamount = VtAddAmountEdit(
        this, "vclacctinsureamount", QStringLiteral("投保金额"), QStringLiteral("确实要修改保险金额吗？"),
        [](const TAcctBasicItem &a) { return Pol(a).InsureAmount(); },
        [](TAcctBasicItem &a, Money v) { Pol(a).SetInsureAmount(v); }, again);
    // One helper serves both dates: true selects the opening date, false the end date. The inner
    // lambdas copy that flag because they outlive this call.
    const auto date = [&](const char *name, const QString &label, const QString &question, bool open) {
        return VtAddTextEdit(
            this, name, label, question,
            [open](const TAcctBasicItem &a) {
                // The same conversion as in ShowAcctDetail, so the bound getter and the displayed
                // text agree for an unset date too.
                return HideEmptyDate((open ? Pol(a).InsureOpenDate() : Pol(a).InsureEndDate()).ToDateText());
            },
            [open](TAcctBasicItem &a, const QString &v) {
                // Text that is no date writes nothing; the page shows the stored date again.
                if (const auto d = TDateTime::FromSqlText(v.trimmed()))
                    open ? Pol(a).SetInsureOpenDate(*d) : Pol(a).SetInsureEndDate(*d);
            },
            again);
    };
    vclacctinsureopendate = date("vclacctinsureopendate", QStringLiteral("生效日期"),
                                 QStringLiteral("确实要修改保险生效日期吗？"), true);
    vclacctinsureenddate = date("vclacctinsureenddate", QStringLiteral("终止日期"),
                                QStringLiteral("确实要修改终止日期吗？"), false);
    // Stored as a whole number: the text goes through a float and is cut to int, so 12.7 would
    // become 12.
    vclacctfeeyear = VtAddTextEdit(
        this, "vclacctfeeyear", QStringLiteral("缴费年限"), QStringLiteral("确实要修改缴费年限吗？"),
        [](const TAcctBasicItem &a) { return QString::number(Pol(a).FeeYear()); },
        [](TAcctBasicItem &a, const QString &v) { Pol(a).SetFeeYear(int(TextToFloat(v))); }, again);
    // Holds typing to whole numbers from 0 to 200, which leaves the cast in the setter no fraction
    // to drop.
    vclacctfeeyear->setValidator(new QIntValidator(0, 200, vclacctfeeyear));
    // Unlike the text fields, the accessors fetch the policy from the page at each call. They
    // follow a change of FAcctObject, but need a policy to be set when they run.
    const auto check = [&](const char *name, const QString &caption, const QString &question,
                           bool (TAcctInsureItem::*getter)() const, bool (TAcctInsureItem::*setter)(bool)) {
        auto *box = new QCheckBox(caption, pnlacctdetail);
        box->setObjectName(QString::fromLatin1(name));
        // The row label stays empty because the check box carries its own caption.
        VtAddDetailRow(this, QString(), box);
        VtBindCheckEdit(
            this, box, question, [this, getter] { return (Policy()->*getter)(); },
            [this, setter](bool v) { (Policy()->*setter)(v); }, again);
        return box;
    };
    vclacctlifetime = check("vclacctlifetime", QStringLiteral("保险终身有效"), QStringLiteral("确实要修改终身有效吗？"),
                            &TAcctInsureItem::LifeTime, &TAcctInsureItem::SetLifeTime);
    vclacctcashvalue = check("vclacctcashvalue", QStringLiteral("具有现金价值"), QStringLiteral("确实要修改现金价值吗？"),
                             &TAcctInsureItem::CashValue, &TAcctInsureItem::SetCashValue);
    // The rows ShowClassFields switches between. A field in neither list, such as the institution
    // or the persons, is shown for every policy.
    FSocialRows = {vclacctinsurepaper, vclacctinsurecity};
    FCommercialRows = {vclacctinsureamount, vclacctinsureopendate, vclacctinsureenddate, vclacctfeeyear};
}

void TAcctInsurePage::InitializeVar()
{
    TAcctEnterListPage::InitializeVar();
    // An account of another kind becomes null here, which turns the later loading and showing
    // calls into no-ops instead of bad casts. It comes after the base call so that this value is
    // the one that stays.
    FAcctObject = dynamic_cast<TAcctInsureItem *>(FindOwnAcct());
}

void TAcctInsurePage::ActivatePage()
{
    TAcctEnterListPage::ActivatePage();
    // Has to follow the base activation, so that the scrolling applies to the grid as it stands
    // afterwards.
    ScrollGridToBottom();
}

void TAcctInsurePage::AddRecord()
{
    // A new record on this page means a premium payment by default; the other types are reached
    // through their own actions.
    AddTranDlg(ttInsurePay);
    TAcctEnterListPage::AddRecord();
}

// --- the register ----------------------------------------------------------------------------

void TAcctInsurePage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    TAcctInsureItem *policy = Policy();
    if (!policy)
        return;
    // The query belongs to the policy's global object and is handed back through CloseSql once the
    // rows are copied.
    TVtQueryPtr q = policy->LoadFromDB(AFromDate, AToDate);
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                       QStringLiteral("交易类型"), QStringLiteral("现金价值增"), QStringLiteral("现金价值减"),
                       QStringLiteral("金额"), QStringLiteral("资金账户"), QStringLiteral("人员"), QStringLiteral("备注"),
                       QStringLiteral("余额")},
                      {colUp, colDown, colAmount, colBalance});
    // Row 0 holds the headers, so 3 records need 4 grid rows and fill rows 1 to 3. An empty range
    // leaves just the header row.
    const int rows = q->RecordCount();
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        // Fills the leading cells of the row; the lines below add the rest except the balance,
        // which needs all rows in place and is left to UpdateBalance.
        VtRegisterRowHead(this, r, *q);
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        VtSetAmountCell(GridMaster, colUp, r, NullToCurr(q->Value(QStringLiteral("DebitA"))));
        VtSetAmountCell(GridMaster, colDown, r, NullToCurr(q->Value(QStringLiteral("CreditA"))));
        VtSetAmountCell(GridMaster, colAmount, r, NullToCurr(q->Value(QStringLiteral("amount"))));
        GridMaster->SetCells(colCashAcct, r, NullToStr(q->Value(QStringLiteral("AcctName"))));
        GridMaster->SetCells(colPayee, r, NullToStr(q->Value(QStringLiteral("Payee"))));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    // Closed before the balances are worked out: UpdateBalance reads only the grid and the
    // account, and q must not be used after this.
    policy->Global().CloseSql(q);
    UpdateBalance(GridMaster, policy, rows);
}

void TAcctInsurePage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int)
{
    if (!AGrid || !AAcct)
        return;
    // Summed forward from 0 at the top: with a range that leaves out early
    // rows it differs from the policy's value, as intended.
    VtSumValueForward(AGrid, colUp, colDown, colBalance);
    // The label takes the account's own balance, not the last row. If 500 lies before the range
    // and the range holds an increase of 100 and a decrease of 30, the rows show 100 and 70 while
    // the label shows 570.
    TVtSummary().Amount(QStringLiteral("现金价值"), AAcct->Balance()).ShowIn(lblbalance);
}

// --- the policy's data -----------------------------------------------------------------------

void TAcctInsurePage::ShowClassFields(bool ASocial)
{
    // The form is reached through the parent of one of its fields, so that field must stay a
    // direct row of a QFormLayout. setRowVisible hides a row's label along with its control.
    auto *form = qobject_cast<QFormLayout *>(vclacctinsurepaper->parentWidget()->layout());
    for (QWidget *w : FSocialRows)
        form->setRowVisible(w, ASocial);
    for (QWidget *w : FCommercialRows)
        form->setRowVisible(w, !ASocial);
}

void TAcctInsurePage::ShowAcctDetail()
{
    TAcctEnterListPage::ShowAcctDetail();
    TAcctInsureItem *policy = Policy();
    // Without a policy the fields keep what they showed before.
    if (!policy)
        return;
    vclacctinsureinstitution->setText(policy->InsureInstitution());
    vclacctinsurepaper->setText(policy->InsurePaper());
    vclacctinsurecity->setText(policy->InsureCity());
    // The kinds are read only while the list is empty, so later additions to the table do not
    // appear on a page that has already loaded them.
    if (vclacctinsuretype->count() == 0) {
        QStringList kinds;
        policy->Global().FillNameTOList(kinds, QStringLiteral("SELECT TypeName FROM TypeInsure"));
        vclacctinsuretype->addItems(kinds);
    }
    // Must come after the filling: adding the first item to an empty combo makes it current and
    // would overwrite the text set here.
    vclacctinsuretype->setEditText(policy->InsureType());
    vclacctinsureowner->setText(policy->InsureOwner());
    vclacctinsurer->setText(policy->Insurer());
    vclacctbeneficiary->setText(policy->Beneficiary());
    vclacctinsureamount->setText(VtFormatMoney(policy->InsureAmount()));
    vclacctinsureopendate->setText(HideEmptyDate(policy->InsureOpenDate().ToDateText()));
    vclacctinsureenddate->setText(HideEmptyDate(policy->InsureEndDate().ToDateText()));
    vclacctfeeyear->setText(QString::number(policy->FeeYear()));
    vclacctlifetime->setChecked(policy->LifeTime());
    vclacctcashvalue->setChecked(policy->CashValue());
    atincome->setEnabled(policy->CashValue());
    // An exact text match decides. Any other class, an empty one included, gets the commercial
    // rows.
    ShowClassFields(policy->InsureClass() == QStringLiteral("社会保险"));
}

void TAcctInsurePage::ShowAcctList()
{
    if (!FAcctObject)
        return;
    // Filled by VtInsurePolicyRows through the reference and shown under the list at the end.
    Money total;
    const QList<TInsurePolicyRow> rows = VtInsurePolicyRows(FAcctObject->Global(), BusinessTag(), total);
    GridAcctList->ClearRows();
    GridAcctList->SetRowCount(int(rows.size()) + 1);
    int r = 1;
    // 0 can stand for "not found" because row 0 is the header and policies start at row 1.
    int own = 0;
    for (const TInsurePolicyRow &row : rows) {
        GridAcctList->SetCells(polAcctID, r, QString::number(row.AcctID));
        GridAcctList->SetCells(polName, r, row.Name);
        GridAcctList->SetCells(polInstitution, r, row.Institution);
        GridAcctList->SetCells(polClass, r, row.InsureClass);
        GridAcctList->SetCells(polType, r, row.InsureType);
        GridAcctList->SetCells(polOwner, r, row.InsureOwner);
        GridAcctList->SetCells(polCurr, r, row.CurrName);
        VtSetAmountCell(GridAcctList, polAmount, r, row.InsureAmount);
        GridAcctList->SetCells(polPremiums, r, row.Premiums);
        VtSetAmountCell(GridAcctList, polValue, r, row.Balance);
        // Remembers the first row whose ID is the page's own, so the selection can be made after
        // the grid is complete.
        if (own == 0 && row.AcctID == BusinessTag())
            own = r;
        ++r;
    }
    // If the page's policy is not among the rows, the selection is left alone.
    if (own > 0)
        GridAcctList->SelectRow(own);
    // Uses the total delivered with the rows instead of adding up the column, whose rows each name
    // their own currency.
    VtBaseTotal(FAcctObject->Global(), QStringLiteral("现金价值合计"), total).ShowIn(lbllistbalance);
}

void TAcctInsurePage::ShowSchedule()
{
    TAcctEnterListPage::ShowSchedule();
    // The base part runs first, then the panel created in the constructor refreshes itself.
    Schedule->ShowSchedule();
}

// --- charts ----------------------------------------------------------------------------------

void TAcctInsurePage::ShowChartOnMaster()
{
    TAcctEnterListPage::ShowChartOnMaster();
    // The starting chart. The name is also the lookup key, so it must be one VtInsureChartSql
    // knows, or nothing is drawn.
    DrawAcctChart(QStringLiteral("保险现金价值（按名称）"));
}

void TAcctInsurePage::DrawAcctChart(const QString &AChartName)
{
    const TVtSqlStatement statement = VtInsureChartSql(AChartName);
    // An unknown name yields an empty statement. Returning before the reset leaves the previous
    // chart and its caption in place.
    if (statement.Sql.isEmpty() || !FAcctObject)
        return;
    QChart *chart = chtacct->chart();
    // Clears the former drawing first; otherwise choosing another chart would add its pie to the
    // old one.
    ResetChart(chart);
    btnacctchartoption->setText(AChartName);
    TGlobalObject &global = FAcctObject->Global();
    // Every chart statement has to deliver the slice's label in column 0 and its amount in column
    // 1, as the loop reads them by position.
    auto q = global.OpenSql(statement.Sql, statement.Params);
    auto *pie = new QPieSeries(chart);
    for (q->First(); !q->Eof(); q->Next()) {
        const Money sum = NullToCurr(q->Fields(1).Value());
        // Qt's pie takes doubles, so the exact amount is converted here, for drawing only.
        pie->append(NullToStr(q->Fields(0).Value()), sum.ToDouble());
    }
    global.CloseSql(q);
    // The chart takes ownership of the series, so it is not deleted here.
    chart->addSeries(pie);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Comes last, when the series and legend it finishes are in place.
    VtFinishChart(chart);
}

// --- new and deleted policies ----------------------------------------------------------------

void TAcctInsurePage::NewPolicy()
{
    // Both the kind to create and the list of kinds are 24, the one kind this page handles.
    NewKindAccount(24, {24}, ptAcctInsurePage);
}

void TAcctInsurePage::DeletePolicy()
{
    // Limited to the same kind that NewPolicy creates.
    DeleteKindAccount({24});
}
