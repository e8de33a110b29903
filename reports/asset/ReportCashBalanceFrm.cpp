/*
 * Shows current money from the stored balances, as a grouped grid and as a pie. LoadRows joins the
 * report statement's rows and the money-market fund rows into one list, which ShowGrid and
 * ShowChart each load afresh. ShowGrid writes the rows and footer into an ungrouped grid and
 * leaves the grouping to Regroup, which the radio buttons also call. Regroup works on the rows
 * already in the grid and runs no query of its own.
 */
#include "ReportCashBalanceFrm.h"

#include "VtGlobal.h"
#include "VtGrid.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Positions in the ungrouped grid only; once grouped, the account ID is found by its column name.
enum : int { colNode, colType, colName, colCurrency, colAmount, colBase, colAcctID };

} // namespace

TReportCashBalancePage::TReportCashBalancePage(QWidget *parent) : TAssetReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("流动资金余额"));
    // the page shows stored balances: its date is today
    lblcurrency->hide();
    lbldate = new QLabel(TopStrip());
    lbldate->setObjectName(QStringLiteral("lbldate"));
    const TDateTime today = TDateTime::Today();
    // Month and day are padded to two digits: 5 March 2024 reads 日期：2024年03月05日.
    lbldate->setText(QStringLiteral("日期：%1年%2月%3日")
                         .arg(today.Year(), 4, 10, QLatin1Char('0'))
                         .arg(today.Month(), 2, 10, QLatin1Char('0'))
                         .arg(today.Date().day(), 2, 10, QLatin1Char('0')));
    TopLayout()->insertWidget(0, lbldate);
    AddSheetButtons();

    // Tag 1 (rbnacct) groups by type, tag 0 (rbntype) by currency.
    AddRadioGroup(QStringLiteral("查看方式"),
                  {{&rbntype, "rbntype", "按币种查看", 0}, {&rbnacct, "rbnacct", "按类型查看", 1}},
                  [this](int ATag) { Regroup(ATag == 1); });
    rbnacct->setChecked(true);
    OptionLayout()->addStretch(1);

    // The account ID column has no header and width 0; it is there for RowAcctID.
    SetupAcctGrid({QString(), QStringLiteral("类型"), QStringLiteral("账户名称"), QStringLiteral("币种"),
                   QStringLiteral("余额"), QStringLiteral("折本币余额"), QString()},
                  {20, 140, 260, 90, 150, 150, 0}, colAmount, colBase, colAcctID,
                  [this](int ARow) { GridReportDblClickCell(ARow, 0); });

    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewPiePanel(tstchart, QStringLiteral("chartincome"), QStringLiteral("流动资金分布"), Series1,
                                        QStringLiteral("simprintincome"));
    chartincome = panel.View;
    charts->addWidget(panel.Panel, 1);
}

TReportCashBalancePage::~TReportCashBalancePage() = default;

void TReportCashBalancePage::GetSqlText(QString &ASql)
{
    // Type 50, a short-term debt on the balance sheet, counts here only while its balance is
    // positive. The order by TypeID matters: Regroup does not gather the types itself and relies
    // on equal ones standing together.
    ASql = QStringLiteral(
        "SELECT  A.AcctID,A.AcctName,D.TypeID,D.TypeName,C.ChineseName, B.Quantity AS Amount,"
        "B.Quantity*C.Price  AS RMBAmount FROM  AcctBasic A,AcctBalance B,ObjeCurrency  C,TypeAcct D"
        " WHERE A.AcctID=B.AcctID AND B.CurrID=C.ObjeID AND A.AcctType=D.TypeID AND B.Quantity>0"
        "  AND  A.AcctType IN (10,11,12,13,14,15,50) %s ORDER BY D.TypeID,A.AcctID,C.ObjeID");
}

void TReportCashBalancePage::GetFilterStr(TReportSql &AStr)
{
    // Currency and object are tested on the balance row (B); the account column keeps its default,
    // A.AcctID, which fits this statement's alias.
    AStr = AcctCurrSecuFilter(QStringLiteral("B.CurrID"), QStringLiteral("B.ObjeID"));
}

void TReportCashBalancePage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    // Regrouping moves the key column, so the position hidden before is dropped and looked up
    // again.
    ClearHideCols();
    // the key column, wherever the grouping put it
    AddHideCol(GridReport->ColumnByName(QStringLiteral("acctid")));
}

QList<TReportCashBalancePage::TCashRow> TReportCashBalancePage::LoadRows()
{
    QList<TCashRow> rows;
    TVtQueryPtr q = OpenReportSql();
    // The values follow the field order of TCashRow. Amount and Base are both Money, so swapping
    // them would still compile.
    for (q->First(); !q->Eof(); q->Next())
        rows << TCashRow{NullToStr(q->Value(QStringLiteral("TypeName"))), NullToStr(q->Value(QStringLiteral("AcctName"))),
                         NullToStr(q->Value(QStringLiteral("ChineseName"))),
                         NullToCurr(q->Value(QStringLiteral("Amount"))), NullToCurr(q->Value(QStringLiteral("RMBAmount"))),
                         NullToInt(q->Value(QStringLiteral("AcctID")))};
    VtGlobalObject()->CloseSql(q);

    // money-market funds: each unit is worth one unit of its currency
    TVtQueryPtr f = VtGlobalObject()->OpenSql(
        QStringLiteral(" SELECT a.AcctID,a.AcctName,b.CurrID,b.Quantity,c.OpenFundName,b.Quantity*d.Price AS BaseQuantity,"
                       "d.ChineseName FROM AcctBasic a,AcctBalance b,ObjeOpenFund c,ObjeCurrency d"
                       " WHERE a.AcctType=21 AND a.AcctID=b.AcctID AND b.ObjeID=c.ObjeID AND b.CurrID=d.ObjeID"
                       " AND c.ObjectClass=:C ORDER BY a.AcctID,b.ObjeID"),
        QVariantList{QStringLiteral("货币型")});
    // These rows come last under one type name, so they form a single block in the type view. 1000
    // units in a currency priced at 7 give an amount of 1000 and a base value of 7000.
    for (f->First(); !f->Eof(); f->Next())
        rows << TCashRow{QStringLiteral("货币基金"),
                         NullToStr(f->Value(QStringLiteral("OpenFundName"))) + QStringLiteral("-")
                             + NullToStr(f->Value(QStringLiteral("AcctName"))),
                         NullToStr(f->Value(QStringLiteral("ChineseName"))),
                         NullToCurr(f->Value(QStringLiteral("Quantity"))),
                         NullToCurr(f->Value(QStringLiteral("BaseQuantity"))),
                         NullToInt(f->Value(QStringLiteral("AcctID")))};
    VtGlobalObject()->CloseSql(f);
    return rows;
}

void TReportCashBalancePage::ShowGrid()
{
    GridReport->setUpdatesEnabled(false);
    // The col constants hold only without grouping, so it is undone before any cell is written.
    GridReport->UnGroup();
    GridReport->ClearRows();
    Money total;
    int row = 0;
    for (const TCashRow &r : LoadRows()) {
        ++row;
        // Row 0 is the header: the third data row is row 3 and needs a row count of 4.
        GridReport->SetRowCount(row + 1);
        AssignCells(colType, row, r.Type);
        AssignCells(colName, row, r.Name);
        AssignCells(colCurrency, row, r.Currency);
        VtMoneyCellOrBlank(GridReport, colAmount, row, r.Amount);
        VtMoneyCellOrBlank(GridReport, colBase, row, r.Base);
        AssignCells(colAcctID, row, r.AcctID);
        total += r.Base;
    }

    // The footer is filled before Regroup, while colName and colBase still point at their columns.
    const int footer = GridReport->AddFooterRow();
    AssignCells(colName, footer, QStringLiteral("合计："));
    VtMoneyCellOrBlank(GridReport, colBase, footer, total);
    GridReport->SetCellBold(colType, footer, true);
    GridReport->SetCellBold(colBase, footer, true);
    // a refresh always shows the rows by type, and says so
    rbnacct->setChecked(true);
    // Called directly because setChecked on a button that is already checked emits no signal.
    // Should the button's handler have run as well, the repeat is harmless, as Regroup starts by
    // ungrouping.
    Regroup(true);
    GridReport->setUpdatesEnabled(true);
}

void TReportCashBalancePage::Regroup(bool AByType)
{
    GridReport->UnGroup();
    // Header and footer alone make 2 rows, so an empty report is not grouped; one data row makes 3
    // and is.
    if (GridReport->RowCount() > 1 + (GridReport->FooterRow() > 0 ? 1 : 0))
        // the caption stands first in both views, where the type was; the
        // rows come in type order, so only the currencies are gathered
        GridReport->Group(AByType ? colType : colCurrency, {VtGrid::TVtGroupSum{colBase}}, colType, !AByType);
    // Must follow the grouping, which decides where the account ID column ends up.
    InitHideCols();
}

void TReportCashBalancePage::ShowChart()
{
    // the rows the grid's total adds up, money-market funds included
    QList<QPair<QString, Money>> slices;
    // An account held in two currencies gives two slices, told apart by the currency SliceName
    // adds.
    for (const TCashRow &r : LoadRows())
        slices << qMakePair(SliceName(r.Name, r.Currency), r.Base);
    FillPie(Series1, slices);
}

void TReportCashBalancePage::GridReportDblClickCell(int ARow, int)
{
    // Header, group and footer rows give 0 and open nothing. With no date passed, the lines run
    // over the account's whole history, oldest first; a fund row opens its whole account, not just
    // that fund.
    if (const int acctId = RowAcctID(ARow))
        ShowAcctLines(acctId);
}
