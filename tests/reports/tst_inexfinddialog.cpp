#include "VtTest.h"

#include "VtSummary.h"

#include "BaseGridFindFrm.h"
#include "InexFindDetailFrm.h"
#include "ReportOptionFrm.h"
#include "VtEntryTestKit.h"
#include "VtGrid.h"
#include "VtOjectCombo.h"
#include "VtReportTestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace reporttest;

namespace {

// The scripts of a search: the report filter confirmed as it opens unless
// a test says otherwise.
struct SearchRunner : DialogScripts
{
    SearchRunner()
    {
        On<TReportOptionForm>([](TReportOptionForm &f) { f.btnok->click(); });
    }
};

// "ID|ticked|date|收入|支出|tag" of each row.
QStringList Rows(const VtGrid *grid)
{
    QStringList rows;
    for (int r = 1; r < grid->RowCount(); ++r) {
        bool ticked = false;
        grid->GetCheckBoxState(2, r, ticked);
        rows << QStringList{grid->Cells(0, r), ticked ? "x" : "-", grid->Cells(3, r), grid->Cells(7, r),
                            grid->Cells(8, r), grid->Cells(11, r)}
                    .join(QLatin1Char('|'));
    }
    return rows;
}

int RowOf(const VtGrid *grid, int tranId)
{
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cells(0, r) == QString::number(tranId))
            return r;
    return -1;
}

void Untick(VtGrid *grid, int tranId)
{
    grid->SetCheckBoxState(2, RowOf(grid, tranId), false);
}

QString CommentOf(ReportBook &b, int tranId)
{
    return NullToStr(b.book->SqlOneValue(QStringLiteral("SELECT Comment FROM TranDetail WHERE TranID=:T"),
                                         QVariantList{tranId}));
}

// The row of a line by its comment.
int RowOfComment(const VtGrid *grid, const QString &comment)
{
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cells(10, r) == comment)
            return r;
    return -1;
}

// A split of cash on 2024-06-06: 日常用品 120 and 水果 80, both of 超市,
// the record's payee 超市 too.
int PostShopping(ReportBook &b)
{
    return b.PostSplit(b.cash->ID(), Day(2024, 6, 6),
                       {{kMeals, "120", QStringLiteral("超市"), QStringLiteral("日常用品")},
                        {kFood, "80", QStringLiteral("超市"), QStringLiteral("水果零食")}},
                       QStringLiteral("超市"));
}

// "record's payee|record's comment|payee:comment of each line" of a split.
QString SplitTexts(ReportBook &b, int tranId)
{
    const QStringList record = b.Rows(TReportSql(QStringLiteral("SELECT D.Payee,D.Comment FROM TranRecord R,TranDetail D"
                                                                " WHERE D.DetailID=R.DetailID AND R.TranID=")
                                                 + QString::number(tranId)));
    QStringList lines;
    for (const QString &row : b.Rows(TReportSql(QStringLiteral("SELECT D.Payee,D.Comment FROM TranBill A,TranDetail D"
                                                               " WHERE D.DetailID=A.DetailID AND A.AcctType=1 AND A.TranID=")
                                                + QString::number(tranId) + QStringLiteral(" ORDER BY A.ID"))))
        lines << QString(row).replace(QLatin1Char('|'), QLatin1Char(':'));
    return record.value(0) + QLatin1Char('|') + lines.join(QLatin1Char(' '));
}

int CategoryOf(ReportBook &b, int tranId)
{
    return NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT CategoryID FROM TranDetail WHERE TranID=:T"),
                                         QVariantList{tranId}));
}

} // namespace

class TestInexFindDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterForReports();
        RegisterEntryClasses();
    }

    // Cancelling the filter on opening shows no dialog and answers false;
    // the grid pages reach the search through their hook.
    void cancelOnOpening()
    {
        ReportBook b;
        SearchRunner runner;
        runner.On<TReportOptionForm>([](TReportOptionForm &f) { f.btncancel->click(); });
        runner.On<TInexFindDetailForm>([](TInexFindDetailForm &) {});
        QVERIFY(!VtOpenDetailSearch());
        QCOMPARE(runner.Runs<TReportOptionForm>(), 1);
        QCOMPARE(runner.Runs<TInexFindDetailForm>(), 0);
    }

    // Every line loads ticked, amounts with two decimals, the totals below;
    // a filter "50%_off" finds only that tag; cancelling "重设查询范围"
    // keeps the grid; no rows reads zeros.
    void listAndTotals()
    {
        ReportBook b;
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag='50x_off' WHERE TranID=:T"), QVariantList{b.A});
        b.book->ExecSql(QStringLiteral("UPDATE TranBill SET Credit=123.45 WHERE TranID=:T AND Credit=1000"),
                        QVariantList{b.A});
        SearchRunner runner;
        QStringList all, tagged, kept, none;
        QString sumAll, sumTagged, sumNone;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            all = Rows(f.gridmain);
            sumAll = VtSummaryText(f.lblsum);
            runner.On<TReportOptionForm>([](TReportOptionForm &o) {
                QTest::mouseClick(o.vclincludetag, Qt::LeftButton);
                entrytest::TypeText(o.vcltrantag, QStringLiteral("50%_off"));
                o.btnok->click();
            });
            QTest::mouseClick(f.lblfw, Qt::LeftButton);
            tagged = Rows(f.gridmain);
            sumTagged = VtSummaryText(f.lblsum);
            runner.On<TReportOptionForm>([](TReportOptionForm &o) { o.btncancel->click(); });
            QTest::mouseClick(f.lblfw, Qt::LeftButton);
            kept = Rows(f.gridmain);
            runner.On<TReportOptionForm>([](TReportOptionForm &o) {
                QTest::mouseClick(o.vclincludetag, Qt::LeftButton);
                entrytest::TypeText(o.vcltrantag, QStringLiteral("无此标签"));
                o.btnok->click();
            });
            QTest::mouseClick(f.lblfw, Qt::LeftButton);
            none = Rows(f.gridmain);
            sumNone = VtSummaryText(f.lblsum);
        });
        QVERIFY(!VtOpenDetailSearch());
        QCOMPARE(all.size(), 10);
        QVERIFY(all.contains(QString::number(b.A) + "|x|2024-01-01|123.45||50x_off"));
        QVERIFY(all.contains(QString::number(b.J) + "|x|2024-06-01||10.00|"));
        // the totals in yuan: the dollar line lists 10 and counts 70
        QCOMPARE(sumAll, QStringList({"收入合计：323.45", "支出合计：982.25", "差额：-658.80（人民币）"}).join(VtSummaryGap()));
        QCOMPARE(tagged, QStringList{QString::number(b.D) + "|x|2024-03-11||30.00|50%_off"});
        QCOMPARE(sumTagged, QStringList({"收入合计：0.00", "支出合计：30.00", "差额：-30.00（人民币）"}).join(VtSummaryGap()));
        QCOMPARE(kept, tagged);
        QVERIFY(none.isEmpty());
        QCOMPARE(sumNone, QStringList({"收入合计：0.00", "支出合计：0.00", "差额：0.00（人民币）"}).join(VtSummaryGap()));
    }

    // The category of the ticked expense lines becomes 房租 (the income
    // lines and an unticked one stay); the count is of the changed
    // transactions and the caller hears that data changed.
    void replaceCategoryOfTheTicked()
    {
        ReportBook b;
        entrytest::AnsweringMessages messages;
        SearchRunner runner;
        QStringList after;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            Untick(f.gridmain, b.C);
            QTest::mouseClick(f.lblmore, Qt::LeftButton);
            QCOMPARE(f.pctmain->currentWidget(), f.tstoption);
            f.tabreplace->setCurrentIndex(0);
            entrytest::PickFromList(f, "cbcategory", QStringLiteral("房租"));
            QTest::mouseClick(f.btnreplacecategory, Qt::LeftButton);
            after = Rows(f.gridmain);
        });
        QVERIFY(VtOpenDetailSearch());
        // D E F G H I J are ticked expenses
        // A and B are salaries: skipped, and the message says why
        QCOMPARE(messages.messages, QStringList{QStringLiteral("共有7条记录被成功替换，2条因收支类别不符未替换")});
        QCOMPARE(CategoryOf(b, b.D), kRent);
        QCOMPARE(CategoryOf(b, b.C), kMeals);
        QCOMPARE(CategoryOf(b, b.A), kSalary);
        // refilled from the search: every row ticked again
        QCOMPARE(after.size(), 10);
        QVERIFY(after.filter(QStringLiteral("|-|")).isEmpty());
    }

    // Comment and tag replacements take only the ticked lines; an empty
    // input does nothing at all; a failing transaction is rolled back, not
    // counted, and said.
    void replaceTexts()
    {
        ReportBook b;
        // a trigger takes no parameters: the test's own ID in its text
        b.book->ExecSql(QStringLiteral("CREATE TRIGGER Injected BEFORE UPDATE ON TranDetail WHEN OLD.TranID=")
                        + QString::number(b.F) + QStringLiteral(" BEGIN SELECT RAISE(ABORT,'injected'); END"));
        entrytest::AnsweringMessages messages;
        SearchRunner runner;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            f.TickAll(false);
            f.gridmain->SetCheckBoxState(2, RowOf(f.gridmain, b.E), true);
            f.gridmain->SetCheckBoxState(2, RowOf(f.gridmain, b.F), true);
            f.tabreplace->setCurrentIndex(3);
            QTest::mouseClick(f.btnreplacecomment, Qt::LeftButton); // empty: nothing
            entrytest::TypeText(f.edtcomment, QStringLiteral("它's \"新\""));
            QTest::mouseClick(f.btnreplacecomment, Qt::LeftButton);
            // the tag list is read on the first drop-down
            QCOMPARE(f.cbtrantag->count(), 0);
            f.cbtrantag->showPopup();
            QCOMPARE(f.cbtrantag->count(), 1);
            f.cbtrantag->hidePopup();
        });
        QVERIFY(VtOpenDetailSearch());
        QCOMPARE(messages.messages, QStringList{QStringLiteral("共有1条记录被成功替换，1条因保存出错未替换")});
        QCOMPARE(CommentOf(b, b.E), QStringLiteral("它's \"新\""));
        QCOMPARE(CommentOf(b, b.F), QString());
        QCOMPARE(CommentOf(b, b.C), QString());
        QVERIFY(!b.book->InTrans());
    }

    // The places' drop-down lists each place once, as first written (not
    // in the text order of the places' index), without the empty one.
    void placesListedAsFirstWritten()
    {
        ReportBook b;
        for (const auto &[tran, place] : std::initializer_list<std::pair<int, const char *>>{
                 {b.C, "甲店"}, {b.D, ""}, {b.E, "乙店"}, {b.H, "甲店"}})
            b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET TranPlace=:P WHERE TranID=:T"),
                            QVariantList{QString::fromUtf8(place), tran});
        QStringList places;
        SearchRunner runner;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            f.edttranplace->showPopup();
            for (int i = 0; i < f.edttranplace->count(); ++i)
                places << f.edttranplace->itemText(i);
            f.edttranplace->hidePopup();
        });
        VtOpenDetailSearch();
        QCOMPARE(places, (QStringList{QStringLiteral("甲店"), QStringLiteral("乙店")}));
    }

    // "批量删除" deletes only while the box is ticked.
    void batchDelete()
    {
        ReportBook b;
        entrytest::AnsweringMessages messages;
        SearchRunner runner;
        int rowsUnconfirmed = 0, rowsAfter = 0;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            f.TickAll(false);
            f.gridmain->SetCheckBoxState(2, RowOf(f.gridmain, b.G), true);
            f.gridmain->SetCheckBoxState(2, RowOf(f.gridmain, b.H), true);
            f.tabreplace->setCurrentIndex(5);
            QTest::mouseClick(f.btnbatchdelete, Qt::LeftButton);
            rowsUnconfirmed = f.gridmain->RowCount() - 1;
            QTest::mouseClick(f.chkconfirmdelete, Qt::LeftButton);
            QTest::mouseClick(f.btnbatchdelete, Qt::LeftButton);
            rowsAfter = f.gridmain->RowCount() - 1;
            QVERIFY(f.btnbatchdelete->isEnabled());
        });
        QVERIFY(VtOpenDetailSearch());
        QCOMPARE(rowsUnconfirmed, 10);
        QCOMPARE(rowsAfter, 8);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("共有2条记录被成功删除！")});
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranID IN (:G,:H)"),
                       QVariantList{b.G, b.H}),
                 0);
    }

    // A split listed as two lines: deleting it through one line takes both
    // rows out of the list and the totals, and a batch delete afterwards
    // counts only what it deleted.
    void deletedSplitLeavesTheList()
    {
        ReportBook b;
        QString sumWithout;
        {
            SearchRunner before;
            before.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) { sumWithout = VtSummaryText(f.lblsum); });
            VtOpenDetailSearch();
        }
        TSplitTransact split(b.book.Global());
        split.SetTranDate(Day(2024, 3, 12));
        split.SetAcctIDA(b.cash->ID());
        split.SetCreditA(Amount("30"));
        split.CategoryList() << QString::number(kMeals) << QString::number(kRent);
        split.ValueList() << QStringLiteral("10") << QStringLiteral("20");
        split.ContactList() << QString() << QString();
        split.CommentList() << QString() << QString();
        QVERIFY(split.Add());
        entrytest::AnsweringMessages messages;
        messages.answers = {mrYes};
        SearchRunner runner;
        int listed = 0, afterDelete = 0, splitRows = -1;
        QString sum;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            listed = f.gridmain->RowCount() - 1;
            f.gridmain->setFocus();
            f.gridmain->SelectRow(RowOf(f.gridmain, split.TranID()));
            QTest::mouseClick(f.btndelete, Qt::LeftButton);
            afterDelete = f.gridmain->RowCount() - 1;
            splitRows = RowOf(f.gridmain, split.TranID());
            sum = VtSummaryText(f.lblsum);
            f.TickAll(true);
            f.tabreplace->setCurrentIndex(5);
            QTest::mouseClick(f.chkconfirmdelete, Qt::LeftButton);
            QTest::mouseClick(f.btnbatchdelete, Qt::LeftButton);
        });
        QVERIFY(VtOpenDetailSearch());
        QCOMPARE(listed, 12);
        QCOMPARE(afterDelete, 10);
        QCOMPARE(splitRows, -1);
        QCOMPARE(sum, sumWithout);
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY2(messages.messages.value(0).startsWith(QStringLiteral("确实要删除这笔记录吗？\n日期：")),
                 qPrintable(messages.messages.value(0)));
        QCOMPARE(messages.messages.value(1), QStringLiteral("共有10条记录被成功删除！"));
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranRecord")), 0);
    }

    // On a split the lines listed are what a replace changes, as its dialog
    // changes them: a comment only the ticked line's; a payee the record's
    // and every line's. The refreshed list shows the new values.
    void replaceOnSplitLines_data()
    {
        QTest::addColumn<bool>("payee");
        QTest::addColumn<QString>("ticked"); // the comment of the one line ticked
        QTest::addColumn<QString>("texts");
        QTest::newRow("comment of one line")
            << false << QStringLiteral("日常用品")
            << QStringLiteral("超市||超市:新备注 超市:水果零食");
        QTest::newRow("comment of the other line")
            << false << QStringLiteral("水果零食")
            << QStringLiteral("超市||超市:日常用品 超市:新备注");
        QTest::newRow("payee through one line")
            << true << QStringLiteral("日常用品")
            << QStringLiteral("公司A||公司A:日常用品 公司A:水果零食");
    }
    void replaceOnSplitLines()
    {
        QFETCH(bool, payee);
        QFETCH(QString, ticked);
        QFETCH(QString, texts);
        ReportBook b;
        const int split = PostShopping(b);
        entrytest::AnsweringMessages messages;
        SearchRunner runner;
        QStringList listed;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            f.TickAll(false);
            f.gridmain->SetCheckBoxState(2, RowOfComment(f.gridmain, ticked), true);
            QTest::mouseClick(f.lblmore, Qt::LeftButton);
            if (payee) {
                f.tabreplace->setCurrentIndex(1);
                f.cbpayee->setFocus();
                entrytest::TypeText(f.cbpayee, QStringLiteral("公司A"));
                QTest::mouseClick(f.btnreplacepayee, Qt::LeftButton);
            } else {
                f.tabreplace->setCurrentIndex(3);
                entrytest::TypeText(f.edtcomment, QStringLiteral("新备注"));
                QTest::mouseClick(f.btnreplacecomment, Qt::LeftButton);
            }
            for (int r = 1; r < f.gridmain->RowCount(); ++r)
                if (f.gridmain->Cells(0, r) == QString::number(split))
                    listed << f.gridmain->Cells(9, r) + QLatin1Char(':') + f.gridmain->Cells(10, r);
        });
        QVERIFY(VtOpenDetailSearch());
        QCOMPARE(messages.messages, QStringList{QStringLiteral("共有1条记录被成功替换！")});
        QCOMPARE(SplitTexts(b, split), texts);
        listed.sort();
        QStringList lines = texts.section(QLatin1Char('|'), 2).split(QLatin1Char(' '));
        lines.sort();
        QCOMPARE(listed, lines);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE TranID=:T AND AcctType=1"),
                       QVariantList{split}),
                 2);
    }

    // With one line of a split ticked, "批量删除" asks first, naming the
    // whole record and its lines: "否" keeps it, "是" deletes it whole.
    void batchDeleteNamesTheWholeRecord_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::newRow("否") << int(mrNo) << 1;
        QTest::newRow("是") << int(mrYes) << 0;
    }
    void batchDeleteNamesTheWholeRecord()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        ReportBook b;
        const int split = PostShopping(b);
        entrytest::AnsweringMessages messages;
        messages.answers = {answer};
        SearchRunner runner;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            f.TickAll(false);
            f.gridmain->SetCheckBoxState(2, RowOfComment(f.gridmain, QStringLiteral("日常用品")), true);
            f.tabreplace->setCurrentIndex(5);
            QTest::mouseClick(f.chkconfirmdelete, Qt::LeftButton);
            QTest::mouseClick(f.btnbatchdelete, Qt::LeftButton);
        });
        VtOpenDetailSearch();
        QStringList expected{QStringLiteral("批量删除将删除所选明细所在的整条记录，未选中的明细也一并删除：2024-06-06 ")
                             + b.cash->Name() + QLatin1Char(' ') + GetTranTypeName(ttSplit)
                             + QStringLiteral("（共2行明细）。确实要删除吗？")};
        if (answer == mrYes)
            expected << QStringLiteral("共有1条记录被成功删除！");
        QCOMPARE(messages.messages, expected);
        QCOMPARE(messages.types.value(0), mtWarning);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE TranID=:T"), QVariantList{split}), left);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE TranID=:T"), QVariantList{split}) > 0,
                 left > 0);
    }

    // One record: "修改" rewrites its row (its tick kept), "删除" asks, "新增"
    // appends a ticked row; the totals follow.
    void singleRecord()
    {
        ReportBook b;
        entrytest::AnsweringMessages messages;
        messages.answers = {mrNo, mrYes};
        SearchRunner runner;
        QString edited, added, sum;
        int afterNo = 0, afterYes = 0;
        runner.On<TInexFindDetailForm>([&](TInexFindDetailForm &f) {
            f.gridmain->setFocus();
            f.gridmain->SelectRow(RowOf(f.gridmain, b.C));
            Untick(f.gridmain, b.C);
            runner.On<TTransactForm>([](TTransactForm &t) {
                entrytest::TypeInto(t, "vclamounta", QStringLiteral("60"));
                entrytest::Press(t, "vclconfirm");
            });
            QTest::keyClick(f.gridmain, Qt::Key_Return);
            edited = Rows(f.gridmain).value(RowOf(f.gridmain, b.C) - 1);
            QTest::mouseClick(f.btndelete, Qt::LeftButton);
            afterNo = f.gridmain->RowCount() - 1;
            QTest::mouseClick(f.btndelete, Qt::LeftButton);
            afterYes = f.gridmain->RowCount() - 1;
            runner.On<TTransactForm>([](TTransactForm &t) {
                entrytest::PickFromList(t, "vclacctida", QStringLiteral("现金"));
                entrytest::PickFromList(t, "vclcategoryid", QStringLiteral("奖金收入"));
                entrytest::TypeInto(t, "vclamounta", QStringLiteral("123.45"));
                entrytest::Press(t, "vclconfirm");
            });
            QTest::mouseClick(f.btnnew, Qt::LeftButton);
            const QStringList rows = Rows(f.gridmain);
            added = rows.last();
            sum = VtSummaryText(f.lblsum);
        });
        QVERIFY(VtOpenDetailSearch());
        // the expense's account side: CreditA under 支出
        QCOMPARE(edited, QString::number(b.C) + "|-|2024-03-10||60.00|");
        QCOMPARE(afterNo, 10);
        QCOMPARE(afterYes, 9);
        // the new entry starts on the date of the one saved before it
        QVERIFY2(added.contains(QStringLiteral("|x|2024-03-10|123.45||")), qPrintable(added));
        // the dollar line counts 70 yuan
        QCOMPARE(sum, QStringList({"收入合计：1,323.45", "支出合计：932.00", "差额：391.45（人民币）"}).join(VtSummaryGap()));
    }
};

VT_TEST_CLASS(TestInexFindDialog)

#include "tst_inexfinddialog.moc"
