#include "VtTest.h"

#include "ReportMasterInexFrm.h"
#include "ReportMonthAssetFrm.h"
#include "VtChartFit.h"
#include "VtFixtureBook.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace reporttest;

namespace {

// A page as the page host places it: a child of the host's own size, with
// no layout between them (so no least size of the page holds the host).
struct HostedPage
{
    explicit HostedPage(QSize ASize) { Host.resize(ASize); }
    template <class TPage>
    TPage *Show(TPage *APage)
    {
        APage->setParent(&Host);
        APage->setGeometry(Host.rect());
        Host.show();
        return APage;
    }
    void Settle()
    {
        QTest::qWait(50);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QWidget Host;
};

} // namespace

// The charts of the reports on the fixture book, at the sizes the page
// host gives a page in a window of 1366 x 768, 1024 x 581 (maximised on a
// 1024 x 600 screen) and 800 x 600: every pie at its least size or more
// with its legend inside its chart and each entry it lists whole; the
// months of a trend written whole, apart, every one or every n-th.
class TestReportCharts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterForReports();
        // The program's look: its fonts set the room the texts take.
        VtApplyTheme();
        FBook = std::make_unique<vttest::TFixtureBook>(FDir.filePath(QStringLiteral("fixture.vtb")));
    }
    void cleanupTestCase() { FBook.reset(); }

    void chartsAtPageSizes_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QSize>("size");
        for (const char *report : {"收支统计表", "月资产负债趋势"})
            for (const QSize size : {QSize(1366, 652), QSize(1024, 465), QSize(800, 484)})
                QTest::addRow("%s, %dx%d", report, size.width(), size.height())
                    << QString::fromUtf8(report) << size;
    }
    void chartsAtPageSizes()
    {
        QFETCH(QString, report);
        QFETCH(QSize, size);
        HostedPage hosted(size);
        if (report == QStringLiteral("收支统计表")) {
            // 2014, the year before the fixture's today: eight expense
            // categories and two incomes.
            auto *page = hosted.Show(new TReportMasterInexPage);
            page->ActivatePage();
            const int lastYear = page->cbxdateselect->findText(QStringLiteral("上年"));
            QVERIFY(lastYear >= 0);
            page->cbxdateselect->setCurrentIndex(lastYear);
            emit page->cbxdateselect->activated(lastYear);
            page->RefreshReport();
            page->btntabmaster->click();
            hosted.Settle();
            for (QChartView *view : {page->chartincome, page->Chartexpense})
                QVERIFY2(VtPieMisfit(view->chart()).isEmpty(),
                         qPrintable(view->objectName() + QStringLiteral(": ") + VtPieMisfit(view->chart())));
        } else {
            auto *page = hosted.Show(new TReportMonthAssetPage);
            page->ActivatePage();
            page->vclyear->setValue(2014);
            page->vclmonth->setValue(12);
            page->vclredo->click();
            page->btntabmaster->click();
            hosted.Settle();
            QCOMPARE(VtAxisLabelMisfit(page->charttrantype->chart()), QString());
        }
    }

private:
    QTemporaryDir FDir;
    std::unique_ptr<vttest::TFixtureBook> FBook;
};

VT_TEST_CLASS(TestReportCharts)

#include "tst_reportcharts.moc"
