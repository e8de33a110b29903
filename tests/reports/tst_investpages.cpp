// The investment report pages on the two-year fixture book.
#include "VtTest.h"
#include "VtSummary.h"

#include <QFontMetrics>
#include <QStyle>

#include "ReportMasterInvestFrm.h"
#include "InveBookFrm.h"
#include "ReportDetailInvestFrm.h"
#include "ReportYearInvestFrm.h"
#include "ReportInvestInexFrm.h"
#include "ReportInvestTrendFrm.h"
#include "VtChart.h"
#include "VtGridBands.h"
#include "VtGridFrozen.h"
#include "VtShownWhole.h"
#include "VtTheme.h"
#include "TransactFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtTransactDlg.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridSummary.h"
#include "VtQueryPlan.h"
#include "VtRelation.h"
#include "VtReportTestKit.h"
#include "ReportOptionFrm.h"

#include <QComboBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSpinBox>
#include <QBarSet>
#include <QMenu>
#include <QAction>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    vttest::TFixtureBook book{dir.filePath(QStringLiteral("fixture.vtb"))};
};

QString Cell(const VtGrid *g, const char *col, int row)
{
    return g->Cells(g->ColumnByName(QString::fromLatin1(col)), row);
}

Money CellMoney(const VtGrid *g, const char *col, int row)
{
    return g->CellMoney(g->ColumnByName(QString::fromLatin1(col)), row);
}

// The data row of an object (its "投资名称").
int RowOfObje(const VtGrid *g, const QString &name)
{
    for (int r = 1; r < g->RowCount(); ++r)
        if (!g->IsGroupRow(r) && !g->IsFooterRow(r) && Cell(g, "objename", r) == name)
            return r;
    return -1;
}

// The summary row closing a row's group.
int SummaryOf(const VtGrid *g, int row)
{
    for (int r = row; r < g->RowCount(); ++r)
        if (VtIsGroupSummaryRow(g, r))
            return r;
    return -1;
}

// The transactions a statement lists.
QList<int> Listed(TGlobalObject *book, const TReportSql &sql)
{
    QList<int> ids;
    TVtQueryPtr q = book->OpenSql(sql.Text, sql.Values);
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Value(QStringLiteral("TranID")));
    book->CloseSql(q);
    return ids;
}

} // namespace

class TestMasterInvestPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The stock of 2013: 100 bought at 20 with a fee of 5, 50 sold at 25
    // with a fee of 3 (the gain booked to 投资收益), at the current 24. A
    // range that starts on the buy day holds it; 2014's dividend is outside.
    // Shown as the program shows it (the theme's look), every text of the
    // list is whole, the group captions in the frozen columns included
    // ("银行理财产品", the bank products' type, once lost its last
    // character at the frozen columns' edge).
    void everyTextWhole_data()
    {
        QTest::addColumn<bool>("byType");
        QTest::newRow("by account") << false;
        QTest::newRow("by type") << true;
    }
    void everyTextWhole()
    {
        QFETCH(bool, byType);
        VtApplyTheme();
        Fixture f;
        TReportMasterInvestPage page;
        page.resize(1280, 660);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.ActivatePage();
        if (byType)
            page.rbntypegroup->click();
        page.vclredo->click();
        QCoreApplication::processEvents();
        const VtGrid *g = page.GridReport;
        QVERIFY(VtFrozenColumnCount(g) > 0);
        const QStringList cut = vttest::CutCells(g);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void theStockOf2013_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("the calendar year") << "2013-01-01";
        QTest::newRow("from the buy day") << "2013-04-02";
    }
    void theStockOf2013()
    {
        QFETCH(QString, from);
        Fixture f;
        f.book.Global()->ExecSql(QStringLiteral("UPDATE ObjeList SET Price=24 WHERE StandardCode='600001'"));
        TReportMasterInvestPage page;
        page.ActivatePage();
        QCOMPARE(page.cbxdateselect->currentText(), QStringLiteral("所有"));
        page.vclfromdate->SetDate(*TDateTime::FromSqlText(from));
        page.vclenddate->SetDate(TDateTime::Encode(2013, 12, 31));
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const int stock = RowOfObje(g, QStringLiteral("华夏股份"));
        QVERIFY(stock > 0);
        const QList<QPair<const char *, const char *>> expected{
            {"buyquantity", "100.0000"}, {"buy", "2,005.00"},       {"buyprice", "20.0500"},
            {"sellquantity", "50.0000"}, {"sell", "1,247.00"},      {"sellprice", "24.9400"},
            {"totalhold", "50.0000"},   {"holdprice", "20.0500"},   {"holdcost", "1,002.50"},
            {"price", "24.0000"},       {"currentvalue", "1,200.00"}, {"actualmargin", "244.50"},
            {"floatmargin", "197.50"},  {"totalmargin", "442.00"},  {"floatmarginrate", "19.70"},
            {"marginrate", "22.04"}};
        for (const auto &[col, text] : expected)
            QVERIFY2(Cell(g, col, stock) == QString::fromUtf8(text),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(col), Cell(g, col, stock))));
    }

    // Over every date the stock's realised gain holds the sale's 244.50 and
    // the dividend of 25 (a line of the object, none on the holding's
    // account); a range that leaves the dividend out leaves it out.
    void realisedWithTheDividend_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("realised");
        QTest::newRow("every date") << "2014-12-31" << "269.50";
        QTest::newRow("before the dividend") << "2014-05-19" << "244.50";
    }
    void realisedWithTheDividend()
    {
        QFETCH(QString, end);
        Fixture f;
        TReportMasterInvestPage page;
        page.ActivatePage();
        page.vclenddate->SetDate(*TDateTime::FromSqlText(end));
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const int stock = RowOfObje(g, QStringLiteral("华夏股份"));
        QVERIFY(stock > 0);
        QTEST(Cell(g, "actualmargin", stock), "realised");
        QCOMPARE(CellMoney(g, "totalmargin", stock),
                 CellMoney(g, "actualmargin", stock) + CellMoney(g, "floatmargin", stock));
        // Names from the left, figures from the right.
        QVERIFY(g->ColumnAlignment(g->ColumnByName(QStringLiteral("objename"))) & Qt::AlignLeft);
        QVERIFY(g->ColumnAlignment(g->ColumnByName(QStringLiteral("totalhold"))) & Qt::AlignRight);
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }

    // By account and by type: a row opens each group, a summary row closes
    // it (quantities plain, money at the currency's rate), the footer adds
    // the base currency; the pie's slices are the summaries.
    void groupsSummariesAndPie_data()
    {
        QTest::addColumn<bool>("byType");
        QTest::newRow("by account") << false;
        QTest::newRow("by type") << true;
    }
    void groupsSummariesAndPie()
    {
        QFETCH(bool, byType);
        Fixture f;
        TReportMasterInvestPage page;
        page.ActivatePage();
        if (byType)
            page.rbntypegroup->click();
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        QCOMPARE(g->Cells(1, 0), byType ? QStringLiteral("投资类型") : QStringLiteral("投资账户"));
        QCOMPARE(g->GroupColumn(), byType ? int(TReportMasterInvestPage::colAcctType)
                                          : int(TReportMasterInvestPage::colAcctName));
        // The dollars of 外汇: USD 350 at price 1, no price or average; the
        // summary at 7.0.
        const int dollars = RowOfObje(g, QStringLiteral("美元"));
        QVERIFY(dollars > 0);
        QCOMPARE(Cell(g, "currentvalue", dollars), QStringLiteral("350.00"));
        QCOMPARE(Cell(g, "price", dollars), QString());
        QCOMPARE(Cell(g, "holdprice", dollars), QString());
        const int summary = SummaryOf(g, dollars);
        QVERIFY(summary > dollars);
        QCOMPARE(g->Cells(1, summary), QStringLiteral("小计"));
        QCOMPARE(CellMoney(g, "currentvalue", summary), Money(2450));
        QVERIFY(VtIsGroupHeadRow(g, g->GroupRowOf(dollars)));
        // Every summary together is the footer.
        Money cost, value;
        QMap<QString, Money> values;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (!VtIsGroupSummaryRow(g, r))
                continue;
            cost += CellMoney(g, "holdcost", r);
            value += CellMoney(g, "currentvalue", r);
            // The head row above names the group.
            int head = r - 1;
            while (!VtIsGroupHeadRow(g, head))
                --head;
            values[g->Cells(1, head)] = CellMoney(g, "currentvalue", r);
        }
        const int footer = g->FooterRow();
        QCOMPARE(g->Cells(1, footer), QStringLiteral("总合计："));
        QCOMPARE(CellMoney(g, "holdcost", footer), cost);
        QCOMPARE(CellMoney(g, "currentvalue", footer), value);
        QCOMPARE(page.Totals.Value, value);
        // The four key columns are left out of printouts, after grouping.
        QCOMPARE(page.HideColList().size(), 4);
        for (int col : page.HideColList())
            QVERIFY(g->ColWidths(col) == 0);

        // The pie by type (by account when grouped by account): slice = summary.
        if (!byType)
            page.trbaccount->click();
        page.btntabmaster->click();
        QCOMPARE(page.PieSeries->count(), values.size());
        for (QPieSlice *slice : page.PieSeries->slices()) {
            const QString name = slice->property("vtName").toString();
            QVERIFY2(values.contains(name), qPrintable(name));
            QCOMPARE(Money::FromDouble(slice->value()), values.value(name));
        }
    }

    // After a sell the cost pie holds what the holding still cost, the
    // value pie what it is worth: the stock of 2013, 100 bought for 2005,
    // 50 sold, keeps a cost of 1002.50 at 24 a share (1200); an object sold
    // out has no slice.
    void pieAfterASell_data()
    {
        QTest::addColumn<bool>("cost");
        QTest::addColumn<QString>("stock");
        QTest::newRow("cost") << true << "1002.5";
        QTest::newRow("value") << false << "1200";
    }
    void pieAfterASell()
    {
        QFETCH(bool, cost);
        QFETCH(QString, stock);
        Fixture f;
        f.book.Global()->ExecSql(QStringLiteral("UPDATE ObjeList SET Price=24 WHERE StandardCode='600001'"));
        TReportMasterInvestPage page;
        page.ActivatePage();
        page.rbtShowAll->click();
        page.trbproduct->click();
        (cost ? page.trbcost : page.trbvalue)->click();
        page.btntabmaster->click();
        QMap<QString, double> slices;
        for (QPieSlice *slice : page.PieSeries->slices())
            slices[slice->property("vtName").toString()] = slice->value();
        QCOMPARE(Money::FromDouble(slices.value(QStringLiteral("华夏股份"))), Amount(qPrintable(stock)));
        QVERIFY(!slices.contains(QStringLiteral("东方电子")));
        // the grid's cost of the row is the slice's
        page.btntabdetail->click();
        const int row = RowOfObje(page.GridReport, QStringLiteral("华夏股份"));
        QCOMPARE(CellMoney(page.GridReport, cost ? "holdcost" : "currentvalue", row), Amount(qPrintable(stock)));
    }

    // The filter dialog starts from the page's own dates: the summary's
    // range, the fees page's year.
    void filterGetsThePagesDates_data()
    {
        QTest::addColumn<bool>("fees");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("end");
        QTest::newRow("holdings summary") << false << "2013-04-02" << "2013-11-30";
        QTest::newRow("fees and gains") << true << "2013-01-01" << "2013-12-31";
    }
    void filterGetsThePagesDates()
    {
        QFETCH(bool, fees);
        QFETCH(QString, from);
        QFETCH(QString, end);
        Fixture f;
        DialogScripts scripts;
        QList<TDateTime> shown;
        scripts.On<TReportOptionForm>([&](TReportOptionForm &form) {
            shown << form.vclmintrandate->Date() << form.vclmaxtrandate->Date();
        });
        TReportMasterInvestPage summary;
        TReportInvestInexPage year;
        if (fees) {
            year.ActivatePage();
            year.vclyear->setValue(2013);
            year.lblprintfw->click();
        } else {
            summary.ActivatePage();
            summary.vclfromdate->SetDate(TDateTime::Encode(2013, 4, 2));
            summary.vclenddate->SetDate(TDateTime::Encode(2013, 11, 30));
            summary.lblprintfw->click();
        }
        QCOMPARE(shown, (QList<TDateTime>{*TDateTime::FromSqlText(from), *TDateTime::FromSqlText(end)}));
    }

    // Each rate divides by what its tooltip names: 收益率% the whole gain
    // (realised, floating, the dividend) by the money put in, the cost of
    // every buy, so a holding sold down or out keeps a readable return;
    // 浮盈率% the floating gain by the cost still held. Worked by hand:
    //   华夏股份 100 bought at 20 + fee 5 = 2005; 50 sold at 25 - fee 3 =
    //     1247, their cost 1002.50, realised 244.50; dividend 25; 50 held at
    //     28 = 1400 on a cost of 1002.50, floating 397.50; total 667:
    //     收益率 667 / 2005 = 33.27%, 浮盈率 397.50 / 1002.50 = 39.65%.
    //   东方电子 200 bought at 10 + fee 5 = 2005, all sold at 12 - fee 6 =
    //     2394: gain 389, 收益率 389 / 2005 = 19.40%, nothing floating.
    void ratesOnTheMoneyPutIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("floatRate");
        QTest::addColumn<QString>("marginRate");
        QTest::newRow("part sold") << QStringLiteral("华夏股份") << "39.65" << "33.27";
        QTest::newRow("sold out") << QStringLiteral("东方电子") << "" << "19.40";
    }
    void ratesOnTheMoneyPutIn()
    {
        QFETCH(QString, name);
        Fixture f;
        f.book.Global()->ExecSql(QStringLiteral("UPDATE ObjeList SET Price=28 WHERE StandardCode='600001'"));
        TReportMasterInvestPage page;
        page.ActivatePage();
        page.rbtShowAll->click();
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const int row = RowOfObje(g, name);
        QVERIFY(row > 0);
        QTEST(Cell(g, "floatmarginrate", row), "floatRate");
        QTEST(Cell(g, "marginrate", row), "marginRate");
        // The investment book shows the holdings (what is still held) alike.
        TInveBookPage book;
        book.SetAllowSaveGridState(false);
        book.ActivatePage();
        const VtGrid *bg = book.GridMaster;
        const int held = RowOfObje(bg, name);
        if (name == QStringLiteral("东方电子")) {
            QCOMPARE(held, -1);
        } else {
            QVERIFY(held > 0);
            QTEST(Cell(bg, "floatmarginrate", held), "floatRate");
            QTEST(Cell(bg, "marginrate", held), "marginRate");
        }
        // Each header says what its rate divides by, on both pages.
        for (const VtGrid *grid : {g, bg}) {
            const QString floatTip =
                grid->horizontalHeaderItem(grid->ColumnByName(QStringLiteral("floatmarginrate")))->toolTip();
            const QString marginTip =
                grid->horizontalHeaderItem(grid->ColumnByName(QStringLiteral("marginrate")))->toolTip();
            QVERIFY2(floatTip.contains(QStringLiteral("÷ 持仓成本")), qPrintable(floatTip));
            QVERIFY2(marginTip.contains(QStringLiteral("÷ 累计投入")), qPrintable(marginTip));
        }
    }

    // Holdings only leaves out what was sold out; every row lists it.
    void holdingsOnlyOrAll()
    {
        Fixture f;
        TReportMasterInvestPage page;
        page.ActivatePage();
        QCOMPARE(RowOfObje(page.GridReport, QStringLiteral("东方电子")), -1);
        page.rbtShowAll->click();
        page.vclredo->click();
        const int sold = RowOfObje(page.GridReport, QStringLiteral("东方电子"));
        QVERIFY(sold > 0);
        QCOMPARE(Cell(page.GridReport, "totalhold", sold), QString());
    }

    // The drill-down lists exactly the lines of a stock in its account, of
    // a currency in its account, of a policy; group rows open nothing.
    void drillDown()
    {
        Fixture f;
        f.book.AddForeignHoldings();
        TReportMasterInvestPage page;
        page.ActivatePage();
        const VtGrid *g = page.GridReport;
        DrillRecorder drill;
        const auto lines = [&](const QString &name) {
            drill.Opened.clear();
            page.GridReportDblClickCell(RowOfObje(g, name), 3);
            return drill.Opened.size() == 1 ? Listed(f.book.Global(), drill.Opened.at(0)) : QList<int>{-1};
        };
        const auto expected = [&](const char *where, const QVariantList &values) {
            QList<int> ids;
            TVtQueryPtr q = f.book.Global()->OpenSql(
                QStringLiteral("SELECT TranID FROM TranBill WHERE ") + QString::fromLatin1(where) +
                    QStringLiteral(" ORDER BY TranDate,ID"),
                values);
            for (q->First(); !q->Eof(); q->Next())
                ids << NullToInt(q->Value(QStringLiteral("TranID")));
            f.book.Global()->CloseSql(q);
            return ids;
        };
        const QList<int> stock = lines(QStringLiteral("华夏股份"));
        QCOMPARE(stock, expected("AcctID=:A AND ObjeID=:O", {f.book.AcctID(QStringLiteral("股票")),
                                                              f.book.ObjeID(QStringLiteral("600001"))}));
        QVERIFY(stock.size() >= 2);
        const int usd = f.book.ObjeID(QStringLiteral("USD"));
        QCOMPARE(lines(QStringLiteral("美元保单")),
                 expected("AcctID=:A", {f.book.AcctID(QStringLiteral("美元保单"))}));
        // Both dollar rows: the first is 外汇's (account order).
        const int firstDollars = RowOfObje(g, QStringLiteral("美元"));
        drill.Opened.clear();
        page.GridReportDblClickCell(firstDollars, 3);
        QCOMPARE(drill.Opened.size(), 1);
        const int acct = page.RowKey(firstDollars, QStringLiteral("acctid"));
        QCOMPARE(Listed(f.book.Global(), drill.Opened.at(0)), expected("AcctID=:A AND CurrID=:C", {acct, usd}));
        drill.Opened.clear();
        page.GridReportDblClickCell(g->GroupRowOf(firstDollars), 3);
        page.GridReportDblClickCell(SummaryOf(g, firstDollars), 3);
        page.GridReportDblClickCell(g->FooterRow(), 3);
        QVERIFY(drill.Opened.isEmpty());
        // The dollar policy counts once at 7.0 in its summary.
        const int policy = RowOfObje(g, QStringLiteral("美元保单"));
        QCOMPARE(Cell(g, "currentvalue", policy), QStringLiteral("1,000.00"));
        QCOMPARE(CellMoney(g, "currentvalue", SummaryOf(g, policy)), Money(7000));
    }

    // The statement searches the ledger by account, never reads it whole.
    void statementUsesIndexes()
    {
        Fixture f;
        TReportMasterInvestPage page;
        page.ActivatePage();
        QVERIFY(!page.ReportSql.Values.isEmpty());
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }

    // A book without investments: the header and the footer, nothing grouped.
    void emptyBook()
    {
        TranBook empty;
        TReportMasterInvestPage page;
        page.ActivatePage();
        QCOMPARE(page.GridReport->RowCount(), 2);
        QCOMPARE(page.GridReport->GroupColumn(), -1);
        QCOMPARE(page.GridReport->Cells(1, 1), QStringLiteral("总合计："));
    }
};

// "date|type|name|amount|account" of each data row.
QStringList DetailRows(const VtGrid *g)
{
    QStringList rows;
    for (int r = 1; r < g->RowCount(); ++r) {
        if (g->IsGroupRow(r) || g->IsFooterRow(r))
            continue;
        rows << QStringList{Cell(g, "trandate", r), Cell(g, "objename", r), Cell(g, "debitacredita", r),
                            Cell(g, "acctname", r)}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

class TestDetailInvestPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterForReports();
        RegisterEntryClasses();
    }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // The calendar 2013 in date order: the dollars bought into 外汇 (a
    // transfer between currencies), the dollar expense on 外汇, the transfer
    // into 证券资金 (its side, its amount), the buy and the sell (no
    // category), the fund purchase; a fiscal year from April drops the
    // dollars and the expense and takes 2014's first quarter.
    void rowsOfAYear_data()
    {
        QTest::addColumn<int>("fiscalMonth");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("calendar year") << 1
                                       << QStringList{"2013-01-02||1,000.00|外汇", "2013-03-15||50.00|外汇",
                                                      "2013-04-01||5,000.00|证券资金",
                                                      "2013-04-02|华夏股份|2,005.00|股票",
                                                      "2013-06-30|华夏股份|1,247.00|股票",
                                                      "2013-07-01|现金宝货币|3,000.00|基金"};
        QTest::newRow("from April") << 4
                                    << QStringList{"2013-04-01||5,000.00|证券资金", "2013-04-02|华夏股份|2,005.00|股票",
                                                   "2013-06-30|华夏股份|1,247.00|股票",
                                                   "2013-07-01|现金宝货币|3,000.00|基金"};
    }
    void rowsOfAYear()
    {
        QFETCH(int, fiscalMonth);
        QFETCH(QStringList, rows);
        Fixture f;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        TReportDetailInvestPage page;
        page.ActivatePage();
        QCOMPARE(page.cbxdateselect->currentText(), QStringLiteral("本年"));
        page.vclfromdate->SetDate(TDateTime::Encode(2013, fiscalMonth, 1));
        page.vclenddate->SetDate(TDateTime::Encode(2013, fiscalMonth, 1).AddMonths(12).AddDays(-1));
        page.vclredo->click();
        const QStringList shown = DetailRows(page.GridReport);
        if (fiscalMonth == 1) {
            QCOMPARE(shown, rows);
        } else {
            QCOMPARE(shown.mid(0, rows.size()), rows);
            QVERIFY(shown.join(',').contains(QStringLiteral("2014-03-03|东方电子")));
            QVERIFY(shown.join(',').contains(QStringLiteral("2014-03-20|国债1401")));
        }
    }

    // Grouping holds through a refresh, and a double click opens the
    // transaction of its row in each state.
    void groupingAndEditing_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("none") << 0;
        QTest::newRow("type") << int(TReportDetailInvestPage::colTranCaption);
        QTest::newRow("account") << int(TReportDetailInvestPage::colAcctName);
        QTest::newRow("product") << int(TReportDetailInvestPage::colObjeName);
        QTest::newRow("person") << int(TReportDetailInvestPage::colPayee);
    }
    void groupingAndEditing()
    {
        QFETCH(int, tag);
        Fixture f;
        TReportDetailInvestPage page;
        page.ActivatePage();
        page.vclfromdate->SetDate(TDateTime::Encode(2013, 1, 1));
        page.vclenddate->SetDate(TDateTime::Encode(2013, 12, 31));
        page.rbnnoneClick(tag);
        page.vclredo->click();
        VtGrid *g = page.GridReport;
        QCOMPARE(g->GroupColumn(), tag > 0 ? tag : -1);
        QCOMPARE(DetailRows(g).size(), 6);
        // The keys are left out of printouts wherever they stand.
        QCOMPARE(page.HideColList().size(), 2);
        QList<int> opened;
        QList<int> expected;
        {
            DialogScripts scripts;
            scripts.On<TTransactForm>([&](TTransactForm &form) { opened << form.TempObject()->TranID(); });
            for (int r = 1; r < g->RowCount(); ++r) {
                page.GridReportDblClickCell(r, 2);
                if (!g->IsGroupRow(r) && !g->IsFooterRow(r))
                    expected << Cell(g, "tranid", r).toInt();
            }
        }
        QCOMPARE(opened, expected);
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }
};

class TestYearInvestPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // 2013 by month and by quarter, in yuan at current rates: money into
    // the accounts positive, out negative; the totals row adds the cells.
    void activityOf2013()
    {
        Fixture f;
        TReportYearInvestPage page;
        page.ActivatePage();
        page.vclyear->setValue(2013);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        QCOMPARE(g->ColCount(), 16);
        QMap<QString, QString> cells;
        for (int r = 1; r < g->FooterRow(); ++r)
            for (int c = 3; c < 15; ++c)
                if (!g->Cells(c, r).isEmpty())
                    cells[g->Cells(0, r) + QStringLiteral("@") + QString::number(c - 2)] = g->Cells(c, r);
        const auto at = [&](TTranType type, int month) {
            return cells.value(QString::number(int(type)) + QStringLiteral("@") + QString::number(month));
        };
        QCOMPARE(at(ttTransfer, 1), QStringLiteral("7,000.00"));
        QCOMPARE(at(ttExpense, 3), QStringLiteral("-350.00"));
        QCOMPARE(at(ttSecuBuy, 4), QStringLiteral("2,005.00"));
        QCOMPARE(at(ttSecuSell, 6), QStringLiteral("-1,247.00"));
        QCOMPARE(at(ttFundBuy, 7), QStringLiteral("3,000.00"));
        const int footer = g->FooterRow();
        QCOMPARE(g->Cells(1, footer), QStringLiteral("合计："));
        Money year;
        for (int r = 1; r < footer; ++r)
            year += g->CellMoney(15, r);
        QCOMPARE(g->CellMoney(15, footer), year);
        // No figure is cut to "…": every column holds its widest text, the
        // bold totals included, with the style's text margin on both sides.
        const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        for (int c = 3; c < g->ColCount(); ++c)
            for (int r = 1; r <= footer; ++r)
                if (const QTableWidgetItem *item = g->CellItem(c, r); item && !item->text().isEmpty())
                    QVERIFY2(QFontMetrics(item->font()).horizontalAdvance(item->text()) + 2 * margin <= g->ColWidths(c),
                             qPrintable(QStringLiteral("%1 in %2 px").arg(item->text()).arg(g->ColWidths(c))));

        page.vclquantergroup->click();
        page.vclredo->click();
        QCOMPARE(g->ColCount(), 8);
        QCOMPARE(g->CellMoney(3, g->FooterRow()), Money(6650));
        QCOMPARE(g->CellMoney(4, g->FooterRow()), Money(758));
        QCOMPARE(g->CellMoney(5, g->FooterRow()), Money(3000));

        // "1季度" lists January to March of the row's type.
        DrillRecorder drill;
        int exchange = -1;
        for (int r = 1; r < g->FooterRow(); ++r)
            if (g->Cells(0, r) == QString::number(int(ttExpense)))
                exchange = r;
        page.gridreportDblClickCell(exchange, 3);
        page.gridreportDblClickCell(g->FooterRow(), 3);
        QCOMPARE(drill.Opened.size(), 1);
        QCOMPARE(Listed(f.book.Global(), drill.Opened.at(0)).size(), 1);

        // Bars of absolute values, coloured by sign.
        page.btntabmaster->click();
        QVERIFY(page.Simtrantypelist->menu()->actions().size() >= 5);
        const auto bars = [&page]() -> QBarSet * {
            for (QAbstractSeries *s : page.charttrantype->chart()->series())
                if (auto *b = qobject_cast<QBarSeries *>(s))
                    return b->barSets().constFirst();
            return nullptr;
        };
        for (QAction *a : page.Simtrantypelist->menu()->actions())
            if (a->data().toInt() == int(ttSecuSell))
                a->trigger();
        QBarSet *set = bars();
        QVERIFY(set);
        QCOMPARE(set->count(), 4);
        QCOMPARE(set->at(1), 1247.0);
        QCOMPARE(set->selectedBars(), QList<int>{1});
    }

    void statementUsesIndexes()
    {
        Fixture f;
        TReportYearInvestPage page;
        page.ActivatePage();
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }
};

QStringList FeeRowsOf(const VtGrid *g, const QString &name);

class TestInvestInexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The buy (fee 5) moved to a quarter's edge: it counts in the quarter
    // of its day, at any time of that day, and only in its own year.
    void quarterEdges_data()
    {
        QTest::addColumn<QString>("buyDate");
        QTest::addColumn<QString>("quarters"); // fq1..fq4, then the year's fee
        QTest::newRow("03-31 23:30") << "2013-03-31 23:30:00" << "5.00|3.00|||8.00";
        QTest::newRow("04-01 00:00") << "2013-04-01 00:00:00" << "|8.00|||8.00";
        QTest::newRow("12-31 23:30") << "2013-12-31 23:30:00" << "|3.00||5.00|8.00";
        QTest::newRow("next 01-01") << "2014-01-01 00:00:00" << "|3.00|||3.00";
    }
    void quarterEdges()
    {
        QFETCH(QString, buyDate);
        QFETCH(QString, quarters);
        Fixture f;
        f.book.CheckAtClose = false; // the record is moved raw
        f.book.Global()->ExecSql(
            QStringLiteral("UPDATE TranRecord SET TranDate=:D WHERE TranType=:T AND ObjeIDA=:O"),
            QVariantList{buyDate, int(ttSecuBuy), f.book.ObjeID(QStringLiteral("600001"))});
        TReportInvestInexPage page;
        page.ActivatePage();
        page.vclyear->setValue(2013);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const int stock = RowOfObje(g, QStringLiteral("华夏股份"));
        QVERIFY(stock > 0);
        QCOMPARE(QStringList({Cell(g, "fq1", stock), Cell(g, "fq2", stock), Cell(g, "fq3", stock),
                              Cell(g, "fq4", stock), Cell(g, "fee", stock)})
                     .join(QLatin1Char('|')),
                 quarters);
    }

    // 2013: the stock's fees (5 + 3) and its gain in the second quarter,
    // grouped by account; the footer sums the base currency; the quarter
    // heads its fee and gain; a quarter's cell drills to its three months.
    void feesAndGainsOf2013()
    {
        Fixture f;
        TReportInvestInexPage page;
        page.ActivatePage();
        page.vclyear->setValue(2013);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const int stock = RowOfObje(g, QStringLiteral("华夏股份"));
        QVERIFY(stock > 0);
        QCOMPARE(Cell(g, "fq1", stock), QString());
        QCOMPARE(Cell(g, "fq2", stock), QStringLiteral("8.00"));
        QCOMPARE(Cell(g, "iq2", stock), QStringLiteral("244.50"));
        QCOMPARE(Cell(g, "fee", stock), QStringLiteral("8.00"));
        QCOMPARE(Cell(g, "rmbiparam", stock), QStringLiteral("244.50"));
        QCOMPARE(g->Cells(1, g->GroupRowOf(stock)), QStringLiteral("股票"));
        QCOMPARE(CellMoney(g, "fq2", SummaryOf(g, stock)), Money(8));
        const int footer = g->FooterRow();
        QCOMPARE(Cell(g, "fq1", footer), QStringLiteral("人民币总合计") + VtSummaryGap() + QStringLiteral("费用：8.00")
                                             + VtSummaryGap() + QStringLiteral("盈亏：244.50"));
        QCOMPARE(g->CellSpan(g->ColumnByName(QStringLiteral("fq1")), footer).width(), 12);
        QCOMPARE(VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("iq3"))), QStringLiteral("3季度"));
        QCOMPARE(VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("fee"))), QString());
        QCOMPARE(page.HideColList(), QList<int>{g->ColumnByName(QStringLiteral("objeid"))});

        DrillRecorder drill;
        page.gridreportDblClickCell(stock, g->ColumnByName(QStringLiteral("iq2")));
        page.gridreportDblClickCell(stock, g->ColumnByName(QStringLiteral("fq1")));
        page.gridreportDblClickCell(g->GroupRowOf(stock), g->ColumnByName(QStringLiteral("fq2")));
        QCOMPARE(drill.Opened.size(), 2);
        const int objeId = f.book.ObjeID(QStringLiteral("600001"));
        QList<int> q2;
        TVtQueryPtr q = f.book.Global()->OpenSql(
            QStringLiteral("SELECT TranID FROM TranBill WHERE ObjeID=:O AND TranDate>='2013-04-01' AND "
                           "TranDate<'2013-07-01' AND AcctID IN (SELECT AcctID FROM AcctBasic) ORDER BY TranDate,ID"),
            QVariantList{objeId});
        for (q->First(); !q->Eof(); q->Next())
            q2 << NullToInt(q->Value(QStringLiteral("TranID")));
        f.book.Global()->CloseSql(q);
        QVERIFY(!q2.isEmpty());
        QCOMPARE(Listed(f.book.Global(), drill.Opened.at(0)), q2);
        QVERIFY(Listed(f.book.Global(), drill.Opened.at(1)).isEmpty());

        // The object's bars: absolute fees and gains per quarter.
        page.btntabmaster->click();
        for (QAction *a : page.Simtrantypelist->menu()->actions())
            if (a->data().toInt() == objeId)
                a->trigger();
        QList<QBarSet *> sets;
        for (QAbstractSeries *s : page.charttrantype->chart()->series())
            if (auto *b = qobject_cast<QBarSeries *>(s))
                sets = b->barSets();
        QCOMPARE(sets.size(), 2);
        QCOMPARE(sets.at(0)->at(1), 8.0);
        QCOMPARE(sets.at(1)->at(1), 244.5);
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }

    // 2014: the dividend of 25 on 600001 in May and the bond's interest
    // count as their gains, beside 600002's sale (389), as the holdings
    // count them.
    void dividendCountsAsAGain()
    {
        Fixture f;
        TReportInvestInexPage page;
        page.ActivatePage();
        page.vclyear->setValue(2014);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const int stock = RowOfObje(g, QStringLiteral("华夏股份"));
        QVERIFY(stock > 0);
        QCOMPARE(Cell(g, "iq2", stock), QStringLiteral("25.00"));
        QCOMPARE(Cell(g, "iparam", stock), QStringLiteral("25.00"));
        QCOMPARE(Cell(g, "iq3", RowOfObje(g, QStringLiteral("东方电子"))), QStringLiteral("389.00"));
        // The bond's interest of 35 in September is its gain too.
        QCOMPARE(Cell(g, "iq3", RowOfObje(g, QStringLiteral("国债1401"))), QStringLiteral("35.00"));
        QVERIFY2(Cell(g, "fq1", g->FooterRow()).endsWith(QStringLiteral("盈亏：449.00")),
                 qPrintable(Cell(g, "fq1", g->FooterRow())));
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }

    // The stock held in two accounts: a row under each account with that
    // account's own fees and gains (股票2: fee 4 on the buy of 05-03, fee 2
    // and a gain of 56 on the sell of 08-01); the footer adds both; the
    // object is one choice of the chart, whose bars add both accounts; a
    // quarter's cell lists the object's lines of that quarter.
    void oneObjectInTwoAccounts()
    {
        Fixture f;
        f.book.AddSecondBroker();
        TReportInvestInexPage page;
        page.ActivatePage();
        page.vclyear->setValue(2013);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        QCOMPARE(FeeRowsOf(g, QStringLiteral("华夏股份")),
                 (QStringList{"股票|8.00|244.50|||8.00|244.50", "股票2|4.00||2.00|56.00|6.00|56.00"}));
        QCOMPARE(Cell(g, "fq1", g->FooterRow()), QStringLiteral("人民币总合计") + VtSummaryGap()
                                                     + QStringLiteral("费用：14.00") + VtSummaryGap()
                                                     + QStringLiteral("盈亏：300.50"));

        const int objeId = f.book.ObjeID(QStringLiteral("600001"));
        int second = -1;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->IsGroupRow(r) && !g->IsFooterRow(r) && Cell(g, "objename", r) == QStringLiteral("华夏股份")
                && g->Cells(1, g->GroupRowOf(r)) == QStringLiteral("股票2"))
                second = r;
        QVERIFY(second > 0);
        DrillRecorder drill;
        page.gridreportDblClickCell(second, g->ColumnByName(QStringLiteral("fq3")));
        QCOMPARE(drill.Opened.size(), 1);
        QList<int> q3;
        TVtQueryPtr q = f.book.Global()->OpenSql(
            QStringLiteral("SELECT TranID FROM TranBill WHERE ObjeID=:O AND TranDate>='2013-07-01' AND "
                           "TranDate<'2013-10-01' AND AcctID IN (SELECT AcctID FROM AcctBasic) ORDER BY TranDate,ID"),
            QVariantList{objeId});
        for (q->First(); !q->Eof(); q->Next())
            q3 << NullToInt(q->Value(QStringLiteral("TranID")));
        f.book.Global()->CloseSql(q);
        QVERIFY(!q3.isEmpty());
        QCOMPARE(Listed(f.book.Global(), drill.Opened.at(0)), q3);

        page.btntabmaster->click();
        int choices = 0;
        for (QAction *a : page.Simtrantypelist->menu()->actions())
            if (a->data().toInt() == objeId) {
                ++choices;
                a->trigger();
            }
        QCOMPARE(choices, 1);
        QList<QBarSet *> sets;
        for (QAbstractSeries *s : page.charttrantype->chart()->series())
            if (auto *b = qobject_cast<QBarSeries *>(s))
                sets = b->barSets();
        QCOMPARE(sets.size(), 2);
        QCOMPARE(QList<double>({sets.at(0)->at(1), sets.at(0)->at(2)}), QList<double>({12.0, 2.0}));
        QCOMPARE(QList<double>({sets.at(1)->at(1), sets.at(1)->at(2)}), QList<double>({244.5, 56.0}));
    }
};

// "account|fq2|iq2|fq3|iq3|fee|iparam" of each row of an object.
QStringList FeeRowsOf(const VtGrid *g, const QString &name)
{
    QStringList rows;
    for (int r = 1; r < g->RowCount(); ++r)
        if (!g->IsGroupRow(r) && !g->IsFooterRow(r) && Cell(g, "objename", r) == name)
            rows << QStringList{g->Cells(1, g->GroupRowOf(r)), Cell(g, "fq2", r), Cell(g, "iq2", r), Cell(g, "fq3", r),
                                Cell(g, "iq3", r), Cell(g, "fee", r), Cell(g, "iparam", r)}
                        .join(QLatin1Char('|'));
    return rows;
}

// "holding|price|value" of each quarter of an object's row.
QStringList TrendOf(const VtGrid *g, const QString &name)
{
    const int row = RowOfObje(g, name);
    QStringList quarters;
    for (int k = 1; k <= 4; ++k) {
        const QString n = QString::number(k);
        quarters << QStringList{g->Cells(g->ColumnByName(QStringLiteral("sq") + n), row),
                                g->Cells(g->ColumnByName(QStringLiteral("pq") + n), row),
                                g->Cells(g->ColumnByName(QStringLiteral("vq") + n), row)}
                        .join(QLatin1Char('|'));
    }
    return quarters;
}

class TestInvestTrendPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The four quarter ends of the chosen quarter: holdings of every line up
    // to each end (also lines of an earlier year), the nearest price with
    // its date, the value.
    void quarterEnds()
    {
        Fixture f;
        TReportInvestTrendPage page;
        page.ActivatePage();
        QCOMPARE(page.vclquanter->value(), 1); // today is 2015-01-15
        page.vclyear->setValue(2013);
        page.vclquanter->setValue(4);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        // Holdings and prices as the registers show them; the price's day
        // in its hint.
        QCOMPARE(TrendOf(g, QStringLiteral("华夏股份")),
                 (QStringList{"||", "50.0000|25.0000|1,250.00", "50.0000|22.0000|1,100.00",
                              "50.0000|24.0000|1,200.00"}));
        const int stockRow = RowOfObje(g, QStringLiteral("华夏股份"));
        QCOMPARE(g->CellItem(g->ColumnByName(QStringLiteral("pq2")), stockRow)->toolTip(),
                 QStringLiteral("价格日期：2013-06-30"));
        QCOMPARE(Cell(g, "sq2", SummaryOf(g, stockRow)), QStringLiteral("50.0000"));
        QCOMPARE(TrendOf(g, QStringLiteral("现金宝货币")).mid(2),
                 (QStringList{"3,000.0000|1.0000|3,000.00", "3,000.0000|1.0000|3,000.00"}));
        QCOMPARE(VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("pq1"))),
                 QStringLiteral("2013-01-01~2013-03-31"));

        // 2014's first quarter: the periods back to 2013's second; what was
        // bought in 2013 is held in every quarter since.
        page.vclyear->setValue(2014);
        page.vclquanter->setValue(1);
        page.vclredo->click();
        QCOMPARE(VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("sq1"))),
                 QStringLiteral("2013-04-01~2013-06-30"));
        QCOMPARE(VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("vq4"))),
                 QStringLiteral("2014-01-01~2014-03-31"));
        const QStringList stock = TrendOf(g, QStringLiteral("华夏股份"));
        for (const QString &quarter : stock)
            QVERIFY2(quarter.startsWith(QStringLiteral("50.0000|")), qPrintable(quarter));
        QCOMPARE(TrendOf(g, QStringLiteral("现金宝货币")).at(0), QStringLiteral("||"));
        QVERIFY(TrendOf(g, QStringLiteral("现金宝货币")).at(1).startsWith(QStringLiteral("3,000.0000|")));
        const QStringList later = TrendOf(g, QStringLiteral("东方电子"));
        QCOMPARE(later.mid(0, 3), (QStringList{"||", "||", "||"}));
        QVERIFY(later.at(3).startsWith(QStringLiteral("200.0000|")));
        QVERIFY(TrendOf(g, QStringLiteral("国债1401")).at(3).startsWith(QStringLiteral("10.0000|")));

        // A quarter of 7 acts as the first.
        const QString q1 = VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("sq4")));
        page.vclquanter->setRange(1, 9);
        page.vclquanter->setValue(7);
        page.vclredo->click();
        QCOMPARE(VtHeaderBandOf(g, g->ColumnByName(QStringLiteral("sq4"))), q1);

        // The drill-down lists every line of the object, without dates.
        DrillRecorder drill;
        page.gridreportDblClickCell(RowOfObje(g, QStringLiteral("华夏股份")), 4);
        page.gridreportDblClickCell(g->FooterRow(), 4);
        QCOMPARE(drill.Opened.size(), 1);
        const int lines = NullToInt(f.book.Global()->SqlOneValue(
            QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE ObjeID=:O AND AcctID IN (SELECT AcctID FROM AcctBasic)"),
            QVariantList{f.book.ObjeID(QStringLiteral("600001"))}));
        QVERIFY(lines >= 2);
        QCOMPARE(Listed(f.book.Global(), drill.Opened.at(0)).size(), lines);

        // Lines of the chosen object over the four quarters.
        page.btntabmaster->click();
        for (QAction *a : page.Simtrantypelist->menu()->actions())
            if (a->text() == QStringLiteral("华夏股份"))
                a->trigger();
        // Three lines, holding, price and market value, as the grid's row
        // has them, each on a value axis of its own (three measures), in
        // the palette's colours, none muted like disabled text.
        QChart *chart = page.charttrantype->chart();
        const QList<TVtChartSeriesData> drawn = TVtChart::SeriesOf(chart);
        QCOMPARE(drawn.size(), 3);
        const QStringList quarters{"第1季", "第2季", "第3季", "第4季"};
        const QStringList grid = TrendOf(g, QStringLiteral("华夏股份"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(drawn[i].Kind, TVtChartSeriesData::skLine);
            QCOMPARE(drawn[i].Title, (QStringList{"持仓", "价格", "市值"}).at(i));
            QCOMPARE(drawn[i].Labels, quarters);
            QCOMPARE(drawn[i].Marks, QStringLiteral("value"));
            QCOMPARE(drawn[i].Places, i < 2 ? 4 : 2);
            for (int k = 0; k < 4; ++k)
                QCOMPARE(VtFormatMoney(drawn[i].Values[k], drawn[i].Places), grid[k].section(QLatin1Char('|'), i, i));
            auto *line = qobject_cast<QLineSeries *>(chart->series().at(i));
            QCOMPARE(line->pen().color(), VtChartColor(i));
            const auto axes = line->attachedAxes();
            const auto values = std::count_if(axes.begin(), axes.end(),
                                              [](QAbstractAxis *a) { return a->orientation() == Qt::Vertical; });
            QCOMPARE(values, 1);
            for (QAbstractSeries *other : chart->series())
                if (other != line)
                    for (QAbstractAxis *axis : axes)
                        QVERIFY(axis->orientation() != Qt::Vertical || !other->attachedAxes().contains(axis));
        }
        const QStringList scans = VtLedgerScans(*f.book.Global(), page.ReportSql.Text, page.ReportSql.Values);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }
};

VT_TEST_CLASS(TestMasterInvestPage)
VT_TEST_CLASS(TestInvestTrendPage)
VT_TEST_CLASS(TestInvestInexPage)
VT_TEST_CLASS(TestDetailInvestPage)
VT_TEST_CLASS(TestYearInvestPage)
#include "tst_investpages.moc"
