// The balance trend dialog on the fixture book (today 2015-01-15): the years
// offered, the default range, the bars of chosen ranges, a wrong range, an
// account without entries and the value labels.
#include "ReportAcctTrendFrm.h"
#include "VtAccount.h"
#include "VtChart.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtManageTestKit.h"
#include "VtTest.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

QStringList Items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// The dialog draws a single series, so another count gives empty data: first() is then not called
// on an empty list, and a comparison with expected labels fails.
TVtChartSeriesData Drawn(const TReportAcctTrendPage &dialog)
{
    const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(dialog.Chart->chart());
    return series.size() == 1 ? series.first() : TVtChartSeriesData{};
}

QStringList Values(const TVtChartSeriesData &s)
{
    QStringList values;
    for (double v : s.Values)
        values << QString::number(v, 'f', 2);
    return values;
}

// Picks an entry of a list as the keyboard does: focus, then the arrows.
void Pick(QComboBox *list, const QString &text)
{
    list->setFocus();
    const int target = list->findText(text);
    // findText gives -1 for a missing entry. The check then leaves Pick before the loops, where
    // Key_Up could not bring the index down to -1 and the second loop would not end. It returns
    // from Pick only, so the calling test runs on with the failure recorded.
    QVERIFY2(target >= 0, qPrintable(text));
    // One of the two loops runs at most: Down while the current entry lies before the target, Up
    // while it lies after. The index is read again after each key.
    while (list->currentIndex() < target)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex() > target)
        QTest::keyClick(list, Qt::Key_Up);
}

} // namespace

// The tests share one book, built once, but each opens its own dialog and so starts from the
// default range. An account added by one test stays in the book for those after it.
class TestAcctTrend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterAll();
        // Checked before the book is made, since its file goes into this directory.
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/trend.vtb"));
    }
    // Lets go of the book while its directory still exists; the directory is removed only when
    // m_dir is destroyed.
    void cleanupTestCase() { m_book.reset(); }

    void theDefaultRange()
    {
        TReportAcctTrendPage dialog;
        dialog.InitForm(m_book->AcctID(QStringLiteral("工资卡")));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("工资卡"));
        QCOMPARE(Items(dialog.vclfromyear), (QStringList{"2013", "2014", "2015"}));
        QCOMPARE(Items(dialog.vclendyear), Items(dialog.vclfromyear));
        QCOMPARE(Items(dialog.vclfrommonth).size(), 12);
        const TVtChartSeriesData s = Drawn(dialog);
        // Seven bars: the current month, 15/01, and the six before it, across the year end.
        QCOMPARE(s.Labels, (QStringList{"14/07", "14/08", "14/09", "14/10", "14/11", "14/12",
                                        "15/01"}));
        QCOMPARE(Values(s).last(), QStringLiteral("71470.85"));
        QCOMPARE(s.Marks, QStringLiteral("value"));
        QVERIFY(dialog.Series()->isLabelsVisible());
        QVERIFY(!dialog.Chart->chart()->legend()->isVisible());
        // Each month's balance over its bar as money, cents and all.
        dialog.show();
        // The value labels are read only after the window is exposed and pending events have been
        // handled, so that the chart has been laid out and painted.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        const QList<TVtChartValueLabel> labels = VtChartValueLabels(dialog.Chart->chart());
        QCOMPARE(labels.size(), s.Values.size());
        QCOMPARE(labels.last().Text, QStringLiteral("71,470.85"));
    }

    void chosenRanges_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");
        QStringList year2013;
        // The month is padded to two digits, so 3 gives "13/03". The from and to columns keep
        // plain numbers such as "2013/3", as Pick needs the exact text of the list entry.
        for (int m = 1; m <= 12; ++m)
            year2013 << QStringLiteral("13/%1").arg(m, 2, 10, QLatin1Char('0'));
        // The values are running balances, not monthly movements: April falls by 5000.00 from
        // 3800.00 to -1200.00, which also covers a bar below zero, and months without movement
        // repeat the last balance.
        QTest::newRow("the first year") << "2013/1" << "2013/12" << year2013
                                        << QStringList{"1800.00", "3800.00", "3800.00", "-1200.00", "18800.00", "17700.00",
                                                       "14700.00", "14700.00", "14700.00", "14700.00", "14700.00", "14700.00"};
        // Empty values mean that only the labels are compared in this row.
        QTest::newRow("over a year end") << "2013/12" << "2014/1" << QStringList{"13/12", "14/01"} << QStringList{};
        // Start and end may be the same month. The bar shows 3800.00, as March does in the full
        // year, so the balance carries what came before the range.
        QTest::newRow("one month") << "2013/3" << "2013/3" << QStringList{"13/03"} << QStringList{"3800.00"};
    }
    void chosenRanges()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        TReportAcctTrendPage dialog;
        dialog.InitForm(m_book->AcctID(QStringLiteral("工资卡")));
        dialog.show();
        // "2013/12" is split at the slash: section 0 is the year, section 1 the month.
        Pick(dialog.vclfromyear, from.section(QLatin1Char('/'), 0, 0));
        Pick(dialog.vclfrommonth, from.section(QLatin1Char('/'), 1, 1));
        Pick(dialog.vclendyear, to.section(QLatin1Char('/'), 0, 0));
        Pick(dialog.vclendmonth, to.section(QLatin1Char('/'), 1, 1));
        // Enter presses "刷新".
        QTest::keyClick(dialog.vclendmonth, Qt::Key_Return);
        const TVtChartSeriesData s = Drawn(dialog);
        QCOMPARE(s.Labels, labels);
        if (!values.isEmpty())
            QCOMPARE(Values(s), values);
    }

    void aStartAfterTheEndKeepsTheChart()
    {
        TReportAcctTrendPage dialog;
        dialog.InitForm(m_book->AcctID(QStringLiteral("工资卡")));
        dialog.show();
        const QStringList before = Drawn(dialog).Labels;
        // Only the start is moved, to 2015/2. The end stays at its default, 2015/1, so the range
        // is wrong by one month.
        Pick(dialog.vclfromyear, QStringLiteral("2015"));
        Pick(dialog.vclfrommonth, QStringLiteral("2"));
        dialog.btnshow->click();
        // The error is tied to the end year, although the start was changed, and the bars drawn
        // before must stay.
        QCOMPARE(dialog.ErrorField(), dialog.vclendyear);
        QCOMPARE(dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")), QStringLiteral("请正确选择时间！"));
        QCOMPARE(Drawn(dialog).Labels, before);
    }

    void anAccountWithoutEntries()
    {
        TGlobalObject &g = *m_book->Global();
        TAccount *list = AcctList(g);
        TAcctBasicItem *acct = list->Add<TAcctCashItem>();
        acct->SetName(QStringLiteral("新钱包"));
        acct->SetCurrID(g.Code().SC_BASECURR());
        // The account is stored inside a transaction, and its ID is read for the dialog only
        // afterwards.
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("add"), [&] { acct->Add(); });
        TReportAcctTrendPage dialog;
        dialog.InitForm(acct->ID());
        // With no entries to start from, the range shrinks to the current month: one year on
        // offer, January chosen and one bar, instead of the usual seven.
        QCOMPARE(Items(dialog.vclfromyear), QStringList{QStringLiteral("2015")});
        QCOMPARE(dialog.vclfrommonth->currentText(), QStringLiteral("1"));
        QCOMPARE(Drawn(dialog).Labels, QStringList{QStringLiteral("15/01")});
    }

    void labelsGoOffAndComeBackWithANewDrawing()
    {
        TReportAcctTrendPage dialog;
        dialog.InitForm(m_book->AcctID(QStringLiteral("现金")));
        dialog.show();
        dialog.SpTBXCheckBox1->setFocus();
        // The box starts out checked, so the first Space turns the labels off at once, without a
        // new drawing.
        QTest::keyClick(dialog.SpTBXCheckBox1, Qt::Key_Space);
        QVERIFY(!dialog.SpTBXCheckBox1->isChecked());
        QVERIFY(!dialog.Series()->isLabelsVisible());
        QVERIFY(VtChartValueLabels(dialog.Chart->chart()).isEmpty());
        QTest::keyClick(dialog.SpTBXCheckBox1, Qt::Key_Space);
        QCOMPARE(VtChartValueLabels(dialog.Chart->chart()).size(), Drawn(dialog).Values.size());
        // Labels are turned off again first, so that finding them visible after the click shows
        // that the new drawing brought them back.
        QTest::keyClick(dialog.SpTBXCheckBox1, Qt::Key_Space);
        dialog.btnshow->click();
        QVERIFY(dialog.Series()->isLabelsVisible());
    }

private:
    // Declared before m_book, so it is destroyed after it: the directory outlives the book even if
    // cleanupTestCase has not run.
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
};
VT_TEST_CLASS(TestAcctTrend)

#include "tst_accttrend.moc"
