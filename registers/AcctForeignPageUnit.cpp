/*
 * Shows a foreign currency account: its register of exchanges and other transactions, its holdings
 * by currency with converted values, and a pie chart of their proportions. Each display method
 * lets the base page do its part first, apart from ShowHoldList, which builds its grid alone.
 * InitializeVar narrows FAcctObject to a TAcctForeignItem or null, and the methods that need the
 * account test for that. LoadToGrid also refreshes the currency name that UpdateBalance puts in
 * the balance caption, so it has to set the name before it calls that method.
 */
#include "AcctForeignPageUnit.h"

#include "VtChart.h"

#include "VtCommandGate.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRegisterData.h"
#include "VtTranObjectCurrency.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>

namespace {

// The one way amounts get into both the register and the holdings grid, so a change to the number
// format made here reaches both.
void SetAmountCell(VtGrid *AGrid, int ACol, int ARow, Money AValue)
{
    AGrid->SetCells(ACol, ARow, MoneyToStr(AValue, true));
}

} // namespace

TAcctForeignPage::TAcctForeignPage(QWidget *parent) : TAcctEnterHoldPage(parent)
{
    setObjectName(QStringLiteral("AcctForeignPage"));
    setProperty("vtHelpTopic", QStringLiteral("ATFOREIGN"));
    // Makes a command that opens the transaction dialog for one type and links it under the common
    // tasks. The type is copied into the closure, which outlives the call.
    const auto entry = [this](const char *name, const QString &caption, TTranType type) {
        QAction *action = NewAction(name, caption);
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        AddTaskLink(TaskCommon, action);
        return action;
    };
    atforeign = entry("atforeign", QStringLiteral("外汇交易"), ttForeign);
    attransfer = entry("attransfer", QStringLiteral("资金划转"), ttTransfer);
    atadjust = entry("atadjust", QStringLiteral("持仓调整"), ttAdjust);
    atother = entry("atother", QStringLiteral("其它收支"), ttIncome);
    // The action is named lblcurrencyprice, not after its field, so a search by object name has to
    // use that string.
    atcurrencyprice = NewAction("lblcurrencyprice", QStringLiteral("外汇牌价"));
    connect(atcurrencyprice, &QAction::triggered, this, [this] { ShowPage(ptCurrencyPage); });
    VtGateCommand(atcurrencyprice, VtNeedsPage(ptCurrencyPage));
    AddTaskLink(TaskOther, atcurrencyprice);

    // Puts an existing action on a button under the holdings. The caption is copied from the
    // action at this moment, so the actions above must be created first, and a later change of
    // their text won't reach the button.
    const auto button = [this](const char *name, QAction *action) {
        auto *b = new QPushButton(action->text(), pnlholdlist);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        pnlholdbutton->addWidget(b);
        return b;
    };
    btntransfer = button("btntransfer", attransfer);
    btnforeign = button("btnforeign", atforeign);
    btnadjust = button("btnadjust", atadjust);
    btnother = button("btnother", atother);

    // Same count as in ShowHoldList, which numbers its columns 0 to 12 by hand.
    GridHoldList->SetColCount(13);
    GridHoldList->SetEmptyText(QStringLiteral("这个账户还没有持有外币"));
    // Kept as a member because ShowAcctDetail fills these edits again for each account.
    BankEdits = VtAddBankEdits(this);
}

TAcctForeignPage::~TAcctForeignPage() = default;

void TAcctForeignPage::InitializeVar()
{
    TAcctEnterHoldPage::InitializeVar();
    // An account of any other class becomes null, which the display methods treat as having no
    // account.
    FAcctObject = dynamic_cast<TAcctForeignItem *>(FindOwnAcct());
}

void TAcctForeignPage::ActivatePage()
{
    TAcctEnterHoldPage::ActivatePage();
    // Has to follow the base call, so that it scrolls the page as activated and not the rows of
    // the previous state.
    ScrollGridToBottom();
}

void TAcctForeignPage::AddRecord()
{
    TAcctEnterHoldPage::AddRecord();
    AddTranDlg(ttForeign);
}

// Fills the register for the period, one row per transaction, under a header in row 0. If the
// account isn't a foreign currency one, it ends after the base has run.
void TAcctForeignPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    TAcctEnterHoldPage::LoadToGrid(AFromDate, AToDate);
    auto *acct = dynamic_cast<TAcctForeignItem *>(FAcctObject);
    if (!acct)
        return;
    TGlobalObject &global = acct->Global();
    FAcctCurrID = acct->CurrID();
    // Set on each load. UpdateBalance looks the name up only when it is empty, so without this
    // line a page that moves to another account would keep the old currency in its caption.
    FAcctCurrName = global.CurrencyList()->GetNameByID(FAcctCurrID);
    TVtQueryPtr q = acct->LoadFromDB(AFromDate, AToDate);
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                       QStringLiteral("交易内容"), QStringLiteral("买入货币"), QStringLiteral("买入金额"),
                       QStringLiteral("卖出货币"), QStringLiteral("卖出金额"), QStringLiteral("报价方式"),
                       QStringLiteral("汇率"), QStringLiteral("人员"), QStringLiteral("备注")},
                      {colBuy, colSell}, {colRate});
    const int rows = q->RecordCount();
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        const int type = NullToInt(q->Value(QStringLiteral("TranType")));
        // Decides where the sold amount comes from and whether mode and rate are shown.
        const bool exchange = type == int(ttForeign);
        VtRegisterRowHead(this, r, *q);
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        GridMaster->SetCells(colBuyCurr, r, NullToStr(q->Value(QStringLiteral("CurrIDAName"))));
        SetAmountCell(GridMaster, colBuy, r, NullToCurr(q->Value(QStringLiteral("DebitA"))));
        GridMaster->SetCells(colSellCurr, r, NullToStr(q->Value(QStringLiteral("ObjeIDBName"))));
        // An exchange has its sold amount in CreditB, other types have theirs in CreditA. An
        // exchange with DebitA 100 and CreditB 720 shows 100 bought and 720 sold; a transfer with
        // CreditA 50 shows 50 in the sold column.
        SetAmountCell(GridMaster, colSell, r,
                      NullToCurr(q->Value(exchange ? QStringLiteral("CreditB") : QStringLiteral("CreditA"))));
        // The quotation mode and the rate mean something on exchanges only.
        GridMaster->SetCells(colMode, r, exchange ? NullToStr(q->Value(QStringLiteral("WParam"))) : QString());
        GridMaster->SetCells(colRate, r,
                             exchange ? NullToCurr(q->Value(QStringLiteral("Price"))).ToString() : QString());
        GridMaster->SetCells(colPayee, r, NullToStr(q->Value(QStringLiteral("Payee"))));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    // The query is finished with here; what follows needs just the row count taken before the
    // loop.
    global.CloseSql(q);
    UpdateBalance(GridMaster, acct, rows);
    // Sets the size again once UpdateBalance has run, so the grid ends up with the header and the
    // loaded records: 5 records leave 6 rows.
    GridMaster->SetRowCount(rows + 1);
}

void TAcctForeignPage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount)
{
    TAcctEnterHoldPage::UpdateBalance(AGrid, AAcct, ARecordCount);
    if (!AAcct)
        return;
    // Covers a call made before any load has set the name.
    if (FAcctCurrName.isEmpty())
        FAcctCurrName = AAcct->Global().CurrencyList()->GetNameByID(AAcct->CurrID());
    // The amount is the account's stored balance in its own currency, unconverted, which is why
    // the caption names the currency.
    TVtSummary().Amount(QStringLiteral("余额（") + FAcctCurrName + QStringLiteral("）"), AAcct->Balance()).ShowIn(lblbalance);
}

void TAcctForeignPage::ShowAcctDetail()
{
    TAcctEnterHoldPage::ShowAcctDetail();
    if (FAcctObject)
        BankEdits.Show(*FAcctObject);
}

void TAcctForeignPage::ShowHoldList()
{
    if (!FAcctObject)
        return;
    // The figures are worked out in one go and kept for the whole method, so the rows and the
    // summary line at the end come from the same result.
    const TForeignHoldings holdings = VtForeignHoldings(FAcctObject->Global(), *FAcctObject);
    GridHoldList->ClearRows();
    GridHoldList->SetColCount(13);
    GridHoldList->SetHeaders({QStringLiteral("AcctID"), QStringLiteral("ObjeID"), QStringLiteral("货币"),
                              QStringLiteral("投入"), QStringLiteral("买入"), QStringLiteral("卖出"),
                              QStringLiteral("余额"), QStringLiteral("增减"), QStringLiteral("折算汇率"),
                              QStringLiteral("折算投入"), QStringLiteral("折算余额"), QStringLiteral("折算增减"),
                              QStringLiteral("持仓占比%")});
    // The two ID columns stay in the grid with no width, so code can find a row's account and
    // currency while the user sees neither.
    GridHoldList->SetColWidths(0, 0);
    GridHoldList->SetColWidths(1, 0);
    // Columns 3 to 12 hold numbers; the name in column 2 is left as text.
    for (int c = 3; c < 13; ++c)
        GridHoldList->SetMoneyColumn(c, c == 8 ? 4 : 2); // the rate to four places
    GridHoldList->SetRowCount(int(holdings.Rows.size()) + 1);
    int r = 1;
    for (const TForeignHoldRow &row : holdings.Rows) {
        GridHoldList->SetCells(0, r, QString::number(row.AcctID));
        GridHoldList->SetCells(1, r, QString::number(row.ObjeID));
        GridHoldList->SetCells(2, r, row.Name);
        // The order must match headers 3 to 7: cost, bought, sold, balance, change. The loop
        // writes values[0] to column 3 and values[4] to column 7, so a swap here would put figures
        // under the wrong heading without any error.
        const Money values[] = {row.Cost, row.Buy, row.Sell, row.Quantity, row.Change()};
        for (int i = 0; i < 5; ++i)
            SetAmountCell(GridHoldList, 3 + i, r, values[i]);
        // The rate is written as its plain decimal text and not through SetAmountCell, in keeping
        // with the four places its column was given.
        GridHoldList->SetCells(8, r, row.Rate.ToString());
        SetAmountCell(GridHoldList, 9, r, row.CostConverted());
        SetAmountCell(GridHoldList, 10, r, row.QuantityConverted());
        SetAmountCell(GridHoldList, 11, r, row.ChangeConverted());
        SetAmountCell(GridHoldList, 12, r, row.Share);
        ++r;
    }
    holdings.Summary().ShowIn(lblholdsum);
}

// Replaces the base page's chart with a pie of the holdings. Without an account, what the base has
// drawn stays.
void TAcctForeignPage::ShowChartOnMaster()
{
    TAcctEnterHoldPage::ShowChartOnMaster();
    if (!FAcctObject)
        return;
    QChart *chart = chtacct->chart();
    // Clears the way before the new series goes in. The button caption below likewise has to come
    // after the base call to take the place of any text set there.
    ResetChart(chart);
    btnacctchartoption->setText(QStringLiteral("持仓比例图"));
    auto *pie = new QPieSeries(chart);
    pie->setObjectName(QStringLiteral("srshold"));
    for (const TVtPieSlice &slice : VtForeignPie(FAcctObject->Global(), *FAcctObject))
        pie->append(slice.Label, slice.Value);
    // The chart takes ownership of the series, so it must not be deleted here. The slices are in
    // place before the series is added.
    chart->addSeries(pie);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    VtFinishChart(chart);
}
