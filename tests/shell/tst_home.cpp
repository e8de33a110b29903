#include "VtTest.h"

#include "CnCalendar.h"
#include "HomeFrm.h"
#include "ShellTestKit.h"
#include "VtAccount.h"
#include "VtChart.h"
#include "VtClassRegistry.h"
#include "VtCommands.h"
#include "VtOjectCombo.h"
#include "VtFixtureBook.h"
#include "VtQueryPlan.h"
#include "VtGrid.h"
#include "VtTabWalk.h"
#include "VtTheme.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtReportServices.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QAction>
#include <QChart>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vtshelltest;

namespace {

Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

// The template book's base currency, 人民币.
constexpr int kCNY = 50000001;

TAcctBasicItem *NewAccount(int AAcctType, const QString &AName, Money AOpening)
{
    TGlobalObject &global = *VtGlobalObject();
    TAccount *list = AcctList(global);
    TAcctBasicItem *item = GetAcctItemClass(AAcctType)();
    list->TVtCollection::Add(item);
    item->SetNameField(AName);
    item->SetCurrID(kCNY);
    item->Add();
    // An opening line: the balance of a plain account is the sum of its lines.
    if (!AOpening.IsZero()) {
        const Money debit = AOpening > Money() ? AOpening : Money();
        const Money credit = AOpening > Money() ? Money() : -AOpening;
        global.ExecSql(QStringLiteral("INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,CurrID,Debit,Credit,"
                                      "ObjeID,Quantity) VALUES (0,:D,1,:A,:C,:Dr,:Cr,0,0)"),
                       QVariantList{ToVariant(TDateTime::Today()), item->ID(), kCNY, ToVariant(debit),
                                    ToVariant(credit)});
    }
    return item;
}

// The fixture book open with preferences of its own (in the redirected home).
class TFixtureHome
{
public:
    TFixtureHome() : fixture(dir.filePath(QStringLiteral("fixture.vtb"))) { SetVtProgramObject(&program); }
    ~TFixtureHome() { SetVtProgramObject(nullptr); }
    TVtIniFile *Habit() const { return program.UserHabit(); }

    QTemporaryDir dir;
    vttest::TFixtureBook fixture;
    TVtProgram program;
};

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

    THomeRedirect home;
    QString skip;

private slots:
    void initTestCase()
    {
        skip = home.Redirect();
        // The fixture's postings meet no alert model here: its notes are noise.
        QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false"));
        VtRegisterLedger();
        RegisterReportsClasses();
        RegisterHomeClasses();
    }
    void init()
    {
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        // Each case starts without stored chart choices or motto.
        home.Clear();
    }

    // --- the score

    void score_data()
    {
        QTest::addColumn<QStringList>("totals"); // Cash, Security, DebtSum
        QTest::addColumn<QString>("monthly");
        QTest::addColumn<int>("score");
        // Debt-free, investments above half the net worth: net-worth ratio 1
        // earns the first net-worth bonus only.
        QTest::newRow("the 85-point household") << QStringList{"1000", "2000", "0"} << "0" << 85;
        QTest::newRow("nothing qualifies") << QStringList{"1000", "0", "-900"} << "0" << 60;
        QTest::newRow("every bonus") << QStringList{"600", "700", "-300"} << "150" << 100;
        QTest::newRow("investment ratio 0.5") << QStringList{"1000", "500", "-500"} << "0" << 90;
        QTest::newRow("debt ratio 0.5, net worth 0.5") << QStringList{"1000", "0", "-500"} << "0" << 80;
        QTest::newRow("net-worth ratio 0.9") << QStringList{"1000", "0", "-100"} << "0" << 80;
        QTest::newRow("liquidity 3") << QStringList{"300", "0", "0"} << "100" << 85;
        QTest::newRow("liquidity 6") << QStringList{"600", "0", "0"} << "100" << 85;
        QTest::newRow("liquidity above 6") << QStringList{"600.01", "0", "0"} << "100" << 80;
    }
    void score()
    {
        QFETCH(QStringList, totals);
        QFETCH(QString, monthly);
        QFETCH(int, score);
        TAcctBalanceType t;
        ClearAcctBalance(t);
        t.Cash = *Money::Parse(totals[0]);
        t.Security = *Money::Parse(totals[1]);
        t.DebtSum = *Money::Parse(totals[2]);
        t.AssetSum = t.Cash + t.Security;
        QCOMPARE(CalcFinanceScore(t, Money(), *Money::Parse(monthly)), score);
    }

    void monthlyExpense_data()
    {
        QTest::addColumn<QString>("sum");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("monthly");
        QTest::newRow("6 days apart") << "1000" << 6 << "0";
        QTest::newRow("7 days apart") << "1000" << 7 << "4342.8558";
        QTest::newRow("nothing spent") << "0" << 30 << "0";
    }
    void monthlyExpense()
    {
        QFETCH(QString, sum);
        QFETCH(int, days);
        QFETCH(QString, monthly);
        QCOMPARE(HomeMonthlyExpense(*Money::Parse(sum), days), *Money::Parse(monthly));
    }

    // --- the layout

    void arrangePanels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("leftWidth");
        QTest::addColumn<int>("figureWidth");
        QTest::addColumn<int>("fastLeft");
        QTest::addColumn<int>("colWidth");
        QTest::newRow("1024") << 1024 << 597 << 188 << 787 << 111;
        QTest::newRow("1280") << 1280 << 853 << 235 << 975 << 140;
    }
    void arrangePanels()
    {
        QFETCH(int, width);
        QFETCH(int, leftWidth);
        QFETCH(int, figureWidth);
        QFETCH(int, fastLeft);
        QFETCH(int, colWidth);
        const THomeLayout l = HomeArrangePanels(width, false, 175);
        QCOMPARE(l.Overview, QRect(0, 0, width, 175));
        QCOMPARE(l.Plan, QRect(0, 181, leftWidth, 251));
        QCOMPARE(l.Chart, QRect(leftWidth + 6, 181, 421, 251));
        // Without the fixed shortcuts the holdings take the whole width.
        QCOMPARE(l.Invest, QRect(0, 438, width, 280));
        QCOMPARE(l.ContentHeight, 718);
        QCOMPARE(l.Figures.size(), 4);
        QCOMPARE(l.Figures[0].left(), 7);
        QCOMPARE(l.Figures[3].left(), 7 + 3 * (figureWidth + 7));
        QCOMPARE(l.Figures[1].width(), figureWidth);
        QCOMPARE(l.FastButtons.left(), fastLeft);
        QCOMPARE(l.FastButtons.width(), width - fastLeft - 8);
        QCOMPARE(l.InvestColWidth, colWidth);
        const THomeLayout withLinks = HomeArrangePanels(width, true, 175);
        QCOMPARE(withLinks.Invest.width(), leftWidth);
        QCOMPARE(withLinks.FixedLinks, QRect(leftWidth + 6, 438, 421, 280));
        // A plan card that needs more height than the design gives it gets
        // it, the chart beside it alike, and the row below moves down; one
        // that needs less keeps the design's.
        THomeLeast least;
        least.PlanHeight = l.Plan.height() + 40;
        const THomeLayout taller = HomeArrangePanels(width, true, 175, least);
        QCOMPARE(taller.Plan.height(), least.PlanHeight);
        QCOMPARE(taller.Chart.height(), least.PlanHeight);
        QCOMPARE(taller.Invest.top(), withLinks.Invest.top() + 40);
        QCOMPARE(taller.FixedLinks.top(), withLinks.FixedLinks.top() + 40);
        QCOMPARE(taller.ContentHeight, l.ContentHeight + 40);
        least.PlanHeight = l.Plan.height() - 40;
        QCOMPARE(HomeArrangePanels(width, true, 175, least).Plan, l.Plan);
    }

    // --- the overview

    void emptyBook()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        THomePage page;
        page.ActivatePage();
        for (QLabel *value : {page.lblbcash, page.lblbbank, page.lblbmoneyfund, page.lblbinvest, page.lblbloan,
                              page.lblbdebt, page.lblbtotalasset, page.lblbtotaldebt, page.lblbnetworth})
            QCOMPARE(value->text(), QString());
        QCOMPARE(page.lblnetworth->text(), QStringLiteral("净资产"));
        QCOMPARE(page.lblbstatus->text(), QString());
        QVERIFY(!page.pnlnoinvest->isHidden());
        QVERIFY(page.pnlgridmaster->isHidden());
        // The fixed shortcuts show, with no shortcut yet.
        QVERIFY(!page.pnl202->isHidden());
        QVERIFY(page.fNames[0]->isHidden());
    }

    void balancesAndScoreThreshold_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("loan");
        QTest::addColumn<QString>("networthCaption");
        QTest::addColumn<bool>("scored");
        QTest::newRow("assets 1000.00") << "1000" << "0" << "净资产" << false;
        QTest::newRow("assets 1000.01") << "1000.01" << "0" << "净资产" << true;
        QTest::newRow("negative total") << "500" << "-800" << "净负债" << false;
    }
    void balancesAndScoreThreshold()
    {
        QFETCH(QString, cash);
        QFETCH(QString, loan);
        QFETCH(QString, networthCaption);
        QFETCH(bool, scored);
        TOpenBook book(home);
        QVERIFY(book.opened);
        NewAccount(10, QStringLiteral("现金"), *Money::Parse(cash));
        if (loan != QLatin1String("0"))
            NewAccount(52, QStringLiteral("借款"), *Money::Parse(loan));
        THomePage page;
        page.ActivatePage();
        QCOMPARE(page.lblnetworth->text(), networthCaption);
        QCOMPARE(page.lblbcash->text(), Money::Parse(cash)->IsZero() ? QString() : VtFormatMoney(*Money::Parse(cash)));
        if (scored) {
            QVERIFY(page.lblbstatus->text().endsWith(QStringLiteral("分")));
            const int score = page.lblbstatus->text().chopped(1).toInt();
            QVERIFY(score >= 60 && score <= 100);
        } else {
            QCOMPARE(page.lblbstatus->text(), QString());
        }
        if (loan != QLatin1String("0")) {
            QCOMPARE(page.lblbtotaldebt->text(), QStringLiteral("-800.00"));
            QCOMPARE(page.lblbnetworth->text(), QStringLiteral("-300.00"));
        }
    }

    void loansSplitByPayMode()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        auto *mortgage = dynamic_cast<TAcctRightDebtItem *>(NewAccount(52, QStringLiteral("房贷"), M("-5000")));
        auto *friendly = dynamic_cast<TAcctRightDebtItem *>(NewAccount(52, QStringLiteral("借朋友"), M("-300")));
        QVERIFY(mortgage && friendly);
        mortgage->SetPayModeField(1);
        friendly->SetPayModeField(0);
        THomePage page;
        page.ActivatePage();
        QCOMPARE(page.lblbloan->text(), QStringLiteral("-5,000.00"));
        QCOMPARE(page.lblbdebt->text(), QStringLiteral("-300.00"));
        QCOMPARE(page.lblbtotaldebt->text(), QStringLiteral("-5,300.00"));
    }

    void fixtureOverviewAndHoldings()
    {
        TFixtureHome fx;
        vttest::TFixtureBook &fixture = fx.fixture;
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        // 2000 units of the money fund 000009 at 1.
        QCOMPARE(page.lblbmoneyfund->text(), QStringLiteral("2,000.00"));
        // The mortgage repays by instalments.
        QCOMPARE(page.lblbloan->text(), QStringLiteral("-13,000.00"));
        QCOMPARE(page.lblbdebt->text(), QString());
        QVERIFY(page.lblbstatus->text().endsWith(QStringLiteral("分")));

        VtGrid *grid = page.GridMaster;
        QVERIFY(!page.pnlgridmaster->isHidden());
        QVERIFY(page.pnlnoinvest->isHidden());
        QCOMPARE(grid->GroupColumn(), 2);
        QCOMPARE(grid->Cells(1, 0), QStringLiteral("投资类型"));
        QCOMPARE(grid->ColWidths(0), 0);
        QCOMPARE(grid->ColWidths(10), 0);
        // Rows by object name (column 2 after grouping), the sold-out
        // 600002 absent.
        QHash<QString, int> rowOf;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (!grid->IsGroupRow(r) && !grid->IsFooterRow(r))
                rowOf.insert(grid->Cells(2, r), r);
        }
        QVERIFY(!rowOf.contains(QStringLiteral("东方电子")));
        QVERIFY(rowOf.contains(QStringLiteral("华夏股份")));
        QVERIFY(rowOf.contains(QStringLiteral("美元")));
        // The account of a row comes from its cells' objects after grouping.
        const int stockRow = rowOf.value(QStringLiteral("华夏股份"));
        QCOMPARE(grid->Objects(0, stockRow).toInt(), fixture.AcctID(QStringLiteral("股票")));
        QCOMPARE(grid->Cells(1, stockRow), QString()); // the account name is blanked
        // The holding as the registers show it; realised: the sale's 244.50
        // and the dividend of 25.
        QCOMPARE(grid->Cells(3, stockRow), QStringLiteral("50.0000"));
        QCOMPARE(grid->Cells(7, stockRow), QStringLiteral("269.50"));
        const int usdRow = rowOf.value(QStringLiteral("美元"));
        QCOMPARE(grid->Objects(0, usdRow).toInt(), fixture.AcctID(QStringLiteral("外汇")));
        // A currency holding: price 1, cost the quantity, no floating gain.
        QCOMPARE(grid->CellMoney(3, usdRow), M("350"));
        QCOMPARE(grid->CellMoney(5, usdRow), M("1"));
        QCOMPARE(grid->Cells(8, usdRow), QString()); // 0.00 drawn empty
        // Its group sums it at the dollar's price (7.0).
        const int usdGroup = grid->GroupRowOf(usdRow);
        QVERIFY(grid->IsGroupRow(usdGroup));
        QCOMPARE(grid->CellMoney(6, usdGroup), M("2450"));
        // Every group's value sum adds up to the footer's.
        Money groups;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsGroupRow(r))
                groups += grid->CellMoney(6, r);
        const int footer = grid->FooterRow();
        QCOMPARE(grid->Cells(1, footer), QStringLiteral("总合计："));
        QCOMPARE(grid->CellMoney(6, footer), groups);
    }

    // The overview shows the accounts' balances, which count the card charge
    // entered for 2015-02-01 (net worth 119,105.25 where the balance sheet at
    // today says 119,193.25): the note beside "财务一览" says so. With the
    // charge moved to today nothing is ahead, and the note goes.
    void overviewNotesLinesDatedAhead()
    {
        TFixtureHome fx;
        THomePage page;
        page.ActivatePage();
        QCOMPARE(page.lblbnetworth->text(), QStringLiteral("119,105.25"));
        QVERIFY(!page.lblfuturenote->isHidden());
        QCOMPARE(page.lblfuturenote->text(), QStringLiteral("含今天以后日期的记账"));
        for (const char *table : {"TranBill", "TranRecord"})
            fx.fixture.Global()->ExecSql(QStringLiteral("UPDATE %1 SET TranDate='2015-01-15 00:00:00' WHERE "
                                                        "TranDate>='2015-01-16'")
                                             .arg(QLatin1String(table)));
        THomePage again;
        again.ActivatePage();
        QVERIFY(again.lblfuturenote->isHidden());
        QCOMPARE(again.lblbnetworth->text(), QStringLiteral("119,105.25"));
    }

    // More sold than held: the home page lists the holding below zero at
    // its value, as the register, the investment book and the ledger do.
    void oversoldHoldingIsListed()
    {
        TFixtureHome fx;
        fx.fixture.CheckAtClose = false;
        TGlobalObject &g = *fx.fixture.Global();
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuSell, &g);
        t->SetTranDate(TDateTime::Encode(2014, 10, 1));
        t->SetAcctIDA(fx.fixture.AcctID(QStringLiteral("股票")));
        t->SetCreditA(M("960"));
        t->SetAcctIDB(fx.fixture.AcctID(QStringLiteral("证券资金")));
        t->SetDebitB(M("960"));
        t->SetObjeIDA(fx.fixture.ObjeID(QStringLiteral("600002")));
        t->SetQuantity(M("80"));
        t->SetPrice(M("12"));
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("oversell"), [&] { QVERIFY(t->Add()); });
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        VtGrid *grid = page.GridMaster;
        int row = -1;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (!grid->IsGroupRow(r) && grid->Cells(2, r) == QStringLiteral("东方电子"))
                row = r;
        QVERIFY(row > 0);
        QCOMPARE(grid->Cells(3, row), QStringLiteral("-80.0000"));
        QCOMPARE(grid->Cells(6, row), QStringLiteral("-960.00"));
    }

    void holdingsBuyAndSell()
    {
        // A buy posts the holding line as a debit: the bought amount is the
        // sum of debits, the sold the sum of credits.
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        TVtQueryPtr q = fixture.Global()->OpenSql(THomePage::BuildInvestSql());
        bool found = false;
        for (q->First(); !q->Eof(); q->Next()) {
            if (q->FieldByName(QStringLiteral("ObjeID")).AsInteger() != fixture.ObjeID(QStringLiteral("000009")))
                continue;
            found = true;
            // 3000 units bought at 1, 1000 redeemed in the conversion.
            QCOMPARE(q->FieldByName(QStringLiteral("Buy")).AsCurrency(), M("3000"));
            QCOMPARE(q->FieldByName(QStringLiteral("Sell")).AsCurrency(), M("1000"));
            QCOMPARE(q->FieldByName(QStringLiteral("TotalHold")).AsCurrency(), M("2000"));
        }
        QVERIFY(found);
    }

    void aDollarPolicyCountsOnce()
    {
        // A policy's balance is money of its currency: price 1 in its row,
        // converted once by the dollar's 7.0 in its group.
        TFixtureHome fx;
        fx.fixture.AddForeignHoldings();
        THomePage page;
        page.resize(1280, 800);
        page.ActivatePage();
        VtGrid *grid = page.GridMaster;
        int policy = -1;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (!grid->IsGroupRow(r) && grid->Cells(2, r) == QStringLiteral("美元保单"))
                policy = r;
        QVERIFY(policy > 0);
        QCOMPARE(grid->CellMoney(6, policy), M("1000"));
        QCOMPARE(grid->CellMoney(6, grid->GroupRowOf(policy)), M("7000"));
    }

    // --- the chart

    void chartFirstStart()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        THomePage page;
        page.ActivatePage();
        QCOMPARE(page.lblcaption201->text(), QStringLiteral("本月日常收支对比"));
        const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page.chtAcct);
        QCOMPARE(series.size(), 2);
        QCOMPARE(series[0].Kind, TVtChartSeriesData::skBar);
        QCOMPARE(series[0].Title, QStringLiteral("收入"));
        QCOMPARE(series[1].Title, QStringLiteral("支出"));
    }

    void chartChoicesAreStored()
    {
        TFixtureHome fx;
        {
            THomePage page;
            page.ActivatePage();
            page.timShowThisYear->trigger();
            QCOMPARE(page.lblcaption201->text(), QStringLiteral("本年日常收支对比"));
            QCOMPARE(page.smiunit->text(), QStringLiteral("本年"));
            TVtIniFile *habit = fx.Habit();
            QCOMPARE(habit->ReadString(QStringLiteral("HomeChart"), QStringLiteral("DateType"), QString()),
                     QStringLiteral("本年"));
            QCOMPARE(habit->ReadInteger(QStringLiteral("HomeChart"), QStringLiteral("DateRange"), -1),
                     int(rdbThisYear));
            QCOMPARE(habit->ReadString(QStringLiteral("HomeChart"), QStringLiteral("ChartType"), QStringLiteral("无")),
                     QStringLiteral("无")); // a period writes no kind

            page.atIncomeRatioChart->trigger();
            QCOMPARE(habit->ReadString(QStringLiteral("HomeChart"), QStringLiteral("ChartType"), QString()),
                     QStringLiteral("收入比例"));
            QCOMPARE(page.lblcaption201->text(), QStringLiteral("本年收入比例"));
            const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page.chtAcct);
            QCOMPARE(series.size(), 1);
            QCOMPARE(series[0].Kind, TVtChartSeriesData::skPie);
            QVERIFY(page.chtAcct->legend()->isVisible());
        }
        {
            // A new page reads the stored choice.
            THomePage page;
            page.ActivatePage();
            QCOMPARE(page.lblcaption201->text(), QStringLiteral("本年收入比例"));
        }
        fx.Habit()->WriteString(QStringLiteral("HomeChart"), QStringLiteral("ChartType"),
                                         QStringLiteral("不存在的图"));
        fx.Habit()->WriteInteger(QStringLiteral("HomeChart"), QStringLiteral("DateRange"), 99);
        {
            THomePage page;
            page.ActivatePage();
            QCOMPARE(page.lblcaption201->text(), QStringLiteral("本月日常收支对比"));
            QCOMPARE(TVtChart::SeriesOf(page.chtAcct).size(), 2);
        }
    }

    void incomePieHasASlicePerCategory()
    {
        TFixtureHome fx;
        // Mid-December 2014: this year is the fixture's second year.
        TDateTime::PinNow(TDateTime::Encode(2014, 12, 15));
        THomePage page;
        page.ActivatePage();
        page.timShowThisYear->trigger();
        page.atIncomeRatioChart->trigger();
        const QList<TVtChartSeriesData> series = TVtChart::SeriesOf(page.chtAcct);
        TDateTime::PinNow(TDateTime::Encode(2015, 1, 15));
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].Kind, TVtChartSeriesData::skPie);
        // Salary, interest and dividends: one slice each.
        QVERIFY2(series[0].Labels.size() >= 2, qPrintable(series[0].Labels.join(QLatin1Char(','))));
        QCOMPARE(series[0].Labels.size(), series[0].Values.size());
        const QString labels = series[0].Labels.join(QLatin1Char(','));
        QVERIFY2(labels.contains(QStringLiteral("月薪")) || labels.contains(QStringLiteral("工资")), qPrintable(labels));
    }

    // --- the welcome line

    // Opening the home page reads no ledger table whole: on a book of twenty
    // busy years every such walk costs seconds (the balances come from the
    // nets the book keeps, the year's count from the records' date index).
    void opensWithoutWalkingTheLedger()
    {
        TFixtureHome fx;
        THomePage page;
        page.resize(1280, 800);
        QStringList statements;
        {
            VtStatementRecorder recorder(*fx.fixture.Global());
            page.ActivatePage();
            statements = recorder.Statements();
        }
        // A scan, or a search every line meets (an open range of accounts),
        // walks the whole table.
        int checked = 0;
        const QStringList walks = VtLedgerStatementWalks(*fx.fixture.Global(), statements, checked);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked > 0, qPrintable(statements.join(QLatin1Char('\n'))));
        // The twelve months of expenses behind the score come from the index
        // alone: a year's lines of a large book no longer fit the page cache.
        int expenses = 0;
        for (const QString &sql : std::as_const(statements)) {
            if (!sql.contains(QLatin1String("CategoryType=1 AND A.TranDate>=")))
                continue;
            ++expenses;
            for (const QString &line : VtPlanLines(*fx.fixture.Global(), sql))
                if (line.contains(QLatin1String("TranBill")))
                    QVERIFY2(line.contains(QLatin1String("COVERING INDEX")), qPrintable(sql + QStringLiteral("\n  ") + line));
        }
        QCOMPARE(expenses, 1);
    }

    void welcomeLine()
    {
        TFixtureHome fx;
        vttest::TFixtureBook &fixture = fx.fixture;
        const int fiscal = VtDateTime()->FiscalMonth();
        VtDateTime()->SetFiscalMonth(4);
        THomePage page;
        page.ActivatePage();
        const QString text = page.lblbillcount->text();
        QVERIFY2(text.startsWith(QStringLiteral("今天是2015年1月15日，农历") + GetLunarDateText(TDateTime::Now())
                                 + QStringLiteral("。今年您已记账")),
                 qPrintable(text));
        // Counted from the fiscal year's start, 2014-04-01.
        const int expected = fixture.Global()
                                 ->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranDate>=:D"),
                                               QVariantList{QStringLiteral("2014-04-01 00:00:00")})
                                 .toInt();
        const int calendar = fixture.Global()
                                 ->SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranDate>=:D"),
                                               QVariantList{QStringLiteral("2015-01-01 00:00:00")})
                                 .toInt();
        QVERIFY(expected > calendar);
        QVERIFY2(text.contains(QStringLiteral("今年您已记账%1笔，上次记账是").arg(expected)), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("日。")));
        QCOMPARE(page.lblmotto->text(), QStringLiteral("理财的人更富有，Vantrel助您早日实现梦想！"));
        fx.Habit()->WriteString(QStringLiteral("WELCOME"), QStringLiteral("MOTTO"), QStringLiteral("量入为出"));
        page.LoadWelcomeText();
        QCOMPARE(page.lblmotto->text(), QStringLiteral("量入为出"));
        VtDateTime()->SetFiscalMonth(fiscal);
    }

    // Left open over midnight, the page shows the new day when it is shown
    // again: its date and the month of the fixed shortcuts. A month picked
    // by hand holds while the day does.
    void theNewDayWhenShownAgain()
    {
        TFixtureHome fx;
        const auto restore = qScopeGuard([] { TDateTime::PinNow(vttest::FixtureToday()); });
        TDateTime::PinNow(TDateTime::Encode(2015, 1, 31, 23, 50));
        THomePage page;
        page.ActivatePage();
        QVERIFY2(page.lblbillcount->text().startsWith(QStringLiteral("今天是2015年1月31日")),
                 qPrintable(page.lblbillcount->text()));
        QCOMPARE(page.lblcaption202->text(), QStringLiteral("固定收支-1月"));
        page.MoveFixListMonth(-1);
        page.ActivatePage();
        QCOMPARE(page.lblcaption202->text(), QStringLiteral("固定收支-12月"));
        TDateTime::PinNow(TDateTime::Encode(2015, 2, 1, 0, 10));
        page.ActivatePage();
        QVERIFY2(page.lblbillcount->text().startsWith(QStringLiteral("今天是2015年2月1日")),
                 qPrintable(page.lblbillcount->text()));
        QCOMPARE(page.lblcaption202->text(), QStringLiteral("固定收支-2月"));
        page.MoveFixListMonth(-1);
        page.ActivatePage();
        QCOMPARE(page.lblcaption202->text(), QStringLiteral("固定收支-1月"));
    }

    // --- clicks

    // The investments panel mixes plain captions and a link (实物资产): as
    // drawn, every caption's text starts at one x.
    void overviewCaptionsStartInLine()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        THomePage page;
        page.resize(1100, 760);
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QFrame *panel = page.pnlinvest;
        const QImage picture = panel->grab().toImage();
        const QColor background = picture.pixelColor(2, picture.height() / 2);
        const auto textStart = [&](QWidget *caption) {
            const QRect area(caption->mapTo(panel, QPoint(0, 0)), caption->size());
            const qreal ratio = picture.devicePixelRatio();
            for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x)
                for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y)
                    if (qAbs(picture.pixelColor(x, y).lightness() - background.lightness()) > 25)
                        return int(x / ratio);
            return -1;
        };
        const int label = textStart(page.lblainvest);
        QVERIFY(label >= 0);
        for (QWidget *caption : {static_cast<QWidget *>(page.lblaothervalue), static_cast<QWidget *>(page.lblainsure),
                                 static_cast<QWidget *>(page.lblainventory)})
            QVERIFY2(qAbs(textStart(caption) - label) <= 1,
                     qPrintable(QStringLiteral("%1 starts at %2, the first caption at %3")
                                    .arg(caption->objectName()).arg(textStart(caption)).arg(label)));
    }

    // Wherever Tab stops on the home page, the page shows it: no stop on
    // the scrolling area or on a caption that looks the same focused.
    void everyTabStopShows()
    {
        // The focus look is the theme's, as in the program.
        VtApplyTheme();
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        THomePage page;
        page.resize(1366, 700);
        page.ActivatePage();
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        const QList<QWidget *> round = vttest::TabRound(page.btnenterone);
        QVERIFY(round.size() > 5);
        QVERIFY(!round.contains(page.PageScroller));
        QVERIFY(round.contains(page.lblacash));
        const QStringList blind = vttest::StopsShowingNothing(&page, round);
        QVERIFY2(blind.isEmpty(), qPrintable(blind.join(QLatin1Char(' '))));
    }

    void registeredTargetsOpenMissingOnesAreDisabled()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        TRecordingHost recorder({ptReportBalancePage, ptAcctRightDebtPage});
        THomePage page;
        page.SetPageAdmin(&recorder.host);
        page.ActivatePage();
        QVERIFY(page.lbltotalasset->isEnabled());
        // The overview's links are reached with Tab.
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.lblainventory->setFocus(Qt::TabFocusReason);
        QList<QWidget *> reached;
        for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(reached.contains(page.lbltotalasset));
        QVERIFY(reached.contains(page.lbltotaldebt));
        QVERIFY(reached.contains(page.lblnetworth));
        page.hide();
        page.lbltotalasset->click();
        QCOMPARE(recorder.host.AddedPageTag(), int(ptReportBalancePage));
        QCOMPARE(recorder.host.AddedBusinessTag(), 0);
        // The register of the first loan account, by its ID.
        QAction *debit = page.findChild<QAction *>(QStringLiteral("actgodebit"));
        QVERIFY(debit && debit->isEnabled());
        debit->trigger();
        QCOMPARE(recorder.host.AddedPageTag(), int(ptAcctRightDebtPage));
        QCOMPARE(recorder.host.AddedBusinessTag(), fixture.AcctID(QStringLiteral("房贷")));
        // A link is drawn as one only while it leads somewhere: the finance
        // indices are registered now.
        QCOMPARE(page.lbltotalasset->property("vtText").toString(), QStringLiteral("link"));
        QVERIFY(page.lblfinancestatus->isEnabled());
        QCOMPARE(page.lblfinancestatus->property("vtText").toString(), QStringLiteral("link"));
        page.lblfinancestatus->click();
        QCOMPARE(recorder.host.AddedPageTag(), int(ptReportFinanceIndexPage));
        QCOMPARE(recorder.host.AddedBusinessTag(), 0);
        // The investment summary is registered: its link opens it.
        QVERIFY(page.findChild<QAction *>(QStringLiteral("actmasterinvest"))->isEnabled());
        // Batch entry waits for its dialog; the quick links are the page's own.
        QVERIFY(!page.btnbatchenter->isEnabled());
        QVERIFY(page.btnmorefastlink->isEnabled());
    }

    void enterOneOpensAnExpenseAndRefreshes()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        QList<TTranType> types;
        QList<int> senders;
        const auto previous = SetVtTransactDlgLauncher(
            [&](TTranSenderType ASender, TActionState AAction, TTransact &ATransact, VtGrid *AGrid, int ASenderID,
                int ARow) {
                types << ATransact.TranType();
                senders << int(ASender) << int(AAction) << ASenderID << ARow << (AGrid ? 1 : 0);
                // Something was saved: the page reloads.
                NewAccount(10, QStringLiteral("钱包"), M("66"));
                return true;
            });
        THomePage page;
        page.ActivatePage();
        QCOMPARE(page.lblbcash->text(), QString());
        page.btnenterone->setFocus();
        QTest::keyClick(page.btnenterone, Qt::Key_Space);
        SetVtTransactDlgLauncher(previous);
        QCOMPARE(types, QList<TTranType>{ttExpense});
        QCOMPARE(senders, (QList<int>{int(tstNone), int(asAdd), 0, 0, 1}));
        QCOMPARE(page.lblbcash->text(), QStringLiteral("66.00"));
    }

    void newInvestmentHintRunsTheWizard()
    {
        TOpenBook book(home);
        QVERIFY(book.opened);
        TRecordingHost recorder({ptAcctGridListPage});
        QList<int> asked;
        const auto previous = SetVtAddAccountWizard([&](QWidget *, int AType) {
            asked << AType;
            return QList<int>{};
        });
        THomePage page;
        page.SetPageAdmin(&recorder.host);
        page.ActivatePage();
        // The securities wizard is not there: the link says so.
        QVERIFY(!page.lblnewinvehint->isEnabled());
        QCOMPARE(page.lblnewinvehint->toolTip(), QStringLiteral("此功能尚未完成"));
        VtFormClasses().RegisterClass<QWidget>(QStringLiteral("TAcctWizSecurityForm"));
        page.ActivatePage();
        QVERIFY(page.lblnewinvehint->isEnabled());
        page.lblnewinvehint->click();
        QCOMPARE(asked, QList<int>{20});
        QCOMPARE(recorder.host.AddedPageTag(), 0); // cancelled: nothing opens
        SetVtAddAccountWizard(previous);
        page.ActivatePage();
        QVERIFY(!page.lblnewinvehint->isEnabled());
        SetVtAddAccountWizard([&](QWidget *, int) { return QList<int>{}; });
        VtFormClasses().RegisterClass(QStringLiteral("TAcctWizSecurityForm"), TVtFormClass());
        page.ActivatePage();
        QVERIFY(!page.lblnewinvehint->isEnabled());
        SetVtAddAccountWizard(previous);
    }
};

VT_TEST_CLASS(TestHomePage)
#include "tst_home.moc"
