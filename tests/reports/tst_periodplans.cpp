// The reports of a period read the ledger lines of that period only: every
// statement a report runs with a date window is planned through an index
// that the window bounds (or an account's index), never by walking every
// line of the book, which on a book of twenty busy years costs seconds.
#include "VtTest.h"

#include "ReportBudgetInexFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportDetailInexFrm.h"
#include "ReportMarginCostFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportPayeeInexFrm.h"
#include "ReportYearInexFrm.h"
#include "VtQueryPlan.h"
#include "VtReportTestKit.h"

#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace reporttest;

using TPageMaker = std::function<std::unique_ptr<TReportBasicForm>()>;
Q_DECLARE_METATYPE(TPageMaker)

namespace {

template <class Page>
TPageMaker Maker()
{
    return [] { return std::unique_ptr<TReportBasicForm>(new Page); };
}

} // namespace

class TestPeriodPlans : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    void periodReadsOnlyItsWindow_data()
    {
        QTest::addColumn<TPageMaker>("make");
        QTest::newRow("summary") << Maker<TReportMasterInexPage>();
        QTest::newRow("year by month") << Maker<TReportYearInexPage>();
        QTest::newRow("payees") << Maker<TReportPayeeInexPage>();
        QTest::newRow("two periods compared") << Maker<TReportCompareInexPage>();
        QTest::newRow("detail") << Maker<TReportDetailInexPage>();
        QTest::newRow("budget against actual") << Maker<TReportBudgetInexPage>();
        QTest::newRow("margin and cost") << Maker<TReportMarginCostPage>();
        QTest::newRow("cash transactions") << Maker<TReportDetailCashTranPage>();
    }

    void periodReadsOnlyItsWindow()
    {
        QFETCH(TPageMaker, make);
        ReportBook b;
        std::unique_ptr<TReportBasicForm> page = make();
        QStringList statements;
        int checked = 0;
        const QStringList walks = VtWindowWalksOf(
            *b.book.Global(),
            [&] {
                page->ActivatePage();
                page->vclredo->click();
            },
            checked, statements);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked > 0, qPrintable(statements.join(QLatin1Char('\n'))));
    }
};

VT_TEST_CLASS(TestPeriodPlans)
#include "tst_periodplans.moc"
