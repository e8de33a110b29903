// The planning centre: its four panels on a book with plans, goals and a
// forecast, the buttons in the plan rows and the invitations of an empty book.
#include "VtBudgetScreenKit.h"
#include "VtPlanScreenKit.h"

#include "ALProgressBar.h"
#include "VtProgressLook.h"
#include "PlanCenterFrm.h"
#include "VtChart.h"
#include "VtGridButtons.h"
#include "VtGridProgress.h"
#include "VtPlanGoal.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QAction>
#include <QChartView>
#include <QLineSeries>

using namespace planscreen;

namespace {

void Open(TPlanCenterPage &page)
{
    page.resize(1180, 760);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.ActivatePage();
}


} // namespace

class TestPlanCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // Today is 2024-03-15 09:30. A weekly plan due 03-12 is listed once per
    // occurrence up to a month ahead, in date order with the other plans',
    // the overdue one in red; "执行" on any
    // row enters the plan's next occurrence and rebuilds the list.
    void weeklyPlanRows()
    {
        EntryBook b;
        Answers answers;
        TScheduleItem *plan =
            StorePlan(b.G(), QStringLiteral("周末买菜"), b.cash->ID(), TDateTime::Encode(2024, 3, 5), 0, pruWeek, "100");
        StorePlan(b.G(), QStringLiteral("转存"), b.cash->ID(), TDateTime::Encode(2024, 3, 1), 0, pruMonth, "100",
                  ttTransfer);
        TPlanCenterPage page;
        Open(page);
        QCOMPARE(GridColumn(page.GridSchedule, TPlanCenterPage::scNext),
                 (QStringList{"2024-03-12", "2024-03-19", "2024-03-26", "2024-04-01", "2024-04-02", "2024-04-09"}));
        QCOMPARE(page.GridSchedule->FontColor(TPlanCenterPage::scNext, 1), QColor::fromRgb(VtThemeColor::Negative));
        QVERIFY(page.GridSchedule->FontColor(TPlanCenterPage::scNext, 2) != QColor::fromRgb(VtThemeColor::Negative));
        QCOMPARE(page.GridSchedule->Cells(TPlanCenterPage::scAmount, 4), QStringLiteral("100.00"));
        QVERIFY(!page.lblnewschedule->isVisible());

        Scripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &f) { Press(f, "vclconfirm"); });
        PressInRow(page.GridSchedule, page.ScheduleButtons, TPlanCenterPage::scExecute, 3);
        QCOMPARE(scripts.shown, QStringList{QStringLiteral("TExpenseTransactForm")});
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 3, 19));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT substr(TranDate,1,10) FROM TranRecord WHERE PlanID=:P"),
                      QVariantList{plan->ID()}),
                 QStringList{QStringLiteral("2024-03-12")});
        QCOMPARE(GridColumn(page.GridSchedule, TPlanCenterPage::scNext).count(), 5);
        PressInRow(page.GridSchedule, page.ScheduleButtons, TPlanCenterPage::scIgnore, 1);
        QCOMPARE(plan->NextDate(), TDateTime::Encode(2024, 3, 26));
        QCOMPARE(GridColumn(page.GridSchedule, TPlanCenterPage::scNext).first(), QStringLiteral("2024-03-26"));
    }

    // An empty book: the four invitations in place of the panels' content;
    // the links to pages not built yet are held down.
    void emptyBookInvites()
    {
        EntryBook b;
        TPlanCenterPage page;
        Open(page);
        QVERIFY(page.GridSchedule->isHidden());
        QVERIFY(page.ChartView->isHidden());
        QVERIFY(page.GridGoal->isHidden());
        QVERIFY(page.barexbudget->isHidden());
        for (TVtNavLabel *label : {page.lblnewschedule, page.lblnewforecast, page.lblnewbudget, page.lblnewgoal})
            QVERIFY2(!label->isHidden(), qPrintable(label->objectName()));
        QCOMPARE(page.lblnewforecast->text(), QStringLiteral("还没有进行理财规划？点击开始规划"));
        QCOMPARE(page.lblnewbudget->text(), QStringLiteral("此年还没有制定预算，点击新建！"));
        QVERIFY(!page.atbudgetdetail->isEnabled());
        QCOMPARE(page.atbudgetdetail->toolTip(), QStringLiteral("此功能尚未完成"));
        QVERIFY(page.atnewschedule->isEnabled());
        QVERIFY(page.atcustomgoal->isEnabled());
    }

    // This year's budget before anything is entered this month: every
    // figure of the budget lines reads as an amount, nothing blank after
    // its caption.
    void budgetLinesBeforeAnyEntry()
    {
        EntryBook b;
        budgetscreen::NewBudget(b.G(), 2024);
        TPlanCenterPage page;
        Open(page);
        QVERIFY(!page.lblinbudget->isHidden());
        QCOMPARE(page.lblinbudget->text(), QStringLiteral("收入预算：0.00　本月实际：0.00"));
        QCOMPARE(page.lblexbudget->text(), QStringLiteral("支出预算：0.00　本月实际：0.00"));
        QCOMPARE(page.lbinbudgethint->text(), QString());
    }

    // A goal reached to 45 % draws its bar at 45; a goal with a target of 0
    // at 0; an ended goal is not listed.
    void goalBars()
    {
        EntryBook b;
        auto *goals = static_cast<TGoal *>(b.G()->List(TGlobalList::GoalList));
        const auto store = [&](const QString &name, const char *target, const char *done, bool ended) {
            TGoalItem *goal = goals->Add<TGoalItem>();
            goal->SetName(name);
            goal->SetGoalAmount(Amount(target));
            goal->SetCalcWay(1);
            goal->SetFinishAmount(Amount(done));
            goal->SetEndFlag(ended);
            goal->SetBeginDate(TDateTime::Encode(2024, 1, 1));
            goal->SetEndDate(TDateTime::Encode(2026, 1, 1));
            VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("goal"), [&] { goal->Add(); });
        };
        store(QStringLiteral("买车"), "100000", "45000", false);
        store(QStringLiteral("旅行"), "0", "500", false);
        store(QStringLiteral("已完成"), "1000", "1000", true);
        TPlanCenterPage page;
        Open(page);
        QCOMPARE(GridColumn(page.GridGoal, TPlanCenterPage::gcName), (QStringList{"买车", "旅行"}));
        QCOMPARE(VtProgressPosition(page.GridGoal, TPlanCenterPage::gcProgress, 1), 45);
        QCOMPARE(VtProgressPosition(page.GridGoal, TPlanCenterPage::gcProgress, 2), 0);
        QCOMPARE(page.GridGoal->Cells(TPlanCenterPage::gcAmount, 1), QStringLiteral("100,000.00"));
        QVERIFY(page.lblnewgoal->isHidden());
    }

    // The forecast of this year and the next five, one point a year in each
    // of the three smooth lines; years after them are not drawn. (A forecast
    // holding years before this one was made in an earlier year and is made
    // again from the plan's items.)
    void forecastChart()
    {
        EntryBook b;
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("forecast"), [&] {
            int id = 1;
            for (int year = 2024; year <= 2031; ++year)
                for (int value : {1000 * year, -600 * year})
                    b.G()->ExecSql(QStringLiteral("INSERT INTO CFPForecast (ID,CFPModule,CFPYear,CFPValue) "
                                                  "VALUES (:ID,'INCOME',:Y,:V)"),
                                   QVariantList{id++, year, value});
        });
        TPlanCenterPage page;
        Open(page);
        QVERIFY(!page.ChartView->isHidden());
        QVERIFY(page.lblnewforecast->isHidden());
        const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page.Chartcash);
        QCOMPARE(series.size(), 3);
        QCOMPARE(series[0].Title, QStringLiteral("收入"));
        QCOMPARE(series[0].Labels, (QStringList{"2024", "2025", "2026", "2027", "2028", "2029"}));
        QCOMPARE(series[0].Values.first(), 1000.0 * 2024);
        QCOMPARE(series[1].Title, QStringLiteral("支出"));
        QCOMPARE(series[1].Values.first(), 600.0 * 2024);
        QCOMPARE(series[2].Title, QStringLiteral("节余"));
        QCOMPARE(series[2].Values.last(), 400.0 * 2029);
        QVERIFY(series[2].Smooth);
        // income's blue, expense's orange, and a third colour of the palette
        const QList<QAbstractSeries *> lines = page.Chartcash->series();
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(qobject_cast<QLineSeries *>(lines.at(i))->pen().color(), VtChartColor(i));
        QCOMPARE(VtChartColor(0), QColor::fromRgb(VtThemeColor::Income));
        QCOMPARE(VtChartColor(1), QColor::fromRgb(VtThemeColor::Expense));
    }

    // The hints under the budget bars and the bars: the real per cent as
    // "NN%" on a bar full past 100, the over-limit colour only for an
    // expense past its budget.
    void budgetHints_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("budget");
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("over");
        QTest::newRow("expense over") << "3500" << "3000" << false << "已超500.00元" << 100 << "116%" << true;
        QTest::newRow("expense twice") << "3200" << "1589" << false << "已超1,611.00元" << 100 << "201%" << true;
        QTest::newRow("expense under") << "1000" << "3000" << false << "还剩2,000.00元" << 33 << "33%" << false;
        QTest::newRow("income under") << "4000" << "5000" << true << "还差1,000.00元" << 80 << "80%" << false;
        QTest::newRow("income over") << "6000" << "5000" << true << "已超1,000.00元" << 100 << "120%" << false;
        QTest::newRow("on budget") << "3000" << "3000" << false << "" << 100 << "100%" << false;
        QTest::newRow("no budget") << "200" << "0" << false << "已超200.00元" << 0 << "0%" << false;
    }
    void budgetHints()
    {
        QFETCH(QString, actual);
        QFETCH(QString, budget);
        QFETCH(bool, income);
        QFETCH(QString, hint);
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(bool, over);
        const Money a = Amount(qPrintable(actual));
        const Money b = Amount(qPrintable(budget));
        QCOMPARE(TPlanCenterPage::BudgetHint(a, b, income), hint);
        TALProgressBar bar;
        TPlanCenterPage::ShowBudgetBar(&bar, a, b, income);
        QCOMPARE(bar.Position(), position);
        QCOMPARE(bar.PosText(), text);
        QCOMPARE(bar.Overrun(), over);
    }
};

VT_TEST_CLASS(TestPlanCenter)
#include "tst_plancentre.moc"
