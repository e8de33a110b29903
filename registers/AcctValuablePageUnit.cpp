/*
 * Shows one major asset with its records, the list of such assets and a pie of their values.
 * LoadToGrid writes the records, and UpdateBalance then runs the balance column down them. The
 * list and the pie have their own SQL over accounts of type 44 and bring amounts to the base
 * currency by the price in ObjeCurrency; the list converts them again for its cells. The methods
 * that fill the page do nothing for an asset that is not attached, so InitializeVar has to come
 * before them.
 */
#include "AcctValuablePageUnit.h"

#include "VtChart.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtOjectCombo.h"
#include "VtRegisterData.h"
#include "VtRegisterServices.h"
#include "VtRegisterWidgets.h"
#include "VtTranObjectCurrency.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPushButton>
#include <QToolButton>

namespace {

// The two captions also serve as keys: the menu items show them and pass them to DrawValueChart,
// which compares the text to choose the grouping. They must stay different from each other.
const QString ChartByName = QStringLiteral("资产价值（按账户名称）");
const QString ChartByOwner = QStringLiteral("资产价值（按所有人）");

// Per valuable not written off, in the base currency: the purchase cost
// (cash paid for buys, sales and top-ups plus the cost of revaluations),
// the cash received, the income and expenses booked against it, and its
// value (its own lines).
const QString ValuableListSql = QStringLiteral(
    " SELECT X.AcctID AS AcctID,X.AcctName AS AcctName,X.CurrID AS CurrID,Y.* FROM (SELECT AcctID,AcctName,CurrID"
    " FROM AcctBasic WHERE AcctType=44 AND WriteOff=0) X  LEFT JOIN "
    " (SELECT RelateAcct,SUM(CashValue) AS CashValueS,SUM(Income) AS IncomeS,SUM(Expense) AS ExpenseS,"
    "SUM(SellCash) AS SellCashS,SUM(BuyCost+AmountCost) AS BuyCostS  FROM"
    " (SELECT A.RelateAcct,CashValue*B.Price AS CashValue,Income*B.Price AS Income,Expense*B.Price AS Expense,"
    "SellCash*B.Price AS SellCash,BuyCost*B.Price AS BuyCost,AmountCost*B.Price AS AmountCost  FROM"
    " (SELECT  A.RelateAcct,A.CurrID,0 AS CashValue,CASE  WHEN (TranType=65 AND Debit>0) THEN  Debit END  AS Income,"
    " CASE  WHEN (TranType=65 AND Credit>0) THEN  Credit  END  AS Expense,"
    " CASE WHEN (TranType IN (63,64,67)  AND Debit>0)  THEN Debit  END AS SellCash,CASE WHEN (TranType IN (63,64,67)"
    "  AND Credit>0)  THEN Credit END AS BuyCost,0 AS AmountCost"
    " FROM TranBill A,AcctBasic B WHERE  A.RelateAcct=B.AcctID  AND A.AcctType=0 AND B.AcctType=44"
    " UNION ALL"
    " SELECT A.AcctID,A.CurrID,(Debit-Credit) AS CashValue,0,0,0,0,0  FROM TranBill A,AcctBasic B WHERE"
    "  A.AcctID=B.AcctID   AND B.AcctType=44"
    " UNION ALL"
    " SELECT AcctID,CurrID,0,0,0,0,0,Amount  FROM TranBill WHERE TranType=66 AND AcctType=0"
    " ) A,ObjeCurrency B"
    " WHERE A.CurrID=B.ObjeID"
    " ) GROUP BY RelateAcct) Y ON  X.AcctID=Y.RelateAcct");

} // namespace

TAcctValuablePage::TAcctValuablePage(QWidget *parent) : TAcctEnterListPage(parent)
{
    setObjectName(QStringLiteral("AcctValuablePage"));
    setProperty("vtHelpTopic", QStringLiteral("ATVALUABLE"));
    // Tells the inherited list which column of its grid holds the account ID.
    FAcctListIDCol = valAcctID;

    // Each entry action carries its transaction type in the lambda's capture, so one small factory
    // serves the five of them.
    const auto entry = [this](const char *name, const QString &caption, TTranType type) {
        QAction *action = NewAction(name, caption);
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        return action;
    };
    atValuablebuy = entry("atValuablebuy", QStringLiteral("买入"), ttValuableBuy);
    atValuablesell = entry("atValuablesell", QStringLiteral("卖出"), ttValuableSell);
    atValuableadjust = entry("atValuableadjust", QStringLiteral("价值调整"), ttValuableAdjust);
    atValuableadd = entry("atValuableadd", QStringLiteral("追加投资"), ttValuableAdd);
    atValuableInex = entry("atValuableInex", QStringLiteral("收益费用"), ttValuableInex);
    auto *buttons = static_cast<QBoxLayout *>(pnlbutton->layout());
    // The counter puts the five buttons in this order ahead of what the row already holds;
    // inserting each at 0 would reverse them.
    int at = 0;
    for (QAction *a : {atValuablebuy, atValuablesell, atValuableadjust, atValuableadd, atValuableInex}) {
        auto *b = new QPushButton(a->text(), pnlbutton);
        // The name drops the leading "at" of the action: "atValuablebuy" gives "btnValuablebuy".
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(2));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        buttons->insertWidget(at++, b);
        AddTaskLink(TaskCommon, a);
    }

    atnewvaluable = NewAction("atnewvaluable", QStringLiteral("新重大资产"));
    atdeleteVluable = NewAction("atdeleteVluable", QStringLiteral("删除重大资产"));
    btnAddToList->setText(atnewvaluable->text());
    btnDelFromList->setText(atdeleteVluable->text());
    connect(btnAddToList, &QPushButton::clicked, atnewvaluable, &QAction::trigger);
    connect(btnDelFromList, &QPushButton::clicked, atdeleteVluable, &QAction::trigger);
    // 44 is the account type that the list and pie queries select, so the numbers here and in the
    // SQL have to agree.
    connect(atnewvaluable, &QAction::triggered, this, [this] { NewKindAccount(44, {44}, ptAcctValuablePage); });
    connect(atdeleteVluable, &QAction::triggered, this, [this] { DeleteKindAccount({44}); });
    GateListCommands(atnewvaluable, 44, atdeleteVluable);

    GridAcctList->SetColCount(valCount);
    GridAcctList->SetHeaders({QStringLiteral("编号"), QStringLiteral("资产名称"), QStringLiteral("币种"),
                              QStringLiteral("累计成本"), QStringLiteral("累计卖出"), QStringLiteral("累计收益"),
                              QStringLiteral("累计费用"), QStringLiteral("资产价值")});
    GridAcctList->SetColWidths(valAcctID, 0);
    // The money columns stand next to each other in the enum, from valCost to valValue. A column
    // of another sort added between them would be formatted as an amount.
    for (int c = valCost; c <= valValue; ++c)
        GridAcctList->SetMoneyColumn(c);
    GridAcctList->SetEmptyText(QStringLiteral("还没有重大资产，点击“新重大资产”开始"));

    chtacct = VtNewAcctChart(this);
    for (const QString &name : {ChartByName, ChartByOwner}) {
        QAction *item = simacctchartoption->addAction(name);
        connect(item, &QAction::triggered, this, [this, name] { DrawValueChart(name); });
    }

    // Only loans can finance a valuable; a pick is asked first and refused
    // on No, which keeps the stored link.
    TVtAcctLink link;
    link.AcctType = 52;
    // The lambdas read FAcctObject when they are called, since no account is attached during
    // construction. Stored and Write use the pointer without a test and rely on Active for that.
    link.Active = [this] { return FAcctObject != nullptr; };
    link.Stored = [this] { return FAcctObject->RelateAcct(); };
    link.Question = [](const QString &name) { return QStringLiteral("确实要修改为") + name + QStringLiteral("？"); };
    link.Write = [this](int id) { return FAcctObject->SetRelateAcct(id); };
    // The page is activated again once the combo's event is over, not from inside its callback.
    link.After = [this] { VtAfterEvent(this, [this] { ActivatePage(); }); };
    vclassetdebtid = VtNewAcctLinkCombo(static_cast<QWidget *>(pnlacctdetail), "vclassetdebtid", link);
    VtAddDetailRow(this, QStringLiteral("对应贷款："), vclassetdebtid);
}

TAcctValuablePage::~TAcctValuablePage() = default;

void TAcctValuablePage::InitializeVar()
{
    TAcctEnterListPage::InitializeVar();
    // An account of another type becomes null here, and the guards in the methods below then leave
    // the page without its data.
    FAcctObject = dynamic_cast<TAcctValuableItem *>(FindOwnAcct());
}

void TAcctValuablePage::ActivatePage()
{
    // The base call comes first, so that the scroll works on the grid as it stands after
    // activation.
    TAcctEnterListPage::ActivatePage();
    ScrollGridToBottom();
}

void TAcctValuablePage::AddRecord()
{
    AddTranDlg(ttValuableBuy);
    TAcctEnterListPage::AddRecord();
}

// --- the register ----------------------------------------------------------------------------

void TAcctValuablePage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    if (!FAcctObject)
        return;
    // Every record of the valuable, whatever the page's range.
    TVtQueryPtr q = FAcctObject->LoadFromDB(AFromDate, AToDate);
    // The headings follow the column enum from colTranID to colBalance, and the second list names
    // the amount columns. A column moved in the enum has to be moved here too.
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("类型代码"), QString(), QStringLiteral("日期"),
                       QStringLiteral("交易类型"), QStringLiteral("价值增"), QStringLiteral("价值减"),
                       QStringLiteral("资金金额"), QStringLiteral("资金账户"), QStringLiteral("人员"),
                       QStringLiteral("备注"), QStringLiteral("余额")},
                      {colUp, colDown, colCash, colBalance});
    const int rows = q->RecordCount();
    // Records start at row 1, so three records need four rows.
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        VtRegisterRowHead(this, r, *q);
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        VtSetAmountCell(GridMaster, colUp, r, NullToCurr(q->Value(QStringLiteral("DebitA"))));
        VtSetAmountCell(GridMaster, colDown, r, NullToCurr(q->Value(QStringLiteral("CreditA"))));
        VtSetAmountCell(GridMaster, colCash, r, NullToCurr(q->Value(QStringLiteral("CashAmount"))));
        GridMaster->SetCells(colCashAcct, r, VtCashAcctText(*q));
        GridMaster->SetCells(colPayee, r, NullToStr(q->Value(QStringLiteral("Payee"))));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    FAcctObject->Global().CloseSql(q);
    // Runs after the rows are written, because the running balance is worked out from the cells of
    // the grid.
    UpdateBalance(GridMaster, FAcctObject, rows);
}

void TAcctValuablePage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int)
{
    if (!AGrid || !AAcct)
        return;
    // Each balance is the one above plus the value up and less the value down: a purchase of 1000
    // followed by a decrease of 200 gives 1000 and then 800. The row count passed in is not used;
    // the base page gives -1 when it calls this after a change in the grid.
    VtSumValueForward(AGrid, colUp, colDown, colBalance);
    // The ledger's balance, not the last running value.
    TVtSummary().Amount(QStringLiteral("资产价值"), AAcct->Balance()).ShowIn(lblbalance);
}

// --- the loan link ---------------------------------------------------------------------------

void TAcctValuablePage::ShowAcctDetail()
{
    TAcctEnterListPage::ShowAcctDetail();
    if (!FAcctObject)
        return;
    VtShowAcctLink(vclassetdebtid, FAcctObject->RelateAcct());
}

// --- the list of valuables -------------------------------------------------------------------

void TAcctValuablePage::ShowAcctList()
{
    if (!FAcctObject)
        return;
    TGlobalObject &global = FAcctObject->Global();
    TCurrency *currencies = global.CurrencyList();
    const int baseCurr = global.Code().SC_BASECURR();
    TVtQueryPtr q = global.OpenSql(ValuableListSql);
    GridAcctList->ClearRows();
    GridAcctList->SetRowCount(q->RecordCount() + 1);
    // Adds up base-currency amounts, since the cells of different rows may be in different
    // currencies.
    Money total;
    int r = 1;
    int own = 0;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        const int id = NullToInt(q->Value(QStringLiteral("AcctID")));
        const int currId = NullToInt(q->Value(QStringLiteral("CurrID")));
        GridAcctList->SetCells(valAcctID, r, QString::number(id));
        GridAcctList->SetCells(valName, r, NullToStr(q->Value(QStringLiteral("AcctName"))));
        GridAcctList->SetCells(valCurr, r, currencies ? currencies->GetNameByID(currId) : QString());
        // Writes the cell in the row's own currency but returns the base-currency amount, which is
        // the one that can be added across rows. Without a currency list the cell shows the base
        // amount.
        const auto amount = [&](int col, const char *field) {
            const Money base = NullToCurr(q->Value(QString::fromLatin1(field)));
            VtSetAmountCell(GridAcctList, col, r,
                          currencies ? RoundToCents(currencies->ConvertCurrency(baseCurr, currId, base)) : base);
            return base;
        };
        amount(valCost, "BuyCostS");
        amount(valSell, "SellCashS");
        amount(valIncome, "IncomeS");
        amount(valExpense, "ExpenseS");
        total += amount(valValue, "CashValueS");
        // Remembers the row of the page's own account. It stays 0 when the account is not in the
        // list, as for one written off, and then no row is selected.
        if (own == 0 && id == BusinessTag())
            own = r;
    }
    global.CloseSql(q);
    TVtSummary().Amount(QStringLiteral("资产价值合计"), total).ShowIn(lbllistbalance);
    if (own > 0)
        GridAcctList->SelectRow(own);
}

// --- chart -----------------------------------------------------------------------------------

void TAcctValuablePage::ShowChartOnMaster()
{
    TAcctEnterListPage::ShowChartOnMaster();
    // The overview starts with the grouping by account name each time it is shown, whichever
    // grouping was picked before.
    DrawValueChart(ChartByName);
}

void TAcctValuablePage::DrawValueChart(const QString &AChartName)
{
    if (!FAcctObject)
        return;
    // The group column is one of two fixed names, never text from outside.
    const QString column = AChartName == ChartByOwner ? QStringLiteral("A.AcctOwner") : QStringLiteral("A.AcctName");
    // A name that matches neither caption falls back to the account name, here as in the column
    // choice above.
    btnacctchartoption->setText(AChartName == ChartByOwner ? ChartByOwner : ChartByName);
    TGlobalObject &global = FAcctObject->Global();
    auto q = global.OpenSql(QStringLiteral("SELECT ") + column +
                            QStringLiteral(",SUM((Debit-Credit)*C.Price)  AS MarketValue FROM AcctBasic A,TranBill B,"
                                           "ObjeCurrency C WHERE A.AcctID=B.AcctID AND B.CurrID=C.ObjeID AND"
                                           " A.AcctType=44 GROUP BY ") +
                            column);
    QList<TVtPieSlice> slices;
    for (q->First(); !q->Eof(); q->Next()) {
        const Money value = RoundToCents(NullToCurr(q->Value(QStringLiteral("MarketValue"))));
        // The group name is read by position because the column's name changes with the grouping.
        slices.append({NullToStr(q->Fields(0).Value()), value.ToDouble()});
    }
    global.CloseSql(q);
    VtDrawPie(this, chtacct, slices);
}
