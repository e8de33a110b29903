#include "VtTest.h"

#include "ReportPayeeInexFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridFrozen.h"
#include "VtQueryPlan.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLegend>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

// name|value columns...|合计 of every row.
QStringList GridRows(const VtGrid *grid)
{
    return GridTexts(grid, 2);
}

QStringList Headers(const VtGrid *grid)
{
    QStringList h;
    for (int c = 2; c < grid->ColCount(); ++c)
        h << grid->Cells(c, 0);
    return h;
}

int RowOf(const VtGrid *grid, const QString &name)
{
    return GridRowOf(grid, 2, name);
}

QStringList Slices(QPieSeries *series)
{
    QStringList out;
    for (QPieSlice *slice : series->slices())
        out << slice->property("vtName").toString() + QLatin1Char('=') + QString::number(slice->value());
    return out;
}

// The ReportBook with a payee "a]b" on a meal and a payee named "合计" on tobacco.
struct CrossBook : ReportBook
{
    CrossBook()
    {
        bracket = Post(false, cash->ID(), kMeals, "3", Day(2024, 5, 1), QStringLiteral("a]b"));
        total = Post(false, cash->ID(), kTobacco, "4", Day(2024, 5, 2), QStringLiteral("合计"));
    }
    int bracket = 0;
    int total = 0;
};

struct CrossPage
{
    CrossPage() { page.ActivatePage(); }
    TReportPayeeInexPage page;
};

} // namespace

class TestPayeeInexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }
    void cleanup() { SetVtShowTranDetail(nullptr); }

    // By person: NULL and '' in one "无" column; quotes, "]" and a person
    // named "合计" have columns of their own; the total column and rows;
    // the line without gain or loss counts (only the categories' kind is
    // chosen by the nature switch).
    void byPerson()
    {
        CrossBook b;
        CrossPage p;
        QCOMPARE(p.page.lblreporttitle->text(), QStringLiteral("收支按人员统计表"));
        QCOMPARE(p.page.Values(), (QStringList{"", "a]b", "合计", "老\"王'"}));
        QCOMPARE(Headers(p.page.GridReport), (QStringList{"收支项目", "无", "a]b", "合计", "老\"王'", "合计"}));
        QCOMPARE(GridRows(p.page.GridReport),
                 (QStringList{
                     "  职业收入|1,200.00||||1,200.00",
                     "      工资收入|1,000.00||||1,000.00",
                     "      奖金收入|200.00||||200.00",
                     "  收入合计：|1,200.00||||1,200.00",
                     "  食品酒水|147.25|3.00|4.00|30.00|184.25",
                     "      早午晚餐|127.25|3.00|||130.25",
                     "      烟酒茶|||4.00|30.00|34.00",
                     "  居家物业|800.00||||800.00",
                     "      房租|800.00||||800.00",
                     "  支出合计：|947.25|3.00|4.00|30.00|984.25",
                     "  收支差额：|252.75|-3.00|-4.00|-30.00|215.75",
                 }));
        QCOMPARE(p.page.GridReport->FontColor(3, 1), QColor());
        QCOMPARE(p.page.GridReport->FontColor(3, 5), QColor());
        QCOMPARE(p.page.HideColList(), (QList<int>{0, 1}));
        // nothing the user typed is in the statement's text
        QVERIFY(!p.page.ReportSql.Text.contains(QStringLiteral("a]b")));
        QVERIFY(!p.page.ReportSql.Text.contains(QStringLiteral("王")));
    }

    // Each value column drills to exactly its lines; the total column to
    // every line of the category; the name column, totals and margin to
    // nothing.
    void drillDown_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("lines");
        QTest::newRow("无, NULL and empty") << "早午晚餐" << 3 << "C,J,H";
        QTest::newRow("a]b") << "早午晚餐" << 4 << "bracket";
        QTest::newRow("a person named 合计") << "烟酒茶" << 5 << "total";
        QTest::newRow("quotes, parent row") << "食品酒水" << 6 << "D";
        QTest::newRow("total column") << "早午晚餐" << 7 << "C,bracket,J,H";
        QTest::newRow("name column") << "早午晚餐" << 2 << "";
        QTest::newRow("total row") << "收入合计：" << 3 << "";
        QTest::newRow("margin row") << "收支差额：" << 7 << "";
    }
    void drillDown()
    {
        QFETCH(QString, category);
        QFETCH(int, col);
        QFETCH(QString, lines);
        CrossBook b;
        CrossPage p;
        DrillRecorder drill;
        QList<TReportSql> &opened = drill.Opened;
        p.page.GridReportDblClickCell(RowOf(p.page.GridReport, category), col);
        if (lines.isEmpty()) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened.size(), 1);
        const QHash<QString, int> ids{{"C", b.C}, {"D", b.D}, {"H", b.H}, {"J", b.J}, {"bracket", b.bracket},
                                      {"total", b.total}};
        QList<int> expected;
        for (const QString &l : lines.split(QLatin1Char(',')))
            expected << ids.value(l);
        QList<int> listed;
        for (const QString &row : b.Rows(opened.first()))
            listed << row.section(QLatin1Char('|'), 0, 0).toInt();
        QCOMPARE(listed, expected);
    }

    // By tag: the title and the chart caption change on the click, the
    // columns on the refresh; "50%_off" drills to its line only.
    void byTag()
    {
        CrossBook b;
        CrossPage p;
        p.page.rbnTranTag->click();
        QCOMPARE(p.page.lblreporttitle->text(), QStringLiteral("收支按标签统计表"));
        QCOMPARE(p.page.pnlpayeetagcaption->text(), QStringLiteral("按标签统计"));
        QCOMPARE(Headers(p.page.GridReport).mid(1, 2), (QStringList{"无", "a]b"}));
        p.page.vclredo->click();
        QCOMPARE(Headers(p.page.GridReport), (QStringList{"收支项目", "无", "50%_off", "合计"}));
        QCOMPARE(p.page.GridReport->Cells(4, RowOf(p.page.GridReport, QStringLiteral("烟酒茶"))),
                 QStringLiteral("30.00"));
        DrillRecorder drill;
        QList<TReportSql> &opened = drill.Opened;
        p.page.GridReportDblClickCell(RowOf(p.page.GridReport, QStringLiteral("食品酒水")), 4);
        QCOMPARE(b.Rows(opened.first()).size(), 1);
        QCOMPARE(b.Rows(opened.first()).first().section(QLatin1Char('|'), 0, 0).toInt(), b.D);
        p.page.rbntranplace->click();
        QCOMPARE(p.page.lblreporttitle->text(), QStringLiteral("收支按商家（地点）统计表"));
        QCOMPARE(p.page.pnlpayeetagcaption->text(), QStringLiteral("按商家（地点）统计"));
    }

    // "日常收支" lists only the ordinary categories: a value met only on the
    // others sums to nothing and its column takes no room; "现金流量" lists
    // every category and counts, as on every report, the lines that move
    // money: the salary, not the bonus booked without cash flow.
    void natureAndZeroColumns()
    {
        CrossBook b;
        b.book->ExecSql(QStringLiteral("UPDATE InexCategory SET InexAttr=2 WHERE CategoryID=:J OR ParentID=:J"),
                        QVariantList{kJob, kJob});
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET Payee='公司' WHERE TranID=:A OR TranID=:B"),
                        QVariantList{b.A, b.B});
        CrossPage p;
        QCOMPARE(p.page.rbtActualInex->text(), QStringLiteral("日常收支"));
        const VtGrid *g = p.page.GridReport;
        const int company = int(p.page.Values().indexOf(QStringLiteral("公司"))) + 3;
        QVERIFY(company >= 3);
        QCOMPARE(RowOf(g, QStringLiteral("职业收入")), -1);
        QCOMPARE(g->ColWidths(company), 0);
        QVERIFY(g->ColWidths(3) > 0);
        p.page.rbtCashFlow->setChecked(true);
        p.page.vclredo->click();
        QVERIFY(RowOf(g, QStringLiteral("职业收入")) > 0);
        QVERIFY(g->ColWidths(company) > 0);
        QCOMPARE(g->Cells(company, RowOf(g, QStringLiteral("收入合计："))), QStringLiteral("1,000.00"));
    }

    // A cross-table wider than the page keeps its names in place while the
    // values scroll; one that fits freezes nothing.
    void wideTableFreezesTheNames()
    {
        CrossBook b;
        CrossPage p;
        p.page.resize(1200, 600);
        p.page.show();
        p.page.vclredo->click();
        QCOMPARE(VtFrozenColumnCount(p.page.GridReport), 0);
        p.page.resize(560, 600);
        QCoreApplication::processEvents();
        p.page.vclredo->click();
        QCOMPARE(VtFrozenColumnCount(p.page.GridReport), 3);
        QCOMPARE(p.page.GridReport->ColWidths(3), 120);
    }

    // A range without lines: the two total rows and the margin, only
    // "合计", behind the page's note saying what to change, which the pies
    // say too, without legends; lines again bring the rows back. A book
    // without any line asks for one to be recorded.
    void emptyRange()
    {
        const QString rangeNote = QStringLiteral("这段时间没有收支记录，请换一个时间段后按“刷新报表”");
        {
            CrossBook b;
            CrossPage p;
            p.page.vclfromdate->SetDate(Day(2030, 1, 1));
            p.page.vclenddate->SetDate(Day(2030, 12, 31));
            p.page.vclredo->click();
            QCOMPARE(Headers(p.page.GridReport), (QStringList{"收支项目", "合计"}));
            QCOMPARE(GridRows(p.page.GridReport), (QStringList{"  收入合计：|", "  支出合计：|", "  收支差额：|"}));
            QCOMPARE(p.page.GridReport->EmptyText(), rangeNote);
            QVERIFY(p.page.GridReport->ShowsEmptyText());
            p.page.btntabmaster->click();
            for (QChartView *view : {p.page.chartpayeetag, p.page.Chartcategory}) {
                QCOMPARE(view->chart()->title(), rangeNote);
                QVERIFY(!view->chart()->legend()->isVisible());
            }
            p.page.btntabdetail->click();
            p.page.vclfromdate->SetDate(Day(2024, 1, 1));
            p.page.vclredo->click();
            QVERIFY(!p.page.GridReport->ShowsEmptyText());
            p.page.btntabmaster->click();
            QCOMPARE(p.page.Chartcategory->chart()->title(), QString());
            QVERIFY(p.page.Chartcategory->chart()->legend()->isVisible());
        }
        TranBook none;
        CrossPage p;
        p.page.vclredo->click();
        QVERIFY(p.page.GridReport->ShowsEmptyText());
        QCOMPARE(p.page.GridReport->EmptyText(), QStringLiteral("账本里还没有收支记录，请先记一笔收支"));
    }

    // The pies: the values of all income or expense equal the total rows;
    // the categories of all values, of one value, and a category's values;
    // each pie's caption names what its slices are.
    void pies()
    {
        CrossBook b;
        CrossPage p;
        p.page.btntabmaster->click();
        const auto caption = [](QChartView *view) {
            return view->parentWidget()->findChildren<QLabel *>().value(0)->text();
        };
        QCOMPARE(caption(p.page.chartpayeetag), QStringLiteral("按收支分类统计"));
        QCOMPARE(caption(p.page.Chartcategory), QStringLiteral("按人员统计"));
        QCOMPARE(p.page.pnlpayeetagcaption, p.page.Chartcategory->parentWidget()->findChildren<QLabel *>().value(0));
        QCOMPARE(p.page.smiinexlist->text(), QStringLiteral("所有收入"));
        QCOMPARE(Slices(p.page.categoryseries), QStringList{"无=1200"});
        p.page.smiinexlist->menu()->actions().at(1)->trigger(); // 所有支出
        // the two slices under 3 % are drawn as one "其它" that names them
        QCOMPARE(Slices(p.page.categoryseries), (QStringList{"无=947.25", "老\"王'=30", "其它=7"}));
        const QStringList folded = p.page.categoryseries->slices().last()->property("vtFolded").toStringList();
        QCOMPARE(folded.size(), 2);
        QVERIFY(folded.at(0).startsWith(QStringLiteral("a]b ")));
        QVERIFY(folded.at(1).startsWith(QStringLiteral("合计 ")));
        QCOMPARE(Slices(p.page.payeetagseries), (QStringList{"食品酒水=184.25", "居家物业=800"}));
        QStringList values;
        for (QAction *a : p.page.simpaytaglist->menu()->actions())
            values << a->text();
        QCOMPARE(values, (QStringList{"所有", "无", "a]b", "合计", "老\"王'"}));
        p.page.simpaytaglist->menu()->actions().at(4)->trigger();
        QCOMPARE(Slices(p.page.payeetagseries), QStringList{"食品酒水=30"});
        p.page.rbnchart1income->click();
        QVERIFY(Slices(p.page.payeetagseries).isEmpty());
        // a category's own values
        for (QAction *a : p.page.smiinexlist->menu()->actions())
            if (a->text().trimmed() == QStringLiteral("烟酒茶"))
                a->trigger();
        QCOMPARE(Slices(p.page.categoryseries), (QStringList{"合计=4", "老\"王'=30"}));
    }

    // By place on the fixture: 2013's "店1" holds the 300 of meals.
    void byPlaceOnTheFixture()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        CrossPage p;
        p.page.rbntranplace->click();
        p.page.vclfromdate->SetDate(Day(2013, 1, 1));
        p.page.vclenddate->SetDate(Day(2013, 12, 31));
        p.page.vclredo->click();
        const int col = int(p.page.Values().indexOf(QStringLiteral("店1"))) + 3;
        QVERIFY(col >= 3);
        QCOMPARE(p.page.GridReport->Cells(col, RowOf(p.page.GridReport, QStringLiteral("早午晚餐"))),
                 QStringLiteral("300.00"));
    }

    // The list of persons, tags or places is the distinct values of the
    // range's category lines, an empty and a missing value one "", in text
    // order; a value only outside the range, or only on a detail row
    // without a category line, is not in it. Both statements list the
    // same, and the page takes the one that steps through the values when
    // the range holds the whole book.
    void valueListIsTheRangesDistinctValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<TDateTime>("from"); // Day(1900, 1, 1): the book's first line
        QTest::addColumn<TDateTime>("to");   // Day(1900, 1, 1): the book's last line
        QTest::addColumn<QStringList>("listed");
        const TDateTime whole = Day(1900, 1, 1);
        QTest::newRow("persons, whole book") << "Payee" << whole << whole
                                             << QStringList{"", "a]b", "只在2022", "合计", "老\"王'"};
        QTest::newRow("persons, 2024") << "Payee" << Day(2024, 1, 1) << Day(2024, 12, 31)
                                       << QStringList{"", "a]b", "合计", "老\"王'"};
        QTest::newRow("persons, 2022 only") << "Payee" << Day(2022, 1, 1) << Day(2022, 12, 31)
                                            << QStringList{"只在2022"};
        QTest::newRow("persons, a year without lines") << "Payee" << Day(2030, 1, 1) << Day(2030, 12, 31)
                                                       << QStringList{};
        QTest::newRow("tags, whole book") << "TranTag" << whole << whole << QStringList{"", "50%_off", "旧标签"};
        QTest::newRow("tags, 2024") << "TranTag" << Day(2024, 1, 1) << Day(2024, 12, 31) << QStringList{"", "50%_off"};
        QTest::newRow("places, whole book") << "TranPlace" << whole << whole << QStringList{"", "超市"};
        QTest::newRow("places, only empty ones") << "TranPlace" << Day(2022, 1, 1) << Day(2022, 12, 31)
                                                 << QStringList{""};
    }
    void valueListIsTheRangesDistinctValues()
    {
        QFETCH(QString, column);
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, to);
        QFETCH(QStringList, listed);
        CrossBook b;
        Post(b);
        TGlobalObject &g = *b.book.Global();
        const bool whole = from == Day(1900, 1, 1);
        if (whole) {
            from = VarToDateDef(g.SqlOneValue(QStringLiteral("SELECT MIN(TranDate) FROM TranBill")));
            to = VarToDateDef(g.SqlOneValue(QStringLiteral("SELECT MAX(TranDate) FROM TranBill")));
        }
        QCOMPARE(b.Rows(TReportPayeeInexPage::ValueListSql(column, from, to, true)), listed);
        QCOMPARE(b.Rows(TReportPayeeInexPage::ValueListSql(column, from, to, false)), listed);
        QStringList statements;
        {
            VtStatementRecorder recorder(g);
            QCOMPARE(TReportPayeeInexPage::LoadValues(g, column, from, to), listed);
            statements = recorder.Statements();
        }
        QCOMPARE(statements.filter(QStringLiteral("WITH RECURSIVE")).size(), whole ? 1 : 0);
    }

    // Stepping through the values reads the column's index, one search a
    // value, and never walks the detail rows or the lines whole.
    void valueListStepsThroughItsIndex_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("index");
        QTest::newRow("persons") << "Payee" << "TranDetail_Payee";
        QTest::newRow("tags") << "TranTag" << "TranDetail_Tag";
        QTest::newRow("places") << "TranPlace" << "TranDetail_Place";
    }
    void valueListStepsThroughItsIndex()
    {
        QFETCH(QString, column);
        QFETCH(QString, index);
        CrossBook b;
        Post(b);
        const QStringList plan = VtPlanLines(
            *b.book.Global(), TReportPayeeInexPage::ValueListSql(column, Day(2022, 1, 1), Day(2024, 12, 31), true).Text);
        static const QRegularExpression scan(QStringLiteral("^SCAN (TABLE )?(TranDetail|TranBill)\\b"));
        for (const QString &line : plan)
            QVERIFY2(!scan.match(line).hasMatch(), qPrintable(plan.join(QLatin1Char('\n'))));
        QVERIFY2(plan.join(QLatin1Char('\n')).contains(index), qPrintable(plan.join(QLatin1Char('\n'))));
    }

private:
    // Beside the book's lines: a person and a tag only in 2022, a place on
    // one record and an empty one on another, and a detail row of every
    // kind of value with no line under it.
    static void Post(CrossBook &b)
    {
        b.Post(false, b.cash->ID(), kMeals, "9", Day(2022, 6, 1), QStringLiteral("只在2022"), QStringLiteral("旧标签"));
        TGlobalObject &g = *b.book.Global();
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET TranPlace='超市' WHERE TranID=:T"), QVariantList{b.C});
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET TranPlace='' WHERE TranID=:T"), QVariantList{b.D});
        g.ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,Payee,TranTag,TranPlace)"
                                 " VALUES (990001,990001,'孤立','孤立','孤立')"));
    }
};

VT_TEST_CLASS(TestPayeeInexPage)

#include "tst_payeeinexpage.moc"
