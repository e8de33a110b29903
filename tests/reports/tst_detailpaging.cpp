// The detail reports 收支明细表 and 资金流动明细表 read their lines in pages
// from the top: what they show, in what order, and their totals are those of
// the report read whole, however the rest of the list comes in (scrolling,
// grouping, a find, print).
#include "VtTest.h"

#include "GridPreview.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportDetailInexFrm.h"
#include "VtDateEdit.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtBookRead.h"
#include "VtGridPager.h"
#include "VtGridTotals.h"
#include "VtGridRows.h"
#include "VtReportTestKit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace reporttest;

namespace {

// The report refreshed on the range, as its date edits and "刷新报表" do.
void ShowRange(TReportBasicForm &APage, const TDateTime &AFrom, const TDateTime &AEnd)
{
    if (auto *inex = qobject_cast<TReportDetailInexPage *>(&APage)) {
        inex->vclfromdate->SetDate(AFrom);
        inex->vclenddate->SetDate(AEnd);
    } else if (auto *cash = qobject_cast<TReportDetailCashTranPage *>(&APage)) {
        cash->vclfromdate->SetDate(AFrom);
        cash->vclenddate->SetDate(AEnd);
    }
    APage.vclredo->click();
}

// A detail report shown small (its grid holds a few rows in view) on both
// years of the fixture book.
std::unique_ptr<TReportBasicForm> OpenReport(const QString &AReport)
{
    std::unique_ptr<TReportBasicForm> page;
    if (AReport == QStringLiteral("收支明细表"))
        page = std::make_unique<TReportDetailInexPage>();
    else
        page = std::make_unique<TReportDetailCashTranPage>();
    page->resize(900, 420);
    page->show();
    page->ActivatePage();
    ShowRange(*page, TDateTime::Encode(2013, 1, 1), vttest::FixtureEnd2014());
    return page;
}

QStringList Rows(const TReportBasicForm &APage)
{
    return vttest::GridRowTexts(APage.GridReport, false);
}

QString Footer(const TReportBasicForm &APage)
{
    const VtGrid *grid = APage.GridReport;
    return grid->FooterRow() > 0 ? vttest::GridRowTexts(grid).constLast() : QString();
}

} // namespace

class TestDetailPaging : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;

private slots:
    void initTestCase()
    {
        RegisterForReports();
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
    }
    void cleanupTestCase() { m_book.reset(); }

    // "刷新报表" shows the busy sign at once, before the report is worked
    // out, and takes it back once the window is idle.
    void aRefreshShowsItsBusySignAtOnce_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("收支明细表") << QStringLiteral("收支明细表");
        QTest::newRow("资金流动明细表") << QStringLiteral("资金流动明细表");
    }
    void aRefreshShowsItsBusySignAtOnce()
    {
        QFETCH(QString, report);
        const std::unique_ptr<TReportBasicForm> page = OpenReport(report);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
        page->vclredo->click();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
    }

    // Pages of a few rows: the first rows of the whole report with its whole
    // footer, then each page below as the grid is scrolled to its bottom,
    // until the grid holds the whole report in its order; a grouping, a find
    // and a print on a report just opened read the rest first and show what
    // they show on the whole report.
    void readInPagesAsScrolled_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<QString>("grouping");
        QTest::newRow("收支明细表, pages of 1") << QStringLiteral("收支明细表") << 1 << QStringLiteral("SpTBXRadioButton3");
        QTest::newRow("收支明细表, pages of 4") << QStringLiteral("收支明细表") << 4 << QStringLiteral("SpTBXRadioButton2");
        QTest::newRow("资金流动明细表, pages of 1") << QStringLiteral("资金流动明细表") << 1 << QStringLiteral("rbnacct");
        QTest::newRow("资金流动明细表, pages of 4") << QStringLiteral("资金流动明细表") << 4 << QStringLiteral("rbncategory");
    }
    void readInPagesAsScrolled()
    {
        QFETCH(QString, report);
        QFETCH(int, pageRows);
        QFETCH(QString, grouping);
        const int pageSize = TVtGridPager::PageRows();
        const auto restore = qScopeGuard([pageSize] { TVtGridPager::SetPageRows(pageSize); });
        // The whole list is held as it is scrolled through (the window's
        // bound has its own test).
        const int heldPages = TVtGridPager::HeldPages();
        const auto restoreHeld = qScopeGuard([heldPages] { TVtGridPager::SetHeldPages(heldPages); });
        TVtGridPager::SetHeldPages(100000);

        TVtGridPager::SetPageRows(100000);
        const std::unique_ptr<TReportBasicForm> whole = OpenReport(report);
        const QStringList wholeRows = Rows(*whole);
        QVERIFY(!whole->HasMoreReportRows());
        QVERIFY(wholeRows.size() > 30);
        const QString lastDate = wholeRows.constLast().section(QLatin1Char('|'), 1, 1);
        const int lastFound = whole->GridReport->FindFirst(lastDate, 1, false).y();
        QVERIFY(lastFound > 1);

        TVtGridPager::SetPageRows(pageRows);
        const std::unique_ptr<TReportBasicForm> paged = OpenReport(report);
        QVERIFY(paged->HasMoreReportRows());
        const QStringList firstRows = Rows(*paged);
        QVERIFY(firstRows.size() < wholeRows.size());
        QCOMPARE(firstRows, wholeRows.mid(0, firstRows.size()));
        QTRY_COMPARE(Footer(*paged), Footer(*whole));
        // The footer stays last while the pages come in below the rows.
        QScrollBar *bar = paged->GridReport->verticalScrollBar();
        for (int turn = 0; paged->HasMoreReportRows(); ++turn) {
            QVERIFY(turn < wholeRows.size());
            const int held = paged->GridReport->RowCount();
            QVERIFY(bar->value() < bar->maximum());
            bar->setValue(bar->maximum());
            QVERIFY(paged->GridReport->RowCount() > held);
            QVERIFY(paged->GridReport->IsFooterRow(paged->GridReport->RowCount() - 1));
        }
        QCOMPARE(Rows(*paged), wholeRows);
        QCOMPARE(Footer(*paged), Footer(*whole));

        // Grouped: the whole report's groups and sums.
        auto *wholeRadio = whole->findChild<QRadioButton *>(grouping);
        QVERIFY(wholeRadio);
        wholeRadio->click();
        const QStringList groupedRows = vttest::GridRowTexts(whole->GridReport);
        QVERIFY(whole->GridReport->GroupColumn() >= 0);
        {
            const std::unique_ptr<TReportBasicForm> page = OpenReport(report);
            QVERIFY(page->HasMoreReportRows());
            page->findChild<QRadioButton *>(grouping)->click();
            QVERIFY(!page->HasMoreReportRows());
            QCOMPARE(vttest::GridRowTexts(page->GridReport), groupedRows);
        }
        // A find of the last line's date finds it where the whole report has it.
        {
            const std::unique_ptr<TReportBasicForm> page = OpenReport(report);
            QVERIFY(page->HasMoreReportRows());
            QCOMPARE(page->GridReport->FindFirst(lastDate, 1, false).y(), lastFound);
            QVERIFY(!page->HasMoreReportRows());
            QCOMPARE(Rows(*page), wholeRows);
        }
        // Printed whole.
        {
            const std::unique_ptr<TReportBasicForm> page = OpenReport(report);
            QVERIFY(page->HasMoreReportRows());
            TGridPreviewForm form(page.get());
            page->PreparePreview(form);
            QVERIFY(!page->HasMoreReportRows());
            QCOMPARE(Rows(*page), wholeRows);
        }
    }

    // A report longer than the rows read has its footer worked out beside
    // the window: the footer row stands under the rows at once saying so,
    // then shows the whole report's figures; a refresh on another range
    // meanwhile shows only its own figures; a page closed meanwhile leaves
    // no thread reading.
    void totalsComeBesideTheWindow_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("countCol");
        QTest::newRow("收支明细表") << QStringLiteral("收支明细表") << 2;
        QTest::newRow("资金流动明细表") << QStringLiteral("资金流动明细表") << 2;
    }
    void totalsComeBesideTheWindow()
    {
        QFETCH(QString, report);
        QFETCH(int, countCol);
        const int pageSize = TVtGridPager::PageRows();
        const auto restore = qScopeGuard([pageSize] { TVtGridPager::SetPageRows(pageSize); });
        // The whole list is held as it is scrolled through (the window's
        // bound has its own test).
        const int heldPages = TVtGridPager::HeldPages();
        const auto restoreHeld = qScopeGuard([heldPages] { TVtGridPager::SetHeldPages(heldPages); });
        TVtGridPager::SetHeldPages(100000);
        const auto year = [](TReportBasicForm &APage) {
            ShowRange(APage, TDateTime::Encode(2014, 1, 1), TDateTime::Encode(2014, 12, 31));
        };
        TVtGridPager::SetPageRows(100000);
        const std::unique_ptr<TReportBasicForm> whole = OpenReport(report);
        QVERIFY(!whole->ReportTotalsWaiting());
        const QString wholeFooter = Footer(*whole);
        year(*whole);
        const QString yearFooter = Footer(*whole);
        QVERIFY(yearFooter != wholeFooter);

        TVtGridPager::SetPageRows(3);
        {
            const std::unique_ptr<TReportBasicForm> page = OpenReport(report);
            QVERIFY(page->HasMoreReportRows());
            QVERIFY(page->ReportTotalsWaiting());
            const VtGrid *grid = page->GridReport;
            QVERIFY(grid->IsFooterRow(grid->RowCount() - 1));
            QCOMPARE(grid->Cells(countCol, grid->FooterRow()), TVtGridTotals::WaitingText());
            QTRY_COMPARE(Footer(*page), wholeFooter);
        }
        {
            const std::unique_ptr<TReportBasicForm> page = OpenReport(report);
            QVERIFY(page->ReportTotalsWaiting());
            year(*page);
            QTRY_VERIFY(!page->ReportTotalsWaiting());
            QTRY_COMPARE(VtBookReadsRunning(), 0);
            QCoreApplication::processEvents();
            QCOMPARE(Footer(*page), yearFooter);
        }
        {
            std::unique_ptr<TReportBasicForm> page = OpenReport(report);
            QVERIFY(page->ReportTotalsWaiting());
            page.reset();
            QCOMPARE(VtBookReadsRunning(), 0);
        }
    }

    // 本月 after 所有: the short range's rows and totals alone, nothing left
    // of the long list to read.
    void shortRangeAfterAll_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("收支明细表") << QStringLiteral("收支明细表");
        QTest::newRow("资金流动明细表") << QStringLiteral("资金流动明细表");
    }
    void shortRangeAfterAll()
    {
        QFETCH(QString, report);
        const int pageSize = TVtGridPager::PageRows();
        const auto restore = qScopeGuard([pageSize] { TVtGridPager::SetPageRows(pageSize); });
        // The whole list is held as it is scrolled through (the window's
        // bound has its own test).
        const int heldPages = TVtGridPager::HeldPages();
        const auto restoreHeld = qScopeGuard([heldPages] { TVtGridPager::SetHeldPages(heldPages); });
        TVtGridPager::SetHeldPages(100000);
        const auto month = [](TReportBasicForm &APage) {
            ShowRange(APage, TDateTime::Encode(2014, 3, 1), TDateTime::Encode(2014, 3, 31));
        };
        TVtGridPager::SetPageRows(100000);
        const std::unique_ptr<TReportBasicForm> whole = OpenReport(report);
        month(*whole);
        TVtGridPager::SetPageRows(2);
        const std::unique_ptr<TReportBasicForm> paged = OpenReport(report);
        QVERIFY(paged->HasMoreReportRows());
        month(*paged);
        while (paged->HasMoreReportRows())
            paged->GridReport->ReadAllRows();
        QVERIFY(!Rows(*whole).isEmpty());
        QCOMPARE(Rows(*paged), Rows(*whole));
        QCOMPARE(Footer(*paged), Footer(*whole));
    }
};

VT_TEST_CLASS(TestDetailPaging)

#include "tst_detailpaging.moc"
