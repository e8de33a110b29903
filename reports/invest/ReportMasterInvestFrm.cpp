/*
 * Lists investments with their purchases, sales, holding and gains for a range of days, and draws
 * their shares as a pie. The holdings statement is the common source: ShowGrid reads it row by row
 * into the grid and Totals, while ChartSql wraps the finished ReportSql in a grouping select, so
 * sheet and pie rest on the same rows. The radio buttons are plain state, read when the statement,
 * the groups or the slices are next built. A double click goes back from a row's keys to the
 * transaction lines behind it.
 */
#include "ReportMasterInvestFrm.h"

#include "InveBookFrm.h"
#include "VtEntryServices.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtQuantity.h"
#include "VtRelation.h"

#include <QButtonGroup>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>
#include <QVBoxLayout>


// The range edits are made before the combo box is filled, because AddRangeEdits is what sets
// cbxdateselect.
TReportMasterInvestPage::TReportMasterInvestPage(QWidget *parent) : TInvestReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("各项投资一览表"));
    AddSheetButtons();
    AddRangeEdits(QString(), cbxdateselect, vclfromdate, vclenddate);
    FillDateRangeItems(cbxdateselect);
    OptionLayout()->addStretch(1);
    // The handlers of both option groups are empty: a click starts nothing by itself. GetSqlText
    // reads the first group's state and GroupGrid the second's.
    AddRadioGroup(QStringLiteral("报表选项"),
                  {{&rbtShowHold, "rbtShowHold", "仅显示持仓投资", 0}, {&rbtShowAll, "rbtShowAll", "显示所有投资", 1}},
                  [](int) {});
    AddRadioGroup(QStringLiteral("分组查看"),
                  {{&rbnacctgroup, "rbnacctgroup", "按账户", 0}, {&rbntypegroup, "rbntypegroup", "按投资类型", 1}},
                  [](int) {});

    VtGrid *g = GridReport;
    g->SetColCount(colCount);
    g->SetHeaders({QString(), QStringLiteral("账户名称"), QStringLiteral("账户类型"), QStringLiteral("投资名称"),
                   QStringLiteral("币种"), QStringLiteral("买入数量"), QStringLiteral("累计投入"),
                   QStringLiteral("买入均价"), QStringLiteral("卖出数量"), QStringLiteral("累计收回"),
                   QStringLiteral("卖出均价"), QStringLiteral("当前持仓"), QStringLiteral("持仓均价"),
                   QStringLiteral("持仓成本"), QStringLiteral("当前价格"), QStringLiteral("持仓市值"),
                   QStringLiteral("实际盈亏"), QStringLiteral("浮动盈亏"), QStringLiteral("累计盈亏"),
                   QStringLiteral("浮盈率%"), QStringLiteral("收益率%"), QString(), QString(), QString(), QString()});
    // The order follows Col and the headers above, 25 in all. The last four are keys and the
    // currency rate; they have no caption and no width, and InitHideCols hides them.
    const char *names[colCount] = {"nodeflag",     "acctname",     "accttype",     "objename",    "currname",
                                   "buyquantity",  "buy",          "buyprice",     "sellquantity", "sell",
                                   "sellprice",    "totalhold",    "holdprice",    "holdcost",    "price",
                                   "currentvalue", "actualmargin", "floatmargin",  "totalmargin", "floatmarginrate",
                                   "marginrate",   "acctid",       "objeid",       "currid",      "currprice"};
    for (int c = 0; c < colCount; ++c) {
        g->SetColumnName(c, QString::fromLatin1(names[c]));
        g->SetColWidths(c, c == colNodeFlag ? 18 : c >= colAcctID ? 0 : c <= colCurrName ? 96 : 92);
    }
    // Quantities and prices as the registers and the investment book show them.
    VtSetHoldingColumns(g);
    g->SetEmptyText(QStringLiteral("还没有投资，买入股票、基金或外汇后这里会列出"));
    connect(g, &VtGrid::DblClickCell, this, &TReportMasterInvestPage::GridReportDblClickCell);
    VtOnGridEnter(g, this, [this] { GridReportDblClickCell(GridReport->Row(), GridReport->Col()); });

    // The chart sheet: the pie with its dimension and measure.
    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewPiePanel(tstchart, QStringLiteral("chartINVEST"), QStringLiteral("投资比例图"),
                                        PieSeries, QStringLiteral("simprintincome"));
    chartINVEST = panel.View;
    // Each button goes in before the last item of the head, so the buttons appear in the order of
    // the calls and that item keeps its place at the end.
    const auto radio = [&](QRadioButton *&AButton, const char *AName, const char *ACaption, QButtonGroup *AGroup) {
        AButton = new QRadioButton(QString::fromUtf8(ACaption), panel.Panel);
        AButton->setObjectName(QString::fromLatin1(AName));
        AGroup->addButton(AButton);
        panel.Head->insertWidget(panel.Head->count() - 1, AButton);
    };
    // Two button groups are needed because the five buttons share one parent: without them Qt
    // would treat them as one exclusive set, and choosing a measure would clear the dimension.
    auto *dimension = new QButtonGroup(this);
    radio(trbinvetype, "trbinvetype", "投资类型", dimension);
    radio(trbproduct, "trbproduct", "投资产品", dimension);
    radio(trbaccount, "trbaccount", "账户", dimension);
    panel.Head->insertSpacing(panel.Head->count() - 1, 12);
    auto *measure = new QButtonGroup(this);
    radio(trbcost, "trbcost", "成本", measure);
    radio(trbvalue, "trbvalue", "市值", measure);
    // The defaults are set before the groups are connected, and buttonClicked comes from clicks,
    // not from setChecked, so building the page starts no refresh.
    trbinvetype->setChecked(true);
    trbvalue->setChecked(true);
    for (QButtonGroup *group : {dimension, measure})
        connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *) { RefreshSheet(); });
    charts->addWidget(panel.Panel, 1);
}

TReportMasterInvestPage::~TReportMasterInvestPage() = default;

// The first date range is applied once, on the first call; later calls leave the user's dates
// alone. The edits are set directly from the range of index 0, so they do not depend on the combo
// box signalling a change.
void TReportMasterInvestPage::InitializeVcl()
{
    TReportBasicForm::InitializeVcl();
    if (!FirstVcl())
        return;
    cbxdateselect->setCurrentIndex(0);
    TDateTime from, end;
    GetDateRangeByIndex(0, from, end);
    vclfromdate->SetDate(from);
    vclenddate->SetDate(end);
}

// The flag chooses between held investments only and all of them; the rest of the statement is
// shared with other users of the template.
void TReportMasterInvestPage::GetSqlText(QString &ASql)
{
    ASql = VtInveHoldingsTemplate(rbtShowHold->isChecked());
}

void TReportMasterInvestPage::GetSimpleStr(TReportSql &AStr)
{
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
}

// The same two days as in GetSimpleStr go along with the filter, so both sets of conditions speak
// of one period.
void TReportMasterInvestPage::GetFilterStr(TReportSql &AStr)
{
    AStr = AcctCurrSecuFilter(QStringLiteral("A.CurrID"), QStringLiteral("A.ObjeID"), QStringLiteral("A.AcctID"),
                              qMakePair(vclfromdate->Date(), vclenddate->Date()));
}

void TReportMasterInvestPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    // the keys and the rate, wherever the grouping put them
    for (const char *name : {"acctid", "objeid", "currid", "currprice"})
        AddHideCol(GridReport->ColumnByName(QString::fromLatin1(name)));
}

// Totals is cleared first, as it is a member and would otherwise add this fill to the last. The
// footer is written before the grouping, because GroupGrid looks it up through FooterRow, and the
// columns are hidden after it, once their places are settled.
void TReportMasterInvestPage::ShowGrid()
{
    Totals = TVtHoldingTotals();
    VtGrid *g = GridReport;
    g->setUpdatesEnabled(false);
    g->UnGroup();
    g->ClearRows();
    g->SetCells(colAcctName, 0, QStringLiteral("账户名称"));
    TVtQueryPtr q = OpenReportSql();
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // One reading of the record serves both the cells and the totals, so the footer cannot
        // differ from the rows above it.
        const TVtHoldingRow holding = TVtHoldingRow::Read(*q);
        ++row;
        g->SetRowCount(row + 1);
        VtFillHoldingRow(g, row, *q, holding);
        Totals.Add(holding);
    }
    VtGlobalObject()->CloseSql(q);
    VtFillHoldingFooter(g, g->AddFooterRow(), Totals);
    GroupGrid();
    InitHideCols();
    g->setUpdatesEnabled(true);
}

// Average prices and percentage rates are left out of the sums, since adding them over several
// investments gives no meaningful figure.
void TReportMasterInvestPage::GroupGrid()
{
    const bool byAcct = rbnacctgroup->isChecked();
    // Quantities as they stand; amounts at each row's currency rate.
    GroupWithSummaries(byAcct ? QStringLiteral("acctname") : QStringLiteral("accttype"),
                       byAcct ? QStringLiteral("投资账户") : QStringLiteral("投资类型"),
                       {{"buyquantity", false, VtQuantityDecimals}, {"sellquantity", false, VtQuantityDecimals},
                        {"buy", true}, {"sell", true}, {"totalhold", true, VtQuantityDecimals},
                        {"holdcost", true}, {"currentvalue", true}, {"actualmargin", true}, {"floatmargin", true},
                        {"totalmargin", true}});
    // The footer's caption stays first whichever column went.
    if (GridReport->GroupColumn() >= 0)
        GridReport->SetCells(1, GridReport->FooterRow(), QStringLiteral("总合计："));
}

// Field 1 is the cost and field 2 the market value, both turned into the base currency so that
// slices are comparable: 100 units at a price of 8 and a rate of 7 count as 5600. ReportSql must
// already be built when this runs. It is joined on with its bound values, which is why the pieces
// are TReportSql and not plain strings.
TReportSql TReportMasterInvestPage::ChartSql() const
{
    const QString sums = QStringLiteral("SUM(HoldCost*CurrPrice),SUM(TotalHold*Price*CurrPrice)");
    if (trbproduct->isChecked())
        return TReportSql(QStringLiteral("SELECT ObjeName,") + sums + QStringLiteral(" FROM (")) + ReportSql +
               QStringLiteral(") GROUP BY ObjeName");
    if (trbaccount->isChecked())
        return TReportSql(QStringLiteral("SELECT AcctName,") + sums + QStringLiteral(" FROM (")) + ReportSql +
               QStringLiteral(") GROUP BY AcctName");
    // Rows carry only the number of the account type, so the name comes from TypeAcct; a type
    // without an entry there gives no slice.
    return TReportSql(QStringLiteral("SELECT B.TypeName,") + sums + QStringLiteral(" FROM (")) + ReportSql +
           QStringLiteral(") A,TypeAcct B WHERE A.AcctType=B.TypeID GROUP BY B.TypeName");
}

void TReportMasterInvestPage::ShowChart()
{
    const TReportSql sql = ChartSql();
    QList<QPair<QString, Money>> slices;
    TVtQueryPtr q = OpenReportQuery(sql);
    // The dimension was settled in the statement; the measure is merely a choice of field, 1 or 2,
    // so both are fetched either way.
    for (q->First(); !q->Eof(); q->Next())
        slices << qMakePair(NullToStr(q->Fields(0).Value()), NullToCurr(q->Fields(trbcost->isChecked() ? 1 : 2).Value()));
    VtGlobalObject()->CloseSql(q);
    FillPie(PieSeries, slices);
}

// Both keys must be positive, which keeps rows without an account and object from opening a list.
// The conditions are added in the order they stand in the statement, each value bound right after
// its text.
void TReportMasterInvestPage::GridReportDblClickCell(int ARow, int)
{
    const int acctId = RowKey(ARow, QStringLiteral("acctid"));
    const int objeId = RowKey(ARow, QStringLiteral("objeid"));
    if (acctId <= 0 || objeId <= 0)
        return;
    const int acctType = NullToInt(VtGlobalObject()->SqlOneValue(
        QStringLiteral("SELECT AcctType FROM AcctBasic WHERE AcctID=:A"), QVariantList{acctId}));
    TReportSql s = VtAcctLinesSql();
    s += QStringLiteral(" AND A.AcctID=");
    s.Bind(acctId);
    // What the row's objeid refers to depends on the account type: for type 13 it is matched
    // against the line's currency, for type 24 the account alone selects the lines, and for the
    // others it is the object.
    if (acctType == 13) {
        s += QStringLiteral(" AND A.CurrID=");
        s.Bind(objeId);
    } else if (acctType != 24) {
        s += QStringLiteral(" AND A.ObjeID=");
        s.Bind(objeId);
    }
    s += GenDateRangeStr(QStringLiteral("A.TranDate"), vclfromdate->Date(), vclenddate->Date());
    // The ID settles the order of lines with the same date, so the list comes out the same each
    // time.
    s += QStringLiteral(" ORDER BY A.TranDate,A.ID");
    ShowTranDetail(s.Text, s.Values);
}
