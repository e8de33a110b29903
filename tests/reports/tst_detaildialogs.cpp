/*
 * Drives the transaction detail dialogs through scripted mouse and keyboard input and checks what
 * a user would see: rows, totals, chart bars, focus order and the effects of adding, editing and
 * deleting. Each test opens its own book and registers a script per dialog type with DialogScripts
 * before it opens anything, because the Show call returns only once the dialog is done. The script
 * works the form and copies its state into locals of the test, which are compared afterwards. The
 * return value of ShowInexTranDetail and ShowTranDetail is checked as well: true means that data
 * was changed.
 */
#include "VtTest.h"

#include "InexTranDetailFrm.h"
#include "ReportMasterInexFrm.h"
#include "TranDetailFrm.h"
#include "VtDateEdit.h"
#include "VtEntryServices.h"
#include "VtEntryTestKit.h"
#include "VtFixtureBook.h"
#include "VtError.h"
#include "VtGrid.h"
#include "VtRegisterServices.h"
#include "VtReportTestKit.h"
#include "VtSummary.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

// The rows below the header: "ID|date|收|支|payee" (the columns a user reads).
QStringList Rows(const VtGrid *grid)
{
    // The cells are taken as displayed, so a dollar line shows its own amount here (10.00) while
    // the totals count it in yuan (70). Columns 0 and 1 have no width on screen, but their text
    // can still be read.
    QStringList rows;
    for (int r = 1; r < grid->RowCount(); ++r)
        rows << QStringList{grid->Cells(0, r), grid->Cells(2, r), grid->Cells(6, r), grid->Cells(7, r),
                            grid->Cells(8, r)}
                    .join(QLatin1Char('|'));
    return rows;
}

// Finds a transaction by the text of its ID in column 0. Gives -1 when it is not listed; callers
// look the row up just before using it, since an edit or a delete can shift row numbers.
int RowOf(const VtGrid *grid, int tranId)
{
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cells(0, r) == QString::number(tranId))
            return r;
    return -1;
}

// Selects a row from the keyboard: focus, then the arrow keys from the top.
void SelectRow(TGridDlgForm &f, int row)
{
    // The key presses need the grid to have the focus. A row of -1 from RowOf ends in a failed
    // check: the loop presses nothing, row 1 stays selected, and 1 is not -1.
    f.gridmain->setFocus();
    f.gridmain->SelectRow(1);
    for (int r = 1; r < row; ++r)
        QTest::keyClick(f.gridmain, Qt::Key_Down);
    QCOMPARE(f.SelectedRow(), row);
}

QString Id(int id)
{
    return QString::number(id);
}

} // namespace

// Qt Test runs the private slots as tests, except initTestCase and the slots ending in _data,
// which supply rows to the slot of the same name. The class has no fields, so no test depends on
// what another one left in it.
class TestDetailDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the registrations are in place for whatever dialog a
    // test opens.
    void initTestCase()
    {
        RegisterForReports();
        RegisterEntryClasses();
    }

    // A category with its children and alone ("包括下级收支" clicked): the
    // rows, the header and the totals; income lands under "收入".
    void categoryRows()
    {
        ReportBook b;
        DialogScripts runner;
        QStringList ticked, alone;
        QString head, sumTicked, sumAlone;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &base) {
            // Scripts are registered for the base form and receive a base reference. The cast is
            // unchecked and holds because ShowInexTranDetail opens a TInexTranDetailForm; the test
            // that goes through ShowTranDetail stays with the base type.
            auto &f = static_cast<TInexTranDetailForm &>(base);
            head = f.lblcommhead->text();
            ticked = Rows(f.gridmain);
            sumTicked = VtSummaryText(f.lblsum);
            // The box starts ticked, so this click takes the children out, and the grid and the
            // totals must already be refilled when the next two lines read them.
            QTest::mouseClick(f.vclchildin, Qt::LeftButton);
            alone = Rows(f.gridmain);
            sumAlone = VtSummaryText(f.lblsum);
            // Escape closes the dialog inside the script, which lets the next line read its
            // result. A failed check in here leaves only the script, not the test function, so the
            // other values are compared after the call.
            QTest::keyClick(&f, Qt::Key_Escape);
            QCOMPARE(f.result(), int(mrCancel));
        });
        QVERIFY(!ShowInexTranDetail(QStringLiteral("食品酒水"), kFood, dfwAll, sdwInex));
        QCOMPARE(runner.Runs<TTranDetailBaseForm>(), 1);
        QCOMPARE(head, QStringLiteral("食品酒水所有明细"));
        // Lines come in date order, and dfwAll sets no period, so the one from 2023 is included.
        // Income would fill the third field; these are expenses, so it is empty.
        QCOMPARE(ticked, (QStringList{Id(b.G) + "|2023-12-31||5.00|", Id(b.C) + "|2024-03-10||50.25|",
                                      Id(b.D) + "|2024-03-11||30.00|老\"王'", Id(b.E) + "|2024-04-01||20.00|",
                                      Id(b.J) + "|2024-06-01||10.00|", Id(b.H) + "|2024-12-31||7.00|"}));
        // 5 + 50.25 + 30 + 20 + 7 = 132.25 in yuan, plus 10 dollars at 7 = 70, gives 182.25.
        QCOMPARE(sumTicked, QStringList({"人民币收入：0.00", "支出：182.25", "差额：-182.25"}).join(VtSummaryGap()));
        // Only E is booked on the parent category itself; the other five lines belong to its
        // children.
        QCOMPARE(alone, QStringList{Id(b.E) + "|2024-04-01||20.00|"});
        QCOMPARE(sumAlone, QStringList({"人民币收入：0.00", "支出：20.00", "差额：-20.00"}).join(VtSummaryGap()));

        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &f) { ticked = Rows(f.gridmain); });
        ShowInexTranDetail(QStringLiteral("职业收入"), kJob, dfwAll, sdwInex);
        QCOMPARE(ticked, (QStringList{Id(b.A) + "|2024-01-01|1,000.00||", Id(b.B) + "|2024-12-31|200.00||"}));
    }

    // Tab walks the header, the views, the grid and the commands, and
    // leaves the grid.
    void keyboardOrder()
    {
        ReportBook b;
        DialogScripts runner;
        QStringList order;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &base) {
            auto &f = static_cast<TInexTranDetailForm &>(base);
            f.lblcommhead->setFocus();
            // The name is noted before each Tab, so nine rounds give eight stops and then the
            // first one again, which proves that the focus wraps round. The key goes to whichever
            // widget has the focus, as it would for a user.
            for (int i = 0; i < 9; ++i) {
                order << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        });
        ShowInexTranDetail(QString(), kFood, dfwAll, sdwInex);
        // the view buttons are one stop (the arrows move among them)
        order.replaceInStrings(QRegularExpression(QStringLiteral("^rbt.*")), QStringLiteral("rbt*"));
        QCOMPARE(order, (QStringList{"lblcommhead", "vclchildin", "rbt*", "gridmain", "btnnew", "btnupdate",
                                     "btndelete", "btnclose", "lblcommhead"}));
    }

    // A period from the header's menu reloads: today is 2024-03-15, so
    // "since a month" leaves out the meal of 2023 only.
    void periodFromTheMenu()
    {
        ReportBook b;
        DialogScripts runner;
        QStringList rows;
        QString head;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &base) {
            auto &f = static_cast<TInexTranDetailForm &>(base);
            // Triggers the menu's action directly, without opening the menu.
            f.dfw1month->trigger();
            rows = Rows(f.gridmain);
            head = f.lblcommhead->text();
        });
        ShowInexTranDetail(QStringLiteral("食品酒水"), kFood, dfwAll, sdwInex);
        QCOMPARE(head, QStringLiteral("食品酒水最近一个月明细"));
        // Only the start of the period cuts anything off: J in June and H in December lie after
        // the pinned today and still count, so six lines less G leaves five.
        QCOMPARE(rows.size(), 5);
        QVERIFY(!rows.join(QLatin1Char(',')).contains(QStringLiteral("2023-12-31")));
    }

    // Peak and month bars of a category (sizes in yuan, the dollar line at
    // 7) and of a payee; no lines: three bars of 0 and no month.
    void charts_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("peak");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QList<double>>("sums");
        // The six lines are 5, 50.25, 30, 20, 70 and 7: the smallest is 5, the average 182.25 / 6
        // = 30.375 and the largest 70. March adds up to 50.25 + 30 = 80.25. A month without lines,
        // such as 202401, gets no bar.
        QTest::newRow("category") << int(sdwInex) << kFood << QStringLiteral("食品酒水")
                                  << QList<double>{5, 30.375, 70}
                                  << QStringList{"202312", "202403", "202404", "202406", "202412"}
                                  << QList<double>{5, 80.25, 20, 70, 7};
        // Category 0 stands for all income here: 1000 and 200, with an average of 600.
        QTest::newRow("all income") << int(sdwInex) << 0 << QStringLiteral("收入") << QList<double>{200, 600, 1000}
                                    << QStringList{"202401", "202412"} << QList<double>{1000, 200};
        // the payee's account line: money out is below zero
        QTest::newRow("payee") << int(sdwPayee) << 0 << QStringLiteral("老\"王'") << QList<double>{-30, -30, -30}
                               << QStringList{"202403"} << QList<double>{-30};
        // No line matches this name. The average over no lines has to come out as 0, and the peak
        // view keeps its three bars while the month view has none.
        QTest::newRow("nothing") << int(sdwTranPlace) << 0 << QStringLiteral("无此商家") << QList<double>{0, 0, 0}
                                 << QStringList{} << QList<double>{};
    }
    void charts()
    {
        QFETCH(int, way);
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(QList<double>, peak);
        QFETCH(QStringList, months);
        QFETCH(QList<double>, sums);
        ReportBook b;
        DialogScripts runner;
        QStringList peakLabels, monthLabels;
        QList<double> peakValues, monthValues;
        bool gridHidden = false, gridBack = false;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &f) {
            QTest::mouseClick(f.rbtpeak, Qt::LeftButton);
            // isHidden tells whether the panel itself was hidden, whatever the state of its
            // parents; isVisible would also depend on the window being shown.
            gridHidden = f.pnlgrid->isHidden() && !f.pnlchart->isHidden();
            // Both views are read through the same two calls, so the peak figures must be copied
            // before the click that switches to months.
            peakLabels = f.ChartLabels();
            peakValues = f.ChartValues();
            QTest::mouseClick(f.rbtmonth, Qt::LeftButton);
            monthLabels = f.ChartLabels();
            monthValues = f.ChartValues();
            QTest::mouseClick(f.rbtdetail, Qt::LeftButton);
            gridBack = !f.pnlgrid->isHidden() && f.pnlchart->isHidden();
        });
        // With sdwInex the category ID picks the lines and the name stays empty; the payee and
        // place cases pick by name, with category 0.
        ShowInexTranDetail(way == sdwInex ? QString() : name, category, dfwAll, TShowDetailWay(way));
        QVERIFY(gridHidden);
        QVERIFY(gridBack);
        QCOMPARE(peakLabels, (QStringList{"最小值", "平均值", "最大值"}));
        QCOMPARE(peakValues, peak);
        QCOMPARE(monthLabels, months);
        QCOMPARE(monthValues, sums);
    }

    // An edit that moves the transaction to another category takes its row
    // out, an edit that keeps it rewrites the row; both say data changed.
    void editKeepsOrRemovesTheRow()
    {
        ReportBook b;
        entrytest::AnsweringMessages messages;
        DialogScripts runner;
        QStringList before, afterKeep, afterMove;
        QString sum;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &base) {
            auto &f = static_cast<TInexTranDetailForm &>(base);
            before = Rows(f.gridmain);
            // the comment changes: the row stays (Enter opens the row)
            runner.On<TTransactForm>([&](TTransactForm &t) {
                // Raises the amount of C from 50.25 to 60 and leaves its category alone, so the
                // line still belongs to the list.
                entrytest::TypeInto(t, "vclamounta", QStringLiteral("60"));
                entrytest::Press(t, "vclconfirm");
            });
            SelectRow(f, RowOf(f.gridmain, b.C));
            QTest::keyClick(f.gridmain, Qt::Key_Return);
            afterKeep = Rows(f.gridmain);
            // the category changes: the row goes ("修改")
            runner.On<TTransactForm>([&](TTransactForm &t) {
                // The new category lies outside food, so D no longer matches what the dialog lists
                // and its row has to go, although the transaction itself still exists.
                entrytest::PickFromList(t, "vclcategoryid", QStringLiteral("房租"));
                entrytest::Press(t, "vclconfirm");
            });
            SelectRow(f, RowOf(f.gridmain, b.D));
            QTest::mouseClick(f.btnupdate, Qt::LeftButton);
            afterMove = Rows(f.gridmain);
            sum = VtSummaryText(f.lblsum);
        });
        QVERIFY(ShowInexTranDetail(QString(), kFood, dfwAll, sdwInex));
        // Counts both transaction dialogs, though each was handled by a different script.
        QCOMPARE(runner.Runs<TTransactForm>(), 2);
        QCOMPARE(before.size(), 6);
        QVERIFY(afterKeep.contains(Id(b.C) + "|2024-03-10||60.00|"));
        QCOMPARE(afterKeep.size(), 6);
        QCOMPARE(afterMove.size(), 5);
        QVERIFY(!afterMove.join(QLatin1Char(',')).contains(Id(b.D) + "|"));
        // 182.25 + 9.75 for the meal − 30 for the moved line
        QCOMPARE(sum, QStringList({"人民币收入：0.00", "支出：162.00", "差额：-162.00"}).join(VtSummaryGap()));
    }

    // "删除": No changes nothing; Yes deletes the transaction and its row.
    void deleteAsks()
    {
        ReportBook b;
        entrytest::AnsweringMessages messages;
        // Used up in order: the first question gets No, the second Yes.
        messages.answers = {mrNo, mrYes};
        DialogScripts runner;
        int rowsAfterNo = 0, rowsAfterYes = 0;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &f) {
            SelectRow(f, RowOf(f.gridmain, b.E));
            QTest::mouseClick(f.btndelete, Qt::LeftButton);
            rowsAfterNo = f.gridmain->RowCount() - 1;
            // The row is not selected again, so the selection has to survive a refusal. The equal
            // messages checked below show that both clicks asked about the same record.
            QTest::mouseClick(f.btndelete, Qt::LeftButton);
            rowsAfterYes = f.gridmain->RowCount() - 1;
        });
        QVERIFY(ShowInexTranDetail(QString(), kFood, dfwAll, sdwInex));
        // Both questions name the record: E, 20 on food from the card on 2024-04-01.
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.value(0), messages.messages.value(1));
        QVERIFY2(messages.messages.value(0).startsWith(QStringLiteral("确实要删除这笔记录吗？\n日期：2024-04-01\n")),
                 qPrintable(messages.messages.value(0)));
        QVERIFY2(messages.messages.value(0).contains(QStringLiteral("\n金额：20.00")), qPrintable(messages.messages.value(0)));
        QCOMPARE(rowsAfterNo, 6);
        QCOMPARE(rowsAfterYes, 5);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranID=:T"), QVariantList{b.E}), 0);
        // C is still stored, so the delete took only the chosen record.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranID=:T"), QVariantList{b.C}), 1);
    }

    // "新增" of a new income enters the list only when it belongs to it.
    void addedRecordJoinsItsSubject()
    {
        ReportBook b;
        DialogScripts runner;
        // Starting at -1, which no row count can match, makes a script that never ran show up as a
        // failure.
        int incomeRows = -1, foodRows = -1;
        QString incomeSum;
        // Registered once but used for both dialogs below: a script stays in place after it has
        // run.
        auto addSalary = [&](TTransactForm &t) {
            entrytest::PickFromList(t, "vclacctida", QStringLiteral("现金"));
            entrytest::PickFromList(t, "vclcategoryid", QStringLiteral("工资收入"));
            entrytest::TypeInto(t, "vclamounta", QStringLiteral("123.45"));
            entrytest::Press(t, "vclconfirm");
        };
        runner.On<TTransactForm>(addSalary);
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &base) {
            auto &f = static_cast<TInexTranDetailForm &>(base);
            QTest::mouseClick(f.btnnew, Qt::LeftButton);
            incomeRows = f.gridmain->RowCount() - 1;
            incomeSum = VtSummaryText(f.lblsum);
        });
        QVERIFY(ShowInexTranDetail(QString(), kJob, dfwAll, sdwInex));
        QCOMPARE(incomeRows, 3);
        // 1,000 + 200 + 123.45 = 1,323.45, so the totals follow the new row without the dialog
        // being reopened.
        QCOMPARE(incomeSum, QStringList({"人民币收入：1,323.45", "支出：0.00", "差额：1,323.45"}).join(VtSummaryGap()));
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &f) {
            QTest::mouseClick(f.btnnew, Qt::LeftButton);
            foodRows = f.gridmain->RowCount() - 1;
        });
        // True even though the food list keeps its six rows: the salary was saved, and the result
        // reports changed data, not a changed list.
        QVERIFY(ShowInexTranDetail(QString(), kFood, dfwAll, sdwInex));
        QCOMPARE(foodRows, 6);
    }

    // The summary's drill-down on the fixture: 早午晚餐 in 2014 is twelve
    // meals of 300 from 现金; the peak is 300 three times, each month 300.
    void drillDownOnTheFixture()
    {
        // Declared before the fixture so that it is destroyed after it; the directory is removed
        // only once the book in it is gone.
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.filePath(QStringLiteral("fixture.vtb")));
        TReportMasterInexPage page;
        page.ActivatePage();
        page.vclfromdate->SetDate(Day(2014, 1, 1));
        page.vclenddate->SetDate(Day(2014, 12, 31));
        // The dates are set first, then the report is recomputed for 2014; the row numbers
        // searched below belong to that result.
        page.vclredo->click();
        int row = -1;
        for (int r = 1; r < page.GridReport->RowCount(); ++r)
            if (page.GridReport->Cells(1, r).trimmed() == QStringLiteral("早午晚餐"))
                row = r;
        QVERIFY(row > 0);
        DialogScripts runner;
        QStringList rows, headers, months;
        QList<double> peak, sums;
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &f) {
            rows = Rows(f.gridmain);
            for (int c = 0; c < f.gridmain->ColCount(); ++c)
                headers << f.gridmain->Cells(c, 0);
            QVERIFY(f.gridmain->ColWidths(0) == 0 && f.gridmain->ColWidths(1) == 0);
            f.ShowPeakView();
            peak = f.ChartValues();
            f.ShowMonthView();
            months = f.ChartLabels();
            sums = f.ChartValues();
        });
        // Calls the handler directly instead of sending a mouse event. It comes back after the
        // dialog's script has run, so the lists are filled by the next line.
        page.GridReportDblClickCell(row, 1);
        QCOMPARE(runner.Runs<TTranDetailBaseForm>(), 1);
        QCOMPARE(headers, (QStringList{"交易流水号", "类型代码", "日期", "收支活动", "账户", "币种", "收", "支", "人员", "备注"}));
        QCOMPARE(rows.size(), 12);
        // Cuts off the ID, leaving the date, an empty income, the expense and an empty payee.
        QCOMPARE(rows.first().section(QLatin1Char('|'), 1), QStringLiteral("2014-01-10||300.00|"));
        QCOMPARE(peak, (QList<double>{300, 300, 300}));
        QCOMPARE(months.size(), 12);
        // Month labels read differently here than in charts(), which expects the form 202403, so
        // the expected texts cannot be shared.
        QCOMPARE(months.first(), QStringLiteral("2014年01月"));
        // The parentheses matter: this is twelve times 300, whereas braces would make a list of
        // the two numbers 12 and 300.
        QCOMPARE(sums, QList<double>(12, 300));
    }

    // The caller's statement: "修改" reloads it and says data changed;
    // cancelling the transaction dialog changes nothing.
    void callerStatement()
    {
        ReportBook b;
        DialogScripts runner;
        QStringList after;
        runner.On<TTransactForm>([&](TTransactForm &t) {
            entrytest::TypeInto(t, "vclamounta", QStringLiteral("1100"));
            entrytest::Press(t, "vclconfirm");
        });
        runner.On<TTranDetailBaseForm>([&](TTranDetailBaseForm &f) {
            SelectRow(f, 1);
            QTest::mouseClick(f.btnupdate, Qt::LeftButton);
            after = Rows(f.gridmain);
        });
        // The aliases swap the two amounts, since the statement reads the category's side of the
        // entry: its Credit is returned as Debit. The salary of A therefore appears as income. The
        // value for :Category comes from the list passed along with the statement.
        const QString sql = QStringLiteral(
            "SELECT A.TranID,A.TranDate,A.TranType,B.AcctName,C.ChineseName,A.Credit AS Debit,A.Debit AS Credit,"
            "D.FullName,E.Payee,E.Comment FROM TranBill A,AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E"
            " WHERE A.RelateAcct=B.AcctID AND A.CurrID=C.ObjeID AND A.TranType=D.TypeID AND A.DetailID=E.DetailID"
            " AND A.AcctID=:Category ORDER BY A.TranDate");
        QVERIFY(ShowTranDetail(sql, {kSalary}));
        QCOMPARE(after, QStringList{Id(b.A) + "|2024-01-01|1,100.00||"});
        // Only the transaction script is new. The detail script above is still registered and
        // presses the same button again, this time on a dialog that gets cancelled, so the result
        // must be false.
        runner.On<TTransactForm>([&](TTransactForm &t) { entrytest::Press(t, "vclcancel"); });
        QVERIFY(!ShowTranDetail(sql, {kSalary}));
        // an unknown statement reaches the caller as an error
        QVERIFY_THROWS_EXCEPTION(EVtError, ShowTranDetail(QStringLiteral("SELECT * FROM NoSuchTable")));
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// rather than in a header.
VT_TEST_CLASS(TestDetailDialogs)

#include "tst_detaildialogs.moc"
