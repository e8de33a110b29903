// The budget model: period conversions, what a save stores (and what it does
// to the parent row), the month sums on the fixture book, the budget list
// across a reopening, and what the registers and the alerts read of it.
#include "VtPlanningTestKit.h"
#include "VtTest.h"

#include "VtPlanBudget.h"
#include "VtTranObjectCategory.h"

using namespace plantest;

namespace {

constexpr int kFood = 240001001;     // 食品酒水, top-level expense
constexpr int kProperty = 240001013; // 物业管理, under 居家物业
constexpr int kHome = 240001009;     // 居家物业, top-level expense
constexpr int kDaily = 240001010;    // 日常用品, under 居家物业

TBudget *Budgets(TGlobalObject *global)
{
    return static_cast<TBudget *>(global->List(TGlobalList::BudgetList));
}

// A budget of that year, appended to the list and stored.
TBudgetItem *NewBudget(TGlobalObject *global, int year)
{
    TBudgetItem *budget = Budgets(global)->Add<TBudgetItem>();
    budget->SetName(QStringLiteral("%1年预算").arg(year));
    budget->SetBudgetYear(year);
    budget->SetFromDate(Day(year, 1, 1));
    budget->SetEndDate(Day(year, 12, 31));
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("NewBudget"), [&] { budget->Add(); });
    return budget;
}

QString StoredRow(TGlobalObject *global, int budgetId, int categoryId)
{
    return Rows(*global,
                QStringLiteral("SELECT Amount,Period,Month1,Month2,Month3,Month4,Month5,Month6,Month7,Month8,Month9,"
                               "Month10,Month11,Month12,Quarter1,Quarter2,Quarter3,Quarter4,HalfYear1,HalfYear2,YearSum,"
                               "MonthAvg FROM BudgetItem WHERE BudgetID=:B AND CategoryID=:C"),
                QVariantList{budgetId, categoryId})
        .value(0);
}

// "a b c ..." into money values.
template <size_t N>
std::array<Money, N> Figures(const QString &text)
{
    std::array<Money, N> values{};
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (size_t i = 0; i < N && i < size_t(parts.size()); ++i)
        values[i] = *Money::Parse(parts.at(int(i)));
    return values;
}

QString Sums(TBudgetItem *budget, int month)
{
    Money bin, bex, ain, aex;
    budget->CalcMonthSum(month, bin, bex, ain, aex);
    return QStringLiteral("%1 %2 %3 %4").arg(bin.ToString(), bex.ToString(), ain.ToString(), aex.ToString());
}

} // namespace

class TestBudgetModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterLayers(); }
    void init() { TDateTime::PinNow(Day(2015, 1, 15, 9, 0)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // The conversions keep four decimals: the months of a monthly amount add
    // up to its year.
    void conversions_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("monthAvg");
        QTest::addColumn<QString>("yearSum");
        QTest::addColumn<QString>("periodAvg");
        QTest::newRow("每天 365") << "每天" << 2013 << "123.45" << "3754.9375" << "45059.25" << "0.3382";
        QTest::newRow("每天 366") << "每天" << 2016 << "123.45" << "3765.225" << "45182.7" << "0.3373";
        QTest::newRow("每周 365") << "每周" << 2013 << "123.45" << "536.4196" << "6437.0357" << "2.3675";
        QTest::newRow("每周 366") << "每周" << 2016 << "123.45" << "537.8893" << "6454.6714" << "2.3611";
        QTest::newRow("每十天 365") << "每十天" << 2013 << "123.45" << "375.4938" << "4505.925" << "3.3822";
        QTest::newRow("每十天 366") << "每十天" << 2016 << "123.45" << "376.5225" << "4518.27" << "3.373";
        QTest::newRow("每两周 365") << "每两周" << 2013 << "123.45" << "268.2098" << "3218.5179" << "4.7351";
        QTest::newRow("每两周 366") << "每两周" << 2016 << "123.45" << "268.9446" << "3227.3357" << "4.7221";
        QTest::newRow("每半月 365") << "每半月" << 2013 << "123.45" << "246.9" << "2962.8" << "5.1438";
        QTest::newRow("每半月 366") << "每半月" << 2016 << "123.45" << "246.9" << "2962.8" << "5.1438";
        QTest::newRow("每四周 365") << "每四周" << 2013 << "123.45" << "134.1049" << "1609.2589" << "9.4701";
        QTest::newRow("每四周 366") << "每四周" << 2016 << "123.45" << "134.4723" << "1613.6679" << "9.4443";
        QTest::newRow("每月 365") << "每月" << 2013 << "123.45" << "123.45" << "1481.4" << "10.2875";
        QTest::newRow("每月 366") << "每月" << 2016 << "123.45" << "123.45" << "1481.4" << "10.2875";
        QTest::newRow("每两月 365") << "每两月" << 2013 << "123.45" << "61.725" << "740.7" << "20.575";
        QTest::newRow("每两月 366") << "每两月" << 2016 << "123.45" << "61.725" << "740.7" << "20.575";
        QTest::newRow("每季度 365") << "每季度" << 2013 << "123.45" << "41.15" << "493.8" << "30.8625";
        QTest::newRow("每季度 366") << "每季度" << 2016 << "123.45" << "41.15" << "493.8" << "30.8625";
        QTest::newRow("每四月 365") << "每四月" << 2013 << "123.45" << "30.8625" << "370.35" << "41.15";
        QTest::newRow("每四月 366") << "每四月" << 2016 << "123.45" << "30.8625" << "370.35" << "41.15";
        QTest::newRow("每半年 365") << "每半年" << 2013 << "123.45" << "20.575" << "246.9" << "61.725";
        QTest::newRow("每半年 366") << "每半年" << 2016 << "123.45" << "20.575" << "246.9" << "61.725";
        QTest::newRow("每年 365") << "每年" << 2013 << "123.45" << "10.2875" << "123.45" << "123.45";
        QTest::newRow("每年 366") << "每年" << 2016 << "123.45" << "10.2875" << "123.45" << "123.45";
        // negative amounts round the same way, ties to even
        QTest::newRow("expense 每季度") << "每季度" << 2013 << "-250" << "-83.3333" << "-1000" << "-62.5";
        QTest::newRow("expense 每周") << "每周" << 2013 << "-100" << "-434.5238" << "-5214.2857" << "-1.9178";
        QTest::newRow("unknown text") << "每两年" << 2013 << "100" << "0" << "0" << "0";
    }
    void conversions()
    {
        QFETCH(QString, period);
        QFETCH(int, year);
        QFETCH(QString, value);
        TBudgetItem budget;
        budget.SetFromDate(Day(year, 1, 1));
        const Money v = *Money::Parse(value);
        QTEST(budget.GetMonthAvg(v, period).ToString(), "monthAvg");
        QTEST(budget.GetYearSum(v, period).ToString(), "yearSum");
        QTEST(budget.CalcPeriodAvg(v, period).ToString(), "periodAvg");
    }

    // The examples of the design, read at four decimals.
    void designExamples()
    {
        TBudgetItem budget;
        budget.SetFromDate(Day(2013, 3, 1));
        QCOMPARE(budget.DaysInYear(), 365);
        QCOMPARE(budget.GetMonthAvg(Amount("100"), QStringLiteral("每周")).ToString(), QStringLiteral("434.5238"));
        QCOMPARE(budget.GetYearSum(Amount("10"), QStringLiteral("每半月")).ToString(), QStringLiteral("240"));
        QCOMPARE(budget.GetMonthAvg(Amount("-250"), QStringLiteral("每季度")).ToString(), QStringLiteral("-83.3333"));
        budget.SetFromDate(Day(2016, 1, 1));
        QCOMPARE(budget.DaysInYear(), 366);
        QCOMPARE(budget.CalcPeriodAvg(Amount("1200"), QStringLiteral("每周")).ToString(), QStringLiteral("22.9508"));
        QCOMPARE(budget.CalcPeriodAvg(Amount("1200"), QStringLiteral("每年")).ToString(), QStringLiteral("1200"));
    }

    // What a save stores for each kind of period: the split names take their
    // own figures, a periodic name only its average and year.
    void saveCustom_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("quarters");
        QTest::addColumn<QString>("halves");
        QTest::addColumn<QString>("yearAvg");
        QTest::addColumn<QString>("stored");
        QTest::newRow("分季度") << "分季度" << "" << "300 300 301 0" << "" << ""
                             << "0|分季度|100|100|100|100|100|100|100.3333|100.3333|100.3333|0|0|0|300|300|301|0|600|301|901|75.0833";
        QTest::newRow("分半年") << "分半年" << "" << "" << "600 301" << ""
                             << "0|分半年|100|100|100|100|100|100|50.1667|50.1667|50.1667|50.1667|50.1667|50.1667|300|300|150.5|"
                                "150.5|600|301|901|75.0833";
        QTest::newRow("分年") << "分年" << "" << "" << "" << "1000 0"
                            << "0|分年|83.3333|83.3333|83.3333|83.3333|83.3333|83.3333|83.3333|83.3333|83.3333|83.3333|83.3333|"
                               "83.3333|249.9999|249.9999|249.9999|249.9999|499.9998|499.9998|1000|83.3333";
        QTest::newRow("分月") << "分月" << "10 20 30 40 50 60 70 80 90 100 110 120" << "" << "" << ""
                            << "0|分月|10|20|30|40|50|60|70|80|90|100|110|120|60|150|240|330|210|570|780|65";
        QTest::newRow("periodic name ignores the passed months")
            << "每月" << "999 999 999 999 999 999 999 999 999 999 999 999" << "1 1 1 1" << "1 1" << "1481.4 123.45"
            << "0|每月|123.45|123.45|123.45|123.45|123.45|123.45|123.45|123.45|123.45|123.45|123.45|123.45|370.35|370.35|"
               "370.35|370.35|740.7|740.7|1481.4|123.45";
    }
    void saveCustom()
    {
        QFETCH(QString, period);
        QFETCH(QString, months);
        QFETCH(QString, quarters);
        QFETCH(QString, halves);
        QFETCH(QString, yearAvg);
        VtTestBook book;
        TBudgetItem *budget = NewBudget(book.Global(), 2015);
        TBudgetAmounts a;
        a.Months = Figures<12>(months);
        a.Quarters = Figures<4>(quarters);
        a.HalfYears = Figures<2>(halves);
        const auto ya = Figures<2>(yearAvg);
        a.YearSum = ya[0];
        a.MonthAvg = ya[1];
        QCOMPARE(budget->SaveCustom(kFood, Money(), period, a, false), 1);
        QTEST(StoredRow(book.Global(), budget->ID(), kFood), "stored");
        // saving again rewrites the row instead of adding a second one
        QCOMPARE(budget->SaveCustom(kFood, Money(), period, a, false), 1);
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM BudgetItem")), QStringList{QStringLiteral("1")});
    }

    // A sub-category's save moves its parent row by the difference it made.
    void parentSynchronisation()
    {
        VtTestBook book;
        TBudgetItem *budget = NewBudget(book.Global(), 2015);
        QCOMPARE(budget->SavePeriod(kFood, Amount("-1000"), QStringLiteral("每月"), true), 1); // top-level: no parent
        QCOMPARE(budget->SavePeriod(kMeals, Amount("-120"), QStringLiteral("每月"), true), 2);
        QCOMPARE(StoredRow(book.Global(), budget->ID(), kFood),
                 QStringLiteral("-1120|每月|-1120|-1120|-1120|-1120|-1120|-1120|-1120|-1120|-1120|-1120|-1120|-1120|-3360|"
                                "-3360|-3360|-3360|-6720|-6720|-13440|-1120"));
        // again from -120 to -200: the parent moves by -80, not by -200
        QCOMPARE(budget->SavePeriod(kMeals, Amount("-200"), QStringLiteral("每月"), true), 2);
        QCOMPARE(StoredRow(book.Global(), budget->ID(), kFood).section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("-1200|每月|-1200"));
        // a split period leaves the parent's amount and makes it split by month
        TBudgetAmounts a;
        a.Months.fill(Amount("-200"));
        a.Months[0] = Amount("-500");
        QCOMPARE(budget->SaveCustom(kMeals, Amount("-200"), QStringLiteral("分月"), a, true), 2);
        QCOMPARE(StoredRow(book.Global(), budget->ID(), kFood),
                 QStringLiteral("-1200|分月|-1500|-1200|-1200|-1200|-1200|-1200|-1200|-1200|-1200|-1200|-1200|-1200|-3900|"
                                "-3600|-3600|-3600|-7500|-7200|-14700|-1225"));
        // without synchronisation the parent stays
        QCOMPARE(budget->SavePeriod(kMeals, Amount("0"), QStringLiteral("每月"), false), 1);
        QCOMPARE(StoredRow(book.Global(), budget->ID(), kFood).section(QLatin1Char('|'), 0, 2),
                 QStringLiteral("-1200|分月|-1500"));
    }

    // The first save of a row takes the category's group and order; later
    // saves never touch the colour, group or order.
    void saveKeepsMarks()
    {
        VtTestBook book;
        TBudgetItem *budget = NewBudget(book.Global(), 2015);
        budget->SavePeriod(kMeals, Amount("-100"), QStringLiteral("每月"), false);
        const QString marks = QStringLiteral("SELECT ColorFlag,BudgetGroup,OrderNo,substr(AlertBeginDate,1,10) FROM "
                                             "BudgetItem WHERE CategoryID=:C");
        QCOMPARE(Rows(book, marks, QVariantList{kMeals}), QStringList{QStringLiteral("0|食品酒水|10100000|1949-10-01")});
        budget->SetCategoryColor(kMeals, 3);
        budget->SetCategoryGroup(kMeals, QStringLiteral("吃饭"));
        budget->SavePeriod(kMeals, Amount("-150"), QStringLiteral("每周"), false);
        QCOMPARE(Rows(book, marks, QVariantList{kMeals}), QStringList{QStringLiteral("3|吃饭|10100000|1949-10-01")});
    }

    void deleteCategoryTakesItsChildren()
    {
        VtTestBook book;
        TBudgetItem *budget = NewBudget(book.Global(), 2015);
        for (int c : {kFood, kMeals, kProperty})
            budget->SavePeriod(c, Amount("-10"), QStringLiteral("每月"), false);
        budget->DeleteCategory(kFood);
        QCOMPARE(Rows(book, QStringLiteral("SELECT CategoryID FROM BudgetItem")),
                 QStringList{QString::number(kProperty)});
    }

    void createDefaults()
    {
        VtTestBook book;
        TBudgetItem budget;
        QCOMPARE(budget.BudgetYear(), 2015);
        QCOMPARE(budget.FromDate(), Day(2015, 1, 1));
        QCOMPARE(budget.EndDate(), Day(2015, 12, 31));
        QCOMPARE(budget.CurrID(), kCNY);
        QCOMPARE(budget.BudgetWay(), 0);
        QCOMPARE(budget.AcctWay(), 0);
        QVERIFY(!budget.ShowGroup());
        TBudgetItem copy;
        budget.SetComment(QStringLiteral("备注"));
        budget.SetAcctWay(1);
        copy.Assign(budget);
        QCOMPARE(copy.Comment(), QStringLiteral("备注"));
        QCOMPARE(copy.AcctWay(), 1);
    }

    // The list comes back latest year first; the budget of a year is found
    // by its stored year.
    void listAcrossReopening()
    {
        VtTestBook book;
        const int id2013 = NewBudget(book.Global(), 2013)->ID();
        TBudgetItem *b2014 = NewBudget(book.Global(), 2014);
        b2014->SetBudgetWay(3);
        const int id2014 = b2014->ID();
        book.Reopen();
        TBudget *list = Budgets(book.Global());
        QCOMPARE(list->Count(), 2);
        QCOMPARE(list->GetItem(0)->ID(), id2014);
        QCOMPARE(list->GetItem(0)->BudgetWay(), 3);
        QCOMPARE(list->GetItem(0)->FromDate(), Day(2014, 1, 1));
        QCOMPARE(list->GetYearBudget(2013)->ID(), id2013);
        QVERIFY(list->HasYearBudget(2014));
        QVERIFY(!list->HasYearBudget(2015));
        QCOMPARE(list->GetThisYearBudget(), 0);
        const int id2015 = NewBudget(book.Global(), 2015)->ID();
        QCOMPARE(list->GetThisYearBudget(), id2015);
    }

    // Deleting a budget leaves none of its rows or budget thresholds.
    void deleteBudget()
    {
        VtTestBook book;
        TBudgetItem *budget = NewBudget(book.Global(), 2015);
        const int other = NewBudget(book.Global(), 2014)->ID();
        budget->SavePeriod(kMeals, Amount("-100"), QStringLiteral("每月"), false);
        book->ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (:B,100000001),(:O,100000001)"),
                      QVariantList{budget->ID(), other});
        TAlertMaster *alerts = Alerts(book.Global());
        alerts->AddAlertItem(budget->ID(), alBudget, kCNY, Money(), Amount("80"), QString(), 1, QString());
        alerts->AddAlertItem(other, alBudget, kCNY, Money(), Amount("80"), QString(), 1, QString());
        VtInTrans(*book.Global(), QStringLiteral("test"), QStringLiteral("delete"), [&] { budget->Delete(); });
        const QVariantList id{budget->ID()};
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM BudgetList WHERE BudgetID=:B"), id).value(0), QStringLiteral("0"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM BudgetItem WHERE BudgetID=:B"), id).value(0), QStringLiteral("0"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM BudgetAcct WHERE BudgetID=:B"), id).value(0), QStringLiteral("0"));
        QCOMPARE(Rows(book, QStringLiteral("SELECT ObjectID FROM AlertSetItem WHERE AlertType=9")),
                 QStringList{QString::number(other)});
        QCOMPARE(Rows(book, QStringLiteral("SELECT Count(*) FROM BudgetAcct")).value(0), QStringLiteral("1"));
    }

    // A failed insert names the unit and method and leaves the ID alone.
    void failedAddKeepsItsID()
    {
        VtTestBook book;
        TBudgetItem *budget = Budgets(book.Global())->Add<TBudgetItem>();
        book->ExecSql(QStringLiteral("DROP TABLE BudgetList"));
        const QString message = RaisedMessage([&] { budget->Add(); });
        QVERIFY(message.contains(QStringLiteral("单元名称：VtPlan")));
        QVERIFY(message.contains(QStringLiteral("过程名称：TBudgetItem.Add")));
        QCOMPARE(budget->ID(), 0);
    }
};

// The month sums, the register hooks and the budget alert on the fixture
// book, with today 2015-01-15.
class TestBudgetOnFixture : public QObject
{
    Q_OBJECT
    std::unique_ptr<FixtureSource> fixture;

private slots:
    void initTestCase()
    {
        RegisterLayers();
        fixture = std::make_unique<FixtureSource>();
    }
    void cleanupTestCase() { fixture.reset(); }

    // Actual sums count each ledger line once, under the top-level row it
    // belongs to (as the budget page totals them), in the base currency at
    // today's rates; budgeted sums read the top-level rows too.
    void monthSums()
    {
        FixtureCopy book(fixture->File());
        TBudgetItem *budget = NewBudget(book.G(), 2013);
        budget->SavePeriod(kMeals, Amount("-400"), QStringLiteral("每月"), true);
        budget->SavePeriod(book.Category(QStringLiteral("物业管理")), Amount("-100"), QStringLiteral("每月"), true);
        budget->SavePeriod(book.Category(QStringLiteral("工资收入")), Amount("10000"), QStringLiteral("每月"), true);
        // budgeted income, budgeted expense, actual income, actual expense:
        // rows of sub-categories alone make no total, on either side
        QCOMPARE(Sums(budget, 1), QStringLiteral("0 0 0 0"));
        QCOMPARE(budget->GetActualMonthSum(1).ToString(), QStringLiteral("0"));

        // top-level rows: their children's lines count under them, once
        budget->SavePeriod(kFood, Amount("-1000"), QStringLiteral("每月"), false);
        budget->SavePeriod(book.Category(QStringLiteral("职业收入")), Amount("12000"), QStringLiteral("每月"), false);
        QCOMPARE(Sums(budget, 1), QStringLiteral("12000 1000 10000 500")); // the property fee has no top-level row
        QCOMPARE(Sums(budget, 2), QStringLiteral("12000 1000 2000 0"));    // the bonus is 职业收入's too
        QCOMPARE(Sums(budget, 3), QStringLiteral("12000 1000 0 350"));     // USD 50 at today's 7.0
        QCOMPARE(budget->GetActualMonthSum(1).ToString(), QStringLiteral("9500"));
        QCOMPARE(budget->GetBudgetMonthSum(1).ToString(), QStringLiteral("11000"));
        budget->SavePeriod(book.Category(QStringLiteral("居家物业")), Amount("-100"), QStringLiteral("每月"), false);
        QCOMPARE(Sums(budget, 1), QStringLiteral("12000 1100 10000 1700")); // the fee once, from TranBill

        // a line on the first of April counts in April only
        PostExpense(book.G(), book.Acct(QStringLiteral("现金")), "80", Day(2013, 4, 1));
        QCOMPARE(Sums(budget, 3), QStringLiteral("12000 1100 0 350"));
        QCOMPARE(Sums(budget, 4), QStringLiteral("12000 1100 0 80"));

        // the account selection restricts nothing
        budget->SetAcctWay(1);
        budget->Update();
        book->ExecSql(QStringLiteral("INSERT INTO BudgetAcct (BudgetID,AcctID) VALUES (:B,:A)"),
                      QVariantList{budget->ID(), book.Acct(QStringLiteral("现金"))});
        QCOMPARE(Sums(budget, 1), QStringLiteral("12000 1100 10000 1700"));
        QCOMPARE(Sums(budget, 13), QStringLiteral("0 0 0 0"));
    }

    // What the income and expense register reads: the category's limit and
    // its budget of the month.
    void registerHooks()
    {
        FixtureCopy book(fixture->File());
        const int property = book.Category(QStringLiteral("物业管理"));
        Alerts(book.G())->AddAlertItem(kMeals, alInex, kCNY, Money(), Amount("500"), QString(), 0, QString());
        Money limit;
        QVERIFY(book->AlertList()->InexLimit(kMeals, limit));
        QCOMPARE(limit.ToString(), QStringLiteral("500"));
        QVERIFY(!book->AlertList()->InexLimit(property, limit));

        TBudgetItem *b2014 = NewBudget(book.G(), 2014);
        b2014->SavePeriod(kMeals, Amount("-300"), QStringLiteral("每月"), false);
        QCOMPARE(VtCategoryMonthBudget(kMeals, 1).ToString(), QStringLiteral("0")); // no budget of this year
        TBudgetItem *b2015 = NewBudget(book.G(), 2015);
        TBudgetAmounts a;
        a.Months[0] = Amount("-300");
        b2015->SaveCustom(kMeals, Money(), QStringLiteral("分月"), a, false);
        QCOMPARE(VtCategoryMonthBudget(kMeals, 1).ToString(), QStringLiteral("300"));
        QCOMPARE(VtCategoryMonthBudget(kMeals, 2).ToString(), QStringLiteral("0"));
        QCOMPARE(VtCategoryMonthBudget(property, 1).ToString(), QStringLiteral("0"));
    }

    // A 2014 budget: 食品酒水 50 of its own and 早午晚餐 300 under it,
    // 居家物业 carrying 日常用品 150, and a first-level 宠物开支 100. A
    // category moved in the tree (or merged, or replaced) takes its budget
    // along: every parent row is again its own share and its children's,
    // nothing is counted twice or dropped, and the month the home page and
    // the planning centre show keeps its budget (600) and its actuals.
    void categoryMovesCarryTheBudget_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("rows"); // each row: name, March, year
        QTest::newRow("nothing") << ""
                                 << "食品酒水 -350 -4200|早午晚餐 -300 -3600|居家物业 -150 -1800|日常用品 -150 -1800|"
                                    "宠物开支 -100 -1200";
        QTest::newRow("a child made first-level")
            << "move 早午晚餐 to -"
            << "食品酒水 -50 -600|早午晚餐 -300 -3600|居家物业 -150 -1800|日常用品 -150 -1800|宠物开支 -100 -1200";
        QTest::newRow("a first-level category made a child")
            << "move 宠物开支 to 食品酒水"
            << "食品酒水 -450 -5400|早午晚餐 -300 -3600|居家物业 -150 -1800|日常用品 -150 -1800|宠物开支 -100 -1200";
        QTest::newRow("a child moved to another parent")
            << "move 早午晚餐 to 居家物业"
            << "食品酒水 -50 -600|早午晚餐 -300 -3600|居家物业 -450 -5400|日常用品 -150 -1800|宠物开支 -100 -1200";
        QTest::newRow("a first-level category merged into a child")
            << "merge 宠物开支 into 早午晚餐"
            << "食品酒水 -450 -5400|早午晚餐 -400 -4800|居家物业 -150 -1800|日常用品 -150 -1800";
        QTest::newRow("a child merged into another parent's child")
            << "merge 早午晚餐 into 日常用品"
            << "食品酒水 -50 -600|居家物业 -450 -5400|日常用品 -450 -5400|宠物开支 -100 -1200";
        QTest::newRow("a parent merged: its own share goes, its children stay")
            << "merge 食品酒水 into 宠物开支"
            << "食品酒水 -300 -3600|早午晚餐 -300 -3600|居家物业 -150 -1800|日常用品 -150 -1800|宠物开支 -150 -1800";
        QTest::newRow("a category deleted for a replacement")
            << "replace 宠物开支 by 日常用品"
            << "食品酒水 -350 -4200|早午晚餐 -300 -3600|居家物业 -250 -3000|日常用品 -250 -3000";
    }
    void categoryMovesCarryTheBudget()
    {
        QFETCH(QString, change);
        QFETCH(QString, rows);
        FixtureCopy book(fixture->File());
        TInexCategory *categories = book->InexCategoryList();
        auto *pets = categories->Add<TInexCategoryItem>();
        pets->SetName(QStringLiteral("宠物开支"));
        pets->SetCateGoryType(1);
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("pets"), [&] { pets->Add(); });
        TBudgetItem *budget = NewBudget(book.G(), 2014);
        VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("rows"), [&] {
            budget->SavePeriod(kFood, Amount("-50"), QStringLiteral("每月"), false);
            budget->SavePeriod(kMeals, Amount("-300"), QStringLiteral("每月"), true);
            budget->SavePeriod(kHome, Money(), QStringLiteral("每月"), false);
            budget->SavePeriod(kDaily, Amount("-150"), QStringLiteral("每月"), true);
            budget->SavePeriod(pets->ID(), Amount("-100"), QStringLiteral("每月"), false);
        });
        const QString march = Sums(budget, 3);
        QCOMPARE(march, QStringLiteral("0 600 0 700")); // meals 300 and groceries 400

        const QStringList words = change.split(QLatin1Char(' '));
        auto id = [&](const QString &name) { return name == QStringLiteral("-") ? 0 : book.Category(name); };
        if (words.value(0) == QStringLiteral("move")) {
            // as the category dialog saves it: a working copy's Update, then
            // the list item takes its fields
            auto *item = static_cast<TInexCategoryItem *>(categories->FindItemID(id(words.at(1))));
            TInexCategoryItem copy;
            copy.Assign(*item);
            copy.SetParentID(id(words.at(3)));
            VtInTrans(*book.G(), QStringLiteral("test"), QStringLiteral("move"), [&] { copy.Update(); });
            item->Assign(copy);
        } else if (words.value(0) == QStringLiteral("merge")) {
            QVERIFY(categories->MergeCategory(id(words.at(1)), id(words.at(3))));
        } else if (words.value(0) == QStringLiteral("replace")) {
            QVERIFY(categories->DeleteCategory(id(words.at(1)), id(words.at(3))));
        }

        QStringList stored;
        for (const QString &row : Rows(*book.G(),
                                       QStringLiteral("SELECT C.CategoryName,B.Month3,B.YearSum FROM BudgetItem B,"
                                                      "InexCategory C WHERE B.CategoryID=C.CategoryID AND B.BudgetID=:B "
                                                      "ORDER BY B.CategoryID"),
                                       QVariantList{budget->ID()}))
            stored << QString(row).replace(QLatin1Char('|'), QLatin1Char(' '));
        QCOMPARE(stored.join(QLatin1Char('|')), rows);
        QCOMPARE(Sums(budget, 3), march);
        // the year on the budget page: the top-level rows, each line once
        QCOMPARE(Rows(*book.G(),
                      QStringLiteral("SELECT SUM(B.YearSum) FROM BudgetItem B,InexCategory C WHERE B.CategoryID="
                                     "C.CategoryID AND C.ParentID=0 AND B.BudgetID=:B"),
                      QVariantList{budget->ID()}),
                 QStringList{QStringLiteral("-7200")});
    }

    // A budget threshold compares the month's actual net with the budgeted
    // one of a real budget; a budget of a parent row has its children's
    // lines.
    void budgetAlert()
    {
        FixtureCopy book(fixture->File());
        TBudgetItem *budget = NewBudget(book.G(), 2013);
        budget->SavePeriod(kFood, Amount("-1000"), QStringLiteral("每月"), false);
        TAlertMaster *alerts = Alerts(book.G());
        alerts->AddAlertItem(budget->ID(), alBudget, kCNY, Money(), Amount("40"), QString(), 1, QString());
        QVERIFY(alerts->HandleAlertMessage(Msg(alBudget, budget->ID(), kCNY, "0", Day(2013, 1, 20))));
        QCOMPARE(Rows(*book.G(), QStringLiteral("SELECT Detail FROM AlertPool")),
                 QStringList{QStringLiteral("本月预算收支余额-500，已超过预算2013年预算-1000的提醒比例40%")});
        // March: 350 of 1000 is below 40 %
        QVERIFY(!alerts->HandleAlertMessage(Msg(alBudget, budget->ID(), kCNY, "0", Day(2013, 3, 20))));
    }
};

VT_TEST_CLASS(TestBudgetModel)
VT_TEST_CLASS(TestBudgetOnFixture)
#include "tst_budget.moc"
