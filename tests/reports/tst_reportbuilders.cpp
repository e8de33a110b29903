#include "VtTest.h"

#include "VtReport.h"
#include "VtFixtureBook.h"
#include "VtQueryPlan.h"
#include "VtReportTestKit.h"
#include "VtRegisterServices.h"
#include "VtUiServices.h"

#include <QTemporaryDir>

#include <QtTest>

using namespace reporttest;

namespace {

constexpr int kFund = 710000001;

// A securities account holding 100 units of one object bought on
// 2024-02-01, the object priced 10 on 2024-02-01 and 12 on 2024-09-01 (its
// current price 11), and the dollar rated 6.5 on 2024-01-01 and 7.2 on
// 2024-07-01.
struct ValuedBook : ReportBook
{
    ValuedBook()
    {
        secu = Account(20, QStringLiteral("证券户"));
        checkAtTeardown = false; // the holding line below is written raw
        AddObject(book, kFund, QStringLiteral("某股票"), "11");
        AddLine(book, Line{secu->ID(), Day(2024, 2, 1), Amount("1000"), Money(), kCNY, kFund, Amount("100"),
                           int(ttIncome), 9001});
        Price(QStringLiteral("HistSecuPrice"), QString::number(kFund), "2024-02-01", "10", 1);
        Price(QStringLiteral("HistSecuPrice"), QString::number(kFund), "2024-09-01", "12", 1);
        Price(QStringLiteral("HistCurrPrice"), QStringLiteral("USD"), "2024-01-01", "6.5");
        Price(QStringLiteral("HistCurrPrice"), QStringLiteral("USD"), "2024-07-01", "7.2");
    }
    void Price(const QString &table, const QString &code, const char *date, const char *price, int objeType = -1)
    {
        if (objeType < 0)
            book->ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES (:C,:D,:P)"),
                          QVariantList{code, QString::fromLatin1(date), Cur(Amount(price))});
        else
            book->ExecSql(QStringLiteral("INSERT INTO ") + table
                              + QStringLiteral(" (StandardCode,PriceDate,Price,ObjeType) VALUES (:C,:D,:P,:T)"),
                          QVariantList{code, QString::fromLatin1(date), Cur(Amount(price)), objeType});
    }
    TAcctBasicItem *secu = nullptr;
};

QString Fixed(const QString &value)
{
    return Money::FromDouble(value.toDouble()).ToString();
}

} // namespace

class TestReportBuilders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The rate in force on the date: the latest history day on or before
    // it, however near a later one is; a code whose history starts later
    // at its first rate; a price with a time of day counts for its day; a
    // code without history at its current price.
    void nearestCurrencyPrice_data()
    {
        QTest::addColumn<QStringList>("history"); // "date=price"
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("price");
        QTest::newRow("only earlier") << QStringList{"2024-01-01=6.5"} << "2024-03-01" << "6.5";
        QTest::newRow("only later") << QStringList{"2024-05-01=7.1"} << "2024-03-01" << "7.1";
        QTest::newRow("exact day") << QStringList{"2024-02-01=6.5", "2024-03-01=6.9", "2024-03-02=6.95"}
                                   << "2024-03-01" << "6.9";
        QTest::newRow("price with a time") << QStringList{"2024-02-01=6.5", "2024-03-01 15:00:00=6.8"} << "2024-03-01"
                                           << "6.8";
        QTest::newRow("a nearer later rate waits for its day")
            << QStringList{"2024-02-01=6.1", "2024-03-02=6.2"} << "2024-03-01" << "6.1";
        QTest::newRow("equal distance, earlier") << QStringList{"2024-02-28=6.4", "2024-03-03=6.6"} << "2024-03-01"
                                                 << "6.4";
        QTest::newRow("two months back, one day ahead")
            << QStringList{"2024-01-01=6.0", "2024-03-02=7.0", "2024-04-01=7.5"} << "2024-03-01" << "6";
        QTest::newRow("later rates only, the first")
            << QStringList{"2024-05-01=7.1", "2024-06-01=7.3"} << "2024-03-01" << "7.1";
        QTest::newRow("no history") << QStringList{} << "2024-03-01" << "7";
    }
    void nearestCurrencyPrice()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, date);
        QFETCH(QString, price);
        ReportBook b;
        for (const QString &h : history) {
            const QStringList parts = h.split(QLatin1Char('='));
            b.book->ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES ('USD',:D,:P)"),
                            QVariantList{parts[0].size() == 10 ? parts[0] + QStringLiteral(" 00:00:00") : parts[0],
                                         parts[1].toDouble()});
        }
        const TReportSql sql = TReportSql(QStringLiteral("SELECT T.Price FROM "))
                               + TVtReport::NearestCurrPrice(TextToDateTime(date), QStringLiteral("T"))
                               + QStringLiteral(" WHERE T.StandardCode='USD'");
        QCOMPARE(b.Rows(sql), QStringList{price});
        QVERIFY(sql.Text.contains(QStringLiteral("/*最近汇率日期开始*/")));
        QVERIFY(sql.Text.contains(QStringLiteral("/*最近汇率日期结束*/")));
    }

    void nearestObjectPrice_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("price");
        QTest::newRow("before every price") << "2024-01-15" << "10";
        QTest::newRow("nearer the earlier") << "2024-03-15" << "10";
        QTest::newRow("nearer the later, not yet known") << "2024-06-01" << "10";
        QTest::newRow("the later's own day") << "2024-09-01" << "12";
        QTest::newRow("after every price") << "2025-01-01" << "12";
    }
    void nearestObjectPrice()
    {
        QFETCH(QString, date);
        QFETCH(QString, price);
        ValuedBook b;
        // an object without history keeps its current price
        AddObject(b.book, kFund + 1, QStringLiteral("无行情"), "3.5");
        const TReportSql sql = TReportSql(QStringLiteral("SELECT T.ObjeID,T.Price FROM "))
                               + TVtReport::NearestSecuPrice(TextToDateTime(date), QStringLiteral("T"))
                               + QStringLiteral(" WHERE T.ObjeID IN (:A,:B) ORDER BY T.ObjeID");
        TReportSql bound = sql;
        bound.Values << kFund << kFund + 1;
        QCOMPARE(b.Rows(bound), (QStringList{QString::number(kFund) + QLatin1Char('|') + price,
                                             QString::number(kFund + 1) + QStringLiteral("|3.5")}));
        QVERIFY(sql.Text.contains(QStringLiteral("/*最近证券日期开始*/")));
    }

    // Assets, debts and net worth at three dates against the valuation of
    // the postings: cash and the card at face value, the dollar account at
    // the rate in force, the holding at the price in force that day.
    void assetDebtNetWorth_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("debt");
        // cash 1000-50.25-30-5 = 914.75, holding 100 x 10
        QTest::newRow("2024-03-15") << "2024-03-15" << "1914.75" << "0";
        // bank -800, card -20, dollars -10 x 6.5 (7.2 only from July), holding
        // 100 x 10 (12 only from September, though nearer)
        QTest::newRow("2024-06-01") << "2024-06-01" << "1914.75" << "885";
        // the 23:30 line of the last day is in: cash 907.75, bank -600
        QTest::newRow("2024-12-31") << "2024-12-31" << "2107.75" << "692";
    }
    void assetDebtNetWorth()
    {
        QFETCH(QString, date);
        QFETCH(QString, asset);
        QFETCH(QString, debt);
        ValuedBook b;
        const QStringList rows = b.Rows(TVtReport::SqlAssetDebtNetWorthBalance(TextToDateTime(date), TReportSql()));
        QCOMPARE(rows.size(), 1);
        const QStringList f = rows.first().split(QLatin1Char('|'));
        QCOMPARE(Fixed(f[0]), asset);
        QCOMPARE(Fixed(f[1]), debt);
        QCOMPARE(Fixed(f[2]), (*Money::Parse(asset) - *Money::Parse(debt)).ToString());
        // the unused trend builder gives the same totals
        QCOMPARE(b.Rows(TVtReport::SqlSectionAssetDebtTrend(Day(2000, 1, 1), TextToDateTime(date), rsMonth, TReportSql())),
                 rows);
    }

    void goalBalance()
    {
        ValuedBook b;
        for (TAcctBasicItem *a : {b.cash, b.usd, b.secu})
            b.book->ExecSql(QStringLiteral("INSERT INTO GoalItem (GoalID,AcctID,AcctValue,CalcWay) VALUES (1,:A,100,0)"),
                            QVariantList{a->ID()});
        QStringList got;
        const TReportSql sql = TReportSql(QStringLiteral("SELECT AcctID,RMBValue FROM ("))
                               + TVtReport::SqlGoalBalance(1, Day(2024, 6, 1), TReportSql()) + QStringLiteral(") ORDER BY AcctID");
        for (const QString &row : b.Rows(sql)) {
            const QStringList f = row.split(QLatin1Char('|'));
            got << b.Name(f[0].toInt()) + QLatin1Char('=') + Fixed(f[1]);
        }
        // on 06-01 the dollar at 6.5 and the holding at 10, as the day knew them
        QStringList expected{QStringLiteral("cash=914.75"), QStringLiteral("美元户=-65"), QStringLiteral("证券户=1000")};
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        QVERIFY(b.Rows(TVtReport::SqlGoalBalance(2, Day(2024, 6, 1), TReportSql())).isEmpty());
    }

    // Accounts with a value above zero count as assets, below as debts, at
    // the prices in force on the date (the holding at 10 of 02-01, not the
    // later 12), with the lines of the date itself.
    void assetAndDebtRatio()
    {
        ValuedBook b;
        auto names = [&](const TReportSql &sql) {
            QStringList out;
            for (const QString &row : b.Rows(sql)) {
                const QStringList f = row.split(QLatin1Char('|'));
                out << f[0] + QLatin1Char('=') + Fixed(f[1]);
            }
            out.sort();
            return out;
        };
        QCOMPARE(names(TVtReport::SqlAssetRatio(Day(2024, 3, 31), rgNone, TReportSql())),
                 (QStringList{QStringLiteral("现金=914.75"), QStringLiteral("证券户=1000")}));
        QCOMPARE(names(TVtReport::SqlDebtRatio(Day(2024, 3, 31), rgNone, TReportSql())),
                 (QStringList{QStringLiteral("工资卡=-700")}));
        QCOMPARE(b.Rows(TVtReport::SqlAssetRatio(Day(2024, 3, 31), rgPayee, TReportSql())).size(), 1);
    }

    // The income and expense pieces: kind, activity, account filter and
    // the divisor of a section average.
    void inexPieces_data()
    {
        QTest::addColumn<int>("attr");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("1") << 1 << " AND B.InexAttr=1";
        QTest::newRow("2") << 2 << "";
        QTest::newRow("4") << 4 << " AND B.InexAttr in (1,3)";
        QTest::newRow("6") << 6 << " AND B.InexAttr in (1,5)";
        QTest::newRow("7") << 7 << "";
        QTest::newRow("8") << 8 << " AND B.InexAttr in (3,5)";
        QTest::newRow("9") << 9 << "";
    }
    void inexPieces()
    {
        QFETCH(int, attr);
        QFETCH(QString, text);
        QCOMPARE(TVtReport::InexAttrStr(attr), text);
    }

    void inexBuilderEdges()
    {
        ReportBook b;
        const TDateTime from = Day(2024, 1, 1);
        const TDateTime end = Day(2024, 12, 31);
        // rrClass1 and rrClass2 group alike
        QCOMPARE(TVtReport::SqlExpenseRatio(0, 0, from, end, rgInex, rrClass1, rsNone, TReportSql()),
                 TVtReport::SqlExpenseRatio(0, 0, from, end, rgInex, rrClass2, rsNone, TReportSql()));
        // no account filter for 0 or a category
        QVERIFY(TVtReport::AcctFilterStr(0).IsEmpty());
        QVERIFY(TVtReport::AcctFilterStr(kMeals).IsEmpty());
        QCOMPARE(TVtReport::AcctFilterStr(b.cash->ID()).Values, QVariantList{b.cash->ID()});
        // 365 days averaged per year divide by 1; 30.42 days per month
        QCOMPARE(TVtReport::SectionDivisor(rsYear, Day(2023, 1, 1), Day(2024, 1, 1)), QStringLiteral("1"));
        QCOMPARE(TVtReport::SectionDivisor(rsMonth, Day(2024, 1, 1), Day(2024, 1, 31)), QStringLiteral("0.9862"));
        QCOMPARE(TVtReport::SectionDivisor(rsNone, from, end), QStringLiteral("1"));
    }

    // The home page's calls against sums of the postings.
    void homePageCalls()
    {
        ReportBook b;
        // a refund on an expense category lowers that expense, as the
        // budgets count it (its line under a bare record of its own)
        b.book->ExecSql(QStringLiteral("INSERT INTO TranRecord (ID,TranID,TranDate,TranType)"
                                       " VALUES (9999,9999,'2024-03-20 00:00:00',1)"));
        b.book->ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,AcctID,RelateAcct,CurrID,Credit,AcctType)"
                                       " VALUES (9999,'2024-03-20 00:00:00',:M,:A,:C,3,1)"),
                        QVariantList{kMeals, b.cash->ID(), kCNY});
        const TDateTime from = Day(2024, 1, 1);
        const TDateTime end = Day(2024, 12, 31);
        // income 1000 + 200; expense 50.25 + 30 + 20 + 700 + 7 + 100 + 10 x 7 less the refund 3
        QCOMPARE(b.Rows(TVtReport::SqlInexCompare(0, 1, from, end, TReportSql())),
                 QStringList{QStringLiteral("1200|974.25")});
        auto byName = [&](const TReportSql &sql) {
            QStringList out;
            for (const QString &row : b.Rows(sql)) {
                const QStringList f = row.split(QLatin1Char('|'));
                out << f[0] + QLatin1Char('=') + Fixed(f[1]) + QLatin1Char('/') + Fixed(f[2]);
            }
            out.sort();
            return out;
        };
        QCOMPARE(byName(TVtReport::SqlIncomeRatio(0, 0, from, end, rgInex, rrClass2, rsNone, TReportSql())),
                 (QStringList{QStringLiteral("奖金收入=200/0"), QStringLiteral("工资收入=1000/0")}));
        QStringList expense{QStringLiteral("早午晚餐=0/127.25"), QStringLiteral("烟酒茶=0/30"),
                            QStringLiteral("食品酒水=0/20"), QStringLiteral("房租=0/800")};
        expense.sort();
        QCOMPARE(byName(TVtReport::SqlExpenseRatio(0, 0, from, end, rgInex, rrClass2, rsNone, TReportSql())), expense);
        // one account: the bank's lines only
        QCOMPARE(byName(TVtReport::SqlExpenseRatio(b.bank->ID(), 0, from, end, rgInex, rrClass2, rsNone, TReportSql())),
                 QStringList{QStringLiteral("房租=0/800")});
        // per month
        QCOMPARE(b.Rows(TVtReport::SqlSectionInexCompare(0, 1, from, end, rsHalfYear, TReportSql())),
                 (QStringList{QStringLiteral("2024|1|1000|967.25"), QStringLiteral("2024|2|200|7")}));
        // Income against expense adds up each category's lines of the window
        // from the index alone, never fetching a line's own row.
        for (const TReportSql &sql : {TVtReport::SqlInexCompare(0, 1, from, end, TReportSql()),
                                      TVtReport::SqlSectionInexCompare(0, 1, from, end, rsHalfYear, TReportSql())}) {
            const QStringList plan = VtPlanLines(*b.book.Global(), sql.Text);
            QVERIFY2(VtLedgerRowReads(plan).isEmpty() && VtLedgerWalks(plan).isEmpty(),
                     qPrintable(sql.Text + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "))));
        }
    }

    // One account at a date: per currency its money (or its holding at the
    // price in force), the rate in force and the value in the base currency:
    // on 06-01 the dollar at 6.5 and the holding at 10, the nearer rate of
    // 07-01 and price of 09-01 not yet known.
    void accountTrendStatements()
    {
        ValuedBook b;
        const QString usd = QString::number(b.usd->ID());
        QCOMPARE(b.Rows(TVtReport::SqlSectionBalanceTrend(b.usd->ID(), Day(2024, 1, 1), Day(2024, 6, 1), rsMonth, TReportSql())),
                 QStringList{"2024|06|" + usd + "|USD|-10|6.5|-65"});
        QCOMPARE(b.Rows(TVtReport::SqlSectionBalanceTrend(b.secu->ID(), Day(2024, 1, 1), Day(2024, 6, 1), rsMonth, TReportSql())),
                 QStringList{"2024|06|" + QString::number(b.secu->ID()) + "|CNY|1000|1|1000"});
        QCOMPARE(b.Rows(TVtReport::SqlAcctSectionValueTrend(b.secu->ID(), Day(2024, 1, 1), Day(2024, 3, 15), rsMonth, TReportSql())),
                 QStringList{"1000"});
        // before the purchase: nothing held
        QCOMPARE(b.Rows(TVtReport::SqlAcctSectionValueTrend(b.secu->ID(), Day(2024, 1, 1), Day(2024, 1, 31), rsMonth, TReportSql())),
                 QStringList{""});
        // holdings now, at the current price, against their cost
        b.book->ExecSql(QStringLiteral("INSERT OR REPLACE INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity) VALUES (:A,:C,:O,100)"),
                        QVariantList{b.secu->ID(), kCNY, kFund});
        b.book->ExecSql(QStringLiteral("UPDATE TranBill SET Amount=1000 WHERE TranID=9001"));
        QCOMPARE(b.Rows(TVtReport::SqlAcctValueCostCompare(b.secu->ID(), TReportSql())),
                 QStringList{QString::number(kFund) + "|某股票|" + QString::number(kFund) + "|100|11|1000|1100|100"});
    }

    // The fixture's net worth at month ends, each price and rate the one in
    // force that day (a later one, however near, was not yet known):
    //   2013-04-30: 现金 550, 工资卡 -1200 (overdrawn until the loan), 信用卡
    //   -200, 外汇 USD 950 at 6.0 of 01-01 (not the 6.5 of 07-01) = 5700,
    //   证券资金 2995, 100 shares at 18 of 03-31 = 1800: 9645.
    //   2013-08-31: 现金 550, 工资卡 14700, 信用卡 -200, USD 950 at 6.5 =
    //   6175, 证券资金 4242, 50 shares at 25 of 06-30 (not the 22 of 09-30)
    //   = 1250, 房贷 -19000, the fund's 3000 units at 1: 10717.
    void netWorthAtMonthEndsOfTheFixture_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("netWorth");
        QTest::newRow("2013-04-30") << "2013-04-30" << "9645";
        QTest::newRow("2013-08-31") << "2013-08-31" << "10717";
        QTest::newRow("2014-06-30") << "2014-06-30" << "63562.5";
    }
    void netWorthAtMonthEndsOfTheFixture()
    {
        QFETCH(QString, date);
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        const TReportSql sql = TVtReport::SqlAssetDebtNetWorthBalance(TextToDateTime(date), TReportSql());
        auto q = fixture.Global()->OpenSql(sql.Text, sql.Values);
        const Money net = RoundToCents(NullToCurr(q->Fields(2).Value()));
        fixture.Global()->CloseSql(q);
        QTEST(net.ToString(), "netWorth");
        // The balance sheet of the day adds up to the same.
        const TReportSql sheet = TVtReport::SqlBalanceSheet(TextToDateTime(date), TReportSql());
        q = fixture.Global()->OpenSql(QStringLiteral("SELECT SUM(RMBValue) FROM (") + sheet.Text + QStringLiteral(")"),
                                      sheet.Values);
        const Money sheetNet = RoundToCents(NullToCurr(q->Fields(0).Value()));
        fixture.Global()->CloseSql(q);
        QCOMPARE(sheetNet, net);
    }

    // The fixture book at the end of 2013, valued from its figures: money at
    // face value (the dollars at 7.0, the rate of 12-31), the 50 shares at
    // 24 (the price of the quarter's end), the fund's 3000 units at 1.
    void netWorthOfTheFixture()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        Money asset;
        Money debt;
        auto add = [&](Money value) { (value < Money() ? debt : asset) += value < Money() ? -value : value; };
        for (const vttest::TFixtureFigure &f : vttest::FixtureFigures()) {
            const QString obje = QString::fromUtf8(f.Obje);
            const Money value = *Money::Parse(QString::fromUtf8(f.At2013));
            if (obje.startsWith(QStringLiteral("cost:")) || value.IsZero())
                continue;
            if (obje == QStringLiteral("600001"))
                add(value * Amount("24"));
            else if (QString::fromUtf8(f.Curr) == QStringLiteral("USD"))
                add(value * Amount("7"));
            else
                add(value); // money, and the fund's units at 1
        }
        QCOMPARE(asset, Amount("30342"));
        QCOMPARE(debt, Amount("19200"));
        auto q = fixture.Global()->OpenSql(
            TVtReport::SqlAssetDebtNetWorthBalance(vttest::FixtureEnd2013(), TReportSql()).Text,
            TVtReport::SqlAssetDebtNetWorthBalance(vttest::FixtureEnd2013(), TReportSql()).Values);
        QCOMPARE(NullToCurr(q->Fields(0).Value()).ToString(), asset.ToString());
        QCOMPARE(NullToCurr(q->Fields(1).Value()).ToString(), debt.ToString());
        QCOMPARE(NullToCurr(q->Fields(2).Value()).ToString(), (asset - debt).ToString());
        fixture.Global()->CloseSql(q);
    }

    void marginMonthTrend()
    {
        ReportBook b;
        QCOMPARE(b.Rows(TVtReport::SqlAcctMarginMonthTrend(b.cash->ID(), TReportSql())),
                 (QStringList{QStringLiteral("2023|12|-5"), QStringLiteral("2024|01|1000"), QStringLiteral("2024|03|-80.25"),
                              QStringLiteral("2024|12|-7")}));
    }

    // The registers' and the grid page's charts read these builders through
    // their hooks: the same rows come back, values and all, and a condition
    // keeps its bound values.
    void chartHooksReadTheBuilders()
    {
        ValuedBook b;
        auto rows = [&](const TVtSqlStatement &s) { return b.Rows(TReportSql(s.Sql, s.Params)); };
        const int secu = b.secu->ID();
        QCOMPARE(rows(SqlSectionBalanceTrend(secu, rsMonth, TVtSqlStatement(), Day(2024, 6, 1), Day(2024, 1, 1))),
                 b.Rows(TVtReport::SqlSectionBalanceTrend(secu, Day(2024, 1, 1), Day(2024, 6, 1), rsMonth, TReportSql())));
        QCOMPARE(rows(VtAcctValueTrendSql()(secu, Day(2024, 1, 1), Day(2024, 3, 15), rsMonth, TVtSqlStatement())),
                 QStringList{"1000"});
        QCOMPARE(rows(SqlAcctValueCostCompare(secu, TVtSqlStatement())),
                 b.Rows(TVtReport::SqlAcctValueCostCompare(secu, TReportSql())));
        const TVtSqlStatement lateOnly{QStringLiteral(" AND A.TranDate>=:P"), QVariantList{QStringLiteral("2024-03-01 00:00:00")}};
        const QStringList margin = rows(SqlAcctMarginMonthTrend(b.cash->ID(), lateOnly));
        QCOMPARE(margin, b.Rows(TVtReport::SqlAcctMarginMonthTrend(b.cash->ID(), TReportSql(lateOnly.Sql, lateOnly.Params))));
        QVERIFY(!margin.contains(QStringLiteral("2024|01|1000")));
    }
};

VT_TEST_CLASS(TestReportBuilders)

#include "tst_reportbuilders.moc"
