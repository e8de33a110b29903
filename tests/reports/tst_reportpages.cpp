#include "VtTest.h"

#include "ModalFrm.h"
#include "ReportCenterFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportOptionFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtFileMode.h"
#include "GridPreview.h"
#include "VtLandscapePrint.h"
#include "VtPdfText.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"
#include "VtTreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

// The grid's rows below the header: name|amount|count|share|month|day|id|type.
QStringList GridRows(const VtGrid *grid, int lastCol = 8)
{
    QStringList rows;
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= lastCol; ++c)
            cells << grid->Cells(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Scripts every modal dialog with the function; restores exec() after.
class Runner
{
public:
    explicit Runner(std::function<int(QDialog &)> f) { m_previous = SetVtDialogRunner(std::move(f)); }
    ~Runner() { SetVtDialogRunner(m_previous); }

private:
    TVtDialogRunner m_previous;
};

// A summary page activated as the host does it, on a range.
struct SummaryPage
{
    SummaryPage() { page.ActivatePage(); }
    void Range(const TDateTime &from, const TDateTime &end)
    {
        page.vclfromdate->SetDate(from);
        page.vclenddate->SetDate(end);
        page.vclredo->click();
    }
    TReportMasterInexPage page;
};

} // namespace

class TestReportPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup()
    {
        VtDateTime()->SetFiscalMonth(1);
        SetVtShowTranDetail(nullptr);
    }

    // The fiscal year holding today, every cell: both levels, shares of the
    // whole income or expense total, averages over 366 days and 366 / 30.4375
    // months, the 23:30 line of the evening before left out, the one of the
    // last evening in, the line without gain or loss left out.
    void summaryOfTheYear()
    {
        ReportBook b;
        SummaryPage s;
        QCOMPARE(s.page.vclfromdate->Date(), Day(2024, 1, 1));
        QCOMPARE(s.page.vclenddate->Date(), Day(2024, 12, 31));
        QCOMPARE(s.page.cbxdateselect->currentText(), QStringLiteral("本年"));
        QCOMPARE(s.page.cbxdateselect->count(), 19);
        const QString job = QString::number(kJob), food = QString::number(kFood), home = QString::number(kHome);
        QCOMPARE(GridRows(s.page.GridReport),
                 (QStringList{
                     "职业收入|1,200.00|2|100.00|99.80|3.28|" + job + "|0",
                     "    工资收入|1,000.00|1|83.33|83.16|2.73|" + QString::number(kSalary) + "|0",
                     "    奖金收入|200.00|1|16.67|16.63|0.55|" + QString::number(kBonus) + "|0",
                     "收入合计：|1,200.00|2|57.77|99.80|3.28|0|0",
                     "食品酒水|177.25|5|20.21|14.74|0.48|" + food + "|1",
                     "    早午晚餐|127.25|3|14.51|10.58|0.35|" + QString::number(kMeals) + "|1",
                     "    烟酒茶|30.00|1|3.42|2.49|0.08|" + QString::number(kTobacco) + "|1",
                     "居家物业|700.00|1|79.79|58.21|1.91|" + home + "|1",
                     "    房租|700.00|1|79.79|58.21|1.91|" + QString::number(kRent) + "|1",
                     "支出合计：|877.25|6|42.23|72.95|2.40|1|0",
                     "收支差额：|322.75|8||||2|",
                 }));
        QCOMPARE(s.page.GridReport->FontColor(2, 1), QColor());
        QCOMPARE(s.page.GridReport->FontColor(2, 5), QColor());
        QVERIFY(s.page.GridReport->CellBold(1, 4));
        QVERIFY(!s.page.GridReport->CellBold(1, 5));
        QVERIFY(s.page.GridReport->CellBold(2, 11));
        QVERIFY(s.page.GridReport->FontColor(2, 11) != QColor::fromRgb(VtThemeColor::Negative));
        QCOMPARE(s.page.lblcurrency->text(), QStringLiteral("单位：人民币（外币按当前汇率折算）"));
        QCOMPARE(s.page.HideColList(), (QList<int>{7, 8}));
    }

    // The fixture's household: a salary of 10000 and meals of 300 every
    // month of 2014; the calendar year 2014 holds twelve of each, the
    // default range with a year from April (the fiscal year holding
    // 2015-01-15) nine, April to December.
    void summaryOfTheFixture_data()
    {
        QTest::addColumn<int>("fiscalMonth");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("calendar year") << 1 << QStringList{"职业收入|120,000.00|12", "    工资收入|120,000.00|12",
                                                           "    早午晚餐|3,600.00|12"};
        QTest::newRow("from April") << 4 << QStringList{"职业收入|90,000.00|9", "    工资收入|90,000.00|9",
                                                        "    早午晚餐|2,700.00|9"};
    }
    void summaryOfTheFixture()
    {
        QFETCH(int, fiscalMonth);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        SummaryPage s;
        if (fiscalMonth == 1)
            s.Range(Day(2014, 1, 1), Day(2014, 12, 31));
        else
            QCOMPARE(s.page.vclfromdate->Date(), Day(2014, 4, 1));
        const QStringList got = GridRows(s.page.GridReport, 3);
        for (const QString &row : rows)
            QVERIFY2(got.contains(row), qPrintable(row + QStringLiteral(" in ") + got.join(QLatin1Char('\n'))));
    }

    // Without second-level rows the totals stay; the pies then hold the
    // first level, with it the second level only.
    void secondLevelSwitch()
    {
        ReportBook b;
        SummaryPage s;
        s.page.vclsubcategory->setChecked(false);
        s.page.vclredo->click();
        QCOMPARE(GridRows(s.page.GridReport, 3),
                 (QStringList{"职业收入|1,200.00|2", "收入合计：|1,200.00|2", "食品酒水|177.25|5", "居家物业|700.00|1",
                              "支出合计：|877.25|6", "收支差额：|322.75|8"}));
        s.page.btntabmaster->click();
        QVERIFY(s.page.ChartSheetActive());
        auto slices = [](QPieSeries *series) {
            QStringList out;
            for (QPieSlice *slice : series->slices())
                out << slice->property("vtName").toString() + QLatin1Char('=') + QString::number(slice->value());
            return out;
        };
        QCOMPARE(slices(s.page.incomeseries), QStringList{"职业收入=1200"});
        QCOMPARE(slices(s.page.expenseseries), (QStringList{"食品酒水=177.25", "居家物业=700"}));
        s.page.vclsubcategory->setChecked(true);
        s.page.vclredo->click(); // the refresh follows the chart sheet
        QCOMPARE(slices(s.page.incomeseries), (QStringList{"工资收入=1000", "奖金收入=200"}));
        // 食品酒水's own line keeps its slice, so the pie adds up to the total
        QCOMPARE(slices(s.page.expenseseries), (QStringList{"食品酒水=20", "早午晚餐=127.25", "烟酒茶=30", "房租=700"}));
        QCOMPARE(s.page.ExSum, Amount("877.25"));
        s.page.btntabdetail->click();
        QVERIFY(!s.page.ChartSheetActive());
    }

    // A fiscal year from April, in February: the year began last April; the
    // posting of 03-31 is in, the one of 04-01 out.
    void fiscalYearFromApril()
    {
        ReportBook b;
        TDateTime::PinNow(Day(2024, 2, 10, 9, 0));
        VtDateTime()->SetFiscalMonth(4);
        SummaryPage s;
        QCOMPARE(s.page.vclfromdate->Date(), Day(2023, 4, 1));
        QCOMPARE(s.page.vclenddate->Date(), Day(2024, 3, 31));
        QCOMPARE(GridRows(s.page.GridReport, 3),
                 (QStringList{"职业收入|1,000.00|1", "    工资收入|1,000.00|1", "收入合计：|1,000.00|1",
                              "食品酒水|85.25|3", "    早午晚餐|55.25|2", "    烟酒茶|30.00|1", "居家物业|700.00|1",
                              "    房租|700.00|1", "支出合计：|785.25|4", "收支差额：|214.75|5"}));
    }

    void natureAndEdges()
    {
        ReportBook b;
        SummaryPage s;
        // cash flow: the bonus is out, the rent without gain or loss in
        s.page.rbtCashFlow->setChecked(true);
        s.page.vclredo->click();
        QCOMPARE(GridRows(s.page.GridReport, 3).filter(QStringLiteral("合计")),
                 (QStringList{"收入合计：|1,000.00|1", "支出合计：|977.25|7"}));
        // an empty range: exactly the three closing rows, no shares or averages
        s.page.rbtActualInex->setChecked(true);
        s.Range(Day(2030, 1, 1), Day(2030, 1, 1));
        QCOMPARE(GridRows(s.page.GridReport, 6),
                 (QStringList{"收入合计：||0|||", "支出合计：||0|||", "收支差额：||0|||"}));
        // expense above income: the margin in red; one day counts as one day
        s.Range(Day(2024, 3, 10), Day(2024, 3, 10));
        const QStringList rows = GridRows(s.page.GridReport, 6);
        QCOMPARE(rows.last(), QStringLiteral("收支差额：|-50.25|1|||"));
        QVERIFY(rows.contains(QStringLiteral("    早午晚餐|50.25|1|100.00|1,529.48|50.25")));
        QCOMPARE(s.page.GridReport->FontColor(2, s.page.GridReport->RowCount() - 1),
                 QColor::fromRgb(VtThemeColor::Negative));
    }

    // The averages divide by the days of the range counting both ends (a
    // year of 2024 is 366 days, a single day is one day's average) and by
    // those days over 30.4375 as months.
    void averagesCountBothEnds_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("averages"); // month|day
        QTest::newRow("a leap year") << "2024-01-01" << "2024-12-31" << "职业收入" << "99.80|3.28";
        QTest::newRow("two days") << "2024-03-10" << "2024-03-11" << "烟酒茶" << "456.56|15.00";
        QTest::newRow("one day") << "2024-03-11" << "2024-03-11" << "烟酒茶" << "913.13|30.00";
    }
    void averagesCountBothEnds()
    {
        QFETCH(QString, from);
        QFETCH(QString, end);
        QFETCH(QString, category);
        QFETCH(QString, averages);
        ReportBook b;
        SummaryPage s;
        s.Range(TextToDateTime(from), TextToDateTime(end));
        const int row = GridRowOf(s.page.GridReport, 1, category);
        QVERIFY(row > 0);
        QCOMPARE(s.page.GridReport->Cells(5, row) + QLatin1Char('|') + s.page.GridReport->Cells(6, row), averages);
    }

    // A double click lists the lines of the category and its children; the
    // header, total and margin rows open nothing.
    void drillDown()
    {
        ReportBook b;
        SummaryPage s;
        QList<TReportSql> opened;
        SetVtShowTranDetail([&](const QString &sql, const QVariantList &values) {
            opened << TReportSql(sql, values);
            return false;
        });
        for (int row : {0, 4, 10, 11})
            s.page.GridReportDblClickCell(row, 1);
        QVERIFY(opened.isEmpty());
        s.page.GridReportDblClickCell(1, 1); // 职业收入 with its children
        s.page.GridReportDblClickCell(6, 1); // 早午晚餐
        QCOMPARE(opened.size(), 2);
        auto ids = [&](const TReportSql &sql) {
            QStringList out;
            for (const QString &row : b.Rows(sql))
                out << row.section(QLatin1Char('|'), 0, 0);
            return out;
        };
        QVERIFY(opened[0].Text.contains(QStringLiteral(" AND a.AcctID IN (")));
        QCOMPARE(ids(opened[0]), (QStringList{QString::number(b.A), QString::number(b.B)}));
        QCOMPARE(ids(opened[1]), (QStringList{QString::number(b.C), QString::number(b.J), QString::number(b.H)}));
        // the income line's credit comes as Debit, which the dialog shows under "收"
        QCOMPARE(b.Rows(opened[0]).first().section(QLatin1Char('|'), 5, 6), QStringLiteral("0|1000"));
    }

    // A filter applies until the dialog is cancelled; each run starts fresh.
    void filterAndCancel()
    {
        ReportBook b;
        SummaryPage s;
        int shown = 0;
        bool cancel = false;
        Runner runner([&](QDialog &d) {
            auto *form = dynamic_cast<TReportOptionForm *>(&d);
            if (!form)
                return int(QDialog::Rejected);
            ++shown;
            // a fresh record every time, without date groups
            if (form->vclincludetag->isChecked() || !form->vclincludedate->isHidden())
                return -1;
            if (cancel) {
                form->btncancel->click();
                return form->result();
            }
            form->vclincludetag->setChecked(true);
            form->vcltrantag->setText(QStringLiteral("50%_off"));
            form->btnok->click();
            return form->result();
        });
        s.page.lblprintfw->click();
        QCOMPARE(shown, 1);
        QCOMPARE(s.page.FilterImage(), kReportFilterOnImage);
        QCOMPARE(GridRows(s.page.GridReport, 3),
                 (QStringList{"收入合计：||0", "食品酒水|30.00|1", "    烟酒茶|30.00|1", "支出合计：|30.00|1",
                              "收支差额：|-30.00|1"}));
        // a refresh keeps the filter
        s.page.vclredo->click();
        QCOMPARE(s.page.GridReport->RowCount(), 6);
        cancel = true;
        s.page.atreportoption->trigger();
        QCOMPARE(shown, 2);
        QCOMPARE(s.page.FilterImage(), kReportFilterOffImage);
        QVERIFY(s.page.FilterStr.Text.trimmed().isEmpty());
        QCOMPARE(s.page.GridReport->RowCount(), 12);
    }

    // The dates of the range items, with the clock at 2024-03-15.
    void dateRangeItems_data()
    {
        QTest::addColumn<int>("fiscalMonth");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("end");
        QTest::newRow("所有") << 1 << 0 << "2023-12-31" << "2024-12-31";
        QTest::newRow("当天") << 1 << 1 << "2024-03-15" << "2024-03-15";
        QTest::newRow("本月") << 1 << 3 << "2024-03-01" << "2024-03-31";
        QTest::newRow("本季度") << 1 << 4 << "2024-01-01" << "2024-03-31";
        QTest::newRow("本半年") << 1 << 5 << "2024-01-01" << "2024-06-30";
        QTest::newRow("本年") << 1 << 6 << "2024-01-01" << "2024-12-31";
        QTest::newRow("上月") << 1 << 7 << "2024-02-01" << "2024-02-29";
        QTest::newRow("上季度") << 1 << 8 << "2023-10-01" << "2023-12-31";
        QTest::newRow("上半年") << 1 << 9 << "2023-07-01" << "2023-12-31";
        QTest::newRow("上年") << 1 << 10 << "2023-01-01" << "2023-12-31";
        QTest::newRow("自定义日期") << 1 << 18 << "2023-12-31" << "2024-12-31";
        QTest::newRow("本季度, April") << 4 << 4 << "2024-01-01" << "2024-03-31";
        QTest::newRow("本半年, April") << 4 << 5 << "2023-10-01" << "2024-03-31";
        QTest::newRow("本年, April") << 4 << 6 << "2023-04-01" << "2024-03-31";
        QTest::newRow("上年, April") << 4 << 10 << "2022-04-01" << "2023-03-31";
    }
    void dateRangeItems()
    {
        QFETCH(int, fiscalMonth);
        QFETCH(int, index);
        QFETCH(QString, from);
        QFETCH(QString, end);
        ReportBook b;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        TDateTime f, e;
        TReportBasicForm::GetDateRangeByIndex(index, f, e);
        QCOMPARE(f.ToDateText(), from);
        QCOMPARE(e.ToDateText(), end);
    }

    void allDatesOfAnEmptyBook()
    {
        VtTestBook book;
        TDateTime f, e;
        TReportBasicForm::GetDateRangeByIndex(0, f, e);
        QCOMPARE(f, EmptyDate());
        QCOMPARE(e, EmptyDate());
    }

    // Printing and exporting leave the key columns out; the grid shows them
    // again afterwards. A name ending in ".CSV" gets comma-separated values.
    void printAndExportLeaveKeysOut()
    {
        ReportBook b;
        SummaryPage s;
        // show the key columns as a page with visible keys would; the code
        // column (收支代码) is never shown, whatever width it is given
        s.page.GridReport->SetColWidths(7, 40);
        s.page.GridReport->SetColWidths(8, 40);
        QCOMPARE(s.page.GridReport->ColWidths(7), 0);
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("收支.CSV"));
        const QString xls = dir.filePath(QStringLiteral("收支.XLS"));
        QString target;
        QList<int> widthsSeen;
        Runner runner([&](QDialog &d) {
            widthsSeen << s.page.GridReport->ColWidths(7) << s.page.GridReport->ColWidths(8);
            if (auto *files = qobject_cast<QFileDialog *>(&d)) {
                files->selectFile(target);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        s.page.atprint->trigger();
        target = csv;
        s.page.atexport->trigger();
        target = xls;
        s.page.atexport->trigger();
        QCOMPARE(widthsSeen, (QList<int>{0, 0, 0, 0, 0, 0}));
        QCOMPARE(s.page.GridReport->ColWidths(7), 0);
        QCOMPARE(s.page.GridReport->ColWidths(8), 40);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
        // under the lines that say what the figures are
        const int header = int(lines.indexOf(QStringLiteral("收支项目,金额,笔数,占比%,月均,日均")));
        QVERIFY2(header > 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(header + 1), QStringLiteral("职业收入,\"1,200.00\",2,100.00,99.80,3.28"));
        QFile html(xls);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        QVERIFY(text.contains(QStringLiteral("<table")));
        QVERIFY(!text.contains(QStringLiteral("收支代码")));
    }

    // A deficit leaves the program with its sign: the margin row of a day
    // that spent more than it earned reads -50.25 in the CSV, in the .XLS
    // and on the printed page (A4 landscape, at a high resolution), where
    // the title and the rows lie on the paper.
    void aDeficitKeepsItsSignOnPaperAndInFiles()
    {
        ReportBook b;
        SummaryPage s;
        s.Range(Day(2024, 3, 10), Day(2024, 3, 10));
        const int margin = s.page.GridReport->RowCount() - 1;
        QCOMPARE(s.page.GridReport->Cells(2, margin), QStringLiteral("-50.25"));
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("收支.CSV"));
        const QString xls = dir.filePath(QStringLiteral("收支.XLS"));
        const QString pdf = dir.filePath(QStringLiteral("收支.pdf"));
        QString target;
        Runner runner([&](QDialog &d) {
            if (auto *files = qobject_cast<QFileDialog *>(&d)) {
                files->selectFile(target);
                return int(QDialog::Accepted);
            }
            if (auto *preview = qobject_cast<TGridPreviewForm *>(&d))
                preview->atprint->trigger(); // 打印 in the preview
            return int(vttest::PrintToPdf(d, pdf, QPageLayout::Landscape) ? QDialog::Accepted : QDialog::Rejected);
        });
        target = csv;
        s.page.atexport->trigger();
        target = xls;
        s.page.atexport->trigger();
        s.page.atprint->trigger();
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.last(), QStringLiteral("收支差额：,-50.25,1,,,"));
        QFile html(xls);
        QVERIFY(html.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(html.readAll()).contains(QStringLiteral(">-50.25</td>")));
        QString error;
        const QList<vttest::TPdfPage> pages = vttest::PdfPages(pdf, &error);
        QVERIFY2(pages.size() == 1, qPrintable(error));
        const vttest::TPdfPage &paper = pages.first();
        QVERIFY(paper.Size.width() > paper.Size.height());
        QVERIFY2(paper.AllOnThePaper(), qPrintable(paper.Texts().join(' ')));
        const QStringList words = paper.Texts();
        for (const char *text : {"收支统计表", "早午晚餐", "收支差额：", "-50.25"})
            QVERIFY2(words.contains(QString::fromUtf8(text)), qPrintable(words.join(' ')));
        // the margin's amount on the margin's line
        QVERIFY(qAbs(paper.Find(QStringLiteral("-50.25")).center().y()
                     - paper.Find(QStringLiteral("收支差额：")).center().y()) < 3);
    }

    // 打印 after 页面设置 in the preview turned the paper to A4 landscape
    // with a printer's narrow margins: the report's title stays above its
    // column header, the header below the top margin, all on the paper.
    void aLandscapePrintoutKeepsItsTitleAboveTheHeader()
    {
        ReportBook b;
        SummaryPage s;
        QVERIFY(s.page.GridReport->RowCount() > 2);
        QTemporaryDir dir;
        vttest::TLandscapePrint print{dir.filePath(QStringLiteral("report.pdf"))};
        Runner runner([&](QDialog &d) { return print(d); });
        s.page.atprint->trigger();
        const QString misfit = print.Misfit(QStringLiteral("收支统计表"), QStringLiteral("笔数"));
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        // A reader searching the paper's text finds the words as written.
        const QString unsearchable = vttest::PdfUnsearchable(print.File, {QStringLiteral("收支项目"), QStringLiteral("收入"),
                                                                          QStringLiteral("支出")});
        QVERIFY2(unsearchable.isEmpty(), qPrintable(unsearchable));
    }

    // 报表导出 writes the household's figures: the file is the owner's alone,
    // as the book is, whether it is new or replaces one others could read.
    void anExportedReportIsTheOwnersAlone()
    {
        ReportBook b;
        SummaryPage s;
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("收支统计.XLS"));
        const QString older = dir.filePath(QStringLiteral("收支统计.CSV"));
        QVERIFY(vttest::WriteReadableFile(older));
        QString target;
        Runner runner([&](QDialog &d) {
            if (auto *files = qobject_cast<QFileDialog *>(&d)) {
                files->selectFile(target);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        for (const QString &file : {fresh, older}) {
            target = file;
            s.page.atexport->trigger();
            QVERIFY2(QFileInfo(file).size() > 10, qPrintable(file));
            QCOMPARE(vttest::FileMode(file), 0600);
        }
    }

    void reportCentreCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("tag");
        QTest::newRow("plain") << "RPMASTERINEX" << int(ptReportMasterInexPage);
        QTest::newRow("blanks, lower case") << "  rpbalance " << int(ptReportBalancePage);
        QTest::newRow("finance index") << "RPFINANCEINDEX" << int(ptReportFinanceIndexPage);
        QTest::newRow("inventory") << "RPINVENTORY" << -1;
        QTest::newRow("debts and rights") << "RPDEBTRIGHT" << -1;
        QTest::newRow("other investments") << "RPOTHERINVE" << -1;
        QTest::newRow("unknown") << "RPNOTHING" << -1;
    }
    void reportCentreCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, tag);
        TPageTag found = ptHomePage;
        QCOMPARE(TReportCenterPage::ReportPageOfCode(code, found), tag >= 0);
        if (tag >= 0)
            QCOMPARE(int(found), tag);
    }

    void reportCentreLinks()
    {
        TReportCenterPage page;
        QCOMPARE(page.Links.size(), 17);
        QCOMPARE(page.Links.first()->text(), QStringLiteral("收支统计表"));
        QCOMPARE(page.Links.first()->property("LinkText").toString(), QStringLiteral("RPMASTERINEX"));
        QCOMPARE(page.Links.at(4)->text(), QStringLiteral("两段时间收支对比表"));
    }

    // The two columns of panels stand inside the page, side by side and as
    // wide as each other, at any size and after a panel is folded; every
    // panel's descriptions start at one place.
    void reportCentrePanelsInsideThePage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fold");
        QTest::newRow("800 x 600") << QSize(800, 600) << false;
        QTest::newRow("1366 x 768") << QSize(1366, 768) << false;
        QTest::newRow("wide") << QSize(1900, 1000) << false;
        QTest::newRow("a panel folded") << QSize(1024, 700) << true;
    }
    void reportCentrePanelsInsideThePage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, fold);
        TReportCenterPage page;
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        if (fold) {
            page.findChild<QToolButton *>(QStringLiteral("pnlinexhead"))->click();
            QCoreApplication::processEvents();
        }
        const QRect inside = page.rect();
        for (QFrame *panel : {page.pnlinex, page.pnlanalyse, page.pnlinvest, page.pnlassetdebt}) {
            const QRect at(panel->mapTo(&page, QPoint()), panel->size());
            QVERIFY2(inside.contains(at), qPrintable(panel->objectName()));
        }
        QCOMPARE(page.pnlinex->width(), page.pnlinvest->width());
        QVERIFY(page.pnlinex->mapTo(&page, QPoint()).x() + page.pnlinex->width()
                <= page.pnlinvest->mapTo(&page, QPoint()).x());
        // The folded panel gives its room to the one below it.
        QVERIFY(page.pnlanalyse->y() >= page.pnlinex->y() + page.pnlinex->height());
        QSet<int> starts;
        for (QToolButton *link : std::as_const(page.Links)) {
            auto *grid = static_cast<QGridLayout *>(link->parentWidget()->layout());
            const int index = grid->indexOf(link);
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            if (QWidget *description = grid->itemAtPosition(row, 2)->widget(); description->isVisible())
                starts << description->x();
        }
        QCOMPARE(starts.size(), 1);
    }

    // A window too low for the panels scrolls the page: no report link,
    // description or panel head is ever lower than its text, and the last
    // report can be scrolled into view.
    void reportCentreScrollsWhenShort_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("910 x 480") << QSize(910, 480);
        QTest::newRow("700 x 440") << QSize(700, 440);
        QTest::newRow("600 x 260") << QSize(600, 260);
    }
    void reportCentreScrollsWhenShort()
    {
        QFETCH(QSize, size);
        TReportCenterPage page;
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        for (QWidget *row : page.findChildren<QWidget *>()) {
            if (!row->isVisible() || !(qobject_cast<QToolButton *>(row) || qobject_cast<QLabel *>(row)))
                continue;
            if (qobject_cast<QLabel *>(row) && static_cast<QLabel *>(row)->text().isEmpty())
                continue;
            QVERIFY2(row->height() >= row->fontMetrics().height(),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(row->objectName(), QString::number(row->height()),
                                         QString::number(row->fontMetrics().height()))));
            if (auto *link = qobject_cast<QToolButton *>(row))
                QVERIFY2(link->height() >= link->minimumSizeHint().height(), qPrintable(link->text()));
        }
        auto *scroller = page.findChild<QScrollArea *>();
        QVERIFY(scroller);
        QToolButton *last = page.Links.last();
        scroller->ensureWidgetVisible(last);
        QCoreApplication::processEvents();
        const QRect shown(last->mapTo(scroller->viewport(), QPoint()), last->size());
        QVERIFY(scroller->viewport()->rect().contains(shown));
    }

    // From the keyboard: Tab walks a group's head, then its reports, then
    // the next group; Space opens the focused report.
    void reportCentreTabOrder()
    {
        TReportCenterPage page;
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *head = page.findChild<QToolButton *>(QStringLiteral("pnlinexhead"));
        QVERIFY(head);
        head->setFocus();
        QStringList walked;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto *button = qobject_cast<QToolButton *>(QApplication::focusWidget());
            walked << (button ? button->text().trimmed() : QStringLiteral("?"));
        }
        QCOMPARE(walked, (QStringList{QStringLiteral("收支统计表"), QStringLiteral("收支明细表"),
                                      QStringLiteral("年度收支统计表")}));
    }
};

VT_TEST_CLASS(TestReportPages)

#include "tst_reportpages.moc"
