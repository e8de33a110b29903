// The budget page on the budgets of a book with today pinned to 2024-03-15:
// the current period's window and planned amount in each view (calendar
// months, fiscal quarters, half-years and years), the progress cells, the
// totals, deleting a category with its children, the stored view, and a book
// without budgets.
#include "VtBudgetScreenKit.h"

#include "BudgetItemFrm.h"
#include "BudgetListDlgFrm.h"
#include "VtCommandGate.h"
#include "VtDateUtils.h"
#include "VtFormDisplay.h"
#include "VtGridProgress.h"
#include "VtShownWhole.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QHeaderView>
#include <QMenu>

using namespace budgetscreen;

namespace {

QString ColourName(QRgb AColour)
{
    return AColour == VtThemeColor::BudgetGood ? QStringLiteral("green")
           : AColour == VtThemeColor::BudgetBad ? QStringLiteral("red")
                                                : QStringLiteral("other");
}

// The page on a budget, shown in a host with the page table.
struct PageOn
{
    explicit PageOn(int budgetId)
    {
        VtFillPageTable(host.ALLFormList());
        page.SetPageAdmin(&host);
        page.SetBusinessTag(budgetId);
        page.resize(1400, 600);
        page.show();
        page.ActivatePage();
    }
    // The row of a category (by ID); 0 when none.
    int Row(int id) const
    {
        for (int r = 1; r < page.GridMaster->RowCount(); ++r)
            if (page.GridMaster->Cells(TBudgetItemPage::colID, r).toInt() == id)
                return r;
        return 0;
    }
    QString Cell(int col, int id) const { return page.GridMaster->Cells(col, Row(id)); }
    // "text|position|colour" of a row's progress cell ("green" for good
    // news, "red" for bad), "" for a plain one.
    QString ProgressOf(int row) const
    {
        VtGrid *g = page.GridMaster;
        if (!VtIsProgressCell(g, TBudgetItemPage::colProgress, row))
            return QString();
        return QStringLiteral("%1|%2|%3")
            .arg(g->Cells(TBudgetItemPage::colProgress, row))
            .arg(VtProgressPosition(g, TBudgetItemPage::colProgress, row))
            .arg(ColourName(VtProgressColor(g, TBudgetItemPage::colProgress, row)));
    }

    TVtPageDisplay host;
    TBudgetItemPage page;
};

// Months 1..12 of the category at 100, 200, ... 1200 (expense).
void MonthsRising(TBudgetItem *budget, int category)
{
    TBudgetAmounts a;
    for (int m = 0; m < 12; ++m)
        a.Months[size_t(m)] = -Money::FromUnits(100 * (m + 1));
    budget->SaveCustom(category, Money(), QStringLiteral("分月"), a, false);
}

struct FiscalMonth
{
    explicit FiscalMonth(int month) { VtDateTime()->SetFiscalMonth(month); }
    ~FiscalMonth() { VtDateTime()->SetFiscalMonth(1); }
};

} // namespace

class TestBudgetPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    // With the fiscal year from April: months and the period view are
    // calendar months, quarters and half-years fiscal, cut to the budget's
    // year, which plans calendar months, and headed with their months when
    // they are not one of its own; the year view is the budget's year.
    // Actual and planned cover the same months, and the page says which
    // days it counts. The planned side adds the months of the window; lines
    // on the window's last day count, the next day's do not.
    void theCurrentPeriod_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("progress");
        QTest::newRow("period") << 0 << 2024 << "2024-03-01 2024-04-01" << "本月实际" << "300.00" << "还差0.00|100|green";
        QTest::newRow("month") << 1 << 2024 << "2024-03-01 2024-04-01" << "本月实际" << "300.00" << "还差0.00|100|green";
        QTest::newRow("last year's budget") << 1 << 2023 << "2023-03-01 2023-04-01" << "本月实际" << "1,600.00"
                                           << "已超1,300.00|533|red";
        QTest::newRow("fiscal quarter") << 3 << 2024 << "2024-01-01 2024-04-01" << "本季实际" << "1,100.00"
                                        << "已超500.00|183|red";
        QTest::newRow("fiscal half-year, cut") << 6 << 2024 << "2024-01-01 2024-04-01" << "1-3月实际" << "1,100.00"
                                               << "已超500.00|183|red";
        QTest::newRow("the budget's year") << 12 << 2024 << "2024-01-01 2025-01-01" << "全年实际" << "1,500.00"
                                           << "还差6,300.00|19|green";
        QTest::newRow("last year's budget's year") << 12 << 2023 << "2023-01-01 2024-01-01" << "全年实际" << "4,800.00"
                                                   << "还差3,000.00|61|green";
    }
    void theCurrentPeriod()
    {
        QFETCH(int, way);
        QFETCH(int, year);
        QFETCH(QString, window);
        QFETCH(QString, header);
        QFETCH(QString, actual);
        QFETCH(QString, progress);
        EntryBook b;
        Answers answers;
        FiscalMonth fiscal(4);
        TBudgetItem *budget = NewBudget(b.G(), year, way);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] { MonthsRising(budget, kMeals); });
        Post(b, kMeals, "100", Day(2024, 3, 1));
        Post(b, kMeals, "200", Day(2024, 3, 31));
        Post(b, kMeals, "400", Day(2024, 4, 1));
        Post(b, kMeals, "800", Day(2024, 2, 29));
        Post(b, kMeals, "1600", Day(2023, 3, 10));
        Post(b, kMeals, "3200", Day(2023, 10, 5));
        PageOn p(budget->ID());
        QCOMPARE(DateToSqlStr(p.page.WindowFrom()).left(10) + QLatin1Char(' ') + DateToSqlStr(p.page.WindowTo()).left(10),
                 window);
        QCOMPARE(p.page.lblwindow->text(), QStringLiteral("实际数统计期间：%1 至 %2")
                                               .arg(p.page.WindowFrom().ToDateText(),
                                                    p.page.WindowTo().AddDays(-1).ToDateText()));
        QCOMPARE(p.page.GridMaster->Cells(TBudgetItemPage::colActual, 0), header);
        QCOMPARE(p.Cell(TBudgetItemPage::colActual, kMeals), actual);
        QCOMPARE(p.ProgressOf(p.Row(kMeals)), progress);
        QCOMPARE(p.Cell(TBudgetItemPage::colName, kMeals), QStringLiteral("        -早午晚餐"));
        QCOMPARE(p.page.lblview->text(), VtBudgetViewCaption(way));
        QCOMPARE(p.page.lblcommhead->text(), QStringLiteral("%1年预算").arg(year));
        // The view's columns, and the name, are the visible ones.
        QVERIFY(p.page.GridMaster->ColWidths(TBudgetItemPage::colName) > 0);
        QCOMPARE(p.page.GridMaster->ColWidths(TBudgetItemPage::colMonth1) > 0, way == 1);
        QCOMPARE(p.page.GridMaster->ColWidths(TBudgetItemPage::colQuarter1) > 0, way == 3);
        QCOMPARE(p.page.GridMaster->ColWidths(TBudgetItemPage::colAmount) > 0, way == 0);
        QVERIFY(p.page.GridMaster->ColWidths(TBudgetItemPage::colProgress) > 0);
        QCOMPARE(p.page.GridMaster->ColWidths(TBudgetItemPage::colID), 0);
    }

    // Income under plan is bad, expense under plan good; the bar is the
    // whole percentage of actual over planned.
    void progressCells_data()
    {
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("good");
        QTest::newRow("expense over") << "1000" << "1200" << 1 << "已超200.00" << 120 << false;
        QTest::newRow("expense under") << "1000" << "800" << 1 << "还差200.00" << 80 << true;
        QTest::newRow("expense exactly") << "1000" << "1000" << 1 << "还差0.00" << 100 << true;
        QTest::newRow("income under") << "5000" << "4000" << 0 << "还差1,000.00" << 80 << false;
        QTest::newRow("income exactly") << "5000" << "5000" << 0 << "已超0.00" << 100 << true;
        QTest::newRow("income over") << "5000" << "6000.5" << 0 << "已超1,000.50" << 120 << true;
        QTest::newRow("a share of 29 %") << "100" << "29" << 1 << "还差71.00" << 29 << true;
    }
    void progressCells()
    {
        QFETCH(QString, planned);
        QFETCH(QString, actual);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(bool, good);
        const TBudgetItemPage::TProgress p = TBudgetItemPage::Progress(*Money::Parse(planned), *Money::Parse(actual), kind);
        QCOMPARE(p.Text, text);
        QCOMPARE(p.Position, position);
        QCOMPARE(p.Good, good);
    }

    // A refund, money back on an expense category, lowers that category's
    // actual expense and the expense total; refunds beyond the spending
    // never read as spending.
    void aRefundLowersItsCategorysActual()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G(), 2024, 1);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            budget->SavePeriod(kHome, Amount("-800"), QStringLiteral("每月"), false);
            budget->SavePeriod(kFood, Amount("-100"), QStringLiteral("每月"), false);
            budget->SavePeriod(kRent, Amount("-800"), QStringLiteral("每月"), false);
            budget->SavePeriod(kMeals, Amount("-100"), QStringLiteral("每月"), false);
        });
        // Rent and meals count for their own rows and their parents'.
        Post(b, kRent, "700", Day(2024, 3, 5));
        // Money back, entered as a negative expense.
        auto refund = [&](int category, const char *amount) { Post(b, category, amount, Day(2024, 3, 8)); };
        refund(kRent, "-200");
        refund(kMeals, "-30");
        PageOn p(budget->ID());
        QCOMPARE(p.Cell(TBudgetItemPage::colActual, kHome), QStringLiteral("500.00"));
        QCOMPARE(p.ProgressOf(p.Row(kHome)), QStringLiteral("还差300.00|62|green"));
        QCOMPARE(p.Cell(TBudgetItemPage::colActual, kFood), QStringLiteral("-30.00"));
        QCOMPARE(p.ProgressOf(p.Row(kFood)), QString());
        QCOMPARE(p.page.GridMaster->Cells(TBudgetItemPage::colActual, p.page.ExpenseRow), QStringLiteral("470.00"));
        // The planning centre and the home page read the same figure.
        Money bin, bex, ain, aex;
        budget->CalcMonthSum(3, bin, bex, ain, aex);
        QCOMPARE(aex.ToString(), QStringLiteral("470"));
        QCOMPARE(ain.ToString(), QStringLiteral("0"));
    }

    // On the page: rows and totals. Only expense categories leave the income
    // total blank; the totals count top-level rows, each line once.
    void rowsAndTotals()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G(), 2024, 1);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            budget->SavePeriod(kHome, Amount("-1000"), QStringLiteral("每月"), false);
            budget->SavePeriod(kRent, Amount("-800"), QStringLiteral("每月"), false);
        });
        Post(b, kRent, "700", Day(2024, 3, 5));
        Post(b, kHome, "500", Day(2024, 3, 6));
        PageOn p(budget->ID());
        VtGrid *g = p.page.GridMaster;
        QCOMPARE(p.Cell(TBudgetItemPage::colActual, kHome), QStringLiteral("1,200.00"));
        QCOMPARE(p.ProgressOf(p.Row(kHome)), QStringLiteral("已超200.00|120|red"));
        QCOMPARE(p.Cell(TBudgetItemPage::colActual, kRent), QStringLiteral("700.00"));
        QCOMPARE(p.ProgressOf(p.Row(kRent)), QStringLiteral("还差100.00|87|green"));
        // amounts in the text colour: the row says income or expense
        QCOMPARE(g->FontColor(TBudgetItemPage::colMonth1 + 2, p.Row(kRent)), QColor());
        QCOMPARE(p.Cell(TBudgetItemPage::colAmount, kRent), QStringLiteral("800.00"));

        const int income = p.page.IncomeRow;
        const int expense = p.page.ExpenseRow;
        const int sum = p.page.SumRow;
        QCOMPARE(income, 1);
        QCOMPARE(g->Cells(TBudgetItemPage::colName, income), QStringLiteral("收入合计："));
        QVERIFY(g->CellBold(TBudgetItemPage::colName, income));
        for (int c = TBudgetItemPage::colAmount; c <= TBudgetItemPage::colProgress; ++c)
            QCOMPARE(g->Cells(c, income), QString());
        QCOMPARE(g->Cells(TBudgetItemPage::colYearSum, expense), QStringLiteral("12,000.00"));
        QCOMPARE(g->Cells(TBudgetItemPage::colActual, expense), QStringLiteral("1,200.00"));
        QCOMPARE(p.ProgressOf(expense), QStringLiteral("已超200.00|120|red"));
        QCOMPARE(g->Cells(TBudgetItemPage::colName, sum), QStringLiteral("收支差额："));
        QCOMPARE(g->Cells(TBudgetItemPage::colYearSum, sum), QStringLiteral("12,000.00"));
        QCOMPARE(g->Cells(TBudgetItemPage::colActual, sum), QStringLiteral("1,200.00"));
        QCOMPARE(g->FontColor(TBudgetItemPage::colActual, sum), QColor::fromRgb(VtThemeColor::Negative));
        QCOMPARE(g->Cells(TBudgetItemPage::colID, sum), QStringLiteral("-30"));
    }

    // Deleting a parent asks with the warning and takes its children; No
    // keeps the rows.
    void deletingAParentTakesItsChildren()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            for (int c : {kFood, kHome, kRent, kProperty})
                budget->SavePeriod(c, Amount("-100"), QStringLiteral("每月"), false);
        });
        PageOn p(budget->ID());
        p.page.GridMaster->SelectRow(p.Row(kFood));
        answers.answers << int(mrNo);
        p.page.atdeletecategory->trigger();
        p.page.GridMaster->SelectRow(p.Row(kHome));
        p.page.atdeletecategory->trigger();
        QCOMPARE(answers.messages,
                 QStringList({QStringLiteral("确实要从预算表中删除 食品酒水 项目吗？"),
                              QStringLiteral("确实要从预算表中删除 居家物业 项目吗？\n注意：该项目下的所有预算子项目将同时被删除。")}));
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT CategoryID FROM BudgetItem WHERE BudgetID=:B"), QVariantList{budget->ID()}),
                 QStringList{QString::number(kFood)});
        QCOMPARE(p.Row(kRent), 0);
        QVERIFY(p.Row(kFood) > 0);
        // A total row is no category.
        p.page.GridMaster->SelectRow(p.page.SumRow);
        QVERIFY(!p.page.atdeletecategory->isEnabled());
    }

    // The chosen view is stored in the budget: the next page opens in it.
    void theViewIsStored()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        {
            PageOn p(budget->ID());
            QCOMPARE(p.page.lblview->text(), QStringLiteral("按周期查看"));
            p.page.pmuview->findChild<QAction *>(QStringLiteral("view3"))->trigger();
            QCOMPARE(p.page.lblview->text(), QStringLiteral("按季度查看"));
            QCOMPARE(p.page.BudgetWay(), 3);
        }
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT BudgetWay FROM BudgetList")), QStringList{QStringLiteral("3")});
        PageOn again(0);
        QCOMPARE(again.page.BusinessTag(), budget->ID());
        QCOMPARE(again.page.BudgetWay(), 3);
        QCOMPARE(again.page.GridMaster->Cells(TBudgetItemPage::colActual, 0), QStringLiteral("本季实际"));
    }

    // A book without budgets opens the wizard; cancelled, only "新增预算表"
    // is left to do.
    void aBookWithoutBudgets()
    {
        EntryBook b;
        Answers answers;
        Scripts scripts;
        PageOn p(0);
        QCOMPARE(scripts.shown, QStringList{QStringLiteral("TBudgetListDlgForm")});
        TBudgetItemPage &page = p.page;
        QVERIFY(page.ataddbudget->isEnabled() && page.ataddbudget->isVisible());
        for (QAction *a : {page.atupdatebudget, page.atdeletebudget, page.atbudgetreport})
            QVERIFY(!a->isEnabled());
        for (QAction *a : {page.ataddcategory, page.atdeletecategory, page.atcategoryrecord, page.atfresh})
            QVERIFY(!a->isVisible());
        QVERIFY(page.lblview->isHidden());
        QCOMPARE(Budgets(b.G())->Count(), 0);
        QVERIFY(page.GridMaster->ShowsEmptyText());

        // "新增预算表" makes one and shows it.
        scripts.On<TBudgetListDlgForm>([](TBudgetListDlgForm &f) {
            TypeInto(f, "edtname", QStringLiteral("家庭预算"));
            Press(f, "btnOK");
            Press(f, "btnOK");
            Press(f, "rbmanual");
            Press(f, "btnOK");
            Press(f, "btnOK");
        });
        page.ataddbudget->trigger();
        QCOMPARE(Budgets(b.G())->Count(), 1);
        QCOMPARE(page.BusinessTag(), Budgets(b.G())->GetItem(0)->ID());
        QVERIFY(page.ataddcategory->isVisible());
        QVERIFY(page.atupdatebudget->isEnabled());
        QCOMPARE(page.lblcommhead->text(), QStringLiteral("家庭预算"));
        QVERIFY(page.GridMaster->RowCount() > 10);
    }

    // "预算执行情况" waits for the report page's class.
    void theReportWaitsForItsPage()
    {
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G());
        PageOn p(budget->ID());
        QVERIFY(!p.page.atbudgetreport->isEnabled());
        QCOMPARE(p.page.atbudgetreport->toolTip(), VtNotReadyText());
    }
};

// The first showing of the budget page, as the page host shows a page
// (activated before it is laid out, then shown at the window's size) and as
// the program looks (the theme): its columns are the shares of the grid's
// width they are after "刷新", and no figure is cut ("1,000…").
class TestBudgetPageFirstShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterScreens(); }

    void columnsShareTheGridNoFigureCut_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QSize>("window");
        QTest::newRow("by month, wide window") << 1 << QSize(1600, 600);
        QTest::newRow("by month, narrow window") << 1 << QSize(1000, 600);
        QTest::newRow("by year, wide window") << 12 << QSize(1600, 600);
        QTest::newRow("by year, narrow window") << 12 << QSize(700, 500);
    }
    void columnsShareTheGridNoFigureCut()
    {
        QFETCH(int, way);
        QFETCH(QSize, window);
        VtApplyTheme();
        EntryBook b;
        Answers answers;
        TBudgetItem *budget = NewBudget(b.G(), 2024, way);
        VtInTrans(*b.G(), QStringLiteral("test"), QStringLiteral("amounts"), [&] {
            budget->SavePeriod(kJob, Amount("12000"), QStringLiteral("每月"), false);
            budget->SavePeriod(kHome, Amount("-1000"), QStringLiteral("每月"), false);
            budget->SavePeriod(kProperty, Amount("-1000"), QStringLiteral("每月"), false);
        });
        MonthsRising(budget, kFood);
        Post(b, kProperty, "1200", Day(2024, 3, 5));
        Post(b, kJob, "10000", Day(2024, 3, 6), true);
        TVtPageDisplay host;
        VtFillPageTable(host.ALLFormList());
        TBudgetItemPage page;
        page.SetPageAdmin(&host);
        page.SetBusinessTag(budget->ID());
        page.ActivatePage();
        page.setGeometry(QRect(QPoint(), window));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        const VtGrid *g = page.GridMaster;
        const QList<int> first = vttest::ColumnWidths(g);
        const QStringList cut = vttest::CutCells(g);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        page.atfresh->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(vttest::ColumnWidths(g), first);
    }
};

VT_TEST_CLASS(TestBudgetPage)
VT_TEST_CLASS(TestBudgetPageFirstShow)
#include "tst_budgetpage.moc"
