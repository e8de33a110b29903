/*
 * Shows an investment account as two linked grids, its holdings and its register of entries,
 * together with the money account that pays for them, chart choices and entry buttons.
 * FillHoldList turns one grouped query into the holdings list with values, returns and shares, and
 * LoadInveRegister fills the entries with a running cash balance. Both draw on two shared
 * switches: FHeldObjeOnly narrows the holdings statement, FTranOfSelectedObje narrows the register
 * to the object selected in the holdings list. Whatever concerns money goes through
 * LinkedCashAcct, whose zero means there is no usable money account. What differs between kinds of
 * holding comes in as parameters: a THoldTemplate, SQL fragments, headers and entry lists.
 */
#include "AcctInveHoldPageUnit.h"
#include "VtRegisterData.h"

#include "VtQuantity.h"

#include "VtCommandGate.h"
#include "VtInstitutionCombo.h"

#include "VtAccount.h"
#include "VtChart.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtInveHoldQueries.h"
#include "VtOjectCombo.h"
#include "VtRegisterServices.h"
#include "VtRegisterWidgets.h"
#include "VtSummary.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include "VtPageBar.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

Q_LOGGING_CATEGORY(lcInveHold, "vantrel.registers")

TAcctInveHoldPage::TAcctInveHoldPage(QWidget *parent) : TAcctEnterHoldPage(parent)
{
    // Every save reloads: investment entries touch the holdings, the lots
    // and the linked money account at once.
    FTranSenderType = tstNone;
    atacctdetail->setText(QStringLiteral("持仓分析"));
    // The order counts: BuildFilterControls puts lblcashbalance into the button row, and that
    // label is created by BuildCashControls.
    BuildCashControls();
    BuildFilterControls();
    BuildNavAndCharts();
}

TAcctInveHoldPage::~TAcctInveHoldPage() = default;

// Adds the linked money account and its balance to the detail rows, and creates a second balance
// label for the holdings panel. The label gets its place in a layout only later, in
// BuildFilterControls.
void TAcctInveHoldPage::BuildCashControls()
{
    vclacctcashacct = new TVtAcctCombo(this);
    vclacctcashacct->setObjectName(QStringLiteral("vclacctcashacct"));
    // Only capital accounts are offered here; AcceptCashAcct tests the same condition again before
    // it stores a choice.
    vclacctcashacct->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCapitalAccount(); };
    vclacctcashacct->OnAcceptSelect = [this](int value, bool &accepted) { accepted = AcceptCashAcct(value); };
    lblcashacct = VtAddDetailRow(this, QStringLiteral("资金账户："), vclacctcashacct);
    vclacctcashacctbalance = new QLineEdit(this);
    vclacctcashacctbalance->setObjectName(QStringLiteral("vclacctcashacctbalance"));
    vclacctcashacctbalance->setReadOnly(true);
    lblcashacctbalance = VtAddDetailRow(this, QStringLiteral("资金余额："), vclacctcashacctbalance);

    lblcashbalance = new QLabel(QStringLiteral("资金余额："), pnlholdlist);
    lblcashbalance->setObjectName(QStringLiteral("lblcashbalance"));
    lblholdsum->setText(QStringLiteral("总市值："));
}

// Sets up the two pairs of radio buttons, the columns of the holdings list and the list's
// reactions. One pair chooses which objects are listed, the other which entries the register
// shows.
void TAcctInveHoldPage::BuildFilterControls()
{
    const auto radio = [this](const char *name, const QString &caption) {
        auto *b = new QRadioButton(caption, pnlholdlist);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    RbnShowAllObje = radio("RbnShowAllObje", QStringLiteral("所有对象"));
    RbnShowHoldObje = radio("RbnShowHoldObje", QStringLiteral("持仓对象"));
    RbnShowHoldTran = radio("RbnShowHoldTran", QStringLiteral("选中对象明细"));
    rbnShowAllTran = radio("rbnShowAllTran", QStringLiteral("所有明细"));
    // Separate groups make the two pairs exclusive independently of each other; in one group,
    // choosing a register filter would clear the choice of objects.
    auto *objeGroup = new QButtonGroup(this);
    objeGroup->addButton(RbnShowAllObje);
    objeGroup->addButton(RbnShowHoldObje);
    auto *tranGroup = new QButtonGroup(this);
    tranGroup->addButton(RbnShowHoldTran);
    tranGroup->addButton(rbnShowAllTran);
    // Checked once grouped: the four share a parent, so before that the
    // second check would clear the first.
    RbnShowHoldObje->setChecked(true);
    rbnShowAllTran->setChecked(true);
    pnlholdbutton->addWidget(lblcashbalance);
    pnlholdbutton->addStretch(1);
    pnlholdbutton->addWidget(RbnShowAllObje);
    pnlholdbutton->addWidget(RbnShowHoldObje);
    pnlholdbutton->addSpacing(12);
    pnlholdbutton->addWidget(RbnShowHoldTran);
    pnlholdbutton->addWidget(rbnShowAllTran);

    // The handlers hang on clicked, which Qt emits for a user's click but not for setChecked.
    // SetHeldObjeOnly and SetTranOfSelectedObje can therefore check the buttons themselves without
    // being called again.
    connect(RbnShowAllObje, &QRadioButton::clicked, this, [this] { SetHeldObjeOnly(false); });
    connect(RbnShowHoldObje, &QRadioButton::clicked, this, [this] { SetHeldObjeOnly(true); });
    connect(rbnShowAllTran, &QRadioButton::clicked, this, [this] { SetTranOfSelectedObje(false); });
    connect(RbnShowHoldTran, &QRadioButton::clicked, this, [this] {
        SetTranOfSelectedObje(true);
        // Refused without a selected object: the other button stays chosen.
        if (!FTranOfSelectedObje)
            rbnShowAllTran->setChecked(true);
    });

    GridHoldList->SetColCount(holdCount);
    GridHoldList->SetHeaders({QString(), QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("成本"),
                              QStringLiteral("市值"), QStringLiteral("浮动盈亏"), QStringLiteral("实际盈亏"),
                              QStringLiteral("成本价"), QStringLiteral("现价"), QStringLiteral("保本价"),
                              QStringLiteral("收益率%"), QStringLiteral("比例%")});
    // The object's ID stays in a column of zero width: unseen, but read back by
    // SelectedHoldObjeID, by the follow handler and by the share and profit pass of FillHoldList.
    GridHoldList->SetColWidths(holdID, 0);
    // The totals stay in view under a long list of holdings.
    GridHoldList->SetFloatingFooter(true);
    // Narrow figures, so that the twelve columns fit the page's width.
    GridHoldList->SetColWidths(holdName, 140);
    for (int c = holdQty; c < holdCount; ++c) {
        GridHoldList->SetColWidths(c, c == holdReturn ? 96 : 82);
        // Quantities and prices four places; amounts and percentages two.
        GridHoldList->SetMoneyColumn(c, c == holdQty ? VtQuantityDecimals
                                        : c == holdAvg || c == holdPrice || c == holdBBPrice ? 4
                                                                                              : 2);
    }
    // The register follows the selected object while it is filtered by it.
    const auto follow = [this](int ARow) {
        // Row 0 is the header, and a row without a positive ID, such as a totals row, names no
        // object. Neither may reload the register.
        if (ARow > 0 && ARow < GridHoldList->RowCount() && GridHoldList->Cells(holdID, ARow).toInt() > 0 &&
            FTranOfSelectedObje)
            LoadToGrid(FTranFromDate, FTranEndDate);
    };
    connect(GridHoldList, &VtGrid::ClickCell, this, [follow](int ARow, int) { follow(ARow); });
    connect(GridHoldList, &VtGrid::RowChanged, this, follow);
    // A double click bypasses the gated action, so it makes the same EditObjectReady check itself
    // before it opens the edit dialog.
    connect(GridHoldList, &VtGrid::DblClickCell, this, [this](int ARow, int) {
        if (ARow > 0 && VtCommandReady(EditObjectReady(), QStringLiteral("the catalogue edit dialog")))
            EditHoldObject();
    });
    connect(GridHoldList, &VtGrid::Resized, this, [this] { ShowHoldTotal(); });
}

// Creates the task links to the money account and to the price edit, then the five chart choices
// of the chart menu.
void TAcctInveHoldPage::BuildNavAndCharts()
{
    atNavCashAcct = NewAction("atNavCashAcct", QStringLiteral("资金账户"));
    lblnavcashacct = AddTaskLink(TaskInfo, atNavCashAcct);
    lblnavcashacct->setObjectName(QStringLiteral("lblnavcashacct"));
    lblnavcashacct->setText(QStringLiteral("查看资金账户"));
    connect(atNavCashAcct, &QAction::triggered, this, [this] {
        // Zero means no usable money account is linked, and the link then does nothing.
        if (const int cash = LinkedCashAcct())
            ShowPage(ptAcctSecuCashPage, cash);
    });
    atUpdateInveObjePrice = NewAction("atUpdateInveObjePrice", QStringLiteral("更改对象价格"));
    LblNavUpdateHoldObje = AddTaskLink(TaskInfo, atUpdateInveObjePrice);
    LblNavUpdateHoldObje->setObjectName(QStringLiteral("LblNavUpdateHoldObje"));
    connect(atUpdateInveObjePrice, &QAction::triggered, this, [this] { EditHoldObject(); });
    VtGateCommand(atUpdateInveObjePrice, [this] { return EditObjectReady(); });

    // The caption is also the key: ShowInveChart compares it literally to choose the chart. A
    // caption changed here and not there leaves its menu item with an empty chart.
    const auto chartItem = [this](const char *name, const QString &caption) {
        QAction *item = new QAction(caption, simacctchartoption);
        item->setObjectName(QString::fromLatin1(name));
        // Inserted before the print action, so the charts keep the order in which they are created
        // and printing stays below them.
        simacctchartoption->insertAction(atacctchartprint, item);
        connect(item, &QAction::triggered, this, [this, caption] { ShowInveChart(caption); });
        return item;
    };
    timchartvalue = chartItem("timchartvalue", QStringLiteral("市值比例图"));
    timchartcost = chartItem("timchartcost", QStringLiteral("成本比例图"));
    timchartvaluecost = chartItem("timchartvaluecost", QStringLiteral("市值成本对比图"));
    timchartmargin = chartItem("timchartmargin", QStringLiteral("收益月统计图"));
    timchartvaluetrend = chartItem("timchartvaluetrend", QStringLiteral("市值走势图"));
}

// Lets the wording fit the kind of holding. The price caption goes to both the action and its link
// label, so that the two read the same.
void TAcctInveHoldPage::SetKindCaptions(const QString &AAllObje, const QString &AHoldObje, const QString &ASelTran,
                                        const QString &AUpdatePrice)
{
    RbnShowAllObje->setText(AAllObje);
    RbnShowHoldObje->setText(AHoldObje);
    RbnShowHoldTran->setText(ASelTran);
    atUpdateInveObjePrice->setText(AUpdatePrice);
    LblNavUpdateHoldObje->setText(AUpdatePrice);
}

void TAcctInveHoldPage::ActivatePage()
{
    TAcctEnterHoldPage::ActivatePage();
    ScrollGridToBottom();
}

// Returns the ID of the money account linked to this one, or 0 when there is no account, no global
// object or no valid link. A result other than 0 has been found in the account list, and callers
// rely on that when they use FindItemID's result without testing it for null.
int TAcctInveHoldPage::LinkedCashAcct() const
{
    TGlobalObject *global = VtGlobalObject();
    if (!FAcctObject || !global)
        return 0;
    const int cash = FAcctObject->RelateAcct();
    // The related ID must reach the lower bound for accounts and still be in the list; an ID whose
    // account is no longer there counts as no link.
    if (cash < global->Code().SC_AccountLow() || !AcctList(*global)->FindItemID(cash))
        return 0;
    return cash;
}

// Returns the object ID of the current holdings row, or 0 for the header, a row out of range or a
// row without an ID. Callers need only test for a positive result.
int TAcctInveHoldPage::SelectedHoldObjeID() const
{
    const int row = GridHoldList->Row();
    if (row <= 0 || row >= GridHoldList->RowCount())
        return 0;
    // Text that is no number converts to 0, and qMax turns a negative ID into 0 as well.
    return qMax(0, GridHoldList->Cells(holdID, row).toInt());
}

void TAcctInveHoldPage::SetHeldObjeOnly(bool AValue)
{
    // Set before the list is shown again, because HoldListSql reads the flag while it builds the
    // statement.
    FHeldObjeOnly = AValue;
    (AValue ? RbnShowHoldObje : RbnShowAllObje)->setChecked(true);
    ShowHoldList();
    ScrollGridToBottom();
}

void TAcctInveHoldPage::SetTranOfSelectedObje(bool AValue)
{
    // Filtering by the object needs one: without a selection nothing changes.
    if (AValue && SelectedHoldObjeID() <= 0)
        return;
    // Set before LoadToGrid, since OpenRegisterQuery chooses its query by this flag. The dates
    // stay those of the last load.
    FTranOfSelectedObje = AValue;
    (AValue ? RbnShowHoldTran : rbnShowAllTran)->setChecked(true);
    LoadToGrid(FTranFromDate, FTranEndDate);
    ScrollGridToBottom();
}

// Writes the linked account's balance into the label beside the holdings filters, a zero balance
// included. It runs after each balance update of the register and after a cash entry made from
// this page.
void TAcctInveHoldPage::ShowCashBalance()
{
    TGlobalObject *global = VtGlobalObject();
    const int cash = LinkedCashAcct();
    if (!cash || !global)
        return;
    // Needs no null test: LinkedCashAcct returned this ID only after finding it in the same list.
    const TAcctBasicItem *item = AcctList(*global)->FindItemID(cash);
    TVtSummary().Amount(QStringLiteral("资金余额"), item->Balance(), TVtSummary::ShowZero, 2, CashCurrencySuffix(*item))
        .ShowIn(lblcashbalance);
}

// Returns the currency suffix for the money account's balance, or an empty string when its
// currency is that of this account or no account is set.
QString TAcctInveHoldPage::CashCurrencySuffix(const TAcctBasicItem &ACash) const
{
    // A money account keeps its balance in its own currency (a foreign
    // account's is its base-currency value): named whenever that is not the
    // currency of this register, whose grid shows this account's money.
    if (!FAcctObject || ACash.CurrID() == FAcctObject->CurrID())
        return QString();
    return VtCurrSuffix(ACash.Global(), ACash.CurrID());
}

Money TAcctInveHoldPage::CalcTransactProfit(int AAcctID, int AObjeID)
{
    return vtinvehold::CalcTransactProfit(VtRequireGlobal(), AAcctID, AObjeID);
}

// Works out the balance for a single entry. CashBalanceText falls back on it when no prepared
// balances are at hand.
Money TAcctInveHoldPage::CalcCashBalanceAt(int AAcctID, int ATranID, const TDateTime &ATranDate)
{
    return vtinvehold::CalcCashBalanceAt(VtRequireGlobal(), AAcctID, ATranID, ATranDate);
}

// Gives the word that opens the success hint of AddCashTranDlg. Other types give an empty string,
// and the hint then starts with its fixed part.
QString TAcctInveHoldPage::CashTranWord(TTranType ATranType)
{
    switch (ATranType) {
    case ttIncome: return QStringLiteral("收入");
    case ttExpense: return QStringLiteral("支出");
    case ttTransfer: return QStringLiteral("转账");
    case ttDeposit: return QStringLiteral("存款");
    case ttWithDraw: return QStringLiteral("取款");
    default: return QString();
    }
}

// Enters a money transaction from this page without leaving it. The balance and the hint are
// updated only when the dialog reports success.
void TAcctInveHoldPage::AddCashTranDlg(TTranType ATranType)
{
    const int cash = LinkedCashAcct();
    if (!cash)
        return;
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType);
    // The entry belongs to the linked money account, not to the investment account shown, so side
    // A is set before the dialog opens.
    tran->SetAcctIDA(cash);
    if (VtShowTransactDlg(tstNone, asAdd, *tran, GridMaster, BusinessTag(), 0)) {
        ShowCashBalance();
        ShowCashHint(CashTranWord(ATranType) + QStringLiteral("记账成功，点击查看资金账户明细！"));
    }
}

// Called at the end of FillHoldList and whenever the list is resized. The body here is empty, so
// this class adds no totals row by itself; WriteHoldTotal is the helper that writes one.
void TAcctInveHoldPage::ShowHoldTotal()
{
}

void TAcctInveHoldPage::ShowCashHint(const QString &AText)
{
    // The hint is attached to the link that opens the money account, which is where its text asks
    // the user to click.
    HintInfo(lblnavcashacct, AText, 1500);
}

// Fills the inherited details first, then the money account and its balance. Without a linked
// account both fields are cleared, so nothing remains from the account shown before.
void TAcctInveHoldPage::ShowAcctDetail()
{
    TAcctEnterHoldPage::ShowAcctDetail();
    TGlobalObject *global = VtGlobalObject();
    const int cash = LinkedCashAcct();
    if (!cash || !global) {
        vclacctcashacct->ClearValue();
        vclacctcashacctbalance->clear();
        return;
    }
    TAcctBasicItem *item = AcctList(*global)->FindItemID(cash);
    vclacctcashacct->AssignValue(cash, item->Name());
    vclacctcashacctbalance->setText(VtFormatMoney(item->Balance()) + CashCurrencySuffix(*item));
}

// Decides whether a choice in the money account combo stands. False refuses it: the account is
// unknown, is not a capital account, or the user answered no. Choosing the account already linked
// returns true without a question.
bool TAcctInveHoldPage::AcceptCashAcct(int AAcctID)
{
    TGlobalObject *global = VtGlobalObject();
    if (!FAcctObject || !global || AAcctID == FAcctObject->RelateAcct())
        return true;
    TAcctBasicItem *item = AcctList(*global)->FindItemID(AAcctID);
    if (!item || !item->IsCapitalAccount())
        return false;
    if (ShowMessageDlg(QStringLiteral("确实要更改资金账户为") + item->Name() + QStringLiteral("吗？"), mtConfirmation,
                       mbYes | mbNo) != mrYes)
        return false;
    // Reached only after the user's yes. The balance field is rewritten at once, so that it
    // matches the newly linked account without a reload of the details.
    FAcctObject->SetRelateAcct(AAcctID);
    vclacctcashacctbalance->setText(VtFormatMoney(item->Balance()) + CashCurrencySuffix(*item));
    return true;
}

// Runs the inherited update first, then writes the account's balance into lblbalance as its market
// value and refreshes the cash balance. LoadInveRegister calls it after each fill.
void TAcctInveHoldPage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount)
{
    TAcctEnterHoldPage::UpdateBalance(AGrid, AAcct, ARecordCount);
    if (AAcct)
        VtCurrAmount(AAcct->Global(), QStringLiteral("市值"), AAcct->Balance(), AAcct->CurrID()).ShowIn(lblbalance);
    ShowCashBalance();
}

// Tells whether an edit dialog exists for this account's type. The price action's gate and the
// double click in the holdings list both ask it.
bool TAcctInveHoldPage::EditObjectReady() const
{
    return FAcctObject && VtHasEditObjectDlg(FAcctObject->AcctType());
}

// Opens the edit dialog for the selected holding, chosen by the account's type. With no row
// selected it says so; a row without an object ID is passed over silently.
void TAcctInveHoldPage::EditHoldObject()
{
    const int row = GridHoldList->Row();
    if (row <= 0 || row >= GridHoldList->RowCount()) {
        ShowPlainMessage(QStringLiteral("您尚未选择持仓对象！"));
        return;
    }
    const int obje = SelectedHoldObjeID();
    if (obje <= 0 || !FAcctObject)
        return;
    int changed = 0;
    // A type without a case, 24 for instance, leaves here with neither a dialog nor a refresh.
    switch (FAcctObject->AcctType()) {
    case 20: changed = EditSecurityDlg(obje); break;
    case 21: changed = EditOpenFundDlg(obje); break;
    case 22: changed = EditBondDlg(obje); break;
    case 23: changed = EditOtherInveDlg(obje); break;
    case 25: changed = EditBankFinanceDlg(obje); break;
    case 26: changed = EditGoldDlg(obje); break;
    default: return;
    }
    // A new price alters values, returns and shares across the list, so all of it is rebuilt, but
    // only when the dialog reports a change.
    if (changed)
        ShowHoldList();
}

// Clears the chart and draws the one whose menu caption is passed in. A caption that matches no
// branch leaves the chart cleared, yet still becomes the title of the menu and its button.
void TAcctInveHoldPage::ShowInveChart(const QString &AChartName)
{
    QChart *chart = chtacct->chart();
    ResetChart(chart);
    const int acct = BusinessTag();
    // Four of the charts share this path: a statement, and a TVtChart function that receives its
    // text and parameters.
    const auto draw = [&](const TVtSqlStatement &sql, auto builder) {
        if (sql.Sql.isEmpty()) {
            qCDebug(lcInveHold) << "no statement for the chart" << AChartName;
            // Nothing to draw still reads as an empty chart, not a blank card.
            VtFinishChart(chart);
            return;
        }
        builder(sql.Sql, csDefault, chart, sql.Params);
    };
    if (AChartName == QStringLiteral("市值比例图"))
        draw(SqlAcctValueCostCompare(acct, {}), &TVtChart::ChartAcctValueCompare);
    else if (AChartName == QStringLiteral("成本比例图"))
        draw(SqlAcctValueCostCompare(acct, {}), &TVtChart::ChartAcctCostCompare);
    else if (AChartName == QStringLiteral("市值成本对比图"))
        draw(SqlAcctValueCostCompare(acct, {}), &TVtChart::ChartAcctValueCostCompare);
    else if (AChartName == QStringLiteral("收益月统计图"))
        draw(SqlAcctMarginMonthTrend(acct, {}), &TVtChart::ChartAcctMarginMonthTrend);
    else if (AChartName == QStringLiteral("市值走势图")) {
        const TDateTime today = TDateTime::Today();
        // Steps back to the first day of the current month: on 17 March it adds 1 - 17 = -16 days
        // and gives 1 March. The trend then starts five months earlier, on 1 October, which makes
        // six month starts with both ends counted.
        const TDateTime to = today.AddDays(1 - today.Day());
        TVtChart::ChartAcctSectionValueTrend(acct, to.AddMonths(-5), to, rsMonth, csBar, chart);
    }
    simacctchartoption->setTitle(AChartName);
    btnacctchartoption->setText(AChartName);
}

void TAcctInveHoldPage::ShowChartOnMaster()
{
    TAcctEnterHoldPage::ShowChartOnMaster();
    ShowInveChart(QStringLiteral("市值比例图"));
}

// Puts the trimmed code in full-width brackets behind the name: "Fund" with " 123 " gives
// "Fund（123）". A code that is empty or only spaces leaves the name alone.
QString TAcctInveHoldPage::THoldTemplate::NameWithCode(const QString &AName, const QString &ACode)
{
    const QString code = ACode.trimmed();
    return code.isEmpty() ? AName : AName + QStringLiteral("（") + code + QStringLiteral("）");
}

// Rebuilds the holdings list from the template's statement, which must yield ObjeID, TotalHold,
// HoldCost, Price, StandardCode and the template's name field. The first pass writes the rows and
// sums the values; the second adds shares and realised profit, because a share needs the finished
// sum.
void TAcctInveHoldPage::FillHoldList(const THoldTemplate &ATemplate)
{
    TGlobalObject *global = VtGlobalObject();
    // Cleared before the early return below, so that without an account the list is empty instead
    // of showing the previous one's holdings.
    GridHoldList->ClearRows();
    // Gains in red, losses in green, the footer's totals too.
    for (int c : {int(holdFloat), int(holdProfit), int(holdReturn)})
        GridHoldList->SetGainColumn(c);
    if (!global || !FAcctObject)
        return;
    // total takes in oversold holdings with their negative value; held leaves them out and is the
    // base for the shares.
    Money total, held;
    int row = 0;
    auto q = global->OpenSql(ATemplate.Sql, QVariantList{BusinessTag()});
    for (q->First(); !q->Eof(); q->Next()) {
        const int obje = NullToInt(q->FieldByName(QStringLiteral("ObjeID")).Value());
        const Money qty = NullToCurr(q->FieldByName(QStringLiteral("TotalHold")).Value());
        Money cost = NullToCurr(q->FieldByName(QStringLiteral("HoldCost")).Value());
        // A holding sold off costs nothing and has no rate.
        if ((ATemplate.ClampCost && cost < Money()) || qty.IsZero())
            cost = Money();
        const QVariant priceValue = q->FieldByName(QStringLiteral("Price")).Value();
        const Money price = NullToCurr(priceValue);
        // Guards the division: 200 units that cost 1000 average 5, while a quantity of zero or
        // less gets no average.
        const Money avg = qty > Money() ? cost / qty : Money();
        // More sold than bought (history entered out of order) is marked as
        // such and counts as the ledger counts it: a negative market value,
        // so the list's total is the account's value in the title.
        const bool oversold = qty < Money();
        // With 100 units at a price of 12 and a cost of 1000, the value is 1200, the floating gain
        // 200 and the return 20.00. An oversold -10 units at 12 gives -120, which lowers total but
        // not held.
        const Money value = price * qty;
        total += value;
        if (!oversold)
            held += value;
        ++row;
        // One row more than the holdings so far, since row 0 holds the headers.
        GridHoldList->SetRowCount(row + 1);
        const QString name = NullToStr(q->FieldByName(ATemplate.NameField).Value());
        const QString code = NullToStr(q->FieldByName(QStringLiteral("StandardCode")).Value());
        GridHoldList->SetCells(holdID, row, QString::number(obje));
        const QString shownName = ATemplate.Name ? ATemplate.Name(name, code) : name;
        GridHoldList->SetCells(holdName, row, shownName);
        GridHoldList->SetCells(holdQty, row, VtFormatQuantity(qty));
        GridHoldList->SetCells(holdCost, row, MoneyToStr(cost, true));
        GridHoldList->SetCells(holdValue, row, MoneyToStr(value, true));
        GridHoldList->SetCells(holdFloat, row, MoneyToStr(value - cost, true));
        if (oversold) {
            GridHoldList->SetFontColor(holdQty, row, QColor::fromRgb(VtThemeColor::Negative));
            GridHoldList->SetFontColor(holdValue, row, QColor::fromRgb(VtThemeColor::Negative));
        }
        // An average cost means nothing below zero: the mark stands there.
        if (oversold) {
            GridHoldList->SetCells(holdAvg, row, QStringLiteral("超卖"));
            GridHoldList->SetFontColor(holdAvg, row, QColor::fromRgb(VtThemeColor::Negative));
        } else if (qty != Money()) {
            GridHoldList->SetCells(holdAvg, row, avg.ToString());
        }
        // Written from the raw field, not from the converted amount, so the price appears as the
        // query delivered it.
        GridHoldList->SetCells(holdPrice, row, NullToStr(priceValue));
        if (qty > Money() && ATemplate.BBPrice)
            GridHoldList->SetCells(holdBBPrice, row, ATemplate.BBPrice(obje, avg, qty).ToString());
        if (cost != Money() && !oversold)
            GridHoldList->SetCells(holdReturn, row,
                                   QString::number((value - cost).ToDouble() / cost.ToDouble() * 100, 'f', 2));
        if (ATemplate.Extra)
            ATemplate.Extra(row, *q);
    }
    global->CloseSql(q);
    // The shares read the market values as shown, so they add up to the
    // displayed total of what is held (within that rounding); a holding sold
    // short has no share.
    for (int r = 1; r <= row; ++r) {
        // The ID is read back from the hidden column, as the query is already closed by this pass.
        const int obje = GridHoldList->Cells(holdID, r).toInt();
        // A shown value of 1,200.00 out of 3000 held gives a share of 40.00. With nothing held
        // above zero the share cells stay blank, which also avoids a division by zero.
        const double shown = TextToFloat(GridHoldList->Cells(holdValue, r));
        if (held > Money() && shown >= 0)
            GridHoldList->SetCells(holdShare, r, QString::number(shown * 100 / held.ToDouble(), 'f', 2));
        GridHoldList->SetCells(holdProfit, r, MoneyToStr(CalcTransactProfit(BusinessTag(), obje), true));
    }
    TVtSummary().Amount(QStringLiteral("总市值"), total).ShowIn(lblholdsum);
    ShowHoldTotal();
}

// Adds a totals row for the columns AFirst to ALast, both included. It sums the cells as
// displayed, so each total agrees with the rounded figures above it. Cells that hold no amount,
// such as blanks or the oversold mark, are skipped.
void TAcctInveHoldPage::WriteHoldTotal(int AFirst, int ALast)
{
    // The returned index also ends the summing loop, which keeps the totals row out of its own
    // sum.
    const int footer = GridHoldList->AddFooterRow();
    for (int c = AFirst; c <= ALast; ++c) {
        Money sum;
        for (int r = 1; r < footer; ++r)
            if (const auto v = VtAmountFromText(GridHoldList->Cells(c, r).remove(QLatin1Char(','))))
                sum += *v;
        // A total keeps its column's places: four for quantities.
        const int places = GridHoldList->MoneyColumnDecimals(c);
        GridHoldList->SetCells(c, footer, places > 2 ? VtFormatQuantity(sum) : MoneyToStr(sum, true));
    }
    GridHoldList->SetCells(holdName, footer, QStringLiteral("合计："));
}

// Builds the holdings statement around a subquery named X that has one row for each object of the
// account. ASelect must end where a table may follow, AJoin supplies the other tables and the
// conditions that join them to X, and AHeldFilter must continue those conditions.
QString TAcctInveHoldPage::HoldListSql(const QString &ASelect, const QString &AJoin,
                                       const QString &AHeldFilter) const
{
    // Quantities are signed, sales being negative: entries of 100, 50 and -30 give TotalBuy 150,
    // TotalSold 30 and TotalHold 120. FillHoldList supplies the account for :AcctID from
    // BusinessTag().
    QString sql = ASelect + QStringLiteral(" (SELECT ObjeID,Sum(") +
                  SqlCaseWhen(QStringLiteral("Quantity>=0"), QStringLiteral("Quantity"), QStringLiteral("0")) +
                  QStringLiteral(") AS TotalBuy,Sum(") +
                  SqlCaseWhen(QStringLiteral("Quantity<0"), QStringLiteral("ABS(Quantity)"), QStringLiteral("0")) +
                  QStringLiteral(") AS TotalSold, Sum(Quantity) AS TotalHold, Sum(Amount) AS HoldCost"
                                 " FROM TranBill WHERE AcctID=:AcctID Group by ObjeID)  X,") +
                  AJoin;
    if (FHeldObjeOnly)
        sql += AHeldFilter;
    return sql;
}

// Opens the register's query for the given dates, limited to the selected object when that filter
// is on. If the account is no TAcctInveItem or no object is selected, every object's entries are
// loaded. FAcctObject must be set, which LoadInveRegister checks first.
TVtQueryPtr TAcctInveHoldPage::OpenRegisterQuery(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    auto *inve = dynamic_cast<TAcctInveItem *>(FAcctObject);
    const int obje = SelectedHoldObjeID();
    if (FTranOfSelectedObje && inve && obje > 0)
        return inve->LoadFromDB(AFromDate, AToDate, obje);
    return FAcctObject->LoadFromDB(AFromDate, AToDate);
}

// Gives the money account's balance as of one entry, or an empty text without a linked account.
// Between BeginCashBalances and EndCashBalances it reads the prepared balances; at other times it
// calculates each answer separately.
QString TAcctInveHoldPage::CashBalanceText(int ATranID, const TDateTime &ATranDate)
{
    const int cash = LinkedCashAcct();
    if (!cash)
        return QString();
    if (FCashBalances)
        return MoneyToStr(FCashBalances->At(ATranID, ATranDate), false);
    return MoneyToStr(CalcCashBalanceAt(cash, ATranID, ATranDate), false);
}

// Prepares the cash balances for one fill of the register. Old ones are dropped first, so without
// a linked account none are left in place.
void TAcctInveHoldPage::BeginCashBalances()
{
    FCashBalances.reset();
    if (const int cash = LinkedCashAcct())
        FCashBalances = std::make_unique<vtinvehold::TCashBalances>(VtRequireGlobal(), cash);
}

void TAcctInveHoldPage::EndCashBalances()
{
    // The balances hold for one fill only. If they were kept, a later CashBalanceText could answer
    // from figures that predate newer entries.
    FCashBalances.reset();
}

// Creates an action for each entry and places it as a button or in the menu of further entries;
// the first two also become task links. The actions are returned in the order of the entries, so a
// caller can pick them by position.
QList<QAction *> TAcctInveHoldPage::BuildEntryActions(std::initializer_list<TInveEntry> AEntries,
                                                      const QString &AOtherCaption)
{
    QList<QAction *> actions;
    if (!AOtherCaption.isEmpty()) {
        btnsecuother = new QPushButton(AOtherCaption, pnlcommtop);
        btnsecuother->setObjectName(QStringLiteral("btnsecuother"));
        pmnsecuother = new QMenu(btnsecuother);
        pmnsecuother->setObjectName(QStringLiteral("pmnsecuother"));
        btnsecuother->setMenu(pmnsecuother);
    }
    // One entry that names its button switches the default names off for all: from then on only
    // entries with a name of their own get a button.
    const bool named = std::any_of(AEntries.begin(), AEntries.end(), [](const TInveEntry &e) { return e.Button; });
    QList<QPushButton *> buttons;
    for (const TInveEntry &e : AEntries) {
        QAction *action = NewAction(e.Name, QString::fromUtf8(e.Caption));
        const TTranType type = e.Type;
        if (e.Cash)
            connect(action, &QAction::triggered, this, [this, type] { AddCashTranDlg(type); });
        else
            connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        if (actions.size() < 2)
            AddTaskLink(TaskCommon, action);
        // With no names given, the first entry becomes btnsecubuy, the second btnsecusell, and
        // later ones go into the menu. If there is no menu, because AOtherCaption is empty, they
        // exist only as actions.
        const char *buttonName = named ? e.Button
                                 : actions.isEmpty()  ? "btnsecubuy"
                                 : actions.size() == 1 ? "btnsecusell"
                                                       : nullptr;
        if (buttonName) {
            auto *b = new QPushButton(action->text(), pnlcommtop);
            b->setObjectName(QString::fromLatin1(buttonName));
            // The button triggers the action instead of repeating its handler, so button, link and
            // menu item all run the same code.
            connect(b, &QPushButton::clicked, action, &QAction::trigger);
            buttons << b;
        } else if (pmnsecuother) {
            if (e.SeparatorBefore)
                pmnsecuother->addSeparator();
            pmnsecuother->addAction(action);
        }
        actions << action;
    }
    // Assigned by position, whatever the buttons are named. QList::value gives a null pointer when
    // there are fewer than two buttons, so either member may be null.
    btnsecubuy = buttons.value(0);
    btnsecusell = buttons.value(1);
    // The bar is inserted only when the panel has a box layout, and at index 0, above what the
    // layout already holds.
    if (auto *top = qobject_cast<QBoxLayout *>(pnlcommtop->layout())) {
        // One row of entry buttons above the register.
        TVtPageBar *bar = VtNewPageBar(pnlcommtop, "pnlentrybutton");
        QBoxLayout *row = bar->Row();
        for (QPushButton *b : buttons)
            row->addWidget(b);
        if (btnsecuother)
            row->addWidget(btnsecuother);
        row->addStretch(1);
        top->insertWidget(0, bar);
    }
    return actions;
}

// Fills the register from the account's entries in the given period, one row for each record. The
// caller passes headers to suit the kind of holding, and AAccountSideFirst decides which side of
// an entry supplies its amount.
void TAcctInveHoldPage::LoadInveRegister(const TDateTime &AFromDate, const TDateTime &AToDate,
                                         const QStringList &AHeaders, bool AAccountSideFirst)
{
    if (!FAcctObject)
        return;
    TVtQueryPtr q = OpenRegisterQuery(AFromDate, AToDate);
    VtPrepareRegister(GridMaster, AHeaders, {colFee, colAmount, colCash, colGain}, {colPrice});
    GridMaster->SetQuantityColumn(colQty);
    GridMaster->SetGainColumn(colGain);
    // Sizes the grid once before the loop, with one extra row for the headers, so filling starts
    // at row 1.
    const int rows = q->RecordCount();
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    // Blank for zero; the money columns format the rest.
    const auto money = [&q](const char *field) {
        const Money value = NullToCurr(q->Value(QString::fromLatin1(field)));
        return value.IsZero() ? QString() : value.ToString();
    };
    const auto sum = [&q](const char *a, const char *b) {
        return NullToCurr(q->Value(QString::fromLatin1(a))) + NullToCurr(q->Value(QString::fromLatin1(b)));
    };
    // Must precede the loop: CashBalanceText then reads each row's balance from the prepared set
    // instead of calculating it anew.
    BeginCashBalances();
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        VtRegisterRowHead(this, r, *q);
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        GridMaster->SetCells(colObje, r, NullToStr(q->Value(QStringLiteral("ObjeName"))));
        GridMaster->SetCells(colPrice, r, money("Price"));
        GridMaster->SetCells(colQty, r, money("Quantity"));
        GridMaster->SetCells(colFee, r, money("Fee"));
        const Money sideA = sum("DebitA", "CreditA");
        const Money sideB = sum("DebitB", "CreditB");
        Money amount;
        // With sides of 0 and 500 either order gives 500; the flag matters when both are filled,
        // 480 and 500 giving 480 with it and 500 without. Only the account-first order falls back
        // on the Amount field when both sides are zero.
        if (AAccountSideFirst)
            amount = sideA != Money() ? sideA : sideB != Money() ? sideB : NullToCurr(q->Value(QStringLiteral("Amount")));
        else
            amount = sideB != Money() ? sideB : sideA;
        GridMaster->SetCells(colAmount, r, MoneyToStr(amount, true));
        GridMaster->SetCells(colCash, r,
                             CashBalanceText(NullToInt(q->Value(QStringLiteral("TranID"))),
                                             NullToDateTime(q->Value(QStringLiteral("TranDate")))));
        GridMaster->SetCells(colGain, r, money("IParam"));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    EndCashBalances();
    FAcctObject->Global().CloseSql(q);
    // Comes last, once the rows are in and the query is closed, so the balances are refreshed on
    // every load.
    UpdateBalance(GridMaster, FAcctObject, -1);
}

// Adds an institution combo to the detail rows and ties it to the account's institution through a
// reading and a writing function. AFlag is handed to the combo, AQuestion to the binding; the
// combo is returned for the caller to keep.
TVtInstitutionCombo *TAcctInveHoldPage::AddInstitutionEdit(const QString &ALabel, const QString &AFlag,
                                                 const QString &AQuestion)
{
    TVtInstitutionCombo *combo = VtNewInstitutionCombo(pnlacctdetail, "vclacctinstitution", AFlag);
    VtAddDetailRow(this, ALabel, combo);
    VtBindTextEdit(
        this, combo, AQuestion, [](const TAcctBasicItem &a) { return a.Institution(); },
        [](TAcctBasicItem &a, const QString &v) { a.SetInstitution(v); });
    return combo;
}
