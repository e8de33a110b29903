#include "VtTest.h"

#include "ReportCashBalanceFrm.h"
#include "ReportMonthAssetFrm.h"
#include "ReportOptionFrm.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"
#include "VtTreeView.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

// The filter dialog confirmed with only the named account ticked.
void FilterOnAccount(DialogScripts &AScripts, const QString &AName)
{
    AScripts.On<TReportOptionForm>([AName](TReportOptionForm &form) {
        form.btnAccountUnSelect->click();
        for (QTreeWidgetItemIterator it(form.TreeAccount); *it; ++it)
            if ((*it)->text(0) == AName)
                form.TreeAccount->SetNodeCheckState(*it, csChecked);
        form.btnok->click();
    });
}

// The transactions of the lines a drill-down statement lists, in its order.
QList<int> ListedTrans(TGlobalObject *ABook, const TReportSql &ASql)
{
    QList<int> ids;
    auto q = ABook->OpenSql(ASql.Text, ASql.Values);
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Value(QStringLiteral("TranID")));
    ABook->CloseSql(q);
    return ids;
}

// The first data row (not a group row) whose column 1 reads AName.
int DataRowOf(const VtGrid *AGrid, const QString &AName)
{
    for (int r = 1; r < AGrid->RowCount(); ++r)
        if (!AGrid->IsGroupRow(r) && AGrid->Cells(1, r).trimmed() == AName)
            return r;
    return -1;
}

// The valuation pages read no fiscal calendar: the calendar year and a
// fiscal year from April give the same figures.
void FiscalMonths()
{
    QTest::addColumn<int>("fiscalMonth");
    QTest::newRow("calendar year") << 1;
    QTest::newRow("fiscal year from April") << 4;
}

// The fixture book, built once per test class that asks for it.
struct Fixture
{
    QTemporaryDir dir;
    vttest::TFixtureBook book{dir.filePath(QStringLiteral("fixture.vtb"))};
};

// The page at a month: "year|month|asset|debt|net" of each row.
struct MonthPage
{
    MonthPage() { page.ActivatePage(); }
    QStringList To(int year, int month)
    {
        page.vclyear->setValue(year);
        page.vclmonth->setValue(month);
        page.vclredo->click();
        return GridTexts(page.GridReport, 0);
    }
    TReportMonthAssetPage page;
};

} // namespace

class TestMonthAssetPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // The fixture's months of 2013, valued at each month's end (the dollar
    // at 6.0 in January, the shares at their nearest price); the year
    // and month start at today's on every activation.
    void fixtureMonths_data() { FiscalMonths(); }
    void fixtureMonths()
    {
        QFETCH(int, fiscalMonth);
        Fixture f;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        MonthPage m;
        QCOMPARE(m.page.vclyear->value(), 2015);
        QCOMPARE(m.page.vclmonth->value(), 1);
        const QStringList rows = m.To(2013, 12);
        QCOMPARE(rows.size(), 12);
        QCOMPARE(rows.at(0), QStringLiteral("2013|1|8,500.00|200.00|8,300.00"));
        QCOMPARE(rows.at(5), QStringLiteral("2013|6|29,917.00|19,200.00|10,717.00"));
        QCOMPARE(rows.at(11), QStringLiteral("2013|12|30,342.00|19,200.00|11,142.00"));
        // assets green, debts red
        QCOMPARE(m.page.GridReport->FontColor(2, 1), QColor::fromRgb(VtThemeColor::Income));
        QCOMPARE(m.page.GridReport->FontColor(3, 1), QColor::fromRgb(VtThemeColor::Expense));

        // to March 2014 the rows cross the year
        const QStringList crossing = m.To(2014, 3);
        QVERIFY(crossing.at(0).startsWith(QStringLiteral("2013|4|")));
        QVERIFY(crossing.at(8).startsWith(QStringLiteral("2013|12|30,342.00|19,200.00|")));
        QVERIFY(crossing.at(11).startsWith(QStringLiteral("2014|3|")));

        // a new activation starts at today's month again
        m.page.ActivatePage();
        QCOMPARE(m.page.vclyear->value(), 2015);
        QCOMPARE(m.page.vclmonth->value(), 1);
    }

    // A filter on one account values that account alone; the chart draws
    // the table's three lines.
    void filterAndChart()
    {
        Fixture f;
        DialogScripts scripts;
        FilterOnAccount(scripts, QStringLiteral("工资卡"));
        MonthPage m;
        m.page.vclyear->setValue(2013);
        m.page.vclmonth->setValue(12);
        m.page.lblprintfw->click();
        QCOMPARE(scripts.Runs<TReportOptionForm>(), 1);
        QCOMPARE(GridTexts(m.page.GridReport, 0).at(11), QStringLiteral("2013|12|14,700.00||14,700.00"));

        m.page.btntabmaster->click();
        const QList<QAbstractSeries *> series = m.page.charttrantype->chart()->series();
        QCOMPARE(series.size(), 3);
        QStringList names;
        for (QAbstractSeries *s : series)
            names << s->name();
        QCOMPARE(names, (QStringList{"资产", "负债", "净资产"}));
        auto *asset = qobject_cast<QLineSeries *>(series.at(0));
        QCOMPARE(asset->count(), 12);
        QCOMPARE(asset->at(11).y(), 14700.0);
        QVERIFY(asset->pointLabelsVisible());
    }

    // Month ends are half-open: the evening of 2023-12-31 counts in
    // December, the 1st of January in January; a month before the first
    // line is blank; the drill-down lists every line up to the month's
    // end, newest first.
    void monthBoundsAndDrillDown()
    {
        ReportBook b;
        MonthPage m;
        const QStringList rows = m.To(2024, 1);
        QCOMPARE(rows.at(9), QStringLiteral("2023|11|||"));
        QCOMPARE(rows.at(10), QStringLiteral("2023|12||5.00|-5.00"));
        QCOMPARE(rows.at(11), QStringLiteral("2024|1|995.00||995.00"));

        DrillRecorder drill;
        m.page.GridReportDblClickCell(11, 2);
        m.page.GridReportDblClickCell(12, 2);
        QCOMPARE(drill.Opened.size(), 2);
        QCOMPARE(ListedTrans(b.book.Global(), drill.Opened.at(0)), QList<int>{b.G});
        QCOMPARE(ListedTrans(b.book.Global(), drill.Opened.at(1)), (QList<int>{b.A, b.G}));
    }
};

class TestCashBalancePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // The fixture today (2015-01-15): positive stored balances of the money
    // accounts at current rates, the money fund's units at one yuan each,
    // grouped by type with sums, the total in the footer. The card is
    // absent: its stored balance holds the -88 dated 2015-02-01.
    void fixtureRows_data() { FiscalMonths(); }
    void fixtureRows()
    {
        QFETCH(int, fiscalMonth);
        Fixture f;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        TReportCashBalancePage page;
        page.ActivatePage();
        QCOMPARE(page.lbldate->text(), QStringLiteral("日期：2015年01月15日"));
        VtGrid *g = page.GridReport;
        QStringList accounts;
        Money groups;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->IsFooterRow(r))
                continue;
            if (g->IsGroupRow(r)) {
                groups += g->CellMoney(4, r);
                continue;
            }
            accounts << QStringList{g->Cells(1, r), g->Cells(2, r), g->Cells(3, r), g->Cells(4, r)}.join('|');
        }
        QCOMPARE(accounts, (QStringList{
                               "现金|人民币|3,880.00|3,880.00",
                               "零钱罐|人民币|50.00|50.00",
                               "工资卡|人民币|71,470.85|71,470.85",
                               "定期存单1|人民币|5,000.00|5,000.00",
                               "定期存单2|人民币|3,000.00|3,000.00",
                               "外汇|美元|350.00|2,450.00",
                               "证券资金|人民币|4,656.00|4,656.00",
                               "购物卡|人民币|300.00|300.00",
                               "现金宝货币-基金|人民币|2,000.00|2,000.00",
                           }));
        QCOMPARE(g->Cells(1, g->FooterRow()), QStringLiteral("合计："));
        QCOMPARE(g->CellMoney(4, g->FooterRow()), Amount("92806.85"));
        QCOMPARE(groups, Amount("92806.85"));
        QVERIFY(g->IsGroupRow(GridRowOf(g, 1, QStringLiteral("货币基金"))));
        QVERIFY(page.rbnacct->isChecked());
        // the ID column is left out of printouts
        QCOMPARE(page.HideColList(), QList<int>{5});

        // by currency: the dollar account under 美元, everything else under 人民币
        page.rbntype->click();
        QCOMPARE(g->CellMoney(4, GridRowOf(g, 1, QStringLiteral("美元"))), Amount("2450"));
        QCOMPARE(g->CellMoney(4, GridRowOf(g, 1, QStringLiteral("人民币"))), Amount("90356.85"));
        // a refresh shows the rows by type again, and the radios say so
        page.vclredo->click();
        QVERIFY(page.rbnacct->isChecked());
        QVERIFY(g->IsGroupRow(GridRowOf(g, 1, QStringLiteral("货币基金"))));

        // the pie holds the account rows, never the fund
        page.btntabmaster->click();
        QStringList slices;
        for (QPieSlice *s : page.Series1->slices())
            slices << s->property("vtName").toString();
        QCOMPARE(slices.size(), 8);
        QVERIFY(slices.contains(QStringLiteral("外汇（美元）")));
        QVERIFY(!slices.join(',').contains(QStringLiteral("现金宝")));

        // the drill-down lists every line of the account, without a date limit
        page.btntabdetail->click();
        DrillRecorder drill;
        page.GridReportDblClickCell(DataRowOf(g, QStringLiteral("现金")), 1);
        page.GridReportDblClickCell(GridRowOf(g, 1, QStringLiteral("货币基金")), 1);
        page.GridReportDblClickCell(g->FooterRow(), 1);
        QCOMPARE(drill.Opened.size(), 1);
        QVERIFY(drill.Opened.at(0).Values.contains(f.book.AcctID(QStringLiteral("现金"))));
    }

    // A filter on one account leaves the fund row in the total.
    void filterKeepsTheFund()
    {
        Fixture f;
        DialogScripts scripts;
        FilterOnAccount(scripts, QStringLiteral("现金"));
        TReportCashBalancePage page;
        page.ActivatePage();
        page.lblprintfw->click();
        VtGrid *g = page.GridReport;
        QCOMPARE(g->CellMoney(4, g->FooterRow()), Amount("5880"));
        QVERIFY(GridRowOf(g, 1, QStringLiteral("工资卡")) < 0);
        QVERIFY(GridRowOf(g, 1, QStringLiteral("现金宝货币-基金")) > 0);
    }

    // A card in credit is listed; an overdrawn account is not; a book
    // without a positive money balance shows the total alone, blank.
    void creditAndEmpty()
    {
        {
            TranBook empty;
            TReportCashBalancePage page;
            page.ActivatePage();
            QCOMPARE(page.GridReport->RowCount(), 2);
            QCOMPARE(page.GridReport->Cells(2, 1), QStringLiteral("合计："));
            QCOMPARE(page.GridReport->Cells(5, 1), QString());
        }
        ReportBook b;
        b.Post(true, b.card->ID(), kSalary, "50", Day(2024, 3, 1));
        TReportCashBalancePage page;
        page.ActivatePage();
        VtGrid *g = page.GridReport;
        QCOMPARE(g->CellMoney(4, DataRowOf(g, QStringLiteral("信用卡"))), Amount("30"));
        QCOMPARE(g->CellMoney(4, DataRowOf(g, QStringLiteral("现金"))), Amount("907.75"));
        QVERIFY(DataRowOf(g, QStringLiteral("工资卡")) < 0); // 200 - 700 - 100
    }
};

VT_TEST_CLASS(TestMonthAssetPage)
VT_TEST_CLASS(TestCashBalancePage)
#include "tst_assetpages.moc"
