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
        // The budget page reads the ledger only for a year that has a budget.
        QTest::addColumn<bool>("needsBudget");
        QTest::newRow("summary") << Maker<TReportMasterInexPage>() << false;
        QTest::newRow("year by month") << Maker<TReportYearInexPage>() << false;
        QTest::newRow("payees") << Maker<TReportPayeeInexPage>() << false;
        QTest::newRow("two periods compared") << Maker<TReportCompareInexPage>() << false;
        QTest::newRow("detail") << Maker<TReportDetailInexPage>() << false;
        QTest::newRow("budget against actual") << Maker<TReportBudgetInexPage>() << true;
        QTest::newRow("margin and cost") << Maker<TReportMarginCostPage>() << false;
        QTest::newRow("cash transactions") << Maker<TReportDetailCashTranPage>() << false;
    }

    void periodReadsOnlyItsWindow()
    {
        QFETCH(TPageMaker, make);
        QFETCH(bool, needsBudget);
        ReportBook b;
        if (needsBudget) {
            TGlobalObject &g = *b.book.Global();
            g.ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,CurrID,BudgetYear) VALUES (:I,:N,:C,:Y)"),
                      QVariantList{1, QStringLiteral("预算"), g.Code().SC_BASECURR(), TDateTime::Today().Year()});
        }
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

    // The reports that only add up category lines read every column from the
    // index of the lines by category and date: a window of years on a large
    // book does not fit the page cache, and fetching each line's own row
    // then costs a page read per line. A filter on the transactions' tags,
    // comments or payees still reads their details.
    void sumsComeFromTheIndexAlone_data()
    {
        QTest::addColumn<TPageMaker>("make");
        QTest::newRow("summary") << Maker<TReportMasterInexPage>();
        QTest::newRow("year by month") << Maker<TReportYearInexPage>();
        QTest::newRow("two periods compared") << Maker<TReportCompareInexPage>();
    }

    void sumsComeFromTheIndexAlone()
    {
        QFETCH(TPageMaker, make);
        ReportBook b;
        std::unique_ptr<TReportBasicForm> page = make();
        QStringList statements;
        {
            VtStatementRecorder recorder(*b.book.Global());
            page->ActivatePage();
            page->vclredo->click();
            statements = recorder.Statements();
        }
        static const QRegularExpression window(QStringLiteral("\\bTranDate\\s*>=?\\s*[:?]"));
        int sums = 0;
        for (const QString &sql : std::as_const(statements)) {
            if (!sql.contains(QLatin1String("TranBill")) || !window.match(sql).hasMatch())
                continue;
            ++sums;
            const QStringList plan = VtPlanLines(*b.book.Global(), sql);
            const QStringList reads = VtLedgerRowReads(plan) + VtLedgerWalks(plan);
            QVERIFY2(reads.isEmpty(), qPrintable(sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "))));
            QVERIFY2(!plan.join(QLatin1Char('\n')).contains(QLatin1String("TranDetail")),
                     qPrintable(sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "))));
        }
        QVERIFY2(sums > 0, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // Opening an income and expense report, asking the whole book's date
    // range (所有) and whether the book holds any income or expense line
    // never walk the ledger: the first and last dates are each one step
    // down the date index, the check one look per category.
    void boundsAndChecksWalkNothing()
    {
        ReportBook b;
        TGlobalObject &g = *b.book.Global();
        TReportMasterInexPage page;
        QStringList statements;
        {
            VtStatementRecorder recorder(g);
            page.ActivatePage();
            page.vclredo->click();
            TDateTime from, to;
            TReportBasicForm::GetDateRangeByIndex(0, from, to);
            QCOMPARE(from, Day(2023, 12, 31).DateOnly());
            statements = recorder.Statements();
        }
        // The statements of a date window are periodReadsOnlyItsWindow's.
        QStringList whole;
        for (const QString &sql : std::as_const(statements))
            if (!sql.contains(QLatin1String("TranDate>")))
                whole << sql;
        int checked = 0;
        const QStringList walks = VtLedgerStatementWalks(g, whole, checked);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked >= 2, qPrintable(statements.join(QLatin1Char('\n'))));
    }
};

VT_TEST_CLASS(TestPeriodPlans)
#include "tst_periodplans.moc"
