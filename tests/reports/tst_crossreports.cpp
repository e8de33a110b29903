// Reports that show the same figure agree on the fixture book; where two
// reports count differently by design, the difference is pinned here and
// the page says what it counts.
#include "VtTest.h"

#include "ReportBalanceFrm.h"
#include "ReportBudgetInexFrm.h"
#include "ReportCashBalanceFrm.h"
#include "ReportCompareInexFrm.h"
#include "ReportDetailCashTranFrm.h"
#include "ReportMasterInexFrm.h"
#include "ReportOptionFrm.h"
#include "ReportMonthAssetFrm.h"
#include "ReportPayeeInexFrm.h"
#include "ReportYearInexFrm.h"
#include "VtAccount.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtReport.h"
#include "VtReportTestKit.h"
#include "VtShownMoney.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;
using vttest::ShownMoney;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    vttest::TFixtureBook book{dir.filePath(QStringLiteral("fixture.vtb"))};
    TGlobalObject *G() const { return book.Global(); }
};

int CategoryID(const QString &AName)
{
    return VtGlobalObject()->InexCategoryList()->FindItemName(AName)->ID();
}

// A category's amount in 2014 on each page that adds up a year.
Money SummaryOf2014(const QString &ACategory)
{
    TReportMasterInexPage page;
    page.ActivatePage();
    page.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
    page.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
    page.vclredo->click();
    const int row = GridRowOf(page.GridReport, 1, ACategory);
    return row > 0 ? ShownMoney(page.GridReport->Cells(2, row)) : Money();
}

Money YearOf2014(const QString &ACategory)
{
    TReportYearInexPage page;
    page.ActivatePage();
    page.vclyear->setValue(2014);
    page.vclredo->click();
    const int row = GridRowOf(page.GridReport, 1, ACategory);
    return row > 0 ? ShownMoney(page.GridReport->Cells(14, row)) : Money();
}

Money ComparedOf2014(const QString &ACategory)
{
    TReportCompareInexPage page;
    page.ActivatePage();
    page.cbxdateselect1->setCurrentIndex(18);
    page.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
    page.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
    page.vclredo->click();
    const int row = GridRowOf(page.GridReport, 2, ACategory);
    return row > 0 ? ShownMoney(page.GridReport->Cells(3, row)) : Money();
}

Money BudgetedOf2014(const QString &ACategory)
{
    TGlobalObject *g = VtGlobalObject();
    g->ExecSql(QStringLiteral("INSERT INTO BudgetList (BudgetID,BudgetName,CurrID,BudgetYear)"
                              " VALUES (91,'2014年预算',:C,2014)"),
               QVariantList{g->Code().SC_BASECURR()});
    g->ExecSql(QStringLiteral("INSERT INTO BudgetItem (BudgetID,CategoryID,Amount,Period) VALUES (91,:C,100,'每月')"),
               QVariantList{CategoryID(ACategory)});
    TReportBudgetInexPage page;
    page.SetBusinessTag(2014);
    page.ActivatePage();
    const int row = GridRowOf(page.GridReport, 1, ACategory);
    return row > 0 ? ShownMoney(page.GridReport->Cells(page.GridReport->ColumnByName(QStringLiteral("a12")), row))
                   : Money();
}

// The cross-table's total of a category in 2014.
Money CrossOf2014(const QString &ACategory)
{
    TReportPayeeInexPage page;
    page.ActivatePage();
    page.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
    page.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
    page.vclredo->click();
    const int row = GridRowOf(page.GridReport, 2, ACategory);
    return row > 0 ? ShownMoney(page.GridReport->Cells(page.GridReport->ColCount() - 1, row)) : Money();
}

// The balance sheet at a day: each account's base-currency amount by name,
// and the net worth under "净资产合计".
QMap<QString, Money> SheetAt(const TDateTime &ADay)
{
    TReportBalancePage page;
    page.ActivatePage();
    page.vcldate->SetDate(ADay);
    page.vclredo->click();
    QMap<QString, Money> figures;
    const VtGrid *g = page.GridReport;
    for (int r = 1; r < g->RowCount(); ++r) {
        if (g->IsFooterRow(r))
            figures.insert(QStringLiteral("净资产合计"), g->CellMoney(6, r));
        else if (!page.IsTreeRow(r) && !g->IsGroupRow(r) && !g->Cells(3, r).isEmpty())
            figures.insert(g->Cells(3, r), g->CellMoney(6, r));
    }
    return figures;
}

// A statement's column added up as money.
Money ColumnSum(const TReportSql &ASql, int ACol)
{
    Money sum;
    TVtQueryPtr q = VtGlobalObject()->OpenSql(ASql.Text, ASql.Values);
    for (q->First(); !q->Eof(); q->Next())
        sum += NullToCurr(q->Fields(ACol).Value());
    VtGlobalObject()->CloseSql(q);
    return sum;
}

// What a pie adds up, and one slice's share of it in percent.
Money PieTotal(const QPieSeries *ASeries)
{
    Money sum;
    for (const QPieSlice *slice : ASeries->slices())
        sum += Money::FromDouble(slice->value());
    return sum;
}

double PieShare(const QPieSeries *ASeries, const QString &AName)
{
    for (const QPieSlice *slice : ASeries->slices())
        if (slice->property("vtName").toString() == AName)
            return slice->value() * 100 / PieTotal(ASeries).ToDouble();
    return 0;
}

// Runs every modal dialog through a function while it lives.
class DialogScript
{
public:
    explicit DialogScript(std::function<int(QDialog &)> AScript) { m_previous = SetVtDialogRunner(std::move(AScript)); }
    ~DialogScript() { SetVtDialogRunner(m_previous); }
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

private:
    TVtDialogRunner m_previous;
};

// 报表过滤 as the household uses it: 商家 ticked, the place typed, 应用过滤.
int FilterByPlace(QDialog &ADialog, const QString &APlace)
{
    auto *form = dynamic_cast<TReportOptionForm *>(&ADialog);
    if (!form)
        return int(QDialog::Rejected);
    form->vclincludeplace->setChecked(true);
    form->vcltranplace->setText(APlace);
    form->btnok->click();
    return form->result();
}

// A page's total row ("收入合计：", "支出合计：") in its amount column.
Money TotalRow(const VtGrid *AGrid, int ANameCol, const QString &AName, int AAmountCol)
{
    const int row = GridRowOf(AGrid, ANameCol, AName);
    return row > 0 ? ShownMoney(AGrid->Cells(AAmountCol, row)) : Money::FromDouble(-1);
}

// A drill-down's list: its line count and the sum of its base-currency
// amounts (MCredit and MDebit).
QPair<int, Money> ListedLines(const TReportSql &ASql)
{
    QPair<int, Money> listed{0, Money()};
    TVtQueryPtr q = VtGlobalObject()->OpenSql(ASql.Text, ASql.Values);
    for (q->First(); !q->Eof(); q->Next()) {
        ++listed.first;
        listed.second += NullToCurr(q->Value(QStringLiteral("MCredit"))) + NullToCurr(q->Value(QStringLiteral("MDebit")));
    }
    VtGlobalObject()->CloseSql(q);
    return listed;
}

} // namespace

class TestReportsAgree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // A category's 2014 in the summary, the year by month, the comparison
    // and the budget report: one figure.
    void yearTotals_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("amount");
        QTest::newRow("meals") << "早午晚餐" << "3600";
        QTest::newRow("salary") << "工资收入" << "120000";
        QTest::newRow("food with its children") << "食品酒水" << ""; // the pages agree
    }
    void yearTotals()
    {
        QFETCH(QString, category);
        QFETCH(QString, amount);
        Fixture f;
        const Money expected = amount.isEmpty() ? SummaryOf2014(category) : Amount(qPrintable(amount));
        QVERIFY(expected > Money());
        QCOMPARE(SummaryOf2014(category), expected);
        QCOMPARE(YearOf2014(category), expected);
        QCOMPARE(ComparedOf2014(category), expected);
        QCOMPARE(BudgetedOf2014(category), expected);
    }

    // The balance sheet at today against the account list: every account
    // at the same figure.
    void balanceSheetAndAccountList()
    {
        Fixture f;
        TAccount *accounts = AcctList(*f.G());
        const auto differences = [&](const TDateTime &ADay) {
            const QMap<QString, Money> sheet = SheetAt(ADay);
            QStringList out;
            int compared = 0;
            for (int i = 0; i < accounts->Count(); ++i) {
                TAcctBasicItem *item = accounts->Items(i);
                if (!sheet.contains(item->Name()))
                    continue;
                ++compared;
                if (sheet.value(item->Name()) != item->BaseBalance())
                    out << item->Name() + QLatin1Char('=') + sheet.value(item->Name()).ToString() + QLatin1Char('/')
                               + item->BaseBalance().ToString();
            }
            if (compared < 10)
                out << QStringLiteral("only %1 accounts compared").arg(compared);
            return out;
        };
        QCOMPARE(differences(vttest::FixtureToday()), QStringList());
    }

    // The month-end trend's December is the balance sheet at 31 December.
    void trendAgainstTheSheet_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("net");
        QTest::newRow("2013") << 2013 << "11142";
        // insurance and the piano count: 寿险保单 2 000, 养老保险 2 400, 钢琴 20 000
        QTest::newRow("2014") << 2014 << "119193.25";
    }
    void trendAgainstTheSheet()
    {
        QFETCH(int, year);
        QFETCH(QString, net);
        Fixture f;
        TReportMonthAssetPage trend;
        trend.ActivatePage();
        trend.vclyear->setValue(year);
        trend.vclmonth->setValue(12);
        trend.vclredo->click();
        const Money december = trend.GridReport->CellMoney(4, 12);
        QCOMPARE(SheetAt(TDateTime::Encode(year, 12, 31)).value(QStringLiteral("净资产合计")), december);
        if (!net.isEmpty())
            QCOMPARE(december, Amount(qPrintable(net)));
    }

    // The net worth at every month end of the two years, as the balance
    // sheet has it: on the month-end trend, in the statement the calendar's
    // "当日财务状况" and a whole-book goal read, and as the asset pie less
    // the debt pie of that day (each priced at the day's nearest prices).
    void netWorthAtEveryMonthEnd()
    {
        Fixture f;
        QStringList differences;
        for (int year : {2013, 2014}) {
            TReportMonthAssetPage trend;
            trend.ActivatePage();
            trend.vclyear->setValue(year);
            trend.vclmonth->setValue(12);
            trend.vclredo->click();
            for (int month = 1; month <= 12; ++month) {
                const TDateTime end = TDateTime::Encode(year, month, 1).AddMonths(1).AddDays(-1);
                const Money sheet = SheetAt(end).value(QStringLiteral("净资产合计"));
                const Money onTrend = trend.GridReport->CellMoney(4, month);
                const Money statement = ColumnSum(TVtReport::SqlAssetDebtNetWorthBalance(end, TReportSql()), 2);
                const Money pies = ColumnSum(TVtReport::SqlAssetRatio(end, rgNone, TReportSql()), 1)
                                   + ColumnSum(TVtReport::SqlDebtRatio(end, rgNone, TReportSql()), 1);
                const Money grouped = ColumnSum(TVtReport::SqlAssetRatio(end, rgGroup, TReportSql()), 1)
                                      + ColumnSum(TVtReport::SqlDebtRatio(end, rgGroup, TReportSql()), 1);
                for (const auto &[name, value] : {std::pair{"trend", onTrend}, std::pair{"statement", statement},
                                                  std::pair{"pies", pies}, std::pair{"pies by type", grouped}})
                    if (value != sheet)
                        differences << end.ToDateText() + QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=')
                                           + value.ToString() + QLatin1Char('/') + sheet.ToString();
            }
        }
        QCOMPARE(differences, QStringList());
    }

    // An account's own month-end trend (its register's chart) values
    // insurance and valuables by their money, as the balance sheet does.
    void accountTrendOfInsuranceAndValuables_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("amount");
        QTest::newRow("cash-value policy") << "寿险保单" << "2000";
        QTest::newRow("social insurance") << "养老保险" << "2400";
        QTest::newRow("piano") << "钢琴" << "20000";
    }
    void accountTrendOfInsuranceAndValuables()
    {
        QFETCH(QString, account);
        QFETCH(QString, amount);
        Fixture f;
        const TDateTime end = TDateTime::Encode(2014, 12, 31);
        const Money trend = ColumnSum(
            TVtReport::SqlSectionBalanceTrend(f.book.AcctID(account), end, end, rsMonth, TReportSql()), 6);
        QCOMPARE(trend.ToString(), Amount(qPrintable(amount)).ToString());
        QCOMPARE(SheetAt(end).value(account).ToString(), trend.ToString());
    }

    // Each pie adds up what its grid's total adds up, and a slice's share
    // is its row's share: the summary's pies with either level (amounts
    // booked on a first-level category, with or without children, have
    // their slice: 分期还款 6 000, 利息收入 50, 投资收益 389), the liquid
    // funds' pie with the money-market fund.
    void piesAddUpTheirGrids_data()
    {
        QTest::addColumn<bool>("second");
        QTest::newRow("second level") << true;
        QTest::newRow("first level") << false;
    }
    void piesAddUpTheirGrids()
    {
        QFETCH(bool, second);
        Fixture f;
        TReportMasterInexPage page;
        page.ActivatePage();
        page.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
        page.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
        page.vclsubcategory->setChecked(second);
        page.vclredo->click();
        const VtGrid *g = page.GridReport;
        const Money income = ShownMoney(g->Cells(2, GridRowOf(g, 1, QStringLiteral("收入合计："))));
        const Money expense = ShownMoney(g->Cells(2, GridRowOf(g, 1, QStringLiteral("支出合计："))));
        const QString meals = g->Cells(4, GridRowOf(g, 1, QStringLiteral("早午晚餐")));
        page.btntabmaster->click();
        QCOMPARE(PieTotal(page.incomeseries), income);
        QCOMPARE(PieTotal(page.expenseseries), expense);
        if (second)
            QCOMPARE(QString::number(PieShare(page.expenseseries, QStringLiteral("早午晚餐")), 'f', 2), meals);

        TReportCashBalancePage cash;
        cash.ActivatePage();
        const Money total = cash.GridReport->CellMoney(4, cash.GridReport->FooterRow()); // grouped by type
        cash.btntabmaster->click();
        QCOMPARE(PieTotal(cash.Series1), total);
    }

    // The money movements count what moves between the household's own
    // accounts, which no income and expense page shows: 2014's transfers
    // (工资卡 to 现金 800 a month, 现金 to 购物卡 200 in the odd months,
    // 50 to 零钱罐) stand in both sums. The page says so under its grid.
    void movementsCountTransfers()
    {
        Fixture f;
        TReportDetailCashTranPage page;
        page.ActivatePage();
        page.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
        page.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
        page.vclredo->click();
        QVERIFY(!page.lblgridnote->isHidden());
        QVERIFY(page.lblgridnote->text().contains(QStringLiteral("转账")));
        const VtGrid *g = page.GridReport;
        const int type = g->ColumnByName(QStringLiteral("trantype"));
        Money in, out;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->IsGroupRow(r) && !g->IsFooterRow(r) && g->Cells(type, r).toInt() == int(ttTransfer)) {
                in += g->CellMoney(4, r);
                out += g->CellMoney(5, r);
            }
        QCOMPARE(in, Amount("10850"));
        QCOMPARE(out, in);
    }

    // "现金流量" is one question on every page that offers it: the lines that
    // move money. The summary and the cross-table by person agree on the
    // income and the expense of a month and of the year, the loan's
    // principal and interest and the share sale's gain (no cash flow) left
    // out by both; February's expense is the ledger's 3,050.00.
    void cashFlowIsOneQuestion_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expense"); // the ledger's, where pinned
        QTest::newRow("February 2014") << "2014-02-01" << "2014-02-28" << "3050";
        QTest::newRow("2014") << "2014-01-01" << "2014-12-31" << "";
    }
    void cashFlowIsOneQuestion()
    {
        QFETCH(QString, from);
        QFETCH(QString, end);
        QFETCH(QString, expense);
        Fixture f;
        const TDateTime fromDay = TDateTime::FromQDate(QDate::fromString(from, Qt::ISODate));
        const TDateTime endDay = TDateTime::FromQDate(QDate::fromString(end, Qt::ISODate));
        TReportMasterInexPage summary;
        summary.ActivatePage();
        summary.vclfromdate->SetDate(fromDay);
        summary.vclenddate->SetDate(endDay);
        summary.rbtCashFlow->setChecked(true);
        summary.vclredo->click();
        TReportPayeeInexPage cross;
        cross.ActivatePage();
        cross.vclfromdate->SetDate(fromDay);
        cross.vclenddate->SetDate(endDay);
        cross.rbtCashFlow->setChecked(true);
        cross.vclredo->click();
        const int total = cross.GridReport->ColCount() - 1;
        for (const QString &row : {QStringLiteral("收入合计："), QStringLiteral("支出合计：")}) {
            const Money inSummary = TotalRow(summary.GridReport, 1, row, 2);
            QVERIFY(inSummary > Money());
            QCOMPARE(TotalRow(cross.GridReport, 2, row, total), inSummary);
        }
        if (!expense.isEmpty())
            QCOMPARE(TotalRow(cross.GridReport, 2, QStringLiteral("支出合计："), total), Amount(qPrintable(expense)));
    }

    // A yearly cell's drill-down lists the lines the cell was summed from:
    // under "现金流量" the share sale's gain (no cash flow) is in neither.
    // 2014's 投资收益 holds the dividend of 25 (May), the bond's interest of 35
    // and, as actual income, the sale's gain (both September).
    void yearlyCellListsItsLines_data()
    {
        QTest::addColumn<bool>("cashFlow");
        QTest::newRow("cash flow") << true;
        QTest::newRow("actual") << false;
    }
    void yearlyCellListsItsLines()
    {
        QFETCH(bool, cashFlow);
        const QString category = QStringLiteral("投资收益");
        Fixture f;
        TReportYearInexPage page;
        page.ActivatePage();
        page.vclyear->setValue(2014);
        (cashFlow ? page.rbtCashFlow : page.rbtActualInex)->setChecked(true);
        page.vclredo->click();
        const int row = GridRowOf(page.GridReport, 1, category);
        QVERIFY2(row > 0, qPrintable(category));
        for (const int col : {14, 10}) { // the whole year, September (the sale and the bond's interest)
            const Money cell = ShownMoney(page.GridReport->Cells(col, row));
            if (cashFlow && col == 14)
                QCOMPARE(cell, Amount("25")); // the dividend alone
            DrillRecorder drill;
            page.gridreportDblClickCell(row, col);
            QCOMPARE(drill.Opened.size(), 1);
            const QPair<int, Money> listed = ListedLines(drill.Opened.first());
            QCOMPARE(listed.second, cell);
            QCOMPARE(listed.first > 0, !cell.IsZero());
        }
    }

    // 报表过滤's 商家 narrows every page to the lines of that place, read on
    // the line: of a late-evening split whose lines carry their own places
    // only the line at 店2 counts.
    void placeFilterOnTheLine_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("summary") << "summary";
        QTest::newRow("year") << "year";
        QTest::newRow("by person") << "by person";
    }
    void placeFilterOnTheLine()
    {
        QFETCH(QString, page);
        Fixture f;
        TSplitTransact split(f.G());
        split.SetTranDate(TDateTime::Encode(2014, 6, 7, 23, 30));
        split.SetAcctIDA(vttest::FixtureAcctID(QStringLiteral("现金")));
        split.CategoryList() << QString::number(kMeals) << QString::number(CategoryID(QStringLiteral("烟酒茶")));
        split.ValueList() << QStringLiteral("30") << QStringLiteral("50");
        split.ContactList() << QStringLiteral("老张") << QStringLiteral("老李");
        split.CommentList() << QString() << QString();
        split.SetCreditA(Amount("80"));
        QVERIFY2(split.Add(), qPrintable(split.RulesErrorMsg()));
        auto place = [&](int ACategory, const char *APlace) {
            f.G()->ExecSql(QStringLiteral("UPDATE TranDetail SET TranPlace=:P WHERE DetailID IN (SELECT DetailID FROM"
                                          " TranBill WHERE TranID=:T AND AcctID=:C)"),
                           QVariantList{QString::fromUtf8(APlace), split.TranID(), ACategory});
        };
        place(kMeals, "店2");
        place(CategoryID(QStringLiteral("烟酒茶")), "店3");
        DialogScript script([](QDialog &d) { return FilterByPlace(d, QStringLiteral("店2")); });
        Money income, expense;
        if (page == QStringLiteral("summary")) {
            TReportMasterInexPage p;
            p.ActivatePage();
            p.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
            p.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
            p.lblprintfw->click();
            income = TotalRow(p.GridReport, 1, QStringLiteral("收入合计："), 2);
            expense = TotalRow(p.GridReport, 1, QStringLiteral("支出合计："), 2);
            QCOMPARE(p.GridReport->Cells(3, GridRowOf(p.GridReport, 1, QStringLiteral("支出合计："))), QStringLiteral("1"));
        } else if (page == QStringLiteral("year")) {
            TReportYearInexPage p;
            p.ActivatePage();
            p.vclyear->setValue(2014);
            p.lblprintfw->click();
            income = TotalRow(p.GridReport, 1, QStringLiteral("收入合计："), 14);
            expense = TotalRow(p.GridReport, 1, QStringLiteral("支出合计："), 14);
        } else {
            TReportPayeeInexPage p;
            p.ActivatePage();
            p.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
            p.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
            p.lblprintfw->click();
            const int total = p.GridReport->ColCount() - 1;
            income = TotalRow(p.GridReport, 2, QStringLiteral("收入合计："), total);
            expense = TotalRow(p.GridReport, 2, QStringLiteral("支出合计："), total);
        }
        QCOMPARE(income, Money());
        QCOMPARE(expense, Amount("30"));
    }

    // The cross-table adds each line's debit and credit, so a line against
    // its category's side adds where the summary leaves it out; its
    // "日常收支" picks categories, the summary's "实际收支" lines. 2014's first-level
    // categories: the same figures but where that shows. The page says
    // what it counts under its grid.
    void crossTableAgainstTheSummary()
    {
        Fixture f;
        TReportPayeeInexPage cross;
        cross.ActivatePage();
        cross.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
        cross.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
        cross.vclredo->click();
        QVERIFY(!cross.lblgridnote->isHidden());
        QVERIFY(cross.lblgridnote->text().contains(QStringLiteral("退款")));
        TReportMasterInexPage summary;
        summary.ActivatePage();
        summary.vclfromdate->SetDate(TDateTime::Encode(2014, 1, 1));
        summary.vclenddate->SetDate(TDateTime::Encode(2014, 12, 31));
        summary.vclredo->click();
        QStringList differences;
        const VtGrid *c = cross.GridReport;
        for (int r = 1; r < c->RowCount(); ++r) {
            const QString name = c->Cells(2, r);
            if (name.startsWith(QStringLiteral("      ")) || name.contains(QStringLiteral("："))
                || name.contains(QLatin1Char(':')))
                continue; // second level, totals
            const int s = GridRowOf(summary.GridReport, 1, name.trimmed());
            const Money inSummary = s > 0 ? ShownMoney(summary.GridReport->Cells(2, s)) : Money();
            const Money inCross = ShownMoney(c->Cells(c->ColCount() - 1, r));
            if (inSummary != inCross)
                differences << name.trimmed() + QLatin1Char('=') + inCross.ToString() + QLatin1Char('/')
                                   + inSummary.ToString();
        }
        QCOMPARE(differences, QStringList());
    }
};

VT_TEST_CLASS(TestReportsAgree)

#include "tst_crossreports.moc"
