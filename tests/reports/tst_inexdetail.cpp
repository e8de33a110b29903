/*
 * Runs the income and expense detail statements against a small book of known postings and
 * compares the listed lines, totals and month figures with amounts worked out by hand. A subject
 * (a category, payee or tag with a date range) is turned into SQL, the book returns rows as text
 * joined with "|", and the tests pick fields by position, so a changed column order breaks them.
 * List, totals and month statements take the same subject, which lets their results be checked
 * against one another. Each test builds its own ReportBook, so postings added by one are not
 * expected by the next.
 */
#include "VtTest.h"

#include "InexTranDetailFrm.h"
#include "VtReportTestKit.h"

#include <QtTest>

using namespace reporttest;

namespace {

// The range is the whole of 2024, so a posting that a test adds itself must be dated in that year
// to be listed, as the splits of 7 July and 8 August are.
TInexDetailSubject Subject(TShowDetailWay way, int categoryId, const QString &name = QString(), bool childIn = true)
{
    TInexDetailSubject s;
    s.ShowWay = way;
    s.CategoryID = categoryId;
    s.ObjeName = name;
    s.FromDate = Day(2024, 1, 1);
    s.ToDate = Day(2024, 12, 31);
    s.ChildIn = childIn;
    return s;
}

} // namespace

class TestInexTranDetail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    // The lines listed (ID|收入|支出) and the totals line of each subject.
    void subjects_data()
    {
        // The enum is stored as an int and cast back in the test, so the column needs no metatype
        // declaration for TShowDetailWay.
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("childIn");
        QTest::addColumn<QStringList>("lines"); // letters of the kit's postings
        QTest::addColumn<QString>("sum");
        QTest::newRow("category with children") << int(sdwInex) << kFood << QString() << true
                                                << QStringList{"C", "D", "E", "J", "H"}
                                                << QStringList({"人民币收入：0.00", "支出：177.25", "差额：-177.25"}).join(VtSummaryGap());
        // With childIn false only postings made directly on kFood count: E's 20.00 is left of the
        // 177.25 reached through the children in the row above.
        QTest::newRow("the category alone") << int(sdwInex) << kFood << QString() << false << QStringList{"E"}
                                            << QStringList({"人民币收入：0.00", "支出：20.00", "差额：-20.00"}).join(VtSummaryGap());
        QTest::newRow("lines only on children") << int(sdwInex) << kJob << QString() << true << QStringList{"A", "B"}
                                                << QStringList({"人民币收入：1,200.00", "支出：0.00", "差额：1,200.00"}).join(VtSummaryGap());
        QTest::newRow("all expense") << int(sdwInex) << 1 << QString() << true
                                     << QStringList{"C", "D", "F", "E", "I", "J", "H"}
                                     << QStringList({"人民币收入：0.00", "支出：977.25", "差额：-977.25"}).join(VtSummaryGap());
        // The name holds both kinds of quote mark, so a statement that pasted it unescaped into
        // its text would break here.
        QTest::newRow("one payee") << int(sdwPayee) << 0 << QStringLiteral("老\"王'") << true << QStringList{"D"}
                                   << QStringList({"人民币收入：0.00", "支出：30.00", "差额：-30.00"}).join(VtSummaryGap());
        // An empty name sets no payee condition. The nine letters are those of the kJob and "all
        // expense" rows together, and 1,200.00 less 977.25 gives 222.75.
        QTest::newRow("no payee: every account line") << int(sdwPayee) << 0 << QString() << true
                                                      << QStringList{"A", "C", "D", "F", "E", "I", "J", "H", "B"}
                                                      << QStringList({"人民币收入：1,200.00", "支出：977.25", "差额：222.75"}).join(VtSummaryGap());
        QTest::newRow("a tag") << int(sdwTranTag) << 0 << QStringLiteral("50%_off") << true << QStringList{"D"}
                               << QStringList({"人民币收入：0.00", "支出：30.00", "差额：-30.00"}).join(VtSummaryGap());
    }
    void subjects()
    {
        QFETCH(int, way);
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(bool, childIn);
        QFETCH(QStringList, lines);
        QFETCH(QString, sum);
        ReportBook b;
        // IDs are known only once the book is filled, so the map is built from b. G is mapped
        // although no data row expects it: if it were listed, the failure would show its letter,
        // while an ID outside the kit's postings shows as "?".
        const QHash<int, QString> letters{{b.A, "A"}, {b.B, "B"}, {b.C, "C"}, {b.D, "D"}, {b.E, "E"},
                                          {b.F, "F"}, {b.G, "G"}, {b.H, "H"}, {b.I, "I"}, {b.J, "J"}};
        const TInexDetailSubject s = Subject(TShowDetailWay(way), category, name, childIn);
        QStringList got;
        for (const QString &row : b.Rows(VtInexDetailSql(s)))
            got << letters.value(row.section(QLatin1Char('|'), 0, 0).toInt(), QStringLiteral("?"));
        // lines of the same day keep no fixed order
        QStringList sortedGot = got, sortedLines = lines;
        // Sorting drops the order but keeps duplicates, so a line listed twice still fails the
        // comparison.
        sortedGot.sort();
        sortedLines.sort();
        QCOMPARE(sortedGot, sortedLines);
        const QStringList totals = b.Rows(VtInexDetailTotalsSql(s));
        // The size is checked first because first() must not be called on an empty list.
        QCOMPARE(totals.size(), 1);
        const QStringList f = totals.first().split(QLatin1Char('|'));
        // The totals row holds income in field 0 and expense in field 1, the order in which the
        // summary takes them.
        QCOMPARE(VtInexDetailSummary(NullToCurr(f[0]), NullToCurr(f[1])).PlainText(), sum);
    }

    // The category's income lands under "收入" (Credit); a person's lines
    // are the category lines too.
    void sidesOfTheRows()
    {
        ReportBook b;
        // Field 5 is the expense and field 6 the income, the reverse of the totals row. A salary
        // of 1000 therefore reads "0|1000".
        QCOMPARE(b.Rows(VtInexDetailSql(Subject(sdwInex, kSalary))).first().section(QLatin1Char('|'), 5, 6),
                 QStringLiteral("0|1000"));
        QCOMPARE(b.Rows(VtInexDetailSql(Subject(sdwPayee, 0, QStringLiteral("老\"王'")))).first().section(QLatin1Char('|'), 5, 6),
                 QStringLiteral("30|0"));
    }

    // Two splits of one day: A of 80 (50 and 30 of 老王, the split's own
    // person 老王) and B of 90 (60 of 小李, 30 of 老王), both tagged 聚餐.
    // Each line naming the subject counts once with its own amount, in the
    // grid, the totals and the month chart alike.
    void splitsCountEachLineOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("expense");
        // 50 + 30 from the first split and 30 from the second make 110. Counting the first split's
        // own person as a further match would raise the number of lines, and matching the kit's
        // similarly named payee would add its 30.
        QTest::newRow("a person on both") << int(sdwPayee) << QStringLiteral("老王") << 3 << QStringLiteral("110");
        QTest::newRow("a person on one line") << int(sdwPayee) << QStringLiteral("小李") << 1 << QStringLiteral("60");
        QTest::newRow("the tag of both") << int(sdwTranTag) << QStringLiteral("聚餐") << 4 << QStringLiteral("170");
    }
    void splitsCountEachLineOnce()
    {
        QFETCH(int, way);
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(QString, expense);
        ReportBook b;
        const TDateTime day = Day(2024, 8, 8);
        b.PostSplit(b.cash->ID(), day,
                    {{kMeals, "50", QStringLiteral("老王"), QString()}, {kTobacco, "30", QStringLiteral("老王"), QString()}},
                    QStringLiteral("老王"), QStringLiteral("聚餐"));
        // This split has no person of its own, so its 30 can be found for 老王 only through the
        // line's person.
        b.PostSplit(b.cash->ID(), day,
                    {{kMeals, "60", QStringLiteral("小李"), QString()}, {kTobacco, "30", QStringLiteral("老王"), QString()}},
                    QString(), QStringLiteral("聚餐"));
        const TInexDetailSubject s = Subject(TShowDetailWay(way), 0, name);
        Money listed;
        int count = 0;
        for (const QString &row : b.Rows(VtInexDetailSql(s))) {
            // Expense less income, so an expense subject adds up to a positive amount that can be
            // compared with the totals directly.
            listed += NullToCurr(row.section(QLatin1Char('|'), 5, 5)) - NullToCurr(row.section(QLatin1Char('|'), 6, 6));
            ++count;
        }
        QCOMPARE(count, lines);
        QCOMPARE(listed, Amount(expense.toLatin1().constData()));
        const QStringList totals = b.Rows(VtInexDetailTotalsSql(s));
        QCOMPARE(NullToCurr(totals.first().section(QLatin1Char('|'), 1, 1)), listed);
        QCOMPARE(NullToCurr(totals.first().section(QLatin1Char('|'), 0, 0)), Money());
        Money charted;
        for (const QString &row : b.Rows(VtInexDetailMonthSql(s)))
            charted += NullToCurr(row.section(QLatin1Char('|'), 1, 1));
        // The month figures carry the opposite sign, with expense negative: 110 listed must chart
        // as -110.
        QCOMPARE(charted, -listed);
    }

    // A split's two lines of one category: each listed once with its own
    // person, the list adding up to the totals.
    void splitLinesOnce()
    {
        ReportBook b;
        // The split's own payee differs from both line persons, so a list showing the record's
        // payee in place of the line's would be noticed.
        const int split = b.PostSplit(b.cash->ID(), Day(2024, 7, 7),
                                      {{kMeals, "30", QStringLiteral("老张"), QString()},
                                       {kMeals, "50", QStringLiteral("老李"), QString()}},
                                      QStringLiteral("超市"));
        const TInexDetailSubject s = Subject(sdwInex, kMeals);
        QStringList persons;
        Money listed;
        for (const QString &row : b.Rows(VtInexDetailSql(s))) {
            listed += NullToCurr(row.section(QLatin1Char('|'), 7, 7));
            // kMeals also has postings from the kit. They belong in the sum but not in the list of
            // persons.
            if (row.section(QLatin1Char('|'), 0, 0).toInt() == split)
                persons << row.section(QLatin1Char('|'), 10, 10);
        }
        // Strings compare by character code, which puts 老张 before 老李, as the expected list has
        // them.
        persons.sort();
        QCOMPARE(persons, (QStringList{"老张", "老李"}));
        const QStringList totals = b.Rows(VtInexDetailTotalsSql(s));
        QCOMPARE(listed, NullToCurr(totals.first().section(QLatin1Char('|'), 1, 1)));
        // The new split adds 30 + 50 to the 127.25 the kit already holds on kMeals, which is the
        // 177.25 of kFood less E's 20 and D's 30.
        QCOMPARE(listed, Amount("207.25"));
    }

    void categoryList()
    {
        ReportBook b;
        QCOMPARE(VtInexDetailCategoryList(kMeals), TReportSql(QStringLiteral("(:P)"), {kMeals}));
        // A parent's list must include the parent itself, or postings made directly on it would be
        // lost. Only membership is checked, so the order of the IDs is free.
        const TReportSql food = VtInexDetailCategoryList(kFood);
        QVERIFY(food.Values.contains(kFood));
        QVERIFY(food.Values.contains(kMeals));
        QVERIFY(food.Values.contains(kTobacco));
    }
};

VT_TEST_CLASS(TestInexTranDetail)

#include "tst_inexdetail.moc"
