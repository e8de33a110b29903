/*
 * Runs a credit card's page: a register read in pages, a list of monthly statements in place of
 * holdings, the card's editable data, a repayment plan and four charts. LoadToGrid sets the card's
 * currency and charges, then lets the pager fill rows through FillRow; UpdateBalance works out
 * balances and sums. Choosing a statement reloads the register for that statement's days. Amounts
 * are counted in two ways, from grid rows by RowAmounts and from the database by LinesSql, and
 * both must treat currencies and instalment charges alike or the balances stop matching.
 */
#include "AcctCardPageUnit.h"
#include "VtGridTotals.h"
#include "VtPagedList.h"
#include "VtRegisterPager.h"

#include "VtChart.h"

#include "VtCommandGate.h"
#include "VtInstitutionCombo.h"

#include "AcctInexPageUnit.h"
#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlanningBase.h"
#include "VtRegisterData.h"
#include "VtSummary.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"
#include "VtUiServices.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QChart>
#include <QHash>
#include <QChartView>
#include <QGroupBox>
#include <QToolButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QValueAxis>

Q_LOGGING_CATEGORY(lcCardPage, "vantrel.registers")

namespace {

// A money cell of a register: blank when zero.
void SetAmountCell(VtGrid *AGrid, int ACol, int ARow, Money AValue)
{
    // The blank is written, not skipped, so a row that is filled again loses its former amount.
    if (AValue.IsZero())
        AGrid->SetCells(ACol, ARow, QString());
    else
        AGrid->SetMoneyCell(ACol, ARow, AValue);
}

// A grid cell as money: grouped text is read, blank reads as 0.
Money CellMoney(const VtGrid *AGrid, int ACol, int ARow)
{
    // Text that cannot be read as an amount counts as 0 as well, so one odd cell does not stop the
    // sums.
    return VtAmountFromText(AGrid->Cells(ACol, ARow)).value_or(Money());
}

const QStringList &CardChartNames()
{
    // These texts are both the menu captions and the keys DrawAcctChart compares with, so a
    // caption changed here must be changed there too.
    static const QStringList names = {QStringLiteral("月收支对比图"), QStringLiteral("账户收支对比图"),
                                      QStringLiteral("账户收入比例图"), QStringLiteral("账户支出比例图")};
    return names;
}

} // namespace

TAcctCardPage::TAcctCardPage(QWidget *parent) : TAcctEnterHoldPage(parent)
{
    setObjectName(QStringLiteral("AcctCardPage"));
    // The register is patched after a save; the statements are refilled.
    FAlwaysRefreshData = false;
    setProperty("vtHelpTopic", QStringLiteral("ATCARD"));
    // Statements, not holdings, fill the main area: the tabs below carry the
    // card's register and its account, as on every other register.
    SetInfoTabCaptions(QStringLiteral("账户明细"), QStringLiteral("账户概况"));
    // The actions come first because the statement buttons and the 更多 menu are built from them.
    BuildActions();
    BuildStatementControls();
    BuildCardFields();
    for (const QString &name : CardChartNames()) {
        QAction *item = simacctchartoption->addAction(name);
        connect(item, &QAction::triggered, this, [this, name] { DrawAcctChart(name); });
    }
}

TAcctCardPage::~TAcctCardPage() = default;

TAcctCardItem *TAcctCardPage::Card() const
{
    // Gives null both when there is no account and when the account is of another kind, so one
    // test covers the two cases.
    return dynamic_cast<TAcctCardItem *>(FAcctObject);
}

void TAcctCardPage::BuildActions()
{
    // Makes an action that opens the transaction dialog for one type and puts it among the common
    // task links. The type is captured by value because the handler runs long after this function
    // has returned.
    const auto entry = [this](const char *name, const QString &caption, TTranType type) {
        QAction *action = NewAction(name, caption);
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        AddTaskLink(TaskCommon, action);
        return action;
    };
    atexpense = entry("atexpense", QStringLiteral("消费"), ttExpense);
    atdeposit = entry("atdeposit", QStringLiteral("还款"), ttCardPay);
    atwithdraw = entry("atwithdraw", QStringLiteral("取款"), ttCardCash);
    attransfer = entry("attransfer", QStringLiteral("资金划转"), ttTransfer);
    atadjust = entry("atadjust", QStringLiteral("余额调整"), ttAdjust);
    atsplitinex = entry("atsplitinex", QStringLiteral("收支拆分"), ttSplit);
    atcardperiod = entry("atcardperiod", QStringLiteral("分期付款"), ttCardPeriod);
    atbuyinventory = NewAction("atbuyinventory", QStringLiteral("购买物品"));
    connect(atbuyinventory, &QAction::triggered, this, [this] {
        // The register is read again only when the dialog reports a positive result; otherwise
        // nothing in it has to change.
        if (AddInventoryForAccountDlg() > 0)
            ReloadGrid();
    });
    atnewplan = NewAction("atnewplan", QStringLiteral("建立还款计划"));
    connect(atnewplan, &QAction::triggered, this, &TAcctCardPage::NewRepayPlan);
    VtGateCommand(atbuyinventory, [] { return VtHasEntryService(TVtEntryService::AddInventoryForAccount); });
    // Without the plan editor the new schedule could only be dropped again.
    VtGateCommand(atnewplan, [] { return VtHasAddPlanDlg(); });
    AddTaskLink(TaskOther, atnewplan);
}

void TAcctCardPage::BuildStatementControls()
{
    GridHoldList->SetColCount(billCount);
    GridHoldList->SetHeaders({QStringLiteral("开始日期"), QStringLiteral("截止日期"), QStringLiteral("账单日期"),
                              QStringLiteral("还款日期"), QStringLiteral("币种"), QStringLiteral("已还款"),
                              QStringLiteral("本期消费"), QStringLiteral("应还金额")});
    // Start and next start are hidden, yet ShowSelectedBill reads them back from the row to learn
    // which days the statement covers. They must stay filled although nobody sees them.
    GridHoldList->SetColWidths(billStart, 0);
    GridHoldList->SetColWidths(billNext, 0);
    GridHoldList->SetColWidths(billPeriod, 260);
    GridHoldList->SetColWidths(billDue, 130);
    // Relies on the repaid, spent and due columns being numbered one after another.
    for (int c = billRepaid; c <= billAmount; ++c)
        GridHoldList->SetMoneyColumn(c);
    GridHoldList->SetEmptyText(QStringLiteral("这几个月还没有账单"));

    // The statement controls stand where the holdings pages show their sum.
    lblholdsum->setText(QStringLiteral("显示最近"));
    vclshowmonths = new QSpinBox(pnlholdlist);
    vclshowmonths->setObjectName(QStringLiteral("vclshowmonths"));
    vclshowmonths->setRange(1, 120);
    vclshowmonths->setValue(3);
    auto *months = new QLabel(QStringLiteral("个月账单"), pnlholdlist);
    rbtallbill = new QRadioButton(QStringLiteral("显示所有账单记录"), pnlholdlist);
    rbtallbill->setObjectName(QStringLiteral("rbtallbill"));
    rbtallbill->setChecked(true);
    rbtselectbill = new QRadioButton(QStringLiteral("显示选定的账单记录"), pnlholdlist);
    rbtselectbill->setObjectName(QStringLiteral("rbtselectbill"));
    auto *group = new QButtonGroup(this);
    group->addButton(rbtallbill);
    group->addButton(rbtselectbill);
    pnlholdbutton->addWidget(vclshowmonths);
    pnlholdbutton->addWidget(months);
    pnlholdbutton->addSpacing(12);
    pnlholdbutton->addWidget(rbtallbill);
    pnlholdbutton->addWidget(rbtselectbill);
    pnlholdbutton->addSpacing(12);
    lblholdsum->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // A click triggers the action itself, so a button and its task link share one handler. Each
    // call also places its button at once, so the order of the calls is the order from left to
    // right. The caption is copied here and does not follow later changes of the action's text.
    const auto button = [this](const char *name, QAction *action) {
        auto *b = new QPushButton(action->text(), pnlholdlist);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        pnlholdbutton->addWidget(b);
        return b;
    };
    pnlholdbutton->addStretch(1);
    btndeposit = button("btndeposit", atdeposit);
    btnexpense = button("btnexpense", atexpense);
    btnwithdraw = button("btnwithdraw", atwithdraw);
    btnmore = new QPushButton(QStringLiteral("更多"), pnlholdlist);
    btnmore->setObjectName(QStringLiteral("btnmore"));
    auto *more = new QMenu(btnmore);
    more->addAction(atcardperiod);
    more->addAction(atsplitinex);
    more->addAction(atbuyinventory);
    more->addAction(atadjust);
    btnmore->setMenu(more);
    pnlholdbutton->addWidget(btnmore);
    btnnewplan = button("btnnewplan", atnewplan);

    // Connected after the starting value of 3 was set, so building the page does not already ask
    // for statements.
    connect(vclshowmonths, &QSpinBox::valueChanged, this, [this](int) { ShowHoldList(); });
    // The clicked signal comes from the user's choice and not from setChecked, so checking a
    // button in code does not reload the register.
    connect(rbtallbill, &QRadioButton::clicked, this, &TAcctCardPage::ShowAllBills);
    connect(rbtselectbill, &QRadioButton::clicked, this, [this] {
        ShowSelectedBill();
        ScrollGridToBottom();
    });
    // Moving through the statements reloads the register only while single statements are being
    // shown; in the other mode the selection has no effect on it.
    const auto chosen = [this] {
        if (rbtselectbill->isChecked())
            ShowSelectedBill();
    };
    connect(GridHoldList, &VtGrid::ClickCell, this, chosen);
    connect(GridHoldList, &VtGrid::NavigationKeyUp, this, chosen);
}

void TAcctCardPage::BuildCardFields()
{
    BankEdits = VtAddBankEdits(this);
    // A card's bank is one of the book's banks: picked, never typed.
    // The edit's own direct input (not the list's matching rule) locks the
    // text; the button and Alt+Down still open the list.
    BankEdits.Institution->TVtComboEdit::SetDirectInput(false);
    // The reader and writer cast the account without a check. That holds because InitializeVar
    // leaves either a card or null in FAcctObject.
    vclacctcardtype = VtAddTextEdit(this, "vclacctcardtype", QStringLiteral("信用卡类型"),
                                    QStringLiteral("确实要修改卡类型吗？"),
                                    [](const TAcctBasicItem &a) { return static_cast<const TAcctCardItem &>(a).CardType(); },
                                    [](TAcctBasicItem &a, const QString &v) {
                                        static_cast<TAcctCardItem &>(a).SetCardType(v);
                                    });
    // The last function renews the remaining credit, which depends on the limit. The field it
    // writes is created further down, so it may run only once the page is built.
    vclacctoverlimit = VtAddAmountEdit(
        this, "vclacctoverlimit", QStringLiteral("透支额度"), QStringLiteral("确实要修改透支限额吗？"),
        [](const TAcctBasicItem &a) { return static_cast<const TAcctCardItem &>(a).OverLimit(); },
        [](TAcctBasicItem &a, Money v) { static_cast<TAcctCardItem &>(a).SetOverLimit(v); },
        [this] { vclacctleftlimit->setText(VtFormatMoney(AvailableCredit())); });
    const auto dayText = [](int day) { return QString::number(day); };
    vclacctbillday = VtAddTextEdit(
        this, "vclacctbillday", QStringLiteral("账单日为每月"), QStringLiteral("确实要修改账单日吗？"),
        [dayText](const TAcctBasicItem &a) {
            const auto &card = static_cast<const TAcctCardItem &>(a);
            (void)card.PayLoanDay(); // loads the detail row
            // Has to follow the PayLoanDay call, which brings in the row this value is taken from.
            return dayText(card.BillDay());
        },
        [](TAcctBasicItem &a, const QString &v) { static_cast<TAcctCardItem &>(a).SetBillDay(int(TextToFloat(v))); });
    vclacctpayloanday = VtAddTextEdit(
        this, "vclacctpayloanday", QStringLiteral("还款日为每月"), QStringLiteral("确实要修改还款日吗？"),
        [dayText](const TAcctBasicItem &a) { return dayText(static_cast<const TAcctCardItem &>(a).PayLoanDay()); },
        [](TAcctBasicItem &a, const QString &v) {
            static_cast<TAcctCardItem &>(a).SetPayLoanDay(int(TextToFloat(v)));
        });
    // The range is not limited to the days of a month: when repayment is counted from the bill
    // day, the repayment field holds a number of days, such as 50.
    for (QLineEdit *day : {vclacctbillday, vclacctpayloanday})
        day->setValidator(new QIntValidator(0, 999, day));
    // The label is looked up through the form layout that holds the edit, so the edit's parent
    // must have a QFormLayout. The result is null if the row's label is not a QLabel, which is why
    // later uses test it.
    lblpayloanday = qobject_cast<QLabel *>(
        qobject_cast<QFormLayout *>(vclacctpayloanday->parentWidget()->layout())->labelForField(vclacctpayloanday));
    // The remaining credit is worked out from limit and balance, so it is read-only. It takes
    // focus by click, for copying, but not by the Tab key.
    vclacctleftlimit = new QLineEdit(pnlacctdetail);
    vclacctleftlimit->setObjectName(QStringLiteral("vclacctleftlimit"));
    vclacctleftlimit->setReadOnly(true);
    vclacctleftlimit->setFocusPolicy(Qt::ClickFocus);
    VtAddDetailRow(this, QStringLiteral("剩余额度"), vclacctleftlimit);

    // The row gets an empty label because the box carries its own text.
    const auto check = [this](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, pnlacctdetail);
        box->setObjectName(QString::fromLatin1(name));
        VtAddDetailRow(this, QString(), box);
        return box;
    };
    vclacctpayisdefer = check("vclacctpayisdefer", QStringLiteral("还款日为账单日后固定天数"));
    vclmonthendbillday = check("vclmonthendbillday", QStringLiteral("每月月底是账单日"));
    vclacctlastinbill = check("vclacctlastinbill", QStringLiteral("在账单日发生的消费计入当期"));
    const QString question = QStringLiteral("确实要修改此选项吗？");
    // The same number means a day of the month or a count of days after the bill day, depending on
    // this box, so the label changes with it. The reader and writer use Card() directly and may
    // run only while the page has a card.
    VtBindCheckEdit(
        this, vclacctpayisdefer, question, [this] { return Card()->PayIsDefer(); },
        [this](bool v) { Card()->SetPayIsDefer(v); },
        [this] {
            if (lblpayloanday)
                lblpayloanday->setText(vclacctpayisdefer->isChecked() ? QStringLiteral("还款日为账单日后：")
                                                                      : QStringLiteral("还款日为每月："));
        });
    // With the month's end as bill day a fixed day has no meaning, so its field is disabled as
    // long as the box is checked.
    VtBindCheckEdit(
        this, vclmonthendbillday, question, [this] { return Card()->MonthEndBillDay(); },
        [this](bool v) { Card()->SetMonthEndBillDay(v); },
        [this] { vclacctbillday->setEnabled(!vclmonthendbillday->isChecked()); });
    VtBindCheckEdit(
        this, vclacctlastinbill, question, [this] { return Card()->LastInBill(); },
        [this](bool v) { Card()->SetLastInBill(v); });
}

void TAcctCardPage::InitializeVar()
{
    TAcctEnterHoldPage::InitializeVar();
    // The cast turns an account of another kind into null, so the rest of the page meets either a
    // card or nothing.
    FAcctObject = dynamic_cast<TAcctCardItem *>(FindOwnAcct());
}

void TAcctCardPage::ActivatePage()
{
    TAcctEnterHoldPage::ActivatePage();
    // Dates run downwards in the register, so the newest records are at the bottom.
    ScrollGridToBottom();
}

void TAcctCardPage::AddRecord()
{
    TAcctEnterHoldPage::AddRecord();
    // A record added without naming a type is a purchase, the card's usual entry.
    AddTranDlg(ttExpense);
}

// --- the register --------------------------------------------------------------------------

void TAcctCardPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    TAcctCardItem *card = Card();
    if (!card)
        return;
    TGlobalObject &global = card->Global();
    // Set before any row is read, because RowAmounts, Convert and LinesSql compare each line's
    // currency with these two.
    FCurrID = card->CurrID();
    FCurrName = global.CurrencyList()->GetNameByID(FCurrID);
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                       QStringLiteral("交易类型"), QStringLiteral("币种"), QStringLiteral("收入"), QStringLiteral("支出"),
                       QStringLiteral("人员"), QStringLiteral("备注"), QStringLiteral("标签"), QStringLiteral("余额")},
                      {colIn, colOut, colBalance});
    // The names the transaction dialogs write a saved row by.
    const char *names[colCount] = {"tranid", "trantype", "", "trandate", "trancaption", "curridaname",
                                   "debita", "credita", "payee", "comment", "trantag", "balance"};
    // Names and headings are matched by position: trandate is entry 3 and stands under 日期. A
    // column added to one list needs its place in the other.
    for (int c = 0; c < colCount; ++c)
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
    GridMaster->SetColWidths(colTag, 0);
    // A card's register grows with the book: it is read in pages, its
    // newest rows first.
    if (!RegisterPager()) {
        // The pager is made on the first load and kept; later loads reuse it with new dates.
        PageRegister(colTranID, colIn, colOut, colBalance, colType,
                     [this](TVtQuery &AQuery, int ARow) { FillRow(AQuery, ARow); });
        // Tells the pager how far a row moves the balance: 500 in and 120 out move it by 380.
        // MovedWhere answers the same for lines picked by a condition. The two must count alike,
        // or balances would jump between rows on show and lines still in the database.
        RegisterPager()->RowMoved = [this](int ARow) {
            Money in, out;
            RowAmounts(ARow, in, out);
            return in - out;
        };
        RegisterPager()->MovedWhere = [this](const QString &ACondition, const QVariantList &AValues) {
            Money in, out;
            SumLines(ACondition, AValues, in, out);
            return in - out;
        };
    }
    // Must come before Load, since RowAmounts adds these charges to a row's expense.
    ReadCharges();
    RegisterPager()->Load(card->RegisterSql(), card->RegisterLinesSql(), card->RegisterParams(AFromDate, AToDate),
                          card->Balance());
    UpdateBalance(GridMaster, card, -1);
}

void TAcctCardPage::FillRow(TVtQuery &AQuery, int ARow)
{
    VtRegisterRowHead(this, ARow, AQuery);
    GridMaster->SetCells(colKind, ARow, TAcctInexPage::CaptionOf(AQuery));
    // The currency is kept as its name, and RowAmounts finds the id again from this cell, so the
    // text must be one the currency list knows. A blank counts as the card's own currency.
    GridMaster->SetCells(colCurr, ARow, NullToStr(AQuery.Value(QStringLiteral("ChineseName"))));
    // Income and expense stay in the line's own currency here; they are converted only when they
    // are summed.
    SetAmountCell(GridMaster, colIn, ARow, NullToCurr(AQuery.Value(QStringLiteral("DebitA"))));
    SetAmountCell(GridMaster, colOut, ARow, NullToCurr(AQuery.Value(QStringLiteral("CreditA"))));
    GridMaster->SetCells(colPayee, ARow, NullToStr(AQuery.Value(QStringLiteral("Payee"))));
    GridMaster->SetCells(colComment, ARow, NullToStr(AQuery.Value(QStringLiteral("Comment"))));
    GridMaster->SetCells(colTag, ARow, NullToStr(AQuery.Value(QStringLiteral("TranTag"))));
}

namespace {

// An instalment purchase owes its plan's fee and interest on the card beside
// the purchase: by record, what the card's instalment lines charge.
QString ChargesSql()
{
    // Grouping leaves one row for each record, so joining this to the register lines in LinesSql
    // cannot double a line. The account has to be bound first and the transaction type second.
    return QStringLiteral("SELECT TranID,SUM(Credit-Debit) AS Charge FROM TranBill WHERE AcctID=:AcctID"
                          " AND TranType=:Period AND AcctType=0 AND RelateAcct<>0 GROUP BY TranID");
}

} // namespace

void TAcctCardPage::ReadCharges()
{
    // Emptied first, so without a card no charges of an earlier one remain.
    FCharges.clear();
    const TAcctCardItem *acct = Card();
    if (!acct)
        return;
    TGlobalObject &global = acct->Global();
    TVtQueryPtr q = global.OpenSql(ChargesSql(), QVariantList{acct->ID(), int(ttCardPeriod)});
    // The key is the record number as text, the form in which RowAmounts finds it in the grid. A
    // record that is not in the table adds zero.
    for (q->First(); !q->Eof(); q->Next())
        FCharges.insert(q->Fields(0).AsString(), NullToCurr(q->Fields(1).Value()));
    global.CloseSql(q);
}

void TAcctCardPage::Convert(int ACurrID, Money &AIn, Money &AOut) const
{
    // Lines in another currency count in the card's own.
    if (ACurrID == 0 || ACurrID == FCurrID)
        return;
    // Both amounts are replaced in place. Currency 0 never gets here: LinesSql uses it to mark
    // sums that are already in the card's currency.
    const TCurrency *currencies = VtRequireGlobal().CurrencyList();
    AIn = currencies->ConvertCurrency(ACurrID, FCurrID, AIn);
    AOut = currencies->ConvertCurrency(ACurrID, FCurrID, AOut);
}

void TAcctCardPage::RowAmounts(int ARow, Money &AIn, Money &AOut) const
{
    AIn = CellMoney(GridMaster, colIn, ARow);
    // An instalment purchase of 1200 with charges of 60 counts as 1260 out. The charge is added
    // before the conversion, as in LinesSql, so both go through the same rate.
    AOut = CellMoney(GridMaster, colOut, ARow) + FCharges.value(GridMaster->Cells(colTranID, ARow));
    const QString curr = GridMaster->Cells(colCurr, ARow);
    if (!curr.isEmpty() && curr != FCurrName)
        Convert(VtRequireGlobal().CurrencyList()->GetIDByName(curr), AIn, AOut);
}

QString TAcctCardPage::LinesSql(const QString &ACondition, const QVariantList &AValues, QVariantList &AParams) const
{
    // The card's own currency summed in the statement; each line of another
    // currency read on its own and converted as its row is, so the sums are
    // those of the rows to the unit.
    const TVtRegisterPager *lines = RegisterPager();
    const TAcctCardItem *acct = Card();
    // The left join keeps lines that have no charge. A condition passed in has to name its columns
    // through L or C.
    const QString from = QStringLiteral(" FROM (") + lines->Lines() + QStringLiteral(") L LEFT JOIN (") + ChargesSql()
                         + QStringLiteral(") C ON C.TranID=L.TranID WHERE ");
    // A line without a currency name counts as the card's own, just as a blank currency cell does
    // in RowAmounts.
    const QString own = QStringLiteral("(L.CurrIDA=:Curr OR IFNULL(L.ChineseName,'')='')");
    // Rounding is done line by line, before the sum: two lines of 0.00004 count as 0 each, while
    // their plain sum of 0.00008 would round to 0.0001.
    const QString in = QStringLiteral("ROUND(IFNULL(L.DebitA,0),4)");
    const QString out = QStringLiteral("ROUND(IFNULL(L.CreditA,0),4)+IFNULL(C.Charge,0)");
    // An empty condition becomes one that is always true, so the AND before it stays valid.
    const QString condition = ACondition.isEmpty() ? QStringLiteral("1=1") : ACondition;
    // The values in the order their placeholders stand, once for each half.
    AParams.clear();
    for (int half = 0; half < 2; ++half)
        AParams << lines->Params() << (acct ? acct->ID() : 0) << int(ttCardPeriod) << FCurrID << AValues;
    // The first half gives one row of sums marked with currency 0; the second gives a row for each
    // line in another currency. AddLines reads the three columns by position, so their order is
    // fixed.
    return QStringLiteral("SELECT 0 AS CurrID,SUM(") + in + QStringLiteral("),SUM(") + out + QStringLiteral(")") + from
           + own + QStringLiteral(" AND ") + condition + QStringLiteral(" UNION ALL SELECT L.CurrIDA,") + in
           + QLatin1Char(',') + out + from + QStringLiteral("NOT ") + own + QStringLiteral(" AND ") + condition;
}

void TAcctCardPage::AddLines(TVtQuery &ARows, Money &AIn, Money &AOut) const
{
    AIn = Money();
    AOut = Money();
    // Reads on from where the query stands and does not rewind it; SumLines goes to the first row
    // beforehand.
    for (; !ARows.Eof(); ARows.Next()) {
        Money in = NullToCurr(ARows.Fields(1).Value());
        Money out = NullToCurr(ARows.Fields(2).Value());
        // The row of sums carries currency 0 and passes through unchanged; only the lines of other
        // currencies are converted.
        Convert(NullToInt(ARows.Fields(0).Value()), in, out);
        AIn += in;
        AOut += out;
    }
}

void TAcctCardPage::SumLines(const QString &ACondition, const QVariantList &AValues, Money &AIn, Money &AOut) const
{
    QVariantList params;
    const QString sql = LinesSql(ACondition, AValues, params);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    q->First();
    AddLines(*q, AIn, AOut);
}

void TAcctCardPage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount)
{
    if (!AGrid || !AAcct)
        return;
    TGlobalObject &global = AAcct->Global();
    const TCurrency *currencies = global.CurrencyList();
    // Name and id may still be unset if balances are asked for before a register was loaded;
    // RowAmounts needs both.
    if (FCurrName.isEmpty())
        FCurrName = currencies->GetNameByID(AAcct->CurrID());
    if (FCurrID == 0)
        FCurrID = AAcct->CurrID();
    const Money stored = AAcct->Balance();
    const TAcctCardItem *card = dynamic_cast<const TAcctCardItem *>(AAcct);
    const Money limit = card ? card->OverLimit() : Money();
    // Balance and limit are captured by value, because the totals may arrive after this function
    // has returned.
    const auto show = [this, stored, limit](Money AIncome, Money AExpense) {
        TVtSummary()
            .Amount(QStringLiteral("收入"), AIncome, TVtSummary::OmitZero)
            .Amount(QStringLiteral("支出"), AExpense, TVtSummary::OmitZero)
            .Amount(QStringLiteral("余额"), stored)
            .Amount(QStringLiteral("信用额度"), limit, TVtSummary::OmitZero)
            .Amount(QStringLiteral("剩余额度"), VtCardAvailableCredit(limit, stored), TVtSummary::OmitZero)
            .ShowIn(lblbalance);
    };
    // What instalment purchases charge, as the book holds it now.
    ReadCharges();
    // As long as part of the register is still in the database, the grid's rows are not enough for
    // the sums. The pager then sets the balances and the statement supplies income and expense,
    // while the label shows a waiting text.
    if (AGrid == GridMaster && RegisterPager() && RegisterPager()->Loaded() && RegisterPager()->HasMore()) {
        RegisterPager()->UpdateBalances(stored);
        // The sums of a list held in part come from its statement.
        QVariantList params;
        const QString sql = LinesSql(QString(), {}, params);
        RegisterPager()->List()->StartTotals(
            sql, params,
            [this, show](TVtQuery &ARows) {
                Money in, out;
                AddLines(ARows, in, out);
                show(in, out);
            },
            [this, stored] {
                TVtSummary()
                    .Text(QStringLiteral("收支"), TVtGridTotals::WaitingText())
                    .Amount(QStringLiteral("余额"), stored)
                    .ShowIn(lblbalance);
            });
        // The loop below would take the loaded rows for the whole register, so it must not run in
        // this case.
        return;
    }
    const int last = VtLastTranRow(AGrid, ARecordCount);
    Money balance = stored;
    Money income;
    Money expense;
    // Works upwards from the stored balance, each row showing the balance after it. With 1000
    // stored and 200 out in the last row, that row shows 1000 and the one above 1200; if that one
    // has 500 in, the next shows 700. This needs the rows in date order.
    for (int r = last; r >= 1; --r) {
        // A row without a record number is no transaction: it gets no balance and adds nothing.
        if (AGrid->Cells(colTranID, r).isEmpty())
            continue;
        Money in, out;
        RowAmounts(r, in, out);
        AGrid->SetMoneyCell(colBalance, r, balance);
        balance = balance - in + out;
        income += in;
        expense += out;
    }
    show(income, expense);
}

void TAcctCardPage::AfterRowPushed()
{
    // Sorting by number first and date second puts records of one day in the order of their
    // numbers, provided the second sort keeps equal rows in place.
    GridMaster->SortByColumn(colTranID, Qt::AscendingOrder);
    GridMaster->SortByColumn(colDate, Qt::AscendingOrder);
    // Done after sorting, because the saved row may have moved.
    if (LastedChangedTranID > 0)
        SelectTranRow(LastedChangedTranID);
}

Money TAcctCardPage::AvailableCredit() const
{
    const TAcctCardItem *card = Card();
    // Uses the same function as the summary under the register, so the two figures for the
    // remaining credit agree.
    return card ? VtCardAvailableCredit(card->OverLimit(), card->Balance()) : Money();
}

// --- the card's data -------------------------------------------------------------------------

void TAcctCardPage::ShowAcctDetail()
{
    TAcctEnterHoldPage::ShowAcctDetail();
    TAcctCardItem *card = Card();
    if (!card)
        return;
    BankEdits.Show(*card);
    vclacctcardtype->setText(card->CardType());
    vclacctoverlimit->setText(VtFormatMoney(card->OverLimit()));
    vclacctpayisdefer->setChecked(card->PayIsDefer());
    vclacctpayloanday->setText(QString::number(card->PayLoanDay()));
    // The label has to match the card just loaded and not only react to a click on the box.
    if (lblpayloanday)
        lblpayloanday->setText(card->PayIsDefer() ? QStringLiteral("还款日为账单日后：") : QStringLiteral("还款日为每月："));
    vclmonthendbillday->setChecked(card->MonthEndBillDay());
    // Read after PayLoanDay above, which loads the row the bill day comes from.
    vclacctbillday->setText(QString::number(card->BillDay()));
    vclacctbillday->setEnabled(!card->MonthEndBillDay());
    vclacctlastinbill->setChecked(card->LastInBill());
    vclacctleftlimit->setText(VtFormatMoney(AvailableCredit()));
}

// --- the statements --------------------------------------------------------------------------

int TAcctCardPage::GetFreeBillRow()
{
    // An empty start date marks a free row, so the blank row left by ShowHoldList is used before
    // the grid grows. The search begins at 1 to pass over the headers.
    for (int r = 1; r < GridHoldList->RowCount(); ++r)
        if (GridHoldList->Cells(billStart, r).isEmpty())
            return r;
    GridHoldList->SetRowCount(GridHoldList->RowCount() + 1);
    return GridHoldList->RowCount() - 1;
}

int TAcctCardPage::AddBillRows(int AYear, int AMonth)
{
    TAcctCardItem *card = Card();
    if (!card)
        return 0;
    // A month may give several rows, each with its own currency, or none at all. The number added
    // is returned so that ShowHoldList can size the grid.
    const QList<TCardBillRow> rows = VtCardBillRows(card->Global(), *card, AYear, AMonth);
    for (const TCardBillRow &bill : rows) {
        const int r = GetFreeBillRow();
        // The hidden dates must be written in a form that TDateTime::FromSqlText reads, since
        // ShowSelectedBill parses them again.
        GridHoldList->SetCells(billStart, r, bill.Cycle.Start.ToDateText());
        GridHoldList->SetCells(billNext, r, bill.Cycle.Next.ToDateText());
        GridHoldList->SetCells(billPeriod, r, bill.PeriodText());
        GridHoldList->SetCells(billDue, r, bill.DueText());
        GridHoldList->SetCells(billCurr, r, bill.CurrName);
        SetAmountCell(GridHoldList, billRepaid, r, bill.Repaid);
        SetAmountCell(GridHoldList, billSpent, r, bill.Spent);
        SetAmountCell(GridHoldList, billAmount, r, bill.AmountDue());
    }
    return int(rows.size());
}

void TAcctCardPage::ShowHoldList()
{
    if (!Card())
        return;
    GridHoldList->ClearRows();
    GridHoldList->SetRowCount(2);
    const int months = vclshowmonths->value();
    const QDate today = TDateTime::Today().Date();
    const QDate first(today.year(), today.month(), 1);
    int added = 0;
    // Counts back from the current month, newest first: 3 months in February give February,
    // January and December of the year before.
    for (int back = 0; back < months; ++back) {
        const QDate month = first.addMonths(-back);
        added += AddBillRows(month.year(), month.month());
    }
    // Leaves the header row plus the statements added, so 5 statements make 6 rows; with none, one
    // blank row remains.
    GridHoldList->SetRowCount(added > 0 ? added + 1 : 2);
}

void TAcctCardPage::ShowSelectedBill()
{
    const int row = GridHoldList->Row();
    // Row 0 holds the headers and is no statement.
    if (row <= 0 || row >= GridHoldList->RowCount())
        return;
    const auto start = TDateTime::FromSqlText(GridHoldList->Cells(billStart, row));
    const auto next = TDateTime::FromSqlText(GridHoldList->Cells(billNext, row));
    // A row without both dates, such as the blank one, leaves the register as it is.
    if (!start || !next)
        return;
    // Next is the first day of the following statement, so the range ends one day earlier: a
    // statement from the 6th to the next 6th shows records up to the 5th.
    LoadToGrid(*start, next->AddDays(-1));
}

void TAcctCardPage::ShowAllBills()
{
    // The page's own period was not touched by ShowSelectedBill, so it can be loaded again as it
    // stands.
    LoadToGrid(FTranFromDate, FTranEndDate);
    ScrollGridToBottom();
}

// --- the repayment plan ----------------------------------------------------------------------

void TAcctCardPage::NewRepayPlan()
{
    TAcctCardItem *card = Card();
    TGlobalObject *global = VtGlobalObject();
    TScheduleBase *plans = card && global ? global->PlanList() : nullptr;
    // The new schedule joins the plan list straight away, so each way out that does not save it
    // has to remove it again.
    TVtCollectionItem *item = plans ? plans->AddSchedule(card->Name() + QStringLiteral("还款计划"), card->ID()) : nullptr;
    auto *plan = dynamic_cast<TScheduleItemBase *>(item);
    // Covers a missing card or plan list as well as an item of another kind; only in the last case
    // is there something to take back.
    if (!plan) {
        if (item)
            plans->RemoveSchedule(item);
        qCDebug(lcCardPage) << "no plan list makes schedules: the repayment plan is not opened";
        return;
    }
    // The dialog opens with the card and its present balance, rounded to cents, already filled in.
    // A plan without a record opens without them.
    if (TTransact *record = plan->PlanRecord()) {
        record->SetAcctIDA(card->ID());
        record->SetDebitA(RoundToCents(card->Balance()));
    }
    // A plan the dialog does not save leaves the list again.
    if (!VtShowAddPlanDlg(asAdd, plan, false, ttTransfer))
        plans->RemoveSchedule(plan);
}

// --- charts ----------------------------------------------------------------------------------

void TAcctCardPage::ShowChartOnMaster()
{
    ShowAcctDetail();
    DrawAcctChart(QStringLiteral("账户支出比例图"));
}

void TAcctCardPage::DrawAcctChart(const QString &AChartName)
{
    TAcctCardItem *card = Card();
    if (!card)
        return;
    QChart *chart = chtacct->chart();
    // The old chart goes first, so a name that matches none of the four leaves the area empty.
    ResetChart(chart);
    btnacctchartoption->setText(AChartName);
    TGlobalObject &global = card->Global();
    // The two bar charts share this code: one draws a pair of bars for each month, the other a
    // single pair for all lines of the card.
    if (AChartName == QStringLiteral("月收支对比图") || AChartName == QStringLiteral("账户收支对比图")) {
        const bool monthly = AChartName == QStringLiteral("月收支对比图");
        auto *income = new QBarSet(QStringLiteral("收入"));
        auto *expense = new QBarSet(QStringLiteral("支出"));
        VtSetSeriesColor(income, VtThemeColor::Income);
        VtSetSeriesColor(expense, VtThemeColor::Expense);
        QStringList labels;
        // Every line of the card, each at its currency's price (a card
        // spends in more than one currency).
        const QList<TVtMonthFlow> months =
            monthly ? VtAcctMonthFlows(global, card->ID(), TDateTime::Today().AddMonths(-12), TVtFlowCurrency::Base)
                    : QList<TVtMonthFlow>{VtAcctFlowTotal(global, card->ID(), TVtFlowCurrency::Base)};
        for (const TVtMonthFlow &month : months) {
            // Labels and bars are matched by position, so each pass adds one value to all three
            // lists. The single total has an empty label, and its axis labels are hidden.
            labels << (monthly ? VtChartMonthLabel(month.Year, month.Month) : QString());
            income->append(month.In.ToDouble());
            expense->append(month.Out.ToDouble());
        }
        auto *series = new QBarSeries(chart);
        series->append(income);
        series->append(expense);
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart->addSeries(series);
        auto *axis = new QBarCategoryAxis(chart);
        axis->append(labels);
        axis->setLabelsVisible(monthly);
        // An axis has to belong to the chart before a series can be attached to it, and so does
        // the series.
        chart->addAxis(axis, Qt::AlignBottom);
        series->attachAxis(axis);
        auto *values = new QValueAxis(chart);
        chart->addAxis(values, Qt::AlignLeft);
        series->attachAxis(values);
        chart->legend()->setVisible(true);
        VtFinishChart(chart);
        return;
    }
    const bool incomes = AChartName == QStringLiteral("账户收入比例图");
    if (!incomes && AChartName != QStringLiteral("账户支出比例图"))
        return;
    // Reads the category's side of each record, where AcctID is the category and RelateAcct the
    // card; income therefore stands in Credit and expense in Debit. Multiplying by the currency's
    // price makes amounts in different currencies addable. Categories that share a name form one
    // slice.
    auto q = global.OpenSql(
        incomes ? QStringLiteral("SELECT b.CategoryName,SUM(a.Credit*c.Price) FROM TranBill a,InexCategory b,"
                                 "ObjeCurrency c WHERE a.AcctID=b.CategoryID AND a.CurrID=c.ObjeID AND"
                                 " b.CategoryType=0 AND a.RelateAcct=:AcctID Group by b.CategoryName")
                : QStringLiteral("SELECT b.CategoryName,SUM(a.Debit*c.Price) FROM TranBill a,InexCategory b,"
                                 "ObjeCurrency c WHERE a.AcctID=b.CategoryID AND a.CurrID=c.ObjeID AND"
                                 " b.CategoryType=1 AND a.RelateAcct=:AcctID  Group by b.CategoryName"),
        QVariantList{card->ID()});
    auto *pie = new QPieSeries(chart);
    for (q->First(); !q->Eof(); q->Next()) {
        const Money sum = NullToCurr(q->Fields(1).Value());
        pie->append(NullToStr(q->Fields(0).Value()), sum.ToDouble());
    }
    // Closed only after the loop, as each slice takes its name and sum straight from the query.
    global.CloseSql(q);
    chart->addSeries(pie);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    VtFinishChart(chart);
}
