#include "VtTest.h"

#include "ReportBudgetInexFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportMarginCostFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportPayeeInexFrm.h"
#include "ReportOptionFrm.h"
#include "ReportYearInexFrm.h"
#include "SpendBookFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReportTestKit.h"
#include "VtShownMoney.h"

#include <QComboBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace reporttest;

namespace {

// The report book with a split of 2024-07-07 paid in cash: two meals lines
// of their own payees and comments, and a tobacco line; the split's own
// payee is the shop.
struct SplitBook : ReportBook
{
    SplitBook()
    {
        split = PostSplit(cash->ID(), Day(2024, 7, 7),
                          {{kMeals, "30", QStringLiteral("老张"), QStringLiteral("早饭")},
                           {kMeals, "50", QStringLiteral("老李"), QStringLiteral("午饭")},
                           {kTobacco, "20", QStringLiteral("老张"), QStringLiteral("烟")}},
                          QStringLiteral("超市"));
    }
    int split = 0;
};

// What a drill-down statement lists: its rows, the sum of their amounts in
// the base currency and "payee/comment" of each line of the split.
struct Listed
{
    int Rows = 0;
    Money Total;
    QStringList SplitLines;
};

Listed ListOf(const SplitBook &ABook, const TReportSql &ASql)
{
    Listed out;
    TGlobalObject *g = ABook.book.Global();
    auto q = g->OpenSql(ASql.Text, ASql.Values);
    for (q->First(); !q->Eof(); q->Next()) {
        ++out.Rows;
        out.Total += NullToCurr(q->Value(QStringLiteral("MCredit"))) + NullToCurr(q->Value(QStringLiteral("MDebit")));
        if (NullToInt(q->Value(QStringLiteral("TranID"))) == ABook.split)
            out.SplitLines << NullToStr(q->Value(QStringLiteral("Payee"))) + QLatin1Char('/')
                                  + NullToStr(q->Value(QStringLiteral("Comment")));
    }
    g->CloseSql(q);
    out.SplitLines.sort();
    return out;
}

enum TDrillPage { dpSummary, dpYear, dpLivingCost, dpCompare, dpCross, dpBudget };

// The meals cell of a page and what its double click opened: the page is
// built on the year 2024 (the comparison on July against June), the column
// named by AColumn ("7" a month, "year" the whole year, a payee, a budget
// column's name).
struct Cell
{
    QString Amount;
    QString Count; // the summary's line count; empty elsewhere
    QStringList Headers; // the cross-table's value columns
    QList<TReportSql> Opened;
};

template <class Page>
void Activate(Page &APage)
{
    APage.ActivatePage();
}

Cell DrillMeals(TDrillPage APage, const QString &AColumn)
{
    Cell cell;
    DrillRecorder drill;
    auto yearly = [&](TReportYearInexPage &page) {
        Activate(page);
        page.vclyear->setValue(2024);
        page.vclmonthgroup->setChecked(true);
        page.vclredo->click();
        const int row = GridRowOf(page.GridReport, 1, QStringLiteral("早午晚餐"));
        const int col = AColumn == QStringLiteral("year") ? 14 : 1 + AColumn.toInt();
        cell.Amount = page.GridReport->Cells(col, row);
        page.gridreportDblClickCell(row, col);
    };
    switch (APage) {
    case dpSummary: {
        TReportMasterInexPage page;
        Activate(page);
        const int row = GridRowOf(page.GridReport, 1, QStringLiteral("早午晚餐"));
        cell.Amount = page.GridReport->Cells(2, row);
        cell.Count = page.GridReport->Cells(3, row);
        page.GridReportDblClickCell(row, 1);
        break;
    }
    case dpYear: {
        TReportYearInexPage page;
        yearly(page);
        break;
    }
    case dpLivingCost: {
        TReportMarginCostPage page;
        yearly(page);
        break;
    }
    case dpCompare: {
        TReportCompareInexPage page;
        Activate(page);
        page.cbxdateselect1->setCurrentIndex(18);
        page.vclfromdate->SetDate(Day(2024, 7, 1));
        page.vclenddate->SetDate(Day(2024, 7, 31));
        page.cbxdateselect2->setCurrentIndex(18);
        page.vclfromdate2->SetDate(Day(2024, 6, 1));
        page.vclenddate2->SetDate(Day(2024, 6, 30));
        page.vclredo->click();
        const int row = GridRowOf(page.GridReport, 2, QStringLiteral("早午晚餐"));
        const int col = AColumn == QStringLiteral("7") ? 3 : 4;
        cell.Amount = page.GridReport->Cells(col, row);
        page.GridReportDblClickCell(row, col);
        break;
    }
    case dpCross: {
        TReportPayeeInexPage page;
        Activate(page);
        const int row = GridRowOf(page.GridReport, 2, QStringLiteral("早午晚餐"));
        int col = -1;
        for (int c = 3; c < page.GridReport->ColCount(); ++c) {
            cell.Headers << page.GridReport->Cells(c, 0).trimmed();
            if (cell.Headers.last() == AColumn)
                col = c;
        }
        cell.Amount = page.GridReport->Cells(col, row);
        page.GridReportDblClickCell(row, col);
        break;
    }
    case dpBudget: {
        TGlobalObject *g = VtGlobalObject();
        g->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,CurrID,BudgetYear) VALUES (1,'2024年预算',:C,2024)"),
                   QVariantList{g->Code().SC_BASECURR()});
        g->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,Amount,Period) VALUES (1,:C,-100,'每月')"),
                   QVariantList{kMeals});
        TReportBudgetInexPage page;
        page.SetBusinessTag(2024);
        Activate(page);
        const int row = GridRowOf(page.GridReport, 1, QStringLiteral("早午晚餐"));
        cell.Amount = page.GridReport->Cells(page.GridReport->ColumnByName(AColumn), row);
        page.gridreportDblClickCell(row, 1);
        break;
    }
    }
    cell.Opened = drill.Opened;
    return cell;
}

// The split book with a second split across the turn of the year, paid in
// cash on 2024-01-02: meals 12 for 老李 and tobacco 8 for 老张.
struct TwoSplitBook : SplitBook
{
    TwoSplitBook()
    {
        PostSplit(cash->ID(), Day(2024, 1, 2),
                  {{kMeals, "12", QStringLiteral("老李"), QString()}, {kTobacco, "8", QStringLiteral("老张"), QString()}},
                  QStringLiteral("超市"));
    }
};

// The report filter of the book page as the dialog returns it: a period and
// a category or a payee.
class BookFilter
{
public:
    explicit BookFilter(const TReportFilter &AFilter)
    {
        m_previous = SetVtShowReportOptionDlg([AFilter](TReportOption &AOption) {
            const QString column = QStringLiteral("%1");
            const auto entry = [](const TReportSql &c) { return TVtSqlCondition{c.Text, c.Values}; };
            AOption.DateCondition = entry(AFilter.GenBasicDateStr(column));
            AOption.CateCondition = entry(AFilter.GenCateStr(column));
            AOption.PayeeCondition = entry(AFilter.GenPayeeStr(column));
            return true;
        });
    }
    ~BookFilter() { SetVtShowReportOptionDlg(m_previous); }
    BookFilter(const BookFilter &) = delete;
    BookFilter &operator=(const BookFilter &) = delete;

private:
    TVtShowReportOptionDlg m_previous;
};

} // namespace

class TestDrillDowns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // Every page that drills from a category cell: the list holds each line
    // of the cell once, with the line's own payee and comment, and adds up
    // to the cell. Meals in 2024: 50.25, USD 10 (70), 7 and the split's 30
    // and 50; July holds the split alone.
    void listEqualsTheCell_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("splitLines");
        const QStringList both{"老张/早饭", "老李/午饭"};
        QTest::newRow("summary") << int(dpSummary) << "" << "207.25" << 5 << both;
        QTest::newRow("year, July") << int(dpYear) << "7" << "80.00" << 2 << both;
        QTest::newRow("year, whole year") << int(dpYear) << "year" << "207.25" << 5 << both;
        QTest::newRow("living cost, July") << int(dpLivingCost) << "7" << "80.00" << 2 << both;
        QTest::newRow("comparison, first period") << int(dpCompare) << "7" << "80.00" << 2 << both;
        QTest::newRow("comparison, second period") << int(dpCompare) << "6" << "70.00" << 1 << QStringList();
        QTest::newRow("by person, 老张") << int(dpCross) << "老张" << "30.00" << 1 << QStringList{"老张/早饭"};
        QTest::newRow("by person, 老李") << int(dpCross) << "老李" << "50.00" << 1 << QStringList{"老李/午饭"};
        QTest::newRow("by person, total") << int(dpCross) << "合计" << "207.25" << 5 << both;
        QTest::newRow("budget, the year's actual") << int(dpBudget) << "a12" << "207.25" << 5 << both;
    }
    void listEqualsTheCell()
    {
        QFETCH(int, page);
        QFETCH(QString, column);
        QFETCH(QString, amount);
        QFETCH(int, rows);
        QFETCH(QStringList, splitLines);
        SplitBook b;
        const Cell cell = DrillMeals(TDrillPage(page), column);
        QCOMPARE(cell.Amount, amount);
        QCOMPARE(cell.Opened.size(), 1);
        const Listed listed = ListOf(b, cell.Opened.first());
        QCOMPARE(listed.Rows, rows);
        QCOMPARE(listed.Total, vttest::ShownMoney(cell.Amount));
        if (!cell.Count.isEmpty())
            QCOMPARE(listed.Rows, cell.Count.toInt());
        QCOMPARE(listed.SplitLines, splitLines);
        // the split's own person, on no line, heads no column
        QVERIFY(!cell.Headers.contains(QStringLiteral("超市")));
    }
};

VT_TEST_CLASS(TestDrillDowns)

// The income and expense book under its advanced filter, against the
// reports of the same lines: each split line is a row of its own, and the
// rows, their sum and the footer are the summary's cell and its drill-down
// (a category) or the payee report's expense total (a payee).
class TestSpendBookFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    void filteredBookEqualsTheReports_data()
    {
        QTest::addColumn<QString>("payee"); // empty: the meals category
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<TDateTime>("to");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("amount");
        const TDateTime julyFrom = Day(2024, 7, 1), julyTo = Day(2024, 7, 31);
        const TDateTime yearFrom = Day(2024, 1, 1), yearTo = Day(2024, 12, 31);
        const TDateTime turnFrom = Day(2023, 12, 15), turnTo = Day(2024, 1, 15);
        // meals: 50.25, USD 10 (70), 7 on the last evening, 30 and 50 of
        // the July split, 12 of the January split; 5 on 2023-12-31
        QTest::newRow("meals, July") << QString() << julyFrom << julyTo << 2 << "80.00";
        QTest::newRow("meals, 2024") << QString() << yearFrom << yearTo << 6 << "219.25";
        QTest::newRow("meals, across 1 January") << QString() << turnFrom << turnTo << 2 << "17.00";
        QTest::newRow("老张, July") << "老张" << julyFrom << julyTo << 2 << "50.00";
        QTest::newRow("老张, 2024") << "老张" << yearFrom << yearTo << 3 << "58.00";
        QTest::newRow("老张, across 1 January") << "老张" << turnFrom << turnTo << 1 << "8.00";
        QTest::newRow("老李, 2024") << "老李" << yearFrom << yearTo << 2 << "62.00";
        QTest::newRow("老李, across 1 January") << "老李" << turnFrom << turnTo << 1 << "12.00";
    }
    void filteredBookEqualsTheReports()
    {
        QFETCH(QString, payee);
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, to);
        QFETCH(int, rows);
        QFETCH(QString, amount);
        TwoSplitBook b;
        const Money expected = vttest::ShownMoney(amount);

        TReportFilter filter;
        filter.InitParam();
        filter.FMinDate = from.ToDateText();
        filter.FMaxDate = to.ToDateText();
        if (payee.isEmpty())
            filter.FCateStr = TReportSql(QStringLiteral(" IN (:P)"), {kMeals});
        else
            filter.FPayeeStr = TReportSql(QStringLiteral(" IN (:P)"), {payee});
        BookFilter hook(filter);
        TSpendBookPage book;
        book.SetAllowSaveGridState(false);
        book.ActivatePage();
        book.btnfilter->click();
        QVERIFY(book.FilterOn());
        QCOMPARE(book.TranCount, rows);
        // each row an expense line of its own (the dollar meal in dollars);
        // the footer in the base currency
        for (int r = 1; r < book.GridMaster->RowCount(); ++r) {
            QVERIFY(book.GridMaster->Cells(TSpendBookPage::colDebit, r).isEmpty());
            QVERIFY(!book.GridMaster->Cells(TSpendBookPage::colCredit, r).isEmpty());
            if (!payee.isEmpty())
                QCOMPARE(book.GridMaster->Cells(TSpendBookPage::colPayee, r), payee);
        }
        QCOMPARE(book.ExSum, expected);
        QVERIFY(book.InSum.IsZero());

        if (payee.isEmpty()) {
            DrillRecorder drill;
            TReportMasterInexPage summary;
            summary.ActivatePage();
            summary.vclfromdate->SetDate(from);
            summary.vclenddate->SetDate(to);
            summary.vclredo->click();
            const int row = GridRowOf(summary.GridReport, 1, QStringLiteral("早午晚餐"));
            QCOMPARE(vttest::ShownMoney(summary.GridReport->Cells(2, row)), expected);
            summary.GridReportDblClickCell(row, 1);
            QCOMPARE(drill.Opened.size(), 1);
            const Listed opened = ListOf(b, drill.Opened.first());
            QCOMPARE(opened.Rows, rows);
            QCOMPARE(opened.Total, expected);
        } else {
            TReportPayeeInexPage cross;
            cross.ActivatePage();
            cross.vclfromdate->SetDate(from);
            cross.vclenddate->SetDate(to);
            cross.vclredo->click();
            const int row = GridRowOf(cross.GridReport, 2, QStringLiteral("支出合计："));
            int col = -1;
            for (int c = 3; c < cross.GridReport->ColCount(); ++c)
                if (cross.GridReport->Cells(c, 0).trimmed() == payee)
                    col = c;
            QVERIFY(row > 0 && col > 0);
            QCOMPARE(vttest::ShownMoney(cross.GridReport->Cells(col, row)), expected);
        }
    }

    // 商家 and 记账日期, offered by the filter dialog, narrow the list, the
    // label and the pie as every other condition does: meals C (50.25) and
    // rent F (700) were bought at 超市A and entered in 1995.
    void placeAndEntryDateNarrowTheBook_data()
    {
        QTest::addColumn<bool>("place");
        QTest::newRow("商家") << true;
        QTest::newRow("记账日期") << false;
    }
    void placeAndEntryDateNarrowTheBook()
    {
        QFETCH(bool, place);
        ReportBook b;
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET TranPlace='超市A' WHERE TranID IN (:C,:F)"),
                        QVariantList{b.C, b.F});
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET TranPlace='超市B' WHERE TranID=:D"), QVariantList{b.D});
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET CreateTime='1995-06-01 10:00:00' WHERE TranID IN (:C,:F)"),
                        QVariantList{b.C, b.F});
        DialogScripts scripts;
        scripts.On<TReportOptionForm>([place](TReportOptionForm &form) {
            if (place) {
                form.vclincludeplace->setChecked(true);
                // Chinese comes through an input method, not key presses.
                form.vcltranplace->setText(QStringLiteral("超市A"));
            } else {
                form.vclincludeenterdate->setChecked(true);
                form.vclminenterdate->SetDate(Day(1990, 1, 1));
                form.vclmaxenterdate->SetDate(Day(1999, 12, 31));
            }
            form.btnok->click();
        });
        TSpendBookPage book;
        book.SetAllowSaveGridState(false);
        book.ActivatePage();
        book.btnfilter->click();
        QCOMPARE(scripts.Runs<TReportOptionForm>(), 1);
        QVERIFY(book.FilterOn());
        QStringList listed;
        for (int r = 1; r < book.GridMaster->RowCount(); ++r)
            listed << book.GridMaster->Cells(TSpendBookPage::colTranID, r);
        listed.sort();
        QStringList expected{QString::number(b.C), QString::number(b.F)};
        expected.sort();
        QCOMPARE(listed, expected);
        QCOMPARE(book.ExSum, vttest::ShownMoney(QStringLiteral("750.25")));
        QStringList slices;
        double total = 0;
        for (QPieSlice *slice : book.PieSeries->slices()) {
            slices << slice->property("vtName").toString();
            total += slice->value();
        }
        slices.sort();
        QCOMPARE(slices, QStringList({QStringLiteral("房租"), QStringLiteral("早午晚餐")}));
        QCOMPARE(qRound64(total * 100), 75025);
    }
};

VT_TEST_CLASS(TestSpendBookFilter)

#include "tst_drilldowns.moc"
