/*
 * Runs one query per refresh for a calendar year and turns its rows into a sheet of quarterly fees
 * and gains, or into bars for one object. GetSqlText supplies the select, while GetSimpleStr and
 * GetFilterStr take the year from vclyear for its conditions. ShowGrid and ShowChart each open the
 * statement themselves and read the same FQ and IQ fields, so neither depends on the other having
 * run. The grid's column names tie the parts together: header bands, group sums, the footer and
 * the double click find their columns by name, because grouping can move them.
 */
#include "ReportInvestInexFrm.h"

#include "InveBookFrm.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtSummary.h"
#include "VtTheme.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Headers, names and widths are laid down in the order of Col: three leading columns, four pairs
// for the quarters, four year columns and the object key, 16 in all. A column added to Col needs
// its place in each of these lists.
TReportInvestInexPage::TReportInvestInexPage(QWidget *parent) : TInvestReportForm(parent)
{
    lblreporttitle->setText(QStringLiteral("投资费用与盈亏统计表"));
    AddSheetButtons();
    vclyear = AddYearSpin(QStringLiteral("vclyear"), QStringLiteral("统计年度："));
    OptionLayout()->addStretch(1);

    VtGrid *g = GridReport;
    g->SetColCount(colCount);
    QStringList headers{QString(), QStringLiteral("账户"), QStringLiteral("投资")};
    for (int q = 0; q < 4; ++q)
        headers << QStringLiteral("费用") << QStringLiteral("盈亏");
    headers << QStringLiteral("费用") << QStringLiteral("盈亏") << QStringLiteral("人民币费用")
            << QStringLiteral("人民币盈亏") << QString();
    g->SetHeaders(headers);
    // The names are more than labels: FillGrid passes them as sum columns, and
    // gridreportDblClickCell reads the quarter out of their last character. Renaming one here
    // means changing those places too.
    const char *names[colCount] = {"groupid", "acctname", "objename", "fq1", "iq1", "fq2", "iq2", "fq3",
                                   "iq3",     "fq4",      "iq4",      "fee", "iparam", "rmbfee", "rmbiparam",
                                   "objeid"};
    for (int c = 0; c < colCount; ++c) {
        g->SetColumnName(c, QString::fromLatin1(names[c]));
        g->SetColWidths(c, c == colGroupID ? 18 : c == colObjeID ? 0 : c <= colObjeName ? 110 : 78);
        // Names read from the left (the frozen columns show them whole).
        if (c > colObjeName)
            g->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The six gain columns, including the base-currency one, are marked as such; the fee columns
    // are not.
    for (int c : {int(colIQ1), int(colIQ2), int(colIQ3), int(colIQ4), int(colIParam), int(colRMBIParam)})
        g->SetGainColumn(c);
    VtSetHeaderBands(g, {{QStringLiteral("fq1"), QStringLiteral("iq1"), QStringLiteral("1季度")},
                         {QStringLiteral("fq2"), QStringLiteral("iq2"), QStringLiteral("2季度")},
                         {QStringLiteral("fq3"), QStringLiteral("iq3"), QStringLiteral("3季度")},
                         {QStringLiteral("fq4"), QStringLiteral("iq4"), QStringLiteral("4季度")}});
    g->SetEmptyText(QStringLiteral("这一年没有投资交易，请换一个年度后按“刷新报表”"));
    connect(g, &VtGrid::DblClickCell, this, &TReportInvestInexPage::gridreportDblClickCell);
    VtOnGridEnter(g, this, [this] { gridreportDblClickCell(GridReport->Row(), GridReport->Col()); });

    auto *charts = new QVBoxLayout(tstchart);
    TInexChartPanel panel = NewChartPanel(tstchart, QStringLiteral("charttrantype"),
                                          QStringLiteral("投资费用与盈亏对比图"), new QChart(),
                                          QStringLiteral("simprintTrantype"));
    charttrantype = panel.View;
    Simtrantypelist = AddChartMenu(panel, QStringLiteral("Simtrantypelist"), QStringLiteral("投资"));
    // The two names are result fields of GetSqlText's outer select: the caption to offer and the
    // key that ShowChart later compares with ObjeID.
    SetChartChoices(Simtrantypelist, QStringLiteral("ObjeName"), QStringLiteral("ObjeID"));
    charts->addWidget(panel.Panel, 1);
}

TReportInvestInexPage::~TReportInvestInexPage() = default;

void TReportInvestInexPage::GetSqlText(QString &ASql)
{
    // Each record's fee and gain in its quarter, by the month of its date.
    QString quarters;
    // Quarter q covers the months 3q+1 to 3q+3, so q = 1 gives '04' to '06'. Both bounds are
    // padded to two digits because strftime returns the month as text and the comparison is one of
    // text: '4' would sort after '10'. Outside its quarter a record adds 0, so each record's
    // amounts land in exactly one FQ and IQ pair.
    for (int q = 0; q < 4; ++q) {
        const QString cond = QStringLiteral("strftime('%m',a.TranDate)>='%1' AND strftime('%m',a.TranDate)<='%2'")
                                 .arg(3 * q + 1, 2, 10, QLatin1Char('0'))
                                 .arg(3 * q + 3, 2, 10, QLatin1Char('0'));
        quarters += QStringLiteral(",") + SqlCaseWhen(cond, QStringLiteral("a.Fee"), QStringLiteral("0")) +
                    QStringLiteral(" AS FQ%1,").arg(q + 1) +
                    SqlCaseWhen(cond, QStringLiteral("a.IParam"), QStringLiteral("0")) +
                    QStringLiteral(" AS IQ%1").arg(q + 1);
    }
    QString sums;
    for (int q = 1; q <= 4; ++q)
        sums += QStringLiteral(",SUM(FQ%1) AS FQ%1,SUM(IQ%1) AS IQ%1").arg(q);
    // The accounts drive the read: their records through the account's index.
    // A record's gain is what the holdings count as realised for it: its
    // gain and loss lines of the object, so a dividend counts beside a sale.
    const QString gain = QStringLiteral("IFNULL((SELECT SUM(G.Income-G.Expense) FROM (") + VtObjectGainLinesSql() +
                         QStringLiteral(") G WHERE G.TranID=a.TranID AND G.AcctID=a.AcctIDA AND G.ObjeID=a.ObjeIDA),0)");
    // Three levels are needed: the innermost select works out the gain as IParam, the middle one
    // can then use that alias in its quarter cases, and the outer one sums per account and object.
    // SumFee and SumIparam stay in the record's currency; the RMB pair multiplies each record by
    // its currency's Price before summing, so a fee of 10 at a price of 7 adds 70. SQLite keeps
    // the table order of a CROSS JOIN, which is what holds AcctBasic in front.
    ASql = QStringLiteral("SELECT AcctName,ObjeID,ObjeName,ChineseName,SUM(Fee) AS SumFee,SUM(IParam) AS SumIparam,"
                          "SUM(Fee*Price) AS RMBFee,SUM(IParam*Price) AS RMBIParam") +
           sums +
           QStringLiteral(" FROM (SELECT ObjeID,AcctName,ObjeName,ChineseName,Price,TranDate,Fee,IParam") + quarters +
           QStringLiteral(" FROM (SELECT c.ObjeID AS ObjeID,b.AcctName AS AcctName,c.ObjeName AS ObjeName,"
                          "d.ChineseName AS ChineseName,d.Price AS Price,a.TranDate AS TranDate,a.Fee AS Fee,") +
           gain +
           QStringLiteral(" AS IParam FROM AcctBasic b CROSS JOIN TranRecord a,ObjeList c,ObjeCurrency d WHERE "
                          "a.ObjeIDA=c.ObjeID AND a.AcctIDA=b.AcctID AND a.CurrIDA=d.ObjeID AND b.AcctType IN "
                          "(20,21,22,23,25,26,27,28) %s) a) GROUP BY AcctName,ObjeID,ObjeName,ChineseName");
}

// Both bounds are days of the same year, so the month alone is enough to tell the quarters apart
// in GetSqlText; a longer range would add the same quarter of different years together.
void TReportInvestInexPage::GetSimpleStr(TReportSql &AStr)
{
    const int y = vclyear->value();
    AStr = GenDateRangeStr(QStringLiteral("A.TranDate"), TDateTime::Encode(y, 1, 1), TDateTime::Encode(y, 12, 31));
}

// The A prefix means TranRecord, alias a in the innermost select; SQLite ignores the case of
// names. The outer derived table is also called a but has no CurrIDA or AcctIDA, so these
// conditions fit only the inner level.
void TReportInvestInexPage::GetFilterStr(TReportSql &AStr)
{
    const int y = vclyear->value();
    AStr = AcctCurrSecuFilter(QStringLiteral("A.CurrIDA"), QStringLiteral("A.ObjeIDA"), QStringLiteral("A.AcctIDA"),
                              qMakePair(TDateTime::Encode(y, 1, 1), TDateTime::Encode(y, 12, 31)));
}

// The key column is looked up by name because this runs after the grouping, when its position may
// differ from colObjeID.
void TReportInvestInexPage::InitHideCols()
{
    TReportBasicForm::InitHideCols();
    ClearHideCols();
    AddHideCol(GridReport->ColumnByName(QStringLiteral("objeid")));
}

// The old grouping is undone first, since FillGrid writes cells by their Col position. Hiding
// comes last, once the grouping has settled the columns, and painting is held back until then.
void TReportInvestInexPage::ShowGrid()
{
    GridReport->setUpdatesEnabled(false);
    GridReport->UnGroup();
    GridReport->ClearRows();
    FillGrid();
    InitHideCols();
    GridReport->setUpdatesEnabled(true);
}

// Writes the rows, then the footer, then the groups. With no rows the totals stay at zero and the
// footer is still written.
void TReportInvestInexPage::FillGrid()
{
    TotalFee = TotalIParam = Money();
    VtGrid *g = GridReport;
    TVtQueryPtr q = OpenReportSql();
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const auto money = [&q](const QString &name) { return NullToCurr(q->Value(name)); };
        ++row;
        // Row 0 belongs to the header, so data row n needs n + 1 rows in the grid.
        g->SetRowCount(row + 1);
        AssignCells(colAcctName, row, NullToStr(q->Value(QStringLiteral("AcctName"))));
        AssignCells(colObjeName, row, NullToStr(q->Value(QStringLiteral("ObjeName"))));
        // Fee and gain alternate, hence the step of two: k = 2 gives colFQ1 + 4, which is colFQ3.
        for (int k = 0; k < 4; ++k) {
            MoneyCell(colFQ1 + 2 * k, row, money(QStringLiteral("FQ%1").arg(k + 1)));
            MoneyCell(colIQ1 + 2 * k, row, money(QStringLiteral("IQ%1").arg(k + 1)));
        }
        MoneyCell(colFee, row, money(QStringLiteral("SumFee")));
        MoneyCell(colIParam, row, money(QStringLiteral("SumIparam")));
        const Money rmbFee = money(QStringLiteral("RMBFee"));
        const Money rmbIParam = money(QStringLiteral("RMBIParam"));
        MoneyCell(colRMBFee, row, rmbFee);
        MoneyCell(colRMBIParam, row, rmbIParam);
        AssignCells(colObjeID, row, NullToStr(q->Value(QStringLiteral("ObjeID"))));
        // Only the base-currency amounts are totalled, as the rows may be in different currencies.
        TotalFee += rmbFee;
        TotalIParam += rmbIParam;
    }
    VtGlobalObject()->CloseSql(q);
    g->AddFooterRow();
    QList<TInvestSum> sums;
    for (const char *name : {"fq1", "iq1", "fq2", "iq2", "fq3", "iq3", "fq4", "iq4", "fee", "iparam", "rmbfee",
                             "rmbiparam"})
        sums << TInvestSum{name};
    GroupWithSummaries(QStringLiteral("acctname"), QStringLiteral("投资"), sums);
    // The footer: the base-currency totals in one cell over the amounts.
    const int footer = g->FooterRow();
    // The position is asked for after the grouping, not taken from colFQ1.
    const int first = g->ColumnByName(QStringLiteral("fq1"));
    g->SetCells(first, footer,
                QStringLiteral("人民币总合计") + VtSummaryGap()
                    + TVtSummary().Amount(QStringLiteral("费用"), TotalFee).Amount(QStringLiteral("盈亏"), TotalIParam).PlainText());
    g->CellItem(first, footer)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Twelve cells: four pairs of quarters, the year's fee and gain, and the two base-currency
    // columns.
    g->MergeCells(first, footer, 12, 1);
}

// Reads the query again rather than the grid, so group and summary rows cannot enter the bars.
// Amounts are in the records' own currency.
void TReportInvestInexPage::ShowChart()
{
    QChart *chart = charttrantype->chart();
    ResetChart(chart);
    const int chosen = Simtrantypelist->property("vtTag").toInt();
    // The object's quarters over every account that holds it.
    QList<double> fees(4, 0.0), gains(4, 0.0);
    TVtQueryPtr q = OpenReportSql();
    for (q->First(); !q->Eof(); q->Next()) {
        if (NullToInt(q->Value(QStringLiteral("ObjeID"))) != chosen)
            continue;
        for (int k = 0; k < 4; ++k) {
            fees[k] += NullToCurr(q->Value(QStringLiteral("FQ%1").arg(k + 1))).ToDouble();
            gains[k] += NullToCurr(q->Value(QStringLiteral("IQ%1").arg(k + 1))).ToDouble();
        }
    }
    VtGlobalObject()->CloseSql(q);
    QStringList labels;
    // The sign is dropped after the adding up, so the bars compare sizes: a gain of 500 and a loss
    // of 800 in one quarter draw a bar of 300, not 1300.
    for (int k = 0; k < 4; ++k) {
        labels << QStringLiteral("%1季度").arg(k + 1);
        fees[k] = std::abs(fees[k]);
        gains[k] = std::abs(gains[k]);
    }
    VtFillBarChart(chart, labels,
                   {{QStringLiteral("费用"), fees, VtThemeColor::Expense},
                    {QStringLiteral("盈亏"), gains, VtThemeColor::Income}});
}

// Only the object is handed on, not the row's account, so the list is not limited to the account
// the user clicked in. A row without a positive object key does nothing.
void TReportInvestInexPage::gridreportDblClickCell(int ARow, int ACol)
{
    const int objeId = RowKey(ARow, QStringLiteral("objeid"));
    if (objeId <= 0)
        return;
    const int y = vclyear->value();
    TDateTime from = TDateTime::Encode(y, 1, 1);
    TDateTime end = TDateTime::Encode(y, 12, 31);
    // A quarter's fee or gain column gives its quarter; any other the year.
    const QString name = GridReport->ColumnName(ACol);
    // The middle letter matters: "fee" also has three characters and starts with f, but its second
    // letter is not q, so it falls to the whole year.
    if (name.size() == 3 && (name.startsWith(QLatin1Char('f')) || name.startsWith(QLatin1Char('i')))
        && name.at(1) == QLatin1Char('q')) {
        // For "iq3" k is 2, so the range starts on 1 July; three months on, less a day, gives 30
        // September.
        const int k = name.at(2).digitValue() - 1;
        from = TDateTime::Encode(y, 3 * k + 1, 1);
        end = from.AddMonths(3).AddDays(-1);
    }
    ShowObjeLines(objeId, from, end);
}
