// A report worked out beside the window on a large book: the window's loop
// turns meanwhile and the report area says so; a newer refresh drops the
// older; a write takes the file and the report follows it; the page or the
// book closing meanwhile leaves no thread; print has the whole report; each
// report so worked out shows what a calm refresh on the window shows.
#include "VtTest.h"

#include "ReportBalanceFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportDetailInvestFrm.h"
#include "ReportFinanceIndexFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportMasterInvestFrm.h"
#include "ReportMonthAssetFrm.h"
#include "ReportPayeeInexFrm.h"
#include "VtBookRead.h"
#include "VtDateEdit.h"
#include "VtGridTotals.h"
#include "VtReportReads.h"
#include "VtReportTestKit.h"
#include "VtTestBook.h"

#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

using namespace reporttest;

namespace {

// Counts up to the number in Slow: a huge one keeps the read going until it
// is stopped or let go.
const QString kSlowCount = QStringLiteral(
    "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<(SELECT n FROM Slow)) "
    "SELECT count(*) FROM c)");
constexpr qint64 kForever = 1000000000000LL;

// Every report of a book is worked out beside the window while it lives.
class BesideAlways
{
public:
    explicit BesideAlways(int ALines = 0) : FBefore(TVtReportReads::BesideLines())
    {
        TVtReportReads::SetBesideLines(ALines);
    }
    ~BesideAlways() { TVtReportReads::SetBesideLines(FBefore); }

private:
    int FBefore;
};

// A report of the lines of Probe up to Upto, with the count of Slow when
// Slowly: its one row is the count, the sum and that count; with a line
// edit of its own beside "刷新报表".
class ProbeReport : public TReportBasicForm
{
public:
    ProbeReport()
    {
        GridReport->SetColCount(1);
        edit = new QLineEdit(OptionStrip());
        edit->setObjectName(QStringLiteral("probeedit"));
    }
    void GetSqlText(QString &ASql) override
    {
        ASql = QStringLiteral("SELECT COUNT(*),SUM(Amount)") + (Slowly ? QStringLiteral(",") + kSlowCount : QString())
               + QStringLiteral(" FROM Probe A WHERE 1=1 %s");
    }
    void GetSimpleStr(TReportSql &AStr) override
    {
        AStr = TReportSql(QStringLiteral(" AND A.ID<="));
        AStr.Bind(Upto);
    }
    void ShowGrid() override
    {
        ++Passes;
        TVtQueryPtr q = OpenReportSql();
        QStringList cells;
        for (int c = 0; c < q->FieldCount(); ++c)
            cells << NullToStr(q->Fields(c).Value());
        GridReport->SetRowCount(2);
        GridReport->SetCells(0, 1, cells.join(QLatin1Char('|')));
    }
    QString Shown() const { return GridReport->Cells(0, 1); }
    bool NoteShown() const
    {
        const auto *note = findChild<QLabel *>(QStringLiteral("lblreportwaiting"));
        return note && note->isVisible() && note->text() == TVtGridTotals::WaitingText();
    }

    bool Slowly = true;
    int Upto = 200;
    int Passes = 0;
    QLineEdit *edit = nullptr;
};

// A book of 200 lines of Probe and the count Slow waits for.
struct ProbeBook
{
    explicit ProbeBook(qint64 ASlow = kForever)
    {
        book->ExecSql(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Amount REAL)"));
        book->ExecSql(QStringLiteral("CREATE TABLE Slow (n INTEGER)"));
        book->ExecSql(QStringLiteral("INSERT INTO Slow VALUES (:N)"), QVariantList{ASlow});
        book->ExecSql(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<200) "
                                     "INSERT INTO Probe SELECT x,x*0.25 FROM c"));
        page = std::make_unique<ProbeReport>();
        page->resize(900, 600);
        page->show();
    }

    VtTestBook book;
    BesideAlways beside;
    std::unique_ptr<ProbeReport> page;
};

// The report pages that are worked out beside the window on a large book.
enum TPageKind : int {
    pkMasterInex,
    pkCompareInex,
    pkPayeeInex,
    pkMonthAsset,
    pkFinanceIndex,
    pkMasterInvest,
    pkBalance,
    pkDetailInvest
};

std::unique_ptr<TReportBasicForm> NewPage(int AKind)
{
    switch (TPageKind(AKind)) {
    case pkMasterInex:
        return std::make_unique<TReportMasterInexPage>();
    case pkCompareInex:
        return std::make_unique<TReportCompareInexPage>();
    case pkPayeeInex:
        return std::make_unique<TReportPayeeInexPage>();
    case pkMonthAsset:
        return std::make_unique<TReportMonthAssetPage>();
    case pkFinanceIndex:
        return std::make_unique<TReportFinanceIndexPage>();
    case pkMasterInvest:
        return std::make_unique<TReportMasterInvestPage>();
    case pkBalance:
        return std::make_unique<TReportBalancePage>();
    case pkDetailInvest:
        return std::make_unique<TReportDetailInvestPage>();
    }
    return nullptr;
}

// Sets the page to another period (or year, or cut-off day) than the one
// it opened on; the function returned sets it back.
std::function<void()> Elsewhere(TReportBasicForm &APage)
{
    auto *from = APage.findChild<TVtDateEdit *>(QStringLiteral("vclfromdate"));
    auto *end = APage.findChild<TVtDateEdit *>(QStringLiteral("vclenddate"));
    if (from && end) {
        const TDateTime f = from->Date();
        const TDateTime e = end->Date();
        from->SetDate(Day(2024, 3, 11));
        end->SetDate(Day(2024, 3, 11));
        return [from, end, f, e] {
            from->SetDate(f);
            end->SetDate(e);
        };
    }
    if (auto *year = APage.findChild<QSpinBox *>(QStringLiteral("vclyear"))) {
        const int y = year->value();
        year->setValue(y - 1);
        return [year, y] { year->setValue(y); };
    }
    auto *day = APage.findChild<TVtDateEdit *>(QStringLiteral("vcldate"));
    const TDateTime d = day->Date();
    day->SetDate(Day(2024, 3, 11));
    return [day, d] { day->SetDate(d); };
}

// The slices of the page's pies, "name=value" each, pie after pie.
QStringList Slices(TReportBasicForm &APage, int AKind)
{
    QList<QPieSeries *> pies;
    if (AKind == pkPayeeInex) {
        auto &page = static_cast<TReportPayeeInexPage &>(APage);
        pies = {page.categoryseries, page.payeetagseries};
    } else {
        auto &page = static_cast<TReportMasterInexPage &>(APage);
        pies = {page.incomeseries, page.expenseseries};
    }
    QStringList slices;
    for (QPieSeries *pie : pies) {
        for (const QPieSlice *slice : pie->slices())
            slices << slice->property("vtName").toString() + QLatin1Char('=') + QString::number(slice->value(), 'f', 2);
        slices << QStringLiteral("|");
    }
    return slices;
}

} // namespace

class TestReportReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterForReports(); }

    // While the report is read beside the window, the window's loop turns
    // (a timer fires, a key typed into the page lands) and the report area
    // says it is being worked out. A write of the window's connection then
    // takes the file at once; the read lets go, comes again, and the report
    // shows what the write changed.
    void theWindowAnswersAndAWriteComesFirst()
    {
        ProbeBook probe;
        ProbeReport &page = *probe.page;
        page.vclredo->click();
        QVERIFY(page.ReportWaiting());
        QVERIFY(page.NoteShown());
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        bool fired = false;
        QTimer::singleShot(0, &page, [&fired] { fired = true; });
        QCoreApplication::postEvent(page.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QTRY_VERIFY(fired);
        QTRY_COMPARE(page.edit->text(), QStringLiteral("a"));
        QVERIFY(page.ReportWaiting());
        QVERIFY(page.Shown().isEmpty());

        int ticket = 0;
        probe.book->BeginTrans(ticket);
        probe.book->ExecSql(QStringLiteral("UPDATE Probe SET Amount=100 WHERE ID=1"));
        probe.book->ExecSql(QStringLiteral("UPDATE Slow SET n=3"));
        probe.book->CommitTrans(ticket);
        QTRY_VERIFY(!page.ReportWaiting());
        QCOMPARE(page.Shown(), QStringLiteral("200|5124.75|3"));
        QVERIFY(!page.NoteShown());
        QCOMPARE(page.ReportReadHere(), 0);
        QCOMPARE(VtBookReadsRunning(), 0);
    }

    // A newer refresh while one is read: only the newer's figures are
    // shown, the older's never, even once its thread has ended.
    void aNewerRefreshDropsTheOlder()
    {
        ProbeBook probe;
        ProbeReport &page = *probe.page;
        page.vclredo->click();
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        page.Slowly = false;
        page.Upto = 10;
        page.vclredo->click();
        QTRY_VERIFY(!page.ReportWaiting());
        QCOMPARE(page.Shown(), QStringLiteral("10|13.75"));
        QTRY_COMPARE(VtBookReadsRunning(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(page.Shown(), QStringLiteral("10|13.75"));
    }

    // However a refresh ends while it is read (the page gone, the book
    // closed, the page shown again), no thread is left reading and nothing
    // lands on a page gone.
    void endsDuringARefresh_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("page gone") << "delete";
        QTest::newRow("book closed") << "close";
        QTest::newRow("page shown again") << "activate";
    }
    void endsDuringARefresh()
    {
        QFETCH(QString, how);
        ProbeBook probe;
        ProbeReport &page = *probe.page;
        page.vclredo->click();
        QTRY_COMPARE(VtBookReadsHolding(), 1);
        if (how == QLatin1String("delete")) {
            probe.page.reset();
            QCOMPARE(VtBookReadsRunning(), 0);
            QCoreApplication::processEvents();
            return;
        }
        if (how == QLatin1String("close")) {
            probe.book.Close();
            QCOMPARE(VtBookReadsRunning(), 0);
            QCoreApplication::processEvents();
            QVERIFY(page.Shown().isEmpty());
            probe.page.reset();
            return;
        }
        // Shown again: a refresh of its own, which drops the one before.
        page.Slowly = false;
        page.ActivatePage();
        QTRY_VERIFY(!page.ReportWaiting());
        QCOMPARE(page.Shown(), QStringLiteral("200|5025"));
        QTRY_COMPARE(VtBookReadsRunning(), 0);
    }

    // Print and export have the whole report: they wait for the one being
    // worked out and show it first, once.
    void printWaitsForTheReport()
    {
        ProbeBook probe(20000);
        ProbeReport &page = *probe.page;
        page.vclredo->click();
        QVERIFY(page.ReportWaiting());
        page.FinishReport();
        QVERIFY(!page.ReportWaiting());
        QVERIFY(!page.NoteShown());
        QCOMPARE(page.Shown(), QStringLiteral("200|5025|20000"));
        const int passes = page.Passes;
        QCoreApplication::processEvents();
        QCOMPARE(page.Passes, passes);
    }

    // A small book's report is read at once on the window's connection, as
    // before: no thread, no note.
    void aSmallBookIsReadAtOnce()
    {
        ProbeBook probe(3);
        const BesideAlways small(1000000);
        ProbeReport &page = *probe.page;
        page.vclredo->click();
        QVERIFY(!page.ReportWaiting());
        QCOMPARE(VtBookReadsRunning(), 0);
        QCOMPARE(page.Shown(), QStringLiteral("200|5025|3"));
    }

    // The chart chosen on a large book is worked out beside the window too,
    // with its menus: the slices a calm choice shows, nothing read on the
    // window's connection.
    void aChartChosenIsWorkedOutBeside_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("收支统计表") << int(pkMasterInex);
        QTest::newRow("收支按人员标签商家统计") << int(pkPayeeInex);
    }
    void aChartChosenIsWorkedOutBeside()
    {
        QFETCH(int, kind);
        ReportBook rb;
        const auto open = [kind] {
            std::unique_ptr<TReportBasicForm> page = NewPage(kind);
            page->resize(1366, 768);
            page->show();
            page->ActivatePage();
            return page;
        };
        QStringList calm;
        {
            const BesideAlways never(std::numeric_limits<int>::max());
            std::unique_ptr<TReportBasicForm> page = open();
            page->findChild<QToolButton *>(QStringLiteral("btntabmaster"))->click();
            QVERIFY(!page->ReportWaiting());
            calm = Slices(*page, kind);
        }
        QVERIFY(calm.size() > 2);
        const BesideAlways beside;
        std::unique_ptr<TReportBasicForm> page = open();
        QTRY_VERIFY(!page->ReportWaiting());
        page->findChild<QToolButton *>(QStringLiteral("btntabmaster"))->click();
        QVERIFY(page->ChartSheetActive());
        QVERIFY(page->ReportWaiting());
        QTRY_VERIFY(!page->ReportWaiting());
        QCOMPARE(Slices(*page, kind), calm);
        QCOMPARE(page->ReportReadHere(), 0);
    }

    // Each report worked out beside the window, a refresh on another period
    // dropped by one on its own: the grid is the one a calm refresh on the
    // window's connection shows.
    void eachReportShowsWhatACalmRefreshShows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("收支统计表") << int(pkMasterInex);
        QTest::newRow("两段时间收支对比表") << int(pkCompareInex);
        QTest::newRow("收支按人员标签商家统计") << int(pkPayeeInex);
        QTest::newRow("月资产负债趋势") << int(pkMonthAsset);
        QTest::newRow("财务状况分析") << int(pkFinanceIndex);
        QTest::newRow("各项投资一览表") << int(pkMasterInvest);
        QTest::newRow("资产负债表") << int(pkBalance);
        QTest::newRow("投资活动明细表") << int(pkDetailInvest);
    }
    void eachReportShowsWhatACalmRefreshShows()
    {
        QFETCH(int, kind);
        ReportBook rb;
        QStringList calm;
        {
            const BesideAlways never(std::numeric_limits<int>::max());
            std::unique_ptr<TReportBasicForm> page = NewPage(kind);
            page->resize(1366, 768);
            page->show();
            page->ActivatePage();
            QVERIFY(!page->ReportWaiting());
            calm = GridTexts(page->GridReport, 0);
        }
        QVERIFY(!calm.isEmpty());
        const BesideAlways beside;
        std::unique_ptr<TReportBasicForm> page = NewPage(kind);
        page->resize(1366, 768);
        page->show();
        page->ActivatePage();
        QVERIFY(page->ReportWaiting());
        QTRY_VERIFY(!page->ReportWaiting());
        QCOMPARE(GridTexts(page->GridReport, 0), calm);
        // Its statements gathered into one read (the person report's value
        // list first, its cross table built from it second), none left to
        // the window's connection.
        QCOMPARE(page->ReportReadRounds(), kind == pkPayeeInex ? 2 : 1);
        QCOMPARE(page->ReportReadHere(), 0);
        const std::function<void()> back = Elsewhere(*page);
        page->vclredo->click();
        QVERIFY(page->ReportWaiting());
        back();
        page->vclredo->click();
        QTRY_VERIFY(!page->ReportWaiting());
        QCOMPARE(GridTexts(page->GridReport, 0), calm);
        QTRY_COMPARE(VtBookReadsRunning(), 0);
    }
};

VT_TEST_CLASS(TestReportReads)
#include "tst_reportreads.moc"
