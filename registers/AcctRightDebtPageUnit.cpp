/*
 * Runs one page for both lent and borrowed accounts; captions, menu items and transaction types
 * follow from two facts, the account's right/debt attribute and whether its repayment mode is
 * above zero. InitializeVar finds the account, and InitializeVcl, the register, the terms and the
 * repayment schedule then reach it through Loan(), which may be null. LoadToGrid puts debit and
 * credit into hidden columns, and UpdateBalance reads them back to work out the principal after
 * each row. The account list and the pies do not depend on that object: one runs its own query,
 * the other walks the global account list. A stored loan term leads back to ActivatePage through a
 * queued signal.
 */
#include "AcctRightDebtPageUnit.h"

#include "VtChart.h"

#include "AcctRightDebtRateUnit.h"
#include "RightDebtTermsUnit.h"
#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLoanTerms.h"
#include "VtOjectCombo.h"
#include "VtRegisterData.h"
#include "VtRegisterWidgets.h"
#include "VtRepaySchedule.h"
#include "VtTBXTabs.h"
#include "VtTranObjectCurrency.h"
#include "VtUtils.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QChartView>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each name is menu text, button caption and lookup key at once: ShowRightDebtChart compares
// against it, and RefreshAcctChart reads it back from the button. A name typed differently
// elsewhere would match no branch and draw an empty pie.
const QString ChartDebtByName = QStringLiteral("债务分布图（按名称）");
const QString ChartDebtByCreditor = QStringLiteral("债务分布图（按债权人）");
const QString ChartRightByDebtor = QStringLiteral("债权分布图（按债务人）");
const QString ChartRightByName = QStringLiteral("债权分布图（按名称）");

// Every account lent out or borrowed that is not written off, and the
// page's own account whatever its state.
const QString AcctListSql = QStringLiteral(
    "SELECT a.AcctID,a.AcctName,a.CurrID,d.ChineseName,a.AsAssetDebt,b.RightDebtAttr,"
    "b.LoanOpenDate,b.Party,c.Quantity AS Balance "
    " FROM AcctBasic a,AcctRightDebt b,AcctBalance c,ObjeCurrency d"
    " WHERE a.AcctID=b.AcctID AND a.AcctID=c.AcctID AND a.CurrID=d.ObjeID AND (a.WriteOff=0 OR a.AcctID=:ID)");

// Decides which register rows get a number in the times column. Extra payments and plain gathers
// or pays are other types and leave that cell blank.
bool IsInstalment(TTranType AType)
{
    return AType == ttPeriodGather || AType == ttPeriodPay;
}

} // namespace

// Builds everything once, before an account is known, so captions set here are only starting
// values that InitializeVcl replaces. Handlers that depend on the account ask for its kind when
// they are triggered, which lets one set of connections serve every account.
TAcctRightDebtPage::TAcctRightDebtPage(QWidget *parent) : TAcctEnterListPage(parent)
{
    setObjectName(QStringLiteral("AcctRightDebtPage"));
    setProperty("vtHelpTopic", QStringLiteral("ATRIGHTDEBT"));
    // The account number sits in a list column that is given zero width below; the list base is
    // told here where to find it.
    FAcctListIDCol = lstAcctID;

    // The two buttons and their links; captions follow the account's kind
    // and repayment mode (InitializeVcl).
    atborrowlend = NewAction("atborrowlend", QStringLiteral("借入"));
    atgatherpay = NewAction("atgatherpay", QStringLiteral("还款"));
    connect(atborrowlend, &QAction::triggered, this,
            [this] { AddTranDlg(IsDebt() ? ttBorrow : ttLend); });
    connect(atgatherpay, &QAction::triggered, this, [this] { AddTranDlg(GatherPayType()); });
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    // Makes a push button that mirrors an action: a click triggers the action, and each change of
    // the action copies its text to the button. InitializeVcl therefore sets only the action's
    // text. Enabled and visible states are not copied.
    const auto button = [this, buttons](const char *name, QAction *action, int at) {
        auto *b = new QPushButton(action->text(), pnlbutton);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, b, [b, action] { b->setText(action->text()); });
        buttons->insertWidget(at, b);
        return b;
    };
    // Positions 0 and 1, with 2 for the menu button further down, put these three ahead of
    // whatever the layout already holds.
    btnborrowlend = button("btnborrowlend", atborrowlend, 0);
    btngatherpay = button("btngatherpay", atgatherpay, 1);
    AddTaskLink(TaskCommon, atborrowlend);
    AddTaskLink(TaskCommon, atgatherpay);

    // Takes a function instead of a fixed type because the type may depend on the account at the
    // moment of the click, as it does for atlendborrow.
    const auto entry = [this](const char *name, const QString &caption, std::function<TTranType()> type) {
        QAction *action = NewAction(name, caption);
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type()); });
        return action;
    };
    atadjust = entry("atadjust", QStringLiteral("调整"), [] { return ttAdjust; });
    // The opposite direction of atborrowlend: on a debt it books ttLend, on a receivable ttBorrow.
    atlendborrow = entry("atlendborrow", QStringLiteral("借入借出"), [this] { return IsDebt() ? ttLend : ttBorrow; });
    atpay = entry("atpay", QStringLiteral("付款"), [] { return ttPay; });
    atgather = entry("atgather", QStringLiteral("收款"), [] { return ttGather; });
    atrightdebtinex = entry("atrightdebtinex", QStringLiteral("以债抵支"), [] { return ttRightDebtInex; });
    atpayforrepaid = entry("atpayforrepaid", QStringLiteral("垫付"), [] { return ttPayForRepaid; });
    atreimburse = entry("atreimburse", QStringLiteral("报销"), [] { return ttReimburse; });
    atbaddebt = entry("atbaddebt", QStringLiteral("坏账"), [] { return ttBadDebt; });
    btnassetadjust = new QPushButton(QStringLiteral("其它"), pnlbutton);
    btnassetadjust->setObjectName(QStringLiteral("btnassetadjust"));
    pmnother = new QMenu(btnassetadjust);
    pmnother->setObjectName(QStringLiteral("pmnother"));
    pmnother->addActions({atadjust, atlendborrow, atpay, atgather, atrightdebtinex, atpayforrepaid, atreimburse,
                          atbaddebt});
    btnassetadjust->setMenu(pmnother);
    buttons->insertWidget(2, btnassetadjust);

    atNewDebtRight = NewAction("atNewDebtRight", QStringLiteral("新债权债务"));
    atDelDebtRight = NewAction("atDelDebtRight", QStringLiteral("删除债权债务"));
    btnAddToList->setText(atNewDebtRight->text());
    btnDelFromList->setText(atDelDebtRight->text());
    connect(btnAddToList, &QPushButton::clicked, atNewDebtRight, &QAction::trigger);
    connect(btnDelFromList, &QPushButton::clicked, atDelDebtRight, &QAction::trigger);
    // The wizard of kind 80 asks whether money was lent or borrowed.
    connect(atNewDebtRight, &QAction::triggered, this, [this] { NewKindAccount(80, {43, 52}, ptAcctRightDebtPage); });
    // The same kinds appear in ShowRightDebtChart, where 43 counts as a receivable, 52 as a debt,
    // and 80 as either, depending on the account's attribute.
    connect(atDelDebtRight, &QAction::triggered, this, [this] { DeleteKindAccount({43, 52, 80}); });
    GateListCommands(atNewDebtRight, 80, atDelDebtRight);

    atShowRateTable = NewAction("atShowRateTable", QStringLiteral("利率调整表"));
    connect(atShowRateTable, &QAction::triggered, this, &TAcctRightDebtPage::ShowRateTable);
    AddTaskLink(TaskOther, atShowRateTable);
    // The list base's detail link opens the repayment progress here.
    atShowListDetail->disconnect(this);
    // The disconnect above drops every connection from this action to the page. Without it, a
    // handler connected earlier would run together with ShowRepayProgress on the same click.
    atShowListDetail->setText(QStringLiteral("还款进度表"));
    connect(atShowListDetail, &QAction::triggered, this, &TAcctRightDebtPage::ShowRepayProgress);
    if (auto *link = pnlcommleft->findChild<QToolButton *>(QStringLiteral("lblatShowListDetail")))
        link->setText(atShowListDetail->text());

    GridAcctList->SetColCount(lstCount);
    GridAcctList->SetHeaders({QString(), QStringLiteral("账户名称"), QStringLiteral("类别"), QStringLiteral("币种"),
                              QStringLiteral("借款日"), QStringLiteral("余额"), QStringLiteral("借款人"),
                              QStringLiteral("账户编号")});
    GridAcctList->SetColWidths(lstNo, 0);
    GridAcctList->SetColWidths(lstAcctID, 0);
    GridAcctList->SetMoneyColumn(lstBalance);
    GridAcctList->SetEmptyText(QStringLiteral("还没有债权债务，点击“新债权债务”开始"));

    // The repayment progress: a third sheet of the main tabs, reached from
    // its link; the header buttons lead back.
    tstprogress = new QWidget(TabControlMain);
    tstprogress->setObjectName(QStringLiteral("tstprogress"));
    auto *progress = new QVBoxLayout(tstprogress);
    progress->setContentsMargins(0, 0, 0, 0);
    GridProgress = new VtGrid(tstprogress);
    GridProgress->setObjectName(QStringLiteral("GridProgress"));
    GridProgress->SetColCount(prgCount);
    GridProgress->SetColWidths(prgTranID, 0);
    GridProgress->SetColWidths(prgTimes, 48);
    GridProgress->SetColWidths(prgDate, 96);
    GridProgress->SetColWidths(prgRate, 64);
    GridProgress->SetColWidths(prgPaid, 72);
    GridProgress->SetColumnAlignment(prgTimes, Qt::AlignRight | Qt::AlignVCenter);
    // Relies on the order of the prg enum: the columns from prgInterest (4) to prgRate (10) are
    // all amounts. A text column inserted between them would be formatted as money too.
    for (int c = prgInterest; c <= prgRate; ++c)
        GridProgress->SetMoneyColumn(c);
    GridProgress->SetColumnAlignment(prgPaid, Qt::AlignCenter);
    GridProgress->SetEmptyText(QStringLiteral("此账户没有分期还款计划"));
    progress->addWidget(GridProgress);
    TabControlMain->addTab(tstprogress, QStringLiteral("还款进度"));

    chtacct = VtNewAcctChart(this);
    // Each item captures its own copy of the name, since the loop variable is gone by the time the
    // item is chosen.
    for (const QString &name : {ChartDebtByName, ChartDebtByCreditor, ChartRightByDebtor, ChartRightByName}) {
        QAction *item = simacctchartoption->addAction(name);
        connect(item, &QAction::triggered, this, [this, name] { ShowRightDebtChart(name); });
    }

    // The loan terms under the account's own fields.
    TermsPanel = new TRightDebtTermsPanel(pnlacctdetail);
    VtAddDetailRow(this, QString(), TermsPanel);
    // The owner's row names the other party's role ("债务人:", "债权人:").
    if (auto *form = qobject_cast<QFormLayout *>(vclAcctcontact->parentWidget()->layout()))
        TermsPanel->SetContactLabel(qobject_cast<QLabel *>(form->labelForField(vclAcctcontact)));
    // A stored term changes every figure of the page: shown again once the
    // edit that stored it has finished.
    connect(TermsPanel, &TRightDebtTermsPanel::TermsChanged, this, [this] { ActivatePage(); },
            Qt::QueuedConnection);

    // The second tab is filled when it is opened, so its fields are read from the account at that
    // moment.
    connect(pctdetail, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (AIndex == 1)
            ShowAcctDetail();
    });
}

TAcctRightDebtPage::~TAcctRightDebtPage() = default;

// Gives null both when no account was found and when the object is of another class, so every
// caller has to test the result.
TAcctRightDebtItem *TAcctRightDebtPage::Loan() const
{
    return dynamic_cast<TAcctRightDebtItem *>(FAcctObject);
}

// Without an account the answer is false, so the page then behaves as for money lent.
bool TAcctRightDebtPage::IsDebt() const
{
    const TAcctRightDebtItem *loan = Loan();
    return loan && loan->RightDebtAttr() != 0;
}

// Picks one of four types from direction and repayment mode: a debt with mode 1 gives ttPeriodPay,
// with mode 0 ttPay; a receivable gives ttPeriodGather or ttGather. With no account the result is
// ttGather.
TTranType TAcctRightDebtPage::GatherPayType() const
{
    const TAcctRightDebtItem *loan = Loan();
    const bool instalments = loan && loan->PayMode() > 0;
    if (IsDebt())
        return instalments ? ttPeriodPay : ttPay;
    return instalments ? ttPeriodGather : ttGather;
}

// The base runs first, so the account looked up here is what remains in FAcctObject. An object of
// another class becomes null and is not kept under a wrong type.
void TAcctRightDebtPage::InitializeVar()
{
    TAcctEnterListPage::InitializeVar();
    FAcctObject = dynamic_cast<TAcctRightDebtItem *>(FindOwnAcct());
}

// Must run after InitializeVar, since the kind and mode come from the account found there. Setting
// an action's text also renames its button through the link made in the constructor.
void TAcctRightDebtPage::InitializeVcl()
{
    TAcctEnterListPage::InitializeVcl();
    // One page serves every account: each activation starts from the
    // captions and items of a fresh page, then applies the account's kind
    // and repayment mode.
    atlendborrow->setText(QStringLiteral("借入借出"));
    atpay->setText(QStringLiteral("付款"));
    atgather->setText(QStringLiteral("收款"));
    // Undoes the hiding done for the previous account. Without this, an item hidden for an
    // instalment loan would stay hidden when a plain loan is shown next.
    for (QAction *a : pmnother->actions())
        a->setVisible(true);
    const TAcctRightDebtItem *loan = Loan();
    if (!loan)
        return;
    const bool debt = IsDebt();
    const bool instalments = loan->PayMode() > 0;
    atborrowlend->setText(debt ? QStringLiteral("借入") : QStringLiteral("借出"));
    GridMaster->SetEmptyText(debt ? QStringLiteral("还没有借款记录，点击“借入”开始")
                                  : QStringLiteral("还没有借出记录，点击“借出”开始"));
    // For a plain debt the main button already books ttPay, so the menu's atpay would do the same
    // and is hidden.
    if (debt && !instalments) {
        atgatherpay->setText(QStringLiteral("还款"));
        atlendborrow->setText(QStringLiteral("借出"));
        atpay->setVisible(false);
    } else if (debt) {
        // The main button now books ttPeriodPay, so atpay stays in the menu under a caption for
        // extra repayments. Besides it, only the adjustment and the bad debt remain.
        atgatherpay->setText(QStringLiteral("分期还款"));
        atpay->setText(QStringLiteral("额外还款"));
        for (QAction *a : {atlendborrow, atgather, atpayforrepaid, atreimburse, atrightdebtinex})
            a->setVisible(false);
    } else if (!instalments) {
        // The mirror case, a plain receivable: the main button books ttGather, which makes the
        // menu's atgather the duplicate to hide.
        atgatherpay->setText(QStringLiteral("收款"));
        atlendborrow->setText(QStringLiteral("借入"));
        atpay->setText(QStringLiteral("还款"));
        atgather->setVisible(false);
    } else {
        // Here the main button books ttPeriodGather, so atgather is kept for extra receipts.
        // Unlike the instalment debt, this case also keeps atrightdebtinex.
        atgatherpay->setText(QStringLiteral("分期收款"));
        atgather->setText(QStringLiteral("额外收款"));
        for (QAction *a : {atlendborrow, atpay, atpayforrepaid, atreimburse})
            a->setVisible(false);
    }
}

// The newest transactions are at the bottom of the register, so the grid is scrolled there once
// the base has finished its own activation.
void TAcctRightDebtPage::ActivatePage()
{
    TAcctEnterListPage::ActivatePage();
    ScrollGridToBottom();
}

// Opens the same dialog as the atgatherpay button, so a new record starts as the repayment type
// that fits the account.
void TAcctRightDebtPage::AddRecord()
{
    TAcctEnterListPage::AddRecord();
    AddTranDlg(GatherPayType());
}

// --- the register ----------------------------------------------------------------------------

void TAcctRightDebtPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    TAcctRightDebtItem *loan = Loan();
    if (!loan)
        return;
    // Every record of the account, whatever the page's range.
    TVtQueryPtr q = loan->LoadFromDB(AFromDate, AToDate);
    // The captions are matched to columns by position, so the list must keep the order and the
    // length of the col enum: 17 entries, with the empty ones standing for the icon and the two
    // hidden columns.
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("期次"),
                       QStringLiteral("日期"), QStringLiteral("交易类型"), QStringLiteral("利息"),
                       QStringLiteral("本金"), QStringLiteral("金额"), QStringLiteral("款项"),
                       QStringLiteral("应收本金"), QStringLiteral("应还本金"), QStringLiteral("资金账户"),
                       QStringLiteral("人员"), QStringLiteral("备注"), QString(), QString()},
                      {colInterest, colPrincipal, colAmount, colReceivable, colPayable});
    // Zero width hides debit and credit from the user, while UpdateBalance still reads their
    // cells. They carry the side of each movement, which the visible principal column no longer
    // shows.
    GridMaster->SetColWidths(colDebitA, 0);
    GridMaster->SetColWidths(colCreditA, 0);
    GridMaster->SetColumnAlignment(colTimes, Qt::AlignRight | Qt::AlignVCenter);
    GridMaster->SetColWidths(colTimes, 48);
    const int rows = q->RecordCount();
    // Row 0 holds the headers, so 5 records need 6 rows and the data starts at row 1.
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    // Counts instalments only, in the order of the query. An instalment, an extra payment and
    // another instalment are numbered 1, blank and 2.
    int instalment = 0;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        VtRegisterRowHead(this, r, *q, colDate);
        const auto type = TTranType(NullToInt(q->Value(QStringLiteral("TranType"))));
        if (IsInstalment(type))
            GridMaster->SetCells(colTimes, r, QString::number(++instalment));
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        const Money debit = NullToCurr(q->Value(QStringLiteral("DebitA")));
        const Money credit = NullToCurr(q->Value(QStringLiteral("CreditA")));
        const Money fee = NullToCurr(q->Value(QStringLiteral("Fee")));
        VtSetAmountCell(GridMaster, colInterest, r, fee);
        // Shows the size of the movement whichever side it is on: a debit of 500 with no credit
        // and a credit of 500 with no debit both read 500.
        VtSetAmountCell(GridMaster, colPrincipal, r, debit + credit);
        // The amount adds up the two cells as they are shown.
        VtSetAmountCell(GridMaster, colAmount, r, RoundToCents(fee) + RoundToCents(debit + credit));
        // A WParam of "0" means that no item was given; the cell is then left empty instead of
        // showing the digit.
        const QString item = NullToStr(q->Value(QStringLiteral("WParam")));
        if (item != QStringLiteral("0"))
            GridMaster->SetCells(colItem, r, item);
        GridMaster->SetCells(colCashAcct, r, VtCashAcctText(*q));
        GridMaster->SetCells(colPayee, r, NullToStr(q->Value(QStringLiteral("Payee"))));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
        // Unlike the visible amount, these two are not rounded to cents here, and they stay
        // separate so that UpdateBalance can tell the direction of the movement.
        GridMaster->SetMoneyCell(colDebitA, r, debit, 4);
        GridMaster->SetMoneyCell(colCreditA, r, credit, 4);
        // An advance already reimbursed no longer counts.
        if (type == ttPayForRepaid && NullToInt(q->Value(QStringLiteral("CParam"))) > 0) {
            GridMaster->SetCellStrikeOut(colKind, r, true);
            GridMaster->SetCellStrikeOut(colPrincipal, r, true);
        }
    }
    // The query is finished with before the balances are worked out; UpdateBalance needs only the
    // grid and the row count saved earlier.
    loan->Global().CloseSql(q);
    UpdateBalance(GridMaster, loan, rows);
}

// Works from the grid instead of the database, so LoadToGrid must have filled the hidden debit and
// credit columns first. Only the account's current balance is known, not its opening one, which is
// why the calculation starts from the newest row.
void TAcctRightDebtPage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount)
{
    if (!AGrid || !AAcct)
        return;
    const int last = VtLastTranRow(AGrid, ARecordCount);
    // Moves are collected from the top row down, credit first and debit second. Grid row r becomes
    // list entry r - 1, and the results are read back with the same offset.
    QList<TLoanMove> moves;
    for (int r = 1; r <= last; ++r)
        moves.append({AGrid->CellMoney(colCreditA, r), AGrid->CellMoney(colDebitA, r)});
    // From the balance after the newest row upward: each row shows what was
    // owed after it, in the column of its sign.
    const QList<TLoanPrincipal> principal = RunningPrincipal(AAcct->Balance(), moves);
    for (int r = 1; r <= last; ++r) {
        VtSetAmountCell(AGrid, colReceivable, r, principal[r - 1].ReceivableValue);
        VtSetAmountCell(AGrid, colPayable, r, principal[r - 1].PayableValue);
    }
    // Also without rows: the label must not keep another account's balance.
    LoanBalanceSummary(AAcct->Balance()).ShowIn(lblbalance);
}

// The base fills the fields common to all accounts, then the panel adds the loan terms. Without a
// loan the panel is not touched.
void TAcctRightDebtPage::ShowAcctDetail()
{
    TAcctEnterListPage::ShowAcctDetail();
    if (TAcctRightDebtItem *loan = Loan())
        TermsPanel->ShowAcctDetail(loan);
}

// --- the repayment progress ------------------------------------------------------------------

void TAcctRightDebtPage::ShowVaryInfo()
{
    // LoadToGrid writes only to the register, so when the progress sheet is in front it has to be
    // refilled here, or it would go on showing the previous account or outdated figures.
    TAcctEnterListPage::ShowVaryInfo();
    if (TabControlMain->currentWidget() != tstprogress)
        return;
    const TAcctRightDebtItem *loan = Loan();
    if (loan && loan->PayMode() != 0)
        ShowRepaySchedule();
    else
        SwitchMasterTab(QStringLiteral("BTNTABDETAIL")); // another account without a schedule
}

// Opens the progress sheet only for an account with a repayment mode; mode 0 gets a message and
// the current tab stays as it is.
void TAcctRightDebtPage::ShowRepayProgress()
{
    TAcctRightDebtItem *loan = Loan();
    if (!loan)
        return;
    if (loan->PayMode() == 0) {
        ShowPlainMessage(QStringLiteral("此账户不支持查看还款进度表！"));
        return;
    }
    TabControlMain->setCurrentWidget(tstprogress);
    ShowRepaySchedule();
    // An exclusive QButtonGroup does not let its checked button be unchecked. Exclusivity is
    // lifted for the moment it takes to clear both, so that neither header button looks active
    // while the progress sheet is shown, and is then restored for normal switching.
    grptab->setExclusive(false);
    btntabmaster->setChecked(false);
    btntabdetail->setChecked(false);
    grptab->setExclusive(true);
}

// Rebuilds the whole grid from the schedule on each call, so it can be called again after any
// change of account, rate or transactions.
void TAcctRightDebtPage::ShowRepaySchedule()
{
    TAcctRightDebtItem *loan = Loan();
    if (!loan)
        return;
    const QList<TRepayRow> rows = RepayScheduleOf(loan->Global(), *loan);
    // Holds back repainting while the cells are filled one by one. There is no return before
    // updates are switched on again; one added in between would leave the grid frozen.
    GridProgress->setUpdatesEnabled(false);
    GridProgress->ClearRows();
    GridProgress->SetHeaders({QStringLiteral("流水号"), QStringLiteral("期次"), QStringLiteral("日期"),
                              QStringLiteral("交易类型"), QStringLiteral("利息"), QStringLiteral("本金"),
                              QStringLiteral("本息合计"), QStringLiteral("剩余本息"), QStringLiteral("剩余本金"),
                              QStringLiteral("剩余利息"), QStringLiteral("利率"), QStringLiteral("是否已还")});
    GridProgress->SetRowCount(int(rows.size()) + 1);
    int r = 1;
    for (const TRepayRow &row : rows) {
        // Rows without a stored transaction or an instalment number have 0 there; the cell is left
        // blank so that no 0 is shown.
        if (row.TranID > 0)
            GridProgress->SetCells(prgTranID, r, QString::number(row.TranID));
        if (row.Instalment > 0)
            GridProgress->SetCells(prgTimes, r, QString::number(row.Instalment));
        GridProgress->SetCells(prgDate, r, row.Date.ToDateText());
        GridProgress->SetCells(prgKind, r, row.TypeName);
        // A balloon row carries only a principal. Its interest, total and remaining amounts stay
        // blank, because zeros there would read as a loan fully repaid.
        if (row.Kind == TRepayRowKind::Balloon) {
            GridProgress->SetMoneyCell(prgPrincipal, r, row.Principal);
        } else {
            GridProgress->SetMoneyCell(prgInterest, r, row.Interest);
            GridProgress->SetMoneyCell(prgPrincipal, r, row.Principal);
            GridProgress->SetMoneyCell(prgTotal, r, row.Total);
            GridProgress->SetMoneyCell(prgLeftTotal, r, row.LeftTotal);
            GridProgress->SetMoneyCell(prgLeftPrincipal, r, row.LeftPrincipal);
            GridProgress->SetMoneyCell(prgLeftInterest, r, row.LeftInterest);
        }
        GridProgress->SetCells(prgRate, r, row.Rate.ToFixed(2));
        // The tick marks rows already booked; for the other kinds the cell stays empty.
        if (row.Kind == TRepayRowKind::Booked)
            GridProgress->SetCells(prgPaid, r, QStringLiteral("√"));
        ++r;
    }
    GridProgress->setUpdatesEnabled(true);
}

void TAcctRightDebtPage::ShowRateTable()
{
    // Through the rate edit's own path, so the shown rate and the terms
    // follow a change made in the table.
    TermsPanel->ChangeLoanRate();
    // Refills the schedule if the progress sheet is open, since its interest depends on the rates
    // just edited.
    ShowVaryInfo();
}

// --- the account list ------------------------------------------------------------------------

void TAcctRightDebtPage::ShowAcctList()
{
    TAcctEnterListPage::ShowAcctList();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // Without a currency list the amounts go into the totals unconverted.
    TCurrency *currencies = global->CurrencyList();
    TVtQueryPtr q = global->OpenSql(AcctListSql, QVariantList{BusinessTag()});
    GridAcctList->ClearRows();
    GridAcctList->SetRowCount(q->RecordCount() + 1);
    // The two totals are in the base currency while each row shows the account's own. A debt with
    // a balance of -100 in a currency worth 7 shows 100 in its row and adds 700 to the debts.
    Money rights;
    Money debts;
    int r = 1;
    int own = 0;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        const int id = NullToInt(q->Value(QStringLiteral("AcctID")));
        // The sign is dropped here; whether an account counts as lent or borrowed comes from
        // RightDebtAttr, not from the balance.
        const Money balance = NullToCurr(q->Value(QStringLiteral("Balance"))).Abs();
        const Money base = currencies ? currencies->ConvertToBase(NullToInt(q->Value(QStringLiteral("CurrID"))), balance)
                                      : balance;
        const bool debt = NullToInt(q->Value(QStringLiteral("RightDebtAttr"))) != 0;
        (debt ? debts : rights) += base;
        GridAcctList->SetCells(lstName, r, NullToStr(q->Value(QStringLiteral("AcctName"))));
        GridAcctList->SetCells(lstKind, r, debt ? QStringLiteral("借入") : QStringLiteral("借出"));
        GridAcctList->SetCells(lstCurr, r, NullToStr(q->Value(QStringLiteral("ChineseName"))));
        GridAcctList->SetCells(lstOpenDate, r, HideEmptyDate(VarToDateStr(q->Value(QStringLiteral("LoanOpenDate")))));
        GridAcctList->SetMoneyCell(lstBalance, r, balance);
        GridAcctList->SetCells(lstParty, r, NullToStr(q->Value(QStringLiteral("Party"))));
        GridAcctList->SetCells(lstAcctID, r, QString::number(id));
        // Remembers the row of the page's own account. 0 can stand for "not found" because row 0
        // is the header.
        if (own == 0 && id == BusinessTag())
            own = r;
    }
    global->CloseSql(q);
    TVtSummary()
        .Amount(QStringLiteral("债权"), rights, TVtSummary::OmitZero)
        .Amount(QStringLiteral("债务"), debts, TVtSummary::OmitZero)
        .ShowIn(lbllistbalance);
    // The row is selected only after the grid is filled, when its number is final.
    if (own > 0)
        GridAcctList->SelectRow(own);
}

// --- charts ----------------------------------------------------------------------------------

void TAcctRightDebtPage::ShowChartOnMaster()
{
    // isVisibleTo(this) asks whether the chart would show if the page did, so it also holds while
    // the page itself is still hidden. The pie is drawn only when the chart is the chosen view.
    TAcctEnterListPage::ShowChartOnMaster();
    if (chtacct->isVisibleTo(this))
        ShowRightDebtChart(ChartDebtByName);
}

// Redraws the pie chosen last, which is remembered nowhere but in the button's caption.
void TAcctRightDebtPage::RefreshAcctChart()
{
    TAcctEnterListPage::RefreshAcctChart();
    ShowRightDebtChart(btnacctchartoption->text());
}

// Sets the caption before drawing, so that a later refresh finds the same name. The pie is drawn
// even when nothing was collected, which replaces the slices of an earlier chart.
void TAcctRightDebtPage::ShowRightDebtChart(const QString &AChartName)
{
    btnacctchartoption->setText(AChartName);
    QList<TVtPieSlice> slices;
    TGlobalObject *global = VtGlobalObject();
    TAccount *accts = global ? AcctList(*global) : nullptr;
    const bool byName = AChartName == ChartDebtByName || AChartName == ChartRightByName;
    const bool byParty = AChartName == ChartDebtByCreditor || AChartName == ChartRightByDebtor;
    // The loop does not run at all without an account list or with an unknown name, so the slices
    // stay empty.
    for (int i = 0; accts && (byName || byParty) && i < accts->Count(); ++i) {
        auto *acct = dynamic_cast<TAcctRightDebtItem *>(accts->Items(i));
        if (!acct)
            continue;
        const int type = acct->AcctType();
        // The by-name pies go by account type alone, 52 for debts and 43 for receivables. The
        // by-party pies also admit type 80 and decide by the attribute, so a type 80 account with
        // attribute 1 appears under creditors but not in the debts by name.
        bool wanted = false;
        if (AChartName == ChartDebtByName)
            wanted = type == 52;
        else if (AChartName == ChartRightByName)
            wanted = type == 43;
        else if (type == 43 || type == 52 || type == 80)
            wanted = acct->RightDebtAttr() == (AChartName == ChartDebtByCreditor ? 1 : 0);
        // A debt's balance is below zero: its slice is the amount owed.
        const Money balance = acct->BaseBalance().Abs();
        // Settled accounts would add slices of no size. Balances are compared in the base
        // currency, since slices in different currencies could not share one pie.
        if (!wanted || balance.IsZero())
            continue;
        slices.append({(byName ? acct->Name() : acct->Party()),
                       balance.ToDouble()});
    }
    VtDrawPie(this, chtacct, slices);
}
