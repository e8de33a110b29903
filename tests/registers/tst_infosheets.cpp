// The info panel's sheets of every register kind on the fixture book: each
// sheet offered shows something; "账户概况" (or the investment kinds'
// "投资关注") shows the account's own fields of the overview, "图表分析" the
// overview's chart with its choice; a kind with nothing for a sheet does not
// offer it. The overview gets its panels back when it shows.
#include "VtRegisterTestKit.h"

#include "BaseEnterUnit.h"
#include "VtRegisters.h"
#include "VtRelation.h"

#include <QChartView>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace regtest;

namespace {

// What the shown sheet holds that can be seen.
bool ShowsSomething(const QWidget *ASheet)
{
    const QList<QWidget *> children = ASheet->findChildren<QWidget *>();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QWidget *w) { return w->isVisible() && w->width() > 0 && w->height() > 0; });
}

} // namespace

class TestInfoSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterRegistersClasses();
        m_book = std::make_unique<TRegisterBook>();
    }
    void cleanupTestCase() { m_book.reset(); }

    void everySheetShowsWhatItsNameSays_data()
    {
        QTest::addColumn<int>("acct");
        // One account of every kind, by the page its register opens on.
        QSet<int> kinds;
        TAccount *accounts = AcctList(m_book->G());
        for (int i = 0; i < accounts->Count(); ++i) {
            const TAcctBasicItem *item = accounts->Items(i);
            const int tag = int(GetAcctPageTag(item->ID()));
            if (kinds.contains(tag))
                continue;
            kinds.insert(tag);
            QTest::newRow(qPrintable(item->Name())) << item->ID();
        }
    }
    void everySheetShowsWhatItsNameSays()
    {
        QFETCH(int, acct);
        TTempProgram program;
        TVtFormList table;
        VtFillPageTable(table);
        QString className, module, title, comment;
        QVERIFY(table.FindForm(int(GetAcctPageTag(acct)), className, module, title, comment) >= 0);
        std::unique_ptr<TBaseEnterPage> page(
            qobject_cast<TBaseEnterPage *>(VtFormClasses().CreateForm(className, nullptr)));
        QVERIFY(page);
        page->SetPageTag(GetAcctPageTag(acct));
        page->SetBusinessTag(acct);
        page->resize(1024, 720);
        page->ActivatePage();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QTabWidget *sheets = page->pctdetail;
        const bool drawsChart = !page->lblacctchartempty->isVisibleTo(page->pnlacctchart);
        int offered = 0;
        for (int i = 0; i < sheets->count(); ++i) {
            QWidget *sheet = sheets->widget(i);
            const QString caption = sheets->tabText(i);
            if (sheet == page->tstchart)
                QCOMPARE(sheets->isTabVisible(i), drawsChart);
            if (!sheets->isTabVisible(i))
                continue;
            ++offered;
            sheets->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QVERIFY2(ShowsSomething(sheet), qPrintable(caption + QStringLiteral(" is empty")));
            if (sheet == page->tstacctdetail) {
                // The account's fields as the overview has them.
                QVERIFY2(page->vclacctname->isVisible(), qPrintable(caption));
                QVERIFY(sheet->isAncestorOf(page->vclacctname));
                QCOMPARE(page->vclacctname->text(), AcctList(m_book->G())->FindItemID(acct)->Name());
            }
            if (sheet == page->tstchart) {
                // The chart with its choice.
                QVERIFY(sheet->isAncestorOf(page->pnlacctchart));
                const QList<QChartView *> charts = page->pnlacctchart->findChildren<QChartView *>();
                QVERIFY(std::any_of(charts.cbegin(), charts.cend(), [](QChartView *c) { return c->isVisible(); }));
                QVERIFY(page->btnacctchartoption->isVisible());
            }
        }
        QVERIFY(offered >= 2);
        // The overview shows both panels again.
        page->btntabmaster->click();
        QCoreApplication::processEvents();
        QVERIFY(page->pnlacctchart->isVisible());
        QVERIFY(page->vclacctname->isVisible());
        QVERIFY(!page->pctdetail->isVisible());
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestInfoSheets)
#include "tst_infosheets.moc"
