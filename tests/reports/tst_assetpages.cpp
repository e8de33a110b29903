#include "VtTest.h"

#include "ReportBalanceFrm.h"
#include "ReportCashBalanceFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "TransactFrm.h"
#include "VtTransactDlg.h"
#include "VtTransactTransfer.h"
#include "ReportMonthAssetFrm.h"
#include "VtChart.h"
#include "ReportOptionFrm.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"
#include "VtTreeView.h"
#include "VtDateEdit.h"
#include "VtRelation.h"
#include "VtQueryPlan.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The names a pie shows, with the slices folded into "其它" named one by one
// from its tooltip lines ("名称 1,200.00 (9.5%)").
static QStringList FoldedPieNames(QPieSeries *pie)
{
    QStringList names;
    for (QPieSlice *slice : pie->slices()) {
        const QStringList folded = slice->property("vtFolded").toStringList();
        if (folded.isEmpty())
            names << slice->property("vtName").toString();
        for (const QString &line : folded)
            names << line.section(QLatin1Char(' '), 0, -3);
    }
    return names;
}

using namespace reporttest;

namespace {

// The filter dialog confirmed with only the named account ticked.
void FilterOnAccount(DialogScripts &AScripts, const QString &AName)
{
    AScripts.On<TReportOptionForm>([AName](TReportOptionForm &form) {
        form.btnAccountUnSelect->click();
        for (QTreeWidgetItemIterator it(form.TreeAccount); *it; ++it)
            if ((*it)->text(0) == AName)
                form.TreeAccount->SetNodeCheckState(*it, csChecked);
        form.btnok->click();
    });
}

// The transactions of the lines a drill-down statement lists, in its order.
QList<int> ListedTrans(TGlobalObject *ABook, const TReportSql &ASql)
{
    QList<int> ids;
    auto q = ABook->OpenSql(ASql.Text, ASql.Values);
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Value(QStringLiteral("TranID")));
    ABook->CloseSql(q);
    return ids;
}

// The first data row (not a group row) whose column 1 reads AName.
int DataRowOf(const VtGrid *AGrid, const QString &AName)
{
    for (int r = 1; r < AGrid->RowCount(); ++r)
        if (!AGrid->IsGroupRow(r) && AGrid->Cells(1, r).trimmed() == AName)
            return r;
    return -1;
}

// The valuation pages read no fiscal calendar: the calendar year and a
// fiscal year from April give the same figures.
void FiscalMonths()
{
    QTest::addColumn<int>("fiscalMonth");
    QTest::newRow("calendar year") << 1;
    QTest::newRow("fiscal year from April") << 4;
}

// The fixture book, built once per test class that asks for it.
struct Fixture
{
    QTemporaryDir dir;
    vttest::TFixtureBook book{dir.filePath(QStringLiteral("fixture.vtb"))};
};

// The page at a month: "year|month|asset|debt|net" of each row.
struct MonthPage
{
    MonthPage() { page.ActivatePage(); }
    QStringList To(int year, int month)
    {
        page.vclyear->setValue(year);
        page.vclmonth->setValue(month);
        page.vclredo->click();
        return GridTexts(page.GridReport, 0);
    }
    TReportMonthAssetPage page;
};

// An income (or, negative, an expense) posted through the ledger.
int PostInex(TGlobalObject *ABook, int AAcctID, double AAmount, const TDateTime &ADate)
{
    std::unique_ptr<TTransact> t = AAmount >= 0 ? std::unique_ptr<TTransact>(new TIncomeTransact(ABook))
                                                : std::unique_ptr<TTransact>(new TExpenseTransact(ABook));
    const QByteArray amount = QByteArray::number(std::abs(AAmount), 'f', 2);
    SetInex(*t, AAcctID, AAmount >= 0 ? kSalary : kMeals, AAmount >= 0 ? amount.constData() : "0",
            AAmount >= 0 ? "0" : amount.constData(), ADate);
    if (!t->Add())
        qFatal("posting failed: %s", qPrintable(t->RulesErrorMsg()));
    return t->TranID();
}

// The balance sheet at a cut-off day. The grouped grid: 1 class, 2 type,
// 3 name, 4 currency, 5 amount, 6 base-currency amount, 7 account ID.
struct SheetPage
{
    SheetPage() { page.ActivatePage(); }
    void At(const TDateTime &ACutoff)
    {
        page.vcldate->SetDate(ACutoff);
        page.vclredo->click();
    }
    // An account's row (by name), a class row (by label), a type row (by
    // the type's name) or the net worth ("净资产合计"): its base-currency
    // amount; the row itself in ARow.
    Money Figure(const QString &AKey, int *ARow = nullptr) const
    {
        const VtGrid *g = page.GridReport;
        // accounts first: a type may bear an account's name (现金)
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = 1; r < g->RowCount(); ++r) {
                const bool tree = page.IsTreeRow(r);
                bool hit = false;
                if (g->IsFooterRow(r))
                    hit = pass == 1 && AKey == QStringLiteral("净资产合计");
                else if (tree)
                    hit = pass == 1 && (g->Cells(1, r) == AKey || g->Cells(2, r) == AKey);
                else
                    hit = pass == 0 && g->Cells(3, r) == AKey;
                if (hit) {
                    if (ARow)
                        *ARow = r;
                    return g->CellMoney(6, r);
                }
            }
        }
        if (ARow)
            *ARow = -1;
        return Money::FromDouble(-0.01); // never a figure of these books
    }
    int RowOf(const QString &AKey) const
    {
        int row = -1;
        Figure(AKey, &row);
        return row;
    }
    TReportBalancePage page;
};

} // namespace

class TestBalancePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // The fixture at cut-off days: holdings at the price in force that day
    // and dollars at the rate in force (a later one, however near, was not
    // yet known), the page's class subtotals and the net worth; a fiscal
    // year from April changes nothing.
    void cutoffs_data()
    {
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<int>("fiscalMonth");
        QTest::addColumn<QStringList>("figures"); // "key=amount"
        QTest::newRow("06-30: the price of the day") << "2013-06-30" << 1 << QStringList{"股票=1250"};
        QTest::newRow("08-10: the earlier price nearer") << "2013-08-10" << 1 << QStringList{"股票=1250"};
        // the 22 of 09-30 is nearer, but on 09-01 the shares stood at 25
        QTest::newRow("09-01: the later price nearer, not yet known")
            << "2013-09-01" << 1 << QStringList{"外汇=6175", "股票=1250"};
        const QStringList yearEnd{"现金=550",        "工资卡=14700",      "外汇=6650",  "证券资金=4242",
                                  "股票=1200",       "基金=3000",         "信用卡=-200", "房贷=-19000",
                                  "现金与银行=19492", "各项投资=10850",     "短期负债=-200", "中长期负债=-19000",
                                  "净资产合计=11142"};
        QTest::newRow("12-31") << "2013-12-31" << 1 << yearEnd;
        QTest::newRow("12-31, fiscal year from April") << "2013-12-31" << 4 << yearEnd;
    }
    void cutoffs()
    {
        QFETCH(QString, cutoff);
        QFETCH(int, fiscalMonth);
        QFETCH(QStringList, figures);
        Fixture f;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        SheetPage s;
        s.At(TextToDateTime(cutoff));
        for (const QString &figure : figures) {
            const QString key = figure.section(QLatin1Char('='), 0, 0);
            QCOMPARE(s.Figure(key), Amount(qPrintable(figure.section(QLatin1Char('='), 1))));
        }
    }

    // F5 on the page refreshes the report as 刷新报表 does; Ctrl+End in
    // its grid goes to the last row.
    void theKeysRefreshAndReachTheEnd()
    {
        Fixture f;
        SheetPage s;
        s.page.resize(1000, 700);
        s.page.show();
        s.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.page));
        s.page.vcldate->SetDate(TDateTime::Encode(2013, 12, 31));
        s.page.GridReport->setFocus();
        QTest::keyClick(s.page.GridReport, Qt::Key_F5);
        QCOMPARE(s.Figure(QStringLiteral("净资产合计")), Amount("11142"));
        QTest::keyClick(s.page.GridReport, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(s.page.GridReport, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(s.page.GridReport->currentRow() + 1, s.page.GridReport->RowCount() - 1);
    }

    // Today + 2 at creation; the cut-off day is whole: a line at 23:30
    // counts, one at 00:00 the day after does not, in the sheet and in the
    // drill-down; household items counted as assets join class 4, the net
    // worth and the asset pie.
    void cutoffDayAndInventory()
    {
        Fixture f;
        SheetPage s;
        QCOMPARE(s.page.vcldate->Date(), TDateTime::Encode(2015, 1, 17));
        TGlobalObject *g = f.book.Global();
        const int cash = f.book.AcctID(QStringLiteral("现金"));
        const int evening = PostInex(g, cash, 100, TDateTime::Encode(2013, 12, 31, 23, 30));
        const int next = PostInex(g, cash, 1000, TDateTime::Encode(2014, 1, 1));
        g->ExecSql(QStringLiteral("INSERT INTO ObjeInventory (InventoryName,CurrID,CurrentValue,AsAssetDebt)"
                                  " VALUES ('沙发',:C,3000,1),('旧书',:C,80,0)"),
                   QVariantList{g->Code().SC_BASECURR(), g->Code().SC_BASECURR()});
        s.At(TDateTime::Encode(2013, 12, 31));
        QCOMPARE(s.Figure(QStringLiteral("现金")), Amount("650"));
        QCOMPARE(s.Figure(QStringLiteral("物品")), Amount("3000"));
        QCOMPARE(s.Figure(QStringLiteral("实物资产")), Amount("3000"));
        QCOMPARE(s.Figure(QStringLiteral("净资产合计")), Amount("14242"));
        // the attribute row carries the grid's sum of its rows
        QCOMPARE(s.page.GridReport->CellMoney(6, 1), Amount("33442"));
        QVERIFY(s.page.GridReport->IsGroupRow(1));
        QCOMPARE(s.page.GridReport->Cells(1, 1), QStringLiteral("资产"));

        DrillRecorder drill;
        s.page.GridReportDblClickCell(s.RowOf(QStringLiteral("现金")), 3);
        QCOMPARE(drill.Opened.size(), 1);
        const QList<int> listed = ListedTrans(g, drill.Opened.at(0));
        QVERIFY(listed.contains(evening));
        QVERIFY(!listed.contains(next));
        // group, class, type, inventory and net-worth rows open nothing
        for (const QString &key : {QStringLiteral("现金与银行"), QStringLiteral("物品"), QStringLiteral("净资产合计")})
            s.page.GridReportDblClickCell(s.RowOf(key), 3);
        s.page.GridReportDblClickCell(1, 3);
        s.page.GridReportDblClickCell(s.RowOf(GetAcctTypeName(11)), 3);
        QCOMPARE(drill.Opened.size(), 1);

        s.page.btntabmaster->click();
        QStringList assets;
        for (QPieSlice *slice : s.page.Series1->slices())
            assets << slice->property("vtName").toString();
        QVERIFY(assets.contains(QStringLiteral("物品")));
        QVERIFY(assets.contains(QStringLiteral("外汇（美元）")));
        QCOMPARE(s.page.Series2->count(), 2); // the card and the loan
    }

    // An empty book: the asset attribute, class and type 实物资产, a blank
    // "物品" and a blank net worth; the account-ID column is left out of
    // printouts.
    void emptyBook()
    {
        TranBook b;
        SheetPage s;
        QCOMPARE(GridTexts(s.page.GridReport, 1),
                 (QStringList{"资产||||||", "实物资产||||||", "|实物资产|||||", "||物品|人民币|||", "净资产合计：||||||"}));
        QCOMPARE(s.page.HideColList(), QList<int>{7});
    }

    // Where accounts land: a card in credit under 短期负债 (and in the asset
    // pie), a stored-value card under 其它资产, a combined receivable and
    // debt by its sign, an account in two currencies on two rows, a
    // zero-valued one on none, a security without price history at its
    // current price; each counts in its type, its class and the net worth.
    void placesOfAccounts()
    {
        ReportBook b;
        b.checkAtTeardown = false; // some lines below are written raw
        b.Post(true, b.card->ID(), kSalary, "50", Day(2024, 3, 1));
        TAcctBasicItem *stored = b.Account(15, QStringLiteral("购物卡"));
        b.Post(true, stored->ID(), kSalary, "120", Day(2024, 3, 1));
        TAcctBasicItem *owed = b.Account(80, QStringLiteral("老李往来"));
        TAcctBasicItem *owing = b.Account(80, QStringLiteral("老张往来"));
        AddLine(b.book, Line{owed->ID(), Day(2024, 2, 1), Amount("300"), Money(), kCNY, 0, Money(), int(ttIncome), 9001});
        AddLine(b.book, Line{owing->ID(), Day(2024, 2, 1), Money(), Amount("400"), kCNY, 0, Money(), int(ttIncome), 9002});
        TAcctBasicItem *fx = b.Account(13, QStringLiteral("外币户"));
        AddLine(b.book, Line{fx->ID(), Day(2024, 2, 1), Amount("100"), Money(), kUSD, 0, Money(), int(ttIncome), 9003});
        AddLine(b.book, Line{fx->ID(), Day(2024, 2, 1), Amount("30"), Money(), kCNY, 0, Money(), int(ttIncome), 9004});
        TAcctBasicItem *nothing = b.Account(11, QStringLiteral("空户"));
        b.Post(true, nothing->ID(), kSalary, "100", Day(2024, 3, 1));
        b.Post(false, nothing->ID(), kMeals, "100", Day(2024, 3, 2));
        TAcctBasicItem *secu = b.Account(20, QStringLiteral("证券户"));
        AddObject(b.book, 710000001, QStringLiteral("某股票"), "11");
        AddLine(b.book, Line{secu->ID(), Day(2024, 2, 1), Amount("1000"), Money(), kCNY, 710000001, Amount("100"),
                             int(ttIncome), 9005});

        SheetPage s;
        s.At(Day(2024, 12, 31));
        VtGrid *g = s.page.GridReport;
        auto classOf = [&](int row) {
            for (int r = row; r >= 1; --r)
                if (g->Objects(0, r).toInt() == 2)
                    return g->Cells(1, r);
            return QString();
        };
        QCOMPARE(s.Figure(QStringLiteral("信用卡")), Amount("30"));
        QCOMPARE(classOf(s.RowOf(QStringLiteral("信用卡"))), QStringLiteral("短期负债"));
        QCOMPARE(s.Figure(QStringLiteral("短期负债")), Amount("30"));
        QCOMPARE(classOf(s.RowOf(QStringLiteral("购物卡"))), QStringLiteral("其它资产"));
        QCOMPARE(classOf(s.RowOf(QStringLiteral("老李往来"))), QStringLiteral("其它资产"));
        QCOMPARE(classOf(s.RowOf(QStringLiteral("老张往来"))), QStringLiteral("中长期负债"));
        // 120 stored value, 300 owed to us; the loan of 小王 (43) is an asset too
        QCOMPARE(s.Figure(QStringLiteral("其它资产")), Amount("420"));
        QCOMPARE(s.Figure(QStringLiteral("中长期负债")), Amount("-400"));
        QVERIFY(s.RowOf(QStringLiteral("空户")) < 0);
        int usdRows = 0;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!s.page.IsTreeRow(r) && g->Cells(3, r) == QStringLiteral("外币户"))
                usdRows += g->Cells(4, r) == QStringLiteral("美元") ? 100 : 1;
        QCOMPARE(usdRows, 101);
        QCOMPARE(s.Figure(QStringLiteral("证券户")), Amount("1100"));
        // type rows name the type and carry its sum; 80 appears under both classes
        int typeRows80 = 0;
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Objects(0, r).toInt() == 3 && g->Cells(2, r) == GetAcctTypeName(80))
                ++typeRows80;
        QCOMPARE(typeRows80, 2);
        // cash 907.75, bank -600, card 30, USD 10 at 7 gone (-70), stored 120,
        // +300 -400, 外币户 700 + 30, the security 1100
        QCOMPARE(s.Figure(QStringLiteral("净资产合计")).ToString(), Amount("2117.75").ToString());

        s.page.btntabmaster->click();
        const QStringList assets = FoldedPieNames(s.page.Series1);
        QVERIFY(assets.contains(QStringLiteral("信用卡")));
        QVERIFY(!assets.contains(QStringLiteral("老张往来")));
    }

    // Holdings valued at prices with three decimals come to fractions of a
    // cent: each row shows its value at the cent, and the type and class
    // subtotals, the asset group's sum and the net worth are the sums of
    // the rows as they are shown.
    void totalsAddTheRowsAsShown_data()
    {
        QTest::addColumn<QStringList>("holdings"); // "quantity*price", a securities account each
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("total");
        // 3 x 1.235 = 3.705 each; exactly 11.115 in all
        QTest::newRow("each half a cent up") << QStringList{"3*1.235", "3*1.235", "3*1.235"}
                                             << QStringList{"3.71", "3.71", "3.71"} << "11.13";
        // 16.415, 3.125 and 0.999; exactly 20.539 in all
        QTest::newRow("up and down") << QStringList{"7*2.345", "1*3.125", "3*0.333"}
                                     << QStringList{"16.42", "3.13", "1.00"} << "20.55";
    }
    void totalsAddTheRowsAsShown()
    {
        QFETCH(QStringList, holdings);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        TranBook b;
        b.checkAtTeardown = false; // the holdings are written raw
        QStringList names;
        for (int i = 0; i < holdings.size(); ++i) {
            names << QStringLiteral("证券户%1").arg(i + 1);
            TAcctBasicItem *acct = NewAccount(b.book, 20, names.last());
            const int secu = 710000001 + i;
            AddObject(b.book, secu, QStringLiteral("股票%1").arg(i + 1),
                      qPrintable(holdings.at(i).section(QLatin1Char('*'), 1)));
            AddLine(b.book, Line{acct->ID(), Day(2024, 2, 1), Amount("1"), Money(), kCNY, secu,
                                 Amount(qPrintable(holdings.at(i).section(QLatin1Char('*'), 0, 0))), int(ttIncome),
                                 9001 + i});
        }
        SheetPage s;
        s.At(Day(2024, 12, 31));
        const VtGrid *g = s.page.GridReport;
        QStringList rows;
        for (const QString &name : names)
            rows << g->Cells(6, s.RowOf(name));
        QCOMPARE(rows, shown);
        QCOMPARE(g->Cells(6, s.RowOf(GetAcctTypeName(20))), total);
        QCOMPARE(g->Cells(6, s.RowOf(QStringLiteral("各项投资"))), total);
        QVERIFY(g->IsGroupRow(1));
        QCOMPARE(g->Cells(6, 1), total);
        QCOMPARE(g->Cells(6, s.RowOf(QStringLiteral("净资产合计"))), total);
    }

    // A filter keeps its accounts; cancelling the dialog shows every
    // account again.
    void filterAndCancel()
    {
        Fixture f;
        DialogScripts scripts;
        FilterOnAccount(scripts, QStringLiteral("工资卡"));
        SheetPage s;
        s.page.vcldate->SetDate(TDateTime::Encode(2013, 12, 31));
        s.page.lblprintfw->click();
        QCOMPARE(s.Figure(QStringLiteral("工资卡")), Amount("14700"));
        QVERIFY(s.RowOf(QStringLiteral("现金")) < 0);
        QCOMPARE(s.page.FilterImage(), kReportFilterOnImage);
        scripts.On<TReportOptionForm>([](TReportOptionForm &form) { form.btncancel->click(); });
        s.page.lblprintfw->click();
        QCOMPARE(s.Figure(QStringLiteral("现金")), Amount("550"));
        QCOMPARE(s.Figure(QStringLiteral("净资产合计")), Amount("11142"));
        QCOMPARE(s.page.FilterImage(), kReportFilterOffImage);
    }
};

class TestDetailCashTranPage : public QObject
{
    Q_OBJECT

    struct CashPage
    {
        CashPage() { page.ActivatePage(); }
        void Range(const TDateTime &AFrom, const TDateTime &AEnd)
        {
            page.vclfromdate->SetDate(AFrom);
            page.vclenddate->SetDate(AEnd);
            page.vclredo->click();
        }
        // count|inflow|outflow|difference of the footer
        QString Footer() const
        {
            const VtGrid *g = page.GridReport;
            const int f = g->FooterRow();
            const int shift = g->GroupColumn() >= 0 ? 1 : 0;
            return QStringList{g->Cells(1, f), g->Cells(2, f), g->Cells(4 - shift, f), g->Cells(5 - shift, f),
                               g->Cells(8 - shift, f), g->Cells(9 - shift, f)}
                .join(QLatin1Char('|'));
        }
        TReportDetailCashTranPage page;
    };

private slots:
    void initTestCase()
    {
        RegisterForReports();
        RegisterEntryClasses();
    }

    // The money accounts' lines of 2024: inflows and outflows in the base
    // currency (the dollar line at 70), I counted (no nature condition);
    // a transfer with no category is listed on both of its accounts with
    // its type's name alone and moves both sums, not the difference.
    void footerAndTransfer()
    {
        ReportBook b;
        CashPage c;
        QCOMPARE(c.page.cbxdateselect->currentIndex(), 6);
        QCOMPARE(c.page.vclfromdate->Date(), Day(2024, 1, 1));
        QCOMPARE(c.page.vclenddate->Date(), Day(2024, 12, 31));
        QCOMPARE(c.Footer(), QStringLiteral("合计：|9|1,200.00|977.25|差额：|222.75"));
        const int j = GridRowOf(c.page.GridReport, 3, QStringLiteral("美元"));
        QCOMPARE(c.page.GridReport->Cells(5, j), QStringLiteral("10.00"));

        TTransferTransact t(b.book.Global());
        t.SetTranDate(Day(2024, 6, 1));
        t.SetAcctIDA(b.bank->ID());
        t.SetAcctIDB(b.cash->ID());
        t.SetCreditA(Amount("500"));
        t.SetDebitB(Amount("500"));
        QVERIFY(t.Add());
        c.page.vclredo->click();
        QCOMPARE(c.Footer(), QStringLiteral("合计：|11|1,700.00|1,477.25|差额：|222.75"));
        QStringList transfer;
        const VtGrid *g = c.page.GridReport;
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->Cells(10, r).toInt() == t.TranID())
                transfer << g->Cells(2, r) + QLatin1Char('|') + g->Cells(6, r);
        const QString name = g->Cells(2, GridRowOf(g, 6, QStringLiteral("工资卡")));
        QCOMPARE(transfer.size(), 2);
        for (const QString &row : transfer)
            QVERIFY2(!row.section('|', 0, 0).contains(QStringLiteral("：")), qPrintable(row));
        QVERIFY(transfer.join(',').contains(QStringLiteral("|现金")));
        QVERIFY(transfer.join(',').contains(QStringLiteral("|工资卡")));
        // a line with a category names it after its type
        QVERIFY(g->Cells(2, GridRowOf(g, 6, QStringLiteral("美元户"))).endsWith(QStringLiteral("：早午晚餐")));
        Q_UNUSED(name);
    }

    // The first and the last day of a range are whole days.
    void rangeDays_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("footer");
        QTest::newRow("first day carries A") << "2024-01-01" << "2024-01-31" << "合计：|1|1,000.00||差额：|1,000.00";
        QTest::newRow("last evening of 2023") << "2023-12-31" << "2023-12-31" << "合计：|1||5.00|差额：|-5.00";
        QTest::newRow("nothing") << "2022-01-01" << "2022-12-31" << "合计：|0|||差额：|";
    }
    void rangeDays()
    {
        QFETCH(QString, from);
        QFETCH(QString, end);
        QFETCH(QString, footer);
        ReportBook b;
        CashPage c;
        c.Range(TextToDateTime(from), TextToDateTime(end));
        QCOMPARE(c.Footer(), footer);
    }

    // Each grouping sums its lines in the base currency on the group row;
    // a refresh while grouped shows the rows ungrouped under "不分组"; the
    // key columns stay out of printouts, grouped or not.
    void grouping_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("sums"); // inflow|outflow
        QTest::newRow("account") << 6 << "现金" << "1,000.00|87.25";
        QTest::newRow("account in dollars") << 6 << "美元户" << "|70.00";
        QTest::newRow("currency") << 3 << "美元" << "|70.00";
        QTest::newRow("currency, yuan") << 3 << "人民币" << "1,200.00|907.25";
        QTest::newRow("person") << 7 << "老\"王'" << "|30.00";
        QTest::newRow("category") << 2 << "早午晚餐" << "|127.25";
    }
    void grouping()
    {
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, sums);
        ReportBook b;
        CashPage c;
        c.Range(Day(2024, 1, 1), Day(2024, 12, 31));
        QAbstractButton *button = nullptr;
        for (QRadioButton *r : {c.page.rbncategory, c.page.rbnacct, c.page.rbncurrency, c.page.rbnpayee})
            if (r->group() && r->group()->id(r) == tag)
                button = r;
        QVERIFY(button);
        button->click();
        const VtGrid *g = c.page.GridReport;
        const int in = tag == 6 || tag == 7 ? 4 : 3;
        int row = -1;
        for (int r = 1; r < g->RowCount(); ++r)
            if (g->IsGroupRow(r) && g->Cells(1, r).endsWith(caption))
                row = r;
        QVERIFY(row > 0);
        QCOMPARE(g->Cells(in, row) + QLatin1Char('|') + g->Cells(in + 1, row), sums);
        QCOMPARE(c.page.HideColList(), (QList<int>{9, 10, 11, 12}));
        c.page.vclredo->click();
        QVERIFY(c.page.rbnnone->isChecked());
        QCOMPARE(g->GroupColumn(), -1);
        QCOMPARE(c.page.HideColList(), (QList<int>{10, 11, 12, 13}));
    }

    // A double click opens the line's transaction, grouped or not; group
    // and footer rows open nothing.
    void doubleClickOpensTheTransaction()
    {
        ReportBook b;
        CashPage c;
        c.Range(Day(2024, 1, 1), Day(2024, 12, 31));
        QList<int> opened;
        DialogScripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &form) { opened << form.TempObject()->TranID(); });
        for (QRadioButton *grouping : {c.page.rbnnone, c.page.rbnacct}) {
            grouping->click();
            opened.clear();
            const VtGrid *g = c.page.GridReport;
            QList<int> expected;
            for (int r = 1; r < g->RowCount(); ++r) {
                c.page.GridReportDblClickCell(r, 1);
                if (!g->IsGroupRow(r) && !g->IsFooterRow(r))
                    expected << g->Cells(g->ColumnByName(QStringLiteral("tranid")), r).toInt();
            }
            QCOMPARE(expected.size(), 9);
            QCOMPARE(opened, expected);
            QVERIFY(opened.contains(b.J));
        }
    }
};

// A book of month-ends with every edge the running balances must keep:
// lines long before the months shown, on a month's first moment and its
// last second, a month with no line at all (February 2024), a year's last
// second and the next one's first, three currencies (dollars with a rate
// history, Hong Kong dollars with none), an account opened mid-period, a
// closed one, a card in debt and paid off, and holdings priced in yuan and
// in dollars. Beside the lines it keeps what it wrote, so the test works
// each month-end out on its own, line by line.
struct MonthEdgeBook
{
    struct TLine
    {
        int Acct;
        bool Held;       // a holding's units, else money (debit - credit)
        QString Code;    // the line's currency code
        int Obje;        // the object of a holding
        TDateTime Date;
        Money Amount;
    };
    static constexpr int kHKD = 50000003;
    static constexpr int kShare = 710000001;   // priced in yuan, with a history
    static constexpr int kFund = 710000002;    // priced in dollars, no history

    MonthEdgeBook()
    {
        b.checkAtTeardown = false; // the lines are written raw
        AddDollar(b.book, "7");
        b.book->ExecSql(QStringLiteral("INSERT INTO ObjeCurrency (ObjeID,ChineseName,StandardCode,Price,PriceDate)"
                                       " VALUES (:id,'港币','HKD',0.92,'2024-03-01 00:00:00')"),
                        QVariantList{kHKD});
        for (const auto &[day, rate] : std::initializer_list<std::pair<TDateTime, const char *>>{
                 {Day(2023, 12, 1), "7.1"}, {Day(2024, 3, 31), "7.2"}, {Day(2024, 7, 1), "7.05"}})
            b.book->ExecSql(QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES ('USD',:D,:P)"),
                            QVariantList{Dt(day), Cur(Amount(rate))});
        AddObject(b.book, kShare, QStringLiteral("某股票"), "9");
        AddObject(b.book, kFund, QStringLiteral("某基金"), "20");
        for (const auto &[day, price] : std::initializer_list<std::pair<TDateTime, const char *>>{
                 {Day(2024, 2, 15), "10.5"}, {Day(2024, 6, 30), "12.25"}})
            b.book->ExecSql(QStringLiteral("INSERT INTO HistSecuPrice (StandardCode,ObjeType,PriceDate,Price)"
                                           " VALUES (:C,1,:D,:P)"),
                            QVariantList{QString::number(kShare), Dt(day), Cur(Amount(price))});
        TAcctBasicItem *dollars = NewAccount(b.book, 11, QStringLiteral("美元户"), kUSD);
        TAcctBasicItem *hk = NewAccount(b.book, 11, QStringLiteral("港币户"), kHKD);
        TAcctBasicItem *closed = NewAccount(b.book, 10, QStringLiteral("旧钱包"));
        b.book->ExecSql(QStringLiteral("UPDATE AcctBasic SET WriteOff=1,Hide=1 WHERE AcctID=:A"), QVariantList{closed->ID()});
        TAcctBasicItem *secu = NewAccount(b.book, 20, QStringLiteral("证券户"));
        const int cash = b.cash->ID();
        const int card = b.card->ID();
        const auto M = [](const char *a) { return Amount(a); };
        Add(cash, "CNY", Day(2023, 11, 15), M("1000"));
        Add(cash, "CNY", Day(2024, 1, 1), M("100.10"));
        Add(cash, "CNY", TDateTime::Encode(2024, 1, 31, 23, 59, 59), M("-30.05"));
        Add(cash, "CNY", TDateTime::Encode(2024, 12, 31, 23, 59, 59), M("5"));
        Add(cash, "CNY", Day(2025, 1, 1), M("7"));
        Add(dollars->ID(), "USD", TDateTime::Encode(2023, 12, 31, 23, 59, 59), M("100"));
        Add(dollars->ID(), "USD", Day(2024, 6, 15), M("-20"));
        Add(hk->ID(), "HKD", Day(2024, 5, 10), M("500"));
        Add(card, "CNY", TDateTime::Encode(2024, 4, 30, 23, 59, 59), M("-250.55"));
        Add(card, "CNY", Day(2024, 8, 1), M("250.55"));
        Add(closed->ID(), "CNY", Day(2023, 10, 1), M("300"));
        Add(closed->ID(), "CNY", TDateTime::Encode(2024, 9, 30, 23, 59, 59), M("-300"));
        Hold(secu->ID(), "CNY", kShare, Day(2024, 3, 1), M("10"));
        Hold(secu->ID(), "CNY", kShare, Day(2024, 10, 1), M("-4"));
        Hold(secu->ID(), "USD", kFund, Day(2024, 1, 15), M("3"));
    }

    // The rate or price in force on a day: the latest on or before it,
    // else the earliest after it, else the current one.
    static Money InForce(const QMap<TDateTime, Money> &AHistory, const TDateTime &ADay, Money ACurrent)
    {
        if (AHistory.isEmpty())
            return ACurrent;
        auto after = AHistory.upperBound(ADay);
        return after == AHistory.cbegin() ? after.value() : std::prev(after).value();
    }
    Money Rate(const QString &ACode, const TDateTime &ADay) const
    {
        if (ACode == QLatin1String("USD"))
            return InForce({{Day(2023, 12, 1), Amount("7.1")}, {Day(2024, 3, 31), Amount("7.2")},
                            {Day(2024, 7, 1), Amount("7.05")}}, ADay, Amount("7"));
        return ACode == QLatin1String("HKD") ? Amount("0.92") : Amount("1");
    }
    Money Price(int AObje, const TDateTime &ADay) const
    {
        if (AObje == kShare)
            return InForce({{Day(2024, 2, 15), Amount("10.5")}, {Day(2024, 6, 30), Amount("12.25")}}, ADay, Amount("9"));
        return Amount("20");
    }

    // "year|month|asset|debt|net" at the end of a month, summed here line
    // by line: per account, currency and object what it holds to the end
    // of the day, valued at that day's prices; a holding's value in its
    // currency says whether it is an asset or a debt.
    QString MonthRow(int AYear, int AMonth) const
    {
        const TDateTime end = TVtDateTime::EndOfTheMonth(TDateTime::Encode(AYear, AMonth, 1)).DateOnly();
        QMap<std::tuple<int, QString, int>, Money> held;
        for (const TLine &l : lines)
            if (l.Date < end.AddDays(1))
                held[{l.Acct, l.Code, l.Held ? l.Obje : 0}] += l.Amount;
        Money asset;
        Money debt;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            const auto &[acct, code, obje] = it.key();
            const Money own = obje != 0 ? it.value() * Price(obje, end) : it.value();
            const Money value = own * Rate(code, end);
            if (own >= Money())
                asset += value;
            else
                debt += value.Abs();
        }
        asset = RoundToCents(asset);
        debt = RoundToCents(debt);
        auto cell = [](Money m) { return m.IsZero() ? QString() : VtFormatMoney(m); };
        return QStringLiteral("%1|%2|%3|%4|%5").arg(AYear).arg(AMonth).arg(cell(asset), cell(debt), cell(asset - debt));
    }

    void Add(int AAcct, const char *ACode, const TDateTime &ADate, Money AAmount)
    {
        const int curr = qstrcmp(ACode, "USD") == 0 ? kUSD : qstrcmp(ACode, "HKD") == 0 ? kHKD : kCNY;
        AddLine(b.book, Line{AAcct, ADate, AAmount >= Money() ? AAmount : Money(),
                             AAmount >= Money() ? Money() : AAmount.Abs(), curr, 0, Money(), int(ttIncome), ++tran});
        lines << TLine{AAcct, false, QString::fromLatin1(ACode), 0, ADate, AAmount};
    }
    void Hold(int AAcct, const char *ACode, int AObje, const TDateTime &ADate, Money AUnits)
    {
        const int curr = qstrcmp(ACode, "USD") == 0 ? kUSD : kCNY;
        AddLine(b.book, Line{AAcct, ADate, Money(), Money(), curr, AObje, AUnits, int(ttIncome), ++tran});
        lines << TLine{AAcct, true, QString::fromLatin1(ACode), AObje, ADate, AUnits};
    }

    TranBook b;
    QList<TLine> lines;
    int tran = 9000;
};

class TestMonthAssetPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // Each month-end of the table, worked out in one pass over the lines,
    // equals the month-end summed line by line on its own here, and the
    // statement of that day alone, at the cent: the edges of a month and a
    // year, a month without a line, three currencies, an account opened
    // mid-period and a closed one, holdings in yuan and in dollars.
    void runningMonthEndsEqualEachMonthAlone_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::newRow("2024, a month without a line") << 2024 << 12;
        QTest::newRow("across the year") << 2025 << 3;
        QTest::newRow("holdings bought before a price") << 2024 << 6;
        QTest::newRow("all before the first line") << 2023 << 9;
    }
    void runningMonthEndsEqualEachMonthAlone()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        MonthEdgeBook book;
        MonthPage m;
        const QStringList rows = m.To(year, month);
        QCOMPARE(rows.size(), 12);
        QStringList expected;
        QStringList alone;
        for (int k = 11; k >= 0; --k) {
            const QDate d = QDate(year, month, 1).addMonths(-k);
            expected << book.MonthRow(d.year(), d.month());
            const TReportSql s = m.page.BuildMonthSql(TDateTime::FromQDate(d));
            TVtQueryPtr q = book.b.G()->OpenSql(s.Text, s.Values);
            const Money asset = RoundToCents(NullToCurr(q->Fields(0).Value()));
            const Money debt = RoundToCents(NullToCurr(q->Fields(1).Value()));
            book.b.G()->CloseSql(q);
            auto cell = [](Money v) { return v.IsZero() ? QString() : VtFormatMoney(v); };
            alone << QStringLiteral("%1|%2|%3|%4|%5").arg(d.year()).arg(d.month()).arg(cell(asset), cell(debt),
                                                                                      cell(asset - debt));
        }
        QCOMPARE(rows, expected);
        QCOMPARE(rows, alone);
    }

    // The one pass reads the lines through the accounts' indexes, never
    // the whole table, and runs one statement of lines however many months.
    void runningMonthEndsReadTheLinesOnce()
    {
        MonthEdgeBook book;
        MonthPage m;
        QStringList statements;
        {
            VtStatementRecorder recorder(*book.b.G());
            m.To(2024, 12);
            statements = recorder.Statements();
        }
        int lineReads = 0;
        for (const QString &sql : std::as_const(statements)) {
            if (!sql.contains(QLatin1String("TranBill")))
                continue;
            // how large the book is (whether its reports are read beside
            // the window): one step down the primary key, no lines read
            if (sql == QLatin1String("SELECT MAX(ID) FROM TranBill"))
                continue;
            ++lineReads;
            const QStringList plan = VtPlanLines(*book.b.G(), sql);
            for (const QString &line : plan)
                QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("^SCAN (TABLE )?TranBill\\b"))),
                         qPrintable(sql + QStringLiteral("\n  ") + plan.join(QStringLiteral("\n  "))));
        }
        QCOMPARE(lineReads, 1);
    }

    // The fixture's months of 2013, valued at each month's end at the
    // prices in force (the dollar at 6.0 until the 6.5 of 07-01, so USD 950
    // at 6.0 on 06-30; the shares at their quarter-end price); the year and
    // month start at today's on every activation.
    void fixtureMonths_data() { FiscalMonths(); }
    void fixtureMonths()
    {
        QFETCH(int, fiscalMonth);
        Fixture f;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        MonthPage m;
        QCOMPARE(m.page.vclyear->value(), 2015);
        QCOMPARE(m.page.vclmonth->value(), 1);
        const QStringList rows = m.To(2013, 12);
        QCOMPARE(rows.size(), 12);
        QCOMPARE(rows.at(0), QStringLiteral("2013|1|8,500.00|200.00|8,300.00"));
        QCOMPARE(rows.at(5), QStringLiteral("2013|6|29,442.00|19,200.00|10,242.00"));
        QCOMPARE(rows.at(11), QStringLiteral("2013|12|30,342.00|19,200.00|11,142.00"));
        // assets and debts in the text colour: the column says which
        QCOMPARE(m.page.GridReport->FontColor(2, 1), QColor());
        QCOMPARE(m.page.GridReport->FontColor(3, 1), QColor());

        // to March 2014 the rows cross the year
        const QStringList crossing = m.To(2014, 3);
        QVERIFY(crossing.at(0).startsWith(QStringLiteral("2013|4|")));
        QVERIFY(crossing.at(8).startsWith(QStringLiteral("2013|12|30,342.00|19,200.00|")));
        QVERIFY(crossing.at(11).startsWith(QStringLiteral("2014|3|")));

        // a new activation starts at today's month again
        m.page.ActivatePage();
        QCOMPARE(m.page.vclyear->value(), 2015);
        QCOMPARE(m.page.vclmonth->value(), 1);
    }

    // Assets and debts with fractions of a cent (a price with three
    // decimals, a card line of a fraction of a cent): each shows at the
    // cent and the net worth is their difference as shown.
    void netWorthIsTheDifferenceAsShown_data()
    {
        QTest::addColumn<QString>("price");  // of 2 shares
        QTest::addColumn<QString>("owed");   // on the card
        QTest::addColumn<QString>("row");    // February 2024
        // 1.006 and 0.004: exactly 1.002 apart
        QTest::newRow("the debt rounds away") << "0.503" << "0.004" << "2024|2|1.01||1.01";
        // 1.004 and 0.006: exactly 0.998 apart
        QTest::newRow("the debt rounds up") << "0.502" << "0.006" << "2024|2|1.00|0.01|0.99";
    }
    void netWorthIsTheDifferenceAsShown()
    {
        QFETCH(QString, price);
        QFETCH(QString, owed);
        QFETCH(QString, row);
        TranBook b;
        b.checkAtTeardown = false; // the lines are written raw
        TAcctBasicItem *secu = NewAccount(b.book, 20, QStringLiteral("证券户"));
        AddObject(b.book, 710000001, QStringLiteral("某股票"), qPrintable(price));
        AddLine(b.book, Line{secu->ID(), Day(2024, 2, 1), Amount("1"), Money(), kCNY, 710000001, Amount("2"),
                             int(ttIncome), 9001});
        AddLine(b.book, Line{b.card->ID(), Day(2024, 2, 1), Money(), Amount(qPrintable(owed)), kCNY, 0, Money(),
                             int(ttExpense), 9002});
        MonthPage m;
        QCOMPARE(m.To(2024, 2).last(), row);
    }

    // A filter on one account values that account alone; the chart draws
    // the table's three lines.
    void filterAndChart()
    {
        Fixture f;
        DialogScripts scripts;
        FilterOnAccount(scripts, QStringLiteral("工资卡"));
        MonthPage m;
        m.page.vclyear->setValue(2013);
        m.page.vclmonth->setValue(12);
        m.page.lblprintfw->click();
        QCOMPARE(scripts.Runs<TReportOptionForm>(), 1);
        QCOMPARE(GridTexts(m.page.GridReport, 0).at(11), QStringLiteral("2013|12|14,700.00||14,700.00"));

        m.page.btntabmaster->click();
        const QList<QAbstractSeries *> series = m.page.charttrantype->chart()->series();
        QCOMPARE(series.size(), 3);
        QStringList names;
        for (QAbstractSeries *s : series)
            names << s->name();
        QCOMPARE(names, (QStringList{"资产", "负债", "净资产"}));
        auto *asset = qobject_cast<QLineSeries *>(series.at(0));
        QCOMPARE(asset->count(), 12);
        QCOMPARE(asset->at(11).y(), 14700.0);
        QVERIFY(asset->pointLabelsVisible());
        // one colour per line, the palette's first three in turn, and each
        // line's figures in its colour
        for (int i = 0; i < series.size(); ++i) {
            auto *line = qobject_cast<QLineSeries *>(series.at(i));
            QCOMPARE(line->pen().color(), VtChartColor(i));
            QCOMPARE(line->pointLabelsColor(), VtChartColor(i));
        }
        // three lines write no figures over their points (they would cross);
        // the asset line shown alone writes them as money, in its colour
        m.page.resize(1180, 760);
        m.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m.page));
        QCoreApplication::processEvents();
        QVERIFY(VtChartValueLabels(m.page.charttrantype->chart()).isEmpty());
        series.at(1)->setVisible(false);
        series.at(2)->setVisible(false);
        m.page.charttrantype->repaint();
        QCoreApplication::processEvents();
        const QList<TVtChartValueLabel> labels = VtChartValueLabels(m.page.charttrantype->chart());
        QVERIFY(!labels.isEmpty());
        QStringList texts;
        for (const TVtChartValueLabel &label : labels) {
            texts << label.Text;
            QVERIFY2(label.Color == VtChartColor(0), qPrintable(label.Text));
        }
        QVERIFY2(texts.contains(QStringLiteral("14,700.00")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // Month ends are half-open: the evening of 2023-12-31 counts in
    // December, the 1st of January in January; a month before the first
    // line is blank; the drill-down lists every line up to the month's
    // end, newest first.
    void monthBoundsAndDrillDown()
    {
        ReportBook b;
        MonthPage m;
        const QStringList rows = m.To(2024, 1);
        QCOMPARE(rows.at(9), QStringLiteral("2023|11|||"));
        QCOMPARE(rows.at(10), QStringLiteral("2023|12||5.00|-5.00"));
        QCOMPARE(rows.at(11), QStringLiteral("2024|1|995.00||995.00"));

        DrillRecorder drill;
        m.page.GridReportDblClickCell(11, 2);
        m.page.GridReportDblClickCell(12, 2);
        QCOMPARE(drill.Opened.size(), 2);
        QCOMPARE(ListedTrans(b.book.Global(), drill.Opened.at(0)), QList<int>{b.G});
        QCOMPARE(ListedTrans(b.book.Global(), drill.Opened.at(1)), (QList<int>{b.A, b.G}));
    }
};

class TestCashBalancePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // The fixture today (2015-01-15): positive stored balances of the money
    // accounts at current rates, the money fund's units at one yuan each,
    // grouped by type with sums, the total in the footer. The card is
    // absent: its stored balance holds the -88 dated 2015-02-01.
    void fixtureRows_data() { FiscalMonths(); }
    void fixtureRows()
    {
        QFETCH(int, fiscalMonth);
        Fixture f;
        VtDateTime()->SetFiscalMonth(fiscalMonth);
        TReportCashBalancePage page;
        page.ActivatePage();
        QCOMPARE(page.lbldate->text(), QStringLiteral("日期：2015年01月15日"));
        VtGrid *g = page.GridReport;
        QStringList accounts;
        Money groups;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->IsFooterRow(r))
                continue;
            if (g->IsGroupRow(r)) {
                groups += g->CellMoney(4, r);
                continue;
            }
            accounts << QStringList{g->Cells(1, r), g->Cells(2, r), g->Cells(3, r), g->Cells(4, r)}.join('|');
        }
        QCOMPARE(accounts, (QStringList{
                               "现金|人民币|3,880.00|3,880.00",
                               "零钱罐|人民币|50.00|50.00",
                               "工资卡|人民币|71,470.85|71,470.85",
                               "定期存单1|人民币|5,000.00|5,000.00",
                               "定期存单2|人民币|3,000.00|3,000.00",
                               "外汇|美元|350.00|2,450.00",
                               "证券资金|人民币|4,656.00|4,656.00",
                               "购物卡|人民币|300.00|300.00",
                               "现金宝货币-基金|人民币|2,000.00|2,000.00",
                           }));
        QCOMPARE(g->Cells(1, g->FooterRow()), QStringLiteral("合计："));
        QCOMPARE(g->CellMoney(4, g->FooterRow()), Amount("92806.85"));
        QCOMPARE(groups, Amount("92806.85"));
        QVERIFY(g->IsGroupRow(GridRowOf(g, 1, QStringLiteral("货币基金"))));
        QVERIFY(page.rbnacct->isChecked());
        // the ID column is left out of printouts
        QCOMPARE(page.HideColList(), QList<int>{5});

        // by currency: the dollar account under 美元, everything else under 人民币
        page.rbntype->click();
        QCOMPARE(g->CellMoney(4, GridRowOf(g, 1, QStringLiteral("美元"))), Amount("2450"));
        QCOMPARE(g->CellMoney(4, GridRowOf(g, 1, QStringLiteral("人民币"))), Amount("90356.85"));
        // a refresh shows the rows by type again, and the radios say so
        page.vclredo->click();
        QVERIFY(page.rbnacct->isChecked());
        QVERIFY(g->IsGroupRow(GridRowOf(g, 1, QStringLiteral("货币基金"))));

        // the pie holds what the total adds up: the account rows and the fund
        page.btntabmaster->click();
        Money pie;
        for (QPieSlice *slice : page.Series1->slices())
            pie += Money::FromDouble(slice->value());
        QCOMPARE(pie, g->CellMoney(4, g->FooterRow()));
        const QStringList slices = FoldedPieNames(page.Series1);
        QVERIFY(slices.contains(QStringLiteral("外汇（美元）")));
        QVERIFY(slices.join(',').contains(QStringLiteral("现金宝")));

        // the drill-down lists every line of the account, without a date limit
        page.btntabdetail->click();
        DrillRecorder drill;
        page.GridReportDblClickCell(DataRowOf(g, QStringLiteral("现金")), 1);
        page.GridReportDblClickCell(GridRowOf(g, 1, QStringLiteral("货币基金")), 1);
        page.GridReportDblClickCell(g->FooterRow(), 1);
        QCOMPARE(drill.Opened.size(), 1);
        QVERIFY(drill.Opened.at(0).Values.contains(f.book.AcctID(QStringLiteral("现金"))));
    }

    // A filter on one account leaves the fund row in the total.
    void filterKeepsTheFund()
    {
        Fixture f;
        DialogScripts scripts;
        FilterOnAccount(scripts, QStringLiteral("现金"));
        TReportCashBalancePage page;
        page.ActivatePage();
        page.lblprintfw->click();
        VtGrid *g = page.GridReport;
        QCOMPARE(g->CellMoney(4, g->FooterRow()), Amount("5880"));
        QVERIFY(GridRowOf(g, 1, QStringLiteral("工资卡")) < 0);
        QVERIFY(GridRowOf(g, 1, QStringLiteral("现金宝货币-基金")) > 0);
    }

    // A card in credit is listed; an overdrawn account is not; a book
    // without a positive money balance shows the total alone, blank.
    void creditAndEmpty()
    {
        {
            TranBook empty;
            TReportCashBalancePage page;
            page.ActivatePage();
            QCOMPARE(page.GridReport->RowCount(), 2);
            QCOMPARE(page.GridReport->Cells(2, 1), QStringLiteral("合计："));
            QCOMPARE(page.GridReport->Cells(5, 1), QString());
        }
        ReportBook b;
        b.Post(true, b.card->ID(), kSalary, "50", Day(2024, 3, 1));
        TReportCashBalancePage page;
        page.ActivatePage();
        VtGrid *g = page.GridReport;
        QCOMPARE(g->CellMoney(4, DataRowOf(g, QStringLiteral("信用卡"))), Amount("30"));
        QCOMPARE(g->CellMoney(4, DataRowOf(g, QStringLiteral("现金"))), Amount("907.75"));
        QVERIFY(DataRowOf(g, QStringLiteral("工资卡")) < 0); // 200 - 700 - 100
    }
};

VT_TEST_CLASS(TestBalancePage)
VT_TEST_CLASS(TestDetailCashTranPage)
VT_TEST_CLASS(TestMonthAssetPage)
VT_TEST_CLASS(TestCashBalancePage)
#include "tst_assetpages.moc"
