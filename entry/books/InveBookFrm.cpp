#include "InveBookFrm.h"

#include "VtChart.h"

#include "VtOjectCombo.h"

#include "VtCommandGate.h"

#include "VtAccount.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtQuantity.h"
#include "VtRelation.h"
#include "VtTBXControls.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QChartView>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>

namespace {

const QString HabitSection = QStringLiteral("INVEBOOK");

} // namespace

QString VtObjectGainLinesSql()
{
    // The lines are found through the object's index; every category lies in
    // the range of accounts named here, so reading by that range (the unary +
    // keeps the planner off it) would walk every category line of the book.
    // A reinvestment's purchase line carries the object too, but it is money
    // put in, not a gain: only lines booked as gains or losses count.
    return QStringLiteral(
        "SELECT H.AcctID,L.ObjeID,H.CurrID,L.TranID,L.TranDate,L.Debit*P.Price/Q.Price AS Expense,"
        "L.Credit*P.Price/Q.Price AS Income FROM TranBill L,TranRecord R,AcctBasic H,ObjeCurrency P,"
        "ObjeCurrency Q WHERE L.ObjeID>0 AND +L.AcctID>=200000000 AND +L.AcctID<290000000 AND L.AcctType=1 "
        "AND L.GainLoss<>0 AND R.TranID=L.TranID AND H.AcctID IN (R.AcctIDA,R.AcctIDB) AND H.AcctType IN "
        "(20,21,22,23,25,26,27,28) AND P.ObjeID=L.CurrID AND Q.ObjeID=H.CurrID");
}

QString VtInveHoldingsTemplate(bool AHoldingsOnly)
{
    // Securities and other traded holdings. The holding's line is a debit
    // when bought and a credit when sold. The investment accounts lead
    // (CROSS JOIN keeps that order): each reads its own lines through the
    // account's index, where the other order walks every line of the book.
    // Their realised gains and losses come beside them as lines of their
    // own: a dividend has no line on the holding's account to hang on. Both
    // selects end in the marker, so a report's filter and dates restrict
    // the gains as they restrict the holding lines. A holding sold short
    // (more sold than held) stays: it counts as the ledger counts it.
    const QString traded =
        QStringLiteral("SELECT W.*,X.AcctName,X.AcctType,Y.ObjeName,Y.StandardCode,Y.Price,Z.ChineseName,"
                       "Z.Price AS CurrPrice  FROM (SELECT  AcctID,ObjeID,CurrID,SUM(Debit) AS Buy,SUM(Credit) AS Sell, SUM(") +
        SqlCaseWhen(QStringLiteral("Quantity>=0"), QStringLiteral("Quantity"), QStringLiteral("0")) +
        QStringLiteral(") AS BuyQuantity,SUM(") +
        SqlCaseWhen(QStringLiteral("Quantity<0"), QStringLiteral("ABS(Quantity)"), QStringLiteral("0")) +
        QStringLiteral(") AS SellQuantity, Sum(Quantity) AS TotalHold, Sum(Amount) AS HoldCost,SUM(Income) AS "
                       "TotalGain,SUM(Expense) AS TotalLoss  FROM (SELECT B.AcctID,A.ObjeID,A.CurrID,A.Debit,"
                       "A.Credit,A.Quantity,A.Amount,0 AS Expense,0 AS Income FROM AcctBasic B CROSS JOIN TranBill A,"
                       "ObjeCurrency C WHERE A.AcctType=0 AND A.AcctID=B.AcctID AND A.CurrID=C.ObjeID AND B.AcctType "
                       "IN (20,21,22,23,25,26,27,28) %s UNION ALL SELECT A.AcctID,A.ObjeID,A.CurrID,0,0,0,0,A.Expense,"
                       "A.Income FROM (") +
        VtObjectGainLinesSql() +
        QStringLiteral(") A WHERE 1=1 %s) GROUP BY AcctID,ObjeID,CurrID)  AS W, AcctBasic X,ObjeList Y,"
                       "ObjeCurrency  Z  WHERE W.AcctID=X.AcctID AND W.ObjeID=Y.ObjeID AND W.CurrID=Z.ObjeID") +
        (AHoldingsOnly ? QStringLiteral(" AND ROUND(W.TotalHold,4)<>0") : QString());
    // Currencies held in foreign-exchange accounts: each account with the
    // flows of its own lines in that currency. Price 1: the quantity is
    // already money of the row's currency, converted once by CurrPrice.
    const QString foreign =
        QStringLiteral(
            " UNION ALL SELECT X.AcctID,X.ObjeID,X.ObjeID,Y.Buy,Y.Sell ,0 AS BuyQuantity,0 AS SellQuantity,X.Quantity "
            "AS TotalHold, X.Quantity AS HoldCost,0 AS TotalGain,0 AS TotalLoss,X.AcctName,X.AcctType,X.ObjeName,"
            "X.StandardCode, 1 AS Price,X.ObjeName,X.Price AS CurrPrice FROM (SELECT a.AcctID,c.AcctName,c.AcctType,"
            "a.ObjeID,b.ObjeName,a.Quantity,b.Price,b.StandardCode FROM AcctBalance a,ObjeList b,AcctBasic c  WHERE "
            "a.ObjeID=b.ObjeID AND a.AcctID=c.AcctID   AND c.AcctType=13") +
        (AHoldingsOnly ? QStringLiteral("  AND a.Quantity<>0") : QString()) +
        QStringLiteral(
            ")  X LEFT JOIN  (SELECT a.AcctID,a.CurrID,SUM(Debit) As Buy,SUM(Credit) As Sell FROM TranBill a,"
            "AcctBasic b  WHERE a.AcctID=b.AcctID   AND  b.AcctType=13  GROUP BY a.AcctID,a.CurrID) Y ON "
            "X.AcctID=Y.AcctID AND X.ObjeID=Y.CurrID");
    // Investment-type insurance policies: the balance is money of the
    // policy's currency, so its price is 1 as for a currency held.
    const QString insurance =
        QStringLiteral(
            " UNION ALL SELECT  X.AcctID,X.AcctID,X.CurrID,Y.Buy,Y.Sell ,0 AS BuyQuantity,0 AS SellQuantity,X.Balance "
            "AS TotalHold, X.Balance AS HoldCost,0 AS TotalGain,0 AS TotalLoss,X.AcctName,X.AcctType,X.AcctName,"
            "X.AcctID AS StandardCode, 1 AS Price,X.ChineseName,X.Price AS CurrPrice  FROM (SELECT a.AcctID,"
            "a.AcctName,a.AcctType,a.CurrID,d.ChineseName,d.Price,a.AsAssetDebt,b.InsureClass,c.Quantity AS Balance "
            "FROM AcctBasic a,AcctInsure b,AcctBalance c,ObjeCurrency d WHERE a.AcctID=b.AcctID AND a.AcctID=c.AcctID "
            "AND a.CurrID=d.ObjeID and a.WriteOff=0 AND b.InsureClass='投资型保险'") +
        (AHoldingsOnly ? QStringLiteral(" AND c.Quantity<>0") : QString()) +
        QStringLiteral(
            " ) X LEFT JOIN (SELECT B.AcctID,Sum(Debit) AS Buy,SUM(Credit) AS Sell FROM TranBill A,AcctBasic B WHERE "
            "A.AcctID=B.AcctID AND B.AcctType=24  GROUP BY B.AcctID) Y ON X.AcctID=Y.AcctID");
    return traded + foreign + insurance;
}

QString VtInveHoldingsSql(bool AHoldingsOnly)
{
    return VtInveHoldingsTemplate(AHoldingsOnly).replace(QStringLiteral("%s"), QString());
}

namespace {

// The quotient at four decimals; 0 when the divisor is 0.
Money Ratio(Money ANumerator, Money ADenominator)
{
    return ADenominator.IsZero() ? Money() : ANumerator / ADenominator;
}

} // namespace

Money TVtHoldingRow::BuyPrice() const
{
    return Ratio(Buy, BuyQuantity);
}

Money TVtHoldingRow::SellPrice() const
{
    return Ratio(Sell, SellQuantity);
}

Money TVtHoldingRow::HoldPrice() const
{
    return Ratio(Cost, Hold);
}

Money TVtHoldingRow::FloatRate() const
{
    // Read against what the holding cost, as a gain is: 1 400 worth on a
    // cost of 1 002.50 is 39.65% up.
    return Ratio(Floating * Money(100), Cost);
}

Money TVtHoldingRow::MarginRate() const
{
    // The return on the money put in: the cost of every buy, which stays
    // when part or all is sold (the cost still held shrinks with each sale
    // and would make a holding sold down to a share earn thousands of
    // percent, and one sold out earn nothing).
    return Ratio(Total() * Money(100), Buy);
}

TVtHoldingRow TVtHoldingRow::Read(const TVtQuery &AQuery)
{
    const auto money = [&AQuery](const char *name) { return NullToCurr(AQuery.Value(QString::fromLatin1(name))); };
    TVtHoldingRow r;
    r.AcctID = NullToInt(AQuery.Value(QStringLiteral("AcctID")));
    r.ObjeID = NullToInt(AQuery.Value(QStringLiteral("ObjeID")));
    r.AcctType = NullToInt(AQuery.Value(QStringLiteral("AcctType")));
    r.Buy = money("Buy");
    r.Sell = money("Sell");
    r.BuyQuantity = money("BuyQuantity");
    r.SellQuantity = money("SellQuantity");
    r.Hold = money("TotalHold");
    r.Cost = money("HoldCost");
    // A holding sold off costs nothing (and so has no rate), whatever a
    // cost-lowering line or an older book's rounding left on it.
    if (r.HasPrice() && r.Hold.IsZero())
        r.Cost = Money();
    r.Price = money("Price");
    r.CurrPrice = money("CurrPrice");
    r.Value = r.Price * r.Hold;
    r.Actual = money("TotalGain") - money("TotalLoss");
    r.Floating = r.Value - r.Cost;
    return r;
}

void TVtHoldingTotals::Add(const TVtHoldingRow &ARow)
{
    // Each figure at the cent, as its row shows it, before it is added: a
    // total is the sum of the rows printed above it.
    const auto base = [&ARow](Money AValue) { return RoundToCents(AValue * ARow.CurrPrice); };
    Buy += base(ARow.Buy);
    Sell += base(ARow.Sell);
    Cost += base(ARow.Cost);
    Value += base(ARow.Value);
    Actual += base(ARow.Actual);
    Floating += base(ARow.Floating);
    Total += base(ARow.Total());
}

namespace {

// An amount cell; zero shows empty.
void AmountCell(VtGrid *AGrid, int ACol, int ARow, Money AValue, int ADecimals = 2)
{
    if (AValue.IsZero())
        AGrid->SetCells(ACol, ARow, QString());
    else
        AGrid->SetMoneyCell(ACol, ARow, AValue, ADecimals);
}

} // namespace

void VtSetHoldingColumns(VtGrid *AGrid)
{
    using C = TInveBookPage;
    for (int c = C::colBuyQuantity; c <= C::colMarginRate; ++c) {
        if (c == C::colBuyQuantity || c == C::colSellQuantity)
            AGrid->SetQuantityColumn(c);
        else
            AGrid->SetMoneyColumn(c, c == C::colBuyPrice || c == C::colSellPrice || c == C::colTotalHold ||
                                             c == C::colHoldPrice || c == C::colPrice
                                         ? VtQuantityDecimals
                                         : 2);
        AGrid->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Gains and their rates in red, losses in green.
        if (c >= C::colActualMargin)
            AGrid->SetGainColumn(c);
    }
    // What each rate divides by.
    AGrid->horizontalHeaderItem(C::colFloatMarginRate)
        ->setToolTip(QStringLiteral("浮盈率% = 浮动盈亏 ÷ 持仓成本 × 100"));
    AGrid->horizontalHeaderItem(C::colMarginRate)
        ->setToolTip(QStringLiteral("收益率% = 累计盈亏（已实现盈亏、浮动盈亏、分红和利息）÷ 累计投入（每次买入的成本）× 100，"
                                    "已全部卖出的投资也计算"));
}

void VtFillHoldingRow(VtGrid *AGrid, int ARow, const TVtQuery &AQuery, const TVtHoldingRow &AHolding)
{
    using C = TInveBookPage;
    const TVtHoldingRow &h = AHolding;
    AGrid->SetCells(C::colAcctName, ARow, NullToStr(AQuery.Value(QStringLiteral("AcctName"))));
    AGrid->SetCells(C::colAcctType, ARow, GetAcctTypeName(h.AcctType));
    AGrid->SetCells(C::colObjeName, ARow, NullToStr(AQuery.Value(QStringLiteral("ObjeName"))));
    AGrid->SetCells(C::colCurrName, ARow, NullToStr(AQuery.Value(QStringLiteral("ChineseName"))));
    // Each figure at its column's places (VtSetHoldingColumns).
    AmountCell(AGrid, C::colBuyQuantity, ARow, h.BuyQuantity, VtQuantityDecimals);
    AmountCell(AGrid, C::colBuy, ARow, h.Buy);
    AmountCell(AGrid, C::colBuyPrice, ARow, h.BuyPrice(), VtQuantityDecimals);
    AmountCell(AGrid, C::colSellQuantity, ARow, h.SellQuantity, VtQuantityDecimals);
    AmountCell(AGrid, C::colSell, ARow, h.Sell);
    AmountCell(AGrid, C::colSellPrice, ARow, h.SellPrice(), VtQuantityDecimals);
    AmountCell(AGrid, C::colTotalHold, ARow, h.Hold, VtQuantityDecimals);
    if (h.HasPrice()) {
        AmountCell(AGrid, C::colHoldPrice, ARow, h.HoldPrice(), VtQuantityDecimals);
        AmountCell(AGrid, C::colPrice, ARow, h.Price, VtQuantityDecimals);
    }
    AmountCell(AGrid, C::colHoldCost, ARow, h.Cost);
    AmountCell(AGrid, C::colCurrentValue, ARow, h.Value);
    AmountCell(AGrid, C::colActualMargin, ARow, h.Actual);
    AmountCell(AGrid, C::colFloatMargin, ARow, h.Floating);
    AmountCell(AGrid, C::colTotalMargin, ARow, h.Total());
    AmountCell(AGrid, C::colFloatMarginRate, ARow, h.FloatRate());
    AmountCell(AGrid, C::colMarginRate, ARow, h.MarginRate());
    AGrid->SetCells(C::colAcctID, ARow, QString::number(h.AcctID));
    AGrid->SetCells(C::colObjeID, ARow, QString::number(h.ObjeID));
    AGrid->SetCells(C::colCurrID, ARow, NullToStr(AQuery.Value(QStringLiteral("CurrID"))));
    AGrid->SetCells(C::colCurrPrice, ARow, h.CurrPrice.ToString());
}

void VtFillHoldingFooter(VtGrid *AGrid, int ARow, const TVtHoldingTotals &ATotals)
{
    using C = TInveBookPage;
    AGrid->SetCells(C::colAcctName, ARow, QStringLiteral("总合计："));
    AmountCell(AGrid, C::colBuy, ARow, ATotals.Buy);
    AmountCell(AGrid, C::colSell, ARow, ATotals.Sell);
    AmountCell(AGrid, C::colHoldCost, ARow, ATotals.Cost);
    AmountCell(AGrid, C::colCurrentValue, ARow, ATotals.Value);
    AmountCell(AGrid, C::colActualMargin, ARow, ATotals.Actual);
    AmountCell(AGrid, C::colFloatMargin, ARow, ATotals.Floating);
    AmountCell(AGrid, C::colTotalMargin, ARow, ATotals.Total);
}

TInveBookPage::TInveBookPage(QWidget *parent) : TInexBookPage(parent)
{
    TopicID = QStringLiteral("INVEBOOK");
    setObjectName(QStringLiteral("InveBookPage"));
    pnlhead->setVisible(false);

    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QString(), QStringLiteral("账户名称"), QStringLiteral("账户类型"),
                            QStringLiteral("投资名称"), QStringLiteral("币种"), QStringLiteral("买入数量"),
                            QStringLiteral("累计投入"), QStringLiteral("买入均价"), QStringLiteral("卖出数量"),
                            QStringLiteral("累计收回"), QStringLiteral("卖出均价"), QStringLiteral("当前持仓"),
                            QStringLiteral("持仓均价"), QStringLiteral("持仓成本"), QStringLiteral("当前价格"),
                            QStringLiteral("持仓市值"), QStringLiteral("实际盈亏"), QStringLiteral("浮动盈亏"),
                            QStringLiteral("累计盈亏"), QStringLiteral("浮盈率%"), QStringLiteral("收益率%"),
                            QString(), QString(), QString(), QString()});
    const char *names[colCount] = {"nodeflag",     "acctname",     "accttype",     "objename",    "currname",
                                   "buyquantity",  "buy",          "buyprice",     "sellquantity", "sell",
                                   "sellprice",    "totalhold",    "holdprice",    "holdcost",    "price",
                                   "currentvalue", "actualmargin", "floatmargin",  "totalmargin", "floatmarginrate",
                                   "marginrate",   "acctid",       "objeid",       "currid",      "currprice"};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        const bool hidden = c == colNodeFlag || c >= colAcctID;
        GridMaster->SetColWidths(c, hidden ? 0 : c <= colCurrName ? 90 : 100);
    }
    VtSetHoldingColumns(GridMaster);
    GridMaster->SetEmptyText(QStringLiteral("还没有投资，点击“新建投资账户”开始"));

    AddChartAboveGrid();
    // The measure and the dimension of the pie, beside it.
    auto *options = new QFrame(pnlchart);
    options->setObjectName(QStringLiteral("pnlchartoption"));
    auto *optionLayout = new QVBoxLayout(options);
    const auto radio = [options, optionLayout](const char *AName, const QString &ACaption, QButtonGroup *AGroup) {
        auto *r = new QRadioButton(ACaption, options);
        r->setObjectName(QString::fromLatin1(AName));
        AGroup->addButton(r);
        optionLayout->addWidget(r);
        return r;
    };
    auto *measure = new QButtonGroup(this);
    trbvalue = radio("trbvalue", QStringLiteral("市值"), measure);
    trbcost = radio("trbcost", QStringLiteral("成本"), measure);
    trbmargin = radio("trbmargin", QStringLiteral("盈亏"), measure);
    optionLayout->addSpacing(8);
    auto *dimension = new QButtonGroup(this);
    trbinvetype = radio("trbinvetype", QStringLiteral("投资类型"), dimension);
    trbproduct = radio("trbproduct", QStringLiteral("投资产品"), dimension);
    trbaccount = radio("trbaccount", QStringLiteral("账户"), dimension);
    optionLayout->addStretch(1);
    trbvalue->setChecked(true);
    trbinvetype->setChecked(true);
    static_cast<QBoxLayout *>(pnlchart->layout())->setDirection(QBoxLayout::LeftToRight);
    pnlchart->layout()->addWidget(options);
    for (QButtonGroup *group : {measure, dimension})
        connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *) { LoadInveChart(); });

    // The commands: buttons above the grid and the grid's menu.
    atsecubuy = AddCommand("atsecubuy", QStringLiteral("买入股票"), [this] { AddAndReload(ttSecuBuy); });
    atsellsecu = AddCommand("atsellsecu", QStringLiteral("卖出股票"), [this] { AddAndReload(ttSecuSell); });
    atfundbuy = AddCommand("atfundbuy", QStringLiteral("基金申购"), [this] { AddAndReload(ttFundBuy); });
    atfundsell = AddCommand("atfundsell", QStringLiteral("基金赎回"), [this] { AddAndReload(ttFundSell); });
    pmugridmaster->addSeparator();
    atopenacct = AddCommand("atopenacct", QStringLiteral("打开账户"), [this] { OpenSelectedAcct(); });
    atShowTrandetail =
        AddCommand("atShowTrandetail", QStringLiteral("明细查询与分析"), [this] { ShowSelectedDetail(); });
    atnewacct = AddCommand("atnewacct", QStringLiteral("新建投资账户"), [this] { NewInveAcct(); });
    pmugridmaster->addSeparator();
    btnyearinvest = AddCommand("btnyearinvest", QStringLiteral("投资活动统计"),
                               [this] { ShowPage(ptReportYearInvestPage); });
    btninvestinex = AddCommand("btninvestinex", QStringLiteral("投资盈亏分析"),
                               [this] { ShowPage(ptReportInvestInexPage); });
    VtGateCommand(atnewacct, [] { return VtAddAccountWizardFor(10); });
    VtGateCommand(btnyearinvest, VtNeedsPage(ptReportYearInvestPage));
    VtGateCommand(btninvestinex, VtNeedsPage(ptReportInvestInexPage));

    for (QAction *action : {atsecubuy, atsellsecu, atfundbuy, atfundsell})
        AddButton(action);
    AddOtherEntryCommands(false);
    for (QAction *action : {atnewacct, btnyearinvest, btninvestinex})
        AddButton(action);
    static_cast<QBoxLayout *>(pnlbutton->layout())->addStretch(1);
}

TInveBookPage::~TInveBookPage() = default;

void TInveBookPage::LoadData()
{
    TInexBookPage::LoadData();
    LoadInveBook();
    LoadInveChart();
}

void TInveBookPage::LoadInveBook()
{
    TotalBuy = TotalSell = TotalCost = TotalValue = TotalActual = TotalFloat = Money();
    HoldingCount = 0;
    VtGrid *grid = GridMaster;
    grid->setUpdatesEnabled(false);
    grid->UnGroup();
    grid->SetCells(colAcctName, 0, QStringLiteral("账户名称"));
    grid->ClearRows();
    grid->SetRowCount(1);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(VtInveHoldingsSql());
    TVtHoldingTotals totals;
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const TVtHoldingRow holding = TVtHoldingRow::Read(*q);
        ++row;
        grid->SetRowCount(row + 1);
        VtFillHoldingRow(grid, row, *q, holding);
        // The row's keys travel with its first visible cell through grouping.
        grid->SetObjects(colAcctName, row, QVariantList{holding.AcctID, holding.ObjeID});
        totals.Add(holding);
        ++HoldingCount;
    }
    VtFillHoldingFooter(grid, grid->AddFooterRow(), totals);
    TotalBuy = totals.Buy;
    TotalSell = totals.Sell;
    TotalCost = totals.Cost;
    TotalValue = totals.Value;
    TotalActual = totals.Actual;
    TotalFloat = totals.Floating;
    if (HoldingCount > 0)
        GroupInveBook();
    grid->setUpdatesEnabled(true);
}

void TInveBookPage::GroupInveBook()
{
    QList<VtGrid::TVtGroupSum> sums{{colBuyQuantity, -1, 4}, {colSellQuantity, -1, 4}};
    for (int col : {colBuy, colSell, colTotalHold, colHoldCost, colCurrentValue, colActualMargin, colFloatMargin,
                    colTotalMargin})
        sums << VtGrid::TVtGroupSum{col, colCurrPrice, col == colTotalHold ? 4 : 2};
    GridMaster->Group(colAcctType, sums, colAcctName);
    GridMaster->SetCells(GridMaster->ColumnByName(QStringLiteral("acctname")), 0, QStringLiteral("投资类型"));
}

QString TInveBookPage::InveChartSql(int ADimension)
{
    const QString sums = QStringLiteral(
        "SUM(HoldCost*CurrPrice),SUM(TotalHold*Price*CurrPrice),SUM((TotalGain-TotalLoss)*CurrPrice)");
    switch (ADimension) {
    case 1:
        return QStringLiteral("SELECT ObjeName,") + sums + QStringLiteral("   FROM (") + VtInveHoldingsSql() +
               QStringLiteral(") GROUP BY ObjeName");
    case 2:
        return QStringLiteral("SELECT AcctName,") + sums + QStringLiteral("   FROM (") + VtInveHoldingsSql() +
               QStringLiteral(") GROUP BY AcctName");
    default:
        return QStringLiteral("SELECT B.TypeName,") + sums + QStringLiteral(" FROM (") + VtInveHoldingsSql() +
               QStringLiteral(") A,TypeAcct B WHERE A.AcctType=B.TypeID GROUP BY B.TypeName");
    }
}

void TInveBookPage::LoadInveChart()
{
    PieSeries->clear();
    const int dimension = trbproduct->isChecked() ? 1 : trbaccount->isChecked() ? 2 : 0;
    TVtQueryPtr q = VtRequireGlobal().OpenSql(InveChartSql(dimension));
    for (q->First(); !q->Eof(); q->Next()) {
        const Money cost = NullToCurr(q->Fields(1).Value());
        const Money value = NullToCurr(q->Fields(2).Value());
        const Money actual = NullToCurr(q->Fields(3).Value());
        Money slice = value;
        if (trbcost->isChecked())
            slice = cost;
        else if (trbmargin->isChecked()) {
            slice = actual + (value - cost);
            // Only profits make slices.
            if (slice.Raw() <= 0)
                continue;
        }
        QPieSlice *item = PieSeries->append(NullToStr(q->Fields(0).Value()), slice.ToDouble());
        item->setProperty("vtName", item->label());
    }
    VtFinishChart(PieSeries->chart());
}

int TInveBookPage::SelectedAcctID() const
{
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return 0;
    return GridMaster->Objects(GridMaster->ColumnByName(QStringLiteral("acctname")), row).toList().value(0).toInt();
}

int TInveBookPage::SelectedObjeID() const
{
    const int row = SelectedRow();
    if (row < 1 || row >= GridMaster->RowCount())
        return 0;
    return GridMaster->Objects(GridMaster->ColumnByName(QStringLiteral("acctname")), row).toList().value(1).toInt();
}

void TInveBookPage::OpenSelectedAcct()
{
    const int acctId = SelectedAcctID();
    if (acctId >= VtRequireGlobal().Code().SC_AccountLow() && acctId < VtRequireGlobal().Code().SC_InExLow())
        ShowPage(GetAcctPageTag(acctId), acctId);
}

void TInveBookPage::ShowSelectedDetail()
{
    const int acctId = SelectedAcctID();
    const int objeId = SelectedObjeID();
    if (!acctId || !objeId)
        return;
    // Records added, changed or deleted in the detail move the holdings.
    if (ShowTranDetail(QStringLiteral("SELECT A.*,B.AcctName,C.ChineseName,D.FullName,E.Payee,E.Comment FROM TranBill "
                                      "A,AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E  WHERE A.AcctID=B.AcctID AND "
                                      "A.CurrID=C.ObjeID AND A.TranType=d.TypeID AND A.DetailID=E.DetailID AND "
                                      "A.AcctID=:AcctID AND A.ObjeID=:ObjeID"),
                       QVariantList{acctId, objeId}))
        LoadData();
}

void TInveBookPage::NewInveAcct()
{
    QStringList added;
    ShowAddAccountWizard(added, 10);
    if (added.isEmpty())
        return;
    const int acctId = added.first().toInt();
    if (AcctList(VtRequireGlobal())->FindItemID(acctId))
        ShowPage(GetAcctPageTag(acctId), acctId);
    else
        ShowPage(ptAcctGridListPage, acctId);
    if (QWidget *window = this->window())
        window->activateWindow();
}

void TInveBookPage::AddAndReload(TTranType AType)
{
    if (AddTranByType(AType))
        LoadData();
}

void TInveBookPage::TranAddedByMenu(bool ASaved)
{
    if (ASaved)
        LoadData();
}

void TInveBookPage::DoAfterSecondClick(int ACol)
{
    TInexBookPage::DoAfterSecondClick(ACol);
    OpenSelectedAcct();
}

void TInveBookPage::SaveHabit()
{
    TInexBookPage::SaveHabit();
    // Kept in the preferences object; the file is written when it goes.
    SaveChartShare(HabitSection, false);
}

void TInveBookPage::LoadHabit()
{
    TInexBookPage::LoadHabit();
    LoadChartShare(HabitSection);
}
